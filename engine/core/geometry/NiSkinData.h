#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiObject.h"

class NiSkinPartition;

// What the art tool baked for a skinned mesh: the transform from the root parent's space to
// the skin's model space and, per bone, the transform from skin space to the bone's space, the
// bone's bound and the (vertex, weight) pairs the bone moves. Shared by every skin instance
// (and every clone) that skins the same mesh; bone records stand in the order of the skin
// instance's bones.
class NiSkinData : public NiObject {
    NiDeclareTypeRecord(NiSkinData, NiObject);

public:
    // One vertex a bone moves, and how much.
    struct BoneVertData {
        std::uint16_t m_usVert = 0;
        float m_fWeight = 0.0f;
    };

    // One bone's record. The weights may be gone (FreeWeights) while the count stays.
    struct BoneData {
        NiTransform m_kSkinToBone;
        NiBound m_kBound;
        std::unique_ptr<BoneVertData[]> m_pkBoneVertData;
        std::uint16_t m_usVerts = 0;
    };

    // NiSkinData
    //   No bones, identity skin transform.
    NiSkinData();

    // NiSkinData
    //   Takes over uiBones records (null for 0) and the root-parent-to-skin transform.
    NiSkinData(std::uint32_t uiBones, std::unique_ptr<BoneData[]> spBoneData,
               const NiTransform& kRootParentToSkin);

    // ~NiSkinData
    //   Frees the weights and the records, then releases an old file's partition.
    ~NiSkinData() override;

    // CreateObject
    //   New empty data for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h). A load
    // fails when the bones or weights would not fit the input.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;

    // FreeWeights
    //   Deletes every bone's weights (the counts stay): the partitions carry their own weights
    //   once the renderer has packed them.
    void FreeWeights();

    // GetRootParentToSkin / SetRootParentToSkin
    //   The transform from the root parent's space to the skin's model space.
    const NiTransform& GetRootParentToSkin() const { return m_kRootParentToSkin; }
    void SetRootParentToSkin(const NiTransform& kTransform) { m_kRootParentToSkin = kTransform; }

    // GetBoneCount / GetBoneData
    //   The number of bone records and the records (null without bones).
    std::uint32_t GetBoneCount() const { return m_uiBones; }
    BoneData* GetBoneData() const { return m_spBoneData.get(); }

    // GetSkinPartition / SetSkinPartition
    //   The partition an old file stored with the data; it moves to the skin instance once
    //   the load has linked everything.
    NiSkinPartition* GetSkinPartition() const;
    void SetSkinPartition(NiSkinPartition* pkPartition);

    // GetMaxVertexIndex
    //   The highest vertex any bone's weights name, or -1 when no weights are held; a mesh of
    //   more vertices than that fits the data.
    std::int32_t GetMaxVertexIndex() const;

protected:
    NiRefPtr<NiSkinPartition> m_spSkinPartition;
    NiTransform m_kRootParentToSkin;
    std::uint32_t m_uiBones;
    std::unique_ptr<BoneData[]> m_spBoneData;
};

using NiSkinDataPtr = NiRefPtr<NiSkinData>;
