// PREFS.DAT as the program reads it: only a table of plain values is taken; anything else (a
// damaged, cut or planted file) is set aside whole and the shipped preferences stay. A table read
// back is written again byte for byte.

#include "app/shell/PlainDecoder.h"
#include "app/shell/Preferences.h"
#include "app/shell/PrefsDlg.h"
#include "framework/display/Volume.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Perform.h"
#include "framework/ui/Slider.h"
#include "platform/audio/AudioDevice.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Encoding.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/Stream.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/ValuePrinter.h"
#include "platform/sys/File.h"
#include "platform/sys/Folders.h"
#include "tests/framework/runtime/RandomValues.h"
#include "tests/framework/runtime/ValueTreeEqual.h"
#include "tests/framework/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes key(const std::string& text)
{
    Bytes out { 0x22, uint8_t(text.size()) };
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// The shipped table as the program first writes it: room for 8, 8 pairs in slot order.
const Bytes shipped = Bytes { 0x09, 8, 0, 0, 0, 8, 0, 0, 0 } + key("ShowIntro") + Bytes { 0x1E } + key("Volume")
    + Bytes { 0x20, 75 } + key("PlayNarrator") + Bytes { 0x1E } + key("FullScreenVideo") + Bytes { 0x1F }
    + key("ShowFullScreen") + Bytes { 0x1F } + key("SoundEffects") + Bytes { 0x1E } + key("MaximizeWindow")
    + Bytes { 0x1F } + key("RolloverHelp") + Bytes { 0x1E };

Bytes encoded(const qelValue& value)
{
    qelValue stream = qelNewMemoryStream(nullptr, 0);
    EXPECT_TRUE(qelEncode(stream, value));
    auto* memory = static_cast<qelMemoryStream*>(qelStreamOf(stream));
    return Bytes(memory->data(), memory->data() + memory->tell());
}

qelValue decoded(const Bytes& bytes, std::string& error)
{
    return decodePlainValue(bytes.data(), bytes.size(), error);
}

} // namespace

TEST(PlainDecoder, ATableReadBackIsWrittenAsItWasRead)
{
    UiFixture ui;
    std::string error;
    qelValue prefs = decoded(shipped, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(encoded(prefs), shipped);
    // Every plain type, nested: lists of both kinds, floats, strings long and short, ints of each
    // width, nil.
    qelValue mixed = UiFixture::read("(table (\"a\" (list 1 300 -70000 2.5 \"x\" nil (table (\"b\" false)))) (7 \"sete\"))");
    Bytes bytes = encoded(mixed);
    EXPECT_EQ(encoded(decoded(bytes, error)), bytes);
    EXPECT_EQ(error, "");
    Bytes ints = { 0x08, 2, 0, 0, 0, 3, 5, 0, 0, 0, 0x2C, 1, 0, 0 };
    EXPECT_EQ(encoded(decoded(ints, error)), ints);
}

TEST(PlainDecoder, AnythingButPlainDataIsRefusedBeforeItIsMade)
{
    UiFixture ui;
    auto tableOf = [](const Bytes& value) { return Bytes { 0x09, 4, 0, 0, 0, 1, 0, 0, 0 } + key("k") + value; };
    Bytes deep;
    for (int i = 0; i < 40; ++i)
        deep = deep + Bytes { 0x23, 1 };
    deep = deep + Bytes { 0 };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        { "empty", {} },
        { "cut short", Bytes(shipped.begin(), shipped.begin() + 30) },
        { "bytes after the table", shipped + Bytes { 0 } },
        { "a form", tableOf({ 0x17, 0x09, 1, 0, 0, 0, 0, 0, 0, 0 }) },
        { "a control", tableOf({ 0x16, 0x09, 1, 0, 0, 0, 0, 0, 0, 0 }) },
        { "a reference", tableOf({ 0x1A, 0x22, 1, 'x' }) },
        { "an image", tableOf({ 0x12, 0x22, 1, 'x', 0 }) },
        { "a date", tableOf({ 0x1D, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "a buffer", tableOf({ 0x07, 1, 0, 0, 0, 'x' }) },
        { "two thousand million pairs", Bytes { 0x09, 8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F } + key("k") + Bytes { 0 } },
        { "a billion slots", Bytes { 0x09, 0, 0xCA, 0x9A, 0x3B, 0, 0, 0, 0 } },
        { "a string longer than the file", tableOf({ 0x06, 0xFF, 0xFF, 0xFF, 0x0F, 'x' }) },
        { "a negative string length", tableOf({ 0x06, 0xFF, 0xFF, 0xFF, 0xFF }) },
        { "an int list longer than the file", tableOf({ 0x08, 0xFF, 0xFF, 0xFF, 0x0F, 3 }) },
        { "a list of another kind", tableOf({ 0x08, 0, 0, 0, 0, 7 }) },
        { "a list for a key", Bytes { 0x09, 4, 0, 0, 0, 1, 0, 0, 0, 0x23, 0, 0 } },
        { "nested forty deep", tableOf(deep) },
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(decoded(c.bytes, error).isNil()) << c.what;
        EXPECT_NE(error, "") << c.what;
    }
}

// The plain reader is the third reader of the encoding, beside the framework's decoder and its
// in-place list reader: whatever plain value the encoder writes, it must read what the decoder
// reads, in every width and form (short and long strings and lists, lists of integers, tables by
// their pairs), and refuse the bytes without their last one. Where a damaged encoding is still
// taken, the decoder must read the same value from it: the plain reader is stricter, never
// different.
TEST(PlainDecoder, AgreesWithTheDecoderOnRandomValues)
{
    UiFixture ui;
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE("value " + std::to_string(i));
        Bytes bytes = encoded(randomValue(random, 0, RandomValueKinds::Plain));
        qelValue fromDecoder = qelDecode(qelNewMemoryStream(bytes.data(), int32_t(bytes.size())));
        std::string error;
        qelValue plain = decoded(bytes, error);
        ASSERT_EQ(error, "");
        ASSERT_TRUE(valueTreeEqual(plain, fromDecoder)) << qelCString(qelPrintValue(plain, 1));

        Bytes cut(bytes.begin(), bytes.end() - 1);
        EXPECT_TRUE(decoded(cut, error).isNil());
        EXPECT_NE(error, "");

        Bytes damaged = bytes;
        damaged[random() % damaged.size()] = uint8_t(random());
        plain = decoded(damaged, error);
        if (error.empty()) {
            qelValue stream = qelNewMemoryStream(damaged.data(), int32_t(damaged.size()));
            fromDecoder = qelDecode(stream);
            EXPECT_TRUE(valueTreeEqual(plain, fromDecoder)) << qelCString(qelPrintValue(plain, 1));
            EXPECT_EQ(qelStreamTell(stream), int32_t(damaged.size()));
        }
    }
}

namespace {

// The program's globals with the shipped preferences, and a user folder of its own.
struct PreferencesFixture {
    explicit PreferencesFixture(const char* script = "answer 1\n")
        : ui(script)
        , user(fs::temp_directory_path() / ("velarim-prefs-" + std::to_string(std::random_device {}())))
    {
        fs::create_directories(user);
        setenv(platform::userFolderVariable().c_str(), user.c_str(), 1);
        std::string error;
        qelValue table = qelTable(4, 100, 75);
        qelPut(table, qelValue("Preferences"), decoded(shipped, error));
        ui.environment->setGlobal(qelValue("GlobalTable"), table);
    }
    ~PreferencesFixture()
    {
        unsetenv(platform::userFolderVariable().c_str());
        fs::remove_all(user);
    }
    void write(const Bytes& bytes)
    {
        std::ofstream(user / "PREFS.DAT", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    Bytes read(const char* name)
    {
        std::ifstream in(user / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    qelValue stored() { return qelGet(qelLoadResource("GlobalTable"), qelValue("Preferences")); }

    // A message box, when one comes, is answered with OK (the default script).
    UiFixture ui;
    fs::path user;
};

} // namespace

TEST(Preferences, ADamagedFileIsSetAsideAndTheShippedTableStays)
{
    PreferencesFixture f;
    Bytes planted = Bytes { 0x09, 4, 0, 0, 0, 1, 0, 0, 0 } + key("ShowIntro") + Bytes { 0x17, 0x09, 1, 0, 0, 0, 0, 0, 0, 0 };
    f.write(planted);
    qelSetPreference("ShowIntro", qelFalse);
    loadPreferences();
    EXPECT_EQ(f.read("PREFS.BAD"), planted);
    EXPECT_FALSE(fs::exists(f.user / "PREFS.DAT"));
    // The settings keep their values; the table kept is the shipped one, its volume 75, the
    // volume in force as at a start that reads it back from the file.
    EXPECT_FALSE(qelGetBoolSetting("ShowIntro", 1));
    EXPECT_EQ(qelIntValue(qelGet(f.stored(), qelValue("Volume"))), 75);
    EXPECT_EQ(qelGetVolume(), 75);
    EXPECT_TRUE(recordedErrors().empty());
}

TEST(Preferences, AnEmptyFileIsLeftAloneAndAStoredTableIsApplied)
{
    {
        PreferencesFixture f;
        f.write({});
        loadPreferences();
        EXPECT_TRUE(fs::exists(f.user / "PREFS.DAT"));
        EXPECT_FALSE(fs::exists(f.user / "PREFS.BAD"));
    }
    // A stored table without "PlayNarrator": the switches it holds are applied, the one it lacks
    // keeps its setting.
    PreferencesFixture f;
    f.write(Bytes { 0x09, 4, 0, 0, 0, 2, 0, 0, 0 } + key("ShowIntro") + Bytes { 0x1F } + key("SoundEffects") + Bytes { 0x1F });
    qelSetPreference("ShowIntro", qelTrue);
    qelSetPreference("PlayNarrator", qelTrue);
    loadPreferences();
    EXPECT_FALSE(qelGetBoolSetting("ShowIntro", 1));
    EXPECT_FALSE(qelGetBoolSetting("SoundEffects", 1));
    EXPECT_TRUE(qelGetBoolSetting("PlayNarrator", 0));
    EXPECT_EQ(qelCount(f.stored()), 2);
}

namespace {

// The settings of a full installation, where the preferences are written at exit.
void setFullInstall()
{
    qelSetPreference("FullInstall", qelTrue);
    qelSetPreference("SourceDisk", qelValue("D:\\"));
}

} // namespace

TEST(Preferences, TheFirstFileKeepsTheSettingsTheDiskGave)
{
    PreferencesFixture f;
    setFullInstall();
    // The shipped table says yes to the intro and to sound effects; the ini file said no to the
    // intro, and the rest of the settings agree with the table.
    qelSetPreference("ShowIntro", qelValue("no"));
    qelSetPreference("SoundEffects", qelTrue);
    loadPreferences();
    ASSERT_TRUE(savePreferences());
    std::string error;
    qelValue written = decoded(f.read("PREFS.DAT"), error);
    ASSERT_EQ(error, "");
    EXPECT_FALSE(qelIsTrue(qelGet(written, qelValue("ShowIntro"))));
    EXPECT_TRUE(qelIsTrue(qelGet(written, qelValue("SoundEffects"))));
    EXPECT_EQ(qelIntValue(qelGet(written, qelValue("Volume"))), 75);
    EXPECT_EQ(qelCount(written), 8);

    // The next start keeps the intro off, whatever the constructor's default.
    qelSetPreference("ShowIntro", qelTrue);
    loadPreferences();
    EXPECT_FALSE(qelGetBoolSetting("ShowIntro", 1));
}

TEST(Preferences, AFullDiskKeepsTheStoredFileAndWarns)
{
    PreferencesFixture f;
    setFullInstall();
    f.write(shipped);
    loadPreferences();
    qelPut(f.stored(), qelValue("Volume"), qelMakeInt(30));
    {
        platform::FullDiskStandIn full;
        EXPECT_FALSE(savePreferences());
    }
    EXPECT_EQ(f.read("PREFS.DAT"), shipped);
    EXPECT_FALSE(fs::exists(f.user / "PREFS.DAT.new"));
    const auto& boxes = f.ui.headless->messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Aviso! N", 0), 0u) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("salvar as prefer\xeancias"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("O disco est\xe1 cheio"), std::string::npos) << boxes[0].text;

    // With room again, the change is written.
    EXPECT_TRUE(savePreferences());
    std::string error;
    EXPECT_EQ(qelIntValue(qelGet(decoded(f.read("PREFS.DAT"), error), qelValue("Volume"))), 30);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST(Preferences, OnlyAFullInstallationWritesTheFile)
{
    PreferencesFixture f;
    loadPreferences();
    // Run from the disc: nothing is written and nothing is said.
    EXPECT_TRUE(savePreferences());
    EXPECT_FALSE(fs::exists(f.user / "PREFS.DAT"));
    setFullInstall();
    EXPECT_TRUE(savePreferences());
    EXPECT_TRUE(fs::exists(f.user / "PREFS.DAT"));
    EXPECT_TRUE(f.ui.headless->messageBoxes().empty());
}

namespace {

// The preferences dialog's controls, as the disk's screen names them, at (100, 50).
const char* const prefsResource
    = "(table (\"Class\" \"PrefsDlg\") (\"Origin X\" 100) (\"Origin Y\" 50) (\"Width\" 360) (\"Height\" 280)"
      " (\"ShowIntro\" (control (\"Class\" \"CheckBox\") (\"Name\" \"ShowIntro\") (\"Hot Spot\" (rect 24 52 300 20))))"
      " (\"FullVideo\" (control (\"Class\" \"CheckBox\") (\"Name\" \"FullVideo\") (\"Hot Spot\" (rect 24 82 300 20))))"
      " (\"SoundEffects\" (control (\"Class\" \"CheckBox\") (\"Name\" \"SoundEffects\") (\"Hot Spot\" (rect 24 112 300 20))))"
      " (\"VolumeSlider\" (control (\"Class\" \"Slider\") (\"Name\" \"VolumeSlider\") (\"Hot Spot\" (rect 24 182 240 20))"
      " (\"Minimum\" 0) (\"Maximum\" 100)))"
      " (\"VolumeValue\" (control (\"Class\" \"StaticText\") (\"Name\" \"VolumeValue\") (\"TextRegion\" (rect 280 182 56 20))"
      " (\"Text\" \"\")))"
      " (\"OKButton\" (control (\"Class\" \"HotSpot\") (\"Name\" \"OKButton\") (\"Hot Spot\" (rect 40 228 120 32))))"
      " (\"CancelButton\" (control (\"Class\" \"HotSpot\") (\"Name\" \"CancelButton\") (\"Hot Spot\" (rect 200 228 120 32))))"
      " (\"Control List\" (list (reference \"ShowIntro\") (reference \"FullVideo\") (reference \"SoundEffects\")"
      " (reference \"VolumeSlider\") (reference \"VolumeValue\") (reference \"OKButton\") (reference \"CancelButton\"))))";

struct PrefsDialog {
    explicit PrefsDialog(PreferencesFixture& f)
    {
        dialog = qelFormValue(object = new PrefsDlg(
                                  UiFixture::read((std::string("(table (\"Resource Table\" ") + prefsResource + "))").c_str())));
        qelSetActiveForm(dialog);
        object->open(qelNil);
    }
    ~PrefsDialog() { qelSetActiveForm(qelNil); }
    qelValue control(const char* name) { return object->findControl("Name", qelValue(name)); }
    int32_t sliderPosition() { return qelIntValue(qelPerformAction(control("VolumeSlider"), "GetPos")); }
    std::string shownVolume() { return qelCString(qelControlOf(control("VolumeValue"))->getProperty("Text")); }
    // The slider moved to a position, as a drag on it reports.
    void moveSlider(int32_t position)
    {
        qelPerform(control("VolumeSlider"), "SetPos", qelMakeInt(position));
        object->handleControl(control("VolumeSlider"));
    }

    PrefsDlg* object = nullptr;
    qelValue dialog;
};

} // namespace

TEST(PrefsDlg, TheSliderSetsTheVolumeAtOnceAndOnlyOKKeepsIt)
{
    PreferencesFixture f;
    platform::audio::NullAudio& device = platform::audio::useNullAudio();
    loadPreferences();
    qelSetVolume(60);
    struct Case {
        const char* how;
        int32_t kept;
    };
    for (const Case& c : { Case { "Cancelar", 60 }, Case { "Escape", 60 }, Case { "OK", 30 } }) {
        qelSetVolume(60);
        PrefsDialog d(f);
        EXPECT_EQ(d.sliderPosition(), 60) << c.how;
        EXPECT_EQ(d.shownVolume(), "60") << c.how;
        d.moveSlider(30);
        EXPECT_EQ(qelGetVolume(), 30) << c.how << ": the volume is heard at once";
        EXPECT_EQ(d.shownVolume(), "30") << c.how;
        if (std::string(c.how) == "Cancelar")
            d.object->handleControl(d.control("CancelButton"));
        else if (std::string(c.how) == "Escape")
            d.object->key(27, 0);
        else
            d.object->handleControl(d.control("OKButton"));
        EXPECT_EQ(qelGetVolume(), c.kept) << c.how;
        EXPECT_EQ(qelIntValue(qelGet(f.stored(), qelValue("Volume"))), c.how == std::string("OK") ? 30 : 75) << c.how;
    }
    // The stored volume, set as it was read, is stored unchanged by OK.
    qelSetVolume(75);
    {
        PrefsDialog d(f);
        d.object->handleControl(d.control("OKButton"));
    }
    EXPECT_EQ(qelIntValue(qelGet(f.stored(), qelValue("Volume"))), 75);
    // A volume that cannot be read shows as 0.
    device.volumeFails = true;
    PrefsDialog d(f);
    EXPECT_EQ(d.sliderPosition(), 0);
    EXPECT_EQ(d.shownVolume(), "0");
    platform::audio::setAudioDevice(nullptr);
}

TEST(PrefsDlg, TheNumberFollowsTheThumbWhileItIsDragged)
{
    // The dialog sits at (100, 50) and its track (no thumb picture: all of it travel) at (24, 182)
    // inside it: pressed near its left end and dragged to its middle, then released.
    PreferencesFixture f("down 130 240\nmove 190 240\nmove 244 240\nup 244 240\n");
    platform::audio::useNullAudio();
    loadPreferences();
    qelSetVolume(60);
    PrefsDialog d(f);
    auto* slider = dynamic_cast<Slider*>(qelControlOf(d.control("VolumeSlider")));
    ASSERT_NE(slider, nullptr);
    std::vector<std::string> shown;
    std::function<void()> show = slider->onMove;
    slider->onMove = [&] {
        if (show)
            show();
        shown.push_back(d.shownVolume());
    };
    // The track alone, before the dialog hears of the release: the number has followed the thumb.
    EXPECT_EQ(d.object->trackControl(d.control("VolumeSlider"), 30, 190, 0, 1), 1);
    EXPECT_EQ(d.sliderPosition(), 50);
    EXPECT_EQ(d.shownVolume(), "50");
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "2");
    EXPECT_EQ(shown.back(), "50");
    // The volume itself changes at the release, as before.
    EXPECT_EQ(qelGetVolume(), 60);
    d.object->handleControl(d.control("VolumeSlider"));
    EXPECT_EQ(qelGetVolume(), 50);
    platform::audio::setAudioDevice(nullptr);
}
