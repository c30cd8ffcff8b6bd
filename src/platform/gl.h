// The OpenGL headers, in one place: the 1.x API plus the extension prototypes' types.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
