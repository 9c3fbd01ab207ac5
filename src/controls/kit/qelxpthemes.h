#pragma once
// Visual styles: the themed drawing path of the kit's buttons draws with the
// application's current Qt style. QELINITXPTHEMES "loads" the styles once per
// process when a style is available and styles are not switched off;
// qelSetVisualStylesAvailable(false) stands for a desktop without visual styles
// (every button then draws the classic way).
#include <QRect>
#include <QString>

class QPainter;
class QStyle;
class QWidget;

// Part and states of the themed push button.
enum { BP_PUSHBUTTON = 1 };
enum { PBS_NORMAL = 1, PBS_HOT = 2, PBS_PRESSED = 3, PBS_DISABLED = 4, PBS_DEFAULTED = 5 };

// Whether loading the styles is tried at all: always here.
bool __QELISWINDOWSXP();
void QELINITXPTHEMES();
bool QELXPTHEMESLOADED();

// Off: the styles count as missing (and are dropped if loaded); on: the next
// QELINITXPTHEMES may load them again.
void qelSetVisualStylesAvailable(bool available);
bool qelVisualStylesAvailable();

// The theme of a window for a class list such as "BUTTON": the window's style,
// null when it has none. Callers test QELXPTHEMESLOADED first.
QStyle* OPENTHEMEDATA(const QWidget* window, const QString& classList);
bool CLOSETHEMEDATA(QStyle* theme);
// Draws the themed push button background (frame) for the state into the rectangle.
bool DRAWTHEMEBACKGROUND(QStyle* theme, QPainter& painter, const QWidget* window, int part, int state,
                         const QRect& rect);
// Draws the caption in the theme's colour for the state; '&' marks the mnemonic.
bool DRAWTHEMETEXT(QStyle* theme, QPainter& painter, const QWidget* window, int part, int state,
                   const QString& text, const QRect& rect);
// The content rectangle inside the themed background.
QRect GETTHEMEBACKGROUNDCONTENTRECT(QStyle* theme, const QWidget* window, int part, int state,
                                    const QRect& bounds);
