/*
 * Builds effect objects from parsed effect source and runs their techniques on a device.
 * CompileEffect fills an EffectData, which MakeEffect or MakeEffectCompiler moves into an object
 * together with a block of handle addresses. The shared base finds parameters, techniques and
 * passes by handle or name and keeps the current values, stamping a parameter whenever it is set.
 * The effect is driven in the order Begin, BeginPass, CommitChanges as needed, EndPass, End.
 * BeginPass sends the whole pass to the device or state manager, while CommitChanges compares
 * stamps and sends just what depends on parameters set since.
 */
#include "platform/d3dx9/detail/D3DX9EffectObject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include "platform/d3d9/D3D9DeviceValues.h"
#include "platform/d3d9/D3D9ShaderTokens.h"
#include "platform/d3d9/D3D9VertexValues.h"
#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/detail/D3DX9BufferFactory.h"
#include "platform/d3dx9/detail/D3DX9ShaderCode.h"

namespace d3dx9 {
namespace {

constexpr const char* kCreator = "Zorvik D3DX9 effect compiler";

// The flag word Begin takes: nothing is saved or restored.
constexpr DWORD kBeginFlags =
    D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE | D3DXFX_DONOTSAVESAMPLERSTATE;

// The copy keeps the bit pattern instead of converting the number: 1.0f gives 0x3F800000.
// Parameter values are stored this way, so that one DWORD array can hold floats, integers and
// booleans.
DWORD FloatBits(float value) {
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float BitsFloat(DWORD bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// A float's integer part, within an int's range (NaN reads as the lowest).
INT FloatInt(float value) {
    // The negated comparison is also true for NaN, which would pass an ordinary "less than" test
    // and reach the cast.
    if (!(value > -2147483648.0f)) {
        return INT32_MIN;
    }
    // The largest INT has no exact float; 2147483648.0f is the first float past the range, so the
    // test must include it.
    if (value >= 2147483648.0f) {
        return INT32_MAX;
    }
    // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. The bounds above
    // keep it inside the range where it is defined.
    return static_cast<INT>(value);
}

// Reading and writing a parameter's 4-byte values as each getter and setter sees them.
float ToFloat(const EffectParameter& parameter, DWORD value) {
    switch (parameter.Type) {
    case D3DXPT_FLOAT:
        return BitsFloat(value);
    case D3DXPT_INT:
        // The step through INT keeps the sign: 0xFFFFFFFF becomes -1.0, not 4294967295.0.
        return static_cast<float>(static_cast<INT>(value));
    // Types other than float and integer are read as booleans, so a nonzero word counts as one.
    default:
        return value != 0 ? 1.0f : 0.0f;
    }
}

INT ToInt(const EffectParameter& parameter, DWORD value) {
    switch (parameter.Type) {
    case D3DXPT_FLOAT:
        return FloatInt(BitsFloat(value));
    case D3DXPT_INT:
        return static_cast<INT>(value);
    default:
        return value != 0 ? 1 : 0;
    }
}

// A float is compared as a number and not by its bits, so negative zero, whose bits are
// 0x80000000, is FALSE.
BOOL ToBool(const EffectParameter& parameter, DWORD value) {
    return parameter.Type == D3DXPT_FLOAT ? (BitsFloat(value) != 0.0f ? TRUE : FALSE)
                                          : (value != 0 ? TRUE : FALSE);
}

// The value is converted once, when it is set, and the original is not kept: 2.9 set on an integer
// parameter reads back as 2.0, and 0.25 set on a boolean one as 1.0.
DWORD FromFloat(const EffectParameter& parameter, float value) {
    switch (parameter.Type) {
    case D3DXPT_FLOAT:
        return FloatBits(value);
    case D3DXPT_INT:
        return static_cast<DWORD>(FloatInt(value));
    default:
        return value != 0.0f ? 1 : 0;
    }
}

DWORD FromInt(const EffectParameter& parameter, INT value) {
    switch (parameter.Type) {
    case D3DXPT_FLOAT:
        // Integers beyond 24 bits may be rounded here: 16777217 is stored as 16777216.0.
        return FloatBits(static_cast<float>(value));
    case D3DXPT_INT:
        return static_cast<DWORD>(value);
    default:
        return value != 0 ? 1 : 0;
    }
}

// The byte of a colour channel from 0 to 1 (NaN reads as 0).
DWORD ColorByte(float value) {
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value >= 1.0f) {
        return 255;
    }
    // Adding a half rounds to the nearest byte: 0.5 gives 127.5 + 0.5, so 128.
    return static_cast<DWORD>(value * 255.0f + 0.5f);
}

// Holds the description and the values, and answers the calls every effect object shares.
template <class Interface>
class BaseEffect : public d3d9::RefCounted<Interface> {
public:
    // The members are initialised in the order they are declared, with m_data first. The later
    // ones must therefore take their sizes from m_data, because the argument has been moved from
    // by then.
    BaseEffect(EffectData data, std::unique_ptr<char[]> handles)
        : m_data(std::move(data)), m_stamps(m_data.Parameters.size(), 0),
          m_textures(m_data.Parameters.size(), nullptr), m_handles(std::move(handles)),
          m_handleCount(HandleCount(m_data)) {
        for (std::size_t t = 0; t < m_data.Techniques.size(); ++t) {
            // Passes of all techniques are numbered in one sequence. Techniques with 2 and 3
            // passes get first passes 0 and 2, and m_passes maps each of the 5 numbers back to its
            // technique and pass.
            m_firstPass.push_back(m_passes.size());
            for (std::size_t p = 0; p < m_data.Techniques[t].Passes.size(); ++p) {
                m_passes.emplace_back(t, p);
            }
        }
        for (std::size_t index : m_data.TopLevel) {
            // Annotations share the Parameters array but are entered here just when TopLevel lists
            // them. With a duplicate name, emplace keeps the first parameter.
            m_names.emplace(m_data.Parameters[index].Name, index);
        }
    }

    // HandleCount
    //   The handles an effect of the description hands out.
    static std::size_t HandleCount(const EffectData& data) {
        // The count needs the description alone, so the handle block can be allocated before there
        // is an effect. It must agree with the layout that ParameterHandle, TechniqueHandle and
        // GetPass use.
        std::size_t passes = 0;
        for (const EffectTechnique& technique : data.Techniques) {
            passes += technique.Passes.size();
        }
        return data.Parameters.size() + data.Techniques.size() + passes;
    }

    HRESULT GetDesc(D3DXEFFECT_DESC* pDesc) override {
        return d3d9::Call("ID3DXBaseEffect::GetDesc", pDesc).Run([&] {
            if (pDesc == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            pDesc->Creator = kCreator;
            pDesc->Parameters = static_cast<UINT>(m_data.TopLevel.size());
            pDesc->Techniques = static_cast<UINT>(m_data.Techniques.size());
            pDesc->Functions = m_data.Functions;
            return D3D_OK;
        });
    }

    HRESULT GetParameterDesc(D3DXHANDLE hParameter, D3DXPARAMETER_DESC* pDesc) override {
        return d3d9::Call("ID3DXBaseEffect::GetParameterDesc", hParameter, pDesc).Run([&] {
            const std::size_t index = ParameterOf(hParameter);
            if (index == kNoEffectItem || pDesc == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            const EffectParameter& parameter = m_data.Parameters[index];
            // The name and semantic pointers lead into the effect's own strings, so the caller
            // must not free them or use them after the effect is gone.
            pDesc->Name = parameter.Name.c_str();
            pDesc->Semantic = parameter.Semantic.empty() ? nullptr : parameter.Semantic.c_str();
            pDesc->Class = parameter.Class;
            pDesc->Type = parameter.Type;
            pDesc->Rows = parameter.Rows;
            pDesc->Columns = parameter.Columns;
            pDesc->Elements = parameter.Elements;
            pDesc->Annotations = static_cast<UINT>(parameter.Annotations.size());
            pDesc->StructMembers = 0;
            pDesc->Flags = parameter.Flags;
            // Numbers take 4 bytes a value, so a float4x4 gives 64 and an array of two gives 128.
            // Other types are counted as one pointer per element, with a non-array counting as one
            // element.
            pDesc->Bytes = parameter.IsNumeric()
                               ? static_cast<UINT>(parameter.Values.size() * sizeof(DWORD))
                               : static_cast<UINT>(sizeof(void*) * parameter.ElementCount());
            return D3D_OK;
        });
    }

    HRESULT GetTechniqueDesc(D3DXHANDLE hTechnique, D3DXTECHNIQUE_DESC* pDesc) override {
        return d3d9::Call("ID3DXBaseEffect::GetTechniqueDesc", hTechnique, pDesc).Run([&] {
            const std::size_t index = TechniqueOf(hTechnique);
            if (index == kNoEffectItem || pDesc == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            const EffectTechnique& technique = m_data.Techniques[index];
            // An unnamed technique is described by a null name and can be reached through its
            // index or handle.
            pDesc->Name = technique.Named ? technique.Name.c_str() : nullptr;
            pDesc->Passes = static_cast<UINT>(technique.Passes.size());
            pDesc->Annotations = static_cast<UINT>(technique.Annotations.size());
            return D3D_OK;
        });
    }

    HRESULT GetPassDesc(D3DXHANDLE hPass, D3DXPASS_DESC* pDesc) override {
        return d3d9::Call("ID3DXBaseEffect::GetPassDesc", hPass, pDesc).Run([&] {
            const EffectPass* pass = PassOf(hPass);
            if (pass == nullptr || pDesc == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            pDesc->Name = pass->Named ? pass->Name.c_str() : nullptr;
            pDesc->Annotations = static_cast<UINT>(pass->Annotations.size());
            // The function pointers lead into the token streams the effect holds. They are null
            // for a pass that leaves no such shader set.
            pDesc->pVertexShaderFunction = FunctionOf(pass->VertexShader);
            pDesc->pPixelShaderFunction = FunctionOf(pass->PixelShader);
            return D3D_OK;
        });
    }

    D3DXHANDLE GetParameter(D3DXHANDLE hParameter, UINT Index) override {
        return d3d9::Call("ID3DXBaseEffect::GetParameter", hParameter, Index)
            .Run(nullptr, [&]() -> D3DXHANDLE {
                // Parameters have no members here (GetParameterDesc reports StructMembers as 0),
                // so a parent handle finds nothing.
                if (hParameter != nullptr || Index >= m_data.TopLevel.size()) {
                    return nullptr;
                }
                // Index counts top-level parameters, while the handle is made from the place in
                // Parameters, where annotations also live. The two numbers can differ.
                return ParameterHandle(m_data.TopLevel[Index]);
            });
    }

    D3DXHANDLE GetParameterByName(D3DXHANDLE hParameter, LPCSTR pName) override {
        return d3d9::Call("ID3DXBaseEffect::GetParameterByName", hParameter, pName)
            .Run(nullptr, [&]() -> D3DXHANDLE {
                if (hParameter != nullptr || pName == nullptr) {
                    return nullptr;
                }
                // The map's transparent comparison lets the text be looked up without building a
                // std::string.
                const auto found = m_names.find(std::string_view(pName));
                return found != m_names.end() ? ParameterHandle(found->second) : nullptr;
            });
    }

    D3DXHANDLE GetTechnique(UINT Index) override {
        return d3d9::Call("ID3DXBaseEffect::GetTechnique", Index).Run(nullptr, [&]() -> D3DXHANDLE {
            return Index < m_data.Techniques.size() ? TechniqueHandle(Index) : nullptr;
        });
    }

    D3DXHANDLE GetTechniqueByName(LPCSTR pName) override {
        return d3d9::Call("ID3DXBaseEffect::GetTechniqueByName", pName)
            .Run(nullptr, [&]() -> D3DXHANDLE {
                const std::size_t index = pName != nullptr ? TechniqueNamed(pName) : kNoEffectItem;
                return index != kNoEffectItem ? TechniqueHandle(index) : nullptr;
            });
    }

    D3DXHANDLE GetPass(D3DXHANDLE hTechnique, UINT Index) override {
        return d3d9::Call("ID3DXBaseEffect::GetPass", hTechnique, Index)
            .Run(nullptr, [&]() -> D3DXHANDLE {
                // A technique's name works here as well as its handle. Null is not taken as the
                // current technique and gives a null pass.
                const std::size_t technique = TechniqueOf(hTechnique);
                if (technique == kNoEffectItem ||
                    Index >= m_data.Techniques[technique].Passes.size()) {
                    return nullptr;
                }
                // Pass handles follow those of the parameters and techniques. With 10 parameters
                // and 2 techniques, pass 1 of a technique whose first pass is 2 lies at 10 + 2 + 2
                // + 1 = 15, which PassOf turns back into pass number 3.
                return m_handles.get() + m_data.Parameters.size() + m_data.Techniques.size() +
                       m_firstPass[technique] + Index;
            });
    }

    D3DXHANDLE GetAnnotation(D3DXHANDLE hObject, UINT Index) override {
        return d3d9::Call("ID3DXBaseEffect::GetAnnotation", hObject, Index)
            .Run(nullptr, [&]() -> D3DXHANDLE {
                const std::vector<std::size_t>* annotations = nullptr;
                // Handles fall in separate ranges, so their order of trial does not matter. For a
                // name it does: a top-level parameter wins over a technique of the same name, and
                // a pass cannot be found by name at all.
                if (const std::size_t parameter = ParameterOf(hObject);
                    parameter != kNoEffectItem) {
                    annotations = &m_data.Parameters[parameter].Annotations;
                } else if (const std::size_t technique = TechniqueOf(hObject);
                           technique != kNoEffectItem) {
                    annotations = &m_data.Techniques[technique].Annotations;
                } else if (const EffectPass* pass = PassOf(hObject)) {
                    annotations = &pass->Annotations;
                }
                if (annotations == nullptr || Index >= annotations->size()) {
                    return nullptr;
                }
                // An annotation is itself a parameter, so its handle works with the same getters.
                return ParameterHandle((*annotations)[Index]);
            });
    }

    HRESULT SetBool(D3DXHANDLE hParameter, BOOL b) override {
        return d3d9::Call("ID3DXBaseEffect::SetBool", hParameter, b).Run([&] {
            return SetScalar(hParameter, [&](const EffectParameter& p) {
                // Float parameters need the bits of 1.0f or 0.0f; integers and booleans both store
                // a plain 1 or 0.
                return p.Type == D3DXPT_FLOAT ? FloatBits(b != FALSE ? 1.0f : 0.0f)
                                              : DWORD{b != FALSE ? 1u : 0u};
            });
        });
    }

    HRESULT GetBool(D3DXHANDLE hParameter, BOOL* pb) override {
        return d3d9::Call("ID3DXBaseEffect::GetBool", hParameter, pb).Run([&] {
            // Scalar returns null for a vector, matrix or longer array, so there is a value 0 to
            // read below.
            const EffectParameter* p = Scalar(hParameter);
            if (p == nullptr || pb == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            *pb = ToBool(*p, p->Values[0]);
            return D3D_OK;
        });
    }

    HRESULT SetInt(D3DXHANDLE hParameter, INT n) override {
        return d3d9::Call("ID3DXBaseEffect::SetInt", hParameter, n).Run([&] {
            // The lambda receives the parameter because the stored form depends on its type, which
            // is known once the handle is resolved.
            return SetScalar(hParameter, [&](const EffectParameter& p) { return FromInt(p, n); });
        });
    }

    HRESULT GetInt(D3DXHANDLE hParameter, INT* pn) override {
        return d3d9::Call("ID3DXBaseEffect::GetInt", hParameter, pn).Run([&] {
            const EffectParameter* p = Scalar(hParameter);
            if (p == nullptr || pn == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            *pn = ToInt(*p, p->Values[0]);
            return D3D_OK;
        });
    }

    HRESULT SetFloat(D3DXHANDLE hParameter, FLOAT f) override {
        return d3d9::Call("ID3DXBaseEffect::SetFloat", hParameter, f).Run([&] {
            return SetScalar(hParameter, [&](const EffectParameter& p) { return FromFloat(p, f); });
        });
    }

    HRESULT GetFloat(D3DXHANDLE hParameter, FLOAT* pf) override {
        return d3d9::Call("ID3DXBaseEffect::GetFloat", hParameter, pf).Run([&] {
            const EffectParameter* p = Scalar(hParameter);
            if (p == nullptr || pf == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            *pf = ToFloat(*p, p->Values[0]);
            return D3D_OK;
        });
    }

    HRESULT SetFloatArray(D3DXHANDLE hParameter, const FLOAT* pf, UINT Count) override {
        return d3d9::Call("ID3DXBaseEffect::SetFloatArray", hParameter, pf, Count).Run([&] {
            const std::size_t index = NotMatrix(hParameter);
            if (index == kNoEffectItem || pf == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            EffectParameter& p = m_data.Parameters[index];
            // Values beyond the parameter's own are ignored and the call still succeeds; a shorter
            // array leaves the remaining values as they were. The floats are taken without gaps,
            // so a float3[2] uses 6, where SetVectorArray would read 8.
            const std::size_t count = std::min<std::size_t>(Count, p.Values.size());
            for (std::size_t i = 0; i < count; ++i) {
                p.Values[i] = FromFloat(p, pf[i]);
            }
            // The stamp moves even when the new values equal the old ones, so CommitChanges will
            // send the parameter again.
            Touch(index);
            return D3D_OK;
        });
    }

    HRESULT GetFloatArray(D3DXHANDLE hParameter, FLOAT* pf, UINT Count) override {
        return d3d9::Call("ID3DXBaseEffect::GetFloatArray", hParameter, pf, Count).Run([&] {
            const std::size_t index = NotMatrix(hParameter);
            if (index == kNoEffectItem || pf == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            const EffectParameter& p = m_data.Parameters[index];
            // Entries of the caller's array past the last value are left unwritten.
            const std::size_t count = std::min<std::size_t>(Count, p.Values.size());
            for (std::size_t i = 0; i < count; ++i) {
                pf[i] = ToFloat(p, p.Values[i]);
            }
            return D3D_OK;
        });
    }

    HRESULT SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector) override {
        return d3d9::Call("ID3DXBaseEffect::SetVector", hParameter, pVector).Run([&] {
            const std::size_t index = NotMatrix(hParameter);
            // An array is refused even when it has one element, since Elements is 0 just for a
            // parameter that is no array. SetVectorArray accepts both.
            if (index == kNoEffectItem || pVector == nullptr ||
                m_data.Parameters[index].Elements != 0) {
                return D3DERR_INVALIDCALL;
            }
            WriteVectors(index, &pVector->x, 1);
            return D3D_OK;
        });
    }

    HRESULT GetVector(D3DXHANDLE hParameter, D3DXVECTOR4* pVector) override {
        return d3d9::Call("ID3DXBaseEffect::GetVector", hParameter, pVector).Run([&] {
            const std::size_t index = NotMatrix(hParameter);
            if (index == kNoEffectItem || pVector == nullptr ||
                m_data.Parameters[index].Elements != 0) {
                return D3DERR_INVALIDCALL;
            }
            // Components the parameter lacks come back as 0: a float3 fills x, y and z and sets w
            // to 0.
            ReadVectors(index, &pVector->x, 1);
            return D3D_OK;
        });
    }

    HRESULT SetVectorArray(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector, UINT Count) override {
        return d3d9::Call("ID3DXBaseEffect::SetVectorArray", hParameter, pVector, Count).Run([&] {
            const std::size_t index = NotMatrix(hParameter);
            if (index == kNoEffectItem || pVector == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            // Count may exceed the number of elements; WriteVectors stops at the last one. A
            // parameter that is no array takes the first vector.
            WriteVectors(index, &pVector->x, Count);
            return D3D_OK;
        });
    }

    HRESULT GetVectorArray(D3DXHANDLE hParameter, D3DXVECTOR4* pVector, UINT Count) override {
        return d3d9::Call("ID3DXBaseEffect::GetVectorArray", hParameter, pVector, Count).Run([&] {
            const std::size_t index = NotMatrix(hParameter);
            if (index == kNoEffectItem || pVector == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            ReadVectors(index, &pVector->x, Count);
            return D3D_OK;
        });
    }

    HRESULT SetMatrix(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) override {
        return d3d9::Call("ID3DXBaseEffect::SetMatrix", hParameter, pMatrix).Run([&] {
            // For an array of matrices this sets the first element and leaves the others.
            return WriteMatrices(hParameter, pMatrix, 1, false);
        });
    }

    HRESULT GetMatrix(D3DXHANDLE hParameter, D3DXMATRIX* pMatrix) override {
        return d3d9::Call("ID3DXBaseEffect::GetMatrix", hParameter, pMatrix).Run([&] {
            // For an array this reads the first element.
            return ReadMatrix(hParameter, pMatrix, false);
        });
    }

    HRESULT SetMatrixTranspose(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) override {
        return d3d9::Call("ID3DXBaseEffect::SetMatrixTranspose", hParameter, pMatrix).Run([&] {
            return WriteMatrices(hParameter, pMatrix, 1, true);
        });
    }

    HRESULT GetMatrixTranspose(D3DXHANDLE hParameter, D3DXMATRIX* pMatrix) override {
        return d3d9::Call("ID3DXBaseEffect::GetMatrixTranspose", hParameter, pMatrix).Run([&] {
            return ReadMatrix(hParameter, pMatrix, true);
        });
    }

    HRESULT SetMatrixTransposeArray(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix,
                                    UINT Count) override {
        // Transposing happens while the values are stored. The parameter does not remember it, so
        // later reads by GetMatrix show the transposed form.
        return d3d9::Call("ID3DXBaseEffect::SetMatrixTransposeArray", hParameter, pMatrix, Count)
            .Run([&] { return WriteMatrices(hParameter, pMatrix, Count, true); });
    }

    HRESULT GetString(D3DXHANDLE hParameter, LPCSTR* ppString) override {
        return d3d9::Call("ID3DXBaseEffect::GetString", hParameter, ppString).Run([&] {
            const std::size_t index = ParameterOf(hParameter);
            // The pointer given out leads into the effect's own string and is valid while the
            // effect lives.
            if (index == kNoEffectItem || ppString == nullptr ||
                m_data.Parameters[index].Type != D3DXPT_STRING) {
                return D3DERR_INVALIDCALL;
            }
            *ppString = m_data.Parameters[index].String.c_str();
            return D3D_OK;
        });
    }

    HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture) override {
        return d3d9::Call("ID3DXBaseEffect::SetTexture", hParameter, pTexture).Run([&] {
            const std::size_t index = ParameterOf(hParameter);
            if (index == kNoEffectItem || !m_data.Parameters[index].IsTexture()) {
                return D3DERR_INVALIDCALL;
            }
            // The texture is kept beside the parameter and not in Values. The slot owns a
            // reference, which the destructor gives back.
            d3d9::Rebind(m_textures[index], pTexture);
            Touch(index);
            return D3D_OK;
        });
    }

    HRESULT GetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9** ppTexture) override {
        return d3d9::Call("ID3DXBaseEffect::GetTexture", hParameter, ppTexture).Run([&] {
            const std::size_t index = ParameterOf(hParameter);
            if (index == kNoEffectItem || !m_data.Parameters[index].IsTexture()) {
                return D3DERR_INVALIDCALL;
            }
            return d3d9::HandOut(m_textures[index], ppTexture);
        });
    }

protected:
    // Just the textures need an explicit release here; the description, the maps and the handle
    // block free themselves.
    ~BaseEffect() override {
        for (IDirect3DBaseTexture9* texture : m_textures) {
            if (texture != nullptr) {
                texture->Release();
            }
        }
    }

    // Handles are addresses inside a block of the effect's own, one byte per parameter,
    // technique and pass in that order, so that no caller's text can be taken for one.
    D3DXHANDLE ParameterHandle(std::size_t index) const { return m_handles.get() + index; }
    // Technique handles begin right after the last parameter's byte.
    D3DXHANDLE TechniqueHandle(std::size_t index) const {
        return m_handles.get() + m_data.Parameters.size() + index;
    }

    // Offset
    //   The place of a handle in the block; false for an address outside it (a name).
    bool Offset(D3DXHANDLE handle, std::size_t& offset) const {
        // The addresses are compared as integers because the handle may be a pointer into
        // unrelated memory, where ordering pointers has no specified result.
        const auto base = reinterpret_cast<std::uintptr_t>(m_handles.get());
        const auto address = reinterpret_cast<std::uintptr_t>(handle);
        // The lower bound is tested first, since the unsigned subtraction would wrap for an
        // address before the block.
        if (address < base || address - base >= m_handleCount) {
            return false;
        }
        offset = static_cast<std::size_t>(address - base);
        return true;
    }

    // ParameterOf
    //   The parameter (or annotation) of a handle, or the top-level parameter the handle
    //   names; none for null and everything else.
    std::size_t ParameterOf(D3DXHANDLE handle) const {
        if (handle == nullptr) {
            return kNoEffectItem;
        }
        std::size_t offset = 0;
        // An address inside the block is settled by its range and is not tried as text. A
        // technique's or pass's handle therefore gives no parameter.
        if (Offset(handle, offset)) {
            return offset < m_data.Parameters.size() ? offset : kNoEffectItem;
        }
        // Any other address is read as a zero-terminated name, so the caller must pass either a
        // handle of this effect or a valid string. A handle of another effect would be read as
        // text.
        const auto found = m_names.find(std::string_view(handle));
        return found != m_names.end() ? found->second : kNoEffectItem;
    }

    // Unnamed techniques are skipped. Where names repeat, the first technique in order is
    // returned.
    std::size_t TechniqueNamed(std::string_view name) const {
        for (std::size_t t = 0; t < m_data.Techniques.size(); ++t) {
            if (m_data.Techniques[t].Named && m_data.Techniques[t].Name == name) {
                return t;
            }
        }
        return kNoEffectItem;
    }

    // TechniqueOf
    //   The technique of a handle, or the one it names; none for everything else.
    std::size_t TechniqueOf(D3DXHANDLE handle) const {
        if (handle == nullptr) {
            return kNoEffectItem;
        }
        std::size_t offset = 0;
        if (Offset(handle, offset)) {
            const std::size_t first = m_data.Parameters.size();
            // The lower bound guards the unsigned subtraction: with 10 parameters, offset 11 is
            // technique 1, while offset 4 would wrap to a huge number.
            return offset >= first && offset - first < m_data.Techniques.size() ? offset - first
                                                                                : kNoEffectItem;
        }
        return TechniqueNamed(handle);
    }

    // PassOf
    //   The pass of a handle; null for everything else.
    const EffectPass* PassOf(D3DXHANDLE handle) const {
        std::size_t offset = 0;
        // Unlike parameters and techniques, a pass has no lookup by name, so an address outside
        // the block gives null.
        if (handle == nullptr || !Offset(handle, offset)) {
            return nullptr;
        }
        const std::size_t first = m_data.Parameters.size() + m_data.Techniques.size();
        if (offset < first || offset - first >= m_passes.size()) {
            return nullptr;
        }
        // The flat pass number is split into its technique and its place there through the table
        // the constructor filled.
        const auto& [technique, pass] = m_passes[offset - first];
        return &m_data.Techniques[technique].Passes[pass];
    }

    const DWORD* FunctionOf(std::size_t shader) const {
        return shader != kNoEffectItem ? m_data.Shaders[shader].Code.data() : nullptr;
    }

    // One counter serves all parameters and just grows, so a single number can tell what is new.
    // If the last commit was at 7, the next parameter set gets 8, which Changed finds greater than
    // 7. Anything that alters a value or texture must call this, or CommitChanges will miss it.
    void Touch(std::size_t index) { m_stamps[index] = ++m_stamp; }

    // Scalar
    //   The numeric parameter of one value of a handle; null for another.
    EffectParameter* Scalar(D3DXHANDLE handle) {
        const std::size_t index = ParameterOf(handle);
        // The test is on the number of values, so an array of one scalar passes too.
        if (index == kNoEffectItem || !m_data.Parameters[index].IsNumeric() ||
            m_data.Parameters[index].Values.size() != 1) {
            return nullptr;
        }
        return &m_data.Parameters[index];
    }

    template <class Convert>
    HRESULT SetScalar(D3DXHANDLE handle, Convert convert) {
        EffectParameter* p = Scalar(handle);
        if (p == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        // The conversion sees the parameter before the write, so it can choose the stored form by
        // type.
        p->Values[0] = convert(*p);
        // Scalar returns a pointer into the Parameters vector, so the distance from its start is
        // the parameter's index.
        Touch(static_cast<std::size_t>(p - m_data.Parameters.data()));
        return D3D_OK;
    }

    // NotMatrix
    //   A numeric parameter of a handle that is no matrix; none for another.
    std::size_t NotMatrix(D3DXHANDLE handle) const {
        // Scalars and vectors pass, arrays of them included. Matrices are kept out because their
        // values have rows, which the flat and four-float layouts of the callers do not describe.
        const std::size_t index = ParameterOf(handle);
        if (index == kNoEffectItem || !m_data.Parameters[index].IsNumeric() ||
            m_data.Parameters[index].IsMatrix()) {
            return kNoEffectItem;
        }
        return index;
    }

    // WriteVectors, ReadVectors
    //   The first count elements, each from or into four floats.
    void WriteVectors(std::size_t index, const float* vectors, std::size_t count) {
        EffectParameter& p = m_data.Parameters[index];
        const std::size_t columns = p.Columns;
        const std::size_t elements = std::min<std::size_t>(count, p.ElementCount());
        for (std::size_t e = 0; e < elements; ++e) {
            // The source steps by four floats an element and the store by the parameter's columns.
            // For a float3 array, element 1 reads floats 4 to 6 and writes values 3 to 5; the
            // fourth float is ignored.
            for (std::size_t c = 0; c < columns && c < 4; ++c) {
                p.Values[e * columns + c] = FromFloat(p, vectors[e * 4 + c]);
            }
        }
        Touch(index);
    }

    void ReadVectors(std::size_t index, float* vectors, std::size_t count) const {
        const EffectParameter& p = m_data.Parameters[index];
        const std::size_t columns = p.Columns;
        // Vectors past the last element are not written, not even with zeros.
        const std::size_t elements = std::min<std::size_t>(count, p.ElementCount());
        for (std::size_t e = 0; e < elements; ++e) {
            for (std::size_t c = 0; c < 4; ++c) {
                vectors[e * 4 + c] = c < columns ? ToFloat(p, p.Values[e * columns + c]) : 0.0f;
            }
        }
    }

    // WriteMatrices
    //   The first count elements of a matrix parameter from matrices (transposed first when
    //   asked), each giving its top-left rows x columns.
    HRESULT WriteMatrices(D3DXHANDLE handle, const D3DXMATRIX* matrices, UINT count,
                          bool transpose) {
        // One bad argument fails the call before anything is stored or stamped. Rows and columns
        // must not exceed 4, the size of the source matrix.
        const std::size_t index = ParameterOf(handle);
        if (index == kNoEffectItem || matrices == nullptr ||
            !m_data.Parameters[index].IsNumeric() || !m_data.Parameters[index].IsMatrix()) {
            return D3DERR_INVALIDCALL;
        }
        EffectParameter& p = m_data.Parameters[index];
        const std::size_t size = std::size_t{p.Rows} * p.Columns;
        const std::size_t elements = std::min<std::size_t>(count, p.ElementCount());
        for (std::size_t e = 0; e < elements; ++e) {
            const D3DXMATRIX& m = matrices[e];
            for (std::size_t r = 0; r < p.Rows; ++r) {
                for (std::size_t c = 0; c < p.Columns; ++c) {
                    // Values are stored row by row whatever the packing class says; the class
                    // matters later, when registers are filled. For a 4 x 3 matrix, element 1, row
                    // 2, column 1 is value 12 + 6 + 1 = 19, taken from m[2][1], or from m[1][2]
                    // when transposing.
                    p.Values[e * size + r * p.Columns + c] =
                        FromFloat(p, transpose ? m.m[c][r] : m.m[r][c]);
                }
            }
        }
        Touch(index);
        return D3D_OK;
    }

    HRESULT ReadMatrix(D3DXHANDLE handle, D3DXMATRIX* matrix, bool transpose) const {
        const std::size_t index = ParameterOf(handle);
        if (index == kNoEffectItem || matrix == nullptr || !m_data.Parameters[index].IsNumeric() ||
            !m_data.Parameters[index].IsMatrix()) {
            return D3DERR_INVALIDCALL;
        }
        const EffectParameter& p = m_data.Parameters[index];
        // A smaller parameter covers just the top-left part of the matrix; the cells outside it
        // read as 0 and not as an identity.
        std::memset(matrix->m, 0, sizeof(matrix->m));
        for (std::size_t r = 0; r < p.Rows; ++r) {
            for (std::size_t c = 0; c < p.Columns; ++c) {
                const float value = ToFloat(p, p.Values[r * p.Columns + c]);
                (transpose ? matrix->m[c][r] : matrix->m[r][c]) = value;
            }
        }
        return D3D_OK;
    }

    // Must stay the first member, because the constructor sizes the ones below from it. Parameters
    // must not grow or shrink afterwards: handles, stamps and textures all go by its indices.
    EffectData m_data;
    std::vector<std::uint64_t> m_stamps; // by parameter: when it was last set
    // Starts at 0, as do the stamps and the effect's commit mark, so an untouched parameter does
    // not count as changed.
    std::uint64_t m_stamp = 0;
    std::vector<IDirect3DBaseTexture9*> m_textures;            // by parameter, held
    std::vector<std::pair<std::size_t, std::size_t>> m_passes; // (technique, pass) by handle
    // The number of a technique's first pass in m_passes.
    std::vector<std::size_t> m_firstPass;                      // by technique
    std::map<std::string, std::size_t, std::less<>> m_names;   // of the top-level parameters
    // Just the addresses of these bytes carry meaning; their contents are not used.
    std::unique_ptr<char[]> m_handles;
    std::size_t m_handleCount;
};

// The effect that draws: it adds the device, the shaders made on it and the Begin and pass state
// to the shared base. It holds references on the device, its shaders and the state manager until
// it is destroyed.
class Effect final : public BaseEffect<ID3DXEffect> {
public:
    // The scratch arrays hold four values for each register of the largest upload, plus one spare
    // register, so they are not empty even for an effect that uploads nothing: 6 registers give 28
    // entries. The first technique is selected from the start, so Begin works without
    // SetTechnique.
    Effect(IDirect3DDevice9* device, EffectData data, std::unique_ptr<char[]> handles)
        : BaseEffect(std::move(data), std::move(handles)), m_device(device),
          m_vertexShaders(m_data.Shaders.size(), nullptr),
          m_pixelShaders(m_data.Shaders.size(), nullptr), m_words(m_data.LargestUpload * 4 + 4, 0),
          m_floats(m_data.LargestUpload * 4 + 4, 0.0f),
          m_technique(m_data.Techniques.empty() ? kNoEffectItem : 0) {
        m_device->AddRef();
    }

    // MakeShaders
    //   Each shader on the device; one the device refuses stays unmade.
    void MakeShaders() {
        // Both shader arrays are as long as Shaders and use the same numbers, so an entry stays
        // null in the array of the other kind. Refusal does not fail creation: it shows later as
        // E_FAIL from ValidateTechnique and D3DERR_INVALIDCALL from a pass that sets the shader.
        for (std::size_t s = 0; s < m_data.Shaders.size(); ++s) {
            const EffectShader& shader = m_data.Shaders[s];
            if (shader.Pixel) {
                if (FAILED(m_device->CreatePixelShader(shader.Code.data(), &m_pixelShaders[s]))) {
                    // Written explicitly so that null means unmade, whatever the failed call left
                    // in the slot.
                    m_pixelShaders[s] = nullptr;
                }
            } else if (FAILED(
                           m_device->CreateVertexShader(shader.Code.data(), &m_vertexShaders[s]))) {
                m_vertexShaders[s] = nullptr;
            }
        }
    }

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        return d3d9::Call("ID3DXEffect::QueryInterface", &riid, ppvObject).Run([&] {
            return d3d9::AnswerQuery<ID3DXEffect>(this, riid, ppvObject,
                                                  {IID_ID3DXBaseEffect, IID_ID3DXEffect});
        });
    }

    HRESULT SetTechnique(D3DXHANDLE hTechnique) override {
        return d3d9::Call("ID3DXEffect::SetTechnique", hTechnique).Run([&] {
            const std::size_t technique = TechniqueOf(hTechnique);
            // The technique may not change between Begin and End, because BeginPass and
            // CommitChanges look their pass up in the current one.
            if (technique == kNoEffectItem || m_begun) {
                return D3DERR_INVALIDCALL;
            }
            m_technique = technique;
            return D3D_OK;
        });
    }

    HRESULT ValidateTechnique(D3DXHANDLE hTechnique) override {
        return d3d9::Call("ID3DXEffect::ValidateTechnique", hTechnique).Run([&] {
            const std::size_t technique = TechniqueOf(hTechnique);
            if (technique == kNoEffectItem) {
                return D3DERR_INVALIDCALL;
            }
            D3DCAPS9 caps{};
            D3DDEVICE_CREATION_PARAMETERS creation{};
            HRESULT hr = m_device->GetDeviceCaps(&caps);
            if (SUCCEEDED(hr)) {
                hr = m_device->GetCreationParameters(&creation);
            }
            if (FAILED(hr)) {
                return hr;
            }
            // A device made for mixed processing can switch at run time, so its current mode is
            // asked as well. In software the vertex shader version limit of the hardware does not
            // apply, and PassRuns skips that test.
            const bool software =
                (creation.BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0 ||
                ((creation.BehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) != 0 &&
                 m_device->GetSoftwareVertexProcessing() != FALSE);
            for (const EffectPass& pass : m_data.Techniques[technique].Passes) {
                // One pass that does not fit fails the whole technique, while a handle that finds
                // no technique gives D3DERR_INVALIDCALL instead.
                if (!PassRuns(pass, caps, software)) {
                    return E_FAIL;
                }
            }
            return D3D_OK;
        });
    }

    BOOL IsParameterUsed(D3DXHANDLE hParameter, D3DXHANDLE hTechnique) override {
        return d3d9::Call("ID3DXEffect::IsParameterUsed", hParameter, hTechnique)
            .Run(FALSE, [&]() -> BOOL {
                const std::size_t parameter = ParameterOf(hParameter);
                const std::size_t technique = TechniqueOf(hTechnique);
                if (parameter == kNoEffectItem || technique == kNoEffectItem) {
                    return FALSE;
                }
                const std::vector<std::size_t>& used = m_data.Techniques[technique].Used;
                // The binary search relies on Used being in ascending order.
                return std::binary_search(used.begin(), used.end(), parameter) ? TRUE : FALSE;
            });
    }

    HRESULT Begin(UINT* pPasses, DWORD Flags) override {
        return d3d9::Call("ID3DXEffect::Begin", pPasses, Flags).Run([&] {
            // Just the exact combination in kBeginFlags is accepted; even 0 is refused, since it
            // would ask for state to be saved and restored. A second Begin before End fails too,
            // as does an effect without techniques.
            if (Flags != kBeginFlags || m_begun || m_technique == kNoEffectItem) {
                return D3DERR_INVALIDCALL;
            }
            m_begun = true;
            // The caller may pass null when it does not need the count.
            if (pPasses != nullptr) {
                *pPasses = static_cast<UINT>(m_data.Techniques[m_technique].Passes.size());
            }
            return D3D_OK;
        });
    }

    HRESULT BeginPass(UINT Pass) override {
        return d3d9::Call("ID3DXEffect::BeginPass", Pass).Run([&] {
            // m_technique is a valid index here because Begin refuses to start without one and
            // SetTechnique is locked until End.
            if (!m_begun || m_inPass || Pass >= m_data.Techniques[m_technique].Passes.size()) {
                return D3DERR_INVALIDCALL;
            }
            m_pass = Pass;
            // The pass counts as open even if a state below fails, so the caller still has to call
            // EndPass before another BeginPass or End.
            m_inPass = true;
            const EffectPass& pass = m_data.Techniques[m_technique].Passes[Pass];
            HRESULT first = D3D_OK;
            // A failure does not stop the pass: the remaining states are still sent and the first
            // error is returned. The order decides conflicts. Parameter uploads come after the
            // assignments and win over a constant state for the same register, and sampler_state
            // blocks come last and win over sampler states written in the pass.
            for (const EffectAssignment& assignment : pass.Assignments) {
                Keep(first, Apply(assignment));
            }
            for (const EffectUpload& upload : pass.Uploads) {
                Keep(first, Upload(upload));
            }
            for (const EffectSamplerUse& sampler : pass.Samplers) {
                Keep(first, ApplySampler(sampler));
            }
            // The mark moves even after a failure, so CommitChanges does not retry a failed state
            // until its parameter is set again.
            m_committed = m_stamp;
            return first;
        });
    }

    HRESULT CommitChanges() override {
        return d3d9::Call("ID3DXEffect::CommitChanges").Run([&] {
            if (!m_inPass) {
                return D3DERR_INVALIDCALL;
            }
            const EffectPass& pass = m_data.Techniques[m_technique].Passes[m_pass];
            HRESULT first = D3D_OK;
            for (const EffectAssignment& assignment : pass.Assignments) {
                // Assignments with a literal value have no parameter and are not sent again, so a
                // device state changed elsewhere during the pass is not put back by this call.
                if (Changed(assignment.Parameter)) {
                    Keep(first, Apply(assignment));
                }
            }
            for (const EffectUpload& upload : pass.Uploads) {
                if (Changed(upload.Parameter)) {
                    Keep(first, Upload(upload));
                }
            }
            for (const EffectSamplerUse& sampler : pass.Samplers) {
                // A sampler counts as changed when a parameter read by one of its states was set,
                // typically its texture. All states of that sampler are then sent again, not just
                // the changed one.
                if (SamplerChanged(sampler.Parameter)) {
                    Keep(first, ApplySampler(sampler));
                }
            }
            m_committed = m_stamp;
            return first;
        });
    }

    HRESULT EndPass() override {
        return d3d9::Call("ID3DXEffect::EndPass").Run([&] {
            if (!m_inPass) {
                return D3DERR_INVALIDCALL;
            }
            // Device states stay as the pass left them, in line with the flags Begin demands.
            m_inPass = false;
            return D3D_OK;
        });
    }

    HRESULT End() override {
        return d3d9::Call("ID3DXEffect::End").Run([&] {
            // End fails while a pass is open, so EndPass must come first.
            if (!m_begun || m_inPass) {
                return D3DERR_INVALIDCALL;
            }
            m_begun = false;
            return D3D_OK;
        });
    }

    HRESULT OnLostDevice() override {
        // Nothing is let go when the device is lost, so textures set on parameters stay
        // referenced. Direct3D 9 cannot reset a device while default-pool resources remain, so the
        // caller has to set such parameters to null or another texture first.
        return d3d9::Call("ID3DXEffect::OnLostDevice").Run([] { return D3D_OK; });
    }

    HRESULT OnResetDevice() override {
        return d3d9::Call("ID3DXEffect::OnResetDevice").Run([] { return D3D_OK; });
    }

    HRESULT SetStateManager(ID3DXEffectStateManager* pManager) override {
        return d3d9::Call("ID3DXEffect::SetStateManager", pManager).Run([&] {
            // Setting null sends later calls directly to the device again. States already sent are
            // not repeated to a new manager.
            d3d9::Rebind(m_manager, pManager);
            return D3D_OK;
        });
    }

private:
    ~Effect() override {
        for (IDirect3DVertexShader9* shader : m_vertexShaders) {
            if (shader != nullptr) {
                shader->Release();
            }
        }
        for (IDirect3DPixelShader9* shader : m_pixelShaders) {
            if (shader != nullptr) {
                shader->Release();
            }
        }
        if (m_manager != nullptr) {
            m_manager->Release();
        }
        // The device reference taken in the constructor is given up after the shaders that were
        // made on it.
        m_device->Release();
    }

    // Keeps the earliest failure: after a success, error A and error B, first holds A.
    static void Keep(HRESULT& first, HRESULT hr) {
        if (FAILED(hr) && SUCCEEDED(first)) {
            first = hr;
        }
    }

    bool Changed(std::size_t parameter) const {
        // The check for no parameter must come first, since kNoEffectItem is no index into the
        // stamps.
        return parameter != kNoEffectItem && m_stamps[parameter] > m_committed;
    }

    bool SamplerChanged(std::size_t sampler) const {
        // The sampler parameter's own stamp is not looked at; what counts is the parameters its
        // states refer to.
        for (const EffectAssignment& state : m_data.Parameters[sampler].SamplerStates) {
            if (Changed(state.Parameter)) {
                return true;
            }
        }
        return false;
    }

    // The device calls, to the state manager once one is set.
    HRESULT RenderState(D3DRENDERSTATETYPE state, DWORD value) {
        return m_manager != nullptr ? m_manager->SetRenderState(state, value)
                                    : m_device->SetRenderState(state, value);
    }
    HRESULT StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
        return m_manager != nullptr ? m_manager->SetTextureStageState(stage, type, value)
                                    : m_device->SetTextureStageState(stage, type, value);
    }
    HRESULT SamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
        return m_manager != nullptr ? m_manager->SetSamplerState(sampler, type, value)
                                    : m_device->SetSamplerState(sampler, type, value);
    }
    HRESULT Texture(DWORD stage, IDirect3DBaseTexture9* texture) {
        return m_manager != nullptr ? m_manager->SetTexture(stage, texture)
                                    : m_device->SetTexture(stage, texture);
    }
    HRESULT VertexShader(IDirect3DVertexShader9* shader) {
        return m_manager != nullptr ? m_manager->SetVertexShader(shader)
                                    : m_device->SetVertexShader(shader);
    }
    HRESULT PixelShader(IDirect3DPixelShader9* shader) {
        return m_manager != nullptr ? m_manager->SetPixelShader(shader)
                                    : m_device->SetPixelShader(shader);
    }
    HRESULT Transform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
        return m_manager != nullptr ? m_manager->SetTransform(state, matrix)
                                    : m_device->SetTransform(state, matrix);
    }
    HRESULT Fvf(DWORD fvf) {
        return m_manager != nullptr ? m_manager->SetFVF(fvf) : m_device->SetFVF(fvf);
    }

    // Constants
    //   Registers of a set from first on: four floats a float register, four words an
    //   integer register, one a boolean register.
    HRESULT Constants(bool pixel, D3DXREGISTER_SET set, UINT first, const float* floats,
                      const DWORD* words, UINT count) {
        // INT and BOOL are 32 bits wide like DWORD, so one word buffer serves integer and boolean
        // registers alike. Callers fill just the buffer that the set selects.
        const auto* ints = reinterpret_cast<const INT*>(words);
        const auto* bools = reinterpret_cast<const BOOL*>(words);
        ID3DXEffectStateManager* manager = m_manager;
        IDirect3DDevice9* device = m_device;
        switch (set) {
        case D3DXRS_FLOAT4:
            if (pixel) {
                return manager != nullptr ? manager->SetPixelShaderConstantF(first, floats, count)
                                          : device->SetPixelShaderConstantF(first, floats, count);
            }
            return manager != nullptr ? manager->SetVertexShaderConstantF(first, floats, count)
                                      : device->SetVertexShaderConstantF(first, floats, count);
        case D3DXRS_INT4:
            if (pixel) {
                return manager != nullptr ? manager->SetPixelShaderConstantI(first, ints, count)
                                          : device->SetPixelShaderConstantI(first, ints, count);
            }
            return manager != nullptr ? manager->SetVertexShaderConstantI(first, ints, count)
                                      : device->SetVertexShaderConstantI(first, ints, count);
        case D3DXRS_BOOL:
            if (pixel) {
                return manager != nullptr ? manager->SetPixelShaderConstantB(first, bools, count)
                                          : device->SetPixelShaderConstantB(first, bools, count);
            }
            return manager != nullptr ? manager->SetVertexShaderConstantB(first, bools, count)
                                      : device->SetVertexShaderConstantB(first, bools, count);
        // Samplers have no constant registers to write.
        default:
            return D3DERR_INVALIDCALL;
        }
    }

    // StateValue
    //   The value a render, stage, sampler or FVF state takes: its number, or its parameter's
    //   first value as the state reads it (a colour from a float3 or float4).
    DWORD StateValue(const EffectAssignment& assignment) const {
        // A literal is returned as it is, so it must already have the form the state takes, such
        // as float bits for a float state.
        if (assignment.Parameter == kNoEffectItem) {
            return assignment.Literal;
        }
        const EffectParameter& p = m_data.Parameters[assignment.Parameter];
        const DWORD* v = p.Values.data();
        switch (assignment.Value) {
        case EffectValueKind::Float:
            // The state takes a float's bits in a DWORD, so an integer parameter holding 2 is
            // converted to 2.0 first and gives 0x40000000.
            return FloatBits(ToFloat(p, v[0]));
        case EffectValueKind::Color:
            // The channels are packed as alpha, red, green, blue from the top byte down, with a
            // missing alpha taken as 1. A float3 of (1, 0.5, 0) gives 0xFFFF8000. Any other
            // parameter is read as a colour already packed into an integer.
            if (p.Type == D3DXPT_FLOAT && p.Columns >= 3 && p.Values.size() >= 3) {
                const float alpha = p.Columns >= 4 ? ToFloat(p, v[3]) : 1.0f;
                return ColorByte(alpha) << 24 | ColorByte(ToFloat(p, v[0])) << 16 |
                       ColorByte(ToFloat(p, v[1])) << 8 | ColorByte(ToFloat(p, v[2]));
            }
            return static_cast<DWORD>(ToInt(p, v[0]));
        default:
            return static_cast<DWORD>(ToInt(p, v[0]));
        }
    }

    // ParameterRegisters
    //   A parameter's values laid into count registers of a constant state: a register per
    //   row (row packing) or column of each matrix, per element otherwise, per value for
    //   booleans.
    void ParameterRegisters(const EffectParameter& p, EffectConstantSet set, DWORD count) {
        DWORD* out = m_words.data();
        float* floats = m_floats.data();
        if (set == EffectConstantSet::Bool) {
            // A boolean takes one word per register, so just count words are cleared, and
            // registers beyond the parameter's values are sent as 0.
            std::fill(out, out + count, 0);
            for (std::size_t i = 0; i < count && i < p.Values.size(); ++i) {
                out[i] = ToBool(p, p.Values[i]) != FALSE ? 1 : 0;
            }
            return;
        }
        // The scratch arrays still hold the previous upload, and components that no value reaches
        // must be sent as 0. The count must fit the arrays, which the constructor sized from
        // LargestUpload.
        std::fill(out, out + std::size_t{count} * 4, 0);
        std::fill(floats, floats + std::size_t{count} * 4, 0.0f);
        const std::size_t size = std::size_t{p.Rows} * p.Columns;
        for (std::size_t i = 0; i < p.Values.size(); ++i) {
            // For a 4 x 3 matrix, value 19 splits into element 1, row 2, column 1. Packed by rows
            // it goes to register 1 * 4 + 2 = 6, component 1; packed by columns to register 1 * 3
            // + 1 = 4, component 2.
            const std::size_t element = i / size;
            const std::size_t r = i % size / p.Columns;
            const std::size_t c = i % p.Columns;
            std::size_t reg = element;
            std::size_t component = c;
            if (p.Class == D3DXPC_MATRIX_ROWS) {
                reg = element * p.Rows + r;
            } else if (p.Class == D3DXPC_MATRIX_COLUMNS) {
                reg = element * p.Columns + c;
                component = r;
            }
            // Skips this value and goes on: with column packing register numbers rise and fall
            // along the values, so a later value can still fit.
            if (reg >= count) {
                continue;
            }
            // Just the array matching the set receives values; Constants does not look at the
            // other.
            if (set == EffectConstantSet::Float) {
                floats[reg * 4 + component] = ToFloat(p, p.Values[i]);
            } else {
                out[reg * 4 + component] = static_cast<DWORD>(ToInt(p, p.Values[i]));
            }
        }
    }

    HRESULT ConstantState(const EffectAssignment& assignment) {
        const DWORD* words = assignment.Registers.data();
        // Parameter values are laid out in the scratch arrays each time. Literal integers and
        // booleans are sent straight from the assignment, while literal float bits are copied into
        // m_floats because the device call takes a float pointer.
        if (assignment.Parameter != kNoEffectItem) {
            ParameterRegisters(m_data.Parameters[assignment.Parameter], assignment.Set,
                               assignment.Count);
            words = m_words.data();
        } else if (assignment.Set == EffectConstantSet::Float) {
            std::memcpy(m_floats.data(), words, assignment.Registers.size() * sizeof(DWORD));
        }
        const D3DXREGISTER_SET set = assignment.Set == EffectConstantSet::Float ? D3DXRS_FLOAT4
                                     : assignment.Set == EffectConstantSet::Int ? D3DXRS_INT4
                                                                                : D3DXRS_BOOL;
        // Both buffers are passed and the set decides which is read. For literal integers m_floats
        // is stale, which does no harm since it goes unused.
        return Constants(assignment.Kind == EffectStateKind::PixelConstant, set, assignment.Index,
                         m_floats.data(), words, assignment.Count);
    }

    // Sends one assignment, reading its parameter's value at this moment. BeginPass calls it for
    // each assignment and CommitChanges for the changed ones, so it must give the same result when
    // repeated.
    HRESULT Apply(const EffectAssignment& assignment) {
        switch (assignment.Kind) {
        case EffectStateKind::Render:
            return RenderState(static_cast<D3DRENDERSTATETYPE>(assignment.State),
                               StateValue(assignment));
        case EffectStateKind::TextureStage:
            return StageState(assignment.Index,
                              static_cast<D3DTEXTURESTAGESTATETYPE>(assignment.State),
                              StateValue(assignment));
        case EffectStateKind::Sampler:
            return SamplerState(assignment.Index,
                                static_cast<D3DSAMPLERSTATETYPE>(assignment.State),
                                StateValue(assignment));
        case EffectStateKind::Texture:
            // A texture parameter with nothing set has a null entry, which unbinds the stage just
            // as an assignment without a parameter does.
            return Texture(assignment.Index, assignment.Parameter != kNoEffectItem
                                                 ? m_textures[assignment.Parameter]
                                                 : nullptr);
        case EffectStateKind::VertexShader:
            // No shader here means the pass asks for NULL, the fixed-function pipeline. That
            // differs from a shader that could not be made, which is an error below.
            if (assignment.Shader == kNoEffectItem) {
                return VertexShader(nullptr);
            }
            if (m_vertexShaders[assignment.Shader] == nullptr) {
                return D3DERR_INVALIDCALL; // the device does not run it
            }
            return VertexShader(m_vertexShaders[assignment.Shader]);
        case EffectStateKind::PixelShader:
            if (assignment.Shader == kNoEffectItem) {
                return PixelShader(nullptr);
            }
            if (m_pixelShaders[assignment.Shader] == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            return PixelShader(m_pixelShaders[assignment.Shader]);
        case EffectStateKind::VertexConstant:
        case EffectStateKind::PixelConstant:
            return ConstantState(assignment);
        case EffectStateKind::Transform: {
            // A transform has no literal form, so its assignment must name a parameter. Values run
            // row by row with four to a row: value 6 goes to m[1][2].
            const EffectParameter& p = m_data.Parameters[assignment.Parameter];
            D3DMATRIX matrix{};
            for (std::size_t i = 0; i < 16 && i < p.Values.size(); ++i) {
                matrix.m[i / 4][i % 4] = ToFloat(p, p.Values[i]);
            }
            return Transform(static_cast<D3DTRANSFORMSTATETYPE>(assignment.State), &matrix);
        }
        case EffectStateKind::Fvf:
            return Fvf(StateValue(assignment));
        }
        // Reached just for a kind outside the enumeration, as each of its values returns above.
        return D3DERR_INVALIDCALL;
    }

    // Upload
    //   A parameter into the registers a shader's table gives it, whole registers (0 where
    //   no value goes).
    HRESULT Upload(const EffectUpload& upload) {
        const EffectParameter& p = m_data.Parameters[upload.Parameter];
        const std::size_t width = upload.Set == D3DXRS_BOOL ? 1 : 4;
        DWORD* out = m_words.data();
        float* floats = m_floats.data();
        // Bounds the writes below by the scratch size. A float2 in one float register uses 4
        // values: two are written and two stay 0.
        const std::size_t used = std::min<std::size_t>(upload.Count * width, m_words.size());
        const std::size_t count = std::min(p.Values.size(), upload.Targets.size());
        const DWORD* values = p.Values.data();
        const std::uint32_t* targets = upload.Targets.data();
        if (upload.Set == D3DXRS_FLOAT4) {
            // When the values fill every place, each old number is overwritten anyway and the
            // clearing can be skipped.
            if (!upload.Dense) {
                std::fill(floats, floats + used, 0.0f);
            }
            for (std::size_t i = 0; i < count; ++i) {
                // This drops values that have no register as well: kNoEffectTarget is the largest
                // 32-bit number and so is not below used.
                if (targets[i] < used) {
                    floats[targets[i]] = ToFloat(p, values[i]);
                }
            }
        } else {
            if (!upload.Dense) {
                std::fill(out, out + used, 0);
            }
            for (std::size_t i = 0; i < count; ++i) {
                if (targets[i] < used) {
                    // The register set decides the conversion, not the parameter's type. A float
                    // 2.9 becomes 2 in an integer register and 1 in a boolean one.
                    out[targets[i]] = upload.Set == D3DXRS_INT4
                                          ? static_cast<DWORD>(ToInt(p, values[i]))
                                          : (ToBool(p, values[i]) != FALSE ? 1u : 0u);
                }
            }
        }
        return Constants(upload.Pixel, upload.Set, upload.First, floats, out, upload.Count);
    }

    // ApplySampler
    //   A sampler's sampler_state at its sampler: its states and texture in order.
    HRESULT ApplySampler(const EffectSamplerUse& sampler) {
        HRESULT first = D3D_OK;
        for (const EffectAssignment& state : m_data.Parameters[sampler.Parameter].SamplerStates) {
            // The device sampler number comes from the pass's use of the sampler and not from the
            // state, so one sampler_state block can serve several samplers.
            if (state.Kind == EffectStateKind::Texture) {
                Keep(first, Texture(sampler.Sampler, state.Parameter != kNoEffectItem
                                                         ? m_textures[state.Parameter]
                                                         : nullptr));
            } else {
                Keep(first,
                     SamplerState(sampler.Sampler, static_cast<D3DSAMPLERSTATETYPE>(state.State),
                                  StateValue(state)));
            }
        }
        return first;
    }

    // PassRuns
    //   Whether the pass's shaders and textures fit the device (see ValidateTechnique).
    bool PassRuns(const EffectPass& pass, const D3DCAPS9& caps, bool software) const {
        DWORD stages = 0;
        DWORD textures = 0;
        bool vertexTextures = false;
        for (const EffectAssignment& assignment : pass.Assignments) {
            switch (assignment.Kind) {
            case EffectStateKind::VertexShader:
                // Version tokens of one shader kind grow with the version, so they can be compared
                // as plain numbers with the device's limit. An unmade shader fails the pass even
                // in software mode.
                if (assignment.Shader != kNoEffectItem &&
                    (m_vertexShaders[assignment.Shader] == nullptr ||
                     (!software &&
                      m_data.Shaders[assignment.Shader].Code[0] > caps.VertexShaderVersion))) {
                    return false;
                }
                break;
            case EffectStateKind::PixelShader:
                if (assignment.Shader != kNoEffectItem &&
                    (m_pixelShaders[assignment.Shader] == nullptr ||
                     m_data.Shaders[assignment.Shader].Code[0] > caps.PixelShaderVersion)) {
                    return false;
                }
                break;
            case EffectStateKind::TextureStage:
                // The index counts from 0, so a state on stage 2 means that three stages are
                // needed.
                stages = std::max(stages, assignment.Index + 1);
                break;
            case EffectStateKind::Texture:
            case EffectStateKind::Sampler:
                // Numbers below 16 are pixel samplers. Vertex texture samplers have much higher
                // numbers and are not counted against the texture limit, but noted for the test
                // below.
                if (assignment.Index < 16) {
                    textures = std::max(textures, assignment.Index + 1);
                } else {
                    vertexTextures = true;
                }
                break;
            default:
                break;
            }
        }
        for (const EffectSamplerUse& sampler : pass.Samplers) {
            if (sampler.Sampler < 16) {
                textures = std::max(textures, sampler.Sampler + 1);
            } else {
                vertexTextures = true;
            }
        }
        const DWORD vertex =
            pass.VertexShader != kNoEffectItem ? m_data.Shaders[pass.VertexShader].Code[0] : 0;
        // Vertex textures need a vertex shader of model 3 or later. The version stays 0 when the
        // pass leaves no vertex shader set, which fails here.
        if (vertexTextures && (vertex == 0 || D3DSHADER_VERSION_MAJOR(vertex) < 3)) {
            return false;
        }
        // Without a pixel shader the fixed-function stages do the blending, so both the stage and
        // the texture limit of the device apply.
        if (pass.PixelShader == kNoEffectItem) {
            return stages <= caps.MaxTextureBlendStages && textures <= caps.MaxSimultaneousTextures;
        }
        const EffectShader& pixel = m_data.Shaders[pass.PixelShader];
        const DWORD version = pixel.Code[0];
        // From model 2 on a pixel shader has 16 samplers, and just numbers below 16 were counted
        // above, so no further limit needs testing.
        if (D3DSHADER_VERSION_MAJOR(version) >= 2) {
            return true;
        }
        // A 1.x pixel shader samples the texture registers it reads.
        std::vector<D3DXSEMANTIC> inputs;
        // If the inputs cannot be read, just the textures the pass itself assigns are counted.
        if (ReadInputSemantics(pixel.Code.data(), pixel.Code.size(), inputs)) {
            for (const D3DXSEMANTIC& input : inputs) {
                if (input.Usage == D3DDECLUSAGE_TEXCOORD) {
                    // Texture coordinate input 3 means that texture 3 is in use, so four textures
                    // are needed.
                    textures = std::max<DWORD>(textures, input.UsageIndex + 1);
                }
            }
        }
        // Pixel shader 1.4 has six texture registers and the earlier 1.x versions have four; the
        // device's own limit applies if it is lower.
        const DWORD registers = D3DSHADER_VERSION_MINOR(version) >= 4 ? 6 : 4;
        return textures <= std::min<DWORD>(caps.MaxSimultaneousTextures, registers);
    }

    IDirect3DDevice9* m_device;
    // Held while set; when null, the state helpers call the device.
    ID3DXEffectStateManager* m_manager = nullptr;
    std::vector<IDirect3DVertexShader9*> m_vertexShaders; // by shader, null when unmade
    std::vector<IDirect3DPixelShader9*> m_pixelShaders;
    // The registers of one upload: float registers, integer and boolean registers.
    std::vector<DWORD> m_words;
    std::vector<float> m_floats;
    // An index into Techniques, or kNoEffectItem when the effect has none.
    std::size_t m_technique;
    bool m_begun = false;
    // Can be true just while m_begun is, since BeginPass needs Begin and End refuses an open pass.
    bool m_inPass = false;
    // Meaningful while m_inPass is true; CommitChanges uses it to find the open pass again.
    std::size_t m_pass = 0;
    std::uint64_t m_committed = 0; // the stamp of the last BeginPass or CommitChanges
};

// An effect without a device: it offers the description and the parameter values of the base but
// makes no shader objects and has no passes to run.
class Compiler final : public BaseEffect<ID3DXEffectCompiler> {
public:
    using BaseEffect::BaseEffect;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        return d3d9::Call("ID3DXEffectCompiler::QueryInterface", &riid, ppvObject).Run([&] {
            return d3d9::AnswerQuery<ID3DXEffectCompiler>(
                this, riid, ppvObject, {IID_ID3DXBaseEffect, IID_ID3DXEffectCompiler});
        });
    }
};

std::unique_ptr<char[]> NewHandles(const EffectData& data) {
    // The count does not depend on the interface, so one instantiation serves both kinds of
    // effect. The extra byte keeps the block from being empty and lies outside the range Offset
    // accepts. A failed allocation gives null and not an exception.
    return std::unique_ptr<char[]>(
        new (std::nothrow) char[BaseEffect<ID3DXEffect>::HandleCount(data) + 1]());
}

} // namespace

ID3DXEffect* MakeEffect(IDirect3DDevice9* device, EffectData data) {
    // The handles must be counted before the description is moved into the effect, which leaves
    // data without its contents.
    std::unique_ptr<char[]> handles = NewHandles(data);
    if (handles == nullptr) {
        return nullptr;
    }
    auto* effect = new (std::nothrow) Effect(device, std::move(data), std::move(handles));
    if (effect != nullptr) {
        // Runs once the object is complete, so shaders the device refuses leave a usable effect
        // and not a failed creation.
        effect->MakeShaders();
    }
    return effect;
}

ID3DXEffectCompiler* MakeEffectCompiler(EffectData data) {
    // As in MakeEffect, the handle block comes first because the move empties data. No shaders are
    // made, as there is no device.
    std::unique_ptr<char[]> handles = NewHandles(data);
    if (handles == nullptr) {
        return nullptr;
    }
    return new (std::nothrow) Compiler(std::move(data), std::move(handles));
}

HRESULT CompileEffect(const SourceFile& source, const D3DXMACRO* defines, IncludeSource* includes,
                      const EffectBuildOptions& options, EffectData& effect, ID3DXBuffer** errors) {
    std::string text;
    if (!ReadEffectSource(source, defines, includes, options, effect, text)) {
        // The message is handed out just on failure, and the caller owns the buffer. On success
        // *errors is left as it was, so the caller should set it to null beforehand.
        if (errors != nullptr) {
            *errors = MakeTextBuffer(text);
            // When even the message cannot be allocated, running out of memory is reported in
            // place of the compile error.
            if (*errors == nullptr) {
                return E_OUTOFMEMORY;
            }
        }
        return E_FAIL;
    }
    return D3D_OK;
}

HRESULT CreateEffect(IDirect3DDevice9* device, const SourceFile& source, const D3DXMACRO* defines,
                     IncludeSource* includes, DWORD flags, ID3DXEffect** effect,
                     ID3DXBuffer** errors) {
    EffectBuildOptions options;
    options.Flags = flags;
    EffectData data;
    const HRESULT hr = CompileEffect(source, defines, includes, options, data, errors);
    // *effect is not written when compiling fails.
    if (FAILED(hr)) {
        return hr;
    }
    *effect = MakeEffect(device, std::move(data));
    // Null here comes from a failed allocation of the handles or the effect, in which case *effect
    // has been set to null.
    return *effect != nullptr ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT CreateEffectCompiler(const SourceFile& source, const D3DXMACRO* defines,
                             IncludeSource* includes, DWORD flags, ID3DXEffectCompiler** compiler,
                             ID3DXBuffer** errors) {
    // Follows the same steps as CreateEffect without a device, so shaders the hardware could not
    // run are not noticed here.
    EffectBuildOptions options;
    options.Flags = flags;
    EffectData data;
    const HRESULT hr = CompileEffect(source, defines, includes, options, data, errors);
    if (FAILED(hr)) {
        return hr;
    }
    *compiler = MakeEffectCompiler(std::move(data));
    // After a failed allocation *compiler is null, whereas a compile error above leaves it
    // unwritten.
    return *compiler != nullptr ? D3D_OK : E_OUTOFMEMORY;
}

} // namespace d3dx9
