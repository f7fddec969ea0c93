/*
 * Snapshots a loaded library's writable globals and writes them back on demand. Keeping loads the
 * library, finds its base address among the process's modules, and reads the section headers from
 * the file on disk to learn where the globals lie. Copies and live addresses go into one
 * process-wide list that restoring replays, so keeping must come first.
 */
#include "tests/fuzz/library_state.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace bkfuzz {
namespace {

struct Section {
    unsigned char* address;
    std::vector<unsigned char> bytes;
};

std::vector<Section> kept;

struct Search {
    const char* path;
    uintptr_t base;
    bool found;
};

// Returning 1 ends the walk at the first exact match of the path string; 0 moves on to the next
// module.
int findModule(dl_phdr_info* info, size_t, void* data) {
    Search* search = static_cast<Search*>(data);
    if (info->dlpi_name && strcmp(info->dlpi_name, search->path) == 0) {
        search->base = info->dlpi_addr;
        search->found = true;
        return 1;
    }
    return 0;
}

// The sanitizer keeps red zones between a library's globals: the copy goes byte by byte,
// past the checks, as the loader's own writes did.
__attribute__((no_sanitize("address"))) void copyBytes(volatile unsigned char* to, const volatile unsigned char* from,
                                                       size_t count) {
    for (size_t i = 0; i < count; ++i) to[i] = from[i];
}

bool readFile(const std::string& path, std::vector<unsigned char>& bytes) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
    return true;
}

}  // namespace

bool keepLibraryState(const std::string& path, std::string& error) {
    // The handle is never closed, which keeps the library mapped and the saved addresses valid.
    if (!dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        error = std::string("dlopen: ") + dlerror();
        return false;
    }
    Search search{path.c_str(), 0, false};
    dl_iterate_phdr(&findModule, &search);
    std::vector<unsigned char> file;
    if (!search.found || !readFile(path, file) || file.size() < sizeof(Elf32_Ehdr)) {
        error = "cannot find " + path + " among the loaded libraries or read it";
        return false;
    }
    Elf32_Ehdr header;
    memcpy(&header, file.data(), sizeof header);
    // Checked before the section table is copied: its end must lie inside the file, and the name
    // table's index must be one of its entries.
    if (memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS32 ||
        header.e_shoff + static_cast<size_t>(header.e_shnum) * sizeof(Elf32_Shdr) > file.size() ||
        header.e_shstrndx >= header.e_shnum) {
        error = path + " is no 32-bit ELF library with section headers";
        return false;
    }
    std::vector<Elf32_Shdr> sections(header.e_shnum);
    memcpy(sections.data(), file.data() + header.e_shoff, sections.size() * sizeof(Elf32_Shdr));
    const Elf32_Shdr& names = sections[header.e_shstrndx];
    for (const Elf32_Shdr& s : sections) {
        if (names.sh_offset + s.sh_name >= file.size()) continue;
        const char* name = reinterpret_cast<const char*>(file.data() + names.sh_offset + s.sh_name);
        if ((strcmp(name, ".data") != 0 && strcmp(name, ".bss") != 0) || s.sh_size == 0) continue;
        // sh_addr is relative to the load base: base 0xf7000000 and sh_addr 0x4000 give
        // 0xf7004000. The bytes come from memory, since .bss has none in the file and relocation
        // may have changed .data.
        Section section{reinterpret_cast<unsigned char*>(search.base + s.sh_addr), std::vector<unsigned char>(s.sh_size)};
        copyBytes(section.bytes.data(), section.address, s.sh_size);
        kept.push_back(section);
    }
    if (kept.empty()) {
        error = path + " has neither .data nor .bss";
        return false;
    }
    return true;
}

// Does nothing while no section is kept.
void restoreLibraryState() {
    for (Section& s : kept) copyBytes(s.address, s.bytes.data(), s.bytes.size());
}

}  // namespace bkfuzz
