// Arbitrary bytes as a shader token stream handed to the translator, as compiled ".vso" and
// ".pso" files reach it: the reads stay inside the tokens (the sanitizers watch), and a stream
// that reads becomes whole GLSL with the description that matches it. No stream from outside
// hands its own GLSL to the device: the comments that carry compiled GLSL are sealed with a
// key of the process that compiled them, which no file can hold (the seeds include streams
// that D3DX compiled in another process).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/d3d9/detail/CompiledShaderComment.h"
#include "platform/d3d9/detail/ShaderTranslator.h"
#include "platform/system/LittleEndian.h"

namespace {

// True when the braces of the text pair up.
bool BracesBalance(const std::string& text) {
    long depth = 0;
    for (char c : text) {
        depth += c == '{' ? 1 : (c == '}' ? -1 : 0);
        if (depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

void Translate(d3d9::ShaderKind kind, const std::vector<DWORD>& tokens) {
    d3d9::ShaderTranslation translation;
    if (d3d9::ReadCompiledShaderComments(kind, tokens.data(), tokens.size(), translation) ||
        !translation.Source.empty()) {
        std::abort(); // GLSL taken from outside
    }
    const d3d9::ShaderReadError error =
        d3d9::TranslateShaderCode(kind, tokens.data(), tokens.size(), {}, translation);
    if (error != d3d9::ShaderReadError::None) {
        if (!translation.Source.empty()) {
            std::abort(); // a refused stream leaves nothing behind
        }
        return;
    }
    const std::string& glsl = translation.Source;
    if (glsl.rfind("#version 330 core\n", 0) != 0 || !BracesBalance(glsl) ||
        glsl.find("void main() {") == std::string::npos || translation.Version != tokens[0]) {
        std::abort();
    }
    for (const d3d9::ShaderSamplerUse& sampler : translation.Samplers) {
        if (sampler.Sampler >= 16 || glsl.find(" " + sampler.Name + ";") == std::string::npos) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<DWORD> tokens(size / 4);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        tokens[i] = LittleEndian::LoadU32(data + i * 4);
    }
    // The version token says the kind; the other kind must refuse it.
    Translate(d3d9::ShaderKind::Vertex, tokens);
    Translate(d3d9::ShaderKind::Pixel, tokens);
    return 0;
}
