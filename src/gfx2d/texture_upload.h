// Turning decoded pictures into GL textures: the power-of-two layout with the picture in
// the bottom-left corner, colour bleeding, normal maps and the CPU-built mip chain of the
// alternate texture.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx2d/rgba_image.h"

namespace corvid {

// The smallest power of two that is at least 16 and at least n.
int32_t TextureSideFor(int32_t n);

// What an upload made: the texture's size and the part of it the region fills.
struct UploadedTexture {
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    int32_t regionWidth = 0;
    int32_t regionHeight = 0;
};

// Uploads the region (x, y, width, height; a size of 0 reaches the image's edge) of the
// picture as a texture, replacing `texture` (and `alternateTexture` when given, the square
// mipmapped copy). Font textures get nearest filtering and no colour bleeding. Parts of the
// region outside the picture stay transparent. False for an empty region or without GL.
bool UploadTexture(const RGBAImage& image, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t& texture,
                   uint32_t* alternateTexture, bool normalMap, bool font, UploadedTexture* uploaded = nullptr);

// Texel helpers on a texture-ordered RGBA buffer (row 0 at the bottom), exposed for the
// uploads of other subsystems.
// Gives every transparent texel the mean red and blue of its opaque neighbours, so that
// filtered edges do not darken.
void BleedTransparentTexels(std::vector<uint8_t>& texels, int32_t width, int32_t height);
// Replaces the colours by a normal map of the blue channel read as a height field.
void MakeNormalMap(std::vector<uint8_t>& texels, int32_t width, int32_t height);

// Makes the slot's textures from the picture; the slot is emptied first and stays empty
// on failure.
bool CreateSlotTexture(int32_t slot, const RGBAImage& image, bool normalMap);
// Empties the slot, reads the picture file and makes the slot's textures from it.
bool LoadSlotImage(int32_t slot, std::string_view path, int32_t key, bool normalMap);

}  // namespace corvid
