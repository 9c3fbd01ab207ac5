/*
 * Copies Qt drawing values and supplies fallback fonts and boxes, keeping no state. fontFromHandle
 * sets a fresh font attribute by attribute, clamping numbers on the way.
 */
#include "qkaddon.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>
#include <algorithm>

QBrush brushFromHandle(const QBrush& handle) {
    return handle;
}

QPen penFromHandle(const QPen& handle) {
    return handle;
}

QFont fontFromHandle(const QFont& handle) {
    QFont font;
    font.setFamilies(handle.families().isEmpty() ? QStringList{handle.family()} : handle.families());
    // A QFont holds either a pixel or a point size, and pixels win here. With neither positive,
    // the default size remains.
    if (handle.pixelSize() > 0)
        font.setPixelSize(handle.pixelSize());
    else if (handle.pointSizeF() > 0)
        font.setPointSizeF(handle.pointSizeF());
    // A weight of -5 becomes 1, and 1200 becomes 1000.
    font.setWeight(QFont::Weight(std::clamp(int(handle.weight()), 1, 1000)));
    font.setItalic(handle.italic());
    font.setUnderline(handle.underline());
    font.setStrikeOut(handle.strikeOut());
    // Zero means any stretch, so it must not be clamped to 1.
    font.setStretch(handle.stretch() > 0 ? std::clamp(handle.stretch(), 1, 4000) : QFont::AnyStretch);
    font.setFixedPitch(handle.fixedPitch());
    font.setStyleHint(handle.styleHint(), handle.styleStrategy());
    return font;
}

QRect CANVASAREA(const QWidget* control) {
    if (!control) return {};
    return QRect(QPoint(0, 0), control->size());
}

QFont stockFont(StockFont which) {
    switch (which) {
    case StockFont::AnsiVar:
        return QApplication::font();
    case StockFont::DefaultGui:
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    case StockFont::System:
        break;
    }
    return QFont();
}
