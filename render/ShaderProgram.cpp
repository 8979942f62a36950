/*
 * Turns a pair of GLSL sources into a linked GL program and answers uniform lookups on it. Build
 * runs both stages through Compile, links them and keeps only the program; a failure at any stage
 * leaves program_ at 0 and puts the driver's log in error, if given.
 */
#include "render/ShaderProgram.h"

#include <algorithm>
#include <vector>

namespace tf {

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

GLuint ShaderProgram::Compile(GLenum type, const char* source, const char* name, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so log.data() is a valid empty string even when the driver
        // reports no log.
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error) {
            *error = std::string("render: shader '") + name + "' (" +
                     (type == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + log.data();
        }
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Compares pointers, not text. Once the 24 slots are full, further names are asked of the driver
// on each call. A -1 is cached too, so call this only after Build has succeeded.
GLint ShaderProgram::Uniform(const char* name) const {
    for (size_t i = 0; i < locationCount_; ++i)
        if (locations_[i].first == name) return locations_[i].second;
    const GLint location = glGetUniformLocation(program_, name);
    if (locationCount_ < locations_.size()) locations_[locationCount_++] = {name, location};
    return location;
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The linked program keeps its own code; the attached shaders are freed along with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetProgramInfoLog(program_, len, nullptr, log.data());
        if (error) *error = std::string("render: shader '") + name + "' does not link: " + log.data();
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

}  // namespace tf
