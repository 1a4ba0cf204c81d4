#pragma once

// GoogleTest's own report of a run, the file --gtest_output=json:FILE names, which the program
// writes once its last case and the suites' and environments' tear-downs have ended: the one
// account of what each case did that no line a case prints can stand in for.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Verdict { Passed, Failed, Skipped, NotRun };

struct ReportedCase {
    // The full name as --gtest_list_tests gives it: Suite.Case, Prefix/Suite/0.Case/1.
    std::string name;
    Verdict verdict = Verdict::NotRun;
};

// The cases of REPORT, the file's text, in the order reported; none when it is not a whole
// report (empty, cut short, or not GoogleTest's).
std::optional<std::vector<ReportedCase>> readGTestReport(std::string_view report);
