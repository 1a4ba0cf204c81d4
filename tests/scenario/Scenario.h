#pragma once

// Runs the velarim program headless over the sample disk through one of this folder's scripts and
// probes pixels of the screenshots it writes. Each run has its own screens and user folder, so
// runs side by side never share the single-instance lock or user files; the leak checker stays on
// for the program, skipping only the caches the font configuration library keeps until exit.

#include "platform/gfx/Png.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/GrayPage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace scenario {

namespace fs = std::filesystem;

struct Probe {
    int x;
    int y;
    uint32_t pixel; // 0x00RRGGBB, as surfaces hold it
    const char* what;
};

// Screenshot name -> the pixels expected in it.
using Probes = std::map<std::string, std::vector<Probe>>;

// A rectangle of the 640 x 480 screen.
struct Area {
    int x, y, w, h;
};
constexpr Area wholeScreen { 0, 0, 640, 480 };
// Where the intro's movies play, over the start picture.
constexpr Area movieArea { 160, 120, 320, 240 };
// Where the almanac's screens show "Imprimindo..." while a print runs (the disk's global status
// control).
constexpr Area printStatus { 440, 10, 180, 32 };

// An installation over the built almanac disk with settings of its own: the intro on or off and,
// when ETN names a folder, the compiled screens there found before the disk's.
class Installation {
public:
    explicit Installation(bool intro, const std::string& etn = "")
        : m_folder(fs::temp_directory_path() / ("velarim-instalacao-" + std::to_string(std::random_device {}())))
    {
        fs::path disk = fs::path(QEL_DISK_ROOT) / "disk";
        fs::create_directories(m_folder);
        fs::copy(disk / "cursors", m_folder / "cursors", fs::copy_options::recursive);
        std::ofstream ini(m_folder / "VL98.ini");
        ini << "[QELENVIRONMENT]\nSourceDisk=" << disk.string()
            << "\nMediaPath=Media\nFullInstall=1\nShowIntro=" << (intro ? "yes" : "no") << "\n";
        if (!etn.empty())
            ini << "etn=" << etn << ";" << (disk / "Media").string() << "\n";
    }
    ~Installation() { fs::remove_all(m_folder); }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
    std::string path() const { return m_folder.string(); }

private:
    fs::path m_folder;
};

class Run {
public:
    // Plays SCRIPT (a file of tests/scenario, or an absolute path) on DISK (a folder of the build:
    // the framework's "showcase" or the almanac's "disk"; or an absolute path).
    // WORDS, when given, follow as the program's command line. The files of USERFILES, when
    // given, are in the run's user folder when it starts (the user's files of an earlier run).
    // The user folder is shots()/USERFOLDER.
    explicit Run(const std::string& script, const std::string& disk = "showcase", const std::string& words = "",
        const fs::path& userFiles = {}, const std::string& userFolder = "user")
        : m_shots(fs::temp_directory_path()
            / ("velarim-" + fs::path(script).filename().string() + "-" + std::to_string(std::random_device {}())))
    {
        fs::create_directories(m_shots / userFolder);
        if (!userFiles.empty())
            fs::copy(userFiles, m_shots / userFolder, fs::copy_options::recursive);
        std::string command = "LSAN_OPTIONS=suppressions='" + std::string(QEL_TEST_DATA) + "/../lsan.supp' "
            + "VELARIM_USER_DIR='" + (m_shots / userFolder).string() + "' '" + std::string(QEL_BUILD_DIR)
            + "/bin/velarim' --headless --disk '" + (disk.starts_with("/") ? disk : std::string(QEL_DISK_ROOT) + "/" + disk)
            + "' --script '" + (script.starts_with("/") ? script : std::string(QEL_SCENARIO_DIR) + "/" + script)
            + "' --screens '" + m_shots.string() + "' " + words;
        m_status = std::system(command.c_str());
    }
    ~Run() { fs::remove_all(m_shots); }

    bool exitedNormally() const { return WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0; }
    const fs::path& shots() const { return m_shots; }

    std::optional<platform::gfx::Surface> shot(const std::string& name) const
    {
        return platform::gfx::readPng((m_shots / (name + ".png")).string());
    }

    // Every probe of every screenshot, each failure naming the shot and what the pixel shows.
    void expectProbes(const Probes& expected) const
    {
        for (const auto& [name, probes] : expected) {
            std::optional<platform::gfx::Surface> surface = shot(name);
            ASSERT_TRUE(surface) << name;
            for (const Probe& probe : probes)
                EXPECT_EQ(surface->pixel(probe.x, probe.y) & 0xFFFFFF, probe.pixel) << name << ": " << probe.what;
        }
    }

    // Whether two screenshots differ anywhere in the area; a missing shot fails the test.
    bool differs(const std::string& a, const std::string& b, Area area = wholeScreen) const
    {
        auto first = shot(a);
        auto second = shot(b);
        if (!first || !second) {
            ADD_FAILURE() << "no screenshot " << (first ? b : a);
            return false;
        }
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                if ((first->pixel(x, y) & 0xFFFFFF) != (second->pixel(x, y) & 0xFFFFFF))
                    return true;
        return false;
    }

    // Whether the area of a screenshot is one colour (nothing drawn in it); a missing shot fails.
    bool isPlain(const std::string& name, Area area) const
    {
        auto surface = shot(name);
        if (!surface) {
            ADD_FAILURE() << "no screenshot " << name;
            return false;
        }
        uint32_t ground = surface->pixel(area.x, area.y) & 0xFFFFFF;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                if ((surface->pixel(x, y) & 0xFFFFFF) != ground)
                    return false;
        return true;
    }

    // The texts the run copied to the clipboard, one a line (the headless run writes them to
    // clipboard.txt, UTF-8).
    std::vector<std::string> clipboardLines() const { return lines("clipboard.txt"); }

    // The texts of the message boxes the run showed, one a line (boxes.txt, UTF-8, "\n" and "\\"
    // for a line break and a backslash).
    std::vector<std::string> boxLines() const { return lines("boxes.txt"); }

    // The screenshot of the first message box whose text begins so ("box-N"); a missing one fails.
    std::string boxShot(const std::string& begins) const
    {
        std::vector<std::string> texts = boxLines();
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].rfind(begins, 0) == 0)
                return "box-" + std::to_string(i + 1);
        ADD_FAILURE() << "no box that begins \"" << begins << "\"";
        return "";
    }

    // What pdfinfo says of a PDF the run wrote.
    static std::string pdfInfo(const fs::path& pdf) { return commandOutput("pdfinfo '" + pdf.string() + "'"); }

    // What a shell command writes on its standard output.
    static std::string commandOutput(const std::string& command) { return qel::test::commandOutput(command); }

    // The first page of a PDF the run wrote, rendered in grey at DPI dots per inch (pages are
    // printed as pictures: what they show is read from their pixels); empty when it cannot be.
    qel::test::GrayPage pdfFirstPage(const fs::path& pdf, int dpi) const
    {
        fs::path stem = m_shots / "pdfpage";
        commandOutput("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " '" + pdf.string() + "' '" + stem.string() + "'");
        return qel::test::readPgm(stem.string() + ".pgm");
    }

private:
    std::vector<std::string> lines(const char* file) const
    {
        std::ifstream in(m_shots / file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path m_shots;
    int m_status = -1;
};

} // namespace scenario
