#pragma once
// QELHYPERLINK: a caption drawn as blue underlined text that shows a hand cursor
// over itself. A left-button release calls the owner window's method named after
// the control; when the owner has none (or ACTION is set) it opens ACTION, or the
// caption, through the desktop's URL opener.
//
// What may be opened is the libraries' one link rule (platform/linkopener.h).
#include "controls/kit/qelcustomtextcntrl.h"
#include "platform/linkopener.h"

#include <QCursor>
#include <QUrl>
#include <functional>

// CURSOR_HAND: the hand cursor, our own 32 x 32 picture with its hot spot at (12, 1).
class CURSOR_HAND {
  public:
    CURSOR_HAND();
    const QCursor& cursor() const { return m_cursor; }
    // The picture the cursor is made of.
    static QPixmap picture();
    static QPoint hotSpot() { return QPoint(12, 1); }

  private:
    QCursor m_cursor;
};

// What a hyperlink text opens: the URL, or an empty one when the text names
// nothing that may be opened.
QUrl hyperlinkUrl(const QString& target);

// The desktop's URL opener; tests install a recorder. Returns the previous one;
// an empty function puts the desktop's own back.
using UrlOpener = links::UrlOpener;
UrlOpener setUrlOpener(UrlOpener opener);
// Opens the target through the opener when it is an allowed URL; true when opened.
bool openHyperlinkTarget(const QString& target);

class QELHYPERLINK : public QELCUSTOMTEXTCNTRL {
    Q_OBJECT
  public:
    explicit QELHYPERLINK(QWidget* owner, int id = 0, const QPoint& position = {}, const QSize& size = {},
                          const QString& name = {});

    void DRAW(QPainter& painter) override;

    bool TRANSPARENT() const { return m_transparent; }
    bool AUTOSIZE() const { return m_autoSize; }
    QString ACTION() const { return m_action; }
    // Stores it and repaints.
    bool setTRANSPARENT(bool transparent);
    // Stores it; takes effect at the next paint or caption change.
    bool setAUTOSIZE(bool autoSize);
    // Stores it; no repaint.
    QString setACTION(const QString& action);

    const CURSOR_HAND& handCursor() const { return m_handCursor; }

  protected:
    // With AUTOSIZE the control takes its new caption's size at once, shown or
    // not and whatever its size: a control without width is never painted, so
    // the paint cannot be left to do it.
    void captionChanged() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The font the caption is drawn with.
    QFont drawFont() const { return m_font ? *m_font : font(); }
    // Resizes the control to its caption, keeping its top-left corner.
    void fitToCaption(const QString& text, const QFontMetrics& metrics);

    QString m_action;         // cAction
    CURSOR_HAND m_handCursor; // oHandCursor
    bool m_transparent = false;
    bool m_autoSize = true;
};
