/*
 * Helpers that the disk builder shares: they read text-notation sources, which are UTF-8 on disk,
 * into values and pick fields from their tables; they write archives and raw files; they list a
 * family of table files and quote text for the notation. Each operation comes in two styles. One
 * reports failure in an error string. The other, built on the first, throws Failure.
 */
#include "tools/diskbuild/Sources.h"

#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextEncoding.h"
#include "framework/runtime/TextNotation.h"
#include "tools/common/EncodedBytes.h"
#include "tools/common/ToolErrors.h"
#include "tools/common/ToolInput.h"
#include "tools/common/ToolOutput.h"
#include "tools/diskbuild/Bytes.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

qelValue readNotationFile(const std::string& path, std::string& error)
{
    std::optional<std::string> bytes = qelToolTryReadInput(path, error);
    if (!bytes)
        return qelNil;
    // An empty file is an error here and is never handed to the parser.
    if (bytes->empty()) {
        error = path + ": empty";
        return qelNil;
    }
    return qelToolReadSource(path, qelFromUtf8(*bytes), error);
}

qelValue readTable(const std::string& path)
{
    std::string error;
    qelValue value = readNotationFile(path, error);
    // A file that reads without error but yields nil fails the table check below as "not a table".
    if (!error.empty())
        throw Failure { error };
    if (!qelTableOf(value))
        throw Failure { path + ": not a table" };
    return value;
}

qelValue field(const qelValue& table, const char* key)
{
    qelTableObject* object = qelTableOf(table);
    return object ? object->get(key) : qelNil;
}

std::string fieldText(const qelValue& table, const char* key)
{
    qelValue value = field(table, key);
    // A missing key and a non-text value both give "", so callers cannot tell them apart.
    return value.isString() ? qelCString(value) : "";
}

bool safeFileName(const std::string& name)
{
    // For example, "map.dat" passes, while ".hidden", "a/b" and "a\b" are refused.
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos;
}

bool writeArchiveFile(const std::string& path, const std::vector<qelValue>& values, std::string& error)
{
    std::optional<std::string> bytes = qelToolArchiveBytes(values);
    if (!bytes) {
        error = path + ": a value cannot be encoded";
        return false;
    }
    return qelToolTryWriteOutput(path, *bytes, error);
}

void writeDiskFile(const std::string& path, const std::string& bytes)
{
    std::string error;
    if (!writeBytes(path, bytes.data(), bytes.size(), error))
        throw Failure { error };
}

void writeDiskFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string error;
    if (!writeBytes(path, bytes, error))
        throw Failure { error };
}

void writeNotationFile(const std::string& path, const std::string& cp1252)
{
    writeDiskFile(path, qelToUtf8(cp1252));
}

void writeArchive(const std::string& path, const std::vector<qelValue>& values)
{
    std::string error;
    if (!writeArchiveFile(path, values, error))
        throw Failure { error };
}

qelValue recordList(const std::vector<qelValue>& elements)
{
    qelValue record = qelMakeList(int32_t(elements.size()), 100, QEL_GENERAL_LIST);
    for (const qelValue& element : elements)
        qelListObjectOf(record)->append(element);
    return record;
}

std::vector<std::string> tableFamily(const std::string& folder, const std::string& stem)
{
    std::vector<std::string> files;
    std::error_code error;
    // The error_code overloads keep a missing folder from throwing. The iterator then yields
    // nothing, so the list is simply empty.
    if (std::filesystem::exists(folder + "/" + stem + ".tbl", error))
        files.push_back(folder + "/" + stem + ".tbl");
    std::vector<std::string> parts;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        // The name needs at least one character between the dash and ".tbl". For stem "maps",
        // "maps-b.tbl" has 10 characters, which is more than 9, so it is taken. "maps-.tbl" has
        // exactly 9 and is skipped.
        if (name.size() > stem.size() + 5 && name.compare(0, stem.size() + 1, stem + "-") == 0
            && name.compare(name.size() - 4, 4, ".tbl") == 0)
            parts.push_back(folder + "/" + name);
    }
    // This is a plain byte order of the paths, so "maps-10.tbl" sorts before "maps-2.tbl".
    std::sort(parts.begin(), parts.end());
    files.insert(files.end(), parts.begin(), parts.end());
    return files;
}

std::string notationQuoted(const std::string& text)
{
    // For example, a"b becomes "a\"b" with the outer quotes added.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}
