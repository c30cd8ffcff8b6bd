// Corvid window and 2D graphics: the screen mode, frame rate, viewport and clear colour;
// sprites loaded from BMP, PNG and JPEG pictures, primitives, polygons, collision and tiled
// backgrounds; bitmap fonts and text; grabbing the screen and saving pictures; off-screen
// drawing into sprites.
//
// Coordinates are pixels from the top left, y downward. Colours are one integer with red in
// the low byte, then green, then blue.
#pragma once

#include <cstdint>

#include "corvid/core.h"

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
// Plays a video over the window, scaled to fit and centred, until it ends (with the loop
// flag: forever) or a key or mouse button goes down. 0, or 3 when the file cannot be found
// or played.
int32_t PlayVideoFile(const VarString& fileName, int32_t loop);

// ---------------------------------------------------------------------------------------
// Sprites: 65536 numbered slots (0-65535; 65504 and up hold the fonts). A slot number
// outside the table sets error 7 and does nothing.
// ---------------------------------------------------------------------------------------

// Loads a BMP, PNG or JPEG picture (loose or packed) into the slot; pixels of the
// transparent colour become transparent. Error 3 and an empty slot when it cannot be read.
void LoadSpriteImage(const VarString& fileName, int32_t slot);
// As LoadSpriteImage, but the slot holds the normal map of the picture's blue channel read
// as heights.
void LoadNormalMapSprite(const VarString& fileName, int32_t slot);
// Makes a width × height sprite from an integer array holding exactly that many pixels
// (red in the low byte, then green, blue, alpha in the high byte; rows from the top).
// 1 on success, 0 otherwise.
int32_t SpriteFromArray(const VarArray<int32_t>& pixels, int32_t slot, int32_t width, int32_t height);
// The colour keyed out of loaded sprites and fonts (default 0x8000FF for sprites, black
// for fonts); -1 keys nothing.
void SetTransparentColour(int32_t colour);
// Frees the slot's textures; the slot is free again.
void EmptySprite(int32_t slot);
// The picture's width and height (0 for an empty slot).
void QuerySpriteSize(int32_t slot, int32_t& width, int32_t& height);
void QuerySpriteSize(int32_t slot, double& width, double& height);
// The slot's GL texture name (0 for an empty slot).
int32_t QuerySpriteTextureId(int32_t slot);
// The lowest free slot below the font slots, or -1.
int32_t GetFreeSpriteSlot();
// Divides a loaded sprite into animation frames of that size, left to right, then down.
void SetSpriteFrameGrid(int32_t slot, int32_t frameWidth, int32_t frameHeight);
// LoadSpriteImage, then SetSpriteFrameGrid.
void LoadSpriteFrames(const VarString& fileName, int32_t slot, int32_t frameWidth, int32_t frameHeight);

// The whole sprite at its size, top left at (x, y).
void BlitSprite(int32_t slot, int32_t x, int32_t y);
// The whole sprite into the rectangle (x, y, width, height).
void BlitSpriteStretched(int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height);
// The sprite scaled by the zoom factors about the centre it would have unscaled.
void BlitSpriteZoomed(int32_t slot, int32_t x, int32_t y, double zoomX, double zoomY);
// The sprite turned about its centre by the angle (degrees, counter-clockwise).
void RotateSprite(int32_t slot, int32_t x, int32_t y, double angle);
void BlitSpriteRotatedScaled(int32_t slot, int32_t x, int32_t y, double angle, double zoom);
// One animation frame at its frame size; nothing for a slot without frames.
void BlitFrame(int32_t slot, int32_t frame, int32_t x, int32_t y);
void BlitFrameRotatedScaled(int32_t slot, int32_t frame, int32_t x, int32_t y, double angle, double zoom);
void BlitFrameStretched(int32_t slot, int32_t frame, int32_t x, int32_t y, int32_t width, int32_t height);

// Untextured drawing. The sprite transparent colour draws nothing.
void DrawPoint(int32_t x, int32_t y, int32_t colour);
// A line with both end points drawn.
void DrawLineSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
// A filled rectangle; a negative width spans from x + width + 1 to x (inclusive), a
// negative height likewise; a size of 0 draws nothing.
void FillRectangle(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);
// The colour at (x, y) of the frame being drawn (or of the selected off-screen target).
int32_t ReadPixel(int32_t x, int32_t y);
// 0: opaque drawing (transparent pixels left out). m > 0: additive at alpha min(m, 1).
// m < 0: translucent at alpha min(-m, 1).
void SetBlendMode(double mode);
// Bilinear filtering of scaled sprites when set, nearest texel when clear.
void SetSmoothing(int32_t flag);

// Polygons: StartPolygon (slot, or -1 for untextured; mode 0 fan, 1 triangles, 2 strip),
// then vertices with their picture coordinates (pixels from the picture's top left) and
// colour (0xFFFFFF for plain), then EndPolygon draws them all at once. PolygonNewStrip
// starts a new strip joined to the previous one.
void StartPolygon(int32_t slot, int32_t mode);
void PolygonVertex(double x, double y, double textureX, double textureY, int32_t colour);
void PolygonNewStrip();
void EndPolygon();

// 1 when the two sprites placed at those points have a pixel where both are opaque.
int32_t SpritesCollide(int32_t slot1, int32_t x1, int32_t y1, int32_t slot2, int32_t x2, int32_t y2);
// The same for the current animation frames (the whole picture for a slot without frames).
int32_t AnimFramesCollide(int32_t slot1, int32_t frame1, int32_t x1, int32_t y1, int32_t slot2, int32_t frame2,
                          int32_t x2, int32_t y2);

// ---------------------------------------------------------------------------------------
// Fonts: 32 bitmap fonts (0-31), each a picture of 16 glyph columns (8 rows when the
// picture is wider than tall or square, 16 when taller). Pixels of the font transparent
// colour are left out. Slot 0 holds the built-in 8 x 8 font, or "smalfont.png" /
// "smalfont.bmp" when the program ships one; it is current after start-up.
// ---------------------------------------------------------------------------------------

// Loads a font picture into the slot and makes it current. Error 3 when it cannot be read:
// the slot then holds the built-in font. A slot outside 0-31 sets error 7 and the picture
// goes into the current font. An empty name empties the slot.
void LoadFontFile(const VarString& fileName, int32_t slot);
// Makes the slot current; a slot outside 0-31 sets error 7 and changes nothing.
void SelectFont(int32_t slot);
// Draws the text in the current font and colour with its top-left corner at (x, y); with
// the proportional flag each glyph takes only its own width. Control characters are drawn
// as glyphs. 0 for an empty text, otherwise 1.
int32_t DrawTextAt(const VarString& text, double x, double y, int32_t proportional);
// The width in pixels the text takes in the current font.
int32_t GetTextWidth(const VarString& text, int32_t proportional);
void QueryFontCellSize(int32_t& width, int32_t& height);
void QueryFontCellSize(double& width, double& height);
// The lowest font slot holding no usable font, or -1.
int32_t GetFreeFontSlot();

// ---------------------------------------------------------------------------------------
// Grabbing and saving pictures.
// ---------------------------------------------------------------------------------------

// Copies the screen rectangle into the sprite slot (reusing its texture when the size
// fits). Where the screen has no alpha channel, pixels of the sprite transparent colour
// become transparent. Always 1.
int32_t CaptureToSprite(int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height);
// Copies the whole screen into background 0.
void GrabScreenAsBackground();
// Resizes the array to the sprite's width x height and fills it with its pixels (rows from
// the top; red in the low byte, then green, blue, alpha in the high byte). 0, leaving the
// array alone, for an empty slot.
int32_t SpriteToArray(VarArray<int32_t>& pixels, int32_t slot);
// Write the sprite, or the frame drawn so far, as a picture file: PNG for a name ending in
// ".png", JPEG (quality 80) for one ending in "jpg", a 24-bit BMP otherwise (pixels not
// fully opaque are written in a marker colour). An existing file is replaced only once the
// new one is complete. Error 3 when the file cannot be written or the slot is empty.
void WriteSpriteImage(const VarString& fileName, int32_t slot);
void SaveScreenImage(const VarString& fileName);

// ---------------------------------------------------------------------------------------
// Off-screen drawing: 32 targets (0-31), each drawing into a sprite slot.
// ---------------------------------------------------------------------------------------

// Makes the slot a blank, fully transparent sprite of that size and binds the target to
// it. Target numbers outside 0-31 are ignored.
void CreateOffscreen(int32_t target, int32_t slot, int32_t width, int32_t height);
// Draws into the target's sprite (coordinates from its top left) until another target or
// the screen (a negative number) is selected, or the frame ends. A number above 31 selects
// the screen.
void SelectOffscreen(int32_t target);

// ---------------------------------------------------------------------------------------
// Backgrounds: eight tiled pictures (0-7). Background 0 is drawn behind every frame.
// ---------------------------------------------------------------------------------------

// Makes the picture the program's background and draws it at once. Error 3 when it cannot
// be read; the background is then dropped and the screen clears to black.
void LoadBackground(const VarString& fileName);
// Cross-fades from what is on the screen to the picture over the time given, presenting
// frames meanwhile, and makes it the program's background.
void FadeToBackground(const VarString& fileName, double milliseconds);
// Draws a background over the screen; nothing when the slot holds none.
void DrawBackground(int32_t slot);
void DeleteBackground(int32_t slot);

}  // namespace corvid
