// The program folder is decided once: absolute, without a trailing separator, in UTF-8 and in
// cp1252; a folder the start-up named starts the application environment's source disk.

#include "framework/runtime/AppEnvironment.h"
#include "framework/runtime/ProgramFolder.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string textOf(const qelValue& value)
{
    return value.isString() ? std::string(qelCString(value)) : std::string("(nil)");
}

struct ForgetFolder {
    ~ForgetFolder() { qelForgetProgramFolder(); }
};

} // namespace

TEST(ProgramFolder, IsMadeAbsoluteOnceInBothEncodings)
{
    ForgetFolder forget;
    std::string here = std::filesystem::current_path().string();
    struct Case {
        std::string given, utf8, cp1252;
    } cases[] = {
        { "disk/", here + "/disk", here + "/disk" },
        { "/media/cdrom//", "/media/cdrom", "/media/cdrom" },
        { "/srv/./velarim/../disco", "/srv/disco", "/srv/disco" },
        // The text keeps the system's bytes: the folder is found again whatever it is named.
        { "/srv/conte\xc3\xba" "do", "/srv/conte\xc3\xba" "do", "/srv/conte\xc3\xba" "do" },
        { "/", "/", "/" },
    };
    for (const Case& c : cases) {
        qelSetProgramFolder(c.given, true);
        EXPECT_EQ(qelProgramFolderNow().utf8, c.utf8) << c.given;
        EXPECT_EQ(textOf(qelProgramFolderNow().text), c.cp1252) << c.given;
        EXPECT_EQ(textOf(qelAppDirectory()), c.cp1252) << c.given;
    }
    qelForgetProgramFolder();
    EXPECT_TRUE(qelAppDirectory().isNil());
    EXPECT_TRUE(qelProgramFolderNow().utf8.empty());
}

TEST(ProgramFolder, ANamedFolderIsTheSourceDiskOfTheApplication)
{
    ForgetFolder forget;
    for (bool named : { true, false }) {
        qelSetProgramFolder("/srv/conte\xc3\xba" "do", named);
        qelAppEnvironment application(qelNil);
        qelValue sourceDisk = qelTableOf(application.settings)->get("SourceDisk");
        EXPECT_EQ(textOf(sourceDisk), named ? "/srv/conte\xc3\xba" "do" : "(nil)") << named;
    }
}
