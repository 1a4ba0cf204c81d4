// Typing and pasting into a one-line text field (the word search's "Palavras a procurar": 340 x 26
// pixels, Arial 16) over the headless window, at three lengths of the text it holds. The cost of
// an edit must not grow with the text: a character typed at the end of 20,000 or 80,000
// characters costs what one typed at the end of 5,000 does, and a paste costs the same per
// character at every length. The goal lines give each length's cost per character over that at
// 5,000, where linear time is 1.

#include "framework/display/AppWindow.h"
#include "framework/display/DisplayMakers.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/WindowObject.h"
#include "framework/runtime/AppEnvironment.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/List.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextNotation.h"
#include "framework/ui/FormLayer.h"
#include "framework/ui/FormObject.h"
#include "framework/ui/TextField.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"

#include "bench/GoalLine.h"
#include "bench/RatioReporter.h"
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace {

// Characters typed per iteration at the end of the text.
constexpr int32_t typedPerIteration = 256;
constexpr int32_t CTRL_V = 22;

// The program's drawing set-up over a headless window: the main port, the form layer and the
// platform's fonts.
struct Screen {
    Screen()
    {
        platform::HeadlessBackend::Options options;
        options.exitWhenStuck = false;
        backend = new platform::HeadlessBackend(options);
        backend->setScript(std::get<platform::Script>(platform::Script::parse("wait 86400000\n")));
        system = std::make_unique<platform::WindowSystem>(std::unique_ptr<platform::Backend>(backend));
        qelSetWindowSystem(system.get());
        qelInstallWindowObjectMaker();
        qelInstallDisplayMakers();
        qelInstallFormLayer();
        environment = new qelAppEnvironment(qelNil);
        environment->makeCurrent();
        environment->mainWindow = qelCreateMainWindow();
        qelSetMainPort(environment->mainWindow);
        qelFlushEvents(QEL_ALL_EVENTS);
    }
    platform::HeadlessBackend* backend = nullptr;
    std::unique_ptr<platform::WindowSystem> system;
    qelAppEnvironment* environment = nullptr;
};

Screen& screen()
{
    static Screen s;
    return s;
}

// The word search's field, alone on the active form and focused.
TextField* focusedField()
{
    static TextField* field = [] {
        screen();
        auto* made = new TextField(qelDecodeText(qelStringValue(R"((table ("Name" "What2Find")
            ("Hot Spot" (rect 16 60 340 26)) ("Font" (font "Arial" 16 0)) ("Border" true)))")));
        qelValue value = qelControlValue(made);
        auto* form = new qelFormObject(qelNil);
        form->controls = qelListOf({ value });
        qelSetActiveForm(qelFormValue(form));
        made->draw();
        form->setActiveControl(value, 1);
        return made;
    }();
    return field;
}

// Words of the almanac's kind, repeated up to `length` characters.
std::string wordsOf(int32_t length)
{
    static const std::string words = "capital popula\xE7\xE3o rio montanha hist\xF3ria ";
    std::string text;
    while (int32_t(text.size()) < length)
        text += words;
    text.resize(size_t(length));
    return text;
}

void TypeAtEnd(benchmark::State& state)
{
    TextField* field = focusedField();
    qelValue start = qelStringValue(wordsOf(int32_t(state.range(0))).c_str());
    const std::string typed = wordsOf(typedPerIteration);
    for (auto _ : state) {
        state.PauseTiming();
        field->perform(qelValue("SetText"), start);
        field->setSelection(field->textLength, -1);
        state.ResumeTiming();
        for (char c : typed)
            field->key(uint8_t(c), 0);
    }
    if (field->textLength != state.range(0) + typedPerIteration)
        state.SkipWithError("the field did not take every character typed");
    state.SetItemsProcessed(int64_t(state.iterations()) * typedPerIteration);
}

void PasteIntoEmpty(benchmark::State& state)
{
    TextField* field = focusedField();
    screen().backend->setClipboard(wordsOf(int32_t(state.range(0))));
    qelValue empty = qelEmptyString();
    for (auto _ : state) {
        state.PauseTiming();
        field->perform(qelValue("SetText"), empty);
        state.ResumeTiming();
        field->key(CTRL_V, 0);
    }
    if (field->textLength != state.range(0))
        state.SkipWithError("the field did not take the text pasted");
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

BENCHMARK(TypeAtEnd)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(PasteIntoEmpty)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

// The cost per character at LENGTH over that at 5,000 (when both ran): typing's iterations type
// the same number of characters at every length, a paste's as many as the length.
void printLinearGoal(const bench::Times& times, const std::string& name, bool perLength, int32_t length, const char* what)
{
    std::optional<double> ratio = bench::timeRatio(times, name + "/" + std::to_string(length), name + "/5000");
    if (ratio)
        bench::printRatioGoal(what, perLength ? *ratio * 5000.0 / length : *ratio, 1.2);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Values held for the whole run keep the pooled allocator's chunks, as the program does.
    qelValue resident = qelStringValue("resident");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bench::Times& t = reporter.times;
    printLinearGoal(t, "TypeAtEnd", false, 20000, "field typing per char, at 20k / at 5k");
    printLinearGoal(t, "TypeAtEnd", false, 80000, "field typing per char, at 80k / at 5k");
    printLinearGoal(t, "PasteIntoEmpty", true, 20000, "field paste per char, 20k / 5k");
    printLinearGoal(t, "PasteIntoEmpty", true, 80000, "field paste per char, 80k / 5k");
    benchmark::Shutdown();
    return 0;
}
