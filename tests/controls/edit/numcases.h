/*
 * Describes typing sessions in a number field: a start state, the field's picture, and the keys
 * with the text, caret and beep each must give. press hands one key to the engine, which changes
 * the NumState it is given, so a caller keeps one state for the whole row and every step builds on
 * the last. Small helpers make the start states, with or without replace-all or a selection.
 * Functions and constants are inline, so more than one source file can include them.
 */
#pragma once
// The keystroke table of the right-aligned numeric edit, shared by the engine
// tests and the tests that type the same keys into the widget.
#include "controls/edit/numengine.h"

#include <QString>
#include <vector>

namespace numcases {

using edit::FieldSpec;
using edit::NumKey;
using edit::NumState;

// text is compared exactly, padding included. It is mostly as wide as the picture, but removing
// part of the number by selection can leave it shorter: taking the 2 out of 123.00 gives eight
// characters, not nine, until the next digit.
struct Step {
    QString key; // "1", "-", "." ... or BS, DEL, HOME, END, LEFT, RIGHT
    QString text;
    int caret;
    bool beep = false;
};

struct NumCase {
    const char* name;
    FieldSpec spec;
    NumState start;
    std::vector<Step> steps;
};

// A named key goes with an empty character. Anything else is typed as its first character, so a
// misspelt name would silently test a letter.
inline edit::NumOutcome press(NumState& state, const QString& key, const FieldSpec& spec) {
    if (key == QLatin1String("BS")) return edit::numericKeystroke(state, NumKey::Backspace, {}, spec);
    if (key == QLatin1String("DEL")) return edit::numericKeystroke(state, NumKey::Delete, {}, spec);
    if (key == QLatin1String("HOME")) return edit::numericKeystroke(state, NumKey::Home, {}, spec);
    if (key == QLatin1String("END")) return edit::numericKeystroke(state, NumKey::End, {}, spec);
    if (key == QLatin1String("LEFT")) return edit::numericKeystroke(state, NumKey::Left, {}, spec);
    if (key == QLatin1String("RIGHT")) return edit::numericKeystroke(state, NumKey::Right, {}, spec);
    return edit::numericKeystroke(state, NumKey::Character, key.at(0), spec);
}

// Replace-all is on, so the first digit takes the place of the whole text instead of joining it.
inline NumState fresh(const QString& text) {
    return {text, 0, 0, true, false};
}
// The caret is passed on unchecked, even 40 for a nine-character text.
inline NumState at(const QString& text, int caret) {
    return {text, caret, caret, false, false};
}
// finish is exclusive: 4 and 5 in three blanks followed by 123.00 select just the 2.
inline NumState selected(const QString& text, int start, int finish) {
    return {text, start, finish, false, false};
}

// Width first, then decimals. Nine places with two decimals leave six for sign and integer digits,
// so 123456.00 and -12345.00 are both full.
inline const FieldSpec w9d2 = FieldSpec::number(9, 2);
inline const FieldSpec w9d3 = FieldSpec::number(9, 3);
inline const FieldSpec w5d0 = FieldSpec::number(5, 0);
inline const FieldSpec w4d1 = FieldSpec::number(4, 1);
inline const FieldSpec w6d2 = FieldSpec::number(6, 2);

inline std::vector<NumCase> cases() {
    // Integer digits typed at the separator push the figures to the left and the caret stays put.
    // In the fraction, a digit after the first decimal drops what follows, 1.234 to 1.290, but one
    // right behind the separator moves the rest along, 1.923. Typing 7 over the selected 3 and
    // separator of 123.45 joins the rest to 1245 and adds the 7 at its end: 12457.00. Removing the
    // separator of 20.0 would need 200.0, five places in a width of four, so it beeps.
    return {
        {"WorkedExample",
         w9d2,
         fresh("     0.00"),
         {{"1", "     1.00", 6},
          {"2", "    12.00", 6},
          {"3", "   123.00", 6},
          {".", "   123.00", 7},
          {"4", "   123.40", 8},
          {"BS", "   123.00", 7},
          {"-", "  -123.00", 7},
          {"+", "   123.00", 7}}},
        {"DeleteInReplaceAllIsTheSeparator", w9d2, fresh("   123.45"), {{"DEL", "     0.00", 7}}},
        {"BackspaceInReplaceAllGivesZero", w9d2, fresh("   123.45"), {{"BS", "     0.00", 6}}},
        {"LetterInReplaceAllIsZero", w9d2, fresh("   123.45"), {{"a", "     0.00", 6}}},
        {"PendingMinusSurvivesNavigation",
         w9d2,
         fresh("    12.00"),
         {{"-", "     0.00", 6}, {"LEFT", "     0.00", 5}, {"RIGHT", "     0.00", 6}, {"5", "    -5.00", 6}}},
        {"SecondMinusAndPlusOnPositiveChangeNothing",
         w9d2,
         at("    -7.00", 6),
         {{"-", "    -7.00", 6}, {"+", "     7.00", 6}, {"+", "     7.00", 6}}},
        {"SeparatorInFractionChangesNothing", w9d2, at("   123.45", 8), {{".", "   123.45", 8}}},
        {"SeparatorInIntegerPartMovesOnePlace", w9d2, at("   123.45", 4), {{".", "   123.45", 5}}},
        {"FractionDigitAtOffsetTwoDropsTheRest", w9d3, at("    1.234", 7), {{"9", "    1.290", 8}}},
        {"FractionDigitAtOffsetOneIsInserted", w9d3, at("    1.234", 6), {{"9", "    1.923", 7}}},
        {"FractionDigitPastTheLastDecimalBeeps", w9d2, at("     1.23", 9), {{"9", "     1.23", 9, true}}},
        {"FullIntegerPartBeeps", w9d2, at("123456.00", 6), {{"7", "123456.00", 6, true}}},
        {"MinusThePictureCannotShowBeeps", w9d2, at("123456.00", 6), {{"-", "123456.00", 6, true}}},
        {"NegativeFullWidthBeeps", w9d2, at("-12345.00", 6), {{"6", "-12345.00", 6, true}}},
        {"PartialSelectionBackspaceRemovesOnlyTheSelection",
         w9d2,
         selected("   123.00", 4, 5),
         {{"BS", "   13.00", 5}, {"7", "   137.00", 5}}},
        {"PartialSelectionDeleteRemovesOnlyTheSelection",
         w9d2,
         selected("   123.00", 3, 5),
         {{"DEL", "   3.00", 5}}},
        {"SelectedSeparatorTheNarrowPictureCannotShowBeeps",
         w4d1,
         selected("20.0", 2, 3),
         {{"BS", "20.0", 2, true}}},
        {"SelectedSeparatorDeletedThePictureCannotShowBeeps",
         w6d2,
         selected("123.45", 3, 4),
         {{"DEL", "123.45", 3, true}}},
        {"SelectedSeparatorDeletedKeepsTheDigits",
         w9d2,
         selected("   123.45", 6, 7),
         {{"BS", " 12345.00", 6}}},
        {"DigitOverASelectionWithTheSeparatorKeepsTheOtherDigits",
         w9d2,
         selected("   123.45", 5, 7),
         {{"7", " 12457.00", 6}}},
        {"WholeSelectionEntersReplaceAll", w9d2, selected("   123.00", 0, 9), {{"7", "     7.00", 6}}},
        {"NavigationWithSelectionKeepsTheText",
         w9d2,
         selected("   123.00", 3, 5),
         {{"LEFT", "   123.00", 5}}},
        {"HomeThenDigitGoesBeforeTheFirstFigure",
         w9d2,
         at("   123.00", 6),
         {{"HOME", "   123.00", 0}, {"4", "  4123.00", 3}}},
        {"BackspaceInIntegerPart",
         w9d2,
         at("   123.00", 6),
         {{"BS", "    12.00", 6}, {"DEL", "     1.00", 6}}},
        {"DeletingToZeroPutsTheCaretBeforeTheSeparator", w9d2, at("     5.00", 6), {{"BS", "     0.00", 6}}},
        {"BackspaceRightAfterSeparatorRemovesFirstDecimal",
         w9d2,
         at("     5.25", 7),
         {{"BS", "     5.50", 6}}},
        {"NoDecimals", w5d0, fresh("    0"), {{"7", "    7", 5}, {"8", "   78", 5}, {"BS", "    7", 5}}},
        {"NoDecimalsFullWidthBeeps", w5d0, at("12345", 5), {{"6", "12345", 5, true}}},
        {"EmptyTextIsBroughtIntoThePicture", w9d2, at("", 0), {{"5", "     5.00", 6}}},
        {"CaretOutsideTheTextIsKeptInside", w9d2, at("     1.00", 40), {{"END", "     1.00", 9}}},
    };
}

} // namespace numcases
