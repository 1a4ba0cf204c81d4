// The disk's help page has a section, linked from its index, for every help topic that a screen
// or dialog registered on the disk gives (the index's own topic, a negative one, needs none).

#include "app/shell/Registrations.h"
#include "app/VelarimApp.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/MakerHooks.h"
#include "framework/ui/FormLayer.h"
#include "framework/ui/FormObject.h"
#include "framework/ui/HelpLaunch.h"
#include "framework/ui/MediaDialogObject.h"
#include "framework/ui/MediaFormObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

int32_t helpContextOf(qelFormObject* form)
{
    if (auto* screen = dynamic_cast<qelMediaFormObject*>(form))
        return screen->helpContext();
    if (auto* dialog = dynamic_cast<qelMediaDialogObject*>(form))
        return dialog->helpContext();
    return -1;
}

} // namespace

TEST(HelpTopics, EveryTopicAScreenOfTheDiskGivesHasItsSectionInTheIndex)
{
    const std::filesystem::path pagePath = std::filesystem::path(QEL_DISK_ROOT) / "disk" / "VL98.html";
    std::ifstream in(pagePath, std::ios::binary);
    const std::string page { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    ASSERT_FALSE(page.empty()) << pagePath;
    const std::set<int32_t> sections = qelHelpPageTopics(qelValue(pagePath.string().c_str()));

    qelInstallFormLayer();
    VelarimApp app(qelNil);
    velarimRegister(0, velarimRegistrations.size());
    // Each topic with the first screen that gives it, for the message.
    std::map<int32_t, std::string> topics;
    for (const VelarimRegistration& row : velarimRegistrations) {
        qelFormObject* form = qelFormOf(qelGet(app.globals, qelValue(row.name)));
        ASSERT_NE(form, nullptr) << row.name;
        int32_t topic = helpContextOf(form);
        if (topic >= 0)
            topics.emplace(topic, row.name);
    }
    ASSERT_FALSE(topics.empty());
    for (const auto& [topic, screen] : topics) {
        EXPECT_TRUE(sections.contains(topic)) << "no section for topic " << topic << " of " << screen;
        std::string link = "href=\"#t" + std::to_string(topic) + "\"";
        EXPECT_NE(page.find(link), std::string::npos) << "the index does not link topic " << topic << " of " << screen;
    }
    qelResetMakers();
    qelResetServices();
}
