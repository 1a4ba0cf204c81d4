#pragma once

// What the movie device asks of a movie file: its size, its frames and their times, a frame's
// picture and the sound between two times. MovieDecoder answers it through libavformat and
// libavcodec; the program reaches that decoder through VideoLibrary, which loads it with the
// video libraries at the first movie, so a start that plays no movie never loads them.

#include "platform/gfx/Surface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::video {

class MovieSource {
public:
    virtual ~MovieSource() = default;

    // Opens a file (UTF-8 path); false when it holds no video stream that can be decoded.
    virtual bool open(const std::string& path) = 0;
    // After a failed open: whether the file was there and read, and found to be no movie that can
    // be played (empty, cut short, not decodable), rather than missing or unreadable.
    virtual bool damaged() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The number of frames (at least 1 once open).
    virtual int32_t frameCount() const = 0;
    // When frame `index` starts, in milliseconds from the start.
    virtual int32_t frameStartMs(int32_t index) const = 0;
    // The frame shown at `ms` from the start.
    virtual int32_t frameAtMs(int32_t ms) const = 0;
    virtual bool hasAudio() const = 0;
    // Frame `index` (brought into the movie) into `out`; false, `out` unchanged, when it cannot.
    virtual bool decodeFrame(int32_t index, gfx::Surface& out) = 0;
    // The sound between two times as 16-bit stereo samples at `rate` per second, interleaved.
    virtual std::vector<int16_t> decodeAudio(int32_t fromMs, int32_t toMs, int rate) = 0;
};

// Makes a source for each movie opened; null when there is no decoder.
using MovieSourceMaker = std::function<std::unique_ptr<MovieSource>()>;

} // namespace platform::video
