#pragma once
// The heads-up display's side that the hunting code uses: the checked change of the stored meat
// and money with their counters, and the pop-up labels. The territory's HUD implements it.
#include <string>

namespace game {

class IHud {
public:
    virtual ~IHud() = default;

    /// The scene's HUD; searched for again when none is held or the held one was destroyed.
    static IHud* Instance();

    /// Adds `value` to the stored meat and rolls the counter; refused when the result would be
    /// negative.
    virtual void ChangeMeatCount(int value) = 0;
    /// Adds `value` to the stored money and rolls the counter over `duration`; refused when the
    /// result would be negative.
    virtual void ChangeMoneyCount(int value, float duration) = 0;
    /// One meat pop-up reading `sign` followed by `value`.
    virtual void MeatFeedback(float value, std::string sign) = 0;
    /// One money pop-up reading `sign` followed by `value`.
    virtual void MoneyFeedback(float value, std::string sign) = 0;
};

}  // namespace game
