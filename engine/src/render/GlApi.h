#pragma once
// The OpenGL entry points the renderer calls: libepoxy's on the desktop (GL 3.3 core), the
// browser's WebGL 2 through emscripten's OpenGL ES 3.0 headers in a web page. Included only by
// the renderer's sources. What WebGL 2 lacks is told by two switches:
//   ENG_GL_SWIZZLE         textures may be sampled through channel swizzles
//   ENG_GL_PROGRAM_BINARY  linked programs can be read back and loaded as the driver's binaries
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define ENG_GL_SWIZZLE 0
#define ENG_GL_PROGRAM_BINARY 0
#else
#include <epoxy/gl.h>
#define ENG_GL_SWIZZLE 1
#define ENG_GL_PROGRAM_BINARY 1
#endif
