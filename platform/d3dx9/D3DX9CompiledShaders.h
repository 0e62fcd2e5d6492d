#pragma once

// What tests install in place of the high-level shader compiler this platform does not have:
// a compiled result for a source text, entry point and profile, which D3DXCompileShader and
// D3DXCompileShaderFromFileA then answer. The results last until ForgetCompiledShaders.

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Win32Types.h"

namespace d3dx9 {

struct CompiledShader {
    std::string Source; // trailing NULs aside
    std::string EntryPoint;
    std::string Profile; // empty: any profile
    std::vector<DWORD> Code;
};

// InstallCompiledShader
//   Makes the compile calls answer code for the source, entry point and profile (an empty
//   profile matches any); a non-empty constantTable (the bytes after the 'CTAB' code) is put
//   into the code as its comment right after the version token. A later install for the same
//   three replaces the earlier. False, installing nothing, for code that is no complete token
//   stream (version token through end token), a constant table that does not read or is too
//   large for a comment, or code that has a table already.
bool InstallCompiledShader(std::string_view source, std::string_view entryPoint,
                           std::string_view profile, std::vector<DWORD> code,
                           const std::vector<BYTE>& constantTable = {});

// FindCompiledShader
//   The installed result for the three; null when none is.
const CompiledShader* FindCompiledShader(std::string_view source, std::string_view entryPoint,
                                         std::string_view profile);

// ForgetCompiledShaders
//   Drops every installed result.
void ForgetCompiledShaders();

} // namespace d3dx9
