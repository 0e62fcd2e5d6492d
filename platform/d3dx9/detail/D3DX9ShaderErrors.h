#pragma once

// The error texts of the assembler, the high-level compiler and their preprocessor, one line
// per error:
// "name(line): error: message".

#include <string>
#include <string_view>

namespace d3dx9 {

// AppendShaderError
//   Adds one error line for the source name and line number.
inline void AppendShaderError(std::string& errors, std::string_view name, unsigned line,
                              std::string_view message) {
    errors.append(name);
    errors += '(';
    errors += std::to_string(line);
    errors += "): error: ";
    errors.append(message);
    errors += '\n';
}

} // namespace d3dx9
