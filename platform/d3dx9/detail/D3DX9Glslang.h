#pragma once

// glslang's HLSL front end, behind a function of the layer's own: HLSL text in (shader model
// 3 source in glslang's DX9 mode), SPIR-V out, optimised. This is the one unit that uses
// glslang's C++ interface.

#include <string>
#include <vector>

namespace d3dx9 {

// One message of glslang: the line of the text it names (1 for the first; 0 when it names
// none) and its words.
struct GlslangMessage {
    unsigned Line = 0;
    std::string Text;
};

// CompileHlslToSpirv
//   The optimised SPIR-V of the entry function of the text, for a vertex or a pixel program;
//   false with glslang's errors in messages when it does not compile.
bool CompileHlslToSpirv(const std::string& text, bool pixel, const std::string& entry,
                        std::vector<unsigned>& spirv, std::vector<GlslangMessage>& messages);

} // namespace d3dx9
