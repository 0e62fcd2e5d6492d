#pragma once

// GL programs from GLSL text, and the device's cache of them. The shader translator and the
// fixed-function generator hand their vertex and fragment texts (GLSL 330 core) to
// LinkProgram; the device keeps each program under the key its source describes (the shader
// objects' identities, or the fixed-function state key as bytes) until the device goes.

#include <cstdint>
#include <map>
#include <string>

#include <epoxy/gl.h>

namespace d3d9 {

// LinkProgram
//   A linked program of the two stages; 0 with the compiler's or linker's log in log when
//   either fails. The device's context must be current.
GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                   std::string& log);

class GLProgramCache {
public:
    GLProgramCache() = default;
    GLProgramCache(const GLProgramCache&) = delete;
    GLProgramCache& operator=(const GLProgramCache&) = delete;
    ~GLProgramCache();

    // Find
    //   The program kept under the key; 0 when there is none.
    GLuint Find(const std::string& key) const;

    // Keep
    //   Keeps a program under the key (a program already there is deleted), the cache owning it.
    void Keep(const std::string& key, GLuint program);

    // Size
    //   How many programs are kept.
    std::size_t Size() const { return m_programs.size(); }

    // Clear
    //   Deletes every kept program (the owner's context must be current).
    void Clear();

private:
    std::map<std::string, GLuint> m_programs;
};

} // namespace d3d9
