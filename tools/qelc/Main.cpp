// qelc: the value compiler.
//
//   qelc compile IN -o OUT   one value in text notation -> its binary encoding in OUT
//   qelc dump IN             an encoded value file or an archive -> text notation on stdout
//                            ("item N" before each item of an archive), which compile and
//                            archive read back as the same values
//   qelc archive OUT IN...   a new archive of the values of the IN files, in order
//
// Text sources are UTF-8 and are converted to cp1252; a source that is not valid UTF-8 is taken
// as cp1252 already. IN files of `archive` in text notation end in .frm, .tbl, .lst or .txt;
// any other IN file holds an encoded value. Every failure is told on stderr as "FILE: reason"
// ("no such file", "is a directory", "empty", "damaged: ...") with status 1; OUT is written whole
// or left as it was.

#include "app/HookTable.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Buffer.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/Stream.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"
#include "framework/runtime/TextNotation.h"
#include "framework/runtime/ValuePrinter.h"
#include "platform/sys/Cp1252.h"
#include "platform/sys/ProgramExit.h"
#include "tools/common/EncodedBytes.h"
#include "tools/common/ToolErrors.h"
#include "tools/common/ToolInput.h"
#include "tools/common/ToolOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* usageText = "usage: qelc compile IN -o OUT\n"
                                  "       qelc dump IN\n"
                                  "       qelc archive OUT IN...\n";

bool isValidUtf8(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        if (platform::cp1252::decodeUtf8(text, pos) < 0)
            return false;
    }
    return true;
}

// The source as cp1252: UTF-8 is converted; a character cp1252 cannot hold is an error.
std::string sourceText(const char* path)
{
    std::string bytes = qelToolReadInput(path);
    if (!isValidUtf8(bytes))
        return bytes;
    std::string out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        int32_t ch = platform::cp1252::decodeUtf8(bytes, pos);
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

qelValue compileText(const char* path)
{
    std::string text = sourceText(path);
    std::string error;
    qelValue value = qelToolReadSource(path, text, error);
    if (!error.empty())
        qelToolFail(error);
    return value;
}

// The one value an encoded file holds, decoded from the whole of the file.
qelValue decodeValueFile(const char* path, std::string& bytes)
{
    qelFileErrorScope aboutFile(path);
    qelValue stream = qelNewMemoryStream(reinterpret_cast<uint8_t*>(bytes.data()), int32_t(bytes.size()));
    return qelDecodeWhole(stream);
}

// The file's bytes; an empty file is refused, as it holds no value.
std::string valueFileBytes(const char* path)
{
    std::string bytes = qelToolReadInput(path);
    if (bytes.empty())
        qelToolFail(std::string(path) + ": empty");
    return bytes;
}

qelValue loadValue(const char* path)
{
    std::string name = path;
    auto dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (auto& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "frm" || extension == "tbl" || extension == "lst" || extension == "txt")
        return compileText(path);
    std::string bytes = valueFileBytes(path);
    return decodeValueFile(path, bytes);
}

void print(const qelValue& value)
{
    std::string text = qelCString(qelPrintValue(value, qelPrintNotation));
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

int compile(const char* in, const char* out)
{
    qelValue value = compileText(in);
    std::optional<std::string> bytes = qelToolEncodedBytes(value);
    if (!bytes)
        return 1;
    qelToolWriteOutput(out, *bytes);
    return 0;
}

int dump(const char* in)
{
    std::string bytes = valueFileBytes(in);
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "0QEL", 4) != 0) {
        print(decodeValueFile(in, bytes));
        return 0;
    }
    qelFileErrorScope aboutFile(in);
    qelValue archive
        = qelOpenArchive(qelNewMemoryStream(reinterpret_cast<uint8_t*>(bytes.data()), int32_t(bytes.size())), 0);
    qelArchiveObject* a = qelArchiveOf(archive);
    int32_t count = a->count();
    for (int32_t i = 0; i < count; ++i) {
        std::printf("item %d\n", int(i));
        print(a->get(i));
    }
    return 0;
}

int archive(const char* out, char** inputs, int count)
{
    std::vector<qelValue> values;
    for (int i = 0; i < count; ++i)
        values.push_back(loadValue(inputs[i]));
    std::optional<std::string> bytes = qelToolArchiveBytes(values);
    if (!bytes)
        return 1;
    qelToolWriteOutput(out, *bytes);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qelToolInstallErrorHooks();
    if (qelToolHelpAsked(argc, argv))
        qelToolHelp(usageText);
    // Regions, fonts and images become the display's own objects, as in the program.
    velarimInstallDisplayValues();
    if (argc < 2)
        qelToolUsage(usageText);
    std::string command = argv[1];
    if (command == "compile" && argc == 5 && std::strcmp(argv[3], "-o") == 0)
        platform::exitProgram(compile(argv[2], argv[4]));
    if (command == "dump" && argc == 3)
        platform::exitProgram(dump(argv[2]));
    if (command == "archive" && argc >= 3)
        platform::exitProgram(archive(argv[2], argv + 3, argc - 3));
    qelToolUsage(usageText);
}
