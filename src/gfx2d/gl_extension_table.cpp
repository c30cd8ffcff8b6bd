// Filling the optional GL entry points. A group is fetched only when the driver's
// extension string carries its gate: some drivers hand out an address for any name.
#include "gfx2d/gl_extension_table.h"

#include "platform/gl_window.h"

namespace corvid {
namespace {

// The pointers start null from the struct's defaults and stay so until a load call fills them.
GLExtensionTable g_extensions;

// A closed gate writes null rather than leaving the old value, so loading again for a new window
// whose driver lacks a group clears pointers left over from an earlier one.
template <typename Pointer>
void Fetch(Pointer& target, const char* name, bool gateOpen) {
    target = gateOpen ? reinterpret_cast<Pointer>(platform::GLProcAddress(name)) : nullptr;
}

}  // namespace

// Every caller gets the same process-wide table, so a reload is seen at once by code that keeps
// the reference.
GLExtensionTable& GLExtensions() { return g_extensions; }

void LoadGLExtensions(const std::string& extensions) {
    GLExtensionTable& t = g_extensions;
    // The gate test is a plain substring search over the whole extension string; all ten pointers
    // that follow hang on this one result.
    const bool multitexture = extensions.find("GL_ARB_multitexture") != std::string::npos;
    Fetch(t.glActiveTextureARB, "glActiveTextureARB", multitexture);
    Fetch(t.glMultiTexCoord2fARB, "glMultiTexCoord2fARB", multitexture);
    Fetch(t.glClientActiveTextureARB, "glClientActiveTextureARB", multitexture);
    Fetch(t.glGenBuffersARB, "glGenBuffersARB", multitexture);
    Fetch(t.glBindBufferARB, "glBindBufferARB", multitexture);
    Fetch(t.glBufferDataARB, "glBufferDataARB", multitexture);
    Fetch(t.glDeleteBuffersARB, "glDeleteBuffersARB", multitexture);
    Fetch(t.glMapBufferARB, "glMapBufferARB", multitexture);
    Fetch(t.glUnmapBufferARB, "glUnmapBufferARB", multitexture);
    Fetch(t.glGetBufferParameterivARB, "glGetBufferParameterivARB", multitexture);

    // When this gate string is absent, all fifteen shader entry points below are set to null
    // together, so code testing one pointer can rely on the whole group being in the same state.
    const bool shaders = extensions.find("GL_ARB_fragment_program") != std::string::npos;
    Fetch(t.glCreateProgramObjectARB, "glCreateProgramObjectARB", shaders);
    Fetch(t.glDeleteObjectARB, "glDeleteObjectARB", shaders);
    Fetch(t.glCreateShaderObjectARB, "glCreateShaderObjectARB", shaders);
    Fetch(t.glShaderSourceARB, "glShaderSourceARB", shaders);
    Fetch(t.glCompileShaderARB, "glCompileShaderARB", shaders);
    Fetch(t.glGetObjectParameterivARB, "glGetObjectParameterivARB", shaders);
    Fetch(t.glAttachObjectARB, "glAttachObjectARB", shaders);
    Fetch(t.glGetInfoLogARB, "glGetInfoLogARB", shaders);
    Fetch(t.glLinkProgramARB, "glLinkProgramARB", shaders);
    Fetch(t.glUseProgramObjectARB, "glUseProgramObjectARB", shaders);
    Fetch(t.glGetUniformLocationARB, "glGetUniformLocationARB", shaders);
    Fetch(t.glUniform1fARB, "glUniform1fARB", shaders);
    Fetch(t.glUniform1iARB, "glUniform1iARB", shaders);
    Fetch(t.glGetAttribLocationARB, "glGetAttribLocationARB", shaders);
    Fetch(t.glVertexAttrib1fARB, "glVertexAttrib1fARB", shaders);
}

// These eleven fields are disjoint from those filled by LoadGLExtensions, so the two calls may run
// in either order and neither undoes the other.
void LoadFramebufferExtensions(const std::string& extensions) {
    GLExtensionTable& t = g_extensions;
    const bool framebuffers = extensions.find("GL_EXT_framebuffer_object") != std::string::npos;
    Fetch(t.glBindRenderbufferEXT, "glBindRenderbufferEXT", framebuffers);
    Fetch(t.glDeleteRenderbuffersEXT, "glDeleteRenderbuffersEXT", framebuffers);
    Fetch(t.glGenRenderbuffersEXT, "glGenRenderbuffersEXT", framebuffers);
    Fetch(t.glRenderbufferStorageEXT, "glRenderbufferStorageEXT", framebuffers);
    Fetch(t.glBindFramebufferEXT, "glBindFramebufferEXT", framebuffers);
    Fetch(t.glDeleteFramebuffersEXT, "glDeleteFramebuffersEXT", framebuffers);
    Fetch(t.glGenFramebuffersEXT, "glGenFramebuffersEXT", framebuffers);
    Fetch(t.glCheckFramebufferStatusEXT, "glCheckFramebufferStatusEXT", framebuffers);
    Fetch(t.glFramebufferTexture2DEXT, "glFramebufferTexture2DEXT", framebuffers);
    Fetch(t.glFramebufferRenderbufferEXT, "glFramebufferRenderbufferEXT", framebuffers);
    Fetch(t.glGetFramebufferAttachmentParameterivEXT, "glGetFramebufferAttachmentParameterivEXT", framebuffers);
}

}  // namespace corvid
