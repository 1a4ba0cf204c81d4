/*
 * Plays WAV sounds through a process-wide sound state shared with the music objects: one sound at
 * a time, with its value, start clock and computed end clock kept in qelSoundState. The device
 * does not report ends; they are found by comparing the clock with the stored end.
 * qelCheckSoundEnded, which the event loop polls through qelPollMedia and which play, stop and
 * position call first, posts an "ended" media notice, while isPlaying clears the state silently.
 * Stopping posts "aborted". The file also installs the makers that build sound values from paths
 * or buffers and read back their encoded fields.
 */
#include "framework/display/Sound.h"

#include "framework/display/Music.h"
#include "framework/display/SoundHeader.h"
#include "framework/display/SoundState.h"
#include "framework/display/Volume.h"
#include "framework/runtime/Buffer.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/List.h"
#include "framework/runtime/MakerHooks.h"
#include "framework/runtime/MemoryStream.h"
#include "framework/runtime/Path.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"
#include "platform/audio/AudioDevice.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <climits>
#include <fstream>

qelSoundState& qelSoundStateNow()
{
    // Never destroyed: values must not be released after the allocator has gone.
    static qelSoundState* state = new qelSoundState;
    return *state;
}

platform::audio::AudioDevice& qelAudioDevice()
{
    // The null device is chosen only while no device has been chosen yet; once chosen, the choice
    // stays.
    if (!platform::audio::audioDeviceChosen()) {
        platform::WindowSystem* system = qelWindowSystem();
        // A back end without an audio output (a headless run) gets the device that plays nothing.
        if (system && !system->backend().hasAudioOutput())
            platform::audio::useNullAudio();
    }
    return platform::audio::audioDevice();
}

namespace {

qelSoundState& soundState()
{
    return qelSoundStateNow();
}

int32_t clampToInt32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

std::string& soundRecordFile()
{
    // Never destroyed, like the state; an empty name means no recording.
    static std::string* file = new std::string;
    return *file;
}

void recordStart(const qelSoundBaseObject& sound)
{
    const std::string& file = soundRecordFile();
    if (file.empty())
        return;
    // A sound in memory has no file name to write.
    std::string name = sound.inMemory() ? "(memory)" : qelToUtf8(qelCString(qelFileNamePart(sound.source())));
    // The file is reopened in append mode for each start, adding one line per sound started.
    std::ofstream(file, std::ios::app) << name << '\n';
}

} // namespace

void qelPostMediaNotice(const qelValue& media, const char* notice, uint32_t time)
{
    qelPostWindowEvent(qelMakeMediaEvent(media, qelStringValue(notice), int32_t(time)));
}

int32_t qelPositionSince(uint32_t start)
{
    // The unsigned difference is cast to signed so a clock that wraps still gives the right
    // elapsed time; a start still in the future gives -1.
    int32_t elapsed = int32_t(qelClockNow() - start);
    if (elapsed < 0)
        return -1;
    // For example, 1500 ms elapsed gives 1.5 seconds' worth of position units, clamped to the
    // int32 range.
    return clampToInt32(int64_t(elapsed) * QEL_POSITION_RATE / 1000);
}

qelEvent qelMakeMediaEvent(const qelValue& media, const qelValue& notice, int32_t time)
{
    qelEvent event;
    event.type = QEL_MEDIA_NOTICE_EVENT;
    event.time = time;
    event.a = qelListOf({ media, notice });
    return event;
}

qelValue qelSoundBaseObject::bytes() const
{
    // A sound in memory holds its buffer as its source; a file sound loads its file again on every
    // call.
    if (m_inMemory)
        return m_source;
    return qelLoadFileBuffer(m_source, 0);
}

qelSoundObject::qelSoundObject(const qelValue& source, int32_t inMemory)
    : qelSoundBaseObject(source, inMemory)
{
    qelValue stream;
    if (inMemory) {
        qelBufferObject* buffer = qelBufferOf(source);
        if (buffer)
            stream = qelNewMemoryStream(buffer->bytes(), buffer->length);
    } else {
        stream = qelOpenFileStream(source, qelFileStream::Readable, 0);
    }
    // A file that fails to open leaves channels, rate and count at their defaults without an
    // error; only a missing buffer raises one.
    if (stream.isNil()) {
        if (inMemory)
            qelError("Not a valid sound file");
        return;
    }
    // A sound over a file is the disk's: its samples must all be there, or the file was cut
    // short. (A sound in memory may be made with fewer, to stand for a long one.)
    qelSoundHeader header;
    // A header that cannot be read leaves the counts at their defaults.
    if (!(inMemory ? qelReadSoundHeader(stream, header) : qelReadSoundFileHeader(stream, header)))
        return;
    channels = header.channels;
    sampleRate = header.sampleRate;
    sampleCount = header.sampleCount;
}

int32_t qelSoundObject::duration() const
{
    return qelSoundDurationMs(sampleCount, sampleRate);
}

int32_t qelSoundObject::play(const qelValue& self, int32_t from, int32_t to, int32_t)
{
    // Checked first so that a sound already past its end frees the slot.
    qelCheckSoundEnded();
    qelSoundState& s = soundState();
    // A sound is never interrupted by another.
    if (s.soundPlaying)
        return 0;
    // A sound always plays from its beginning.
    if (from != 0) {
        s.soundPlaying = 0;
        return 0;
    }
    qelValue data = bytes();
    qelBufferObject* buffer = qelBufferOf(data);
    // No buffer, or a device refusal, leaves nothing playing.
    s.soundPlaying = buffer && qelAudioDevice().playSound(buffer->bytes(), size_t(buffer->length), false);
    if (!s.soundPlaying)
        return 0;
    recordStart(*this);
    s.currentSound = self;
    looping = 0;
    s.soundStart = qelClockNow();
    // A negative "to" plays the whole duration; otherwise "to" is in position units and is
    // converted to ms, so a "to" of QEL_POSITION_RATE gives 1000 ms. The length is clamped to
    // 0..INT32_MAX before it is added to the start.
    int64_t length = to < 0 ? duration() : int64_t(to) * 1000 / QEL_POSITION_RATE;
    s.soundEnd = s.soundStart + uint32_t(std::clamp<int64_t>(length, 0, INT32_MAX));
    return 1;
}

int32_t qelSoundObject::loop(const qelValue& self)
{
    qelCheckSoundEnded();
    qelSoundState& s = soundState();
    if (s.soundPlaying)
        return 0;
    qelValue data = bytes();
    qelBufferObject* buffer = qelBufferOf(data);
    // A looped play sets no end: the looping flag makes isPlaying and the end check ignore
    // soundEnd.
    s.soundPlaying = buffer && qelAudioDevice().playSound(buffer->bytes(), size_t(buffer->length), true);
    if (s.soundPlaying) {
        recordStart(*this);
        looping = 1;
        s.currentSound = self;
        s.soundStart = qelClockNow();
    }
    return s.soundPlaying;
}

int32_t qelSoundObject::isPlaying()
{
    qelSoundState& s = soundState();
    // Only the current sound counts as playing; any other sound answers 0.
    if (!s.soundPlaying || s.currentSound.object() != this)
        return 0;
    if (looping)
        return 1;
    if (platform::timeReached(qelClockNow(), s.soundEnd)) {
        // Noticed here, before the event loop's check: no "ended" notice follows.
        s.soundPlaying = 0;
        return 0;
    }
    return 1;
}

int32_t qelSoundObject::stop()
{
    qelCheckSoundEnded();
    // Stop does nothing, and posts nothing, unless this object is the current sound and it has not
    // ended.
    if (!isPlaying())
        return 0;
    qelSoundState& s = soundState();
    s.soundPlaying = 0;
    looping = 0;
    qelAudioDevice().stopSound();
    s.soundStart = s.soundEnd = 0;
    // The value is moved out before the notice, so the notice names the stopped sound while the
    // state already shows none.
    qelValue previous = std::move(s.currentSound);
    s.currentSound = qelNil;
    qelPostMediaNotice(previous, "aborted", qelClockNow());
    return 1;
}

int32_t qelSoundObject::position()
{
    qelCheckSoundEnded();
    qelSoundState& s = soundState();
    return s.soundPlaying ? qelPositionSince(s.soundStart) : -1;
}

void qelRecordSoundsTo(const std::string& file)
{
    soundRecordFile() = file;
}

qelSoundBaseObject* qelSoundOf(const qelValue& value)
{
    if (value.type() != QEL_SOUND_TYPE)
        return nullptr;
    // The type is checked before the cast, so objects of other types give null.
    return dynamic_cast<qelSoundBaseObject*>(value.object());
}

qelValue qelMakeSound(const qelValue& path)
{
    // The extension is compared in lower case; any extension other than wav or mid raises an error
    // and gives nil.
    qelValue extension = qelLowerCase(qelExtension(qelFileNamePart(path)));
    if (extension == "wav")
        return qelMakeObjectValue(QEL_SOUND_TYPE, new qelSoundObject(path, 0));
    if (extension == "mid")
        return qelMakeObjectValue(QEL_SOUND_TYPE, new qelMusicObject(path, 0));
    qelError(qelValue("Unsupported sound type: ") + extension);
    return qelNil;
}

qelValue qelMakeSoundValue(const qelValue& buffer, const qelValue& typeName)
{
    // A value that is not a buffer, or an unknown type name, gives nil without an error.
    if (!qelBufferOf(buffer))
        return qelNil;
    if (typeName == "wav")
        return qelMakeObjectValue(QEL_SOUND_TYPE, new qelSoundObject(buffer, 1));
    if (typeName == "mid")
        return qelMakeObjectValue(QEL_SOUND_TYPE, new qelMusicObject(buffer, 1));
    return qelNil;
}

qelValue qelSoundToMemory(const qelValue& sound)
{
    qelSoundBaseObject* object = qelSoundOf(sound);
    // A sound already in memory is returned as it is; an unreadable file gives nil.
    if (!object || object->inMemory())
        return sound;
    qelValue buffer = qelLoadFileBuffer(object->source(), 0);
    if (buffer.isNil())
        return qelNil;
    return qelMakeSoundValue(buffer, qelStringValue(object->typeName()));
}

int32_t qelPlayLooped(const qelValue& media)
{
    qelValue target = qelResolve(media);
    qelSoundBaseObject* object = qelSoundOf(target);
    return object ? object->loop(target) : 0;
}

int32_t qelCheckSoundEnded()
{
    qelSoundState& s = soundState();
    if (s.soundPlaying && !s.currentSound.isNil()) {
        // A current sound that is not a qelSoundObject, such as music, counts as not looping, so
        // it also ends at its end time.
        auto* sound = dynamic_cast<qelSoundObject*>(s.currentSound.object());
        bool looping = sound && sound->looping;
        if (!looping && platform::timeReached(qelClockNow(), s.soundEnd)) {
            // The notice carries the computed end time, not the moment the poll came round.
            uint32_t end = s.soundEnd;
            // State is cleared before posting, so a handler of the notice finds no sound playing.
            s.soundPlaying = 0;
            s.soundStart = s.soundEnd = 0;
            qelValue ended = std::move(s.currentSound);
            s.currentSound = qelNil;
            qelPostMediaNotice(ended, "ended", end);
        }
    }
    return s.soundPlaying;
}

// True while a sound plays, which keeps the event loop polling.
bool qelPollMedia()
{
    return qelCheckSoundEnded() != 0;
}

void qelStopCurrentSound()
{
    qelCheckSoundEnded();
    // A copy, because stop clears currentSound.
    qelValue current = soundState().currentSound;
    if (qelSoundBaseObject* sound = qelSoundOf(current))
        sound->stop();
}

qelValue qelCurrentSound()
{
    return soundState().currentSound;
}

int32_t qelSoundPlayingFlag()
{
    return soundState().soundPlaying;
}

void qelResetSoundState()
{
    qelSoundState& s = soundState();
    // Drops the current sound value and zeroes every flag and time.
    s = qelSoundState {};
}

namespace {

qelValue makeSoundFromData(const qelValue& typeName, const qelValue& buffer)
{
    return qelMakeSoundValue(buffer, typeName);
}

// The first argument is ignored; a file name that is not a string gives nil.
qelValue makeSoundFromFile(const qelValue&, const qelValue& fileName)
{
    if (!fileName.isString())
        return qelNil;
    return qelMakeSound(fileName);
}

bool soundFields(const qelValue& value, qelEncodedFields& fields)
{
    qelSoundBaseObject* sound = qelSoundOf(value);
    if (!sound)
        return false;
    // The encoded form is the type name and source in values 0 and 1, and the in-memory flag in
    // ints 0; makeSoundFromData takes the type name and buffer back.
    fields.values[0] = qelStringValue(sound->typeName());
    fields.values[1] = sound->source();
    fields.ints[0] = sound->inMemory();
    return true;
}

} // namespace

void qelInstallSoundServices()
{
    qelMakerHooks& makers = qelMakers();
    makers.makeSoundValue = makeSoundFromData;
    makers.makeSound = makeSoundFromFile;
    makers.soundFields = soundFields;
    qelEnvironmentServices& services = qelServices();
    services.stopCurrentSound = qelStopCurrentSound;
    services.audioVolume = qelGetVolume;
    // The volume returned by qelSetVolume is dropped, since this service returns nothing.
    services.setAudioVolume = [](int32_t volume) { qelSetVolume(volume); };
    // The event loop notices ends of sounds between messages. (The movie hook is the movie
    // layer's own: see qelInstallMovieServices.)
    qelSetSoundPollHook(qelPollMedia);
}
