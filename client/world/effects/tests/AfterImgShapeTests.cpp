// The trail ribbons: the ring's insertion and trimming, the geometry Init makes, both shapes'
// rebuilds (the centre line widened toward the main camera, its newest entry across the last
// segment), and the one report a failed check sends on the world-manager connection.

#include "client/world/effects/AfterImgShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "client/world/World.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"
#include "engine/core/scene/NiCamera.h"
#include "testkit/ScriptedPeer.h"

namespace {

using namespace net_test;

// A shape whose ring indices a test can break, as a fault elsewhere would.
template <class TShape>
class BreakableShape : public TShape {
public:
    // Writes the indices directly, past the checks and wrapping that adding and trimming would
    // apply. The this-> is required because the base class depends on the template parameter.
    void Break(std::int32_t iStart, std::int32_t iEnd) {
        this->m_iStart = iStart;
        this->m_iEnd = iEnd;
    }
};

// MakeBroken
//   An active shape (initialised for 300 entries with bInit) with the given ring indices.
template <class TShape>
std::unique_ptr<AfterImgShape> MakeBroken(bool bInit, std::int32_t iStart, std::int32_t iEnd) {
    auto spShape = std::make_unique<BreakableShape<TShape>>();
    // With bInit false the shape keeps no geometry, which is how the "no arrays" case reaches the
    // check on the vertex, texture and colour arrays.
    if (bInit && !spShape->Init(300)) {
        return nullptr;
    }
    // Activation empties the ring, so it has to come before Break or the broken indices would be
    // overwritten.
    spShape->Activate();
    spShape->Break(iStart, iEnd);
    return spShape;
}

// Entry n of the tests' trails: its two edges n units along x, one and two units up.
NiPoint3 EdgeA(int n) {
    return NiPoint3(static_cast<float>(n), 0.0f, 1.0f);
}
NiPoint3 EdgeB(int n) {
    return NiPoint3(static_cast<float>(n), 0.0f, 2.0f);
}

// The tolerance absorbs rounding from normalised sides. The checks are non-fatal, so a loop over
// entries reports each component that differs.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-4f);
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-4f);
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-4f);
}

// Valid only after a successful Init, since the geometry is null until then and is dereferenced
// here.
NiTriShapeDynamicData* DataOf(const AfterImgShape& kShape) {
    return NiDynamicCast<NiTriShapeDynamicData>(kShape.GetGeometry()->GetModelData());
}

// The expected count is the smaller of iAdded and 300, less the trim, but never below one once
// something was added. The oldest entry left is iAdded minus that count.
TEST(AfterImgShapeTest, TheRingHoldsItsCapacityAndTrimsItsOldestEntries) {
    struct Case {
        const char* pcWhat;
        int iAdded;
        std::int32_t iTrim;
        std::int32_t iCount;
        int iOldest; // the entry number left oldest
    };
    // Worked example for the wrapped trims: 305 additions into 300 slots leave entries 5 to 304,
    // the last five stored in slots 0 to 4. Trimming 299 leaves only entry 304, and trimming 290
    // leaves 295 to 304.
    const Case kCases[] = {
        {"one entry", 1, 0, 1, 0},
        {"a full ring", 300, 0, 300, 0},
        {"one more drops the oldest", 301, 0, 300, 1},
        {"five more drop five", 305, 0, 300, 5},
        {"a trim drops the oldest", 10, 3, 7, 3},
        {"a trim of all keeps the newest", 10, 10, 1, 9},
        {"a trim past all keeps the newest", 10, 50, 1, 9},
        {"a trim across the ring's end", 305, 299, 1, 304},
        {"a trim across the ring's end leaving more", 305, 290, 10, 295},
        {"no trim for a count below 1", 10, -4, 10, 0},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        AfterImgShape0 kShape;
        ASSERT_TRUE(kShape.Init(300));
        kShape.Activate();
        EXPECT_EQ(kShape.GetCount(), 0);
        for (int n = 0; n < kCase.iAdded; n++) {
            kShape.Add(EdgeA(n), EdgeB(n));
        }
        // Trim returns the number of entries left, not the number dropped, and is called even for
        // a trim of 0.
        EXPECT_EQ(kShape.Trim(kCase.iTrim), kCase.iCount);
        ASSERT_EQ(kShape.GetCount(), kCase.iCount);
        // GetEntry counts from the oldest entry, not from slot 0, and gives a pointer to that
        // entry's two edge points.
        ASSERT_NE(kShape.GetEntry(0), nullptr);
        ExpectNear(kShape.GetEntry(0)[0], EdgeA(kCase.iOldest));
        ExpectNear(kShape.GetEntry(0)[1], EdgeB(kCase.iOldest));
        // The newest entry survives whatever the trim was, so the last index must still give the
        // final point added.
        ExpectNear(kShape.GetEntry(kCase.iCount - 1)[0], EdgeA(kCase.iAdded - 1));
        EXPECT_EQ(kShape.GetEntry(kCase.iCount), nullptr);
    }
}

TEST(AfterImgShapeTest, TheFirstEntryOfAnEmptyRingIsItsFirstSlot) {
    AfterImgShape1 kShape;
    ASSERT_TRUE(kShape.Init(300));
    kShape.Activate();
    // The rule that a trim keeps the newest entry applies only when there is one; an empty ring
    // gives 0.
    EXPECT_EQ(kShape.Trim(5), 0) << "an empty ring stays empty";
    EXPECT_EQ(kShape.GetStart(), -1);
    kShape.Add(NiPoint3(1.0f, 2.0f, 3.0f));
    // Start and end are equal for a ring of one entry, so emptiness cannot be read from their
    // equality. A start of -1 marks it instead.
    EXPECT_EQ(kShape.GetStart(), 0);
    EXPECT_EQ(kShape.GetEnd(), 0);
    kShape.Add(NiPoint3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(kShape.GetEnd(), 1);
    kShape.Activate();
    EXPECT_EQ(kShape.GetCount(), 0) << "activation empties the ring";
}

TEST(AfterImgShapeTest, InitMakesTheSwooshWithItsStripAndProperties) {
    struct Case {
        std::unique_ptr<AfterImgShape> spShape;
        float fRadius;
    };
    Case kCases[2];
    kCases[0] = {std::make_unique<AfterImgShape0>(), 10000.0f};
    kCases[1] = {std::make_unique<AfterImgShape1>(), 50.0f};
    for (Case& kCase : kCases) {
        AfterImgShape& kShape = *kCase.spShape;
        // Capacity and width have defaults before Init; the capacity passed to Init then replaces
        // 256.
        EXPECT_EQ(kShape.GetCapacity(), 256);
        EXPECT_FLOAT_EQ(kShape.GetWidth(), 5.0f);
        EXPECT_EQ(kShape.GetGeometry(), nullptr);
        ASSERT_TRUE(kShape.Init(300));
        EXPECT_EQ(kShape.GetCapacity(), 300);
        NiTriShape* pkGeometry = kShape.GetGeometry();
        ASSERT_NE(pkGeometry, nullptr);
        EXPECT_STREQ(pkGeometry->GetName(), "The Swoosh");
        NiTriShapeDynamicData* pkData = DataOf(kShape);
        ASSERT_NE(pkData, nullptr);
        // Each entry owns two vertices, so 300 entries need 600. The 299 segments between them
        // take two triangles each, giving 598.
        EXPECT_EQ(pkData->GetVertexCount(), 600);
        EXPECT_EQ(pkData->GetTriangleCount(), 598);
        EXPECT_EQ(pkData->GetTextureSets(), 1);
        // The arrays are sized for the full ring, but nothing is active until a rebuild sets the
        // counts.
        EXPECT_EQ(pkData->GetActiveVertexCount(), 0);
        EXPECT_EQ(pkData->GetConsistency(), NiGeometryData::VOLATILE);
        // The starting radius differs between the two shapes and holds only until a rebuild
        // computes a bound from the vertices.
        EXPECT_FLOAT_EQ(pkData->GetBound().GetRadius(), kCase.fRadius);
        ExpectNear(pkData->GetBound().GetCenter(), NiPoint3::ZERO);
        ASSERT_NE(pkData->GetColors(), nullptr);
        EXPECT_EQ(pkData->GetColors()[599], NiColorRGBA()) << "colours start zeroed";
        const std::uint16_t* pusList = pkData->GetTriList();
        // Segment k joins vertices 2k to 2k+3 as (2k, 2k+1, 2k+2) and (2k+1, 2k+3, 2k+2), an order
        // that keeps both triangles wound the same way. The last segment, k = 298, starts at
        // vertex 596.
        const std::uint16_t ausFirst[6] = {0, 1, 2, 1, 3, 2};
        const std::uint16_t ausLast[6] = {596, 597, 598, 597, 599, 598};
        for (int i = 0; i < 6; i++) {
            EXPECT_EQ(pusList[i], ausFirst[i]);
            // The offset is 1788 + i, the start of triangle 596, so these six indices are the last
            // two triangles of the list.
            EXPECT_EQ(pusList[597 * 3 + i - 3], ausLast[i]);
        }

        NiAlphaProperty* pkAlpha = kShape.GetAlphaProperty();
        EXPECT_EQ(pkGeometry->GetProperty(NiProperty::ALPHA), pkAlpha);
        EXPECT_TRUE(pkAlpha->GetAlphaBlending());
        EXPECT_EQ(pkAlpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
        EXPECT_EQ(pkAlpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);
        EXPECT_TRUE(pkAlpha->GetAlphaTesting());
        // Testing for alpha greater than 0 discards fully transparent pixels before they are
        // blended.
        EXPECT_EQ(pkAlpha->GetTestMode(), NiAlphaProperty::TEST_GREATER);
        EXPECT_EQ(pkAlpha->GetTestRef(), 0);
        NiZBufferProperty* pkZBuffer = kShape.GetZBufferProperty();
        EXPECT_EQ(pkGeometry->GetProperty(NiProperty::ZBUFFER), pkZBuffer);
        EXPECT_TRUE(pkZBuffer->GetZBufferTest());
        // Depth is tested but not written: nearer solid geometry hides the ribbon, while the
        // ribbon does not block what is drawn behind it later.
        EXPECT_FALSE(pkZBuffer->GetZBufferWrite());
        EXPECT_EQ(pkZBuffer->GetTestFunction(), NiZBufferProperty::TEST_LESSEQUAL);
        EXPECT_EQ(pkGeometry->GetProperty(NiProperty::STENCIL), kShape.GetStencilProperty());
        // A ribbon has no thickness and can be seen from either side, so neither face may be
        // culled.
        EXPECT_EQ(kShape.GetStencilProperty()->GetDrawMode(), NiStencilProperty::DRAW_BOTH);
    }
}

TEST(AfterImgShapeTest, InitRefusesACapacityItsStripCannotHold) {
    // A strip needs two entries to have one segment. At the upper end 32768 entries would need
    // 65536 vertices, one more than a 16-bit count can hold.
    for (std::int32_t iCapacity : {-1, 0, 1, 32768}) {
        AfterImgShape0 kShape;
        EXPECT_FALSE(kShape.Init(iCapacity)) << iCapacity;
        EXPECT_EQ(kShape.GetGeometry(), nullptr) << iCapacity;
        // A refused Init leaves the shape as constructed, with no geometry and the default
        // capacity.
        EXPECT_EQ(kShape.GetCapacity(), 256) << iCapacity;
    }
}

TEST(AfterImgShapeTest, TheTwoEdgeRibbonFadesFromItsOldestToItsNewestEntry) {
    AfterImgShape0 kShape;
    ASSERT_TRUE(kShape.Init(300));
    EXPECT_FALSE(kShape.Update(0.0f)) << "not active";
    kShape.Activate();
    EXPECT_FALSE(kShape.Update(0.0f)) << "empty";
    for (int n = 0; n < 3; n++) {
        kShape.Add(EdgeA(n), EdgeB(n));
    }
    const NiColorRGBA kA(1.0f, 0.5f, 0.0f, 1.0f);
    const NiColorRGBA kB(0.0f, 0.5f, 1.0f, 0.0f);
    kShape.SetColors(kA, kB);
    ASSERT_TRUE(kShape.Update(0.5f));
    NiTriShapeDynamicData* pkData = DataOf(kShape);
    EXPECT_EQ(pkData->GetActiveVertexCount(), 6);
    EXPECT_EQ(pkData->GetActiveTriangleCount(), 4);
    // The fade factor is f = 1 - i / (count - 1), with i counted from the oldest entry: for three
    // entries 1, 0.5 and 0.
    const float afF[3] = {1.0f, 0.5f, 0.0f};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        ExpectNear(pkData->GetVertices()[2 * i], EdgeA(i));
        ExpectNear(pkData->GetVertices()[2 * i + 1], EdgeB(i));
        // The factor doubles as the u coordinate, while v separates the edges: 1 along edge A and
        // 0 along edge B.
        EXPECT_FLOAT_EQ(pkData->GetTextures()[2 * i].x, afF[i]);
        EXPECT_FLOAT_EQ(pkData->GetTextures()[2 * i].y, 1.0f);
        EXPECT_FLOAT_EQ(pkData->GetTextures()[2 * i + 1].x, afF[i]);
        EXPECT_FLOAT_EQ(pkData->GetTextures()[2 * i + 1].y, 0.0f);
        EXPECT_EQ(pkData->GetColors()[2 * i], kA) << "colour A without blending";
    }
    // The flags tell the renderer which arrays changed; without them it could go on drawing the
    // previous contents.
    EXPECT_NE(pkData->GetDirtyFlags() & NiGeometryData::VERTEX_MASK, 0);
    EXPECT_NE(pkData->GetDirtyFlags() & NiGeometryData::COLOR_MASK, 0);
    EXPECT_NE(pkData->GetDirtyFlags() & NiGeometryData::TEXTURE_MASK, 0);
    // Init left a radius of 10000, so a value below 10 shows that the bound was recomputed. The
    // vertices span x 0 to 2 and z 1 to 2, which puts the centre at (1, 0, 1.5).
    EXPECT_LT(pkData->GetBound().GetRadius(), 10.0f) << "the bound follows the vertices";
    ExpectNear(pkData->GetBound().GetCenter(), NiPoint3(1.0f, 0.0f, 1.5f));

    // Blending takes effect at the next rebuild, where a vertex colour becomes A + (B - A) * f for
    // both edges of an entry.
    kShape.SetBlendColors(true);
    ASSERT_TRUE(kShape.Update(0.6f));
    EXPECT_EQ(pkData->GetColors()[0], kB) << "the oldest entry, f = 1";
    // Vertex 3 is the second edge of entry 1, where f = 0.5, so each channel is the mean of A and
    // B.
    EXPECT_EQ(pkData->GetColors()[3], NiColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(pkData->GetColors()[5], kA) << "the newest entry, f = 0";

    kShape.SetFrozen(true);
    kShape.Add(EdgeA(9), EdgeB(9));
    EXPECT_FALSE(kShape.Update(0.7f)) << "a frozen ribbon is not rebuilt";
    // Four entries would have given 8 vertices; 6 shows that the last built geometry stays in
    // place.
    EXPECT_EQ(pkData->GetActiveVertexCount(), 6);
}

TEST(AfterImgShapeTest, ASingleEntryIsDoubledIntoARibbonOfNoLength) {
    AfterImgShape0 kShape;
    ASSERT_TRUE(kShape.Init(300));
    kShape.Activate();
    kShape.Add(EdgeA(4), EdgeB(4));
    ASSERT_TRUE(kShape.Update(0.0f));
    NiTriShapeDynamicData* pkData = DataOf(kShape);
    // One entry alone would give two vertices and no triangle, and count - 1 would be zero in the
    // fade. Doubling it gives one segment with no area.
    EXPECT_EQ(pkData->GetActiveVertexCount(), 4);
    EXPECT_EQ(pkData->GetActiveTriangleCount(), 2);
    for (int i = 0; i < 4; i += 2) {
        ExpectNear(pkData->GetVertices()[i], EdgeA(4));
        ExpectNear(pkData->GetVertices()[i + 1], EdgeB(4));
        // Both copies get f = 1, unlike a real two-entry ribbon, whose newest entry would get 0.
        EXPECT_FLOAT_EQ(pkData->GetTextures()[i].x, 1.0f);
    }
}

// The main camera made for a test and released after it.
class CenterLineTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(World::GetInstance().CreateCamera(1024.0f, 768.0f)); }
    // The camera belongs to the World singleton, so it would otherwise remain for later tests.
    void TearDown() override { World::GetInstance().ReleaseCamera(); }
};

TEST_F(CenterLineTest, TheCentreLineIsWidenedAcrossTheCameraView) {
    // The camera looks along its first axis, +x here; the trail runs up y, then turns up z.
    NiCamera* pkCamera = World::GetInstance().GetMainCamera();
    // Checked first because the expected sides below are cross products with this view axis.
    ExpectNear(pkCamera->GetWorldRotate().GetCol(0), NiPoint3(1.0f, 0.0f, 0.0f));
    AfterImgShape1 kShape;
    ASSERT_TRUE(kShape.Init(300));
    // Each vertex is moved half the width from the centre line, hence the factor 4 below.
    kShape.SetWidth(8.0f);
    kShape.Activate();
    const NiPoint3 akPoints[3] = {NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 3.0f, 0.0f),
                                  NiPoint3(0.0f, 3.0f, 3.0f)};
    for (const NiPoint3& kPoint : akPoints) {
        kShape.Add(kPoint);
    }
    ASSERT_TRUE(kShape.Update(0.0f));
    NiTriShapeDynamicData* pkData = DataOf(kShape);
    EXPECT_EQ(pkData->GetActiveVertexCount(), 6);
    // Oldest: across (0, -3, 0) x view; middle: that side plus (0, 0, -3) x view; newest:
    // across its last segment, (0, 0, -3) x view.
    const NiPoint3 kMiddle = NiPoint3(0.0f, -3.0f, 1.0f) * (1.0f / std::sqrt(10.0f));
    // The middle side adds the previous unit side (0, 0, 1) to the raw product (0, 0, -3) x (1, 0,
    // 0) = (0, -3, 0), then normalises (0, -3, 1). Longer segments therefore weigh more; two unit
    // sides would have given an even diagonal instead.
    const NiPoint3 akSides[3] = {NiPoint3(0.0f, 0.0f, 1.0f), kMiddle, NiPoint3(0.0f, -1.0f, 0.0f)};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        // For the oldest point this gives (0, 0, 4) and (0, 0, -4), a ribbon 8 wide.
        ExpectNear(pkData->GetVertices()[2 * i], akPoints[i] + akSides[i] * 4.0f);
        ExpectNear(pkData->GetVertices()[2 * i + 1], akPoints[i] - akSides[i] * 4.0f);
    }
    // The shape keeps the side it computed last, which after a rebuild is that of the newest
    // entry.
    ExpectNear(kShape.GetSide(), akSides[2]);
}

// A single point has no segment to take a side from, so the four vertices of the doubled entry
// coincide.
TEST_F(CenterLineTest, ASinglePointGivesBothVerticesThePoint) {
    AfterImgShape1 kShape;
    ASSERT_TRUE(kShape.Init(300));
    kShape.Activate();
    kShape.Add(NiPoint3(5.0f, 6.0f, 7.0f));
    ASSERT_TRUE(kShape.Update(0.0f));
    for (int i = 0; i < 4; i++) {
        ExpectNear(DataOf(kShape)->GetVertices()[i], NiPoint3(5.0f, 6.0f, 7.0f));
    }
}

TEST(AfterImgShapeTest, TheCentreLineIsNotRebuiltWithoutAMainCamera) {
    // This test runs without the camera fixture, so it makes sure itself that no camera is
    // present.
    World::GetInstance().ReleaseCamera();
    AfterImgShape1 kShape;
    ASSERT_TRUE(kShape.Init(300));
    kShape.Activate();
    kShape.Add(NiPoint3(1.0f, 0.0f, 0.0f));
    kShape.Add(NiPoint3(2.0f, 0.0f, 0.0f));
    EXPECT_FALSE(kShape.Update(0.0f));
    EXPECT_EQ(DataOf(kShape)->GetActiveVertexCount(), 0);
    // A missing camera only skips the rebuild; it is not a failed check and does not use up the
    // trail's one report.
    EXPECT_FALSE(kShape.HasReported());
}

// The world-manager connection talking to a scripted peer.
class TrailReportTest : public testing::Test {
protected:
    void SetUp() override {
        // The net manager is a singleton, so connections from an earlier test are dropped before
        // new ones are made.
        m_kNet.Shutdown();
        ASSERT_TRUE(m_kNet.CreateConnections());
        m_spPeer = std::make_unique<ScriptedPeer>(ScrambleTable());
        // The peer must be accepting before the world connection dials its port.
        m_spPeer->Accept();
        ASSERT_TRUE(ConnectLoopback(*m_kNet.GetWorldConnection(), m_spPeer->GetPort()));
        KtSessionInfo::Get().SetSelectedCharacterHandle(0x1234);
        // With a camera present, the centre-line case cannot fail merely for lack of one.
        ASSERT_TRUE(World::GetInstance().CreateCamera(1024.0f, 768.0f));
    }
    void TearDown() override {
        World::GetInstance().ReleaseCamera();
        KtSessionInfo::Get().SetSelectedCharacterHandle(KtSessionInfo::kNoCharacter);
        m_spPeer.reset();
        m_kNet.Shutdown();
    }

    // The report's payload: 2/15, the character handle, the length with the zero, the text
    // and its zero.
    static Bytes ReportPayload(const std::string& kText) {
        // The handle 0x1234 and the length are written low byte first. The text "AB" would give 34
        // 12 03 00 41 42 00, the length 3 counting the closing zero.
        Bytes kBody = {0x34, 0x12, static_cast<std::uint8_t>((kText.size() + 1) & 0xFF),
                       static_cast<std::uint8_t>((kText.size() + 1) >> 8)};
        kBody.insert(kBody.end(), kText.begin(), kText.end());
        kBody.push_back(0);
        return Payload(2, 15, kBody);
    }

    // Declared before the peer, so it is constructed first and destroyed after it.
    SocketLayer m_kSocketLayer;
    KtNetManager& m_kNet = KtNetManager::GetInstance();
    std::unique_ptr<ScriptedPeer> m_spPeer;
};

TEST_F(TrailReportTest, AFailedCheckIsReportedOncePerTrail) {
    struct Case {
        const char* pcWhat;
        bool bCentreLine;
        bool bInit;
        std::int32_t iStart, iEnd;
        const char* pcReport;
    };
    // The printed count is end - start + 1, plus the capacity of 300 when the end lies before the
    // start: 2 - 300 + 300 + 1 = 3, and 300 - 2 + 1 = 299. The pair after it is printed end first.
    // The texts are compared byte for byte, including the double space before 5.
    const Case kCases[] = {
        {"an end without a start", false, true, -1, 5,
         "AfterImgShape0::Update() nPosStart -1 : nPosEnd  5 \n"},
        {"a start past the ring", false, true, 300, 2,
         "AfterImgShape0::Update() nPosStart is 300 count 3 2->300\n"},
        {"an end past the ring", false, true, 2, 300,
         "AfterImgShape0::Update() nPosEnd is 300 count 299 300->2\n"},
        {"no arrays", false, false, 0, 0,
         "AfterImgShape0::Update() pkVerts:0, pkTextures:0, pkColors:0\n"},
        {"a centre line's start past the ring", true, true, 300, 2,
         "AfterImgShape1::Update() nPosStart is 300 count 3 2->300\n"},
    };
    // After each case's two failed rebuilds a marker follows: the report came only once.
    const std::uint8_t aucMarker[1] = {0x5A};
    // The peer's whole script, a report and then a marker for each case, is queued before the
    // first rebuild runs.
    for (const Case& kCase : kCases) {
        m_spPeer->ExpectPayload(ReportPayload(kCase.pcReport));
        m_spPeer->ExpectPayload(Payload(9, 9, {0x5A}));
    }
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // The reported flag belongs to the shape, so each case needs a new one to be able to
        // report again.
        const std::unique_ptr<AfterImgShape> spShape =
            kCase.bCentreLine ? MakeBroken<AfterImgShape1>(kCase.bInit, kCase.iStart, kCase.iEnd)
                              : MakeBroken<AfterImgShape0>(kCase.bInit, kCase.iStart, kCase.iEnd);
        ASSERT_NE(spShape, nullptr);
        EXPECT_FALSE(spShape->Update(1.0f));
        EXPECT_TRUE(spShape->HasReported());
        // The indices are still broken, so the rebuild fails again, but the flag set by the first
        // failure keeps it silent.
        EXPECT_FALSE(spShape->Update(2.0f));
        // The marker goes out on the same connection as the report, so a second report would
        // arrive where the peer expects the marker.
        ASSERT_TRUE(m_kNet.SendWorld(9, 9, aucMarker, 1));
    }
    EXPECT_TRUE(m_spPeer->Finish()) << m_spPeer->GetFailure();
}

TEST_F(TrailReportTest, NothingIsReportedWithoutTheConnections) {
    m_spPeer.reset();
    m_kNet.Shutdown();
    // Without connections the call returns false, so a trail may fail its checks before the
    // network is up.
    EXPECT_FALSE(AfterImgShape::ReportTrailError("AfterImgShape0::Update() x\n"));
    ASSERT_TRUE(m_kNet.CreateConnections());
    // A null text is refused with false even though the connections have been created again.
    EXPECT_FALSE(AfterImgShape::ReportTrailError(nullptr));
}

} // namespace
