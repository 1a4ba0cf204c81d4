#pragma once

// A headless window layer for tests that need no window but must see the message boxes the
// program shows (qelMessageBox goes to the debugger output when there is no window layer). The
// first eight boxes are answered with OK and recorded; a ninth stops the test as unexpected.

#include "framework/runtime/ProgramEntry.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace qel::test {

class MessageBoxes {
public:
    MessageBoxes()
    {
        const char* answers = "answer 1\nanswer 1\nanswer 1\nanswer 1\nanswer 1\nanswer 1\nanswer 1\nanswer 1\n";
        platform::HeadlessBackend::Options options;
        options.exitWhenStuck = false;
        options.quietLimitMs = 0x7FFFFFFF;
        auto backend = std::make_unique<platform::HeadlessBackend>(options);
        backend->setScript(std::get<platform::Script>(platform::Script::parse(answers)));
        m_headless = backend.get();
        m_system = std::make_unique<platform::WindowSystem>(std::move(backend));
        qelSetWindowSystem(m_system.get());
    }
    ~MessageBoxes() { qelSetWindowSystem(nullptr); }
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    // The texts shown so far (cp1252), oldest first.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& box : m_headless->messageBoxes())
            out.push_back(box.text);
        return out;
    }

private:
    platform::HeadlessBackend* m_headless = nullptr;
    std::unique_ptr<platform::WindowSystem> m_system;
};

} // namespace qel::test
