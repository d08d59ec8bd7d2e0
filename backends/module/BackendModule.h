#pragma once
// A backend built as a module of its own (a shared object beside the
// program), opened only when a run first needs it: the libraries behind it
// (libcurl and its TLS stack, SDL_mixer and its decoders) are then not loaded
// by every start. The module's entry point is a C function, named by the
// caller, that makes the service. A missing module or entry point is one log
// line and a null result, so the caller keeps the engine's double. A module
// once opened stays loaded: threads it started may outlive what it made.
#include <memory>
#include <string>

namespace engine {

class BackendModule {
public:
    // `fileName` in the folder of the running program.
    static std::string besideProgram(const std::string& fileName);

    // The address of `entryPoint` in the module at `path`, or nullptr (logged).
    static void* entryPoint(const std::string& path, const char* entryPoint);
    // The same of a module that is open already, else nullptr (not logged).
    static void* openEntryPoint(const std::string& path, const char* entryPoint);

    // What the module's `Service* entryPoint()` makes, or nullptr (logged).
    template <typename Service>
    static std::unique_ptr<Service> make(const std::string& path, const char* entryPoint) {
        using Maker = Service* (*)();
        auto maker = reinterpret_cast<Maker>(BackendModule::entryPoint(path, entryPoint));
        return std::unique_ptr<Service>(maker ? maker() : nullptr);
    }
};

}  // namespace engine
