#include "tools/diskbuild/Intro.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextEncoding.h"
#include "platform/gfx/Surface.h"
#include "platform/video/AviWriter.h"
#include "tools/diskbuild/Bytes.h"
#include "tools/diskbuild/Pictures.h"
#include "tools/diskbuild/Sources.h"
#include "tools/diskbuild/Wave.h"
#include "tools/common/SourcesTable.h"
#include "tools/common/ToolInput.h"
#include "tools/common/ToolOutput.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace {

constexpr int soundRate = 22050;
// Why: the movies and the credits picture are short sample media; the bounds keep a wrong
// description from writing huge files.
constexpr int maxFrames = 600;
constexpr int maxNotes = 2000;
constexpr int maxNoteMs = 5000;

int32_t intOf(const qelValue& table, const char* key, int32_t fallback = 0)
{
    qelValue value = qelGet(table, key);
    return value.type() == QEL_INT_TYPE ? value.payload() : fallback;
}

// Where a movie or sound named NAME is written: the media folder, or its plain subfolder
// "Folder" (made when missing). False, with the reason in `error`, for any other "Folder".
bool outputFolder(
    const qelValue& item, const std::string& name, const std::string& folder, std::string& into, std::string& error)
{
    into = folder;
    std::string subfolder = fieldText(item, "Folder");
    if (subfolder.empty())
        return true;
    if (!safeFileName(subfolder)) {
        error = name + ": \"Folder\" must be a plain folder name";
        return false;
    }
    into += "/" + subfolder;
    std::filesystem::create_directories(into);
    return true;
}

// The picture with the slides at frame `frame` of `frames` added to its texts.
qelValue frameDescription(const qelValue& picture, const qelValue& slides, int frame, int frames)
{
    qelValue description = qelCopy(picture);
    qelValue texts = qelGet(description, "Texts");
    if (texts.type() != QEL_LIST_TYPE) {
        texts = qelMakeList(4, 100, QEL_GENERAL_LIST);
        qelPut(description, "Texts", texts);
    }
    int moving = frames * 3 / 4;
    double t = moving > 0 ? std::min(1.0, double(frame) / double(moving)) : 1.0;
    for (int32_t i = 0, n = slides.type() == QEL_LIST_TYPE ? qelCount(slides) : 0; i < n; ++i) {
        qelValue slide = qelGet(slides, i);
        if (slide.type() != QEL_LIST_TYPE || qelCount(slide) < 7)
            continue;
        auto at = [&](int k) { return double(qelIntValue(qelGet(slide, k))); };
        int x = int(std::lround(at(1) + (at(3) - at(1)) * t));
        int y = int(std::lround(at(2) + (at(4) - at(2)) * t));
        qelListObjectOf(texts)->append(qelListOf({ qelGet(slide, 0), x, y, qelGet(slide, 5), qelGet(slide, 6) }));
    }
    return description;
}

// Encodes the movies on threads of their own, as many at once as the machine has cores, while the
// calling thread draws their frames and hands them over. Nearly all of a movie's cost is the
// Cinepak encoder's codebook search; drawing a frame is a small part of it, and the drawing
// stays on the calling thread because the description's values are not shared between threads.
// Each movie has its own encoder and file, so its bytes do not depend on what runs beside it.
class MovieEncoders {
public:
    MovieEncoders()
        : m_limit(std::max(1u, std::thread::hardware_concurrency()))
    {
        living = this;
    }
    ~MovieEncoders()
    {
        std::string ignored;
        finish(ignored);
        living = nullptr;
    }

    // The encoders of the build in progress, for the exit on a framework error to stop.
    static inline MovieEncoders* living = nullptr;

    // Ends every encoder before the process ends (a framework error while drawing): the movies
    // not yet written are not, and no thread outlives the build.
    void abandon()
    {
        {
            std::lock_guard lock(m_mutex);
            for (auto& movie : m_movies) {
                if (!movie->closed)
                    movie->complete = false;
                movie->closed = true;
            }
            m_changed.notify_all();
        }
        for (std::thread& thread : m_threads) {
            if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
                thread.join();
        }
    }
    MovieEncoders(const MovieEncoders&) = delete;
    MovieEncoders& operator=(const MovieEncoders&) = delete;

    // Starts the encoder of movie `order` (movies are reported in this order), first waiting
    // for a free core. The encoder opens the file itself.
    void start(int order, const std::string& name, const std::string& path, int width, int height, int fps)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_running < m_limit; });
        ++m_running;
        auto movie = std::make_unique<Movie>();
        movie->order = order;
        movie->name = name;
        m_movies.push_back(std::move(movie));
        Movie& started = *m_movies.back();
        m_threads.emplace_back([this, &started, path, width, height, fps] { encode(started, path, width, height, fps); });
    }

    // Hands the next frame of the last started movie to its encoder, first waiting while the
    // frames drawn and not yet encoded hold `frameBudget` bytes.
    void add(platform::gfx::Surface frame)
    {
        size_t bytes = frameBytes(frame);
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_queuedBytes == 0 || m_queuedBytes + bytes <= frameBudget; });
        m_queuedBytes += bytes;
        m_movies.back()->frames.push_back(std::move(frame));
        m_changed.notify_all();
    }

    // No more frames for the last started movie: its file is written when `complete`, else not
    // at all (its drawing failed).
    void close(bool complete)
    {
        std::lock_guard lock(m_mutex);
        m_movies.back()->closed = true;
        m_movies.back()->complete = complete;
        m_changed.notify_all();
    }

    // Waits for every encoder; a movie still open (its drawing was cut short) is not written.
    // False, with the message, when one failed: the first in order. `order` is then the failed
    // movie's.
    bool finish(std::string& error, int* order = nullptr)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_movies.empty())
                m_movies.back()->closed = true;
            m_changed.notify_all();
        }
        for (std::thread& thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
        m_threads.clear();
        const Movie* failed = nullptr;
        for (const auto& movie : m_movies) {
            if (!movie->error.empty() && (!failed || movie->order < failed->order))
                failed = movie.get();
        }
        if (!failed)
            return true;
        error = failed->name + ": " + failed->error;
        if (order)
            *order = failed->order;
        return false;
    }

private:
    struct Movie {
        int order = 0;
        std::string name;
        std::deque<platform::gfx::Surface> frames;
        bool closed = false;
        bool complete = false;
        std::string error;
    };

    // Why: the frames wait in memory only until their encoder takes them; this bounds what a
    // long movie of large pictures keeps while its encoder is behind.
    static constexpr size_t frameBudget = size_t(256) << 20;

    static size_t frameBytes(const platform::gfx::Surface& frame)
    {
        return size_t(frame.width()) * size_t(frame.height()) * 4;
    }

    // The next frame, or nothing once the movie is closed and every frame taken.
    std::optional<platform::gfx::Surface> next(Movie& movie)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return movie.closed || !movie.frames.empty(); });
        if (movie.frames.empty())
            return std::nullopt;
        platform::gfx::Surface frame = std::move(movie.frames.front());
        movie.frames.pop_front();
        m_queuedBytes -= frameBytes(frame);
        m_changed.notify_all();
        return frame;
    }

    void encode(Movie& movie, const std::string& path, int width, int height, int fps)
    {
        std::string error;
        // Written aside and then as the movie's file in one piece (tools/common/ToolOutput.h).
        ToolScratchFile scratch("intro.avi");
        platform::video::AviWriter writer;
        bool open = writer.open(scratch.path(), platform::video::AviCodec::Cinepak, width, height, fps);
        if (!open)
            error = writer.error();
        // After a failure the frames are still taken, so that the drawing never waits on them.
        while (std::optional<platform::gfx::Surface> frame = next(movie)) {
            if (error.empty() && !writer.addFrame(*frame))
                error = writer.error();
        }
        bool complete;
        {
            std::lock_guard lock(m_mutex);
            complete = movie.complete;
        }
        if (error.empty() && complete && !writer.finish())
            error = writer.error();
        if (error.empty() && complete)
            scratch.tryWriteTo(path, error);
        std::lock_guard lock(m_mutex);
        movie.error = error;
        --m_running;
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    unsigned m_limit;
    unsigned m_running = 0;
    size_t m_queuedBytes = 0;
    std::vector<std::unique_ptr<Movie>> m_movies;
    std::vector<std::thread> m_threads;
};

// Draws the movie's frames and hands them to its encoder. False with the reason when the
// description is wrong or a frame cannot be drawn.
bool drawMovie(const qelValue& movie, int order, const std::string& folder, MovieEncoders& encoders, std::string& error)
{
    std::string name = fieldText(movie, "File");
    int width = intOf(movie, "Width");
    int height = intOf(movie, "Height");
    int fps = intOf(movie, "Fps", 10);
    int frames = intOf(movie, "Frames");
    if (!safeFileName(name) || frames < 1 || frames > maxFrames) {
        error = "a movie needs a plain \"File\" and 1 to " + std::to_string(maxFrames) + " \"Frames\"";
        return false;
    }
    std::string into;
    if (!outputFolder(movie, name, folder, into, error))
        return false;
    qelValue picture = qelGet(movie, "Picture");
    qelPut(picture, "Width", width);
    qelPut(picture, "Height", height);
    encoders.start(order, name, into + "/" + name, width, height, fps);
    for (int frame = 0; frame < frames; ++frame) {
        platform::gfx::Surface surface;
        if (!drawPicture(frameDescription(picture, qelGet(movie, "Slides"), frame, frames), surface, error)) {
            error = name + ": " + error;
            encoders.close(false);
            return false;
        }
        encoders.add(std::move(surface));
    }
    encoders.close(true);
    return true;
}

// Makes every movie of the list. A movie whose encoder failed is reported before a later movie
// whose drawing failed, as when they were made one after another.
bool buildMovies(const qelValue& movies, const std::string& folder, std::string& error)
{
    MovieEncoders encoders;
    int32_t count = movies.type() == QEL_LIST_TYPE ? qelCount(movies) : 0;
    int32_t drawFailed = count;
    std::string drawError;
    for (int32_t i = 0; i < count; ++i) {
        if (!drawMovie(qelGet(movies, i), i, folder, encoders, drawError)) {
            drawFailed = i;
            break;
        }
    }
    int encodeFailed = count;
    if (!encoders.finish(error, &encodeFailed) && encodeFailed <= drawFailed)
        return false;
    if (drawFailed < count) {
        error = drawError;
        return false;
    }
    return true;
}

std::vector<uint8_t> wavFile(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    for (int16_t s : samples)
        put16(bytes, uint16_t(s));
    return monoWave(bytes, soundRate, 16);
}

// A note of the tune: its fundamental and two softer harmonics, rising over 10 ms and fading
// over the last third, so that notes join without clicks.
void addNote(std::vector<int16_t>& samples, int note, int ms)
{
    int count = soundRate * ms / 1000;
    double hz = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    int attack = soundRate / 100;
    for (int i = 0; i < count; ++i) {
        double envelope = 1.0;
        if (i < attack)
            envelope = double(i) / attack;
        if (i > count * 2 / 3)
            envelope *= double(count - i) / double(count - count * 2 / 3);
        double value = 0;
        if (note > 0) {
            double phase = 2.0 * M_PI * hz * i / soundRate;
            value = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
        }
        samples.push_back(int16_t(std::lround(value * envelope * 9000.0)));
    }
}

bool buildSound(const qelValue& sound, const std::string& folder, std::string& error)
{
    std::string name = fieldText(sound, "File");
    int noteMs = intOf(sound, "NoteMs", 250);
    qelValue notes = qelGet(sound, "Notes");
    int count = notes.type() == QEL_LIST_TYPE ? qelCount(notes) : 0;
    if (!safeFileName(name) || count < 1 || count > maxNotes || noteMs < 10 || noteMs > maxNoteMs) {
        error = "a sound needs a plain \"File\", 1 to " + std::to_string(maxNotes) + " \"Notes\" and a \"NoteMs\"";
        return false;
    }
    std::string into;
    if (!outputFolder(sound, name, folder, into, error))
        return false;
    std::vector<int16_t> samples;
    for (int i = 0; i < count; ++i)
        addNote(samples, qelIntValue(qelGet(notes, i)), noteMs);
    return writeBytes(into + "/" + name, wavFile(samples), error);
}

// The credits' lines for the data sets' table of SOURCES.md (cp1252): the parts of each credit
// line in Portuguese (the table's sixth column), once however many rows share it. The credit line
// says in words what the data is and whose; the package's name and version (the second and third
// columns) stay in SOURCES.md, never on a reader's screen. A row without that column is refused:
// the credits screen speaks Portuguese.
bool sourceLines(const std::string& sources, std::vector<std::string>& lines, std::string& error)
{
    std::optional<std::string> text = qelToolTryReadInput(sources, error);
    if (!text)
        return false;
    std::istringstream in(*text);
    std::vector<SourcesRow> rows = readSourcesTable(in);
    if (rows.empty()) {
        error = sources + ": cannot read its table of data sets";
        return false;
    }
    std::set<std::string> seen;
    for (const SourcesRow& row : rows) {
        const std::vector<std::string>& cells = row.cells;
        const std::string& line = row.line;
        if (cells.size() < 6 || cells[5].empty()) {
            error = sources + ": a data set without its credit line in Portuguese: " + line.substr(0, 80);
            return false;
        }
        // The package's name is the last word before its note in brackets ("npm world-atlas").
        const std::string& credit = cells[5];
        std::string package = cells[1].substr(0, cells[1].find(" ("));
        package = package.substr(package.rfind(' ') + 1);
        if ((!package.empty() && credit.find(package) != std::string::npos)
            || (!cells[2].empty() && credit.find(cells[2]) != std::string::npos)) {
            error = sources + ": a credit line names its package or version: " + credit.substr(0, 80);
            return false;
        }
        // A package that gives several tables is credited once.
        if (!seen.insert(credit).second)
            continue;
        for (size_t start = 0; start < credit.size();) {
            size_t end = credit.find("; ", start);
            lines.push_back(qelFromUtf8(credit.substr(start, end == std::string::npos ? end : end - start)));
            start = end == std::string::npos ? credit.size() : end + 2;
        }
    }
    return true;
}

bool writePicture(const qelValue& name, const qelValue& description, const std::string& folder, std::string& error)
{
    std::string file = qelCString(name);
    if (!name.isString() || !safeFileName(file)) {
        error = "a picture needs a plain file name";
        return false;
    }
    platform::gfx::Surface surface;
    if (!drawPicture(description, surface, error)) {
        error = qelToUtf8(file) + ": " + error;
        return false;
    }
    return writeBitmapFile(surface, folder + "/" + file, error);
}

bool buildCredits(const qelValue& credits, const std::string& sources, const std::string& folder, std::string& error)
{
    std::string name = fieldText(credits, "File");
    std::string maskName = fieldText(credits, "Mask");
    qelValue picture = qelGet(credits, "Picture");
    if (!safeFileName(name) || !safeFileName(maskName) || picture.type() != QEL_TABLE_TYPE) {
        error = "the credits need plain \"File\" and \"Mask\" names and a \"Picture\"";
        return false;
    }
    picture = qelCopy(picture);
    qelPut(picture, "Color", 0);
    if (qelIsTrue(qelGet(credits, "Sources"))) {
        qelValue texts = qelGet(picture, "Texts");
        int y = 0;
        for (int32_t i = 0, n = qelCount(texts); i < n; ++i)
            y = std::max(y, qelIntValue(qelGet(qelGet(texts, i), 2)));
        int step = intOf(credits, "LineHeight", 20);
        std::vector<std::string> lines;
        if (!sourceLines(sources, lines, error))
            return false;
        // Half a line more under the heading above them, whose letters are taller.
        y += step / 2;
        for (const std::string& line : lines) {
            y += step;
            qelListObjectOf(texts)->append(qelListOf({ qelStringValue(line.c_str()), -1, y,
                qelGet(credits, "SourcesFont"), qelGet(credits, "SourcesColor") }));
        }
        if (intOf(picture, "Height") < y + 2 * step)
            qelPut(picture, "Height", y + 2 * step);
    }
    platform::gfx::Surface surface;
    if (!drawPicture(picture, surface, error)) {
        error = name + ": " + error;
        return false;
    }
    platform::gfx::Surface mask(surface.width(), surface.height(), 0xFFFFFF);
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if ((surface.pixel(x, y) & 0xFFFFFF) != 0)
                mask.setPixel(x, y, 0);
        }
    }
    // 8 bits with a colour table when the few colours of the texts allow it: a quarter of the size.
    return writeBitmapFile(surface, folder + "/" + name, error)
        && writeBitmapFile(mask, folder + "/" + maskName, error);
}

} // namespace

bool buildIntro(const std::string& descriptionPath, const std::string& sources, const std::string& folder,
    std::string& error)
{
    qelValue description = readNotationFile(descriptionPath, error);
    if (!error.empty())
        return false;
    if (description.type() != QEL_TABLE_TYPE) {
        error = descriptionPath + ": not a table";
        return false;
    }
    if (!buildMovies(qelGet(description, "Movies"), folder, error))
        return false;
    qelValue sounds = qelGet(description, "Sounds");
    for (int32_t i = 0, n = sounds.type() == QEL_LIST_TYPE ? qelCount(sounds) : 0; i < n; ++i) {
        if (!buildSound(qelGet(sounds, i), folder, error))
            return false;
    }
    if (qelTableObject* pictures = qelTableOf(qelGet(description, "Pictures"))) {
        for (int32_t slot = pictures->firstIndex(); slot >= 0; slot = pictures->nextIndex(slot)) {
            if (!writePicture(pictures->keyAt(slot), pictures->valueAt(slot), folder, error))
                return false;
        }
    }
    qelValue credits = qelGet(description, "Credits");
    if (credits.type() == QEL_TABLE_TYPE && !buildCredits(credits, sources, folder, error))
        return false;
    return true;
}

void stopIntroEncoders()
{
    if (MovieEncoders::living)
        MovieEncoders::living->abandon();
}
