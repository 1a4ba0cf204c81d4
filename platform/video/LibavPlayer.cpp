/*
 * Implements the movie player over movie sources made by the maker function, keyed by device ids
 * from one counter shared by opened types and opened movies. openType registers a device type, and
 * openElement opens a file as a Movie only once a type of that name is open. The window pump calls
 * advance as timed work, and position and stop call it too: it moves each playing movie to the
 * frame its elapsed time reaches, repaints pictures that change, and either posts the end
 * notification or starts the range over. compose draws shown movies as a presentation layer, and
 * sound goes to at most one movie at a time, tracked by m_sounding.
 */
#include "platform/video/LibavPlayer.h"

#include "platform/video/VideoLibrary.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

namespace platform::video {

namespace {

    // The notification code of a play that reached its end.
    constexpr uint64_t notifySuccessful = 1;

    // The device types the decoder serves.
    bool knownType(const std::string& type)
    {
        return type == "avivideo" || type == "mpegvideo";
    }

} // namespace

LibavPlayer::LibavPlayer(WindowSystem& system, MovieSourceMaker maker)
    : m_system(system)
    , m_maker(std::move(maker))
{
    // The wait that advance returns tells the pump when to call again; the destructor clears this
    // work with nullptr.
    m_system.pump().setTimedWork(this, [this](uint32_t now) { return advance(now); });
    addPresentationLayer(this, 10);
}

LibavPlayer::~LibavPlayer()
{
    // Both the layer and the timed work hold this object, so they are unregistered before its
    // members are destroyed.
    removePresentationLayer(this);
    m_system.pump().setTimedWork(this, nullptr);
    if (m_sounding)
        sound({});
}

std::unique_ptr<MoviePlayer> makeMoviePlayer(WindowSystem& system, MovieSoundOutput sound)
{
    auto player = std::make_unique<LibavPlayer>(system, loadedMovieSource);
    player->setSoundOutput(std::move(sound));
    return player;
}

void LibavPlayer::setSoundOutput(SoundOutput output)
{
    m_sound = std::move(output);
}

// An empty vector is how sound is silenced; with no play function set, sound is dropped.
void LibavPlayer::sound(const std::vector<int16_t>& samples)
{
    if (m_sound.play)
        m_sound.play(samples);
}

LibavPlayer::Movie* LibavPlayer::movie(uint32_t device)
{
    auto found = m_movies.find(device);
    // Ids of opened types live only in m_types, so they give null here as well.
    return found == m_movies.end() ? nullptr : found->second.get();
}

void LibavPlayer::changed(const gfx::Rect& rect)
{
    if (!rect.isEmpty())
        m_system.window().frontChanged(rect);
}

void LibavPlayer::stopSound(Movie& m)
{
    // Movie does not store its own id, so the id is found by pointer. Sound is silenced only when
    // this movie is the one sounding.
    for (auto& [id, other] : m_movies) {
        if (other.get() == &m && m_sounding == id) {
            m_sounding = 0;
            sound({});
        }
    }
}

bool LibavPlayer::decodePosition(Movie& m)
{
    // pictureFrame starts at -1, so the first call always decodes. Later calls with an unchanged
    // position reuse the picture.
    if (m.pictureFrame == m.position && !m.picture.isEmpty())
        return true;
    if (!m.decoder->decodeFrame(m.position, m.picture))
        return false;
    m.pictureFrame = m.position;
    return true;
}

uint32_t LibavPlayer::openType(const std::string& deviceType, uint32_t& device)
{
    if (!knownType(deviceType))
        return ErrorUnknownDeviceType;
    // Types and movies draw from the same counter, so their ids never collide, and 0 stays free to
    // mean "no movie" in m_sounding.
    device = m_nextId++;
    m_types[device] = deviceType;
    return PlayerOk;
}

uint32_t LibavPlayer::openElement(const std::string& deviceType, const std::string& path, const std::string&,
    WindowHandle notifyWindow, uint32_t& device)
{
    // Any open type with the same name will do; the alias argument is ignored.
    if (std::none_of(m_types.begin(), m_types.end(), [&](const auto& t) { return t.second == deviceType; }))
        return ErrorNotOpenedType;
    auto m = std::make_unique<Movie>();
    m->decoder = m_maker ? m_maker() : nullptr;
    if (!m->decoder)
        return ErrorCannotOpenFile;
    if (!m->decoder->open(path))
        return m->decoder->damaged() ? ErrorDamagedFile : ErrorCannotOpenFile;
    m->deviceType = deviceType;
    m->notifyWindow = notifyWindow;
    device = m_nextId++;
    m_movies[device] = std::move(m);
    return PlayerOk;
}

uint32_t LibavPlayer::close(uint32_t device)
{
    // A type id is closed here and never reaches the movie lookup.
    if (m_types.erase(device))
        return PlayerOk;
    Movie* m = movie(device);
    if (!m)
        return ErrorInvalidDevice;
    if (m->shown)
        changed(m->place);
    stopSound(*m);
    m_movies.erase(device);
    return PlayerOk;
}

uint32_t LibavPlayer::sourceSize(uint32_t device, int& width, int& height)
{
    Movie* m = movie(device);
    if (!m)
        return ErrorInvalidDevice;
    width = m->decoder->width();
    height = m->decoder->height();
    return PlayerOk;
}

uint32_t LibavPlayer::length(uint32_t device, int32_t& frames)
{
    Movie* m = movie(device);
    if (!m)
        return ErrorInvalidDevice;
    frames = m->decoder->frameCount();
    return PlayerOk;
}

uint32_t LibavPlayer::position(uint32_t device, int32_t& frame)
{
    Movie* m = movie(device);
    if (!m)
        return ErrorInvalidDevice;
    advance(m_system.now());
    frame = m->position;
    return PlayerOk;
}

uint32_t LibavPlayer::seek(uint32_t device, int32_t frame)
{
    Movie* m = movie(device);
    if (!m)
        return ErrorInvalidDevice;
    if (m->playing) {
        m->playing = false;
        stopSound(*m);
    }
    // Example: frame 500 of a 100-frame movie becomes 99, and -3 becomes 0.
    m->position = std::clamp(frame, 0, m->decoder->frameCount() - 1);
    if (m->shown) {
        if (!decodePosition(*m))
            return ErrorCannotDecode;
        changed(m->place);
    }
    return PlayerOk;
}

uint32_t LibavPlayer::cue(uint32_t device)
{
    return movie(device) ? PlayerOk : ErrorInvalidDevice;
}

uint32_t LibavPlayer::play(uint32_t device, int32_t from, int32_t to, bool repeat)
{
    Movie* m = movie(device);
    if (!m)
        return ErrorInvalidDevice;
    int32_t last = m->decoder->frameCount() - 1;
    // Example: from 5 and to 2 in a 100-frame movie give a range of 5..5, because to is never
    // below from.
    m->from = std::clamp(from, 0, last);
    m->to = std::clamp(to, m->from, last);
    m->repeat = repeat;
    m->playing = true;
    m->started = m_system.now();
    m->position = m->from;
    if (m->shown && decodePosition(*m))
        changed(m->place);
    // m_soundRate is shared by all movies; it is 0 when there is no rate callback or no audio
    // track.
    m_soundRate = m_sound.rate && m->decoder->hasAudio() ? m_sound.rate() : 0;
    if (m_soundRate > 0) {
        // The whole range's sound is decoded and sent once, from the start of from to the start of
        // the frame after to. Each repeat sends it again from advance.
        auto samples
            = m->decoder->decodeAudio(m->decoder->frameStartMs(m->from), m->decoder->frameStartMs(m->to + 1), m_soundRate);
        if (!samples.empty()) {
            m_sounding = device;
            sound(samples);
        }
    }
    return PlayerOk;
}

uint32_t LibavPlayer::stop(uint32_t device)
{
    Movie* m = movie(device);
    if (!m)
        return ErrorInvalidDevice;
    if (m->playing) {
        // Advancing first leaves position at the frame reached by now, not the one from the last
        // timed call.
        advance(m_system.now());
        m->playing = false;
        stopSound(*m);
    }
    return PlayerOk;
}

uint32_t LibavPlayer::place(uint32_t device, const gfx::Rect& rect)
{
    Movie* m = movie(device);
    if (!m)
        return ErrorInvalidDevice;
    // The union repaints both the old and the new place.
    if (m->shown)
        changed(m->place.united(rect));
    m->place = rect;
    return PlayerOk;
}

uint32_t LibavPlayer::show(uint32_t device, bool visible)
{
    Movie* m = movie(device);
    if (!m)
        return ErrorInvalidDevice;
    // Decoding before showing gives compose a picture to draw.
    if (visible && !decodePosition(*m))
        return ErrorCannotDecode;
    if (m->shown != visible)
        changed(m->place);
    m->shown = visible;
    return PlayerOk;
}

uint32_t LibavPlayer::drawFrame(uint32_t device, gfx::Surface& target, const gfx::Rect& rect)
{
    Movie* m = movie(device);
    if (!m)
        return ErrorInvalidDevice;
    if (!decodePosition(*m))
        return ErrorCannotDecode;
    // This draws whether or not the movie is shown, decoding the current position if needed.
    drawScaled(m->picture, target.view(), rect);
    return PlayerOk;
}

std::optional<uint32_t> LibavPlayer::advance(uint32_t now)
{
    std::optional<uint32_t> next;
    // Keeps the smallest wait over all movies, never less than 1 ms.
    auto due = [&](int64_t ms) {
        uint32_t wait = uint32_t(std::max<int64_t>(ms, 1));
        if (!next || wait < *next)
            next = wait;
    };
    for (auto& [id, entry] : m_movies) {
        Movie& m = *entry;
        if (!m.playing)
            continue;
        const MovieSource& d = *m.decoder;
        int64_t base = d.frameStartMs(m.from);
        // Every frame lasts at least a millisecond, so a range always takes some time.
        int64_t range = std::max<int64_t>(d.frameStartMs(m.to + 1) - base, 1);
        // The signed difference survives the 32-bit clock wrapping. Example: started 4294967290
        // and now 6 give 12. A start in the future counts as 0.
        int64_t elapsed = std::max<int32_t>(int32_t(now - m.started), 0);
        if (elapsed >= range) {
            if (m.repeat) {
                // Example: range 2000 and elapsed 4500 give 2 rounds, so started moves on by 4000
                // and elapsed becomes 500.
                int64_t rounds = elapsed / range;
                m.started += uint32_t(rounds * range);
                elapsed -= rounds * range;
                if (m_sounding == id)
                    sound(m.decoder->decodeAudio(int32_t(base), int32_t(base + range), m_soundRate));
            } else {
                m.playing = false;
                m.position = m.to;
                if (m.shown && m.pictureFrame != m.position && decodePosition(m))
                    changed(m.place);
                if (m_sounding == id) {
                    m_sounding = 0;
                    sound({});
                }
                // The id goes with the notice. continue schedules no wait for a finished movie.
                m_system.pump().post(m.notifyWindow, MM_MCINOTIFY, notifySuccessful, int64_t(id));
                continue;
            }
        }
        int32_t frame = std::clamp(d.frameAtMs(int32_t(base + elapsed)), m.from, m.to);
        m.position = frame;
        if (m.shown && m.pictureFrame != frame && decodePosition(m))
            changed(m.place);
        // Times here are relative to base. Example: at 10 fps with from 0, an elapsed time of 250
        // gives frame 2, which ends at 300, so the wait is 50.
        int64_t frameEnd = frame >= m.to ? range : d.frameStartMs(frame + 1) - base;
        due(frameEnd - elapsed);
    }
    // Empty when nothing is playing, so the pump has no reason to call again.
    return next;
}

bool LibavPlayer::active() const
{
    return std::any_of(m_movies.begin(), m_movies.end(), [](const auto& entry) {
        const Movie& m = *entry.second;
        // The same test compose uses, so active is true only when compose would draw something.
        return m.shown && !m.picture.isEmpty() && !m.place.isEmpty();
    });
}

void LibavPlayer::compose(gfx::SurfaceView shown, gfx::Rect& dirty)
{
    for (auto& [id, entry] : m_movies) {
        Movie& m = *entry;
        if (!m.shown || m.picture.isEmpty() || m.place.isEmpty())
            continue;
        drawScaled(m.picture, shown, m.place);
        // Only the part of the place inside the shown surface is added to dirty.
        dirty = dirty.united(m.place.intersected(shown.bounds()));
    }
}

} // namespace platform::video
