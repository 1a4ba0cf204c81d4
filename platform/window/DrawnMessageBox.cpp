#include "platform/window/DrawnMessageBox.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/MemoryDc.h"
#include "platform/text/FontProvider.h"
#include "platform/text/TextDraw.h"
#include "platform/window/Keys.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

namespace platform {

namespace {

// The program's look (content/style/style.tbl): the buttons' frame, face, light and shadow
// edges and ink, a panel a shade lighter than the face, and the frame's colour for the band.
constexpr gfx::ColorRef frameColour = gfx::rgb(40, 40, 48);
constexpr gfx::ColorRef faceColour = gfx::rgb(212, 208, 200);
constexpr gfx::ColorRef pressedColour = gfx::rgb(184, 180, 172);
constexpr gfx::ColorRef lightColour = gfx::rgb(255, 255, 255);
constexpr gfx::ColorRef shadowColour = gfx::rgb(128, 128, 128);
constexpr gfx::ColorRef inkColour = gfx::rgb(0, 0, 0);
constexpr gfx::ColorRef panelColour = gfx::rgb(246, 244, 238);
constexpr gfx::ColorRef captionColour = gfx::rgb(255, 255, 255);

// Pixel sizes of the look's faces: 12 points for the text, 13 bold for captions and buttons.
constexpr int textPixels = 16;
constexpr int boldPixels = 17;

// Why these bounds: a box wider than about 440 pixels makes lines too long to read; a box never
// comes closer than the margin to the window's edges, so it always shows as a box on the screen.
constexpr int maxTextWidth = 440;
constexpr int windowMargin = 16;
constexpr int padding = 16;
constexpr int bandHeight = 28;
constexpr int buttonWidth = 96;
constexpr int buttonHeight = 28;
constexpr int buttonGap = 12;
constexpr int minWidth = 240;
// What ends the last line shown of a text too long for the screen.
constexpr char cutMark[] = "...";

const char* labelOf(uint32_t type, int answer)
{
    for (const MessageBoxButton& button : messageBoxButtons(type))
        if (button.answer == answer)
            return button.label;
    return "";
}

std::shared_ptr<const gfx::Font> lookFont(int pixels, bool bold)
{
    static std::shared_ptr<text::FontProvider> provider = text::makeSystemFontProvider();
    text::FontSpec request;
    request.face = "Arial";
    request.height = -pixels;
    request.weight = bold ? gfx::fontWeightBold : gfx::fontWeightNormal;
    return provider->createFont(request);
}

void frame(gfx::Dc& dc, const gfx::Rect& r, gfx::ColorRef fill, gfx::ColorRef edge)
{
    dc.fillRect(r, { edge });
    dc.fillRect({ r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 }, { fill });
}

// A raised (or, pressed, sunken) edge two pixels wide inside the frame.
void bevel(gfx::Dc& dc, const gfx::Rect& r, bool sunken)
{
    gfx::ColorRef topLeft = sunken ? shadowColour : lightColour;
    gfx::ColorRef bottomRight = sunken ? lightColour : shadowColour;
    for (int i = 1; i <= 2; ++i) {
        dc.fillRect({ r.left + i, r.top + i, r.right - i, r.top + i + 1 }, { topLeft });
        dc.fillRect({ r.left + i, r.top + i, r.left + i + 1, r.bottom - i }, { topLeft });
        dc.fillRect({ r.left + i, r.bottom - i - 1, r.right - i, r.bottom - i }, { bottomRight });
        dc.fillRect({ r.right - i - 1, r.top + i, r.right - i, r.bottom - i }, { bottomRight });
    }
}

} // namespace

std::vector<MessageBoxButton> messageBoxButtons(uint32_t type)
{
    switch (type & 0xF) {
    case MB_OKCANCEL:
        return { { IDOK, "OK" }, { IDCANCEL, "Cancelar" } };
    case MB_YESNOCANCEL:
        return { { IDYES, "Sim" }, { IDNO, "N\xE3o" }, { IDCANCEL, "Cancelar" } };
    case MB_YESNO:
        return { { IDYES, "Sim" }, { IDNO, "N\xE3o" } };
    default:
        return { { IDOK, "OK" } };
    }
}

DrawnMessageBox::DrawnMessageBox(std::string text, std::string caption, uint32_t type, gfx::Size window)
    : m_text(std::move(text))
    , m_caption(std::move(caption))
    , m_type(type)
    , m_textFont(lookFont(textPixels, false))
    , m_boldFont(lookFont(boldPixels, true))
{
    for (const MessageBoxButton& button : messageBoxButtons(type))
        m_answers.push_back(button.answer);
    layOut(window);
}

void DrawnMessageBox::layOut(gfx::Size window)
{
    int buttonsWidth = int(m_answers.size()) * buttonWidth + (int(m_answers.size()) - 1) * buttonGap;
    int widest = std::max(minWidth - 2 * padding, window.width - 2 * windowMargin - 2 * padding);
    int lineWidth = std::clamp(maxTextWidth, buttonsWidth, std::max(buttonsWidth, widest));

    // The text's lines at that width, whatever its length: a word wider than the line is broken
    // between characters. A text too long for the window shows the lines that fit, the last
    // ending in "..." where the text goes on: the box and its buttons stay on the screen.
    m_lines = text::wrapLines(*m_textFont, m_text, lineWidth);
    int lineHeight = std::max(1, m_textFont->metrics().height);
    int roomForText = window.height - 2 * windowMargin - bandHeight - 3 * padding - buttonHeight;
    size_t fitting = size_t(std::max(1, roomForText / lineHeight));
    m_wholeText = m_lines.size() <= fitting;
    if (!m_wholeText) {
        m_lines.resize(fitting);
        std::string& last = m_lines.back();
        while (!last.empty() && text::textExtent(*m_textFont, last + cutMark).width > lineWidth)
            last.pop_back();
        last += cutMark;
    }
    int textWidth = 0;
    for (const std::string& line : m_lines)
        textWidth = std::max(textWidth, text::textExtent(*m_textFont, line).width);
    int textHeight = int(m_lines.size()) * lineHeight;

    int width = std::max({ minWidth, textWidth + 2 * padding, buttonsWidth + 2 * padding });
    int height = bandHeight + padding + textHeight + padding + buttonHeight + padding;
    // Centred in the window; a window too small for it gets the box from its top-left corner.
    int left = std::max(0, (window.width - width) / 2);
    int top = std::max(0, (window.height - height) / 2);
    m_bounds = gfx::Rect::fromSize(left, top, width, height);
    m_textRect = gfx::Rect::fromSize(left + (width - textWidth) / 2, top + bandHeight + padding, textWidth, textHeight);

    int x = left + (width - buttonsWidth) / 2;
    int y = m_bounds.bottom - padding - buttonHeight;
    m_buttons.clear();
    for (size_t i = 0; i < m_answers.size(); ++i, x += buttonWidth + buttonGap)
        m_buttons.push_back(gfx::Rect::fromSize(x, y, buttonWidth, buttonHeight));
}

std::string DrawnMessageBox::shownText() const
{
    std::string text;
    for (size_t i = 0; i < m_lines.size(); ++i)
        text += (i ? "\n" : "") + m_lines[i];
    return text;
}

std::optional<int> DrawnMessageBox::answerAt(int x, int y) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].contains(x, y))
            return m_answers[i];
    return std::nullopt;
}

std::optional<int> DrawnMessageBox::escapeAnswer() const
{
    return messageBoxCloseAnswer(m_type);
}

std::optional<int> DrawnMessageBox::take(const InputEvent& event, int& pressed) const
{
    auto buttonAt = [this](int x, int y) {
        for (size_t i = 0; i < m_buttons.size(); ++i)
            if (m_buttons[i].contains(x, y))
                return int(i);
        return -1;
    };
    switch (event.kind) {
    case InputKind::Close:
        return escapeAnswer().value_or(-1);
    case InputKind::KeyDown:
        if (event.vk == VK_RETURN)
            return enterAnswer();
        if (event.vk == VK_ESCAPE)
            return escapeAnswer();
        return std::nullopt;
    case InputKind::ButtonDown:
        if (event.button == MouseButton::Left)
            pressed = buttonAt(event.x, event.y);
        return std::nullopt;
    case InputKind::ButtonUp: {
        if (event.button != MouseButton::Left)
            return std::nullopt;
        int held = pressed;
        pressed = -1;
        if (held >= 0 && buttonAt(event.x, event.y) == held)
            return m_answers[size_t(held)];
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void DrawnMessageBox::drawOn(gfx::Surface& screen, int pressed) const
{
    gfx::MemoryDc dc(screen);
    // The panel with its frame, and the band under the caption.
    frame(dc, m_bounds, panelColour, frameColour);
    dc.fillRect({ m_bounds.left + 1, m_bounds.top + 1, m_bounds.right - 1, m_bounds.top + bandHeight }, { frameColour });
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.selectFont(m_boldFont);
    dc.setTextColor(captionColour);
    gfx::Rect caption { m_bounds.left + padding / 2, m_bounds.top + 1, m_bounds.right - padding / 2,
        m_bounds.top + bandHeight };
    text::drawText(dc, m_caption, caption, text::drawTextSingleLine | text::drawTextVCenter | text::drawTextNoPrefix);

    dc.selectFont(m_textFont);
    dc.setTextColor(inkColour);
    gfx::Rect body = m_textRect;
    text::drawText(dc, shownText(), body, text::drawTextNoPrefix | text::drawTextCenter);

    dc.selectFont(m_boldFont);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        bool sunken = int(i) == pressed;
        const gfx::Rect& r = m_buttons[i];
        frame(dc, r, sunken ? pressedColour : faceColour, frameColour);
        bevel(dc, r, sunken);
        gfx::Rect label = r;
        text::drawText(dc, labelOf(m_type, m_answers[i]), label,
            text::drawTextSingleLine | text::drawTextCenter | text::drawTextVCenter | text::drawTextNoPrefix);
    }
}

} // namespace platform
