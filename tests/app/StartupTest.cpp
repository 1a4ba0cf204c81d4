/*
 * Checks how velarimParseOptions reads a command line and whether velarimMakeBackend starts a back
 * end from the result. Options may come before or after the one word, which is accepted in any
 * letter case and stored in the application's spelling. A help flag leaves the other fields at
 * their defaults, and malformed lines are refused.
 */
#include "app/Startup.h"
#include "platform/window/Backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The program name goes in front as argv[0], so the listed words start at argv[1] as on a real
// command line.
bool parse(std::vector<const char*> args, velarimOptions& options)
{
    args.insert(args.begin(), "velarim");
    return velarimParseOptions(int(args.size()), const_cast<char**>(args.data()), options);
}

TEST(Startup, OptionsAreTakenAnywhereAndTheAgendasWordFormsTheCommandLine)
{
    velarimOptions options;
    ASSERT_TRUE(parse({ "--headless", "--disk", "/tmp/disk", "--screens", "shots", "aGENDA", "--script", "s" }, options));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.script, "s");
    EXPECT_FALSE(options.help);
    EXPECT_EQ(options.disk, "/tmp/disk");
    EXPECT_EQ(options.screens, "shots");
    // The README's word, whatever its letter case, as the application reads it.
    EXPECT_EQ(options.words, (std::vector<std::string> { "Agenda" }));

    for (const char* help : { "--help", "-h" }) {
        velarimOptions plain;
        ASSERT_TRUE(parse({ help }, plain)) << help;
        EXPECT_TRUE(plain.help) << help;
        EXPECT_FALSE(plain.headless);
        EXPECT_EQ(plain.screens, "") << "no screens folder unless one is given";
        EXPECT_TRUE(plain.words.empty());
    }
}

TEST(Startup, WrongOptionsAndAnUnreadableScriptAreRefused)
{
    // Each line here must be refused, including a near miss of the word ("Agendas") and an empty
    // word.
    for (std::vector<const char*> args : { std::vector<const char*> { "--headless", "--script" },
             std::vector<const char*> { "--script", "x.txt" }, std::vector<const char*> { "--disk" },
             std::vector<const char*> { "--bogus" }, std::vector<const char*> { "Agenda", "-x" },
             std::vector<const char*> { "x" }, std::vector<const char*> { "" }, std::vector<const char*> { "Agendas" },
             std::vector<const char*> { "--headless", "--disk", "/tmp/disk" } }) {
        velarimOptions options;
        EXPECT_FALSE(parse(args, options)) << args.size();
    }
    velarimOptions options;
    // The parser accepts a script path that does not exist; the failure only shows when the back
    // end is made and returns null.
    ASSERT_TRUE(parse({ "--headless", "--script", "/nonexistent/script.txt" }, options));
    EXPECT_EQ(velarimMakeBackend(options), nullptr);
    // Without a script the headless back end always starts.
    velarimOptions headless;
    headless.headless = true;
    headless.screens = testing::TempDir();
    EXPECT_NE(velarimMakeBackend(headless), nullptr);
}

} // namespace
