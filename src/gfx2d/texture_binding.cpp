// The screen object's texture binding: which sprite slots are bound on which texture unit,
// and the filter and wrap state a sprite draw needs. GL state already in place is not sent
// again, because on the software renderer a texture re-bind or parameter change between
// two sprites ends the batch the driver builds and costs about half the throughput.
#include "gfx2d/gl_extension_table.h"
#include "gfx2d/opengl_didovodi.h"
#include "platform/gl.h"

namespace corvid {

// Marks every cached value as unknown: -1 for the unit caches, 0 for the prepared ones. The next
// bind, enable or parameter call is then sent whatever GL holds. Upload code calls this after
// binding textures directly.
void OpenGLDidovodi::ForgetTextureState() {
    unit0Texture_ = -1;
    unit0Enabled_ = -1;
    unit1Enabled_ = -1;
    preparedTexture_ = 0;
    preparedFilter_ = 0;
    preparedWrap_ = 0;
}

// Binds and enables 2D texturing on the active unit, each only when the cache differs. The cache
// describes unit 0, and BindSlots switches back to unit 0 before every call.
void OpenGLDidovodi::BindOnUnit0(uint32_t texture) {
    // The int64_t cache lets -1 (unknown) differ from every 32-bit texture name, 0 included.
    if (unit0Texture_ != static_cast<int64_t>(texture)) {
        glBindTexture(GL_TEXTURE_2D, texture);
        unit0Texture_ = texture;
    }
    if (unit0Enabled_ != 1) {
        glEnable(GL_TEXTURE_2D);
        unit0Enabled_ = 1;
    }
}

// Switches unit 1 off (only when the multitexture entry point exists), then unit 0. Units the
// cache already knows are off are skipped, and unit 0 is left active.
void OpenGLDidovodi::DisableTexturing() {
    GLExtensionTable& gl = GLExtensions();
    if (gl.glActiveTextureARB != nullptr && unit1Enabled_ != 0) {
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        unit1Enabled_ = 0;
    }
    if (unit0Enabled_ != 0) {
        glDisable(GL_TEXTURE_2D);
        unit0Enabled_ = 0;
    }
}

// Three cases. With two valid slots and multitexture, the primary's texture goes on unit 1 and the
// secondary's on unit 0. With a primary only, it goes on unit 0 and unit 1 is switched off. With
// no primary, texturing is switched off. Slots at or above kSpriteSlotCount become -1, so
// BindSlots(70000, 3, false) disables texturing.
void OpenGLDidovodi::BindSlots(int32_t primary, int32_t secondary, bool alternate) {
    if (primary >= kSpriteSlotCount) primary = -1;
    if (secondary >= kSpriteSlotCount) secondary = -1;
    boundPrimarySlot = primary;
    boundSecondarySlot = secondary;
    bindAlternate = alternate ? 1 : 0;
    // alternate selects the square mipmapped copy for both slots.
    auto textureOf = [&](int32_t slot) {
        const SpriteSlot& sprite = Sprite(slot);
        return alternate ? sprite.alternateTexture : sprite.texture;
    };

    GLExtensionTable& gl = GLExtensions();
    if (gl.glActiveTextureARB != nullptr) {
        if (secondary < 0 || primary < 0) {
            if (unit1Enabled_ != 0) {
                gl.glActiveTextureARB(GL_TEXTURE1_ARB);
                glDisable(GL_TEXTURE_2D);
                gl.glActiveTextureARB(GL_TEXTURE0_ARB);
                unit1Enabled_ = 0;
            }
        } else {
            // Unit 1 bypasses the cache: it is bound, enabled and set to repeat on every call with
            // two slots.
            gl.glActiveTextureARB(GL_TEXTURE1_ARB);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, textureOf(primary));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            gl.glActiveTextureARB(GL_TEXTURE0_ARB);
            unit1Enabled_ = 1;
            // Unit 1's parameters may have been the prepared texture's.
            preparedTexture_ = 0;
            preparedFilter_ = 0;
            preparedWrap_ = 0;
        }
        if (primary < 0) {
            if (unit0Enabled_ != 0) {
                glDisable(GL_TEXTURE_2D);
                unit0Enabled_ = 0;
            }
            return;
        }
        // The secondary's texture takes unit 0 when there is one, which leaves the primary on unit
        // 1 alone.
        BindOnUnit0(textureOf(secondary >= 0 ? secondary : primary));
    } else {
        if (primary < 0) {
            glDisable(GL_TEXTURE_2D);
            glEnable(GL_COLOR_MATERIAL);
            unit0Enabled_ = 0;
            return;
        }
        BindOnUnit0(textureOf(primary));
    }
    // Wrap is forced back to repeat. A texture change also clears the cached filter so that
    // PrepareBoundTexture resends it. For example, switching from texture 5 to texture 9 sends
    // both wrap calls and zeroes preparedFilter_.
    if (preparedTexture_ != unit0Texture_ || preparedWrap_ != GL_REPEAT) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        if (preparedTexture_ != unit0Texture_) preparedFilter_ = 0;
        preparedTexture_ = static_cast<uint32_t>(unit0Texture_);
        preparedWrap_ = GL_REPEAT;
    }
}

// Sends the smoothFiltering-chosen filter (linear or nearest) and the requested wrap to unit 0's
// texture, skipping each pair of calls the cache shows is already in place. It is meant to follow
// BindSlots.
void OpenGLDidovodi::PrepareBoundTexture(int32_t wrapMode) {
    const int32_t filter = smoothFiltering != 0 ? GL_LINEAR : GL_NEAREST;
    // An unknown unit-0 texture (-1) never counts as the same, so both pairs are sent.
    const bool sameTexture = unit0Texture_ >= 0 && preparedTexture_ == static_cast<uint32_t>(unit0Texture_);
    if (!sameTexture || preparedFilter_ != filter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    }
    if (!sameTexture || preparedWrap_ != wrapMode) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    }
    // The cache is kept only for a known texture; otherwise it is cleared so the next call sends
    // everything.
    if (unit0Texture_ >= 0) {
        preparedTexture_ = static_cast<uint32_t>(unit0Texture_);
        preparedFilter_ = filter;
        preparedWrap_ = wrapMode;
    } else {
        preparedTexture_ = 0;
        preparedFilter_ = 0;
        preparedWrap_ = 0;
    }
}

}  // namespace corvid
