#include "platform/audio/PcmConvert.h"

#include <cmath>
#include <cstring>

namespace platform::audio {

namespace {

    bool usable(int rate, int channels) { return rate > 0 && (channels == 1 || channels == 2); }

} // namespace

std::optional<std::vector<int16_t>> convertPcm(const uint8_t* data, size_t size, PcmFormat from, int rate, int channels)
{
    if (!usable(from.rate, from.channels) || !usable(rate, channels) || (from.bits != 8 && from.bits != 16))
        return std::nullopt;
    size_t frames = size / (size_t(from.channels) * size_t(from.bits / 8));
    size_t outFrames = size_t(uint64_t(frames) * uint64_t(rate) / uint64_t(from.rate));
    if (outFrames > maxConvertedSamples / size_t(channels))
        return std::vector<int16_t> {};
    // First the source as 16-bit frames of the output's channels: a mono source on every
    // channel, a stereo one mixed down to its mean for a mono output.
    std::vector<int16_t> heard(frames * size_t(channels));
    for (size_t frame = 0; frame < frames; ++frame) {
        int32_t value[2];
        for (int channel = 0; channel < from.channels; ++channel) {
            size_t at = frame * size_t(from.channels) + size_t(channel);
            if (from.bits == 8) {
                value[channel] = (int32_t(data[at]) - 128) * 256;
            } else {
                int16_t sample;
                std::memcpy(&sample, data + at * 2, 2);
                value[channel] = sample;
            }
        }
        int16_t* out = &heard[frame * size_t(channels)];
        if (from.channels == channels) {
            for (int channel = 0; channel < channels; ++channel)
                out[channel] = int16_t(value[channel]);
        } else if (from.channels == 1) {
            out[0] = out[1] = int16_t(value[0]);
        } else {
            out[0] = int16_t((value[0] + value[1]) / 2);
        }
    }
    if (from.rate == rate || frames == 0)
        return heard;
    // Then each output frame at its place in the source: frame `before`, and `part` / rate of
    // the way on to the next one (the last frame has no next: it is held).
    std::vector<int16_t> out(outFrames * size_t(channels));
    const double perPart = 1.0 / double(rate);
    size_t before = 0;
    int64_t part = 0; // below `rate`; a source rate near the 32-bit limit is added to it
    for (size_t frame = 0; frame < outFrames; ++frame) {
        const int16_t* a = &heard[before * size_t(channels)];
        const int16_t* b = before + 1 < frames ? a + channels : a;
        double weight = double(part) * perPart;
        for (int channel = 0; channel < channels; ++channel)
            out[frame * size_t(channels) + size_t(channel)]
                = int16_t(std::floor(double(a[channel]) + double(b[channel] - a[channel]) * weight + 0.5));
        part += from.rate;
        while (part >= rate) {
            part -= rate;
            ++before;
        }
    }
    return out;
}

} // namespace platform::audio
