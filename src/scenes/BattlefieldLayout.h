// Where things sit on a battle screen: ground line, the band units walk in, camera framing.
#pragma once

namespace BattlefieldLayout {
constexpr float kCameraY = 0.0f;     // world y of the camera centre
constexpr float kCameraSize = 4.5f;  // half the visible height, world units
constexpr float kGroundY = 1.15f;    // the surface line of the ground strip and the trenches
constexpr float kLaneTopY = 0.9f;    // infantry walks with its feet between these heights
constexpr float kLaneBottomY = -1.9f;
constexpr float kScreenBottomY = kCameraY - kCameraSize;  // the ground is filled down to here
constexpr float kTrenchCutShare = 0.8f;  // of a trench's drawn width, the cut soldiers stand in
constexpr float kMarginX = 6.0f;         // scenery beyond each end of the battlefield
}  // namespace BattlefieldLayout
