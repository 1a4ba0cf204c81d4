#include "app/shell/VLTextDialog.h"

#include "app/shell/TextPage.h"
#include "framework/display/Font.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/DialogObject.h"

namespace {

// Link types that open the media page from a dialog, whatever their target: every picture, map
// and table.
const char* const mediaTypes[]
    = { "anim", "bandeira", "crono", "foto", "livro", "video", "mapa", "tabela", "imagem", nullptr };

} // namespace

void VLTextDialog::open(const qelValue& data)
{
    m_jump = qelNil;
    qelMediaDialogObject::open(data);
}

qelValue VLTextDialog::result()
{
    if (m_jump.isNil())
        return qelMediaDialogObject::result();
    // Handed once, to the run the link ended.
    qelValue jump = m_jump;
    m_jump = qelNil;
    return jump;
}

const char* const* VLTextDialog::linkMediaTypes() const
{
    return mediaTypes;
}

void VLTextDialog::goToLinkedForm(const qelValue& form, const qelValue& data)
{
    m_jump = qelTable(4, 100, 75);
    qelPut(m_jump, "Jump", qelTrue);
    qelPut(m_jump, "Form", form);
    qelPut(m_jump, "Data", data);
    endDialog();
}

void VLTextDialog::mediaNotify(const qelValue& media, const qelValue& message)
{
    qelValue self = qelFormValue(this);
    if (m_videoActive && media.type() == QEL_MOVIE_TYPE && (message == "ended" || message == "aborted")) {
        stopVideo();
        return;
    }
    qelMediaDialogObject::mediaNotify(media, message);
}

void VLTextDialog::stopVideo()
{
    if (!m_videoActive)
        return;
    textpage::stopMediaControl(qelResolve(getProperty("VideoControl")));
    m_videoActive = 0;
}

void VLTextDialog::copyText(const qelValue& title, const qelValue& text)
{
    qelValue self = qelFormValue(this);
    textpage::showStatus("Copiando");
    textpage::copyToClipboard(title, text, qelNil, qelFontValue("Arial", 9, 0));
    textpage::hideStatus("Copiando");
}

void VLTextDialog::print()
{
    qelValue self = qelFormValue(this);
    textpage::setWaitCursor();
    qelValue attributes = qelResolve(getProperty("PrintAttributes"));
    qelValue font = qelGet(attributes, "TextFont");
    if (font.type() != QEL_FONT_TYPE)
        font = qelFontValue("Arial", 9, 0);
    textpage::printText(qelResolve(getProperty("Texto")), attributes, font);
    qelServices().setCursor(qelNil);
}
