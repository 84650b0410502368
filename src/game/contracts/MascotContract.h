// What the mascot view asks of its library: the four pose clips, each with an optional
// ground shadow that the outline leaves out (every pose has one), and a mouth that moves
// while the voice speaks.
#pragma once

#include "platform/library/Contract.h"

#include <array>
#include <string>

namespace game::mascot {

inline constexpr const char* LIBRARY = "assets/zuliLibrary";
inline constexpr const char* POSE_1 = "ZuliPose01";
inline constexpr const char* POSE_2 = "ZuliPose02";
inline constexpr const char* POSE_3 = "ZuliPose03";
inline constexpr const char* POSE_4 = "ZuliPose04";
inline constexpr std::array ALL_POSES = {POSE_1, POSE_2, POSE_3, POSE_4};
inline constexpr const char* SHADOW = "shadow";
// The mouth of every pose: frame 1 at rest, frame 2 open, as when the mascot speaks.
inline constexpr const char* BODY = "body";
inline constexpr const char* MOUTH = "mouth"; // in BODY
inline constexpr const char* MOUTH_REST = "rest";
inline constexpr const char* MOUTH_TALK = "talk";

inline platform::ScreenContract contract() {
    platform::ScreenContract c{"mascot", {}};
    for (const char* pose : ALL_POSES)
        c.classes.push_back({LIBRARY, pose, {SHADOW, std::string(BODY) + "." + MOUTH}, {}});
    return c;
}

} // namespace game::mascot
