// Every infographic of the media library run headless on the almanac's disk: chosen in
// "Infográficos" it opens its page, whose picture is the one the disk holds; "Imprimir" prints it
// on one page of a PDF; and the word search, kept to the media, finds it by a word of its title
// and opens it again.

#include "Scenario.h"

#include "platform/gfx/Dib.h"
#include "platform/sys/ProcessId.h"
#include "tests/support/DiskPicture.h"

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

struct Infographic {
    const char* page;
    const char* word; // a word of its title
    int row = 0;      // where the search, kept to the media, lists the page among what it finds
};

// In the order "Infográficos" lists them: by title as Portuguese sorts them (a blank before every
// letter: "A Usina" before "As Camadas", "O Telefone" before "Os Eclipses"; accents and case only
// then). The words are UTF-8, as the script is.
const Infographic infographics[] = {
    { "in0011", "bacia" }, { "in0027", "c\xC3\xA9lula" }, { "in0036", "chagas" }, { "in0022", "fotoss\xC3\xADntese" },
    { "in034", "internet" }, { "in0032", "vapor" }, { "in013", "et\xC3\xA1ria" }, { "in0031", "gutenberg" },
    { "in029", "itaipu" }, { "in0009", "camadas" }, { "in0019", "esta\xC3\xA7\xC3\xB5" "es" }, { "in014", "fases" },
    { "in0012", "paisagens" }, { "in0035", "voa" }, { "in0030", "panam\xC3\xA1" }, { "in0007", "ciclo", 1 } /* after the animation "Ciclo da água" */,
    { "in0020", "carbono" }, { "in0021", "nitrog\xC3\xAAnio" }, { "in0023", "cora\xC3\xA7\xC3\xA3o" },
    { "in0005", "humano" }, { "in028", "dna" }, { "in0026", "esqueleto" }, { "in0025", "olho" }, { "in024", "ouvido" },
    { "in0002", "solar" }, { "in0033", "telefone" }, { "in015", "eclipses" }, { "in0016", "fusos" },
    { "in010", "vulc\xC3\xB5" "es" }, { "mbrelev", "relevo" },
};

// The page between its title band and its foot band.
constexpr scenario::Area pageArea { 0, 60, 640, 352 };

// The script: the item chosen with the keys in "Infográficos" (the media home's hot spot), the
// page printed (the print set-up's OK), then the word searched from the page's menu bar in the
// media only ("Avançado", the "Mídias" box) and the page's row opened.
std::string scriptFor(size_t item, const Infographic& info)
{
    std::string script = "wait 1500\nclick 320 118\nwait 1500\nclick 465 383\nwait 800\nkey Home\n";
    for (size_t i = 0; i < item; ++i)
        script += "key Down\n";
    script += "key Enter\nwait 1500\nshot pagina\nclick 440 452\nwait 500\nkey Enter\nanswer 1\nwait 500\n"
              "click 436 28\nwait 300\nclick 200 73\ntext \"";
    script += info.word;
    script += "\"\nkey Enter\nwait 100\nclick 500 247\nwait 100\nclick 272 371\nwait 100\nclick 150 "
        + std::to_string(110 + 19 * info.row) + "\nclick 500 117\nwait 1500\nshot achada\nclose\nwait 100\nkey Enter\n";
    return script;
}

// The share of the area's pixels where the screenshot shows the disk's picture of the page (its
// hot spots' marks, drawn over it, make the rest).
double sameAsPicture(const scenario::Run& run, const std::string& shot, const std::string& page)
{
    std::optional<platform::gfx::Surface> screen = run.shot(shot);
    std::optional<platform::gfx::Dib> stored = qel::test::diskPicture(page + ".bmp");
    if (!screen || !stored)
        return 0.0;
    const platform::gfx::Dib& picture = *stored;
    int same = 0;
    for (int y = pageArea.y; y < pageArea.y + pageArea.h; ++y)
        for (int x = pageArea.x; x < pageArea.x + pageArea.w; ++x)
            same += (screen->pixel(x, y) & 0xFFFFFF) == (picture.pixel(x, y) & 0xFFFFFF);
    return double(same) / (pageArea.w * pageArea.h);
}

class AlmanacInfographics : public ::testing::TestWithParam<size_t> {};

} // namespace

TEST_P(AlmanacInfographics, OpensFromTheMediaLibraryPrintsAndIsFoundByATitleWord)
{
    const Infographic& info = infographics[GetParam()];
    SCOPED_TRACE(info.page);
    fs::path script = fs::temp_directory_path()
        / ("velarim-infografico-" + std::string(info.page) + "-" + std::to_string(platform::processId()) + ".script");
    std::ofstream(script) << scriptFor(GetParam(), info);
    scenario::Run run(script.string(), "disk");
    fs::remove(script);
    ASSERT_TRUE(run.exitedNormally());
    EXPECT_GT(sameAsPicture(run, "pagina", info.page), 0.97) << "the item did not open its page";
    EXPECT_GT(sameAsPicture(run, "achada", info.page), 0.97) << "the search did not find the page by \"" << info.word << "\"";
    // One page of a PDF in the user's folder, the picture between the header's and the footer's
    // rules (rendered at 72 dots per inch).
    fs::path pdf = run.shots() / "user" / "VL99 - Infogr\xC3\xA1" "fico.pdf"; // the file system's UTF-8
    EXPECT_NE(scenario::Run::pdfInfo(pdf).find("Pages:           1\n"), std::string::npos);
    qel::test::GrayPage printed = run.pdfFirstPage(pdf, 72);
    ASSERT_EQ(printed.width, 596);
    EXPECT_GT(printed.darkIn(36, 60, 560, 780), 2000) << "the picture";
}

INSTANTIATE_TEST_SUITE_P(EveryInfographic, AlmanacInfographics,
    ::testing::Range(size_t(0), std::size(infographics)),
    [](const ::testing::TestParamInfo<size_t>& param) { return std::string(infographics[param.param].page); });
