// The almanac's registrations and class set: every registered name makes a form of its class.

#include "app/shell/Registrations.h"
#include "app/shell/SectionPages.h"
#include "app/VelarimApp.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/MakerHooks.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Object.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/StringObject.h"
#include "framework/ui/FormLayer.h"
#include "framework/ui/FormObject.h"
#include "framework/ui/MediaDialogObject.h"
#include "framework/ui/MediaFormObject.h"
#include "framework/ui/Navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

std::string lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The table comes from the content's list of screens; these are the rules its rows keep, so that
// a slip in that list shows here rather than as a screen that never opens.
TEST(Registrations, TheTableKeepsTheRulesOfItsRows)
{
    std::set<std::string> names;
    std::set<std::string> files;
    for (std::size_t i = 0; i < velarimRegistrations.size(); ++i) {
        const VelarimRegistration& row = velarimRegistrations[i];
        std::string name = row.name;
        std::string className = row.className;
        // Names are unique, and so are files as the disk matches them (without regard to case).
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_TRUE(files.insert(lower(row.file)).second) << row.file;
        // A form whose name is not its class's carries its own name.
        if (name != className) {
            EXPECT_TRUE(row.named) << name;
        }
        // The infographic pages and maps are their files' names; the quiz pages "JogoN" are
        // "JogoNN".
        if (className == "InfosForm") {
            EXPECT_EQ(lower(row.file), name);
        }
        if (className == "JogoForm") {
            char file[8];
            std::snprintf(file, sizeof file, "Jogo%02d", std::stoi(name.substr(4)));
            EXPECT_EQ(row.file, std::string(file));
        }
        // The agenda's rows come first, so that the agenda alone registers exactly them.
        bool agenda = className.starts_with("Agen") || className.starts_with("AgCalendario")
            || className.starts_with("PopUpMenu");
        EXPECT_EQ(agenda, i < velarimAgendaRegistrationCount) << name;
    }
    // The pop-up menus open under their names as the menus' descriptions ask.
    for (const char* menu : { "PopUpMenu", "PopUpMenu1" }) {
        auto row = std::find_if(velarimRegistrations.begin(), velarimRegistrations.end(),
            [menu](const VelarimRegistration& r) { return std::string(r.name) == menu; });
        ASSERT_NE(row, velarimRegistrations.end()) << menu;
        EXPECT_TRUE(row->named) << menu;
    }
}

TEST(Registrations, EveryRegisteredNameMakesAFormOfItsClass)
{
    qelInstallFormLayer();
    {
        VelarimApp app(qelNil);
        velarimRegister(0, velarimRegistrations.size());
        for (const VelarimRegistration& row : velarimRegistrations) {
            qelFormObject* form = qelFormOf(qelGet(app.globals, qelValue(row.name)));
            ASSERT_NE(form, nullptr) << row.name;
            EXPECT_STREQ(form->className(), row.className) << row.name;
            // The form opens under its registered name when it has one of its own.
            qelValue name = form->getProperty("Name");
            if (row.named) {
                EXPECT_EQ(std::string(qelCString(name)), row.name);
            }
        }
    }
    qelResetMakers();
    qelResetServices();
}

TEST(ClassSet, EachPrototypeMakesInstancesOfItsOwnClassAndHelpContext)
{
    VelarimApp app(qelNil);
    struct Case {
        const char* className;
        int32_t helpContext;
    };
    // The classes' own help topics, which F1 uses where the disk gives a screen no "HelpContext":
    // the section screens the help's index; the preferences and the base's structure dialog
    // their own pages; the rest the framework's first page.
    for (Case c : { Case { "MainForm", -1 }, Case { "AgenMesForm", -1 }, Case { "BuscaDialog", -1 },
             Case { "PrefsDlg", 17 }, Case { "BDMCDialog", 32 }, Case { "InfosForm", 0 }, Case { "QuitDlg", 0 },
             Case { "ListasDlg", 0 },
             Case { "PopUpMenu1", 0 } }) {
        qelNamedObject* prototype = qelClassPrototype(qelValue(c.className));
        ASSERT_NE(prototype, nullptr) << c.className;
        qelValue data = qelTable(4, 100, 75);
        qelPut(data, qelValue("Class"), qelValue(c.className));
        qelValue instance = qelMakeObjectValue(QEL_FORM_TYPE, prototype->newInstance(data));
        qelFormObject* form = qelFormOf(instance);
        ASSERT_NE(form, nullptr) << c.className;
        EXPECT_STREQ(form->className(), c.className);
        // The data is the instance's property table.
        EXPECT_EQ(std::string(qelCString(form->getProperty("Class"))), c.className);
        int32_t context = 0;
        if (auto* screen = dynamic_cast<qelMediaFormObject*>(form))
            context = screen->helpContext();
        else if (auto* dialog = dynamic_cast<qelMediaDialogObject*>(form))
            context = dialog->helpContext();
        EXPECT_EQ(context, c.helpContext) << c.className;
    }
}

// The application reports a screen name that no form answers instead of ending.
TEST(ClassSet, TheApplicationReportsAnUnknownScreenInsteadOfEnding)
{
    qelUnknownFormHandler before = qelSetUnknownFormHandler(nullptr);
    {
        VelarimApp app(qelNil);
        EXPECT_EQ(qelSetUnknownFormHandler(before), &velarimReportUnknownScreen);
    }
}

TEST(ClassSet, TheAlmanacsListControlsAreRegisteredAsThemselves)
{
    VelarimApp app(qelNil);
    for (const char* name :
        { "VLListBox", "TabbedListBox", "MultiTypeListBox", "VLComboBox", "PQListBox", "PQMultiListBox" }) {
        qelNamedObject* prototype = qelClassPrototype(qelValue(name));
        ASSERT_NE(prototype, nullptr) << name;
        EXPECT_STREQ(prototype->className(), name);
    }
}

} // namespace
