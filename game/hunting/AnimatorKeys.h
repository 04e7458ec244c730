#pragma once
// Names of the animation controller parameters shared with the hunter's and the animals' rigs.
#include <string_view>

namespace game {

struct AnimatorKeys {
    static constexpr std::string_view Run = "IsRun";
    static constexpr std::string_view Aiming = "Aiming";
    static constexpr std::string_view Movement = "Movement";
    static constexpr std::string_view Eat = "Eat";
    static constexpr std::string_view Die = "Die";
    static constexpr std::string_view Idle = "Idle";
    static constexpr std::string_view Search = "Search";
    static constexpr std::string_view Injured = "Injured";
    static constexpr std::string_view AimingAnimation = "Aiming";
};

}  // namespace game
