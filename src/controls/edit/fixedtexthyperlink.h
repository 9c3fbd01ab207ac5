#pragma once
// FIXEDTEXTHYPERLINK: a static text that behaves as a link. A press of the
// left button opens its LINK (or, when that is empty, its caption) through
// the desktop's URL opener; the mouse-tracking windows of the platform layer
// tell it when the mouse enters and leaves, and it shows the hand cursor
// meanwhile.
#include <QCursor>
#include <QLabel>
#include <QUrl>
#include <optional>

namespace edit {

// The URL a link target may open, by the libraries' one link rule
// (platform/linkopener.h); an empty URL for a target that may not be opened.
QUrl linkUrl(const QString& target);

class FIXEDTEXTHYPERLINK : public QLabel {
    Q_OBJECT
  public:
    FIXEDTEXTHYPERLINK(QWidget* owner = nullptr, int id = 0, const QPoint& point = {}, const QSize& size = {},
                       const QString& caption = {});

    QString LINK;

    // What a click opens: LINK, or the caption when LINK is empty.
    QString target() const { return LINK.isEmpty() ? text() : LINK; }
    // Opens the target; true when the opener took it.
    bool open();

    Q_INVOKABLE void MOUSEENTER();
    Q_INVOKABLE void MOUSEEXIT();

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    std::optional<QCursor> m_prevCursor; // hPrevCursor: none before the first enter
};

} // namespace edit

using edit::FIXEDTEXTHYPERLINK;
