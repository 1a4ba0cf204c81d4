#include "platform/sys/OutputFile.h"

#include "platform/sys/File.h"
#include "platform/sys/TemporaryFiles.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The system's code behind the last IO answer on this thread: what its text tells.
thread_local int unnamedCode = 0;

OutputError writeErrorOf(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return OutputError::NoFolder;
    case EISDIR:
        return OutputError::IsDirectory;
    case EACCES:
    case EPERM:
        return OutputError::AccessDenied;
    case EROFS:
        return OutputError::ReadOnly;
    case ENOSPC:
    case EDQUOT:
        return OutputError::NoSpace;
    case EFBIG:
        return OutputError::TooLarge;
    case ENXIO:
    case EPIPE:
        return OutputError::NoReader;
    case EBADF:
        return OutputError::NotOpen;
    case ENAMETOOLONG:
        return OutputError::NameTooLong;
    default:
        unnamedCode = code;
        return OutputError::IO;
    }
}

OutputError writeAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // An inherited descriptor that does not block: waited on until it takes more.
            struct pollfd wait = { fd, POLLOUT, 0 };
            ::poll(&wait, 1, -1);
            continue;
        }
        if (n < 0)
            return writeErrorOf(errno);
        // A write that takes nothing and reports nothing: the device has no room.
        if (n == 0)
            return OutputError::NoSpace;
        done += size_t(n);
    }
    return OutputError::None;
}

// Closes the descriptor; a file system that reports a failed write only then (a network one)
// reports it here.
OutputError closeChecked(int fd, OutputError error)
{
    if (::close(fd) != 0 && error == OutputError::None && errno != EINTR)
        return writeErrorOf(errno);
    return error;
}

// Writes into a device or a pipe as it is: no temporary, no truncation, no rename. The open does
// not wait for a reader; the writes do, as a pipe's writer should.
OutputError writeInto(const std::string& path, std::string_view bytes, bool& wasRegular)
{
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return writeErrorOf(errno);
    struct stat info;
    if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
        // The name was given to a regular file since it was looked at: written the regular way.
        ::close(fd);
        wasRegular = true;
        return OutputError::None;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return closeChecked(fd, writeErrorOf(errno));
    return closeChecked(fd, writeAll(fd, bytes));
}

// Where an output's name leads: one of the process's descriptors, or the name of the file to
// write (the last link followed; a missing file is made there).
struct Destination {
    int descriptor = -1;
    std::string name;
    OutputError error = OutputError::None;
};

std::string nameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Renames `from` to `to`, both names in the folder `folder`, only where no file has the name `to`
// (errno EEXIST otherwise), as File::renameNew does with whole paths.
bool renameNewAt(int folder, const std::string& from, const std::string& to)
{
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a new link cannot replace a file either.
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0)
        return false;
    ::unlinkat(folder, from.c_str(), 0);
    return true;
}

bool allDigits(const std::string& text)
{
    return !text.empty() && text.size() < 10
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The descriptor that `path` names when it is an entry of this process's descriptor folder
// (/proc/PID/fd/N, /proc/PID/task/TID/fd/N, by any spelling: /dev/fd, /proc/self), else -1. Such
// an entry only looks like a link: what it "points to" ("pipe:[7]", "/x/log (deleted)", a file
// since renamed) is no name to write to.
int descriptorNamed(const std::string& path)
{
    std::string number = nameOf(path);
    if (!allDigits(number))
        return -1;
    char resolved[PATH_MAX];
    if (!::realpath(folderOf(path).c_str(), resolved))
        return -1;
    std::string folder = resolved;
    std::string own = "/proc/" + std::to_string(::getpid());
    bool ownFolder = folder == own + "/fd";
    if (!ownFolder && folder.starts_with(own + "/task/") && folder.ends_with("/fd"))
        ownFolder = allDigits(folder.substr(own.size() + 6, folder.size() - own.size() - 9));
    return ownFolder ? std::atoi(number.c_str()) : -1;
}

Destination destinationOf(const std::string& path)
{
    if (path.empty())
        return { -1, {}, OutputError::NoFolder };
    // Why 40: the system's own bound on the links one lookup follows.
    constexpr int linkBound = 40;
    std::string current = path;
    for (int hop = 0; hop <= linkBound; ++hop) {
        if (int fd = descriptorNamed(current); fd >= 0)
            return { fd, {}, OutputError::None };
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT)
                return { -1, current, OutputError::None };
            return { -1, {}, writeErrorOf(errno) };
        }
        if (!S_ISLNK(info.st_mode))
            return { -1, current, OutputError::None };
        char target[PATH_MAX];
        ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return { -1, {}, length < 0 ? writeErrorOf(errno) : OutputError::NotAFile };
        std::string next(target, size_t(length));
        current = next[0] == '/' ? next : folderOf(current) + "/" + next;
    }
    return { -1, {}, OutputError::NotAFile };
}

// The permissions a new file takes: what the process's umask leaves of rw for everyone. Read
// from the system's status of the process, as setting the umask to learn it would change it
// for the other threads meanwhile.
mode_t newFileMode()
{
    static const mode_t mode = [] {
        mode_t mask = 022;
        if (FILE* status = std::fopen("/proc/self/status", "re")) {
            char line[256];
            while (std::fgets(line, sizeof line, status)) {
                if (std::strncmp(line, "Umask:", 6) == 0) {
                    mask = mode_t(std::strtoul(line + 6, nullptr, 8));
                    break;
                }
            }
            std::fclose(status);
        }
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

// The temporary's suffix after the six characters mkstemp fills in.
constexpr char temporarySuffix[] = ".tmp";
constexpr size_t temporaryTail = 1 + 6 + sizeof temporarySuffix - 1;

// The part of the file's name that its temporary starts with: all of it, or as much as leaves
// room for the tail within the folder's limit on a name's length (a legal name of 245 bytes or
// more would otherwise give a temporary the folder refuses). The cut falls before a character's
// first byte, so a UTF-8 name keeps whole characters.
std::string temporaryStem(const std::string& name, int folder)
{
    std::string file = nameOf(name);
    long limit = ::fpathconf(folder, _PC_NAME_MAX);
    if (limit <= long(temporaryTail) || file.size() + temporaryTail <= size_t(limit))
        return file;
    size_t keep = size_t(limit) - temporaryTail;
    while (keep > 1 && (static_cast<unsigned char>(file[keep]) & 0xC0) == 0x80)
        --keep;
    return file.substr(0, keep);
}

// The folder a replacement's temporary is made, written and renamed in, held open meanwhile:
// the temporary is named relative to it, so that a file whose path is within the system's limit
// (PATH_MAX) but too close to it for the temporary's longer path still gets one.
struct TemporaryFolder {
    int fd = -1;
    // The temporary's name in the folder.
    std::string leaf;
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Six letters or digits for a temporary's name, as mkstemp picks them: from the system's random
// source, else from the clock and a count, which only need to differ between tries.
std::string temporaryLetters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<uint64_t> count { 0 };
    uint64_t random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
        struct timespec now;
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        random = (uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 30) ^ uint64_t(::getpid()) << 16)
            + 0x9E3779B97F4A7C15ull * ++count;
    }
    std::string picked;
    for (int i = 0; i < 6; ++i, random /= 62)
        picked += letters[random % 62];
    return picked;
}

// Makes the temporary beside `name`: its descriptor, its path in `temporary`, its folder held in
// `folder`. -1 with errno set when it cannot be made.
int makeTemporary(const std::string& name, std::string& temporary, TemporaryFolder& folder)
{
    do {
        folder.fd = ::open(folderOf(name).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (folder.fd < 0 && errno == EINTR);
    if (folder.fd < 0)
        return -1;
    std::string stem = temporaryStem(name, folder.fd);
    // Why 100: as mkstemp, a name that is taken is tried again with other letters; a hundred
    // taken in a row is no chance but a folder that takes no new name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        folder.leaf = stem + "." + temporaryLetters() + temporarySuffix;
        int fd;
        do {
            fd = ::openat(folder.fd, folder.leaf.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            temporary = name.substr(0, name.size() - nameOf(name).size()) + folder.leaf;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Whether a replacement must survive a power cut once it has answered (the user's files), or is
// a build product, made again after a crash: the disk build writes thousands of those, and a sync
// of each and of its folder would cost every build more than the crash it guards against.
enum class Durability { Synced, Rebuilt };

// The regular file `name` (its links followed) replaced whole; `old` is the file there, if any.
// With `existed` given, the name is only taken when no file has it: *existed tells whether one
// had it (nothing is written then).
OutputError replaceAt(const std::string& name, std::string_view bytes, const struct stat* old, Durability durability,
    bool* existed = nullptr)
{
    std::string temporary;
    TemporaryFolder folder;
    int fd = makeTemporary(name, temporary, folder);
    if (fd < 0)
        return writeErrorOf(errno);
    TemporaryFile pending(temporary);
    OutputError error = FullDiskStandIn::active() && !bytes.empty() ? OutputError::NoSpace : writeAll(fd, bytes);
    // The owner and then the mode, once the bytes are written: a change of owner, and a write by
    // a process that may not keep them, clear the set-user-ID and set-group-ID bits.
    if (error == OutputError::None && old) {
        // Another user's file keeps its owner where the process may give it (root's tools).
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid())
            (void)!::fchown(fd, old->st_uid, old->st_gid);
        ::fchmod(fd, old->st_mode & 07777);
    } else if (error == OutputError::None) {
        ::fchmod(fd, newFileMode());
    }
    if (error == OutputError::None && durability == Durability::Synced) {
        if (::fsync(fd) != 0 && errno != EINVAL)
            error = writeErrorOf(errno);
        else if (FileOperationRecorder::active()) {
            char resolved[PATH_MAX];
            FileOperationRecorder::record(
                std::string("sync ") + (::realpath(temporary.c_str(), resolved) ? resolved : temporary.c_str()));
        }
    }
    error = closeChecked(fd, error);
    if (error == OutputError::None && existed) {
        // Only where no file has the name: another copy may have made it meanwhile, and it is
        // never replaced here.
        *existed = false;
        if (!renameNewAt(folder.fd, folder.leaf, nameOf(name))) {
            *existed = errno == EEXIST || File::exists(name);
            error = *existed ? OutputError::None : writeErrorOf(errno);
            ::unlinkat(folder.fd, folder.leaf.c_str(), 0);
            return error;
        }
        if (FileOperationRecorder::active())
            FileOperationRecorder::record("rename " + temporary + " " + name);
    } else if (error == OutputError::None) {
        if (::renameat(folder.fd, folder.leaf.c_str(), folder.fd, nameOf(name).c_str()) != 0)
            error = writeErrorOf(errno);
        else if (FileOperationRecorder::active())
            FileOperationRecorder::record("rename " + temporary + " " + name);
    }
    if (error != OutputError::None) {
        ::unlinkat(folder.fd, folder.leaf.c_str(), 0);
        return error;
    }
    if (durability == Durability::Rebuilt)
        return OutputError::None;
    // The new bytes have the name from here on, whatever the sync answers.
    return File::syncFolderOf(name) ? OutputError::None : OutputError::NotSynced;
}

// The regular file a writer replaces: its name (links followed) and, when one is there, its
// status.
struct RegularTarget {
    std::string name;
    struct stat old;
    bool exists = false;
};

// The regular file a writer of regular files replaces where a name led, or why there is none
// (a folder, a device, a descriptor).
OutputError regularTargetOf(const Destination& destination, RegularTarget& target)
{
    if (destination.error != OutputError::None)
        return destination.error;
    if (destination.descriptor >= 0)
        return OutputError::NotAFile;
    target.name = destination.name;
    target.exists = ::stat(target.name.c_str(), &target.old) == 0;
    if (!target.exists)
        return errno == ENOENT ? OutputError::None : writeErrorOf(errno);
    if (S_ISDIR(target.old.st_mode))
        return OutputError::IsDirectory;
    return S_ISREG(target.old.st_mode) ? OutputError::None : OutputError::NotAFile;
}

// Replaces the regular file a name led to with `bytes`.
OutputError replaceWhere(const Destination& destination, std::string_view bytes, Durability durability)
{
    RegularTarget target;
    if (OutputError error = regularTargetOf(destination, target); error != OutputError::None)
        return error;
    return replaceAt(target.name, bytes, target.exists ? &target.old : nullptr, durability);
}

} // namespace

OutputError replaceFile(const std::string& path, std::string_view bytes)
{
    return replaceWhere(destinationOf(path), bytes, Durability::Synced);
}

OutputError createFile(const std::string& path, std::string_view bytes, bool& existed)
{
    existed = false;
    RegularTarget target;
    if (OutputError error = regularTargetOf(destinationOf(path), target); error != OutputError::None)
        return error;
    if (target.exists) {
        existed = true;
        return OutputError::None;
    }
    return replaceAt(target.name, bytes, nullptr, Durability::Synced, &existed);
}

OutputError outputErrorOf(int systemCode)
{
    return writeErrorOf(systemCode);
}

bool outputWritten(OutputError error)
{
    return error == OutputError::None || error == OutputError::NotSynced;
}

OutputError checkReplaceable(const std::string& path)
{
    RegularTarget target;
    if (OutputError error = regularTargetOf(destinationOf(path), target); error != OutputError::None)
        return error;
    std::string temporary;
    TemporaryFolder folder;
    int fd = makeTemporary(target.name, temporary, folder);
    if (fd < 0)
        return writeErrorOf(errno);
    ::close(fd);
    ::unlinkat(folder.fd, folder.leaf.c_str(), 0);
    return OutputError::None;
}

std::string replacementTarget(const std::string& name)
{
    if (name.size() <= temporaryTail || !name.ends_with(temporarySuffix) || name[name.size() - temporaryTail] != '.')
        return {};
    std::string filled = name.substr(name.size() - temporaryTail + 1, 6);
    if (!std::all_of(filled.begin(), filled.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return {};
    return name.substr(0, name.size() - temporaryTail);
}

OutputError writeOutputFile(const std::string& path, std::string_view bytes)
{
    Destination destination = destinationOf(path);
    if (destination.error != OutputError::None)
        return destination.error;
    // Through the descriptor as the process inherited it: its offset, its appending.
    if (destination.descriptor >= 0)
        return writeAll(destination.descriptor, bytes);
    struct stat info;
    if (::stat(destination.name.c_str(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        bool wasRegular = false;
        OutputError error = writeInto(destination.name, bytes, wasRegular);
        if (!wasRegular)
            return error;
    }
    return replaceWhere(destination, bytes, Durability::Rebuilt);
}

const char* outputErrorText(OutputError error)
{
    switch (error) {
    case OutputError::None:
        return "written";
    case OutputError::NoFolder:
        return "no such folder";
    case OutputError::IsDirectory:
        return "is a directory";
    case OutputError::NotAFile:
        return "not a file that can be written";
    case OutputError::AccessDenied:
        return "permission denied";
    case OutputError::ReadOnly:
        return "read-only file system";
    case OutputError::NoSpace:
        return "no space left on device";
    case OutputError::TooLarge:
        return "file too large";
    case OutputError::NoReader:
        return "no process reads the pipe";
    case OutputError::NotOpen:
        return "no such open descriptor";
    case OutputError::NameTooLong:
        return "file name too long";
    case OutputError::NotSynced:
        return "written, but its folder could not be synced: it may not be on the disk yet";
    case OutputError::IO:
        break;
    }
    // The system's own words, lower case as the others: "input/output error".
    thread_local std::string text;
    text = "cannot be written";
    if (const char* reason = unnamedCode ? ::strerrordesc_np(unnamedCode) : nullptr) {
        std::string said = reason;
        said[0] = char(std::tolower(static_cast<unsigned char>(said[0])));
        text += " (" + said + ")";
    }
    return text.c_str();
}

const char* outputErrorReason(OutputError error)
{
    switch (error) {
    case OutputError::None:
        return "gravado";
    case OutputError::NoFolder:
        return "a pasta n\xe3o existe";
    case OutputError::IsDirectory:
        return "\xe9 uma pasta";
    case OutputError::NotAFile:
        return "n\xe3o \xe9 um arquivo que possa ser gravado";
    case OutputError::AccessDenied:
        return "sem permiss\xe3o para gravar";
    case OutputError::ReadOnly:
        return "o disco \xe9 somente para leitura";
    case OutputError::NoSpace:
        return "n\xe3o h\xe1 espa\xe7o no disco";
    case OutputError::TooLarge:
        return "o arquivo \xe9 grande demais";
    case OutputError::NoReader:
        return "nenhum programa l\xea o canal";
    case OutputError::NotOpen:
        return "o descritor n\xe3o est\xe1 aberto";
    case OutputError::NameTooLong:
        return "o nome \xe9 longo demais";
    case OutputError::NotSynced:
        return "gravado, mas a pasta pode ainda n\xe3o estar no disco";
    case OutputError::IO:
        break;
    }
    return "erro de grava\xe7\xe3o";
}

} // namespace platform
