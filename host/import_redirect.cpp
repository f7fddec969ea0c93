/*
 * Points one import of a loaded 32-bit library at another routine by walking the PE headers in its
 * mapped image. The walk goes from the DOS header to the NT headers, then to the import directory,
 * to the descriptor whose DLL name matches, and to the entry whose function name matches. Only
 * that library's own address table changes, so the rest of the process still reaches the real
 * routine. On targets other than Windows the function does nothing and returns null.
 */
#include "host/import_redirect.h"

#if defined(_WIN32)
#include <stdint.h>
#include <string.h>

#include "platform/win32.h"
#endif

namespace bkhost {
namespace detail {

#if defined(_WIN32)
namespace {

// Byte offsets of the 32-bit PE format, read directly from the mapped image.
constexpr uint32_t dosNewHeaderOffset = 0x3C;        // e_lfanew
constexpr uint32_t optionalHeaderOffset = 24;        // from the "PE\0\0" signature
constexpr uint32_t pe32Magic = 0x10B;
constexpr uint32_t importDirectoryOffset = 96 + 8;   // data directory 1 of a PE32 optional header
constexpr uint32_t importDescriptorSize = 20;
constexpr uint32_t ordinalFlag = 0x80000000u;

// Copies the bytes instead of dereferencing a cast pointer, so the address needs no particular
// alignment.
uint32_t read32(const unsigned char* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

}  // namespace

void* redirectImport(void* module, const char* dll, const char* function, void* replacement) {
    if (!module) return nullptr;
    const unsigned char* base = static_cast<const unsigned char*>(module);
    const unsigned char* nt = base + read32(base + dosNewHeaderOffset);
    if (memcmp(nt, "PE\0\0", 4) != 0) return nullptr;
    const unsigned char* optional = nt + optionalHeaderOffset;
    // The magic is a 16-bit field, hence the mask. An image with any other magic is refused,
    // because the offsets and 4-byte table entries used below fit PE32 only.
    if ((read32(optional) & 0xFFFF) != pe32Magic) return nullptr;
    const uint32_t importsRva = read32(optional + importDirectoryOffset);
    if (!importsRva) return nullptr;

    // Offset 12 of a descriptor is the RVA of its DLL name, and a zero there ends the list. A DLL
    // may have several descriptors, so the search goes on after one that lacks the function.
    for (const unsigned char* d = base + importsRva; read32(d + 12) != 0; d += importDescriptorSize) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + read32(d + 12)), dll) != 0) continue;
        // The name table and the address table run in parallel: entry i of one names the routine
        // whose address is entry i of the other. Names are read from the first because the loader
        // has overwritten the second with addresses.
        const uint32_t namesRva = read32(d) ? read32(d) : read32(d + 16);
        uint32_t* addresses = reinterpret_cast<uint32_t*>(const_cast<unsigned char*>(base + read32(d + 16)));
        const unsigned char* names = base + namesRva;
        for (int i = 0; read32(names + 4 * i) != 0; ++i) {
            const uint32_t thunk = read32(names + 4 * i);
            // An import by ordinal carries no name to compare.
            if (thunk & ordinalFlag) continue;
            const char* importedName = reinterpret_cast<const char*>(base + thunk + 2);  // after the hint
            if (strcmp(importedName, function) != 0) continue;
            DWORD oldProtection;
            // The table may be mapped read-only, so it is made writable for this one write. If
            // that fails, the entry keeps its old address and the caller gets null.
            if (!VirtualProtect(&addresses[i], sizeof(uint32_t), PAGE_READWRITE, &oldProtection)) return nullptr;
            void* previous = reinterpret_cast<void*>(static_cast<uintptr_t>(addresses[i]));
            addresses[i] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(replacement));
            VirtualProtect(&addresses[i], sizeof(uint32_t), oldProtection, &oldProtection);
            return previous;
        }
    }
    return nullptr;
}
#else
void* redirectImport(void*, const char*, const char*, void*) { return nullptr; }
#endif

}  // namespace detail
}  // namespace bkhost
