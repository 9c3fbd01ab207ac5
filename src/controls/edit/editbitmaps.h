#pragma once
// The pictures of the companion buttons, drawn here in the sixteen classic
// colours: IBM_CALUP and IBM_CALDN (26 x 21), IBM_MAGNIFUP and IBM_MAGNIFDN
// (22 x 21), each in an up and a pressed look.
#include <QPixmap>
#include <QString>

namespace edit {

// The bitmap of that name; a null pixmap for an unknown name.
QPixmap loadEditBitmap(const QString& name);

} // namespace edit
