/*
 * Checks the version token of a shader and walks its tokens to the end token, without reading what
 * the instructions mean. The measuring loop moves by the length each instruction or comment
 * reports, so a value inside an operand or comment that looks like an end token is stepped over.
 */
#include "platform/d3d9/detail/ShaderCode.h"

#include "platform/d3d9/D3D9Caps.h"
#include "platform/d3d9/D3D9ShaderTokens.h"

namespace d3d9 {

bool IsShaderVersion(ShaderKind kind, DWORD token) {
    const DWORD type = kind == ShaderKind::Vertex ? 0xFFFE0000u : 0xFFFF0000u;
    if ((token & 0xFFFF0000u) != type) {
        return false;
    }
    const DWORD major = D3DSHADER_VERSION_MAJOR(token);
    const DWORD minor = D3DSHADER_VERSION_MINOR(token);
    switch (major) {
    case 1:
        return kind == ShaderKind::Vertex ? minor <= 1 : minor <= 4;
    case 2:
        return minor <= 1;
    case 3:
        return minor == 0;
    default:
        return false;
    }
}

std::size_t ShaderInstructionLength(const DWORD* code, std::size_t at, std::size_t tokens) {
    const DWORD token = code[at];
    const DWORD opcode = token & D3DSI_OPCODE_MASK;
    if (opcode == D3DSIO_COMMENT) {
        return (token & D3DSI_COMMENTSIZE_MASK) >> D3DSI_COMMENTSIZE_SHIFT;
    }
    if (D3DSHADER_VERSION_MAJOR(code[0]) >= 2) {
        return (token & D3DSI_INSTLENGTH_MASK) >> D3DSI_INSTLENGTH_SHIFT;
    }
    if (opcode == D3DSIO_DEF) {
        return 5; // the register and four raw floats
    }
    std::size_t length = 0;
    // The bound is tested before the token is read, so the count stops at the end of the code. A
    // 1.x mov with two operand tokens gives 2.
    while (at + 1 + length < tokens && (code[at + 1 + length] & 0x80000000u) != 0) {
        ++length;
    }
    return length;
}

bool MeasureShaderCode(const DWORD* code, std::size_t maxTokens, std::size_t& tokens) {
    if (code == nullptr || maxTokens == 0) {
        return false;
    }
    std::size_t at = 1;
    while (at < maxTokens) {
        if (code[at] == D3DVS_END()) {
            tokens = at + 1;
            return true;
        }
        // The 1 is the instruction token itself, so at moves on even when the length is 0.
        at += 1 + ShaderInstructionLength(code, at, maxTokens);
    }
    return false;
}

} // namespace d3d9
