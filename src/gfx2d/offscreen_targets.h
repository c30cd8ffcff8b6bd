// Off-screen targets: framebuffer objects drawing into a sprite's texture, or, without the
// extension, a corner of the back buffer copied into the sprite when the target is left.
#pragma once

#include <cstdint>

#include "gfx2d/offscreen_target.h"

namespace corvid {

// Gives the record a framebuffer object (and a depth buffer) of that size. False when the
// entry points are missing or the driver refuses; the record is then empty (emulated).
bool CreateTargetBuffers(OffscreenTarget& target, int32_t width, int32_t height, bool withDepth);
// Draws into the texture through the record's framebuffer; nothing for a record without one.
void BindTarget(OffscreenTarget& target, uint32_t texture);
// Returns to the framebuffer bound before BindTarget; nothing for a record without one.
void UnbindTarget(OffscreenTarget& target);
// Deletes the record's framebuffer and depth buffer and zeroes it.
void ReleaseTarget(OffscreenTarget& target);
// Leaves the selected target (the sprite then holds what was drawn) and draws on the
// screen again; nothing when the screen is selected.
void EndOffscreen();

}  // namespace corvid
