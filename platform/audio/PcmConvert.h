#pragma once

// Sound samples brought to the mixer's format, 16-bit signed at the mixer's rate and channels,
// by linear interpolation. The mixer's own converter (a long filter per sample) takes a fifth
// of a second or more for a narration of a dozen seconds, mono at 22 kHz, played at 44.1 kHz
// stereo: the screen that starts it waits that long before it answers a click. This one takes
// a few milliseconds, and a voice recorded at 22 or 11 kHz holds nothing its filter would keep.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::audio {

// Why 2^26 samples (128 MB): more than twelve minutes of 44.1-kHz stereo, far past any sound of
// the disk, while a header that claims a rate of a few hertz would ask for gigabytes.
constexpr size_t maxConvertedSamples = size_t(1) << 26;

// Interleaved PCM samples: 8 bits unsigned or 16 bits signed in the machine's order.
struct PcmFormat {
    int rate = 0;
    int channels = 0;
    int bits = 0;
};

// The samples of `size` bytes in `from`, at `rate` with `channels` (1 or 2) interleaved. A mono
// sound plays on both channels of a stereo output, and a stereo one is mixed down for a mono
// output. Nothing when a format is not one of these (other sample sizes, no channels or more
// than two, no rate). An empty result when the converted sound would pass maxConvertedSamples.
std::optional<std::vector<int16_t>> convertPcm(const uint8_t* data, size_t size, PcmFormat from, int rate, int channels);

} // namespace platform::audio
