// Drawing into sprites. With framebuffer objects the drawing goes straight into the
// sprite's texture; without them the target borrows the top-left corner of the back
// buffer: the corner is saved in the scratch sprite, the target's old picture is drawn
// there, and leaving the target copies the corner into the sprite and puts the screen back.
#include "gfx2d/offscreen_targets.h"

#include <algorithm>
#include <cstdio>

#include "corvid/gfx2d.h"
#include "gfx2d/gl_extension_table.h"
#include "gfx2d/opengl_didovodi.h"
#include "gfx2d/sprite_slots.h"
#include "gfx2d/texture_upload.h"
#include "platform/gl.h"

namespace corvid {
namespace {

// The smallest power of two that is at least 2 and at least n.
int32_t TargetSideFor(int32_t n) {
    int32_t side = 2;
    while (side < n && side < (1 << 30)) side *= 2;
    return side;
}

// Sets a rectangle of the back buffer (window coordinates, y up) to a colour and alpha
// exactly: a drawn rectangle in the transparent colour would be dropped by the alpha test.
void ClearWindowRectangle(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, float alpha) {
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                 static_cast<float>((colour >> 16) & 0xFF) / 255.0f, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glScissor(box[0], box[1], box[2], box[3]);
    if (scissor == GL_FALSE) glDisable(GL_SCISSOR_TEST);
}

}  // namespace

void ReleaseTarget(OffscreenTarget& target) {
    GLExtensionTable& gl = GLExtensions();
    if (target.width != 0) {
        if (gl.glDeleteFramebuffersEXT != nullptr && target.framebuffer != 0) {
            gl.glDeleteFramebuffersEXT(1, &target.framebuffer);
        }
        if (gl.glDeleteRenderbuffersEXT != nullptr && target.depthBuffer != 0) {
            gl.glDeleteRenderbuffersEXT(1, &target.depthBuffer);
        }
    }
    target = OffscreenTarget{};
}

bool CreateTargetBuffers(OffscreenTarget& target, int32_t width, int32_t height, bool withDepth) {
    ReleaseTarget(target);
    GLExtensionTable& gl = GLExtensions();
    if (gl.glGenFramebuffersEXT == nullptr || gl.glGenRenderbuffersEXT == nullptr ||
        gl.glBindRenderbufferEXT == nullptr || gl.glRenderbufferStorageEXT == nullptr ||
        gl.glCheckFramebufferStatusEXT == nullptr || gl.glBindFramebufferEXT == nullptr ||
        gl.glFramebufferTexture2DEXT == nullptr) {
        return false;
    }
    gl.glGenFramebuffersEXT(1, &target.framebuffer);
    if (target.framebuffer == 0) {
        std::puts("glGenFramebuffersExt failed");
        return false;
    }
    if (withDepth) {
        gl.glGenRenderbuffersEXT(1, &target.depthBuffer);
        if (target.depthBuffer == 0) {
            std::puts("glGenRenderbuffersExt failed");
            target.width = 1;  // so that the release deletes the framebuffer
            ReleaseTarget(target);
            return false;
        }
        gl.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, target.depthBuffer);
        gl.glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
    }
    if (gl.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
        std::puts("glCheckFramebufferStatusExt failed");
        target.width = 1;
        ReleaseTarget(target);
        return false;
    }
    target.width = width;
    target.height = height;
    return true;
}

void BindTarget(OffscreenTarget& target, uint32_t texture) {
    if (target.width == 0) return;
    GLExtensionTable& gl = GLExtensions();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &previous);
    target.savedFramebuffer = previous;
    gl.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
    gl.glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    if (target.depthBuffer != 0 && gl.glFramebufferRenderbufferEXT != nullptr) {
        gl.glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                        target.depthBuffer);
    }
}

void UnbindTarget(OffscreenTarget& target) {
    if (target.width == 0) return;
    GLExtensions().glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(target.savedFramebuffer));
}

void CreateOffscreen(int32_t target, int32_t slot, int32_t width, int32_t height) {
    if (target < 0 || target >= kOffscreenTargetCount) return;
    OpenGLDidovodi* screen = ScreenForSlot(slot);
    if (screen == nullptr || !screen->GLReady() || width < 1 || height < 1) return;
    // The selected target may be the one being remade.
    if (screen->currentOffscreenTarget == target) EndOffscreen();
    screen->EmptySprite(slot);
    RGBAImage blank;
    if (!blank.Resize(TargetSideFor(width), TargetSideFor(height))) return;
    std::fill(blank.pixels.begin(), blank.pixels.end(), uint8_t{0});
    SpriteSlot& sprite = screen->Sprite(slot);
    UploadedTexture uploaded;
    if (!UploadTexture(blank, 0, 0, blank.width, blank.height, sprite.texture, nullptr, false, false, &uploaded)) {
        screen->EmptySprite(slot);
        return;
    }
    screen->ForgetTextureState();
    sprite.textureWidth = static_cast<int16_t>(uploaded.textureWidth);
    sprite.textureHeight = static_cast<int16_t>(uploaded.textureHeight);
    sprite.imageWidth = static_cast<int16_t>(std::min(width, uploaded.textureWidth));
    sprite.imageHeight = static_cast<int16_t>(std::min(height, uploaded.textureHeight));
    sprite.horizontalScale = static_cast<float>(sprite.imageWidth) / static_cast<float>(uploaded.textureWidth);
    sprite.verticalScale = static_cast<float>(sprite.imageHeight) / static_cast<float>(uploaded.textureHeight);
    OffscreenTarget& record = screen->Offscreen(target);
    CreateTargetBuffers(record, uploaded.textureWidth, uploaded.textureHeight, true);
    record.spriteSlot = slot;
}

void EndOffscreen() {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || screen->currentOffscreenTarget < 0) return;
    OffscreenTarget& record = screen->Offscreen(screen->currentOffscreenTarget);
    const SpriteSlot& sprite = screen->Sprite(record.spriteSlot);
    const int32_t width = sprite.imageWidth, height = sprite.imageHeight;
    screen->currentOffscreenTarget = -1;
    if (record.width != 0) {
        UnbindTarget(record);
    } else if (screen->GLReady()) {
        CaptureToSprite(record.spriteSlot, 0, 0, width, height);
        // Only the saved corner is cleared: the screen beyond it was never covered.
        ClearWindowRectangle(0, screen->Height() - height, width, height, 0, 1.0f);
        // The saved corner goes back exactly, transparent pixels and all.
        screen->Setup2DProjection(0, 0, 0, 0);
        const GLboolean alphaTest = glIsEnabled(GL_ALPHA_TEST), blend = glIsEnabled(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_BLEND);
        BlitSprite(kOffscreenScratchSlot, 0, 0);
        if (alphaTest == GL_TRUE) glEnable(GL_ALPHA_TEST);
        if (blend == GL_TRUE) glEnable(GL_BLEND);
    }
    screen->Setup2DProjection(0, 0, 0, 0);
}

void SelectOffscreen(int32_t target) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return;
    EndOffscreen();
    if (target < 0 || target >= kOffscreenTargetCount || !screen->GLReady()) return;
    OffscreenTarget& record = screen->Offscreen(target);
    const int32_t slot = record.spriteSlot;
    const SpriteSlot& sprite = screen->Sprite(slot);
    const int32_t width = sprite.imageWidth, height = sprite.imageHeight;
    // A target never made (or whose sprite was emptied since) has nothing to draw into;
    // selecting it would copy the screen corner over an unrelated sprite.
    if (width <= 0 || height <= 0 || sprite.texture == 0) return;
    screen->currentOffscreenTarget = target;
    if (record.width != 0) {
        BindTarget(record, sprite.texture);
        screen->Setup2DProjection(0, 0, width, height);
        glViewport(0, 0, width, height);
    } else {
        screen->Setup2DProjection(0, 0, width, height);
        CaptureToSprite(kOffscreenScratchSlot, 0, 0, width, height);
        ClearWindowRectangle(0, screen->Height() - height, width, height, screen->spriteTransparentColour, 0.0f);
        BlitSprite(slot, 0, 0);
    }
    screen->CollisionMask(slot).reset();
}

}  // namespace corvid
