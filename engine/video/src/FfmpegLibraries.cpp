/*
 * Loads FFmpeg's shared libraries at run time and fills a table of function pointers with their
 * entry points. Ffmpeg is the way in: its first caller runs Load under a mutex, and later callers
 * get the same table, or the same failure thrown again.
 */
#include "FfmpegLibraries.h"

#include <dlfcn.h>

#include <array>
#include <mutex>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavutil/macros.h>
}

namespace engine::video {
namespace {

// The sonames of the versions the headers describe: another major version may lay its
// structures out differently.
constexpr std::array<const char*, 4> kLibraries = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
};

std::string DlError() {
    const char* error = dlerror();
    return error ? error : "unknown error";
}

// The libraries stay open for the rest of the process: encoders may still be running when
// static objects go away.
FfmpegFunctions Load() {
    std::array<void*, kLibraries.size()> handles{};
    for (size_t i = 0; i < kLibraries.size(); ++i) {
        // The order matters for the error text: libavutil comes first because the others depend on
        // it, so a system without it is told about that library. RTLD_LOCAL keeps the symbols out
        // of the global scope, hence the search through the handles below.
        handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i])
            throw std::runtime_error(std::string("video export needs FFmpeg's ") + kLibraries[i] + ": " +
                                     DlError());
    }
    auto find = [&](const char* name) {
        for (void* handle : handles)
            if (void* found = dlsym(handle, name))
                return found;
        throw std::runtime_error(std::string("video export: FFmpeg's libraries have no ") + name);
    };
    FfmpegFunctions functions;
#define SLOWSTRIKE_FFMPEG_FIND(name) functions.name = reinterpret_cast<decltype(functions.name)>(find(#name));
    SLOWSTRIKE_FFMPEG_FUNCTIONS(SLOWSTRIKE_FFMPEG_FIND)
#undef SLOWSTRIKE_FFMPEG_FIND
    return functions;
}

}  // namespace

const FfmpegFunctions& Ffmpeg() {
    static std::mutex mutex;
    static FfmpegFunctions functions;
    static bool loaded = false;
    static std::string failure;
    std::lock_guard lock(mutex);
    // A std::runtime_error from Load is remembered, so a failed load is not tried again in this
    // process. Once loaded is true the table is never written again, which lets callers use the
    // returned reference without the lock.
    if (!loaded && failure.empty()) {
        try {
            functions = Load();
            loaded = true;
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
    }
    if (!loaded)
        throw std::runtime_error(failure);
    return functions;
}

}  // namespace engine::video
