// The right-aligned numeric edit's keystroke engine, as tables of keystrokes.
#include "controls/edit/numengine.h"
#include "numcases.h"
#include "platform/core/rt.h"

#include <QStringList>
#include <gtest/gtest.h>

using edit::FieldSpec;
using edit::NumKey;
using edit::NumState;

namespace {

using namespace numcases;

// The separators live in shared settings, and another test here changes them, so they are put back
// before each row.
class NumEngine : public ::testing::TestWithParam<NumCase> {
  protected:
    void SetUp() override { rt::fixStartupSettings(); }
};

// One state runs through the row. The beep comes from the outcome of the single key, so it needs
// no counting.
TEST_P(NumEngine, KeysGiveTextCaretAndBeeps) {
    const NumCase& c = GetParam();
    NumState state = c.start;
    int index = 0;
    for (const Step& step : c.steps) {
        const edit::NumOutcome out = press(state, step.key, c.spec);
        SCOPED_TRACE(QStringLiteral("step %1 key %2").arg(index++).arg(step.key).toStdString());
        EXPECT_EQ(state.text.toStdString(), step.text.toStdString());
        EXPECT_EQ(state.start, step.caret);
        EXPECT_EQ(state.finish, step.caret);
        EXPECT_EQ(out.beep, step.beep);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NumEngine, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<NumCase>& info) { return info.param.name; });

// The separator is looked up while keys are handled: the comma takes the caret from 6 to 7, and
// the 5 becomes the first decimal.
TEST(NumEngineSeparators, ACommaSeparatorIsUsedWhereverItIsInForce) {
    rt::fixStartupSettings();
    rt::settings().decimalSeparator = QLatin1Char(',');
    rt::settings().thousandsSeparator = QLatin1Char('.');
    NumState state = fresh("     0,00");
    edit::numericKeystroke(state, NumKey::Character, QLatin1Char('4'), w9d2);
    edit::numericKeystroke(state, NumKey::Character, QLatin1Char(','), w9d2);
    edit::numericKeystroke(state, NumKey::Character, QLatin1Char('5'), w9d2);
    // Put back before the checks, which need only state, and that already holds its text.
    rt::fixStartupSettings();
    EXPECT_EQ(state.text, QStringLiteral("     4,50"));
    EXPECT_EQ(state.start, 8);
}

// The sign argument multiplies rather than sets: -1 turns -12.5 into 12.50, and 1 keeps a minus
// even with blanks behind it. Text without a number gives zero, and 1234567.00 would need ten
// places of nine, so the field fills with stars.
TEST(NumEngineSetField, DropsThousandsAndAppliesTheSign) {
    rt::fixStartupSettings();
    EXPECT_EQ(edit::setField(QStringLiteral("1,234.5"), 1, w9d2), QStringLiteral("  1234.50"));
    EXPECT_EQ(edit::setField(QStringLiteral("-   12.5"), 1, w9d2), QStringLiteral("   -12.50"));
    EXPECT_EQ(edit::setField(QStringLiteral("  -12.5"), -1, w9d2), QStringLiteral("    12.50"));
    EXPECT_EQ(edit::setField(QStringLiteral("abc"), 1, w9d2), QStringLiteral("     0.00"));
    EXPECT_EQ(edit::setField(QStringLiteral("1234567"), 1, w9d2), QStringLiteral("*********"));
}

} // namespace
