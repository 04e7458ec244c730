/*
 * Checks the shortfall text against a table of prices, amounts paid and money in hand. What is
 * lacking is price - paid - money, as in 4000 - 1000 - 500 = 2,500. A negative amount counts as 0,
 * and nothing lacking gives an empty text.
 */
#include <climits>

#include <gtest/gtest.h>

#include "game/territory/ZoneShortfallLabel.h"

namespace game {
namespace {

TEST(ZoneShortfallLabel, SaysWhatTheMoneyInHandLacksOfTheRestOfThePrice) {
    struct Case {
        int price, paid, money;
        const char* text;
    };
    for (const Case& c : {Case{4000, 0, 0, "Need 4,000 more"}, Case{4000, 1000, 500, "Need 2,500 more"},
                          Case{4000, 1000, 3000, ""}, Case{4000, 0, 5000, ""}, Case{4000, 4000, 0, ""},
                          Case{4000, -50, 0, "Need 4,000 more"}, Case{4000, 0, -10, "Need 4,000 more"},
                          Case{INT_MAX, 0, 0, "Need 2,147,483,647 more"}}) {
        EXPECT_EQ(ZoneShortfallLabel::Format(c.price, c.paid, c.money), c.text)
            << c.price << " " << c.paid << " " << c.money;
    }
}

}  // namespace
}  // namespace game
