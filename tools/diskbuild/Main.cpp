// diskbuild: the sample disk's builders.
//
//   diskbuild pictures DESCRIPTION OUTDIR   draws every picture the description table (text
//                                           notation, UTF-8) names into OUTDIR: ".bmp" files as
//                                           24-bit bitmaps, ".dib" files as 8-bit bitmaps with
//                                           their palette, ".cur" files as cursors and
//                                           ".ico" files as icons
//   diskbuild png FOLDER OUTDIR            writes every NAME.png of FOLDER (pictures a converter
//                                           drew once) into OUTDIR as NAME.bmp
//   diskbuild icon DESCRIPTION NAME SIZE OUT
//                                           draws the icon NAME of the description table at
//                                           SIZE x SIZE pixels into OUT, a PNG with an alpha
//                                           channel (the desktop's icon of the program)
//   diskbuild text IN OUT                   copies a UTF-8 text file as cp1252
//   diskbuild data DATADIR MEDIADIR SOURCESDIR
//                                           the content archives and category lists into
//                                           MEDIADIR, the index sources into SOURCESDIR (Data.h)
//   diskbuild database DATADIR MEDIADIR     the country and state database into MEDIADIR
//                                           (Database.h)
//   diskbuild headings DATADIR PICTURES     the description of the database's column headings
//                                           (Headings.h)
//   diskbuild keywords DATADIR MEDIADIR     the word search's keyword files (Keywords.h)
//   diskbuild shown MEDIADIR                what each entry's page shows, from the entries'
//                                           archive in MEDIADIR, for the word search's phrases
//                                           (Keywords.h)
//   diskbuild global SOURCE SCREENS -o OUT  the globals table SOURCE compiled, with "ValidInfos"
//                                           (the infographic pages of the registration list
//                                           SCREENS, lower-cased) when SOURCE has none
//   diskbuild look STYLE OUTDIR             the pictures of the almanac's look (Look.h)
//   diskbuild quiz SOURCE MEDIADIR SOURCESDIR
//                                           the quiz game's questions, pictures and sounds into
//                                           MEDIADIR, its index source into SOURCESDIR (Quiz.h)
//   diskbuild retro SOURCE MEDIADIR SOURCESDIR
//                                           one set of the review of the year (the one SOURCE
//                                           names): its articles and category lists into
//                                           MEDIADIR, its title index source into SOURCESDIR
//                                           (Retro.h)
//   diskbuild intro DESCRIPTION SOURCES OUTDIR
//                                           the intro's movies and music and the credits'
//                                           picture, mask and music (Intro.h); SOURCES is
//                                           content/SOURCES.md, whose data sets the credits list
//   diskbuild entryscreen NAME CLASS LOOK SOURCE ENTRIES -o OUT
//                                           the entry page's screen with the entries'
//                                           categories added (EntryScreen.h)
//   diskbuild screen NAME CLASS LOOK [SOURCE] -o OUT
//                                           the compiled resource of a registered screen: its
//                                           authored SOURCE, or a placeholder (Screens.h)
//   diskbuild curio DATADIR MEDIADIR SOURCESDIR
//                                           the curiosities' archives and pictures into MEDIADIR,
//                                           their title index's source into SOURCESDIR (Curio.h)
//   diskbuild atlas MAPS SHAPES OUTDIR [DIVISIONS]
//                                          the atlas's country and continent maps (Atlas.h)
//   diskbuild agenda SOURCE STYLE MEDIADIR PICTURES
//                                           the agenda's year: Agenda.dat, its holidays and
//                                           icons, and the description of its pictures (Agenda.h)
//   diskbuild narration SOURCE SYNTHESISER MEDIADIR
//                                           the screens' spoken help, each text spoken by the
//                                           program SYNTHESISER (espeak-ng) (Narration.h)
//   diskbuild ltempo SOURCE SCREEN MEDIADIR the timeline's events (TimeLine.dat) and their
//                                           years beyond 32 bits (TimeLineYears.dat), checked
//                                           against the era buttons of its screen (Timeline.h)
//
// Errors print a message on stderr, "FILE: reason" where a file is at fault, and end with status
// 1; an output is written whole or left as it was. Words that fit no command print the usage and
// end with status 2. The commands are the table `commands` below.

#include "app/HookTable.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextEncoding.h"
#include "framework/runtime/TextNotation.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/Dib.h"
#include "platform/gfx/Png.h"
#include "platform/sys/ProgramExit.h"
#include "tools/common/ToolErrors.h"
#include "tools/common/ToolInput.h"
#include "tools/diskbuild/Agenda.h"
#include "tools/diskbuild/Atlas.h"
#include "tools/diskbuild/Bytes.h"
#include "tools/diskbuild/Curio.h"
#include "tools/diskbuild/Data.h"
#include "tools/diskbuild/Database.h"
#include "tools/diskbuild/EntryScreen.h"
#include "tools/diskbuild/Headings.h"
#include "tools/diskbuild/Intro.h"
#include "tools/diskbuild/Keywords.h"
#include "tools/diskbuild/Look.h"
#include "tools/diskbuild/Narration.h"
#include "tools/diskbuild/Pictures.h"
#include "tools/diskbuild/Quiz.h"
#include "tools/diskbuild/Retro.h"
#include "tools/diskbuild/ScreenList.h"
#include "tools/diskbuild/Screens.h"
#include "tools/diskbuild/Sources.h"
#include "tools/diskbuild/Timeline.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

bool refuse(std::string& error, const std::string& reason)
{
    error = reason;
    return false;
}

// A cursor file of one 24-bit image with its 1-bit AND mask (set where the picture shows the
// screen), laid out as the window layer's cursor reader takes it.
// A cursor (type 2) keeps its hot spot in the directory entry; an icon (type 1) keeps its planes
// and bits per pixel there.
std::vector<uint8_t> encodeCursor(const platform::gfx::Surface& surface, bool icon, int hotX, int hotY, uint32_t transparent)
{
    int w = surface.width();
    int h = surface.height();
    uint32_t colorStride = uint32_t((w * 3 + 3) & ~3);
    uint32_t maskStride = uint32_t(((w + 31) / 32) * 4);
    uint32_t imageSize = 40 + (colorStride + maskStride) * uint32_t(h);
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, icon ? 1 : 2);
    put16(out, 1);
    out.push_back(uint8_t(w == 256 ? 0 : w));
    out.push_back(uint8_t(h == 256 ? 0 : h));
    out.push_back(0);
    out.push_back(0);
    put16(out, icon ? 1 : uint32_t(hotX));
    put16(out, icon ? 24 : uint32_t(hotY));
    put32(out, imageSize);
    put32(out, 6 + 16);
    put32(out, 40);
    put32(out, uint32_t(w));
    put32(out, uint32_t(h * 2));
    put16(out, 1);
    put16(out, 24);
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            uint32_t pixel = surface.pixel(x, y);
            bool clear = (pixel & 0xFFFFFF) == transparent;
            out.push_back(clear ? 0 : uint8_t(pixel));
            out.push_back(clear ? 0 : uint8_t(pixel >> 8));
            out.push_back(clear ? 0 : uint8_t(pixel >> 16));
        }
        for (uint32_t pad = uint32_t(w * 3); pad < colorStride; ++pad)
            out.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < w; ++x) {
            if ((surface.pixel(x, y) & 0xFFFFFF) == transparent)
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The framework's 0x00BBGGRR colour as a surface pixel 0x00RRGGBB.
uint32_t pixelOf(int32_t color)
{
    uint32_t c = uint32_t(color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

bool endsWith(const std::string& text, const char* suffix)
{
    size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

bool pictures(const std::string& descriptionPath, const std::string& folder, std::string& error)
{
    qelValue table = readNotationFile(descriptionPath, error);
    if (!error.empty())
        return false;
    qelTableObject* entries = qelTableOf(table);
    if (!entries)
        return refuse(error, descriptionPath + ": not a table of pictures");
    for (int32_t slot = entries->firstIndex(); slot >= 0; slot = entries->nextIndex(slot)) {
        qelValue key = entries->keyAt(slot);
        if (!key.isString())
            return refuse(error, descriptionPath + ": a picture's name must be a string");
        std::string name = qelCString(key);
        // Why: the name becomes a path; it must stay inside the output folder.
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos
            || name[0] == '.')
            return refuse(error, descriptionPath + ": bad picture name " + qelToUtf8(name));
        qelValue description = entries->valueAt(slot);
        platform::gfx::Surface surface;
        std::string why;
        if (!drawPicture(description, surface, why))
            return refuse(error, qelToUtf8(name) + ": " + why);
        std::string path = folder + "/" + name;
        if (endsWith(name, ".cur") || endsWith(name, ".ico")) {
            qelTableObject* fields = qelTableOf(description);
            auto intOr = [&](const char* k, int32_t d) {
                qelValue v = fields->get(k);
                return v.type() == QEL_INT_TYPE ? v.payload() : d;
            };
            // Why: the directory entry holds each side in one byte.
            if (surface.width() > 256 || surface.height() > 256)
                return refuse(error, qelToUtf8(name) + ": a cursor or icon is at most 256 x 256");
            std::vector<uint8_t> bytes = encodeCursor(surface, endsWith(name, ".ico"), intOr("HotX", 0), intOr("HotY", 0),
                pixelOf(intOr("Transparent", 0xFF00FF)));
            if (!writeBytes(path, bytes, error))
                return false;
            continue;
        }
        // ".dib" pictures are 8-bit with their palette, as the start picture is stored; so is
        // any picture whose description asks for 8 bits.
        qelValue bits = qelTableOf(description)->get("Bits");
        bool indexed = endsWith(name, ".dib") || (bits.type() == QEL_INT_TYPE && bits.payload() == 8);
        platform::gfx::Dib dib = indexed ? indexedDib(surface) : platform::gfx::dibFromSurface(surface);
        if (!dib.isValid())
            return refuse(error, qelToUtf8(name) + ": more than 256 colours for an 8-bit picture");
        std::vector<uint8_t> bytes = platform::gfx::encodeBmp(dib);
        if (bytes.empty())
            return refuse(error, qelToUtf8(name) + ": the picture cannot be encoded");
        if (!writeBytes(path, bytes, error))
            return false;
    }
    return true;
}

bool icon(const std::string& descriptionPath, const std::string& name, const std::string& size,
    const std::string& output, std::string& error)
{
    qelValue table = readNotationFile(descriptionPath, error);
    if (!error.empty())
        return false;
    qelTableObject* entries = qelTableOf(table);
    qelValue description = entries ? entries->get(name.c_str()) : qelNil;
    if (description.isNil())
        return refuse(error, descriptionPath + ": no picture " + name);
    char* end = nullptr;
    long side = std::strtol(size.c_str(), &end, 10);
    if (size.empty() || *end != '\0')
        return refuse(error, "not a size: " + size);
    platform::gfx::Surface colors;
    std::vector<uint8_t> alpha;
    if (!drawIcon(description, int(std::clamp(side, 0L, 4096L)), colors, alpha, error))
        return refuse(error, name + ": " + error);
    std::vector<uint8_t> bytes = platform::gfx::encodePngWithAlpha(colors, alpha);
    if (bytes.empty())
        return refuse(error, name + ": the icon cannot be encoded");
    return writeBytes(output, bytes, error);
}

// The names of the registration list's infographic pages, lower-cased, in its order.
bool infographicNames(const std::string& screensPath, qelValue& names, std::string& error)
{
    std::vector<ScreenListRow> rows;
    if (!readScreenList(screensPath, rows, error))
        return false;
    names = qelMakeList(128, 100, QEL_GENERAL_LIST);
    for (const ScreenListRow& row : rows) {
        if (row.className != "InfosForm")
            continue;
        std::string name = row.name;
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        qelListObjectOf(names)->append(qelValue(name.c_str()));
    }
    return true;
}

bool global(
    const std::string& sourcePath, const std::string& screensPath, const std::string& output, std::string& error)
{
    qelValue table = readNotationFile(sourcePath, error);
    if (!error.empty())
        return false;
    qelTableObject* entries = qelTableOf(table);
    if (!entries)
        return refuse(error, sourcePath + ": not a table");
    if (entries->get("ValidInfos").isNil()) {
        qelValue names;
        if (!infographicNames(screensPath, names, error))
            return false;
        entries->put("ValidInfos", names);
    }
    return writeEncoded(table, output, error);
}

bool look(const std::string& stylePath, const std::string& folder, std::string& error)
{
    qelValue style = readNotationFile(stylePath, error);
    if (!error.empty())
        return false;
    if (!drawLook(style, folder, error))
        return refuse(error, stylePath + ": " + error);
    return true;
}

bool text(const std::string& in, const std::string& out, std::string& error)
{
    std::optional<std::string> source = qelToolTryReadInput(in, error);
    if (!source)
        return false;
    std::string cp1252 = qelFromUtf8(*source);
    return writeBytes(out, cp1252.data(), cp1252.size(), error);
}

bool convertPngs(const std::string& folder, const std::string& output, std::string& error)
{
    try {
        convertPngFolder(folder, output);
    } catch (const Failure& failure) {
        return refuse(error, failure.message);
    }
    return true;
}

using Arguments = std::vector<std::string>;

// One command of the tool: its name, its arguments as the usage shows them, and what it does with
// them. In the usage, a word in capitals is an argument, "[WORD]" one that may be left out, and
// any other word (the "-o" before an output) must be given as it is written. `run` gets the
// arguments alone, in order, and gives false with the reason on failure. `displayValues`: the
// command reads descriptions that name fonts, colours and pictures, so the display's value makers
// are installed first.
struct Command {
    const char* name;
    const char* usage;
    bool displayValues;
    bool (*run)(const Arguments& a, std::string& error);
};

const Command commands[] = {
    { "pictures", "DESCRIPTION OUTDIR", true,
        [](const Arguments& a, std::string& e) { return pictures(a[0], a[1], e); } },
    { "png", "FOLDER OUTDIR", false, [](const Arguments& a, std::string& e) { return convertPngs(a[0], a[1], e); } },
    { "text", "IN OUT", false, [](const Arguments& a, std::string& e) { return text(a[0], a[1], e); } },
    { "icon", "DESCRIPTION NAME SIZE OUT", true,
        [](const Arguments& a, std::string& e) { return icon(a[0], a[1], a[2], a[3], e); } },
    { "data", "DATADIR MEDIADIR SOURCESDIR", true,
        [](const Arguments& a, std::string& e) { return buildData(a[0], a[1], a[2], e); } },
    { "database", "DATADIR MEDIADIR", true,
        [](const Arguments& a, std::string& e) { return buildDatabase(a[0], a[1], e); } },
    { "headings", "DATADIR PICTURES", false,
        [](const Arguments& a, std::string& e) { return writeHeadingPictures(a[0], a[1], e); } },
    { "atlas", "MAPS SHAPES OUTDIR [DIVISIONS]", true,
        [](const Arguments& a, std::string& e) {
            return buildAtlasMaps(a[0], a[1], a[2], a.size() == 4 ? a[3] : "", e);
        } },
    { "quiz", "SOURCE MEDIADIR SOURCESDIR", true,
        [](const Arguments& a, std::string& e) { return buildQuiz(a[0], a[1], a[2], e); } },
    { "retro", "SOURCE MEDIADIR SOURCESDIR", false,
        [](const Arguments& a, std::string& e) { return buildRetro(a[0], a[1], a[2], e); } },
    { "global", "SOURCE SCREENS -o OUT", true,
        [](const Arguments& a, std::string& e) { return global(a[0], a[1], a[2], e); } },
    { "look", "STYLE OUTDIR", true, [](const Arguments& a, std::string& e) { return look(a[0], a[1], e); } },
    { "screen", "NAME CLASS LOOK [SOURCE] -o OUT", true,
        [](const Arguments& a, std::string& e) {
            return buildScreen({ a[0], a[1], a[2] }, a.size() == 5 ? a[3] : "", a.back(), e);
        } },
    { "entryscreen", "NAME CLASS LOOK SOURCE ENTRIES -o OUT", true,
        [](const Arguments& a, std::string& e) {
            return buildEntryScreen({ a[0], a[1], a[2] }, a[3], a[4], a[5], e);
        } },
    { "intro", "DESCRIPTION SOURCES OUTDIR", true,
        [](const Arguments& a, std::string& e) { return buildIntro(a[0], a[1], a[2], e); } },
    { "keywords", "DATADIR MEDIADIR", false,
        [](const Arguments& a, std::string& e) { return buildKeywords(a[0], a[1], e); } },
    { "shown", "MEDIADIR", true, [](const Arguments& a, std::string& e) { return buildShownTexts(a[0], e); } },
    { "agenda", "SOURCE STYLE MEDIADIR PICTURES", true,
        [](const Arguments& a, std::string& e) { return buildAgenda(a[0], a[1], a[2], a[3], e); } },
    { "curio", "DATADIR MEDIADIR SOURCESDIR", true,
        [](const Arguments& a, std::string& e) { return buildCurio(a[0], a[1], a[2], e); } },
    { "narration", "SOURCE SYNTHESISER MEDIADIR", false,
        [](const Arguments& a, std::string& e) { return buildNarration(a[0], a[1], a[2], e); } },
    { "ltempo", "SOURCE SCREEN MEDIADIR", true,
        [](const Arguments& a, std::string& e) { return buildTimeline(a[0], a[1], a[2], e); } },
};

// Matches the words `given` against the usage's words from `next` on, collecting the arguments;
// false when they do not fit. A word that may be left out is tried in and then out.
bool fits(const std::vector<std::string>& usage, size_t next, const std::vector<std::string>& given, size_t at,
    Arguments& arguments)
{
    if (next == usage.size())
        return at == given.size();
    const std::string& word = usage[next];
    bool optional = word.front() == '[';
    bool argument = optional || std::isupper(static_cast<unsigned char>(word.front()));
    size_t kept = arguments.size();
    if (at < given.size() && (argument || given[at] == word)) {
        if (argument)
            arguments.push_back(given[at]);
        if (fits(usage, next + 1, given, at + 1, arguments))
            return true;
        arguments.resize(kept);
    }
    return optional && fits(usage, next + 1, given, at, arguments);
}

// The arguments of `command` when `given` (the words after its name) fit its usage.
std::optional<Arguments> argumentsOf(const Command& command, const std::vector<std::string>& given)
{
    std::istringstream words(command.usage);
    std::vector<std::string> usage;
    for (std::string word; words >> word;)
        usage.push_back(word);
    Arguments arguments;
    if (!fits(usage, 0, given, 0, arguments))
        return std::nullopt;
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    // A framework error in a description (a bad font, a bad value) ends the build step, once the
    // movies' encoders have stopped.
    qelToolInstallErrorHooks(stopIntroEncoders);
    if (argc >= 2 && !qelToolHelpAsked(argc, argv)) {
        std::vector<std::string> given(argv + 2, argv + argc);
        for (const Command& command : commands) {
            if (std::strcmp(argv[1], command.name) != 0)
                continue;
            std::optional<Arguments> arguments = argumentsOf(command, given);
            if (!arguments)
                break;
            if (command.displayValues)
                velarimInstallDisplayValues();
            std::string error;
            platform::exitProgram(command.run(*arguments, error) ? 0 : fail(error));
        }
    }
    std::string usage;
    for (const Command& command : commands)
        usage += std::string(usage.empty() ? "usage: " : "       ") + "diskbuild " + command.name + " " + command.usage
            + "\n";
    if (qelToolHelpAsked(argc, argv))
        qelToolHelp(usage.c_str());
    qelToolUsage(usage.c_str());
}
