#pragma once

// The user's own files (the mark list, the preferences): where they live and what happens to a
// damaged one.
//
// They live in the user folder: the per-user data folder ($XDG_DATA_HOME/velarim), never the
// program's or the content's folder (VELARIM_USER_DIR names another one, for tests). Writers replace a file
// whole through a temporary file and a rename, and sync the folder after it, so a failed write
// keeps the old file and a finished one stays. Two copies of the program may run on one folder:
// a save writes what its copy changed into the file as it stands then, holding the file alone
// meanwhile (mergeUserFile), and a copy that changed nothing writes nothing. A file that cannot be read back is moved aside
// under another name, never over an earlier damaged copy, the user is told in a box, and the
// program goes on as if it were missing. A file that cannot be read at all (no permission to
// read it, a folder in its place, a failing disk) is told in the same box and kept as it is: no
// writer replaces it for the rest of the run, even once it can be read again.

#include "framework/runtime/Value.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The path (a string value) of the named file (cp1252) in the user folder: the folder as the
// system names it, kept as its bytes (SystemPath.h), then the name.
qelValue userFilePath(const char* name);

// Moves the file at path (as userFilePath gives it) aside in the same folder: to asideName, or,
// when an earlier copy has that name, to the first free numbered one ("MARKLIST.1.BAD",
// "MARKLIST.2.BAD"...); a name that any entry of the folder holds (a folder, a symbolic link even
// to nothing) is not free. Tells on the debugger output and in a notice box (qelNoticeBox) which
// file was damaged and where its copy went. True when the file went. A file that cannot be read
// (userFileUnreadable) is not damaged: it stays, and is told as tellUnreadableUserFile tells.
bool moveUserFileAside(const qelValue& path, const char* asideName);

// Whether the file at path (as userFilePath gives it) is there but cannot be read: no permission
// to read it, not a file, a read error; or it was found so earlier in this run, as then what the
// run holds in its place is not the user's (no writer replaces it until the run ends). A missing
// file is not, nor one that another opener holds for the moment.
bool userFileUnreadable(const qelValue& path);

// Tells, on the debugger output and in a notice box (the box of damaged files), that the file at
// path cannot be read and is kept as it is; once a run for each file.
void tellUnreadableUserFile(const qelValue& path);

// What the first step of every reader of a user file found.
enum class UserFileOpening {
    Opened, // the stream is open on the file, for reading
    Missing, // no file: the reader goes on as with none (and may write one)
    NotNow, // the file cannot be read (told, kept as it is) or another opener holds it for the
            // moment (left alone): no value from it now, and nothing is moved aside
};

// Opens the user file at path (as userFilePath gives it) for reading, the one way every reader
// of a user file starts: a file that cannot be read is told as tellUnreadableUserFile tells. Only
// a file opened here and found not to read back as its reader expects is damaged
// (moveUserFileAside).
UserFileOpening openUserFile(const qelValue& path, qelValue& stream);

// Tells in a message box that `what` (cp1252, as it reads after "ler": "as partidas salvas") could
// not be read from the file at path, which openUserFile answered NotNow for: the file as the
// system names it, and why, as a refused save tells it (another program holds it, or it cannot
// be read). For a reader that the user waits on, who would otherwise take the file for empty.
void tellUserFileNotRead(const qelValue& path, const char* what);

// The value a user file keeps: the first item of the archive read from source (the file's path,
// or a stream open on it). Nil when it does not read back as such an archive; what the framework
// reports meanwhile is caught, never shown.
qelValue readUserFile(const qelValue& source);

// Makes the user folder when missing, before a user file is written into it (a run that saves
// nothing leaves no folder behind); a start that found no folder took no hold on it
// (clearStaleTemporaries), and the hold is taken now.
void prepareUserFolder();

// Replaces the file at path with an archive holding the one value (through a temporary file and
// a rename), whatever it holds, under its hold as mergeUserFile takes it. A failure, and a file
// there that cannot be read, keeps the old file, is told on the debugger output and answers
// false.
bool writeUserFile(const qelValue& path, const qelValue& value);

// Writes as writeUserFile does, for a save the user asked for or counts on: a failure is also
// told in a message box that names what was not saved (`what`, cp1252, as it reads after
// "salvar": "a agenda") and the file, and says that the file saved before is kept, as every
// failure keeps it: a file that took its name but whose folder could not be synced after is saved.
bool saveUserFile(const qelValue& path, const qelValue& value, const char* what);

// Whether a value read from a user file is a list (of any kind) whose every element is a string:
// the shape the files' lists of texts (names, reminders, descriptions) are written in.
bool userFileIsTextList(const qelValue& value);

// How a save takes the value a user file holds (the first item of its archive, nil when it reads
// back as none): the value its changes go into, or nothing when the file is damaged.
using UserFileReader = std::function<std::optional<qelValue>(const qelValue& stored)>;
// What a save writes, given the value the file holds as its reader took it (nothing when there is
// no file, or a damaged one was moved aside): the value to write, or nil to leave the file as it
// is (nothing of this copy's to add).
using UserFileMerge = std::function<qelValue(const std::optional<qelValue>& current)>;

// Saves this copy's changes into the user file at path as it stands at this moment: the file is
// held alone (platform/sys/FileHold.h) from its reading to its replacement, so two copies of the
// program that save one file at once both keep theirs. Its value, as `reader` takes it, goes to
// `merge`, whose answer replaces the file (or makes it, where no file was). A damaged file is
// moved aside as asideName (none: the reader takes every value) and counts as missing. A file that
// is there but cannot be read now (it was found unreadable earlier in the run, another program
// holds it longer than a save waits, it is too large, a read fails) is never written over: the
// save is refused. A refused or failed save keeps the old file, is told on the debugger output
// and, with `what` given (cp1252, as it reads after "salvar": "a agenda"), in a message box naming
// the file and why (held, too large, unreadable, the disk full, the file-size limit), unless a
// round of saves covers it (UserFileSaveRound); it answers false. *written, when given, is the
// value the file holds after a save.
bool mergeUserFile(const qelValue& path, const char* asideName, const UserFileReader& reader, const UserFileMerge& merge,
    const char* what, qelValue* written = nullptr);

// Writes the bytes as they are as the whole file at path (a user file kept as one encoded value
// rather than an archive: the preferences), as saveUserFile writes its archive: under its hold,
// never over a file that cannot be read, a refusal or a failure told as mergeUserFile tells it
// (in a box naming `what` and why, or by the round that covers it). With `replace` false a file
// that is there is kept as it is and the save refused: its writer could not read it (another
// program held it all through), so what it would write in its place is not the user's.
bool saveUserFileBytes(const qelValue& path, const std::string& bytes, const char* what, bool replace = true);

// A round of saves that the program makes on its own, not at the user's word: the changes that an
// earlier save could not write, tried again at a later save point (a screen left, the end). While
// a round lives, each save it covers waits for a held file only as long as the round has left of
// its `waitMilliseconds`, counted from its start (none left: one try), and a refusal is told in
// no box: the round keeps what the box would have said (refusals), for its maker to tell once
// for all. It covers the saves of the files whose last save in this run was refused or failed,
// and with `everyFile` every save; the others go as they would without a round. One round at a
// time.
class UserFileSaveRound {
public:
    UserFileSaveRound(int waitMilliseconds, bool everyFile);
    ~UserFileSaveRound();
    UserFileSaveRound(const UserFileSaveRound&) = delete;
    UserFileSaveRound& operator=(const UserFileSaveRound&) = delete;

    // For each save of the round that was refused or failed (cp1252): "Não foi possível salvar
    // a agenda em FILE." and, on a line of its own, why, when that is known.
    const std::vector<std::string>& refusals() const { return m_refusals; }

private:
    std::vector<std::string> m_refusals;
};

// Removes what interrupted saves (the program killed, the power cut) left in the user folder:
// the temporary files of the user files ("Agenda.DTT.k3Xq9Z.tmp", and the names earlier versions
// gave them, "MARKLIST.DTT.tmp", "PREFS.DAT.new"), each only when no writer of this process holds
// it open, and only when no other copy of the program runs on the folder (a headless run beside a
// window): another copy's temporary may be between its writing and its rename. Called at the
// start; from then on this copy, too, counts as running on the folder, until it ends. A folder not
// made yet is left so: it holds nothing to clear.
void clearStaleTemporaries();

// The value's binary encoding, as a user file holding it keeps it; empty when it cannot be
// encoded.
std::string encodedUserFileValue(const qelValue& value);
// Whether two values read from user files hold the same: of one type, texts of the same bytes,
// numbers and booleans of one value, lists of the same kind with the same elements in order, and
// tables with the same keys holding the same values, in whatever slots (a table read back may lay
// its entries out otherwise than the one written); other values encode alike.
bool sameUserFileValue(const qelValue& a, const qelValue& b);
