#include "platform/sys/SystemPath.h"

#include "platform/sys/Cp1252.h"
#include "platform/sys/Directory.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {

    std::mutex keptLock;

    // The kept folders, without a trailing separator; a handful in a run (the content folder, the
    // user folder, the program's).
    std::vector<std::string>& keptFolders()
    {
        // Never destroyed: paths may be resolved while static objects go at the exit.
        static auto* folders = new std::vector<std::string>;
        return *folders;
    }

    bool isSeparator(char c) { return c == '/' || c == '\\'; }

    // The length of the longest kept folder the text starts with, or 0.
    size_t keptPrefix(std::string_view text)
    {
        std::lock_guard guard(keptLock);
        size_t longest = 0;
        for (const std::string& folder : keptFolders()) {
            if (folder.size() > longest && text.substr(0, folder.size()) == folder
                && (text.size() == folder.size() || isSeparator(text[folder.size()])))
                longest = folder.size();
        }
        return longest;
    }

    // Whether the text reads the same as the program's text and as the system's name: ASCII
    // without a backslash, which the program's paths take for a separator.
    bool readsAlike(std::string_view text)
    {
        for (char c : text) {
            if (static_cast<unsigned char>(c) >= 0x80 || c == '\\')
                return false;
        }
        return true;
    }

    // The path in the system's bytes, not yet looked for: a kept folder at its start as it
    // stands (its length in *kept), the rest converted from cp1252.
    std::string systemSpelling(std::string_view text, size_t* kept)
    {
        *kept = keptPrefix(text);
        std::string path(text.substr(0, *kept));
        path += cp1252::toUtf8(text.substr(*kept));
        return path;
    }

} // namespace

std::string keepSystemFolder(const std::string& folder)
{
    std::string kept = folder;
    while (kept.size() > 1 && isSeparator(kept.back()))
        kept.pop_back();
    // A folder that reads the same either way has nothing to keep.
    if (kept.empty() || readsAlike(kept))
        return folder;
    std::lock_guard guard(keptLock);
    for (const std::string& known : keptFolders()) {
        if (known == kept)
            return folder;
    }
    keptFolders().push_back(kept);
    return folder;
}

std::string systemPath(std::string_view text)
{
    size_t kept;
    std::string spelled = systemSpelling(text, &kept);
    return resolvePath(spelled, kept);
}

bool systemPathExists(std::string_view text)
{
    // pathExists finds the file as resolvePath does: resolving first would look for it twice.
    size_t kept;
    std::string spelled = systemSpelling(text, &kept);
    return pathExists(spelled, kept);
}

std::string shownPath(std::string_view text)
{
    return cp1252::fromUtf8(systemPath(text));
}

} // namespace platform
