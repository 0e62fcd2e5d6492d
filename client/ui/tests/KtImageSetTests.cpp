// Image sets: frames from layout nodes (position, size, texture coordinates, texture and alpha
// property), frames from texture rectangles (coordinates from the pixel size, the rectangle
// order x, width, y, height), alpha masks, the refused textures, and the window instances with
// their properties and texture switch.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/ui/KtImageSet.h"
#include "client/ui/KtImageSetInst.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/texture/NiProperty.h"

namespace {

using ImageSetTestSupport::LayoutQuadNode;
using ImageSetTestSupport::MakeLayoutRoot;
using ImageSetTestSupport::MakeRgbaTexture;
using ImageSetTestSupport::SetTexelAlpha;
using Corner = KtImageFrameInfo::Corner;

// A texture that is not a source texture (no pixel data can be asked of it).
class PlainTexture : public NiTexture {
public:
    // A plausible size, so that a refusal is due to the kind of texture and not to an empty
    // rectangle.
    std::uint32_t GetWidth() const override { return 16; }
    std::uint32_t GetHeight() const override { return 16; }
};

// The corners of a frame's quad, in vertex order.
std::vector<NiPoint2> QuadCorners(const KtImageSet& kSet, std::uint32_t uiFrame) {
    // Returns copies of the four vertices' x and y and drops z. The frame must exist, because
    // GetFrame gives null past the end and the result is used unchecked.
    std::vector<NiPoint2> kCorners;
    const NiScreenElementsData* pkData = kSet.GetFrame(uiFrame)->GetScreenElementsData();
    const NiPoint3* pkVertex = pkData->GetVertices(0);
    for (int i = 0; i < 4; i++) {
        kCorners.emplace_back(pkVertex[i].x, pkVertex[i].y);
    }
    return kCorners;
}

// Expects a quad that starts at 0, 0 and runs top left, bottom left, bottom right, top right, with
// y growing downwards. For 100 by 50 that is (0, 0), (0, 50), (100, 50), (100, 0).
void ExpectCorners(const std::vector<NiPoint2>& kCorners, float fW, float fH) {
    ASSERT_EQ(kCorners.size(), 4u);
    const NiPoint2 akExpected[4] = {{0, 0}, {0, fH}, {fW, fH}, {fW, 0}};
    for (std::size_t i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(kCorners[i].x, akExpected[i].x) << "corner " << i;
        EXPECT_FLOAT_EQ(kCorners[i].y, akExpected[i].y) << "corner " << i;
    }
}

// Expects the info's coordinates to span (u0, v0) .. (u1, v1).
void ExpectCoords(const KtImageFrameInfo& kInfo, float fU0, float fV0, float fU1, float fV1) {
    // Left corners share u0 and right corners u1, while top corners share v0 and bottom corners
    // v1. Checking all four catches a swapped or mirrored corner.
    EXPECT_FLOAT_EQ(kInfo.GetU(KtImageFrameInfo::CORNER_TOP_LEFT), fU0);
    EXPECT_FLOAT_EQ(kInfo.GetV(KtImageFrameInfo::CORNER_TOP_LEFT), fV0);
    EXPECT_FLOAT_EQ(kInfo.GetU(KtImageFrameInfo::CORNER_BOTTOM_LEFT), fU0);
    EXPECT_FLOAT_EQ(kInfo.GetV(KtImageFrameInfo::CORNER_BOTTOM_LEFT), fV1);
    EXPECT_FLOAT_EQ(kInfo.GetU(KtImageFrameInfo::CORNER_BOTTOM_RIGHT), fU1);
    EXPECT_FLOAT_EQ(kInfo.GetV(KtImageFrameInfo::CORNER_BOTTOM_RIGHT), fV1);
    EXPECT_FLOAT_EQ(kInfo.GetU(KtImageFrameInfo::CORNER_TOP_RIGHT), fU1);
    EXPECT_FLOAT_EQ(kInfo.GetV(KtImageFrameInfo::CORNER_TOP_RIGHT), fV0);
}

TEST(KtImageSetTest, FromLayoutTakesTheNodesPositionSizeCoordinatesTextureAndBlending) {
    NiSourceTexturePtr spTexture = MakeRgbaTexture(64, 64);
    // The wanted node comes second, so taking the first geometry found would give position 0, 0
    // and size 8 by 8.
    NiNodePtr spRoot = MakeLayoutRoot(
        {{"Other", 0, 0, 8, 8}, {"Panel", 30, 40, 100, 50, 0.25f, 0.5f, 0.75f, 1.0f}}, spTexture);
    // Starts at values the layout does not contain, so that 30 and 40 can only have been written
    // by the call.
    std::int32_t iX = -1;
    std::int32_t iY = -1;
    KtImageSetPtr spSet = KtImageSet::CreateFromLayout(spRoot, "Panel", iX, iY, nullptr);
    ASSERT_NE(spSet, nullptr);
    EXPECT_EQ(iX, 30);
    EXPECT_EQ(iY, 40);
    ASSERT_EQ(spSet->GetFrameCount(), 1u);
    const KtImageFrameInfo* pkInfo = spSet->GetFrameInfo(0);
    EXPECT_EQ(pkInfo->m_uiFullWidth, 100u);
    EXPECT_EQ(pkInfo->m_uiFullHeight, 50u);
    EXPECT_EQ(pkInfo->m_uiDrawnWidth, 100u);
    EXPECT_EQ(pkInfo->m_uiDrawnHeight, 50u);
    // The layout position goes to the caller through iX and iY. The frame's own source position
    // stays 0, and its quad starts at 0, 0 as well.
    EXPECT_EQ(pkInfo->m_iSourceX, 0);
    EXPECT_EQ(pkInfo->m_iSourceY, 0);
    EXPECT_FALSE(pkInfo->HasAlphaMask());
    ExpectCoords(*pkInfo, 0.25f, 0.5f, 0.75f, 1.0f);
    ExpectCorners(QuadCorners(*spSet, 0), 100, 50);
    EXPECT_EQ(spSet->GetTexture(), spTexture);
    ASSERT_NE(spSet->GetAlphaProperty(0), nullptr);
    // The quad was given no alpha flags, and the frame ends up with 237.
    EXPECT_EQ(spSet->GetAlphaProperty(0)->GetFlags(), 237);
    // Frame 1 is the first index past the end. Both getters answer with null, which lets callers
    // probe without checking the count.
    EXPECT_EQ(spSet->GetFrameInfo(1), nullptr);
    EXPECT_EQ(spSet->GetFrame(1), nullptr);
}

TEST(KtImageSetTest, FromLayoutPrefersTheGivenTextureAndTheNodesOwnAlpha) {
    NiSourceTexturePtr spLayoutTexture = MakeRgbaTexture(8, 8);
    NiSourceTexturePtr spGiven = MakeRgbaTexture(8, 8);
    LayoutQuadNode kQuad{"Btn", 5, 6, 20, 10};
    // Differs from the 237 (0xED) seen on a quad without flags of its own, so the check can tell
    // the two apart.
    kQuad.usAlphaFlags = 0x10ED;
    NiNodePtr spRoot = MakeLayoutRoot({kQuad}, spLayoutTexture);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    KtImageSetPtr spSet = KtImageSet::CreateFromLayout(spRoot, "Btn", iX, iY, spGiven);
    ASSERT_NE(spSet, nullptr);
    EXPECT_EQ(spSet->GetTexture(), spGiven);
    EXPECT_EQ(spSet->GetAlphaProperty(0)->GetFlags(), 0x10ED);

    // A texture that is not a source texture is not kept.
    NiRefPtr<NiTexture> spPlain = new PlainTexture;
    NiNodePtr spOther = MakeLayoutRoot({{"Btn", 5, 6, 20, 10}}, spLayoutTexture);
    // The set is still created, but its texture is null: an unusable given texture does not fall
    // back to the one in the layout.
    spSet = KtImageSet::CreateFromLayout(spOther, "Btn", iX, iY, spPlain);
    ASSERT_NE(spSet, nullptr);
    EXPECT_EQ(spSet->GetTexture(), nullptr);
}

TEST(KtImageSetTest, FromLayoutTakesTheFirstGeometryBelowANamedNode) {
    // The group's first child has no name and can be reached only through the group. The second is
    // 50 by 50, so picking the wrong one would show in the width.
    NiNodePtr spGroup =
        MakeLayoutRoot({{nullptr, 12, 14, 6, 4}, {"Second", 0, 0, 50, 50}}, nullptr);
    spGroup->SetName("Group");
    NiNodePtr spRoot = new NiNode;
    spRoot->AttachChild(spGroup);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    KtImageSetPtr spSet = KtImageSet::CreateFromLayout(spRoot, "Group", iX, iY, nullptr);
    ASSERT_NE(spSet, nullptr);
    EXPECT_EQ(iX, 12);
    EXPECT_EQ(iY, 14);
    EXPECT_EQ(spSet->GetFrameInfo(0)->m_uiFullWidth, 6u);
    EXPECT_EQ(spSet->GetTexture(), nullptr);
}

// Covers a name that is not there, a node with nothing below it, a null name and a null root. Each
// gives null without touching the caller's position.
TEST(KtImageSetTest, FromLayoutGivesNoSetForAMissingNodeOrGeometry) {
    NiNodePtr spRoot = MakeLayoutRoot({{"Panel", 30, 40, 100, 50}}, nullptr);
    NiNodePtr spEmpty = new NiNode;
    spEmpty->SetName("Empty");
    spRoot->AttachChild(spEmpty);
    struct Case {
        NiNode* pkRoot;
        const char* pcNode;
    };
    const Case akCases[] = {
        {spRoot, "Missing"}, {spRoot, "Empty"}, {spRoot, nullptr}, {nullptr, "Panel"}};
    for (const Case& kCase : akCases) {
        // Marker values: a failed call must leave both as they were, so a caller's defaults
        // survive.
        std::int32_t iX = 7;
        std::int32_t iY = 9;
        EXPECT_EQ(KtImageSet::CreateFromLayout(kCase.pkRoot, kCase.pcNode, iX, iY, nullptr),
                  nullptr)
            << (kCase.pcNode ? kCase.pcNode : "(null)");
        EXPECT_EQ(iX, 7);
        EXPECT_EQ(iY, 9);
    }
}

TEST(KtImageSetTest, AddFrameFromLayoutAppendsFramesAndRefusesWhatIsNoGeometry) {
    LayoutQuadNode kOver{"BtnOver", 100, 200, 30, 12, 0.5f, 0.0f, 1.0f, 0.5f};
    // The second quad shares position and size with the first and uses other texture coordinates,
    // as the states of one button do.
    kOver.usAlphaFlags = 0x00ED;
    NiNodePtr spRoot =
        MakeLayoutRoot({{"BtnNor", 100, 200, 30, 12, 0.0f, 0.0f, 0.5f, 0.5f}, kOver}, nullptr);
    NiNodePtr spGroup = new NiNode;
    spGroup->SetName("Group");
    spRoot->AttachChild(spGroup);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    KtImageSetPtr spSet = KtImageSet::CreateFromLayout(spRoot, "BtnNor", iX, iY, nullptr);
    ASSERT_NE(spSet, nullptr);

    // Unlike the creating call, this one returns no position. The frame is appended, so it becomes
    // index 1 and index 0 stays as it was.
    EXPECT_TRUE(spSet->AddFrameFromLayout(spRoot, "BtnOver"));
    ASSERT_EQ(spSet->GetFrameCount(), 2u);
    const KtImageFrameInfo* pkInfo = spSet->GetFrameInfo(1);
    EXPECT_EQ(pkInfo->m_uiFullWidth, 30u);
    EXPECT_EQ(pkInfo->m_uiFullHeight, 12u);
    ExpectCoords(*pkInfo, 0.5f, 0.0f, 1.0f, 0.5f);
    ExpectCorners(QuadCorners(*spSet, 1), 30, 12);
    EXPECT_EQ(spSet->GetAlphaProperty(1)->GetFlags(), 0x00ED);

    EXPECT_FALSE(spSet->AddFrameFromLayout(spRoot, "Missing"));
    // The node exists but has no geometry, so being found by name is not enough.
    EXPECT_FALSE(spSet->AddFrameFromLayout(spRoot, "Group"));
    EXPECT_FALSE(spSet->AddFrameFromLayout(nullptr, "BtnOver"));
    EXPECT_FALSE(spSet->AddFrameFromLayout(spRoot, nullptr));
    // None of the four refused calls left a partial frame behind, so existing indexes stay valid.
    EXPECT_EQ(spSet->GetFrameCount(), 2u);
}

TEST(KtImageSetTest, FromTextureCutsTheRectangleWithCoordinatesFromThePixelSize) {
    NiSourceTexturePtr spTexture = MakeRgbaTexture(64, 32);
    // The order here is x, y, width, height. On 64 by 32 pixels u runs from 16/64 = 0.25 to (16 +
    // 32)/64 = 0.75, and v from 8/32 = 0.25 to (8 + 16)/32 = 0.75.
    KtImageSetPtr spSet = KtImageSet::CreateFromTexture(spTexture, false, 16, 8, 32, 16);
    ASSERT_NE(spSet, nullptr);
    ASSERT_EQ(spSet->GetFrameCount(), 1u);
    const KtImageFrameInfo* pkInfo = spSet->GetFrameInfo(0);
    EXPECT_EQ(pkInfo->m_iSourceX, 16);
    EXPECT_EQ(pkInfo->m_iSourceY, 8);
    EXPECT_EQ(pkInfo->m_uiFullWidth, 32u);
    EXPECT_EQ(pkInfo->m_uiFullHeight, 16u);
    EXPECT_EQ(pkInfo->m_uiDrawnWidth, 32u);
    EXPECT_EQ(pkInfo->m_uiDrawnHeight, 16u);
    EXPECT_FALSE(pkInfo->HasAlphaMask());
    ExpectCoords(*pkInfo, 0.25f, 0.25f, 0.75f, 0.75f);
    ExpectCorners(QuadCorners(*spSet, 0), 32, 16);
    // The quad shows the same coordinates as the info.
    NiPoint2 kUv;
    // Vertex 2 is the bottom right corner in the quad's order, so both coordinates must be the far
    // ones, 0.75.
    ASSERT_TRUE(spSet->GetFrame(0)->GetScreenElementsData()->GetTexture(0, 2, 0, kUv));
    EXPECT_FLOAT_EQ(kUv.x, 0.75f);
    EXPECT_FLOAT_EQ(kUv.y, 0.75f);
    EXPECT_EQ(spSet->GetTexture(), spTexture);
    // A frame cut from a texture has no alpha property of its own, unlike one taken from a layout.
    EXPECT_EQ(spSet->GetAlphaProperty(0), nullptr);
}

TEST(KtImageSetTest, FromTextureRectsReadsXWidthYHeight) {
    NiSourceTexturePtr spTexture = MakeRgbaTexture(100, 50);
    // Each group of four is x, width, y, height. The first gives x 0, width 10, y 5, height 20, so
    // on 100 by 50 pixels v runs from 5/50 = 0.1 to 25/50 = 0.5. Reading it as x, y, width, height
    // would give a 5 by 20 frame at 0, 10.
    const std::int32_t aiRects[] = {0, 10, 5, 20, 50, 25, 0, 50};
    KtImageSetPtr spSet = KtImageSet::CreateFromTextureRects(spTexture, false, aiRects, 2);
    ASSERT_NE(spSet, nullptr);
    ASSERT_EQ(spSet->GetFrameCount(), 2u);
    struct Expected {
        std::int32_t iX, iY;
        std::uint32_t uiW, uiH;
        float fU0, fV0, fU1, fV1;
    };
    const Expected akExpected[] = {{0, 5, 10, 20, 0.0f, 0.1f, 0.1f, 0.5f},
                                   {50, 0, 25, 50, 0.5f, 0.0f, 0.75f, 1.0f}};
    // The frames must come in the order of the rectangles, because callers address them by index.
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        SCOPED_TRACE(ui);
        const KtImageFrameInfo* pkInfo = spSet->GetFrameInfo(ui);
        const Expected& kExpected = akExpected[ui];
        EXPECT_EQ(pkInfo->m_iSourceX, kExpected.iX);
        EXPECT_EQ(pkInfo->m_iSourceY, kExpected.iY);
        EXPECT_EQ(pkInfo->m_uiFullWidth, kExpected.uiW);
        EXPECT_EQ(pkInfo->m_uiFullHeight, kExpected.uiH);
        ExpectCoords(*pkInfo, kExpected.fU0, kExpected.fV0, kExpected.fU1, kExpected.fV1);
        ExpectCorners(QuadCorners(*spSet, ui), static_cast<float>(kExpected.uiW),
                      static_cast<float>(kExpected.uiH));
    }
}

TEST(KtImageSetTest, TexturesWithoutPixelDataInMemoryGiveNoSet) {
    NiSourceTexturePtr spReleased = MakeRgbaTexture(16, 16);
    // The texture object stays alive and only its pixels go, which separates this case from having
    // no texture at all.
    spReleased->DestroyAppPixelData();
    NiRefPtr<NiTexture> spPlain = new PlainTexture;
    NiSourceTexturePtr spGood = MakeRgbaTexture(16, 16);
    const std::int32_t aiRect[] = {0, 4, 0, 4};
    // The first rectangle is good and the second has width -1. One bad rectangle refuses the whole
    // set, so no shorter set comes back with shifted indexes.
    const std::int32_t aiNegative[] = {0, 4, 0, 4, 0, -1, 0, 4};
    struct Case {
        const char* pcName;
        NiTexture* pkTexture;
        const std::int32_t* piRects;
        std::uint32_t uiCount;
    };
    const Case akCases[] = {{"no texture", nullptr, aiRect, 1},
                            {"pixel data released", spReleased, aiRect, 1},
                            {"not a source texture", spPlain, aiRect, 1},
                            {"no rectangles", spGood, nullptr, 1},
                            {"count 0", spGood, aiRect, 0},
                            {"negative width", spGood, aiNegative, 2}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        EXPECT_EQ(
            KtImageSet::CreateFromTextureRects(kCase.pkTexture, true, kCase.piRects, kCase.uiCount),
            nullptr);
        // CreateFromTexture takes a single rectangle and neither list nor count, so only the first
        // three cases, where the texture is at fault, apply to it.
        if (kCase.piRects == aiRect && kCase.uiCount == 1) {
            EXPECT_EQ(KtImageSet::CreateFromTexture(kCase.pkTexture, false, 0, 0, 4, 4), nullptr);
        }
    }
    // The counter-check: the same good texture and rectangle do give a set, so the refusals above
    // come from what each case changed.
    EXPECT_NE(KtImageSet::CreateFromTextureRects(spGood, true, aiRect, 1), nullptr);
}

TEST(KtImageSetTest, TheMaskMarksTheOpaqueTexelsOfTheRectangle) {
    // An 8 x 4 texture, clear except texels (3, 1), (4, 1) and (5, 2).
    NiSourceTexturePtr spTexture = MakeRgbaTexture(8, 4, 0);
    SetTexelAlpha(spTexture, 3, 1, 255);
    // Even alpha 1 must count as opaque. Together with 128 and 255 this shows that the mask asks
    // for non-zero alpha and not for some middle threshold.
    SetTexelAlpha(spTexture, 4, 1, 1);
    SetTexelAlpha(spTexture, 5, 2, 128);
    // The rectangle covers texels x 2 to 5 and y 1 to 2, and the mask counts from its corner.
    // Texel (3, 1) becomes (1, 0), (4, 1) becomes (2, 0) and (5, 2) becomes (3, 1), which are the
    // X marks below.
    KtImageSetPtr spSet = KtImageSet::CreateFromTexture(spTexture, true, 2, 1, 4, 2);
    ASSERT_NE(spSet, nullptr);
    const KtImageFrameInfo* pkInfo = spSet->GetFrameInfo(0);
    ASSERT_TRUE(pkInfo->HasAlphaMask());
    const char* apcRows[] = {".XX.", "...X"};
    for (std::int32_t iY = 0; iY < 2; iY++) {
        for (std::int32_t iX = 0; iX < 4; iX++) {
            EXPECT_EQ(pkInfo->IsOpaqueAt(iX, iY), apcRows[iY][iX] == 'X') << iX << ", " << iY;
        }
    }
    // Outside the frame nothing is hit.
    EXPECT_FALSE(pkInfo->IsOpaqueAt(-1, 0));
    // 4 is the first column past the width and 2, checked next, the first row past the height, so
    // the limits are exclusive.
    EXPECT_FALSE(pkInfo->IsOpaqueAt(4, 0));
    EXPECT_FALSE(pkInfo->IsOpaqueAt(0, 2));

    // Without the flag there is no mask: the whole rectangle is hit.
    spSet = KtImageSet::CreateFromTexture(spTexture, false, 2, 1, 4, 2);
    EXPECT_FALSE(spSet->GetFrameInfo(0)->HasAlphaMask());
    // This point is texel (2, 1), which is clear. It is hit only because a frame without a mask
    // ignores the pixels.
    EXPECT_TRUE(spSet->GetFrameInfo(0)->IsOpaqueAt(0, 0));
}

TEST(KtImageSetTest, TexelsOutsideThePixelDataAreClearInTheMask) {
    NiSourceTexturePtr spTexture = MakeRgbaTexture(4, 4, 255);
    // The rectangle hangs over the top and right edges: it covers x 2 to 5 and y -1 to 1 of a 4 by
    // 4 texture. Row 0 and columns 2 and 3 therefore have no texels behind them. The texture is
    // fully opaque, so every dot in the table comes from those limits.
    KtImageSetPtr spSet = KtImageSet::CreateFromTexture(spTexture, true, 2, -1, 4, 3);
    ASSERT_NE(spSet, nullptr);
    const KtImageFrameInfo* pkInfo = spSet->GetFrameInfo(0);
    ASSERT_TRUE(pkInfo->HasAlphaMask());
    const char* apcRows[] = {"....", "XX..", "XX.."};
    for (std::int32_t iY = 0; iY < 3; iY++) {
        for (std::int32_t iX = 0; iX < 4; iX++) {
            EXPECT_EQ(pkInfo->IsOpaqueAt(iX, iY), apcRows[iY][iX] == 'X') << iX << ", " << iY;
        }
    }
}

TEST(KtImageSetTest, PixelsThatAreNotRgba32GiveNoMask) {
    NiPixelDataPtr spPixels = new NiPixelData(4, 4, NiPixelFormat::RGB24);
    NiSourceTexturePtr spTexture =
        NiSourceTexture::CreateFromPixelData(spPixels, NiSourceTexture::GetDefaultFormatPrefs());
    KtImageSetPtr spSet = KtImageSet::CreateFromTexture(spTexture, true, 0, 0, 4, 4);
    // The set is still made although the requested mask is not possible, so the frame can be drawn
    // and merely lacks per-pixel hits.
    ASSERT_NE(spSet, nullptr);
    EXPECT_FALSE(spSet->GetFrameInfo(0)->HasAlphaMask());
}

TEST(KtImageSetTest, AddFrameMasksOnlyWithTheFlagAndASetTexture) {
    // Wholly clear, so a frame with a mask answers false everywhere and one without a mask answers
    // true.
    NiSourceTexturePtr spTexture = MakeRgbaTexture(4, 4, 0);
    KtImageSetPtr spSet = KtImageSet::CreateFromTexture(spTexture, false, 0, 0, 4, 4);
    NiRefPtr<NiScreenElements> spQuad = spSet->GetFrame(0);
    // Arguments are the quad, the size 2 by 2, the source position 1, 1 and the mask flag. The
    // same quad may serve several frames.
    spSet->AddFrame(spQuad, 2, 2, 1, 1, true);
    spSet->AddFrame(spQuad, 2, 2, 1, 1, false);
    // A null quad adds nothing, which is why three frames are expected after three calls on a set
    // that began with one.
    spSet->AddFrame(nullptr, 2, 2, 1, 1, true);
    ASSERT_EQ(spSet->GetFrameCount(), 3u);
    EXPECT_TRUE(spSet->GetFrameInfo(1)->HasAlphaMask());
    EXPECT_FALSE(spSet->GetFrameInfo(1)->IsOpaqueAt(0, 0));
    EXPECT_FALSE(spSet->GetFrameInfo(2)->HasAlphaMask());
    EXPECT_EQ(spSet->GetFrameInfo(2)->m_iSourceX, 1);
    EXPECT_EQ(spSet->GetFrameInfo(2)->m_uiFullWidth, 2u);

    // With no texture in the set there are no pixels to read, so the flag alone gives no mask, yet
    // the frame is added.
    KtImageSetPtr spNoTexture = new KtImageSet;
    spNoTexture->AddFrame(spQuad, 2, 2, 0, 0, true);
    EXPECT_FALSE(spNoTexture->GetFrameInfo(0)->HasAlphaMask());
}

TEST(KtImageSetInstTest, EachFrameGetsANodeWithItsAlphaAndTheSetsTexture) {
    NiSourceTexturePtr spTexture = MakeRgbaTexture(32, 32);
    LayoutQuadNode kOwn{"Over", 0, 0, 10, 10};
    // Neither 237 nor the value used in other tests, so the node of frame 1 can only have got it
    // from this quad.
    kOwn.usAlphaFlags = 0x1001;
    NiNodePtr spRoot = MakeLayoutRoot({{"Nor", 0, 0, 10, 10}, kOwn}, spTexture);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    KtImageSetPtr spSet = KtImageSet::CreateFromLayout(spRoot, "Nor", iX, iY, nullptr);
    ASSERT_TRUE(spSet->AddFrameFromLayout(spRoot, "Over"));
    // Reuses the quad of frame 0 for a third frame. Its node must still get a quad, an alpha
    // property and a texturing property of its own.
    spSet->AddFrame(spSet->GetFrame(0), 10, 10, 0, 0, false);

    KtImageSetInstPtr spInst = new KtImageSetInst(spSet);
    EXPECT_EQ(spInst->GetImageSet(), spSet);
    ASSERT_EQ(spInst->GetNodeCount(), 3u);
    const std::uint16_t ausFlags[] = {237, 0x1001, 237};
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        SCOPED_TRACE(ui);
        NiNode* pkNode = spInst->GetNode(ui);
        ASSERT_EQ(pkNode->GetChildCount(), 1u);
        NiScreenElements* pkQuad = NiDynamicCast<NiScreenElements>(pkNode->GetAt(0));
        ASSERT_NE(pkQuad, nullptr);
        // The node's quad refers to the same geometry data as the set's frame, so vertices are
        // shared and not copied per instance.
        EXPECT_EQ(pkQuad->GetScreenElementsData(), spSet->GetFrame(ui)->GetScreenElementsData());
        NiAlphaProperty* pkAlpha =
            NiDynamicCast<NiAlphaProperty>(pkNode->GetProperty(NiProperty::ALPHA));
        ASSERT_NE(pkAlpha, nullptr);
        EXPECT_EQ(pkAlpha->GetFlags(), ausFlags[ui]);
        EXPECT_EQ(pkAlpha->GetTestRef(), 0);
        NiTexturingProperty* pkTexturing =
            NiDynamicCast<NiTexturingProperty>(pkNode->GetProperty(NiProperty::TEXTURING));
        ASSERT_NE(pkTexturing, nullptr);
        // The getter returns the very property attached to the node. That is what lets a later
        // texture switch reach what is drawn.
        EXPECT_EQ(pkTexturing, spInst->GetTexturingProperty(ui));
        EXPECT_EQ(pkTexturing->GetApplyMode(), 2u);
        ASSERT_NE(pkTexturing->GetBaseMap(), nullptr);
        EXPECT_EQ(pkTexturing->GetBaseTexture(), spTexture);
        EXPECT_EQ(pkTexturing->GetBaseMap()->GetClampMode(), 0u);
        EXPECT_EQ(pkTexturing->GetBaseMap()->GetFilterMode(), 0u);
    }
    // A frame with its own alpha property shares it.
    EXPECT_EQ(spInst->GetNode(1)->GetProperty(NiProperty::ALPHA), spSet->GetAlphaProperty(1));
    // Index 3 is one past the last frame and gives null from both getters, as in the set.
    EXPECT_EQ(spInst->GetNode(3), nullptr);
    EXPECT_EQ(spInst->GetTexturingProperty(3), nullptr);
}

TEST(KtImageSetInstTest, TwoInstancesOfOneSetEachHoldTheirOwnNodes) {
    NiSourceTexturePtr spTexture = MakeRgbaTexture(8, 8);
    KtImageSetPtr spSet = KtImageSet::CreateFromTexture(spTexture, false, 0, 0, 8, 8);
    KtImageSetInstPtr spFirst = new KtImageSetInst(spSet);
    KtImageSetInstPtr spSecond = new KtImageSetInst(spSet);
    ASSERT_EQ(spFirst->GetNode(0)->GetChildCount(), 1u);
    ASSERT_EQ(spSecond->GetNode(0)->GetChildCount(), 1u);
    // A scene object has one parent. If both instances attached the same quad, the second would
    // take it away from the first, so each needs its own, with its own node as parent.
    EXPECT_NE(spFirst->GetNode(0)->GetAt(0), spSecond->GetNode(0)->GetAt(0));
    EXPECT_EQ(spFirst->GetNode(0)->GetAt(0)->GetParent(), spFirst->GetNode(0));
    EXPECT_EQ(spSecond->GetNode(0)->GetAt(0)->GetParent(), spSecond->GetNode(0));
    // The set is shared by count: the test's reference and one per instance.
    EXPECT_EQ(spSet->GetRefCount(), 3u);
    // Destroying an instance gives back its reference, leaving the test's and the second
    // instance's.
    spFirst = nullptr;
    EXPECT_EQ(spSet->GetRefCount(), 2u);
}

TEST(KtImageSetInstTest, SetTextureShowsTheTextureOnEveryNodeAndKeepsOnlySourceTextures) {
    NiSourceTexturePtr spTexture = MakeRgbaTexture(8, 8);
    const std::int32_t aiRects[] = {0, 4, 0, 4, 4, 4, 4, 4};
    KtImageSetPtr spSet = KtImageSet::CreateFromTextureRects(spTexture, false, aiRects, 2);
    KtImageSetInstPtr spInst = new KtImageSetInst(spSet);

    NiSourceTexturePtr spOther = MakeRgbaTexture(8, 8);
    // The switch changes the shared set as well as this instance's nodes, so the set's GetTexture
    // reports the new texture too.
    spInst->SetTexture(spOther);
    EXPECT_EQ(spSet->GetTexture(), spOther);
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        EXPECT_EQ(spInst->GetTexturingProperty(ui)->GetBaseTexture(), spOther);
    }

    NiRefPtr<NiTexture> spPlain = new PlainTexture;
    // Here node and set part ways: the nodes show the plain texture, while the set, which holds
    // only source textures, ends up with null and not with the previous one.
    spInst->SetTexture(spPlain);
    EXPECT_EQ(spSet->GetTexture(), nullptr);
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        EXPECT_EQ(spInst->GetTexturingProperty(ui)->GetBaseTexture(), spPlain);
    }
}

// An instance without a set is allowed and simply has no nodes.
TEST(KtImageSetInstTest, AnInstanceOfNoSetHasNoNodes) {
    KtImageSetInstPtr spInst = new KtImageSetInst(nullptr);
    EXPECT_EQ(spInst->GetNodeCount(), 0u);
    EXPECT_EQ(spInst->GetNode(0), nullptr);
    // Nothing to check but that the call returns: with no set and no nodes, the switch must not
    // follow the null set pointer.
    spInst->SetTexture(nullptr);
}

} // namespace
