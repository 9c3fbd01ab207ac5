/*
 * Checks one tie, one negative difference and one padded comma number against fixed results.
 */
#include "frame/fonksgenel.h"

#include <gtest/gtest.h>

TEST(FonksGenelSmoke, RoundsMoneyHalfUp) {
    EXPECT_DOUBLE_EQ(RROUND(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(RROUND(400.00 - 563.80, 2), -163.80);
    EXPECT_EQ(SDAYA(QStringLiteral("1,5"), 11, 2), QStringLiteral("       1.50"));
}
