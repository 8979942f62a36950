#pragma once
// ShaderProgram: one compiled and linked GLSL ES 3.00 program.
#include <array>
#include <string>
#include <utility>

#include <GLES3/gl3.h>

namespace tf {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false with the driver's log in error (named by name).
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const { glUseProgram(program_); }
    // Location of a uniform; name should be a string literal (looked up once, then cached by address).
    GLint Uniform(const char* name) const;
    GLuint Id() const { return program_; }

private:
    static GLuint Compile(GLenum type, const char* source, const char* name, std::string* error);
    GLuint program_ = 0;
    mutable std::array<std::pair<const char*, GLint>, 24> locations_{};
    mutable size_t locationCount_ = 0;
};

}  // namespace tf
