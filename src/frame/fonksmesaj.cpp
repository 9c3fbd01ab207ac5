/*
 * Shows the program's message boxes through ui::services(), plays its signal tones, restores its
 * working folder, and places or adjusts its windows. The functions keep no state here and need no
 * order among themselves; TLRDEFAULTS reads the program folder from talvor::state() and writes it
 * to the process and to rt::settings(). For a window in an MDI area, KVMOVEWINDOW and MDITODIALOG
 * act on the QMdiSubWindow around it, since that frame carries the position and the buttons. A
 * null window or menu ends a call with nothing changed.
 */
#include "fonksmesaj.h"

#include "platform/core/rt.h"
#include "platform/core/syserror.h"
#include "platform/menutable.h"
#include "talvorstate.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <optional>

// Error boxes may carry a system error's text: always in Turkish.
void ERRMESS(QWidget* owner, const QString& caption, const QString& text) {
    // The two-argument overload passes an empty caption and relies on this fallback.
    ui::services().message(owner, caption.isEmpty() ? QStringLiteral("Hata...") : caption,
                           turkishErrorText(text), ui::Icon::Stop, ui::Buttons::Ok);
}

void MESS2(const QString& text) {
    ui::services().message(nullptr, QStringLiteral("Hata..."), turkishErrorText(text), ui::Icon::Stop,
                           ui::Buttons::Ok);
}

void MESS(const QString& text) {
    // Unlike the error boxes, the text is shown as given, without turkishErrorText.
    ui::services().message(nullptr, QStringLiteral("Mesaj..."), text, ui::Icon::Information, ui::Buttons::Ok);
}

void UYARI(QWidget* owner, const QString& caption, const QString& text) {
    ui::services().message(owner, caption.isEmpty() ? QStringLiteral("Uyarı...") : caption,
                           turkishErrorText(text), ui::Icon::Warning, ui::Buttons::Ok);
}

ui::Reply MESSEVHAIPT(const QString& caption, const QString& text) {
    return ui::services().message(nullptr, caption.isEmpty() ? QStringLiteral("Seçiniz...") : caption, text,
                                  ui::Icon::Stop, ui::Buttons::YesNoCancel);
}

QList<Tone> doneBeepTones() {
    return {{300, 55}, {100, 55}, {300, 55}, {100, 55}};
}

QList<Tone> errorBeepTones() {
    return {{100, 165}};
}

void DONEBEEP() {
    tonePlayer().play(doneBeepTones());
}

void ERRORBEEP() {
    tonePlayer().play(errorBeepTones());
}

void TLRDEFAULTS() {
    const QString folder = talvor::state().cProgKlasoru;
    // With no program folder known, both folders stay as they are.
    if (folder.isEmpty()) return;
    // Cleaned paths are compared, so a trailing slash alone, as in "/opt/t/" against "/opt/t",
    // causes no change of folder.
    if (QDir::cleanPath(QDir::currentPath()) != QDir::cleanPath(folder)) QDir::setCurrent(folder);
    if (rt::settings().defaultFolder != folder) rt::settings().defaultFolder = folder;
}

QString GETWINDOWSDIR() {
    return QStringLiteral("/usr");
}

bool ISWIN98() {
    return false;
}

bool ISWINME() {
    return false;
}

bool ISDRIVEREADY(const QString& drive) {
    // There are no drive letters here: a letter (with or without its colon)
    // names no drive; a folder is ready when it can be entered.
    const QString text = drive.trimmed();
    // No name means nothing to check, and counts as ready.
    if (text.isEmpty()) return true;
    // "C" and "c:" stop here, while a two-letter name such as "ab" goes on to the folder test.
    if (text.size() <= 2 && text.at(0).isLetter() && (text.size() == 1 || text.at(1) == QLatin1Char(':')))
        return false;
    const QFileInfo info(text);
    // For a folder, the execute permission is the right to enter it.
    return info.isDir() && info.isExecutable();
}

namespace {

// The offset as a whole number, or nothing when missing or not a number.
std::optional<int> offset(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    // The fraction is cut toward zero: 12.9 gives 12 and -12.9 gives -12.
    return int(d);
}

} // namespace

// Modes 1, 2, 4 and 5 measure the offsets inward from the top left, top right, bottom right and
// bottom left corner; mode 3 centres. In a container of 1000 by 700 a window of 400 by 300 leaves
// 600 by 400 free, so mode 4 with dx 20 and dy -500 caps dy at 400 and puts the window at 580, 0.
QPoint KVMOVEWINDOW(QWidget* window, int mode, const QVariant& dx, const QVariant& dy) {
    if (!window) return {};
    // An MDI child's frame is what moves inside the MDI area.
    QWidget* target = window;
    if (auto* sw = qobject_cast<QMdiSubWindow*>(window->parentWidget())) target = sw;

    QRect area; // the container, in the coordinates of target's position
    // A child's position counts from its parent's corner, hence the origin 0, 0.
    if (!target->isWindow() && target->parentWidget()) {
        area = QRect(QPoint(0, 0), target->parentWidget()->size());
    } else if (target->isWindow() && target->parentWidget()) {
        QWidget* owner = target->parentWidget()->window();
        QWidget* canvas = owner;
        if (auto* mw = qobject_cast<QMainWindow*>(owner); mw && mw->centralWidget())
            canvas = mw->centralWidget();
        // An owned top-level window moves in screen coordinates, so the canvas corner is mapped to
        // them.
        area = QRect(canvas->mapToGlobal(QPoint(0, 0)), canvas->size());
    } else {
        const QScreen* screen = target->screen() ? target->screen() : QGuiApplication::primaryScreen();
        area = screen ? screen->geometry() : QRect(0, 0, 0, 0);
    }
    const QSize outer = target->isWindow() ? target->frameGeometry().size() : target->size();
    const int fx = area.width() - outer.width();
    const int fy = area.height() - outer.height();
    const std::optional<int> ox = offset(dx);
    const std::optional<int> oy = offset(dy);
    // The sign is dropped and the offset capped at the free space, so a window that fits stays
    // inside; a missing offset counts as 0.
    const int a = ox ? std::min(std::abs(*ox), fx) : 0;
    const int b = oy ? std::min(std::abs(*oy), fy) : 0;

    int left = 0; // gap from the container's left edge
    int top = 0;  // gap from the container's top edge
    switch (mode) {
    case 1:
        left = a;
        top = b;
        break;
    case 2:
        left = fx - a;
        top = b;
        break;
    case 3: // centred; offsets play no part here
        left = fx / 2;
        top = fy - fy / 2;
        break;
    case 4:
        left = fx - a;
        top = fy - b;
        break;
    case 5:
        left = a;
        top = fy - b;
        break;
    // Any other mode takes dx from the left edge, but only a negative dy moves the window down,
    // and without the cap: -30 gives 30, while 30 gives 0.
    default:
        left = a;
        top = (oy && *oy < 0) ? -*oy : 0;
        break;
    }
    const QPoint origin = area.topLeft() + QPoint(left, top);
    target->move(origin);
    return target->pos();
}

void QELCENTERWINDOW(QWidget* window) {
    if (!window) return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect desk = screen->geometry();
    const QSize size = window->frameGeometry().size();
    window->move(desk.right() / 2 - size.width() / 2, desk.bottom() / 2 - size.height() / 2);
}

void MDITODIALOG(QWidget* window, bool removeClose) {
    if (!window) return;
    QWidget* target = window;
    if (auto* sw = qobject_cast<QMdiSubWindow*>(window->parentWidget())) target = sw;
    Qt::WindowFlags flags = target->windowFlags();
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    if (removeClose) flags &= ~Qt::WindowCloseButtonHint;
    // setWindowFlags hides the widget, so a visible window has to be shown again; a hidden one
    // stays hidden.
    const bool visible = target->isVisible();
    target->setWindowFlags(flags);
    if (visible) target->show();
}

bool LINKICONTOITEM(const QPixmap& picture, CommandMenuBar* menu, int id) {
    if (!menu) return false;
    QAction* a = menu->action(id);
    if (!a) return false;
    a->setIcon(QIcon(picture));
    a->setText(QString());
    // The text is gone by now, so the icon must show even where the application turns menu icons
    // off.
    a->setIconVisibleInMenu(true);
    return true;
}
