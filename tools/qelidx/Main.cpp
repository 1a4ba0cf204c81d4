// qelidx: index files.
//
//   qelidx build SRC -o OUT   a new index of the items of SRC, a table in text notation (key ->
//                             value), added in ascending key-byte order, so the same source
//                             always gives the same bytes; the file is reopened and verified
//                             before it is written as OUT. On any error the message is printed,
//                             the status is 1, and OUT is left as it was.
//   qelidx get FILE KEY       the value stored under KEY in quoted text notation; nothing and
//                             status 1 when absent
//   qelidx count FILE         the index's count (its count item included)
//   qelidx verify FILE        status 0 when the file is sound; the damage on stderr and status 2
//                             when it is damaged or empty; status 1 when it cannot be read
//   qelidx prefix FILE P      one line "key value" (both quoted) per item whose key begins with P
//   qelidx dump FILE          the header's fields, then every page with its entries
//
// get, count, prefix and dump check the file as verify does and refuse a damaged one. Every failure is
// told on stderr as "FILE: reason" ("no such file", "is a directory", "empty", "damaged").
//
// Text sources and command-line keys are UTF-8 and are turned into cp1252; a source that is not
// valid UTF-8 is taken as cp1252 already. File names are passed to the system as they are, of any
// length and in any bytes (tools/common/ToolInput.h: qelToolPathValue).

#include "framework/runtime/Builtins.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"
#include "framework/runtime/TextNotation.h"
#include "framework/runtime/ValuePrinter.h"
#include "platform/sys/Cp1252.h"
#include "platform/sys/ProgramExit.h"
#include "recdb/Verify.h"
#include "recdb/index/IndexObject.h"
#include "tools/common/ToolErrors.h"
#include "tools/common/ToolInput.h"
#include "tools/common/ToolOutput.h"
#include "tools/qelidx/Dump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* usageText = "usage: qelidx build SRC -o OUT\n"
                                  "       qelidx get FILE KEY\n"
                                  "       qelidx count FILE\n"
                                  "       qelidx verify FILE\n"
                                  "       qelidx prefix FILE P\n"
                                  "       qelidx dump FILE\n";

// A command-line argument (UTF-8) as a cp1252 string value.
qelValue argumentValue(const char* argument)
{
    return qelStringValue(qelFromUtf8(argument).c_str());
}

std::string sourceText(const char* path)
{
    std::string bytes = qelToolReadInput(path);
    std::string out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        int32_t ch = platform::cp1252::decodeUtf8(bytes, pos);
        if (ch < 0)
            return bytes; // not UTF-8: cp1252 already
        int code = platform::cp1252::fromUnicode(char32_t(ch));
        if (code < 0) {
            char text[64];
            std::snprintf(text, sizeof text, "character U+%04X has no cp1252 form", unsigned(ch));
            qelToolFail(std::string(path) + ": " + text);
        }
        out.push_back(char(code));
    }
    return out;
}

std::string quoted(const qelValue& value)
{
    return qelCString(qelPrintValue(value, 1));
}

// The quoted text on one line: the printer's line breaks and their indentation become one blank
// (line breaks inside strings are written as \n, so none is lost).
std::string oneLine(const qelValue& value)
{
    std::string text = quoted(value);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') {
            out.push_back(text[i]);
            continue;
        }
        out.push_back(' ');
        while (i + 1 < text.size() && text[i + 1] == ' ')
            ++i;
    }
    return out;
}

struct Item {
    std::string key;
    qelValue keyValue;
    qelValue value;
};

int build(const char* source, const char* out)
{
    std::string text = sourceText(source);
    std::string error;
    qelValue table = qelToolReadSource(source, text, error);
    if (!error.empty())
        qelToolFail(error);
    if (table.type() != QEL_TABLE_TYPE)
        qelToolFail(std::string(source) + ": the source is not a table");
    std::vector<Item> items;
    for (int32_t slot = qelFirstIndex(table); slot >= 0; slot = qelNextIndex(table, slot)) {
        qelValue key = qelGetKey(table, slot);
        items.push_back({ qelIndexKeyText(key), key, qelGet(table, slot) });
    }
    // Ascending unsigned key bytes (char_traits<char> compares as unsigned char).
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].key == qelIndexObject::countKey)
            qelToolFail(std::string(source) + ": the key " + qelIndexObject::countKey + " is the index's own");
        if (i > 0 && items[i].key == items[i - 1].key)
            qelToolFail(std::string(source) + ": two keys are stored as " + qelToUtf8(items[i].key));
    }

    // Built aside and written as OUT only when sound, so a failed build leaves OUT as it was.
    ToolScratchFile scratch("index.idx");
    qelValue name = qelToolPathValue(scratch.path());
    {
        qelValue index = qelCreateIndex(name);
        for (const Item& item : items)
            qelPut(index, item.keyValue, item.value);
    }
    {
        qelValue index = qelOpenIndex(name, 0, 0);
        qelIndexObject* object = qelIndexObjectOf(index);
        if (int32_t status = rdbVerify(&object->handle())) {
            qelToolFail("The new index is damaged: " + std::to_string(object->handle().verifyCode) + " at page "
                + std::to_string(object->handle().verifyPage) + " (" + std::to_string(status) + ")");
        }
        if (qelCount(index) != int32_t(items.size()) + 1)
            qelToolFail("The new index counts " + std::to_string(qelCount(index)) + " items");
    }
    scratch.writeTo(out);
    return 0;
}

// Why the index file cannot be used, checked as verify checks it: empty when it is sound.
// `damaged` tells a file that was read but is no sound index from one that cannot be read.
std::string indexProblem(const char* file, bool& damaged)
{
    damaged = false;
    rdbHandle h;
    int32_t status = rdbOpen(&h, file, 'E', 1, nullptr);
    if (status == 0) {
        status = rdbVerify(&h);
        int32_t code = h.verifyCode;
        int32_t page = h.verifyPage;
        rdbClose(&h);
        if (status == 0)
            return {};
        damaged = true;
        return qelToolDamageReport(file,
            "check " + std::to_string(code) + " at page " + std::to_string(page) + ", status "
                + std::to_string(status));
    }
    // It does not open: told as every tool tells a file it cannot use.
    std::string error;
    damaged = qelToolTryReadInput(file, error).has_value();
    return qelToolInputProblem(file, "status " + std::to_string(status));
}

// Ends the tool when the file at `file` is damaged or cannot be read.
void refuseUnsound(const char* file)
{
    bool damaged;
    std::string problem = indexProblem(file, damaged);
    if (!problem.empty())
        qelToolFail(problem);
}

// The index at `file`, opened once it is known sound; a damaged or unreadable file ends the tool.
qelValue openIndex(const char* file)
{
    refuseUnsound(file);
    return qelOpenIndex(qelToolPathValue(file), 0, 0);
}

int get(const char* file, const char* key)
{
    qelValue index = openIndex(file);
    qelValue k = argumentValue(key);
    if (!qelContainsKey(index, k))
        return 1;
    std::printf("%s\n", quoted(qelGet(index, k)).c_str());
    return 0;
}

int count(const char* file)
{
    std::printf("%d\n", int(qelCount(openIndex(file))));
    return 0;
}

int verify(const char* file)
{
    bool damaged;
    std::string problem = indexProblem(file, damaged);
    if (problem.empty())
        return 0;
    std::fprintf(stderr, "%s\n", problem.c_str());
    return damaged ? 2 : 1;
}

int prefix(const char* file, const char* p)
{
    qelValue index = openIndex(file);
    qelIndexObject* object = qelIndexObjectOf(index);
    qelValue prefixValue = argumentValue(p);
    qelValue keys = object->keysWithPrefix(prefixValue, nullptr);
    qelValue values = object->valuesWithPrefix(prefixValue, nullptr);
    if (keys.isNil())
        return 0;
    for (int32_t i = 0; i < qelCount(keys); ++i)
        std::printf("%s %s\n", oneLine(qelGet(keys, i)).c_str(), oneLine(qelGet(values, i)).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qelToolInstallErrorHooks();
    if (qelToolHelpAsked(argc, argv))
        qelToolHelp(usageText);
    if (argc < 3)
        qelToolUsage(usageText);
    std::string command = argv[1];
    if (command == "build" && argc == 5 && std::strcmp(argv[3], "-o") == 0)
        platform::exitProgram(build(argv[2], argv[4]));
    if (command == "get" && argc == 4)
        platform::exitProgram(get(argv[2], argv[3]));
    if (command == "count" && argc == 3)
        platform::exitProgram(count(argv[2]));
    if (command == "verify" && argc == 3)
        platform::exitProgram(verify(argv[2]));
    if (command == "prefix" && argc == 4)
        platform::exitProgram(prefix(argv[2], argv[3]));
    // A damaged file is refused as the other readers refuse it, not dumped as far as it goes.
    if (command == "dump" && argc == 3) {
        refuseUnsound(argv[2]);
        platform::exitProgram(dumpRecordFile(argv[2]));
    }
    qelToolUsage(usageText);
}
