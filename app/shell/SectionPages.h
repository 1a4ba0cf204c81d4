#pragma once

// The pages that one section opens in another by what they show: an entry (the reference's entry
// page), a media item (its media library) or a map (the atlas). The sections never include each
// other, so they open these pages through this helper rather than by spelling the forms' names
// and building their data by hand.

#include "framework/runtime/Value.h"

#include <optional>

class qelMediaFormObject;

enum class SectionPage { Entry, Media, Map };

// The registered form name of the page: "VerbeteForm", "MidiasForm", "AtlasForm".
constexpr const char* sectionPageForm(SectionPage page)
{
    switch (page) {
    case SectionPage::Media:
        return "MidiasForm";
    case SectionPage::Map:
        return "AtlasForm";
    case SectionPage::Entry:
        break;
    }
    return "VerbeteForm";
}

// The page a registered form name stands for, when it is one of them.
std::optional<SectionPage> sectionPageOf(const qelValue& formName);

// What the page opens with for a name, as given: the entry and media pages search their full
// lists for it ({"Text": name, "FullList": true}); the map page takes the name itself.
qelValue sectionPageData(SectionPage page, const qelValue& name);

// Goes from the form to the page on the name (through the form's own navigation: its wait cursor
// and the history).
void velarimOpenSectionPage(qelMediaFormObject& from, SectionPage page, const qelValue& name);

// The message box of a screen name that no form answers ("Tela não encontrada: " and the name).
// The program hands unknown names here instead of ending, and stays on the screen it was on.
void velarimReportUnknownScreen(const qelValue& name);
