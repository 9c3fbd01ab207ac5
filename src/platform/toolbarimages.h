#pragma once
// The toolbar image strip shared by every menu bar: cell n is the 16-pixel
// square at x = 16 * n. The pictures are drawn here in code.
#include <QIcon>
#include <QPixmap>

namespace toolbarimages {
inline constexpr int cellSize = 16;
inline constexpr int cellCount = 128;

// The whole strip, cellCount cells wide.
const QPixmap& strip();
// One cell; an index outside the strip gives an empty picture.
QPixmap image(int index);
QIcon icon(int index);
// Icon 101: the program's icon, in several sizes.
QIcon appIcon();
QPixmap appIconPixmap(int size);
} // namespace toolbarimages
