#include "GTestReport.h"

#include <nlohmann/json.hpp>

std::optional<std::vector<ReportedCase>> readGTestReport(std::string_view report)
{
    using nlohmann::json;
    json root = json::parse(report, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("testsuites") || !root["testsuites"].is_array())
        return std::nullopt;
    std::vector<ReportedCase> cases;
    for (const json& suite : root["testsuites"]) {
        if (!suite.is_object() || !suite.contains("testsuite") || !suite["testsuite"].is_array())
            return std::nullopt;
        for (const json& test : suite["testsuite"]) {
            if (!test.is_object())
                return std::nullopt;
            auto text = [&test](const char* key) {
                auto at = test.find(key);
                return at != test.end() && at->is_string() ? at->get<std::string>() : std::string();
            };
            ReportedCase c;
            c.name = text("classname") + "." + text("name");
            // A case GoogleTest did not run is "NOTRUN"; one that ran is "COMPLETED", or
            // "SKIPPED" when it skipped without a failure; a failure, whatever else it did, is
            // in its list of failures.
            auto failures = test.find("failures");
            if (text("status") != "RUN")
                c.verdict = Verdict::NotRun;
            else if (failures != test.end() && !failures->empty())
                c.verdict = Verdict::Failed;
            else if (text("result") == "SKIPPED")
                c.verdict = Verdict::Skipped;
            else if (text("result") == "COMPLETED")
                c.verdict = Verdict::Passed;
            else
                c.verdict = Verdict::Failed;
            cases.push_back(std::move(c));
        }
    }
    return cases;
}
