#include "platform/window/HeadlessBackend.h"

#include "platform/gfx/Png.h"
#include "platform/sys/Cp1252.h"
#include "platform/sys/EndSignals.h"
#include "platform/sys/LocalTime.h"
#include "platform/sys/OutputFile.h"
#include "platform/sys/ProgramExit.h"
#include "platform/window/DrawnMessageBox.h"
#include "platform/window/Keys.h"
#include "platform/window/WindowSystem.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

    std::string buttonsOf(uint32_t type)
    {
        switch (type & 0xF) {
        case MB_OKCANCEL:
            return "OK, Cancel";
        case MB_YESNOCANCEL:
            return "Yes, No, Cancel";
        case MB_YESNO:
            return "Yes, No";
        default:
            return "OK";
        }
    }

    // Appends the text (cp1252) to the list file as one UTF-8 line: "\n" inside it as "\\n", a
    // backslash as "\\\\", so that every line is one text.
    void appendLine(const std::string& file, const std::string& text)
    {
        std::string line;
        for (char c : cp1252::toUtf8(text))
            line += c == '\n' ? std::string("\\n") : c == '\\' ? std::string("\\\\") : std::string(1, c);
        std::ofstream(file, std::ios::app) << line << '\n';
    }

    // A picture copied, as a line of the clipboard's list: its kind and size, read from the
    // packed bitmap's information header (width at byte 4, height at 8, negative when the rows
    // run top down, bits a pixel at 14).
    std::string pictureLine(std::span<const uint8_t> packedDib)
    {
        if (packedDib.size() < 16)
            return "[picture]";
        auto le32 = [&](size_t at) {
            return int32_t(uint32_t(packedDib[at]) | uint32_t(packedDib[at + 1]) << 8 | uint32_t(packedDib[at + 2]) << 16
                | uint32_t(packedDib[at + 3]) << 24);
        };
        int64_t width = le32(4), height = le32(8);
        int bits = packedDib[14] | packedDib[15] << 8;
        return "[picture " + std::to_string(width) + " x " + std::to_string(height < 0 ? -height : height) + ", "
            + std::to_string(bits) + " bits]";
    }

    InputEvent inputOf(InputKind kind, int x = 0, int y = 0)
    {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        return e;
    }

} // namespace

HeadlessBackend::HeadlessBackend()
    : HeadlessBackend(Options {})
{
}

HeadlessBackend::HeadlessBackend(Options options)
    : m_options(std::move(options))
{
}

void HeadlessBackend::setScript(const Script& script)
{
    m_actions = script.actions();
    m_hasScript = true;
    m_next = 0;
    m_closeSent = false;
    m_waiting = false;
    m_answerWaiting = false;
    // The dates at the head of the script are the calendar the program starts on.
    while (m_next < m_actions.size() && m_actions[m_next].kind == ScriptAction::Kind::Date)
        setCalendarClock(m_actions[m_next++].moment);
}

HeadlessBackend::~HeadlessBackend()
{
    for (int fd : m_wakePipe)
        if (fd >= 0)
            ::close(fd);
}

void HeadlessBackend::setScriptFeed(std::FILE* input, std::FILE* output)
{
    setScript(Script {});
    m_feedInput = input;
    m_feedOutput.setStream(output);
    // A stream of the system's (a pipe, a terminal) is waited on beside the wake-up's pipe: with
    // no buffer of its own, nothing it read waits unseen in the stream while the wait goes on.
    if (input && ::fileno(input) >= 0 && m_wakePipe[0] < 0 && ::pipe2(m_wakePipe, O_NONBLOCK | O_CLOEXEC) == 0)
        std::setvbuf(input, nullptr, _IONBF, 0);
}

void HeadlessBackend::wake()
{
    char byte = 1;
    // A full pipe already holds a wake-up.
    if (m_wakePipe[1] >= 0)
        (void)!::write(m_wakePipe[1], &byte, 1);
}

std::optional<int> HeadlessBackend::feedByte()
{
    int fd = ::fileno(m_feedInput);
    // A stream in memory is always ready.
    if (fd < 0 || m_wakePipe[0] < 0)
        return std::fgetc(m_feedInput);
    while (!endRequested()) {
        pollfd fds[2] = { { fd, POLLIN, 0 }, { m_wakePipe[0], POLLIN, 0 } };
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return std::fgetc(m_feedInput);
        char drained[64];
        while (::read(m_wakePipe[0], drained, sizeof drained) > 0) { }
        // The end of the pipe (its writers gone) or a fault reads as the feed's end.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
            return std::fgetc(m_feedInput);
    }
    return std::nullopt;
}

void HeadlessBackend::writeOffer()
{
    ScreenOffer offer = m_offerLister ? m_offerLister() : ScreenOffer {};
    m_feedOutput.append(offer.feedLines());
}

bool HeadlessBackend::readFeed(const std::string& prompt)
{
    if (!m_feedInput)
        return false;
    m_feedOutput.append(prompt + "\n");
    while (true) {
        if (!flushFeed())
            return false;
        // A script line is a few dozen bytes; the bound keeps a driver gone wrong from filling
        // memory (what is beyond it is read and dropped, and the line is refused).
        constexpr size_t maxLine = 64 * 1024;
        std::string line;
        bool tooLong = false;
        int c;
        while (true) {
            std::optional<int> next = feedByte();
            if (!next)
                return false;
            c = *next;
            if (c == EOF || c == '\n')
                break;
            if (line.size() < maxLine)
                line += char(c);
            else
                tooLong = true;
        }
        // A line refused is told, and the run asks again: a driver waits for the prompt before
        // it sends its next line.
        if (tooLong) {
            m_feedOutput.append("@error the line is longer than 65536 bytes\n" + prompt + "\n");
            continue;
        }
        if (c == EOF && line.empty()) {
            m_feedInput = nullptr;
            return false;
        }
        if (line == "controls" || line == "controls\r") {
            writeOffer();
            continue;
        }
        auto parsed = Script::parseOne(line);
        if (auto* error = std::get_if<std::string>(&parsed)) {
            m_feedOutput.append("@error " + *error + "\n" + prompt + "\n");
            continue;
        }
        if (auto* action = std::get_if<ScriptAction>(&parsed)) {
            // Why: a driver may feed a run for hours; the lines played are of no more use.
            if (m_next >= m_actions.size()) {
                m_actions.clear();
                m_next = 0;
            }
            action->line = ++m_fedActions;
            m_actions.push_back(std::move(*action));
            return true;
        }
    }
}

bool HeadlessBackend::flushFeed()
{
    FeedOutput::Outcome outcome = m_feedOutput.flush();
    if (outcome == FeedOutput::Outcome::Failed && !m_feedOutputLost) {
        // The driver reads the answers no more (it closed its end, or the output has no room):
        // the run cannot go on, and ends as when its terminal hangs up, saving what its end
        // saves, with the status of a program whose output could not be written.
        m_feedOutputLost = true;
        std::fprintf(stderr, "standard output: %s\n", outputErrorText(outputErrorOf(m_feedOutput.failureCode())));
        std::fflush(stderr);
        if (!endRequestsTaken())
            exitProgram(1);
        requestEnd(SIGHUP);
    }
    return outcome == FeedOutput::Outcome::Written;
}

void HeadlessBackend::stuck(const std::string& why)
{
    std::string told = why;
    if (m_waitingNamer) {
        if (std::string waiting = m_waitingNamer(); !waiting.empty())
            told += "; " + waiting + " waits for an answer";
    }
    if (!m_options.exitWhenStuck)
        throw HeadlessStuck(told);
    std::fprintf(stderr, "headless run stopped: %s\n", told.c_str());
    std::fflush(stderr);
    // A process that takes no request to end (a test's window layer alone) has no end to go
    // through: it ends here.
    if (!endRequestsTaken())
        exitProgram(3);
    m_stopped = true;
    m_stoppedAt = m_now;
    // The script, the run's one source of input, has no more to give: the program ends as when
    // the terminal it was started from hangs up, saving what its end saves.
    requestEnd(SIGHUP);
}

void HeadlessBackend::advance(uint32_t ms)
{
    m_now += ms;
    advanceCalendarClock(ms);
}

void HeadlessBackend::takeRaiseRequests()
{
    m_raises += m_raiseRequests.exchange(0);
}

bool HeadlessBackend::openWindow(const WindowParams& params)
{
    m_params = params;
    m_open = true;
    m_visible = m_minimized = m_captured = false;
    m_shown = gfx::Surface(params.width, params.height);
    return true;
}

void HeadlessBackend::closeWindow()
{
    m_open = m_visible = false;
    m_pending.clear();
}

void HeadlessBackend::showWindow()
{
    if (!m_open || m_visible)
        return;
    m_visible = true;
    m_minimized = false;
    // A window that is shown becomes the active one.
    m_pending.push_back(inputOf(InputKind::FocusGained));
}

void HeadlessBackend::mouseTo(int x, int y)
{
    if (x == m_lastX && y == m_lastY)
        return;
    m_lastX = x;
    m_lastY = y;
    m_pending.push_back(inputOf(InputKind::MouseMove, x, y));
}

bool HeadlessBackend::releaseNext()
{
    using Kind = ScriptAction::Kind;
    // The program is asked to end: what the script holds still is for nobody now.
    if (m_stopped || (m_feedInput && endRequested()))
        return false;
    while (m_pending.empty()) {
        if (inWait())
            return false;
        m_waiting = false;
        if (m_next >= m_actions.size() && !readFeed("@ready " + std::to_string(m_now))) {
            if (!m_hasScript || m_closeSent || !m_open || (m_feedInput && endRequested()))
                return false;
            m_closeSent = true;
            m_closedAt = m_now;
            m_pending.push_back(inputOf(InputKind::Close));
            return true;
        }
        const ScriptAction& a = m_actions[m_next];
        auto button = [&](InputKind kind) { m_pending.push_back(inputOf(kind, a.x, a.y)); };
        auto key = [&](InputKind kind, uint8_t vk) {
            InputEvent e = inputOf(kind);
            e.vk = vk;
            m_pending.push_back(e);
        };
        switch (a.kind) {
        case Kind::Answer:
            if (!m_answerWaiting) {
                m_answerWaiting = true;
                m_answerSince = m_now;
            }
            return false; // taken by the next message box
        case Kind::Wait:
            m_waiting = true;
            m_waitUntil = m_now + a.milliseconds;
            break;
        case Kind::Shot: {
            // Without a screens folder the run writes no pictures anywhere.
            std::string path = m_options.screensFolder + "/" + a.text + ".png";
            if (!m_options.screensFolder.empty() && (m_shown.isEmpty() || !gfx::writePng(m_shown, path))) {
                stuck("line " + std::to_string(a.line) + ": cannot write the screenshot " + path);
                return false;
            }
            m_shots.push_back(a.text);
            break;
        }
        case Kind::Move:
            mouseTo(a.x, a.y);
            break;
        case Kind::Down:
        case Kind::Up:
            mouseTo(a.x, a.y);
            button(a.kind == Kind::Down ? InputKind::ButtonDown : InputKind::ButtonUp);
            break;
        case Kind::Click:
        case Kind::DoubleClick:
            mouseTo(a.x, a.y);
            for (int i = 0; i < (a.kind == Kind::Click ? 1 : 2); ++i) {
                button(InputKind::ButtonDown);
                button(InputKind::ButtonUp);
            }
            break;
        case Kind::Wheel:
            // One message a notch, as a wheel with detents sends them.
            mouseTo(a.x, a.y);
            for (int i = 0; i < (a.notches < 0 ? -a.notches : a.notches); ++i) {
                InputEvent e = inputOf(InputKind::Wheel, a.x, a.y);
                e.wheelDelta = a.notches < 0 ? -WHEEL_DELTA : WHEEL_DELTA;
                m_pending.push_back(e);
            }
            break;
        case Kind::Key:
            if (a.shift)
                key(InputKind::KeyDown, VK_SHIFT);
            if (a.control)
                key(InputKind::KeyDown, VK_CONTROL);
            if (a.alt)
                key(InputKind::KeyDown, VK_MENU);
            key(InputKind::KeyDown, a.vk);
            key(InputKind::KeyUp, a.vk);
            if (a.alt)
                key(InputKind::KeyUp, VK_MENU);
            if (a.control)
                key(InputKind::KeyUp, VK_CONTROL);
            if (a.shift)
                key(InputKind::KeyUp, VK_SHIFT);
            break;
        case Kind::Text: {
            InputEvent e = inputOf(InputKind::Text);
            e.text = a.text;
            m_pending.push_back(e);
            break;
        }
        case Kind::Close:
            m_pending.push_back(inputOf(InputKind::Close));
            break;
        case Kind::Date:
            setCalendarClock(a.moment);
            break;
        }
        ++m_next;
    }
    return true;
}

bool HeadlessBackend::pollInput(InputEvent& event, bool idle)
{
    takeRaiseRequests();
    if (m_pending.empty()) {
        if (!idle)
            return false;
        if (!releaseNext()) {
            // Time passes even for a program that only polls: from the third empty poll
            // without a wait in between. (A look for input that is followed by a wait polls
            // twice: once for the look, once at the start of the wait.)
            if (m_emptyPolls >= 2)
                advance(1);
            else
                ++m_emptyPolls;
            return false;
        }
    }
    event = std::move(m_pending.front());
    m_pending.pop_front();
    event.time = m_now;
    return true;
}

void HeadlessBackend::waitInput(int32_t timeoutMs)
{
    takeRaiseRequests();
    m_emptyPolls = 0;
    if (!m_pending.empty())
        return;
    if (m_stopped) {
        // The program ends as at a signal, and its end's waits pass as any other; one that goes
        // on as long as a run may stay quiet does not end.
        advance(timeoutMs >= 0 ? uint32_t(timeoutMs) : 1);
        if (uint32_t(m_now - m_stoppedAt) > m_options.quietLimitMs) {
            std::fprintf(stderr, "headless run stopped: the program still runs %u s after it was asked to end\n",
                unsigned(m_options.quietLimitMs / 1000));
            exitProgram(3);
        }
        return;
    }
    if (inWait()) {
        uint32_t left = m_waitUntil - m_now;
        advance(timeoutMs >= 0 && uint32_t(timeoutMs) < left ? uint32_t(timeoutMs) : left);
        return;
    }
    if (m_next < m_actions.size() && m_actions[m_next].kind == ScriptAction::Kind::Answer) {
        const ScriptAction& a = m_actions[m_next];
        if (timeoutMs < 0 || uint32_t(m_now - m_answerSince) > m_options.quietLimitMs) {
            stuck("line " + std::to_string(a.line) + ": answer " + std::to_string(a.answer)
                + " was never taken: no message box appeared");
            return;
        }
        advance(uint32_t(timeoutMs));
        return;
    }
    if (!m_hasScript) {
        if (timeoutMs < 0) {
            stuck("the program waits for input and there is no script");
            return;
        }
        advance(uint32_t(timeoutMs));
        return;
    }
    if (m_next < m_actions.size() || (!m_closeSent && m_open)) {
        // The next action is released at the next idle poll.
        advance(timeoutMs >= 0 ? uint32_t(timeoutMs) : 1);
        return;
    }
    if (timeoutMs < 0) {
        stuck("the program waits for input after the script ended");
        return;
    }
    advance(uint32_t(timeoutMs));
    if (uint32_t(m_now - m_closedAt) > m_options.quietLimitMs)
        stuck("the program still runs " + std::to_string(m_options.quietLimitMs / 1000)
            + " s after its window was closed");
}

void HeadlessBackend::present(const gfx::Surface& front, const gfx::Rect& dirty)
{
    if (m_shown.width() != front.width() || m_shown.height() != front.height()) {
        m_shown = front;
    } else {
        gfx::Rect r = dirty.intersected(front.bounds());
        for (int y = r.top; y < r.bottom; ++y)
            std::copy(front.row(y) + r.left, front.row(y) + r.right, m_shown.row(y) + r.left);
    }
    recordPresentation(dirty);
}

void HeadlessBackend::recordPresentation(const gfx::Rect& dirty)
{
    m_presentations.push_back(dirty);
    if (m_presentations.size() > recentLimit)
        m_presentations.pop_front();
    ++m_presentationCount;
}

std::optional<gfx::SurfaceView> HeadlessBackend::shownImage(const gfx::Surface& front)
{
    // The first presentation sizes the shown image.
    if (m_shown.width() != front.width() || m_shown.height() != front.height())
        return std::nullopt;
    return m_shown.view();
}

void HeadlessBackend::presentComposed(const gfx::Rect& dirty)
{
    recordPresentation(dirty);
}

void HeadlessBackend::setCaret(const gfx::Rect& rect, bool visible)
{
    m_caretRect = rect;
    m_caretVisible = visible;
}

void HeadlessBackend::setCursor(uint32_t standardId, const CursorImage* image)
{
    if (image)
        m_cursors.push_back({ 0, image->width, image->height, image->hotX, image->hotY });
    else
        m_cursors.push_back({ standardId });
    if (m_cursors.size() > recentLimit)
        m_cursors.pop_front();
    ++m_cursorChangeCount;
}

int HeadlessBackend::messageBox(const std::string& text, const std::string& caption, uint32_t type)
{
    m_boxes.push_back({ text, caption, type, 0, {}, {} });
    if (!m_options.boxesFile.empty())
        appendLine(m_options.boxesFile, text);
    if (!m_shown.isEmpty()) {
        DrawnMessageBox box(text, caption, type, { m_shown.width(), m_shown.height() });
        m_boxes.back().bounds = box.bounds();
        // Why: a picture of the whole window a box; kept for every box of a long run they
        // would fill memory. It is made for the shot, and kept only when the options ask.
        if (m_options.boxShots || m_options.boxPictures) {
            gfx::Surface picture = m_shown;
            box.drawOn(picture);
            if (m_options.boxShots) {
                std::string path = m_options.screensFolder + "/box-" + std::to_string(m_boxes.size()) + ".png";
                if (!gfx::writePng(picture, path))
                    stuck("cannot write the message box's picture " + path);
            }
            if (m_options.boxPictures)
                m_boxes.back().picture = std::move(picture);
        }
    }
    auto closed = [&] {
        m_boxes.back().answer = messageBoxCloseAnswer(type).value_or(IDNO);
        return m_boxes.back().answer;
    };
    // The run stopped: nothing answers now, and the box is closed.
    if (m_stopped)
        return closed();
    // A notice takes no scripted answer: one meant for a later box stays for it. A driver is
    // told it all the same, as every box, when no line of its waits: its OK ("answer 1") answers
    // it; any other line, an answer for a box to come too, stays for after it, as a script file's
    // would (the notice answered as read).
    const bool notice = type & MB_NOTICE;
    if (notice) {
        m_boxes.back().answer = IDOK;
        if (m_next < m_actions.size() || !m_feedInput)
            return IDOK;
    }
    if (m_next >= m_actions.size())
        readFeed("@box " + std::to_string(type) + " " + feedField(caption) + "\t" + feedField(text));
    // The end asked for while the feed was awaited: the box is answered as if closed.
    if (m_next >= m_actions.size() && m_feedInput && endRequested())
        return closed();
    if (notice
        && (m_next >= m_actions.size() || m_actions[m_next].kind != ScriptAction::Kind::Answer
            || !isMessageBoxButton(type, m_actions[m_next].answer)))
        return IDOK;
    // The window closed while the box is up: the box goes as if closed, and the close is the
    // window's (WindowSystem hands it on), as a window closed over a drawn box.
    if (m_next < m_actions.size() && m_actions[m_next].kind == ScriptAction::Kind::Close) {
        if (inWait())
            m_now = m_waitUntil;
        m_waiting = false;
        m_answerWaiting = false;
        ++m_next;
        closed();
        return IDWINDOWCLOSE;
    }
    if (m_next >= m_actions.size() || m_actions[m_next].kind != ScriptAction::Kind::Answer) {
        stuck("a message box has no scripted answer: \"" + cp1252::toUtf8(text) + "\" (" + buttonsOf(type) + ")");
        return closed();
    }
    const ScriptAction& a = m_actions[m_next];
    if (!isMessageBoxButton(type, a.answer)) {
        stuck("line " + std::to_string(a.line) + ": answer " + std::to_string(a.answer)
            + " is not a button of the message box \"" + cp1252::toUtf8(text) + "\" (" + buttonsOf(type) + ")");
        return closed();
    }
    // A box that appears during a scripted wait is answered when the wait ends.
    if (inWait())
        m_now = m_waitUntil;
    m_waiting = false;
    m_answerWaiting = false;
    ++m_next;
    m_boxes.back().answer = a.answer;
    return a.answer;
}

bool HeadlessBackend::setClipboardImage(std::span<const uint8_t> packedDib)
{
    if (packedDib.empty())
        return false;
    m_clipboardImages.emplace_back(packedDib.begin(), packedDib.end());
    m_clipboard.reset();
    if (!m_options.clipboardFile.empty())
        appendLine(m_options.clipboardFile, pictureLine(packedDib));
    return true;
}

bool HeadlessBackend::setClipboardText(const std::string& text)
{
    m_clipboardWrites.push_back(text);
    m_clipboard = text;
    if (!m_options.clipboardFile.empty())
        appendLine(m_options.clipboardFile, text);
    return true;
}

} // namespace platform
