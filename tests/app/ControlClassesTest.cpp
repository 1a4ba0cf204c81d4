// The framework's control classes and the almanac's classes register themselves where they are
// defined; once the program's libraries are linked, every class that content can name is in its
// list, in the order the environments register their prototypes, and each framework class is
// made as a real control of that class: none is left without its behaviour.

#include "app/Startup.h"
#include "app/VelarimApp.h"
#include "app/shell/ShellClass.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/ClassList.h"
#include "framework/ui/ControlObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The names of a list's classes, by place; a place held twice (which would leave the order to
// the linker) is reported.
std::vector<std::string> namesByPlace(const qelClassList& list)
{
    std::vector<std::string> names;
    const qelClassList::Entry* previous = nullptr;
    for (const qelClassList::Entry& entry : list.entries()) {
        if (previous) {
            EXPECT_LT(previous->place, entry.place) << previous->name << " and " << entry.name << " share a place";
        }
        names.push_back(entry.name);
        previous = &entry;
    }
    return names;
}

} // namespace

TEST(ControlClasses, TheFrameworkListHoldsEveryControlClassInTheRegistrationOrder)
{
    const std::vector<std::string> order = { "Bitmap", "Button", "CheckBox", "RadioButton", "RadioGroup", "ComboBox",
        "ComboEdit", "TextCombo", "ListBox", "MultiListBox", "Slider", "Scroller", "StaticText", "Table", "TextField",
        "Menu", "PhotoView", "TextView", "HotSpot", "VideoView", "Group" };
    EXPECT_EQ(namesByPlace(qelFrameworkControlClasses()), order);
}

TEST(ControlClasses, EachFrameworkClassIsARealControlOnceTheLayersAreInstalled)
{
    velarimInstallServices();
    for (const qelClassList::Entry& entry : qelFrameworkControlClasses().entries()) {
        std::unique_ptr<qelNamedObject> prototype(qelFrameworkControlClasses().makePrototype(entry.name));
        ASSERT_NE(prototype, nullptr) << entry.name;
        EXPECT_STREQ(prototype->className(), entry.name);
        EXPECT_NE(dynamic_cast<qelControlObject*>(prototype.get()), nullptr) << entry.name << " is not a control";
    }
}

TEST(ControlClasses, TheAlmanacsListHoldsEveryClassInTheRegistrationOrder)
{
    const std::vector<std::string> order = { "VerbHForm", "AtlasHForm", "JMidiaHForm", "BDadosHForm", "LinhaTempoForm",
        "CurioHForm", "MainForm", "AgenDiaForm", "AgenMesForm", "AgenSemanaForm", "RetrospectivaHF", "IntroForm",
        "VerbeteForm", "MidiasForm", "BDadosForm", "AtlasForm", "RetroForm", "JogoForm", "CreditsForm", "BDHFDialog",
        "BDRBDialog", "CurioHFDialog", "MidiaHFDialog", "BDMCDialog", "ListasDlg", "CaptionDialog", "QuitDlg",
        "HistoryDlg", "PrefsDlg", "AgCalendarioDialog", "SobreDlg", "RegistroDialog", "JogoNivelDlg", "JogoScoreDlg",
        "JogoEntrarDlg", "JogoSairDlg", "JogoRegrasDlg", "JogoQuestionDlg", "VerbLink", "BuscaDialog", "VBCRDialog",
        "VBDialogHF", "NomeRoteiroDlg", "InfosForm", "MessagesDialog", "ContinentesDlg", "MenuDialog", "DisplayMenu",
        "PopUpMenu", "PopUpMenu1", "VLListBox", "VLComboBox", "PQListBox", "TabbedListBox", "MultiTypeListBox",
        "PQMultiListBox" };
    EXPECT_EQ(namesByPlace(velarimClasses()), order);

    // The application object registers them all.
    VelarimApp app(qelNil);
    for (const std::string& name : order) {
        qelNamedObject* prototype = qelClassPrototype(qelValue(name.c_str()));
        ASSERT_NE(prototype, nullptr) << name;
        EXPECT_EQ(prototype->className(), name);
    }
}
