#pragma once

// Help on this platform: the help file that forms and dialogs ask for (the application's short
// name + ".hlp") stands for the HTML page of the same name beside it ("VL98.html"), which is
// opened through the desktop's browser by its absolute file address. The page holds one section
// per help topic, each an element whose id is "t" followed by the topic's number in decimal
// ("t17"), below the index at its top. A topic is opened at its section ("VL98.html#t17"); a
// negative topic, or one the page has no section for, opens the page at its top, the index.
// Installed as the environment's help service.

#include "framework/runtime/Value.h"

#include <cstdint>
#include <set>

// The page that stands for the help file: its name with ".html" in place of its extension.
qelValue qelHelpPage(const qelValue& helpFile);
// Whether the help file or its page exists (names matched ignoring case).
bool qelHelpFileExists(const qelValue& helpFile);
// The topics the page has sections for: the numbers n of its elements with id="tn" (or 'tn'),
// written as the topic is, without leading zeros. Empty when the page cannot be read.
std::set<int32_t> qelHelpPageTopics(const qelValue& page);
// Opens the page of the help file at the topic's section, or at its index when the topic is
// negative or has no section, and returns at once: 1 when the desktop took it (or the launch was
// recorded) or its verdict is still to come, 0 when it is known at once that the page was not
// shown. While the page is being opened at the same section (its verdict to come) help asked
// for again opens nothing more and answers 1; help at another section (another screen's) opens
// the page there as well, its verdict told apart. A page that was not shown is told in a message box, at once or when the
// desktop's verdict comes, naming the page's file (and saying that no program to show the page
// was found, when the desktop has none); a verdict that comes while a dialog or the quit's
// question is up is told once it has closed, and none is told once the program is ending.
int32_t qelLaunchHelp(const qelValue& helpFile, int32_t topic);
// Makes qelShowHelp open help pages.
void qelInstallHelpLaunch();
