// Corvid window and 2D graphics: the screen mode, frame rate, viewport and clear colour.
// Sprites, fonts, grabbing and off-screen drawing join this header as they are built.
#pragma once

#include <cstdint>

namespace corvid {

// Switches size and window/full screen, re-binds input and sound, and presents five frames.
void SetScreenMode(int32_t width, int32_t height, int32_t fullScreen);
// Frames per second, truncated toward zero; 0 or less paces at 500 frames per second.
void SetFrameRate(double framesPerSecond);
int32_t QueryFullScreen();
// The colour the back buffer is cleared to after each swap (red in the low byte); -1 stops
// clearing. Also drops the program's background picture.
void SetClearColour(int32_t colour);
// Limits 2D drawing to a rectangle of the screen, with the origin at its top left.
void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
void QueryScreenSize(double& width, double& height);
void GetViewport(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
void GetViewport(double& x, double& y, double& width, double& height);

}  // namespace corvid
