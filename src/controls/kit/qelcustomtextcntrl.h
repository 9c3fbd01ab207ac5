#pragma once
// QELCUSTOMTEXTCNTRL: the base of the kit's self-drawn controls that show a
// caption. It keeps a caption, a font of its own and a text colour, sets the
// painter's colours for drawing (__SETCOLORS) and paints by calling DRAW, which
// subclasses replace.
//
// The caption lives in the window text (QWidget::windowTitle of the child widget):
// a control whose text was set before anything assigned CAPTION reports that text.
// Wrong argument types raise the GUI error "Invalid argument type." (guierror.h),
// naming this class for every control built on it: the checks are its own.
#include "platform/customcontrol.h"

#include <QColor>
#include <QFont>
#include <QVariant>
#include <optional>

class QPainter;

class QELCUSTOMTEXTCNTRL : public CUSTOMCONTROL {
    Q_OBJECT
  public:
    explicit QELCUSTOMTEXTCNTRL(QWidget* owner, int id = 0, const QPoint& position = {},
                                const QSize& size = {}, const QString& name = {});
    ~QELCUSTOMTEXTCNTRL() override;

    // The caption; filled from the window text when nothing has set it yet.
    QString CAPTION();
    // Stores a text as the caption and sets the window text; anything else is an error.
    QVariant setCAPTION(const QVariant& text);
    QString TEXTVALUE() { return CAPTION(); }
    QVariant setTEXTVALUE(const QVariant& text) { return setCAPTION(text); }

    QString __GETTEXT() const;
    QVariant __SETTEXT(const QVariant& text);

    // The FONT method: a QFont or a null variant; returns the font held before.
    // Null falls back to the stock variable-pitch font.
    std::optional<QFont> FONT(const QVariant& newFont);
    // The font the control draws with: its own, else a copy of the owner's set
    // font (the control keeps none then), else one made from the window's font
    // and kept as the control's own.
    QFont FONT();
    // FONT assignment: none falls back to the stock default GUI font; returns the
    // font held afterwards.
    std::optional<QFont> setFONT(const std::optional<QFont>& font);
    // The control's own font, if it has one.
    std::optional<QFont> ownFont() const { return m_font; }

    // A QColor, or a null variant while none was assigned.
    QVariant TEXTCOLOR() const;
    // Takes a QColor (anything else is an error) and repaints at once.
    QVariant setTEXTCOLOR(const QVariant& colour);

    // Lets go of the control's font and of the control (deleted by the event loop).
    void DESTROY();

    // Marks the whole control for repainting; no immediate paint.
    virtual void UPDATE();
    // Draws nothing here; subclasses draw.
    virtual void DRAW(QPainter& painter);
    // Sets the painter's text colour (its pen), background colour and brush origin;
    // returns the brush whose colour became the background colour.
    virtual QBrush __SETCOLORS(QPainter& painter);

  protected:
    // Called after CAPTION has stored a new caption.
    virtual void captionChanged() {}
    // Paints by DRAW on the window.
    virtual void EXPOSE(QPaintEvent* event);
    void paintEvent(QPaintEvent* event) override;

    std::optional<QFont> m_font;       // oFont
    std::optional<QColor> m_textColor; // oTextColor
    std::optional<QString> m_caption;  // the caption the control keeps

  private:
    // Gives the window the control's font, or the stock font when it has none.
    void applyFontToWindow(bool defaultGuiFallback);
};
