// The almanac's exit: the screen fades out over "FadeTime" to colour 1 and, with the intro on,
// stays dark up to half a second unless a click or a key comes first.

#include "app/VelarimApp.h"
#include "framework/runtime/Table.h"
#include "tests/framework/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(VelarimExit, TheScreenFadesOutAndWithTheIntroStaysDarkAMoment)
{
    struct Case {
        const char* what;
        bool intro;
        const char* script;
        uint32_t shortest;
        uint32_t longest;
    };
    const Case cases[] = {
        { "without the intro: the fade only", false, "wait 86400000\n", 300, 300 },
        { "with the intro: the fade, then half a second", true, "wait 86400000\n", 800, 800 },
        { "with the intro: a click ends the wait", true, "wait 600\nclick 10 10\nwait 86400000\n", 300, 799 },
    };
    for (const Case& c : cases) {
        UiFixture ui(c.script);
        ui.environment->setBoolSetting("EmulatePaletteFades", 1);
        // A picture to fade: a black screen already shows colour 1, and its fade would be skipped.
        const_cast<platform::gfx::Surface*>(ui.port->offscreen())->fill(0x336699);
        ui.system->window().front().fill(0x336699);
        // The program's environment, over the fixture's window.
        auto* app = new VelarimApp(qelNil);
        app->setGlobal("FadeTime", qelMakeInt(300));
        app->setBoolSetting("ShowIntro", c.intro ? 1 : 0);
        uint32_t start = ui.headless->now();
        app->shutdown();
        uint32_t elapsed = ui.headless->now() - start;
        EXPECT_GE(elapsed, c.shortest) << c.what;
        EXPECT_LE(elapsed, c.longest) << c.what;
        ui.environment->makeCurrent();
        delete app;
    }
}

} // namespace
