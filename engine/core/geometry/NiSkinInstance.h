#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinDeformOrder.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiObject.h"

class NiAVObject;
class NiGeometryData;

// Binds one skinned geometry to the scene objects that move it: the shared skin data, the root
// parent whose space the skin transform starts from, one scene object per bone record and, for
// hardware skinning, the skin partition. The root parent and the bones are not held by
// reference: they live in the scene graph beside the geometry. Software skinning (Deform) and
// the skinned bound read the bones' world transforms.
class NiSkinInstance : public NiObject {
    NiDeclareTypeRecord(NiSkinInstance, NiObject);

public:
    // NiSkinInstance
    //   Without data, root parent or bones; frame stamp -1.
    NiSkinInstance();

    // NiSkinInstance
    //   Holds pkSkinData and takes over the bones array, one entry per bone record of the
    //   skin data (null without bones).
    NiSkinInstance(NiSkinData* pkSkinData, NiAVObject* pkRootParent,
                   std::unique_ptr<NiAVObject*[]> spBones);

    // ~NiSkinInstance
    //   Deletes the bones array, lets the renderer drop its data of this instance, then
    //   releases the partition and the skin data.
    ~NiSkinInstance() override;

    // CreateObject
    //   A new empty instance for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h). A load
    // fails when the bone links do not match the skin data's bone records, the partition
    // names a bone past them, or the root parent or a bone is not kept by the load (neither
    // it nor an ancestor is a top-level object), since the instance does not hold them.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetSkinnedBound
    //   The bound of the skinned vertices in the skin's model space, from the bones' current
    //   world transforms. Empty (centre (0, 0, 0), radius 0) without skin data, root parent or
    //   bones; missing bones are left out.
    void GetSkinnedBound(NiBound& kBound) const;

    // Deform
    //   Software skinning of uiVertices vertices into the destinations, which lie uiStride
    //   bytes apart (12: packed arrays): positions always; normals when pkSrcNBT and
    //   pkDstNormals are given, binormals and tangents when both their destinations are given
    //   too. pkSrcNBT holds uiVertices normals, then as many binormals and tangents. Vertices
    //   no bone moves end at (0, 0, 0). False, with nothing written, without skin data, root
    //   parent, every bone or a usable stride (a multiple of 4, at least 12); false after
    //   skinning when a weight names a vertex past uiVertices (that weight is skipped).
    bool Deform(const NiPoint3* pkSrcVerts, const NiPoint3* pkSrcNBT, std::uint32_t uiVertices,
                NiPoint3* pkDstVerts, NiPoint3* pkDstNormals, NiPoint3* pkDstBinormals,
                NiPoint3* pkDstTangents, std::uint32_t uiStride) const;

    // IsValidForModelData
    //   Whether the skin fits a mesh of kData's vertices: every weight of the skin data and
    //   every vertex map entry of the partition names one of them.
    bool IsValidForModelData(const NiGeometryData& kData) const;

    // GetSkinData / GetSkinPartition / SetSkinPartition
    //   The shared skin data and the hardware partition (null when there is none).
    NiSkinData* GetSkinData() const { return m_spSkinData; }
    NiSkinPartition* GetSkinPartition() const { return m_spSkinPartition; }
    void SetSkinPartition(NiSkinPartition* pkPartition) { m_spSkinPartition = pkPartition; }

    // GetRootParent / GetBones / GetBoneCount
    //   The root parent, the bones (one per bone record) and their number, the skin data's
    //   bone count (0 without skin data).
    NiAVObject* GetRootParent() const { return m_pkRootParent; }
    NiAVObject* const* GetBones() const { return m_ppkBones.get(); }
    std::uint32_t GetBoneCount() const { return m_spSkinData ? m_spSkinData->GetBoneCount() : 0; }

    // GetFrameID / SetFrameID
    //   The renderer's frame stamp of its skinning data (-1 at construction).
    std::int32_t GetFrameID() const { return m_iFrameID; }
    void SetFrameID(std::int32_t iFrameID) { m_iFrameID = iFrameID; }

    // GetBoneMatrixFrameID / SetBoneMatrixFrameID
    //   The frame the renderer last computed the bone matrices in (-1 at construction). It is
    //   kept apart from the frame stamp, which packing writes too: a skin packed in a frame
    //   (its first draw) still has its matrices computed in that frame.
    std::int32_t GetBoneMatrixFrameID() const { return m_iBoneMatrixFrameID; }
    void SetBoneMatrixFrameID(std::int32_t iFrameID) { m_iBoneMatrixFrameID = iFrameID; }

    // The renderer's skinning data: the bone-matrix buffer with its size and the root matrix
    // buffer with its form. Only the renderer fills and frees the buffers; its purge leaves
    // size 0 and form 4.
    std::uint32_t GetBoneMatrixAllocatedSize() const { return m_uiBoneMatrixAllocatedSize; }
    void* GetBoneMatrices() const { return m_pvBoneMatrices; }
    void SetBoneMatrices(void* pvMatrices, std::uint32_t uiAllocatedSize) {
        m_pvBoneMatrices = pvMatrices;
        m_uiBoneMatrixAllocatedSize = uiAllocatedSize;
    }
    std::uint32_t GetBoneMatrixForm() const { return m_uiBoneMatrixForm; }
    void* GetRootMatrix() const { return m_pvRootMatrix; }
    void SetRootMatrix(void* pvMatrix, std::uint32_t uiForm) {
        m_pvRootMatrix = pvMatrix;
        m_uiBoneMatrixForm = uiForm;
    }

protected:
    // HasAllBones
    //   Whether the bones array holds a scene object for every bone record.
    bool HasAllBones() const;

    // GetWorldToSkin
    //   The transform from world space to the skin's model space: the skin data's transform
    //   after the inverse of the root parent's world transform.
    NiTransform GetWorldToSkin() const;

    NiRefPtr<NiSkinData> m_spSkinData;
    NiRefPtr<NiSkinPartition> m_spSkinPartition;
    NiAVObject* m_pkRootParent;
    std::unique_ptr<NiAVObject*[]> m_ppkBones;
    // The entries of the bones array, so that no access runs past it.
    std::uint32_t m_uiBoneArraySize;
    std::int32_t m_iFrameID;
    std::int32_t m_iBoneMatrixFrameID = -1;
    std::uint32_t m_uiBoneMatrixAllocatedSize;
    void* m_pvBoneMatrices;
    std::uint32_t m_uiBoneMatrixForm;
    void* m_pvRootMatrix;
    // Deform's weights sorted vertex by vertex, kept between calls; rebuilt when the skin
    // data's weight lists change.
    mutable NiSkinDeformOrder m_kDeformOrder;
};

using NiSkinInstancePtr = NiRefPtr<NiSkinInstance>;
