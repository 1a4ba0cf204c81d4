#pragma once

// A print scheduler of the test's own: a private cupsd (its configuration, socket, spool and logs
// in a folder named after the test's process) with one printer, "Prova", the default, whose
// device is a file. Its PPD gives A6 paper at 150 dots per inch and one filter that hands the
// PDF on as it is, noting the job's title as the scheduler gives it to the printer's filters.
// The fixture starts the scheduler, waits (bounded) until it answers, points
// VELARIM_PRINT_SERVER at it, and stops it and removes its folder when it goes. A machine
// without the scheduler fails the test that asks for it, with the package to install.

#include "platform/sys/ProcessId.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/CommandOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace qel::test {

inline constexpr const char* printerName = "Prova";

// The printer's PPD: A6 paper, 150 dots per inch, and one filter that hands the PDF on as it
// is (and notes the job's title, as the scheduler gives it to the printer's filters).
inline std::string ppd()
{
    return R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PROVA.PPD"
*Manufacturer: "Velarim"
*Product: "(Prova)"
*ModelName: "Prova"
*ShortNickName: "Prova"
*NickName: "Prova"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 passthrough"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A6
*PageSize A6/A6: "<</PageSize[297 420]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A6
*PageRegion A6/A6: "<</PageSize[297 420]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A6
*ImageableArea A6/A6: "0 0 297 420"
*DefaultPaperDimension: A6
*PaperDimension A6/A6: "297 420"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 150dpi
*Resolution 150dpi/150 DPI: "<</HWResolution[150 150]>>setpagedevice"
*CloseUI: *Resolution
)ppd";
}

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A cupsd of the test's own, with the printer "Prova" writing each job to out/job.pdf. Runs as
// root in CI (the scheduler then runs filters as its user "lp", which the folders allow); it is
// stopped and its folder removed when the fixture goes.
class PrivateCups {
public:
    PrivateCups()
        : m_folder(std::filesystem::temp_directory_path() / ("velarim-cups-" + std::to_string(platform::processId())))
    {
        namespace fs = std::filesystem;
        const fs::path cupsd = "/usr/sbin/cupsd";
        const fs::path exec = "/usr/lib/cups/daemon/cups-exec";
        if (!fs::exists(cupsd) || !fs::exists(exec)) {
            ADD_FAILURE() << "cupsd is missing: scripts/install-deps installs the package cups-daemon";
            return;
        }
        fs::remove_all(m_folder);
        for (const char* sub : { "ppd", "spool", "cache", "state", "tmp", "log", "out", "bin/filter", "bin/daemon", "titles" })
            fs::create_directories(m_folder / sub);
        // The filters run as another user: they must reach their program, and note titles.
        fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                | fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(m_folder / "titles", fs::perms::all);
        fs::create_symlink(exec, m_folder / "bin/daemon/cups-exec");
        writeFile(m_folder / "bin/filter/passthrough",
            "#!/bin/sh\nprintf '%s\\n' \"$3\" >> '" + (m_folder / "titles/titles.txt").string()
                + "'\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n");
        fs::permissions(m_folder / "bin/filter/passthrough",
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                | fs::perms::others_exec);
        writeFile(m_folder / "ppd" / (std::string(printerName) + ".ppd"), ppd());
        writeFile(m_folder / "printers.conf",
            std::string("<DefaultPrinter ") + printerName + ">\nInfo Impressora de prova\nMakeModel Prova\n"
                + "DeviceURI file://" + output().string() + "\nState Idle\nAccepting Yes\nShared No\n</DefaultPrinter>\n");
        writeFile(m_folder / "cupsd.conf",
            "Listen " + socket() + "\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                + "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                + "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n");
        const std::string root = m_folder.string();
        writeFile(m_folder / "cups-files.conf",
            "FileDevice Yes\nServerRoot " + root + "\nServerBin " + root + "/bin\nRequestRoot " + root + "/spool\n"
                + "CacheDir " + root + "/cache\nStateDir " + root + "/state\nTempDir " + root + "/tmp\n"
                + "ErrorLog " + root + "/log/error_log\nAccessLog " + root + "/log/access_log\n"
                + "PageLog " + root + "/log/page_log\n");
        m_server.emplace(cupsd.string() + " -f -c '" + root + "/cupsd.conf' -s '" + root + "/cups-files.conf'", 300,
            root + "/log/cupsd.txt");
        bool ready = qel::test::pollUntil(
            [&] {
                return fs::exists(socket())
                    && commandOutput("CUPS_SERVER='" + socket() + "' lpstat -d 2>/dev/null")
                           .find(printerName)
                    != std::string::npos;
            },
            15000);
        if (!ready) {
            ADD_FAILURE() << "the private cupsd did not start: " << readFile(m_folder / "log/cupsd.txt")
                          << readFile(m_folder / "log/error_log");
            return;
        }
        ::setenv("VELARIM_PRINT_SERVER", socket().c_str(), 1);
        m_ready = true;
    }
    ~PrivateCups()
    {
        ::unsetenv("VELARIM_PRINT_SERVER");
        m_server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    bool ready() const { return m_ready; }
    std::string socket() const { return (m_folder / "cups.sock").string(); }
    std::filesystem::path output() const { return m_folder / "out" / "job.pdf"; }
    // The titles of the jobs the printer got, one a line.
    std::string titles() const { return readFile(m_folder / "titles/titles.txt"); }

    // What pdfinfo says of the printer's file once a job has reached it completely (the
    // scheduler writes it while the job runs); empty when none arrives within ten seconds.
    std::string printedInfo() const
    {
        std::string info;
        qel::test::pollUntil(
            [&] {
                info = commandOutput("pdfinfo '" + output().string() + "' 2>/dev/null");
                return info.find("Pages:") != std::string::npos;
            },
            10000);
        return info;
    }
    void clearOutput() const
    {
        std::error_code ignored;
        std::filesystem::remove(output(), ignored);
    }

private:
    std::filesystem::path m_folder;
    std::optional<qel::test::BackgroundProcess> m_server;
    bool m_ready = false;
};

} // namespace qel::test
