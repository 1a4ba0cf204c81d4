/*
 * Tests the INI readers. Some tests parse text directly and check which lines of a named section
 * become entries and with what values; iniValue looks up one key. Others read the same settings
 * from a file on disk, where a missing path, a folder, or a file larger than maxIniFileBytes each
 * give no settings.
 */
#include "platform/sys/IniFile.h"
#include "platform/sys/ProcessId.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace platform;

TEST(IniFile, SectionSettingsFollowTheProfileRules)
{
    // The text mixes CRLF line ends, comment lines, a padded and differently cased section header,
    // and quoted, empty and malformed lines.
    const char* text = "\xEF\xBB\xBF; settings\r\n"
                       "[Other]\r\n"
                       "MediaPath=wrong\r\n"
                       "[ qelEnvironment ]\r\n"
                       "  MediaPath =  D:\\Media  \r\n"
                       "; MediaWidth=800\r\n"
                       "Quoted=\"  spaced  \"\r\n"
                       "Single='x'\r\n"
                       "Mismatched=\"x'\r\n"
                       "Empty=\r\n"
                       "EmptyQuotes=\"\"\r\n"
                       "no equals sign\r\n"
                       "=novalue\r\n"
                       "mediapath=second\r\n"
                       "Eq=a=b\r\n"
                       "[QELENVIRONMENT]\r\n"
                       "Late=ignored: only the first section of a name counts\r\n";
    // Entries keep file order, and a value is split only at the first '='. Empty and EmptyQuotes
    // do not appear in this list, although iniValue below finds Empty.
    std::vector<IniEntry> expected = {
        { "MediaPath", "D:\\Media" },
        { "Quoted", "  spaced  " },
        { "Single", "x" },
        { "Mismatched", "\"x'" },
        { "mediapath", "D:\\Media" }, // a repeated key (any case) reads the first line's value
        { "Eq", "a=b" },
    };
    EXPECT_EQ(iniSectionSettings(text, "QELENVIRONMENT"), expected);
    // Section and key are matched ignoring case.
    EXPECT_EQ(iniValue(text, "other", "MEDIAPATH"), "wrong");
    EXPECT_EQ(iniValue(text, "QELENVIRONMENT", "Empty"), "");
    // A missing key is nullopt, unlike a present but empty one.
    EXPECT_EQ(iniValue(text, "QELENVIRONMENT", "Missing"), std::nullopt);
    EXPECT_TRUE(iniSectionSettings(text, "Absent").empty());
}

TEST(IniFile, UnreadableOrOversizedFilesYieldNothing)
{
    auto dir = std::filesystem::temp_directory_path()
        / ("ini-test-" + std::to_string(platform::processId()));
    std::filesystem::create_directories(dir);
    auto good = (dir / "VL98.ini").string();
    std::ofstream(good) << "[QELENVIRONMENT]\nEventLimit=80\n";
    // Plain LF line ends parse the same as CRLF.
    EXPECT_EQ(readIniSectionSettings(good, "QELENVIRONMENT"), (std::vector<IniEntry> { { "EventLimit", "80" } }));
    EXPECT_TRUE(readIniSectionSettings((dir / "missing.ini").string(), "QELENVIRONMENT").empty());
    EXPECT_TRUE(readIniSectionSettings(dir.string(), "QELENVIRONMENT").empty()); // a folder
    auto big = (dir / "big.ini").string();
    {
        std::ofstream out(big);
        out << "[QELENVIRONMENT]\nA=1\n";
        // The padding pushes the file past maxIniFileBytes, so even the valid A=1 entry is
        // dropped.
        out << std::string(maxIniFileBytes, ';');
    }
    EXPECT_TRUE(readIniSectionSettings(big, "QELENVIRONMENT").empty());
    std::filesystem::remove_all(dir);
}
