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

} // namespace buttons::artwork
