// Arbitrary text as an effect file: the preprocessor, the layer's reader of the top level, the
// effect parser and the effect's description walked through every base-effect call, and the
// entry the high-level compiler generates around each function it would compile. glslang is
// left out unless ZORVIK_FUZZ_GLSLANG=1 is in the environment (CI leaves it unset): each
// compile then stops after the generated entry with a stream of the profile's version alone,
// so the time goes to the layer's own readers. The parser either answers an effect whose every
// handle and description reads, or fails with an error text of whole lines, never both. An
// effect that reads is then read by the engine's effect-file code as the effect-file library
// reads one made without a device: every parameter through the parameter parser and set-up,
// every technique through the technique record into its set, and each set's description.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/renderer/shader/NiShaderInfo.h"
#include "engine/shaders/effect/NiD3DXEffectFile.h"
#include "engine/shaders/effect/NiD3DXEffectParameter.h"
#include "engine/shaders/effect/NiD3DXEffectTechnique.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/D3DX9Shader.h"
#include "platform/d3dx9/detail/D3DX9EffectObject.h"
#include "platform/d3dx9/detail/D3DX9HlslInterface.h"
#include "platform/d3dx9/detail/D3DX9ShaderCode.h"

namespace {

// EntryOnly
//   A compile that builds the function's interface and generated entry as the compiler does,
//   and answers the profile's version and end token for the code.
bool EntryOnly(const d3dx9::HlslProgram& program, const d3dx9::HlslCompileOptions& options,
               std::vector<DWORD>& code, std::string& errors) {
    const d3dx9::HlslProfile* profile = d3dx9::FindHlslProfile(options.Profile);
    if (profile == nullptr) {
        errors += "memory(1): error: no profile\n";
        return false;
    }
    for (const d3dx9::HlslFunction& function : program.Functions) {
        if (!function.Defined || function.Name != options.Entry) {
            continue;
        }
        d3dx9::HlslInterface entry;
        if (!d3dx9::BuildHlslInterface(program, function, *profile, options.Arguments, entry,
                                       errors)) {
            return false;
        }
        code = {profile->VersionToken(), 0x0000FFFF};
        return true;
    }
    errors += "memory(1): error: no function\n";
    return false;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// WalkParameter
//   Every description and getter of a parameter or annotation that its kind answers.
void WalkParameter(ID3DXBaseEffect* effect, D3DXHANDLE handle, bool annotation) {
    D3DXPARAMETER_DESC desc{};
    Check(effect->GetParameterDesc(handle, &desc) == D3D_OK && desc.Name != nullptr);
    Check(((desc.Flags & D3DX_PARAMETER_ANNOTATION) != 0) == annotation);
    std::vector<float> values(std::size_t{desc.Rows} * desc.Columns *
                              (desc.Elements == 0 ? 1 : desc.Elements));
    std::vector<D3DXVECTOR4> vectors(desc.Elements == 0 ? 1 : desc.Elements);
    D3DXMATRIX matrix;
    FLOAT f = 0.0f;
    INT n = 0;
    BOOL b = FALSE;
    LPCSTR text = nullptr;
    switch (desc.Type) {
    case D3DXPT_BOOL:
    case D3DXPT_INT:
    case D3DXPT_FLOAT:
        if (desc.Class == D3DXPC_MATRIX_ROWS || desc.Class == D3DXPC_MATRIX_COLUMNS) {
            Check(effect->GetMatrix(handle, &matrix) == D3D_OK);
            Check(effect->GetMatrixTranspose(handle, &matrix) == D3D_OK);
        } else {
            Check(effect->GetFloatArray(handle, values.data(), static_cast<UINT>(values.size())) ==
                  D3D_OK);
            Check(effect->GetVectorArray(handle, vectors.data(),
                                         static_cast<UINT>(vectors.size())) == D3D_OK);
        }
        if (values.size() == 1) {
            Check(effect->GetFloat(handle, &f) == D3D_OK);
            Check(effect->GetInt(handle, &n) == D3D_OK);
            Check(effect->GetBool(handle, &b) == D3D_OK);
        }
        break;
    case D3DXPT_STRING:
        Check(effect->GetString(handle, &text) == D3D_OK && text != nullptr);
        break;
    default:
        break;
    }
    for (UINT a = 0; a < desc.Annotations; ++a) {
        D3DXHANDLE inner = effect->GetAnnotation(handle, a);
        Check(inner != nullptr);
        WalkParameter(effect, inner, true);
    }
    Check(effect->GetAnnotation(handle, desc.Annotations) == nullptr);
}

void WalkAnnotations(ID3DXBaseEffect* effect, D3DXHANDLE handle, UINT count) {
    for (UINT a = 0; a < count; ++a) {
        D3DXHANDLE inner = effect->GetAnnotation(handle, a);
        Check(inner != nullptr);
        WalkParameter(effect, inner, true);
    }
    Check(effect->GetAnnotation(handle, count) == nullptr);
}

// WalkShader
//   A pass's function is a whole stream of its kind.
void WalkShader(const DWORD* function, bool pixel) {
    if (function == nullptr) {
        return;
    }
    const DWORD version = D3DXGetShaderVersion(function);
    Check(pixel ? d3dx9::IsPixelShaderVersion(version) : d3dx9::IsVertexShaderVersion(version));
    Check(d3dx9::MeasureShader(function) != 0);
}

void WalkEffect(ID3DXBaseEffect* effect) {
    D3DXEFFECT_DESC desc{};
    Check(effect->GetDesc(&desc) == D3D_OK);
    for (UINT p = 0; p < desc.Parameters; ++p) {
        D3DXHANDLE handle = effect->GetParameter(nullptr, p);
        Check(handle != nullptr);
        WalkParameter(effect, handle, false);
    }
    Check(effect->GetParameter(nullptr, desc.Parameters) == nullptr);
    for (UINT t = 0; t < desc.Techniques; ++t) {
        D3DXHANDLE technique = effect->GetTechnique(t);
        D3DXTECHNIQUE_DESC techniqueDesc{};
        Check(effect->GetTechniqueDesc(technique, &techniqueDesc) == D3D_OK);
        WalkAnnotations(effect, technique, techniqueDesc.Annotations);
        for (UINT p = 0; p < techniqueDesc.Passes; ++p) {
            D3DXHANDLE pass = effect->GetPass(technique, p);
            D3DXPASS_DESC passDesc{};
            Check(effect->GetPassDesc(pass, &passDesc) == D3D_OK);
            WalkAnnotations(effect, pass, passDesc.Annotations);
            WalkShader(passDesc.pVertexShaderFunction, false);
            WalkShader(passDesc.pPixelShaderFunction, true);
        }
        Check(effect->GetPass(technique, techniqueDesc.Passes) == nullptr);
    }
    Check(effect->GetTechnique(desc.Techniques) == nullptr);
}

// ReadAsEffectFile
//   The effect read by an effect file without a device: parsed once, never loaded; every set
//   describes itself and every technique and parameter kept walks.
void ReadAsEffectFile(ID3DXBaseEffect* effect) {
    NiD3DXEffectFile file;
    file.SetName("memory.fx");
    Check(file.SetEffect(effect, nullptr));
    Check(file.IsParsed() && !file.IsLoaded());
    std::uint32_t sets = 0;
    for (NiShaderInfo* desc = file.GetFirstShaderDesc(); desc; desc = file.GetNextShaderDesc()) {
        Check(desc->GetName() != nullptr);
        sets++;
    }
    Check(sets == file.GetTechniqueSetCount());
    for (NiD3DXEffectTechnique* technique = file.GetFirstTechnique(); technique;
         technique = file.GetNextTechnique()) {
        Check(technique->GetTechniqueHandle() == nullptr);
        // Without a device effect nothing can tell which parameters a technique reads.
        Check(technique->GetParameterCount() == file.GetParameterCount());
    }
    for (NiD3DXEffectParameter* parameter = file.GetFirstParameter(); parameter;
         parameter = file.GetNextParameter()) {
        Check(parameter->GetUsed());
    }
}

// CheckErrors
//   Error texts are whole lines, each "name(line): error: message".
void CheckErrors(const std::string& errors) {
    Check(!errors.empty() && errors.back() == '\n');
    std::size_t start = 0;
    while (start < errors.size()) {
        const std::size_t end = errors.find('\n', start);
        Check(errors.find("): error: ", start) < end);
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool glslang = [] {
        const char* on = std::getenv("ZORVIK_FUZZ_GLSLANG");
        return on != nullptr && std::strcmp(on, "1") == 0;
    }();
    d3dx9::SourceFile source;
    source.Name = "memory";
    source.Text.assign(reinterpret_cast<const char*>(data), size);
    source.Data = source.Text.data();
    d3dx9::EffectBuildOptions options;
    if (!glslang) {
        options.Compile = &EntryOnly;
    }
    d3dx9::EffectData effect;
    std::string errors;
    if (!d3dx9::ReadEffectSource(source, nullptr, nullptr, options, effect, errors)) {
        CheckErrors(errors);
        return 0;
    }
    Check(errors.empty());
    ID3DXEffectCompiler* compiler = d3dx9::MakeEffectCompiler(std::move(effect));
    Check(compiler != nullptr);
    WalkEffect(compiler);
    ReadAsEffectFile(compiler);
    compiler->Release();
    return 0;
}
