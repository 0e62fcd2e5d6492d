#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/geometry/tests/SkinTestSupport.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/tests/SceneTestClasses.h"

namespace {

class NiSkinInstanceTest : public GeometryTest {};

void ExpectPoint(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance = 1e-5f) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// The rotation that turns x into y (rows (0, -1, 0), (1, 0, 0), (0, 0, 1)).
const NiMatrix3 QUARTER_TURN(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);

// The bound of the bones' bounds in world space, carried into skin space.
TEST_F(NiSkinInstanceTest, SkinnedBoundMergesTheBonesInSkinSpace) {
    Skeleton kSkeleton = MakeSkeleton({"b0", "b1"});
    kSkeleton.m_spRoot->SetTranslate(10.0f, 0.0f, 0.0f);
    kSkeleton.m_kBones[0]->SetTranslate(1.0f, 0.0f, 0.0f);
    kSkeleton.m_kBones[1]->SetTranslate(3.0f, 0.0f, 0.0f);
    kSkeleton.m_kBones[1]->SetScale(2.0f);
    kSkeleton.m_spRoot->Update(0.0f, false);

    NiTransform kSkin;
    kSkin.m_kTranslate = NiPoint3(0.0f, 1.0f, 0.0f);
    kSkin.m_fScale = 2.0f;
    NiRefPtr<NiSkinData> spData = MakeSkinData(2, {}, kSkin);
    spData->GetBoneData()[1].m_kBound = NiBound(NiPoint3(1.0f, 0.0f, 0.0f), 1.0f);
    NiRefPtr<NiSkinInstance> spSkin =
        MakeSkinInstance(spData, kSkeleton.m_spRoot, BonesOf(kSkeleton));

    // World: (11, r 1) and (15, r 2) merge to (13.5, r 3.5); skin space: root's inverse, then
    // the skin transform.
    NiBound kBound;
    spSkin->GetSkinnedBound(kBound);
    ExpectPoint(kBound.GetCenter(), NiPoint3(7.0f, 1.0f, 0.0f));
    EXPECT_NEAR(kBound.GetRadius(), 7.0f, 1e-5f);
}

// Without bones (or root parent, or skin data) the bound is empty, not some bone's.
TEST_F(NiSkinInstanceTest, SkinnedBoundWithoutBonesIsEmpty) {
    Skeleton kSkeleton = MakeSkeleton({"b0"});
    kSkeleton.m_spRoot->SetTranslate(5.0f, 5.0f, 5.0f);
    kSkeleton.m_spRoot->Update(0.0f, false);
    NiRefPtr<NiSkinData> spEmpty = MakeSkinData(0, {});
    NiRefPtr<NiSkinData> spOne = MakeSkinData(1, {});
    const NiRefPtr<NiSkinInstance> aspSkins[] = {
        MakeSkinInstance(spEmpty, kSkeleton.m_spRoot, {}),
        MakeSkinInstance(spOne, nullptr, BonesOf(kSkeleton)),
        MakeSkinInstance(spOne, kSkeleton.m_spRoot, {nullptr}),
        new NiSkinInstance,
    };
    for (const NiRefPtr<NiSkinInstance>& spSkin : aspSkins) {
        NiBound kBound(NiPoint3(1.0f, 2.0f, 3.0f), 4.0f);
        spSkin->GetSkinnedBound(kBound);
        EXPECT_EQ(kBound, NiBound());
    }
}

// Three vertices: one shared half and half by two bones, one moved by the second bone alone,
// one moved by none.
struct DeformFixture {
    Skeleton m_kSkeleton = MakeSkeleton({"b0", "b1"});
    NiRefPtr<NiSkinInstance> m_spSkin;
    std::vector<NiPoint3> m_kVerts = {{1, 2, 3}, {0, 0, 1}, {4, 4, 4}};
    // Normals, binormals, tangents.
    std::vector<NiPoint3> m_kNBT = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0},
                                    {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}};

    DeformFixture() {
        m_kSkeleton.m_kBones[1]->SetRotate(QUARTER_TURN);
        m_kSkeleton.m_kBones[1]->SetScale(2.0f);
        m_kSkeleton.m_kBones[1]->SetTranslate(0.0f, 5.0f, 0.0f);
        m_kSkeleton.m_spRoot->Update(0.0f, false);
        NiTransform kShift;
        kShift.m_kTranslate = NiPoint3(1.0f, 0.0f, 0.0f);
        NiRefPtr<NiSkinData> spData = MakeSkinData(2, {{0, 0, 0.5f}, {1, 0, 0.5f}, {1, 1, 1.0f}},
                                                   NiTransform(), {kShift, NiTransform()});
        m_spSkin = MakeSkinInstance(spData, m_kSkeleton.m_spRoot, BonesOf(m_kSkeleton));
    }
};

// Where the deformed arrays go: separate packed arrays, or one interleaved vertex buffer.
struct Layout {
    const char* m_pcName;
    std::uint32_t m_uiStride;
};

// Positions through the scaled rotation and translation; vectors through the rotation alone,
// then unitized. Packed and interleaved destinations give the same answer.
TEST_F(NiSkinInstanceTest, DeformGivesTheHandComputedSkin) {
    const Layout akLayouts[] = {{"packed", 12}, {"interleaved", 52}};
    DeformFixture kFixture;
    const float fRoot = std::sqrt(0.5f);
    const NiPoint3 akPositions[] = {{-1.0f, 4.5f, 4.5f}, {0.0f, 5.0f, 2.0f}, {0, 0, 0}};
    const NiPoint3 akNormals[] = {{fRoot, fRoot, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0, 0, 0}};
    const NiPoint3 akBinormals[] = {{-fRoot, fRoot, 0.0f}, {0.0f, 1.0f, 0.0f}, {0, 0, 0}};
    const NiPoint3 akTangents[] = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, {0, 0, 0}};

    for (const Layout& kLayout : akLayouts) {
        SCOPED_TRACE(kLayout.m_pcName);
        const std::uint32_t uiFloats = kLayout.m_uiStride / 4;
        // Four arrays' worth of room, each array starting where the layout puts it; every
        // float starts as a sentinel that nothing but Deform changes.
        std::vector<float> kBuffer(4 * 3 * uiFloats + 8, 99.0f);
        const bool bPacked = kLayout.m_uiStride == 12;
        auto ArrayAt = [&](std::uint32_t uiArray) {
            const std::size_t uiStart = bPacked ? 9u * uiArray : 3u * uiArray;
            return reinterpret_cast<NiPoint3*>(kBuffer.data() + uiStart);
        };
        ASSERT_TRUE(kFixture.m_spSkin->Deform(kFixture.m_kVerts.data(), kFixture.m_kNBT.data(), 3,
                                              ArrayAt(0), ArrayAt(1), ArrayAt(2), ArrayAt(3),
                                              kLayout.m_uiStride));
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            SCOPED_TRACE(ui);
            auto At = [&](std::uint32_t uiArray) {
                return *reinterpret_cast<NiPoint3*>(reinterpret_cast<std::byte*>(ArrayAt(uiArray)) +
                                                    ui * kLayout.m_uiStride);
            };
            ExpectPoint(At(0), akPositions[ui]);
            // The engine's fast unitize is accurate to about 1 %.
            ExpectPoint(At(1), akNormals[ui], 2e-2f);
            ExpectPoint(At(2), akBinormals[ui], 2e-2f);
            ExpectPoint(At(3), akTangents[ui], 2e-2f);
        }
        // The float after the last vertex's tangent is not touched.
        EXPECT_EQ(kBuffer[bPacked ? 36 : 2 * uiFloats + 12], 99.0f);
    }
}

// Only what is asked for is written: no normal source or destination, no binormals without
// both their destinations.
TEST_F(NiSkinInstanceTest, DeformWritesOnlyTheArraysAskedFor) {
    DeformFixture kFixture;
    struct Case {
        bool m_bSource;
        bool m_bNormals;
        bool m_bBinormals;
        bool m_bTangents;
        bool m_bExpectNormals;
        bool m_bExpectBinormals;
    };
    const Case akCases[] = {
        {false, true, true, true, false, false}, {true, false, true, true, false, false},
        {true, true, false, true, true, false},  {true, true, true, false, true, false},
        {true, true, true, true, true, true},
    };
    const NiPoint3 kSentinel(7.0f, 7.0f, 7.0f);
    for (const Case& kCase : akCases) {
        std::vector<NiPoint3> kPos(3, kSentinel), kNorm(3, kSentinel), kBin(3, kSentinel),
            kTan(3, kSentinel);
        ASSERT_TRUE(kFixture.m_spSkin->Deform(
            kFixture.m_kVerts.data(), kCase.m_bSource ? kFixture.m_kNBT.data() : nullptr, 3,
            kPos.data(), kCase.m_bNormals ? kNorm.data() : nullptr,
            kCase.m_bBinormals ? kBin.data() : nullptr, kCase.m_bTangents ? kTan.data() : nullptr,
            12));
        ExpectPoint(kPos[1], NiPoint3(0.0f, 5.0f, 2.0f));
        EXPECT_EQ(kNorm[2] == kSentinel, !kCase.m_bExpectNormals);
        EXPECT_EQ(kBin[2] == kSentinel, !kCase.m_bExpectBinormals);
        EXPECT_EQ(kTan[2] == kSentinel, !kCase.m_bExpectBinormals);
    }
}

// The skin-space transform is the skin transform after the inverse of the root's world
// transform: with a moved and scaled root the bone's place in the root's frame is what counts.
TEST_F(NiSkinInstanceTest, DeformCarriesTheRootParentIntoSkinSpace) {
    Skeleton kSkeleton = MakeSkeleton({"b0"});
    kSkeleton.m_spRoot->SetTranslate(0.0f, 0.0f, 10.0f);
    kSkeleton.m_spRoot->SetScale(2.0f);
    kSkeleton.m_kBones[0]->SetTranslate(0.0f, 1.0f, 0.0f);
    kSkeleton.m_spRoot->Update(0.0f, false);
    NiTransform kSkin;
    kSkin.m_kTranslate = NiPoint3(1.0f, 0.0f, 0.0f);
    kSkin.m_fScale = 3.0f;
    NiRefPtr<NiSkinInstance> spSkin = MakeSkinInstance(MakeSkinData(1, {{0, 0, 1.0f}}, kSkin),
                                                       kSkeleton.m_spRoot, BonesOf(kSkeleton));
    const NiPoint3 kVertex(1.0f, 1.0f, 1.0f);
    NiPoint3 kResult;
    ASSERT_TRUE(spSkin->Deform(&kVertex, nullptr, 1, &kResult, nullptr, nullptr, nullptr, 12));
    // 3 × ((1, 1, 1) + (0, 1, 0)) + (1, 0, 0).
    ExpectPoint(kResult, NiPoint3(4.0f, 6.0f, 3.0f));
}

// A skin that cannot be deformed writes nothing; a weight past the vertices is skipped and
// reported, the rest is skinned.
TEST_F(NiSkinInstanceTest, DeformRefusesWhatDoesNotFit) {
    DeformFixture kFixture;
    Skeleton& kSkeleton = kFixture.m_kSkeleton;
    NiSkinData* pkData = kFixture.m_spSkin->GetSkinData();
    const NiPoint3 kSentinel(7.0f, 7.0f, 7.0f);
    const NiRefPtr<NiSkinInstance> aspRefused[] = {
        MakeSkinInstance(pkData, nullptr, BonesOf(kSkeleton)),
        MakeSkinInstance(pkData, kSkeleton.m_spRoot, {kSkeleton.m_kBones[0], nullptr}),
        MakeSkinInstance(pkData, kSkeleton.m_spRoot, {}),
        new NiSkinInstance,
    };
    for (const NiRefPtr<NiSkinInstance>& spSkin : aspRefused) {
        std::vector<NiPoint3> kPos(3, kSentinel);
        EXPECT_FALSE(spSkin->Deform(kFixture.m_kVerts.data(), nullptr, 3, kPos.data(), nullptr,
                                    nullptr, nullptr, 12));
        EXPECT_EQ(kPos[0], kSentinel);
    }
    for (std::uint32_t uiStride : {0u, 8u, 14u}) {
        std::vector<NiPoint3> kPos(3, kSentinel);
        EXPECT_FALSE(kFixture.m_spSkin->Deform(kFixture.m_kVerts.data(), nullptr, 3, kPos.data(),
                                               nullptr, nullptr, nullptr, uiStride));
        EXPECT_EQ(kPos[0], kSentinel);
    }
    std::vector<NiPoint3> kPos(3, kSentinel);
    EXPECT_FALSE(
        kFixture.m_spSkin->Deform(nullptr, nullptr, 3, kPos.data(), nullptr, nullptr, nullptr, 12));

    // One vertex only: the second bone's weight on vertex 1 lies past it.
    std::vector<NiPoint3> kShort(1, kSentinel);
    EXPECT_FALSE(kFixture.m_spSkin->Deform(kFixture.m_kVerts.data(), nullptr, 1, kShort.data(),
                                           nullptr, nullptr, nullptr, 12));
    ExpectPoint(kShort[0], NiPoint3(-1.0f, 4.5f, 4.5f));
}

// The skin as the documented sums give it, one component at a time: bones in order, each
// weight's share ((s·r0)·x + (s·r1)·y + (s·r2)·z + t) · w added to what the vertex holds;
// vectors through the rotation alone, then unitized one by one.
struct ReferenceSkin {
    std::vector<NiPoint3> m_kPositions;
    std::vector<NiPoint3> m_akVectors[3];
    bool m_bInside = true;
};

ReferenceSkin ComputeReferenceSkin(const NiSkinInstance& kSkin, const NiPoint3* pkVerts,
                                   const NiPoint3* pkNBT, std::uint32_t uiVertices, int iVectors) {
    ReferenceSkin kResult;
    kResult.m_kPositions.assign(uiVertices, NiPoint3::ZERO);
    for (int i = 0; i < iVectors; i++) {
        kResult.m_akVectors[i].assign(uiVertices, NiPoint3::ZERO);
    }
    const NiSkinData::BoneData* pkBones = kSkin.GetSkinData()->GetBoneData();
    for (std::uint32_t uiBone = 0; uiBone < kSkin.GetBoneCount(); uiBone++) {
        const NiSkinData::BoneData& kBone = pkBones[uiBone];
        const NiTransform kWorldToSkin = kSkin.GetSkinData()->GetRootParentToSkin() *
                                         kSkin.GetRootParent()->GetWorldTransform().Invert();
        const NiTransform kTo =
            kWorldToSkin * (kSkin.GetBones()[uiBone]->GetWorldTransform() * kBone.m_kSkinToBone);
        const NiMatrix3& kR = kTo.m_kRotate;
        auto Turn = [&kR](const NiPoint3& kP, float fScale, std::uint32_t uiRow) {
            return kR.GetEntry(uiRow, 0) * fScale * kP.x + kR.GetEntry(uiRow, 1) * fScale * kP.y +
                   kR.GetEntry(uiRow, 2) * fScale * kP.z;
        };
        for (std::uint32_t ui = 0; ui < kBone.m_usVerts; ui++) {
            const std::uint32_t uiVert = kBone.m_pkBoneVertData[ui].m_usVert;
            const float fWeight = kBone.m_pkBoneVertData[ui].m_fWeight;
            if (uiVert >= uiVertices) {
                kResult.m_bInside = false;
                continue;
            }
            const NiPoint3& kP = pkVerts[uiVert];
            NiPoint3& kOut = kResult.m_kPositions[uiVert];
            kOut.x += (Turn(kP, kTo.m_fScale, 0) + kTo.m_kTranslate.x) * fWeight;
            kOut.y += (Turn(kP, kTo.m_fScale, 1) + kTo.m_kTranslate.y) * fWeight;
            kOut.z += (Turn(kP, kTo.m_fScale, 2) + kTo.m_kTranslate.z) * fWeight;
            for (int i = 0; i < iVectors; i++) {
                const NiPoint3& kV = pkNBT[static_cast<std::size_t>(i) * uiVertices + uiVert];
                NiPoint3& kVOut = kResult.m_akVectors[i][uiVert];
                kVOut.x += Turn(kV, 1.0f, 0) * fWeight;
                kVOut.y += Turn(kV, 1.0f, 1) * fWeight;
                kVOut.z += Turn(kV, 1.0f, 2) * fWeight;
            }
        }
    }
    for (int i = 0; i < iVectors; i++) {
        for (NiPoint3& kV : kResult.m_akVectors[i]) {
            NiPoint3::UnitizeFast(kV);
        }
    }
    return kResult;
}

// The same bits, not just close values.
void ExpectSameBits(const NiPoint3& kActual, const NiPoint3& kExpected) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kActual.x), std::bit_cast<std::uint32_t>(kExpected.x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kActual.y), std::bit_cast<std::uint32_t>(kExpected.y));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kActual.z), std::bit_cast<std::uint32_t>(kExpected.z));
}

// Deform at odd vertex counts (the last vertex, and counts that are not a multiple of four),
// packed and interleaved, positions alone, with normals, and with all three vectors: every
// float is the reference's, and a weight past the count is reported. Three turned, scaled
// and moved bones weight 17 vertices one to three times each; vertex 16 is moved by none.
TEST_F(NiSkinInstanceTest, DeformMatchesTheReferenceSumsAtOddVertexCounts) {
    Skeleton kSkeleton = MakeSkeleton({"b0", "b1", "b2"});
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(0.4f + 0.7f * static_cast<float>(ui));
        NiMatrix3 kTilt;
        kTilt.MakeYRotation(0.3f * static_cast<float>(ui) - 0.2f);
        kSkeleton.m_kBones[ui]->SetRotate(kTurn * kTilt);
        kSkeleton.m_kBones[ui]->SetScale(0.75f + 0.5f * static_cast<float>(ui));
        kSkeleton.m_kBones[ui]->SetTranslate(1.5f * static_cast<float>(ui), -0.25f, 0.125f);
    }
    kSkeleton.m_spRoot->SetTranslate(0.5f, 2.0f, -1.0f);
    kSkeleton.m_spRoot->Update(0.0f, false);

    constexpr std::uint32_t VERTICES = 17;
    std::vector<SkinWeight> kWeights;
    for (std::uint16_t us = 0; us + 1u < VERTICES; us++) {
        const std::uint32_t uiShares = 1 + us % 3;
        for (std::uint32_t ui = 0; ui < uiShares; ui++) {
            kWeights.push_back({(us + ui) % 3, us, 0.9f / static_cast<float>(uiShares + ui)});
        }
    }
    NiTransform kShift;
    kShift.m_kTranslate = NiPoint3(-1.0f, 0.5f, 0.25f);
    kShift.m_fScale = 1.25f;
    NiRefPtr<NiSkinInstance> spSkin =
        MakeSkinInstance(MakeSkinData(3, kWeights, NiTransform(), {kShift, NiTransform(), kShift}),
                         kSkeleton.m_spRoot, BonesOf(kSkeleton));

    struct Case {
        std::uint32_t m_uiVertices;
        std::uint32_t m_uiStride;
        int m_iVectors;
    };
    std::vector<Case> kCases;
    for (std::uint32_t uiVertices : {1u, 3u, 17u}) {
        for (std::uint32_t uiStride : {12u, 48u}) {
            for (int iVectors : {0, 1, 3}) {
                kCases.push_back({uiVertices, uiStride, iVectors});
            }
        }
    }
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(std::to_string(kCase.m_uiVertices) + " vertices, stride " +
                     std::to_string(kCase.m_uiStride) + ", vectors " +
                     std::to_string(kCase.m_iVectors));
        const std::uint32_t uiCount = kCase.m_uiVertices;
        std::vector<NiPoint3> kVerts, kNBT;
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            const float f = static_cast<float>(ui);
            kVerts.push_back({0.3f * f - 2.0f, 1.0f / (f + 3.0f), 0.7f - 0.11f * f * f});
        }
        for (std::uint32_t ui = 0; ui < 3 * uiCount; ui++) {
            const float f = static_cast<float>(ui);
            kNBT.push_back({std::cos(f), std::sin(f) * 0.5f, 0.25f + 0.01f * f});
        }
        // Four arrays' room in one buffer, each array where the layout puts it.
        const bool bPacked = kCase.m_uiStride == 12;
        std::vector<std::byte> kBuffer(4 * std::size_t{uiCount} * kCase.m_uiStride + 64,
                                       std::byte{0x5A});
        auto ArrayAt = [&](std::uint32_t uiArray) {
            const std::size_t uiStart = bPacked ? 12u * uiCount * uiArray : 12u * uiArray;
            return reinterpret_cast<NiPoint3*>(kBuffer.data() + uiStart);
        };
        auto At = [&](std::uint32_t uiArray, std::uint32_t ui) {
            NiPoint3 kPoint;
            std::memcpy(&kPoint,
                        reinterpret_cast<std::byte*>(ArrayAt(uiArray)) +
                            std::size_t{ui} * kCase.m_uiStride,
                        sizeof(kPoint));
            return kPoint;
        };
        const bool bDone =
            spSkin->Deform(kVerts.data(), kCase.m_iVectors > 0 ? kNBT.data() : nullptr, uiCount,
                           ArrayAt(0), kCase.m_iVectors > 0 ? ArrayAt(1) : nullptr,
                           kCase.m_iVectors > 1 ? ArrayAt(2) : nullptr,
                           kCase.m_iVectors > 1 ? ArrayAt(3) : nullptr, kCase.m_uiStride);
        const ReferenceSkin kReference =
            ComputeReferenceSkin(*spSkin, kVerts.data(), kNBT.data(), uiCount, kCase.m_iVectors);
        EXPECT_EQ(bDone, kReference.m_bInside);
        EXPECT_EQ(bDone, uiCount == VERTICES);
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            SCOPED_TRACE(ui);
            ExpectSameBits(At(0, ui), kReference.m_kPositions[ui]);
            for (int i = 0; i < kCase.m_iVectors; i++) {
                ExpectSameBits(At(1 + static_cast<std::uint32_t>(i), ui),
                               kReference.m_akVectors[i][ui]);
            }
        }
        // Past the last array's last point nothing changed.
        const std::size_t uiEnd =
            bPacked ? 12u * uiCount * 4 : std::size_t{uiCount - 1} * kCase.m_uiStride + 48;
        for (std::size_t ui = uiEnd; ui < kBuffer.size(); ui++) {
            ASSERT_EQ(kBuffer[ui], std::byte{0x5A}) << "byte " << ui;
        }
    }
}

// Deform keeps what it learned about the weights between calls; weights changed in place, a
// list replaced, and a vertex count changed all give the skin of the weights as they are now.
TEST_F(NiSkinInstanceTest, DeformFollowsWeightsChangedBetweenCalls) {
    DeformFixture kFixture;
    NiSkinData::BoneData* pkBones = kFixture.m_spSkin->GetSkinData()->GetBoneData();
    auto Skin = [&](std::uint32_t uiVertices) {
        std::vector<NiPoint3> kPos(3, NiPoint3(7, 7, 7)), kNorm(3, NiPoint3(7, 7, 7));
        const bool bDone =
            kFixture.m_spSkin->Deform(kFixture.m_kVerts.data(), kFixture.m_kNBT.data(), uiVertices,
                                      kPos.data(), kNorm.data(), nullptr, nullptr, 12);
        const ReferenceSkin kReference = ComputeReferenceSkin(
            *kFixture.m_spSkin, kFixture.m_kVerts.data(), kFixture.m_kNBT.data(), uiVertices, 1);
        EXPECT_EQ(bDone, kReference.m_bInside);
        for (std::uint32_t ui = 0; ui < uiVertices; ui++) {
            SCOPED_TRACE(ui);
            ExpectSameBits(kPos[ui], kReference.m_kPositions[ui]);
            ExpectSameBits(kNorm[ui], kReference.m_akVectors[0][ui]);
        }
        return kPos;
    };
    Skin(3);
    // Bone 1's weight on vertex 1 moves to vertex 2, in place.
    pkBones[1].m_pkBoneVertData[1].m_usVert = 2;
    std::vector<NiPoint3> kPos = Skin(3);
    EXPECT_EQ(kPos[1], NiPoint3(0, 0, 0));
    EXPECT_NE(kPos[2], NiPoint3(0, 0, 0));
    // A weight past the count and back.
    pkBones[0].m_pkBoneVertData[0].m_usVert = 5;
    Skin(3);
    pkBones[0].m_pkBoneVertData[0].m_usVert = 0;
    Skin(3);
    // A new list for bone 0, longer than the old one; then fewer vertices.
    auto spList = std::make_unique<NiSkinData::BoneVertData[]>(2);
    spList[0] = {2, 0.25f};
    spList[1] = {1, 0.75f};
    pkBones[0].m_pkBoneVertData = std::move(spList);
    pkBones[0].m_usVerts = 2;
    Skin(3);
    Skin(2);
}

// A skin fits a mesh when every weight and every partition vertex names one of its vertices.
TEST_F(NiSkinInstanceTest, ChecksItFitsTheModelData) {
    Skeleton kSkeleton = MakeSkeleton({"b0"});
    NiRefPtr<NiTriShapeData> spSquare = MakeShapeData(SquareArrays(), {0, 1, 2, 0, 2, 3});
    NiRefPtr<NiSkinInstance> spFits =
        MakeSkinInstance(MakeSkinData(1, {{0, 3, 1.0f}}), kSkeleton.m_spRoot, BonesOf(kSkeleton));
    NiRefPtr<NiSkinInstance> spPast =
        MakeSkinInstance(MakeSkinData(1, {{0, 4, 1.0f}}), kSkeleton.m_spRoot, BonesOf(kSkeleton));
    EXPECT_TRUE(spFits->IsValidForModelData(*spSquare));
    EXPECT_FALSE(spPast->IsValidForModelData(*spSquare));

    // OnePartition maps to vertices 4 to 6 and names bone 1.
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    auto spParts = std::make_unique<NiSkinPartition::Partition[]>(1);
    spParts[0].m_usVertices = 1;
    spParts[0].m_pusVertexMap = std::make_unique<std::uint16_t[]>(1);
    spParts[0].m_pusVertexMap[0] = 4;
    spPartition->SetPartitions(1, std::move(spParts));
    spFits->SetSkinPartition(spPartition);
    EXPECT_FALSE(spFits->IsValidForModelData(*spSquare));
    spPartition->GetPartitions()[0].m_pusVertexMap[0] = 3;
    EXPECT_TRUE(spFits->IsValidForModelData(*spSquare));
}

// Without its skeleton a cloned geometry shares the skin instance; with it, the clone gets an
// instance of its own over the cloned nodes (others stay), sharing data and partition.
TEST_F(NiSkinInstanceTest, ClonesFollowTheSkeleton) {
    NiRefPtr<NiNode> spTop = new NiNode;
    Skeleton kSkeleton = MakeSkeleton({"b0", "b1"});
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2}));
    spShape->SetName("shape");
    NiRefPtr<NiSkinInstance> spSkin =
        MakeSkinInstance(MakeSkinData(2, {}), kSkeleton.m_spRoot, BonesOf(kSkeleton));
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    spSkin->SetSkinPartition(spPartition);
    spShape->SetSkinInstance(spSkin);

    // The shape alone.
    NiRefPtr<NiObject> spLone = spShape->Clone();
    NiTriShape* pkLone = NiDynamicCast<NiTriShape>(spLone);
    ASSERT_NE(pkLone, nullptr);
    EXPECT_EQ(pkLone->GetSkinInstance(), spSkin);

    // The shape and bone b1, with the root and b0 outside.
    spTop->AttachChild(spShape);
    NiRefPtr<NiNode> spB1 = kSkeleton.m_kBones[1];
    spTop->AttachChild(spB1);
    NiRefPtr<NiObject> spPartial = spTop->Clone();
    NiNode* pkPartial = NiDynamicCast<NiNode>(spPartial);
    ASSERT_NE(pkPartial, nullptr);
    NiTriShape* pkShapeClone = NiDynamicCast<NiTriShape>(pkPartial->GetAt(0));
    ASSERT_NE(pkShapeClone, nullptr);
    NiSkinInstance* pkSkinClone = pkShapeClone->GetSkinInstance();
    ASSERT_NE(pkSkinClone, nullptr);
    EXPECT_NE(pkSkinClone, spSkin);
    EXPECT_EQ(pkSkinClone->GetSkinData(), spSkin->GetSkinData());
    EXPECT_EQ(pkSkinClone->GetSkinPartition(), spPartition);
    EXPECT_EQ(pkSkinClone->GetRootParent(), kSkeleton.m_spRoot);
    EXPECT_EQ(pkSkinClone->GetBones()[0], kSkeleton.m_kBones[0]);
    EXPECT_EQ(pkSkinClone->GetBones()[1], pkPartial->GetAt(1));
    EXPECT_NE(pkSkinClone->GetBones()[1], spB1);
    EXPECT_EQ(pkSkinClone->GetFrameID(), -1);
    EXPECT_TRUE(pkSkinClone->IsEqual(spSkin));
}

TEST_F(NiSkinInstanceTest, ListsTheBonesByNameInItsDebugStrings) {
    struct Case {
        std::vector<std::string> m_kNames;
        std::vector<std::string> m_kLines;
    };
    const Case akCases[] = {
        {{"b", "a"}, {"    0 = a", "    1 = b"}},
        {{"b", "", "a"}, {"    0 = <noname>", "    1 = a", "    2 = b"}},
    };
    for (const Case& kCase : akCases) {
        Skeleton kSkeleton = MakeSkeleton(kCase.m_kNames);
        for (NiNode* pkBone : kSkeleton.m_kBones) {
            if (!pkBone->GetName() || pkBone->GetName()[0] == '\0') {
                pkBone->SetName(nullptr);
            }
        }
        const std::uint32_t uiBones = static_cast<std::uint32_t>(kCase.m_kNames.size());
        NiRefPtr<NiSkinInstance> spSkin =
            MakeSkinInstance(MakeSkinData(uiBones, {}), kSkeleton.m_spRoot, BonesOf(kSkeleton));
        std::vector<std::string> kExpected = {"Root Parent = root", "Hardware partitions = 0",
                                              "Bone Count = " + std::to_string(uiBones)};
        kExpected.insert(kExpected.end(), kCase.m_kLines.begin(), kCase.m_kLines.end());
        EXPECT_EQ(DebugLinesAfter(spSkin, "NiSkinInstance"), kExpected);
    }

    // Without skin data only the root parent shows; partitions are counted.
    NiRefPtr<NiSkinInstance> spBare = new NiSkinInstance;
    EXPECT_EQ(DebugLinesAfter(spBare, "NiSkinInstance"), std::vector<std::string>{});
    NiRefPtr<NiSkinInstance> spParted = MakeSkinInstance(MakeSkinData(0, {}), nullptr, {});
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    spPartition->SetPartitions(2, std::make_unique<NiSkinPartition::Partition[]>(2));
    spParted->SetSkinPartition(spPartition);
    EXPECT_EQ(DebugLinesAfter(spParted, "NiSkinInstance"),
              (std::vector<std::string>{"Hardware partitions = 2", "Bone Count = 0"}));
}

TEST_F(NiSkinInstanceTest, ComparesDataAndPartitionOnly) {
    Skeleton kSkeleton = MakeSkeleton({"b0"});
    Skeleton kOtherSkeleton = MakeSkeleton({"c0"});
    NiRefPtr<NiSkinInstance> spSkin =
        MakeSkinInstance(MakeSkinData(1, {{0, 0, 1.0f}}), kSkeleton.m_spRoot, BonesOf(kSkeleton));
    NiRefPtr<NiSkinInstance> spSame = MakeSkinInstance(
        MakeSkinData(1, {{0, 0, 1.0f}}), kOtherSkeleton.m_spRoot, BonesOf(kOtherSkeleton));
    NiRefPtr<NiSkinInstance> spOtherData =
        MakeSkinInstance(MakeSkinData(1, {{0, 1, 1.0f}}), kSkeleton.m_spRoot, BonesOf(kSkeleton));
    NiRefPtr<NiSkinInstance> spNoData = new NiSkinInstance;
    EXPECT_TRUE(spSkin->IsEqual(spSame));
    EXPECT_FALSE(spSkin->IsEqual(spOtherData));
    EXPECT_FALSE(spSkin->IsEqual(spNoData));
    EXPECT_FALSE(spNoData->IsEqual(spSkin));

    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    spSkin->SetSkinPartition(spPartition);
    EXPECT_FALSE(spSkin->IsEqual(spSame));
    EXPECT_FALSE(spSame->IsEqual(spSkin));
    NiRefPtr<NiSkinPartition> spEmpty = new NiSkinPartition;
    spSame->SetSkinPartition(spEmpty);
    EXPECT_TRUE(spSkin->IsEqual(spSame));
    NiRefPtr<NiSkinPartition> spTwo = new NiSkinPartition;
    spTwo->SetPartitions(1, std::make_unique<NiSkinPartition::Partition[]>(1));
    spSame->SetSkinPartition(spTwo);
    EXPECT_FALSE(spSkin->IsEqual(spSame));
}

TEST_F(NiSkinInstanceTest, TellsTheRendererWhenItGoes) {
    TestRenderer kRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    NiRefPtr<NiSkinInstance> spSkin = MakeSkinInstance(MakeSkinData(0, {}), nullptr, {});
    const NiSkinInstance* pkSkin = spSkin;
    EXPECT_EQ(spSkin->GetFrameID(), -1);
    EXPECT_EQ(spSkin->GetBoneMatrices(), nullptr);
    EXPECT_EQ(spSkin->GetBoneMatrixAllocatedSize(), 0u);
    EXPECT_EQ(spSkin->GetRootMatrix(), nullptr);
    EXPECT_EQ(spSkin->GetBoneMatrixForm(), 0u);
    spSkin = nullptr;
    EXPECT_EQ(kRenderer.CallsOf("PurgeSkinInstance"), std::vector<const void*>{pkSkin});
}

// A skinned shape under a node with its skeleton: saved and loaded back it is equal, and the
// loaded instance points at the loaded nodes.
TEST_F(NiSkinInstanceTest, SaveAndLoadKeepTheSkin) {
    NiRefPtr<NiNode> spTop = new NiNode;
    Skeleton kSkeleton = MakeSkeleton({"b0", "b1"});
    spTop->AttachChild(kSkeleton.m_spRoot);
    NiRefPtr<NiTriShapeData> spShapeData = MakeShapeData(SquareArrays(), {0, 1, 2, 0, 2, 3});
    NiRefPtr<NiTriShape> spShape = new NiTriShape(spShapeData);
    spTop->AttachChild(spShape);
    NiRefPtr<NiSkinData> spData =
        MakeSkinData(2, {{0, 0, 1.0f}, {0, 1, 0.5f}, {1, 1, 0.5f}, {1, 2, 1.0f}, {1, 3, 1.0f}});
    NiRefPtr<NiSkinInstance> spSkin =
        MakeSkinInstance(spData, kSkeleton.m_spRoot, BonesOf(kSkeleton));
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    ASSERT_TRUE(spPartition->MakePartitions(spShapeData, spData, 4, 2, false));
    spSkin->SetSkinPartition(spPartition);
    spShape->SetSkinInstance(spSkin);

    NiRefPtr<NiObject> spBack = RoundTrip(spTop);
    ASSERT_NE(spBack, nullptr);
    EXPECT_TRUE(spTop->IsEqual(spBack));
    NiNode* pkTop = NiDynamicCast<NiNode>(spBack);
    ASSERT_NE(pkTop, nullptr);
    NiTriShape* pkShape = NiDynamicCast<NiTriShape>(pkTop->GetAt(1));
    ASSERT_NE(pkShape, nullptr);
    NiSkinInstance* pkSkin = pkShape->GetSkinInstance();
    ASSERT_NE(pkSkin, nullptr);
    EXPECT_TRUE(pkSkin->IsEqual(spSkin));
    EXPECT_EQ(pkSkin->GetRootParent(), pkTop->GetAt(0));
    EXPECT_EQ(pkSkin->GetBones()[0], pkTop->FindObjectByName("b0"));
    EXPECT_EQ(pkSkin->GetBones()[1], pkTop->FindObjectByName("b1"));
    EXPECT_TRUE(pkSkin->IsValidForModelData(*pkShape->GetModelData()));
}

// A skin whose weights or partition name vertices its mesh does not have fails the load of
// the geometry that holds it.
TEST_F(NiSkinInstanceTest, LoadRefusesASkinThatDoesNotFitItsMesh) {
    for (bool bPartition : {false, true}) {
        SCOPED_TRACE(bPartition);
        NiRefPtr<NiNode> spTop = new NiNode;
        Skeleton kSkeleton = MakeSkeleton({"b0"});
        spTop->AttachChild(kSkeleton.m_spRoot);
        NiRefPtr<NiTriShape> spShape =
            new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2, 0, 2, 3}));
        spTop->AttachChild(spShape);
        const std::uint16_t usWeighted = bPartition ? 3 : 4;
        NiRefPtr<NiSkinInstance> spSkin = MakeSkinInstance(MakeSkinData(1, {{0, usWeighted, 1.0f}}),
                                                           kSkeleton.m_spRoot, BonesOf(kSkeleton));
        if (bPartition) {
            NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
            auto spParts = std::make_unique<NiSkinPartition::Partition[]>(1);
            spParts[0].m_usVertices = 1;
            spParts[0].m_pusVertexMap = std::make_unique<std::uint16_t[]>(1);
            spParts[0].m_pusVertexMap[0] = 4;
            spPartition->SetPartitions(1, std::move(spParts));
            spSkin->SetSkinPartition(spPartition);
        }
        spShape->SetSkinInstance(spSkin);

        NiObjectStream kStream;
        EXPECT_FALSE(LoadFromBytes(kStream, SaveToBytes(spTop)));
        EXPECT_EQ(kStream.GetObjectCount(), 0u);
    }
}

// A file of the given version: a root node with one bone child, skin data of one bone whose
// record is given, a partition, two instances sharing the data, and the bone; top-level the
// root and both instances.
struct OldSkinFile {
    std::uint32_t m_uiVersion;
    std::vector<std::uint16_t> m_kPartitionBones = {0};
    std::vector<std::uint32_t> m_kBoneLinks = {5};
    std::uint32_t m_uiBoneDataCount = 1;
    std::vector<std::uint32_t> m_kRootChildren = {5};
    std::uint32_t m_uiRootLink = 0;

    bool Load(NiObjectStream& kStream) const {
        SceneFile kFile(m_uiVersion, {"NiNode", "NiSkinData", "NiSkinPartition", "NiSkinInstance",
                                      "NiSkinInstance", "NiNode"});
        const bool bOld = m_uiVersion < NiStreamVersion(10, 1, 0, 101);
        kFile.BeginObjectNET(0, "root").AVObject({}).Node(m_kRootChildren);

        SkinDataFields kData;
        kData.m_uiPartitionLink = 2;
        kData.m_kBones.resize(m_uiBoneDataCount);
        for (BoneFields& kBone : kData.m_kBones) {
            kBone.m_kWeights = {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}};
        }
        kFile.BeginObject(1);
        AppendSkinData(kFile.Bytes(), m_uiVersion, kData);

        PartitionFields kPart;
        kPart.m_usVertices = 3;
        kPart.m_usTriangles = 1;
        kPart.m_usBonesPerVertex = 1;
        kPart.m_kBones = m_kPartitionBones;
        kPart.m_kVertexMap = {0, 1, 2};
        kPart.m_kWeights = {1.0f, 1.0f, 1.0f};
        kPart.m_kFaces = {0, 1, 2};
        kFile.BeginObject(2);
        AppendSkinPartition(kFile.Bytes(), m_uiVersion, {kPart});

        for (std::size_t ui : {3u, 4u}) {
            kFile.BeginObject(ui);
            AppendSkinInstance(kFile.Bytes(), m_uiVersion, 1, bOld ? NULL_LINK : 2, m_uiRootLink,
                               m_kBoneLinks);
        }
        kFile.BeginObjectNET(5, "bone").AVObject({}).Node({});
        kFile.Bytes().U32(3).U32(0).U32(3).U32(4);
        return kStream.Load(reinterpret_cast<const char*>(kFile.Bytes().Data()),
                            static_cast<std::uint32_t>(kFile.Bytes().Size()));
    }
};

// Old files keep the partition with the skin data: after the load the first instance holds it
// and the data's field is empty, so a second instance sharing the data has none.
TEST_F(NiSkinInstanceTest, OldFilesHandThePartitionToTheInstance) {
    for (std::uint32_t uiVersion : {NiStreamVersion(10, 0, 1, 0), NiStreamVersion(10, 1, 0, 100)}) {
        SCOPED_TRACE(uiVersion);
        OldSkinFile kFile{uiVersion};
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        NiSkinInstance* pkFirst = NiDynamicCast<NiSkinInstance>(kStream.GetObjectAt(1));
        NiSkinInstance* pkSecond = NiDynamicCast<NiSkinInstance>(kStream.GetObjectAt(2));
        ASSERT_NE(pkRoot, nullptr);
        ASSERT_NE(pkFirst, nullptr);
        ASSERT_NE(pkSecond, nullptr);
        ASSERT_NE(pkFirst->GetSkinPartition(), nullptr);
        EXPECT_EQ(pkFirst->GetSkinPartition()->GetPartitionCount(), 1u);
        EXPECT_EQ(pkFirst->GetSkinData()->GetSkinPartition(), nullptr);
        EXPECT_EQ(pkSecond->GetSkinPartition(), nullptr);
        EXPECT_EQ(pkSecond->GetSkinData(), pkFirst->GetSkinData());
        EXPECT_EQ(pkFirst->GetRootParent(), pkRoot);
        EXPECT_EQ(pkFirst->GetBones()[0], pkRoot->GetAt(0));
    }
    // From 10.1.0.101 each instance links the partition itself.
    OldSkinFile kNew{NiStreamVersion(10, 1, 0, 101)};
    NiObjectStream kStream;
    ASSERT_TRUE(kNew.Load(kStream)) << kStream.GetErrorText();
    NiSkinInstance* pkFirst = NiDynamicCast<NiSkinInstance>(kStream.GetObjectAt(1));
    NiSkinInstance* pkSecond = NiDynamicCast<NiSkinInstance>(kStream.GetObjectAt(2));
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_NE(pkFirst->GetSkinPartition(), nullptr);
    EXPECT_EQ(pkFirst->GetSkinPartition(), pkSecond->GetSkinPartition());
}

// Bones that do not match the skin data's records, links of the wrong class, partitions
// naming bones past the records, and a root parent or bone that would not outlive the load
// (the instance does not hold them) fail the load.
TEST_F(NiSkinInstanceTest, RefusesBonesThatDoNotMatchTheData) {
    struct Case {
        const char* m_pcName;
        OldSkinFile m_kFile;
    };
    const std::uint32_t uiOld = NiStreamVersion(10, 0, 1, 0);
    const std::uint32_t uiNew = NiObjectStream::WRITE_VERSION;
    const Case akCases[] = {
        {"no bone links", {uiNew, {0}, {}, 1}},
        {"more bone links", {uiNew, {0}, {5, 5}, 1}},
        {"bones without data records", {uiNew, {0}, {5}, 0}},
        {"bone link to skin data", {uiNew, {0}, {1}, 1}},
        {"partition bone past the records", {uiNew, {0, 1}, {5}, 1}},
        {"old partition bone past the records", {uiOld, {1}, {5}, 1}},
        {"a bone nothing keeps", {uiNew, {0}, {5}, 1, {}}},
        {"a root parent nothing keeps", {uiNew, {0}, {0}, 1, {}, 5}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        NiObjectStream kStream;
        EXPECT_FALSE(kCase.m_kFile.Load(kStream));
        EXPECT_EQ(kStream.GetObjectCount(), 0u);
    }
}

} // namespace
