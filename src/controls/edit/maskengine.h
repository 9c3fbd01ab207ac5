#pragma once
// The keystroke engines of the masked edit: a left-aligned number with
// grouped thousands and a fixed count of integer digits and decimals, and a
// date over the mask "  .  .    ". Pure functions of the text, the
// selection and one character or Delete event; QtCore only.
#include <QDate>
#include <QString>

namespace edit {

struct MaskState {
    QString text;
    int start = 0;
    int finish = 0;
};

// Events the engines take: a character, or the Delete key's key-down.
struct MaskEvent {
    QChar character; // the character; for Delete, "." (its code)
    bool deleteKey = false;
    static MaskEvent typed(QChar c) { return {c, false}; }
    static MaskEvent backspace() { return {QChar(8), false}; }
    static MaskEvent del() { return {QChar(46), true}; }
};

// SETPOS: with `toValue`, a text position turned into a position among the
// value's characters (the "," before it not counted); without it, a value
// position turned back into a text position, counting the "," among the first
// reference + 1 characters of the text.
int maskSetPos(const QString& text, int position, int reference, bool toValue);

// Number mode. `buffer` receives the new text without its "," (SETBUFFER).
// After every event the text is a well-formed number: an optional leading
// "-", grouped integer digits, at most one "." and at most `decimals`
// decimals. True when the event was refused (the caller beeps); the text and
// selection are then unchanged.
bool maskNumberKey(MaskState& state, const MaskEvent& event, int intDigits, int decimals,
                   QString* buffer = nullptr);

// The empty date as the mask shows it.
QString emptyDateMask();
// The date as day.month.year text; the mask for the empty date.
QString maskDateText(const QDate& date);
// The date of a day.month.year text; the empty date when it is not one.
QDate maskDateFromText(const QString& text);
// DATE_ADDMONTH: the date moved by whole months, the day clamped to the
// target month's last day; the empty date stays empty, and so does a move
// past the four-digit years.
QDate DATE_ADDMONTH(const QDate& date, int months);

// Date mode. `today` answers "*". True when a step past 31.12.9999 or before
// 01.01.0001 was refused (the caller beeps); the text is then unchanged.
bool maskDateKey(MaskState& state, const MaskEvent& event, const QDate& today);

} // namespace edit
