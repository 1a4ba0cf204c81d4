#pragma once

// The one table of everything a layer fills in for the layers below it: the hooks through which
// the runtime and the display reach what only a layer above them can make (values, the main
// window, sounds, movies, forms, help, print choices, pictures in texts). Each row fills its own
// hooks and no other row's, and no row clears a hook, so the rows may be installed in any order
// and give the same program. docs/architecture.md lists each hook with the row that fills it
// and the code that calls it.

#include <span>

enum class velarimLayer { Display, Ui, RichText };

struct velarimHookRow {
    velarimLayer layer;
    const char* what; // the hooks the row fills, for the reader
    void (*fill)();
};

// Every row, lowest layer first: the value rows, then the others.
std::span<const velarimHookRow> velarimHookTable();

// The value rows: decoded and read regions, fonts and images are the display's own objects. They
// are all a value tool (qelc, diskbuild) installs, and live in a library of their own
// (qel_value_hooks, ValueHooks.cpp) that links the display alone.
std::span<const velarimHookRow> velarimValueHookRows();
void velarimInstallDisplayValues();
