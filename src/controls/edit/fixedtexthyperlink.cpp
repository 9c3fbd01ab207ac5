#include "fixedtexthyperlink.h"

#include "editsupport.h"
#include "platform/standardcolours.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPalette>

namespace edit {

QUrl linkUrl(const QString& target) {
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty()) return {};
    const QUrl url = QUrl(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return url.host().isEmpty() ? QUrl() : url;
    if (url.isValid() && scheme == QLatin1String("mailto")) return url.path().isEmpty() ? QUrl() : url;
    // A local file, named by a path or a file: URL.
    QString path;
    if (url.isValid() && scheme == QLatin1String("file"))
        path = url.toLocalFile();
    else if (scheme.isEmpty() || QFileInfo(trimmed).isAbsolute())
        path = trimmed;
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || info.isExecutable()) return {};
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

FIXEDTEXTHYPERLINK::FIXEDTEXTHYPERLINK(QWidget* owner, int id, const QPoint& point, const QSize& size,
                                       const QString& caption)
    : QLabel(caption, owner) {
    setProperty("id", id);
    if (size.isValid())
        setGeometry(QRect(point, size));
    else
        move(point);
    setTextFormat(Qt::PlainText);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, standardColour(1));
    pal.setColor(QPalette::Window, standardColour(7));
    setPalette(pal);
    setAutoFillBackground(true);
}

bool FIXEDTEXTHYPERLINK::open() {
    const QUrl url = linkUrl(target());
    if (url.isEmpty()) return false;
    return openUrl(url);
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
    if (m_prevCursor)
        setCursor(*m_prevCursor);
    else
        unsetCursor();
    m_prevCursor.reset();
}

} // namespace edit
