#pragma once
// Builds a GLES shader program from vertex and fragment source. On failure returns 0 and
// appends the compiler's or linker's message to `error`.
#include <GLES3/gl3.h>

#include <string>

namespace velora {

GLuint LinkGlProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace velora
