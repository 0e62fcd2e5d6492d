#pragma once

// The Direct3D 9 shader constant registers: per register kind (vertex and pixel; float,
// integer and boolean) a current and a saved array, the range written since the last upload
// and a capacity taken from the device capabilities. Setters only copy; Commit uploads each
// written range in one device call.

#include <cstdint>
#include <memory>

#include "engine/renderer/dx9/NiD3DShaderConstantCache.h"

class NiD3DRenderStateCache;

class NiDX9ShaderConstantCache : public NiD3DShaderConstantCache {
public:
    // The register kinds, in the order of the capacity table.
    enum Kind : std::uint32_t {
        VERTEX_FLOAT = 0,
        PIXEL_FLOAT = 1,
        VERTEX_INT = 2,
        PIXEL_INT = 3,
        VERTEX_BOOL = 4,
        PIXEL_BOOL = 5,
        KIND_COUNT = 6
    };

    // The vertex float capacity of a software-processing device that reports none.
    static constexpr std::uint32_t SOFTWARE_VERTEX_FLOATS = 8192;

    // Create
    //   A new cache (reference count 0) with the capacities of pkCaps for pkRenderer's device;
    //   null when pkCaps is null or memory runs out. A kind whose arrays cannot be had keeps
    //   capacity 0.
    static NiDX9ShaderConstantCache* Create(NiDX9RenderStateHost* pkRenderer,
                                            const D3DCAPS9* pkCaps);

    ~NiDX9ShaderConstantCache() override;

    // SetVertexShaderConstantF ... SetPixelShaderConstantB
    //   Copies uiCount registers from pData into the kind's registers from uiStart on (with
    //   bSave, the replaced registers into the saved array first) and widens the written
    //   range; false, changing nothing, when the registers run past the capacity or pData is
    //   null with registers to copy. A count of 0 inside the capacity is accepted and writes
    //   nothing.
    bool SetVertexShaderConstantF(std::uint32_t uiStart, const float* pfData, std::uint32_t uiCount,
                                  bool bSave);
    bool SetVertexShaderConstantI(std::uint32_t uiStart, const int* piData, std::uint32_t uiCount,
                                  bool bSave);
    bool SetVertexShaderConstantB(std::uint32_t uiStart, const BOOL* pbData, std::uint32_t uiCount,
                                  bool bSave);
    bool SetPixelShaderConstantF(std::uint32_t uiStart, const float* pfData, std::uint32_t uiCount,
                                 bool bSave);
    bool SetPixelShaderConstantI(std::uint32_t uiStart, const int* piData, std::uint32_t uiCount,
                                 bool bSave);
    bool SetPixelShaderConstantB(std::uint32_t uiStart, const BOOL* pbData, std::uint32_t uiCount,
                                 bool bSave);

    // Commit
    //   One device call per kind with a written range (vertex float, pixel float, vertex
    //   boolean, pixel boolean, vertex integer, pixel integer), from the range's lowest to its
    //   highest register; then every range is empty. Vertex floats raised to the software
    //   capacity are dropped while the render-state cache reports hardware processing.
    void Commit() override;

    // GetCapacity
    //   The kind's register count; 0 for a kind outside the table.
    std::uint32_t GetCapacity(Kind eKind) const;

    // GetSoftwareConstants
    //   Whether the vertex float capacity was raised for software vertex processing.
    bool GetSoftwareConstants() const { return m_bSoftwareConstants != 0; }

    // SetRenderStateCache
    //   The render-state cache that holds this cache (non-owning; null to forget it), asked
    //   at Commit whether software vertex processing is on.
    void SetRenderStateCache(NiD3DRenderStateCache* pkRenderState) {
        m_pkRenderState = pkRenderState;
    }

private:
    // One register kind: WORDS values of T per register.
    template <class T, std::uint32_t WORDS>
    class Bank {
    public:
        // Allocate
        //   Zero-filled current and saved arrays of uiCapacity registers; false (capacity 0)
        //   when memory runs out. Nothing is allocated for 0.
        bool Allocate(std::uint32_t uiCapacity);

        // Write
        //   The setter's work, as described above.
        bool Write(std::uint32_t uiStart, const T* pData, std::uint32_t uiCount, bool bSave);

        // IsDirty / Low / Count / Data / Clear
        //   Whether the range holds registers; its first register and register count; the
        //   current array at the first register; the range made empty.
        bool IsDirty() const { return m_uiHigh > m_uiLow; }
        std::uint32_t Low() const { return m_uiLow; }
        std::uint32_t Count() const { return m_uiHigh - m_uiLow; }
        const T* Data() const { return m_spCurrent.get() + std::size_t{m_uiLow} * WORDS; }
        void Clear() {
            m_uiLow = m_uiCapacity;
            m_uiHigh = 0;
        }
        std::uint32_t Capacity() const { return m_uiCapacity; }

    private:
        std::unique_ptr<T[]> m_spCurrent;
        std::unique_ptr<T[]> m_spSaved;
        std::uint32_t m_uiLow = 0;
        std::uint32_t m_uiHigh = 0;
        std::uint32_t m_uiCapacity = 0;
    };

    explicit NiDX9ShaderConstantCache(NiDX9RenderStateHost* pkRenderer);

    // SetCapacities
    //   The capacity table applied to pkCaps, then the arrays.
    void SetCapacities(const D3DCAPS9& kCaps);

    Bank<float, 4> m_kVertexFloat;
    Bank<float, 4> m_kPixelFloat;
    Bank<int, 4> m_kVertexInt;
    Bank<int, 4> m_kPixelInt;
    Bank<BOOL, 1> m_kVertexBool;
    Bank<BOOL, 1> m_kPixelBool;
    std::uint8_t m_bSoftwareConstants = 0;
    NiD3DRenderStateCache* m_pkRenderState = nullptr;
};

using NiDX9ShaderConstantCachePtr = NiRefPtr<NiDX9ShaderConstantCache>;
