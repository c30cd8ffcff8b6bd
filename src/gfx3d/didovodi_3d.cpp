// The one 3D scene object.
#include "gfx3d/didovodi_3d.h"

#include <memory>

namespace corvid {
namespace {

std::unique_ptr<Didovodi3D> g_scene;

}  // namespace

Didovodi3D* Scene() { return g_scene.get(); }
void CreateSceneObject(OpenGLDidovodi& screen) { g_scene = std::make_unique<Didovodi3D>(screen); }
void DestroySceneObject() { g_scene.reset(); }

void UseShader(int32_t) {}

}  // namespace corvid
