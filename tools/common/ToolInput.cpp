#include "tools/common/ToolInput.h"

#include "framework/runtime/Error.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"
#include "framework/runtime/TextNotation.h"
#include "platform/sys/InputFile.h"
#include "platform/sys/SystemPath.h"
#include "tools/common/ToolErrors.h"

#include <algorithm>

std::optional<std::string> qelToolTryReadInput(const std::string& path, std::string& error, size_t limit)
{
    std::string bytes;
    platform::InputError code = platform::readInputFile(path, limit, bytes);
    if (code == platform::InputError::None) {
        error.clear();
        return bytes;
    }
    error = path + ": " + platform::inputErrorText(code);
    if (code == platform::InputError::TooLarge)
        error += " (the limit is " + std::to_string(limit) + " bytes)";
    return std::nullopt;
}

std::string qelToolReadInput(const std::string& path, size_t limit)
{
    std::string error;
    std::optional<std::string> bytes = qelToolTryReadInput(path, error, limit);
    if (!bytes)
        qelToolFail(error);
    return std::move(*bytes);
}

std::string qelToolInputProblem(const std::string& path, const std::string& libraryReason)
{
    std::string error;
    std::optional<std::string> bytes = qelToolTryReadInput(path, error);
    if (!bytes)
        return error;
    if (bytes->empty())
        return path + ": empty";
    return qelToolDamageReport(path, libraryReason);
}

qelValue qelToolPathValue(const std::string& path)
{
    std::string kept = platform::keepSystemFolder(path);
    return qelStringValueN(kept.data(), int32_t(kept.size()));
}

namespace {

// The reader's first message while a source is read, or null when no source is being read.
std::string* sourceMessage = nullptr;

int keepSourceMessage(const qelValue& message)
{
    if (sourceMessage->empty())
        *sourceMessage = qelCString(message);
    return 0; // the reader stops by itself and gives nil
}

} // namespace

qelValue qelToolReadSource(const std::string& path, const std::string& text, std::string& error)
{
    std::string message;
    sourceMessage = &message;
    qelErrorHook previous = qelSetErrorHook(keepSourceMessage);
    const char* position = text.c_str();
    qelValue value = qelReadValue(position, qelTextConstants());
    qelSetErrorHook(previous);
    sourceMessage = nullptr;
    error.clear();
    if (message.empty())
        return value;
    long line = 1 + std::count(text.c_str(), position, '\n');
    error = path + ":" + std::to_string(line) + ": " + qelToUtf8(message);
    return qelNil;
}
