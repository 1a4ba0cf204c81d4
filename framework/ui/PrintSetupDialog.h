#pragma once

// PrintSetupDialog: where a print goes. It lists the machine's printers, one row each, with
// "Arquivo PDF" as the last row (the one row without printers); a click chooses a row. For
// "Arquivo PDF" it asks for a folder and a file name, proposing the file the job would write by
// default. OK (or Enter in a field) takes the choice, Cancel (or Escape) cancels. A file name that
// is blank or holds a separator is refused with a message, and the name is selected to be typed
// again. The proposed folder is shown as the reader reads it (cp1252, '?' for what it lacks) and
// kept as the system names it, so that a folder named outside cp1252 is written into as it is.
// It is drawn by the framework itself, without pictures: a grey panel with a title band, the
// rows, two text fields and two buttons, centred in the media area.
//
// qelInstallPrintSetupDialog makes it the printing layer's chooser, and tells the user in a
// message box where each finished PDF file is.

#include "framework/runtime/Print.h"
#include "framework/ui/DialogObject.h"

#include <optional>
#include <string>
#include <vector>

class PrintSetupDialog : public qelDialogObject {
public:
    // The proposed output: a UTF-8 path of a PDF file.
    explicit PrintSetupDialog(const std::string& proposed);
    // The printers offered and the current target (its file is the proposed PDF file).
    PrintSetupDialog(const std::vector<qelPrinterEntry>& printers, const qelPrintTarget& current);
    ~PrintSetupDialog() override;

    const char* className() const override { return "PrintSetupDialog"; }
    void draw() override;
    // A row: that choice. OK, Enter in a field: the choice is taken (for the PDF file, when the
    // file name is usable, else the reader is told why); Cancel ends.
    void handleControl(const qelValue& control) override;
    // The chosen path as a UTF-8 string value (the printer's name when a printer is chosen), or
    // nil when cancelled.
    qelValue result() override { return chosen; }

    // Runs the dialog modally; the chosen path, or nothing when the user cancels.
    static std::optional<std::string> choose(const std::string& proposed);
    // Runs the dialog modally over the printers; the chosen target, or nothing.
    static std::optional<qelPrintTarget> choose(
        const std::vector<qelPrinterEntry>& printers, const qelPrintTarget& current);

    qelValue chosen;
    // The rows' names: the printers shown, then "Arquivo PDF"; and the chosen row.
    std::vector<std::string> rows;
    size_t selected = 0;
    bool printerChosen = false;

private:
    // Draws the rows with the chosen one marked.
    void drawRows();
    bool pdfSelected() const { return selected + 1 >= rows.size(); }
    int32_t height() const;
    // The folder joined with the file name (".pdf" added when missing), UTF-8; nil, once the
    // reader is told why, when the name is blank or holds a separator.
    qelValue chosenPath();
    // The folder as the system names it for the text typed in "Pasta" (cp1252): the proposed
    // folder's own bytes while the text still starts with the form it was shown in, the rest
    // converted from cp1252.
    std::string folderPath(const std::string& typed) const;

    // The folder of the proposed file, as the system names it (UTF-8, or any bytes).
    std::string proposedFolder;
};

void qelInstallPrintSetupDialog();
