/*
 * Holds the table from which the icon button classes, their constructors and their list entries
 * are all generated, so that one row is enough to add a button. The macro that takes a row decides
 * what comes out of it: a class here, a constructor and a PredefinedIconButtonInfo in the source
 * file. Icon names are used there only as text and looked up through createIcon() at run time, so
 * the compiler does not notice a misspelt one. The row order is also the order of the list.
 */
#pragma once
// Ready-made icon push buttons: each fixes its up, down and disabled icons.
// The icons are new instances owned by the button.
#include "iconclasses.h"
#include "iconpushbutton.h"

#include <QList>
#include <functional>

namespace buttons {

// X(class, up icon, down icon, disabled icon); "-" where there is none.
#define TALVOR_PREDEFINED_ICON_BUTTONS(X)                                                                    \
    X(OKPUSHBUTTON, ICOOKUP, ICOOKDOWN, ICOOKDISABLED)                                                       \
    X(CANCELPUSHBUTTON, ICOCANCELUP, ICOCANCELDOWN, -)                                                       \
    X(NOPUSHBUTTON, ICONOUP, ICONODOWN, ICONODISABLED)                                                       \
    X(HELPPUSHBUTTON, ICOHELPUP, ICOHELPDOWN, ICOHELPDISABLED)                                               \
    X(COLORPBUTTON, YMEKLE, YMEKLEDOWN, -)                                                                   \
    X(BMCPBUTTON, BMMUHT, BMMUHTDOWN, -)                                                                     \
    X(URTDETAYPBUTTON, URTDETAY, URTDETAYDOWN, -)                                                            \
    X(RUNPUSHBUTTON, RUNRUN, RUNRUNDOWN, RUNRUNDISABLE)                                                      \
    X(SILPUSHBUTTON, COPKUTUBMP, COPKUTUDOWN, COPKUTUDISABLE)                                                \
    X(NRCPUSHBUTTON, COWCOW, COWCOWDOWN, COWCOWDISABLE)                                                      \
    X(CKTLPUSHBUTTON, CKATILIM, CKATILIMDOWN, CKATILIMDISABLE)                                               \
    X(STKPUSHBUTTON, STKUP, STKDOWN, -)                                                                      \
    X(HTANIPUSHBUTTON, HTANIUP, HTANIDOWN, HTANIDISABLE)                                                     \
    X(FORMPBUTTON, FORMUP, FORMDOWN, -)                                                                      \
    X(COARITMEPBUTTON, COARITMEUP, COARITMEDOWN, -)                                                          \
    X(INTERPOLPBUTTON, INTERPOLUP, INTERPOLDOWN, -)                                                          \
    X(ARGIRPBUTTON, ARGIRUP, ARGIRDOWN, -)                                                                   \
    X(KAPIPBUTTON, KAPIUP, KAPIDOWN, -)                                                                      \
    X(COPKUTPUSHBUTTON, COPKUTUUP, COPKUTUDOWN, COPKUTUDISABLE)                                              \
    X(PRINTERPBUTTON, PRINTERUP, PRINTERDOWN, PRINTERDISABLE)                                                \
    X(NOTEPADPUSHBUTTON, GREENNOTEPAD, GREENNOTEPADDOWN, GREENNOTEPADDISABLE)                                \
    X(HMAKPUSHBUTTON, HESMAK, HESMAKDOWN, -)                                                                 \
    X(HSECPUSHBUTTON, HEPSECUP, HEPSECDOWN, HEPSECDISABLE)                                                   \
    X(HKALPUSHBUTTON, HEPKALUP, HEPKALDOWN, HEPKALDISABLE)                                                   \
    X(SEARCHPBUTTON, SEARCH, -, -)                                                                           \
    X(EKLEPBUTTON, YMEKLE, YMEKLEDOWN, -)                                                                    \
    X(MEKOANALPBUTTON, MEKOANAL, MEKOANALDOWN, -)                                                            \
    X(BHAMMADPBUTTON, BENZHMOUP, BENZHMODOWN, -)                                                             \
    X(RAPORALPBUTTON, RAPORALUP, RAPORALDOWN, -)                                                             \
    X(AMDONPBUTTON, AMDONUP, AMDONDOWN, -)

// Only the class name is used here; the three icon columns are accepted so that the same rows fit
// this macro and the ones in the source file. The classes carry no Q_OBJECT of their own, so their
// metaObject() still reports ICONPUSHBUTTON.
#define TALVOR_DECLARE_PREDEFINED_ICON_BUTTON(cls, up, down, disabled)                                       \
    class cls : public ICONPUSHBUTTON {                                                                      \
      public:                                                                                                \
        cls(QWidget* owner, int id, const QPoint& point, const QSize& dimension,                             \
            const QString& text = QString());                                                                \
    };
// The first row, for example, becomes class OKPUSHBUTTON, whose constructor takes owner, id, point
// and dimension, with the caption optional.
TALVOR_PREDEFINED_ICON_BUTTONS(TALVOR_DECLARE_PREDEFINED_ICON_BUTTON)
#undef TALVOR_DECLARE_PREDEFINED_ICON_BUTTON

// One predefined icon button as the library knows it.
struct PredefinedIconButtonInfo {
    // The class name as written in the table, without the namespace.
    QString className;
    // An empty down name does not mean a blank pressed face, since the up icon then serves for
    // both. With an empty disabled name the disabled button keeps showing its up icon.
    QString up, down, disabled; // icon class names; empty where none is assigned
    // Makes a new button of this class on each call, passing owner, id, position, size and caption
    // to its constructor. With a null owner the button has no parent to delete it, so the caller
    // must do so.
    std::function<ICONPUSHBUTTON*(QWidget*, int, const QPoint&, const QSize&, const QString&)> create;
};

// Every predefined icon button in declaration order.
const QList<PredefinedIconButtonInfo>& predefinedIconButtons();

} // namespace buttons
