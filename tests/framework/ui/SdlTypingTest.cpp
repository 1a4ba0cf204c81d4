// Typing into a text field through the SDL back end, on an X server of the test's own with the
// Brazilian layout, the keys sent through the server's test extension (xdotool): what AltGr
// types on that layout reaches the field, and Alt+letter of the left Alt stays a key for the
// form, typing nothing; on the US layout the right Alt is Alt too. A minus sign (U+2212, which
// cp1252 lacks) typed into the database's criterion field is its "-".

#include "UiFixture.h"

#include "framework/runtime/List.h"
#include "framework/ui/FormObject.h"
#include "framework/ui/TextField.h"
#include "platform/sys/ProcessId.h"
#include "platform/window/SdlBackend.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/PrivateDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using qel::test::commandOutput;

// Every key the form hears, with its modifiers, besides what its field does with it.
class KeyRecordingForm : public qelFormObject {
public:
    KeyRecordingForm()
        : qelFormObject(qelNil)
    {
    }
    void key(int32_t code, int32_t modifiers) override
    {
        keys.emplace_back(code, modifiers);
        qelFormObject::key(code, modifiers);
    }
    std::vector<std::pair<int32_t, int32_t>> keys;
};

// Why 30 s: the server, the window and xdotool's round trips take well under a second; a loaded
// machine running the sanitizer tree takes longer, and a run that passes never waits for it.
constexpr int limitMs = 30000;

// A text field alone on a form in the SDL window of the private display, focused, and the
// window's id for xdotool.
struct FieldWindow {
    FieldWindow(UiFixture& ui, const char* description)
        : field(new TextField(UiFixture::read(description)))
    {
        qelValue value = qelControlValue(field);
        form->controls = qelListOf({ value });
        qelSetActiveForm(qelFormValue(form));
        form->setActiveControl(value, 1);
        qelPlaceMainWindow(ui.environment->mainWindow);
        window = commandOutput("timeout 20 xdotool search --sync --onlyvisible --pid "
            + std::to_string(platform::processId()) + " | head -n 1");
        if (!window.empty())
            window.pop_back();
    }
    // Hands the window's events to the form until `done` says so or the time is up; whether it did.
    bool takeUntil(UiFixture& ui, const std::function<bool()>& done)
    {
        return qel::test::pollUntil(
            [&] {
                qelEvent event;
                for (qelGetEvent(event, QEL_ALL_EVENTS, 0); event.type; qelGetEvent(event, QEL_ALL_EVENTS, 0))
                    if (event.type != QEL_QUIT_EVENT)
                        ui.environment->dispatch(event);
                return done();
            },
            limitMs);
    }
    std::string text() const { return qelCString(field->text()); }

    TextField* field;
    KeyRecordingForm* form = new KeyRecordingForm();
    std::string window;
};

} // namespace

TEST(SdlTyping, AltGrTypesTheLayoutsCharactersAndAltStaysAlt)
{
    qel::test::PrivateDisplay display("640x480x24", { "xdotool", "setxkbmap" });
    ASSERT_TRUE(display.ready());
    ASSERT_EQ(commandOutput("timeout 20 setxkbmap -layout br && echo set"), "set\n");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = platform::SdlBackend::create(&error);
    ASSERT_TRUE(backend) << error;
    {
        UiFixture ui(std::move(backend));
        FieldWindow w(ui, "(table (\"Name\" \"campo\") (\"Hot Spot\" (rect 10 10 200 20)))");
        ASSERT_FALSE(w.window.empty()) << "the window shows";
        const std::string& window = w.window;
        KeyRecordingForm* form = w.form;
        // a, AltGr+q ('/' on this layout), b, AltGr and the key right of the cedilla's row (its
        // ']' alone; 'º' with AltGr: named by its number, since ']' is also AltGr+9 here), then
        // the left Alt with x.
        commandOutput("timeout 20 xdotool windowfocus --sync " + window
            + " key a keydown ISO_Level3_Shift key q keyup ISO_Level3_Shift key b"
              " keydown ISO_Level3_Shift key 51 keyup ISO_Level3_Shift keydown Alt_L key x keyup Alt_L");

        // Hands the window's events to the form until the field holds TEXT and the form has heard
        // Alt+X since its keys were last cleared; whether it has.
        auto takeUntil = [&](const std::string& text) {
            auto altX = [&] {
                for (auto [code, modifiers] : form->keys)
                    if (code == 'X' && modifiers == 4)
                        return true;
                return false;
            };
            w.takeUntil(ui, [&] { return w.text() == text && altX(); });
            return altX();
        };
        const std::string expected = "a/b\xBA";
        EXPECT_TRUE(takeUntil(expected)) << "Alt+X of the left Alt reaches the form as a key";
        EXPECT_EQ(w.text(), expected);

        // On the US layout the right Alt is Alt: with x it is a key for the form, and types nothing.
        ASSERT_EQ(commandOutput("timeout 20 setxkbmap -layout us && echo set"), "set\n");
        form->keys.clear();
        commandOutput("timeout 20 xdotool keydown Alt_R key x keyup Alt_R key c");
        EXPECT_TRUE(takeUntil(expected + "c")) << "Alt+X of the right Alt reaches the form as a key";
        EXPECT_EQ(w.text(), expected + "c");
        ui.environment->activeForm = qelNil;
    }
    ::unsetenv("SDL_VIDEODRIVER");
}

// The keypad's or a desktop's minus sign (U+2212) and an en dash typed into a field that takes
// figures, as the database's criterion takes them: each is the "-" the field holds, as the key
// "-" types it, never a character lost on the way from the desktop.
TEST(SdlTyping, AMinusSignTypedIntoAFigureIsItsMinus)
{
    qel::test::PrivateDisplay display("640x480x24", { "xdotool", "setxkbmap" });
    ASSERT_TRUE(display.ready());
    // The typographic keys over the US layout: AltGr+m types the minus sign, AltGr+Shift+"-" the
    // en dash.
    ASSERT_EQ(commandOutput("timeout 20 setxkbmap -layout us -option lv3:ralt_switch -option misc:typo && echo set"),
        "set\n");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = platform::SdlBackend::create(&error);
    ASSERT_TRUE(backend) << error;
    {
        UiFixture ui(std::move(backend));
        FieldWindow w(ui,
            "(table (\"Name\" \"Valor\") (\"Hot Spot\" (rect 10 10 200 20)) (\"Filter\" \"<>=,. -0123456789\"))");
        ASSERT_FALSE(w.window.empty()) << "the window shows";
        const std::string& window = w.window;
        // The minus sign, then the en dash, each before a figure; the key "-" last.
        commandOutput("timeout 20 xdotool windowfocus --sync " + window
            + " key less keydown ISO_Level3_Shift key m keyup ISO_Level3_Shift key 3 key space"
              " keydown ISO_Level3_Shift key shift+minus keyup ISO_Level3_Shift key 4 key space key minus key 5");
        const std::string expected = "<-3 -4 -5";
        // Until the last key typed has come.
        EXPECT_TRUE(w.takeUntil(ui, [&] { return !w.text().empty() && w.text().back() == '5'; }));
        EXPECT_EQ(w.text(), expected);
        ui.environment->activeForm = qelNil;
    }
    ::unsetenv("SDL_VIDEODRIVER");
}
