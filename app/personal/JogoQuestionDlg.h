#pragma once

// One question of the quiz with three options. Opened with {"Key": int, "Nível": int}, it finds
// the question record under the key in the index "JGIDList" and reads it from the question
// archive "Jogo" (both on the disk): element 1 the question, 2 to 4 the options, 5 the number of
// the right option. The level gives the background ("Nivel1Bk" to "Nivel3Bk"); the end scene's
// shortcut question ("Atalho" true in the data) has "AtalhoBk", which says it scores nothing.
//
// Choosing an option answers: the other two options go grey, "Continuar" opens, the text
// "Resultado" says whether the answer was right, and the chosen option is marked at the end of
// its text, with "OkImage" when right and "ErroImage" when wrong; after a wrong answer
// "VerCerta" opens too, which marks the right option's text with "OkImage". The result is 10
// points a level for a right answer, else 0. A question that cannot be found (no archive, no
// index, a key the index lacks, a record that is not a question) is not shown: the dialog ends
// at once with 0.

#include "app/shell/ShellClass.h"
#include "framework/ui/MediaDialogObject.h"

#include <string>

class JogoQuestionDlg : public qelMediaDialogObject {
    VELARIM_CLASS(JogoQuestionDlg, qelMediaDialogObject)
public:
    // Enter goes on once the question is answered ("Continuar"); Escape ends the question at any
    // time, where "Fechar" ends it only once it is answered.
    std::vector<const char*> defaultButtonNames() const override { return { "Continuar", "OKButton" }; }
    std::vector<const char*> cancelButtonNames() const override { return {}; }
    void handleControl(const qelValue& control) override;
    void open(const qelValue& data) override;
    qelValue result() override;

    // The question record under the key, or nil when it cannot be found or is not a question.
    static qelValue findQuestion(int32_t key);

private:
    void answer(int32_t option);
    // The control named so: the resource's property of that name, else the control list's.
    qelValue namedControl(const std::string& name);
    // Marks the option with the picture the property names, at the end of its text's row.
    void markOption(int32_t option, const char* picture);
    // The words of the text control "Resultado", when the dialog has one.
    void showVerdict(const char* words, int32_t redraw);
    // Ends a run that was never shown.
    void skip();

    int32_t m_level = 0;
    int32_t m_rightOption = 0;
    qelValue m_record;
    int32_t m_answered = 0;
    int32_t m_correct = 0;
};
