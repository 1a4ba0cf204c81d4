// Every user file, damaged in every way a byte or a field can be: its reader, as the program calls
// it, either answers a value of a shape the files' formats admit (checked here against those
// formats, apart from the readers: a day without one of its lists, a search with a key of its own
// or a sorted row past its rows, a mark or a tour step of an entry another disk has) or takes the
// file for damaged: sets it aside whole and says so in the box of damaged files. Never an error,
// never a value the screens would trip on.

#include "app/atlas/database/SavedSearches.h"
#include "app/personal/AgendaFile.h"
#include "app/personal/SavedGames.h"
#include "app/reference/TourFile.h"
#include "app/shell/DBLists.h"
#include "app/shell/MarkList.h"
#include "app/shell/PlainDecoder.h"
#include "app/shell/Preferences.h"
#include "app/shell/UserFiles.h"

#include "../framework/runtime/ErrorRecorder.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/Stream.h"
#include "shell/ShellDisk.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/QelcDump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace userFileShapes {

using namespace shelltest;

namespace {

// The one entry of the test disk (ShellDisk): its list id.
constexpr int32_t knownEntry = 7;
// The switches PREFS.DAT keeps beside "Volume".
const char* const switchNames[] = { "RolloverHelp", "SoundEffects", "ShowIntro", "PlayNarrator", "ShowFullScreen",
    "FullScreenVideo", "MaximizeWindow" };

// The shapes of the files' values, as their formats say.

bool isList(const qelValue& value)
{
    return qelListObjectOf(value) != nullptr;
}

bool isTable(const qelValue& value)
{
    return qelTableOf(value) != nullptr;
}

bool isInt(const qelValue& value)
{
    return value.type() == QEL_INT_TYPE;
}

bool texts(const qelValue& value, int32_t least = 0, int32_t most = 1 << 30)
{
    if (!isList(value) || qelCount(value) < least || qelCount(value) > most)
        return false;
    for (int32_t i = 0; i < qelCount(value); ++i) {
        if (!qelGet(value, i).isString())
            return false;
    }
    return true;
}

bool has(const qelValue& table, const char* key)
{
    return qelContainsKey(table, qelValue(key));
}

// Calls each(key, value) for every entry of the table; false when one answers false.
bool everyEntry(const qelValue& table, const std::function<bool(const qelValue&, const qelValue&)>& each)
{
    qelTableObject* object = qelTableOf(table);
    for (int32_t slot = object->firstIndex(); slot >= 0; slot = object->nextIndex(slot)) {
        if (!each(object->keyAt(slot), object->valueAt(slot)))
            return false;
    }
    return true;
}

// An int list of the entries' list ids.
bool entryIds(const qelValue& value)
{
    if (!isList(value) || qelListObjectOf(value)->kind() != QEL_INT_LIST)
        return false;
    for (int32_t i = 0; i < qelCount(value); ++i) {
        if (qelIntAt(value, i) != knownEntry)
            return false;
    }
    return true;
}

// Agenda.DTT: days "0" to "366" -> {"Compromissos": at most 34 rows [time, text], "Lembretes": texts},
// either list absent (the day view shows the empty one), other keys left to the record's writer.
bool agendaShape(const qelValue& agenda)
{
    return agenda.isNil()
        || (isTable(agenda) && everyEntry(agenda, [](const qelValue& key, const qelValue& day) {
               std::string text = key.isString() ? qelCString(key) : "";
               if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos
                   || (text.size() > 1 && text[0] == '0') || std::stoi(text) > 366 || !isTable(day)
                   || (has(day, "Lembretes") && !texts(qelGet(day, "Lembretes"))))
                   return false;
               if (!has(day, "Compromissos"))
                   return true;
               qelValue rows = qelGet(day, "Compromissos");
               if (!isList(rows) || qelCount(rows) > 34)
                   return false;
               for (int32_t i = 0; i < qelCount(rows); ++i) {
                   if (!texts(qelGet(rows, i), 2, 2))
                       return false;
               }
               return true;
           }));
}

// Pesq????.DTT: the searches, each as the criteria dialog saves it.
bool searchesShape(const qelValue& searches)
{
    if (!isList(searches))
        return false;
    for (int32_t i = 0; i < qelCount(searches); ++i) {
        qelValue search = qelGet(searches, i);
        if (!isTable(search) || !qelGet(search, "Name").isString())
            return false;
        bool good = everyEntry(search, [&](const qelValue& key, const qelValue& value) {
            if (key == "Name" || key == "Tipo" || key == "Order")
                return value.isString();
            if (key == "BR Cond")
                return value.isNil() || value.isString();
            if (key == "Contents")
                return texts(value);
            if (key == "Criteria Table")
                return isTable(value) && everyEntry(value, [](const qelValue& field, const qelValue& position) {
                    return field.isString() && isInt(position) && qelIntValue(position) >= 0;
                });
            if (key == "Criteria List") {
                if (!isList(value) || qelCount(value) == 0)
                    return false;
                for (int32_t r = 0; r < qelCount(value); ++r) {
                    qelValue row = qelGet(value, r);
                    if (!isList(row) || qelCount(row) < 3 || qelCount(row) > 4 || !qelGet(row, 0).isString()
                        || !qelGet(row, 1).isString() || !qelGet(row, 2).isString()
                        || (qelCount(row) == 4 && !isInt(qelGet(row, 3))))
                        return false;
                }
                return true;
            }
            // A position past the rows sorts by none; a key no screen reads is not read.
            if (key == "Ordered Field")
                return isInt(value);
            return true;
        });
        int32_t defined = 0;
        for (const char* key : { "Criteria Table", "Criteria List", "Ordered Field", "Order" })
            defined += has(search, key) ? 1 : 0;
        if (!good || (defined != 0 && defined != 4))
            return false;
    }
    return true;
}

// MARKLIST.DTT as the list of marks shows it: the marked entries' list ids, those the disk has
// (nil: no marks).
bool marksShape(const qelValue& marks)
{
    return marks.isNil() || entryIds(marks);
}

// RotPesq.DTT: "ListaDeRoteiros" -> the names, a general list the editor can add names to; each
// listed name -> its tour, a list of list ids (of entries another disk may have); a key no name
// lists is another program's, whatever it holds.
bool toursShape(const qelValue& tours)
{
    if (tours.isNil())
        return true;
    if (!isTable(tours))
        return false;
    qelValue names = qelGet(tours, qelValue(tourNamesKey));
    if (!names.isNil() && (!texts(names) || qelListObjectOf(names)->kind() != QEL_GENERAL_LIST))
        return false;
    return everyEntry(tours, [&](const qelValue& key, const qelValue& tour) {
        if (key == tourNamesKey)
            return true;
        for (int32_t i = 0; isList(names) && i < qelCount(names); ++i) {
            if (qelGet(names, i) == key) {
                for (int32_t k = 0; isList(tour) && k < qelCount(tour); ++k) {
                    if (qelGet(tour, k).type() != QEL_INT_TYPE)
                        return false;
                }
                return isList(tour);
            }
        }
        return true;
    });
}

// Jogo.DTT: four capital letters -> {"Tela": 1 to 28, "Score": any int}.
bool gamesShape(const qelValue& games)
{
    return isTable(games) && everyEntry(games, [](const qelValue& code, const qelValue& game) {
        std::string text = code.isString() ? qelCString(code) : "";
        qelValue screen = isTable(game) ? qelGet(game, "Tela") : qelNil;
        qelValue score = isTable(game) ? qelGet(game, "Score") : qelNil;
        return text.size() == 4 && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos
            && isInt(screen) && qelIntValue(screen) >= 1 && qelIntValue(screen) <= 28 && isInt(score);
    });
}

// PREFS.DAT: a table whose volume is an int and whose switches are booleans.
bool preferencesShape(const qelValue& prefs)
{
    if (!isTable(prefs) || (has(prefs, "Volume") && !isInt(qelGet(prefs, "Volume"))))
        return false;
    for (const char* name : switchNames) {
        if (has(prefs, name) && qelGet(prefs, name).type() != QEL_BOOLEAN_TYPE)
            return false;
    }
    return true;
}

qelValue shippedPreferences()
{
    qelValue prefs = qelTable(8, 100, 75);
    qelPut(prefs, "Volume", qelMakeInt(75));
    for (const char* name : switchNames)
        qelPut(prefs, name, qelTrue);
    return prefs;
}

// A search as the criteria dialog saves it: its rows [field, sort, criterion, shown], the sorted
// one, the fields' positions, the lines that describe it.
qelValue criteriaSearch(const qelValue& database, const char* region)
{
    qelValue search = qelTable(4, 100, 75);
    qelValue fields = qelTable(4, 100, 75);
    qelPut(fields, qelValue("Pa\xEDs"), qelMakeInt(0));
    qelPut(fields, qelValue("\xC1rea"), qelMakeInt(5));
    qelPut(search, "Name", "Grandes");
    qelPut(search, "Tipo", database);
    qelPut(search, "BR Cond", region ? qelValue(region) : qelNil);
    qelPut(search, "Criteria Table", fields);
    qelPut(search, "Criteria List",
        qelListOf({ qelListOf({ qelValue("Pa\xEDs"), qelValue(""), qelValue(""), qelMakeInt(1) }),
            qelListOf({ qelValue("\xC1rea"), qelValue("Desc"), qelValue(">= 1000000"), qelMakeInt(1) }) }));
    qelPut(search, "Contents", qelListOf({ qelValue("Pa\xEDs"), qelValue("\xC1rea\t(Desc)"), qelValue("->>= 1000000") }));
    qelPut(search, "Ordered Field", qelMakeInt(1));
    qelPut(search, "Order", "Desc");
    return search;
}

// A user file: its name and the name its damaged copy takes, how the program writes it, how the
// program reads it (its reader's answer: what the screens then use), and the shape of that answer.
struct UserFile {
    const char* name;
    std::string aside;
    std::function<void()> write;
    std::function<qelValue()> read;
    std::function<bool(const qelValue&)> shaped;
    // The bytes flipped: from this one, every `flipStep`-th (the four search files, of one format,
    // share the bytes between them).
    size_t firstFlip = 0;
    size_t flipStep = 1;
};

// One step from a value to a part of it: a list's position or a table's key.
struct Step {
    int32_t position;
    qelValue key;
};
using Path = std::vector<Step>;

qelValue at(const qelValue& root, const Path& path, size_t steps)
{
    qelValue value = root;
    for (size_t i = 0; i < steps; ++i)
        value = path[i].key.isNil() ? qelGet(value, path[i].position) : qelGet(value, path[i].key);
    return value;
}

// The paths to the value's parts, itself first.
void collectPaths(const qelValue& value, Path& path, std::vector<Path>& out)
{
    out.push_back(path);
    if (qelTableObject* table = qelTableOf(value)) {
        for (int32_t slot = table->firstIndex(); slot >= 0; slot = table->nextIndex(slot)) {
            path.push_back({ 0, table->keyAt(slot) });
            collectPaths(table->valueAt(slot), path, out);
            path.pop_back();
        }
    } else if (isList(value)) {
        // Why the first two and the last: the elements of a long list (a day's 34 rows) are alike,
        // and each of them stands for the others.
        int32_t count = qelCount(value);
        for (int32_t i = 0; i < count; i = i == 1 && count > 3 ? count - 1 : i + 1) {
            path.push_back({ i, qelNil });
            collectPaths(qelGet(value, i), path, out);
            path.pop_back();
        }
    }
}

// The list without its last element, and with one more.
qelValue shorter(const qelValue& list)
{
    qelValue out = qelMakeList(4, 100, qelListObjectOf(list)->kind());
    for (int32_t i = 0; i + 1 < qelCount(list); ++i)
        qelAddItem(out, qelGet(list, i));
    return out;
}

qelValue longer(const qelValue& list)
{
    qelValue out = qelCopy(list);
    bool ints = qelListObjectOf(list)->kind() == QEL_INT_LIST;
    qelAddItem(out, ints ? qelMakeInt(16711681) : qelValue("x"));
    return out;
}

// What may stand in a value's place: every other type, and for a list or a table the same one a
// part shorter and a part longer.
std::vector<qelValue> replacements(const qelValue& value, bool inIntList)
{
    if (inIntList)
        return { qelMakeInt(0), qelMakeInt(-1), qelMakeInt(16711681) };
    std::vector<qelValue> out = { qelNil, qelMakeInt(-1), qelMakeInt(16711681), qelValue(""), qelTrue,
        qelMakeFloat(1.5f), qelMakeList(4, 100, QEL_GENERAL_LIST), qelNewIntList(4), qelTable(4, 100, 75),
        qelListOf({ qelValue("x") }) };
    if (isList(value) && qelCount(value) > 0)
        out.push_back(shorter(value));
    if (isList(value))
        out.push_back(longer(value));
    if (qelTableObject* table = qelTableOf(value)) {
        qelValue fewer = qelCopy(value);
        if (table->firstIndex() >= 0)
            qelRemoveKey(fewer, table->keyAt(table->firstIndex()));
        out.push_back(fewer);
        qelValue more = qelCopy(value);
        qelPut(more, "x", qelMakeInt(1));
        out.push_back(more);
    }
    return out;
}

// The root with the part at path replaced.
qelValue replaced(const qelValue& root, const Path& path, const qelValue& part)
{
    if (path.empty())
        return part;
    qelValue copy = qelCopy(root);
    qelValue parent = at(copy, path, path.size() - 1);
    if (path.back().key.isNil())
        qelPut(parent, path.back().position, part);
    else
        qelPut(parent, path.back().key, part);
    return copy;
}

class UserFileShapes : public ShellDisk {
protected:
    void SetUp() override
    {
        ShellDisk::SetUp();
        // The entries' list ids as the almanac's disk keys them, in text.
        fs::remove(media / "VDBLstID.IDX");
        fs::remove(media / "VDBNList.IDX");
        writeIndex(media / "VDBLstID.IDX", { { "7", qelMakeInt(2) } });
        writeIndex(media / "VDBNList.IDX", { { "7", "VDBNList: Amazonas" } });
        // Why a folder in memory where there is one: every damaged file set aside syncs the folder,
        // which on a disk costs milliseconds, thousands of times.
        if (fs::is_directory("/dev/shm")) {
            memoryUser = fs::path("/dev/shm") / ("qel-user-shapes-" + std::to_string(std::random_device {}()));
            fs::create_directories(memoryUser);
            user = memoryUser;
            setenv(platform::userFolderVariable().c_str(), user.string().c_str(), 1);
        }
        ASSERT_EQ(DBLists::instance().open(), 1);
        setSavedSearchConfirm([] { return true; });
        environment.setGlobal(qelValue("GlobalTable"), qelTable(4, 100, 75));
        // A full installation (the disk's folder is its source), where the preferences are saved.
        qelSetPreference("FullInstall", qelTrue);
    }
    void TearDown() override
    {
        setSavedSearchConfirm(nullptr);
        releaseSavedSearches();
        releaseMarkList();
        DBLists::instance().release();
        if (!memoryUser.empty())
            fs::remove_all(memoryUser);
        ShellDisk::TearDown();
    }

    fs::path memoryUser;

    qelValue globalPreferences() { return qelGet(qelLoadResource("GlobalTable"), qelValue("Preferences")); }

    std::vector<UserFile> userFiles()
    {
        std::vector<UserFile> files = {
            { "Agenda.DTT", "Agenda.BAD",
                [] {
                    qelValue rows = agendaEmptyRows();
                    qelPut(qelGet(rows, 4), 1, qelValue("Dentista"));
                    qelValue agenda;
                    agendaStoreDayRecord(agenda, AgendaDate { .day = 5, .month = 4 }, rows, agendaEmptyReminders());
                    writeAgendaFile(agenda);
                },
                [] { return readAgendaFile(); }, agendaShape },
            { "MARKLIST.DTT", "MARKLIST.BAD", [] {
                addMark(knownEntry);
                addMark(knownEntry);
            },
                [] {
                    releaseMarkList();
                    return shownMarks();
                },
                marksShape },
            { "RotPesq.DTT", "RotPesq.BAD",
                [] {
                    qelValue tours = qelTable(4, 100, 75);
                    qelPut(tours, qelValue(tourNamesKey), qelListOf({ qelValue("Viagem") }));
                    qelValue tour = qelNewIntList(4);
                    qelAddItem(tour, qelMakeInt(knownEntry));
                    qelPut(tours, "Viagem", tour);
                    saveTourChanges({ tours, qelListOf({ qelValue("Viagem") }), qelNil, qelNil });
                },
                [] { return readTours(); }, toursShape },
            { "Jogo.DTT", "JOGO.BAD",
                [] {
                    qelValue game = qelTable(4, 100, 75);
                    qelPut(game, "Tela", qelMakeInt(5));
                    qelPut(game, "Score", qelMakeInt(300));
                    saveSavedGame(qelValue("ABCD"), game);
                },
                [] { return readSavedGames(); }, gamesShape },
            { "PREFS.DAT", "PREFS.BAD",
                [this] {
                    qelPut(qelLoadResource("GlobalTable"), qelValue("Preferences"), shippedPreferences());
                    savePreferences();
                },
                [this] {
                    qelPut(qelLoadResource("GlobalTable"), qelValue("Preferences"), shippedPreferences());
                    loadPreferences();
                    return globalPreferences();
                },
                preferencesShape },
        };
        struct Database {
            const char* file;
            const char* name;
            const char* region;
        };
        size_t searchFile = 0;
        for (const Database& database : { Database { "PesqPais.DTT", "Pa\xEDses", nullptr },
                 Database { "PesqEsta.DTT", "Estados", nullptr }, Database { "PesqRegi.DTT", "Regi\xE3o", "Sudeste" },
                 Database { "PesqBloc.DTT", "Bloco econ\xF4mico", "Mercosul" } }) {
            qelValue name(database.name);
            files.push_back({ database.file, qelCString(savedSearchAsideName(name)),
                [name, database] { addSavedSearch(name, criteriaSearch(name, database.region)); },
                [name] {
                    releaseSavedSearches();
                    return loadSavedSearches(name);
                },
                searchesShape, searchFile++, 4 });
        }
        return files;
    }
};

// The bytes of the file holding the value, as its writer lays it out: PREFS.DAT the value's
// encoding, the others an archive of one item.
Bytes fileOf(const char* name, const qelValue& value)
{
    qelValue stream = qelNewMemoryStream(nullptr, 0);
    if (std::string(name) == "PREFS.DAT") {
        qelEncode(stream, value);
    } else {
        qelValue archive = qelCreateArchive(stream, 4);
        qelArchiveOf(archive)->add(value);
        qelArchiveOf(archive)->flush();
    }
    auto* memory = static_cast<qelMemoryStream*>(qelStreamOf(stream));
    return Bytes(memory->data(), memory->data() + memory->tell());
}

// The value the file the program wrote holds, as its format decodes it.
qelValue valueOf(const char* name, const Bytes& bytes)
{
    if (std::string(name) == "PREFS.DAT") {
        std::string error;
        return decodePlainValue(bytes.data(), bytes.size(), error);
    }
    qelValue stream = qelNewMemoryStream(const_cast<uint8_t*>(bytes.data()), int32_t(bytes.size()));
    return qelCopy(qelGet(qelOpenArchive(stream, 0), 0));
}

} // namespace

// Each file as the program wrote it, then each of its bytes flipped, and each of its values in
// turn replaced by one of every other type, and each list and table a part shorter and longer.
TEST_F(UserFileShapes, EveryReaderAnswersItsShapeOrSetsTheFileAside)
{
    for (const UserFile& file : userFiles()) {
        SCOPED_TRACE(file.name);
        fs::path path = user / file.name;
        file.write();
        ASSERT_TRUE(fs::exists(path));
        const Bytes written = fileBytes(path);
        {
            ErrorRecorder errors;
            EXPECT_TRUE(file.shaped(file.read()));
            EXPECT_TRUE(errors.messages.empty());
        }
        ASSERT_EQ(fileBytes(path), written) << "the file as the program wrote it was taken for damaged";

        std::vector<std::pair<std::string, Bytes>> cases;
        for (size_t i = file.firstFlip; i < written.size(); i += file.flipStep) {
            Bytes flipped = written;
            flipped[i] ^= 0xFF;
            cases.emplace_back("byte " + std::to_string(i) + " flipped", flipped);
        }
        qelValue value = valueOf(file.name, written);
        std::vector<Path> paths;
        Path path0;
        collectPaths(value, path0, paths);
        for (size_t p = 0; p < paths.size(); ++p) {
            const Path& where = paths[p];
            qelValue parent = where.empty() ? qelNil : at(value, where, where.size() - 1);
            bool inIntList = isList(parent) && qelListObjectOf(parent)->kind() == QEL_INT_LIST;
            std::vector<qelValue> parts = replacements(at(value, where, where.size()), inIntList);
            for (size_t r = 0; r < parts.size(); ++r) {
                cases.emplace_back("part " + std::to_string(p) + " replaced (" + std::to_string(r) + ")",
                    fileOf(file.name, replaced(value, where, parts[r])));
            }
        }

        int failures = 0;
        for (const auto& [what, bytes] : cases) {
            if (failures >= 5)
                break;
            writeBytes(path, bytes);
            qel::test::MessageBoxes boxes;
            ErrorRecorder errors;
            qelValue answer = file.read();
            std::string said;
            for (const std::string& text : boxes.texts())
                said += text + "\n";
            bool damaged = !fs::exists(path);
            bool good = errors.messages.empty() && errors.fatalCodes.empty() && file.shaped(answer);
            if (damaged) {
                good = good && fileBytes(user / file.aside) == bytes
                    && said.find(std::string(file.name) + " estava danificado") != std::string::npos;
            } else {
                good = good && fileBytes(path) == bytes && said.empty();
            }
            if (!good) {
                ++failures;
                ADD_FAILURE() << what << (damaged ? ": set aside" : ": read") << "; said: " << said
                              << (errors.messages.empty() ? "" : "; error: " + errors.messages[0]);
            }
            fs::remove(user / file.aside);
        }
        fs::remove(path);
    }
}

// The day records a program keeping the agenda's format may write besides the whole ones: one
// without its reminders or without its rows (the day view shows the empty list in its place),
// one with neither, one with a key of its own beside its lists. Each file, made by qelc, is read
// with no box, its day shown as stored, and written back with the day as it was when the agenda
// saves another day (read back by qelc).
TEST_F(UserFileShapes, EveryDayRecordTheDayViewCanShowIsReadAndWrittenBackWhole)
{
    // The 34 rows of a day, "Dentista" at 09:00.
    std::string rows = "(list";
    for (int hour = 7; hour <= 23; ++hour) {
        for (const char* minutes : { ":00", ":30" }) {
            std::string time = (hour < 10 ? "0" : "") + std::to_string(hour) + minutes;
            rows += " (list \"" + time + "\" \"" + (time == "09:00" ? "Dentista" : "") + "\")";
        }
    }
    rows += ")";
    struct Case {
        const char* what;
        std::string record;
        // The text the day shows at 09:00 and as its first reminder (nullptr: none).
        const char* row;
        const char* reminder;
    };
    const Case cases[] = {
        { "no reminders", "(table (\"Compromissos\" " + rows + "))", "Dentista", nullptr },
        { "no rows", "(table (\"Lembretes\" (list \"Ligar\" \"    \")))", nullptr, "Ligar" },
        { "neither list", "(table)", nullptr, nullptr },
        { "a key of its own", "(table (\"Compromissos\" " + rows + ") (\"Lembretes\" (list \"Ligar\")) (\"Cor\" 3))",
            "Dentista", "Ligar" },
    };
    const AgendaDate may5 { .day = 5, .month = 4 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path file = user / agendaFileName;
        qel::test::qelcArchive(file, "(table (\"124\" " + c.record + "))");
        const std::string stored = qel::test::qelcDump(file);
        ASSERT_FALSE(qel::test::qelcDumpedEntry(stored, "124").empty()) << stored;
        qel::test::MessageBoxes boxes;
        qelValue agenda = readAgendaFile();
        EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0];
        EXPECT_FALSE(fs::exists(user / agendaAsideName));
        ASSERT_TRUE(qelContainsKey(agenda, qelValue("124")));
        qelValue day = agendaDayRecord(agenda, may5);
        qelValue rowsShown = day.isNil() ? qelNil : qelGet(day, qelValue("Compromissos"));
        qelValue remindersShown = day.isNil() ? qelNil : qelGet(day, qelValue("Lembretes"));
        EXPECT_EQ(c.row ? qelGet(qelGet(rowsShown, 4), 1) == c.row : rowsShown.isNil(), true);
        EXPECT_EQ(c.reminder ? qelGet(remindersShown, 0) == c.reminder : remindersShown.isNil(), true);

        // Another day typed and saved: the file keeps this day as it was.
        qelValue typed = agendaEmptyRows();
        qelPut(qelGet(typed, 0), 1, qelValue("Outro"));
        qelValue mine;
        const AgendaDate july20 { .day = 20, .month = 6 };
        agendaStoreDayRecord(mine, july20, typed, agendaEmptyReminders());
        agendaNoteChangedDay(agendaRecordKey(july20), qelNil, agendaDayRecord(mine, july20));
        EXPECT_TRUE(saveAgendaChanges());
        const std::string saved = qel::test::qelcDump(file);
        EXPECT_EQ(qel::test::qelcDumpedEntry(saved, "124"), qel::test::qelcDumpedEntry(stored, "124")) << saved;
        EXPECT_NE(qel::test::qelcDumpedEntry(saved, agendaRecordKey(july20)).find("Outro"), std::string::npos) << saved;
        EXPECT_TRUE(boxes.texts().empty());
        EXPECT_FALSE(fs::exists(user / agendaAsideName));
        fs::remove(file);
    }
}

// A mark or a tour's step of an entry the disk does not have (made on a disk that has it) is
// neither damage nor shown: the file is read with no box, the lists show the entries the disk
// has, and a save keeps the step (the files made and read back by qelc).
TEST_F(UserFileShapes, AMarkOrATourStepOfAnEntryTheDiskLacksIsKeptAndNotShown)
{
    const fs::path marks = user / "MARKLIST.DTT";
    const fs::path tours = user / tourFileName;
    qel::test::qelcArchive(marks, "(intlist 7 4000)");
    qel::test::qelcArchive(tours, "(table (\"ListaDeRoteiros\" (list \"Viagem\")) (\"Viagem\" (intlist 4000 7)))");
    const Bytes storedMarks = fileBytes(marks);
    const Bytes storedTours = fileBytes(tours);
    qel::test::MessageBoxes boxes;

    EXPECT_EQ(intsOf(shownMarks()), std::vector<int32_t> { knownEntry });
    qelValue read = readTours();
    EXPECT_EQ(intsOf(shownTourSteps(qelGet(read, "Viagem"))), std::vector<int32_t> { knownEntry });
    EXPECT_EQ(fileBytes(marks), storedMarks);
    EXPECT_EQ(fileBytes(tours), storedTours);

    // A mark added and another tour saved: the files keep the entry the disk lacks.
    addMark(knownEntry);
    qelValue outro = qelNewIntList(4);
    qelAddItem(outro, qelMakeInt(knownEntry));
    qelPut(read, "Outro", outro);
    qelAddItem(qelGet(read, qelValue(tourNamesKey)), qelValue("Outro"));
    EXPECT_TRUE(saveTourChanges({ read, qelListOf({ qelValue("Outro") }), qelNil, qelNil }));
    EXPECT_EQ(qel::test::qelcDump(marks), "item 0\n(intlist 7 4000 7)\n");
    const std::string saved = qel::test::qelcDump(tours);
    EXPECT_EQ(qel::test::qelcDumpedEntry(saved, "Viagem"), "(\"Viagem\" (intlist 4000 7))") << saved;
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0];
    EXPECT_FALSE(fs::exists(user / markListAsideName));
    EXPECT_FALSE(fs::exists(user / tourAsideName));
}

namespace {

// The int32 at `at` of the bytes, and set there.
int32_t int32At(const Bytes& bytes, size_t at)
{
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16
        | uint32_t(bytes[at + 3]) << 24);
}

void setInt32(Bytes& bytes, size_t at, int32_t n)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(uint32_t(n) >> (8 * i));
}

// The archive of one item with that item's value (at offset 8) claiming one element or pair
// more than it holds: a list's count (the long form's int32 after its type byte, the short
// form's byte), a table's (after its capacity).
Bytes countOneMore(Bytes bytes)
{
    switch (bytes[8]) {
    case 0x08:
        setInt32(bytes, 9, int32At(bytes, 9) + 1);
        break;
    case 0x23:
        bytes[9] += 1;
        break;
    case 0x09:
        setInt32(bytes, 13, int32At(bytes, 13) + 1);
        break;
    default:
        ADD_FAILURE() << "the item is no list or table: type " << int(bytes[8]);
    }
    return bytes;
}

// The archive of one item with a second item behind it, the same bytes again, as a program
// keeping the format may leave: the header's directory offset moved, the directory listing both.
Bytes withASecondItem(const Bytes& bytes)
{
    const int32_t directory = int32At(bytes, 4);
    const Bytes item(bytes.begin() + 8, bytes.begin() + directory);
    Bytes out(bytes.begin(), bytes.begin() + 8);
    setInt32(out, 4, int32_t(8 + 2 * item.size()));
    out.insert(out.end(), item.begin(), item.end());
    out.insert(out.end(), item.begin(), item.end());
    const Bytes offsets = { 0x08, 2, 0, 0, 0, 0x03, 8, 0, 0, 0, 0, 0, 0, 0 };
    out.insert(out.end(), offsets.begin(), offsets.end());
    setInt32(out, out.size() - 4, int32_t(8 + item.size()));
    return out;
}

} // namespace

// Each archive the program keeps, its value claiming one element or pair more than its item holds,
// the item followed by the directory or by another item: the file is damaged, set aside whole and
// told, as a file cut short is, never read with the directory's or the next item's bytes as a
// mark, a search or a game; and the next save writes what the program saved before, no more.
TEST_F(UserFileShapes, AValueThatRunsPastItsItemSetsTheFileAside)
{
    for (const UserFile& file : userFiles()) {
        if (std::string(file.name) == "PREFS.DAT")
            continue; // one encoded value, no archive
        SCOPED_TRACE(file.name);
        fs::path path = user / file.name;
        file.write();
        const Bytes written = fileBytes(path);
        ASSERT_GT(written.size(), 8u);
        const std::pair<const char*, Bytes> cases[] = { { "into the directory", countOneMore(written) },
            { "into the next item", countOneMore(withASecondItem(written)) } };
        for (const auto& [what, bytes] : cases) {
            SCOPED_TRACE(what);
            writeBytes(path, bytes);
            {
                qel::test::MessageBoxes boxes;
                ErrorRecorder errors;
                file.read();
                std::string said;
                for (const std::string& text : boxes.texts())
                    said += text + "\n";
                EXPECT_FALSE(fs::exists(path));
                EXPECT_EQ(fileBytes(user / file.aside), bytes);
                EXPECT_NE(said.find(std::string(file.name) + " estava danificado"), std::string::npos) << said;
                EXPECT_TRUE(errors.fatalCodes.empty());
            }
            file.write();
            EXPECT_EQ(fileBytes(path), written);
            fs::remove(user / file.aside);
        }
        fs::remove(path);
    }
}

// Each file as the program writes it (a saved search's "BR Cond" nil among them), dumped by qelc
// and its text given back to qelc: archived, it is the file again byte for byte, and compiled,
// the stored value's bytes (the preferences, a value kept whole, the same value).
TEST_F(UserFileShapes, WhatQelcDumpsOfAFileReadsBackToItsBytes)
{
    const std::string qelc = qel::test::shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/qelc");
    for (const UserFile& file : userFiles()) {
        SCOPED_TRACE(file.name);
        fs::path path = user / file.name;
        file.write();
        const Bytes written = fileBytes(path);
        const bool archive = std::string(file.name) != "PREFS.DAT";
        std::string text = qel::test::qelcDump(path);
        if (archive) {
            ASSERT_TRUE(text.starts_with("item 0\n")) << text;
            text.erase(0, text.find('\n') + 1);
        }
        const fs::path source = user / "dumped.txt";
        const fs::path compiled = user / "compiled.bin";
        const fs::path archived = user / "archived.dtt";
        std::ofstream(source, std::ios::binary) << text;
        std::string said = qel::test::commandOutput(qelc + " compile " + qel::test::shellQuoted(source.string())
            + " -o " + qel::test::shellQuoted(compiled.string()) + " 2>&1");
        if (archive)
            said += qel::test::commandOutput(qelc + " archive " + qel::test::shellQuoted(archived.string()) + " "
                + qel::test::shellQuoted(source.string()) + " 2>&1");
        EXPECT_EQ(said, "") << text;
        if (archive) {
            EXPECT_EQ(fileBytes(archived), written) << text;
            const size_t directory
                = size_t(written[4]) | size_t(written[5]) << 8 | size_t(written[6]) << 16 | size_t(written[7]) << 24;
            ASSERT_LE(directory, written.size());
            EXPECT_EQ(fileBytes(compiled), Bytes(written.begin() + 8, written.begin() + directory)) << text;
        } else {
            // A value kept whole: its table's capacity, which the notation does not write, may
            // differ, and its entries lie otherwise; what it holds is the same.
            EXPECT_TRUE(sameUserFileValue(valueOf(file.name, fileBytes(compiled)), valueOf(file.name, written)))
                << text;
        }
        for (const fs::path& scratch : { path, source, compiled, archived })
            fs::remove(scratch);
    }
}

} // namespace userFileShapes
