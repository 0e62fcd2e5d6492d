#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/object/NiObject.h"

class NiSkinData;
class NiTriBasedGeomData;

// A skinned triangle mesh split into pieces the graphics hardware can blend: each partition
// lists at most a given number of bones, weights every vertex by at most a given number of
// them and holds whole triangles. The renderer draws a hardware-skinned geometry one partition
// at a time; the skin instance holds the partition object, which clones share.
class NiSkinPartition : public NiObject {
    NiDeclareTypeRecord(NiSkinPartition, NiObject);

public:
    // One partition: its bones (mesh bone numbers, ascending, filled up with bone 0), its
    // vertices (local vertex -> mesh vertex) with their weights and, when needed, the index of
    // each weight's bone in the bone list, and its triangles in local vertex indices (a list,
    // or strips one after another).
    class Partition {
    public:
        Partition();
        virtual ~Partition();
        Partition(const Partition&) = delete;
        Partition& operator=(const Partition&) = delete;

        // GetWeightCount
        //   Entries of the weights and bone-index arrays: vertices × bones per vertex.
        std::uint32_t GetWeightCount() const;

        // GetStripLengthSum
        //   The indices the strips hold (0 without strip lengths).
        std::uint32_t GetStripLengthSum() const;

        // GetIndexCount
        //   Entries of the triangle array: the strip-length sum with strips, else 3 per
        //   triangle.
        std::uint32_t GetIndexCount() const;

        std::unique_ptr<std::uint16_t[]> m_pusBones;
        std::unique_ptr<float[]> m_pfWeights;
        std::unique_ptr<std::uint16_t[]> m_pusVertexMap;
        std::unique_ptr<std::uint8_t[]> m_pucBonePalette;
        std::unique_ptr<std::uint16_t[]> m_pusTriList;
        std::unique_ptr<std::uint16_t[]> m_pusStripLengths;
        std::uint16_t m_usVertices;
        std::uint16_t m_usTriangles;
        std::uint16_t m_usBones;
        std::uint16_t m_usStrips;
        std::uint16_t m_usBonesPerVertex;
        // The renderer's buffers of this partition; it makes and frees them.
        NiGeometryData::RendererData* m_pkBuffData;
    };

    // NiSkinPartition
    //   No partitions.
    NiSkinPartition();

    // ~NiSkinPartition
    //   Lets the renderer drop its data of the partitions, then destroys them.
    ~NiSkinPartition() override;

    // CreateObject
    //   A new empty object for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h). A load fails when a count does not fit the input, a
    // triangle names a vertex past the partition's vertices or a bone index a bone past its
    // bone list.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;

    // MakePartitions
    //   Splits the triangles of pkData, skinned by pkSkinData, into partitions of at most
    //   ucBonesPerPartition bones whose vertices carry at most ucBonesPerVertex weights; with
    //   equal limits the bone indices are stored only when bAlwaysBoneIndices is set. False,
    //   with the partitions left as they were, when a triangle cannot be reduced to the bone
    //   limit, a vertex a triangle uses has no weight, or the input does not fit together
    //   (weights or triangles naming vertices past the mesh, freed weights, zero limits).
    bool MakePartitions(const NiTriBasedGeomData* pkData, const NiSkinData* pkSkinData,
                        std::uint8_t ucBonesPerPartition, std::uint8_t ucBonesPerVertex,
                        bool bAlwaysBoneIndices);

    // GetPartitionCount / GetPartitions
    //   The number of partitions and the partitions (null for none).
    std::uint32_t GetPartitionCount() const { return m_uiPartitions; }
    Partition* GetPartitions() const { return m_pkPartitions.get(); }

    // SetPartitions
    //   Takes over uiCount partitions (null for 0), after the renderer has dropped its data of
    //   the partitions held so far.
    void SetPartitions(std::uint32_t uiCount, std::unique_ptr<Partition[]> spPartitions);

    // GetMaxVertexIndex
    //   The highest mesh vertex a vertex map names, or -1 when no map names one.
    std::int32_t GetMaxVertexIndex() const;

    // GetMaxBoneNumber
    //   The highest mesh bone number a bone list names, or -1 when none does.
    std::int32_t GetMaxBoneNumber() const;

protected:
    // LoadPartition
    //   Reads one partition; false when the input does not hold it or it does not fit
    //   together.
    static bool LoadPartition(NiObjectStream& kStream, Partition& kPartition);

    // SavePartition
    //   Writes one partition with every has-field.
    static void SavePartition(NiObjectStream& kStream, const Partition& kPartition);

    // IsPartitionEqual
    //   Whether two partitions hold the same counts and arrays.
    static bool IsPartitionEqual(const Partition& kA, const Partition& kB);

    std::uint32_t m_uiPartitions;
    std::unique_ptr<Partition[]> m_pkPartitions;
};

using NiSkinPartitionPtr = NiRefPtr<NiSkinPartition>;
