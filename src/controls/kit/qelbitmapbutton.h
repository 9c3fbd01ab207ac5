#pragma once
// QELBITMAPBUTTON: a self-drawn push button with a caption and a picture from an
// image list, placed by CAPTIONPOS. It tracks the mouse (hot, pressed), answers
// Enter and Space like a dialog push button, and reports a click by calling the
// owner window's method named after the control (NAMESYM), if the owner has one;
// it also emits clicked().
//
// Image list convention: 0 normal, 1 pressed, 2 hot, 3 disabled; a shorter list
// gives its last image, and a disabled button without a fourth image shows image
// 0 embossed.
//
// Every paint is composed off-screen by DRAW, whose steps run in this order and
// may be replaced one by one: __SETCOLORS, _DRAWBACKGROUND, _DRAWCONTROL,
// _DRAWIMAGE, _DRAWTEXT and, while focused, _DRAWFOCUS. With visual styles (see
// qelxpthemes.h) the frame and caption come from the current Qt style; otherwise,
// or when no style is at hand, the classic raised or sunken push frame is drawn.
// Rectangles are laid out in whole pixels from the client rectangle.
#include "controls/kit/qelcustomtextcntrl.h"
#include "platform/imagelist.h"

#include <optional>

class QELBITMAPBUTTON : public QELCUSTOMTEXTCNTRL {
    Q_OBJECT
  public:
    enum class CaptionPos { Left, Right, Top, Bottom, Center };

    explicit QELBITMAPBUTTON(QWidget* owner, int id = 0, const QPoint& position = {}, const QSize& size = {},
                             const QString& name = {});

    CaptionPos CAPTIONPOS() const { return m_captionPos; }
    // Stores the position; no repaint.
    CaptionPos setCAPTIONPOS(CaptionPos position);
    // By symbol: "LEFT", "RIGHT", "TOP", "BOTTOM" or "CENTER" (any case); any other
    // symbol leaves the position unchanged.
    CaptionPos setCAPTIONPOS(const QString& symbol);

    std::optional<::IMAGELIST> IMAGELIST() const { return m_imageList; }
    // Stores the list (none removes it) and repaints.
    std::optional<::IMAGELIST> setIMAGELIST(const std::optional<::IMAGELIST>& list);

    bool USEXPTHEME() const { return m_useXPTheme; }
    // Stores it and repaints; it draws themed only while visual styles are loaded.
    bool setUSEXPTHEME(bool use);

    // The display flags.
    bool isPressed() const { return m_pressed; }
    bool isHot() const { return m_hot; }
    bool isFocused() const { return m_focused; }
    bool isCaptured() const { return m_captured; }

    // A click as if sent by the program: the owner call-back, no change of display.
    void CLICK();
    // Shows the button pressed or not, without a click; clears hot.
    void SETSTATE(bool pressed);

    virtual void CAPTUREMOUSE();
    virtual void RELEASEMOUSE();
    virtual void MOUSEBUTTONDOWN(QMouseEvent* event);
    virtual void MOUSEBUTTONUP(QMouseEvent* event);
    virtual void MOUSEMOVE(QMouseEvent* event);
    virtual void MOUSEDRAG(QMouseEvent* event);
    void DRAWDISABLED() {}

    void DRAW(QPainter& painter) override;
    virtual void _DRAWBACKGROUND(QPainter& painter);
    virtual void _DRAWCONTROL(QPainter& painter);
    virtual void _DRAWIMAGE(QPainter& painter);
    virtual void _DRAWTEXT(QPainter& painter);
    virtual void _DRAWFOCUS(QPainter& painter);
    // The client rectangle the layout starts from.
    virtual void _GETCLIENTRECT(QRect& rect) const;
    // The picture's and the caption's rectangles (the caption measured with the
    // button's font).
    virtual void _CALCIMAGERECT(QRect& rect) const;
    virtual void _CALCTEXTRECT(QRect& rect) const;
    // An 8 x 8 one-pixel checkerboard brush.
    virtual QBrush _GETHALFTONEBRUSH() const;

    // The themed state of the display flags (PBS_...).
    int themeState() const;
    // The index of the image shown now, or -1 for none (the embossed image 0 is 0).
    int imageIndex() const;
    // The font the caption is drawn with.
    QFont buttonFont() const;

  signals:
    void clicked();

  protected:
    void EXPOSE(QPaintEvent* event) override;
    bool themed() const;
    // Calls the owner's call-back and emits clicked(); false when the button was
    // destroyed meanwhile.
    bool reportClick();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

    std::optional<::IMAGELIST> m_imageList;
    bool m_pressed = false;
    CaptionPos m_captionPos = CaptionPos::Center;
    bool m_focused = false;
    bool m_hot = false;
    bool m_useXPTheme = false;
    bool m_captured = false;
};

// The classic push-button frame: raised, or sunken while pushed, filled with the
// button face.
void qelDrawClassicPushFrame(QPainter& painter, const QRect& rect, const QPalette& palette, bool pushed);
// A picture drawn embossed, the way a disabled button shows it.
void qelDrawEmbossed(QPainter& painter, int x, int y, const QPixmap& picture, const QPalette& palette);
