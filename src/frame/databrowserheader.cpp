/*
 * Adds a bitmap and a push button to column titles, kept in two hashes keyed by logical section.
 * The button is no child widget: it is painted with the style, and mouse presses are tested
 * against its rectangle. Painting, hit testing and width calculation all go through buttonRectIn,
 * so a change to the geometry there keeps them in agreement.
 */
#include "databrowserheader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

DataBrowserHeader::DataBrowserHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
}

void DataBrowserHeader::setTitleBitmap(int section, const TitleBitmap& bitmap) {
    bitmaps_.insert(section, bitmap);
    // This only repaints; the wider title counts when the section is next sized to its contents.
    updateSection(section);
}

void DataBrowserHeader::setTitleButton(int section, const TitleButton& button) {
    buttons_.insert(section, button);
    updateSection(section);
}

// The pointer leads into the hash, so use it at once and do not keep it across a later
// setTitleBitmap.
const DataBrowserHeader::TitleBitmap* DataBrowserHeader::titleBitmap(int section) const {
    const auto it = bitmaps_.constFind(section);
    return it == bitmaps_.constEnd() ? nullptr : &it.value();
}

const DataBrowserHeader::TitleButton* DataBrowserHeader::titleButton(int section) const {
    const auto it = buttons_.constFind(section);
    return it == buttons_.constEnd() ? nullptr : &it.value();
}

QRect DataBrowserHeader::buttonRectIn(const QRect& section, const TitleButton& button) const {
    // The button stands at the right end of the title; its width is given in
    // characters of the header's font.
    const int w = qMax(12, int(button.width) * fontMetrics().averageCharWidth() / 2 + 8);
    const int h = qMax(10, section.height() - 4);
    return QRect(section.right() - w - 1, section.top() + (section.height() - h) / 2, w, h);
}

QRect DataBrowserHeader::titleButtonRect(int section) const {
    const TitleButton* button = titleButton(section);
    if (!button || section < 0 || section >= count()) return {};
    const QRect rect(sectionViewportPosition(section), 0, sectionSize(section), height());
    return buttonRectIn(rect, *button);
}

void DataBrowserHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (const TitleBitmap* bmp = titleBitmap(logicalIndex); bmp && !bmp->bitmap.isNull()) {
        // Bitmaps are shrunk but never enlarged: in a title 24 pixels high, one of 32 becomes 22
        // and one of 16 stays 16.
        const QPixmap pm = bmp->bitmap.scaledToHeight(qMin(bmp->bitmap.height(), rect.height() - 2));
        painter->drawPixmap(rect.left() + 2, rect.top() + (rect.height() - pm.height()) / 2, pm);
    }
    if (const TitleButton* button = titleButton(logicalIndex)) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = buttonRectIn(rect, *button);
        opt.text = button->text;
        if (!button->bitmap.isNull()) {
            opt.icon = QIcon(button->bitmap);
            opt.iconSize = button->bitmap.size().boundedTo(opt.rect.size());
        }
        style()->drawControl(QStyle::CE_PushButton, &opt, painter, this);
    }
}

void DataBrowserHeader::mousePressEvent(QMouseEvent* event) {
    const int section = logicalIndexAt(event->position().toPoint());
    // A section without a button has an empty rectangle, which contains no point, so the lookup
    // below cannot return null. A hit skips the base class, and no section click or resize starts.
    if (section >= 0 && titleButtonRect(section).contains(event->position().toPoint())) {
        emit titleButtonClicked(section, titleButton(section)->id);
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

QSize DataBrowserHeader::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (const TitleBitmap* bmp = titleBitmap(logicalIndex); bmp && !bmp->bitmap.isNull())
        size.rwidth() += bmp->bitmap.width() + 4;
    // Only the width of the rectangle is used, and it does not depend on the 100 passed in.
    if (const TitleButton* button = titleButton(logicalIndex))
        size.rwidth() += buttonRectIn(QRect(0, 0, 100, size.height()), *button).width() + 4;
    return size;
}
