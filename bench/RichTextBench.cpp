// Rich text: parse and layout of a 60 KB entry and of a 1 MB text at 400 pixels width (a
// scrolling text view: one page as tall as the text), against Pango laying out the same plain
// text with the same font (Liberation Sans, which "Arial" maps to, 12 pixels at 96 dots per inch)
// and width, with word wrapping. Pango also shapes and handles bidirectional text, so it does
// more work per character; our layout must still be no slower. Prints the time ratios as goal lines.
//
// The texts are generated (RichTextSample.h).

#include "framework/display/Font.h"
#include "framework/display/Region.h"
#include "framework/richtext/PlainText.h"
#include "framework/richtext/RtfParser.h"
#include "framework/richtext/TextLayout.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextEncoding.h"

#include "bench/GoalLine.h"
#include "bench/RatioReporter.h"
#include "bench/RichTextSample.h"
#include "bench/Usage.h"
#include <benchmark/benchmark.h>
#include <pango/pangoft2.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace {

// One generated sample per size: its RTF source, the result of parsing it once, and its plain text
// in UTF-8, which is what Pango receives.
struct Text {
    std::string rtf;
    qelValue parsed;
    std::string plainUtf8;
};

qelValue parseRequest(const std::string& rtf)
{
    // The buffer length is cast to int32_t, so the sample must stay below 2 GB.
    qelValue request = qelTable(4, 100, 75);
    qelPut(request, qelValue("Type"), qelValue("RTF"));
    qelPut(request, qelValue("Buffer"), qelStringValueN(rtf.data(), int32_t(rtf.size())));
    qelPut(request, qelValue("Font"), qelFontValue(qelValue("Arial"), 9, 0));
    return request;
}

qelValue layoutRequest(const qelValue& parsed)
{
    // Built once on first call and shared by every later layout request, so building it is not
    // timed again.
    static qelValue images = [] {
        qelValue t = qelTable(4, 100, 75);
        qelPut(t, qelValue("foto.bmp"), qelListOf({ qelNil, qelValue(120), qelValue(90) }));
        return t;
    }();
    qelValue request = qelTable(8, 100, 75);
    // The layout request reuses the parse result's TextRuns and ListFonts, so a layout benchmark
    // needs a parsed text first.
    qelPut(request, qelValue("TextRuns"), qelGet(parsed, qelValue("TextRuns")));
    qelPut(request, qelValue("ListFonts"), qelGet(parsed, qelValue("ListFonts")));
    qelPut(request, qelValue("Images"), images);
    return request;
}

const qelValue& textArea()
{
    // A 400-pixel-wide area built once; the same rectangle is passed to every layout call.
    static qelValue area = qelRectValue(0, 0, 400, 0x7FFFFFF);
    return area;
}

Text& text(size_t size)
{
    // Cached per size, so sampling and parsing happen on the first call only and stay outside
    // every timed loop.
    static std::map<size_t, Text> texts;
    Text& t = texts[size];
    if (t.rtf.empty()) {
        t.rtf = richTextSample(size);
        t.parsed = qelParseRTF(parseRequest(t.rtf));
        t.plainUtf8 = qelToUtf8(qelCString(qelPlainTextOfRuns(qelGet(t.parsed, qelValue("TextRuns")))));
    }
    return t;
}

int32_t lineCount(const qelValue& laidOut)
{
    // Lines are counted as changes of y (element 1 of each run) in the first page's first element,
    // e.g. ys 0, 0, 14, 14, 28 give 3.
    qelValue runs = qelGet(qelGet(qelGet(laidOut, qelValue("Pages")), 0), 0);
    int32_t lines = 0, lastY = -1;
    for (int32_t i = 0; i < qelCount(runs); ++i) {
        int32_t y = qelIntValue(qelGet(qelGet(runs, i), 1));
        lines += y != lastY;
        lastY = y;
    }
    return lines;
}

void RtfParse(benchmark::State& state)
{
    Text& t = text(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(qelParseRTF(parseRequest(t.rtf)));
    // Throughput is iterations times source size, e.g. 100 iterations of the 60 KB entry count
    // 6,144,000 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.rtf.size()));
}

void RtfLayout(benchmark::State& state)
{
    Text& t = text(size_t(state.range(0)));
    // The request is built before the loop, so only qelLayoutText is timed; result keeps the last
    // layout for the line counter.
    qelValue request = layoutRequest(t.parsed);
    qelValue result;
    for (auto _ : state)
        result = qelLayoutText(request, textArea());
    state.counters["lines"] = lineCount(result);
}

void RtfParseLayout(benchmark::State& state)
{
    Text& t = text(size_t(state.range(0)));
    // Parsing, request building and layout are all inside the loop; this is the time main compares
    // with Pango's.
    for (auto _ : state)
        benchmark::DoNotOptimize(qelLayoutText(layoutRequest(qelParseRTF(parseRequest(t.rtf))), textArea()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.rtf.size()));
}

void PangoWrap(benchmark::State& state)
{
    Text& t = text(size_t(state.range(0)));
    // Font map, context and font description are made once, outside the timed loop, and released
    // after it in reverse order.
    PangoFontMap* map = pango_ft2_font_map_new();
    pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(map), 96, 96);
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans");
    pango_font_description_set_absolute_size(font, 12 * PANGO_SCALE);
    int lines = 0;
    for (auto _ : state) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_width(layout, 400 * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_text(layout, t.plainUtf8.data(), int(t.plainUtf8.size()));
        // Asking for the line count makes Pango lay the text out, so the wrap is inside the timed
        // loop.
        lines = pango_layout_get_line_count(layout);
        g_object_unref(layout);
    }
    state.counters["lines"] = lines;
    pango_font_description_free(font);
    g_object_unref(context);
    g_object_unref(map);
}

// Sizes in bytes, 61,440 and 1,048,576; main divides by 1024 to label them 60 and 1024 KB.
constexpr int64_t entrySize = 60 * 1024;
constexpr int64_t largeSize = 1024 * 1024;

// Each benchmark runs at both sizes, giving names such as "RtfParseLayout/61440" that main looks
// up in the reporter.
BENCHMARK(RtfParse)->Arg(entrySize)->Arg(largeSize)->Unit(benchmark::kMillisecond);
BENCHMARK(RtfLayout)->Arg(entrySize)->Arg(largeSize)->Unit(benchmark::kMillisecond);
BENCHMARK(RtfParseLayout)->Arg(entrySize)->Arg(largeSize)->Unit(benchmark::kMillisecond);
BENCHMARK(PangoWrap)->Arg(entrySize)->Arg(largeSize)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (std::optional<int> status = bench::refuseWordsLeft(argc, argv))
        return *status;
    // Values held for the whole run keep the pooled allocator's chunks, as the program does.
    qelValue resident = qelStringValue("resident");
    // The reporter collects each benchmark's time keyed by its name.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int64_t size : { entrySize, largeSize }) {
        std::string arg = std::to_string(size);
        std::string what = std::to_string(size / 1024) + " KB parse + layout, ours / pango wrap";
        // A goal of 1 means our parse plus layout must take no longer than Pango's wrap of the
        // same size.
        bench::printRatioGoal(reporter.times, "RtfParseLayout/" + arg, "PangoWrap/" + arg, what, 1);
    }
    // Checked with count first because a benchmark filter can leave this run out, and operator[]
    // would otherwise insert an empty entry.
    if (reporter.times.count("RtfParseLayout/" + std::to_string(entrySize)))
        bench::printTimeGoal(
            "60 KB entry parsed and laid out", reporter.times["RtfParseLayout/" + std::to_string(entrySize)], 16);
    benchmark::Shutdown();
    return 0;
}
