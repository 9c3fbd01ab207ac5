// The masked edit's number and date engines, as tables of keystrokes.
#include "controls/edit/maskengine.h"

#include <gtest/gtest.h>

using edit::MaskEvent;
using edit::MaskState;

namespace {

// One key and the state it must leave. Each step runs on what the step before it left, so a row
// reads as one typing session.
struct MaskStep {
    QString key; // one character, or BS, DEL
    QString text;
    // Both ends of the selection must be here after the key, so each step also checks that no
    // selection is left.
    int caret;
    bool refused = false; // the key was refused (the edit beeps)
};

// One table row. total and decimals reach only the number engine, but rows are filled by position,
// so date rows spell out 10 and 0 to get to start.
struct MaskCase {
    const char* name;
    bool date;
    int total = 10;
    int decimals = 0;
    // Text and the two ends of the selection. Equal ends are a caret, while 0 and 5 over
    // 15.03.2024 select the first five characters.
    MaskState start;
    std::vector<MaskStep> steps;
};

// The names are compared first because D is itself a date key, and DEL must not be typed as a D.
// The key must not be empty, since its first character is read.
MaskEvent eventOf(const QString& key) {
    if (key == QLatin1String("BS")) return MaskEvent::backspace();
    if (key == QLatin1String("DEL")) return MaskEvent::del();
    return MaskEvent::typed(key.at(0));
}

// A fixed day in place of the clock, so that the star key has one right answer, 17.12.2026.
const QDate kToday(2026, 12, 17);

std::vector<MaskCase> cases() {
    const QString mask = edit::emptyDateMask();
    // Swallowed and refused keys both leave the text alone, but only a refused one returns true. A
    // point at caret 1 of 12,345 is refused, as 2345 would need four decimals and there are two;
    // in 9,999 with three decimals the figures fit and give 9.999. Deleting the point of 123.45 is
    // refused too: width 6 with two decimals leaves three integer digits, and 12345 has five.
    return {
        {"NumberExample",
         false,
         10,
         2,
         {"", 0, 0},
         {{"1", "1", 1},
          {"2", "12", 2},
          {"3", "123", 3},
          {"4", "1,234", 5},
          {"5", "12,345", 6},
          {",", "12,345.", 7},
          {"6", "12,345.6", 8},
          {"-", "-12,345.6", 9},
          {"+", "12,345.6", 8},
          {" ", "", 0}}},
        {"SixthDigitIsCut", false, 5, 0, {"12,345", 6, 6}, {{"6", "12,345", 6}}},
        {"DigitAtTheStartPushesTheLastOut", false, 5, 0, {"12,345", 0, 0}, {{"9", "91,234", 1}}},
        {"SecondPointOnlyMovesTheCaret", false, 10, 2, {"12.5", 1, 1}, {{".", "12.5", 3}}},
        {"PointWithoutDecimalsIsSwallowed", false, 5, 0, {"12", 2, 2}, {{".", "12", 2}, {",", "12", 2}}},
        {"DeleteRemovesTheCharacterAfterTheCaret", false, 10, 0, {"1,234", 2, 2}, {{"DEL", "134", 1}}},
        {"BackspaceRemovesTheCharacterBeforeTheCaret", false, 10, 0, {"1,234", 5, 5}, {{"BS", "123", 3}}},
        {"DigitAfterALoneMinusGoesAfterTheSign", false, 10, 0, {"-", 0, 0}, {{"7", "-7", 2}}},
        {"LettersAreSwallowed", false, 10, 0, {"12", 2, 2}, {{"a", "12", 2}}},
        {"DateTypedIntoTheMask",
         true,
         10,
         0,
         {mask, 0, 0},
         {{"1", "1 .  .    ", 1},
          {"5", "15.  .    ", 3},
          {"0", "15.0 .    ", 4},
          {"3", "15.03.    ", 6},
          {"2", "15.03.2   ", 7},
          {"0", "15.03.20  ", 8},
          {"2", "15.03.202 ", 9},
          {"4", "15.03.2024", 10}}},
        {"MonthForwardClampsTheDay", true, 10, 0, {"31.01.2024", 0, 0}, {{"M", "29.02.2024", 0}}},
        {"YearForwardFromLeapDay", true, 10, 0, {"29.02.2024", 0, 0}, {{"Y", "28.02.2025", 0}}},
        {"MonthBackAcrossTheYear",
         true,
         10,
         0,
         {"15.01.2024", 0, 0},
         {{"m", "15.12.2023", 0}, {"y", "15.12.2022", 0}}},
        {"DayForwardAcrossTheYear",
         true,
         10,
         0,
         {"31.12.2024", 0, 0},
         {{"D", "01.01.2025", 0}, {"-", "31.12.2024", 0}}},
        {"DayOnTheEmptyMaskChangesNothing", true, 10, 0, {mask, 0, 0}, {{"D", mask, 0}, {"+", mask, 0}}},
        {"MonthOnTheEmptyMaskStaysEmpty", true, 10, 0, {mask, 0, 0}, {{"M", mask, 0}}},
        {"StarGivesTodayAndBlankEmpties",
         true,
         10,
         0,
         {mask, 0, 0},
         {{"*", "17.12.2026", 0}, {" ", mask, 0}}},
        {"PointIsSwallowed", true, 10, 0, {"15.03.2024", 2, 2}, {{".", "15.03.2024", 2}}},
        {"DeleteShiftsTheDigitsAcrossTheDots", true, 10, 0, {"15.03.2024", 0, 0}, {{"DEL", "50.32.024 ", 0}}},
        {"BackspaceStepsOverADot",
         true,
         10,
         0,
         {"15.03.2024", 3, 3},
         {{"BS", "1 .03.2024", 1}, {"BS", "  .03.2024", 0}, {"BS", "  .03.2024", 0}}},
        {"DigitBeforeADotStepsOverIt", true, 10, 0, {"15.03.2024", 2, 2}, {{"7", "15.73.2024", 4}}},
        {"DigitOverASelectionClearsIt", true, 10, 0, {"15.03.2024", 0, 5}, {{"2", "2 .  .2024", 1}}},
        {"SelectionWithBackspaceOnlyCollapses", true, 10, 0, {"15.03.2024", 0, 5}, {{"BS", "15.03.2024", 0}}},
        {"DigitAtTheEndIsSwallowed", true, 10, 0, {"15.03.2024", 10, 10}, {{"9", "15.03.2024", 10}}},
        {"DigitBeforeTheSignGoesAfterIt", false, 10, 0, {"-6", 0, 0}, {{"8", "-86", 2}}},
        {"PointBeforeTheSignGoesAfterIt", false, 10, 2, {"-6", 0, 0}, {{".", "-.6", 2}}},
        {"PointInsideAGroupMovesItsFiguresIntoTheDecimals",
         false,
         16,
         3,
         {"9,999", 1, 1},
         {{".", "9.999", 2}, {"5", "9.599", 3}}},
        {"PointThatWouldDropDecimalsIsRefused", false, 10, 2, {"12,345", 1, 1}, {{".", "12,345", 1, true}}},
        {"DeletingThePointThatWouldDropFiguresIsRefused",
         false,
         6,
         2,
         {"123.45", 4, 4},
         {{"BS", "123.45", 4, true}, {"DEL", "123.5", 4}, {"BS", "123.5", 4, true}}},
        {"DayPastTheLastDateIsRefused",
         true,
         10,
         0,
         {"31.12.9999", 0, 0},
         {{"+", "31.12.9999", 0, true}, {"D", "31.12.9999", 0, true}, {"-", "30.12.9999", 0}}},
        {"DayBeforeTheFirstDateIsRefused",
         true,
         10,
         0,
         {"01.01.0001", 0, 0},
         {{"-", "01.01.0001", 0, true}, {"d", "01.01.0001", 0, true}, {"+", "02.01.0001", 0}}},
        {"MonthAndYearPastTheFourDigitYearsAreRefused",
         true,
         10,
         0,
         {"15.12.9999", 0, 0},
         {{"M", "15.12.9999", 0, true}, {"Y", "15.12.9999", 0, true}, {"m", "15.11.9999", 0}}},
        {"MonthAndYearBeforeTheFirstYearAreRefused",
         true,
         10,
         0,
         {"15.01.0001", 0, 0},
         {{"m", "15.01.0001", 0, true}, {"y", "15.01.0001", 0, true}, {"M", "15.02.0001", 0}}},
    };
}

class MaskEngine : public ::testing::TestWithParam<MaskCase> {};

// The engine edits state in place, and it is carried from key to key. EXPECT lets the row run on
// after a mismatch, so the first failing step is the one to read.
TEST_P(MaskEngine, KeysGiveTextAndCaret) {
    const MaskCase& c = GetParam();
    MaskState state = c.start;
    // The engine wants integer digits, not the width: 10 with 2 decimals leaves 7 once the point
    // has its place, while 5 without decimals stays 5.
    const int intDigits = c.decimals ? c.total - (c.decimals + 1) : c.total;
    int index = 0;
    for (const MaskStep& step : c.steps) {
        const bool refused = c.date ? edit::maskDateKey(state, eventOf(step.key), kToday)
                                    : edit::maskNumberKey(state, eventOf(step.key), intDigits, c.decimals);
        SCOPED_TRACE(QStringLiteral("step %1 key '%2'").arg(index++).arg(step.key).toStdString());
        EXPECT_EQ(refused, step.refused);
        EXPECT_EQ(state.text.toStdString(), step.text.toStdString());
        EXPECT_EQ(state.start, step.caret);
        EXPECT_EQ(state.finish, step.caret);
    }
}

// The row name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, MaskEngine, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

// A day the target month lacks becomes that month's last day: 31 March 2024 less 13 months gives
// 28 February 2023. QDate can hold years after 9999, so the invalid result there is a limit of
// DATE_ADDMONTH itself.
TEST(MaskEngineParts, AddMonthClampsAndCarries) {
    EXPECT_EQ(edit::DATE_ADDMONTH(QDate(2024, 1, 31), 1), QDate(2024, 2, 29));
    EXPECT_EQ(edit::DATE_ADDMONTH(QDate(2023, 1, 31), 1), QDate(2023, 2, 28));
    EXPECT_EQ(edit::DATE_ADDMONTH(QDate(2024, 3, 31), -13), QDate(2023, 2, 28));
    EXPECT_EQ(edit::DATE_ADDMONTH(QDate(2024, 11, 30), 14), QDate(2026, 1, 30));
    EXPECT_FALSE(edit::DATE_ADDMONTH(QDate(), 3).isValid());
    EXPECT_FALSE(edit::DATE_ADDMONTH(QDate(9999, 12, 31), 1).isValid());
    EXPECT_FALSE(edit::DATE_ADDMONTH(QDate(1, 1, 31), -1).isValid());
}

// Offset 5 of the text is its second comma. The first call gives the place before it, 4, the
// second the place behind it, 6, and the third the end of the nine characters.
TEST(MaskEngineParts, SetPosCountsTheGroupSeparators) {
    const QString text = QStringLiteral("1,234,567");
    EXPECT_EQ(edit::maskSetPos(text, 5, 5, true), 4);
    EXPECT_EQ(edit::maskSetPos(text, 4, 5, false), 6);
    EXPECT_EQ(edit::maskSetPos(text, 7, 8, false), 9);
}

// The optional last argument gives the caller the new number without its commas: 5 typed after
// 1,234 shows as 12,345 and fills the buffer with 12345.
TEST(MaskEngineParts, BufferHoldsTheTextWithoutGroupSeparators) {
    MaskState state{"1,234", 5, 5};
    QString buffer;
    edit::maskNumberKey(state, MaskEvent::typed(QLatin1Char('5')), 7, 2, &buffer);
    EXPECT_EQ(state.text, QStringLiteral("12,345"));
    EXPECT_EQ(buffer, QStringLiteral("12345"));
}

} // namespace
