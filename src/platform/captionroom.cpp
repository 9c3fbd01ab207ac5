/*
 * Measures the width captions need and widens hand-placed controls to match, pushing their
 * right-hand neighbours along. fitCaptions starts a recursion: fitChildren asks neededWidth about
 * a child, and neededWidth calls fitChildren again for tab pages and nested containers, so inner
 * controls are already in place when the outer one gets its width. widthFor does the caption
 * measuring, and a result of 0 means the caption makes no demand. captionWidthNeeded and
 * clippedCaptions use the same measurements but change no geometry. Nothing is cached between
 * calls, so font and style must be final before fitting.
 */
#include "captionroom.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

namespace ui {

namespace {

// The caption as drawn: "&&" is one ampersand, a single "&" marks the
// mnemonic and takes no room.
QString withoutMnemonics(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping the ampersand and taking the next character unseen turns "A && &B" into "A &
        // B"; an ampersand at the very end has nothing to mark and is kept.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out.append(text.at(i));
    }
    return out;
}

int linesWidth(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

QString captionOf(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
    return {};
}

// The order of the branches matters: check boxes and radio buttons are QAbstractButtons too, and
// must be caught before the push button sum, which has no room for an indicator.
int widthFor(const QWidget* control, const QString& text) {
    const QFontMetrics fm = control->fontMetrics();
    const QStyle* style = control->style();
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->wordWrap() || text.isEmpty()) return 0;
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return 0;
        // A QLabel treats "&" as a mnemonic only when it has a buddy; without one the ampersand is
        // drawn and has to be counted.
        const QString shown = label->buddy() ? withoutMnemonics(text) : text;
        const QMargins m = label->contentsMargins();
        int indent = label->indent();
        // A negative indent means none was set; QLabel then uses half the width of an "x" if it
        // has a frame and nothing otherwise.
        if (indent < 0) indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        return linesWidth(fm, shown) + m.left() + m.right() + 2 * label->margin() + indent;
    }
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
        auto* button = static_cast<const QAbstractButton*>(control);
        QStyleOptionButton option;
        option.initFrom(control);
        option.text = text;
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        // The style is given the size of text and icon and adds the indicator and its spacing
        // itself, so an empty caption still yields the indicator's room.
        QSize contents = style->itemTextRect(fm, QRect(), Qt::TextShowMnemonic, false, text).size();
        if (!option.icon.isNull()) contents.rwidth() += option.iconSize.width() + 4;
        const auto type =
            qobject_cast<const QCheckBox*>(control) ? QStyle::CT_CheckBox : QStyle::CT_RadioButton;
        return style->sizeFromContents(type, &option, contents, control).width();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        if (text.isEmpty()) return 0;
        // A toolbar button shows its picture; its text is the tool tip.
        if (auto* tool = qobject_cast<const QToolButton*>(control);
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return 0;
        // The text, the style's margins on both sides and the frame; not the
        // style's minimum width for a button, which is about looks, not room.
        int width = linesWidth(fm, withoutMnemonics(text)) +
                    2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, control) +
                    2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, control);
        if (!button->icon().isNull()) width += button->iconSize().width() + 4;
        return width;
    }
    if (auto* box = qobject_cast<const QGroupBox*>(control)) {
        if (text.isEmpty()) return 0;
        // The title sits inside the frame with a little room on each side.
        return fm.horizontalAdvance(withoutMnemonics(text)) +
               4 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 12 +
               (box->isCheckable() ? style->pixelMetric(QStyle::PM_IndicatorWidth) + 4 : 0);
    }
    return 0;
}

// The current caption comes first and repeated variants are dropped. A widget without captions
// gives one empty string, which widthFor answers with 0.
QStringList captionsOf(const QWidget* control) {
    QStringList all{captionOf(control)};
    for (const QString& other : control->property(captionVariantsProperty).toStringList())
        if (!all.contains(other)) all.append(other);
    return all;
}

// Children placed by hand: no layout of the parent manages them, and Qt's
// own parts of composite widgets (named "qt_...") are not ours to move.
QList<QWidget*> placedChildren(const QWidget* parent) {
    QList<QWidget*> out;
    if (parent->layout()) return out;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        out.append(w);
    }
    return out;
}

// Direct subclasses of QWidget count, which takes in some input widgets as well; neededWidth
// therefore also asks for placed children before it descends.
bool isContainer(const QWidget* w) {
    return !qobject_cast<const QLabel*>(w) && !qobject_cast<const QAbstractButton*>(w) &&
           !qobject_cast<const QTabWidget*>(w) &&
           (w->metaObject()->superClass() == &QWidget::staticMetaObject ||
            w->metaObject() == &QWidget::staticMetaObject || qobject_cast<const QGroupBox*>(w));
}

int fitChildren(QWidget* container, int width);

// The width of a tab control's pages. A tab control lays its pages out only
// when it is first shown, so before that it is worked out from its frame.
int pageWidth(const QTabWidget* tabs) {
    return tabs->width() - 2 * tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
}

// What a child needs after its own contents have been fitted.
int neededWidth(QWidget* child) {
    if (auto* tabs = qobject_cast<QTabWidget*>(child)) {
        int grow = 0;
        const int width = pageWidth(tabs);
        // Pages not shown are fitted too, and the widest growth counts: pages growing by 0, 30 and
        // 12 pixels widen the tab control by 30.
        for (int i = 0; i < tabs->count(); ++i)
            grow = std::max(grow, fitChildren(tabs->widget(i), width) - width);
        return child->width() + grow;
    }
    int need = child->width();
    for (const QString& caption : captionsOf(child))
        need = std::max(need, widthFor(child, caption));
    if (isContainer(child) && !placedChildren(child).isEmpty())
        need = std::max(need, fitChildren(child, child->width()));
    return need;
}

// Any vertical overlap makes a row, even a single shared pixel line, so controls of different
// heights side by side belong together.
bool sameRow(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Fits the children of `container`, which is `width` wide, and returns the
// width it needs.
int fitChildren(QWidget* container, int width) {
    QList<QWidget*> kids = placedChildren(container);
    if (kids.isEmpty()) return width;
    // Left to right, so that a control's growth is on record before those to its right look for
    // it.
    std::stable_sort(kids.begin(), kids.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });

    // The places before any change: the shifts, the frames and the centring below are all judged
    // by these, since live geometry changes during the loop.
    QHash<QWidget*, QRect> before;
    int rightmost = 0;
    for (QWidget* k : kids) {
        before.insert(k, k->geometry());
        rightmost = std::max(rightmost, k->geometry().right() + 1);
    }
    // QRect::right() is the last pixel inside, hence the + 1 above. Children already sticking out
    // of the container leave a margin of 0, not a negative one.
    const int rightMargin = std::max(0, width - rightmost);

    struct Growth {
        int oldRight;
        int reach; // how far whatever starts at or after oldRight moves
    };
    QList<Growth> growths;
    QHash<QWidget*, int> shift;
    bool moved = false;
    // Height plays no part here, which keeps columns aligned across rows. A label at 10, 50 wide
    // and needing 70, records oldRight 60 and reach 20, so a field at 70 moves to 90 in whatever
    // row it stands. If that field needs 10 more itself, its reach is 30: the shift so far is
    // included, so the largest reach is taken, not the sum.
    for (QWidget* k : kids) { // left to right
        const QRect r = before.value(k);
        int s = 0;
        for (const Growth& g : growths)
            if (g.oldRight <= r.left()) s = std::max(s, g.reach);
        shift.insert(k, s);
        const int need = neededWidth(k);
        if (need > r.width()) {
            growths.append({r.right() + 1, s + need - r.width()});
            k->resize(need, k->height());
            moved = true;
        }
        if (s) {
            k->move(r.left() + s, r.top());
            moved = true;
        }
    }
    if (!moved) return width;

    // Group boxes keep their right margin round the controls they frame.
    for (QWidget* k : kids) {
        // These boxes are siblings of the controls they surround, not their parents, so
        // neededWidth has not seen those controls.
        auto* box = qobject_cast<QGroupBox*>(k);
        if (!box) continue;
        const QRect frame = before.value(k);
        int oldInner = -1, newInner = -1;
        for (QWidget* inner : kids) {
            if (inner == k || !frame.contains(before.value(inner))) continue;
            oldInner = std::max(oldInner, before.value(inner).right());
            newInner = std::max(newInner, inner->geometry().right());
        }
        if (oldInner < 0) continue;
        // With the frame's right edge at 199 and the outermost control's at 189, the gap is 10; if
        // that control now ends at 209, the box is stretched to 219. It is never made narrower.
        const int right = newInner + (frame.right() - oldInner);
        if (right > box->geometry().right()) box->resize(right - box->x() + 1, box->height());
    }

    int need = 0;
    for (QWidget* k : kids)
        need = std::max(need, k->geometry().right() + 1);
    // The old right margin is put back: in a width of 300 with controls ending at 280, a new end
    // at 310 asks for 330.
    need = std::max(width, need + rightMargin);

    // A row that nothing moved and that stood centred stays centred.
    const int grown = need - width;
    if (grown > 0) {
        QList<QWidget*> still;
        for (QWidget* k : kids)
            if (k->geometry() == before.value(k)) still.append(k);
        QList<QWidget*> done;
        for (QWidget* k : still) {
            if (done.contains(k)) continue;
            QList<QWidget*> row;
            bool whole = true;
            for (QWidget* other : kids) {
                if (!sameRow(before.value(k), before.value(other))) continue;
                // One changed control disqualifies the row, as moving the others would upset their
                // spacing to it.
                if (!still.contains(other)) whole = false;
                row.append(other);
            }
            // Marked before the tests, so that a rejected row is not examined again for its other
            // members.
            done.append(row);
            if (!whole) continue;
            int left = width, right = 0;
            for (QWidget* w : row) {
                left = std::min(left, w->x());
                right = std::max(right, w->geometry().right() + 1);
            }
            // Left and right gaps may differ by up to 4 pixels and still pass as centred. Buttons
            // from 100 to 200 in a width of 300 move by 15 when it grows by 30, leaving 115 on
            // both sides.
            if (std::abs(left - (width - right)) > 4) continue;
            for (QWidget* w : row)
                w->move(w->x() + grown / 2, w->y());
        }
    }
    return need;
}

} // namespace

// Looks at the current caption alone, not at the variants; a null control gives 0.
int captionWidthNeeded(const QWidget* control) {
    return control ? widthFor(control, captionOf(control)) : 0;
}

int fitCaptions(QWidget* window) {
    if (!window) return 0;
    const int need = fitChildren(window, window->width());
    // Taken before the window is resized, as its width is the old one only until then.
    const int grown = need - window->width();
    if (grown <= 0) return 0;
    // A window of fixed width would hold a plain resize to its limits, so the limits are moved
    // along with it.
    if (window->minimumWidth() == window->maximumWidth())
        window->setFixedWidth(need);
    else
        window->resize(need, window->height());
    return grown;
}

QStringList clippedCaptions(const QWidget* window) {
    QStringList out;
    if (!window) return out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show if the window did, so the check also
        // works on a window not yet shown.
        if (!w->isVisibleTo(window)) continue; // hidden, or on a page not shown
        // A control is listed once for each caption that is too wide; one exactly as wide as
        // needed counts as fitting.
        for (const QString& caption : captionsOf(w)) {
            const int need = widthFor(w, caption);
            if (need > w->width())
                out.append(QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                               .arg(w->objectName(), caption)
                               .arg(need)
                               .arg(w->width()));
        }
    }
    return out;
}

} // namespace ui
