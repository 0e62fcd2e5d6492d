#pragma once

// The layer's vertex declarations and shader programs. A declaration keeps its elements and
// the stride each stream needs; a shader keeps its tokens, version and GLSL translation.

#include <cstdint>
#include <vector>

#include "platform/d3d9/detail/DeviceChild.h"
#include "platform/d3d9/detail/ShaderTranslator.h"

namespace d3d9 {

class VertexDeclaration final : public RefCounted<IDirect3DVertexDeclaration9>, public DeviceChild {
public:
    // VertexDeclaration
    //   A declaration of the elements, end marker included (already checked).
    VertexDeclaration(Device* device, std::vector<D3DVERTEXELEMENT9> elements);
    ~VertexDeclaration() override;

    // IUnknown and IDirect3DVertexDeclaration9, as the interfaces describe them.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* pElement, UINT* pNumElements) override;

    // Elements
    //   The elements, end marker included.
    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return m_elements; }

    // StreamExtent
    //   The bytes of one vertex the elements of a stream reach (offset plus size of the
    //   furthest); 0 for a stream no element reads.
    UINT StreamExtent(UINT stream) const;

private:
    std::vector<D3DVERTEXELEMENT9> m_elements;
};

// DeclTypeSize
//   The bytes of one value of a declaration type; 0 for D3DDECLTYPE_UNUSED and unknown types.
UINT DeclTypeSize(DWORD type);

// FvfVertexSize
//   The bytes of one vertex of a fixed-function vertex code; 0 for a code without a position.
UINT FvfVertexSize(DWORD fvf);

template <class Interface>
class ShaderObject final : public RefCounted<Interface>, public DeviceChild {
public:
    // ShaderObject
    //   A shader of the tokens (version through end token, already read) and their translation;
    //   name is the interface's name in the call log.
    ShaderObject(Device* device, const char* name, const IID& iid, std::vector<DWORD> tokens,
                 ShaderTranslation translation);
    ~ShaderObject() override;

    // IUnknown, GetDevice and GetFunction, as the interfaces describe them.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    HRESULT GetFunction(void* pData, UINT* pSizeOfData) override;

    // Tokens, Version
    //   The token stream, and its version token.
    const std::vector<DWORD>& Tokens() const { return m_tokens; }
    DWORD Version() const { return m_tokens.empty() ? 0 : m_tokens[0]; }

    // Translation
    //   The GLSL of the tokens, made when the shader was created with the default options
    //   (ps 1.x stages sampled as 2D textures, unprojected); other options translate Tokens().
    const ShaderTranslation& Translation() const { return m_translation; }

    // Serial
    //   A number no other shader of the process has had (from 1), which keys the linked
    //   programs: an address can come back for a new shader once the old one is gone.
    std::uint64_t Serial() const { return m_serial; }

private:
    const char* m_name;
    const IID& m_iid;
    std::vector<DWORD> m_tokens;
    ShaderTranslation m_translation;
    std::uint64_t m_serial;
};

using VertexShader = ShaderObject<IDirect3DVertexShader9>;
using PixelShader = ShaderObject<IDirect3DPixelShader9>;

// ShaderVersionOf
//   The version token of a shader of this layer; 0 for null or another implementation.
DWORD ShaderVersionOf(IUnknown* shader);

} // namespace d3d9
