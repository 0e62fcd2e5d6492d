#pragma once

// What the skinning tests share: skin data built from (bone, vertex, weight) lists, a skeleton
// of named nodes, skin instances over them, and writers of the skinning classes' own fields as
// files of any version lay them out (after NiObject's fields, which AppendObjectFields writes
// for SingleObjectStream and SceneFile::BeginObject writes for whole files).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/ByteBuilder.h"

// One weight of a bone on a vertex.
struct SkinWeight {
    std::uint32_t m_uiBone;
    std::uint16_t m_usVertex;
    float m_fWeight;
};

// MakeSkinData
//   Skin data of uiBones bones whose weights are kWeights (each bone's in list order), with
//   the given skin transform and skin-to-bone transforms (identity where none is given) and a
//   unit bound per bone.
inline NiRefPtr<NiSkinData> MakeSkinData(std::uint32_t uiBones,
                                         const std::vector<SkinWeight>& kWeights,
                                         const NiTransform& kSkin = NiTransform(),
                                         const std::vector<NiTransform>& kSkinToBone = {}) {
    auto spBones = std::make_unique<NiSkinData::BoneData[]>(uiBones);
    for (std::uint32_t uiBone = 0; uiBone < uiBones; uiBone++) {
        NiSkinData::BoneData& kBone = spBones[uiBone];
        if (uiBone < kSkinToBone.size()) {
            kBone.m_kSkinToBone = kSkinToBone[uiBone];
        }
        kBone.m_kBound = NiBound(NiPoint3::ZERO, 1.0f);
        std::vector<NiSkinData::BoneVertData> kPairs;
        for (const SkinWeight& kWeight : kWeights) {
            if (kWeight.m_uiBone == uiBone) {
                kPairs.push_back({kWeight.m_usVertex, kWeight.m_fWeight});
            }
        }
        kBone.m_usVerts = static_cast<std::uint16_t>(kPairs.size());
        if (!kPairs.empty()) {
            kBone.m_pkBoneVertData = std::make_unique<NiSkinData::BoneVertData[]>(kPairs.size());
            for (std::size_t ui = 0; ui < kPairs.size(); ui++) {
                kBone.m_pkBoneVertData[ui] = kPairs[ui];
            }
        }
    }
    return new NiSkinData(uiBones, std::move(spBones), kSkin);
}

// A root node with one child node per bone, named as given.
struct Skeleton {
    NiRefPtr<NiNode> m_spRoot;
    std::vector<NiNode*> m_kBones;
};

// MakeSkeleton
//   The root "root" and its bone children; world data up to date.
inline Skeleton MakeSkeleton(const std::vector<std::string>& kNames) {
    Skeleton kSkeleton;
    kSkeleton.m_spRoot = new NiNode;
    kSkeleton.m_spRoot->SetName("root");
    for (const std::string& kName : kNames) {
        NiRefPtr<NiNode> spBone = new NiNode;
        spBone->SetName(kName.c_str());
        kSkeleton.m_spRoot->AttachChild(spBone);
        kSkeleton.m_kBones.push_back(spBone);
    }
    kSkeleton.m_spRoot->Update(0.0f, false);
    return kSkeleton;
}

// MakeSkinInstance
//   An instance of pkData over the root and bones given.
inline NiRefPtr<NiSkinInstance> MakeSkinInstance(NiSkinData* pkData, NiAVObject* pkRoot,
                                                 const std::vector<NiAVObject*>& kBones) {
    std::unique_ptr<NiAVObject*[]> spBones;
    if (!kBones.empty()) {
        spBones = std::make_unique<NiAVObject*[]>(kBones.size());
        for (std::size_t ui = 0; ui < kBones.size(); ui++) {
            spBones[ui] = kBones[ui];
        }
    }
    return new NiSkinInstance(pkData, pkRoot, std::move(spBones));
}

// BonesOf
//   A skeleton's bones as scene objects.
inline std::vector<NiAVObject*> BonesOf(const Skeleton& kSkeleton) {
    return std::vector<NiAVObject*>(kSkeleton.m_kBones.begin(), kSkeleton.m_kBones.end());
}

// AppendObjectFields
//   NiObject's fields in the layout of uiVersion: the block-group id where files carry one.
inline void AppendObjectFields(ByteBuilder& kBytes, std::uint32_t uiVersion) {
    if (uiVersion >= NiStreamVersion(5, 0, 0, 6) && uiVersion < NiStreamVersion(10, 1, 0, 114)) {
        kBytes.U32(0);
    }
}

// AppendTransform
//   Rotation row by row, translation, scale.
inline void AppendTransform(ByteBuilder& kBytes, const NiTransform& kTransform) {
    for (float fEntry : kTransform.m_kRotate.m_afEntry) {
        kBytes.Float(fEntry);
    }
    kBytes.Float(kTransform.m_kTranslate.x)
        .Float(kTransform.m_kTranslate.y)
        .Float(kTransform.m_kTranslate.z)
        .Float(kTransform.m_fScale);
}

// A bone record as a file holds it; the count is the weights' number unless given.
struct BoneFields {
    NiTransform m_kSkinToBone;
    NiBound m_kBound = NiBound(NiPoint3::ZERO, 1.0f);
    std::vector<NiSkinData::BoneVertData> m_kWeights;
    int m_iCount = -1;
};

// NiSkinData's fields as a file holds them.
struct SkinDataFields {
    NiTransform m_kSkin;
    std::uint32_t m_uiPartitionLink = NiObjectStream::NULL_LINK_ID;
    bool m_bHasWeights = true;
    std::vector<BoneFields> m_kBones;
    // The bone count written, the records' number unless given.
    std::int64_t m_iBoneCount = -1;
};

// AppendSkinData
//   NiSkinData's own fields in the layout of uiVersion.
inline void AppendSkinData(ByteBuilder& kBytes, std::uint32_t uiVersion,
                           const SkinDataFields& kFields) {
    AppendTransform(kBytes, kFields.m_kSkin);
    kBytes.U32(kFields.m_iBoneCount >= 0 ? static_cast<std::uint32_t>(kFields.m_iBoneCount)
                                         : static_cast<std::uint32_t>(kFields.m_kBones.size()));
    if (uiVersion >= NiStreamVersion(4, 0, 0, 1) && uiVersion < NiStreamVersion(10, 1, 0, 101)) {
        kBytes.U32(kFields.m_uiPartitionLink);
    }
    if (uiVersion >= NiStreamVersion(4, 1, 0, 13)) {
        kBytes.U8(kFields.m_bHasWeights ? 1 : 0);
    }
    for (const BoneFields& kBone : kFields.m_kBones) {
        AppendTransform(kBytes, kBone.m_kSkinToBone);
        kBytes.Float(kBone.m_kBound.m_kCenter.x)
            .Float(kBone.m_kBound.m_kCenter.y)
            .Float(kBone.m_kBound.m_kCenter.z)
            .Float(kBone.m_kBound.m_fRadius);
        kBytes.U16(kBone.m_iCount >= 0 ? static_cast<std::uint16_t>(kBone.m_iCount)
                                       : static_cast<std::uint16_t>(kBone.m_kWeights.size()));
        const bool bWeights = kFields.m_bHasWeights || uiVersion < NiStreamVersion(4, 1, 0, 13);
        for (const NiSkinData::BoneVertData& kWeight : kBone.m_kWeights) {
            if (bWeights) {
                kBytes.U16(kWeight.m_usVert).Float(kWeight.m_fWeight);
            }
        }
    }
    if (uiVersion == NiStreamVersion(4, 1, 0, 9)) {
        kBytes.U8(0xAB);
    }
}

// AppendSkinInstance
//   NiSkinInstance's own fields in the layout of uiVersion.
inline void AppendSkinInstance(ByteBuilder& kBytes, std::uint32_t uiVersion, std::uint32_t uiData,
                               std::uint32_t uiPartition, std::uint32_t uiRoot,
                               const std::vector<std::uint32_t>& kBones) {
    kBytes.U32(uiData);
    if (uiVersion >= NiStreamVersion(10, 1, 0, 101)) {
        kBytes.U32(uiPartition);
    }
    kBytes.U32(uiRoot);
    kBytes.U32(static_cast<std::uint32_t>(kBones.size()));
    for (std::uint32_t uiBone : kBones) {
        kBytes.U32(uiBone);
    }
}

// One partition record as a file holds it; empty arrays are written as absent where the
// version allows (older versions always write them).
struct PartitionFields {
    std::uint16_t m_usVertices = 0;
    std::uint16_t m_usTriangles = 0;
    std::uint16_t m_usBonesPerVertex = 0;
    std::vector<std::uint16_t> m_kBones;
    std::vector<std::uint16_t> m_kVertexMap;
    std::vector<float> m_kWeights;
    std::vector<std::uint16_t> m_kStripLengths;
    std::vector<std::uint16_t> m_kFaces;
    std::vector<std::uint8_t> m_kBoneIndices;
};

// AppendSkinPartition
//   NiSkinPartition's own fields in the layout of uiVersion.
inline void AppendSkinPartition(ByteBuilder& kBytes, std::uint32_t uiVersion,
                                const std::vector<PartitionFields>& kPartitions) {
    const bool bHasFields = uiVersion >= NiStreamVersion(10, 0, 1, 18);
    kBytes.U32(static_cast<std::uint32_t>(kPartitions.size()));
    for (const PartitionFields& kPart : kPartitions) {
        kBytes.U16(kPart.m_usVertices)
            .U16(kPart.m_usTriangles)
            .U16(static_cast<std::uint16_t>(kPart.m_kBones.size()))
            .U16(static_cast<std::uint16_t>(kPart.m_kStripLengths.size()))
            .U16(kPart.m_usBonesPerVertex);
        for (std::uint16_t usBone : kPart.m_kBones) {
            kBytes.U16(usBone);
        }
        if (bHasFields) {
            kBytes.U8(kPart.m_kVertexMap.empty() ? 0 : 1);
        }
        for (std::uint16_t usVertex : kPart.m_kVertexMap) {
            kBytes.U16(usVertex);
        }
        if (bHasFields) {
            kBytes.U8(kPart.m_kWeights.empty() ? 0 : 1);
        }
        for (float fWeight : kPart.m_kWeights) {
            kBytes.Float(fWeight);
        }
        for (std::uint16_t usLength : kPart.m_kStripLengths) {
            kBytes.U16(usLength);
        }
        if (bHasFields) {
            kBytes.U8(kPart.m_kFaces.empty() ? 0 : 1);
        }
        for (std::uint16_t usIndex : kPart.m_kFaces) {
            kBytes.U16(usIndex);
        }
        kBytes.U8(kPart.m_kBoneIndices.empty() ? 0 : 1);
        for (std::uint8_t ucIndex : kPart.m_kBoneIndices) {
            kBytes.U8(ucIndex);
        }
    }
}

// OnePartition
//   A partition of one triangle over three vertices and two bones, two weights a vertex,
//   with bone indices.
inline PartitionFields OnePartition() {
    PartitionFields kPart;
    kPart.m_usVertices = 3;
    kPart.m_usTriangles = 1;
    kPart.m_usBonesPerVertex = 2;
    kPart.m_kBones = {0, 1};
    kPart.m_kVertexMap = {4, 5, 6};
    kPart.m_kWeights = {1.0f, 0.0f, 0.75f, 0.25f, 0.5f, 0.5f};
    kPart.m_kFaces = {0, 1, 2};
    kPart.m_kBoneIndices = {0, 1, 1, 0, 0, 1};
    return kPart;
}
