// The framework's control classes and the almanac's classes register themselves where they are
// defined; once the program's libraries are linked, every class that content can name is in its
// list, in the order the environments register their prototypes, and each framework class is
// made as a real control of that class: none is left without its behaviour.

#include "app/Startup.h"
#include "app/VelarimApp.h"
#include "app/shell/ShellClass.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/ClassList.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/MakerHooks.h"
#include "framework/ui/ControlObject.h"
#include "tests/app/registration/FixtureClasses.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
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

bool listHolds(const qelClassList& list, const std::string& name)
{
    return std::any_of(list.entries().begin(), list.entries().end(),
        [&name](const qelClassList::Entry& entry) { return name == entry.name; });
}

struct Registration {
    std::string file;
    std::string name;
    std::string list;
};

// Every class registration in the program's sources, however it is laid out (over lines, with
// spaces), with the list it names.
std::vector<Registration> registrationsInTheSources()
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(QEL_TEST_DATA).parent_path().parent_path();
    const std::regex registration(R"(QEL_REGISTER_CLASS\s*\(\s*(\w+)\s*,\s*(\w+)\s*\(\s*\))");
    std::vector<Registration> found;
    for (const char* folder : { "framework", "app" }) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".cpp")
                continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find("QEL_REGISTER_CLASS") == std::string::npos)
                continue;
            for (std::sregex_iterator match(text.begin(), text.end(), registration), end; match != end; ++match)
                found.push_back({ fs::relative(entry.path(), root).string(), (*match)[1], (*match)[2] });
        }
    }
    return found;
}

// The names of the registrations a program holds, from its symbol table (each registration
// defines qelClassRegistration_<Class>).
std::set<std::string> registrationsInTheProgram(const std::string& program)
{
    std::set<std::string> names;
    std::istringstream symbols(qel::test::commandOutput("nm -P --defined-only '" + program + "'"));
    const std::string prefix = "qelClassRegistration_";
    for (std::string line; std::getline(symbols, line);) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            names.insert(line.substr(prefix.size(), line.find(' ') - prefix.size()));
    }
    return names;
}

} // namespace

// No registration can be lost to the way it is written or the place it is added: each one in
// the sources is in its list in this program and in the program itself, not only the classes
// the orders below name.
TEST(ControlClasses, EveryClassRegisteredInTheSourcesIsInTheProgram)
{
    std::vector<Registration> registrations = registrationsInTheSources();
    ASSERT_FALSE(registrations.empty());
    std::set<std::string> inProgram = registrationsInTheProgram(QEL_BUILD_DIR "/bin/velarim");
    ASSERT_FALSE(inProgram.empty()) << "no symbols read from the program";
    for (const Registration& r : registrations) {
        SCOPED_TRACE(r.file + ": " + r.name);
        ASSERT_TRUE(r.list == "qelFrameworkControlClasses" || r.list == "velarimClasses") << r.list;
        EXPECT_TRUE(listHolds(r.list == "velarimClasses" ? velarimClasses() : qelFrameworkControlClasses(), r.name));
        EXPECT_TRUE(inProgram.count(r.name));
    }
}

// A registration laid out over two lines, with a space after the parenthesis, in a library that
// nothing refers to (tests/app/registration): its class is in its list all the same.
TEST(ControlClasses, ARegistrationOverTwoLinesIsKept)
{
    EXPECT_TRUE(listHolds(fixtureClasses(), "ClassWithARegistrationOverTwoLines"));
}

TEST(ControlClasses, TheFrameworkListHoldsEveryControlClassInTheRegistrationOrder)
{
    const std::vector<std::string> order = { "Bitmap", "Button", "CheckBox", "RadioButton", "RadioGroup", "ComboBox",
        "ComboEdit", "TextCombo", "ListBox", "MultiListBox", "Slider", "Scroller", "StaticText", "Table", "TextField",
        "Menu", "PhotoView", "TextView", "HotSpot", "VideoView", "Group" };
    EXPECT_EQ(namesByPlace(qelFrameworkControlClasses()), order);
}

TEST(ControlClasses, EachFrameworkClassIsARealControlOnceTheLayersAreInstalled)
{
    // The framework's own services and makers again when the case ends (at an assertion too).
    FrameworkAsAtStart after;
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
