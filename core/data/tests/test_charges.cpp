// Charge documents: the money of a bill, writing and revoking documents, and
// the arrears of the patient's own share.
#include "ClinicTestKit.h"
#include "RowSnapshot.h"
#include "UGloResourceString.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(ChargeMoney, TenthsAddUpExactly)
{
    TShouFeiDanMingXiDic lines;
    lines[1].SL = 1;
    lines[1].DJ_K1 = lines[1].DJ_K2 = Yuan("0.20");
    lines[2].SL = 1;
    lines[2].DJ_K1 = lines[2].DJ_K2 = Yuan("0.10");
    const auto a = ChargeAmounts(lines, Money());
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->DUE_TOTAL, Yuan("0.30"));
    EXPECT_EQ(a->XJ_A2K2, Yuan("0.30"));
    EXPECT_EQ(a->XJ_A2K1, Yuan("0.30"));
    EXPECT_EQ(a->XJ_A1K1, Money());
}

TEST(ChargeMoney, TheListTotalSplitsWithoutLosingACent)
{
    // 0.03 split evenly: each half rounded alone would make 0.04.
    TShouFeiDanMingXiDic lines;
    lines[1].SL = 3;
    lines[1].DJ_K1 = Yuan("0.01");
    lines[1].DJ_K2 = Yuan("0.02");
    const auto a = ChargeAmounts(lines, Yuan("0.03"));
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->DUE_TOTAL, Yuan("0.06"));
    EXPECT_EQ(a->XJ_A1K2 + a->XJ_A2K2, Yuan("0.06"));
    EXPECT_EQ(a->XJ_A2K1, Yuan("0.02")); // 0.015 away from zero
    EXPECT_EQ(a->XJ_A1K1, Yuan("0.01"));
    EXPECT_FALSE(ChargeAmounts(lines, Yuan("0.07")).has_value());
    EXPECT_FALSE(ChargeAmounts(lines, Yuan("-0.01")).has_value());
}

} // namespace
