#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiBlockGroup.h"
#include "engine/core/object/NiObject.h"

class NiAdditionalGeometryData;

// The model data of geometry: per-vertex positions, normals (with binormals and tangents when
// the data flags name a method), colours and texture-coordinate sets, the model-space bound,
// and the flags that tell the renderer what changed (dirty bits), how the data may change
// (consistency type) and which arrays it may drop once it has packed them (keep flags). One
// data object may be shared by many geometries. Arrays are new[] arrays the data owns, or,
// for data loaded in a block group, slices of the group's block; either way the data gives
// each back itself.
class NiGeometryData : public NiObject {
    NiDeclareTypeRecord(NiGeometryData, NiObject);

public:
    // Dirty bits (low 12 bits of the dirty flags), also the attribute bits of CompareVertices.
    static constexpr std::uint16_t VERTEX_MASK = 0x0001;
    static constexpr std::uint16_t NORMAL_MASK = 0x0002;
    static constexpr std::uint16_t COLOR_MASK = 0x0004;
    static constexpr std::uint16_t TEXTURE_MASK = 0x0008;
    static constexpr std::uint16_t TRIANGLE_INDEX_MASK = 0x0010;
    static constexpr std::uint16_t TRIANGLE_COUNT_MASK = 0x0020;
    static constexpr std::uint16_t DIRTY_MASK = 0x0FFF;

    // Consistency types (high 4 bits of the dirty flags).
    enum Consistency : std::uint16_t {
        MUTABLE = 0x0000,
        STATIC = 0x4000,
        VOLATILE = 0x8000,
        CONSISTENCY_MASK = 0xF000,
    };

    // Keep flags: the arrays that survive once the renderer has packed STATIC data.
    static constexpr std::uint8_t KEEP_XYZ = 0x01;
    static constexpr std::uint8_t KEEP_NORM = 0x02;
    static constexpr std::uint8_t KEEP_COLOR = 0x04;
    static constexpr std::uint8_t KEEP_UV = 0x08;
    static constexpr std::uint8_t KEEP_INDICES = 0x10;
    static constexpr std::uint8_t KEEP_BONEDATA = 0x20;
    static constexpr std::uint8_t KEEP_ALL = 0x3F;

    // Data flags: the texture-set count, bits no writer here changes, and the
    // normal/binormal/tangent method (0: normals only).
    static constexpr std::uint16_t TEXTURE_SET_MASK = 0x003F;
    static constexpr std::uint16_t UNCHANGED_DATA_FLAGS_MASK = 0x0FC0;
    static constexpr std::uint16_t NBT_METHOD_MASK = 0xF000;
    static constexpr std::uint16_t NBT_METHOD_NONE = 0x0000;

    // The renderer's packed copy of the data; the renderer makes and frees it.
    class RendererData {
    public:
        virtual ~RendererData() = default;
    };

    // NiGeometryData
    //   Empty data: no arrays, count 0, zero bound and flags; a new data id.
    NiGeometryData();

    // NiGeometryData
    //   Takes over the new[] arrays given (any may be null), sets the data flags from the set
    //   count and method, computes the bound from the positions and gives a new data id.
    NiGeometryData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                   NiColorRGBA* pkColor, NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                   std::uint16_t usNBTMethod);

    // ~NiGeometryData
    //   Lets the renderer drop its copy, releases the additional data, then gives back each
    //   array.
    ~NiGeometryData() override;

    // NiObject's operations, each handling its base class's part first (NiObject.h). A load
    // fails (the stream is marked) when an array would not fit the input.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    std::uint32_t GetDataSize() const override;
    NiBlockGroup* GetBlockGroup() const override;

    // SetBlockGroup
    //   The group later loads carve this data's arrays from; the data holds one use of it
    //   while it points at it, so the pointer never outlives the group.
    void SetBlockGroup(NiBlockGroup* pkGroup) override;

    // SetActiveVertexCount
    //   How many leading vertices are in use; nothing here.
    virtual void SetActiveVertexCount(std::uint16_t usActive);

    // GetActiveVertexCount
    //   How many leading vertices are in use: all of them here.
    virtual std::uint16_t GetActiveVertexCount() const;

    // CalculateNormals
    //   Computes the normals from the triangles.
    virtual void CalculateNormals() = 0;

    // Replace
    //   Gives back each held array that differs from the new one, then takes over the new
    //   arrays, count, set count and method; the bound follows the first active positions.
    //   The dirty bits stay as they are.
    void Replace(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                 NiColorRGBA* pkColor, NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                 std::uint16_t usNBTMethod);

    // CreateNormals
    //   Makes the normal array (count × 1 or 3 vectors, by the method) when there is none;
    //   with bClear zeroes it, new or not.
    void CreateNormals(bool bClear);

    // GetTextureSet
    //   The first coordinate of set uiSet; null without coordinates or past the set count.
    NiPoint2* GetTextureSet(std::uint32_t uiSet) const;

    // CompareVertices
    //   -1, 0 or 1 as vertex i's attributes named by uiMask (VERTEX_MASK, NORMAL_MASK,
    //   COLOR_MASK, TEXTURE_MASK) compare with vertex j's, component by component; 0 also for
    //   an index past the count.
    int CompareVertices(std::uint16_t usI, std::uint16_t usJ, std::uint32_t uiMask) const;

    // SortVertices
    //   spOrder: the vertices sorted under CompareVertices with uiMask; spInverse: each
    //   vertex's position in that order. Returns the vertex count (arrays null for 0).
    std::uint16_t SortVertices(std::unique_ptr<std::uint16_t[]>& spOrder,
                               std::unique_ptr<std::uint16_t[]>& spInverse,
                               std::uint32_t uiMask) const;

    // GetVertexCount
    //   The number of vertices.
    std::uint16_t GetVertexCount() const { return m_usVertices; }

    // GetVertices / GetNormals / GetColors / GetTextures
    //   The arrays, or null. The normals hold GetNormalCount vectors: normals, then binormals
    //   and tangents when a method is set; the coordinates hold the sets one after another.
    NiPoint3* GetVertices() const { return m_pkVertex; }
    NiPoint3* GetNormals() const { return m_pkNormal; }
    NiColorRGBA* GetColors() const { return m_pkColor; }
    NiPoint2* GetTextures() const { return m_pkTexture; }

    // GetNormalCount
    //   The vectors of the normal array: the vertex count, three times it with a method.
    std::uint32_t GetNormalCount() const;

    // GetTextureSets / GetNormalBinormalTangentMethod
    //   The parts of the data flags.
    std::uint16_t GetTextureSets() const { return m_usDataFlags & TEXTURE_SET_MASK; }
    std::uint16_t GetNormalBinormalTangentMethod() const { return m_usDataFlags & NBT_METHOD_MASK; }

    // GetDataFlags / SetDataFlags
    //   The data flags, whole.
    std::uint16_t GetDataFlags() const { return m_usDataFlags; }
    void SetDataFlags(std::uint16_t usFlags) { m_usDataFlags = usFlags; }

    // GetBound / SetBound
    //   The model-space bound of the vertices.
    const NiBound& GetBound() const { return m_kBound; }
    void SetBound(const NiBound& kBound) { m_kBound = kBound; }

    // GetDirtyFlags / SetDirtyFlags / MarkAsChanged / ClearRevisionID
    //   The dirty bits (low 12 bits); setting them keeps the consistency type. MarkAsChanged
    //   adds bits, ClearRevisionID clears them all.
    std::uint16_t GetDirtyFlags() const { return m_usDirtyFlags & DIRTY_MASK; }
    void SetDirtyFlags(std::uint16_t usFlags) {
        m_usDirtyFlags = static_cast<std::uint16_t>((m_usDirtyFlags & CONSISTENCY_MASK) |
                                                    (usFlags & DIRTY_MASK));
    }
    void MarkAsChanged(std::uint16_t usFlags) {
        m_usDirtyFlags = static_cast<std::uint16_t>(m_usDirtyFlags | (usFlags & DIRTY_MASK));
    }
    void ClearRevisionID() { SetDirtyFlags(0); }

    // GetConsistency / SetConsistency
    //   The consistency type (high 4 bits of the dirty flags); setting it keeps the dirty bits.
    Consistency GetConsistency() const {
        return static_cast<Consistency>(m_usDirtyFlags & CONSISTENCY_MASK);
    }
    void SetConsistency(Consistency eConsistency) {
        m_usDirtyFlags = static_cast<std::uint16_t>((m_usDirtyFlags & DIRTY_MASK) |
                                                    (eConsistency & CONSISTENCY_MASK));
    }

    // GetDirtyFlagsWord
    //   Dirty bits and consistency type together, as the data keeps them.
    std::uint16_t GetDirtyFlagsWord() const { return m_usDirtyFlags; }

    // GetKeepFlags / SetKeepFlags, GetCompressFlags / SetCompressFlags
    //   Which arrays survive packing, and the compression wishes carried with the data.
    std::uint8_t GetKeepFlags() const { return m_ucKeepFlags; }
    void SetKeepFlags(std::uint8_t ucFlags) { m_ucKeepFlags = ucFlags; }
    std::uint8_t GetCompressFlags() const { return m_ucCompressFlags; }
    void SetCompressFlags(std::uint8_t ucFlags) { m_ucCompressFlags = ucFlags; }

    // GetAdditionalGeometryData / SetAdditionalGeometryData
    //   The extra per-vertex streams, or null.
    NiAdditionalGeometryData* GetAdditionalGeometryData() const;
    void SetAdditionalGeometryData(NiAdditionalGeometryData* pkData);

    // GetRendererData / SetRendererData
    //   The renderer's packed copy (not owned here), or null.
    RendererData* GetRendererData() const { return m_pkRendererData; }
    void SetRendererData(RendererData* pkData) { m_pkRendererData = pkData; }

    // GetID
    //   The number given at construction (16 bits, wrapping).
    std::uint16_t GetID() const { return m_usID; }

protected:
    // Which arrays were carved from the block group (the others are owned new[] arrays).
    static constexpr std::uint8_t CARVED_VERTEX = 0x01;
    static constexpr std::uint8_t CARVED_NORMAL = 0x02;
    static constexpr std::uint8_t CARVED_COLOR = 0x04;
    static constexpr std::uint8_t CARVED_TEXTURE = 0x08;
    static constexpr std::uint8_t CARVED_STRIP_LENGTHS = 0x10;
    static constexpr std::uint8_t CARVED_STRIP_LISTS = 0x20;

    // AllocateArray
    //   An array of uiCount T for a load: carved from the block group when there is one with
    //   room at T's alignment (ucCarvedBit then records it in m_ucCarvedArrays), else a new[]
    //   array; null for 0 or when memory runs out.
    template <class T>
    T* AllocateArray(std::uint32_t uiCount, std::uint8_t ucCarvedBit);

    // FreeArray
    //   Gives back an array: one use of the group when ucCarvedBit says it was carved, else
    //   delete[]; clears the bit. Nothing for null.
    template <class T>
    void FreeArray(T* pArray, std::uint8_t ucCarvedBit);

    // LoadPoints / LoadColors / LoadTexCoords / LoadIndices
    //   Reads uiCount elements into an array from AllocateArray after checking that the input
    //   holds them; null (with the stream marked failed) when it does not.
    NiPoint3* LoadPoints(NiObjectStream& kStream, std::uint32_t uiCount, std::uint8_t ucBit);
    NiColorRGBA* LoadColors(NiObjectStream& kStream, std::uint32_t uiCount, std::uint8_t ucBit);
    NiPoint2* LoadTexCoords(NiObjectStream& kStream, std::uint32_t uiCount, std::uint8_t ucBit);
    std::uint16_t* LoadIndices(NiObjectStream& kStream, std::uint32_t uiCount, std::uint8_t ucBit);

    // ComputeBound
    //   m_kBound from the first uiCount positions (a zero bound without positions).
    void ComputeBound(std::uint32_t uiCount);

    NiBlockGroup* m_pkGroup;
    std::uint16_t m_usVertices;
    std::uint16_t m_usID;
    NiBound m_kBound;
    NiPoint3* m_pkVertex;
    NiPoint3* m_pkNormal;
    NiColorRGBA* m_pkColor;
    NiPoint2* m_pkTexture;
    std::uint16_t m_usDataFlags;
    std::uint16_t m_usDirtyFlags;
    std::uint8_t m_ucKeepFlags;
    std::uint8_t m_ucCompressFlags;
    std::uint8_t m_ucCarvedArrays;
    NiRefPtr<NiAdditionalGeometryData> m_spAdditionalGeomData;
    RendererData* m_pkRendererData;
};

using NiGeometryDataPtr = NiRefPtr<NiGeometryData>;

template <class T>
T* NiGeometryData::AllocateArray(std::uint32_t uiCount, std::uint8_t ucCarvedBit) {
    if (uiCount == 0) {
        return nullptr;
    }
    const std::uint64_t uiBytes = std::uint64_t{uiCount} * sizeof(T);
    if (m_pkGroup && uiBytes <= 0xFFFFFFFFu) {
        // Sizes are kept a multiple of four so that arrays carved after this one stay aligned.
        const std::uint32_t uiPadded = static_cast<std::uint32_t>((uiBytes + 3u) & ~3ull);
        if (uiPadded <= m_pkGroup->GetRemaining()) {
            void* pvSlice = m_pkGroup->Carve(uiPadded);
            if (pvSlice && reinterpret_cast<std::uintptr_t>(pvSlice) % alignof(T) == 0) {
                T* pArray = static_cast<T*>(pvSlice);
                for (std::uint32_t ui = 0; ui < uiCount; ui++) {
                    new (pArray + ui) T();
                }
                m_ucCarvedArrays = static_cast<std::uint8_t>(m_ucCarvedArrays | ucCarvedBit);
                return pArray;
            }
            if (pvSlice) {
                // The data's own use keeps the group alive.
                NiBlockGroup::ReleaseUse(m_pkGroup);
            }
        }
    }
    return new (std::nothrow) T[uiCount]();
}

template <class T>
void NiGeometryData::FreeArray(T* pArray, std::uint8_t ucCarvedBit) {
    if (!pArray) {
        return;
    }
    if (m_ucCarvedArrays & ucCarvedBit) {
        m_ucCarvedArrays = static_cast<std::uint8_t>(m_ucCarvedArrays & ~ucCarvedBit);
        NiBlockGroup::ReleaseUse(m_pkGroup);
    } else {
        delete[] pArray;
    }
}
