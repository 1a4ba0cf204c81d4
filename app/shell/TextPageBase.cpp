#include "app/shell/TextPageBase.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/Resource.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/MediaDialogObject.h"
#include "framework/ui/Perform.h"
#include "app/shell/BarraMenuForm.h"

template <class Base>
void TextPageBase<Base>::handleControl(const qelValue& control)
{
    qelValue self = qelFormValue(this);
    qelControlObject* object = qelControlOf(control);
    if (object && object->hasProperty("HyperLink")) {
        qelValue context = qelPerform(control, "GetContext", qelNil);
        // No link under the click (or a value that is no link) is the page's to decide.
        if (context.isString())
            followLink(context);
        else
            unlinkedClick(control);
        return;
    }
    qelValue name = object ? object->getProperty("Name") : qelNil;
    // The page's buttons, for pages that leave them to the base: the page's text, under its
    // "Title" when it has one.
    if (name == "Copiar") {
        qelControlObject* texto = qelControlOf(qelResolve(this->getProperty("Texto")));
        if (texto)
            copyText(this->getProperty("Title"), texto->getProperty("Text"));
        return;
    }
    if (name == "Imprimir") {
        print();
        return;
    }
    if (name == "VideoControl") {
        stopPageMedium();
        return;
    }
    Base::handleControl(control);
}

template <class Base>
void TextPageBase<Base>::mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks)
{
    if (pageMediaActive()) {
        stopPageMedium();
        return;
    }
    Base::mouseDown(x, y, modifiers, clicks);
}

template <class Base>
void TextPageBase<Base>::key(int32_t code, int32_t modifiers)
{
    qelValue self = qelFormValue(this);
    Base::key(code, modifiers);
    if (pageMediaActive()) {
        stopPageMedium();
        return;
    }
    textpage::scrollText(*this, code);
}

template <class Base>
void TextPageBase<Base>::openLink(const qelValue& link)
{
    qelValue self = qelFormValue(this);
    textpage::openLink(link, linkActions());
}

template <class Base>
void TextPageBase<Base>::openSearchDialog(const qelValue& name)
{
    textpage::openSearchDialog(name);
}

template <class Base>
void TextPageBase<Base>::playSound(const qelValue& name)
{
    qelValue path = textpage::linkSoundPath(name);
    if (!path.isNil())
        playSound(path, 0);
}

template <class Base>
void TextPageBase<Base>::followLink(const qelValue& context)
{
    textpage::followLink(context, linkMediaTypes(), linkActions());
}

template <class Base>
textpage::LinkActions TextPageBase<Base>::linkActions()
{
    return { [this](const qelValue& form, const qelValue& data) { goToLinkedForm(form, data); },
        [this](const qelValue& name) { playSound(name); } };
}

// The two pages: a menu-bar screen and a media dialog.
template class TextPageBase<BarraMenuForm>;
template class TextPageBase<qelMediaDialogObject>;
