#pragma once

#include "engine/render/Gl.h"

namespace engine {

class Texture2D;

// Compiles and links a vertex and fragment shader pair; a RenderError names the program and
// carries GL's log when either fails. Needs a current context.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* name);

// Uploads a texture's pixels (RGBA8) to the GL texture `id` with its filter and wrap modes.
void UploadTexture(GLuint id, const Texture2D& texture);

}  // namespace engine
