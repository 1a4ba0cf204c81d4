/*
 * Splits, joins and extends paths that use either slash as a separator, finding separators and
 * dots by searching the string value and building results from its C string.
 */
#include "framework/runtime/Path.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Value.h"

#include <cstring>
#include <string>

namespace {

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

int32_t lastSeparator(const qelValue& path)
{
    // Either separator counts, so the later of the two is the last one: in "a/b\c" the backslash
    // at 3 wins.
    int32_t backslash = qelFindLast(path, "\\", 0);
    int32_t slash = qelFindLast(path, "/", 0);
    return backslash > slash ? backslash : slash;
}

} // namespace

qelValue qelPathJoin(const qelValue& directory, const qelValue& name)
{
    const char* folder = qelCString(directory);
    const char* file = qelCString(name);
    // file[1] is read only when file is nonempty, so at worst it is the terminator. A name such as
    // "C:\x" or "\x" is returned as given.
    if (!*folder || !*file || isSeparator(file[0]) || file[1] == ':')
        return qelStringValue(file);
    std::string joined = folder;
    // joined is nonempty here, so back() is valid.
    if (!isSeparator(joined.back()))
        joined += '\\';
    joined += file;
    return qelStringValueN(joined.data(), int32_t(joined.size()));
}

qelValue qelFileNamePart(const qelValue& path)
{
    int32_t at = lastSeparator(path);
    // A separator at index 0 keeps the whole path: "\x" stays "\x".
    if (at <= 0)
        return qelStringValue(qelCString(path));
    return qelStringValue(qelCString(path) + at + 1);
}

qelValue qelDirectoryPart(const qelValue& path)
{
    int32_t at = lastSeparator(path);
    if (at <= 0)
        return qelEmptyString();
    return qelStringValueN(qelCString(path), at);
}

qelValue qelExtension(const qelValue& path)
{
    int32_t dot = qelFindLast(path, ".", 0);
    int32_t nameStart = lastSeparator(path) + 1;
    // In "/tmp/x.y/videos" the last separator is at 8 and the last dot at 6; since 6 <= 9 there is
    // no extension. In "/a/.profile" the dot sits at nameStart 3, so there is none either.
    if (dot <= nameStart)
        return qelEmptyString();
    return qelStringValue(qelCString(path) + dot + 1);
}

qelValue qelWithExtension(const qelValue& path, const qelValue& extension)
{
    // Searching only after the last separator ignores dots in folder names.
    if (qelFindChar(path, '.', lastSeparator(path) + 1) >= 0)
        return path;
    return path + extension;
}
