/*
 * Fills the dialog's controls from the current settings and volume, then lets the user change
 * them. Moving the volume slider changes the volume right away and plays a test sound. "OKButton"
 * copies the check boxes and slider into the "Preferences" table of "GlobalTable" and into the
 * settings. "CancelButton" and "Fechar" only put back the volume recorded when the dialog opened.
 * open must run first, since it records that volume and fills the controls.
 */
#include "app/shell/PrefsDlg.h"

#include "app/shell/ShellClass.h"
#include "framework/display/Volume.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/KeyCodes.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/ListScrolling.h"
#include "framework/ui/Perform.h"
#include "framework/ui/Slider.h"
#include "framework/ui/StaticText.h"

#include <string>

// Resolves the dialog property of that name and returns it only when it is a control. Otherwise it
// returns nil, so every caller checks isNil before performing on the result.
qelValue PrefsDlg::control(const char* name)
{
    qelValue value = qelResolve(getProperty(name));
    return qelControlOf(value) ? value : qelNil;
}

// Writes the number in decimal into "VolumeValue" (75 shows as "75"). Nothing happens when that
// property is not a StaticText control.
void PrefsDlg::showVolume(int32_t volume)
{
    qelValue label = control("VolumeValue");
    std::string text = std::to_string(volume);
    if (auto* staticText = dynamic_cast<StaticText*>(qelControlOf(label)))
        staticText->setText(qelStringValueN(text.data(), int32_t(text.size())), 1);
}

void PrefsDlg::open(const qelValue& data)
{
    qelMediaDialogObject::open(data);
    m_result = qelFalse;
    loadControls();
    draw();
    // Read after the controls are filled. Cancel puts this value back, so a reading taken here
    // reflects the volume before any slider move.
    m_openingVolume = qelGetVolume();
}

void PrefsDlg::loadControls()
{
    // A setting that is absent reads as 0, so its box shows unchecked.
    int32_t showIntro = qelGetBoolSetting("ShowIntro", 0);
    int32_t fullScreen = qelGetBoolSetting("ShowFullScreen", 0);
    int32_t soundEffects = qelGetBoolSetting("SoundEffects", 0);
    int32_t volume = qelGetVolume();
    auto select = [this](const char* name, int32_t on) {
        qelValue box = control(name);
        if (!box.isNil())
            qelPerform(box, "Select", qelMakeBoolean(on));
    };
    // The one "FullVideo" box shows "ShowFullScreen" alone, although store writes three keys from
    // it.
    select("FullVideo", fullScreen);
    select("SoundEffects", soundEffects);
    select("ShowIntro", showIntro);
    // A volume that cannot be read shows as silence.
    if (volume < 0)
        volume = 0;
    // The number is shown directly here because the slider's move hook is attached only below.
    qelValue slider = control("VolumeSlider");
    if (!slider.isNil())
        qelPerform(slider, "SetPos", qelMakeInt(volume));
    showVolume(volume);
    // The number follows the thumb while it is dragged; the volume itself changes at the release.
    // The slider is the dialog's own control, so it never outlives the dialog the call reaches.
    if (auto* thumb = dynamic_cast<Slider*>(qelControlOf(slider))) {
        thumb->onMove = [this, thumb] {
            qelValue position = thumb->perform(qelValue("GetPos"), qelNil);
            showVolume(position.isNil() ? 0 : qelIntValue(position));
        };
    }
}

void PrefsDlg::restoreVolume()
{
    // A volume that could not be read at opening is not "set back" to -1.
    if (m_openingVolume >= 0)
        qelSetVolume(m_openingVolume);
}

void PrefsDlg::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    qelValue name = object ? qelResolve(object->getProperty("Name")) : qelNil;
    // The volume was already set while the slider moved, so OK leaves it and only stores the
    // switches.
    if (name == "OKButton") {
        store();
        endDialog();
    } else if (name == "CancelButton" || name == "Fechar") {
        restoreVolume();
        endDialog();
    } else if (name == "VolumeSlider") {
        // A nil position counts as 0. The new level applies at once and the test sound plays at
        // it. restoreVolume on cancel undoes this.
        qelValue position = qelPerformAction(control, "GetPos");
        int32_t volume = position.isNil() ? 0 : qelIntValue(position);
        showVolume(volume);
        qelSetVolume(volume);
        playSound(getProperty("VolumeSound"), 0);
    } else {
        // Any other control goes to the base dialog's handling.
        qelDialogObject::handleControl(control);
    }
}

void PrefsDlg::store()
{
    // A missing box reads as false. The box's answer is turned into a plain boolean before it is
    // stored.
    auto selected = [this](const char* name) {
        qelValue box = control(name);
        return box.isNil() ? qelFalse : qelMakeBoolean(qelIsTrue(qelPerformAction(box, "IsSelected")));
    };
    qelValue showIntro = selected("ShowIntro");
    qelValue fullVideo = selected("FullVideo");
    qelValue soundEffects = selected("SoundEffects");
    qelValue slider = control("VolumeSlider");
    qelValue position = slider.isNil() ? qelNil : qelPerformAction(slider, "GetPos");
    // With no slider, or no position from it, the stored volume is 0.
    int32_t volume = position.isNil() ? 0 : qelIntValue(position);

    qelValue table = qelLoadResource("GlobalTable");
    qelValue prefs = qelTableOf(table) ? qelGet(table, qelValue("Preferences")) : qelNil;
    // The table is written only when "GlobalTable" holds a "Preferences" table. The settings below
    // are set either way, so this run applies the choices even without the table.
    if (qelTableOf(prefs)) {
        // "RolloverHelp" is always stored as true. No box in this dialog sets it.
        qelPut(prefs, qelValue("RolloverHelp"), qelTrue);
        qelPut(prefs, qelValue("ShowIntro"), showIntro);
        qelPut(prefs, qelValue("FullScreenVideo"), fullVideo);
        qelPut(prefs, qelValue("ShowFullScreen"), fullVideo);
        qelPut(prefs, qelValue("MaximizeWindow"), fullVideo);
        qelPut(prefs, qelValue("SoundEffects"), soundEffects);
        qelPut(prefs, qelValue("Volume"), qelMakeInt(volume));
    }
    // Unlike the table, the settings get no "Volume": the volume itself is already in force.
    qelSetPreference("RolloverHelp", qelTrue);
    qelSetPreference("ShowIntro", showIntro);
    qelSetPreference("FullScreenVideo", fullVideo);
    qelSetPreference("ShowFullScreen", fullVideo);
    qelSetPreference("MaximizeWindow", fullVideo);
    qelSetPreference("SoundEffects", soundEffects);
}

QEL_REGISTER_CLASS(PrefsDlg, velarimClasses(), 29);
