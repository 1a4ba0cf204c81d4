// The almanac run headless on a desktop without a browser (its launches answer that no program
// can show the page): F1 on the main menu and "Ajuda", "Índice" each tell, in a box, that no
// program to show the help page was found, and name the page's file, which the reader may open
// otherwise.

#include "tests/support/FileText.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(HelpWithoutBrowserRun, F1AndTheIndexTellThatNoProgramShowsThePageAndNameItsFile)
{
    // "Ajuda" on the main menu's bar (412, 452) opens its menu, whose first item is "Índice".
    const std::string script
        = "wait 2000\nkey F1\nanswer 1\nwait 500\nclick 412 452\nwait 500\nclick 470 340\nanswer 1\n"
          "wait 500\nclose\nwait 100\nkey Enter\n";
    HeadlessRun run;
    ::setenv("QEL_DESKTOP_OPENS", "no-program", 1);
    int status = run.play(script);
    ::unsetenv("QEL_DESKTOP_OPENS");
    ASSERT_EQ(status, 0);

    const std::string page = std::string(QEL_DISK_ROOT) + "/disk/VL98.html";
    const std::string box
        = "Nenhum programa para mostrar a p\xc3\xa1gina de ajuda foi encontrado. A p\xc3\xa1gina \xc3\xa9 o arquivo "
        + page + ", que um navegador pode abrir.\n";
    EXPECT_EQ(qel::test::fileText(run.root / "shots" / "boxes.txt"), box + box);
    // The screen's section for F1, the index for "Índice".
    EXPECT_EQ(qel::test::fileText(run.root / "shots" / "launches.txt"),
        "open file://" + page + "#t1\nopen file://" + page + "\n");
}
