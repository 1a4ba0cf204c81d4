// Any bytes opened as an archive: refused, or every item read, decoded and read in place (a list
// read in place must hold the strings the decoder gives); then an item added to a writable copy
// and read back.
#include "FuzzHooks.h"

#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/EncodedList.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/StringObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The elements read in place agree with the decoded item: same count, and each string element
// the same bytes.
void checkInPlace(qelArchiveObject& archive, int32_t index, const qelValue& decoded)
{
    std::string_view bytes;
    std::vector<qelEncodedElement> elements;
    if (!archive.itemBytes(index, bytes)
        || !qelReadEncodedList(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), elements))
        return;
    if (decoded.type() != QEL_LIST_TYPE || size_t(qelCount(decoded)) != elements.size())
        std::abort();
    for (size_t i = 0; i < elements.size(); ++i) {
        qelValue element = qelGet(decoded, int32_t(i));
        if (element.isString() != elements[i].isString)
            std::abort();
        if (element.isString() && std::string_view(qelCString(element), size_t(qelCount(element))) != elements[i].text)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::installReturningHooks();
    std::vector<uint8_t> bytes(data, data + size);
    {
        qelValue stream = qelNewMemoryStream(bytes.data(), int32_t(bytes.size()));
        qelValue archive = qelOpenArchive(stream, 0);
        if (qelArchiveObject* a = qelArchiveOf(archive)) {
            int32_t count = std::min(a->count(), 64);
            for (int32_t i = 0; i < count; ++i)
                checkInPlace(*a, i, a->get(i));
        }
    }
    qelValue copy = qelNewMemoryStream(nullptr, int32_t(bytes.size()));
    static_cast<qelMemoryStream*>(copy.object())->write(bytes.data(), int32_t(bytes.size()));
    qelValue archive = qelOpenArchive(copy, 1);
    if (qelArchiveObject* a = qelArchiveOf(archive)) {
        a->add(qelMakeInt(7));
        a->flush();
        a->get(a->count() - 1);
    }
    return 0;
}
