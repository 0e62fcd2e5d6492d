// The skill slot: the four empowerment bars and their fill per level, levels set twice, the
// row's icon and background colour, skills from 20000 on without square, overlay and bars,
// no skill, the icon material from "Game\IconMaterial.nif" (and without it), the live list
// with RefreshAll, the missing bar sheet, and the dim and tint lighting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "client/services/IconTextures.h"
#include "client/ui/KtIconMaterial.h"
#include "client/ui/KtWinGauge.h"
#include "client/ui/KtWinIconQuad.h"
#include "client/ui/tests/IconSlotTestSupport.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "tools/uilayout/IconMaterialLayout.h"

namespace {

using iconslots::SkillView;

// Levels packed one byte per bar, bar 0 lowest.
constexpr std::uint32_t Levels(std::uint8_t uc0, std::uint8_t uc1, std::uint8_t uc2,
                               std::uint8_t uc3) {
    // Levels(5, 0, 2, 1) gives 0x01020005. Each byte is widened to 32 unsigned bits before the
    // shift; left as int, 0xFF shifted by 24 would not fit.
    return static_cast<std::uint32_t>(uc0) | (static_cast<std::uint32_t>(uc1) << 8) |
           (static_cast<std::uint32_t>(uc2) << 16) | (static_cast<std::uint32_t>(uc3) << 24);
}

// A missing quad counts as not shown, and only the quad's own culling flag is read, not that of
// its parents.
bool IsShownQuad(const NiAVObject* pkQuad) {
    return pkQuad != nullptr && !pkQuad->GetAppCulled();
}

// The filled length of a bar: its width for the horizontal bars, its height for the others.
std::uint32_t Filled(const KtWinIconQuad& kSlot, std::uint32_t uiBar) {
    // Bars 0 and 3 have the directions 2 and 0, which cut the width; bars 1 and 2 have 3 and 1,
    // which cut the height. The bar must exist, so uiBar has to be below 4.
    const KtWinGauge* pkBar = kSlot.GetBar(uiBar);
    return uiBar == 0 || uiBar == 3 ? pkBar->GetWidth() : pkBar->GetHeight();
}

// The cast relies on the property type asked for. The result is null when the quad has no alpha
// property, so callers check it first.
const NiAlphaProperty* IconAlpha(const KtWinIconQuad& kSlot) {
    return static_cast<const NiAlphaProperty*>(kSlot.GetIconQuad()->GetProperty(NiProperty::ALPHA));
}

// Whether the icon quad carries the material layout's alpha (the one with the alpha test).
bool HasLayoutAlpha(const KtWinIconQuad& kSlot) {
    // A plain blending alpha has no alpha test and so gives false, which is how the tests tell the
    // two kinds apart.
    const NiAlphaProperty* pkAlpha = IconAlpha(kSlot);
    return pkAlpha != nullptr && pkAlpha->GetAlphaTesting() &&
           pkAlpha->GetTestRef() == kIconMaterialTestRef;
}

// Fixture for the slot tests. Skill rows and levels are put into Hooks(), from where the slots
// under test read them.
class SkillSlotTest : public iconslots::IconSlotTest {
protected:
    KtWinIconQuad* Slot(std::int32_t iX = 0) {
        KtWinIconQuad* pkSlot = KtWinIconQuad::CreateSkillSlot(iX, 0, Parent());
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one; each test therefore asserts the pointer again before using it.
        EXPECT_NE(pkSlot, nullptr);
        return pkSlot;
    }
};

TEST_F(SkillSlotTest, TheBarsLieAlongTheEdgesAndStartEmpty) {
    KtWinIconQuad* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    struct Bar {
        std::int32_t iX, iY;
        std::uint32_t uiDirection;
    };
    // One row per bar in index order. Bar 0 fills from the left, bar 1 from the top, bar 2 from
    // the bottom and bar 3 from the right.
    const Bar akBars[] = {{0, 0, 2}, {28, 0, 3}, {0, 16, 1}, {16, 28, 0}};
    for (std::uint32_t ui = 0; ui < KtWinIconQuad::kBarCount; ui++) {
        SCOPED_TRACE(ui);
        const KtWinGauge* pkBar = pkSlot->GetBar(ui);
        ASSERT_NE(pkBar, nullptr);
        EXPECT_EQ(pkBar->GetParentWin(), pkSlot);
        EXPECT_EQ(pkBar->GetX(), akBars[ui].iX);
        EXPECT_EQ(pkBar->GetY(), akBars[ui].iY);
        EXPECT_EQ(pkBar->GetDirection(), akBars[ui].uiDirection);
        EXPECT_FALSE(pkBar->IsEnable());
        // The slot has to set 0 of 1 itself, because a gauge starts at 100 of 100 and would show
        // full bars.
        EXPECT_FLOAT_EQ(pkBar->GetValue(), 0.0f);
        EXPECT_FLOAT_EQ(pkBar->GetMaximum(), 1.0f);
        EXPECT_EQ(Filled(*pkSlot, ui), 0u);
    }
    // An index past the last bar gives null, so callers can test for it.
    EXPECT_EQ(pkSlot->GetBar(4), nullptr);
    EXPECT_EQ(pkSlot->GetSkillId(), KtWinIconQuad::kNoSkillId);
    EXPECT_EQ(pkSlot->GetLevels(), 0u);
}

TEST_F(SkillSlotTest, LevelsFillTheBarsInSixteenths) {
    struct Case {
        std::uint32_t uiLevels;
        std::uint32_t auiFilled[4];
    };
    // A level n from 1 to 5 fills 1 + 3n sixteenths of a bar 16 pixels long: 1 gives 4, 2 gives 7,
    // 3 gives 10, 4 gives 13 and 5 gives 16. Level 0 gives 0 and not 1. The byte 0xFF is read as
    // signed; taken as 255 it would fill the bar.
    const Case akCases[] = {
        {Levels(5, 0, 2, 1), {16, 0, 7, 4}},
        {Levels(3, 4, 0, 5), {10, 13, 0, 16}},
        {Levels(0, 0, 0, 0), {0, 0, 0, 0}},
        {Levels(0xFF, 9, 0, 0), {0, 16, 0, 0}}, // -1 shows nothing, 9 stays full
    };
    KtWinIconQuad* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    // One slot takes all the rows in turn, so the row of zeros also shows that filled bars are
    // emptied again.
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.uiLevels);
        pkSlot->SetLevels(kCase.uiLevels);
        EXPECT_EQ(pkSlot->GetLevels(), kCase.uiLevels);
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            EXPECT_EQ(Filled(*pkSlot, ui), kCase.auiFilled[ui]) << "bar " << ui;
            // The maximum becomes 16 for the empty bars too, in place of the 1 they start with.
            EXPECT_FLOAT_EQ(pkSlot->GetBar(ui)->GetMaximum(), 16.0f);
        }
    }
}

TEST_F(SkillSlotTest, TheSameLevelsTwiceDoNotRecomputeTheBars) {
    KtWinIconQuad* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    // Gives bar 0 a known partial fill: level 2 is 7 sixteenths of 16 pixels.
    pkSlot->SetLevels(Levels(2, 2, 2, 2));
    ASSERT_EQ(Filled(*pkSlot, 0), 7u);
    // A recomputation would now crop the top bar by its height (direction 3).
    pkSlot->GetBar(0)->SetDirection(KtWinGauge::DIRECTION_FROM_TOP);
    pkSlot->SetLevels(Levels(2, 2, 2, 2));
    // Still cut by its width and at full height, so neither the new direction nor the repeated
    // levels touched the crop.
    EXPECT_EQ(pkSlot->GetBar(0)->GetWidth(), 7u);
    EXPECT_EQ(pkSlot->GetBar(0)->GetHeight(), 4u);
    // New levels do recompute it: 10 sixteenths of its 4-pixel height.
    pkSlot->SetLevels(Levels(3, 2, 2, 2));
    // 4 x 10 / 16 is 2.5, truncated to 2.
    EXPECT_EQ(pkSlot->GetBar(0)->GetHeight(), 2u);
}

TEST_F(SkillSlotTest, ASkillShowsItsIconOnItsColourWithItsLevels) {
    // The row and its levels must be in the hooks before SetSkill, which reads both at the time of
    // the call.
    Hooks().m_kSkill.m_kSkillViews[120] = SkillView("Icons", 10, {255, 0, 51});
    Hooks().m_kSkill.m_kEmpowerLevels[120] = Levels(5, 0, 2, 1);
    KtWinIconQuad* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    pkSlot->SetSkill(120);
    EXPECT_EQ(pkSlot->GetSkillId(), 120);
    EXPECT_FALSE(pkSlot->GetAppCulled());
    EXPECT_TRUE(pkSlot->IsEnable());
    EXPECT_EQ(pkSlot->GetIconIndex(), 10);
    EXPECT_EQ(pkSlot->GetIconTexturing()->GetBaseTexture(), LoadIconTexture("Icons"));
    EXPECT_TRUE(IsShownQuad(pkSlot->GetBackgroundQuad()));
    EXPECT_TRUE(IsShownQuad(pkSlot->GetOverlayQuad()));
    // The row's colour comes as bytes and is stored as fractions: 255 becomes 1 and 51 / 255
    // becomes 0.2. Its alpha is 1, unlike the half transparent yellow of a slot without a skill.
    EXPECT_EQ(pkSlot->GetBackgroundQuad()->GetScreenElementsData()->GetColors()[0],
              NiColorRGBA(1, 0, 0.2f, 1));
    EXPECT_TRUE(HasLayoutAlpha(*pkSlot));
    EXPECT_EQ(pkSlot->GetLevels(), Levels(5, 0, 2, 1));
    EXPECT_EQ(pkSlot->GetCurrentLevels(), Levels(5, 0, 2, 1));
    EXPECT_EQ(Filled(*pkSlot, 0), 16u);
    EXPECT_EQ(Filled(*pkSlot, 3), 4u);
}

TEST_F(SkillSlotTest, SkillsFrom20000OnShowOnlyTheirIcon) {
    Hooks().m_kSkill.m_kSkillViews[20000] = SkillView("Icons", 4, {0, 0, 255});
    // Full levels are provided on purpose: the zeros checked below then come from the rule for
    // these skills and not from missing data.
    Hooks().m_kSkill.m_kEmpowerLevels[20000] = Levels(5, 5, 5, 5);
    KtWinIconQuad* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    // A new slot starts with the alpha of the layout, so its absence after SetSkill is a real
    // change.
    ASSERT_TRUE(HasLayoutAlpha(*pkSlot));
    pkSlot->SetSkill(20000);
    EXPECT_EQ(pkSlot->GetIconIndex(), 4);
    EXPECT_TRUE(pkSlot->IsEnable());
    EXPECT_FALSE(IsShownQuad(pkSlot->GetBackgroundQuad()));
    EXPECT_FALSE(IsShownQuad(pkSlot->GetOverlayQuad()));
    // A plain blending alpha replaces the material's.
    ASSERT_NE(IconAlpha(*pkSlot), nullptr);
    EXPECT_TRUE(IconAlpha(*pkSlot)->GetAlphaBlending());
    EXPECT_FALSE(HasLayoutAlpha(*pkSlot));
    EXPECT_EQ(pkSlot->GetLevels(), 0u);
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_EQ(Filled(*pkSlot, ui), 0u) << ui;
    }
}

TEST_F(SkillSlotTest, NoSkillHidesAndDisablesTheSlotAndAnUnknownOneChangesOnlyTheId) {
    Hooks().m_kSkill.m_kSkillViews[7] = SkillView("Icons", 2, {10, 20, 30});
    KtWinIconQuad* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    pkSlot->SetSkill(7);
    ASSERT_TRUE(pkSlot->IsEnable());
    // Skill 8 has no row. The slot takes the id but keeps showing the icon of skill 7, so id and
    // icon can disagree.
    pkSlot->SetSkill(8);
    EXPECT_EQ(pkSlot->GetSkillId(), 8);
    EXPECT_EQ(pkSlot->GetIconIndex(), 2);
    EXPECT_TRUE(pkSlot->IsEnable());
    EXPECT_FALSE(pkSlot->GetAppCulled());
    // Having no skill differs from an unknown one: the slot is hidden and disabled, and its icon
    // index and texture are cleared.
    pkSlot->SetSkill(KtWinIconQuad::kNoSkillId);
    EXPECT_EQ(pkSlot->GetSkillId(), KtWinIconQuad::kNoSkillId);
    EXPECT_TRUE(pkSlot->GetAppCulled());
    EXPECT_FALSE(pkSlot->IsEnable());
    EXPECT_EQ(pkSlot->GetIconIndex(), -1);
    EXPECT_EQ(pkSlot->GetIconTexturing()->GetBaseTexture(), nullptr);
}

TEST_F(SkillSlotTest, ShowAndHideCarryTheQuadsAndBars) {
    KtWinIconQuad* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    // The quads and bars are checked through their own flags, so hiding the slot has to pass the
    // state on to each of them and not just cull the parent.
    pkSlot->SetShow(false);
    EXPECT_FALSE(pkSlot->IsShow());
    EXPECT_FALSE(IsShownQuad(pkSlot->GetBackgroundQuad()));
    EXPECT_FALSE(IsShownQuad(pkSlot->GetOverlayQuad()));
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_FALSE(pkSlot->GetBar(ui)->IsShow()) << ui;
    }
    pkSlot->SetShow(true);
    EXPECT_TRUE(pkSlot->IsShow());
    EXPECT_TRUE(IsShownQuad(pkSlot->GetBackgroundQuad()));
    EXPECT_TRUE(pkSlot->GetBar(2)->IsShow());
}

TEST_F(SkillSlotTest, TheBackgroundIsATranslucentYellowSquareBehindTheIcon) {
    KtWinIconQuad* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    NiScreenElements* pkBack = pkSlot->GetBackgroundQuad();
    ASSERT_NE(pkBack, nullptr);
    EXPECT_EQ(pkBack->GetScreenElementsData()->GetColors()[0],
              NiColorRGBA(1, 1, 0, 128.0f / 255.0f));
    ASSERT_NE(pkSlot->GetOverlayQuad(), nullptr);
    // The overlay starts fully transparent, so it exists but covers nothing until SetOverlayColor
    // gives it an alpha.
    EXPECT_EQ(pkSlot->GetOverlayQuad()->GetScreenElementsData()->GetColors()[0],
              NiColorRGBA(0, 0, 0, 0));
    const auto* pkColors =
        static_cast<const NiVertexColorProperty*>(pkBack->GetProperty(NiProperty::VERTEX_COLOR));
    ASSERT_NE(pkColors, nullptr);
    // The vertex colours serve as the emissive colour and the lighting mode uses only that, so the
    // square shows its colour whatever lights there are.
    EXPECT_EQ(pkColors->GetSourceMode(), NiVertexColorProperty::SOURCE_EMISSIVE);
    EXPECT_EQ(pkColors->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
    // Back to front: square, icon, overlay.
    std::int32_t iBack = -1, iIcon = -1, iOverlay = -1;
    // Looks up the slot of each quad among the children, since the order of the children is the
    // drawing order here.
    for (std::uint32_t ui = 0; ui < pkSlot->GetChildCount(); ui++) {
        const auto i = static_cast<std::int32_t>(ui);
        iBack = pkSlot->GetAt(ui) == pkBack ? i : iBack;
        iIcon = pkSlot->GetAt(ui) == pkSlot->GetIconQuad() ? i : iIcon;
        iOverlay = pkSlot->GetAt(ui) == pkSlot->GetOverlayQuad() ? i : iOverlay;
    }
    // An index stays -1 when its quad is not found. Together with this check the two comparisons
    // below also prove that all three are children of the slot.
    EXPECT_GE(iBack, 0);
    EXPECT_LT(iBack, iIcon);
    EXPECT_LT(iIcon, iOverlay);
    pkSlot->SetOverlayColor(255, 255, 255, 51);
    EXPECT_EQ(pkSlot->GetOverlayQuad()->GetScreenElementsData()->GetColors()[0],
              NiColorRGBA(1, 1, 1, 0.2f));
}

TEST_F(SkillSlotTest, WithoutTheMaterialLayoutTheSlotHasNoOverlayAndNoIconAlpha) {
    // The file has to go before the slot is made, because the overlay and the icon's alpha are
    // taken from it during creation.
    ASSERT_TRUE(RemoveFile("ResMenu/Game/IconMaterial.nif"));
    KtWinIconQuad* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    EXPECT_EQ(pkSlot->GetOverlayQuad(), nullptr);
    EXPECT_EQ(IconAlpha(*pkSlot), nullptr);
    pkSlot->SetOverlayColor(1, 2, 3, 4); // nothing to colour
    // Showing the slot must also cope with the missing overlay.
    pkSlot->SetShow(true);
}

TEST_F(SkillSlotTest, APlaneWithoutAlphaGivesANewBlendingAlpha) {
    std::string kError;
    // Writes the layout again with its last argument false, so the plane in the file has no alpha
    // property. The overlay is still made from it, and the icon gets an alpha that blends but does
    // not test.
    ASSERT_TRUE(WriteIconMaterialLayout(Data().Folder().Path(), kError, false)) << kError;
    KtWinIconQuad* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    ASSERT_NE(pkSlot->GetOverlayQuad(), nullptr);
    ASSERT_NE(IconAlpha(*pkSlot), nullptr);
    EXPECT_TRUE(IconAlpha(*pkSlot)->GetAlphaBlending());
    EXPECT_FALSE(IconAlpha(*pkSlot)->GetAlphaTesting());
}

TEST_F(SkillSlotTest, WithoutTheBarSheetNoSlotIsMade) {
    ASSERT_TRUE(RemoveFile(iconslots::kBarSheetFile));
    // Removing the file is not enough: a texture already held in this slot could still serve the
    // bars.
    ReleaseSlotTexture(KtWinIconQuad::kBarTextureSlot);
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    EXPECT_EQ(KtWinIconQuad::CreateSkillSlot(0, 0, nullptr), nullptr);
    // The failed creation leaves nothing in the manager, and the empty live list below shows that
    // no half-made slot stays there either.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
    EXPECT_TRUE(KtWinIconQuad::GetLiveList().empty());
}

TEST_F(SkillSlotTest, RefreshAllSetsEveryLiveSlotsCurrentLevels) {
    KtWinIconQuad* pkFirst = Slot(0);
    KtWinIconQuad* pkSecond = Slot(40);
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    const std::vector<KtWinIconQuad*>& kLive = KtWinIconQuad::GetLiveList();
    ASSERT_EQ(kLive.size(), 2u);
    // Slots are listed in the order they were made.
    EXPECT_EQ(kLive[0], pkFirst);
    EXPECT_EQ(kLive[1], pkSecond);
    pkFirst->SetSkill(11); // no row: only the id
    pkSecond->SetSkill(12);
    // The levels are set after SetSkill, so only RefreshAll can bring them into the slots. Level 1
    // fills 4 pixels and level 4 fills 13.
    Hooks().m_kSkill.m_kEmpowerLevels[11] = Levels(1, 0, 0, 0);
    Hooks().m_kSkill.m_kEmpowerLevels[12] = Levels(0, 0, 0, 4);
    KtWinIconQuad::RefreshAll();
    EXPECT_EQ(pkFirst->GetLevels(), Levels(1, 0, 0, 0));
    EXPECT_EQ(Filled(*pkFirst, 0), 4u);
    EXPECT_EQ(pkSecond->GetLevels(), Levels(0, 0, 0, 4));
    EXPECT_EQ(Filled(*pkSecond, 3), 13u);
    // A destroyed slot leaves the list.
    NiRefPtr<KtWin> spParent = pkFirst->GetParentWin();
    // DestroyWindow alone does not free the slot, as its parent still holds a reference. Only the
    // DetachChild that follows lets it go and takes it off the live list.
    Manager().DestroyWindow(pkFirst);
    spParent->DetachChild(pkFirst);
    ASSERT_EQ(KtWinIconQuad::GetLiveList().size(), 1u);
    EXPECT_EQ(KtWinIconQuad::GetLiveList()[0], pkSecond);
}

TEST_F(SkillSlotTest, ASlotTheManagerDestroyedStillRefreshesItsBars) {
    // Whoever still holds the slot (an icon view, its owner) keeps using it: its bars, which
    // the manager destroyed with it, must live as long as the slot does.
    NiRefPtr<KtWinIconQuad> spSlot = Slot();
    ASSERT_NE(spSlot, nullptr);
    spSlot->SetSkill(11);
    // Set after SetSkill, so the fills checked below can come only from the refresh that follows
    // the destruction.
    Hooks().m_kSkill.m_kEmpowerLevels[11] = Levels(5, 0, 2, 1);
    Manager().DestroyWindow(spSlot);
    // The destroyed slot is still on the live list while spSlot holds it, so RefreshAll reaches it
    // and its four bars.
    KtWinIconQuad::RefreshAll();
    EXPECT_EQ(spSlot->GetLevels(), Levels(5, 0, 2, 1));
    EXPECT_EQ(Filled(*spSlot, 0), 16u);
    EXPECT_EQ(Filled(*spSlot, 2), 7u);
    spSlot->SetShow(false);
    EXPECT_FALSE(spSlot->GetBar(3)->IsShow());
}

// SetTint and SetDimmed are static and work on a plain node, so no slot and no fixture are needed.
TEST(KtWinIconQuadLightingTest, DimAndTintLightANodeByEmissiveOnly) {
    struct Case {
        const char* pcName;
        bool bTint;
        bool bDim;
        NiColor kEmissive;
    };
    const Case akCases[] = {
        {"dim", false, true, NiColor(0.4f, 0.4f, 0.4f)},
        {"not dim", false, false, NiColor(1, 1, 1)},
        {"tint", true, false, NiColor(0.5f, 0.25f, 1)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        NiNodePtr spNode = new NiNode;
        // Applied twice: the second replaces the first rather than adding to it.
        for (int i = 0; i < 2; i++) {
            if (kCase.bTint) {
                KtWinIconQuad::SetTint(spNode, 0.5f, 0.25f, 1);
            } else {
                KtWinIconQuad::SetDimmed(spNode, kCase.bDim);
            }
        }
        // One vertex colour and one material property are left after two calls. A call that only
        // added would leave four, and the list would grow with every change of state.
        EXPECT_EQ(spNode->GetPropertyList().GetSize(), 2u);
        const auto* pkColors = static_cast<const NiVertexColorProperty*>(
            spNode->GetProperty(NiProperty::VERTEX_COLOR));
        ASSERT_NE(pkColors, nullptr);
        // The vertex colours are ignored, so the emittance of the material alone decides the
        // brightness: 0.4 when dimmed and 1 when not.
        EXPECT_EQ(pkColors->GetSourceMode(), NiVertexColorProperty::SOURCE_IGNORE);
        EXPECT_EQ(pkColors->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
        const auto* pkMaterial =
            static_cast<const NiMaterialProperty*>(spNode->GetProperty(NiProperty::MATERIAL));
        ASSERT_NE(pkMaterial, nullptr);
        EXPECT_EQ(pkMaterial->GetEmittance(), kCase.kEmissive);
    }
    // A null node is accepted and nothing is done; getting past this call is the whole check.
    KtWinIconQuad::SetDimmed(nullptr, true);
}

} // namespace
