#pragma once
// A push button that paints itself: an icon at the left edge of its face and
// the caption centred in the rest, with one icon for the normal, one for the
// pressed and one for the disabled state, an etched caption when disabled and
// a dotted focus rectangle while it has the keyboard focus.
#include "icon.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QVariant>

namespace buttons {

// A Windows-style rectangle: right and bottom lie just outside.
struct WinRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WinRect&) const = default;
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
};

// A drawing context with a current pen position, as line drawing expects.
struct LineContext {
    QPainter* painter = nullptr;
    QPoint position;
};

// Moves the pen position without drawing; true when there is a painter.
bool MOVETO(LineContext& dc, int x, int y);
// Draws from the pen position to (x, y), which becomes the position.
bool LINETO(LineContext& dc, int x, int y);

class ICONPUSHBUTTON : public QPushButton {
    Q_OBJECT
  public:
    // Which icon a paint shows.
    enum class Face { None, Up, Down, Disabled };

    // What one paint draws, given the button's size and state.
    struct Layout {
        WinRect frame;
        bool pushed = false;   // the frame is drawn pushed in
        bool edgeLine = false; // the pen line along the top and left edges
        int iconSize = 0;
        QRect icon; // empty without an up icon
        WinRect caption;
        bool etched = false;    // disabled: highlight copy one pixel lower right
        bool focusRect = false; // dotted rectangle around the caption rectangle
        bool operator==(const Layout&) const = default;
    };
    // The layout of a W x H button; iconBorder is the icon's x position.
    static Layout layoutFor(int width, int height, bool pressed, bool focused, bool disabled, bool hasIcon,
                            int iconBorder = 4);

    // Creates the button on the owner at that position and size with its
    // caption; id becomes the button's control id.
    ICONPUSHBUTTON(QWidget* owner, int id, const QPoint& point, const QSize& dimension,
                   const QString& text = QString());

    int controlId() const { return m_id; }

    // The icons are shared: the button neither copies nor destroys them.
    // Assigning only an up or only a down icon shows it in both states.
    ICON* ICONUP(ICON* icon);
    ICON* ICONDOWN(ICON* icon);
    ICON* ICONDISABLED(ICON* icon);
    // The same for a value of any type: anything but an ICON is refused and
    // nothing is stored (false).
    bool ICONUP(const QVariant& value);
    bool ICONDOWN(const QVariant& value);
    bool ICONDISABLED(const QVariant& value);
    ICON* iconUp() const { return m_iconUp; }
    ICON* iconDown() const { return m_iconDown; }
    ICON* iconDisabled() const { return m_iconDisabled; }

    void LEFTICONBORDER(uint pixels) { m_leftIconBorder = pixels; }
    uint leftIconBorder() const { return m_leftIconBorder; }
    // A COLORREF (0x00BBGGRR); 0 means the system's button-text colour.
    void BUTTONTEXTCOLOR(quint32 colorref) { m_textColour = colorref; }
    quint32 buttonTextColor() const { return m_textColour; }

    void DISABLE();
    void ENABLE();
    // The pressed state as the button procedure reports it (1 down, 0 up).
    void BM_SETSTATE(int wParam);
    void FOCUSCHANGE(bool gotFocus);

    bool LPRESSED() const { return m_pressed; }
    bool LFOCUSED() const { return m_focused; }
    bool LDISABLED() const { return m_disabled; }
    bool LNOTPAINTED() const { return m_notPainted; }

    // The icon the next paint shows.
    ICON* shownIcon() const;
    Layout currentLayout() const;
    // How often the button asked to be repainted.
    int repaintRequests() const { return m_repaintRequests; }

    // Paints the whole button; subclasses may replace it.
    virtual void DRAWTHEBUTTON(QPainter& painter);

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void EXPOSE(QPainter& painter) { DRAWTHEBUTTON(painter); }

  private:
    void repaint();
    QColor colour(QPalette::ColorRole role) const;
    void drawFrame(QPainter& painter, const WinRect& r, bool pushed);

    int m_id = 0;
    QPointer<ICON> m_iconUp;
    QPointer<ICON> m_iconDown;
    QPointer<ICON> m_iconDisabled;
    bool m_pressed = false;
    uint m_leftIconBorder = 4;
    bool m_focused = false;
    quint32 m_textColour = 0;
    bool m_disabled = false;
    bool m_notPainted = true;
    int m_repaintRequests = 0;
};

} // namespace buttons
