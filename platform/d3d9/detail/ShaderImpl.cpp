/*
 * Implements the vertex declaration and shader objects of a device, with the size sums for
 * declaration types and fixed-function vertex codes. Both objects take their data in the
 * constructor and nothing here changes it afterwards, so the getters only copy it out. Each
 * interface method runs its body inside a Call that carries the method's name and arguments. The
 * vertex and pixel shader classes come from one template, told apart by interface, name and IID.
 */
#include "platform/d3d9/detail/ShaderImpl.h"

#include <atomic>
#include <cstring>
#include <string>
#include <utility>

#include "platform/d3d9/detail/Call.h"

namespace d3d9 {

namespace {

// NextShaderSerial
//   The next shader serial, from 1.
std::uint64_t NextShaderSerial() {
    static std::atomic<std::uint64_t> next{1};
    // Only the atomic add matters for two threads to get different numbers; no other memory is
    // ordered by it, so relaxed order is enough.
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

UINT DeclTypeSize(DWORD type) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_UDEC3:
    case D3DDECLTYPE_DEC3N:
    case D3DDECLTYPE_FLOAT16_2:
        return 4;
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4:
        return 8;
    case D3DDECLTYPE_FLOAT3:
        return 12;
    case D3DDECLTYPE_FLOAT4:
        return 16;
    default:
        return 0;
    }
}

// Adds the position size and the size of each optional part. XYZ with a normal and one two-float
// texture set gives 12 + 12 + 8 = 32.
UINT FvfVertexSize(DWORD fvf) {
    UINT size = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
        size = 12;
        break;
    case D3DFVF_XYZRHW:
    case D3DFVF_XYZW:
        size = 16;
        break;
    // The blend forms add 4 bytes for each value after the three position floats: XYZB3 is 12 + 3
    // * 4 = 24.
    case D3DFVF_XYZB1:
        size = 16;
        break;
    case D3DFVF_XYZB2:
        size = 20;
        break;
    case D3DFVF_XYZB3:
        size = 24;
        break;
    case D3DFVF_XYZB4:
        size = 28;
        break;
    case D3DFVF_XYZB5:
        size = 32;
        break;
    default:
        return 0;
    }
    if ((fvf & D3DFVF_NORMAL) != 0) {
        size += 12;
    }
    if ((fvf & D3DFVF_PSIZE) != 0) {
        size += 4;
    }
    if ((fvf & D3DFVF_DIFFUSE) != 0) {
        size += 4;
    }
    if ((fvf & D3DFVF_SPECULAR) != 0) {
        size += 4;
    }
    const DWORD sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // Each set has two format bits from bit 16 up, so eight sets use up the 32 bits; the limit
    // keeps the shift below 32 when the count field holds more.
    for (DWORD set = 0; set < sets && set < 8; ++set) {
        switch (fvf >> (set * 2 + 16) & 3) {
        case D3DFVF_TEXTUREFORMAT1:
            size += 4;
            break;
        // This format's value is 0, so a set whose bits were left clear counts as two floats.
        case D3DFVF_TEXTUREFORMAT2:
            size += 8;
            break;
        case D3DFVF_TEXTUREFORMAT3:
            size += 12;
            break;
        default:
            size += 16;
            break;
        }
    }
    return size;
}

VertexDeclaration::VertexDeclaration(Device* device, std::vector<D3DVERTEXELEMENT9> elements)
    : DeviceChild(device), m_elements(std::move(elements)) {}

VertexDeclaration::~VertexDeclaration() = default;

HRESULT VertexDeclaration::QueryInterface(REFIID riid, void** ppvObject) {
    return Call("IDirect3DVertexDeclaration9::QueryInterface", &riid, ppvObject).Run([&] {
        return AnswerQuery<IDirect3DVertexDeclaration9>(this, riid, ppvObject,
                                                        {IID_IDirect3DVertexDeclaration9});
    });
}

HRESULT VertexDeclaration::GetDevice(IDirect3DDevice9** ppDevice) {
    return Call("IDirect3DVertexDeclaration9::GetDevice", ppDevice).Run([&] {
        return HandOutDevice(ppDevice);
    });
}

HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* pElement, UINT* pNumElements) {
    return Call("IDirect3DVertexDeclaration9::GetDeclaration", pElement, pNumElements).Run([&] {
        if (pNumElements == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        *pNumElements = static_cast<UINT>(m_elements.size());
        // A null pElement asks for the count alone. The incoming count is not read, so the
        // caller's array must have room for every element, end marker too.
        if (pElement != nullptr) {
            std::memcpy(pElement, m_elements.data(), m_elements.size() * sizeof(D3DVERTEXELEMENT9));
        }
        return D3D_OK;
    });
}

UINT VertexDeclaration::StreamExtent(UINT stream) const {
    UINT extent = 0;
    // The furthest end is kept, whatever the order of the elements: a FLOAT3 at 0 and a D3DCOLOR
    // at 12 give 16.
    for (const D3DVERTEXELEMENT9& element : m_elements) {
        if (element.Stream == stream) {
            const UINT end = static_cast<UINT>(element.Offset) + DeclTypeSize(element.Type);
            extent = end > extent ? end : extent;
        }
    }
    return extent;
}

// The name pointer and the IID reference are kept, not copied, so both must outlive the shader.
template <class Interface>
ShaderObject<Interface>::ShaderObject(Device* device, const char* name, const IID& iid,
                                      std::vector<DWORD> tokens, ShaderTranslation translation)
    : DeviceChild(device), m_name(name), m_iid(iid), m_tokens(std::move(tokens)),
      m_translation(std::move(translation)), m_serial(NextShaderSerial()) {}

template <class Interface>
ShaderObject<Interface>::~ShaderObject() = default;

template <class Interface>
HRESULT ShaderObject<Interface>::QueryInterface(REFIID riid, void** ppvObject) {
    return Call(std::string(m_name) + "::QueryInterface", &riid, ppvObject).Run([&] {
        return AnswerQuery<Interface>(this, riid, ppvObject, {m_iid});
    });
}

template <class Interface>
HRESULT ShaderObject<Interface>::GetDevice(IDirect3DDevice9** ppDevice) {
    return Call(std::string(m_name) + "::GetDevice", ppDevice).Run([&] {
        return HandOutDevice(ppDevice);
    });
}

template <class Interface>
HRESULT ShaderObject<Interface>::GetFunction(void* pData, UINT* pSizeOfData) {
    return Call(std::string(m_name) + "::GetFunction", pData, pSizeOfData).Run([&] {
        if (pSizeOfData == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        const auto bytes = static_cast<UINT>(m_tokens.size() * sizeof(DWORD));
        if (pData == nullptr) {
            *pSizeOfData = bytes;
            return D3D_OK;
        }
        // A buffer that is too small is refused before anything is written, the size included.
        if (*pSizeOfData < bytes) {
            return D3DERR_INVALIDCALL;
        }
        std::memcpy(pData, m_tokens.data(), bytes);
        *pSizeOfData = bytes;
        return D3D_OK;
    });
}

// The member bodies are only in this source file, so both kinds are instantiated here for the
// other files to link to.
template class ShaderObject<IDirect3DVertexShader9>;
template class ShaderObject<IDirect3DPixelShader9>;

DWORD ShaderVersionOf(IUnknown* shader) {
    if (const auto* vertex = dynamic_cast<const VertexShader*>(shader)) {
        return vertex->Version();
    }
    if (const auto* pixel = dynamic_cast<const PixelShader*>(shader)) {
        return pixel->Version();
    }
    return 0;
}

} // namespace d3d9
