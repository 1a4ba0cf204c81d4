/*
 * Fills a settings table from a registry export file and an ini file, and reads single settings
 * back from the current environment's settings table. Every loaded value is put as a string under
 * a string key. qelLoadSettings fixes the order: the Preferences key of the registry file first,
 * then the QELENVIRONMENT section of "<shortName>.ini" in the application directory, then the
 * mirroring of CDROMPATH and SourceDisk, and last the registration key, but only if a
 * RegistrationFile entry exists by then. The getters answer nil or their default when there is no
 * current environment or its settings are not a table.
 */
#include "framework/runtime/Settings.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/CurrentEnvironment.h"
#include "framework/runtime/Path.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "platform/sys/SystemPath.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/RegFile.h"

#include <algorithm>
#include <string>

namespace {

// Only a string gives text, taken with its stored length. Any other value gives an empty string,
// so a non-string title or path yields an empty key segment or path.
std::string settingTextOf(const qelValue& value)
{
    if (qelStringObject* string = qelStringOf(value))
        return std::string(string->chars(), size_t(string->length()));
    return {};
}

qelValue stringValue(const std::string& text)
{
    return qelStringValueN(text.data(), int32_t(text.size()));
}

// A path of the framework (cp1252, either separator) as the host opens it.
std::string hostPath(const qelValue& path)
{
    return platform::systemPath(settingTextOf(path));
}

void store(const qelValue& settings, const std::string& name, const std::string& value)
{
    if (qelTableObject* table = qelTableOf(settings))
        table->put(stringValue(name), stringValue(value));
}

// Answers 1 when the file loads and holds the key, even if the key has no values. Answers 0 when
// the file cannot be loaded or lacks the key, and then stores nothing.
int32_t readRegistryKey(const std::string& keyPath, const qelValue& settings)
{
    auto file = platform::RegFile::load(hostPath(qelRegistryFilePath()));
    if (!file)
        return 0;
    auto values = file->stringValues(keyPath);
    if (!values)
        return 0;
    for (const platform::RegValue& value : *values)
        store(settings, value.name, value.data);
    return 1;
}

std::string applicationKey(const qelValue& title, const qelValue& version)
{
    return "HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrand\\" + settingTextOf(title) + "\\" + settingTextOf(version);
}

} // namespace

qelValue qelGetSetting(const qelValue& name)
{
    qelEnvironmentBase* environment = qelCurrentEnvironment();
    if (!environment)
        return qelNil;
    qelTableObject* table = qelTableOf(environment->settings);
    if (!table)
        return qelNil;
    return table->get(name);
}

// Unlike qelGetSetting, this tells a stored nil from a missing name: an entry that is present and
// holds nil answers nil, not the default.
qelValue qelGetSettingOr(const qelValue& name, const qelValue& defaultValue)
{
    qelEnvironmentBase* environment = qelCurrentEnvironment();
    qelTableObject* table = environment ? qelTableOf(environment->settings) : nullptr;
    if (!table || table->find(name) < 0)
        return defaultValue;
    return table->get(name);
}

// A stored nil, like a missing name, gives the default. Any other value counts by qelIsTrue.
int32_t qelGetBoolSetting(const qelValue& name, int32_t defaultValue)
{
    qelValue value = qelGetSetting(name);
    if (value.isNil())
        return defaultValue;
    return qelIsTrue(value) ? 1 : 0;
}

int32_t qelGetIntSetting(const qelValue& name, int32_t defaultValue)
{
    qelValue value = qelGetSetting(name);
    if (value.isNil())
        return defaultValue;
    return qelIntValue(value);
}

// The default is clamped too: with the range 0..100, a stored 500 and a missing name with default
// 200 both give 100. std::clamp needs minimum no greater than maximum.
int32_t qelGetIntSettingInRange(const qelValue& name, int32_t defaultValue, int32_t minimum, int32_t maximum)
{
    return std::clamp(qelGetIntSetting(name, defaultValue), minimum, maximum);
}

void qelSetPreference(const qelValue& name, const qelValue& value)
{
    if (qelEnvironmentBase* environment = qelCurrentEnvironment())
        environment->putSetting(name, value, 1);
}

qelValue qelRegistryFilePath()
{
    return qelPathJoin(qelAppDirectory(), "registry.reg");
}

int32_t qelReadRegistryPreferences(const qelValue& title, const qelValue& version, const qelValue& settings)
{
    return readRegistryKey(applicationKey(title, version) + "\\Preferences", settings);
}

int32_t qelReadRegistryRegistration(const qelValue& title, const qelValue& version, const qelValue& settings)
{
    return readRegistryKey(applicationKey(title, version) + "\\Registration\\User Demographics", settings);
}

void qelGetProfileString(const qelValue& iniPath, const qelValue& section, const qelValue& settings)
{
    for (const platform::IniEntry& entry : platform::readIniSectionSettings(hostPath(iniPath), settingTextOf(section)))
        store(settings, entry.key, entry.value);
}

void qelLoadSettings(
    const qelValue& settings, const qelValue& title, const qelValue& version, const qelValue& shortName)
{
    qelTableObject* table = qelTableOf(settings);
    if (!table)
        return;
    qelReadRegistryPreferences(title, version, settings);
    // Read after the registry preferences, so its entries are put into the table later.
    qelGetProfileString(qelPathJoin(qelAppDirectory(), shortName + ".ini"), "QELENVIRONMENT", settings);

    // Whichever of the two names is present alone is copied to the other. With both or neither
    // present the table is left as it is. For example, only SourceDisk "D:" also gives CDROMPATH
    // "D:".
    bool hasCdrom = table->find("CDROMPATH") >= 0;
    bool hasSource = table->find("SourceDisk") >= 0;
    if (!hasCdrom && hasSource)
        table->put("CDROMPATH", table->get("SourceDisk"));
    else if (hasCdrom && !hasSource)
        table->put("SourceDisk", table->get("CDROMPATH"));

    // Tested after the ini file is read, so a RegistrationFile entry from either source enables
    // the registration read.
    if (table->find("RegistrationFile") >= 0)
        qelReadRegistryRegistration(title, version, settings);
}
