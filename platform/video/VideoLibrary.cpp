#include "platform/video/VideoLibrary.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform::video {

namespace {

    namespace fs = std::filesystem;

    using Entry = MovieSource* (*)();

    struct Module {
        bool tried = false;
        Entry entry = nullptr;
        std::string error;
    };

    Module& module()
    {
        static Module loaded;
        return loaded;
    }

    // Where the module may be: beside the program, and where an installation puts it.
    std::vector<fs::path> places()
    {
        std::error_code failed;
        fs::path program = fs::read_symlink("/proc/self/exe", failed);
        if (failed)
            return {};
        fs::path folder = program.parent_path();
        return { folder / videoModuleName, folder.parent_path() / "lib" / "velarim" / videoModuleName };
    }

    void load(Module& m)
    {
        m.tried = true;
        for (const fs::path& place : places()) {
            std::error_code failed;
            if (!fs::exists(place, failed))
                continue;
            // The module is never unloaded: the sources it made may live until the program ends.
            void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* why = ::dlerror();
                m.error = why ? why : "cannot load " + place.string();
                return;
            }
            m.entry = reinterpret_cast<Entry>(::dlsym(handle, videoModuleEntry));
            if (!m.entry)
                m.error = place.string() + " has no " + videoModuleEntry;
            return;
        }
        m.error = std::string("the movie decoder ") + videoModuleName + " is not installed beside the program";
    }

} // namespace

std::unique_ptr<MovieSource> loadedMovieSource()
{
    Module& m = module();
    if (!m.tried)
        load(m);
    return m.entry ? std::unique_ptr<MovieSource>(m.entry()) : nullptr;
}

bool videoModuleLoaded()
{
    return module().entry != nullptr;
}

const std::string& videoModuleError()
{
    return module().error;
}

} // namespace platform::video
