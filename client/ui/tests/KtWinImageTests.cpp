// The image window: its size from the selected frame, frame selection (a missing or negative
// frame shows nothing), drawn sizes and crops with their texture coordinates, hit tests over
// the frame's pixels (scale, drawn width, masks, no frame), texture switches, and the three
// factories with their failures.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/ui/KtImageSet.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/TestWindows.h"
#include "engine/core/geometry/NiScreenElementsData.h"

namespace {

using ImageSetTestSupport::MakeLayoutRoot;
using ImageSetTestSupport::MakeRgbaTexture;
using ImageSetTestSupport::SetTexelAlpha;

// Each test builds its windows through this fixture. A window without a parent goes into
// m_kTopWindows, the list the base fixture tears down, so a test may stop at a failed ASSERT
// without leaving windows behind for the next one.
class WinImageTest : public testwindows::WinTest {
protected:
    // Image
    //   A top-level image window of the set at (x, y) that TearDown destroys.
    KtWinImage* Image(KtImageSet* pkSet, std::int32_t iX = 100, std::int32_t iY = 50,
                      KtWin* pkParent = nullptr) {
        // The name and the id 3 are fixed here because the creation test reads both back.
        KtWinImage* pkWin = KtWinImage::CreateImageWin(iX, iY, pkSet, pkParent, "Image", 3);
        // A factory that fails returns null, which must stay out of the list. A window with a
        // parent is left out too, as the list holds only top-level windows.
        if (pkWin && !pkParent) {
            m_kTopWindows.push_back(pkWin);
        }
        return pkWin;
    }

    // Keep
    //   Has TearDown destroy a top-level window made by a factory.
    template <class TWin>
    TWin* Keep(TWin* pkWin) {
        // Accepting null lets a test wrap the factory call directly and check the result
        // afterwards.
        if (pkWin) {
            m_kTopWindows.push_back(pkWin);
        }
        return pkWin;
    }

    // Compared before and after a failing factory call, this count shows whether a half-made
    // window stayed registered.
    static std::size_t Registered() {
        return KtWindowManager::GetInstance().GetRegisteredWindows().size();
    }
};

// The children of a window that are not windows: its frame nodes.
std::vector<NiAVObject*> FrameNodes(const KtWin& kWin) {
    std::vector<NiAVObject*> kNodes;
    for (std::uint32_t ui = 0; ui < kWin.GetChildCount(); ui++) {
        // A child slot can be empty, so the pointer is checked before the cast. Child windows are
        // scene nodes too, and a failed cast to KtWin is what marks a child as a frame node.
        NiAVObject* pkChild = kWin.GetAt(ui);
        if (pkChild && !NiDynamicCast<KtWin>(pkChild)) {
            kNodes.push_back(pkChild);
        }
    }
    return kNodes;
}

// A set of two texture frames: 40 x 20 and 30 x 10.
KtImageSetPtr TwoFrameSet(NiTexture* pkTexture) {
    // Four numbers describe each frame, the width second and the height fourth: 0, 40, 0, 20 gives
    // 40 x 20 and 40, 30, 20, 10 gives 30 x 10. The different widths let a test tell from GetWidth
    // which frame is selected.
    const std::int32_t aiRects[] = {0, 40, 0, 20, 40, 30, 20, 10};
    return KtImageSet::CreateFromTextureRects(pkTexture, false, aiRects, 2);
}

// The quad of the window's selected frame.
const NiScreenElementsData& SelectedQuad(const KtWinImage& kWin) {
    // Call this only while a frame is selected. With frame index -1 the cast yields 0xFFFFFFFF,
    // and the result of GetFrame is dereferenced without a check. The quad belongs to the image
    // set, so the returned reference also shows later changes made through the window.
    return *kWin.GetImageSet()
                ->GetFrame(static_cast<std::uint32_t>(kWin.GetFrameIndex()))
                ->GetScreenElementsData();
}

// Corners run top left, bottom left, bottom right, top right for indices 0 to 3, as the crop test
// spells out. Corner 2 therefore holds the right and bottom edges in one point.
NiPoint2 Corner(const NiScreenElementsData& kQuad, int iCorner) {
    const NiPoint3& kVertex = kQuad.GetVertices(0)[iCorner];
    return NiPoint2(kVertex.x, kVertex.y);
}

NiPoint2 Uv(const NiScreenElementsData& kQuad, int iCorner) {
    // The start value lies outside the 0 to 1 range of the expected coordinates, so a GetTexture
    // call that writes nothing fails the comparison instead of passing as 0.
    NiPoint2 kUv(-1.0f, -1.0f);
    kQuad.GetTexture(0, iCorner, 0, kUv);
    return kUv;
}

// The position comes from the arguments, while the size comes from frame 0, which creation also
// selects.
TEST_F(WinImageTest, CreateSizesTheWindowByFrameZeroAndShowsItsNode) {
    NiSourceTexturePtr spTexture = MakeRgbaTexture(128, 64);
    KtImageSetPtr spSet = TwoFrameSet(spTexture);
    KtWinImage* pkWin = Image(spSet);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetX(), 100);
    EXPECT_EQ(pkWin->GetY(), 50);
    EXPECT_EQ(pkWin->GetWidth(), 40u);
    EXPECT_EQ(pkWin->GetHeight(), 20u);
    EXPECT_STREQ(pkWin->GetName(), "Image");
    EXPECT_EQ(pkWin->GetId(), 3);
    EXPECT_EQ(pkWin->GetFrameIndex(), 0);
    EXPECT_EQ(pkWin->GetImageSet(), spSet);
    // Comparing with a one-element vector checks two things at once: exactly one frame node is
    // attached, and it is the instance's node for frame 0.
    EXPECT_EQ(FrameNodes(*pkWin), std::vector<NiAVObject*>{pkWin->GetImageInst()->GetNode(0)});
    EXPECT_EQ(pkWin->GetTexture(), spTexture);
    EXPECT_TRUE(KtWindowManager::GetInstance().IsWindowAlive(pkWin));
}

// A refused selection does more than return false: it also takes away the frame shown before and
// sets the index to -1.
TEST_F(WinImageTest, SelectFrameShowsOneFrameAndRefusesMissingAndNegativeFrames) {
    KtImageSetPtr spSet = TwoFrameSet(MakeRgbaTexture(128, 64));
    KtWinImage* pkWin = Image(spSet);
    ASSERT_NE(pkWin, nullptr);
    struct Step {
        std::int32_t iSelect;
        bool bResult;
        std::int32_t iFrame;
        std::uint32_t uiWidth;
    };
    // Without a frame the window has KtWin's size: frame 0's, stored by Create.
    const Step akSteps[] = {{1, true, 1, 30},    {2, false, -1, 40},  {0, true, 0, 40},
                            {-1, false, -1, 40}, {-1, false, -1, 40}, {1, true, 1, 30},
                            {1, true, 1, 30},    {5, false, -1, 40},  {1, true, 1, 30}};
    // All steps run on one window, so each starts from the state the last one left. Going from 1
    // to 2 shows that a missing frame clears frame 1, the repeated -1 and 1 show that selecting
    // the same value twice is harmless, and the last step shows recovery after a refusal.
    for (const Step& kStep : akSteps) {
        SCOPED_TRACE(kStep.iSelect);
        EXPECT_EQ(pkWin->SelectFrame(kStep.iSelect), kStep.bResult);
        EXPECT_EQ(pkWin->GetFrameIndex(), kStep.iFrame);
        // After the refused 5 the width is 40 and not the 30 of frame 1 shown just before, so the
        // fallback is the stored window size and not the last frame's size.
        EXPECT_EQ(pkWin->GetWidth(), kStep.uiWidth);
        const std::vector<NiAVObject*> kNodes = FrameNodes(*pkWin);
        if (kStep.iFrame < 0) {
            EXPECT_TRUE(kNodes.empty());
        } else {
            EXPECT_EQ(kNodes, std::vector<NiAVObject*>{pkWin->GetImageInst()->GetNode(
                                  static_cast<std::uint32_t>(kStep.iFrame))});
        }
    }
}

TEST_F(WinImageTest, AButtonSetWithOnlyANormalFrameFailsFrameTwoAndShowsFrameZeroAgain) {
    // The layout holds a single element named BtnNor at (10, 20), 16 x 8 in size, so the set has
    // no picture for frame 2.
    NiNodePtr spRoot = MakeLayoutRoot({{"BtnNor", 10, 20, 16, 8}}, MakeRgbaTexture(16, 16));
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // CreateFromLayout writes the element's position into iX and iY, which is why they must be
    // passed to the window only after this call. The window then stands at (10, 20).
    KtImageSetPtr spSet = KtImageSet::CreateFromLayout(spRoot, "BtnNor", iX, iY, nullptr);
    KtWinImage* pkWin = Image(spSet, iX, iY);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetX(), 10);
    EXPECT_EQ(pkWin->GetY(), 20);
    EXPECT_FALSE(pkWin->SelectFrame(2));
    EXPECT_EQ(pkWin->GetFrameIndex(), -1);
    EXPECT_TRUE(FrameNodes(*pkWin).empty());
    // The refused selection has not damaged the image: frame 0 can still be selected and its node
    // is attached again.
    EXPECT_TRUE(pkWin->SelectFrame(0));
    EXPECT_EQ(pkWin->GetFrameIndex(), 0);
    EXPECT_EQ(FrameNodes(*pkWin).size(), 1u);
}

// Both windows hold the same set, but the selected frame and the frame nodes belong to each
// window.
TEST_F(WinImageTest, TwoWindowsOfOneSetSwitchFramesIndependently) {
    KtImageSetPtr spSet = TwoFrameSet(MakeRgbaTexture(128, 64));
    KtWinImage* pkFirst = Image(spSet, 0, 0);
    KtWinImage* pkSecond = Image(spSet, 200, 0);
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_TRUE(pkFirst->SelectFrame(1));
    EXPECT_EQ(pkFirst->GetFrameIndex(), 1);
    EXPECT_EQ(pkSecond->GetFrameIndex(), 0);
    EXPECT_EQ(pkFirst->GetWidth(), 30u);
    EXPECT_EQ(pkSecond->GetWidth(), 40u);
    // Each still holds its own frame node with its quad.
    ASSERT_EQ(FrameNodes(*pkSecond).size(), 1u);
    // A scene object has only one parent. If the two windows shared one quad object, attaching it
    // for one would take it from the other, so the child's parent must still be the second
    // window's own node.
    NiNode* pkNode = NiDynamicCast<NiNode>(FrameNodes(*pkSecond)[0]);
    ASSERT_NE(pkNode, nullptr);
    ASSERT_EQ(pkNode->GetChildCount(), 1u);
    EXPECT_EQ(pkNode->GetAt(0)->GetParent(), pkNode);
    // Clearing the second window must leave the first with its index and its node, although both
    // use one set.
    pkSecond->ClearFrame();
    EXPECT_EQ(pkFirst->GetFrameIndex(), 1);
    EXPECT_EQ(FrameNodes(*pkFirst).size(), 1u);
}

// A 40 x 20 picture whose columns 0 and 20 are opaque and all others clear.
KtImageSetPtr StripedSet() {
    // The third argument makes the whole texture start with alpha 0. Column 0 is opaque on
    // purpose: points such as (0, -1) and (0, 20) lie in line with it, so only a bounds check can
    // make them miss.
    NiSourceTexturePtr spTexture = MakeRgbaTexture(40, 20, 0);
    for (std::uint32_t uiY = 0; uiY < 20; uiY++) {
        SetTexelAlpha(spTexture, 0, uiY, 255);
        SetTexelAlpha(spTexture, 20, uiY, 255);
    }
    // The true flag asks for the alpha mask that the pixel hit tests read.
    return KtImageSet::CreateFromTexture(spTexture, true, 0, 0, 40, 20);
}

// The local point is divided by the scale and then stretched from the drawn width back to the full
// width before the mask is read. Local 11 at drawn width 20 gives 11 * 40 / 20 = column 22, which
// is clear, and local 41 at scale 2 gives 20.5, cut down to column 20, which is opaque.
TEST_F(WinImageTest, HitTestsThePicturePixelUnderThePoint) {
    struct Case {
        const char* pcName;
        float fScale;
        std::uint32_t uiDrawWidth; // 0: full width
        bool bClear;
        std::int32_t iLocalX;
        std::int32_t iLocalY;
        bool bHit;
    };
    const Case akCases[] = {
        {"opaque column", 1.0f, 0, false, 20, 5, true},
        {"clear column", 1.0f, 0, false, 10, 5, false},
        {"left of the window", 1.0f, 0, false, -1, 5, false},
        {"above the window", 1.0f, 0, false, 0, -1, false},
        {"past the right edge", 1.0f, 0, false, 40, 5, false},
        {"past the bottom", 1.0f, 0, false, 0, 20, false},
        {"half width, local 10 tests column 20", 1.0f, 20, false, 10, 5, true},
        {"half width, local 11 tests column 22", 1.0f, 20, false, 11, 5, false},
        {"half width, local 20 is past the picture", 1.0f, 20, false, 20, 5, false},
        {"scale 2, local 40 tests column 20", 2.0f, 0, false, 40, 5, true},
        {"scale 2, local 41 tests column 20", 2.0f, 0, false, 41, 5, true},
        {"scale 2, local 42 tests column 21", 2.0f, 0, false, 42, 5, false},
        {"scale 0 is never hit", 0.0f, 0, false, 0, 0, false},
        {"no frame selected", 1.0f, 0, true, 20, 5, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // Each case gets its own set, because SetDrawWidth changes the frame stored in the set and
        // a reused one would carry the width into the next case.
        KtWinImage* pkWin = Image(StripedSet(), 100, 50);
        ASSERT_NE(pkWin, nullptr);
        pkWin->SetScale(kCase.fScale);
        if (kCase.uiDrawWidth != 0) {
            pkWin->SetDrawWidth(kCase.uiDrawWidth);
        }
        // Without a frame the point misses even on the opaque column 20, so an image window with
        // no selected frame does not fall back to its rectangle.
        if (kCase.bClear) {
            pkWin->ClearFrame();
        }
        // The window has no parent, so screen and window position differ only by (100, 50).
        // HitTest and ContainsPoint must give the same answer for every case.
        EXPECT_EQ(pkWin->HitTest(100 + kCase.iLocalX, 50 + kCase.iLocalY), kCase.bHit);
        EXPECT_EQ(pkWin->ContainsPoint(100 + kCase.iLocalX, 50 + kCase.iLocalY), kCase.bHit);
    }
}

// With a frame selected the size is the frame's drawn size and ignores the scale.
TEST_F(WinImageTest, AScaledWindowKeepsItsFramesUnscaledSize) {
    KtWinImage* pkWin = Image(StripedSet());
    pkWin->SetScale(2.0f);
    EXPECT_EQ(pkWin->GetWidth(), 40u);
    EXPECT_EQ(pkWin->GetHeight(), 20u);
    // Clearing the frame switches the size back to that of KtWin, which does include the scale: 40
    // * 2 = 80.
    pkWin->ClearFrame();
    EXPECT_EQ(pkWin->GetWidth(), 80u);
    EXPECT_EQ(pkWin->GetFrameWidth(), 80u);
}

// The written point is relative to the parent and not to the window. The parent's (10, 10) is
// taken off, but the window's own (100, 50) stays in.
TEST_F(WinImageTest, HitTestLocalWritesTheLocalPointPlusThePosition) {
    testwindows::RecordingWin* pkParent = Top(10, 10, 300, 300);
    KtWinImage* pkWin = Image(StripedSet(), 100, 50, pkParent);
    ASSERT_NE(pkWin, nullptr);
    // The value -7 can come from none of the tested points, so an untouched output can be told
    // from a written one.
    std::int32_t iX = -7;
    std::int32_t iY = -7;
    // The point (130, 65) is local (20, 5), on the opaque column, and comes back as (100 + 20, 50
    // + 5).
    EXPECT_TRUE(pkWin->HitTestLocal(10 + 100 + 20, 10 + 50 + 5, iX, iY));
    EXPECT_EQ(iX, 120);
    EXPECT_EQ(iY, 55);
    // A miss leaves the point untouched.
    iX = -7;
    EXPECT_FALSE(pkWin->HitTestLocal(10 + 100 + 10, 10 + 50 + 5, iX, iY));
    EXPECT_EQ(iX, -7);
    // Scaled: the local point before the division by the scale.
    pkWin->SetScale(2.0f);
    // Local (40, 6) at scale 2 tests texel (20, 3), which is opaque, but the output is built from
    // the undivided 40 and 6, giving (140, 56).
    EXPECT_TRUE(pkWin->HitTestLocal(10 + 100 + 40, 10 + 50 + 6, iX, iY));
    EXPECT_EQ(iX, 140);
    EXPECT_EQ(iY, 56);
}

TEST_F(WinImageTest, AWindowWithoutAnImageUsesTheWindowRectangle) {
    // Calling Create directly, instead of one of the image factories, gives a window with a
    // rectangle but no image set or instance.
    KtWinImage* pkWin = Keep(KtCreateWin<KtWinImage>(
        [](KtWinImage& kWin) { return kWin.Create(100, 50, 40, 20, nullptr, nullptr, 0); }));
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetImageInst(), nullptr);
    EXPECT_TRUE(pkWin->HitTest(110, 55));
    // The right edge is exclusive: the window covers x from 100 to 139, so 140 misses.
    EXPECT_FALSE(pkWin->HitTest(140, 55));
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    EXPECT_TRUE(pkWin->HitTestLocal(110, 55, iX, iY));
    // Without an image, selecting a frame that is not negative reports true although nothing is
    // shown and the index stays -1. A caller cannot take true as proof that a frame is visible.
    EXPECT_TRUE(pkWin->SelectFrame(3));
    EXPECT_EQ(pkWin->GetFrameIndex(), -1);
    EXPECT_FALSE(pkWin->SelectFrame(-1));
    // The size, crop and texture calls must do nothing here, as there is no frame or instance to
    // change. The checks below find the size still 40 and no texture.
    pkWin->SetDrawWidth(5);
    pkWin->CropWidth(5, false);
    pkWin->SetTexture(MakeRgbaTexture(4, 4));
    EXPECT_EQ(pkWin->GetWidth(), 40u);
    EXPECT_EQ(pkWin->GetFrameWidth(), 40u);
    EXPECT_EQ(pkWin->GetTexture(), nullptr);
}

TEST_F(WinImageTest, SetDrawWidthAndHeightStretchWithoutChangingTheCoordinates) {
    // Frame (20, 0, 40, 20) of an 80 x 40 texture: u 0.25 .. 0.75, v 0 .. 0.5.
    KtImageSetPtr spSet =
        KtImageSet::CreateFromTexture(MakeRgbaTexture(80, 40), false, 20, 0, 40, 20);
    KtWinImage* pkWin = Image(spSet);
    // Stretching moves only the far corner, to (15, 7). The coordinates stay at 60 / 80 = 0.75 and
    // 20 / 40 = 0.5, so the whole picture is squeezed into the smaller quad.
    pkWin->SetDrawWidth(15);
    pkWin->SetDrawHeight(7);
    const NiScreenElementsData& kQuad = SelectedQuad(*pkWin);
    EXPECT_EQ(pkWin->GetWidth(), 15u);
    EXPECT_EQ(pkWin->GetHeight(), 7u);
    EXPECT_EQ(pkWin->GetFrameWidth(), 15u);
    EXPECT_EQ(pkWin->GetFrameHeight(), 7u);
    EXPECT_FLOAT_EQ(Corner(kQuad, 2).x, 15.0f);
    EXPECT_FLOAT_EQ(Corner(kQuad, 2).y, 7.0f);
    EXPECT_FLOAT_EQ(Corner(kQuad, 0).x, 0.0f);
    EXPECT_FLOAT_EQ(Uv(kQuad, 2).x, 0.75f);
    EXPECT_FLOAT_EQ(Uv(kQuad, 2).y, 0.5f);
    // The full width must survive the stretch, because it is the size the reset has to return to.
    EXPECT_EQ(spSet->GetFrameInfo(0)->m_uiFullWidth, 40u);
    pkWin->ResetDrawWidth();
    pkWin->ResetDrawHeight();
    EXPECT_EQ(pkWin->GetWidth(), 40u);
    EXPECT_EQ(pkWin->GetHeight(), 20u);
    // The reference taken before the reset is still valid and shows the restored corners, so the
    // quad is changed in place.
    EXPECT_FLOAT_EQ(Corner(kQuad, 3).x, 40.0f);
    EXPECT_FLOAT_EQ(Corner(kQuad, 1).y, 20.0f);
}

// A crop changes corners and coordinates together, so the visible part keeps its scale. In
// contrast, a drawn size keeps the coordinates and stretches the picture.
TEST_F(WinImageTest, CropsCutThePictureWithMatchingCoordinates) {
    // Frame (20, 0, 40, 20) of an 80 x 40 texture: u 0.25 .. 0.75, v 0 .. 0.5.
    struct Case {
        const char* pcName;
        bool bWidth;
        std::uint32_t uiSize;
        bool bFar;
        float fLeft, fTop, fRight, fBottom;
        float fU0, fV0, fU1, fV1;
        std::uint32_t uiWidth, uiHeight;
    };
    // One texel is 1 / 80 in u and 1 / 40 in v. The left part ends at (20 + 10) / 80 = 0.375 and
    // the right part starts at x 30 with (20 + 30) / 80 = 0.625. Width 0 draws an empty quad but
    // takes its coordinates as if 1 wide, (20 + 1) / 80 = 0.2625. The bottom part starts at y 15
    // with 15 / 40 = 0.375.
    const Case akCases[] = {
        {"left part", true, 10, false, 0, 0, 10, 20, 0.25f, 0.0f, 0.375f, 0.5f, 10, 20},
        {"right part", true, 10, true, 30, 0, 40, 20, 0.625f, 0.0f, 0.75f, 0.5f, 10, 20},
        {"width 0 as width 1", true, 0, false, 0, 0, 0, 20, 0.25f, 0.0f, 0.2625f, 0.5f, 0, 20},
        {"top part", false, 5, false, 0, 0, 40, 5, 0.25f, 0.0f, 0.75f, 0.125f, 40, 5},
        {"bottom part", false, 5, true, 0, 15, 40, 20, 0.25f, 0.375f, 0.75f, 0.5f, 40, 5},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // Crops are written into the set's own quad, so each case starts with a new set.
        KtImageSetPtr spSet =
            KtImageSet::CreateFromTexture(MakeRgbaTexture(80, 40), false, 20, 0, 40, 20);
        KtWinImage* pkWin = Image(spSet);
        ASSERT_NE(pkWin, nullptr);
        // The far flag keeps the right or bottom part and leaves it at its old place in the
        // window, so the near edge moves instead of the far one.
        if (kCase.bWidth) {
            pkWin->CropWidth(kCase.uiSize, kCase.bFar);
        } else {
            pkWin->CropHeight(kCase.uiSize, kCase.bFar);
        }
        const NiScreenElementsData& kQuad = SelectedQuad(*pkWin);
        EXPECT_FLOAT_EQ(Corner(kQuad, 0).x, kCase.fLeft);
        EXPECT_FLOAT_EQ(Corner(kQuad, 0).y, kCase.fTop);
        EXPECT_FLOAT_EQ(Corner(kQuad, 1).x, kCase.fLeft);
        EXPECT_FLOAT_EQ(Corner(kQuad, 1).y, kCase.fBottom);
        EXPECT_FLOAT_EQ(Corner(kQuad, 2).x, kCase.fRight);
        EXPECT_FLOAT_EQ(Corner(kQuad, 2).y, kCase.fBottom);
        EXPECT_FLOAT_EQ(Corner(kQuad, 3).x, kCase.fRight);
        EXPECT_FLOAT_EQ(Corner(kQuad, 3).y, kCase.fTop);
        EXPECT_FLOAT_EQ(Uv(kQuad, 0).x, kCase.fU0);
        EXPECT_FLOAT_EQ(Uv(kQuad, 0).y, kCase.fV0);
        EXPECT_FLOAT_EQ(Uv(kQuad, 1).x, kCase.fU0);
        EXPECT_FLOAT_EQ(Uv(kQuad, 1).y, kCase.fV1);
        EXPECT_FLOAT_EQ(Uv(kQuad, 2).x, kCase.fU1);
        EXPECT_FLOAT_EQ(Uv(kQuad, 2).y, kCase.fV1);
        EXPECT_FLOAT_EQ(Uv(kQuad, 3).x, kCase.fU1);
        EXPECT_FLOAT_EQ(Uv(kQuad, 3).y, kCase.fV0);
        EXPECT_EQ(pkWin->GetWidth(), kCase.uiWidth);
        EXPECT_EQ(pkWin->GetHeight(), kCase.uiHeight);
    }
}

TEST_F(WinImageTest, SizeAndCropOperationsDoNothingWithoutASelectedFrame) {
    KtImageSetPtr spSet =
        KtImageSet::CreateFromTexture(MakeRgbaTexture(80, 40), false, 0, 0, 40, 20);
    KtWinImage* pkWin = Image(spSet);
    pkWin->ClearFrame();
    pkWin->SetDrawWidth(5);
    pkWin->SetDrawHeight(5);
    pkWin->CropWidth(5, true);
    pkWin->CropHeight(5, true);
    // The quad is read from the set directly, since SelectedQuad cannot be used without a selected
    // frame.
    const NiScreenElementsData& kQuad = *spSet->GetFrame(0)->GetScreenElementsData();
    EXPECT_FLOAT_EQ(Corner(kQuad, 2).x, 40.0f);
    EXPECT_FLOAT_EQ(Corner(kQuad, 2).y, 20.0f);
    EXPECT_EQ(spSet->GetFrameInfo(0)->m_uiDrawnWidth, 40u);
    EXPECT_EQ(spSet->GetFrameInfo(0)->m_uiDrawnHeight, 20u);
}

TEST_F(WinImageTest, SetTextureShowsTheNewTextureOnEveryFrameNode) {
    KtImageSetPtr spSet = TwoFrameSet(MakeRgbaTexture(128, 64));
    KtWinImage* pkWin = Image(spSet);
    NiSourceTexturePtr spOther = MakeRgbaTexture(8, 8);
    pkWin->SetTexture(spOther);
    EXPECT_EQ(pkWin->GetTexture(), spOther);
    // Each frame has its own texturing property. Both are checked, though only frame 0 is shown,
    // so that a later SelectFrame(1) does not bring back the old texture.
    EXPECT_EQ(pkWin->GetImageInst()->GetTexturingProperty(0)->GetBaseTexture(), spOther);
    EXPECT_EQ(pkWin->GetImageInst()->GetTexturingProperty(1)->GetBaseTexture(), spOther);
}

TEST_F(WinImageTest, TheWindowSharesTheSetByCountAndReleasesItsInstance) {
    KtImageSetPtr spSet = TwoFrameSet(MakeRgbaTexture(128, 64));
    KtWinImage* pkWin = Image(spSet);
    // One count is held by spSet here and one on behalf of the window.
    EXPECT_EQ(spSet->GetRefCount(), 2u);
    KtWindowManager::GetInstance().DestroyWindow(pkWin);
    // The window is already destroyed, so its pointer must leave the list before TearDown goes
    // through it.
    m_kTopWindows.clear();
    EXPECT_EQ(spSet->GetRefCount(), 1u);
}

TEST_F(WinImageTest, TheTextureFactoriesShowTheirRectangles) {
    NiSourceTexturePtr spTexture = MakeRgbaTexture(64, 32, 0);
    // Texel (17, 9) lies at offset (1, 1) from the corner (16, 8) that both rectangles below start
    // from.
    SetTexelAlpha(spTexture, 17, 9, 255);
    // The window shows the rectangle lying at its own position.
    KtWinImage* pkAtPosition =
        Keep(KtWinImage::CreateImageFromTexture(spTexture, 16, 8, 32, 16, nullptr, "Backdrop", 4));
    ASSERT_NE(pkAtPosition, nullptr);
    EXPECT_EQ(pkAtPosition->GetX(), 16);
    EXPECT_EQ(pkAtPosition->GetY(), 8);
    EXPECT_EQ(pkAtPosition->GetWidth(), 32u);
    EXPECT_EQ(pkAtPosition->GetId(), 4);
    const KtImageFrameInfo* pkInfo = pkAtPosition->GetFrameInfo();
    EXPECT_EQ(pkInfo->m_iSourceX, 16);
    EXPECT_EQ(pkInfo->m_iSourceY, 8);
    EXPECT_FALSE(pkInfo->HasAlphaMask());
    // The left edge is 16 / 64 = 0.25, and the bottom edge is (8 + 16) / 32 = 0.75.
    EXPECT_FLOAT_EQ(pkInfo->GetU(KtImageFrameInfo::CORNER_TOP_LEFT), 0.25f);
    EXPECT_FLOAT_EQ(pkInfo->GetV(KtImageFrameInfo::CORNER_BOTTOM_RIGHT), 0.75f);

    // A rectangle placed elsewhere, with its mask: only texel (17, 9) is hit.
    KtWinImage* pkRect = Keep(KtWinImage::CreateImageFromTextureRect(200, 100, spTexture, true, 16,
                                                                     8, 4, 4, nullptr, "Icon", 5));
    ASSERT_NE(pkRect, nullptr);
    EXPECT_EQ(pkRect->GetX(), 200);
    EXPECT_EQ(pkRect->GetWidth(), 4u);
    EXPECT_TRUE(pkRect->GetFrameInfo()->HasAlphaMask());
    // Window point (201, 101) is local (1, 1), which is texel (16 + 1, 8 + 1), the only opaque
    // one. Local (0, 0) is texel (16, 8) and clear.
    EXPECT_TRUE(pkRect->HitTest(201, 101));
    EXPECT_FALSE(pkRect->HitTest(200, 100));
    EXPECT_TRUE(KtWindowManager::GetInstance().IsWindowAlive(pkRect));
}

TEST_F(WinImageTest, FactoriesWithoutASetReturnNoneAndLeaveNothingRegistered) {
    testwindows::RecordingWin* pkParent = Top(0, 0, 100, 100);
    NiSourceTexturePtr spReleased = MakeRgbaTexture(16, 16);
    // Without its pixel data the texture cannot give an image set, not even when no mask is asked
    // for, as the last call with false shows.
    spReleased->DestroyAppPixelData();
    // Both counts are taken after the parent exists, so any difference at the end comes from the
    // failed factories.
    const std::size_t uiRegistered = Registered();
    const std::uint32_t uiChildren = pkParent->GetChildCount();
    EXPECT_EQ(KtWinImage::CreateImageWin(0, 0, nullptr, pkParent, "Image", 1), nullptr);
    EXPECT_EQ(KtWinImage::CreateImageFromTexture(nullptr, 0, 0, 4, 4, pkParent, "Image", 1),
              nullptr);
    EXPECT_EQ(KtWinImage::CreateImageFromTexture(spReleased, 0, 0, 4, 4, pkParent, "Image", 1),
              nullptr);
    EXPECT_EQ(KtWinImage::CreateImageFromTextureRect(0, 0, nullptr, true, 0, 0, 4, 4, pkParent,
                                                     "Image", 1),
              nullptr);
    EXPECT_EQ(KtWinImage::CreateImageFromTextureRect(0, 0, spReleased, false, 0, 0, 4, 4, pkParent,
                                                     "Image", 1),
              nullptr);
    // A failed factory must leave nothing registered and no child on the parent it was given.
    EXPECT_EQ(Registered(), uiRegistered);
    EXPECT_EQ(pkParent->GetChildCount(), uiChildren);
}

TEST_F(WinImageTest, AChildImageJoinsItsParent) {
    testwindows::RecordingWin* pkParent = Top(0, 0, 100, 100);
    KtWinImage* pkWin = Image(TwoFrameSet(MakeRgbaTexture(128, 64)), 5, 6, pkParent);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetParentWin(), pkParent);
    // The parent stands at the origin, so (6, 7) is local (1, 1) of the window.
    EXPECT_TRUE(pkWin->HitTest(5 + 1, 6 + 1));
}

} // namespace
