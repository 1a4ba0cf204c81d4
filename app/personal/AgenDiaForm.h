#pragma once

// AgenDiaForm: the agenda's day page. The day's 34 half-hour appointment rows ("Compromissos",
// a list of rows [time, text]) and its reminders ("Lembretes") are edited in place: a click on a
// row or reminder lays the field "Valor" over it, which ends as every in-place editor does
// (qelInPlaceEditing: Enter, Tab or a press outside it keeps the text, Escape drops it), and a
// notice of any other control keeps the text too. The day's record goes into the agenda table
// when the user leaves the day (Previous, Next, a month button, "Mês", "Semana", a link) or the
// page, and reaches Agenda.DTT when the page closes. While the file cannot be read (another
// program holds it) the day shows this copy's own appointments with a line saying so, and the
// file is read again as the next day (or the same one again) shows. The page also shows the
// day's content (the moon phase picture and text, the day's text, "VocêSabiaImg" and a further
// text), pictures of the day number and weekday, and prints the day's appointments and reminders
// under its date ("Imprimir").

#include "app/personal/AgendaForm.h"
#include "framework/ui/InPlaceEditing.h"

class AgenDiaForm : public AgendaForm, public qelInPlaceEditing {
    VELARIM_CLASS(AgenDiaForm, AgendaForm)
public:
    void draw() override;
    void handleControl(const qelValue& control) override;
    void open(const qelValue& data) override;
    void close() override;
    // Ends an edit keeping its text, and puts the day's rows into the agenda table.
    void leaveDay() override;
    void mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks) override;
    void key(int32_t code, int32_t modifiers) override;
    void print() override;
    // The field "Valor" while a row or reminder is edited; the keys go back to the list edited.
    qelValue currentEditor() override;
    void endEdit(bool keep) override;
    qelValue keysAfterEdit(int32_t key) override;

    void fillDayLists();
    // Says, below the reminders, that the agenda file could not be read when the day showed.
    void drawUnreadNotice();
    // Puts the day's rows and reminders into the agenda table when they changed; a day whose
    // texts were all erased loses its record.
    void storeDay();
    // Ends the edit without keeping what was typed.
    void cancelEdit();
    // The print body: one RTF line per row (its time, and its text unless that is blanks:
    // agendaBlankText), then the reminders typed under their heading.
    qelValue printBody();
    // The printed page's title: the day, the month and the year ("... do Dia 12 de dezembro de
    // 1998").
    std::string printTitle() const;

    // 0 no edit; 1 a row, 2 a reminder is being edited; -1, -2 while it is committed.
    int32_t m_editMode = 0;
    // 1 while the field is being deactivated: its notification is then ignored.
    int32_t m_editGuard = 0;
    int32_t m_modified = 0;
    qelValue m_editOriginal;

private:
    void beginEdit(const qelValue& text, const qelValue& rect, int32_t mode);
    // A press in the reminders' box that lands on no reminder (below the last one, or in the
    // box's margin) starts a reminder in the box's last entry, the blank one under the others,
    // as a press on that entry does: the box itself selects nothing there, and what was typed
    // next reached no field. False, and nothing done, for a press elsewhere (x, y form-local).
    bool startReminderOffTheRows(int32_t x, int32_t y);
    void commitEdit();
};
