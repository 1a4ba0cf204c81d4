#include "app/HookTable.h"

#include "framework/display/DisplayMakers.h"

#include <array>

// The value rows of the hook table, in a library of their own that links the display alone, so
// that the value tools install them without linking a layer above it.

namespace {

constexpr std::array valueRows {
    velarimHookRow { velarimLayer::Display, "makers: regions, fonts, images", qelInstallDisplayMakers },
};

} // namespace

std::span<const velarimHookRow> velarimValueHookRows()
{
    return valueRows;
}

void velarimInstallDisplayValues()
{
    for (const velarimHookRow& row : valueRows)
        row.fill();
}
