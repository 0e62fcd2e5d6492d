// Arbitrary text as shader assembly, with a define and an include file that is the text
// itself. Nested deeper than kFuzzIncludeDepth, or past kFuzzIncludeOpens files in one
// assembly, the include handler opens an empty file instead (the preprocessor's own limits,
// far higher, are unit tested): an input that includes itself costs a few copies of its text
// rather than thousands, and the time goes to the assembler. The assembler either answers code that
// is one whole token stream, which reads instruction by instruction and by its inputs, or fails
// with an error text of whole lines, and never both.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9Shader.h"
#include "platform/d3dx9/detail/D3DX9ShaderCode.h"

namespace {

constexpr int kFuzzIncludeDepth = 3;
constexpr int kFuzzIncludeOpens = 8;

class SelfInclude final : public ID3DXInclude {
public:
    explicit SelfInclude(const std::string& text) : m_text(text) {}

    HRESULT Open(D3DXINCLUDE_TYPE, LPCSTR pFileName, LPCVOID, LPCVOID* ppData,
                 UINT* pBytes) override {
        if (std::strcmp(pFileName, "self.inc") != 0) {
            return E_FAIL;
        }
        if (m_open >= kFuzzIncludeDepth || m_opened >= kFuzzIncludeOpens) {
            static const char kEmpty[1] = {};
            *ppData = kEmpty;
            *pBytes = 0;
        } else {
            *ppData = m_text.data();
            *pBytes = static_cast<UINT>(m_text.size());
        }
        ++m_opened;
        ++m_open;
        return S_OK;
    }

    HRESULT Close(LPCVOID) override {
        --m_open;
        return S_OK;
    }

    int OpenCount() const { return m_open; }

    // Starts the count of files opened over for the next assembly.
    void Restart() { m_opened = 0; }

private:
    const std::string& m_text;
    int m_open = 0;   // files open now, the nesting
    int m_opened = 0; // files opened in this assembly
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const D3DXMACRO defines[] = {{"TARGET", "r0"}, {"F(a)", "a, a"}, {nullptr, nullptr}};
    SelfInclude include(text);
    for (DWORD flags : {DWORD{0}, D3DXSHADER_SKIPVALIDATION}) {
        include.Restart();
        ID3DXBuffer* code = nullptr;
        ID3DXBuffer* errors = nullptr;
        const HRESULT hr = D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), defines,
                                              &include, flags, &code, &errors);
        if (include.OpenCount() != 0) {
            std::abort(); // an include was never closed
        }
        if (SUCCEEDED(hr)) {
            if (code == nullptr || errors != nullptr || code->GetBufferSize() % 4 != 0) {
                std::abort();
            }
            const std::size_t tokens = code->GetBufferSize() / 4;
            std::vector<DWORD> stream(tokens);
            std::memcpy(stream.data(), code->GetBufferPointer(), tokens * 4);
            std::vector<d3dx9::ShaderInstruction> instructions;
            std::vector<D3DXSEMANTIC> inputs;
            if (d3dx9::MeasureShader(stream.data(), tokens) != tokens ||
                !d3dx9::ReadShaderInstructions(stream.data(), tokens, instructions) ||
                !d3dx9::ReadInputSemantics(stream.data(), tokens, inputs) ||
                inputs.size() > MAXD3DDECLLENGTH) {
                std::abort(); // the assembler made a stream that does not read
            }
            code->Release();
        } else {
            if (hr != D3DXERR_INVALIDDATA || code != nullptr || errors == nullptr) {
                std::abort();
            }
            const auto* message = static_cast<const char*>(errors->GetBufferPointer());
            const std::size_t length = errors->GetBufferSize();
            if (length < 2 || message[length - 1] != '\0' || message[length - 2] != '\n') {
                std::abort(); // error texts are whole lines ending in a NUL
            }
            errors->Release();
        }
    }
    return 0;
}
