#include "app/shell/Preferences.h"

#include "app/shell/PlainDecoder.h"
#include "app/shell/UserFiles.h"
#include "framework/display/Volume.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/Stream.h"
#include "framework/runtime/Table.h"

#include <algorithm>
#include <string>

namespace {

// The switches stored beside the volume, applied in this order.
constexpr const char* switches[] = { "RolloverHelp", "SoundEffects", "ShowIntro", "PlayNarrator", "ShowFullScreen",
    "FullScreenVideo", "MaximizeWindow" };

// The shipped volume when no file was read.
constexpr int32_t defaultVolume = 75;

// Why: the stored table is a few hundred bytes; a file far larger is not one this program wrote,
// and is not read into memory whole.
constexpr int64_t largestPreferencesFile = 64 * 1024;

// Whether the start found the file there but could not read it (another program held it): what
// this run holds in its place is not the user's, and is not written over it.
bool unreadAtStart = false;

// Whether the start read the preferences (loadPreferences): before it the table is the shipped
// one, and written it would replace the user's.
bool loaded = false;

// The table as it was encoded when the start took it (from the file, or the shipped one), or as
// this run last wrote it: a save whose table encodes the same has nothing new, and writes nothing
// over a file that is there.
std::string bytesKept;

// Whether the decoded value is preferences as the program writes them: a table whose "Volume",
// when there, is an int and whose switches, when there, are booleans (what the table holds
// besides is kept and never used).
bool isPreferencesTable(const qelValue& prefs)
{
    qelTableObject* table = qelTableOf(prefs);
    if (!table)
        return false;
    if (table->find("Volume") >= 0 && table->get("Volume").type() != QEL_INT_TYPE)
        return false;
    for (const char* key : switches) {
        if (table->find(key) >= 0 && table->get(key).type() != QEL_BOOLEAN_TYPE)
            return false;
    }
    return true;
}

// The stored table, or nil when there is no file (or an empty one, left as it is), when it cannot
// be read (told, and kept: savePreferences leaves it) or when it does not read back as a table of
// plain values with the volume and switches of the types they are written in (then it is moved
// aside, and written anew at exit).
qelValue readPreferencesFile(const qelValue& path)
{
    qelValue file;
    UserFileOpening opening = openUserFile(path, file);
    unreadAtStart = opening == UserFileOpening::NotNow;
    if (opening != UserFileOpening::Opened)
        return qelNil;
    qelStreamObject* stream = qelStreamOf(file);
    int32_t size = stream->size();
    if (size == 0)
        return qelNil;
    std::string bytes;
    std::string error = "too large";
    qelValue prefs;
    if (size > 0 && size <= largestPreferencesFile) {
        bytes.resize(size_t(size));
        if (stream->read(reinterpret_cast<uint8_t*>(bytes.data()), size) == size)
            prefs = decodePlainValue(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
        else
            error = "cannot be read";
    }
    file = qelNil;
    if (!error.empty() || !isPreferencesTable(prefs)) {
        moveUserFileAside(path, "PREFS.BAD");
        return qelNil;
    }
    return prefs;
}

} // namespace

qelValue preferencesPath()
{
    return userFilePath("PREFS.DAT");
}

void loadPreferences()
{
    // Without the content's global table (the agenda alone, no disc) the stored preferences still
    // apply; there is then nothing to keep them in until the next save.
    qelValue table = qelLoadResource("GlobalTable");
    bool hasTable = table.type() == QEL_TABLE_TYPE;
    qelValue prefs = readPreferencesFile(preferencesPath());
    if (prefs.isNil()) {
        prefs = hasTable ? qelGet(table, qelValue("Preferences")) : qelNil;
        if (prefs.type() != QEL_TABLE_TYPE)
            prefs = qelTable(8, 100, 75);
        qelPut(prefs, qelValue("Volume"), qelMakeInt(defaultVolume));
        // The volume the table holds is the one in force, as at every later start, which reads it
        // back from the file written at the quit: the preferences show and play what they keep.
        qelSetVolume(std::clamp(defaultVolume, 0, qelGetIntSetting("Volume Range", 100)));
        // The switches the table holds take the values the settings hold now (the ini file's
        // among them), so the first file written keeps what the disk set up rather than the
        // shipped table's own defaults.
        for (const char* key : switches) {
            qelValue setting = qelGetSetting(qelValue(key));
            if (!setting.isNil() && qelContainsKey(prefs, qelValue(key)))
                qelPut(prefs, qelValue(key), qelMakeBoolean(qelIsTrue(setting)));
        }
    } else {
        // A stored volume is brought into the device's range; a table without one leaves the
        // volume as it is rather than silencing it.
        qelValue volume = qelGet(prefs, qelValue("Volume"));
        if (volume.type() == QEL_INT_TYPE)
            qelSetVolume(std::clamp(qelIntValue(volume), 0, qelGetIntSetting("Volume Range", 100)));
        // A switch the table lacks keeps the value the settings already hold.
        for (const char* key : switches) {
            if (qelContainsKey(prefs, qelValue(key)))
                qelSetPreference(qelValue(key), qelGet(prefs, qelValue(key)));
        }
    }
    if (hasTable)
        qelPut(table, qelValue("Preferences"), prefs);
    bytesKept = encodedUserFileValue(prefs);
    loaded = true;
}

namespace {

// The table the program keeps the preferences in; nil without the content's global table.
qelValue preferencesTable()
{
    qelValue table = qelLoadResource("GlobalTable");
    qelValue prefs = qelTableOf(table) ? qelGet(table, qelValue("Preferences")) : qelNil;
    return prefs.type() == QEL_TABLE_TYPE ? prefs : qelNil;
}

} // namespace

namespace {

// Whether the table holds what this run has not written: it changed since the start or the last
// save, or there is no file. Unchanged, the file there stays as it is (another copy may have
// saved its own since).
bool preferencesChanged()
{
    if (!qelIsFullInstall())
        return false;
    qelValue prefs = preferencesTable();
    if (prefs.isNil())
        return false;
    std::string bytes = encodedUserFileValue(prefs);
    return bytes.empty() || bytes != bytesKept || !qelLocatedFileExists(preferencesPath());
}

} // namespace

bool preferencesWaiting()
{
    return loaded && preferencesChanged();
}

bool savePreferences()
{
    if (!preferencesChanged())
        return true;
    // The table is encoded whole before the file is replaced, so a failed write keeps the old
    // preferences. Preferences the start could not read are the user's still, and are not
    // written over.
    std::string bytes = encodedUserFileValue(preferencesTable());
    if (!saveUserFileBytes(preferencesPath(), bytes, "as prefer\xeancias", !unreadAtStart))
        return false;
    bytesKept = bytes;
    return true;
}
