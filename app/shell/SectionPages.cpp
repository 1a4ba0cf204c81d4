/*
 * Maps the three section pages to their registered forms and builds the data each form opens with.
 * It also reports screen names that no form answers.
 */
#include "app/shell/SectionPages.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Table.h"
#include "framework/ui/MediaFormObject.h"

std::optional<SectionPage> sectionPageOf(const qelValue& formName)
{
    // Compares the name with each page's form name in turn. A name matching none gives no page.
    for (SectionPage page : { SectionPage::Entry, SectionPage::Media, SectionPage::Map }) {
        if (formName == sectionPageForm(page))
            return page;
    }
    return std::nullopt;
}

qelValue sectionPageData(SectionPage page, const qelValue& name)
{
    if (page == SectionPage::Map)
        return name;
    // The entry and media pages take a small table rather than the bare name.
    qelValue data = qelTable(4, 100, 75);
    qelPut(data, "Text", name);
    qelPut(data, "FullList", qelTrue);
    return data;
}

void velarimOpenSectionPage(qelMediaFormObject& from, SectionPage page, const qelValue& name)
{
    from.goToForm(sectionPageForm(page), sectionPageData(page, name));
}

void velarimReportUnknownScreen(const qelValue& name)
{
    qelMessageBox(qelValue("Tela n\xE3o encontrada: ") + name);
}
