// The system's request to end a running almanac: SIGTERM (the session ends, `kill`), SIGINT
// (Ctrl+C in its terminal) or SIGHUP (the terminal gone). The program ends without asking, with
// status 0, after saving what a quit saves: the preference changed just before, or the
// appointment just typed in the agenda.

#include "app/VelarimApp.h"
#include "framework/runtime/KeyCodes.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

int signalToSend = 0;

// The almanac whose F12 sends the signal to its own process, as the system would, at a known
// moment of the script.
class SignalledApp : public VelarimApp {
public:
    using VelarimApp::VelarimApp;
    void onKey(int32_t keyCode, int32_t modifiers) override
    {
        if (keyCode == qelSpecialKey(0x0C)) {
            std::raise(signalToSend);
            return;
        }
        VelarimApp::onKey(keyCode, modifiers);
    }
};

void createSignalled(const qelValue& commandLine)
{
    velarimRunApplication(new SignalledApp(commandLine));
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The help menu's "Preferências": "Vídeos em tela cheia" ticked, then OK.
const char* const preferenceChanged = R"(wait 1500
click 412 452
wait 300
click 440 388
wait 300
click 200 192
wait 100
click 240 344
wait 300
key F12
)";

// The agenda alone, its day view: an appointment typed at 09:00.
const char* const appointmentTyped = R"(date 1998-05-05 10:00
wait 1500
click 336 104
wait 1500
click 400 237
text "Dentista"
key Enter
wait 100
key F12
)";

} // namespace

TEST(EndSignalRun, TheProgramEndsWithoutAskingAndSavesWhatAQuitSaves)
{
    struct Case {
        int signal;
        const char* script;
        std::vector<std::string> words;
        const char* file;
        std::string saved;
    };
    // In PREFS.DAT the key "FullScreenVideo" (a short string) with the boolean true.
    const std::string fullScreenVideo = std::string("\x22\x0F") + "FullScreenVideo" + "\x1E";
    const Case cases[] = {
        { SIGTERM, preferenceChanged, {}, "PREFS.DAT", fullScreenVideo },
        { SIGINT, preferenceChanged, {}, "PREFS.DAT", fullScreenVideo },
        { SIGHUP, appointmentTyped, { "Agenda" }, "Agenda.DTT", "Dentista" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        signalToSend = c.signal;
        HeadlessRun run;
        // A question left on the screen would stop the run: the script answers none.
        EXPECT_EQ(run.play(c.script, createSignalled, c.words), 0);
        EXPECT_NE(fileText(run.root / "user" / c.file).find(c.saved), std::string::npos) << c.file;
    }
}
