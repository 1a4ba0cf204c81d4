#include "tools/common/EncodedBytes.h"

#include "framework/runtime/Archive.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/Stream.h"

namespace {

// What was written into the memory stream, up to its position (its block is larger).
std::string writtenBytes(const qelValue& stream)
{
    auto* memory = static_cast<qelMemoryStream*>(qelStreamOf(stream));
    return std::string(reinterpret_cast<const char*>(memory->data()), size_t(memory->tell()));
}

} // namespace

std::optional<std::string> qelToolEncodedBytes(const qelValue& value)
{
    qelValue stream = qelNewMemoryStream(nullptr, 0);
    if (!qelEncode(stream, value))
        return std::nullopt;
    return writtenBytes(stream);
}

std::optional<std::string> qelToolArchiveBytes(const std::vector<qelValue>& values)
{
    qelValue stream = qelNewMemoryStream(nullptr, 0);
    qelValue archive = qelCreateArchive(stream, int32_t(values.size()) + 1);
    qelArchiveObject* object = qelArchiveOf(archive);
    if (!object)
        return std::nullopt;
    for (const qelValue& value : values)
        object->add(value);
    // The directory is written last, so the stream ends where the flush leaves it.
    if (!object->flush())
        return std::nullopt;
    return writtenBytes(stream);
}
