#pragma once
// The library's pictures, drawn in code: every icon resource in its up, down
// and disabled form, and the light bulb of the tip-of-the-day dialog.
#include "icon.h"

#include <QList>

namespace buttons::artwork {

// Every icon resource, in the order of the icon sets.
const QList<IconResource>& iconResources();
// The 48 x 48 light bulb on white.
QImage lightBulb();

// The sixteen colours of the standard palette of 16-colour icons.
const QList<QRgb>& standardColours();
// The image as an icon of that colour count stores it: every pixel either fully
// transparent or opaque (the mask keeps pixels at least half covered), with a
// 16-colour icon's pixels in the standard colours (the nearest one) and a
// 256-colour icon's in at most 256 colours (median cut when it had more).
QImage reduceToIconColours(const QImage& image, int colours);

} // namespace buttons::artwork
