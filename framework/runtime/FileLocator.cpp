#include "framework/runtime/FileLocator.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Path.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/StringObject.h"
#include "platform/sys/Directory.h"
#include "platform/sys/Launch.h"
#include "platform/sys/SystemPath.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

bool qelLocatedFileExists(const qelValue& path)
{
    qelStringObject* text = qelStringOf(path);
    if (!text || text->length() <= 0)
        return false;
    return platform::systemPathExists(std::string_view(text->chars(), size_t(text->length())));
}

namespace {

qelDesktopOpen desktopOpenOf(platform::DesktopOpen verdict)
{
    switch (verdict) {
    case platform::DesktopOpen::Opened:
        return qelDesktopOpen::Opened;
    case platform::DesktopOpen::NoProgram:
        return qelDesktopOpen::NoProgram;
    case platform::DesktopOpen::Failed:
        break;
    }
    return qelDesktopOpen::Failed;
}

// An opening whose verdict is still to come, with who is told it, the file's path (its bytes:
// the value is made again when told) and the place in it that was asked for.
struct AwaitedVerdict {
    platform::DesktopOpening opening;
    qelDesktopVerdictTold told;
    std::string path;
    std::string fragment;
};

std::vector<AwaitedVerdict>& awaitedVerdicts()
{
    static std::vector<AwaitedVerdict> awaited;
    return awaited;
}

} // namespace

std::optional<qelDesktopOpen> qelOpenWithDesktop(
    const qelValue& path, const std::string& fragment, qelDesktopVerdictTold told)
{
    qelStringObject* text = qelStringOf(path);
    if (!text || text->length() <= 0)
        return qelDesktopOpen::Failed;
    std::string bytes(text->chars(), size_t(text->length()));
    // The same place of the file is being opened already, its verdict to come (or come but not
    // told yet, and not that it was shown): a second opener would only end in a second verdict,
    // and a second box when no program can show it. Another place of the same file (another
    // screen's section of the help page) is another page to the reader, and gets an opener of
    // its own.
    for (AwaitedVerdict& awaited : awaitedVerdicts())
        if (awaited.path == bytes && awaited.fragment == fragment
            && awaited.opening.verdict() != platform::DesktopOpen::Opened)
            return std::nullopt;
    std::string resolved = platform::systemPath(bytes);
    platform::DesktopOpening opening = platform::openDesktop(platform::fileAddress(resolved, fragment));
    if (std::optional<platform::DesktopOpen> known = opening.verdict())
        return desktopOpenOf(*known);
    awaitedVerdicts().push_back({ std::move(opening), told, std::move(bytes), fragment });
    return std::nullopt;
}

bool qelTellDesktopVerdicts()
{
    std::vector<AwaitedVerdict>& awaited = awaitedVerdicts();
    // A program that is ending tells nothing more: a box would come over its last questions, or
    // after them with nobody to read it. The watchers meet closed pipes.
    if (qelQuitFlag()) {
        awaited.clear();
        return false;
    }
    // A verdict waits, in its pipe, for the main loop's turn: told while a dialog, a menu or the
    // quit's question is up, its box would come over them and take the keys typed into them.
    if (qelHandlingEvent())
        return false;
    bool toldAny = false;
    for (size_t i = 0; i < awaited.size();) {
        std::optional<platform::DesktopOpen> verdict = awaited[i].opening.verdict();
        if (!verdict) {
            ++i;
            continue;
        }
        qelDesktopVerdictTold told = awaited[i].told;
        std::string path = std::move(awaited[i].path);
        awaited.erase(awaited.begin() + std::ptrdiff_t(i));
        toldAny = true;
        if (told)
            told(desktopOpenOf(*verdict), qelStringValueN(path.data(), int32_t(path.size())));
        // The telling may have run the event loop, which told others meanwhile: look again.
        i = 0;
    }
    return toldAny;
}

bool qelDesktopVerdictsAwaited()
{
    return !awaitedVerdicts().empty();
}

qelValue qelLocateFile(const qelValue& name, const qelValue& extension)
{
    qelValue fileName = name;
    qelValue lowerExtension;
    if (!extension.isNil()) {
        lowerExtension = qelLowerCase(extension);
        fileName = name + "." + lowerExtension;
    } else {
        lowerExtension = qelLowerCase(qelExtension(name));
    }

    qelValue path;
    qelValue folders = qelGetSetting(lowerExtension);
    if (!folders.isString()) {
        // A folder setting that is no string (a number from the application) is taken as absent.
        path = qelPathJoin(qelMediaPath(), fileName);
    } else if (qelFindChar(folders, ';', 0) >= 0) {
        qelValue list = qelTokenize(folders, ";");
        int32_t count = qelCount(list);
        for (int32_t i = 0; i < count; ++i) {
            path = qelPathJoin(qelGet(list, i), fileName);
            if (qelLocatedFileExists(path))
                return path;
        }
    } else {
        path = qelPathJoin(folders, fileName);
    }

    if (!qelGetSetting("FullInstall").isNil() && !qelLocatedFileExists(path))
        path = qelPathJoin(qelPathJoin(qelGetSettingOr("SourceDisk", ""), qelMediaPath()), fileName);

    if (qelGetBoolSetting("TraceFileOpens", 0) && !qelLocatedFileExists(path))
        qelMessageBox("N\xe3o foi poss\xedvel localizar" + fileName);
    return path;
}

int32_t qelIsFullInstall()
{
    return !qelGetSetting("FullInstall").isNil() && !qelGetSetting("SourceDisk").isNil() ? 1 : 0;
}

qelValue qelGetOr(const qelValue& object, const qelValue& key, const qelValue& defaultValue)
{
    return qelContainsKey(object, key) ? qelGet(object, key) : defaultValue;
}

int32_t qelGetIntProperty(const qelValue& object, const qelValue& key, int32_t defaultValue)
{
    if (!qelContainsKey(object, key))
        return defaultValue;
    qelValue value = qelGet(object, key);
    return value.type() == QEL_INT_TYPE ? value.payload() : defaultValue;
}

int32_t qelReadIntProperty(const qelValue& object, const qelValue& key, int32_t defaultValue)
{
    return qelGetIntProperty(object, key, defaultValue);
}

int32_t qelGetBoolProperty(const qelValue& object, const qelValue& key, int32_t defaultValue)
{
    if (!qelContainsKey(object, key))
        return defaultValue;
    qelValue value = qelGet(object, key);
    return value.type() == QEL_BOOLEAN_TYPE ? (value.payload() != 0 ? 1 : 0) : defaultValue;
}

qelValue qelNewIntList(int32_t capacity)
{
    return qelMakeList(capacity, 100, QEL_INT_LIST);
}
