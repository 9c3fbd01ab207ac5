/*
 * Makes a label open a link on a left press and show a hand cursor while the mouse is over it. The
 * open method passes target() to links::openLink with openUrl as the opener, so a URL hook set in
 * editsupport applies to these links too. MOUSEENTER and MOUSEEXIT work as a pair: the first saves
 * the cursor state in m_prevCursor, the second restores it.
 */
#include "fixedtexthyperlink.h"

#include "editsupport.h"
#include "platform/linkopener.h"
#include "platform/standardcolours.h"

#include <QMouseEvent>
#include <QPalette>

namespace edit {

QUrl linkUrl(const QString& target) {
    return links::allowedUrl(target);
}

FIXEDTEXTHYPERLINK::FIXEDTEXTHYPERLINK(QWidget* owner, int id, const QPoint& point, const QSize& size,
                                       const QString& caption)
    : QLabel(caption, owner) {
    setProperty("id", id);
    // A default QSize is invalid; the label is then only moved and keeps its own size.
    if (size.isValid())
        setGeometry(QRect(point, size));
    else
        move(point);
    // Keeps Qt from reading markup in the caption, which may also serve as the link target.
    setTextFormat(Qt::PlainText);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, standardColour(1));
    pal.setColor(QPalette::Window, standardColour(7));
    setPalette(pal);
    setAutoFillBackground(true);
}

bool FIXEDTEXTHYPERLINK::open() {
    return links::openLink(target(), [](const QUrl& url) { return openUrl(url); });
}

void FIXEDTEXTHYPERLINK::mousePressEvent(QMouseEvent* event) {
    // The link opens on the press, not on the release.
    if (event->button() == Qt::LeftButton) open();
    QLabel::mousePressEvent(event);
}

void FIXEDTEXTHYPERLINK::MOUSEENTER() {
    // The hand is set on this label alone, not on every static text.
    m_prevCursor = testAttribute(Qt::WA_SetCursor) ? std::optional<QCursor>(cursor()) : std::nullopt;
    setCursor(Qt::PointingHandCursor);
}

void FIXEDTEXTHYPERLINK::MOUSEEXIT() {
    // An empty value means the label had no cursor of its own on entering. Unsetting then lets it
    // follow its parent's cursor again, where setting a copy would freeze it.
    if (m_prevCursor)
        setCursor(*m_prevCursor);
    else
        unsetCursor();
    m_prevCursor.reset();
}

} // namespace edit
