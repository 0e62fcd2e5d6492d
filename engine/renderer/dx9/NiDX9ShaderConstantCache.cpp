/*
 * Keeps copies of the shader constant registers in six banks and sends them to the device in
 * batches. SetCapacities sizes the banks from the device capabilities; the setters pass their
 * arguments to a bank's Write, which copies the values and widens that bank's written range, and
 * Commit uploads the ranges and empties them. A bank of capacity 0 refuses every write of one or
 * more registers, so an unsupported kind needs no test of its own in the setters. The current
 * arrays keep their values after Commit.
 */
#include "engine/renderer/dx9/NiDX9ShaderConstantCache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/renderer/dx9/NiD3DRenderStateCache.h"
#include "engine/renderer/dx9/NiDX9RenderStateHost.h"

namespace {

// ShaderMajor
//   The major version byte of a vertex or pixel shader version word.
std::uint32_t ShaderMajor(DWORD uiVersion) {
    // The major version is the second lowest byte: 0xFFFE0300, vertex shader 3.0, shifts to
    // 0xFFFE03 and masks to 3.
    return (uiVersion >> 8) & 0xFFu;
}

} // namespace

// Allocate
//   See the header; the range starts empty.
template <class T, std::uint32_t WORDS>
bool NiDX9ShaderConstantCache::Bank<T, WORDS>::Allocate(std::uint32_t uiCapacity) {
    // The capacity stays 0 until both arrays exist, so a failed allocation leaves a bank that
    // turns writes away before it touches a null array.
    m_uiCapacity = 0;
    if (uiCapacity > 0) {
        // WORDS turns registers into values: 8192 float registers need 32768 floats in each array.
        // The empty parentheses after the array size zero-fill it.
        const std::size_t uiWords = std::size_t{uiCapacity} * WORDS;
        m_spCurrent.reset(new (std::nothrow) T[uiWords]());
        m_spSaved.reset(new (std::nothrow) T[uiWords]());
        if (!m_spCurrent || !m_spSaved) {
            m_spCurrent.reset();
            m_spSaved.reset();
            Clear();
            return false;
        }
        m_uiCapacity = uiCapacity;
    }
    // Clear copies the capacity into the low mark, so it has to follow the assignment above. With
    // 256 registers the empty range is low 256, high 0, and the first write's min and max replace
    // both.
    Clear();
    return true;
}

// Write
//   False for registers past the capacity (tested without overflow) or missing data.
template <class T, std::uint32_t WORDS>
bool NiDX9ShaderConstantCache::Bank<T, WORDS>::Write(std::uint32_t uiStart, const T* pData,
                                                     std::uint32_t uiCount, bool bSave) {
    // Subtracting avoids a sum that could wrap. With capacity 256 and start 250, 6 registers
    // remain, so a count of 10 is refused. The first test keeps the subtraction from going below
    // zero.
    if (uiStart > m_uiCapacity || uiCount > m_uiCapacity - uiStart) {
        return false;
    }
    if (uiCount == 0) {
        return true;
    }
    if (pData == nullptr) {
        return false;
    }
    const std::size_t uiOffset = std::size_t{uiStart} * WORDS;
    const std::size_t uiBytes = std::size_t{uiCount} * WORDS * sizeof(T);
    if (bSave) {
        // The old values must be copied before the next memcpy overwrites them.
        std::memcpy(m_spSaved.get() + uiOffset, m_spCurrent.get() + uiOffset, uiBytes);
    }
    std::memcpy(m_spCurrent.get() + uiOffset, pData, uiBytes);
    // One range covers all writes since the last Commit. Registers 4 and 5 give 4 to 6 (end
    // exclusive); register 20 then widens it to 4 to 21, so 17 registers are uploaded. Those in
    // the gap are sent with the values the current array holds.
    m_uiLow = std::min(m_uiLow, uiStart);
    m_uiHigh = std::max(m_uiHigh, uiStart + uiCount);
    return true;
}

// NiDX9ShaderConstantCache
//   Capacities 0 until SetCapacities.
NiDX9ShaderConstantCache::NiDX9ShaderConstantCache(NiDX9RenderStateHost* pkRenderer)
    : NiD3DShaderConstantCache(pkRenderer) {}

// ~NiDX9ShaderConstantCache
//   The arrays go with their banks.
NiDX9ShaderConstantCache::~NiDX9ShaderConstantCache() {
    m_pkRenderState = nullptr;
}

// Create
//   Null for missing capabilities or memory.
NiDX9ShaderConstantCache* NiDX9ShaderConstantCache::Create(NiDX9RenderStateHost* pkRenderer,
                                                           const D3DCAPS9* pkCaps) {
    if (pkCaps == nullptr) {
        return nullptr;
    }
    auto* pkCache = new NiDX9ShaderConstantCache(pkRenderer);
    pkCache->SetCapacities(*pkCaps);
    return pkCache;
}

// SetCapacities
//   Versions other than 1.x, 2.x and 3.x leave a kind at 0.
void NiDX9ShaderConstantCache::SetCapacities(const D3DCAPS9& kCaps) {
    const std::uint32_t uiVertex = ShaderMajor(kCaps.VertexShaderVersion);
    const std::uint32_t uiPixel = ShaderMajor(kCaps.PixelShaderVersion);

    // The vertex float count comes straight from the capabilities, without regard to the shader
    // version. Only a reported 0 together with software vertex processing raises it to
    // SOFTWARE_VERTEX_FLOATS.
    std::uint32_t uiVertexFloat = kCaps.MaxVertexShaderConst;
    m_bSoftwareConstants = 0;
    if (uiVertexFloat == 0 && m_pkRenderer != nullptr && m_pkRenderer->GetSWVertexProcessing()) {
        uiVertexFloat = SOFTWARE_VERTEX_FLOATS;
        m_bSoftwareConstants = 1;
    }

    std::uint32_t uiPixelFloat = 0;
    if (uiPixel == 1) {
        uiPixelFloat = 8;
    } else if (uiPixel == 2) {
        uiPixelFloat = 32;
    } else if (uiPixel == 3) {
        uiPixelFloat = 224;
    }

    const std::uint32_t uiVertexInt = (uiVertex == 2 || uiVertex == 3) ? 16 : 0;
    const std::uint32_t uiPixelInt = (uiPixel == 2 || uiPixel == 3) ? 16 : 0;

    std::uint32_t uiVertexBool = 0;
    if (uiVertex == 2) {
        // For version 2 the boolean registers hang on the flow control depth: depth 0 gives none,
        // any greater depth gives 16. Version 3 gets 16 regardless.
        uiVertexBool = kCaps.VS20Caps.DynamicFlowControlDepth > 0 ? 16 : 0;
    } else if (uiVertex == 3) {
        uiVertexBool = 16;
    }
    std::uint32_t uiPixelBool = 0;
    if (uiPixel == 2) {
        uiPixelBool = kCaps.PS20Caps.DynamicFlowControlDepth > 0 ? 16 : 0;
    } else if (uiPixel == 3) {
        uiPixelBool = 16;
    }

    // If the arrays cannot be had, the flag is taken back, so GetSoftwareConstants does not report
    // a raised capacity that is really 0.
    if (!m_kVertexFloat.Allocate(uiVertexFloat)) {
        m_bSoftwareConstants = 0;
    }
    // The results are not needed: a bank that fails keeps capacity 0, and its setter then returns
    // false.
    m_kPixelFloat.Allocate(uiPixelFloat);
    m_kVertexInt.Allocate(uiVertexInt);
    m_kPixelInt.Allocate(uiPixelInt);
    m_kVertexBool.Allocate(uiVertexBool);
    m_kPixelBool.Allocate(uiPixelBool);
}

// SetVertexShaderConstantF
//   False past the vertex float capacity.
bool NiDX9ShaderConstantCache::SetVertexShaderConstantF(std::uint32_t uiStart, const float* pfData,
                                                        std::uint32_t uiCount, bool bSave) {
    // Counts are in registers, not values: a uiCount of 3 reads 12 floats from pfData.
    return m_kVertexFloat.Write(uiStart, pfData, uiCount, bSave);
}

// SetVertexShaderConstantI
//   False past the vertex integer capacity.
bool NiDX9ShaderConstantCache::SetVertexShaderConstantI(std::uint32_t uiStart, const int* piData,
                                                        std::uint32_t uiCount, bool bSave) {
    return m_kVertexInt.Write(uiStart, piData, uiCount, bSave);
}

// SetVertexShaderConstantB
//   False past the vertex boolean capacity.
bool NiDX9ShaderConstantCache::SetVertexShaderConstantB(std::uint32_t uiStart, const BOOL* pbData,
                                                        std::uint32_t uiCount, bool bSave) {
    // A boolean register is a single BOOL, so a uiCount of 3 reads just 3 values.
    return m_kVertexBool.Write(uiStart, pbData, uiCount, bSave);
}

// SetPixelShaderConstantF
//   False past the pixel float capacity.
bool NiDX9ShaderConstantCache::SetPixelShaderConstantF(std::uint32_t uiStart, const float* pfData,
                                                       std::uint32_t uiCount, bool bSave) {
    return m_kPixelFloat.Write(uiStart, pfData, uiCount, bSave);
}

// SetPixelShaderConstantI
//   False past the pixel integer capacity.
bool NiDX9ShaderConstantCache::SetPixelShaderConstantI(std::uint32_t uiStart, const int* piData,
                                                       std::uint32_t uiCount, bool bSave) {
    return m_kPixelInt.Write(uiStart, piData, uiCount, bSave);
}

// SetPixelShaderConstantB
//   False past the pixel boolean capacity.
bool NiDX9ShaderConstantCache::SetPixelShaderConstantB(std::uint32_t uiStart, const BOOL* pbData,
                                                       std::uint32_t uiCount, bool bSave) {
    return m_kPixelBool.Write(uiStart, pbData, uiCount, bSave);
}

// Commit
//   Without a device the ranges are only emptied.
void NiDX9ShaderConstantCache::Commit() {
    // Only the range is emptied; the values stay in the array but are not sent until a later
    // write's range covers them. Without a render-state cache nothing is dropped.
    if (m_bSoftwareConstants != 0 && m_pkRenderState != nullptr &&
        !m_pkRenderState->GetSoftwareVertexProcessing()) {
        m_kVertexFloat.Clear();
    }
    if (m_spD3DDevice != nullptr) {
        if (m_kVertexFloat.IsDirty()) {
            // Data already points at the register Low names, so the device gets matching start and
            // source. Count is in registers, as Direct3D expects.
            m_spD3DDevice->SetVertexShaderConstantF(m_kVertexFloat.Low(), m_kVertexFloat.Data(),
                                                    m_kVertexFloat.Count());
        }
        if (m_kPixelFloat.IsDirty()) {
            m_spD3DDevice->SetPixelShaderConstantF(m_kPixelFloat.Low(), m_kPixelFloat.Data(),
                                                   m_kPixelFloat.Count());
        }
        if (m_kVertexBool.IsDirty()) {
            m_spD3DDevice->SetVertexShaderConstantB(m_kVertexBool.Low(), m_kVertexBool.Data(),
                                                    m_kVertexBool.Count());
        }
        if (m_kPixelBool.IsDirty()) {
            m_spD3DDevice->SetPixelShaderConstantB(m_kPixelBool.Low(), m_kPixelBool.Data(),
                                                   m_kPixelBool.Count());
        }
        if (m_kVertexInt.IsDirty()) {
            m_spD3DDevice->SetVertexShaderConstantI(m_kVertexInt.Low(), m_kVertexInt.Data(),
                                                    m_kVertexInt.Count());
        }
        if (m_kPixelInt.IsDirty()) {
            m_spD3DDevice->SetPixelShaderConstantI(m_kPixelInt.Low(), m_kPixelInt.Data(),
                                                   m_kPixelInt.Count());
        }
    }
    m_kVertexFloat.Clear();
    m_kPixelFloat.Clear();
    m_kVertexBool.Clear();
    m_kPixelBool.Clear();
    m_kVertexInt.Clear();
    m_kPixelInt.Clear();
}

// GetCapacity
//   0 outside the table.
std::uint32_t NiDX9ShaderConstantCache::GetCapacity(Kind eKind) const {
    switch (eKind) {
    case VERTEX_FLOAT:
        return m_kVertexFloat.Capacity();
    case PIXEL_FLOAT:
        return m_kPixelFloat.Capacity();
    case VERTEX_INT:
        return m_kVertexInt.Capacity();
    case PIXEL_INT:
        return m_kPixelInt.Capacity();
    case VERTEX_BOOL:
        return m_kVertexBool.Capacity();
    case PIXEL_BOOL:
        return m_kPixelBool.Capacity();
    default:
        return 0;
    }
}
