// The title choice window's layout ("Game\StatTitle.nif"): every node in the frame under a
// name of its own, the controls and texts apart, the icon pictures with room for their slots,
// and the written file holding every node at its rectangle on the interface sheet.

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/KtLayout.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "tools/uilayout/StatTitleLayout.h"
#include "tools/uilayout/tests/LayoutDataTest.h"

namespace {

// Only the test that loads the written file back uses this fixture. The two
// StatTitleLayoutNodesTest cases compare constant tables and need no folder.
class StatTitleLayoutTest : public LayoutDataTest {
protected:
    bool WriteData(const std::string& root, std::string& error) override {
        // The layout is written first, and && stops there if it fails, so error keeps that
        // message. The textures are needed too, because the loading test decodes the sheet that
        // the nodes refer to.
        return WriteStatTitleLayout(root, error) && WriteUiSlotTextures(root, error);
    }
};

// The nodes the window reads: the frame, its panel, the buttons, the title, the selection bar
// and the six nodes of each row.
const char* const kReadNodes[] = {
    "Plane01",          "Plane02",          "SelectionName",    "OkNor",         "OkOver",
    "OkClick",          "CancelNor",        "CancelOver",       "CancelClick",   "ClsNor",
    "ClsOver",          "ClsClick",         "WinTitle",         "SelectIcon",    "Title1Icon",
    "Title1Name",       "Title1Rank",       "Title1Desc",       "Title1NextTxt", "Title1NextDesc",
    "Title2Icon",       "Title2Name01",     "Title2Rank01",     "Title2Desc01",  "Title2NextTxt01",
    "Title2NextDesc01", "Title3Icon",       "Title3Name02",     "Title3Rank02",  "Title3Desc02",
    "Title3NextTxt02",  "Title3NextDesc02", "Title4Icon",       "Title4Name03",  "Title4Rank03",
    "Title4Desc03",     "Title4NextTxt03",  "Title4NextDesc03",
};

} // namespace

// Names are checked from both sides: each table name must be new to the set, each name the window
// reads must be found, and then the counts must agree.
TEST(StatTitleLayoutNodesTest, EveryNodeLiesInTheFrameUnderANameOfItsOwn) {
    std::set<std::string> kNames;
    for (const UiLayoutNode& kNode : kStatTitleNodes) {
        SCOPED_TRACE(kNode.name);
        EXPECT_TRUE(Within(kNode.rect, kStatTitleFrameRect));
        EXPECT_GT(kNode.rect.width, 0);
        EXPECT_GT(kNode.rect.height, 0);
        // insert() reports false in second when the name is already there, so a duplicate fails at
        // its second appearance.
        EXPECT_TRUE(kNames.insert(kNode.name).second);
    }
    // The table holds exactly the nodes the window reads.
    for (const char* pcNode : kReadNodes) {
        EXPECT_NE(FindStatTitleNode(pcNode), nullptr) << pcNode;
    }
    // With unique names and all 38 read names found, equal counts leave no room for an extra node:
    // 14 shared ones plus 6 for each of 4 rows.
    EXPECT_EQ(kStatTitleNodeCount, std::size(kReadNodes));
    // The lookup is by exact case, and a null name gives null instead of being compared.
    EXPECT_EQ(FindStatTitleNode("title1name"), nullptr);
    EXPECT_EQ(FindStatTitleNode(nullptr), nullptr);
}

TEST(StatTitleLayoutNodesTest, TheControlsAndTextsLieApartAndTheIconsHoldTheirSlots) {
    // The six fixed rectangles take indices 0 to 5. Each row then adds six, so a failure printing
    // "6 12" means the icons of the first and second rows.
    std::vector<UiLayoutRect> kApart = {kStatTitleTitleRect,      kStatTitleCloseRect,
                                        kStatTitleSelectIconRect, kStatTitleSelectionRect,
                                        kStatTitleOkRect,         kStatTitleCancelRect};
    for (const StatTitleRowRects& kRow : kStatTitleRows) {
        kApart.insert(kApart.end(),
                      {kRow.icon, kRow.name, kRow.rank, kRow.desc, kRow.nextTxt, kRow.nextDesc});
        // The icon's 32 x 32 slot sits 3 pixels inside its picture.
        EXPECT_GE(kRow.icon.width, 3 + 32);
        EXPECT_GE(kRow.icon.height, 3 + 32);
    }
    EXPECT_GE(kStatTitleSelectIconRect.width, 3 + 32);
    EXPECT_GE(kStatTitleSelectIconRect.height, 3 + 32);
    for (std::size_t i = 0; i < kApart.size(); i++) {
        // Starting at i + 1 compares each pair once and never a rectangle with itself, which would
        // overlap.
        for (std::size_t j = i + 1; j < kApart.size(); j++) {
            EXPECT_FALSE(Overlap(kApart[i], kApart[j])) << i << " " << j;
        }
    }
    // A button's states share its normal node's place.
    for (const char* pcButton : {"Ok", "Cancel", "Cls"}) {
        const UiLayoutNode* pkNormal = FindStatTitleNode((std::string(pcButton) + "Nor").c_str());
        // The normal node is dereferenced below, so a missing one has to end the test here.
        ASSERT_NE(pkNormal, nullptr) << pcButton;
        for (const char* pcState : {"Over", "Click"}) {
            const UiLayoutNode* pkState =
                FindStatTitleNode((std::string(pcButton) + pcState).c_str());
            ASSERT_NE(pkState, nullptr) << pcButton << pcState;
            EXPECT_EQ(pkState->rect.x, pkNormal->rect.x) << pcButton << pcState;
            EXPECT_EQ(pkState->rect.y, pkNormal->rect.y) << pcButton << pcState;
            EXPECT_EQ(pkState->rect.width, pkNormal->rect.width) << pcButton << pcState;
            EXPECT_EQ(pkState->rect.height, pkNormal->rect.height) << pcButton << pcState;
        }
    }
}

// The table is the expected result, and the written file is read back through the client's own
// loader, so a difference in writing or in reading shows up.
TEST_F(StatTitleLayoutTest, TheFileHoldsEveryNodeAtItsRectangleOnTheInterfaceSheet) {
    NiNodePtr spRoot;
    ASSERT_TRUE(KtLayout::LoadNif((std::string(GetMenuDir()) + kStatTitleLayoutFile).c_str(),
                                  spRoot, nullptr));
    EXPECT_STREQ(spRoot->GetName(), "StatTitle");
    // The loop below only looks for nodes the table names. The child count is what catches an
    // additional node in the file.
    EXPECT_EQ(spRoot->GetChildCount(), kStatTitleNodeCount);
    for (const UiLayoutNode& kNode : kStatTitleNodes) {
        SCOPED_TRACE(kNode.name);
        std::int32_t iX = 0, iY = 0, iW = 0, iH = 0;
        ASSERT_TRUE(KtLayout::GetSceneNodeRect(spRoot, kNode.name, iX, iY, iW, iH));
        EXPECT_EQ(iX, kNode.rect.x);
        EXPECT_EQ(iY, kNode.rect.y);
        EXPECT_EQ(iW, kNode.rect.width);
        EXPECT_EQ(iH, kNode.rect.height);
        // The cast gives null for a node that is not geometry, so the assertion covers both a
        // missing node and one of the wrong kind.
        NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(spRoot->FindObjectByName(kNode.name));
        ASSERT_NE(pkGeometry, nullptr);
        // The property was asked for by its TEXTURING type, which is what makes the static cast
        // valid. It may still be null, hence the assertion before use.
        auto* pkTexturing =
            static_cast<NiTexturingProperty*>(pkGeometry->GetProperty(NiProperty::TEXTURING));
        ASSERT_NE(pkTexturing, nullptr);
        auto* pkTexture = NiDynamicCast<NiSourceTexture>(pkTexturing->GetBaseTexture());
        ASSERT_NE(pkTexture, nullptr);
        // The pixels are loaded before they are asked for, so the size comes from the decoded
        // image and proves that the texture's file name leads to a readable file.
        pkTexture->LoadPixelDataFromFile();
        ASSERT_NE(pkTexture->GetSourcePixelData(), nullptr) << pkTexture->GetPlatformFilename();
        EXPECT_EQ(pkTexture->GetSourcePixelData()->GetWidth(), kMainInterfaceTexture.width);
        EXPECT_EQ(pkTexture->GetSourcePixelData()->GetHeight(), kMainInterfaceTexture.height);
    }
}
