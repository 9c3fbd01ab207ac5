#pragma once
// The style that paints the owner-drawn command items of every XJMENU popup
// (caption, accelerator column, check mark, the item's 16-pixel toolbar image).
// Titles of the bar, nested popup entries, separators and items that were not
// registered by a menu bar keep the application style's drawing.
#include <QProxyStyle>

class QAction;
class QMenu;

QStyle* xjMenuStyle();

namespace talvor {

class XjMenuStyle : public QProxyStyle {
    Q_OBJECT
  public:
    XjMenuStyle();

    // The system's menu check width and menu item height here.
    static constexpr int checkWidth = 13;
    static int menuItemHeight(const QFontMetrics& fm);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    // The registered command action an item of a menu stands for, or none.
    static QAction* commandAction(const QMenu* menu, const QString& text);
    static QAction* commandActionAt(const QMenu* menu, const QPoint& pos);
    // The width of the widest accelerator text (through CONV) of all the
    // command items of the menu bar the menu belongs to.
    static int acceleratorColumn(const QMenu* menu, const QFontMetrics& fm);
    // The room the accelerator column takes at the right of an item: the
    // column and a gap of two blanks, so that no accelerator touches the
    // popup's edge; 0 when the menu has no accelerators.
    static int acceleratorRoom(const QMenu* menu, const QFontMetrics& fm);
    // Whether the menu bar the menu belongs to has a toolbar.
    static bool menuHasToolbar(const QMenu* menu);
};

} // namespace talvor
