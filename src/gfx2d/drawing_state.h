// Drawing state the frame loop and start-up touch: the program's background picture and
// the current font.
#pragma once

#include <cstdint>

namespace corvid {

// Draws a tiled background over the whole screen; nothing when the slot holds none.
void DrawBackground(int32_t slot);

// The font the text commands use.
int32_t& CurrentFontIndex();
// Puts the built-in 8 x 8 font into a font slot.
void InstallBuiltInFont(int32_t slot);
// Loads "smalfont.png", else "smalfont.bmp", into font slot 0 when the program ships one.
void LoadDefaultFont();

}  // namespace corvid
