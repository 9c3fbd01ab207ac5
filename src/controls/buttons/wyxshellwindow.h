#pragma once
// An MDI frame window that decorates the empty MDI client area behind its
// children: a vertical colour gradient, an optional bitmap (tiled, centred,
// stretched or placed at a point), a large title with a drop shadow and two
// small footer texts in the lower corners. It draws the keyboard-state
// indicators of its status line itself and swaps toolbars without a layout
// pass for each show and hide when MDI children bring their own toolbars.
#include "icon.h"

#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <functional>
#include <memory>
#include <optional>

namespace buttons {

class WYX_SHELLWINDOW;

// A Windows-style rectangle (right and bottom just outside).
struct ShellRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ShellRect&) const = default;
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
};

// The lock keys as the keyboard reports them.
class KeyStateSource {
  public:
    virtual ~KeyStateSource() = default;
    virtual bool capsLock() const = 0;
    virtual bool numLock() const = 0;
    virtual bool scrollLock() const = 0;
};

// Reads the lock states from the X server's keyboard indicators when the
// program runs on X; elsewhere every lock reads off.
class X11KeyStateSource : public KeyStateSource {
  public:
    X11KeyStateSource();
    ~X11KeyStateSource() override;
    bool capsLock() const override { return indicator("Caps Lock"); }
    bool numLock() const override { return indicator("Num Lock"); }
    bool scrollLock() const override { return indicator("Scroll Lock"); }
    bool connected() const { return m_display != nullptr; }

  private:
    bool indicator(const char* name) const;
    void* m_library = nullptr;
    void* m_display = nullptr;
};

namespace wyx {

// The colour of pixel row y (1 .. height) of the gradient.
QColor gradientRow(int y, int height, const QColor& start, const QColor& end);

// Where a centred, stretched or placed bitmap goes.
struct Placement {
    bool stretch = false;
    QRect target; // the area the bitmap covers
    bool operator==(const Placement&) const = default;
};
Placement placeBitmap(uint style, const ShellRect& client, const QSize& bitmap,
                      std::optional<QPoint> position);

// One font size tried for a fitted title.
struct TitleFontStep {
    double scale = 0;
    double size = 0; // client height / scale, kept to 2 decimals
    int height = 0;  // the font height in pixels, negative as for a character height
    bool operator==(const TitleFontStep&) const = default;
};
// The sizes tried for a title without offset, the last one being used:
// F is the client height + 1, D the vertical dots per inch, M the widest the
// title may be and width(pixelHeight) its width at a font of that height.
QList<TitleFontStep> titleFontSequence(double F, int D, int M, const std::function<int(int)>& width);
// The font height of a title with an offset.
int offsetTitleFontHeight(double F, int D);
// F / scale kept to 2 decimal places, halves going up.
double roundToHundredths(double value);

// The rectangle of a footer text k pixels high in a client area.
ShellRect footerRect(const ShellRect& client, int k);

// The text of a status-line item by its name ("INS", "CAPS", "NUM", "SCROLL").
QString indicatorText(const QString& itemName);

// The MDI client: its paint goes to the shell's decoration.
class MdiClient : public QMdiArea {
    Q_OBJECT
  public:
    explicit MdiClient(WYX_SHELLWINDOW* shell);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    WYX_SHELLWINDOW* m_shell;
};

// One keyboard indicator of the status line, drawn by the shell.
class IndicatorItem : public QWidget {
    Q_OBJECT
  public:
    IndicatorItem(WYX_SHELLWINDOW* shell, const QString& name, QWidget* parent);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    WYX_SHELLWINDOW* m_shell;
};

} // namespace wyx

class WYX_SHELLWINDOW : public QMainWindow {
    Q_OBJECT
  public:
    explicit WYX_SHELLWINDOW(QWidget* owner = nullptr);
    ~WYX_SHELLWINDOW() override;

    QMdiArea* mdiClient() const { return m_client; }

    // Decoration; each setter stores and repaints nothing.
    void TITLE(const QString& text) { m_title = text; }
    void COPYRIGHT1(const QString& text) { m_copyright1 = text; }
    void COPYRIGHT2(const QString& text) { m_copyright2 = text; }
    void COLORINI(const QColor& c) { m_colorIni = c; }
    void COLOREND(const QColor& c) { m_colorEnd = c; }
    void TITLETEXTCOLOR(const QColor& c) { m_titleColour = c; }
    void TITLESHADOWCOLOR(const QColor& c) { m_shadowColour = c; }
    void COPYTEXTCOLOR(const QColor& c) { m_copyColour = c; }
    void TITLEOFFSET(std::optional<QPoint> offset) { m_titleOffset = offset; }
    void BITMAPSTYLE(uint style) { m_bitmapStyle = style; }
    // A BITMAP object (kept, not owned; style 0 becomes 2) or a file path
    // (loaded and owned; style becomes 2); anything else, or a file that cannot
    // be loaded, changes nothing.
    void BITMAP(const QVariant& value);
    void BITMAP(buttons::BITMAP* bitmap);
    // A QPoint places the bitmap there (style 4); anything else changes nothing.
    void BITMAPPOSITION(const QVariant& value);
    // true puts the bitmap into the lower left corner (style 4, position 0, 0).
    void BITMAPTOLOWERLEFT(const QVariant& value);

    QString title() const { return m_title; }
    uint bitmapStyle() const { return m_bitmapStyle; }
    std::optional<QPoint> bitmapPosition() const { return m_bitmapPosition; }
    QColor colorIni() const { return m_colorIni; }
    QColor colorEnd() const { return m_colorEnd; }
    QColor titleTextColor() const { return m_titleColour; }
    QColor titleShadowColor() const { return m_shadowColour; }
    QColor copyTextColor() const { return m_copyColour; }
    // The bitmap the decoration draws: the object's, else the file's.
    QImage currentBitmap() const;
    bool hasFileBitmap() const { return !m_fileBitmap.isNull(); }

    // Toolbars.
    QToolBar* OLDTOOLBAR() const { return m_toolBar; }
    void OLDTOOLBAR(QToolBar* toolBar) { m_toolBar = toolBar; }
    // The shell's own toolbar: the one shown, and the menu's unless it is this
    // one, are let go of (destroyed); nullptr leaves the shell without.
    QToolBar* WYX_TOOLBAR(QToolBar* toolBar);
    // An MDI child's toolbar takes the place of the shell's (location 1), with
    // one layout pass at the end. The shell calls it when a child whose command
    // menu carries a toolbar becomes active, and with its own toolbar when a
    // child without one does (or none is active any more).
    virtual QToolBar* __SETCHILDTOOLBAR(QToolBar* toolBar);
    // 1: an active child's toolbar takes the place of the shell's; any other
    // value: the shell's toolbar stays.
    int CHILDTOOLBARLOCATION = 1;
    bool LSWITCHINGTOOLBAR = false;
    // A toolbar's height changed: one layout pass, unless a swap is under way.
    void TOOLBARHEIGHTCHANGED();
    int layoutPasses() const { return m_layoutPasses; }

    // The status line with the keyboard indicators.
    void ENABLESTATUSBAR(bool on);
    bool statusLineEnabled() const { return m_statusLine; }
    QColor KEYINDICATORCOLOR = QColor(0, 0, 0);
    QColor DISABLEDKEYINDICATORCOLOR = QColor(128, 128, 128);
    int ITEMBORDER = 2;
    // Where the lock states come from (not owned); nullptr: the X server.
    void setKeyStateSource(KeyStateSource* source) { m_keys = source; }
    bool insertMode() const { return m_insert; }
    void setInsertMode(bool on);
    // Whether the named item's key is active.
    bool keyActive(const QString& itemName) const;
    void drawKeyIndicator(QPainter& painter, const QString& itemName, const QRect& itemRect) const;

    // Painting of the client area, in this order.
    bool MDIEXPOSE(QWidget* client, QPainter& painter);
    virtual void MDIDRAW_GRADIENT(QWidget* client, QPainter& painter);
    virtual void MDIDRAW_SHELLBITMAP(QWidget* client, QPainter& painter);
    virtual void MDIDRAW_CENTREBITMAP(QWidget* client, QPainter& painter);
    virtual void MDIDRAW_TITLE(QWidget* client, QPainter& painter);
    virtual void MDIDRAW_COPYTEXT(QWidget* client, QPainter& painter);

    // The title font for a client area, and the footer font.
    QFont titleFont(int pixelHeight) const;
    QFont footerFont(int D) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void attachToolBar(QToolBar* toolBar);
    // An MDI child became active (nullptr: none is).
    void childActivated(QMdiSubWindow* child);

    QImage m_fileBitmap;
    QString m_title, m_copyright1, m_copyright2;
    QPointer<buttons::BITMAP> m_bitmap;
    std::optional<QPoint> m_bitmapPosition;
    QColor m_colorIni, m_colorEnd;
    uint m_bitmapStyle = 0;
    QColor m_titleColour, m_shadowColour, m_copyColour;
    std::optional<QPoint> m_titleOffset;
    wyx::MdiClient* m_client;
    QPointer<QToolBar> m_toolBar;
    QPointer<QToolBar> m_ownToolBar; // the shell's own, set by WYX_TOOLBAR
    int m_layoutPasses = 0;
    bool m_insert = false;
    KeyStateSource* m_keys = nullptr;
    std::unique_ptr<X11KeyStateSource> m_x11;
    QList<wyx::IndicatorItem*> m_indicators;
    bool m_statusLine = false;
    QEvent* m_lastKeyEvent = nullptr;
    QPointer<QWidget> m_lastKeyTarget;
};

} // namespace buttons
