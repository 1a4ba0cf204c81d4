// The word search dialog over a small disk (the search fixture's items as the database lists and
// keyword files hold them): the count line, the buttons each state enables, the section filter
// and its three states, the phrase search, the chosen row's result table, "Salvar" and what
// survives from one run to the next.

#include "app/reference/BuscaDialog.h"
#include "app/reference/records/KeywordWriter.h"
#include "app/reference/records/SearchIds.h"
#include "app/shell/DBLists.h"
#include "app/shell/VLListBox.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/ValuePrinter.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Perform.h"
#include "tests/app/reference/SearchFixture.h"
#include "tests/framework/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace searchtest;

namespace {

namespace fs = std::filesystem;

// Two articles of the review, one of each year's set, named in the disk's name list; only the
// test that writes keyword files of its own finds them.
const int32_t of1997 = searchid::packedId(searchid::reviewSection, 3);
const int32_t of1998 = searchid::packedId(searchid::reviewSection, searchid::review98Flag + 3);
// Three days of the agenda's year 1998 (days of the year from 0), named in the disk's name list;
// only the test that writes keyword files and an agenda of its own finds them.
const int32_t january20 = searchid::packedId(searchid::agendaSection, 19);
const int32_t march1 = searchid::packedId(searchid::agendaSection, 59);
const int32_t christmas = searchid::packedId(searchid::agendaSection, 358);

void writeIndex(const std::string& path, const std::vector<std::pair<qelValue, qelValue>>& items)
{
    qelValue index = qelCreateIndex(qelValue(path.c_str()));
    for (const auto& [key, value] : items)
        qelIndexObjectOf(index)->put(key, value);
}

void writeArchive(const std::string& path, const std::vector<qelValue>& items)
{
    qelValue archive = qelCreateArchive(qelValue(path.c_str()), 0);
    for (const qelValue& item : items)
        qelArchiveOf(archive)->add(item);
    qelArchiveOf(archive)->flush();
}

// The controls the dialog addresses, as hot spots and fields in a plain panel; section boxes
// Atlas (bit 2) and Verbetes (bit 64) are elements 1 and 6 of "AvançadoGroup".
const char* const resource = "(table (\"Class\" \"BuscaDialog\") (\"Origin X\" 20) (\"Origin Y\" 20)"
                             " (\"Width\" 500) (\"Height\" 400)"
                             " (\"Avan\xE7" "adoGroup\" (list \"A\" \"Atlas\" \"C\" \"L\" \"M\" \"R\" \"Verbetes\" \"Avan\xE7" "adoBK\" \"Fechar1\"))"
                             " (\"Control List\" (list"
                             " (control (\"Class\" \"TextField\") (\"Name\" \"What2Find\") (\"Hot Spot\" (rect 0 0 300 20)))"
                             " (control (\"Class\" \"VLListBox\") (\"Name\" \"ResultsListBox\") (\"dbID\" 5) (\"Hot Spot\" (rect 0 30 300 200)))"
                             " (control (\"Class\" \"StaticText\") (\"Name\" \"ResultCountText\") (\"TextRegion\" (rect 0 240 300 20)) (\"Text\" \" \"))"
                             " (control (\"Class\" \"CheckBox\") (\"Name\" \"Todas\") (\"Hot Spot\" (rect 0 270 100 20)))"
                             " (control (\"Class\" \"CheckBox\") (\"Name\" \"Atlas\") (\"FilterMask\" 2) (\"Hot Spot\" (rect 100 270 100 20)))"
                             " (control (\"Class\" \"CheckBox\") (\"Name\" \"Verbetes\") (\"FilterMask\" 64) (\"Hot Spot\" (rect 200 270 100 20)))"
                             " (control (\"Class\" \"HotSpot\") (\"Name\" \"Procurar\") (\"Hot Spot\" (rect 320 0 80 20)))"
                             " (control (\"Class\" \"HotSpot\") (\"Name\" \"Ok\") (\"Hot Spot\" (rect 320 30 80 20)))"
                             " (control (\"Class\" \"HotSpot\") (\"Name\" \"Limpar\") (\"Hot Spot\" (rect 320 60 80 20)))"
                             " (control (\"Class\" \"HotSpot\") (\"Name\" \"Salvar\") (\"Hot Spot\" (rect 320 90 80 20)))"
                             " (control (\"Class\" \"HotSpot\") (\"Name\" \"Fechar\") (\"Hot Spot\" (rect 320 120 80 20)))"
                             " (control (\"Class\" \"HotSpot\") (\"Name\" \"Ajuda\") (\"Hot Spot\" (rect 320 150 80 20)))"
                             " (control (\"Class\" \"HotSpot\") (\"Name\" \"Avan\xE7" "adoAbrir\") (\"Hot Spot\" (rect 320 180 80 20)))"
                             " (control (\"Class\" \"HotSpot\") (\"Name\" \"Avan\xE7" "adoFechar\") (\"Hot Spot\" (rect 320 210 80 20)))"
                             ")))";

class ProbeBusca : public BuscaDialog {
public:
    using BuscaDialog::BuscaDialog;
    qelValue tours;
    // The count line and the results list's selection as the run ends.
    std::string countAtEnd;
    qelValue selectionAtEnd;
    qelValue result() override
    {
        qelValue text = qelControlOf(findControl("Name", qelValue("ResultCountText")))->getProperty("Text");
        countAtEnd = qelCString(text);
        selectionAtEnd = qelPerform(findControl("Name", qelValue("ResultsListBox")), qelValue("getSelection"), qelNil);
        return BuscaDialog::result();
    }

protected:
    void runTourEditor(const qelValue& data) override { tours = data; }
};

class BuscaDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        media = fs::path(disk.dir.path("Media"));
        fs::create_directories(media);
        ui.environment->setSetting("SourceDisk", disk.dir.path("").c_str());
        ui.environment->setSetting("MediaPath", "Media");
        ui.environment->registerClass(new VLListBox(qelNil));
        fs::copy_file(disk.indexPath(), media / "KeyWord.idx");
        fs::copy_file(disk.archivePath(), media / "KeyWord.dat");
        std::vector<std::pair<qelValue, qelValue>> names, listIds;
        std::vector<qelValue> entries;
        for (const Item& item : items()) {
            if (item.name)
                names.push_back({ qelValue(item.id), qelValue(item.name) });
            if (item.entryRecord) {
                listIds.push_back({ qelValue(item.id & 0xFFFF), qelValue(int32_t(entries.size())) });
                entries.push_back(qelListOf({ qelValue(item.id & 0xFFFF), qelValue(item.heading), qelValue(item.heading),
                    qelValue(1), qelValue(item.text) }));
            }
        }
        names.push_back({ qelValue(of1997), qelValue("Retrospectiva: O Oscar de 1997") });
        names.push_back({ qelValue(of1998), qelValue("Retrospectiva: Titanic ganha onze Oscars") });
        names.push_back({ qelValue(january20), qelValue("Agenda: Ter, 20 Jan 1998") });
        names.push_back({ qelValue(march1), qelValue("Agenda: Dom, 01 Mar 1998") });
        names.push_back({ qelValue(christmas), qelValue("Agenda: Sex, 25 Dez 1998") });
        writeIndex((media / "GNRNList.IDX").string(), names);
        writeIndex((media / "VDBLstID.IDX").string(), listIds);
        writeArchive((media / "Verbetes.DAT").string(), entries);
        writeArchive((media / "Midias.DAT").string(), {});
        writeArchive((media / "Atlas.DAT").string(), {});
        for (const char* index : { "VDBNList", "VDBIDLst", "VDBName", "MDBLstID", "MDBFName", "MDBName", "MDBNList",
                 "MDBIDLst", "MDBIDLt2", "ATNamLst", "ATIDList" })
            writeIndex((media / (std::string(index) + ".IDX")).string(), {});
        ASSERT_EQ(DBLists::instance().open(), 1);
        BuscaDialog::lastSearchText().clear();
        dialog = qelFormValue(object = new ProbeBusca(UiFixture::read(
                                  (std::string("(table (\"Resource Table\" ") + resource + "))").c_str())));
    }
    void TearDown() override { DBLists::instance().release(); }

    // As the modal runner opens it: the dialog is the active form, whose resources it reads.
    void open(const qelValue& data)
    {
        qelSetActiveForm(dialog);
        object->open(data);
    }
    qelValue control(const char* name) { return object->findControl("Name", qelValue(name)); }
    std::string property(const char* name, const char* key)
    {
        qelValue value = qelControlOf(control(name))->getProperty(key);
        return qelCString(qelPrintValue(value, 1));
    }
    bool disabled(const char* name) { return qelControlOf(control(name))->getProperty("Disabled") == qelTrue; }
    bool selected(const char* name) { return qelPerformAction(control(name), "IsSelected") == qelTrue; }
    void type(const char* query) { qelPerform(control("What2Find"), "SetText", qelValue(query)); }
    void click(const char* name) { object->handleControl(control(name)); }
    std::string count() { return property("ResultCountText", "Text"); }
    std::string results() { return labels(ids(object->results())); }
    static std::vector<int32_t> ids(const qelValue& list)
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < qelCount(list); ++i)
            out.push_back(qelIntAt(list, i));
        return out;
    }
    std::string printed(const qelValue& value) { return qelCString(qelPrintValue(value, 1)); }

    UiFixture ui;
    KeywordDisk disk;
    fs::path media;
    ProbeBusca* object = nullptr;
    qelValue dialog;
};

TEST_F(BuscaDialogTest, TheCountLineAndTheButtonsFollowEachSearch)
{
    open(qelNil);
    EXPECT_TRUE(selected("Todas"));
    EXPECT_TRUE(disabled("Ok") && disabled("Limpar") && disabled("Salvar"));
    struct Case {
        const char* query;
        const char* count;
        const char* found;
    };
    for (const Case& c : { Case { "rio", "\"5 itens encontrados\"", "M1 E9 E5 E4 E6" },
             Case { "S\xE3o", "\"1 item encontrado\"", "E3" }, Case { "xyz", "\"Nenhum item encontrado\"", "" } }) {
        type(c.query);
        // Enter in the field searches as "Procurar" does.
        object->key(13, 0);
        EXPECT_EQ(count(), c.count) << c.query;
        EXPECT_EQ(results(), c.found) << c.query;
        bool none = c.found[0] == 0;
        EXPECT_EQ(disabled("Ok"), none) << c.query;
        EXPECT_EQ(disabled("Limpar"), none) << c.query;
    }
    EXPECT_TRUE(ui.environment && recordedErrors().empty()) << recordedErrors().front();
    object->close();
}

// The advanced panel has no help or close of its own here: while it is open the dialog's "Ajuda"
// and "Fechar" stay on, and "Fechar" ends the dialog.
TEST_F(BuscaDialogTest, TheDialogClosesAndHelpsWhileTheAdvancedPanelIsOpen)
{
    open(qelNil);
    click("Avan\xE7" "adoAbrir");
    EXPECT_FALSE(disabled("Avan\xE7" "adoFechar"));
    EXPECT_FALSE(disabled("Ajuda"));
    EXPECT_FALSE(disabled("Fechar"));
    click("Avan\xE7" "adoFechar");
    EXPECT_FALSE(disabled("Ajuda"));
    EXPECT_FALSE(disabled("Fechar"));
    click("Avan\xE7" "adoAbrir");
    click("Fechar");
    EXPECT_TRUE(object->done);
    object->close();
}

TEST_F(BuscaDialogTest, SectionBoxesFilterTheListAndOnlyEntriesAloneEnableSalvar)
{
    open(qelNil);
    type("rio brasil");
    click("Procurar");
    EXPECT_EQ(results(), "A1 M1 E1 E9 E5 E4 E6");
    click("Verbetes");
    EXPECT_EQ(object->filterMask(), 64);
    EXPECT_FALSE(selected("Todas"));
    EXPECT_FALSE(disabled("Salvar"));
    EXPECT_EQ(results(), "E1 E9 E5 E4 E6");
    EXPECT_EQ(count(), "\"5 itens encontrados\"");
    click("Atlas");
    EXPECT_EQ(object->filterMask(), 66);
    EXPECT_TRUE(disabled("Salvar"));
    click("Verbetes");
    EXPECT_EQ(object->filterMask(), 2);
    EXPECT_EQ(results(), "A1");
    // Nothing found under a filter: "Limpar" stays to reset it.
    type("xyz");
    click("Procurar");
    EXPECT_TRUE(disabled("Ok"));
    EXPECT_FALSE(disabled("Limpar"));
    // Clearing the last box goes back to every section.
    click("Atlas");
    EXPECT_EQ(object->filterMask(), 255);
    EXPECT_TRUE(selected("Todas"));
    click("Verbetes");
    click("Limpar");
    EXPECT_EQ(object->filterMask(), 255);
    EXPECT_TRUE(selected("Todas"));
    EXPECT_FALSE(selected("Verbetes"));
    EXPECT_EQ(count(), "\" \"");
    EXPECT_TRUE(object->results().isNil());
    EXPECT_EQ(property("What2Find", "StringValue"), "\"\"");
    object->close();
}

TEST_F(BuscaDialogTest, SalvarWaitsForEntriesFoundUnderTheEntriesFilter)
{
    // Each step: the query searched (or none), then whether "Salvar" may save a tour.
    struct Step {
        const char* query;
        bool saves;
    };
    open(qelNil);
    click("Verbetes");
    EXPECT_TRUE(disabled("Salvar")) << "the entries filter before any search";
    for (const Step& step : { Step { "xyz", false }, Step { "rio", true }, Step { "abacatexyz", false },
             Step { "(rio janeiro)", true }, Step { "(abacate agua)", false } }) {
        type(step.query);
        click("Procurar");
        EXPECT_EQ(object->filterMask(), 64) << step.query;
        EXPECT_EQ(disabled("Salvar"), !step.saves) << step.query;
    }
    object->close();

    // The next run opens with the entries filter and the last, empty, results.
    qelValue data = qelTable(4, 100, 75);
    qelTableOf(data)->put("FilterMask", qelValue(64));
    open(data);
    EXPECT_TRUE(selected("Verbetes"));
    EXPECT_TRUE(disabled("Salvar"));
    object->close();
}

TEST_F(BuscaDialogTest, APhraseSearchKeepsEntriesAndSalvarHandsTheirNumbersToTheTourEditor)
{
    open(qelNil);
    type("(rio janeiro)");
    click("Procurar");
    EXPECT_EQ(object->phraseMode(), 1);
    EXPECT_EQ(object->filterMask(), 64);
    EXPECT_FALSE(disabled("Salvar"));
    EXPECT_EQ(results(), "E4");
    // In phrase mode a section box changes the filter without searching again.
    click("Atlas");
    EXPECT_EQ(results(), "E4");
    click("Atlas");
    type("rio negro");
    click("Procurar");
    click("Salvar");
    EXPECT_EQ(printed(object->tours), "(table (\"NewRoteiro\" (intlist 9 5 4 6)))");
    object->close();
}

TEST_F(BuscaDialogTest, ASearchAfterAPhraseLooksInEverySectionAgain)
{
    open(qelNil);
    type("(rio janeiro)");
    click("Procurar");
    EXPECT_EQ(object->filterMask(), 64);
    type("rio brasil");
    click("Procurar");
    EXPECT_EQ(object->filterMask(), 255);
    EXPECT_TRUE(selected("Todas"));
    EXPECT_FALSE(selected("Verbetes"));
    EXPECT_EQ(results(), "A1 M1 E1 E9 E5 E4 E6");

    // The same when the dialog ends after the phrase and the next run starts from its filter.
    type("(rio janeiro)");
    click("Procurar");
    qelValue kept = object->result();
    object->close();
    open(kept);
    EXPECT_EQ(object->filterMask(), 64);
    EXPECT_TRUE(selected("Verbetes"));
    type("rio brasil");
    click("Procurar");
    EXPECT_EQ(object->filterMask(), 255);
    EXPECT_EQ(results(), "A1 M1 E1 E9 E5 E4 E6");

    // A filter the user chose stays for the next search, after a phrase too.
    click("Verbetes");
    type("(rio janeiro)");
    click("Procurar");
    type("rio brasil");
    click("Procurar");
    EXPECT_EQ(object->filterMask(), 64);
    EXPECT_EQ(results(), "E1 E9 E5 E4 E6");
    object->close();
}

TEST_F(BuscaDialogTest, AChosenRowGivesItsSectionsBrowseListAndTheNextRunStartsWithoutIt)
{
    open(qelNil);
    type("rio brasil");
    click("Procurar");
    // Row 2 is E1 (Brasil): its browse list holds the entries among the results.
    qelPerform(control("ResultsListBox"), "setSelection", qelValue(2));
    click("Ok");
    EXPECT_TRUE(object->done);
    qelValue result = object->result();
    object->close();
    EXPECT_EQ(printed(qelGet(result, "FilterMask")), "255");
    EXPECT_EQ(printed(qelGet(result, "Text")), "\"Verbetes: Brasil\"");
    EXPECT_EQ(labels(ids(qelGet(result, "BrowseList"))), "E1 E9 E5 E4 E6");
    EXPECT_EQ(printed(qelGet(result, "Index")), "0");
    EXPECT_EQ(printed(qelGet(result, "SearchedText")), "\"rio brasil\"");
    EXPECT_EQ(BuscaDialog::lastSearchText(), "rio brasil");

    // The next run shows the last query and its results, and takes the filter from its data.
    qelValue data = qelTable(4, 100, 75);
    qelTableOf(data)->put("FilterMask", qelValue(64));
    open(data);
    EXPECT_EQ(property("What2Find", "StringValue"), "\"rio brasil\"");
    EXPECT_EQ(count(), "\"7 itens encontrados\"");
    EXPECT_FALSE(disabled("Ok"));
    EXPECT_TRUE(selected("Verbetes"));
    EXPECT_FALSE(disabled("Salvar"));
    // Closing without a choice answers the filter only.
    click("Fechar");
    qelValue second = object->result();
    object->close();
    EXPECT_EQ(printed(second), "(table (\"FilterMask\" 64))");
}

TEST_F(BuscaDialogTest, AnArticleOfTheReviewOpensInTheSetItBelongsTo)
{
    // The same word in an article of each year's review.
    KeywordWriter writer;
    writer.addRichText(of1997, "O Oscar de 1997");
    writer.addRichText(of1998, "Titanic ganha onze estatuetas do Oscar");
    std::string error;
    ASSERT_TRUE(writer.write((media / "KeyWord.idx").string(), (media / "KeyWord.dat").string(), error)) << error;
    struct Case {
        int32_t row;
        const char* text;
        const char* retro98;
    };
    for (const Case& c : { Case { 0, "\"Retrospectiva: O Oscar de 1997\"", "false" },
             Case { 1, "\"Retrospectiva: Titanic ganha onze Oscars\"", "true" } }) {
        open(qelNil);
        type("oscar");
        click("Procurar");
        ASSERT_EQ(count(), "\"2 itens encontrados\"");
        qelPerform(control("ResultsListBox"), "setSelection", qelValue(c.row));
        click("Ok");
        qelValue result = object->result();
        object->close();
        EXPECT_EQ(printed(qelGet(result, "Text")), c.text);
        EXPECT_EQ(printed(qelGet(result, "Retro98")), c.retro98) << c.text;
    }
}

// The agenda's days: found by the words their day view shows, listed by date (their names, by
// weekday, would put 1 March first and 20 January last), alone under the agenda's filter, and by
// a phrase beside the entries where one of their texts holds it. "Salvar" saves the entries
// alone: after a phrase that finds an entry and a day it hands the entry only, and after one
// that finds days only it stays off.
TEST_F(BuscaDialogTest, TheAgendasDaysAreFoundByDateAndAPhraseSavesTheEntriesAlone)
{
    struct Day {
        int32_t id;
        const char* text; // rich text, as the day view shows it
        const char* fact;
    };
    const Day days[] = {
        { january20, "", "... S\xE3o Sebasti\xE3o \xE9 o padroeiro do Rio de Janeiro?" },
        { march1, "", "... a cidade foi chamada Rio Janeiro por engano?" },
        { christmas, "Natal\\par In\xED" "cio do signo de Capric\xF3rnio", "... a noite de Natal \xE9 a v\xE9" "spera?" },
    };
    KeywordWriter writer;
    for (const Item& item : items())
        writer.addRichText(item.id, std::string(item.heading) + " " + item.text);
    for (const Day& day : days) {
        writer.addRichText(day.id, day.text);
        writer.addText(day.id, day.fact);
    }
    std::string error;
    ASSERT_TRUE(writer.write((media / "KeyWord.idx").string(), (media / "KeyWord.dat").string(), error)) << error;
    // The agenda's records as the disk holds them: [day, date, moon, text, moon's text, flag, fact].
    std::vector<qelValue> records;
    for (int32_t n = 0; n < 366; ++n) {
        qelValue text = qelNil;
        qelValue fact = qelValue("");
        for (const Day& day : days)
            if (searchid::numberOf(day.id) == n) {
                text = day.text[0] ? qelValue(day.text) : qelNil;
                fact = qelValue(day.fact);
            }
        records.push_back(qelListOf({ qelValue(n), qelValue(""), qelValue("Nova"), text, qelValue(""),
            qelValue(fact == "" ? 0 : 2), fact }));
    }
    writeArchive((media / "Agenda.dat").string(), records);
    auto idsOf = [](const qelValue& list) {
        std::string out;
        for (int32_t id : ids(list))
            out += (out.empty() ? "" : " ") + (searchid::sectionOf(id) == searchid::agendaSection
                       ? "D" + std::to_string(searchid::numberOf(id)) : labelOf(id));
        return out;
    };

    struct Case {
        int32_t mask; // the filter the run opens with
        const char* query;
        const char* found;
        bool saves;
    };
    for (const Case& c : { Case { 255, "natal", "D358", false }, Case { 255, "padroeiro engano signo", "D19 D59 D358", false },
             Case { 1, "*", "D19 D59 D358", false }, Case { 1, "rio", "D19 D59", false },
             Case { 255, "rio", "D19 D59 M1 E9 E5 E4 E6", false }, Case { 255, "(rio janeiro)", "D59 E4", true },
             Case { 255, "(noite de natal)", "D358", false }, Case { 255, "(natal inicio)", "", false } }) {
        qelValue data = qelTable(4, 100, 75);
        qelTableOf(data)->put("FilterMask", qelValue(c.mask));
        open(data);
        type(c.query);
        click("Procurar");
        EXPECT_EQ(idsOf(object->results()), c.found) << c.query;
        EXPECT_EQ(disabled("Salvar"), !c.saves) << c.query;
        if (c.saves) {
            click("Salvar");
            EXPECT_EQ(printed(object->tours), "(table (\"NewRoteiro\" (intlist 4)))") << c.query;
        }
        object->close();
    }
    // A day chosen gives its date as the day view is opened with, and the days found as its
    // browse list.
    open(qelNil);
    type("padroeiro engano signo");
    click("Procurar");
    qelPerform(control("ResultsListBox"), "setSelection", qelValue(1));
    click("Ok");
    qelValue result = object->result();
    object->close();
    EXPECT_EQ(printed(qelGet(result, "Text")), "\"Agenda: Dom, 01 Mar 1998\"");
    EXPECT_EQ(idsOf(qelGet(result, "BrowseList")), "D19 D59 D358");
    EXPECT_EQ(printed(qelGet(result, "Index")), "1");
}

// Keyword lists that hold ids the name list does not name (an entry, a media item and an atlas
// page that no list has): such an id is neither counted nor listed, so each row shows its item's
// name and opens it; a word whose ids name nothing finds nothing, and "Ok" stays off.
TEST_F(BuscaDialogTest, IdsThatNameNoItemAreNeitherCountedNorListed)
{
    KeywordWriter writer;
    for (int32_t ghost : { E | 90, E | 91, M | 77, A | 55 })
        writer.addRichText(ghost, "fantasma");
    writer.addRichText(E | 92, "vivo");
    writer.addRichText(M | 78, "vivo");
    writer.addRichText(E | 1, "vivo Brasil");
    writer.addRichText(A | 1, "vivo Brasil");
    std::string error;
    ASSERT_TRUE(writer.write((media / "KeyWord.idx").string(), (media / "KeyWord.dat").string(), error)) << error;
    struct Case {
        const char* query;
        const char* count;
        const char* found;
    };
    for (const Case& c : { Case { "fantasma", "\"Nenhum item encontrado\"", "" },
             Case { "vivo", "\"2 itens encontrados\"", "A1 E1" }, Case { "*", "\"2 itens encontrados\"", "A1 E1" },
             Case { "fantasma brasil", "\"2 itens encontrados\"", "A1 E1" } }) {
        open(qelNil);
        type(c.query);
        click("Procurar");
        EXPECT_EQ(count(), c.count) << c.query;
        EXPECT_EQ(results(), c.found) << c.query;
        EXPECT_EQ(disabled("Ok"), c.found[0] == 0) << c.query;
        // The first row opens its item, named as the name list names it.
        if (c.found[0]) {
            qelPerform(control("ResultsListBox"), "setSelection", qelValue(0));
            click("Ok");
            qelValue result = object->result();
            object->close();
            std::string first = std::string(c.found).substr(0, 2);
            for (const Item& item : items()) {
                if (item.label == first) {
                    EXPECT_EQ(printed(qelGet(result, "Text")), std::string("\"") + item.name + "\"") << c.query;
                }
            }
        } else {
            object->close();
        }
    }
    EXPECT_TRUE(recordedErrors().empty());
}

// The script is UTF-8, as a user types; the field receives cp1252. A key that arrives while the
// search runs (the next script line, with no time between) stops it after its first word.
TEST_F(BuscaDialogTest, ARunTypedInTheHeadlessWindowSearchesOnEnterAndEndsOnEscapeWithTheFilterOnly)
{
    struct Case {
        const char* between;
        const char* count;
        const char* found;
    };
    for (const Case& c : { Case { "wait 100\n", "2 itens encontrados", "E10 E3" },
             Case { "", "1 item encontrado", "E3" } }) {
        std::string script = std::string("text \"S\xC3\xA3o Paulo\"\nkey Enter\n") + c.between + "key Escape\n";
        ui.headless->setScript(std::get<platform::Script>(platform::Script::parse(script)));
        qelValue result = qelRunDialog(dialog, qelNil);
        EXPECT_EQ(object->countAtEnd, c.count) << script;
        EXPECT_EQ(results(), c.found) << script;
        EXPECT_EQ(printed(result), "(table (\"FilterMask\" 255))");
        EXPECT_EQ(BuscaDialog::lastSearchText(), "S\xE3o Paulo");
        BuscaDialog::lastSearchText().clear();
    }
}

// One click on a result only chooses its row, and the dialog stays open (Escape then ends it
// without a choice); a double click opens the row, as "Ok" does. Row 0 of "brasil" lies at the
// top of the list: the dialog's origin (20, 20) plus the list's place (0, 30).
TEST_F(BuscaDialogTest, OneClickChoosesARowAndADoubleClickOpensIt)
{
    struct Case {
        const char* clicks;
        const char* result;
    };
    for (const Case& c : { Case { "click 60 52\nwait 100\nkey Escape\n", "(table (\"FilterMask\" 255))" },
             Case { "dblclick 60 52\n", "\"Atlas: Brasil\"" } }) {
        std::string script = std::string("text \"brasil\"\nkey Enter\nwait 100\n") + c.clicks;
        ui.headless->setScript(std::get<platform::Script>(platform::Script::parse(script)));
        qelValue result = qelRunDialog(dialog, qelNil);
        qelValue text = qelTableOf(result)->get("Text");
        EXPECT_EQ(printed(text.isNil() ? result : text), c.result) << c.clicks;
        EXPECT_EQ(printed(object->selectionAtEnd), "0") << c.clicks;
        BuscaDialog::lastSearchText().clear();
    }
}

} // namespace
