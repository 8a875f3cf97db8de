/*
 * Compares an item's getters with expected values and gathers the mismatches into one assertion
 * result, which stays a success when there are none.
 */
#pragma once

#include "Item.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Whether an item holds these four fields: for EXPECT_TRUE, which then names each field that
// differs.
inline ::testing::AssertionResult hasFields(const Item& item, std::int32_t itemNo,
                                            const std::string& description, std::int32_t unitsInStock,
                                            float unitPrice)
{
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    const auto differs = [&result](const char* field, const auto& held, const auto& expected) {
        // Equality is exact, floats included: a price one rounding step away counts as different.
        if (!(held == expected)) {
            // Only the first mismatch replaces the success; a second replacement would drop the
            // text already gathered.
            if (result) {
                result = ::testing::AssertionFailure();
            }
            result << field << " is " << ::testing::PrintToString(held) << ", not "
                   << ::testing::PrintToString(expected) << "; ";
        }
    };
    differs("itemNo", item.getItemNo(), itemNo);
    differs("description", item.getDescription(), description);
    differs("unitsInStock", item.getUnitsInStock(), unitsInStock);
    differs("unitPrice", item.getUnitPrice(), unitPrice);
    return result;
}
