#include "tools/diskbuild/Narration.h"

#include "framework/display/SoundHeader.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/Stream.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"
#include "platform/sys/InputFile.h"
#include "platform/sys/Launch.h"
#include "tools/diskbuild/Bytes.h"
#include "tools/diskbuild/Sources.h"
#include "tools/diskbuild/Wave.h"

#include <filesystem>
#include <iterator>
#include <vector>

namespace {

constexpr int32_t narrationRate = 22050;
// Why: a screen's help is two or three sentences; a longer text is a mistake in the table, and
// the bound keeps every narration far below the length the sound clock can count.
constexpr size_t maxTextLength = 700;
// Why: the same bound in time, on what the synthesiser wrote (a minute of 16-bit samples).
constexpr uint32_t maxDataBytes = 60u * narrationRate * 2;
// Why: a header is a few dozen bytes; a file much larger than the longest narration is refused
// without being read whole.
constexpr size_t maxWaveBytes = maxDataBytes + 4096;
// Why: the synthesiser's range of speeds that stays intelligible.
constexpr int32_t minSpeed = 80;
constexpr int32_t maxSpeed = 400;

// A file name without an extension: the disk adds ".wav".
bool plainName(const std::string& name)
{
    return safeFileName(name) && name.find('.') == std::string::npos;
}

// The samples of the synthesiser's WAVE, which must be in the disk's narration format.
std::vector<uint8_t> narrationSamples(std::vector<uint8_t>& wave, const std::string& name)
{
    if (wave.empty())
        throw Failure { name + ": the synthesiser wrote no sound" };
    qelValue stream = qelNewMemoryStream(wave.data(), int32_t(wave.size()));
    qelSoundHeader header;
    if (!qelReadSoundHeader(stream, header))
        throw Failure { name + ": the synthesiser wrote no RIFF WAVE" };
    if (header.formatTag != QEL_WAVE_FORMAT_PCM || header.channels != 1 || header.sampleRate != narrationRate
        || header.bitsPerSample != 16)
        throw Failure { name + ": the synthesiser wrote " + std::to_string(header.sampleRate) + " Hz, "
            + std::to_string(header.channels) + " channel(s), " + std::to_string(header.bitsPerSample)
            + " bits; the narration is PCM 22050 Hz mono 16-bit" };
    size_t start = size_t(qelStreamOf(stream)->tell());
    if (header.dataSize > maxDataBytes || header.dataSize > wave.size() - start || header.dataSize % 2)
        throw Failure { name + ": the synthesiser's sound is longer than a minute or cut short" };
    return std::vector<uint8_t>(wave.begin() + std::ptrdiff_t(start), wave.begin() + std::ptrdiff_t(start + header.dataSize));
}

void speak(const qelValue& item, const std::string& synthesiser, const std::string& voice, int32_t speed,
    const std::string& folder)
{
    std::string screen = fieldText(item, "Screen");
    std::string name = fieldText(item, "File");
    std::string text = fieldText(item, "Text");
    if (screen.empty() || !plainName(name) || text.empty() || text.size() > maxTextLength)
        throw Failure { "narration \"" + qelToUtf8(name) + "\": it needs a \"Screen\", a plain \"File\" without "
            "extension and a \"Text\" of at most " + std::to_string(maxTextLength) + " characters" };
    std::string target = folder + "/" + name + ".wav";
    std::string textFile = target + ".txt";
    std::string spoken = target + ".spoken";
    writeDiskFile(textFile, qelToUtf8(text));
    bool ran = platform::runToEnd({ synthesiser, "-v", voice, "-s", std::to_string(speed), "-b", "1", "-f", textFile, "-w", spoken });
    // Read within the bound of a minute's sound; a synthesiser that wrote nothing leaves no file.
    std::string spokenBytes;
    platform::InputError read
        = ran ? platform::readInputFile(spoken, maxWaveBytes, spokenBytes) : platform::InputError::NotFound;
    std::filesystem::remove(textFile);
    std::filesystem::remove(spoken);
    if (!ran)
        throw Failure { "cannot run the speech synthesiser \"" + synthesiser + "\" for " + name
            + " (the Debian package espeak-ng; scripts/install-deps installs it)" };
    if (read == platform::InputError::TooLarge)
        throw Failure { name + ": the synthesiser's sound is longer than a minute" };
    if (read != platform::InputError::None && read != platform::InputError::NotFound)
        throw Failure { spoken + ": " + platform::inputErrorText(read) };
    std::vector<uint8_t> wave(spokenBytes.begin(), spokenBytes.end());
    writeDiskFile(target, monoWave(narrationSamples(wave, name), narrationRate, 16));
}

} // namespace

bool buildNarration(const std::string& sourcePath, const std::string& synthesiser, const std::string& mediaFolder,
    std::string& error)
{
    try {
        qelValue table = readTable(sourcePath);
        std::string voice = fieldText(table, "Voice");
        std::string subfolder = fieldText(table, "Folder");
        qelValue speed = field(table, "Speed");
        qelValue screens = field(table, "Screens");
        if (voice.empty() || !plainName(subfolder) || speed.type() != QEL_INT_TYPE || speed.payload() < minSpeed
            || speed.payload() > maxSpeed || screens.type() != QEL_LIST_TYPE)
            throw Failure { sourcePath + ": the narration needs a \"Voice\", a plain \"Folder\", a \"Speed\" of "
                + std::to_string(minSpeed) + " to " + std::to_string(maxSpeed) + " and a list of \"Screens\"" };
        std::string folder = mediaFolder + "/" + subfolder;
        std::filesystem::create_directories(folder);
        for (int32_t i = 0; i < qelCount(screens); ++i)
            speak(qelGet(screens, i), synthesiser, voice, speed.payload(), folder);
        return true;
    } catch (const Failure& failure) {
        error = failure.message;
        return false;
    }
}
