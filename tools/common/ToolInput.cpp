#include "tools/common/ToolInput.h"

#include "platform/sys/InputFile.h"
#include "tools/common/ToolErrors.h"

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
    return path + ": damaged" + (libraryReason.empty() ? "" : " (" + libraryReason + ")");
}
