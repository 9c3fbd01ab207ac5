/*
 * Builds the ready-made bitmap buttons from one macro table, expanded here twice: into
 * constructors and into the records that predefinedBmpButtons() returns. Each generated
 * constructor passes a new icon to fixPicture(), which puts its picture into an image list and
 * destroys the icon. A record's create function runs the matching constructor.
 */
#include "predefinedbmpbuttons.h"

#include "iconclasses.h"

namespace buttons {

namespace {
// Caption at the right, and a list of one 16 x 16 image made from a new icon.
void fixPicture(QELBITMAPBUTTON* button, ICON* icon) {
    button->setCAPTIONPOS(QELBITMAPBUTTON::CaptionPos::Right);
    ::IMAGELIST list(QSize(16, 16));
    list.add(QPixmap::fromImage(icon->image()));
    // fixPicture() owns the icon it is given. It can go only now, after its image has been turned
    // into a pixmap.
    delete icon;
    button->setIMAGELIST(list);
}
} // namespace

#define TALVOR_DEFINE_PREDEFINED_BMP_BUTTON(cls, icon)                                                       \
    cls::cls(QWidget* owner, int id, const QPoint& position, const QSize& size, const QString& name)         \
        : QELBITMAPBUTTON(owner, id, position, size, name) {                                                 \
        fixPicture(this, new icon());                                                                        \
    }
TALVOR_PREDEFINED_BMP_BUTTONS(TALVOR_DEFINE_PREDEFINED_BMP_BUTTON)
#undef TALVOR_DEFINE_PREDEFINED_BMP_BUTTON

const QList<PredefinedBmpButtonInfo>& predefinedBmpButtons() {
    // Built on the first call and kept from then on, so later calls return the same list.
    static const QList<PredefinedBmpButtonInfo> list = [] {
        QList<PredefinedBmpButtonInfo> l;
#define TALVOR_PREDEFINED_BMP_INFO(cls, icon)                                                                \
    l.append({QStringLiteral(#cls), QStringLiteral(#icon),                                                   \
              [](QWidget* o, int id, const QPoint& p, const QSize& s,                                        \
                 const QString& n) -> QELBITMAPBUTTON* { return new cls(o, id, p, s, n); }});
        // The table rows come first; the two plain classes have no row and are appended by hand
        // below.
        TALVOR_PREDEFINED_BMP_BUTTONS(TALVOR_PREDEFINED_BMP_INFO)
#undef TALVOR_PREDEFINED_BMP_INFO
        l.append({QStringLiteral("SILBMPBUTTON"), QString(),
                  [](QWidget* o, int id, const QPoint& p, const QSize& s,
                     const QString& n) -> QELBITMAPBUTTON* { return new SILBMPBUTTON(o, id, p, s, n); }});
        l.append(
            {QStringLiteral("INTERPOLBMPBUTTON"), QString(),
             [](QWidget* o, int id, const QPoint& p, const QSize& s, const QString& n) -> QELBITMAPBUTTON* {
                 return new INTERPOLBMPBUTTON(o, id, p, s, n);
             }});
        return l;
    }();
    return list;
}

} // namespace buttons
