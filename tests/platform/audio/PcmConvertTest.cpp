// Sounds brought to the mixer's format: the sample values at the source's frames, the midpoints
// between them, the ends (no frame read past the last), 8-bit samples centred on zero, the loud
// extremes without overflow, channels spread or mixed down, the formats refused, and the bound on
// what a damaged header's rate could ask for.

#include "platform/audio/PcmConvert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using platform::audio::convertPcm;
using platform::audio::PcmFormat;

std::vector<uint8_t> bytesOf(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    PcmFormat from;
    int rate, channels;
    std::vector<int16_t> expected;
};

} // namespace

TEST(PcmConvert, SamplesComeToTheMixersRateAndChannels)
{
    const Case cases[] = {
        { "a mono voice at half the rate: its samples, the midpoints between, on both channels",
            bytesOf({ 0, 1000, -1000 }), { 22050, 1, 16 }, 44100, 2,
            { 0, 0, 500, 500, 1000, 1000, 0, 0, -1000, -1000, -1000, -1000 } },
        { "8-bit samples at a quarter of the rate: 128 is silence, the ends are the loudest",
            { 128, 255, 0 }, { 11025, 1, 8 }, 44100, 1,
            { 0, 8128, 16256, 24384, 32512, 16192, -128, -16448, -32768, -32768, -32768, -32768 } },
        { "the loudest samples side by side interpolate without overflow", bytesOf({ -32768, 32767 }),
            { 22050, 1, 16 }, 44100, 1, { -32768, 0, 32767, 32767 } },
        { "stereo to a mono output: the channels' mean", bytesOf({ 1000, 3000, -200, 200 }), { 44100, 2, 16 },
            44100, 1, { 2000, 0 } },
        { "stereo at the output's format stays as it is", bytesOf({ 1, 2, 3, 4 }), { 44100, 2, 16 }, 44100, 2,
            { 1, 2, 3, 4 } },
        { "a higher rate comes down, each output frame at its place in the source", bytesOf({ 0, 300, 600, 900 }),
            { 44100, 1, 16 }, 33075, 1, { 0, 400, 800 } },
        { "a partial frame at the end is left out", { 16, 0, 32, 0, 7 }, { 22050, 2, 16 }, 22050, 2, { 16, 32 } },
        { "no frame at all gives no sample", {}, { 22050, 1, 16 }, 44100, 2, {} },
    };
    for (const Case& c : cases) {
        auto out = convertPcm(c.bytes.data(), c.bytes.size(), c.from, c.rate, c.channels);
        ASSERT_TRUE(out) << c.what;
        EXPECT_EQ(*out, c.expected) << c.what;
    }
}

TEST(PcmConvert, FormatsItCannotConvertAreRefused)
{
    const std::vector<uint8_t> bytes = bytesOf({ 1, 2, 3, 4, 5, 6 });
    const struct {
        const char* what;
        PcmFormat from;
        int rate, channels;
    } cases[] = {
        { "24-bit samples", { 22050, 1, 24 }, 44100, 2 },
        { "three channels", { 22050, 3, 16 }, 44100, 2 },
        { "a source without channels", { 22050, 0, 16 }, 44100, 2 },
        { "a source without a rate", { 0, 1, 16 }, 44100, 2 },
        { "an output of six channels", { 22050, 1, 16 }, 44100, 6 },
        { "an output without a rate", { 22050, 1, 16 }, 0, 2 },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(convertPcm(bytes.data(), bytes.size(), c.from, c.rate, c.channels)) << c.what;
}

TEST(PcmConvert, ASoundThatWouldPassTheBoundGivesNothing)
{
    // A thousand frames said to be at 1 Hz would be 44.1 million frames at the mixer's rate.
    const std::vector<uint8_t> bytes(2000, 0);
    auto out = convertPcm(bytes.data(), bytes.size(), { 1, 1, 16 }, 44100, 2);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->empty());
    // The same frames at a real rate convert.
    out = convertPcm(bytes.data(), bytes.size(), { 22050, 1, 16 }, 44100, 2);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), 4000u);
}

TEST(PcmConvert, ARateNearTheIntegerLimitStepsThroughTheSource)
{
    // A header may say 2^31 - 1 Hz: three output frames from 150,000 source frames (a ramp),
    // each at its place, the third as far on as the second.
    std::vector<int16_t> ramp(150000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = int16_t(i / 8);
    const std::vector<uint8_t> bytes = bytesOf(ramp);
    auto out = convertPcm(bytes.data(), bytes.size(), { INT32_MAX, 1, 16 }, 44100, 1);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, (std::vector<int16_t> { 0, 6087, 12174 }));
}
