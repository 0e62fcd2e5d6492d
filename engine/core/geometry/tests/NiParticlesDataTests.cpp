/*
 * Checks how particle data is loaded, saved, compared and edited, and above all how its stored
 * layout depends on the stream version. The layout tests write bytes with AppendParticleData, load
 * them through a SingleObjectStream and look at the resulting arrays. Builder and stream must be
 * given the same version, since that decides which fields are present and how they are read. The
 * editing, equality and round-trip tests start mainly from MakeParticles, whose values differ from
 * particle to particle, so a moved or lost element can be recognised.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiParticleMeshesData.h"
#include "engine/core/geometry/NiParticlesData.h"
#include "engine/core/geometry/tests/ParticleTestSupport.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/tests/SceneTestClasses.h"

namespace {

// Adds nothing to GeometryTest; the separate type gives these tests a suite name of their own.
class NiParticlesDataTest : public GeometryTest {};

// Highest version loaded here. Its layout holds radii, sizes, rotations, angles and axes, so it
// suits the tests that need the complete set of arrays.
constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);

// Copies the array so that gtest can compare and print it whole. A null array becomes an empty
// vector and then fails against an expected list, instead of being read through a null pointer. A
// non-null array must hold at least uiCount floats.
std::vector<float> Values(const float* pfValues, std::uint32_t uiCount) {
    return pfValues ? std::vector<float>(pfValues, pfValues + uiCount) : std::vector<float>();
}

// Writes the same three particles in one version after another and checks which fields survive the
// load and which defaults replace the missing ones.
TEST_F(NiParticlesDataTest, EachVersionReadsItsOwnLayout) {
    const NiQuaternion kTurn(0.0f, 1.0f, 0.0f, 0.0f);
    // m_kFields is what gets written; the members after it are what the loaded object must hold.
    // m_bAngles stands for the angles and the axes together, since both are expected or both are
    // absent.
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiVersion;
        ParticleFields m_kFields;
        std::vector<float> m_kRadii;
        std::vector<float> m_kSizes;
        bool m_bRotations;
        bool m_bAngles;
    };
    ParticleFields kFull;
    kFull.m_kRadii = {0.5f, 1.5f, 2.5f};
    // The single radius used by layouts without a radii array. An old version must give {0.5, 0.5,
    // 0.5} and a newer one {0.5, 1.5, 2.5}, so the result shows which of the two fields was read.
    kFull.m_fRadius = 0.5f;
    // Lower than the three vertices, so a mix-up of active count and vertex count cannot go
    // unnoticed.
    kFull.m_usActive = 2;
    kFull.m_kSizes = {2, 3, 4};
    kFull.m_kRotations = {kTurn, kTurn, kTurn};
    kFull.m_kAngles = {0.1f, 0.2f, 0.3f};
    kFull.m_kAxes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    ParticleFields kBare = kFull;
    kBare.m_kRadii.clear();
    kBare.m_kSizes.clear();
    // The default for sizes, and for radii in the versions that store them as an array, when the
    // file has none.
    const std::vector<float> kOnes = {1, 1, 1};
    // One stored radius of 0.5 spread over three particles.
    const std::vector<float> kHalves = {0.5f, 0.5f, 0.5f};
    const Case akCases[] = {
        {"4.0.0.2: u32 flags, one radius",
         NiStreamVersion(4, 0, 0, 2),
         kFull,
         kHalves,
         {2, 3, 4},
         false,
         false},
        {"4.0.0.2 without sizes", NiStreamVersion(4, 0, 0, 2), kBare, kHalves, kOnes, false, false},
        {"4.2.2.0: no rotations stored",
         NiStreamVersion(4, 2, 2, 0),
         kFull,
         kHalves,
         {2, 3, 4},
         false,
         false},
        {"5.0.0.8: rotations read and dropped",
         NiStreamVersion(5, 0, 0, 8),
         kFull,
         kHalves,
         {2, 3, 4},
         false,
         false},
        {"10.0.1.0: radius 0.5 everywhere",
         NiStreamVersion(10, 0, 1, 0),
         kFull,
         kHalves,
         {2, 3, 4},
         false,
         false},
        {"10.0.1.1: rotations kept",
         NiStreamVersion(10, 0, 1, 1),
         kFull,
         kHalves,
         {2, 3, 4},
         true,
         false},
        {"10.0.1.13: radii array",
         NiStreamVersion(10, 0, 1, 13),
         kFull,
         {0.5f, 1.5f, 2.5f},
         {2, 3, 4},
         true,
         false},
        {"10.0.1.13: no radii means 1", NiStreamVersion(10, 0, 1, 13), kBare, kOnes, kOnes, true,
         false},
        {"10.3.0.5: angles and axes",
         NiStreamVersion(10, 3, 0, 5),
         kFull,
         {0.5f, 1.5f, 2.5f},
         {2, 3, 4},
         true,
         true},
        {"20.0.0.4", V20, kFull, {0.5f, 1.5f, 2.5f}, {2, 3, 4}, true, true},
    };
    for (const Case& kCase : akCases) {
        ByteBuilder kBytes;
        AppendParticleData(kBytes, kCase.m_uiVersion, ThreeParticles(), kCase.m_kFields);
        NiRefPtr<NiParticlesData> spData = new NiParticlesData;
        SingleObjectStream kStream(kCase.m_uiVersion);
        // Ends the test on failure, because the checks below index into arrays that a failed load
        // may not have set up.
        ASSERT_TRUE(kStream.Load(spData, kBytes)) << kCase.m_pcName;
        EXPECT_EQ(spData->GetVertexCount(), 3) << kCase.m_pcName;
        EXPECT_EQ(spData->GetActiveVertexCount(), 2) << kCase.m_pcName;
        EXPECT_EQ(Values(spData->GetRadii(), 3), kCase.m_kRadii) << kCase.m_pcName;
        EXPECT_EQ(Values(spData->GetSizes(), 3), kCase.m_kSizes) << kCase.m_pcName;
        // Null is the expected result for the old versions even though kFull holds rotations:
        // plain particle data does not keep them there.
        EXPECT_EQ(spData->GetRotations() != nullptr, kCase.m_bRotations) << kCase.m_pcName;
        if (spData->GetRotations()) {
            // The last element is checked, so a loop that stops early shows up. kTurn is not the
            // identity, so a default cannot pass for a stored value.
            EXPECT_EQ(spData->GetRotations()[2], kTurn) << kCase.m_pcName;
        }
        EXPECT_EQ(spData->GetRotationAngles() != nullptr, kCase.m_bAngles) << kCase.m_pcName;
        EXPECT_EQ(spData->GetRotationAxes() != nullptr, kCase.m_bAngles) << kCase.m_pcName;
        if (kCase.m_bAngles) {
            // Exact float comparison is intended: the expected values are the same constants that
            // went into the bytes, and loading must not alter them.
            EXPECT_EQ(Values(spData->GetRotationAngles(), 3),
                      (std::vector<float>{0.1f, 0.2f, 0.3f}));
            EXPECT_EQ(spData->GetRotationAxes()[1], NiPoint3(0, 1, 0));
        }
        // The whole input was read, and nothing more.
        EXPECT_EQ(kStream.HasReadFailed(), false) << kCase.m_pcName;
    }
}

TEST_F(NiParticlesDataTest, RotatingParticlesReadRotationsInTheOldLayout) {
    const NiQuaternion kTurn(0.0f, 0.0f, 1.0f, 0.0f);
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiVersion;
        bool m_bStored;
    };
    const Case akCases[] = {
        {"4.0.0.2 with rotations (u32 flag)", NiStreamVersion(4, 0, 0, 2), true},
        {"4.0.0.2 without", NiStreamVersion(4, 0, 0, 2), false},
        {"4.2.2.0 with rotations (u8 flag)", NiStreamVersion(4, 2, 2, 0), true},
        {"10.0.1.0 without", NiStreamVersion(10, 0, 1, 0), false},
        {"20.0.0.4 with rotations", V20, true},
    };
    for (const Case& kCase : akCases) {
        ParticleFields kFields;
        // The bytes have to be written in the rotating layout because the object loaded below
        // reads that layout.
        kFields.m_bRotatingLayout = true;
        kFields.m_usActive = 3;
        // Leaving the list empty produces the input without stored rotations.
        if (kCase.m_bStored) {
            kFields.m_kRotations = {kTurn, kTurn, kTurn};
        }
        ByteBuilder kBytes;
        AppendParticleData(kBytes, kCase.m_uiVersion, ThreeParticles(), kFields);
        NiRefPtr<NiObject> spObject = NiParticlesData::CreateRotatingObject();
        // A plain pointer that owns nothing; spObject keeps the data alive until the end of the
        // loop body.
        NiParticlesData* pkData = NiDynamicCast<NiParticlesData>(spObject);
        ASSERT_NE(pkData, nullptr);
        EXPECT_TRUE(pkData->HasRotatingLayout());
        SingleObjectStream kStream(kCase.m_uiVersion);
        ASSERT_TRUE(kStream.Load(pkData, kBytes)) << kCase.m_pcName;
        ASSERT_NE(pkData->GetRotations(), nullptr) << kCase.m_pcName;
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            EXPECT_EQ(pkData->GetRotations()[ui], kCase.m_bStored ? kTurn : NiQuaternion::IDENTITY)
                << kCase.m_pcName;
        }
    }
}

TEST_F(NiParticlesDataTest, OldRotationsStayOnlyWithParticleMeshData) {
    ParticleFields kFields;
    kFields.m_usActive = 3;
    kFields.m_kRotations.assign(3, NiQuaternion(0.0f, 1.0f, 0.0f, 0.0f));
    const std::uint32_t uiVersion = NiStreamVersion(10, 0, 1, 0);
    ByteBuilder kBytes;
    AppendParticleData(kBytes, uiVersion, ThreeParticles(), kFields);

    NiRefPtr<NiParticlesData> spPlain = new NiParticlesData;
    SingleObjectStream kPlainStream(uiVersion);
    ASSERT_TRUE(kPlainStream.Load(spPlain, kBytes));
    EXPECT_EQ(spPlain->GetRotations(), nullptr);

    // Mesh data made in code reads the ordinary layout; its rotations stay.
    kBytes.U32(NiObjectStream::NULL_LINK_ID);
    // Mesh data reads one link after the particle fields, which is the null link just appended. It
    // is added after the plain load because plain data ends without it.
    NiRefPtr<NiParticleMeshesData> spMeshes = new NiParticleMeshesData;
    // Guards the premise of this half: with the rotating layout the rotations would be kept for
    // another reason. Mesh data made by the loader does have that layout, as the loader name test
    // shows.
    ASSERT_FALSE(spMeshes->HasRotatingLayout());
    SingleObjectStream kMeshStream(uiVersion);
    ASSERT_TRUE(kMeshStream.Load(spMeshes, kBytes));
    ASSERT_NE(spMeshes->GetRotations(), nullptr);
    EXPECT_EQ(spMeshes->GetRotations()[1], NiQuaternion(0.0f, 1.0f, 0.0f, 0.0f));
}

TEST_F(NiParticlesDataTest, OldFilesAreVolatileWhateverTheyStore) {
    struct Case {
        std::uint32_t m_uiVersion;
        NiGeometryData::Consistency m_eExpected;
    };
    const Case akCases[] = {
        {NiStreamVersion(4, 2, 2, 0), NiGeometryData::VOLATILE},
        {NiStreamVersion(10, 0, 1, 0), NiGeometryData::VOLATILE},
        {NiStreamVersion(10, 0, 1, 16), NiGeometryData::STATIC},
        {V20, NiGeometryData::STATIC},
    };
    for (const Case& kCase : akCases) {
        GeometryFields kGeometry = ThreeParticles();
        // The dirty flags carry the consistency in the stored geometry.
        kGeometry.m_usDirtyFlags = NiGeometryData::STATIC;
        ByteBuilder kBytes;
        AppendParticleData(kBytes, kCase.m_uiVersion, kGeometry, ParticleFields());
        NiRefPtr<NiParticlesData> spData = new NiParticlesData;
        SingleObjectStream kStream(kCase.m_uiVersion);
        ASSERT_TRUE(kStream.Load(spData, kBytes)) << kCase.m_uiVersion;
        EXPECT_EQ(spData->GetConsistency(), kCase.m_eExpected) << kCase.m_uiVersion;
    }
    // New data starts as VOLATILE, so a STATIC result above can only have come from the file. The
    // temporary NiRefPtr releases the object at the end of the statement.
    EXPECT_EQ(NiRefPtr<NiParticlesData>(new NiParticlesData)->GetConsistency(),
              NiGeometryData::VOLATILE);
}

// Covers two kinds of bad input: an active count larger than the vertex count, and data that ends
// too early. Load has to return false for both.
TEST_F(NiParticlesDataTest, CountsAndArraysThatDoNotFitAreRefused) {
    ParticleFields kFields;
    kFields.m_kRadii = {1, 2, 3};
    // One more than the three vertices, the smallest count that must be refused.
    kFields.m_usActive = 4;
    ByteBuilder kTooActive;
    AppendParticleData(kTooActive, V20, ThreeParticles(), kFields);
    NiRefPtr<NiParticlesData> spData = new NiParticlesData;
    SingleObjectStream kStream(V20);
    EXPECT_FALSE(kStream.Load(spData, kTooActive));
    // The refused count must not remain in the object, because a loop over four active particles
    // would run past arrays of three.
    EXPECT_EQ(spData->GetActiveVertexCount(), 0);

    // Every cut inside the particle fields.
    kFields.m_usActive = 3;
    // Filling the optional arrays as well lets the cuts below fall inside each of them.
    kFields.m_kSizes = {1, 1, 1};
    kFields.m_kRotations.assign(3, NiQuaternion::IDENTITY);
    kFields.m_kAngles = {1, 2, 3};
    kFields.m_kAxes.assign(3, NiPoint3(1, 0, 0));
    ByteBuilder kGood;
    AppendParticleData(kGood, V20, ThreeParticles(), kFields);
    // The geometry comes first in the bytes, so the difference between the two sizes is the length
    // of the particle fields alone.
    ByteBuilder kGeometryOnly;
    AppendGeometryData(kGeometryOnly, V20, ThreeParticles());
    // Starts at 1 because a cut of 0 would be the complete, valid input. The largest cut removes
    // the particle fields entirely and leaves just the geometry, which must fail too.
    for (std::size_t uiCut = 1; uiCut <= kGood.Size() - kGeometryOnly.Size(); uiCut++) {
        ByteBuilder kBytes;
        kBytes.Bytes(kGood.Data(), kGood.Size() - uiCut);
        // A fresh object and stream for each cut, so nothing left by one failed load can affect
        // the next.
        NiRefPtr<NiParticlesData> spCut = new NiParticlesData;
        SingleObjectStream kCutStream(V20);
        EXPECT_FALSE(kCutStream.Load(spCut, kBytes)) << "cut " << uiCut;
    }
}

TEST_F(NiParticlesDataTest, RemovingAParticleMovesTheLastActiveOneIntoItsPlace) {
    // Six particles with five active: index 4 is the last active one and index 5 is inactive.
    // Removing index 2 therefore copies particle 4 into slot 2, and the values expected below,
    // such as (4, 8, 12), are those of particle 4.
    NiRefPtr<NiParticlesData> spData = MakeParticles(6, 5);
    spData->RemoveParticle(2);
    EXPECT_EQ(spData->GetActiveVertexCount(), 4);
    EXPECT_EQ(spData->GetVertices()[2], NiPoint3(4, 8, 12));
    EXPECT_EQ(spData->GetNormals()[2], NiPoint3(0, 0, 4));
    EXPECT_EQ(spData->GetColors()[2], NiColorRGBA(4, 0, 0, 1));
    EXPECT_EQ(spData->GetRadii()[2], 5.0f);
    EXPECT_EQ(spData->GetSizes()[2], 4.5f);
    EXPECT_EQ(spData->GetRotations()[2], NiQuaternion(1, 0, 0, 4));
    EXPECT_EQ(spData->GetRotationAngles()[2], 1.0f);
    EXPECT_EQ(spData->GetRotationAxes()[2], NiPoint3(4, 0, 1));
    // Texture coordinates stay where they are.
    EXPECT_EQ(spData->GetTextures()[2], NiPoint2(2, 2));
    // The inactive particle past the active ones is untouched.
    EXPECT_EQ(spData->GetVertices()[5], NiPoint3(5, 10, 15));

    // The last active particle only lowers the count.
    spData->RemoveParticle(3);
    // Indices 0 to 3 were active before this call, so 3 was the last one and there was nothing to
    // move into its place.
    EXPECT_EQ(spData->GetActiveVertexCount(), 3);
    EXPECT_EQ(spData->GetVertices()[3], NiPoint3(3, 6, 9));

    // An index that is not active changes nothing.
    spData->RemoveParticle(3);
    // After the previous removal index 3 equals the active count, the first index out of range.
    // 60000 lies beyond the arrays as well, so the index must be checked before an element is
    // touched.
    spData->RemoveParticle(60000);
    EXPECT_EQ(spData->GetActiveVertexCount(), 3);

    // Without the optional arrays only the position moves.
    NiRefPtr<NiParticlesData> spBare = new NiParticlesData(
        3, NewArray<NiPoint3>({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}), nullptr, nullptr, nullptr, 0, 0);
    // Makes index 2 the last active particle, so removing index 0 must bring (3, 3, 3) to the
    // front.
    spBare->SetActiveVertexCount(3);
    spBare->RemoveParticle(0);
    EXPECT_EQ(spBare->GetVertices()[0], NiPoint3(3, 3, 3));
    EXPECT_EQ(spBare->GetActiveVertexCount(), 2);
}

// With five particles, requests of 0, 3 and 5 are taken as they are, while 6 and 65535 both become
// 5.
TEST_F(NiParticlesDataTest, ActiveCountIsClampedToTheParticles) {
    NiRefPtr<NiParticlesData> spData = MakeParticles(5, 0);
    for (std::uint16_t usAsked : {std::uint16_t{0}, std::uint16_t{3}, std::uint16_t{5},
                                  std::uint16_t{6}, std::uint16_t{0xFFFF}}) {
        spData->SetActiveVertexCount(usAsked);
        EXPECT_EQ(spData->GetActiveVertexCount(), std::min<std::uint16_t>(usAsked, 5));
    }
    spData->CalculateNormals();
    EXPECT_EQ(spData->GetNormals()[1], NiPoint3(0, 0, 1));
}

TEST_F(NiParticlesDataTest, DataComesBackEqualFromAFile) {
    NiRefPtr<NiParticlesData> spData = MakeParticles(4, 3);
    NiRefPtr<NiParticlesData> spLoaded = NiDynamicCast<NiParticlesData>(RoundTrip(spData));
    ASSERT_TRUE(spLoaded);
    // Equality is asked from both sides, as a comparison that looks at one object's arrays alone
    // could hold in one direction only.
    EXPECT_TRUE(spLoaded->IsEqual(spData));
    EXPECT_TRUE(spData->IsEqual(spLoaded));
    EXPECT_EQ(spLoaded->GetActiveVertexCount(), 3);
    // Particle 3 is inactive, as just three of the four are active. Its rotation still comes back,
    // so the stored arrays cover the inactive particles too.
    EXPECT_EQ(spLoaded->GetRotations()[3], NiQuaternion(1, 0, 0, 3));
    EXPECT_EQ(spLoaded->GetConsistency(), NiGeometryData::VOLATILE);

    // Data without radii and sizes comes back with radius and size 1 for every particle; the
    // rotation arrays stay absent.
    NiRefPtr<NiParticlesData> spBare = new NiParticlesData(
        2, NewArray<NiPoint3>({{1, 1, 1}, {2, 2, 2}}), nullptr, nullptr, nullptr, 0, 0);
    // IsEqual would be false here: the loaded copy has radii and sizes where spBare has null, and
    // an absent array does not equal a present one. The arrays are therefore checked one by one.
    NiRefPtr<NiParticlesData> spBareLoaded = NiDynamicCast<NiParticlesData>(RoundTrip(spBare));
    ASSERT_TRUE(spBareLoaded);
    EXPECT_EQ(Values(spBareLoaded->GetRadii(), 2), (std::vector<float>{1, 1}));
    EXPECT_EQ(Values(spBareLoaded->GetSizes(), 2), (std::vector<float>{1, 1}));
    EXPECT_EQ(spBareLoaded->GetRotations(), nullptr);
    EXPECT_EQ(spBareLoaded->GetRotationAngles(), nullptr);
    EXPECT_EQ(spBareLoaded->GetRotationAxes(), nullptr);
    EXPECT_EQ(spBareLoaded->GetVertices()[1], NiPoint3(2, 2, 2));
}

TEST_F(NiParticlesDataTest, EveryParticleArrayTakesPartInEquality) {
    struct Case {
        const char* m_pcName;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*m_pfnChange)(NiParticlesData&);
    };
    // Each array appears twice, once with a changed element and once removed, since comparing
    // contents and comparing presence are separate paths.
    const Case akCases[] = {
        {"radius", [](NiParticlesData& k) { k.GetRadii()[1] = 9; }},
        {"no radii", [](NiParticlesData& k) { k.SetRadii(nullptr); }},
        {"size", [](NiParticlesData& k) { k.GetSizes()[0] = 9; }},
        {"no sizes", [](NiParticlesData& k) { k.SetSizes(nullptr); }},
        {"rotation", [](NiParticlesData& k) { k.GetRotations()[2].w = 0; }},
        {"no rotations", [](NiParticlesData& k) { k.SetRotations(nullptr); }},
        {"angle", [](NiParticlesData& k) { k.GetRotationAngles()[2] = 9; }},
        {"no angles", [](NiParticlesData& k) { k.SetRotationAngles(nullptr); }},
        {"axis", [](NiParticlesData& k) { k.GetRotationAxes()[0].x = 9; }},
        {"no axes", [](NiParticlesData& k) { k.SetRotationAxes(nullptr); }},
        {"active count", [](NiParticlesData& k) { k.SetActiveVertexCount(1); }},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiParticlesData> spData = MakeParticles(3, 3);
        NiRefPtr<NiParticlesData> spOther = MakeParticles(3, 3);
        // Shows that the pair is equal before the change, so the inequality below is due to that
        // change alone.
        ASSERT_TRUE(spData->IsEqual(spOther));
        kCase.m_pfnChange(*spOther);
        EXPECT_FALSE(spData->IsEqual(spOther)) << kCase.m_pcName;
        // The "no ..." cases need both directions: null is on the left in one and on the right in
        // the other.
        EXPECT_FALSE(spOther->IsEqual(spData)) << kCase.m_pcName;
    }
}

TEST_F(NiParticlesDataTest, DebugLinesFollowTheGeometryData) {
    NiRefPtr<NiParticlesData> spData = MakeParticles(3, 2);
    // The full list is compared, so the number and order of lines are fixed, with the active count
    // between radii and sizes. Arrays are shown as pointers, not contents.
    EXPECT_EQ(DebugLinesAfter(spData, "NiParticlesData"),
              (std::vector<std::string>{
                  "m_pfRadii = " + PointerText(spData->GetRadii()), "m_usActive = 2",
                  "m_pfSizes = " + PointerText(spData->GetSizes()),
                  "m_pkRotations = " + PointerText(spData->GetRotations()),
                  "m_pfRotationAngles = " + PointerText(spData->GetRotationAngles()),
                  "m_pkRotationAxes = " + PointerText(spData->GetRotationAxes())}));
    EXPECT_FALSE(DebugLinesAfter(spData, "NiGeometryData").empty());
}

TEST_F(NiParticlesDataTest, LoaderNamesMakeTheRightData) {
    struct Case {
        const char* m_pcName;
        const NiTypeRecord* m_pkClass;
        bool m_bRotating;
    };
    // Four names lead to two classes. The old names make plain NiParticlesData, and for the
    // rotating one the layout flag is what remains of the difference.
    const Case akCases[] = {
        {"NiParticlesData", NiParticlesData::GetStaticTypeRecord(), false},
        {"NiAutoNormalParticlesData", NiParticlesData::GetStaticTypeRecord(), false},
        {"NiRotatingParticlesData", NiParticlesData::GetStaticTypeRecord(), true},
        {"NiParticleMeshesData", NiParticleMeshesData::GetStaticTypeRecord(), true},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiObject> spObject = NiLoaderRegistry::CreateObjectByName(kCase.m_pcName);
        ASSERT_TRUE(spObject) << kCase.m_pcName;
        EXPECT_EQ(spObject->GetTypeRecord(), kCase.m_pkClass) << kCase.m_pcName;
        NiParticlesData* pkData = NiDynamicCast<NiParticlesData>(spObject);
        ASSERT_NE(pkData, nullptr);
        // Mesh data made by name has the rotating layout, unlike mesh data made with new.
        EXPECT_EQ(pkData->HasRotatingLayout(), kCase.m_bRotating) << kCase.m_pcName;
        EXPECT_EQ(pkData->GetVertexCount(), 0);
        EXPECT_EQ(pkData->GetRadii(), nullptr);
    }
}

} // namespace
