#pragma once
// Ready-made bitmap buttons: each puts one 16 x 16 picture from an icon class
// at the left and the caption at the right, so that a window gets, say, an OK
// button with its check mark by naming the class alone. SILBMPBUTTON and
// INTERPOLBMPBUTTON add nothing to the plain bitmap button.
#include "controls/kit/qelbitmapbutton.h"

#include <QList>
#include <functional>

namespace buttons {

// X(class, icon class)
#define TALVOR_PREDEFINED_BMP_BUTTONS(X)                                                                     \
    X(OKBMPBUTTON, ICOOKUP)                                                                                  \
    X(CANCELBMPBUTTON, ICOCANCELUP)                                                                          \
    X(EKLEBMPBUTTON, YMEKLE)                                                                                 \
    X(NOBMPBUTTON, ICONOUP)                                                                                  \
    X(HELPBMPBUTTON, ICOHELPUP)                                                                              \
    X(RUNBMPBUTTON, RUNRUN)                                                                                  \
    X(NRCBMPBUTTON, COWCOW)                                                                                  \
    X(CKTLBMPBUTTON, CKATILIM)                                                                               \
    X(STKBMPBUTTON, STKUP)                                                                                   \
    X(HTANIBMPBUTTON, HTANIUP)                                                                               \
    X(COPKUTBMPBUTTON, COPKUTUUP)                                                                            \
    X(NOTEPADBMPBUTTON, GREENNOTEPAD)                                                                        \
    X(HMAKBMPBUTTON, HESMAK)                                                                                 \
    X(HSECBMPBUTTON, HEPSECUP)                                                                               \
    X(HKALBMPBUTTON, HEPKALUP)                                                                               \
    X(SEARCHBMPBUTTON, SEARCH)                                                                               \
    X(BMCBMPBUTTON, BMMUHT)                                                                                  \
    X(COARITBMPBUTTON, COARITMEUP)                                                                           \
    X(FORMBMPBUTTON, FORMUP)                                                                                 \
    X(KAPIBMPBUTTON, KAPIUP)                                                                                 \
    X(PRINTBMPBUTTON, PRINTERUP)                                                                             \
    X(UDETAYBMPBUTTON, URTDETAY)                                                                             \
    X(AGBMPBUTTON, ARGIRUP)

#define TALVOR_DECLARE_PREDEFINED_BMP_BUTTON(cls, icon)                                                      \
    class cls : public QELBITMAPBUTTON {                                                                     \
      public:                                                                                                \
        explicit cls(QWidget* owner, int id = 0, const QPoint& position = {}, const QSize& size = {},        \
                     const QString& name = {});                                                              \
    };
TALVOR_PREDEFINED_BMP_BUTTONS(TALVOR_DECLARE_PREDEFINED_BMP_BUTTON)
#undef TALVOR_DECLARE_PREDEFINED_BMP_BUTTON

// The two declared without anything of their own.
class SILBMPBUTTON : public QELBITMAPBUTTON {
  public:
    using QELBITMAPBUTTON::QELBITMAPBUTTON;
};
class INTERPOLBMPBUTTON : public QELBITMAPBUTTON {
  public:
    using QELBITMAPBUTTON::QELBITMAPBUTTON;
};

// One predefined bitmap button as the library knows it.
struct PredefinedBmpButtonInfo {
    QString className;
    QString iconClass; // empty for the two plain ones
    std::function<QELBITMAPBUTTON*(QWidget*, int, const QPoint&, const QSize&, const QString&)> create;
};

// Every predefined bitmap button in declaration order, the two plain ones last.
const QList<PredefinedBmpButtonInfo>& predefinedBmpButtons();

} // namespace buttons
