/*
 * Sizes and paints the registered command items of popup menus and hands other items to the base
 * style. Qt asks sizeFromContents for an item's size first and drawControl for its picture later.
 * Sizing finds the action by its text, as no position exists yet; painting finds it by position.
 * Both use the same accelerator room and toolbar test, so the width reserved fits the layout
 * painted. One shared instance, made on first use, serves the callers of xjMenuStyle.
 */
#include "xjmenustyle.h"

#include "menupaint.h"
#include "platform/menutable.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace talvor {

namespace {

using namespace menupaint;

// Walks depth first: an action that opens a submenu contributes that submenu's commands in its
// place, not itself.
QList<QAction*> allCommandActions(const QMenu* menu) {
    QList<QAction*> out;
    for (QAction* a : menu->actions()) {
        if (a->menu())
            out << allCommandActions(a->menu());
        else if (!a->isSeparator())
            out << a;
    }
    return out;
}

// Climbs the parent chain, starting with the menu itself, so a nested popup finds its bar through
// its parents. The result is null for a menu that stands outside a bar, and callers must allow for
// that.
const CommandMenuBar* barOf(const QMenu* menu) {
    for (const QObject* o = menu; o; o = o->parent())
        if (auto* bar = qobject_cast<const CommandMenuBar*>(o)) return bar;
    return nullptr;
}

// The test is a valid id property, not the owner-draw mark; an action without that property falls
// to the base style.
bool isRegistered(const QAction* action) {
    return action && !action->menu() && !action->isSeparator() && action->property(menuprops::id).isValid();
}

// The width Qt adds to a menu's widest item for its shortcut column: the
// widest text after a tab, or shortcut, of the menu's own items.
int qtShortcutColumn(const QMenu* menu) {
    const QFontMetrics fm = menu->fontMetrics();
    int width = 0;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QString text = a->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        // Text after a tab takes precedence over the action's shortcut: "Open\tCtrl+O" counts the
        // width of "Ctrl+O" alone.
        if (tab >= 0)
            width = qMax(width, fm.horizontalAdvance(text.mid(tab + 1)));
        else if (!a->shortcut().isEmpty())
            width = qMax(width, fm.horizontalAdvance(a->shortcut().toString(QKeySequence::NativeText)));
    }
    return width;
}

void drawEdgeLines(QPainter* p, const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
    // box in exclusive coordinates: left..right-1, top..bottom-1.
    const int l = box.x(), t = box.y(), r = box.x() + box.width() - 1, b = box.y() + box.height() - 1;
    // The first two lines stop one pixel short, so the top right and bottom left corners belong to
    // the second colour. A box of 10 by 6 at the origin has r = 9 and b = 5: the top line ends at
    // x = 8 and the left line at y = 4.
    p->setPen(QPen(topLeft, 1));
    p->drawLine(l, t, r - 1, t);
    p->drawLine(l, t, l, b - 1);
    p->setPen(QPen(bottomRight, 1));
    p->drawLine(l, b, r, b);
    p->drawLine(r, t, r, b);
}

} // namespace

// A proxy style takes ownership of its base, so it gets a new style created by name and not the
// application's own object.
XjMenuStyle::XjMenuStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

int XjMenuStyle::menuItemHeight(const QFontMetrics& fm) {
    // A font height of 14 gives 19, which is raised to 20; a height of 18 gives 23.
    return qMax(20, fm.height() + 5);
}

int XjMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_MenuHMargin:
        return 0;
    case PM_MenuVMargin:
        return 1;
    // Leaves room for the two nested one-pixel rings that drawPrimitive draws; the two must change
    // together.
    case PM_MenuPanelWidth:
        return 2;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int XjMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
    // Grayed items take the highlight too, as the keyboard moves over them.
    if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QAction* XjMenuStyle::commandAction(const QMenu* menu, const QString& text) {
    if (!menu) return nullptr;
    for (QAction* a : menu->actions()) {
        if (!isRegistered(a)) continue;
        const QString shown = a->text();
        // When several items show the same text, the first in menu order is returned.
        if (shown == text) return a;
        // Qt adds the shortcut after a tab to a text that has none.
        if (!shown.contains(QLatin1Char('\t')) && !a->shortcut().isEmpty() &&
            text == shown + QLatin1Char('\t') + a->shortcut().toString(QKeySequence::NativeText))
            return a;
    }
    return nullptr;
}

QAction* XjMenuStyle::commandActionAt(const QMenu* menu, const QPoint& pos) {
    if (!menu) return nullptr;
    QAction* a = menu->actionAt(pos);
    return isRegistered(a) ? a : nullptr;
}

int XjMenuStyle::acceleratorColumn(const QMenu* menu, const QFontMetrics& fm) {
    QList<QAction*> actions;
    // Measuring the whole bar, not just this popup, keeps the column equally wide in all its
    // popups. A menu without a bar is measured with its own submenus instead.
    if (const CommandMenuBar* bar = barOf(menu)) {
        for (int id : bar->commandIds())
            if (QAction* a = bar->action(id)) actions << a;
    } else {
        actions = allCommandActions(menu);
    }
    int width = 0;
    for (QAction* a : actions) {
        const QString text = a->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        // Only text after a tab counts here; a shortcut set on the action alone adds nothing to
        // the column.
        if (tab < 0) continue;
        const QString accelerator = CONV(text.mid(tab + 1));
        if (!accelerator.isEmpty()) width = qMax(width, fm.horizontalAdvance(accelerator));
    }
    return width;
}

int XjMenuStyle::acceleratorRoom(const QMenu* menu, const QFontMetrics& fm) {
    const int column = acceleratorColumn(menu, fm);
    // With a widest accelerator of 40 pixels and two blanks of 6 together, the room is 46. Without
    // accelerators the gap is dropped as well.
    return column > 0 ? column + fm.horizontalAdvance(QStringLiteral("  ")) : 0;
}

bool XjMenuStyle::menuHasToolbar(const QMenu* menu) {
    const CommandMenuBar* bar = barOf(menu);
    return bar ? bar->toolBar() != nullptr : false;
}

QSize XjMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const {
    if (type == CT_MenuItem) {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const auto* menu = qobject_cast<const QMenu*>(widget);
        if (item && menu && item->menuItemType == QStyleOptionMenuItem::Normal) {
            if (QAction* action = commandAction(menu, item->text)) {
                const QFontMetrics fm(item->font);
                // The whole caption is measured as one text, the tab as one character.
                QString caption = measuredCaption(action->text());
                caption.replace(QLatin1Char('\t'), QLatin1Char(' '));
                // The menu window adds the check width less one to what an
                // owner-drawn item asks for, as the system's menus do.
                int width = itemWidth(fm.horizontalAdvance(caption), checkWidth) + checkWidth - 1;
                // The accelerators of the whole bar begin in one column; keep
                // this item's text clear of it.
                const CaptionParts parts = splitCaption(action->text());
                if (!parts.accelerator.isEmpty()) {
                    // With the check width of 13 the text starts at 19, or at 21 when the bar has
                    // a toolbar.
                    const int textLeft = checkWidth + 6 + (menuHasToolbar(menu) ? 2 : 0);
                    // Measured with mnemonics interpreted, so the ampersand that marks the
                    // underlined letter takes no width.
                    const int textWidth = fm.size(Qt::TextShowMnemonic, parts.text).width();
                    width = qMax(width, clearAcceleratorWidth(textLeft, textWidth,
                                                              fm.horizontalAdvance(QStringLiteral("  ")),
                                                              acceleratorRoom(menu, fm)));
                }
                // Qt adds its shortcut column to the widest item; take it off here
                // so the menu is as wide as its widest caption.
                return QSize(qMax(1, width - qtShortcutColumn(menu)), menuItemHeight(fm));
            }
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void XjMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    if (element == PE_PanelMenu || element == PE_FrameMenu) {
        const QPalette& pal = option->palette;
        // Only the panel element fills its area; the frame element draws just the border and
        // leaves the contents alone.
        if (element == PE_PanelMenu) painter->fillRect(option->rect, pal.color(QPalette::Window));
        // A raised three-dimensional border, two pixels wide.
        const QRect r = option->rect;
        drawEdgeLines(painter, r, pal.color(QPalette::Midlight), pal.color(QPalette::Shadow));
        // The second ring lies one pixel further in, directly inside the first.
        drawEdgeLines(painter, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Light),
                      pal.color(QPalette::Dark));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void XjMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const auto* menu = qobject_cast<const QMenu*>(widget);
    QAction* action = nullptr;
    if (element == CE_MenuItem && item && menu && item->menuItemType == QStyleOptionMenuItem::Normal)
        action = commandActionAt(menu, item->rect.center());
    // Covers other control elements, separators, popup entries and unregistered items. Past this
    // point item, menu and action are all non-null.
    if (!action) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }

    const QPalette& pal = item->palette;
    // Colours are taken from the active group explicitly, so they do not depend on which group the
    // option's palette currently has selected.
    const QColor menuColour = pal.color(QPalette::Active, QPalette::Window);
    painter->save();
    painter->setFont(item->font);
    const QFontMetrics fm(item->font);

    ItemState state;
    state.selected = item->state & State_Selected;
    state.grayed = !(item->state & State_Enabled);
    // The checked flag counts only for a checkable item.
    state.checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;

    const CaptionParts parts = splitCaption(action->text());
    const int textHeight = fm.height();

    // These are the colours of a normal item. Graying replaces the text colour alone, so a grayed
    // item keeps the menu's background.
    QColor brush = menuColour;
    QColor textColour = pal.color(QPalette::Active, QPalette::WindowText);
    switch (itemColours(state)) {
    case ItemColours::Highlight:
        brush = pal.color(QPalette::Active, QPalette::Highlight);
        textColour = pal.color(QPalette::Active, QPalette::HighlightedText);
        break;
    case ItemColours::Grayed:
        textColour = pal.color(QPalette::Disabled, QPalette::WindowText);
        break;
    case ItemColours::Normal:
        break;
    }

    // The image: the check mark for a checked item, else the toolbar picture.
    QImage image;
    if (state.checked)
        image = CHECKBMP1();
    else if (!item->icon.isNull())
        image = item->icon.pixmap(16, 16).toImage();

    // Background, picture, frame and text all take their places from this one layout. It is told
    // whether there is an image, so the image must be chosen first.
    const ItemLayout l = layoutItem(item->rect, checkWidth, !image.isNull(), menuHasToolbar(menu), textHeight,
                                    acceleratorRoom(menu, fm), state);
    // The background has to be painted before the picture and text, or it would cover them.
    painter->fillRect(l.background, brush);

    if (l.hasImage) {
        if (state.grayed)
            painter->drawImage(l.image,
                               embossed(image, pal.color(QPalette::Light), pal.color(QPalette::Dark)));
        else
            painter->drawImage(l.image, TRANSPARENTBLT(image, pal.color(QPalette::Active, QPalette::Button)));
        const QRect box = l.frameBox;
        switch (l.frame) {
        case ImageFrame::Sunken:
            // Swapping the two colours of the raised frame makes the box look pressed in.
            drawEdgeLines(painter, box, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
            break;
        case ImageFrame::Raised:
            drawEdgeLines(painter, box, pal.color(QPalette::Midlight), pal.color(QPalette::Shadow));
            break;
        case ImageFrame::Wipe: {
            // Here right and bottom lie one past the last pixel, unlike in drawEdgeLines: a box at
            // x = 10 with width 18 gives 28. The two-pixel pen in the menu colour straddles that
            // edge, and the repeated first corner closes the outline.
            const int left = box.x(), top = box.y(), right = box.x() + box.width(),
                      bottom = box.y() + box.height();
            painter->setPen(QPen(menuColour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            const QPoint corners[5] = {
                {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
            painter->drawPolyline(corners, 5);
            break;
        }
        case ImageFrame::None:
            break;
        }
    }

    // The accelerator is drawn inside this branch, so an item with an empty text part shows
    // neither.
    if (!parts.text.isEmpty()) {
        painter->setPen(textColour);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
        const int right = item->rect.x() + item->rect.width();
        // If the text would start beyond the item's right edge, the width is held at 0 and does
        // not turn negative.
        painter->drawText(QRect(l.textLeft, l.textTop, qMax(0, right - l.textLeft), textHeight), flags,
                          parts.text);
        if (!parts.accelerator.isEmpty())
            painter->drawText(
                QRect(l.acceleratorLeft, l.textTop, qMax(0, right - l.acceleratorLeft), textHeight), flags,
                parts.accelerator);
    }
    // Undoes the font and pen changes, so the next item drawn with this painter starts from the
    // caller's state.
    painter->restore();
}

} // namespace talvor

QStyle* xjMenuStyle() {
    static QPointer<talvor::XjMenuStyle> style;
    // Before the application object exists the result is null, which registerTable checks for. The
    // application owns the style, because setting a style on a menu does not pass ownership; when
    // the application deletes it, the guarded pointer turns null and does not dangle.
    if (!style && qApp) {
        style = new talvor::XjMenuStyle;
        style->setParent(qApp);
    }
    return style;
}
