/*
 * Maps a menu text to a theme by an exact lookup in a fixed table, and carries out what a theme
 * asks for: opening an info page under its lower-cased name, or playing and stopping a video in
 * the form's "VideoControl". atlasMenuChoiceName first turns a menu choice into the name that
 * atlasTheme then looks up. A text the table lacks yields the empty theme, which callers take as a
 * map's name.
 */
#include "app/atlas/AtlasThemes.h"

#include "app/shell/TextPage.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/MediaFormObject.h"
#include "framework/ui/Perform.h"

#include <cstring>

namespace {

// One menu text and its theme; the table is searched in order and the first exact match is
// returned.
struct ThemeRow {
    const char* text;
    AtlasTheme theme;
};

// The texts in cp1252, as the menus hold them.
const ThemeRow themes[] = {
    { "Sistema", { nullptr, "an0055.avi", false } },
    { "Clima", { "mbclima", nullptr, false } },
    { "Hidrografia", { "mbhidro", nullptr, false } },
    { "Regi\xF5" "es", { "mbregio", nullptr, false } },
    { "Relevo", { "mbrelev", nullptr, false } },
    { "Vegeta\xE7\xE3o", { "mbveget2", nullptr, false } },
    { "Pol\xEDtico", { "mbpolit", nullptr, false } },
    { "Climas e Correntes", { nullptr, "an0058.avi", true } },
    { "Ecol\xF3gico", { "mdecolo", nullptr, false } },
    { "MPol\xEDtico", { "mdmundi", nullptr, false } },
};

} // namespace

AtlasTheme atlasTheme(const qelValue& text)
{
    // A non-string text, like an unknown one, gets the empty theme: both pointers nullptr and
    // untilStopped false.
    if (!text.isString())
        return {};
    for (const ThemeRow& row : themes) {
        if (std::strcmp(qelCString(text), row.text) == 0)
            return row.theme;
    }
    return {};
}

void atlasShowInfoPage(qelMediaFormObject& form, const qelValue& name)
{
    qelValue lower = qelLowerCase(name);
    // Both checks receive the lower-cased name, so names that differ only in case open the same
    // page.
    if (textpage::isValidInfo(lower) && textpage::isKnownForm(lower))
        form.goToForm(lower, qelNil);
}

bool atlasPlayVideo(qelMediaFormObject& form, const qelValue& name, bool untilStopped)
{
    if (qelGetBoolSetting("MPEG", 0))
        return false;
    qelValue video = qelResolve(form.getProperty("VideoControl"));
    qelControlObject* control = qelControlOf(video);
    if (!control)
        return false;
    qelValue looping = qelLoadResource("LoopingVideos");
    // Looping depends on whether the lower-cased name is in the list; a missing or non-list
    // resource means the video does not loop.
    bool loops = looping.type() == QEL_LIST_TYPE && qelIndexOf(looping, qelLowerCase(name)) >= 0;
    // PlayTillStoped is raised only around the Reinitialize and Start calls and is set back to
    // false once Start returns.
    if (untilStopped)
        control->setProperty("PlayTillStoped", qelTrue);
    control->setProperty("Disabled", qelFalse);
    qelPerform(video, "Reinitialize", name);
    form.setActiveControl(video, 1);
    qelPerform(video, "Start", qelMakeBoolean(loops ? 1 : 0));
    if (untilStopped)
        control->setProperty("PlayTillStoped", qelFalse);
    return true;
}

void atlasStopVideo(const qelValue& videoControl)
{
    qelControlObject* control = qelControlOf(videoControl);
    if (!control)
        return;
    // Disabled goes on before Stop and Uninitialize, the reverse of atlasPlayVideo, which clears
    // it before starting.
    control->setProperty("Disabled", qelTrue);
    qelPerformAction(videoControl, "Stop");
    qelPerformAction(videoControl, "Uninitialize");
}

qelValue atlasMenuChoiceName(const qelValue& menu, const qelValue& choice)
{
    qelValue text = choice.type() == QEL_TABLE_TYPE ? qelGet(choice, "Text") : qelNil;
    if (menu.type() != QEL_TABLE_TYPE || choice.type() != QEL_TABLE_TYPE || !qelContainsKey(choice, "Index"))
        return text;
    qelValue items = qelResolve(qelGet(menu, "Items"));
    if (items.type() != QEL_LIST_TYPE)
        return text;
    qelValue index = qelGet(choice, "Index");
    if (index.type() != QEL_INT_TYPE)
        return text;
    // An item [text, 2, _, name] answers only a choice whose Index is 2 and whose Text equals that
    // text; the first item that also has a string fourth element wins, and with none the choice's
    // own Text comes back.
    for (int32_t i = 0; i < qelCount(items); ++i) {
        qelValue item = qelGet(items, i);
        if (item.type() == QEL_LIST_TYPE && qelCount(item) > 3 && qelGet(item, 1).type() == QEL_INT_TYPE
            && qelIntValue(qelGet(item, 1)) == qelIntValue(index) && qelGet(item, 0) == text
            && qelGet(item, 3).isString())
            return qelGet(item, 3);
    }
    return text;
}
