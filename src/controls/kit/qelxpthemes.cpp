/*
 * Draws push buttons with a QStyle standing in for a theme handle. QELINITXPTHEMES sets a
 * process-wide flag, and until then OPENTHEMEDATA returns null. The caller passes the returned
 * style to the drawing and measuring functions, which share buttonOption to turn a state number
 * into a style option. Closing releases nothing, because the style stays with its widget or
 * application.
 */
#include "qelxpthemes.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace {
bool gLoaded = false;
bool gAvailable = true;

QStyleOptionButton buttonOption(const QWidget* window, int state, const QRect& rect) {
    QStyleOptionButton option;
    if (window) option.initFrom(window);
    option.rect = rect;
    // initFrom copies the live mouse and focus state of the window; it is cleared so that the
    // state argument alone decides the look.
    option.state &= ~(QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.state |= QStyle::State_Raised;
    switch (state) {
    case PBS_PRESSED:
        option.state |= QStyle::State_Sunken;
        option.state &= ~QStyle::State_Raised;
        break;
    case PBS_HOT:
        option.state |= QStyle::State_MouseOver;
        break;
    case PBS_DEFAULTED:
        option.features |= QStyleOptionButton::DefaultButton;
        break;
    case PBS_DISABLED:
        option.state &= ~QStyle::State_Enabled;
        break;
    default:
        break;
    }
    // Without a window nothing has set the enabled flag yet, so it is set here. A disabled window
    // stays disabled even for PBS_NORMAL.
    if (state != PBS_DISABLED && (!window || window->isEnabled())) option.state |= QStyle::State_Enabled;
    return option;
}
} // namespace

bool __QELISWINDOWSXP() {
    return true;
}

void QELINITXPTHEMES() {
    if (gLoaded || !gAvailable) return;
    // Before the application object exists this stays false, and a later call tries again.
    gLoaded = qApp && QApplication::style();
}

bool QELXPTHEMESLOADED() {
    return gLoaded;
}

void qelSetVisualStylesAvailable(bool available) {
    gAvailable = available;
    // Style pointers handed out earlier are not affected; only later OPENTHEMEDATA calls return
    // null.
    if (!available) gLoaded = false;
}

bool qelVisualStylesAvailable() {
    return gAvailable;
}

QStyle* OPENTHEMEDATA(const QWidget* window, const QString& classList) {
    if (!gLoaded || classList.compare(QLatin1String("BUTTON"), Qt::CaseInsensitive) != 0) return nullptr;
    return window ? window->style() : QApplication::style();
}

bool CLOSETHEMEDATA(QStyle* theme) {
    return theme != nullptr;
}

bool DRAWTHEMEBACKGROUND(QStyle* theme, QPainter& painter, const QWidget* window, int part, int state,
                         const QRect& rect) {
    if (!theme || part != BP_PUSHBUTTON) return false;
    const QStyleOptionButton option = buttonOption(window, state, rect);
    theme->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, window);
    return true;
}

bool DRAWTHEMETEXT(QStyle* theme, QPainter& painter, const QWidget* window, int part, int state,
                   const QString& text, const QRect& rect) {
    if (!theme || part != BP_PUSHBUTTON) return false;
    const QStyleOptionButton option = buttonOption(window, state, rect);
    theme->drawItemText(&painter, rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, option.palette,
                        state != PBS_DISABLED, text, QPalette::ButtonText);
    return true;
}

QRect GETTHEMEBACKGROUNDCONTENTRECT(QStyle* theme, const QWidget* window, int part, int state,
                                    const QRect& bounds) {
    // Without a theme, or for another part, the bounds come back unchanged, so the caller can
    // still lay out its content.
    if (!theme || part != BP_PUSHBUTTON) return bounds;
    const QStyleOptionButton option = buttonOption(window, state, bounds);
    return theme->subElementRect(QStyle::SE_PushButtonContents, &option, window);
}
