#pragma once
// One linked shader program of the GL renderer: a vertex and a fragment
// shader, the attribute slots bound before linking, and its uniforms.
#include <GLES2/gl2.h>

#include <string>

namespace engine {

class GlesProgram {
public:
    // Attribute slots shared by every program of the renderer.
    static constexpr GLuint kPosition = 0;
    static constexpr GLuint kTexCoord = 1;
    static constexpr GLuint kColor = 2;

    GlesProgram() = default;
    ~GlesProgram();
    GlesProgram(const GlesProgram&) = delete;
    GlesProgram& operator=(const GlesProgram&) = delete;

    // Compiles and links in the current context; false with a log line.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource);
    // Frees the program (in the current context).
    void release();
    // Forgets the program without freeing it: its context is gone.
    void abandon() { id_ = 0; }
    bool isBuilt() const { return id_ != 0; }
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

private:
    GLuint id_ = 0;
};

}  // namespace engine
