#include "framework/ui/HelpLaunch.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"

#include <optional>
#include <string>

qelValue qelHelpPage(const qelValue& helpFile)
{
    qelStringObject* text = qelStringOf(helpFile);
    if (!text)
        return qelNil;
    // The extension is what follows the last dot of the file's own name (not of a folder).
    int32_t cut = text->length();
    for (int32_t i = text->length() - 1; i > 0; --i) {
        char c = text->chars()[i];
        if (c == '/' || c == '\\')
            break;
        if (c == '.') {
            cut = i;
            break;
        }
    }
    return qelStringValueN(text->chars(), cut) + ".html";
}

bool qelHelpFileExists(const qelValue& helpFile)
{
    if (!helpFile.isString())
        return false;
    return qelLocatedFileExists(helpFile) || qelLocatedFileExists(qelHelpPage(helpFile));
}

namespace {

// A help page is some tens of kilobytes; the bound keeps a wrong file from filling memory.
constexpr int32_t helpPageLimit = 4 * 1024 * 1024;

std::string pageText(const qelValue& page)
{
    qelValue stream = qelOpenFileStream(page, qelFileStream::Readable, 1);
    qelStreamObject* file = qelStreamOf(stream);
    if (!file || file->size() > helpPageLimit)
        return {};
    std::string text(size_t(file->size()), '\0');
    int32_t got = file->read(reinterpret_cast<uint8_t*>(text.data()), file->size());
    text.resize(size_t(got > 0 ? got : 0));
    return text;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The topic of an id attribute whose name starts at `at` ("id=" after a blank), or -1.
int32_t topicOfIdAt(const std::string& text, size_t at)
{
    // Nine digits at most: every such number fits a topic.
    constexpr size_t maximumDigits = 9;
    size_t quote = at + 3;
    if (quote + 2 >= text.size() || (text[quote] != '"' && text[quote] != '\'') || text[quote + 1] != 't')
        return -1;
    size_t first = quote + 2;
    size_t end = first;
    while (end < text.size() && end - first <= maximumDigits && text[end] >= '0' && text[end] <= '9')
        ++end;
    size_t digits = end - first;
    if (digits == 0 || digits > maximumDigits || end >= text.size() || text[end] != text[quote])
        return -1;
    if (digits > 1 && text[first] == '0')
        return -1;
    return int32_t(std::stol(text.substr(first, digits)));
}

} // namespace

std::set<int32_t> qelHelpPageTopics(const qelValue& page)
{
    std::set<int32_t> topics;
    std::string text = pageText(page);
    for (size_t at = text.find("id="); at != std::string::npos; at = text.find("id=", at + 3)) {
        if (at == 0 || !isBlank(text[at - 1]))
            continue;
        int32_t topic = topicOfIdAt(text, at);
        if (topic >= 0)
            topics.insert(topic);
    }
    return topics;
}

namespace {

// The user asked for help: a page that did not open is told, with the file looked for, which the
// reader may open by other means.
void tellPageNotShown(qelDesktopOpen verdict, const qelValue& page)
{
    if (verdict == qelDesktopOpen::Opened)
        return;
    std::string where = qelFromUtf8(qelPlatformPath(page));
    std::string message;
    if (verdict == qelDesktopOpen::NoProgram) {
        message = "Nenhum programa para mostrar a p\xe1gina de ajuda foi encontrado.";
        if (!where.empty())
            message += " A p\xe1gina \xe9 o arquivo " + where + ", que um navegador pode abrir.";
    } else {
        message = "N\xe3o foi poss\xedvel abrir a ajuda";
        if (!where.empty())
            message += " (" + where + ")";
        message += ".";
    }
    qelMessageBox(qelStringValueN(message.data(), int32_t(message.size())));
}

} // namespace

int32_t qelLaunchHelp(const qelValue& helpFile, int32_t topic)
{
    qelValue page = qelHelpPage(helpFile);
    std::string section;
    if (topic >= 0 && qelHelpPageTopics(page).contains(topic))
        section = "t" + std::to_string(topic);
    // The desktop may take seconds to find (or not) a program for the page: the program goes on
    // meanwhile, and a verdict that comes later is told then.
    std::optional<qelDesktopOpen> opened = qelOpenWithDesktop(page, section, tellPageNotShown);
    if (!opened || *opened == qelDesktopOpen::Opened)
        return 1;
    tellPageNotShown(*opened, page);
    return 0;
}

void qelInstallHelpLaunch()
{
    qelServices().showHelp = qelLaunchHelp;
}
