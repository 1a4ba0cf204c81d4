/*
 * Places a movie on the screen, optionally inside a frame image, and plays, stops and reports on
 * it as a media control. init reads the control's properties (archive, movie name, placement,
 * frame, mask, cue sheet) and sets ready only when both an archive and a movie path were found.
 * initialize then loads the movie and, when the archive lists the movie's size, takes the
 * placement and frame from that entry instead. present, start and show draw the frame and then
 * move and show the movie, while stop hides it and redraws. draw saves the screen under the frame
 * once and puts it back while the control is disabled, and mediaNotify loops or ends playback on
 * the movie's events.
 */
#include "framework/ui/VideoView.h"

#include "framework/display/Cursor.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Geometry.h"
#include "framework/display/Image.h"
#include "framework/display/MovieObject.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/ClassList.h"
#include "framework/runtime/Path.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"

#include <string>

namespace {

// The rows below the frame that the saved screen also covers (the caption line under a movie).
constexpr int32_t savedRowsBelowFrame = 150;

// A movie's file name: without "." it gets "." and the setting "VideoExtension".
qelValue movieFileName(const qelValue& name)
{
    return qelWithExtension(name, qelValue(".") + qelGetSetting("VideoExtension"));
}

// Nil when the value is not a table.
qelValue tableValue(const qelValue& table, const char* key)
{
    qelTableObject* t = qelTableOf(table);
    return t ? t->get(key) : qelNil;
}

bool videoTableHas(const qelValue& table, const char* key)
{
    qelTableObject* t = qelTableOf(table);
    return t && t->find(key) >= 0;
}

// 0 when the key is absent, so a missing placement in an archive entry puts the movie at the
// origin.
int32_t tableInt(const qelValue& table, const char* key)
{
    return videoTableHas(table, key) ? qelIntValue(tableValue(table, key)) : 0;
}

} // namespace

VideoView::VideoView(const qelValue& data)
    : qelMediaControlObject(data)
{
}

VideoView::~VideoView() = default;

// Full screen only when the global "ShowFullScreen" setting is on; the control's own property
// (default true) can then turn it off, and the "MPEG" setting always turns it off.
void VideoView::chooseFullScreen()
{
    fullScreen = 0;
    if (qelGetBoolSetting("ShowFullScreen", 0)) {
        fullScreen = 1;
        if (hasProperty("ShowFullScreen"))
            fullScreen = getBool("ShowFullScreen", 1);
        if (fullScreen && qelGetBoolSetting("MPEG", 0))
            fullScreen = 0;
    }
}

void VideoView::takeFrame(const qelValue& source)
{
    frame = qelResolve(tableValue(source, "Frame"));
    frameX = tableInt(source, "FrameX");
    frameY = tableInt(source, "FrameY");
}

void VideoView::init()
{
    ready = 0;
    playTillStopped = getBool("PlayTillStoped", 0);
    chooseFullScreen();

    // With "UseCompiledResources" (default on) the compiled ".dat" archive is opened, else the
    // ".lst" resource is loaded; entry 0 is the table that initialize uses to look up movie sizes.
    archive = qelNil;
    sizeTable = qelNil;
    if (hasProperty("VideoArchive")) {
        qelValue path = qelPathJoin(qelMediaPath(), getProperty("VideoArchive"));
        if (qelGetBoolSetting("UseCompiledResources", 1))
            archive = qelOpenArchive(qelWithExtension(path, ".dat"), 0);
        else
            archive = qelLoadResource(qelWithExtension(path, ".lst"));
        if (!archive.isNil())
            sizeTable = qelGet(archive, 0);
    }

    moviePath = qelNil;
    if (hasProperty("VideoName")) {
        qelValue name = movieFileName(getProperty("VideoName"));
        // The directory: "AltVideoPath" when set, else "VideoPath" under the media path, both
        // looked up as resources (the form's data, then the globals).
        qelValue directory = qelMediaPath();
        if (!qelGetSetting("AltVideoPath").isNil()) {
            directory = qelResolve(qelLoadResource("AltVideoPath"));
        } else if (qelValue videoPath = qelLoadResource("VideoPath"); videoPath.isString()) {
            directory = qelPathJoin(qelMediaPath(), videoPath);
        }
        moviePath = directory.isString() ? qelPathJoin(directory, name) : name;
    }

    // Full screen always places the movie at the window's origin, whatever the properties say.
    videoX = fullScreen ? 0 : getInt("VideoX", 0);
    videoY = fullScreen ? 0 : getInt("VideoY", 0);
    // A frame that is already set, for example taken from an archive entry by an earlier
    // initialize, is kept over the "Frame" property.
    if (frame.isNil() && hasProperty("Frame")) {
        frame = qelResolve(getProperty("Frame"));
        frameX = getInt("FrameX", 0);
        frameY = getInt("FrameY", 0);
    }
    frameMask = qelNil;
    if (hasProperty("FrameMask") && !fullScreen) {
        frameMask = qelResolve(getProperty("FrameMask"));
        qelSetImageMask(frame, frameMask);
    }
    cueSheet = hasProperty("CueSheet") ? getProperty("CueSheet") : qelNil;
    // Both an archive and a movie path are needed; without them draw and stop do nothing until
    // initialize succeeds.
    ready = !archive.isNil() && !moviePath.isNil() ? 1 : 0;
}

// A nil name reuses the path init built. Unlike init, the directory comes from the settings, and
// "AltVideoPath" is used as it stands, without being resolved. The wait cursor is restored on both
// returns.
int32_t VideoView::initialize(const qelValue& name)
{
    if (ready)
        uninitialize();
    qelValue previous = qelSetCursor(qelWaitCursor());
    chooseFullScreen();
    if (!name.isNil()) {
        qelValue directory = qelMediaPath();
        if (qelValue videoPath = qelGetSetting("VideoPath"); !videoPath.isNil())
            directory = qelPathJoin(qelMediaPath(), videoPath);
        if (qelValue alternative = qelGetSetting("AltVideoPath"); !alternative.isNil())
            directory = alternative;
        moviePath = qelPathJoin(directory, movieFileName(name));
    }
    movie = moviePath.isString() ? qelLoadMovieResource(moviePath, fullScreen) : qelNil;
    if (movie.type() != QEL_MOVIE_TYPE) {
        movie = qelNil;
        qelSetCursor(previous);
        return 0;
    }
    if (!sizeTable.isNil()) {
        // The key is the movie's pixel size, such as "640x480" for a 640 by 480 movie.
        std::string key = std::to_string(qelWidth(movie)) + "x" + std::to_string(qelHeight(movie));
        // A movie size the archive does not list keeps the placement the properties gave (the
        // archive is content; a missing size is no reason to end the program).
        qelValue index = tableValue(sizeTable, key.c_str());
        if (index.type() == QEL_INT_TYPE) {
            qelValue t = qelGet(archive, index.payload());
            // A listed size replaces every value the properties gave: a key the entry lacks gives
            // 0 or nil rather than keeping the old value, and full screen keeps the origin.
            videoX = videoTableHas(t, "VideoX") && !fullScreen ? tableInt(t, "VideoX") : 0;
            videoY = videoTableHas(t, "VideoY") && !fullScreen ? tableInt(t, "VideoY") : 0;
            // The frame is cleared first, so the mask below is applied to the entry's frame or to
            // nil, never to the frame from the properties.
            frame = qelNil;
            if (videoTableHas(t, "Frame") && !fullScreen)
                takeFrame(t);
            frameMask = qelNil;
            if (videoTableHas(t, "FrameMask") && !fullScreen) {
                frameMask = qelResolve(tableValue(t, "FrameMask"));
                qelSetImageMask(frame, frameMask);
            }
            cueSheet = videoTableHas(t, "CueSheet") ? tableValue(t, "CueSheet") : qelNil;
        }
    }
    // Ready even when init found no archive: a loaded movie is enough to present it.
    ready = 1;
    qelSetCursor(previous);
    return 1;
}

int32_t VideoView::uninitialize()
{
    if (movie.type() == QEL_MOVIE_TYPE)
        qelReleaseMovie(movie);
    movie = qelNil;
    savedBackground = qelNil;
    ready = 0;
    // The arrow cursor is set regardless of the cursor that was shown before.
    qelSetCursor(qelArrowCursor());
    return 1;
}

int32_t VideoView::present(bool play, int32_t repeat)
{
    // Without a movie there is nothing to place or play (the pages open one first).
    if (!isEnabled() || !isVisible() || movie.type() != QEL_MOVIE_TYPE)
        return 0;
    // The frame is drawn before the movie is shown so that it lies beneath the movie.
    draw();
    // Full screen stretches the movie to the media area, which videoX and videoY (both 0) place at
    // the origin.
    if (fullScreen)
        qelSetSize(movie, qelMediaWidth(), qelMediaHeight());
    qelMove(movie, videoX, videoY);
    qelShow(movie);
    if (play)
        qelPlay(movie, 0, -1, repeat);
    return 1;
}

int32_t VideoView::start(const qelValue& loop)
{
    // A true loop becomes repeat 1 in qelPlay; anything else plays the movie once.
    return present(true, qelIsTrue(loop) ? 1 : 0);
}

int32_t VideoView::show(int32_t)
{
    return present(false, 0);
}

int32_t VideoView::stop()
{
    if (!ready)
        return 0;
    if (movie.type() == QEL_MOVIE_TYPE) {
        // The movie is hidden before it is stopped, and the draw that follows repaints the frame
        // over its area.
        qelHide(movie);
        if (qelIsPlaying(movie))
            qelStop(movie);
    }
    draw();
    return 1;
}

int32_t VideoView::isPlaying()
{
    if (!ready || movie.type() != QEL_MOVIE_TYPE)
        return 0;
    return qelIsPlaying(movie);
}

void VideoView::draw()
{
    if (!ready)
        return;
    int32_t mpeg = qelGetBoolSetting("MPEG", 0);
    // A disabled view only puts back the screen saved under the frame, and only when not MPEG and
    // a frame exists.
    if (!isEnabled()) {
        if (!savedBackground.isNil() && !mpeg && !frame.isNil())
            qelShowImageAt(savedBackground, frameX, frameY, 0, 0, 0, 0);
        return;
    }
    // The screen is grabbed once, before the first frame is drawn over it. For a 320×240 frame at
    // (100, 50) the grab is 320×390 pixels from (100, 50), so the caption rows below are covered.
    // Under MPEG the whole media area is grabbed instead.
    if (savedBackground.isNil()) {
        if (mpeg)
            savedBackground = qelGrabWindowImage(0, 0, qelMediaWidth(), qelMediaHeight());
        else if (!frame.isNil())
            savedBackground
                = qelGrabWindowImage(frameX, frameY, qelWidth(frame), qelHeight(frame) + savedRowsBelowFrame);
    }
    if (mpeg) {
        qelShowImageAt("blackvfw.rle", 0, 0, 0, 0, 0, 0);
    } else {
        if (fullScreen || frame.isNil())
            return;
        qelShowImageAt(frame, frameX, frameY, 0, 0, 0, 0);
    }
    qelRefreshWindowArea(0, 0, 0, 0);
}

void VideoView::mediaNotify(const qelValue& first, const qelValue& second)
{
    qelMediaControlObject::mediaNotify(first, second);
    if (movie.type() != QEL_MOVIE_TYPE || !(first == movie))
        return;
    // With "PlayTillStoped", an ended movie is restarted from the beginning without a repeat, so
    // it loops until stopped.
    if (playTillStopped && second == "ended") {
        qelPlay(movie, 0, -1, 0);
        return;
    }
    // On an end or abort the view stops, gives up the focus and disables itself, so the draw that
    // follows restores the saved screen.
    if (second == "aborted" || second == "ended") {
        stop();
        releaseFocus();
        if (isEnabled())
            setBool("Disabled", 1);
        draw();
    }
}

qelValue VideoView::perform(const qelValue& action, const qelValue& data)
{
    // Every verb's integer result becomes a boolean; "Initialize" always answers true, even when
    // init left the view not ready.
    auto truth = [](int32_t n) { return qelMakeBoolean(n ? 1 : 0); };
    if (action == "Reinitialize")
        return truth(initialize(data));
    if (action == "Initialize") {
        init();
        return qelTrue;
    }
    if (action == "Uninitialize")
        return truth(uninitialize());
    if (action == "Start")
        return truth(start(data));
    if (action == "Stop")
        return truth(stop());
    if (action == "IsPlaying")
        return truth(isPlaying());
    if (action == "Pause")
        return truth(pause());
    if (action == "Rewind")
        return truth(rewind(data));
    if (action == "Forward")
        return truth(forward(data));
    if (action == "Reset")
        return truth(reset());
    if (action == "Show")
        return truth(show(qelIsTrue(data) ? 1 : 0));
    return qelMediaControlObject::perform(action, data);
}

QEL_REGISTER_CLASS(VideoView, qelFrameworkControlClasses(), 20);
