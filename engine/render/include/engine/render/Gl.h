#pragma once

// OpenGL's declarations: through libepoxy's loader on the desktop (GL 3.3 core), straight from the
// browser's WebGL 2 (OpenGL ES 3.0) in the web build. The renderer keeps to what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
