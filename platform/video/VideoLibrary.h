#pragma once

// The movie decoder with the video libraries it stands on (libavformat, libavcodec and the
// codecs they bring, over a hundred shared libraries) lives in a module of its own, loaded at the
// first movie opened: a program that shows no movie never loads them, and its start is that much
// shorter.
//
// The module is looked for beside the running program, then in ../lib/velarim from it (the
// installed layout). A module that cannot be found or loaded leaves the program without movies:
// every movie then fails to open, as a file the decoder refuses would.

#include "platform/video/MovieSource.h"

#include <memory>
#include <string>

namespace platform::video {

// The module's file name, and the name of the function it exports:
//   extern "C" platform::video::MovieSource* qelVideoMakeSource();  (a new source, owned by the caller)
inline constexpr const char* videoModuleName = "qel-video-decoder.so";
inline constexpr const char* videoModuleEntry = "qelVideoMakeSource";

// A new source from the module, loading it at the first call; null when it cannot be loaded.
std::unique_ptr<MovieSource> loadedMovieSource();
// Whether the module is loaded (it never is before the first source is asked for).
bool videoModuleLoaded();
// Why the module could not be loaded (empty while it is or has not been tried).
const std::string& videoModuleError();

} // namespace platform::video
