/*
 * Builds the quiz's disk files from one notation table. "Telas" lists scenes whose question
 * buttons each hold three levels of questions, and "Atalho" lists the shortcut questions. Every
 * question becomes a record, written in source order to the archive Jogo.DAT, while JGIDList.tbl
 * maps each key's index name to its record's position. Pop-ups from "Quadros", the dialogs'
 * grounds and two marks are then drawn as bitmaps, and tones are synthesised for each scene.
 * Errors travel as Failure exceptions, which the public buildQuiz turns into false and a UTF-8
 * message.
 */
#include "tools/diskbuild/Quiz.h"

#include "app/personal/records/QuizRecords.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextEncoding.h"
#include "framework/runtime/TextNotation.h"
#include "tools/diskbuild/Bytes.h"
#include "tools/diskbuild/Pictures.h"
#include "tools/diskbuild/Sources.h"
#include "tools/diskbuild/Wave.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// The ids of the question buttons step by this, leaving room for the three levels.
constexpr int32_t idStep = quizrecord::buttonIdStep;
// Each question button must list exactly this many questions, easiest first.
constexpr int32_t levels = quizrecord::levelCount;
// The sounds: 8-bit mono samples at this rate keep them small.
constexpr int sampleRate = 11025;

// The quiz's colours (r, g, b), in the look of the game's section (content/style).
struct Rgb {
    // Each channel is 0 to 255 and written into the notation as is.
    int r, g, b;
};
constexpr Rgb quizBand { 0, 96, 112 };
constexpr Rgb quizBandInk { 255, 255, 255 };
constexpr Rgb quizAccent { 255, 128, 64 };
constexpr Rgb quizPanel { 244, 255, 255 };
constexpr Rgb quizInk { 0, 56, 64 };

// The colour as a notation expression that the picture descriptions below embed.
std::string rgb(Rgb c)
{
    return "(rgb " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + ")";
}

// Pads to two digits, so scene 7 gives "07" and scene 12 stays "12"; file names such as
// JogST07.wav depend on it.
std::string two(int n)
{
    std::string digits = std::to_string(n);
    return digits.size() < 2 ? "0" + digits : digits;
}

// A panel with a title band: the dialogs' and pop-ups' ground. Lines follow under the band.
std::string panelPicture(
    int w, int h, const std::string& title, const std::vector<std::string>& lines, Rgb bandColour = quizBand)
{
    // The description is built as notation text, and every opened parenthesis is closed by the
    // return below.
    std::string d = "(table (\"Width\" " + std::to_string(w) + ") (\"Height\" " + std::to_string(h) + ") (\"Color\" "
        + rgb(quizPanel) + ") (\"Border\" " + rgb(quizInk) + ") (\"BorderWidth\" 2)";
    // Without a title the panel is a note: no band, the lines from the top.
    int y = 14;
    if (!title.empty()) {
        // The band sits inside the 2-pixel border: 30 pixels high from (2, 2) and w - 4 wide, then
        // a 3-pixel accent line at y 32. The first line therefore starts at 44, just under the
        // accent.
        d += " (\"Boxes\" (list (list 2 2 " + std::to_string(w - 4) + " 30 " + rgb(bandColour) + ") (list 2 32 "
            + std::to_string(w - 4) + " 3 " + rgb(quizAccent) + ")))";
        y = 44;
    }
    d += " (\"Texts\" (list";
    if (!title.empty())
        d += " (list " + notationQuoted(title) + " -1 8 (font \"Arial\" 17 2) " + rgb(quizBandInk) + ")";
    for (const std::string& line : lines) {
        d += " (list " + notationQuoted(line) + " 14 " + std::to_string(y) + " (font \"Arial\" 14 0) " + rgb(quizInk)
            + ")";
        // Lines step by 20 pixels; a note of 360 x 120 puts its lines at 14, 34, 54, 74 and 94.
        y += 20;
    }
    // This closes the list of texts, the "Texts" entry and the table.
    return d + ")))";
}

// ---- Sounds ---------------------------------------------------------------------------------

// Notes of (frequency in Hz, length in ms); 0 Hz is a rest. Each note fades out, so the tones
// do not click.
std::vector<uint8_t> tune(const std::vector<std::pair<double, int>>& notes, double volume)
{
    std::vector<uint8_t> samples;
    for (auto [frequency, ms] : notes) {
        // A 220 ms note at 11025 Hz gives 11025 * 220 / 1000 = 2425 samples.
        int count = sampleRate * ms / 1000;
        for (int i = 0; i < count; ++i) {
            // The envelope falls linearly from 1 towards 0 across the note.
            double envelope = 1.0 - double(i) / count;
            double t = double(i) / sampleRate;
            double wave = frequency > 0 ? std::sin(2 * M_PI * frequency * t) : 0;
            // Eight-bit samples are unsigned, with 128 as silence; at volume 0.35 the peaks reach
            // 128 ± 44.
            samples.push_back(uint8_t(128 + std::lround(127 * volume * envelope * wave)));
        }
    }
    return monoWave(samples, sampleRate, 8);
}

// The frequency of the note n semitones above A 220 Hz.
double note(int n)
{
    // n = 12 gives 440 Hz, and n = -5 gives about 164.8 Hz.
    return 220.0 * std::pow(2.0, n / 12.0);
}

void writeSounds(const std::string& folder, int scenes)
{
    std::filesystem::create_directories(folder);
    // A major arpeggio on a root of its own for every scene: the soundtrack; two notes of it:
    // the opening call.
    for (int scene = 0; scene < scenes; ++scene) {
        // The root moves by 5 semitones: scene 0 gives 0, scene 1 gives 5, scene 2 gives 10 and
        // scene 3 gives 3. Since 5 and 12 share no factor, twelve scenes all get different roots.
        int root = (scene * 5) % 12;
        writeDiskFile(folder + "/JogST" + two(scene) + ".wav",
            tune({ { note(root), 220 }, { note(root + 4), 220 }, { note(root + 7), 220 }, { note(root + 12), 220 },
                     { note(root + 7), 220 }, { note(root + 4), 220 }, { 0, 240 } },
                0.35));
        // The root's octave followed by the fifth above it (12 + 7 = 19).
        writeDiskFile(folder + "/JogLoc" + two(scene) + ".wav",
            tune({ { note(root + 12), 160 }, { note(root + 19), 320 } }, 0.5));
    }
    // A rising triad for a right answer and two falling notes a semitone apart for a wrong one.
    writeDiskFile(folder + "/Acerto.wav", tune({ { note(15), 120 }, { note(19), 120 }, { note(22), 300 } }, 0.6));
    writeDiskFile(folder + "/Erro.wav", tune({ { note(-5), 220 }, { note(-6), 420 } }, 0.6));
}

// ---- Questions ----------------------------------------------------------------------------

std::string text(const qelValue& value)
{
    // A value that is not a string becomes empty, so such a pop-up line is drawn blank rather than
    // refused.
    return value.isString() ? qelCString(value) : "";
}

// A question of the source, (list text option option option right), as its record: the source
// gives the record's elements after the key, in the record's order.
qelValue record(int32_t key, const qelValue& question, const std::string& where)
{
    // The source's length is the record's elements from the question on; the key is supplied here.
    constexpr int32_t sourceLength = quizrecord::elementCount - quizrecord::questionElement;
    if (question.type() != QEL_LIST_TYPE || qelCount(question) != sourceLength)
        throw Failure { where + ": a question is (list text option option option right)" };
    std::vector<qelValue> fields(quizrecord::elementCount);
    fields[quizrecord::keyElement] = qelMakeInt(key);
    for (int32_t i = 0; i < sourceLength; ++i)
        fields[size_t(quizrecord::questionElement + i)] = qelGet(question, i);
    // Checks each element from the question up to, but not including, the right option's number.
    for (int32_t i = quizrecord::questionElement; i < quizrecord::rightElement; ++i) {
        if (!fields[size_t(i)].isString())
            throw Failure { where + ": the question and its options are texts" };
    }
    qelValue right = fields[quizrecord::rightElement];
    // The right option counts from 1 and goes up to quizrecord::optionCount.
    if (right.type() != QEL_INT_TYPE || right.payload() < 1 || right.payload() > quizrecord::optionCount)
        throw Failure { where + ": the right option is 1, 2 or 3" };
    return recordList(fields);
}

void buildQuiz(const std::string& sourcePath, const std::string& media, const std::string& sources)
{
    std::string error;
    qelValue source = readNotationFile(sourcePath, error);
    if (!error.empty())
        throw Failure { error };
    qelValue scenes = field(source, "Telas");
    if (scenes.type() != QEL_LIST_TYPE)
        throw Failure { sourcePath + ": no list \"Telas\"" };

    std::vector<qelValue> records;
    std::map<int32_t, int32_t> keys;
    auto add = [&](int32_t key, const qelValue& question, const std::string& where) {
        // The key is entered before its record is built, with records.size() as the position that
        // record will take. A repeated key, whether from two buttons or a shortcut meeting a
        // question key, stops the build.
        if (!keys.emplace(key, int32_t(records.size())).second)
            throw Failure { where + ": the key " + std::to_string(key) + " is given twice" };
        records.push_back(record(key, question, where));
    };

    int32_t button = 0;
    for (int32_t i = 0; i < qelCount(scenes); ++i) {
        qelValue scene = qelGet(scenes, i);
        qelValue number = field(scene, "Tela");
        if (number.type() != QEL_INT_TYPE)
            throw Failure { sourcePath + ": a scene without its \"Tela\"" };
        std::string where = sourcePath + ": tela" + two(number.payload());
        qelValue buttons = field(scene, "Perguntas");
        if (!buttons.isNil() && buttons.type() != QEL_LIST_TYPE)
            throw Failure { where + ": \"Perguntas\" is a list of question buttons" };
        for (int32_t b = 0; !buttons.isNil() && b < qelCount(buttons); ++b) {
            qelValue levelsOfButton = qelGet(buttons, b);
            if (levelsOfButton.type() != QEL_LIST_TYPE || qelCount(levelsOfButton) != levels)
                throw Failure { where + ": each question button has its three levels" };
            // Buttons are numbered from 1 across all scenes, not within each scene, so the first
            // button gets idStep and the second 2 * idStep.
            int32_t id = idStep * ++button;
            for (int32_t level = 1; level <= levels; ++level)
                add(quizQuestionKey(id, level), qelGet(levelsOfButton, level - 1), where);
        }
    }
    qelValue shortcut = field(source, "Atalho");
    if (shortcut.type() != QEL_LIST_TYPE)
        throw Failure { sourcePath + ": no list \"Atalho\"" };
    for (int32_t i = 0; i < qelCount(shortcut); ++i)
        add(i + 1, qelGet(shortcut, i), sourcePath + ": Atalho");

    std::string archivePath = media + "/Jogo.DAT";
    // Records are stored in the order they were added, while the index below lists keys in
    // ascending order with each record's stored position.
    writeArchive(archivePath, records);
    std::string index = "(table\n";
    for (auto [key, item] : keys)
        index += "  (\"" + quizIndexKey(key) + "\" " + std::to_string(item) + ")\n";
    index += ")\n";
    writeNotationFile(sources + "/JGIDList.tbl", index);

    qelTableObject* popUps = qelTableOf(field(source, "Quadros"));
    // Walks the table's occupied slots; each pop-up is written as jgpop_<key>.bmp.
    for (int32_t slot = popUps ? popUps->firstIndex() : -1; slot >= 0; slot = popUps->nextIndex(slot)) {
        std::vector<std::string> lines;
        qelValue list = popUps->valueAt(slot);
        if (list.type() != QEL_LIST_TYPE)
            throw Failure { sourcePath + ": a pop-up is a list of lines" };
        for (int32_t i = 0; i < qelCount(list); ++i)
            lines.push_back(text(qelGet(list, i)));
        // Without a title, the panel has no band and its lines start at y 14.
        drawTo(panelPicture(360, 120, "", lines), media + "/jgpop_" + text(popUps->keyAt(slot)) + ".bmp");
    }

    // The dialogs' grounds. The question's level shows in its band colour.
    const Rgb levelBands[] = { { 40, 140, 72 }, { 200, 120, 24 }, { 176, 32, 40 } };
    // Each hex escape is ended by splitting the literal, because a following letter such as "c"
    // would otherwise be read as part of the escape.
    const char* const levelTitles[] = { "Pergunta - F\xE1" "cil (10 pontos)", "Pergunta - Dif\xED" "cil (20 pontos)",
        "Pergunta - Muito Dif\xED" "cil (30 pontos)" };
    for (int level = 0; level < levels; ++level)
        drawTo(panelPicture(560, 300, levelTitles[level], {}, levelBands[level]),
            media + "/jgnivel" + std::to_string(level + 1) + ".bmp");
    // The end scene's shortcut question is asked at the hard level but scores nothing.
    drawTo(panelPicture(560, 300, "Pergunta extra - sem pontos, abre o Pr\xF3ximo", {}, levelBands[1]),
        media + "/jgatalho.bmp");
    drawTo(panelPicture(360, 230, "Escolha o n\xEDvel", { "Quanto mais dif\xED" "cil, mais pontos:", "10, 20 ou 30." }),
        media + "/jgdlg_nivel.bmp");
    drawTo(panelPicture(400, 260, "Come\xE7" "ar o jogo", {}), media + "/jgdlg_entrar.bmp");
    drawTo(panelPicture(420, 220, "Sair do jogo", { "Guardar a partida para continuar depois?" }),
        media + "/jgdlg_sair.bmp");
    drawTo(panelPicture(360, 200, "Sua pontua\xE7\xE3o", {}), media + "/jgdlg_score.bmp");
    drawTo(panelPicture(480, 340, "Regras do jogo", {}), media + "/jgdlg_regras.bmp");
    // The ground is the easy level's green band colour.
    drawTo("(table (\"Width\" 24) (\"Height\" 32) (\"Color\" (rgb 40 140 72)) (\"Shapes\" (list (list \"polygon\" "
           "(rgb 255 255 255) 4 16 10 24 20 6 22 9 10 28 2 18))))",
        media + "/jgok.bmp");
    // The mark of a wrong answer: a white cross on the hardest level's red.
    drawTo("(table (\"Width\" 24) (\"Height\" 32) (\"Color\" (rgb 176 32 40)) (\"Shapes\" (list (list \"polygon\" "
           "(rgb 255 255 255) 3 9 6 6 21 23 18 26) (list \"polygon\" (rgb 255 255 255) 18 6 21 9 6 26 3 23))))",
        media + "/jgerro.bmp");

    // A soundtrack and an opening call are written for every entry of "Telas", numbered by
    // position rather than by "Tela".
    writeSounds(media + "/Sounds", qelCount(scenes));
}

} // namespace

bool buildQuiz(const std::string& sourcePath, const std::string& mediaFolder, const std::string& sourcesFolder,
    std::string& error)
{
    try {
        buildQuiz(sourcePath, mediaFolder, sourcesFolder);
        return true;
    } catch (const Failure& failure) {
        // Messages carry the source's cp1252 text and are handed back as UTF-8.
        error = qelToUtf8(failure.message);
        return false;
    }
}
