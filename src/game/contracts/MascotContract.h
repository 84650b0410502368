// What the mascot view asks of its library: the four pose clips, each with an optional
// ground shadow that the outline leaves out (every pose has one).
#pragma once

#include "platform/library/Contract.h"

#include <array>

namespace game::mascot {

inline constexpr const char* LIBRARY = "assets/zuliLibrary";
inline constexpr const char* POSE_1 = "ZuliPose01";
inline constexpr const char* POSE_2 = "ZuliPose02";
inline constexpr const char* POSE_3 = "ZuliPose03";
inline constexpr const char* POSE_4 = "ZuliPose04";
inline constexpr std::array ALL_POSES = {POSE_1, POSE_2, POSE_3, POSE_4};
inline constexpr const char* SHADOW = "shadow";

inline platform::ScreenContract contract() {
    platform::ScreenContract c{"mascot", {}};
    for (const char* pose : ALL_POSES)
        c.classes.push_back({LIBRARY, pose, {SHADOW}, {}});
    return c;
}

} // namespace game::mascot
