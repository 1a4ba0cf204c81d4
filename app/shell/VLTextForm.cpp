#include "app/shell/VLTextForm.h"

#include "app/shell/TextPage.h"
#include "framework/display/Font.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"

namespace {

// Link types that open the media page on a screen, whatever their target.
const char* const formMediaTypes[] = { "anim", "bandeira", "crono", "foto", "livro", "tabela", "video", nullptr };

bool isTextEndNotice(const qelValue& message)
{
    return message == "ended" || message == "aborted";
}

} // namespace

const char* const* VLTextForm::linkMediaTypes() const
{
    return formMediaTypes;
}

void VLTextForm::mediaNotify(const qelValue& media, const qelValue& message)
{
    qelValue self = qelFormValue(this);
    if (media.type() == QEL_MOVIE_TYPE && isTextEndNotice(message)) {
        // The medium whose movie ended stops; when the controls cannot tell, the animation goes
        // first as one stop always does.
        qelValue anim = qelResolve(getProperty("AnimControl"));
        qelValue video = qelResolve(getProperty("VideoControl"));
        bool animSent = m_animActive && textpage::controlPlays(anim, media);
        bool videoSent = m_videoActive && textpage::controlPlays(video, media);
        bool known = textpage::controlPlays(anim, media) || textpage::controlPlays(video, media);
        if (animSent) {
            textpage::stopMediaControl(anim);
            m_animActive = 0;
            return;
        }
        if (videoSent) {
            textpage::stopMediaControl(video);
            m_videoActive = 0;
            return;
        }
        if (!known && (m_animActive || m_videoActive) && !(media == this->video)) {
            stopMedia();
            return;
        }
    }
    // Every other notice (the screen's own sound and video, the active control's movie) goes on
    // to the screen's handling.
    BarraMenuForm::mediaNotify(media, message);
}

void VLTextForm::stopMedia()
{
    if (m_animActive) {
        textpage::stopMediaControl(qelResolve(getProperty("AnimControl")));
        m_animActive = 0;
    } else if (m_videoActive) {
        textpage::stopMediaControl(qelResolve(getProperty("VideoControl")));
        m_videoActive = 0;
    }
}

void VLTextForm::copyText(const qelValue& title, const qelValue& text)
{
    qelValue self = qelFormValue(this);
    textpage::showStatus("Copiando");
    textpage::copyToClipboard(title, text, textpage::dropCapLetter(text), qelFontValue("Verdana", 9, 0));
    textpage::hideStatus("Copiando");
}

void VLTextForm::print()
{
    qelValue self = qelFormValue(this);
    textpage::setWaitCursor();
    textpage::printText(
        qelResolve(getProperty("Texto")), qelResolve(getProperty("PrintAttributes")), qelFontValue("Arial", 11, 0));
    qelServices().setCursor(qelNil);
}
