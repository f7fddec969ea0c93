// Loading and unloading the plug-in library: LoadLibraryA on Windows, dlopen natively.
#pragma once

#include <string>

namespace bkhost {
namespace detail {

class PluginLibrary {
public:
    PluginLibrary() = default;
    ~PluginLibrary() { unload(); }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Loads path, or a copy of it under a unique temporary name; false with error set on failure.
    bool load(const std::string& path, bool freshCopy, std::string& error);
    void unload();  // also deletes the copy
    void* symbol(const char* name) const;
    void* module() const { return module_; }
    const std::string& file() const { return file_; }

    // bevelkit.dll or bevelkit.so in the folder of the running executable.
    static std::string defaultPath();

private:
    void* module_ = nullptr;
    std::string file_;
    bool isCopy_ = false;
};

}  // namespace detail
}  // namespace bkhost
