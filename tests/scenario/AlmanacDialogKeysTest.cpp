// The keys of the almanac's dialogs, run headless on the almanac's disk: in every dialog the program
// opens, Enter does what a click on its OK (default) button does and Escape what a click on its
// Cancel button does, as the README says ("in dialogs ... Enter answers OK and Escape cancels").
// Each journey visits several dialogs and is played twice, once answering each dialog by its key
// and once by a click on the button; the screen after each answer and the user's files at the
// end must be the same both ways. The dialogs that have neither button (the lists' dialogs, the
// entries' menu, the caption box, the pop-up menus) end on Escape as before; Enter there goes to
// their list.

#include "Scenario.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace almanacDialogKeysTest {

namespace fs = scenario::fs;

namespace {

// One dialog answered: the lines that open it (and change something in it), then the answer by
// its key and by a click on the button.
struct Answer {
    const char* dialog;
    const char* open;
    const char* byKey;
    const char* byClick;
};

// Dialogs visited one after the other from the start; after each answer the pointer goes to the
// rest point (where nothing on the screens of the journey reacts to it) and the screen is shot.
// The journey ends with the quit's question answered the same way.
struct Journey {
    const char* name;
    int restX;
    int restY;
    std::vector<Answer> answers;
};

const std::vector<Journey> journeys = {
    { "menus", 320, 400, {
        { "Prefer\xEAncias, Enter and OK",
            "click 412 452\nwait 300\nclick 440 388\nwait 300\nclick 200 162\nwait 100", "key Enter",
            "click 240 344" },
        { "Prefer\xEAncias, Tab and Enter, and OK",
            "click 412 452\nwait 300\nclick 440 388\nwait 300\nclick 200 222\nwait 100", "key Tab\nkey Enter",
            "click 240 344" },
        { "Prefer\xEAncias, Escape and Cancelar",
            "click 412 452\nwait 300\nclick 440 388\nwait 300\nclick 200 192\nclick 284 292\nwait 100",
            "key Escape", "click 400 344" },
        { "Prefer\xEAncias again, as kept", "click 412 452\nwait 300\nclick 440 388\nwait 300", "key Escape",
            "click 400 344" },
        { "Sobre o Velarim, Enter and OK", "click 412 452\nwait 300\nclick 440 364\nwait 300", "key Enter",
            "click 320 343" },
        { "Hist\xF3rico, Escape and Fechar", "click 288 452\nwait 300", "key Escape", "click 320 357" },
        { "Busca, Enter and Procurar", "click 100 452\nwait 300\nclick 200 78\ntext \"brasil\"", "key Enter",
            "click 500 76" },
        { "Busca, Escape and Fechar", "", "key Escape", "click 500 440" },
        { "Sair, Escape and N\xE3o", "click 535 452\nwait 300", "key Escape", "click 390 316" },
        { "the window closed, Escape and N\xE3o", "close\nwait 100", "key Escape", "click 390 316" },
        { "the window closed, Enter and Sim", "close\nwait 100", "key Enter", "click 250 316" },
    } },
    { "banco de dados", 320, 470, {
        // "Países", "Nova Pesquisa", the continent's field with "América do Sul" as its criterion.
        { "Nova pesquisa, Enter and Abrir",
            "click 116 224\nwait 1500\nclick 180 175\nwait 500\nclick 386 365\nwait 500\ndblclick 140 192\n"
            "wait 600\nclick 490 180\nwait 600\ndblclick 490 249\nwait 600",
            "key Enter\nwait 1500", "click 114 420\nwait 1500" },
        { "Nova pesquisa, Escape and Cancelar",
            "click 596 28\nwait 1500\nclick 180 175\nwait 500\nclick 386 365\nwait 500\ndblclick 140 192\nwait 600",
            "key Escape\nwait 1000", "click 520 420\nwait 1000" },
        // Saved as "Minha Pesquisa", then saved again under that name: the question.
        { "Substituir a pesquisa, Enter and N\xE3o",
            "click 180 175\nwait 500\nclick 386 365\nwait 500\ndblclick 140 192\nwait 600\nclick 250 420\n"
            "answer 1\nwait 300\nclick 250 420\nwait 500",
            "key Enter", "click 400 308" },
        { "Substituir a pesquisa, Escape and N\xE3o", "click 250 420\nwait 500", "key Escape", "click 400 308" },
        { "Nova pesquisa, the criteria kept by Enter, then Escape and Cancelar",
            "click 490 180\nwait 600\nclick 490 266\nwait 300\nkey Enter\nwait 300", "key Escape\nwait 1000",
            "click 520 420\nwait 1000" },
        // The saved search is the first, chosen.
        { "Pesquisas salvas, Enter and Abrir", "click 180 175\nwait 500", "key Enter\nwait 1500",
            "click 122 365\nwait 1500" },
        // "Bloco econômico": "Mercosul" in the chooser.
        { "Escolha o bloco econ\xF4mico, Enter and OK",
            "click 596 28\nwait 1500\nclick 460 305\nwait 500\nclick 386 365\nwait 800\nclick 320 252\nwait 100",
            "key Enter\nwait 800", "click 253 359\nwait 800" },
        // The population's field added; the search's name has the keys (the fields' list would
        // take Enter to add its field again).
        { "Nova pesquisa of the bloc, Enter and Abrir", "dblclick 140 294\nwait 600\nclick 350 110\nwait 100",
            "key Enter\nwait 1500",
            "click 114 420\nwait 1500" },
        { "Escolha o bloco econ\xF4mico, Escape and Cancelar",
            "click 596 28\nwait 1500\nclick 460 305\nwait 500\nclick 386 365\nwait 800\nclick 320 284\nwait 100",
            "key Escape\nwait 800", "click 385 359\nwait 800" },
        // "Região": the region's chooser.
        { "Escolha a regi\xE3o, Escape and Cancelar",
            "click 180 305\nwait 500\nclick 386 365\nwait 800", "key Escape\nwait 800", "click 385 359\nwait 800" },
        { "Escolha a regi\xE3o, Enter and OK", "click 180 305\nwait 500\nclick 386 365\nwait 800",
            "key Enter\nwait 800", "click 253 359\nwait 800" },
        { "the window closed, Enter and Sim", "close\nwait 100", "key Enter", "click 250 316" },
    } },
    // The word search's entries for "tarsila", saved as a tour.
    { "roteiros", 320, 400, {
        { "Meus roteiros, Enter and OK",
            "click 100 452\nwait 300\nclick 200 73\ntext \"tarsila\"\nkey Enter\nwait 100\nclick 500 247\nwait 100\n"
            "click 280 420\nwait 100\nclick 500 197\nwait 300",
            "key Enter", "click 496 349" },
        { "Meus roteiros, Escape and Cancelar", "click 500 197\nwait 300", "key Escape", "click 496 381" },
        // A name another tour has: the dialog stays and says so.
        { "Novo roteiro, a name taken, Enter and OK",
            "click 500 197\nwait 300\nclick 166 349\nwait 300\ntext \"Meu Roteiro\"", "key Enter", "click 260 287" },
        { "Novo roteiro, Escape and Cancelar", "", "key Escape", "click 392 287" },
        { "Novo roteiro, Enter and OK", "click 166 349\nwait 300\ntext \"Viagem\"", "key Enter", "click 260 287" },
        { "Meus roteiros with the new tour, Enter and OK", "", "key Enter", "click 496 349" },
        { "Busca, Escape and Fechar", "", "key Escape", "click 500 440" },
        { "the window closed, Enter and Sim", "close\nwait 100", "key Enter", "click 250 316" },
    } },
    { "registro e consulta", 250, 20, {
        // The internet menu's registration form, its fields filled in ("Salvar" comes on at the
        // next tick).
        { "Registro Eletr\xF4nico, Enter and Salvar",
            "click 350 452\nwait 300\nclick 400 361\nwait 800\nclick 150 114\ntext \"Maria da Silva\"\n"
            "click 150 142\ntext \"12/05/1970\"\nclick 150 198\ntext \"Rua das Flores, 100\"\nclick 150 226\n"
            "text \"Belo Horizonte\"\nclick 150 254\ntext \"30130-000\"\nclick 450 114\ntext \"Compaq\"\n"
            "click 450 170\ntext \"200\"\nclick 450 198\ntext \"95\"\nclick 150 282\ntext \"(031) 555-1234\"\nwait 600",
            "key Enter\nanswer 1\nwait 300", "click 384 428\nanswer 1\nwait 300" },
        { "Registro Eletr\xF4nico, Escape and Fechar", "", "key Escape", "click 536 428" },
        { "Curiosidades, Escape and Fechar", "click 320 330\nwait 1500\nclick 185 188\nwait 300", "key Escape",
            "click 524 416\nwait 300" },
        { "Calend\xE1rio, Escape and Fechar",
            "click 596 28\nwait 1500\nclick 116 330\nwait 1500\nclick 572 104\nwait 500", "key Escape",
            "click 320 311" },
        { "Continentes, Escape and Fechar",
            "click 596 28\nwait 1500\nclick 524 118\nwait 1500\nclick 300 460\nwait 500\nmove 380 344\nwait 800",
            "key Escape\nwait 300", "click 258 334\nwait 300" },
        { "M\xED" "dias, Escape and Fechar",
            "click 596 28\nwait 1500\nclick 320 118\nwait 2000\nclick 175 118\nwait 500", "key Escape\nwait 500",
            "click 524 389\nwait 500" },
        { "the window closed, Enter and Sim", "close\nwait 100", "key Enter", "click 250 316" },
    } },
    { "jogo", 320, 20, {
        { "Regras do jogo, Enter and OK", "click 524 330\nwait 1500\nclick 560 446\nwait 1500", "key Enter",
            "click 320 382" },
        { "Placar, Enter and Fechar", "click 560 446\nwait 1500\nclick 340 446\nwait 500", "key Enter",
            "click 410 306" },
        { "Placar, Escape and Fechar", "click 340 446\nwait 500", "key Escape", "click 410 306" },
        { "N\xEDvel, Escape and Cancelar", "click 120 196\nwait 500\nclick 330 281\nwait 100", "key Escape",
            "click 510 311" },
        { "N\xEDvel, Enter and OK", "click 120 196\nwait 500\nclick 330 281\nwait 100", "key Enter",
            "click 510 261" },
        { "Pergunta, Enter and Continuar", "click 116 214\nwait 300", "key Enter", "click 250 356" },
        // Through the screens to the fifth, from which the game can be kept.
        { "Sair do jogo, Enter and Sim",
            "click 120 246\nwait 500\nclick 510 261\nwait 500\nclick 116 214\nclick 250 356\nwait 500\n"
            "click 560 446\nwait 1500\nclick 120 196\nwait 500\nclick 510 261\nwait 500\nclick 116 214\n"
            "click 250 356\nwait 500\nclick 560 446\nwait 1500\nclick 120 196\nwait 500\nclick 510 261\n"
            "wait 500\nclick 116 214\nclick 250 356\nwait 500\nclick 560 446\nwait 1500\nclick 210 446\nwait 500",
            "key Enter", "click 230 316" },
        { "Come\xE7" "ar o jogo, Escape and Cancelar", "click 524 330\nwait 1500\nclick 560 446\nwait 1500",
            "key Escape", "click 420 333" },
        // The code the game was kept under, typed: the game goes on at the fifth screen.
        { "Come\xE7" "ar o jogo, Enter and OK",
            "click 560 446\nwait 1500\nclick 420 175\nwait 100\nclick 330 231\ntext \"AOFV\"\nwait 100", "key Enter",
            "click 220 333" },
        { "Sair do jogo, Escape and N\xE3o", "click 210 446\nwait 500", "key Escape", "click 410 316" },
        { "the window closed, Enter and Sim", "close\nwait 100", "key Enter", "click 250 316" },
    } },
};

// The journey's script, each dialog answered by its key or by a click.
std::string script(const Journey& journey, bool byKey)
{
    std::string text = "wait 1500\n";
    int shot = 0;
    for (const Answer& answer : journey.answers) {
        if (*answer.open)
            text += std::string(answer.open) + "\n";
        text += std::string(byKey ? answer.byKey : answer.byClick) + "\n";
        text += "move " + std::to_string(journey.restX) + " " + std::to_string(journey.restY) + "\nwait 600\n";
        text += "shot answer" + std::to_string(shot++) + "\n";
    }
    return text;
}

// The user's files a run left, by name (the running copy's lock aside).
std::map<std::string, std::string> userFiles(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name == "velarim-running.lock")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// Where the two pictures first differ, or "" when they are the same.
std::string firstDifference(const scenario::Run& keys, const scenario::Run& clicks, const std::string& shot)
{
    auto a = keys.shot(shot);
    auto b = clicks.shot(shot);
    if (!a || !b)
        return std::string("no screenshot ") + (a ? "after the click" : "after the key");
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if ((a->pixel(x, y) & 0xFFFFFF) != (b->pixel(x, y) & 0xFFFFFF))
                return "first at " + std::to_string(x) + ", " + std::to_string(y);
    return "";
}

// A folder of its own for the scripts of one test run.
struct ScriptFolder {
    ScriptFolder()
        : path(fs::temp_directory_path() / ("velarim-teclas-" + std::to_string(std::random_device {}())))
    {
        fs::create_directories(path);
    }
    ~ScriptFolder() { fs::remove_all(path); }
    fs::path path;
};

} // namespace

TEST(AlmanacDialogKeys, EnterAndEscapeDoWhatOkAndCancelDo)
{
    ScriptFolder scripts;
    for (const Journey& journey : journeys) {
        SCOPED_TRACE(journey.name);
        fs::path keyScript = scripts.path / (std::string(journey.name) + "-teclas.script");
        fs::path clickScript = scripts.path / (std::string(journey.name) + "-cliques.script");
        std::ofstream(keyScript) << script(journey, true);
        std::ofstream(clickScript) << script(journey, false);
        scenario::Run keys(keyScript.string(), "disk");
        scenario::Run clicks(clickScript.string(), "disk");
        EXPECT_TRUE(clicks.exitedNormally());
        EXPECT_TRUE(keys.exitedNormally());
        for (size_t i = 0; i + 1 < journey.answers.size(); ++i) {
            std::string difference = firstDifference(keys, clicks, "answer" + std::to_string(i));
            EXPECT_EQ(difference, "") << journey.answers[i].dialog;
            // Once one answer went another way, the rest of the journey follows it.
            if (!difference.empty())
                break;
        }
        EXPECT_EQ(userFiles(keys.shots() / "user"), userFiles(clicks.shots() / "user"));
        // Set to a folder, the runs' screenshots are kept there for a look.
        if (const char* keep = std::getenv("VELARIM_KEEP_SHOTS")) {
            for (const auto& [run, way] : { std::pair { &keys, "teclas" }, std::pair { &clicks, "cliques" } })
                fs::copy(run->shots(), fs::path(keep) / (std::string(journey.name) + "-" + way),
                    fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        }
    }
}

} // namespace almanacDialogKeysTest
