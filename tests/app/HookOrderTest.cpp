// The hook table's rows installed in two orders give the same program: the same hooks filled,
// and the same scenario on the almanac's disk (the media viewer playing a sound, then a movie)
// makes the same calls on the audio device and the movie device.

#include "app/AppHooks.h"
#include "app/HookTable.h"
#include "app/Startup.h"
#include "app/VelarimApp.h"
#include "app/shell/CategoryLists.h"
#include "app/shell/DBLists.h"
#include "framework/display/AppWindow.h"
#include "framework/display/MovieObject.h"
#include "framework/richtext/TextLayout.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/List.h"
#include "framework/runtime/MakerHooks.h"
#include "framework/runtime/Print.h"
#include "framework/runtime/Table.h"
#include "framework/ui/History.h"
#include "platform/audio/AudioDevice.h"
#include "tests/support/FakeMoviePlayer.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace hookOrderTest {

namespace {

// Every hook back to its default, as before any row is installed.
void clearHooks()
{
    qelResetServices();
    qelResetMakers();
    qelPrintHooksNow() = {};
    qelSetWindowMaker(nullptr);
    qelSetPictureLoader(nullptr);
    qelSetMediaHooks(nullptr, nullptr);
}

void installRows(bool reversed)
{
    clearHooks();
    std::vector<velarimHookRow> rows(velarimHookTable().begin(), velarimHookTable().end());
    if (reversed)
        std::reverse(rows.begin(), rows.end());
    for (const velarimHookRow& row : rows)
        row.fill();
}

template <typename T> std::string bytesOf(const T& hooks)
{
    return std::string(reinterpret_cast<const char*>(&hooks), sizeof hooks);
}

// What the hooks hold: the function tables byte for byte, and the hooks kept one by one (each
// read by putting it back).
std::string hookState()
{
    std::string state = bytesOf(qelServices()) + bytesOf(qelMakers()) + bytesOf(qelPrintHooksNow());
    auto windowMaker = qelSetWindowMaker(nullptr);
    qelSetWindowMaker(windowMaker);
    auto pictureLoader = qelSetPictureLoader(nullptr);
    qelSetPictureLoader(pictureLoader);
    auto movieOpen = qelSetMovieOpenHook(nullptr);
    qelSetMovieOpenHook(movieOpen);
    auto soundPoll = qelSetSoundPollHook(nullptr);
    qelSetSoundPollHook(soundPoll);
    return state + bytesOf(windowMaker) + bytesOf(pictureLoader) + bytesOf(movieOpen) + bytesOf(soundPoll);
}

// The media viewer over a sound and a movie.
class SoundAndMovieApp : public VelarimApp {
public:
    using VelarimApp::VelarimApp;
    void onStart() override
    {
        VelarimApp::onStart();
        qelValue list = qelMakeList(4, 100, QEL_INT_LIST);
        for (const char* name : { "batucada", "carnaval no rio" })
            qelAddItem(list, qelMakeInt(DBLists::instance().idListGet(1, qelValue(name))));
        setCachedIDList(list, 1);
        qelValue data = qelTable(4, 100, 75);
        qelPut(data, "Index", qelMakeInt(0));
        qelHistoryGoTo("MidiasForm", data);
    }
};

void createSoundAndMovie(const qelValue& commandLine)
{
    velarimRunApplication(new SoundAndMovieApp(commandLine));
}

// "Legenda" opens the sound's caption, whose "Ouvir" plays it; a press closes the caption;
// "Próximo" goes to the movie, which "Tocar" plays; then the program is closed.
const char* const script = "wait 2000\nclick 320 456\nwait 500\nclick 196 362\nwait 1000\n"
                           "click 600 200\nwait 500\nclick 194 456\nwait 1000\nclick 446 400\nwait 1000\n"
                           "close\nwait 100\nkey Enter\n";

struct Outcome {
    std::vector<std::string> sound;
    std::vector<std::string> movie;
};

// Plays the script with the rows installed in the order asked; the calls the devices received.
Outcome play(bool reversed)
{
    HeadlessRun run;
    velarimNameProgram();
    qelResetMovieState();
    installRows(reversed);
    platform::audio::NullAudio& audio = platform::audio::useNullAudio();
    auto* movies = new qeltest::FakePlayer;
    qelSetMoviePlayer(std::unique_ptr<qeltest::FakePlayer>(movies));
    qelAppHooks hooks = velarimHooks();
    hooks.CreateApplication = createSoundAndMovie;
    EXPECT_EQ(run.playWith(script, hooks), 0);

    Outcome outcome;
    for (const platform::audio::NullAudio::Call& call : audio.calls)
        outcome.sound.push_back(call.kind + " " + std::to_string(call.size) + (call.loop ? " loop" : ""));
    outcome.movie = movies->calls;
    qelSetMoviePlayer(nullptr);
    platform::audio::setAudioDevice(nullptr);
    return outcome;
}

bool has(const std::vector<std::string>& calls, const std::string& start)
{
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) { return call.starts_with(start); });
}

} // namespace

TEST(HookOrder, EveryRowFillsItsOwnHooksWhateverTheOrder)
{
    installRows(false);
    std::string forward = hookState();
    installRows(true);
    EXPECT_EQ(hookState(), forward);
    clearHooks();
}

TEST(HookOrder, ASoundAndAMovieMakeTheSameCallsInEitherOrder)
{
    Outcome forward = play(false);
    Outcome reversed = play(true);
    EXPECT_TRUE(has(forward.sound, "sound ")) << "the sound played";
    EXPECT_TRUE(has(forward.movie, "play ")) << "the movie played";
    EXPECT_EQ(reversed.sound, forward.sound);
    EXPECT_EQ(reversed.movie, forward.movie);
    clearHooks();
}

} // namespace hookOrderTest
