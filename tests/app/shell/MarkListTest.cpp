// The user's mark list in MARKLIST.DTT: its bytes, marks kept across restarts, and a damaged or
// unwritable file never ending the program or losing stored marks, and the user told of a mark
// that could not be saved.

#include "app/shell/MarkList.h"

#include "../../framework/runtime/ErrorRecorder.h"
#include "ShellDisk.h"
#include "platform/sys/File.h"
#include "tests/support/MessageBoxes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace shelltest;

namespace {

// MARKLIST.DTT with no marks: the magic, the directory offset, an empty int list, and the
// directory (an int list of one offset, 8).
const Bytes noMarks = { 0x30, 0x51, 0x45, 0x4C, 0x0E, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x03, 0x08, 0x01,
    0x00, 0x00, 0x00, 0x03, 0x08, 0x00, 0x00, 0x00 };

class Marks : public ShellDisk {
protected:
    void TearDown() override
    {
        releaseMarkList();
        ShellDisk::TearDown();
    }

    // The program ends and starts again: only the file remains.
    void restart() { releaseMarkList(); }

    fs::path markFile() const { return user / "MARKLIST.DTT"; }
    fs::path asideFile() const { return user / "MARKLIST.BAD"; }
};

} // namespace

TEST_F(Marks, CountingWithNoFileWritesNone)
{
    ErrorRecorder errors;
    EXPECT_EQ(countMarks(), 0);
    EXPECT_TRUE(getMarkList().isNil());
    EXPECT_FALSE(fs::exists(markFile()));
    EXPECT_EQ(qelCString(markListPath()), (user.string() + "/MARKLIST.DTT"));
    EXPECT_TRUE(errors.messages.empty());
}

TEST_F(Marks, ThreeMarksAreStoredAsOneIntListItem)
{
    addMark(5);
    addMark(300);
    addMark(70000);
    const Bytes expected = { 0x30, 0x51, 0x45, 0x4C, 0x1A, 0x00, 0x00, 0x00, // magic, directory at 26
        0x08, 0x03, 0x00, 0x00, 0x00, 0x03, // int list of three
        0x05, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00, 0x70, 0x11, 0x01, 0x00, // 5, 300, 70000
        0x08, 0x01, 0x00, 0x00, 0x00, 0x03, 0x08, 0x00, 0x00, 0x00 }; // directory: item 0 at 8
    EXPECT_EQ(fileBytes(markFile()), expected);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(user), fs::directory_iterator()), 1);
}

TEST_F(Marks, MarksAreAddedRemovedAndCountedAcrossRestarts)
{
    EXPECT_EQ(countMarks(), 0);
    addMark(7);
    addMark(9);
    qelValue list = addMark(7);
    EXPECT_EQ(intsOf(list), (std::vector<int32_t> { 7, 9, 7 }));

    restart();
    EXPECT_EQ(countMarks(), 3);
    EXPECT_EQ(intsOf(getMarkList()), (std::vector<int32_t> { 7, 9, 7 }));
    // Removing a mark removes every copy of it.
    EXPECT_EQ(intsOf(removeMark(7)), std::vector<int32_t> { 9 });

    restart();
    EXPECT_EQ(countMarks(), 1);
    // Removing the last mark stores an empty list and keeps none in memory.
    EXPECT_TRUE(removeMark(9).isNil());
    EXPECT_EQ(fileBytes(markFile()), noMarks);
    EXPECT_EQ(countMarks(), 0);

    // With no marks in memory the file is read again at each ask.
    {
        qelValue archive = qelCreateArchive(pathValue(markFile()), 100);
        qelArchiveOf(archive)->add(intList({ 12 }));
    }
    EXPECT_EQ(intsOf(getMarkList()), std::vector<int32_t> { 12 });
}

TEST_F(Marks, AMarkAddedBeforeAnyCountKeepsTheStoredMarks)
{
    addMark(1);
    addMark(2);
    restart();
    EXPECT_EQ(intsOf(addMark(3)), (std::vector<int32_t> { 1, 2, 3 }));
    restart();
    // Removing with none stored writes nothing and answers no marks.
    fs::remove(markFile());
    EXPECT_TRUE(removeMark(3).isNil());
    EXPECT_FALSE(fs::exists(markFile()));
}

TEST_F(Marks, ADamagedFileIsSetAsideAndTheNextMarkMakesANewOne)
{
    addMark(5);
    addMark(300);
    addMark(70000);
    restart();
    const Bytes threeMarks = fileBytes(markFile());

    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes wrongMagic = threeMarks;
    wrongMagic[0] = 'X';
    Bytes directoryCut = threeMarks;
    directoryCut.resize(threeMarks.size() - 4);
    Bytes zeroItems = { 0x30, 0x51, 0x45, 0x4C, 0x08, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x03 };
    // The one item a string "ab", or a general list holding the int 5.
    Bytes stringItem = { 0x30, 0x51, 0x45, 0x4C, 0x0C, 0x00, 0x00, 0x00, 0x22, 0x02, 'a', 'b', 0x08, 0x01, 0x00, 0x00,
        0x00, 0x03, 0x08, 0x00, 0x00, 0x00 };
    Bytes generalList = { 0x30, 0x51, 0x45, 0x4C, 0x0C, 0x00, 0x00, 0x00, 0x23, 0x01, 0x20, 0x05, 0x08, 0x01, 0x00,
        0x00, 0x00, 0x03, 0x08, 0x00, 0x00, 0x00 };
    // An item whose list runs past the directory.
    Bytes itemCut = threeMarks;
    itemCut[9] = 0x30;
    const Case cases[] = {
        { "truncated", Bytes(threeMarks.begin(), threeMarks.begin() + 20) },
        { "wrong magic", wrongMagic },
        { "directory cut short", directoryCut },
        { "empty file", {} },
        { "no items", zeroItems },
        { "item not a list", stringItem },
        { "item not an int list", generalList },
        { "item longer than the file", itemCut },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        fs::remove(asideFile());
        writeBytes(markFile(), c.bytes);
        ErrorRecorder errors;
        EXPECT_EQ(countMarks(), 0);
        EXPECT_TRUE(errors.messages.empty());
        EXPECT_TRUE(errors.fatalCodes.empty());
        EXPECT_EQ(fileBytes(asideFile()), c.bytes);
        EXPECT_FALSE(fs::exists(markFile()));
        // The program goes on: a new mark is stored in the new file.
        addMark(4);
        restart();
        EXPECT_EQ(intsOf(getMarkList()), std::vector<int32_t> { 4 });
    }
}

TEST_F(Marks, EveryDamagedCopyIsKeptAndTheUserIsToldWhereItWent)
{
    // Three starts, each finding the file damaged anew: no copy replaces an earlier one.
    qel::test::MessageBoxes boxes;
    const char* asideNames[] = { "MARKLIST.BAD", "MARKLIST.1.BAD", "MARKLIST.2.BAD" };
    for (int start = 0; start < 3; ++start) {
        restart();
        Bytes damaged = { 'd', 'a', 'n', 'o', uint8_t('0' + start) };
        writeBytes(markFile(), damaged);
        EXPECT_EQ(countMarks(), 0);
        EXPECT_EQ(fileBytes(user / asideNames[start]), damaged) << asideNames[start];
    }
    std::vector<std::string> texts = boxes.texts();
    ASSERT_EQ(texts.size(), 3u);
    for (int start = 0; start < 3; ++start) {
        EXPECT_EQ(texts[size_t(start)],
            "Aviso! O arquivo MARKLIST.DTT estava danificado e n\xe3o p\xf4"
            "de ser lido.\nUma c\xf3pia dele foi guardada em "
                + (user / asideNames[start]).string() + ".\nO programa continua sem ele.");
    }
}

TEST_F(Marks, ANameAnyEntryHoldsIsTakenAndTheDamagedFileGoesToTheNextFreeOne)
{
    // MARKLIST.BAD held by something that is no earlier copy's file: the damaged file still goes
    // aside, once, under the next name, and what held the name is left as it was.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> kept;
    };
    const Case cases[] = {
        { "a symbolic link to nothing", [](const fs::path& at) { fs::create_symlink("nowhere/MARKLIST.DTT", at); },
            [](const fs::path& at) { return fs::is_symlink(at) && fs::read_symlink(at) == "nowhere/MARKLIST.DTT"; } },
        { "a folder", [](const fs::path& at) { fs::create_directories(at / "inside"); },
            [](const fs::path& at) { return fs::is_directory(at / "inside"); } },
    };
    const Bytes damaged = { 'd', 'a', 'n', 'o' };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        for (const char* name : { "MARKLIST.DTT", "MARKLIST.BAD", "MARKLIST.1.BAD" })
            fs::remove_all(user / name);
        c.make(asideFile());
        writeBytes(markFile(), damaged);
        qel::test::MessageBoxes boxes;
        // Every screen that counts the marks reads the file again.
        EXPECT_EQ(countMarks(), 0);
        EXPECT_EQ(countMarks(), 0);
        EXPECT_EQ(intsOf(addMark(4)), std::vector<int32_t> { 4 });
        EXPECT_EQ(fileBytes(user / "MARKLIST.1.BAD"), damaged);
        EXPECT_TRUE(c.kept(asideFile()));
        std::vector<std::string> texts = boxes.texts();
        EXPECT_EQ(texts.size(), 1u);
        for (const std::string& text : texts)
            EXPECT_NE(text.find("guardada em " + (user / "MARKLIST.1.BAD").string() + "."), std::string::npos) << text;
        restart();
        EXPECT_EQ(intsOf(getMarkList()), std::vector<int32_t> { 4 });
    }
}

TEST_F(Marks, AFailedWriteKeepsTheStoredMarksAndTheProgramGoesOn)
{
    addMark(5);
    const Bytes stored = fileBytes(markFile());
    {
        // A disk with no room makes the write fail.
        platform::FullDiskStandIn full;
        ErrorRecorder errors;
        qel::test::MessageBoxes boxes;
        EXPECT_EQ(intsOf(addMark(6)), (std::vector<int32_t> { 5, 6 }));
        EXPECT_TRUE(errors.messages.empty());
        EXPECT_EQ(fileBytes(markFile()), stored);
        // The user is told what was not saved, where, and that the marks saved before are kept.
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_EQ(boxes.texts()[0],
            "Aviso! N\xe3o foi poss\xedvel salvar as marcas em " + markFile().string()
                + ".\nO disco est\xe1 cheio.\nA c\xf3pia gravada antes foi mantida.");
    }

    // Once there is room the next change writes the whole list.
    addMark(7);
    restart();
    EXPECT_EQ(intsOf(getMarkList()), (std::vector<int32_t> { 5, 6, 7 }));
}

// A change whose file took its name but whose folder could not be synced after (a folder that
// may be written but not read) is saved: nothing tells the user that it was not, nor that the
// old copy was kept when the new one is in its place.
TEST_F(Marks, AChangeWrittenWhoseFolderCannotBeSyncedIsSaved)
{
    addMark(5);
    {
        platform::UnsyncedFolderStandIn unsynced;
        ErrorRecorder errors;
        qel::test::MessageBoxes boxes;
        EXPECT_EQ(intsOf(addMark(6)), (std::vector<int32_t> { 5, 6 }));
        EXPECT_TRUE(errors.messages.empty());
        EXPECT_TRUE(boxes.texts().empty());
    }
    restart();
    EXPECT_EQ(intsOf(getMarkList()), (std::vector<int32_t> { 5, 6 }));
}

TEST_F(Marks, AFileHeldByAnotherOpenerIsLeftAsItIs)
{
    addMark(5);
    addMark(6);
    restart();
    const Bytes stored = fileBytes(markFile());
    {
        platform::FileOpenOptions exclusive;
        exclusive.access = platform::FileAccess::ReadWrite;
        exclusive.share = platform::FileShare::None;
        platform::File holder = platform::File::open(markFile().string(), exclusive);
        ASSERT_TRUE(holder.isOpen());
        ErrorRecorder errors;
        EXPECT_EQ(countMarks(), 0);
        EXPECT_TRUE(errors.messages.empty());
        EXPECT_FALSE(fs::exists(asideFile()));
    }
    EXPECT_EQ(fileBytes(markFile()), stored);
    EXPECT_EQ(countMarks(), 2);
}
