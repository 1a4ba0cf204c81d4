// qelsound: sound files through the framework's sound code.
//
//   qelsound --info FILE   prints the kind, chosen by the extension as the resource loader
//                          chooses: "mid" for music, or for a sound
//                          "wav format F channels C rate R bits B duration MS", the duration in
//                          milliseconds as the sound object computes it
//
// Errors print "FILE: reason" on stderr and end with status 1.

#include "framework/display/SoundHeader.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/StringObject.h"
#include "platform/sys/ProgramExit.h"
#include "tools/common/ToolErrors.h"
#include "tools/common/ToolInput.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* usageText = "usage: qelsound --info FILE\n";

std::string extensionOf(const std::string& path)
{
    size_t dot = path.rfind('.');
    size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot + 1);
    std::transform(
        extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

} // namespace

int main(int argc, char** argv)
{
    if (qelToolHelpAsked(argc, argv))
        qelToolHelp(usageText);
    if (argc != 3 || std::string(argv[1]) != "--info")
        qelToolUsage(usageText);
    qelToolInstallErrorHooks();
    std::string path = argv[2];
    // The file is read first, so that a missing file or a folder is told as such whatever its name.
    std::string bytes = qelToolReadInput(path);
    std::string extension = extensionOf(path);
    if (extension != "wav" && extension != "mid")
        qelToolFail(path + ": unsupported sound type");
    if (bytes.empty())
        qelToolFail(path + ": empty");
    if (extension == "mid") {
        std::printf("mid\n");
        platform::exitProgram(0);
    }
    // Read as the program reads a sound file: a file cut short is damaged.
    qelSoundHeader header;
    {
        qelFileErrorScope aboutFile(path);
        if (!qelReadSoundFileHeader(
                qelNewMemoryStream(reinterpret_cast<uint8_t*>(bytes.data()), int32_t(bytes.size())), header))
            qelFileError("Not a valid sound file", path);
    }
    std::printf("wav format %d channels %d rate %d bits %d duration %d\n", header.formatTag, header.channels,
        header.sampleRate, header.bitsPerSample, qelSoundDurationMs(header.sampleCount, header.sampleRate));
    platform::exitProgram(0);
}
