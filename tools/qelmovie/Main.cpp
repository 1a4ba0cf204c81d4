// qelmovie: a movie file through the movie decoder.
//
//   qelmovie --info FILE        prints "width W height H length MS codec NAME"
//   qelmovie FILE MS -o OUT.png writes the frame shown MS milliseconds into the movie as a PNG
//
// Errors print "FILE: reason" on stderr ("FILE: damaged: reason" for a movie that does not
// decode, an AVI cut short among them) and end with status 1; OUT is written whole or left as it
// was.

#include "framework/runtime/Error.h"
#include "platform/gfx/Png.h"
#include "platform/sys/ProgramExit.h"
#include "platform/video/MovieDecoder.h"
#include "tools/common/ToolErrors.h"
#include "tools/common/ToolInput.h"
#include "tools/common/ToolOutput.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* usageText = "usage: qelmovie --info FILE\n"
                                  "       qelmovie FILE MS -o OUT.png\n";

void open(platform::video::MovieDecoder& decoder, const std::string& path)
{
    if (!decoder.open(path))
        qelToolFail(qelToolInputProblem(path, decoder.error()));
}

} // namespace

int main(int argc, char** argv)
{
    qelToolInstallErrorHooks();
    if (qelToolHelpAsked(argc, argv))
        qelToolHelp(usageText);
    if (argc == 3 && std::string(argv[1]) == "--info") {
        platform::video::MovieDecoder decoder;
        open(decoder, argv[2]);
        std::printf("width %d height %d length %d codec %s\n", decoder.width(), decoder.height(),
            int(decoder.lengthMs()), decoder.codecName().c_str());
        platform::exitProgram(0);
    }
    if (argc == 5 && std::string(argv[3]) == "-o") {
        char* end = nullptr;
        long ms = std::strtol(argv[2], &end, 10);
        if (!*argv[2] || *end || ms < 0 || ms > 0x7FFFFFFF)
            qelToolFail(std::string("Not a time in milliseconds: ") + argv[2]);
        platform::video::MovieDecoder decoder;
        open(decoder, argv[1]);
        if (ms >= decoder.lengthMs())
            qelToolFail("The movie is " + std::to_string(decoder.lengthMs()) + " ms long");
        platform::gfx::Surface picture;
        if (!decoder.decodeFrame(decoder.frameAtMs(int32_t(ms)), picture))
            qelFileError((std::string("Cannot decode the frame at ") + argv[2] + " ms").c_str(), argv[1]);
        std::vector<uint8_t> png = platform::gfx::encodePng(picture);
        if (png.empty())
            qelToolFail(std::string(argv[4]) + ": the picture cannot be encoded");
        qelToolWriteOutput(argv[4], png);
        platform::exitProgram(0);
    }
    qelToolUsage(usageText);
}
