// Whether the GL driver really offers an entry point. An address alone proves nothing (Mesa
// hands one out for any name, even a made-up one), so an entry point counts only when the
// context's extension string names an extension that declares it, or the context's version
// includes it, and its address resolves. Which extensions and versions declare a name
// comes from the system's glext.h, turned into a table when the runtime is built.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "gfx2d/opengl_didovodi.h"
#include "platform/gl.h"
#include "platform/gl_window.h"
#include "system/platform_facts.h"

namespace corvid {
namespace {

struct EntryPointOwner {
    const char* name;
    const char* owner;  // "GL_ARB_multitexture", "GL_VERSION_1_3", ...
};

// Sorted by name in byte order; a name declared by several extensions has several rows.
constexpr EntryPointOwner kEntryPointOwners[] = {
#include "gl_entry_points.inc"
};

struct NameOrder {
    bool operator()(const EntryPointOwner& row, std::string_view name) const { return std::string_view(row.name) < name; }
    bool operator()(std::string_view name, const EntryPointOwner& row) const { return name < std::string_view(row.name); }
};

auto RowsFor(std::string_view name) {
    return std::equal_range(std::begin(kEntryPointOwners), std::end(kEntryPointOwners), name, NameOrder{});
}

// Whether the space-separated extension string holds the extension as a whole word.
bool HasExtension(std::string_view extensions, std::string_view extension) {
    size_t at = 0;
    while ((at = extensions.find(extension, at)) != std::string_view::npos) {
        const bool startsWord = at == 0 || extensions[at - 1] == ' ';
        const size_t end = at + extension.size();
        const bool endsWord = end == extensions.size() || extensions[end] == ' ';
        if (startsWord && endsWord) return true;
        at = end;
    }
    return false;
}

// "GL_VERSION_2_1" is met by a context of version 2.1 or later.
bool VersionIncludes(std::string_view owner, int contextMajor, int contextMinor) {
    int major = 0;
    int minor = 0;
    const std::string version(owner.substr(std::strlen("GL_VERSION_")));
    if (std::sscanf(version.c_str(), "%d_%d", &major, &minor) != 2) return false;
    return contextMajor > major || (contextMajor == major && contextMinor >= minor);
}

const char* GLText(GLenum which) {
    const GLubyte* text = glGetString(which);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

std::string EntryPointOwners(std::string_view name) {
    std::string owners;
    for (auto [row, end] = RowsFor(name); row != end; ++row) {
        if (!owners.empty()) owners += ' ';
        owners += row->owner;
    }
    return owners;
}

bool GLEntryPointAvailable(std::string_view name) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || !screen->GLReady() || name.empty()) return false;
    auto [row, end] = RowsFor(name);
    if (row == end) return false;

    const std::string_view extensions = GLText(GL_EXTENSIONS);
    int contextMajor = 0;
    int contextMinor = 0;
    if (std::sscanf(GLText(GL_VERSION), "%d.%d", &contextMajor, &contextMinor) != 2) contextMajor = 0;
    bool declared = false;
    for (; row != end && !declared; ++row) {
        const std::string_view owner = row->owner;
        declared = owner.starts_with("GL_VERSION_") ? VersionIncludes(owner, contextMajor, contextMinor)
                                                    : HasExtension(extensions, owner);
    }
    return declared && platform::GLProcAddress(std::string(name).c_str()) != nullptr;
}

}  // namespace corvid
