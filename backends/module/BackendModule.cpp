#include "backends/module/BackendModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

std::string BackendModule::besideProgram(const std::string& fileName) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? fileName : (program.parent_path() / fileName).string();
}

void* BackendModule::entryPoint(const std::string& path, const char* entryPoint) {
    // Every symbol now: a module that cannot be bound fails here, not at a later call.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        log("backend module %s not loaded: %s", path.c_str(), why ? why : "unknown error");
        return nullptr;
    }
    void* address = ::dlsym(module, entryPoint);
    if (!address) log("backend module %s has no %s", path.c_str(), entryPoint);
    return address;  // the module stays open
}

void* BackendModule::openEntryPoint(const std::string& path, const char* entryPoint) {
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!module) return nullptr;
    void* address = ::dlsym(module, entryPoint);
    ::dlclose(module);  // drops only the count RTLD_NOLOAD added: the module stays open
    return address;
}

}  // namespace engine
