// The 3D scene bound to the screen. For now it carries only what the frame loop and the
// 2D commands ask of it; the scene itself arrives with the 3D engine.
#pragma once

#include <cstdint>

namespace corvid {

class OpenGLDidovodi;

class Didovodi3D {
public:
    explicit Didovodi3D(OpenGLDidovodi& screen) : screen_(screen) {}

    // Leaves 3D drawing so 2D commands see the pixel projection again.
    void EndMode3D() { in3DMode_ = false; }
    // Finishes a stencil-shadow pass the program left open at the end of a frame.
    void EndStencilPass() { stencilPassOpen_ = false; }
    int32_t textureVariant = 0;

private:
    [[maybe_unused]] OpenGLDidovodi& screen_;
    bool in3DMode_ = false;
    bool stencilPassOpen_ = false;
};

Didovodi3D* Scene();
void CreateSceneObject(OpenGLDidovodi& screen);
void DestroySceneObject();

// Back to the fixed-function pipeline when the slot is -1.
void UseShader(int32_t slot);

}  // namespace corvid
