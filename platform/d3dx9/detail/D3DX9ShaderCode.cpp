/*
 * Walks compiled shader token streams as a version token, then instructions and comments, then an
 * end token. ReadShaderInstructions splits a stream into records that point into the caller's
 * tokens, and the comment search and the input listing both run on those records. Nothing is
 * copied, so the code must outlive the records and the comment data taken from it.
 */
#include "platform/d3dx9/detail/D3DX9ShaderCode.h"

#include "platform/d3d9/D3D9Caps.h"
#include "platform/d3d9/D3D9ShaderTokens.h"
#include "platform/d3d9/D3D9VertexValues.h"
#include "platform/d3d9/detail/ExtensionServices.h"

namespace d3dx9 {
namespace {

// The register type is split over two bit fields of a parameter token: its low three bits sit at
// bit 28, its high two at bit 11. For 0x20000800 that gives 2 | 8 = 10.
DWORD RegisterTypeOf(DWORD param) {
    return (param & D3DSP_REGTYPE_MASK) >> D3DSP_REGTYPE_SHIFT |
           (param & D3DSP_REGTYPE_MASK2) >> D3DSP_REGTYPE_SHIFT2;
}

// Keeps the order of first mention: a repeated usage and index pair is ignored.
void AddInput(std::vector<D3DXSEMANTIC>& inputs, UINT usage, UINT index) {
    for (const D3DXSEMANTIC& known : inputs) {
        if (known.Usage == usage && known.UsageIndex == index) {
            return;
        }
    }
    // Inputs beyond the limit are dropped without an error.
    if (inputs.size() < MAXD3DDECLLENGTH) {
        inputs.push_back({usage, index});
    }
}

// The inputs of a 1.x pixel shader: the colour and texture registers its instructions name.
void AddRegistersRead(const ShaderInstruction& instruction, std::vector<D3DXSEMANTIC>& inputs) {
    // The parameters of comments and def constants are raw data, whose bits could pass for a
    // register.
    const DWORD opcode = instruction.Token & D3DSI_OPCODE_MASK;
    if (opcode == D3DSIO_COMMENT || opcode == D3DSIO_DEF) {
        return;
    }
    // Destinations count as well as sources, since `tex t0` names t0 only as its destination.
    for (std::size_t i = 0; i < instruction.ParamCount; ++i) {
        const DWORD param = instruction.Params[i];
        const DWORD type = RegisterTypeOf(param);
        const UINT number = param & D3DSP_REGNUM_MASK;
        if (type == D3DSPR_INPUT) {
            AddInput(inputs, D3DDECLUSAGE_COLOR, number);
        } else if (type == D3DSPR_TEXTURE) {
            AddInput(inputs, D3DDECLUSAGE_TEXCOORD, number);
        }
    }
}

} // namespace

bool IsVertexShaderVersion(DWORD token) {
    return d3d9::IsShaderVersion(d3d9::ShaderKind::Vertex, token);
}

bool IsPixelShaderVersion(DWORD token) {
    return d3d9::IsShaderVersion(d3d9::ShaderKind::Pixel, token);
}

std::size_t MeasureShader(const DWORD* code, std::size_t maxTokens) {
    if (code == nullptr || maxTokens == 0 ||
        (!IsVertexShaderVersion(code[0]) && !IsPixelShaderVersion(code[0]))) {
        return 0;
    }
    std::size_t tokens = 0;
    return d3d9::MeasureShaderCode(code, maxTokens, tokens) ? tokens : 0;
}

bool ReadShaderInstructions(const DWORD* code, std::size_t tokens,
                            std::vector<ShaderInstruction>& instructions) {
    instructions.clear();
    if (code == nullptr || tokens == 0 ||
        (!IsVertexShaderVersion(code[0]) && !IsPixelShaderVersion(code[0]))) {
        return false;
    }
    // Index 0 is the version token, which is not an instruction.
    std::size_t at = 1;
    while (at < tokens) {
        const DWORD token = code[at];
        if (token == D3DVS_END()) {
            return true;
        }
        const std::size_t length = d3d9::ShaderInstructionLength(code, at, tokens);
        // With at = 5 and tokens = 8, a length of 2 ends on the last token, while 3 would run past
        // it. Instructions found before a failure stay in the vector.
        if (length >= tokens - at) {
            return false;
        }
        instructions.push_back({token, code + at + 1, length});
        at += 1 + length;
    }
    return false;
}

bool FindShaderComment(const DWORD* code, std::size_t tokens, DWORD fourcc, const BYTE*& data,
                       std::size_t& bytes) {
    std::vector<ShaderInstruction> instructions;
    // The whole stream must parse first, so a missing end token fails the search even if the
    // comment comes earlier.
    if (!ReadShaderInstructions(code, tokens, instructions)) {
        return false;
    }
    for (const ShaderInstruction& instruction : instructions) {
        if ((instruction.Token & D3DSI_OPCODE_MASK) == D3DSIO_COMMENT &&
            instruction.ParamCount >= 1 && instruction.Params[0] == fourcc) {
            data = reinterpret_cast<const BYTE*>(instruction.Params + 1);
            // The four-character code takes one token: five parameters leave 16 bytes.
            bytes = (instruction.ParamCount - 1) * sizeof(DWORD);
            return true;
        }
    }
    return false;
}

bool ReadInputSemantics(const DWORD* code, std::size_t tokens, std::vector<D3DXSEMANTIC>& inputs) {
    inputs.clear();
    std::vector<ShaderInstruction> instructions;
    if (!ReadShaderInstructions(code, tokens, instructions)) {
        return false;
    }
    const bool pixel = IsPixelShaderVersion(code[0]);
    const DWORD major = D3DSHADER_VERSION_MAJOR(code[0]);
    for (const ShaderInstruction& instruction : instructions) {
        if (pixel && major < 2) {
            AddRegistersRead(instruction, inputs);
            continue;
        }
        // A dcl carries a usage token and then the register it declares.
        if ((instruction.Token & D3DSI_OPCODE_MASK) != D3DSIO_DCL || instruction.ParamCount < 2) {
            continue;
        }
        const DWORD usage = instruction.Params[0];
        const DWORD destination = instruction.Params[1];
        const DWORD type = RegisterTypeOf(destination);
        const UINT number = destination & D3DSP_REGNUM_MASK;
        if (pixel && major == 2) {
            if (type == D3DSPR_INPUT) {
                AddInput(inputs, D3DDECLUSAGE_COLOR, number);
            } else if (type == D3DSPR_TEXTURE) {
                AddInput(inputs, D3DDECLUSAGE_TEXCOORD, number);
            }
        } else if (type == D3DSPR_INPUT) {
            // Usage token 0x80010005 gives usage 5 (TEXCOORD) with index 1. Declared outputs and
            // samplers have other register types and are passed over.
            AddInput(inputs, usage & D3DSP_DCL_USAGE_MASK,
                     (usage & D3DSP_DCL_USAGEINDEX_MASK) >> D3DSP_DCL_USAGEINDEX_SHIFT);
        }
    }
    return true;
}

} // namespace d3dx9
