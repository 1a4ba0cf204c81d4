#pragma once

// The base of the almanac's dialogs that show rich text ("Texto") with links: the caption box,
// the entry link box and the registration form. Its links act as the text page's (VLTextForm)
// with these differences: every picture, map and table link opens the media page, an
// infographic opens only when "ValidInfos" lists it, and there is no atlas fallback. It may hold
// a "VideoControl", stopped by the next key, press or end notice while it is marked active.
// "Copiar" and "Imprimir" copy and print its text as on a text page.
//
// A link that opens a screen ends the dialog: its result is then {"Jump": true, "Form", "Data"},
// and the screen that ran it goes there (BarraMenuForm::runLinkDialog). Going from inside the
// modal run would leave the run waiting under the new screen, and record the dialog, not the
// screen under it, as the place to come back to.

#include "app/shell/ShellClass.h"
#include "app/shell/TextPageBase.h"
#include "framework/ui/MediaDialogObject.h"

class VLTextDialog : public TextPageBase<qelMediaDialogObject> {
    VELARIM_CLASS(VLTextDialog, TextPageBase<qelMediaDialogObject>)
public:
    void open(const qelValue& data) override;
    void mediaNotify(const qelValue& media, const qelValue& message) override;
    // The link's jump when a link ended the dialog, else the base's result.
    qelValue result() override;

    // Prints "Texto" with the "PrintAttributes"' "TextFont", else Arial 9.
    void print() override;
    // As the text page's, without the drop-cap letter.
    void copyText(const qelValue& title, const qelValue& text) override;
    virtual void stopVideo();

    int32_t videoActive() const { return m_videoActive; }
    void setVideoActive(int32_t active) { m_videoActive = active; }

protected:
    const char* const* linkMediaTypes() const override;
    // Keeps the link's form and data as the result and ends the dialog.
    void goToLinkedForm(const qelValue& form, const qelValue& data) override;
    bool pageMediaActive() const override { return m_videoActive != 0; }
    void stopPageMedium() override { stopVideo(); }
    // Hot text with no link under the press is the dialog's like any control.
    void unlinkedClick(const qelValue& control) override { qelDialogObject::handleControl(control); }

    int32_t m_videoActive = 0;
    // The jump a link asked for, nil until one did.
    qelValue m_jump;
};
