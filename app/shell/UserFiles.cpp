#include "app/shell/UserFiles.h"

#include "app/shell/ErrorCapture.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/List.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/Path.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "platform/sys/Cp1252.h"
#include "platform/sys/File.h"
#include "platform/sys/FileHold.h"
#include "platform/sys/Folders.h"
#include "platform/sys/OutputFile.h"
#include "platform/sys/RunningLock.h"
#include "platform/sys/SystemPath.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

// A name in a folder of the host, joined as the host spells its paths: with a slash (the
// framework's own joining, for the content's paths, puts a backslash, which the host's messages
// would then show).
qelValue hostPath(const std::string& folder, const std::string& name)
{
    std::string text = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    return qelStringValueN(text.data(), int32_t(text.size()));
}

} // namespace

qelValue userFilePath(const char* name)
{
    // The folder's own bytes, whatever characters they spell: the opens under it find it again.
    return hostPath(platform::keepSystemFolder(platform::userFolder()), name);
}

namespace {

// The aside name of the n-th damaged copy: the name itself first, then the number before its
// extension ("MARKLIST.BAD", "MARKLIST.1.BAD", "MARKLIST.2.BAD"...).
std::string numberedAsideName(const std::string& asideName, int n)
{
    if (n == 0)
        return asideName;
    size_t dot = asideName.rfind('.');
    if (dot == std::string::npos)
        return asideName + "." + std::to_string(n);
    return asideName.substr(0, dot) + "." + std::to_string(n) + asideName.substr(dot);
}

// Tells the user of a user file that could not be read: NOTE on the debugger output, MESSAGE in
// a notice box (both cp1252).
void tellUserFileTrouble(const std::string& note, const std::string& message)
{
    qelDebugOutput(qelStringValueN(note.data(), int32_t(note.size())));
    qelNoticeBox(qelStringValueN(message.data(), int32_t(message.size())));
}

} // namespace

namespace {

// The user files found unreadable in this run, as the system names them: each stays so until the
// end, even when it can be read again later (a network folder that comes back), as what this run
// holds in its place is not the user's.
std::set<std::string>& unreadableFiles()
{
    static std::set<std::string> files;
    return files;
}

// Whether the file is there and opens, but a read of its bytes fails.
bool readFails(platform::File& file)
{
    // Why: a piece of this size reads a user file in a few calls; a read error anywhere shows.
    constexpr size_t piece = 64 * 1024;
    // Why 16 MB: far above any user file the program writes; a huge or sparse file put in its
    // place must not hold the start, nor every save, while it is read through.
    constexpr int64_t probed = 16 * 1024 * 1024;
    std::vector<char> buffer(piece);
    for (int64_t done = 0; done < probed;) {
        int64_t n = file.read(buffer.data(), buffer.size());
        if (n < 0)
            return true;
        if (n == 0)
            return false;
        done += n;
    }
    return false;
}

} // namespace

bool userFileIsTextList(const qelValue& value)
{
    qelListObject* list = qelListObjectOf(value);
    for (int32_t i = 0; list && i < list->count; ++i) {
        if (!list->elementAt(i).isString())
            return false;
    }
    return list != nullptr;
}

bool userFileUnreadable(const qelValue& path)
{
    std::string file = qelPlatformPath(path);
    if (file.empty())
        return false;
    if (unreadableFiles().count(file))
        return true;
    platform::FileError why = platform::FileError::None;
    platform::File opened = platform::File::open(file, platform::FileOpenOptions {}, &why);
    bool unreadable = opened.isOpen() ? readFails(opened)
                                      : why != platform::FileError::NotFound && why != platform::FileError::SharingViolation;
    if (unreadable)
        unreadableFiles().insert(file);
    return unreadable;
}

void tellUnreadableUserFile(const qelValue& path)
{
    // A file is told of once a run: the screens that read it may look again and again.
    static std::set<std::string> told;
    std::string where = qelPlatformPath(path);
    if (!told.insert(where).second)
        return;
    std::string fileName = qelCString(qelFileNamePart(path));
    std::string shown = platform::cp1252::fromUtf8(where);
    std::string message = "Aviso! O arquivo " + fileName + " n\xe3o p\xf4" "de ser lido (" + shown + ").";
    message += "\nEle foi mantido como est\xe1 e n\xe3o ser\xe1 gravado enquanto n\xe3o puder ser lido.";
    message += "\nO programa continua sem ele.";
    tellUserFileTrouble(shown + " n\xe3o pode ser lido; mantido como est\xe1\n", message);
}

bool moveUserFileAside(const qelValue& path, const char* asideName)
{
    // Why: a thousand damaged copies of one file say the disk itself is failing; the file then
    // stays where it is, and the next save of it replaces it.
    constexpr int asideCopies = 1000;
    // A file that cannot be read is not damaged: it is kept as it is, and told so.
    if (userFileUnreadable(path)) {
        tellUnreadableUserFile(path);
        return false;
    }
    std::string from = qelPlatformPath(path);
    std::string fileName = qelCString(qelFileNamePart(path));
    std::string where;
    bool moved = false;
    for (int n = 0; !from.empty() && !moved && n < asideCopies; ++n) {
        qelValue aside = hostPath(qelCString(qelDirectoryPart(path)), numberedAsideName(asideName, n));
        where = qelPlatformPath(aside);
        if (where.empty())
            break;
        // An earlier copy is never replaced: the name is taken only when no entry of the folder
        // has it, whatever the entry is (a file, a folder, a symbolic link, even one to nothing).
        platform::FileError why = platform::FileError::None;
        moved = platform::File::renameNew(from, where, &why);
        if (!moved && why != platform::FileError::Exists)
            break;
    }
    std::string shown = platform::cp1252::fromUtf8(where);
    std::string message = "Aviso! O arquivo " + fileName + " estava danificado e n\xe3o p\xf4" "de ser lido.";
    if (moved)
        message += "\nUma c\xf3pia dele foi guardada em " + shown + ".";
    message += "\nO programa continua sem ele.";
    tellUserFileTrouble(fileName + (moved ? " danificado; guardado como " + shown : " danificado") + "\n", message);
    return moved;
}

UserFileOpening openUserFile(const qelValue& path, qelValue& stream)
{
    stream = qelNil;
    if (userFileUnreadable(path)) {
        tellUnreadableUserFile(path);
        return UserFileOpening::NotNow;
    }
    if (!qelLocatedFileExists(path))
        return UserFileOpening::Missing;
    // Why 250 ms: a save of another copy holds the file for a write and two syncs, far less;
    // a holder that keeps it longer is another program, and the reader goes on without the file
    // for now (its saves merge into it, mergeUserFile).
    constexpr int readWaitMilliseconds = 250;
    // Held shared while it is opened, the file cannot be taken by a writer in between: the
    // stream's own lock then comes at once.
    platform::HoldError why = platform::HoldError::None;
    platform::FileHold hold = platform::FileHold::take(qelPlatformPath(path), false, readWaitMilliseconds, -1, &why);
    if (why == platform::HoldError::Missing)
        return UserFileOpening::Missing;
    if (!hold.held())
        return UserFileOpening::NotNow;
    stream = qelOpenFileStream(path, 1, 1);
    return stream.isNil() ? UserFileOpening::NotNow : UserFileOpening::Opened;
}

qelValue readUserFile(const qelValue& source)
{
    ErrorCapture errors;
    qelValue archive = qelOpenArchive(source, 0);
    if (errors.failed() || archive.type() != QEL_ARCHIVE_TYPE || qelCount(archive) < 1)
        return qelNil;
    qelValue value = qelGet(archive, 0);
    return errors.failed() ? qelNil : value;
}

namespace {

// Why a save of a user file did not take place.
enum class SaveRefusal { WriteFailed, Held, Unreadable, TooLarge };

// What a refused save of `what` into the file at path tells (cp1252): that it did not take place,
// the file as the system names it (so the user can find it), and why when that is known. A read
// that did not take place is told alike, with its own verb.
std::string refusedSaveText(const qelValue& path, const std::string& what, SaveRefusal why,
    platform::OutputError outcome, const char* verb = "salvar")
{
    std::string where = platform::cp1252::fromUtf8(qelPlatformPath(path));
    if (where.empty())
        where = qelCString(path);
    std::string text = "N\xe3o foi poss\xedvel " + std::string(verb) + " " + what + " em " + where + ".";
    if (why == SaveRefusal::Held)
        text += "\nO arquivo est\xe1 em uso por outro programa.";
    else if (why == SaveRefusal::Unreadable)
        text += "\nO arquivo n\xe3o p\xf4" "de ser lido.";
    else if (why == SaveRefusal::TooLarge)
        text += "\nO arquivo \xe9 grande demais para ser lido.";
    else if (outcome == platform::OutputError::NoSpace)
        text += "\nO disco est\xe1 cheio.";
    else if (outcome == platform::OutputError::TooLarge)
        text += "\nO arquivo passaria do tamanho que o sistema permite.";
    return text;
}

// Tells that the save of `what` into the file at path did not take place: in a box that names the
// file and says why, and that the file saved before is kept, as every failure keeps it.
void tellFailedSave(const qelValue& path, const char* what, SaveRefusal why, platform::OutputError outcome)
{
    std::string message = "Aviso! " + refusedSaveText(path, what, why, outcome);
    if (qelLocatedFileExists(path))
        message += "\nA c\xf3pia gravada antes foi mantida.";
    qelMessageBox(qelStringValueN(message.data(), int32_t(message.size())));
}

} // namespace

void tellUserFileNotRead(const qelValue& path, const char* what)
{
    // A file openUserFile could not read now is either unreadable (told once already, kept as it
    // is) or held by another program for longer than a reader waits.
    SaveRefusal why = userFileUnreadable(path) ? SaveRefusal::Unreadable : SaveRefusal::Held;
    std::string message = "Aviso! " + refusedSaveText(path, what, why, platform::OutputError::None, "ler");
    qelMessageBox(qelStringValueN(message.data(), int32_t(message.size())));
}

namespace {

void noteNotWritten(const qelValue& path, const std::string& reason)
{
    std::string note = std::string(qelCString(qelFileNamePart(path))) + " n\xe3o foi gravado: " + reason + "\n";
    qelDebugOutput(qelStringValueN(note.data(), int32_t(note.size())));
}

// The bytes of an archive holding the one value, as an archive written by name has them; empty
// when it could not be encoded.
std::string archiveBytes(const qelValue& value)
{
    // The directory's starting room; it does not change the file's bytes.
    constexpr int32_t archiveCapacity = 100;
    ErrorCapture errors;
    qelValue image = qelNewMemoryStream(nullptr, 0);
    {
        qelValue archive = qelCreateArchive(image, archiveCapacity);
        qelArchiveObject* object = qelArchiveOf(archive);
        if (!object)
            return {};
        object->add(value);
        object->flush();
    }
    if (errors.failed())
        return {};
    auto* stream = static_cast<qelMemoryStream*>(qelStreamOf(image));
    return std::string(reinterpret_cast<const char*>(stream->data()), size_t(stream->tell()));
}

// Takes any value a file holds: a file written whole does not look at what it replaces.
std::optional<qelValue> anyValue(const qelValue& stored)
{
    return stored;
}

// The user files (as the system names them) whose last save in this run was refused or failed:
// a round of saves covers them.
std::set<std::string>& refusedFiles()
{
    static std::set<std::string> files;
    return files;
}

// The round of saves that lives, if any.
struct ActiveRound {
    std::chrono::steady_clock::time_point deadline;
    bool everyFile;
    std::vector<std::string>* refusals;
};
std::optional<ActiveRound> activeRound;

// The hold a save takes on its file, waiting at most waitMilliseconds while another holder keeps
// it: the wait shows the busy cursor, as the program's other waits do, and the cursor before it
// comes back after.
platform::FileHold holdForSave(const std::string& file, int waitMilliseconds, int64_t largest, platform::HoldError& why)
{
    platform::FileHold hold = platform::FileHold::take(file, true, 0, largest, &why);
    if (why != platform::HoldError::Busy || waitMilliseconds <= 0)
        return hold;
    qelEnvironmentServices& services = qelServices();
    qelValue previous = services.setCursor(services.waitCursor());
    hold = platform::FileHold::take(file, true, waitMilliseconds, largest, &why);
    services.setCursor(previous);
    return hold;
}

} // namespace

UserFileSaveRound::UserFileSaveRound(int waitMilliseconds, bool everyFile)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    activeRound = ActiveRound { deadline, everyFile, &m_refusals };
}

UserFileSaveRound::~UserFileSaveRound()
{
    activeRound.reset();
}

bool writeUserFile(const qelValue& path, const qelValue& value)
{
    return saveUserFile(path, value, nullptr);
}

bool saveUserFile(const qelValue& path, const qelValue& value, const char* what)
{
    return mergeUserFile(path, nullptr, anyValue, [&](const std::optional<qelValue>&) { return value; }, what);
}

namespace {

// How a save makes what it writes from the file it holds: mergeUserFile's steps, or those of a
// file written whole from bytes of its own (saveUserFileBytes).
struct SaveSteps {
    // The aside name of a damaged file (none: the reader takes every value).
    const char* asideName;
    // How the file's value is taken; none: the file is not read, and `merge` is given nil for it.
    const UserFileReader* reader;
    const UserFileMerge& merge;
    // The file's bytes for the value `merge` gave; empty when it cannot be encoded.
    std::function<std::string(const qelValue& value)> encode;
    // False: a file there is kept as it is, and the save refused (its writer never read it).
    bool replace;
};

bool saveUnderHold(const qelValue& path, const SaveSteps& steps, const char* what, qelValue* written)
{
    // Why 5 s: a save of another copy holds the file for a write and two syncs, far less even on
    // a slow disk; a holder that keeps it longer is another program, and the save is refused
    // rather than the program left waiting on it.
    constexpr int saveWaitMilliseconds = 5000;
    // Why: a file that another copy makes between this save's look and its own making is held
    // and merged into on the next attempt; more attempts than this mean the name keeps changing.
    constexpr int attempts = 8;
    // Why: an archive's offsets are 32-bit; a larger file is none this program wrote.
    constexpr int64_t largest = std::numeric_limits<int32_t>::max();
    std::string file = qelPlatformPath(path);
    // A save that a round covers waits no longer than the round has left, and is told by the
    // round's maker.
    std::optional<ActiveRound> round;
    if (activeRound && (activeRound->everyFile || refusedFiles().count(file)))
        round = activeRound;
    auto refuse = [&](SaveRefusal why, const std::string& reason,
                      platform::OutputError outcome = platform::OutputError::None) {
        noteNotWritten(path, reason);
        refusedFiles().insert(file);
        std::string named = what ? what : qelCString(qelFileNamePart(path));
        if (round)
            round->refusals->push_back(refusedSaveText(path, named, why, outcome));
        else if (what)
            tellFailedSave(path, what, why, outcome);
        return false;
    };
    auto waitMilliseconds = [&] {
        if (!round)
            return saveWaitMilliseconds;
        auto left = round->deadline - std::chrono::steady_clock::now();
        auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
        return int(std::clamp<int64_t>(milliseconds, 0, saveWaitMilliseconds));
    };
    // What cannot be read is the user's still: it is never written over.
    if (userFileUnreadable(path))
        return refuse(SaveRefusal::Unreadable, "n\xe3o pode ser lido");
    if (file.empty())
        return refuse(SaveRefusal::WriteFailed, "sem nome");
    prepareUserFolder();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        platform::HoldError why = platform::HoldError::None;
        platform::FileHold hold = holdForSave(file, waitMilliseconds(), largest, why);
        if (why == platform::HoldError::Busy)
            return refuse(SaveRefusal::Held, "em uso por outro programa");
        if (why == platform::HoldError::TooLarge)
            return refuse(SaveRefusal::TooLarge, "grande demais");
        if (why == platform::HoldError::Failed)
            return refuse(SaveRefusal::Unreadable, "n\xe3o pode ser lido");
        // What the writer never read is the user's still: it is not written over.
        if (hold.held() && !steps.replace)
            return refuse(SaveRefusal::Unreadable, "n\xe3o foi lido no in\xed" "cio");
        std::optional<qelValue> current;
        if (hold.held() && !steps.reader) {
            current = qelNil;
        } else if (hold.held()) {
            qelValue image = qelNewMemoryStream(const_cast<uint8_t*>(hold.data()), int32_t(hold.size()));
            current = (*steps.reader)(readUserFile(image));
            if (!current) {
                // Damaged: moved aside, and what follows is made where no file is, as when
                // there was none.
                if (!steps.asideName || !moveUserFileAside(path, steps.asideName))
                    return refuse(SaveRefusal::Unreadable, "danificado");
                hold.release();
            }
        }
        qelValue value = steps.merge(current);
        if (value.isNil()) {
            if (written)
                *written = current ? *current : qelNil;
            return true;
        }
        std::string bytes = steps.encode(value);
        if (bytes.empty())
            return refuse(SaveRefusal::WriteFailed, "n\xe3o p\xf4" "de ser codificado");
        platform::OutputError outcome;
        if (hold.held()) {
            outcome = platform::replaceFile(file, bytes);
        } else {
            bool existed = false;
            outcome = platform::createFile(file, bytes, existed);
            // Another copy made it meanwhile: merged into on the next attempt.
            if (existed)
                continue;
        }
        if (!platform::outputWritten(outcome))
            return refuse(
                SaveRefusal::WriteFailed, platform::cp1252::fromUtf8(platform::outputErrorText(outcome)), outcome);
        refusedFiles().erase(file);
        if (written)
            *written = value;
        return true;
    }
    return refuse(SaveRefusal::Held, "em uso por outro programa");
}

} // namespace

bool mergeUserFile(const qelValue& path, const char* asideName, const UserFileReader& reader, const UserFileMerge& merge,
    const char* what, qelValue* written)
{
    return saveUnderHold(path, { asideName, &reader, merge, archiveBytes, true }, what, written);
}

bool saveUserFileBytes(const qelValue& path, const std::string& bytes, const char* what, bool replace)
{
    // The bytes are written as they are: the value merge answers only says that there is
    // something to write.
    UserFileMerge merge = [](const std::optional<qelValue>&) { return qelTrue; };
    auto encode = [&](const qelValue&) { return bytes; };
    return saveUnderHold(path, { nullptr, nullptr, merge, encode, replace }, what, nullptr);
}

namespace {

bool endsWithNoCase(const std::string& text, const char* tail)
{
    size_t n = std::strlen(tail);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != tail[i])
            return false;
    }
    return true;
}

// A user file's temporary: a replacement's (platform/sys/OutputFile.h), or one of the names
// earlier versions gave them, "<name>.DTT.tmp" or "<name>.DAT.new"; the user files' own
// extensions in any case. Nothing else in the folder is touched.
bool isUserFileTemporary(const std::string& name)
{
    std::string target = platform::replacementTarget(name);
    if (!target.empty())
        return endsWithNoCase(target, ".dtt") || endsWithNoCase(target, ".dat");
    for (const char* suffix : { ".tmp", ".new" }) {
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, suffix) != 0)
            continue;
        std::string stem = name.substr(0, name.size() - 4);
        return endsWithNoCase(stem, ".dtt") || endsWithNoCase(stem, ".dat");
    }
    return false;
}

// Every copy of the program that runs on the user folder, with a window or headless, holds this
// file's lock shared from its start to its end; a start that takes it alone knows that no other
// copy is there, between writing a temporary and renaming it.
constexpr char runningLockName[] = "velarim-running.lock";

// This process's shared hold, kept until it ends: never destroyed, as the system lets the lock
// go at the exit anyway.
platform::RunningLock& runningHold()
{
    static platform::RunningLock* hold = new platform::RunningLock;
    return *hold;
}

void removeStaleTemporaries()
{
    std::error_code error;
    std::vector<std::string> stale;
    for (const auto& entry : std::filesystem::directory_iterator(platform::userFolder(), error)) {
        std::error_code kind;
        if (entry.is_regular_file(kind) && isUserFileTemporary(entry.path().filename().string()))
            stale.push_back(entry.path().string());
    }
    for (const std::string& path : stale) {
        // A writer of this process holds its temporary open with nothing shared until it is
        // renamed: a file that cannot be opened so is being written and stays.
        platform::FileOpenOptions options;
        options.access = platform::FileAccess::ReadWrite;
        options.share = platform::FileShare::None;
        platform::FileError why = platform::FileError::None;
        platform::File probe = platform::File::open(path, options, &why);
        if (why == platform::FileError::SharingViolation)
            continue;
        probe.close();
        platform::File::remove(path);
    }
}

// Whether this process started (clearStaleTemporaries) and took no hold then.
bool holdPending = false;

} // namespace

void clearStaleTemporaries()
{
    std::string lockPath = (std::filesystem::path(platform::userFolder()) / runningLockName).string();
    // Where the lock cannot be made (the folder is not there yet, or cannot be written), nothing
    // is cleared, and the program runs without a hold until its first save.
    holdPending = !runningHold().hold(lockPath, removeStaleTemporaries);
}

void prepareUserFolder()
{
    if (platform::makeUserFolder() && holdPending)
        clearStaleTemporaries();
}

std::string encodedUserFileValue(const qelValue& value)
{
    ErrorCapture errors;
    qelValue image = qelNewMemoryStream(nullptr, 0);
    auto* stream = static_cast<qelMemoryStream*>(qelStreamOf(image));
    if (!qelEncode(image, value) || errors.failed())
        return {};
    return std::string(reinterpret_cast<const char*>(stream->data()), size_t(stream->tell()));
}

bool sameUserFileValue(const qelValue& a, const qelValue& b)
{
    if (a.type() != b.type())
        return false;
    if (a.isNil())
        return true;
    if (a.isString())
        return qelCount(a) == qelCount(b) && std::memcmp(qelCString(a), qelCString(b), size_t(qelCount(a))) == 0;
    if (a.type() == QEL_INT_TYPE || a.type() == QEL_FLOAT_TYPE)
        return a == b;
    if (a.type() == QEL_BOOLEAN_TYPE)
        return a.payload() == b.payload();
    if (qelListObject* list = qelListObjectOf(a)) {
        qelListObject* other = qelListObjectOf(b);
        if (!other || list->kind() != other->kind() || list->count != other->count)
            return false;
        for (int32_t i = 0; i < list->count; ++i) {
            if (!sameUserFileValue(list->elementAt(i), other->elementAt(i)))
                return false;
        }
        return true;
    }
    if (qelTableObject* table = qelTableOf(a)) {
        qelTableObject* other = qelTableOf(b);
        if (!other || table->count != other->count)
            return false;
        for (int32_t slot = table->firstIndex(); slot >= 0; slot = table->nextIndex(slot)) {
            if (other->find(table->keyAt(slot)) < 0
                || !sameUserFileValue(table->valueAt(slot), other->get(table->keyAt(slot))))
                return false;
        }
        return true;
    }
    std::string encoded = encodedUserFileValue(a);
    return !encoded.empty() && encoded == encodedUserFileValue(b);
}
