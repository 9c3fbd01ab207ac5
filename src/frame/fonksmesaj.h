#pragma once
// Message boxes, tones and system helpers of the frame. Every box goes through
// ui::services().
#include "platform/uiservices.h"
#include "toneplayer.h"

#include <QPoint>
#include <QString>
#include <QVariant>

class QWidget;
class QPixmap;
class CommandMenuBar;

// Stop icon, OK; caption "Hata..." when none is given.
void ERRMESS(QWidget* owner, const QString& caption, const QString& text);
inline void ERRMESS(QWidget* owner, const QString& text) {
    ERRMESS(owner, QString(), text);
}
// Stop icon, OK, caption "Hata...", no owner.
void MESS2(const QString& text);
// Information icon, OK, caption "Mesaj...", no owner.
void MESS(const QString& text);
// Exclamation icon, OK; caption "Uyarı..." when none is given.
void UYARI(QWidget* owner, const QString& caption, const QString& text);
// Stop icon, Yes/No/Cancel; caption "Seçiniz..." when none is given; no owner;
// returns the reply.
ui::Reply MESSEVHAIPT(const QString& caption, const QString& text);

// The completion tones: 300, 100, 300, 100 Hz, 55 ms each.
void DONEBEEP();
// One tone of 100 Hz for 165 ms.
void ERRORBEEP();
QList<Tone> doneBeepTones();
QList<Tone> errorBeepTones();

// Makes the program folder the current folder and the tables' default folder
// again (a file dialog may have changed them). There are no drives here.
void TLRDEFAULTS();
// The folder that stands for the Windows folder here: the system's
// configuration folder "/etc" (the calculator and help helpers ask for it).
QString GETWINDOWSDIR();
// Never Windows 98 or ME here.
bool ISWIN98();
bool ISWINME();
// Whether a folder (the "drive") can be entered; only its first character
// counts when it names a drive letter.
bool ISDRIVEREADY(const QString& drive);

// Places the window inside its owner's canvas (for an MDI child: the MDI
// area's viewport) or inside the screen; see the modes in the implementation.
// Returns the window's origin after the move.
QPoint KVMOVEWINDOW(QWidget* window, int mode, const QVariant& dx = {}, const QVariant& dy = {});
// Centres the window on the desktop, keeping its size.
void QELCENTERWINDOW(QWidget* window);
// Removes the minimise and maximise buttons (and, when asked, the close button).
void MDITODIALOG(QWidget* window, bool removeClose = false);
// Shows the picture in place of the item's text; true when the item exists.
bool LINKICONTOITEM(const QPixmap& picture, CommandMenuBar* menu, int id);
