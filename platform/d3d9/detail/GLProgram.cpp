/*
 * Turns a pair of GLSL texts into a linked GL program and keeps such programs by string key.
 * LinkProgram compiles both stages, links them and answers 0 plus a log on failure. The cache owns
 * the program ids given to Keep and deletes them when they are replaced, on Clear or with the
 * cache itself, so a caller must not delete one it has handed over.
 */
#include "platform/d3d9/detail/GLProgram.h"

#include <vector>

namespace d3d9 {

namespace {

// The info log of a shader or program.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) {
        return {};
    }
    // The length GL reports counts the closing NUL, so the buffer needs no extra byte and the
    // string below ends at that NUL.
    std::vector<char> text(static_cast<std::size_t>(length));
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

// A compiled shader of the stage; 0 with the log appended when it does not compile.
GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        log += stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ";
        log += InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                   std::string& log) {
    log.clear();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
    // Compiled even when the vertex stage has failed, so that the log can hold the errors of both.
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (vertex == 0 || fragment == 0) {
        // Either name may be 0 here, which glDeleteShader ignores.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The linked program keeps its own code. Detaching first lets the deletes take effect now, not
    // when the program goes.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        log = "link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLProgramCache::~GLProgramCache() {
    Clear();
}

GLuint GLProgramCache::Find(const std::string& key) const {
    const auto found = m_programs.find(key);
    return found != m_programs.end() ? found->second : 0;
}

void GLProgramCache::Keep(const std::string& key, GLuint program) {
    GLuint& slot = m_programs[key];
    // A new key's slot starts at 0, so nothing is deleted for it; keeping the same program again
    // must not delete it either.
    if (slot != 0 && slot != program) {
        glDeleteProgram(slot);
    }
    slot = program;
}

void GLProgramCache::Clear() {
    for (const auto& [key, program] : m_programs) {
        glDeleteProgram(program);
    }
    m_programs.clear();
}

} // namespace d3d9
