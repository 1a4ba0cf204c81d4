#pragma once

// The back end of tests and scripted runs. Nothing is shown and nothing waits on the real
// clock:
// - the clock is virtual: every wait moves it forward (to the end of the wait, or to the
//   end of a script `wait`), and polls that find nothing while the program is idle move it
//   by 1 ms from the second one without a wait between, so even a program that polls in a
//   loop sees time pass;
// - the script's actions are released one at a time when the program is idle (nothing
//   queued, painted or due), so each action happens after the previous one has been taken
//   and handled; `answer` is taken by the next message box, except a notice (MB_NOTICE), which is
//   recorded and answered OK by itself (a fed script's driver is asked, and may answer it or go
//   on: setScriptFeed), and a `close` in the answer's place closes the window over the box (the
//   box answers as if closed, IDWINDOWCLOSE, and the window gets the close); `shot` writes what
//   the window shows as <screens>/<NAME>.png; after the last action the window is closed as a user would
//   (without a script nothing is released and nothing closes: tests drive the pump directly);
// - recorders keep message boxes (a box's picture, the window's with the box drawn over it as a
//   user would see it, only while it is written as a shot, or in its record when the options ask
//   for it), clipboard writes (text, and pictures as packed bitmaps), beeps, and the last
//   recentLimit cursor changes and presentations with the count of all; a fed script's lines are
//   let go once played. A run fed for hours keeps no more than one fed for minutes;
// - a run that can go no further calls the stuck handler (the program waits for input after
//   the script ended, or runs on for quietLimitMs after the closing, or shows a message box
//   that the script does not answer); by default it prints why, naming what waits on the
//   screen (setWaitingNamer), and asks the program to end as the system's request does
//   (EndSignals.h): the program ends as at a signal, saving what its end saves, and the run's
//   status is 3 (endStatus); a process that takes no such request ends at once with status 3. From then on nothing more is released, a message box answers as
//   if closed, and a program still running quietLimitMs later is ended with status 3 through
//   the program's one exit (platform/sys/ProgramExit.h). With exitWhenStuck off the handler
//   throws HeadlessStuck instead.

#include "platform/window/Backend.h"
#include "platform/window/FeedOutput.h"
#include "platform/window/Messages.h"
#include "platform/window/Script.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>

namespace platform {

struct HeadlessStuck : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class HeadlessBackend : public Backend {
public:
    struct Options {
        gfx::Size screen { 640, 480 };
        std::string screensFolder = "."; // where `shot` writes; empty: shots are taken, not written
        // When set, each clipboard write is appended to this file in UTF-8, one line per write
        // ("\n" inside the text written as "\\n"), so that runs of the program can be checked.
        std::string clipboardFile;
        // When set, each message box is also written beside the shots as box-<N>.png (N from
        // 1), the window's picture with the box over it, as a user saw it.
        bool boxShots = false;
        // When set, each message box's record keeps its picture (BoxRecord::picture); otherwise
        // the picture is made only to be written as a shot.
        bool boxPictures = false;
        // When set, each message box's text is appended to this file as the clipboard's writes
        // are to theirs, one line per box.
        std::string boxesFile;
        uint32_t quietLimitMs = 60000;
        bool exitWhenStuck = true;
    };
    struct BoxRecord {
        std::string text;
        std::string caption;
        uint32_t type = 0;
        int answer = 0;
        // Where the box stood (empty without a window), and what the window showed with it
        // (empty unless Options::boxPictures).
        gfx::Rect bounds;
        gfx::Surface picture;
    };
    struct CursorRecord {
        uint32_t standardId = 0; // 0 for an image cursor
        int width = 0;
        int height = 0;
        int hotX = 0;
        int hotY = 0;
    };

    // How many of the latest cursor changes and presentations are kept.
    static constexpr size_t recentLimit = 256;

    HeadlessBackend();
    explicit HeadlessBackend(Options options);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    void setScript(const Script& script);
    // The script fed a line at a time from `input` (UTF-8 lines, as a script file holds them):
    // when the run needs its next action, it writes "@ready NOW" (NOW the clock in ms) on
    // `output` and reads the next line; a message box with no answer waiting writes
    // "@box TYPE CAPTION<tab>TEXT" (line breaks as \n) and reads until its answer. A notice
    // (MB_NOTICE in TYPE, OK its one button) is written so too, so that the driver learns what
    // it told (the name a save went under): "answer 1" answers it, and any other line (an action,
    // an answer for a box to come) stays for after it, as in a script file, the notice answered
    // OK as read. The line
    // "controls" writes what the screen offers (the offer lister's answer) as
    //   @form NAME<tab>CLASS<tab>form|dialog<tab>LEFT TOP WIDTH HEIGHT
    //   @control KIND<tab>NAME<tab>LEFT TOP WIDTH HEIGHT     (one a control)
    //   @end
    // and reads on; a bad line writes "@error MESSAGE" (one line: the words of the line it names
    // show their control bytes as \xNN) and reads on. The end of `input` is the script's end.
    // Both streams stay the caller's; `input` is read unbuffered, a byte at a time as the lines
    // need, so that a wait for a line also ends at the system's request to end the program
    // (EndSignals.h), which wakes it: nothing more is read or released then, and a box waiting
    // for its answer is answered as if closed. The answers are written as the run waits for the
    // next line (FeedOutput.h), a wait for room to write them ending at the request to end as
    // the wait for a line does; answers that cannot be written (the driver closed its end, or
    // the output has no room) are told on standard error, and the program is asked to end as at
    // SIGHUP, its status 1 (endStatus).
    void setScriptFeed(std::FILE* input, std::FILE* output);
    // What the "controls" line lists; without a lister it lists no form.
    void setOfferLister(std::function<ScreenOffer()> lister) { m_offerLister = std::move(lister); }
    // What waits for an answer on the screen when the run stops (the quit's question, a dialog by
    // its name), for the reason it prints; empty when nothing does.
    void setWaitingNamer(std::function<std::string()> namer) { m_waitingNamer = std::move(namer); }
    bool scriptFinished() const { return m_next >= m_actions.size() && m_pending.empty(); }

    // Recorders and state.
    const std::vector<BoxRecord>& messageBoxes() const { return m_boxes; }
    const std::vector<std::string>& clipboardWrites() const { return m_clipboardWrites; }
    void setClipboard(std::optional<std::string> cp1252) { m_clipboard = std::move(cp1252); }
    const std::vector<std::vector<uint8_t>>& clipboardImages() const { return m_clipboardImages; }
    // The latest cursor changes (at most recentLimit, oldest first), and how many there were.
    const std::deque<CursorRecord>& cursorChanges() const { return m_cursors; }
    size_t cursorChangeCount() const { return m_cursorChangeCount; }
    const std::vector<uint32_t>& beeps() const { return m_beeps; }
    // The latest presentations' changed rectangles (at most recentLimit, oldest first), and how
    // many there were.
    const std::deque<gfx::Rect>& presentations() const { return m_presentations; }
    size_t presentationCount() const { return m_presentationCount; }
    const std::vector<std::string>& shots() const { return m_shots; }
    // What the window shows: the front buffer as last presented.
    const gfx::Surface& shown() const { return m_shown; }
    gfx::Rect caretRect() const { return m_caretRect; }
    bool caretVisible() const { return m_caretVisible; }
    bool captured() const { return m_captured; }
    bool windowOpen() const { return m_open; }
    bool windowVisible() const { return m_visible; }
    bool minimized() const { return m_minimized; }
    int raiseCount() const { return m_raises; }
    const WindowParams& windowParams() const { return m_params; }

    // Thread-safe: ends a wait for the feed's next line.
    void wake() override;
    // 3 once the run stopped (the stuck handler asked the program to end), 1 once a fed run's
    // answers could not be written, else 0.
    int endStatus() const override { return m_stopped ? 3 : m_feedOutputLost ? 1 : 0; }

    uint32_t now() override { return m_now; }
    gfx::Size screenSize() override { return m_options.screen; }
    bool openWindow(const WindowParams& params) override;
    void closeWindow() override;
    void showWindow() override;
    void minimizeWindow() override { m_minimized = true; }
    // Counted; nothing is shown to raise.
    bool requestRaise() override
    {
        m_raiseRequests.fetch_add(1);
        return false;
    }
    bool pollInput(InputEvent& event, bool idle) override;
    void waitInput(int32_t timeoutMs) override;
    void present(const gfx::Surface& front, const gfx::Rect& dirty) override;
    std::optional<gfx::SurfaceView> shownImage(const gfx::Surface& front) override;
    void presentComposed(const gfx::Rect& dirty) override;
    void setCaret(const gfx::Rect& rect, bool visible) override;
    void setCursor(uint32_t standardId, const CursorImage* image) override;
    void setCapture(bool captured) override { m_captured = captured; }
    int messageBox(const std::string& text, const std::string& caption, uint32_t type) override;
    bool setClipboardText(const std::string& text) override;
    std::optional<std::string> clipboardText() override { return m_clipboard; }
    // Records the picture; the clipboard then holds no text, as a system clipboard given a
    // picture does.
    bool setClipboardImage(std::span<const uint8_t> packedDib) override;
    void beep(uint32_t type) override { m_beeps.push_back(type); }
    // Headless runs play nothing and never open the machine's audio output.
    bool hasAudioOutput() const override { return false; }

private:
    void advance(uint32_t ms);
    bool inWait() const { return m_waiting && !timeReached(m_now, m_waitUntil); }
    // Releases the next action's input into m_pending; false when none can be released now.
    bool releaseNext();
    // Reads the feed until it gives an action, appended to the script; false at its end, or once
    // the program is asked to end.
    bool readFeed(const std::string& prompt);
    // The feed's next byte, EOF at its end; nothing once the program is asked to end.
    std::optional<int> feedByte();
    void writeOffer();
    // Writes the answers gathered for the feed's driver; false when they could not be written
    // all (the end asked for meanwhile, or the output lost, which asks for the end).
    bool flushFeed();
    void mouseTo(int x, int y);
    void stuck(const std::string& why);
    void takeRaiseRequests();
    void recordPresentation(const gfx::Rect& dirty);

    Options m_options;
    uint32_t m_now = 0;
    std::vector<ScriptAction> m_actions;
    size_t m_next = 0;
    bool m_hasScript = false;
    int m_emptyPolls = 0;
    std::deque<InputEvent> m_pending;
    bool m_waiting = false;
    uint32_t m_waitUntil = 0;
    bool m_closeSent = false;
    uint32_t m_closedAt = 0;
    int m_lastX = -1;
    int m_lastY = -1;
    uint32_t m_answerSince = 0;
    bool m_answerWaiting = false;
    // The actions the feed has given (the lines played are let go: m_actions holds the ones
    // not played yet).
    int m_fedActions = 0;
    std::FILE* m_feedInput = nullptr;
    FeedOutput m_feedOutput;
    // Set when a write of the feed's answers failed: the run then ends as at a signal.
    bool m_feedOutputLost = false;
    // Written by wake(), watched beside the feed's descriptor; made with the feed.
    int m_wakePipe[2] = { -1, -1 };
    std::function<ScreenOffer()> m_offerLister;
    std::function<std::string()> m_waitingNamer;
    // Set when the run stopped, at m_stoppedAt: the program was asked to end.
    bool m_stopped = false;
    uint32_t m_stoppedAt = 0;

    WindowParams m_params;
    bool m_open = false;
    bool m_visible = false;
    bool m_minimized = false;
    bool m_captured = false;
    std::atomic<int> m_raiseRequests = 0;
    int m_raises = 0;
    gfx::Surface m_shown;
    gfx::Rect m_caretRect;
    bool m_caretVisible = false;
    std::vector<BoxRecord> m_boxes;
    std::vector<std::string> m_clipboardWrites;
    std::optional<std::string> m_clipboard;
    std::vector<std::vector<uint8_t>> m_clipboardImages;
    std::deque<CursorRecord> m_cursors;
    size_t m_cursorChangeCount = 0;
    std::vector<uint32_t> m_beeps;
    std::deque<gfx::Rect> m_presentations;
    size_t m_presentationCount = 0;
    std::vector<std::string> m_shots;
};

} // namespace platform
