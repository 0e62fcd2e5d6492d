#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/object/NiPtrArray.h"

// The data of an older screen-space shape that scene files may still hold: triangle-list data
// that also carries a list of 2D screen elements. Nothing draws it; it is loaded, compared,
// cloned (shared, like all model data) and saved. Its element records come from one
// process-wide pool that the core library makes at start-up and frees at shutdown.
class NiScreenGeometryData : public NiTriShapeData {
    NiDeclareTypeRecord(NiScreenGeometryData, NiTriShapeData);

public:
    // One stored screen element: a vertex count, a texture-set count and its arrays (positions
    // and colours one per vertex, coordinates one per vertex and set), each owned or null.
    class ScreenElement {
    public:
        ScreenElement() = default;
        virtual ~ScreenElement() = default;
        ScreenElement(const ScreenElement&) = delete;
        ScreenElement& operator=(const ScreenElement&) = delete;

        // Set
        //   Frees the held arrays and takes the given counts and arrays.
        void Set(std::uint16_t usVertices, std::uint16_t usTextureSets,
                 std::unique_ptr<NiPoint2[]> spPositions, std::unique_ptr<NiColorRGBA[]> spColors,
                 std::unique_ptr<NiPoint2[]> spTextures);

        // Clear
        //   Frees the arrays; counts 0.
        void Clear() { Set(0, 0, nullptr, nullptr, nullptr); }

        std::uint16_t GetVertexCount() const { return m_usVertices; }
        std::uint16_t GetTextureSetCount() const { return m_usTextureSets; }
        const NiPoint2* GetPositions() const { return m_spPositions.get(); }
        const NiColorRGBA* GetColors() const { return m_spColors.get(); }
        const NiPoint2* GetTextures() const { return m_spTextures.get(); }

        // IsEqual
        //   Equal counts and equal arrays (present in both or in neither, exact values).
        bool IsEqual(const ScreenElement& kOther) const;

    private:
        std::uint16_t m_usVertices = 0;
        std::uint16_t m_usTextureSets = 0;
        std::unique_ptr<NiPoint2[]> m_spPositions;
        std::unique_ptr<NiColorRGBA[]> m_spColors;
        std::unique_ptr<NiPoint2[]> m_spTextures;
    };

    // The process-wide pool of element records: records are allocated in blocks (8, then
    // twice as many each time the pool runs dry) and handed out from a free array.
    class ElementPool {
    public:
        // Create / Destroy
        //   Makes the one pool (the core library's start-up), and frees it with every block and
        //   record, whatever is still taken (its shutdown).
        static void Create();
        static void Destroy();

        // Get
        //   The pool, or null outside the core library's lifetime.
        static ElementPool* Get() { return ms_spPool.get(); }

        // GetGeneration
        //   A number that changes with every Create, so that data can tell whether its records
        //   came from the pool that exists now.
        static std::uint32_t GetGeneration() { return ms_uiGeneration; }

        // Take
        //   A free record (a new block first when none is free); null when memory runs out.
        ScreenElement* Take();

        // GiveBack
        //   Puts pkElement back on the free array unless it is there already.
        void GiveBack(ScreenElement* pkElement);

        // GetFreeCount / GetGrowBy / GetBlockCount / GetBlockSize
        //   The free records, the size of the next block, the blocks allocated and the size of
        //   block uiIndex in allocation order (0 past the end).
        std::uint32_t GetFreeCount() const { return m_uiFreeCount; }
        std::uint32_t GetGrowBy() const { return m_uiGrowBy; }
        std::uint32_t GetBlockCount() const;
        std::uint32_t GetBlockSize(std::uint32_t uiIndex) const;

        ~ElementPool();

    private:
        struct Block {
            std::unique_ptr<ScreenElement[]> m_spRecords;
            std::uint32_t m_uiSize = 0;
            std::unique_ptr<Block> m_spNext;
        };

        ElementPool() = default;
        bool AddFree(ScreenElement* pkElement);
        bool Grow();

        std::unique_ptr<ScreenElement*[]> m_ppkFree;
        std::uint32_t m_uiFreeCount = 0;
        std::uint32_t m_uiFreeCapacity = 0;
        std::uint32_t m_uiGrowBy = 8;
        std::unique_ptr<Block> m_spBlocks;

        inline static std::unique_ptr<ElementPool> ms_spPool;
        inline static std::uint32_t ms_uiGeneration = 0;
    };

    // NiScreenGeometryData
    //   Empty data: not pixel accurate, no elements (room for 4, growing by 4).
    NiScreenGeometryData();

    // ~NiScreenGeometryData
    //   Empties every slot and gives its record back to the pool.
    ~NiScreenGeometryData() override;

    // CreateObject
    //   New empty data for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h). Files
    // before 10.0.1.15 carry the triangle list in fields of their own; saving writes the
    // current layout. A load fails when an element does not fit the input or no record can
    // be had from the pool.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetPixelAccurate / SetPixelAccurate
    //   Whether the shape was meant to be drawn pixel for pixel.
    bool GetPixelAccurate() const { return m_bPixelAccurate; }
    void SetPixelAccurate(bool bPixelAccurate) { m_bPixelAccurate = bPixelAccurate; }

    // GetElementSlots / GetElementCount / GetElement
    //   The stored slots, the non-empty ones among them, and the element of slot uiIndex (null
    //   for an empty slot or past the slots).
    std::uint32_t GetElementSlots() const { return m_kElements.GetSize(); }
    std::uint32_t GetElementCount() const { return m_kElements.GetEffectiveSize(); }
    const ScreenElement* GetElement(std::uint32_t uiIndex) const {
        return m_kElements.GetAt(uiIndex);
    }

private:
    // LoadOldTriangles
    //   The vertex count and triangle list of files before 10.0.1.15; false when they do not
    //   fit the vertices or the input.
    bool LoadOldTriangles(NiObjectStream& kStream);

    // LoadElement
    //   One stored element into slot uiIndex; false when it does not fit the input or the pool
    //   has no record.
    bool LoadElement(NiObjectStream& kStream, std::uint32_t uiIndex);

    // ReleaseElements
    //   Empties every slot, giving the records back to the pool they came from.
    void ReleaseElements();

    bool m_bPixelAccurate;
    NiPtrArray<ScreenElement*> m_kElements;
    std::uint32_t m_uiPoolGeneration;
};

using NiScreenGeometryDataPtr = NiRefPtr<NiScreenGeometryData>;
