// The one way an in-place editor ends: a press elsewhere keeps the text and then reaches what it
// pressed, Enter keeps it, Tab keeps it and goes on from the list edited, Escape alone drops it,
// and with no editor open presses and keys go where they would. Input comes from a headless
// script, through the form as the program's screens receive it.

#include "UiFixture.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Factories.h"
#include "framework/ui/FormObject.h"
#include "framework/ui/InPlaceEditing.h"
#include "framework/ui/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A screen with a list (10, 10, 100, 100), an editor laid over its first row (10, 10, 100, 20)
// and a button beside them (200, 10, 40, 40). It writes down how the edit ended, the controls it
// handled and the keys that went on to the form's handling, with the control active then.
class EditingForm : public qelFormObject, public qelInPlaceEditing {
public:
    EditingForm()
        : qelFormObject(qelNil)
    {
        list = qelMakeControl(UiFixture::read("(table (\"Name\" \"lista\") (\"Hot Spot\" (rect 10 10 100 100)))"));
        editor = qelControlValue(new TextField(UiFixture::read("(table (\"Name\" \"campo\") (\"Hot Spot\" (rect 10 10 100 20)))")));
        button = qelMakeControl(UiFixture::read("(table (\"Name\" \"botao\") (\"Hot Spot\" (rect 200 10 40 40)))"));
        // The editor first: where it lies over the list, the press is its own.
        controls = qelListOf({ editor, list, button });
    }

    void open()
    {
        editing = true;
        setActiveControl(editor, 1);
    }

    qelValue currentEditor() override { return editing ? editor : qelNil; }
    void endEdit(bool keep) override
    {
        steps.push_back(keep ? "kept" : "dropped");
        editing = false;
        setActiveControl(editor, 0);
    }
    qelValue keysAfterEdit(int32_t) override { return list; }

    void mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks) override
    {
        editorPress(*this, x, y);
        qelFormObject::mouseDown(x, y, modifiers, clicks);
    }
    void key(int32_t code, int32_t modifiers) override
    {
        if (editorKey(*this, code))
            return;
        qelControlObject* active = qelControlOf(activeControl);
        steps.push_back(std::string("key at ") + (active ? qelCString(active->getProperty("Name")) : "none"));
        qelFormObject::key(code, modifiers);
    }
    void handleControl(const qelValue& control) override
    {
        steps.push_back(qelCString(qelControlOf(control)->getProperty("Name")));
    }

    qelValue list;
    qelValue editor;
    qelValue button;
    bool editing = false;
    std::vector<std::string> steps;
};

} // namespace

TEST(InPlaceEditing, APressElsewhereKeepsTheTextAndGoesOnEscapeAloneDropsIt)
{
    struct Case {
        const char* script;
        bool open; // an editor is open when the script starts
        std::vector<std::string> steps;
        bool stillEditing;
    } cases[] = {
        // A press on the button keeps the text, then the button is pressed.
        { "click 220 20\n", true, { "kept", "botao" }, false },
        // A press on another row of the list edited keeps the text, then reaches the list.
        { "click 50 80\n", true, { "kept", "lista" }, false },
        // A press on nothing at all still keeps the text.
        { "click 400 300\n", true, { "kept" }, false },
        // A press inside the editor is the editor's: the edit goes on.
        { "click 30 15\n", true, {}, true },
        // Enter keeps, Escape drops: both are used up.
        { "key Enter\n", true, { "kept" }, false },
        { "key Escape\n", true, { "dropped" }, false },
        // Tab keeps the text and goes on from the list edited.
        { "key Tab\n", true, { "kept", "key at lista" }, false },
        // Any other key goes to the editor: the edit goes on.
        { "key Down\n", true, { "key at campo" }, true },
        // No editor open: presses and keys go where they would.
        { "click 220 20\n", false, { "botao" }, false },
        { "key Escape\n", false, { "key at none" }, false },
        { "key Enter\n", false, { "key at none" }, false },
    };
    for (const Case& c : cases) {
        UiFixture ui(c.script);
        auto* form = new EditingForm();
        qelValue keep = qelFormValue(form);
        qelSetActiveForm(keep);
        form->drawControls();
        if (c.open)
            form->open();
        ui.runScript();
        EXPECT_EQ(form->steps, c.steps) << c.script;
        EXPECT_EQ(form->editing, c.stillEditing) << c.script;
    }
}

TEST(InPlaceEditing, AKeyThatEndsTheEditGivesTheKeysToTheListEdited)
{
    for (const char* script : { "key Enter\n", "key Escape\n" }) {
        UiFixture ui(script);
        auto* form = new EditingForm();
        qelValue keep = qelFormValue(form);
        qelSetActiveForm(keep);
        form->open();
        ui.runScript();
        EXPECT_TRUE(form->activeControl == form->list) << script;
    }
}
