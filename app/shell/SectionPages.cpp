#include "app/shell/SectionPages.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Table.h"
#include "framework/ui/MediaFormObject.h"

#include <array>

namespace {

struct PageName {
    SectionPage page;
    const char* form;
};

constexpr std::array<PageName, 3> pageNames { {
    { SectionPage::Entry, "VerbeteForm" },
    { SectionPage::Media, "MidiasForm" },
    { SectionPage::Map, "AtlasForm" },
} };

} // namespace

const char* sectionPageForm(SectionPage page)
{
    for (const PageName& name : pageNames) {
        if (name.page == page)
            return name.form;
    }
    return pageNames[0].form;
}

std::optional<SectionPage> sectionPageOf(const qelValue& formName)
{
    for (const PageName& name : pageNames) {
        if (formName == name.form)
            return name.page;
    }
    return std::nullopt;
}

qelValue sectionPageData(SectionPage page, const qelValue& name)
{
    if (page == SectionPage::Map)
        return name;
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
