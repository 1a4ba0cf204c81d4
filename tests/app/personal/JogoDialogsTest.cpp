// The quiz game's level and question dialogs run modally over a headless window: what each
// button and key answers, and a question that cannot be found.

#include "app/personal/JogoNivelDlg.h"
#include "app/personal/JogoQuestionDlg.h"
#include "app/personal/QuizGame.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/DialogObject.h"
#include "recdb/index/IndexObject.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/Dib.h"
#include "platform/gfx/Surface.h"
#include "tests/framework/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A 300 x 100 dialog at (100, 80) with hot spots 50 pixels wide along its top, named in order.
std::string dialogText(std::initializer_list<const char*> names, const std::string& more = "")
{
    std::string text = "(table (\"Resource Table\" (table (\"Origin X\" 100) (\"Origin Y\" 80) (\"Width\" 300)"
                       " (\"Height\" 100)" + more + " (\"Control List\" (list";
    int x = 0;
    for (const char* name : names) {
        text += " (control (\"Class\" \"HotSpot\") (\"Name\" \"" + std::string(name) + "\") (\"Hot Spot\" (rect "
            + std::to_string(x) + " 0 50 20)))";
        x += 50;
    }
    return text + ")))))";
}

// The window's point at the middle of the n-th hot spot.
std::string click(int n)
{
    return "click " + std::to_string(125 + 50 * n) + " 90\n";
}

int32_t runInt(qelDialogObject* dialog, const qelValue& data)
{
    qelValue result = qelRunDialog(qelFormValue(dialog), data);
    return result.type() == QEL_INT_TYPE ? result.payload() : -1;
}

TEST(JogoNivelDlg, LevelButtonsChooseOKKeepsTheChoiceAndCancelGivesZero)
{
    struct Case {
        std::string script;
        int32_t level;
    };
    // 0 "Fácil", 1 "Difícil", 2 "Muito Difícil", 3 "OKButton", 4 "CancelButton", 5 "Fechar". Enter
    // answers as "OKButton" does, Escape as "CancelButton" does.
    for (const Case& c : { Case { click(3), 1 }, Case { click(2) + click(3), 3 }, Case { click(1) + "key Enter\n", 2 },
             Case { click(2) + "key Escape\n", 0 }, Case { click(2) + click(4), 0 }, Case { click(1) + click(5), 0 } }) {
        UiFixture ui(c.script.c_str());
        auto* dialog = new JogoNivelDlg(UiFixture::read(dialogText(
            { quiz::easy, quiz::hard, quiz::veryHard, "OKButton", "CancelButton", "Fechar" }).c_str()));
        EXPECT_EQ(runInt(dialog, qelNil), c.level) << c.script;
    }
}

class QuestionDisk : public testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("qel-jogo-disk-" + std::to_string(std::random_device {}()));
        fs::create_directories(root / "Media");
    }
    void TearDown() override { fs::remove_all(root); }

    // The question archive with one question at item 1 (item 0 a decoy), indexed under key 23.
    void writeQuestions(UiFixture& ui)
    {
        ui.environment->setSetting("SourceDisk", root.string().c_str());
        ui.environment->setSetting("MediaPath", "Media");
        fs::remove(root / "Media" / "Jogo.DAT");
        fs::remove(root / "Media" / "JGIDList.IDX");
        qelValue archive = qelCreateArchive(qelStringValue((root / "Media" / "Jogo.DAT").string().c_str()), 0);
        qelArchiveOf(archive)->add(qelListOf({ qelMakeInt(0), "Decoy", "x", "y", "z", qelMakeInt(1) }));
        qelArchiveOf(archive)->add(
            qelListOf({ qelMakeInt(23), "Capital?", "Lima", "Bras\xEDlia", "Quito", qelMakeInt(2) }));
        qelArchiveOf(archive)->flush();
        qelValue index = qelCreateIndex(qelStringValue((root / "Media" / "JGIDList.IDX").string().c_str()));
        qelPut(index, "23", qelMakeInt(1));
    }

    qelDialogObject* questionDialog()
    {
        return new JogoQuestionDlg(UiFixture::read(
            dialogText({ "Option1", "Option2", "Option3", "VerCerta", "Continuar", "Fechar" },
                " (\"Question\" (control (\"Class\" \"StaticText\") (\"Name\" \"Question\")"
                " (\"TextRegion\" (rect 0 40 300 20))))")
                .c_str()));
    }

    static qelValue data(int32_t key, int32_t level)
    {
        qelValue table = qelTable(4, 100, 75);
        qelPut(table, "Key", qelMakeInt(key));
        qelPut(table, quiz::level, qelMakeInt(level));
        return table;
    }

    fs::path root;
};

TEST_F(QuestionDisk, ARightAnswerScoresTenALevelAndAWrongOneNothing)
{
    struct Case {
        std::string script;
        int32_t level;
        int32_t points;
    };
    // 0..2 the options (the right one is 2), 3 "VerCerta", 4 "Continuar", 5 "Fechar".
    for (const Case& c : { Case { click(1) + click(4), 3, 30 }, Case { click(1) + "key Escape\n", 1, 10 },
             Case { click(0) + click(3) + click(4), 2, 0 }, Case { click(2) + click(5), 3, 0 },
             Case { "key Escape\n", 3, 0 } }) {
        UiFixture ui(c.script.c_str());
        writeQuestions(ui);
        EXPECT_EQ(runInt(questionDialog(), data(23, c.level)), c.points) << c.script;
        EXPECT_TRUE(recordedErrors().empty()) << c.script << (recordedErrors().empty() ? "" : recordedErrors()[0]);
    }
}

// A question whose window is read right after each answer.
class ProbedQuestion : public JogoQuestionDlg {
public:
    ProbedQuestion(const qelValue& data, UiFixture& ui, int x, int y)
        : JogoQuestionDlg(data)
        , m_ui(ui)
        , m_x(x)
        , m_y(y)
    {
    }
    void handleControl(const qelValue& control) override
    {
        JogoQuestionDlg::handleControl(control);
        qelValue name = qelGet(control, "Name");
        if (name.isString() && std::string(qelCString(name)).starts_with("Option"))
            seen = m_ui.pixel(m_x, m_y) & 0xFFFFFF;
    }
    uint32_t seen = 0;

private:
    UiFixture& m_ui;
    int m_x, m_y;
};

void writePicture(const fs::path& path, int w, int h, uint32_t colour)
{
    std::vector<uint8_t> bytes = platform::gfx::encodeBmp(platform::gfx::dibFromSurface(platform::gfx::Surface(w, h, colour)));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(QuestionDisk, ARightAnswerIsMarkedOnTheScreen)
{
    // The mark: a green picture, drawn over the chosen option (the second, at window 150, 80)
    // when it is the right one; a wrong answer leaves the option as it is.
    constexpr uint32_t green = 0x30A040;
    writePicture(root / "Media" / "ok.bmp", 10, 10, green);
    for (auto [script, marked] : { std::pair { click(1), true }, std::pair { click(0), false } }) {
        UiFixture ui((script + click(4)).c_str());
        writeQuestions(ui);
        // The wrong answer is the first option: its place is read.
        int x = marked ? 153 : 103;
        auto* dialog = new ProbedQuestion(UiFixture::read(dialogText({ "Option1", "Option2", "Option3", "VerCerta",
                                                                         "Continuar", "Fechar" },
                                                                " (\"OkImage\" \"ok.bmp\")")
                                                          .c_str()),
            ui, x, 83);
        qelValue held = qelFormValue(dialog);
        runInt(dialog, data(23, 1));
        EXPECT_EQ(dialog->seen == green, marked) << script;
        EXPECT_TRUE(recordedErrors().empty()) << script;
    }
}

// A question whose window is read at some points, and its verdict, after "VerCerta" is handled.
class MarksProbe : public JogoQuestionDlg {
public:
    MarksProbe(const qelValue& data, UiFixture& ui, std::vector<std::pair<int, int>> points)
        : JogoQuestionDlg(data)
        , m_ui(ui)
        , m_points(std::move(points))
    {
    }
    void handleControl(const qelValue& control) override
    {
        JogoQuestionDlg::handleControl(control);
        if (qelGet(control, "Name") == "VerCerta") {
            seen.clear();
            for (auto [x, y] : m_points)
                seen.push_back(m_ui.pixel(x, y) & 0xFFFFFF);
            qelValue words = qelGet(qelResolve(getProperty("Resultado")), "Text");
            verdict = words.isString() ? qelCString(words) : "";
        }
    }
    std::vector<uint32_t> seen;
    std::string verdict;

private:
    UiFixture& m_ui;
    std::vector<std::pair<int, int>> m_points;
};

TEST_F(QuestionDisk, AWrongAnswerIsMarkedAndSaidAndTheRightOneTickedBesideItsText)
{
    // With the sound off nothing is heard: the first option (wrong) gets the cross at the end of
    // its text (window 190..200, 115..125) and the verdict says so; "Ver a certa" puts the tick
    // at the end of the right option's text (290..300), not over the option's button (150..200,
    // 80..100).
    constexpr uint32_t green = 0x30A040;
    constexpr uint32_t red = 0xB02028;
    writePicture(root / "Media" / "ok.bmp", 10, 10, green);
    writePicture(root / "Media" / "erro.bmp", 10, 10, red);
    std::string texts = " (\"OkImage\" \"ok.bmp\") (\"ErroImage\" \"erro.bmp\")";
    for (int option = 1; option <= 3; ++option)
        texts += " (\"Option" + std::to_string(option) + "Tx\" (control (\"Class\" \"StaticText\") (\"Name\" \"Option"
            + std::to_string(option) + "Tx\") (\"TextRegion\" (rect " + std::to_string(100 * (option - 1)) + " 30 100 20))))";
    texts += " (\"Resultado\" (control (\"Class\" \"StaticText\") (\"Name\" \"Resultado\") (\"TextRegion\" (rect 0 60 300 20))))";
    UiFixture ui((click(0) + click(3) + click(4)).c_str());
    writeQuestions(ui);
    auto* dialog = new MarksProbe(
        UiFixture::read(dialogText({ "Option1", "Option2", "Option3", "VerCerta", "Continuar", "Fechar" }, texts).c_str()),
        ui, { { 195, 120 }, { 295, 120 }, { 153, 83 } });
    qelValue held = qelFormValue(dialog);
    EXPECT_EQ(runInt(dialog, data(23, 1)), 0);
    ASSERT_EQ(dialog->seen.size(), 3u);
    EXPECT_EQ(dialog->seen[0], red) << "the wrong answer's cross";
    EXPECT_EQ(dialog->seen[1], green) << "the right answer's tick beside its text";
    EXPECT_NE(dialog->seen[2], green) << "the tick over the option's button";
    EXPECT_EQ(dialog->verdict, "Resposta errada.");
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(QuestionDisk, TheShortcutQuestionSaysItScoresNothing)
{
    // Asked at the hard level, the shortcut question has its own ground; a question of that
    // level has the level's.
    writePicture(root / "Media" / "n2.bmp", 300, 100, 0xC07818);
    writePicture(root / "Media" / "at.bmp", 300, 100, 0x2060C0);
    for (bool shortcut : { true, false }) {
        UiFixture ui("key Escape\n");
        writeQuestions(ui);
        auto* dialog = new JogoQuestionDlg(UiFixture::read(dialogText({ "Option1", "Option2", "Option3", "VerCerta",
                                                                          "Continuar", "Fechar" },
            " (\"Nivel2Bk\" \"n2.bmp\") (\"AtalhoBk\" \"at.bmp\")")
                                                           .c_str()));
        qelValue held = qelFormValue(dialog);
        qelValue question = data(23, 2);
        if (shortcut)
            qelPut(question, quiz::shortcut, qelTrue);
        runInt(dialog, question);
        EXPECT_STREQ(qelCString(dialog->getProperty("Background Image")), shortcut ? "at.bmp" : "n2.bmp");
        EXPECT_TRUE(recordedErrors().empty());
    }
}

TEST_F(QuestionDisk, AQuestionThatCannotBeFoundEndsAtOnceWithNothing)
{
    // The script would pick the right option if the dialog were shown.
    UiFixture ui((click(1) + click(4)).c_str());
    // No files at all, then a key the index lacks.
    EXPECT_EQ(runInt(questionDialog(), data(23, 3)), 0);
    writeQuestions(ui);
    EXPECT_EQ(runInt(questionDialog(), data(99, 3)), 0);
    EXPECT_TRUE(recordedErrors().empty());
    // The key that is there still answers.
    EXPECT_EQ(runInt(questionDialog(), data(23, 3)), 30);
}

} // namespace
