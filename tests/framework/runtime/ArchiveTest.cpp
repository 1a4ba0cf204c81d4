#include "ErrorRecorder.h"

#include "framework/runtime/Archive.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/Stream.h"
#include "framework/runtime/ValuePrinter.h"
#include "platform/sys/File.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

const Bytes empty14("0QEL\x08\0\0\0\x08\0\0\0\0\x03", 14);
const Bytes withFive("0QEL\x0A\0\0\0\x20\x05\x08\x01\0\0\0\x03\x08\0\0\0", 20);
const Bytes replaced("0QEL\x0C\0\0\0\x20\x05\x20\x06\x08\x01\0\0\0\x03\x0A\0\0\0", 22);

class ArchiveFiles : public ::testing::Test {
protected:
    std::string path(const char* n) const { return (m_folder / n).string(); }
    qelValue name(const char* n) const { return qelStringValue(path(n).c_str()); }
    void writeFile(const char* n, const Bytes& bytes) const { std::ofstream(path(n), std::ios::binary) << bytes; }
    Bytes readFile(const char* n) const
    {
        std::ifstream in(path(n), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // A folder of this process per test: two runs at once never share the files.
    TempFolder m_folder { "qel_archive" };
};

Bytes contents(const qelValue& stream)
{
    auto* memory = static_cast<qelMemoryStream*>(stream.object());
    return Bytes(reinterpret_cast<const char*>(memory->data()), size_t(memory->tell()));
}

TEST(Archive, LayoutOverAStream)
{
    qelValue stream = qelNewMemoryStream(nullptr, 0);
    qelValue archive = qelCreateArchive(stream, 0);
    qelArchiveObject* a = qelArchiveOf(archive);
    ASSERT_TRUE(a->flush());
    EXPECT_EQ(contents(stream), empty14);
    a->add(qelMakeInt(5));
    ASSERT_TRUE(a->flush());
    EXPECT_EQ(contents(stream), withFive);
    a->put(0, qelMakeInt(6));
    ASSERT_TRUE(a->flush());
    EXPECT_EQ(contents(stream), replaced);
    EXPECT_EQ(a->count(), 1);
    EXPECT_EQ(a->get(0).payload(), 6);

    ErrorRecorder errors;
    EXPECT_TRUE(a->get(1).isNil());
    a->put(-1, qelNil);
    EXPECT_EQ(errors.messages, (std::vector<std::string> { "Index out of range: 1", "Index out of range: -1" }));
}

TEST(Archive, ReopenedStreamReadsItsItems)
{
    qelValue stream = qelNewMemoryStream(nullptr, 0);
    {
        qelValue archive = qelCreateArchive(stream, 0);
        for (int i = 0; i < 300; ++i)
            qelArchiveOf(archive)->add(qelMakeInt(i * 1000));
    } // the last release flushes
    qelValue archive = qelOpenArchive(stream, 1);
    qelArchiveObject* a = qelArchiveOf(archive);
    ASSERT_EQ(a->count(), 300);
    EXPECT_EQ(a->get(299).payload(), 299000);
    a->add(qelStringValue("more"));
    EXPECT_EQ(a->count(), 301);
}

// Files that are no archive, or whose header or directory is damaged, are refused before
// anything is read through them.
TEST(Archive, RefusesDamagedFiles)
{
    Bytes notArchive = "QEL0 something else";
    Bytes outside = withFive;
    outside[4] = 100; // directory past the end
    Bytes notIntList = withFive;
    notIntList[15] = 5; // the directory's kind byte
    Bytes badOffset = withFive;
    badOffset[16] = 12; // item 0 at the directory itself
    Bytes cut = withFive.substr(0, 18);
    for (const Bytes& bytes : { notArchive, outside, notIntList, badOffset, cut, Bytes("0QE") }) {
        ErrorRecorder errors;
        Bytes copy = bytes;
        qelValue stream = qelNewMemoryStream(reinterpret_cast<uint8_t*>(copy.data()), int32_t(copy.size()));
        EXPECT_TRUE(qelOpenArchive(stream, 1).isNil());
        ASSERT_EQ(errors.messages.size(), 1u);
        EXPECT_EQ(errors.messages[0], "Version mismatch -- cannot open archive");
        EXPECT_EQ(copy, bytes) << "nothing written";
    }
}

TEST_F(ArchiveFiles, ReadOnlyNeverWrites)
{
    writeFile("a.dtt", withFive);
    {
        ErrorRecorder errors;
        qelValue archive = qelOpenArchive(name("a.dtt"), 0);
        qelArchiveObject* a = qelArchiveOf(archive);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->get(0).payload(), 5);
        a->add(qelMakeInt(1));
        a->put(0, qelMakeInt(1));
        EXPECT_EQ(errors.messages,
            (std::vector<std::string> { "Cannot add item to read-only archive", "Cannot put to read-only archive" }));
    }
    EXPECT_EQ(readFile("a.dtt"), withFive);

    ErrorRecorder errors;
    uint8_t block[20];
    std::memcpy(block, withFive.data(), 20);
    qelValue lent = qelNewMemoryStream(block, 20);
    EXPECT_FALSE(qelOpenArchive(lent, 0).isNil());
    EXPECT_TRUE(qelOpenArchive(qelOpenFileStream(name("a.dtt"), 1, 0), 1).isNil());
    EXPECT_EQ(errors.messages.back(), "Cannot create writable archive from read-only stream");
    EXPECT_TRUE(qelCreateArchive(qelOpenFileStream(name("a.dtt"), 1, 0), 0).isNil());
    EXPECT_EQ(errors.messages.back(), "Cannot create archive from read-only stream");
}

// By name, the old file stays as it was until a flush replaces it whole, with the bytes of the
// layout; a flush that cannot write leaves it alone and says so.
TEST_F(ArchiveFiles, NamedArchivesReplaceTheirFile)
{
    writeFile("a.dtt", withFive);
    {
        qelValue archive = qelCreateArchive(name("a.dtt"), 0);
        ASSERT_FALSE(archive.isNil());
        EXPECT_EQ(readFile("a.dtt"), withFive);
        // The file is held: nobody else opens it meanwhile.
        ErrorRecorder errors;
        EXPECT_TRUE(qelOpenArchive(name("a.dtt"), 0).isNil());
        EXPECT_EQ(errors.messages[0], "qelFileStream: Cannot open " + path("a.dtt"));
    }
    EXPECT_EQ(readFile("a.dtt"), empty14);
    {
        qelValue archive = qelOpenArchive(name("a.dtt"), 1);
        qelArchiveOf(archive)->add(qelMakeInt(5));
        EXPECT_EQ(readFile("a.dtt"), empty14);
        ASSERT_TRUE(qelArchiveOf(archive)->flush());
        EXPECT_EQ(readFile("a.dtt"), withFive);
        qelArchiveOf(archive)->put(0, qelMakeInt(6));
    }
    EXPECT_EQ(readFile("a.dtt"), replaced);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), fs::directory_iterator()), 1)
        << "no temporary is left";

    // A disk with no room makes the flush fail.
    qelValue archive = qelOpenArchive(name("a.dtt"), 1);
    qelArchiveOf(archive)->add(qelMakeInt(7));
    {
        platform::FullDiskStandIn full;
        ErrorRecorder errors;
        EXPECT_FALSE(qelArchiveOf(archive)->flush());
        EXPECT_EQ(errors.messages, (std::vector<std::string> { "Cannot write QELBYTE to stream" }));
    }
    EXPECT_EQ(readFile("a.dtt"), replaced);
    EXPECT_TRUE(qelArchiveOf(archive)->flush());
}

TEST_F(ArchiveFiles, AFlushLastsOnceItHasAnswered)
{
    // The new bytes reach the disk, take the file's name, and the folder keeps the new name: a
    // power cut after the flush can bring back neither the old file nor no file.
    writeFile("a.dtt", withFive);
    qelValue archive = qelOpenArchive(name("a.dtt"), 1);
    qelArchiveOf(archive)->put(0, qelMakeInt(6));
    platform::FileOperationRecorder recorder;
    ASSERT_TRUE(qelArchiveOf(archive)->flush());
    std::string folder = fs::canonical(m_folder.path()).string();
    std::vector<std::string> done = recorder.operations();
    auto renamed = std::find_if(done.begin(), done.end(), [&](const std::string& line) {
        return line.starts_with("rename " + path("a.dtt.")) && line.ends_with(" " + path("a.dtt"));
    });
    ASSERT_NE(renamed, done.end());
    std::string temporary = renamed->substr(std::string("rename ").size() + m_folder.string().size() + 1);
    temporary.resize(temporary.find(' '));
    EXPECT_NE(std::find(done.begin(), renamed, "sync " + folder + "/" + temporary), renamed)
        << "the new bytes reach the disk before they take the name";
    EXPECT_EQ(std::vector<std::string>(renamed + 1, done.end()),
        (std::vector<std::string> { "sync folder " + m_folder.string() }));
    EXPECT_EQ(readFile("a.dtt"), replaced);
}

// An item is read within its own bytes, up to the next item's offset or the directory: a value
// that claims more than they hold (an int list's count one too many) is a short read, never a
// value made of the next item's or the directory's bytes, however the archive is opened; the
// files as written still read, with their items listed in any order.
TEST_F(ArchiveFiles, AnItemIsReadWithinItsOwnBytes)
{
    // Item [5, 6] at 8, the int 7 at 22, the directory at 24; `listed` gives the directory's two
    // offsets in its order.
    auto file = [](int32_t listCount, const Bytes& listed) {
        return Bytes("0QEL\x18\0\0\0", 8) + Bytes("\x08", 1) + char(listCount)
            + Bytes("\0\0\0\x03\x05\0\0\0\x06\0\0\0\x20\x07\x08\x02\0\0\0\x03", 20) + listed;
    };
    const Bytes inOrder("\x08\0\0\0\x16\0\0\0", 8);
    const Bytes reversed("\x16\0\0\0\x08\0\0\0", 8);
    // The list alone, its directory right behind it.
    auto alone = [](int32_t listCount) {
        return Bytes("0QEL\x16\0\0\0", 8) + Bytes("\x08", 1) + char(listCount)
            + Bytes("\0\0\0\x03\x05\0\0\0\x06\0\0\0\x08\x01\0\0\0\x03\x08\0\0\0", 22);
    };
    struct Case {
        const char* what;
        Bytes bytes;
        int32_t listItem; // the list's index; the int's is the other one, if any
    };
    const Case cases[] = {
        { "two items", file(2, inOrder), 0 },
        { "two items listed backwards", file(2, reversed), 1 },
        { "one item", alone(2), 0 },
        { "a count into the next item", file(3, inOrder), 0 },
        { "a count into the next item, listed backwards", file(3, reversed), 1 },
        { "a count into the directory", alone(3), 0 },
    };
    // The ways an archive is opened: over a stream in memory, over a file stream, by name
    // (mapped), by name to be written (a copy in memory).
    const char* const ways[] = { "memory", "file stream", "by name", "by name, writable" };
    for (const Case& c : cases) {
        bool damaged = std::string(c.what).starts_with("a count");
        for (const char* way : ways) {
            SCOPED_TRACE(std::string(c.what) + ", " + way);
            writeFile("a.dtt", c.bytes);
            Bytes copy = c.bytes;
            qelValue archive;
            if (way == ways[0])
                archive = qelOpenArchive(
                    qelNewMemoryStream(reinterpret_cast<uint8_t*>(copy.data()), int32_t(copy.size())), 0);
            else if (way == ways[1])
                archive = qelOpenArchive(qelOpenFileStream(name("a.dtt"), 1, 0), 0);
            else
                archive = qelOpenArchive(name("a.dtt"), way == ways[3] ? 1 : 0);
            qelArchiveObject* a = qelArchiveOf(archive);
            ASSERT_NE(a, nullptr);
            ErrorRecorder errors;
            qelValue list = a->get(c.listItem);
            if (damaged) {
                EXPECT_TRUE(list.isNil()) << qelCString(qelPrintValue(list, 1));
                EXPECT_EQ(errors.messages, (std::vector<std::string> { "Cannot read IntList from stream" }));
            } else {
                EXPECT_EQ(std::string(qelCString(qelPrintValue(list, 1))), "(intlist 5 6)");
                EXPECT_TRUE(errors.messages.empty());
            }
            if (a->count() == 2) {
                qelValue seven = a->get(1 - c.listItem);
                EXPECT_EQ(seven.type(), QEL_INT_TYPE);
                EXPECT_EQ(seven.payload(), 7);
            }
            archive = qelNil;
            EXPECT_EQ(readFile("a.dtt"), c.bytes);
        }
    }
}

} // namespace
