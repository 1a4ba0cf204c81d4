// Forms and controls made from their tables: factories and registrations, property lookup,
// hit-testing, activation, opening and closing, and actions.

#include "UiFixture.h"

#include "framework/display/Geometry.h"
#include "framework/display/Region.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/ValuePrinter.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Factories.h"
#include "framework/ui/FormObject.h"
#include "framework/ui/Navigation.h"
#include "framework/ui/Perform.h"
#include "platform/gfx/Bmp.h"
#include "platform/sys/ProcessId.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A form made current and opened, as navigation does.
qelFormObject* openForm(const qelValue& form)
{
    // The form becomes current before it opens, so code run by open, and later calls such as a
    // control's setFormTracking, see this form as the current one.
    qelSetActiveForm(form);
    qelFormOf(form)->open(qelNil);
    return qelFormOf(form);
}

// Callers check for nil before using this, because controlAt gives nil where no control is hit.
const char* nameOf(const qelValue& control)
{
    return qelCString(qelGet(control, "Name"));
}

} // namespace

TEST(Factories, ClassesComeFromTheRegistryAndTablesAreShared)
{
    UiFixture ui;
    // A registered class named by a table: its own object, over that very table.
    qelValue table = UiFixture::read("(table (\"Class\" \"TextCombo\") (\"Name\" \"campo\"))");
    // The control is built over the table itself, not over a copy, so the "Hidden" put through the
    // control shows up in the table read below.
    qelValue control = qelMakeControl(table);
    ASSERT_EQ(control.type(), QEL_CONTROL_TYPE);
    EXPECT_STREQ(qelControlOf(control)->className(), "TextCombo");
    qelPut(control, "Hidden", qelTrue);
    EXPECT_TRUE(qelTableOf(table)->get("Hidden") == qelTrue);

    // Every class built here is registered and makes instances; an instance's end leaves the
    // prototype in place.
    for (const char* name :
        { "Button", "HotSpot", "Bitmap", "TextField", "TextCombo", "Group", "RadioGroup", "Scroller", "VideoView",
            "PhotoView" }) {
        // Each name must map to a prototype that is a control object, and each made instance must
        // report that same class name.
        qelNamedObject* prototype = qelClassPrototype(qelStringValue(name));
        ASSERT_TRUE(dynamic_cast<qelControlObject*>(prototype)) << name;
        {
            // The instance lives only in this block, so when it is checked after the block, the
            // prototype still reports its own class name after the instance's value is gone.
            qelValue made
                = qelMakeControl(UiFixture::read((std::string("(table (\"Class\" \"") + name + "\"))").c_str()));
            EXPECT_STREQ(qelControlOf(made)->className(), name);
        }
        EXPECT_STREQ(prototype->className(), name);
    }

    // An unregistered class gives a plain control; a form table without a registered class a
    // plain form named by its "Name", else by its class name.
    EXPECT_STREQ(qelControlOf(qelMakeControl(UiFixture::read("(table (\"Class\" \"Nothing\"))")))->className(),
        "qelControlObject");
    // "Nothing" is not registered, so this gives a plain form, and it takes its name from the
    // table's "Name".
    qelValue named = qelMakeFormFromData(UiFixture::read("(table (\"Class\" \"Nothing\") (\"Name\" \"Inicio\"))"));
    EXPECT_TRUE(qelFormOf(named)->name == "Inicio");
    // With an empty table there is no "Name", so the form falls back to the class name it was made
    // with.
    qelValue unnamed = qelMakeForm("qelFormObject", qelTable(1, 100, 75), qelNil);
    EXPECT_TRUE(qelFormOf(unnamed)->name == "qelFormObject");
    // None of the fallbacks above counts as an error.
    EXPECT_TRUE(recordedErrors().empty());

    // Control data without a class is an error that names the data.
    qelMakeControl(UiFixture::read("(table (\"Name\" \"x\"))"));
    // Exactly one error is recorded, and rfind at position 0 returning 0 means the message starts
    // with the fixed text, followed by the printed data.
    ASSERT_EQ(recordedErrors().size(), 1u);
    EXPECT_EQ(recordedErrors()[0].rfind("Control data must have a 'Class' property:\n(table", 0), 0u);
}

TEST(Factories, ARegistryEntryThatIsAReferenceIsFollowed)
{
    UiFixture ui;
    // "Botao" is a reference to the global "ButtonPrototype", which holds the registry's "Button"
    // entry, so making a "Botao" follows the reference and yields a Button.
    qelValue classes = qelLoadResource("Classes");
    qelTableOf(classes)->put("Botao", qelMakeReference("ButtonPrototype"));
    ui.environment->setGlobal("ButtonPrototype", qelTableOf(classes)->get("Button"));
    qelValue control = qelMakeControl(UiFixture::read("(table (\"Class\" \"Botao\"))"));
    EXPECT_STREQ(qelControlOf(control)->className(), "Button");
}

TEST(Factories, WithoutAnEnvironmentEveryTableIsPlain)
{
    // There is no UiFixture here, hence no environment: the registered class "Button" still comes
    // out as a plain qelControlObject.
    qelInstallFormLayer();
    qelValue control = qelMakeControl(UiFixture::read("(table (\"Class\" \"Button\"))"));
    EXPECT_STREQ(qelControlOf(control)->className(), "qelControlObject");
    // The text notation makes real forms and controls, and they print back as they were read.
    qelValue form = UiFixture::read("(form (\"Class\" \"X\"))");
    ASSERT_TRUE(qelFormOf(form));
    EXPECT_STREQ(qelCString(qelPrintValue(form, 1)), "(form (\"Class\" \"X\"))");
    EXPECT_STREQ(qelCString(qelPrintValue(control, 1)), "(control (\"Class\" \"Button\"))");
    // Makers and services are reset, so later tests do not inherit this form layer.
    qelResetMakers();
    qelResetServices();
}

TEST(Controls, StateComesFromProperties)
{
    UiFixture ui;
    // Hidden also counts as not enabled, even with "Disabled" false. The string "yes" disables,
    // while 1.0 does not. canActivate follows enabled in every case.
    struct Case {
        const char* table;
        int visible;
        int enabled;
    } cases[] = {
        { "(table (\"Class\" \"HotSpot\"))", 1, 1 },
        { "(table (\"Class\" \"HotSpot\") (\"Hidden\" true) (\"Disabled\" false))", 0, 0 },
        { "(table (\"Class\" \"HotSpot\") (\"Disabled\" \"yes\"))", 1, 0 },
        { "(table (\"Class\" \"HotSpot\") (\"Disabled\" 1.0))", 1, 1 },
    };
    for (const Case& c : cases) {
        qelValue value = qelMakeControl(UiFixture::read(c.table));
        qelControlObject* control = qelControlOf(value);
        EXPECT_EQ(control->isVisible(), c.visible) << c.table;
        EXPECT_EQ(control->isEnabled(), c.enabled) << c.table;
        EXPECT_EQ(control->canActivate(), c.enabled) << c.table;
    }

    // The unregistered class "none" gives a plain control: its hot spot width is 0, Key answers
    // false, and help is nil even though "Help" is set. Activate still sets "Active".
    qelValue plain = qelMakeControl(UiFixture::read("(table (\"Class\" \"none\") (\"Help\" \"ajuda\"))"));
    EXPECT_EQ(qelControlOf(plain)->hotSpotWidth(), 0);
    EXPECT_TRUE(qelPerform(plain, "Key", qelListOf({ 13, 0 })) == qelFalse);
    EXPECT_TRUE(qelPerform(plain, "getHelpString", qelNil).isNil());
    qelPerformAction(plain, "Activate");
    EXPECT_TRUE(qelGet(plain, "Active") == qelTrue);

    // The rect 10 20 30 40 gives a left of 10 and a width of 30. Help is given only while the spot
    // is visible.
    qelValue spot = qelMakeControl(
        UiFixture::read("(table (\"Class\" \"HotSpot\") (\"Help\" \"ajuda\") (\"Hot Spot\" (rect 10 20 30 40)))"));
    EXPECT_TRUE(qelPerformAction(spot, "getHelpString") == "ajuda");
    EXPECT_EQ(qelLeft(spot), 10);
    EXPECT_EQ(qelWidth(spot), 30);
    qelPut(spot, "Hidden", qelTrue);
    EXPECT_TRUE(qelPerformAction(spot, "getHelpString").isNil());
    // Not the current form's active control: the tracking flag is left alone.
    EXPECT_EQ(qelControlOf(spot)->setFormTracking(1), 0);
}

TEST(Forms, PropertiesThenResources)
{
    UiFixture ui;
    // The form's own "Cor" 1 shadows the resource's 2, while "Fundo" is found only in the
    // resources.
    qelValue form = UiFixture::read("(form (\"Class\" \"qelFormObject\") (\"Name\" \"A\") (\"Cor\" 1)"
                                    " (\"Resource Table\" (table (\"Cor\" 2) (\"Fundo\" 3))))");
    qelFormObject* object = openForm(form);
    EXPECT_TRUE(qelGet(form, "Cor") == 1);
    EXPECT_TRUE(qelGet(form, "Fundo") == 3);
    EXPECT_TRUE(qelGet(form, "Nada").isNil());
    EXPECT_TRUE(qelContainsKey(form, "Fundo"));
    // A put stores the value on the form, so the resource table keeps its 3.
    qelPut(form, "Fundo", 4);
    EXPECT_TRUE(qelGet(form, "Fundo") == 4);
    EXPECT_TRUE(qelTableOf(object->resources)->get("Fundo") == 3);
    EXPECT_TRUE(qelGet(form, "LoadedResourceTable") == object->resources);

    // Without "Origin X" and a background picture: at 0, the media area's size.
    EXPECT_EQ(object->originX, 0);
    EXPECT_EQ(object->width, 640);
    EXPECT_EQ(object->height, 480);

    EXPECT_TRUE(qelPerformAction(form, "Refresh").isNil());
    EXPECT_TRUE(qelPerformAction(form, "DrawControls").isNil());
    // Both a nil and a plain table are the wrong kind of target, so each call records the same
    // bad-type error, giving two.
    qelPerformAction(qelNil, "Draw");
    qelPerform(qelTable(1, 100, 75), "Draw", qelNil);
    EXPECT_EQ(recordedErrors(),
        (std::vector<std::string>(2, "Bad type for argument 1 of qelPerform(frmOrCtrl,action,data).")));
    // Closing drops the resources, and "LoadedResourceTable" goes with them.
    object->close();
    EXPECT_TRUE(object->resources.isNil());
    EXPECT_FALSE(qelContainsKey(form, "LoadedResourceTable"));
}

// A 24-bit picture of one colour, as a BMP file.
void writePicture(const std::filesystem::path& path, int width, int height, uint8_t red)
{
    platform::gfx::Dib dib = platform::gfx::Dib::create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dib.row(y)[3 * x + 2] = red;
    std::vector<uint8_t> bytes = platform::gfx::encodeBmp(dib);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(Forms, TheBackgroundIsDecodedOncePerVisitAndFollowsItsName)
{
    namespace fs = std::filesystem;
    // The process id keeps the directory apart from other test processes running at the same time.
    fs::path media = fs::temp_directory_path() / ("qel-form-background-" + std::to_string(platform::processId()));
    fs::create_directories(media);
    writePicture(media / "a.bmp", 64, 48, 0x80);
    writePicture(media / "b.bmp", 32, 24, 0x40);
    {
        UiFixture ui;
        ui.environment->setSetting("MediaPath", media.string().c_str());
        qelValue form = UiFixture::read("(form (\"Class\" \"qelFormObject\") (\"Name\" \"A\")"
                                        " (\"Resource Table\" (table (\"Background Image\" \"a.bmp\"))))");
        qelFormObject* object = openForm(form);
        EXPECT_EQ(object->width, 64);
        // Open took the picture; draw shows the same one, without reading the file again.
        qelValue opened = object->backgroundImage();
        // The file is gone before draw, so a picture that still matches the one taken at open
        // proves draw did not read the file again.
        fs::remove(media / "a.bmp");
        object->draw();
        EXPECT_EQ(object->backgroundImage().object(), opened.object());
        EXPECT_EQ(ui.pixel(10, 10), 0x800000u);

        // A screen that names another picture shows it.
        object->setProperty("Background Image", "b.bmp");
        EXPECT_EQ(qelWidth(object->backgroundImage()), 32);

        // Closing lets the picture go: the next visit reads the file again.
        object->close();
        qelPut(form, "Background Image", "a.bmp");
        EXPECT_TRUE(object->backgroundImage().isNil()) << "a.bmp is gone";
    }
    fs::remove_all(media);
}

TEST(Forms, TheEarlierControlWinsWhereControlsOverlap)
{
    UiFixture ui;
    qelValue form = UiFixture::read(R"((form ("Class" "qelFormObject") ("Origin X" 100) ("Origin Y" 50)
        ("Resource Table" (table ("Control List" (list
            (control ("Class" "HotSpot") ("Name" "escondido") ("Hidden" true) ("Hot Spot" (rect 0 0 50 50)))
            (control ("Class" "HotSpot") ("Name" "primeiro") ("Hot Spot" (rect 0 0 50 50)))
            (control ("Class" "HotSpot") ("Name" "segundo") ("Hot Spot" (rect 25 25 50 50)) ("Auto Activate" true))
            (control ("Class" "HotSpot") ("Name" "terceiro") ("Disabled" true) ("Hot Spot" (rect 60 0 20 20)))
            (control ("Class" "HotSpot") ("Name" "quarto") ("Hot Spot" (rect 80 0 20 20)) ("Auto Activate" 1))))))))");
    qelFormObject* object = openForm(form);
    // The form origin is (100, 50), so (130, 80) is (30, 30) inside it. The hidden control is
    // skipped there, and the earlier "primeiro" wins over "segundo".
    EXPECT_STREQ(nameOf(object->controlAt(130, 80)), "primeiro");
    EXPECT_STREQ(nameOf(object->controlAt(160, 110)), "segundo");
    // (65, 5) lies in the disabled "terceiro", which hit-testing passes over. (30, 30) lies left
    // of the form.
    EXPECT_TRUE(object->controlAt(165, 55).isNil());
    EXPECT_STREQ(nameOf(object->controlAt(185, 55)), "quarto");
    EXPECT_TRUE(object->controlAt(30, 30).isNil());
    // Only the boolean true gives the focus at creation; open activates the control.
    EXPECT_STREQ(nameOf(object->activeControl), "segundo");
    EXPECT_TRUE(qelGet(object->activeControl, "Active") == qelTrue);
    EXPECT_STREQ(nameOf(object->findControl("Name", "quarto")), "quarto");

    // A disabled control loses the focus; the focus cannot go to it.
    object->setControlEnabled(object->activeControl, 0);
    EXPECT_TRUE(object->activeControl.isNil());
    object->setActiveControl(object->findControl("Name", "terceiro"), 1);
    EXPECT_TRUE(object->activeControl.isNil());

    // While a control tracks, a press anywhere goes to the active control.
    qelValue fourth = object->findControl("Name", "quarto");
    object->setActiveControl(fourth, 1);
    // While the form tracks, mouse moves set no rollover control. Once tracking is cleared, the
    // same move finds "primeiro".
    object->setTracking(1);
    EXPECT_EQ(qelControlOf(fourth)->setFormTracking(1), 1);
    object->mouseMove(130, 80, 0);
    EXPECT_TRUE(object->rolloverControl.isNil());
    object->setTracking(0);
    object->mouseMove(130, 80, 0);
    EXPECT_STREQ(nameOf(object->rolloverControl), "primeiro");
}

TEST(Forms, RetainedResourcesKeepTheControlsAcrossClosing)
{
    UiFixture ui;
    const char* text = R"((form ("Class" "qelFormObject") ("Retain Resources" true)
        ("Resource Table" (table ("Control List" (list (control ("Class" "HotSpot") ("Name" "a"))))))))";
    qelValue form = UiFixture::read(text);
    qelFormObject* object = openForm(form);
    // With "Retain Resources" true, closing keeps the control objects: the reopened form holds the
    // same control, with its "Marca" still set.
    qelValue first = qelListObjectOf(object->controls)->elementAt(0);
    qelPut(first, "Marca", 7);
    object->close();
    openForm(form);
    EXPECT_TRUE(qelListObjectOf(object->controls)->elementAt(0) == first);
    EXPECT_TRUE(qelGet(first, "Marca") == 7);

    // Once retention is off, close drops the controls, and open rebuilds them from the resources.
    qelPut(form, "Retain Resources", qelFalse);
    object->close();
    EXPECT_TRUE(object->controls.isNil());
    openForm(form);
    EXPECT_FALSE(object->controls.isNil());
}
