#include "framework/ui/PrintSetupDialog.h"

#include "framework/display/DrawingInterface.h"
#include "framework/display/Font.h"
#include "framework/display/Region.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Print.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextEncoding.h"
#include "framework/ui/TextField.h"

#include <filesystem>

namespace {

// The panel, in dialog coordinates.
constexpr int32_t WIDTH = 400;
constexpr int32_t HEIGHT = 196;
constexpr int32_t TITLE_HEIGHT = 28;
constexpr int32_t MARGIN = 16;
constexpr int32_t FIELD_HEIGHT = 24;
constexpr int32_t BUTTON_WIDTH = 92;
constexpr int32_t BUTTON_HEIGHT = 28;
// Colour references (0x00BBGGRR).
constexpr int32_t PANEL = 0xD8D8D8;
constexpr int32_t FRAME = 0x404040;
constexpr int32_t TITLE_BAND = 0x603010;
constexpr int32_t WHITE = 0xFFFFFF;
constexpr int32_t BLACK = 0;
constexpr int32_t BUTTON_FACE = 0xECECEC;
constexpr int32_t BUTTON_PRESSED = 0xA0A0A0;
// Why 4095: the longest path the system takes (its PATH_MAX less the terminating byte); a name
// within it is limited by the folder, which refuses a longer one when the file is made.
constexpr int32_t MAX_PATH_LENGTH = 4095;
// The printers' rows: a label above them, then one row per choice.
constexpr int32_t ROW_HEIGHT = 22;
constexpr int32_t ROWS_TOP = 58;
constexpr int32_t GREY_TEXT = 0x808080;
// The rows the panel has room for; the PDF file is always the last one.
constexpr size_t MAX_PRINTER_ROWS = 8;
constexpr const char* PDF_ROW = "Arquivo PDF";

// How far the fields lie below where they lie without printers.
int32_t rowsHeight(size_t rows)
{
    return rows == 0 ? 0 : ROWS_TOP - 42 + int32_t(rows) * ROW_HEIGHT + 8;
}

qelValue cp1252Value(const std::string& utf8)
{
    std::string text = qelFromUtf8(utf8);
    return qelStringValueN(text.data(), int32_t(text.size()));
}

std::string utf8Of(const qelValue& text)
{
    return text.isString() ? qelToUtf8(qelCString(text)) : std::string();
}

qelValue labelFont()
{
    return qelFontValue(qelStringValue("Arial"), 12, 0);
}

// The text centred in the box, in the colour.
void drawCentred(const char* text, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour)
{
    qelValue value = qelStringValue(text);
    int32_t w = 0;
    int32_t h = 0;
    qelMeasureString(value, qelNil, &w, &h);
    int32_t previous = qelSetColor(colour);
    qelDrawTextInRect(value, x, y + (height - h) / 2, width, h, 1, 0);
    qelSetColor(previous);
}

// A push button drawn by the dialog itself: a framed face with its "Text", sunk while pressed.
// It never takes the focus, which stays with the field being typed into.
class PanelButton : public qelControlObject {
public:
    using qelControlObject::qelControlObject;
    int32_t canActivate() override { return 0; }
    void draw() override { paint(BUTTON_FACE); }
    void drawPressed() override { paint(BUTTON_PRESSED); }

private:
    void paint(int32_t face)
    {
        qelValue spot = hotSpot();
        if (spot.isNil())
            return;
        int32_t x = qelLeft(spot);
        int32_t y = qelTop(spot);
        int32_t w = qelWidth(spot);
        int32_t h = qelHeight(spot);
        qelRectangle(x, y, w, h, face);
        qelSetLineWidth(1);
        qelFrameRegion(spot, FRAME);
        qelValue previousFont = qelSetFont(labelFont());
        qelValue text = getProperty("Text");
        drawCentred(text.isString() ? qelCString(text) : "", x, y, w, h, BLACK);
        qelSetFont(previousFont);
    }
};

// A row of the printers' list: clicking it chooses it; the dialog draws it.
class ChoiceRow : public qelControlObject {
public:
    using qelControlObject::qelControlObject;
    int32_t canActivate() override { return 0; }
    void draw() override { }
    void drawPressed() override { }
};

qelValue rowControl(size_t index, int32_t top)
{
    qelValue data = qelTable(4, 100, 75);
    qelPut(data, "Name", qelStringValue(("Linha " + std::to_string(index)).c_str()));
    qelPut(data, "Row", qelMakeInt(int32_t(index)));
    qelPut(data, "Hot Spot", qelRectValue(MARGIN, top, WIDTH - 2 * MARGIN, ROW_HEIGHT));
    return qelControlValue(new ChoiceRow(data));
}

qelValue fieldControl(const char* name, int32_t top, const std::string& utf8, bool active)
{
    qelValue data = qelTable(8, 100, 75);
    qelPut(data, "Name", qelStringValue(name));
    qelPut(data, "Hot Spot", qelRectValue(MARGIN, top, WIDTH - 2 * MARGIN, FIELD_HEIGHT));
    qelPut(data, "StringValue", cp1252Value(utf8));
    qelPut(data, "Font", labelFont());
    qelPut(data, "Border", qelTrue);
    qelPut(data, "ForegroundColor", qelMakeInt(BLACK));
    qelPut(data, "MaxLength", qelMakeInt(MAX_PATH_LENGTH));
    if (active)
        qelPut(data, "Auto Activate", qelTrue);
    return qelControlValue(new TextField(data));
}

qelValue buttonControl(const char* name, const char* text, int32_t left, int32_t height)
{
    qelValue data = qelTable(4, 100, 75);
    qelPut(data, "Name", qelStringValue(name));
    qelPut(data, "Text", qelStringValue(text));
    qelPut(data, "Hot Spot",
        qelRectValue(left, height - MARGIN - BUTTON_HEIGHT, BUTTON_WIDTH, BUTTON_HEIGHT));
    return qelControlValue(new PanelButton(data));
}

std::optional<qelPrintTarget> chooseTarget(const std::vector<qelPrinterEntry>& printers, const qelPrintTarget& current)
{
    return PrintSetupDialog::choose(printers, current);
}

void tellWhereTheJobWent(const std::string& path)
{
    qelMessageBox(cp1252Value("O documento foi gravado em " + path));
}

} // namespace

PrintSetupDialog::PrintSetupDialog(const std::string& proposed)
    : PrintSetupDialog({}, qelPrintTarget { "", proposed })
{
}

PrintSetupDialog::PrintSetupDialog(const std::vector<qelPrinterEntry>& printers, const qelPrintTarget& current)
{
    for (size_t i = 0; i < printers.size() && i < MAX_PRINTER_ROWS; ++i)
        rows.push_back(printers[i].name);
    // The PDF file is always a row, the one row without printers: the set-up says where the
    // document goes before it asks for the file's folder and name.
    rows.push_back(PDF_ROW);
    selected = rows.size() - 1;
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        if (rows[i] == current.printer)
            selected = i;

    std::filesystem::path path(current.file);
    proposedFolder = path.parent_path().string();
    int32_t shift = rowsHeight(rows.size());
    qelValue resources = qelTable(8, 100, 75);
    qelPut(resources, "Width", qelMakeInt(WIDTH));
    qelPut(resources, "Height", qelMakeInt(height()));
    qelPut(resources, "Origin X", qelMakeInt((qelMediaWidth() - WIDTH) / 2));
    qelPut(resources, "Origin Y", qelMakeInt((qelMediaHeight() - height()) / 2));
    qelPut(resources, "Drag Rect", qelRectValue(0, 0, WIDTH, TITLE_HEIGHT));
    std::vector<qelValue> controls;
    for (size_t i = 0; i < rows.size(); ++i)
        controls.push_back(rowControl(i, ROWS_TOP + int32_t(i) * ROW_HEIGHT));
    controls.push_back(fieldControl("Pasta", 62 + shift, proposedFolder, false));
    controls.push_back(fieldControl("Arquivo", 114 + shift, path.filename().string(), true));
    controls.push_back(buttonControl("OK", "OK", WIDTH - 2 * MARGIN - 2 * BUTTON_WIDTH + 8, height()));
    controls.push_back(buttonControl("Cancelar", "Cancelar", WIDTH - MARGIN - BUTTON_WIDTH, height()));
    qelValue list = qelMakeList(int32_t(controls.size()), 100, 0);
    for (const qelValue& control : controls)
        qelAddItem(list, control);
    qelPut(resources, "Control List", list);
    setProperty("Resource Table", resources);
    name = qelStringValue("PrintSetupDialog");
}

int32_t PrintSetupDialog::height() const
{
    return HEIGHT + rowsHeight(rows.size());
}

void PrintSetupDialog::drawRows()
{
    if (rows.empty())
        return;
    int32_t previousBack = qelSetBackColor(-1);
    qelValue previousFont = qelSetFont(labelFont());
    int32_t previousColor = qelSetColor(BLACK);
    qelDrawTextInRect(qelStringValue("Impressora"), MARGIN, 38, WIDTH - 2 * MARGIN, 18, 0, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        int32_t top = ROWS_TOP + int32_t(i) * ROW_HEIGHT;
        bool chosenRow = i == selected;
        qelRectangle(MARGIN, top, WIDTH - 2 * MARGIN, ROW_HEIGHT, chosenRow ? TITLE_BAND : WHITE);
        qelSetColor(chosenRow ? WHITE : BLACK);
        qelDrawTextInRect(cp1252Value(rows[i]), MARGIN + 8, top + 3, WIDTH - 2 * MARGIN - 16, ROW_HEIGHT - 3, 0, 0);
    }
    qelSetLineWidth(1);
    qelFrameRegion(qelRectValue(MARGIN, ROWS_TOP, WIDTH - 2 * MARGIN - 1, int32_t(rows.size()) * ROW_HEIGHT - 1), FRAME);
    qelSetColor(previousColor);
    qelSetFont(previousFont);
    qelSetBackColor(previousBack);
}

PrintSetupDialog::~PrintSetupDialog() = default;

void PrintSetupDialog::draw()
{
    const int32_t shift = rowsHeight(rows.size());
    qelRectangle(0, 0, WIDTH, height(), PANEL);
    qelRectangle(0, 0, WIDTH, TITLE_HEIGHT, TITLE_BAND);
    qelSetLineWidth(1);
    // An outline runs along the region's right and bottom edges, which lie one pixel outside
    // it: the frame stays inside the panel, whose screen the dialog puts back when it closes.
    qelFrameRegion(qelRectValue(0, 0, WIDTH - 1, height() - 1), FRAME);
    int32_t previousBack = qelSetBackColor(-1);
    qelValue previousFont = qelSetFont(qelFontValue(qelStringValue("Arial"), 12, qelFontBold));
    int32_t previousColor = qelSetColor(WHITE);
    qelDrawTextInRect(cp1252Value("Configurar impressão"), 10, 6, WIDTH - 20, TITLE_HEIGHT - 6, 0, 0);
    qelSetFont(labelFont());
    // The file's labels are grey while a printer is chosen: the fields are for the PDF file.
    qelSetColor(pdfSelected() ? BLACK : GREY_TEXT);
    qelDrawTextInRect(qelStringValue("Pasta"), MARGIN, 42 + shift, WIDTH - 2 * MARGIN, 18, 0, 0);
    qelDrawTextInRect(qelStringValue("Nome do arquivo"), MARGIN, 94 + shift, WIDTH - 2 * MARGIN, 18, 0, 0);
    qelSetColor(previousColor);
    qelSetFont(previousFont);
    qelSetBackColor(previousBack);
    drawRows();
    drawControls();
}

std::string PrintSetupDialog::folderPath(const std::string& typed) const
{
    std::string shownFolder = qelFromUtf8(proposedFolder);
    if (!proposedFolder.empty() && typed.starts_with(shownFolder)
        && (typed.size() == shownFolder.size() || typed[shownFolder.size()] == '/'))
        return proposedFolder + qelToUtf8(std::string_view(typed).substr(shownFolder.size()));
    return qelToUtf8(typed);
}

qelValue PrintSetupDialog::chosenPath()
{
    qelValue fileControl = findControl("Name", qelStringValue("Arquivo"));
    qelControlObject* folder = qelControlOf(findControl("Name", qelStringValue("Pasta")));
    qelControlObject* file = qelControlOf(fileControl);
    if (!folder || !file)
        return qelNil;
    qelValue typedFolder = folder->perform(qelStringValue("stringValue"), qelNil);
    qelValue typedName = file->perform(qelStringValue("stringValue"), qelNil);
    std::string name = folderPath(typedFolder.isString() ? qelCString(typedFolder) : "");
    std::string fileName = utf8Of(typedName);
    // A name of blanks alone would write " .pdf"; a separator would name another folder, which
    // is the other field's. A folder of blanks alone would put the file wherever the program was
    // started from, a folder the reader never sees.
    const char* refusal = nullptr;
    qelValue refusedControl = fileControl;
    if (fileName.find_first_not_of(" \t") == std::string::npos || fileName == "." || fileName == "..")
        refusal = "Digite um nome para o arquivo PDF.";
    else if (fileName.find_first_of("/\\") != std::string::npos)
        refusal = "O nome do arquivo não pode ter / nem \\. A pasta do arquivo é a do campo Pasta."_cp;
    else if (name.find_first_not_of(" \t") == std::string::npos) {
        refusal = "Digite a pasta do arquivo PDF.";
        refusedControl = findControl("Name", qelStringValue("Pasta"));
    }
    if (refusal) {
        qelMessageBox(qelStringValue(refusal));
        setActiveControl(refusedControl, 1);
        qelControlOf(refusedControl)->perform(qelStringValue("selectAll"), qelNil);
        return qelNil;
    }
    std::string tail = fileName.size() >= 4 ? fileName.substr(fileName.size() - 4) : "";
    for (char& c : tail)
        c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (tail != ".pdf")
        fileName += ".pdf";
    std::string path = (std::filesystem::path(name) / fileName).string();
    return qelStringValueN(path.data(), int32_t(path.size()));
}

void PrintSetupDialog::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    if (!object)
        return;
    if (object->getProperty("Name") == "Cancelar") {
        chosen = qelNil;
        endDialog();
        return;
    }
    if (qelValue row = object->getProperty("Row"); row.type() == QEL_INT_TYPE) {
        selected = size_t(qelIntValue(row));
        draw();
        return;
    }
    // OK, or Enter in either field.
    if (!pdfSelected()) {
        printerChosen = true;
        chosen = cp1252Value(rows[selected]);
        endDialog();
        return;
    }
    qelValue path = chosenPath();
    if (path.isNil())
        return;
    chosen = path;
    endDialog();
}

std::optional<std::string> PrintSetupDialog::choose(const std::string& proposed)
{
    qelValue dialog = qelFormValue(new PrintSetupDialog(proposed));
    qelValue answer = qelRunDialog(dialog, qelNil);
    if (!answer.isString())
        return std::nullopt;
    return std::string(qelCString(answer), size_t(qelCount(answer)));
}

std::optional<qelPrintTarget> PrintSetupDialog::choose(
    const std::vector<qelPrinterEntry>& printers, const qelPrintTarget& current)
{
    auto* setup = new PrintSetupDialog(printers, current);
    qelValue dialog = qelFormValue(setup);
    qelValue answer = qelRunDialog(dialog, qelNil);
    if (!answer.isString())
        return std::nullopt;
    std::string text(qelCString(answer), size_t(qelCount(answer)));
    if (setup->printerChosen)
        return qelPrintTarget { utf8Of(answer), "" };
    return qelPrintTarget { "", text };
}

void qelInstallPrintSetupDialog()
{
    qelPrintHooks& hooks = qelPrintHooksNow();
    hooks.chooseTarget = chooseTarget;
    hooks.jobWritten = tellWhereTheJobWent;
}
