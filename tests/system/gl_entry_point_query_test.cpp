// "GLEXT:" queries and the window handle on a real window and GL context: an entry point
// counts only when the driver's extension string (or its GL version) declares it, even
// though the driver hands out an address for any name.
#include <gtest/gtest.h>

#include <string>

#include "corvid/system.h"
#include "gfx2d/opengl_didovodi.h"
#include "platform/gl.h"
#include "platform/gl_window.h"
#include "support/x_display.h"

namespace corvid::testing {
namespace {

std::string Query(const char* key) { return QueryPlatform(key).c_str(); }

class GLEntryPointQuery : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CreateScreenObject();
        ASSERT_TRUE(Screen()->CreateMainWindow(320, 240, 0, 60, 0));
    }
    static void TearDownTestSuite() { DestroyScreenObject(); }
};

TEST_F(GLEntryPointQuery, AnswersFromTheExtensionStringAndVersion) {
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(extensions.find("GL_ARB_multitexture"), std::string::npos);

    EXPECT_EQ(Query("GLEXT:glActiveTextureARB"), "1");
    EXPECT_EQ(Query("glext:glActiveTextureARB"), "1");  // the prefix in any case
    EXPECT_EQ(Query("GLEXT:glActiveTexture"), "1");     // core since GL 1.3
    EXPECT_EQ(Query("GLEXT:glGenFramebuffersEXT"), "1");
    EXPECT_EQ(Query("GLEXT:"), "0");
    EXPECT_EQ(Query("GLEXT:glactivetexturearb"), "0");  // GL names are case-sensitive
    EXPECT_EQ(Query("GLEXT:glActiveTextureARB "), "0");

    // The driver resolves a made-up name; the query must not believe it.
    ASSERT_NE(platform::GLProcAddress("glMadeUpEntryPointXYZ"), nullptr);
    EXPECT_EQ(Query("GLEXT:glMadeUpEntryPointXYZ"), "0");

    // A real entry point whose extension this driver does not offer.
    if (extensions.find("GL_NV_register_combiners ") == std::string::npos) {
        EXPECT_EQ(Query("GLEXT:glCombinerParameterfNV"), "0");
    }
}

TEST_F(GLEntryPointQuery, WindowHandleIsTheMainWindowsXWindow) {
    Screen()->Window()->SetTitle("Window handle probe");
    const uintptr_t handle = GetWindowHandle();
    ASSERT_NE(handle, 0u);
    XDisplay display;
    EXPECT_EQ(display.Title(handle), "Window handle probe");
}

TEST(WindowHandle, IsZeroWithoutAScreen) {
    ASSERT_EQ(Screen(), nullptr);
    EXPECT_EQ(GetWindowHandle(), 0u);
}

}  // namespace
}  // namespace corvid::testing
