/*
 * Compiles a vertex and a fragment shader and links them into one GL program. build() first frees
 * the program held before and stores the new id only after a successful link, so a failed build
 * leaves the object empty. All of it needs the right GL context to be current.
 */
#include "backends/gles/GlesProgram.h"

#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Returns the shader, or 0 after freeing it when it did not compile.
GLuint compile(const char* name, GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so that the log line has a terminated string even when the driver gives
    // no text.
    std::vector<char> text(size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, GLsizei(text.size()), nullptr, text.data());
    log("GL: the %s %s shader did not compile: %s", name, kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
        text.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlesProgram::~GlesProgram() { release(); }

bool GlesProgram::build(const char* name, const char* vertexSource, const char* fragmentSource) {
    release();
    GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both shaders are compiled before this test, so one run logs the errors of both.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Slots take effect at the next link, so they are bound before it. With fixed slots one vertex
    // layout serves every program.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    glDeleteShader(vertex);  // freed with the program
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[512] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        log("GL: the %s program did not link: %s", name, text);
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

// Clearing the id makes a second call harmless.
void GlesProgram::release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
}

}  // namespace engine
