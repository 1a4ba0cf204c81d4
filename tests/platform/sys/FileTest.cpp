/*
 * Tests the platform File wrapper against real files in a fresh temporary folder per test. They
 * cover opening by access, share mode and disposition, positioned and sequential reads and writes
 * with their short counts, and refused writes. They also cover share modes between handles of this
 * process, what another process sees through flock(1), byte-range locks, and the static remove,
 * rename and exists calls. The fixture's helpers read and write whole files with standard streams,
 * so each check compares File's results with the bytes actually on disk.
 */
#include "platform/sys/File.h"
#include "tests/support/TempFolder.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using namespace platform;

namespace {

class FileTest : public ::testing::Test {
protected:
    // Joins a bare file name onto this test's own folder, so no test touches another test's files.
    std::string path(const char* name) const { return (m_dir / name).string(); }

    static std::string contents(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from parsing as a function
        // declaration; the pair of iterators reads the stream to its end, binary mode keeping
        // every byte unchanged.
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void put(const std::string& file, const std::string& bytes)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the bytes are on disk before the next line runs.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Builds FileOpenOptions from the three settings a test varies. It defaults to OpenExisting,
    // so a missing file fails unless a test asks for a creating disposition.
    static File openWith(const std::string& file, FileAccess access, FileShare share, FileError* error = nullptr,
        FileDisposition disposition = FileDisposition::OpenExisting)
    {
        FileOpenOptions options;
        options.access = access;
        options.share = share;
        options.disposition = disposition;
        return File::open(file, options, error);
    }

    // A folder of this process per test: two runs at once never share the files.
    TempFolder m_scratch { "qel_file" };
    // Members are set up in declaration order, so m_scratch already exists when its path is copied
    // here; declaring m_dir first would read an unbuilt folder.
    std::filesystem::path m_dir = m_scratch.path();
};

TEST_F(FileTest, DispositionsCreateOpenAndRefuseAsAsked)
{
    std::string name = path("a.bin");
    FileError error;
    // No file is there yet, and OpenExisting refuses it with NotFound rather than creating it.
    File missing = openWith(name, FileAccess::Read, FileShare::ReadWrite, &error);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(error, FileError::NotFound);

    {
        // The scope closes this handle before the next open, so the refusal below comes from
        // CreateNew meeting an existing file, not from this handle's FileShare::None.
        File created = openWith(name, FileAccess::ReadWrite, FileShare::None, &error, FileDisposition::CreateNew);
        ASSERT_TRUE(created.isOpen());
        EXPECT_EQ(created.write("hello", 5), 5);
    }
    // CreateNew on a file that exists fails with Exists and leaves the five bytes written above
    // untouched.
    File again = openWith(name, FileAccess::ReadWrite, FileShare::None, &error, FileDisposition::CreateNew);
    EXPECT_FALSE(again.isOpen());
    EXPECT_EQ(error, FileError::Exists);
    EXPECT_EQ(contents(name), "hello");

    {
        File kept = openWith(name, FileAccess::ReadWrite, FileShare::None, &error, FileDisposition::OpenAlways);
        ASSERT_TRUE(kept.isOpen());
        // OpenAlways opens the existing file without emptying it, so its size is still 5.
        EXPECT_EQ(kept.size(), 5);
    }
    {
        File emptied = openWith(name, FileAccess::ReadWrite, FileShare::None, &error, FileDisposition::CreateAlways);
        ASSERT_TRUE(emptied.isOpen());
        // CreateAlways truncates the existing file, so its size becomes 0.
        EXPECT_EQ(emptied.size(), 0);
    }
    // A directory's path does not open as a file; only the refusal is checked, not which error it
    // gives.
    File dir = openWith(m_dir.string(), FileAccess::Read, FileShare::ReadWrite, &error);
    EXPECT_FALSE(dir.isOpen());
}

TEST_F(FileTest, ReadsWritesSeeksAndReportsShortTransfers)
{
    std::string name = path("b.bin");
    File file = openWith(name, FileAccess::ReadWrite, FileShare::None, nullptr, FileDisposition::CreateNew);
    ASSERT_TRUE(file.isOpen());
    // Writing at offset 4 of an empty file grows it to 8 bytes, and the gap before the data reads
    // back as four zero bytes.
    EXPECT_EQ(file.writeAt(4, "WXYZ", 4), 4);
    EXPECT_EQ(file.size(), 8);
    EXPECT_EQ(contents(name), std::string("\0\0\0\0WXYZ", 8));

    char buffer[16] = {};
    // Reading 16 bytes at offset 6 of an 8-byte file returns only the 2 that exist (8 - 6).
    EXPECT_EQ(file.readAt(6, buffer, sizeof buffer), 2); // short at the end, not an error
    EXPECT_EQ(std::string(buffer, 2), "YZ");
    // At or past the end a read returns 0, while a negative offset is an error and returns -1.
    EXPECT_EQ(file.readAt(100, buffer, 4), 0);
    EXPECT_EQ(file.readAt(-1, buffer, 4), -1);

    // seek returns the new position: 8 - 3 = 5. The two bytes read from there are X and Y, which
    // leaves the position at 7.
    EXPECT_EQ(file.seek(-3, SeekFrom::End), 5);
    EXPECT_EQ(file.read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "XY");
    EXPECT_EQ(file.tell(), 7);
    // 7 - 8 would be -1, before the start of the file.
    EXPECT_EQ(file.seek(-8, SeekFrom::Current), -1); // before the start: refused, position kept
    EXPECT_EQ(file.tell(), 7);
    // The write lands at position 7 and replaces Z with '!'.
    EXPECT_EQ(file.write("!", 1), 1);
    EXPECT_EQ(contents(name), std::string("\0\0\0\0WXY!", 8));

    // A write the system cannot complete is reported as such, never as success.
    EXPECT_NE(file.writeAt(INT64_MAX - 2, "abcdef", 6), 6);

    // After truncate(5) only the four zeros and W remain.
    EXPECT_TRUE(file.truncate(5));
    EXPECT_EQ(file.size(), 5);
    EXPECT_TRUE(file.flush());
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.isOpen());
    // Once the handle is closed, reads fail with -1 and lastError reports Closed.
    EXPECT_EQ(file.readAt(0, buffer, 1), -1);
    EXPECT_EQ(file.lastError(), FileError::Closed);
}

TEST_F(FileTest, AFullDiskStandInRefusesEveryWriteWhileItLives)
{
    std::string name = path("full.bin");
    File file = openWith(name, FileAccess::ReadWrite, FileShare::None, nullptr, FileDisposition::CreateNew);
    ASSERT_TRUE(file.isOpen());
    {
        // While this object lives every write fails. The failed write returns -1, sets IO, and
        // does not move the file position.
        FullDiskStandIn full;
        EXPECT_EQ(file.write("abc", 3), -1);
        EXPECT_EQ(file.lastError(), FileError::IO);
        EXPECT_EQ(file.tell(), 0);
        // Creating a file still works; writing to it does not.
        File other = openWith(path("other.bin"), FileAccess::ReadWrite, FileShare::None, nullptr,
            FileDisposition::CreateNew);
        EXPECT_TRUE(other.isOpen());
        EXPECT_EQ(other.writeAt(0, "x", 1), -1);
    }
    // After the object goes, writes work again, and the failed write left nothing behind: the file
    // holds exactly "abc".
    EXPECT_EQ(file.write("abc", 3), 3);
    EXPECT_EQ(contents(name), "abc");
}

TEST_F(FileTest, ReadOnlyHandlesNeverWrite)
{
    std::string name = path("c.bin");
    put(name, "data");
    FileOpenOptions options;
    options.access = FileAccess::Read;
    // Each pass opens the same file read-only, first without and then with the lockable option, to
    // show what that option changes.
    for (bool lockable : { false, true }) {
        options.lockable = lockable;
        File file = File::open(name, options);
        ASSERT_TRUE(file.isOpen());
        // A read-only handle refuses writes with AccessDenied and refuses truncation. flush still
        // succeeds, as there is nothing to write out.
        EXPECT_EQ(file.writeAt(0, "XX", 2), -1);
        EXPECT_EQ(file.lastError(), FileError::AccessDenied);
        EXPECT_FALSE(file.truncate(0));
        EXPECT_TRUE(file.flush());
        // Only a lockable read-only handle can take an exclusive range lock.
        EXPECT_EQ(file.lock(10, 1, true), lockable);
        // A shared lock is granted to a read-only handle whether or not it is lockable.
        EXPECT_TRUE(file.lock(20, 1, false));
    }
    EXPECT_EQ(contents(name), "data");
    // Read access cannot create a file, so CreateNew is refused, and the check below shows no
    // empty file was left behind.
    File creating
        = openWith(path("d.bin"), FileAccess::Read, FileShare::ReadWrite, nullptr, FileDisposition::CreateNew);
    EXPECT_FALSE(creating.isOpen());
    EXPECT_FALSE(File::exists(path("d.bin")));
}

TEST_F(FileTest, ShareModesBetweenHandlesOfOneProgram)
{
    std::string name = path("e.bin");
    put(name, "x");
    // Each case opens a first handle and then, while it is still open, a second one. allowed says
    // whether the second may open.
    struct Case {
        FileAccess firstAccess;
        FileShare firstShare;
        FileAccess secondAccess;
        FileShare secondShare;
        bool allowed;
    };
    const Case cases[] = {
        { FileAccess::Read, FileShare::None, FileAccess::Read, FileShare::ReadWrite, false },
        { FileAccess::Read, FileShare::ReadWrite, FileAccess::Read, FileShare::None, false },
        { FileAccess::ReadWrite, FileShare::Read, FileAccess::Read, FileShare::ReadWrite, true },
        { FileAccess::ReadWrite, FileShare::Read, FileAccess::ReadWrite, FileShare::ReadWrite, false },
        { FileAccess::Read, FileShare::Read, FileAccess::Read, FileShare::Read, true },
        { FileAccess::Read, FileShare::Read, FileAccess::ReadWrite, FileShare::ReadWrite, false },
        // The second handle would let in only readers, but a writer is already there.
        { FileAccess::ReadWrite, FileShare::ReadWrite, FileAccess::Read, FileShare::Read, false },
        { FileAccess::ReadWrite, FileShare::ReadWrite, FileAccess::ReadWrite, FileShare::ReadWrite, true },
    };
    // first and second are destroyed at the end of each pass, so every case starts with no handle
    // open on the file.
    for (const auto& c : cases) {
        File first = openWith(name, c.firstAccess, c.firstShare);
        ASSERT_TRUE(first.isOpen());
        FileError error;
        File second = openWith(name, c.secondAccess, c.secondShare, &error);
        // The case's index in the table is printed so a failure names the row that broke.
        EXPECT_EQ(second.isOpen(), c.allowed) << static_cast<int>(&c - cases);
        if (!c.allowed) {
            EXPECT_EQ(error, FileError::SharingViolation);
        }
    }
    // Closing the exclusive handle lets the next one in; moving a handle keeps its registration.
    File exclusive = openWith(name, FileAccess::ReadWrite, FileShare::None);
    // The moved-to handle still holds the exclusive registration, so a reader is turned away until
    // that handle is closed.
    File moved = std::move(exclusive);
    EXPECT_FALSE(openWith(name, FileAccess::Read, FileShare::ReadWrite).isOpen());
    moved.close();
    EXPECT_TRUE(openWith(name, FileAccess::Read, FileShare::ReadWrite).isOpen());
}

// Another program's view, through the system's flock(1): can it take a shared or an exclusive
// whole-file lock on the file while our handle is open?
static bool otherProgramCanLock(const std::string& file, bool exclusive)
{
    // flock -n gives up at once instead of waiting, so std::system returns 0 only when the lock
    // was taken and the command ran.
    std::string command = std::string("flock -n ") + (exclusive ? "-x" : "-s") + " '" + file + "' true";
    return std::system(command.c_str()) == 0;
}

TEST_F(FileTest, ProgramsReadingOneFileNeverTurnEachOtherAway)
{
    std::string name = path("g.bin");
    put(name, "x");
    {
        // A reader that shares nothing still lets other programs read (two runs over one disk).
        File reader = openWith(name, FileAccess::Read, FileShare::None);
        ASSERT_TRUE(reader.isOpen());
        // Our reader with FileShare::None still lets another process take a shared lock, but never
        // an exclusive one.
        EXPECT_TRUE(otherProgramCanLock(name, false));
        EXPECT_FALSE(otherProgramCanLock(name, true));
    }
    {
        File writer = openWith(name, FileAccess::ReadWrite, FileShare::None);
        ASSERT_TRUE(writer.isOpen());
        // A handle with write access keeps other processes from even a shared lock.
        EXPECT_FALSE(otherProgramCanLock(name, false));
    }
    // Once both handles are closed, another process can take the exclusive lock.
    EXPECT_TRUE(otherProgramCanLock(name, true));
}

TEST_F(FileTest, RangeLocksBelongToTheHandle)
{
    std::string name = path("f.bin");
    put(name, std::string(64, 'x'));
    File a = openWith(name, FileAccess::ReadWrite, FileShare::ReadWrite);
    File b = openWith(name, FileAccess::ReadWrite, FileShare::ReadWrite);
    ASSERT_TRUE(a.isOpen() && b.isOpen());

    // The locked range lies beyond the file's 64 bytes; a lock does not need to cover bytes that
    // exist.
    EXPECT_TRUE(a.lock(771, 1, true));
    EXPECT_FALSE(b.lock(771, 1, true));
    EXPECT_EQ(b.lastError(), FileError::Locked);
    // The range 770 to 773 overlaps a's byte 771, so even a shared lock is refused.
    EXPECT_FALSE(b.lock(770, 4, false));
    EXPECT_TRUE(b.lock(772, 1, true)); // the neighbouring byte is free
    // The same handle locking the same range again does not conflict with itself.
    EXPECT_TRUE(a.lock(771, 1, true)); // taking one's own range again is fine

    // Closing another handle of the same file leaves a's lock in place.
    {
        File c = openWith(name, FileAccess::Read, FileShare::ReadWrite);
        ASSERT_TRUE(c.isOpen());
    }
    // b is still refused after c closes, which shows a's lock survived.
    EXPECT_FALSE(b.lock(771, 1, true));

    EXPECT_TRUE(a.unlock(771, 1));
    EXPECT_TRUE(b.lock(771, 1, true));
    b.close();
    // This 2-byte range covers 771 and 772, the byte b held; it is granted only because b's lock
    // went away when b was closed.
    EXPECT_TRUE(a.lock(771, 2, true)); // released with the handle
    // A negative offset is refused.
    EXPECT_FALSE(a.lock(-1, 1, true));
}

TEST_F(FileTest, RemoveRenameExists)
{
    std::string from = path("g.bin");
    std::string to = path("h.bin");
    put(from, "abc");
    EXPECT_TRUE(File::exists(from));
    EXPECT_TRUE(File::rename(from, to));
    EXPECT_FALSE(File::exists(from));
    EXPECT_EQ(contents(to), "abc");
    EXPECT_TRUE(File::remove(to));
    EXPECT_FALSE(File::exists(to));
    // Removing a file that is gone fails, and so does renaming from a name that no longer exists.
    EXPECT_FALSE(File::remove(to));
    EXPECT_FALSE(File::rename(from, to));
}

TEST_F(FileTest, ARenameToANewNameNeverReplacesAFile)
{
    put(path("a.bin"), "first");
    put(path("b.bin"), "second");
    // renameNew refuses to replace an existing target, and both files keep their contents.
    EXPECT_FALSE(File::renameNew(path("b.bin"), path("a.bin")));
    EXPECT_EQ(contents(path("a.bin")), "first");
    EXPECT_EQ(contents(path("b.bin")), "second");
    // When the target name is free, the file moves and the old name disappears.
    EXPECT_TRUE(File::renameNew(path("b.bin"), path("c.bin")));
    EXPECT_FALSE(File::exists(path("b.bin")));
    EXPECT_EQ(contents(path("c.bin")), "second");
}

} // namespace
