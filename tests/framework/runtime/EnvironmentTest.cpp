// The environment's dispatcher and default operations, its run, and the application
// environment's start-up, set-up, Alt+F4 and shut-down.

#include "ErrorRecorder.h"
#include "framework/runtime/AppEnvironment.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/EnvironmentForm.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/List.h"
#include "framework/runtime/MakerHooks.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Shared log that every recording hook in this file appends to. SetUp clears it, and the tests
// compare the whole sequence, so the order of entries matters.
std::vector<std::string> calls;

// Strings come back as their text, nil as "nil" and anything else as "value". So the wait cursor
// logs as "cursor wait".
std::string text(const qelValue& value)
{
    return value.isString() ? qelCString(value) : value.isNil() ? "nil" : "value";
}

// Stands in as the active form, appending one log line per protocol call. Its globalToLocal
// subtracts (10, 20), so a localized point shows that the form's own conversion ran.
class RecordingForm final : public qelObject, public qelFormEventProtocol {
public:
    void close() override { calls.push_back("close"); }
    void activate() override { calls.push_back("activate"); }
    void deactivate() override { calls.push_back("deactivate"); }
    void mouseMove(int32_t x, int32_t y, int32_t m) override { record("move", x, y, m); }
    void mouseDown(int32_t x, int32_t y, int32_t m, int32_t clicks) override { record("down", x, y, m, clicks); }
    void mouseDrag(int32_t x, int32_t y, int32_t m) override { record("drag", x, y, m); }
    void mouseUp(int32_t x, int32_t y, int32_t m) override { record("up", x, y, m); }
    void key(int32_t code, int32_t m) override { record("key", code, m); }
    void keyUp(int32_t code, int32_t m) override { record("keyUp", code, m); }
    void tick() override { calls.push_back("tick"); }
    void idle() override { calls.push_back("idle"); }
    void mediaNotify(const qelValue& media, const qelValue& notice) override
    {
        calls.push_back("media " + text(media) + " " + text(notice));
    }
    void notify(int32_t parameter) override { record("notify", parameter); }
    // qelLocalizeEvent in the first test goes through this, turning (100, 100) into (90, 80).
    void globalToLocal(int32_t& x, int32_t& y) override
    {
        x -= 10;
        y -= 20;
    }
    // Answers nil, so the form has no resource table, and releasing one does nothing.
    qelValue loadResourceTable() override { return qelNil; }
    void releaseResourceTable() override { }

private:
    // The fold expression appends each integer after a space, so record("down", 4, 5, 8, 2) gives
    // "down 4 5 8 2".
    template<typename... Ints> void record(const char* name, Ints... values)
    {
        std::string line = name;
        ((line += " " + std::to_string(values)), ...);
        calls.push_back(line);
    }
};

// Installed as the setCursor service in SetUp. It logs each cursor the environment sets, and
// "cursor nil" marks a reset.
qelValue recordCursor(const qelValue& cursor)
{
    calls.push_back("cursor " + text(cursor));
    return qelNil;
}

// Sets only the type, coordinates, modifiers and key; every other field keeps its default.
qelEvent event(int32_t type, int32_t x = 0, int32_t y = 0, int32_t modifiers = 0, int32_t key = 0)
{
    qelEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.modifiers = modifiers;
    e.key = key;
    return e;
}

class Environments : public testing::Test {
protected:
    // Freeing the queue here keeps events posted by an earlier test from reaching this one. The
    // wait cursor answers the string "wait" so that it can be told apart from a reset.
    void SetUp() override
    {
        calls.clear();
        qelServices().setCursor = recordCursor;
        qelServices().waitCursor = [] { return qelStringValue("wait"); };
        qelFreeEventQueue();
    }
    // Frees the queue again, restores the default services and clears the registered makers, so
    // the hooks installed here reach no later test.
    void TearDown() override
    {
        qelFreeEventQueue();
        qelResetServices();
        qelResetMakers();
        // A quit dispatched outside a run stays confirmed for the process (a run clears it as it
        // starts): the next environment would no longer be asked.
        qelSetQuitFlag(0);
    }

    // Records any error raised during a test; the set-up test expects none.
    ErrorRecorder errors;
};

} // namespace

TEST_F(Environments, EachEventBitCallsItsOperationOnTheActiveForm)
{
    qelEnvironment environment;
    environment.makeCurrent();
    environment.activeForm = qelMakeObjectValue(QEL_FORM_TYPE, new RecordingForm);

    qelEvent notice = event(QEL_MEDIA_NOTICE_EVENT);
    notice.a = qelListOf({ "filme", "ended" });
    qelEvent user = event(QEL_USER_MESSAGE_EVENT, 0, 0, 0, 5);
    user.a = 9;
    std::vector<qelEvent> events { event(QEL_FOCUS_GAINED_EVENT), event(QEL_FOCUS_LOST_EVENT),
        event(QEL_MOUSE_MOVE_EVENT, 1, 2, 3), event(QEL_MOUSE_DOWN_EVENT, 4, 5, 8, 2), event(QEL_DRAG_EVENT, 6, 7, 8),
        event(QEL_MOUSE_UP_EVENT, 8, 9, 0), event(QEL_KEY_DOWN_EVENT, 0, 0, 4, 0x40000),
        event(QEL_KEY_UP_EVENT, 0, 0, 1, 65), event(QEL_TICK_EVENT), event(QEL_INACTIVITY_EVENT), notice,
        event(QEL_NOTIFY_EVENT, 0, 0, 77), user, event(QEL_COMMAND_EVENT),
        // The empty event and a type with two bits match nothing.
        event(0), event(QEL_MOUSE_MOVE_EVENT | QEL_MOUSE_DOWN_EVENT, 1, 1) };
    // Every event but quit returns 1, meaning the loop goes on, including events that no operation
    // handles.
    for (const qelEvent& e : events)
        EXPECT_EQ(environment.dispatch(e), 1);

    // The user message and the command event add no line. The notify parameter is taken from the
    // modifiers field (77). The media notice's list splits into media "filme" and notice "ended".
    // Key 0x40000 is logged in decimal as 262144.
    EXPECT_EQ(calls,
        (std::vector<std::string> { "cursor nil", "activate", "deactivate", "move 1 2 3", "down 4 5 8 2", "drag 6 7 8",
            "up 8 9 0", "key 262144 4", "keyUp 65 1", "tick", "idle", "media filme ended", "notify 77" }));

    // The quit event closes the form and ends the loop.
    calls.clear();
    // Quit returns 0, ending the loop, after closing the active form.
    EXPECT_EQ(environment.dispatch(event(QEL_QUIT_EVENT)), 0);
    EXPECT_EQ(calls, std::vector<std::string> { "close" });

    // Localizing uses the current environment's active form, which is the RecordingForm installed
    // above.
    qelEvent local = event(QEL_MOUSE_DOWN_EVENT, 100, 100);
    qelLocalizeEvent(local);
    EXPECT_EQ(local.x, 90);
    EXPECT_EQ(local.y, 80);
}

// With no active form, a move only resets the cursor, a key is dropped without a log line, and
// quit returns 0 with nothing to close.
TEST_F(Environments, WithoutAFormMovesResetTheCursorAndQuitEndsTheLoop)
{
    qelEnvironment environment;
    environment.makeCurrent();
    EXPECT_EQ(environment.dispatch(event(QEL_MOUSE_MOVE_EVENT, 5, 5)), 1);
    EXPECT_EQ(environment.dispatch(event(QEL_KEY_DOWN_EVENT, 0, 0, 0, 65)), 1);
    EXPECT_EQ(environment.dispatch(event(QEL_QUIT_EVENT)), 0);
    EXPECT_EQ(calls, std::vector<std::string> { "cursor nil" });
}

namespace {

// Logs each lifecycle step and then runs the base step. At start it installs a recording form and
// posts a plain F4 and then an Alt+F4.
class RecordingApp : public qelAppEnvironment {
public:
    using qelAppEnvironment::qelAppEnvironment;
    void registerClasses() override
    {
        calls.push_back("set-up");
        qelAppEnvironment::registerClasses();
    }
    void onStart() override
    {
        calls.push_back("start");
        qelAppEnvironment::onStart();
        activeForm = qelMakeObjectValue(QEL_FORM_TYPE, new RecordingForm);
        // Both keys reach the form as "key 262144 0" and "key 262144 4". Only the second is
        // followed by "quit", so plain F4 does not end the run.
        qelPostEvent(event(QEL_KEY_DOWN_EVENT, 0, 0, 0, QEL_KEY_F4));
        qelPostEvent(event(QEL_KEY_DOWN_EVENT, 0, 0, QEL_ALT_KEY, QEL_KEY_F4));
    }
    int32_t onQuit() override
    {
        calls.push_back("quit");
        return qelAppEnvironment::onQuit();
    }
    void shutdown() override
    {
        calls.push_back("shut-down");
        qelAppEnvironment::shutdown();
    }
};

} // namespace

TEST_F(Environments, AltF4QuitsAtOnceAndShutDownClosesTheForm)
{
    // These services must be installed before construction, because shut-down reads the volume
    // (70) and sets it back.
    qelServices().audioVolume = [] { return 70; };
    qelServices().setAudioVolume = [](int32_t volume) { calls.push_back("volume " + std::to_string(volume)); };
    qelServices().destroyMainWindow = [](const qelValue&) { calls.push_back("window destroyed"); };
    RecordingApp application(qelNil);
    application.makeCurrent();
    // Drops the "cursor wait" and "cursor nil" that construction and makeCurrent log, as the next
    // test shows, so only the run's own steps are compared.
    calls.clear();
    application.run();

    EXPECT_EQ(calls,
        (std::vector<std::string> { "set-up", "cursor wait", "cursor nil", "start", "cursor wait", "key 262144 0",
            "key 262144 4", "quit", "shut-down", "close", "volume 70", "cursor nil", "window destroyed" }));
    // Nothing in the run altered a setting.
    EXPECT_EQ(application.settingsChanged, 0);
}

TEST_F(Environments, TheApplicationEnvironmentStoresItsDefaultsAndCursors)
{
    // Returning the id itself makes the globals show which resource ids were asked for: 102 for
    // the hand cursor and 104 for the key cursor.
    qelServices().cursorFromResource = [](int32_t id) { return qelMakeInt(id); };
    qelAppEnvironment application(qelNil);
    application.makeCurrent();
    EXPECT_EQ(calls, (std::vector<std::string> { "cursor wait", "cursor nil" }));
    EXPECT_TRUE(qelGetSetting("MediaPath") == "Media");
    EXPECT_TRUE(qelGetSetting("PhotoExtension") == "jpg");
    EXPECT_EQ(qelGetBoolSetting("DisableDrawingAttributeCaching", 0), 1);
    EXPECT_EQ(qelGetBoolSetting("TestMode", 1), 0);
    EXPECT_TRUE(qelTableOf(application.globals)->get("HandCursor") == 102);
    EXPECT_TRUE(qelTableOf(application.globals)->get("KeyCursor") == 104);
}

TEST_F(Environments, SetUpPointsResourcePathAtTheInstalledMediaAndCopiesTheGlobals)
{
    // A random suffix keeps separate runs from sharing the directory.
    fs::path root = fs::temp_directory_path() / ("qel-setup-" + std::to_string(std::random_device {}()));
    fs::create_directories(root / "Media");
    qelSetAppDirectoryFromPath((root / "velarim").string().c_str());

    struct Case {
        const char* fullInstall;
        const char* resourcePath;
    } cases[] = { { nullptr, nullptr }, { "no", nullptr }, { "yes", "\\Media" } };
    for (const Case& c : cases) {
        RecordingApp application(qelNil);
        application.setSetting("SourceDisk", root.string().c_str());
        if (c.fullInstall)
            application.setSetting("FullInstall", c.fullInstall);
        application.makeCurrent();
        // Called directly, without run, so only set-up takes place.
        application.registerClasses();
        qelValue path = qelGetSetting("ResourcePath");
        if (c.resourcePath) {
            EXPECT_EQ(text(path), root.string() + c.resourcePath);
        } else {
            EXPECT_TRUE(path.isNil()) << text(path);
        }
        // No global.etn: nothing is copied.
        EXPECT_TRUE(qelTableOf(application.globals)->get("FadeTime").isNil());
    }

    // A non-table global.etn is left alone; a table's entries become globals.
    for (bool table : { false, true }) {
        qelValue content = table ? qelTable(4, 100, 75) : qelListOf({ 1, 2 });
        if (table) {
            qelPut(content, "FadeTime", 500);
            qelPut(content, "AliasTeste", "alvo.etn");
        }
        {
            // The inner block ends the stream's scope before the application reads the file back.
            qelValue stream = qelOpenFileStream(
                (root / "Media" / "Global.ETN").string().c_str(), qelFileStream::Writable | qelFileStream::Create, 0);
            qelEncode(stream, content);
        }
        RecordingApp application(qelNil);
        application.setSetting("SourceDisk", root.string().c_str());
        application.makeCurrent();
        application.registerClasses();
        qelTableObject* globals = qelTableOf(application.globals);
        // The two cursors (no control layer registers classes here) and the table's two entries.
        EXPECT_EQ(globals->count, table ? 4 : 2);
        if (table) {
            EXPECT_TRUE(globals->get("FadeTime") == 500);
        }
    }
    EXPECT_TRUE(errors.messages.empty());
    // Clears the application directory and deletes the temporary tree, so no later test finds this
    // Media folder.
    qelSetAppDirectoryFromPath("");
    fs::remove_all(root);
}
