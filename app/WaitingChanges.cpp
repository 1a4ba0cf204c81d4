#include "app/WaitingChanges.h"

#include "app/atlas/database/SavedSearches.h"
#include "app/personal/AgendaFile.h"
#include "app/personal/SavedGames.h"
#include "app/reference/TourFile.h"
#include "app/shell/MarkList.h"
#include "app/shell/Preferences.h"
#include "app/shell/UserFiles.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "platform/sys/EndSignals.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Why no wait: a screen change is never held up by another program's hold on a file refused
// before; the next save point tries it again.
constexpr int retryWaitMilliseconds = 0;
// Why a second: the end must not keep a user, or a session ending, waiting on another program.
constexpr int endWaitMilliseconds = 1000;

// A user file that keeps the changes no save has written yet: whether some wait, its save, and
// whether a screen left saves them or only the quit and the end do.
struct WaitingFile {
    bool (*waiting)();
    void (*save)();
    bool atScreenLeft;
};

const WaitingFile waitingFiles[] = {
    { agendaHasChanges, [] { saveAgendaChanges(); }, true },
    { markChangesWaiting, saveMarkList, true },
    { savedSearchChangesWaiting, saveWaitingSearchChanges, true },
    { savedGamesWaiting, [] { saveWaitingGames(); }, true },
    { preferencesWaiting, [] { savePreferences(); }, false },
    { tourChangesWaiting, saveWaitingTourChanges, false },
};

// Set when the user chose at the quit to go without the changes that could not be saved.
bool goneWithout = false;

// Saves the waiting changes in one round (at a screen left, those of the files saved there);
// what the round's refused saves would say.
std::vector<std::string> saveWaiting(int waitMilliseconds, bool everyFile, bool screenLeft)
{
    UserFileSaveRound round(waitMilliseconds, everyFile);
    for (const WaitingFile& file : waitingFiles) {
        if ((file.atScreenLeft || !screenLeft) && file.waiting())
            file.save();
    }
    return round.refusals();
}

} // namespace

void velarimSaveAfterView()
{
    // A file refused again is still waiting: the quit names it.
    saveWaiting(retryWaitMilliseconds, false, true);
}

void velarimSaveAtQuit()
{
    for (;;) {
        std::vector<std::string> refused = saveWaiting(endWaitMilliseconds, true, false);
        if (refused.empty())
            return;
        std::string text = "Aviso!";
        for (size_t i = 0; i < refused.size(); ++i)
            text += (i == 0 ? " " : "\n") + refused[i];
        text += "\n\nClique OK para tentar de novo ou Cancelar para sair sem salvar.";
        if (qelConfirmBox(qelStringValueN(text.data(), int32_t(text.size()))))
            continue;
        // A box closed by the system's request to end (a signal, the display gone) is no choice
        // of the user's: the end tries once more, and says what it could not save.
        goneWithout = !platform::endRequested();
        return;
    }
}

void velarimSaveAtEnd()
{
    if (std::exchange(goneWithout, false))
        return;
    for (std::string refusal : saveWaiting(endWaitMilliseconds, true, false)) {
        for (char& c : refusal) {
            if (c == '\n')
                c = ' ';
        }
        refusal += " As mudan\xe7" "as que n\xe3o foram salvas se perderam.\n";
        qelDebugOutput(qelStringValueN(refusal.data(), int32_t(refusal.size())));
    }
}
