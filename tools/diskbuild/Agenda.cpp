#include "tools/diskbuild/Agenda.h"

#include "app/personal/records/AgendaRecords.h"
#include "app/personal/records/AgendaYearContent.h"
#include "app/reference/records/SearchIds.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextEncoding.h"
#include "platform/sys/File.h"
#include "tools/diskbuild/Sources.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// UTF-8: the pictures' description is a source like the others.
const char* const weekdayNames[]
    = { "Domingo", "Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira", "Sexta-feira", "Sábado" };
const char* const monthButtons[] = { "Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez" };

int32_t intOf(const qelValue& value, const std::string& what)
{
    if (value.type() != QEL_INT_TYPE)
        throw Failure { what + " must be a whole number" };
    return value.payload();
}

// The rules as the agenda reads them from the disk to compute the years the clock gives: the
// source's own, checked, in cp1252 like the disk's other tables.
std::string rulesNotation(const AgendaRules& rules)
{
    auto flag = [](bool b) { return b ? "true" : "false"; };
    std::string text = "; The agenda's rules, from which it computes the content of any year: written by diskbuild "
                       "agenda\n; from content/almanac/data/agenda.tbl.\n(table\n  (\"Year\" "
        + std::to_string(rules.year) + ")\n  (\"UtcOffset\" " + std::to_string(rules.utcOffset) + ")\n  (\"Feriados\" (list";
    auto year = [](const std::optional<int32_t>& y) { return y ? std::to_string(*y) : std::string("nil"); };
    for (const AgendaFixedDay& h : rules.holidays) {
        text += "\n    (list " + std::to_string(h.month) + " " + std::to_string(h.day) + " " + notationQuoted(h.name);
        // The years it is a holiday, when the law bounds them.
        if (h.firstYear || h.lastYear)
            text += " " + year(h.firstYear);
        if (h.lastYear)
            text += " " + year(h.lastYear);
        text += ")";
    }
    text += "))\n  (\"Moveis\" (list";
    for (const AgendaFeast& f : rules.feasts)
        text += "\n    (list " + std::to_string(f.fromEaster) + " " + notationQuoted(f.name) + " " + flag(f.holiday) + ")";
    text += "))\n  (\"Signos\" (list";
    for (const AgendaSign& sign : rules.signs)
        text += "\n    (list " + std::to_string(sign.month) + " " + std::to_string(sign.day) + " " + notationQuoted(sign.name)
            + " " + notationQuoted(sign.abbreviation) + ")";
    return text + ")))\n";
}

// The "você sabia" text of a day ("" when none), checked.
std::string factOf(const qelValue& facts, const AgendaDayContent& day)
{
    // Room for any two ints, so the key is never cut whatever the calendar hands in.
    char key[24];
    std::snprintf(key, sizeof key, "%02d-%02d", day.month + 1, day.day);
    qelValue fact = qelTableOf(facts) ? qelTableOf(facts)->get(key) : qelNil;
    std::string text = fact.isString() ? qelCString(fact) : "";
    if (!text.empty() && text.rfind(agendarecord::factLead, 0) != 0)
        throw Failure { std::string("the text of ") + key + " must begin with \"...\"" };
    return text;
}

// ---- The pictures' description ------------------------------------------------------------

struct Look {
    int32_t band, bandInk, accent, ground, panel, ink;
    // The label of a button that cannot act: the one look's greyed ink (content/style's buttons).
    int32_t shutInk;
};

std::string rgb(int32_t color)
{
    uint32_t c = uint32_t(color);
    return "(rgb " + std::to_string(c & 0xFF) + " " + std::to_string((c >> 8) & 0xFF) + " " + std::to_string((c >> 16) & 0xFF)
        + ")";
}

std::string font(int size, int style)
{
    return "(font \"Arial\" " + std::to_string(size) + " " + std::to_string(style) + ")";
}

struct Description {
    std::string text = "; Written by diskbuild agenda from content/almanac/data/agenda.tbl.\n(table\n";

    void picture(const std::string& name, int w, int h, int32_t color, const std::string& rest)
    {
        text += "  (" + notationQuoted(name) + " (table (\"Width\" " + std::to_string(w) + ") (\"Height\" "
            + std::to_string(h) + ") (\"Color\" " + rgb(color) + ")" + rest + "))\n";
    }
};

std::string textItem(const std::string& characters, int x, int y, int size, int style, int32_t color)
{
    return "(list " + notationQuoted(characters) + " " + std::to_string(x) + " " + std::to_string(y) + " "
        + font(size, style) + " " + rgb(color) + ")";
}

std::string texts(const std::vector<std::string>& items)
{
    std::string out = " (\"Texts\" (list";
    for (const auto& item : items)
        out += " " + item;
    return out + "))";
}

std::string boxes(const std::vector<std::array<int32_t, 5>>& items)
{
    std::string out = " (\"Boxes\" (list";
    for (const auto& b : items)
        out += " (list " + std::to_string(b[0]) + " " + std::to_string(b[1]) + " " + std::to_string(b[2]) + " "
            + std::to_string(b[3]) + " " + rgb(b[4]) + ")";
    return out + "))";
}

std::string shapes(const std::vector<std::string>& items)
{
    std::string out = " (\"Shapes\" (list";
    for (const auto& item : items)
        out += " " + item;
    return out + "))";
}

std::string ellipse(int32_t color, int x, int y, int w, int h)
{
    return "(list \"ellipse\" " + rgb(color) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w)
        + " " + std::to_string(h) + ")";
}

std::string polygon(int32_t color, const std::vector<int>& points)
{
    std::string out = "(list \"polygon\" " + rgb(color);
    for (int p : points)
        out += " " + std::to_string(p);
    return out + ")";
}

int32_t colorOf(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

// A moon of the phase in a square of `size` whose top is at y: the lit part as seen from the
// southern hemisphere (the waxing moon lit on its left); the dark part of a quarter is the sky.
std::vector<std::string> moonShapes(int phase, int size, int32_t sky, int y)
{
    const int32_t lit = colorOf(250, 244, 210);
    const int32_t dark = colorOf(72, 80, 96);
    int m = size / 8;
    int s = size - 2 * m;
    int half = size / 2;
    std::vector<std::string> parts { ellipse(phase == 0 ? dark : lit, m, y + m, s, s) };
    if (phase == 1)
        parts.push_back(polygon(sky, { half, y, size, y, size, y + size, half, y + size }));
    if (phase == 3)
        parts.push_back(polygon(sky, { 0, y, half, y, half, y + size, 0, y + size }));
    return parts;
}

void moonPicture(Description& d, const std::string& name, int phase, int size, int32_t sky)
{
    d.picture(name, size, size, sky, shapes(moonShapes(phase, size, sky, 0)));
}

// The icons of a day: 16 pixels square; a day on which a sign begins and the moon changes phase
// has both, the sign above the moon, 18 pixels apart (the icons' mask has a circle for each).
constexpr int iconSize = 16;
constexpr int iconStep = 18;

// What a button's disabled ("off") picture shows: the month buttons and the week view's tabs are
// disabled while they are the one chosen, and are marked in the accent; any other button is
// disabled when it cannot act, and is greyed as every shut button of the almanac is.
enum class Off { Marked, Shut };

// A button in four states: up, down (pressed), off (disabled: marked or shut, above), over.
// Every label in one size, small enough that the longest ("Calendário", "Lembretes") keeps a
// margin inside its button.
void buttonPictures(Description& d, const std::string& base, const std::string& label, int w, int h, const Look& look,
    Off off, const std::vector<std::string>& extra = {})
{
    struct State {
        const char* suffix;
        int32_t face, ink;
    } states[] = {
        { "_up", look.panel, look.ink },
        { "_down", look.band, look.bandInk },
        { "_off", off == Off::Marked ? look.accent : look.panel, off == Off::Marked ? look.ink : look.shutInk },
        { "_over", colorOf(244, 228, 170), look.ink },
    };
    for (const State& state : states) {
        std::string rest = " (\"Border\" " + rgb(look.band) + ")";
        if (!label.empty())
            rest += texts({ textItem(label, -1, -1, 12, 2, state.ink) });
        if (!extra.empty()) {
            std::vector<std::string> inked;
            for (std::string shape : extra) {
                size_t at = shape.find("INK");
                if (at != std::string::npos)
                    shape.replace(at, 3, rgb(state.ink));
                inked.push_back(shape);
            }
            rest += shapes(inked);
        }
        d.picture(base + state.suffix + ".bmp", w, h, state.face, rest);
    }
}

std::string inkPolygon(const std::vector<int>& points)
{
    std::string out = "(list \"polygon\" INK";
    for (int p : points)
        out += " " + std::to_string(p);
    return out + ")";
}

// The background of a view: the band with the section's title, the ground, the panels.
std::string viewBackground(const Look& look, const std::string& subtitle,
    const std::vector<std::array<int32_t, 5>>& panels, const std::vector<std::string>& more = {})
{
    std::vector<std::array<int32_t, 5>> all = { { 0, 0, 640, 56, look.band }, { 0, 56, 640, 4, look.accent } };
    all.insert(all.end(), panels.begin(), panels.end());
    std::vector<std::string> words = { textItem("Agenda", 20, 12, 26, 2, look.bandInk),
        textItem(subtitle, 154, 22, 17, 2, look.accent) };
    words.insert(words.end(), more.begin(), more.end());
    return boxes(all) + texts(words);
}

void writePictures(const std::string& path, const Look& look, const std::vector<std::string>& signs)
{
    Description d;
    const int32_t black = 0;
    const int32_t white = colorOf(255, 255, 255);
    const int32_t selected = colorOf(232, 112, 24);
    const int32_t holiday = colorOf(200, 32, 32);
    const int32_t line = colorOf(120, 160, 140);
    // Month and week cells, 78 x 50: the frame and the number show through the mask.
    for (int day = 1; day <= 31; ++day) {
        std::string n = std::to_string(day);
        std::string frame = " (\"Border\" " + rgb(line) + ") (\"BorderWidth\" 2)";
        d.picture("agm" + n + ".bmp", 78, 50, look.panel, frame + texts({ textItem(n, 6, 20, 18, 2, look.ink) }));
        d.picture("agm" + n + "msk.bmp", 78, 50, white,
            " (\"Border\" " + rgb(black) + ") (\"BorderWidth\" 2)" + texts({ textItem(n, 6, 20, 18, 2, black) }));
        // The day page's number.
        d.picture("agd" + n + ".bmp", 150, 84, look.ground, texts({ textItem(n, -1, -1, 64, 2, look.band) }));
        d.picture("agd" + n + "msk.bmp", 150, 84, white, texts({ textItem(n, -1, -1, 64, 2, black) }));
    }
    d.picture("agmsel.bmp", 78, 50, selected, "");
    d.picture("agmhol.bmp", 78, 50, holiday, "");
    for (int w = 0; w < 7; ++w) {
        d.picture("agds" + std::to_string(w + 1) + ".bmp", 180, 28, look.ground,
            texts({ textItem(weekdayNames[w], -1, -1, 17, 2, look.ink) }));
        d.picture("agcalw" + std::to_string(w) + ".bmp", 200, 32, look.accent,
            " (\"Border\" " + rgb(look.band) + ")" + texts({ textItem(weekdayNames[w], -1, -1, 17, 2, look.ink) }));
    }
    const int32_t sky = colorOf(24, 40, 72);
    for (int phase = 0; phase < 4; ++phase) {
        moonPicture(d, std::string("aglua") + agendaPhaseNames[size_t(phase)] + ".bmp", phase, 48, sky);
        moonPicture(d, agendaMoonIconName(phase), phase, iconSize, sky);
    }
    for (size_t s = 0; s < signs.size(); ++s)
        d.picture(agendaSignIconName(s), iconSize, iconSize, look.accent,
            texts({ textItem(signs[s], -1, -1, 8, 2, look.ink) }));
    // Every sign with every phase: the agenda computes the years the clock gives, and in one of
    // them any phase may fall on any sign's first day.
    for (size_t s = 0; s < signs.size(); ++s) {
        for (int phase = 0; phase < 4; ++phase) {
            std::vector<std::string> parts { polygon(sky,
                { 0, iconStep, iconSize, iconStep, iconSize, iconStep + iconSize, 0, iconStep + iconSize }) };
            std::vector<std::string> moon = moonShapes(phase, iconSize, sky, iconStep);
            parts.insert(parts.end(), moon.begin(), moon.end());
            d.picture(agendaSignAndMoonIconName(s, phase), iconSize, iconStep + iconSize, look.accent,
                shapes(parts) + texts({ textItem(signs[s], -1, 3, 8, 2, look.ink) }));
        }
    }
    d.picture("agicomsk.bmp", iconSize, iconStep + iconSize, white,
        shapes({ ellipse(black, 0, 0, iconSize, iconSize), ellipse(black, 0, iconStep, iconSize, iconSize) }));
    // The marks of the month view: the almanac's text, the user's entry.
    d.picture("agmarca_texto.bmp", 10, 10, colorOf(40, 96, 200), "");
    d.picture("agmarca_textomsk.bmp", 10, 10, black, "");
    d.picture("agmarca_compr.bmp", 10, 10, colorOf(32, 152, 64), "");
    d.picture("agmarca_comprmsk.bmp", 10, 10, white, shapes({ ellipse(black, 0, 0, 10, 10) }));
    d.picture("agtabuser.bmp", 592, 2, colorOf(32, 152, 64), "");
    d.picture("agvocesabia.bmp", 200, 24, look.accent, texts({ textItem("Você sabia?", 8, -1, 13, 2, look.ink) }));
    // Buttons.
    for (int m = 0; m < 12; ++m)
        buttonPictures(d, std::string("agbt") + monthButtons[m], monthButtons[m], 42, 22, look, Off::Marked);
    buttonPictures(d, "agbtdia", "Dia", 72, 24, look, Off::Shut);
    buttonPictures(d, "agbtmes", "Mês", 72, 24, look, Off::Shut);
    buttonPictures(d, "agbtsemana", "Semana", 72, 24, look, Off::Shut);
    buttonPictures(d, "agbtcalendario", "Calendário", 92, 24, look, Off::Shut);
    buttonPictures(d, "agbtanterior", "", 32, 24, look, Off::Shut, { inkPolygon({ 20, 5, 20, 19, 9, 12 }) });
    buttonPictures(d, "agbtseguinte", "", 32, 24, look, Off::Shut, { inkPolygon({ 12, 5, 12, 19, 23, 12 }) });
    buttonPictures(d, "agbtdatas", "Datas", 94, 24, look, Off::Marked);
    buttonPictures(d, "agbtlembretes", "Lembretes", 94, 24, look, Off::Marked);
    // Scroll parts of the lists.
    d.picture("agsc_bit.bmp", 14, 14, look.ground, "");
    d.picture("agsc_thumb.bmp", 14, 14, look.band, "");
    d.picture("agsc_up.bmp", 14, 14, look.panel,
        " (\"Border\" " + rgb(look.band) + ")" + shapes({ polygon(look.band, { 3, 10, 11, 10, 7, 4 }) }));
    d.picture("agsc_down.bmp", 14, 14, look.panel,
        " (\"Border\" " + rgb(look.band) + ")" + shapes({ polygon(look.band, { 3, 4, 11, 4, 7, 10 }) }));
    // The bar over the menu bar while the agenda runs alone: the title and, under it, the note.
    // Why these rows: the title's line (22 points) is 34 pixels high with its descent, so from row
    // 2 it ends at row 36, where the note's line (12 points, 18 high) begins and ends at 54,
    // within the bar's 56.
    d.picture("agsozinha.bmp", 576, 56, look.band,
        texts({ textItem("Agenda do Velarim 98", 16, 2, 22, 2, look.bandInk),
            textItem("Para ver o almanaque, siga um link com o CD-ROM no drive.", 18, 36, 12, 0, look.bandInk) }));
    // The views' backgrounds. The weekdays in three letters (Saturday's accented letter is two
    // bytes of UTF-8), Sunday in the holidays' red.
    auto weekdayShort = [](int w) { return std::string(weekdayNames[w]).substr(0, w == 6 ? 4 : 3); };
    std::vector<std::string> weekdayHeads;
    for (int w = 0; w < 7; ++w)
        weekdayHeads.push_back(textItem(weekdayShort(w), 44 + w * 80, 134, 13, 2, w == 0 ? holiday : look.ink));
    // The week page's rows (AGSForm.frm): a cell at x 24 every 48 pixels from y 124. Each row's
    // weekday is written in the ground inside its cell, above the number: the cells' masks let
    // the ground show there, whatever the cell's picture.
    std::vector<std::string> weekRowNames;
    for (int w = 0; w < 7; ++w)
        weekRowNames.push_back(textItem(weekdayShort(w), 32, 124 + 48 * w + 4, 12, 2, w == 0 ? holiday : look.ink));
    d.picture("agmes.bmp", 640, 480, look.ground,
        viewBackground(look, "Mês", { { 40, 130, 560, 20, look.panel }, { 40, 152, 560, 312, colorOf(236, 246, 240) } },
            weekdayHeads));
    d.picture("agsemana.bmp", 640, 480, look.ground,
        viewBackground(look, "Semana", { { 20, 124, 600, 344, colorOf(236, 246, 240) } }, weekRowNames));
    d.picture("agdia.bmp", 640, 480, look.ground,
        viewBackground(look, "Dia", { { 16, 124, 208, 344, look.panel }, { 236, 124, 388, 344, look.panel } },
            { textItem("Compromissos", 244, 126, 13, 2, look.ink), textItem("Lembretes", 244, 372, 13, 2, look.ink) }));
    d.picture("agcalendario.bmp", 320, 220, look.panel,
        " (\"Border\" " + rgb(look.accent) + ")" + boxes({ { 0, 0, 320, 32, look.band } })
            + texts({ textItem("Calendário", 12, 6, 17, 2, look.bandInk),
                textItem("Digite uma data (dd/mm/aaaa)", -1, 44, 13, 0, look.ink),
                textItem("e tecle Enter para ver o dia da semana.", -1, 62, 13, 0, look.ink) }));
    d.text += ")\n";
    writeDiskFile(path, d.text);
}

} // namespace

bool agendaSearchDays(const std::string& dataFolder, std::vector<AgendaSearchDay>& days, std::string& error)
{
    std::string path = dataFolder + "/agenda.tbl";
    // A disk without an agenda has no days to find.
    if (!platform::File::exists(path))
        return true;
    try {
        qelValue source = readNotationFile(path, error);
        if (!error.empty())
            return false;
        std::optional<AgendaRules> rules = agendaRulesOf(source, error);
        if (!rules)
            throw Failure { path + ": " + error };
        std::optional<AgendaYearContent> content = agendaYearContent(*rules, rules->year);
        if (!content)
            throw Failure { path + ": no content for the year " + std::to_string(rules->year) };
        qelValue facts = field(source, "VoceSabia");
        for (size_t n = 0; n < content->days.size(); ++n) {
            const AgendaDayContent& day = content->days[n];
            days.push_back({ searchid::packedId(searchid::agendaSection, int32_t(n)), day.label, day.text, day.moonText,
                factOf(facts, day) });
        }
    } catch (const Failure& failure) {
        error = failure.message;
        return false;
    }
    return true;
}

bool buildAgenda(const std::string& sourcePath, const std::string& stylePath, const std::string& mediaFolder,
    const std::string& picturesPath, std::string& error)
{
    try {
        qelValue source = readNotationFile(sourcePath, error);
        if (!error.empty())
            return false;
        qelValue style = readNotationFile(stylePath, error);
        if (!error.empty())
            return false;
        qelValue agendaLook = field(field(style, "Looks"), "agenda");
        if (agendaLook.type() != QEL_TABLE_TYPE)
            throw Failure { stylePath + ": no look \"agenda\"" };
        auto color = [&](const char* key) { return intOf(field(agendaLook, key), std::string("the look's ") + key); };
        Look look { color("Band"), color("BandInk"), color("Accent"), color("Ground"), color("Panel"), color("Ink"),
            intOf(field(field(style, "Button"), "DisabledInk"), "the buttons' DisabledInk") };

        std::optional<AgendaRules> rules = agendaRulesOf(source, error);
        if (!rules)
            throw Failure { sourcePath + ": " + error };
        std::optional<AgendaYearContent> content = agendaYearContent(*rules, rules->year);
        if (!content)
            throw Failure { sourcePath + ": no content for the year " + std::to_string(rules->year) };

        qelValue facts = field(source, "VoceSabia");
        std::vector<qelValue> records;
        for (int32_t n = 0; n < agendaRecordCount; ++n) {
            std::string factText = n < int32_t(content->days.size()) ? factOf(facts, content->days[size_t(n)]) : "";
            records.push_back(agendaContentRecord(*content, n, factText));
        }
        std::string archivePath = mediaFolder + "/Agenda.dat";
        if (!writeArchiveFile(archivePath, records, error))
            throw Failure { error };

        int32_t year = rules->year;
        std::string holidayText = "; The agenda's holidays of " + std::to_string(year) + ", days of the year.\n(list";
        for (int32_t n : content->holidays)
            holidayText += " " + std::to_string(n);
        writeDiskFile(mediaFolder + "/agferiad.tbl", holidayText + ")\n");
        std::string signText = "; The agenda's icons of " + std::to_string(year)
            + " by day of the year: the moon's phases and the signs' first days.\n(table (\"" + agendarecord::iconMaskKey
            + "\" (reference \"agicomsk.bmp\")) (\"" + agendarecord::iconXKey + "\" 58) (\"" + agendarecord::iconYKey
            + "\" 14)";
        for (const auto& [n, icon] : content->icons)
            signText += "\n  (\"" + agendaDayKey(n) + "\" (reference \"" + icon + "\"))";
        writeDiskFile(mediaFolder + "/agsignos.tbl", signText + ")\n");
        writeDiskFile(mediaFolder + "/" + agendaRulesFileName, rulesNotation(*rules));
        std::vector<std::string> signAbbrevs;
        for (const AgendaSign& sign : rules->signs)
            signAbbrevs.push_back(qelToUtf8(sign.abbreviation));
        writePictures(picturesPath, look, signAbbrevs);
    } catch (const Failure& failure) {
        error = failure.message;
        return false;
    }
    return true;
}
