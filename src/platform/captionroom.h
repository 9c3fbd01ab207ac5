#pragma once
// Room for captions. The dialogs are laid out in fixed places sized for the
// narrow fonts of their first home; the desktop's fonts here are wider. These
// helpers measure what a caption needs in the font and style in use and give
// it that room, keeping the dialog's columns lined up.
#include <QStringList>

class QWidget;

namespace ui {

// The dynamic property that lists the other captions a control can show
// (a button whose caption changes when pressed): it is given room for all.
inline constexpr char captionVariantsProperty[] = "talvorCaptionVariants";

// The width the caption of a label, button, check box, radio button or group
// box needs in its current font and style; 0 for other widgets and for
// word-wrapped labels (they break their lines instead).
int captionWidthNeeded(const QWidget* control);

// Every caption of the widget's own controls (laid out by hand, not by a
// layout) that does not fit grows to the right; whatever stands to the right
// of its old edge moves on by the same amount, so columns stay aligned; group
// boxes and pages grow round what they hold, tab controls round their pages,
// and the window round everything. A row that was centred stays centred.
// Returns how many pixels the window grew.
int fitCaptions(QWidget* window);

// The captioned controls the window shows (its current tab pages only) whose
// caption, or one of its variants, is wider than the control.
QStringList clippedCaptions(const QWidget* window);

} // namespace ui
