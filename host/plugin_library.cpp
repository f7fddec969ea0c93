/*
 * Loads the plug-in library, hands out its symbols and unloads it, on Windows or through dlopen
 * elsewhere. On request load() first copies the file to a unique temporary name and loads the
 * copy, which the loader treats as a separate library with its own global state. The object
 * remembers that it made a copy, and unload() or a failed load deletes it. Calling load() again
 * first unloads the earlier library, so symbols taken from that one must no longer be used.
 */
#include "host/plugin_library.h"

#include <stdio.h>

#if defined(_WIN32)
#include "platform/win32.h"
#else
#include <dlfcn.h>
#include <stdlib.h>
#include <limits.h>
#include <unistd.h>
#endif

namespace bkhost {
namespace detail {
namespace {

// Together with the process id in the name, this keeps copies apart both within one process and
// between processes running at once.
int copyCounter = 0;

#if defined(_WIN32)
constexpr const char* pluginFileName = "bevelkit.dll";

std::string executableFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string p(path, length);
    size_t slash = p.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

std::string uniqueCopyName() {
    char folder[MAX_PATH];
    DWORD length = GetTempPathA(sizeof folder, folder);
    // GetTempPathA returns the folder with its trailing backslash, so none is added.
    std::string name = std::string(folder, length) + "bevelkit-" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(++copyCounter) + ".dll";
    return name;
}

bool copyFile(const std::string& from, const std::string& to) { return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0; }
void removeFile(const std::string& file) { DeleteFileA(file.c_str()); }
#else
constexpr const char* pluginFileName = "bevelkit.so";

std::string executableFolder() {
    char path[PATH_MAX];
    // readlink() writes no terminating NUL, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string p(path, static_cast<size_t>(length));
    size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

std::string uniqueCopyName() {
    const char* folder = getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the copy would land in the root folder.
    return std::string(folder && *folder ? folder : "/tmp") + "/bevelkit-" + std::to_string(getpid()) + "-" +
           std::to_string(++copyCounter) + ".so";
}

bool copyFile(const std::string& from, const std::string& to) {
    FILE* in = fopen(from.c_str(), "rb");
    if (!in) return false;
    FILE* out = fopen(to.c_str(), "wb");
    if (!out) {
        fclose(in);
        return false;
    }
    char buffer[1 << 16];
    size_t n;
    // Once a write fails, ok stays false and the loop only reads on to the end, writing nothing
    // more.
    bool ok = true;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) ok = ok && fwrite(buffer, 1, n, out) == n;
    fclose(in);
    // fclose() comes first so that it runs even after a failed write, and its result counts
    // because buffered data may only reach the disk then.
    return fclose(out) == 0 && ok;
}

void removeFile(const std::string& file) { unlink(file.c_str()); }
#endif

}  // namespace

std::string PluginLibrary::defaultPath() {
#if defined(_WIN32)
    return executableFolder() + "\\" + pluginFileName;
#else
    return executableFolder() + "/" + pluginFileName;
#endif
}

// On failure error is filled in, no module is held and no copy is left to delete; the file at path
// itself is never removed.
bool PluginLibrary::load(const std::string& path, bool freshCopy, std::string& error) {
    unload();
    file_ = path;
    if (freshCopy) {
        file_ = uniqueCopyName();
        if (!copyFile(path, file_)) {
            error = "cannot copy " + path + " to " + file_;
            file_.clear();
            return false;
        }
        isCopy_ = true;
    }
#if defined(_WIN32)
    module_ = reinterpret_cast<void*>(LoadLibraryA(file_.c_str()));
    if (!module_) error = "LoadLibraryA(" + file_ + ") failed, error " + std::to_string(GetLastError());
#else
    // RTLD_NOW makes an unresolved symbol fail here instead of at the first call, and RTLD_LOCAL
    // keeps the plug-in's symbols from resolving those of libraries loaded later.
    module_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module_) error = std::string("dlopen: ") + dlerror();
#endif
    if (!module_) {
        if (isCopy_) removeFile(file_);
        isCopy_ = false;
        return false;
    }
    return true;
}

// Can be called repeatedly, since the module pointer and copy flag are cleared. The module is
// released before its file is deleted, because Windows does not delete a DLL that is still loaded.
void PluginLibrary::unload() {
    if (module_) {
#if defined(_WIN32)
        FreeLibrary(static_cast<HMODULE>(module_));
#else
        dlclose(module_);
#endif
        module_ = nullptr;
    }
    if (isCopy_) removeFile(file_);
    isCopy_ = false;
}

// Returns null both when nothing is loaded and when the library exports no such name.
void* PluginLibrary::symbol(const char* name) const {
    if (!module_) return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name));
#else
    return dlsym(module_, name);
#endif
}

}  // namespace detail
}  // namespace bkhost
