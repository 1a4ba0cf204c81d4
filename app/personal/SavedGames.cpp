#include "app/personal/SavedGames.h"

#include "app/personal/QuizGame.h"
#include "app/shell/UserFiles.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/Path.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "platform/sys/Random.h"

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* gamesFileName = "Jogo.DTT";
constexpr const char* asideName = "JOGO.BAD";
constexpr const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int32_t alphabetLength = 26;
// Why: the games can be resumed only at the screens the game has (the save offer writes 5..26).
constexpr int32_t firstGameScreen = 1;
constexpr int32_t lastGameScreen = 28;
// Why: with nearly every one of the 26^4 codes taken the draw could go on for ever; this many
// tries find a free code with near certainty whenever a fair share of them is free.
constexpr int32_t codeTries = 100000;

bool isInt(const qelValue& value)
{
    return value.type() == QEL_INT_TYPE;
}

// The file's stored value as saved games, or nothing when it is none.
std::optional<qelValue> gamesOf(const qelValue& table)
{
    if (table.type() != QEL_TABLE_TYPE)
        return std::nullopt;
    return table;
}

// The table stored in the open file, or nothing when it does not read back as saved games.
std::optional<qelValue> readFile(const qelValue& file)
{
    return gamesOf(readUserFile(file));
}

// The games this copy saved that no save has written yet: code -> entry.
qelValue& waitingGames()
{
    static qelValue games;
    return games;
}

} // namespace

qelValue savedGamesPath()
{
    return userFilePath(gamesFileName);
}

bool savedGamesExist()
{
    return qelLocatedFileExists(savedGamesPath()) || savedGamesWaiting();
}

bool isResumableEntry(const qelValue& code, const qelValue& entry)
{
    if (!code.isString() || qelCount(code) != 4)
        return false;
    for (const char* c = qelCString(code); *c; ++c) {
        if (*c < 'A' || *c > 'Z')
            return false;
    }
    if (entry.type() != QEL_TABLE_TYPE)
        return false;
    qelValue screen = qelGet(entry, "Tela");
    qelValue score = qelGet(entry, "Score");
    // Any int is a score, as the format keeps it: one below 0, which another program may write,
    // resumes as it is.
    return isInt(screen) && screen.payload() >= firstGameScreen && screen.payload() <= lastGameScreen && isInt(score);
}

namespace {

// The games the file holds that can be resumed; *notRead tells a file there that could not be
// read now.
qelValue storedGames(bool* notRead)
{
    qelValue games = quizTable();
    qelValue path = savedGamesPath();
    qelValue file;
    UserFileOpening opening = openUserFile(path, file);
    if (notRead)
        *notRead = opening == UserFileOpening::NotNow;
    if (opening != UserFileOpening::Opened)
        return games;
    std::optional<qelValue> stored = readFile(file);
    file = qelNil;
    if (!stored) {
        moveUserFileAside(path, asideName);
        return games;
    }
    qelTableObject* table = qelTableOf(*stored);
    for (int32_t slot = table->firstIndex(); slot >= 0; slot = table->nextIndex(slot)) {
        qelValue code = table->keyAt(slot);
        qelValue entry = table->valueAt(slot);
        if (isResumableEntry(code, entry))
            qelPut(games, code, entry);
    }
    return games;
}

} // namespace

qelValue readSavedGames(bool* notRead)
{
    qelValue games = storedGames(notRead);
    // A game this copy could not save yet resumes all the same, and its code is not drawn again.
    if (qelTableObject* waiting = qelTableOf(waitingGames())) {
        for (int32_t slot = waiting->firstIndex(); slot >= 0; slot = waiting->nextIndex(slot))
            qelPut(games, waiting->keyAt(slot), waiting->valueAt(slot));
    }
    return games;
}

bool writeSavedGames(const qelValue& games)
{
    return saveUserFile(savedGamesPath(), games, "a partida");
}

bool saveSavedGame(const qelValue& code, const qelValue& entry)
{
    if (waitingGames().type() != QEL_TABLE_TYPE)
        waitingGames() = quizTable();
    qelPut(waitingGames(), code, entry);
    return saveWaitingGames();
}

bool savedGamesWaiting()
{
    return waitingGames().type() == QEL_TABLE_TYPE && qelCount(waitingGames()) > 0;
}

namespace {

// A game of this copy's that went under another code than the one its reader was shown.
struct RecodedGame {
    qelValue code;
    qelValue savedAs;
};

// Tells the reader the code that resumes the game, which another copy's game had taken.
void tellRecoded(const RecodedGame& game)
{
    std::string text = std::string("J\xE1 existe uma partida salva com a senha ") + qelCString(game.code)
        + " por outra c\xF3pia do programa.\nA sua foi salva com a senha " + qelCString(game.savedAs)
        + ": \xE9 com ela que esta partida ser\xE1 retomada.";
    qelNoticeBox(qelStringValueN(text.data(), int32_t(text.size())));
}

} // namespace

bool saveWaitingGames()
{
    if (!savedGamesWaiting())
        return true;
    qelValue waiting = waitingGames();
    std::vector<RecodedGame> recoded;
    bool noFreeCode = false;
    auto merge = [&](const std::optional<qelValue>& current) {
        recoded.clear();
        noFreeCode = false;
        qelValue games = current ? *current : quizTable();
        qelTableObject* table = qelTableOf(waiting);
        // A code that another copy saved since this copy drew it keeps the other's game: this
        // copy's goes under a code that neither the file nor this copy's games hold.
        for (int32_t slot = table->firstIndex(); slot >= 0; slot = table->nextIndex(slot)) {
            qelValue code = table->keyAt(slot);
            if (qelContainsKey(games, code)) {
                qelValue taken = qelCopy(games);
                for (int32_t other = table->firstIndex(); other >= 0; other = table->nextIndex(other))
                    qelPut(taken, table->keyAt(other), qelTrue);
                qelValue savedAs = makeResumeCode(taken);
                // No free code within the bound: the file is left as it is, and the game waits.
                if (savedAs.isNil()) {
                    noFreeCode = true;
                    return qelValue();
                }
                recoded.push_back({ code, savedAs });
                code = savedAs;
            }
            qelPut(games, code, table->valueAt(slot));
        }
        return games;
    };
    if (!mergeUserFile(savedGamesPath(), asideName, gamesOf, merge, "a partida") || noFreeCode)
        return false;
    waitingGames() = qelNil;
    for (const RecodedGame& game : recoded)
        tellRecoded(game);
    return true;
}

qelValue makeResumeCode(const qelValue& games)
{
    for (int32_t attempt = 0; attempt < codeTries; ++attempt) {
        char code[5] = {};
        for (int i = 0; i < 4; ++i) {
            int32_t r = platform::randomNext();
            int32_t index = (alphabetLength * r) / platform::Random::maximum;
            // r = 32767 gives 26: the last letter.
            if (index > alphabetLength - 1)
                index = alphabetLength - 1;
            code[i] = alphabet[index];
        }
        qelValue value = qelStringValue(code);
        if (!qelContainsKey(games, value))
            return value;
    }
    return qelNil;
}
