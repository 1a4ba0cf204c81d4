#pragma once

// What the text page (VLTextForm, a menu-bar screen) and the text dialog (VLTextDialog) do alike
// over their different bases: a click on hot text follows its link, the buttons "Copiar" and
// "Imprimir" copy and print the page, "VideoControl" stops the medium, and while a medium plays
// the next key or press only stops it, after which keys scroll "Texto". Each page says which
// link types open the media page, how it goes to a form, and which media it plays.

#include "app/shell/TextPage.h"
#include "framework/runtime/Value.h"

#include <cstdint>

template <class Base>
class TextPageBase : public Base {
public:
    explicit TextPageBase(const qelValue& data)
        : Base(data)
    {
    }

    void handleControl(const qelValue& control) override;
    void mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks) override;
    void key(int32_t code, int32_t modifiers) override;

    virtual void print() = 0;
    virtual void copyText(const qelValue& title, const qelValue& text) = 0;
    // Opens the form of a "Form;target" link (see textpage::linkForm); a form that is not
    // registered opens nothing but the unknown-action box.
    virtual void openLink(const qelValue& link);
    virtual void openSearchDialog(const qelValue& name);
    // Plays the sound named by a link from the media folder's "Sounds" folder.
    using Base::playSound;
    virtual void playSound(const qelValue& name);

protected:
    // A hot-text link of the page: the action its type names.
    void followLink(const qelValue& context);
    // The page's part in the link routines: its navigation and its sounds.
    textpage::LinkActions linkActions();

    // The link types that open the media page, whatever their target (nul-terminated).
    virtual const char* const* linkMediaTypes() const = 0;
    // Goes to a form a link opens.
    virtual void goToLinkedForm(const qelValue& form, const qelValue& data) = 0;
    // Whether the page marks a medium playing, and stopping it (one medium a call).
    virtual bool pageMediaActive() const = 0;
    virtual void stopPageMedium() = 0;
    // A press on hot text where no link is; nothing by default.
    virtual void unlinkedClick(const qelValue& control) { }
};
