/*
 * Checks the interface layouts in two ways: the tables against rules of geometry, and the files
 * written from them against the tables. Tests on the fixture work on data written by WriteUiData,
 * load it through KtLayout or the texture services, and compare rectangles, texture coordinates
 * and decoded pixels with the tables and with UiSlotTexturePixel. Placement tests share one
 * scheme, Within for containment and Overlap over each pair once. The two UiLayoutWriteTest cases
 * use folders of their own, and one of them must begin before the engine's core library is
 * started.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/IconTextures.h"
#include "client/services/KtLayout.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "testkit/TempFolder.h"
#include "tools/uilayout/ActionWinLayout.h"
#include "tools/uilayout/AddFriendListLayout.h"
#include "tools/uilayout/CalculatorLayout.h"
#include "tools/uilayout/CastingBarLayouts.h"
#include "tools/uilayout/ChrInvLayout.h"
#include "tools/uilayout/ChrStatusLayout.h"
#include "tools/uilayout/IconMaterialLayout.h"
#include "tools/uilayout/ItemCursorLayout.h"
#include "tools/uilayout/ItemPickLayout.h"
#include "tools/uilayout/LoadingPictures.h"
#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/MoneyLayout.h"
#include "tools/uilayout/MyHomeRepairKitLayout.h"
#include "tools/uilayout/SelectPanelLayout.h"
#include "tools/uilayout/SpeechBubbleWinLayout.h"
#include "tools/uilayout/UiData.h"
#include "tools/uilayout/UiSlotTextures.h"
#include "tools/uilayout/tests/LayoutDataTest.h"

namespace {

// The interface data written into a client folder of the test's own, pointed at as the client
// root, with the full image converter installed; directories and converter put back after.
class UiLayoutTest : public LayoutDataTest {
protected:
    // Everything is written in one go, so each test can load whichever layout or picture it needs.
    bool WriteData(const std::string& root, std::string& error) override {
        return WriteUiData(root, error);
    }

    // The menu folder is asked for at each call, so call this inside a test, once the fixture has
    // set the client root. No separator is added between the two parts.
    static std::string LayoutPath(const char* file = kMessageWinLayoutFile) {
        return std::string(GetMenuDir()) + file;
    }
};

// Each channel is compared by itself, so a failure tells which one differs. These are EXPECT
// checks, so the caller carries on after a mismatch.
void ExpectColour(const UiTextureColour& actual, const UiTextureColour& expected,
                  const std::string& where) {
    EXPECT_EQ(actual.red, expected.red) << where;
    EXPECT_EQ(actual.green, expected.green) << where;
    EXPECT_EQ(actual.blue, expected.blue) << where;
}

// Finds the description of a texture slot by linear search. A slot that is not in the table gives
// the main interface sheet, so the caller gets a valid reference either way. The tables outlive
// the tests, so the reference can be kept.
const UiSlotTexture& SlotTexture(std::uint32_t slot) {
    for (const UiSlotTexture& texture : kUiSlotTextures) {
        if (texture.slot == slot) {
            return texture;
        }
    }
    return kMainInterfaceTexture;
}

} // namespace

// Runs the same checks on every layout listed: rectangle, texture, the cut from the texture, and
// one colour. A new layout with this kind of node table is covered by adding a row.
TEST_F(UiLayoutTest, EveryNodeLoadsWithItsRectangleAndResolvedTexture) {
    struct Layout {
        const char* file;
        const UiLayoutNode* nodes;
        std::size_t count;
    };
    // Most tables are plain arrays with a count constant. The two action window tables are
    // containers, so their pointer and length come from data() and size().
    const Layout layouts[] = {
        {kMessageWinLayoutFile, kMessageWinNodes, kMessageWinNodeCount},
        {kAddFriendListLayoutFile, kAddFriendListNodes, kAddFriendListNodeCount},
        {kSpeechBubbleLayoutFile, kSpeechBubbleNodes, kSpeechBubbleNodeCount},
        {kItemPickLayoutFile, kItemPickNodes, kItemPickNodeCount},
        {kSelectPanelLayoutFile, kSelectPanelNodes, kSelectPanelNodeCount},
        {kMyHomeRepairKitLayoutFile, kMyHomeRepairKitNodes, kMyHomeRepairKitNodeCount},
        {kCalculatorLayoutFile, kCalculatorNodes, kCalculatorNodeCount},
        {kCastingBarLayoutFile, kCastingBarNodes, kCastingBarNodeCount},
        {kProductBarLayoutFile, kProductBarNodes, kProductBarNodeCount},
        {kMoneyLayoutFile, kMoneyNodes, kMoneyNodeCount},
        {kActionWinLayoutFile, kActionWinNodes.data(), kActionWinNodes.size()},
        {kPremiumActionWinLayoutFile, kPremiumActionWinNodes.data(), kPremiumActionWinNodes.size()},
    };
    for (const Layout& layout : layouts) {
        NiNodePtr root;
        // A file that does not load ends the whole test, and the layouts after it are then not
        // checked.
        ASSERT_TRUE(KtLayout::LoadNif(LayoutPath(layout.file).c_str(), root, nullptr))
            << layout.file;
        for (std::size_t i = 0; i < layout.count; i++) {
            const UiLayoutNode& node = layout.nodes[i];
            // The trace adds the file and the node to each failure message below, since the same
            // lines run for hundreds of values.
            SCOPED_TRACE(std::string(layout.file) + " " + node.name);
            std::int32_t x = 0, y = 0, w = 0, h = 0;
            ASSERT_TRUE(KtLayout::GetSceneNodeRect(root, node.name, x, y, w, h));
            EXPECT_EQ(x, node.rect.x);
            EXPECT_EQ(y, node.rect.y);
            EXPECT_EQ(w, node.rect.width);
            EXPECT_EQ(h, node.rect.height);

            NiGeometry* geometry = NiDynamicCast<NiGeometry>(root->FindObjectByName(node.name));
            ASSERT_NE(geometry, nullptr);
            auto* texturing =
                static_cast<NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
            ASSERT_NE(texturing, nullptr);
            auto* texture = NiDynamicCast<NiSourceTexture>(texturing->GetBaseTexture());
            ASSERT_NE(texture, nullptr);
            texture->LoadPixelDataFromFile();
            NiPixelData* pixels = texture->GetSourcePixelData();
            ASSERT_NE(pixels, nullptr) << texture->GetPlatformFilename();
            // The expected size follows the slot of the node itself, because nodes of one layout
            // may be cut from different sheets.
            const UiSlotTexture& slot = SlotTexture(node.textureSlot);
            EXPECT_EQ(pixels->GetWidth(), slot.width);
            EXPECT_EQ(pixels->GetHeight(), slot.height);

            // The quad's texture coordinates cover the node's part of the texture: its upper-left
            // and lower-right corners, and the colour at the part's centre.
            const NiPoint2* uv = geometry->GetTextures();
            ASSERT_NE(uv, nullptr);
            // Texture coordinates are fractions of the texture. Multiplying by its size turns them
            // back into pixels: a part starting at x = 64 on a texture 256 wide is stored as 0.25,
            // and 0.25 * 256 = 64. Vertex 0 is the upper-left corner and vertex 2 the lower-right
            // one.
            EXPECT_FLOAT_EQ(uv[0].x * slot.width, static_cast<float>(node.textureRect.x));
            EXPECT_FLOAT_EQ(uv[0].y * slot.height, static_cast<float>(node.textureRect.y));
            // The far corner is the exclusive edge, x plus width, and not the last pixel. A part
            // at 64 that is 32 wide must end at 96.
            EXPECT_FLOAT_EQ(uv[2].x * slot.width,
                            static_cast<float>(node.textureRect.x + node.textureRect.width));
            EXPECT_FLOAT_EQ(uv[2].y * slot.height,
                            static_cast<float>(node.textureRect.y + node.textureRect.height));
            // The centre is taken in whole pixels: a part at 20 that is 11 wide gives 20 + 5 = 25.
            // Being away from the edges, it shows the part's own colour and not its neighbour's.
            const std::int32_t cx = node.textureRect.x + node.textureRect.width / 2;
            const std::int32_t cy = node.textureRect.y + node.textureRect.height / 2;
            ExpectColour(PixelOf(*pixels, cx, cy), UiSlotTexturePixel(slot, cx, cy), "centre");
        }
    }
}

// Both forms of the layout are tried, so the flag is shown to add the property and also to leave
// it out.
TEST_F(UiLayoutTest, TheIconMaterialsPlaneCarriesTheBlendingAndTestingAlpha) {
    for (bool withAlpha : {true, false}) {
        SCOPED_TRACE(withAlpha);
        std::string error;
        // This overwrites the layout in the fixture's folder, which the client root points at, so
        // the load below reads the form just written.
        ASSERT_TRUE(WriteIconMaterialLayout(m_folder.Path(), error, withAlpha)) << error;
        NiNodePtr root;
        ASSERT_TRUE(KtLayout::LoadNif(LayoutPath(kIconMaterialLayoutFile).c_str(), root, nullptr));
        NiAVObject* plane = root->FindObjectByName(kIconMaterialNodeName);
        ASSERT_NE(plane, nullptr);
        const auto* alpha =
            static_cast<const NiAlphaProperty*>(plane->GetProperty(NiProperty::ALPHA));
        // One comparison covers both directions: the property must be there with the flag and
        // absent without it. The checks that follow need it, so they are skipped in the second
        // pass.
        ASSERT_EQ(alpha != nullptr, withAlpha);
        if (alpha != nullptr) {
            EXPECT_TRUE(alpha->GetAlphaBlending());
            // With these two modes a pixel is mixed by its own alpha: at alpha 0.25 the result is
            // a quarter of the icon and three quarters of what lies behind it.
            EXPECT_EQ(alpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
            EXPECT_EQ(alpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);
            EXPECT_TRUE(alpha->GetAlphaTesting());
            // Only pixels with alpha above the reference are drawn. One exactly at the reference
            // is dropped.
            EXPECT_EQ(alpha->GetTestMode(), NiAlphaProperty::TEST_GREATER);
            EXPECT_EQ(alpha->GetTestRef(), kIconMaterialTestRef);
        }
    }
}

// First samples the three button looks on the sheet, then checks that a button does not move or
// change size when its state changes.
TEST_F(UiLayoutTest, ButtonLooksDifferAndStatesShareTheNormalRectangle) {
    // The samples share column 328 and lie 32 rows apart, at 12, 44 and 76, in the order normal,
    // click, over.
    ExpectColour(UiSlotTexturePixel(kMainInterfaceTexture, 328, 12), kButtonNormalColour, "normal");
    ExpectColour(UiSlotTexturePixel(kMainInterfaceTexture, 328, 44), kButtonClickColour, "click");
    ExpectColour(UiSlotTexturePixel(kMainInterfaceTexture, 328, 76), kButtonOverColour, "over");
    for (const char* number : {"01", "02", "03", "04"}) {
        const MessageWinNode* normal = FindMessageWinNode((std::string("BtnNor") + number).c_str());
        ASSERT_NE(normal, nullptr) << number;
        for (const char* state : {"BtnClick", "BtnOver"}) {
            // The number is made a std::string because two character pointers cannot be added.
            const MessageWinNode* other = FindMessageWinNode((state + std::string(number)).c_str());
            ASSERT_NE(other, nullptr) << state << number;
            EXPECT_EQ(other->rect.x, normal->rect.x) << state << number;
            EXPECT_EQ(other->rect.y, normal->rect.y) << state << number;
            EXPECT_EQ(other->rect.width, normal->rect.width) << state << number;
            EXPECT_EQ(other->rect.height, normal->rect.height) << state << number;
        }
    }
    // Kind 4's first button shows the "02" click and over pictures: the same size.
    EXPECT_EQ(kMessageWinButton05Rect.width, kMessageWinButton02Rect.width);
    EXPECT_EQ(kMessageWinButton05Rect.height, kMessageWinButton02Rect.height);
    // There is no separate "05" click picture, as the button borrows those of "02". The next two
    // lines pin that names are matched by exact case and that null finds nothing.
    EXPECT_EQ(FindMessageWinNode("BtnClick05"), nullptr);
    EXPECT_EQ(FindMessageWinNode("btnnor01"), nullptr);
    EXPECT_EQ(FindMessageWinNode(nullptr), nullptr);
}

// Each row below is one kind of message window with the buttons it shows. All must be in the
// panel, start at or below the end of the text, and not cover each other.
TEST_F(UiLayoutTest, EachKindsButtonsLieInThePanelBelowTheTextApart) {
    // Six 16-pixel lines at y = 8 + i * 17 end at 110.
    constexpr std::int32_t kTextEnd = 8 + 5 * 17 + 16;
    // Kinds with one or two buttons repeat a rectangle to fill the three places, so that one array
    // type serves them all.
    const UiLayoutRect kinds[][3] = {
        {kMessageWinButton01Rect, kMessageWinButton01Rect, kMessageWinButton01Rect},
        {kMessageWinButton02Rect, kMessageWinButton03Rect, kMessageWinButton03Rect},
        {kMessageWinButton05Rect, kMessageWinButton01Rect, kMessageWinButton04Rect},
    };
    for (const auto& kind : kinds) {
        for (int i = 0; i < 3; i++) {
            EXPECT_TRUE(Within(kind[i], kMessageWinPanelRect)) << kind[i].x;
            EXPECT_GE(kind[i].y, kTextEnd) << kind[i].x;
            for (int j = i + 1; j < 3; j++) {
                // A repeated entry would overlap itself. Equal x marks it as the same button, and
                // the pair is skipped.
                if (kind[i].x != kind[j].x) {
                    EXPECT_FALSE(Overlap(kind[i], kind[j])) << kind[i].x << " " << kind[j].x;
                }
            }
        }
    }
    // The single button is centred.
    EXPECT_EQ(2 * kMessageWinButton01Rect.x + kMessageWinButton01Rect.width,
              kMessageWinPanelRect.width);
    EXPECT_TRUE(Within(kMessageWinThemeRect, kMessageWinPanelRect));
}

// Every listed node must be in the panel, but only the text, the input box and the two buttons
// must be apart. The click and over nodes are left out of that second list, as they are states of
// the same buttons.
TEST_F(UiLayoutTest, TheNameDialogsNodesLieInItsPanelApart) {
    for (const char* name : {"Panel01", "Theme", "TextBox", "InputBox", "BtnNor02", "BtnClick02",
                             "BtnOver02", "BtnNor03", "BtnClick03", "BtnOver03"}) {
        const UiLayoutNode* node = FindAddFriendListNode(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_TRUE(Within(node->rect, kAddFriendListPanelRect)) << name;
    }
    const UiLayoutRect apart[] = {kAddFriendListTextBoxRect, kAddFriendListInputBoxRect,
                                  kAddFriendListButton02Rect, kAddFriendListButton03Rect};
    for (std::size_t i = 0; i < std::size(apart); i++) {
        for (std::size_t j = i + 1; j < std::size(apart); j++) {
            EXPECT_FALSE(Overlap(apart[i], apart[j])) << i << " " << j;
        }
    }
    // The input box is made 10 pixels wider and 4 lower than its image: still in the panel.
    EXPECT_TRUE(Within({kAddFriendListInputBoxRect.x + 2, kAddFriendListInputBoxRect.y + 4,
                        kAddFriendListInputBoxRect.width + 10, kAddFriendListInputBoxRect.height},
                       kAddFriendListPanelRect));
    // The dialog's buttons are numbered from 02, so a name from the message window's set must not
    // be found here.
    EXPECT_EQ(FindAddFriendListNode("BtnNor01"), nullptr);
}

// The panel is wider than either screen and starts left of it, so being inside the panel is not
// enough: each part must also fall on the visible stretch.
TEST_F(UiLayoutTest, TheSelectPanelsPartsLieInItsPanelApartAndShowOnEveryScreen) {
    const UiLayoutRect apart[] = {kSelectPanelTextRect, kSelectPanelCreateRect,
                                  kSelectPanelDeleteRect, kSelectPanelStartRect,
                                  kSelectPanelBackRect};
    for (std::size_t i = 0; i < std::size(apart); i++) {
        EXPECT_TRUE(Within(apart[i], kSelectPanelRect)) << i;
        // The panel starts at -274 on a screen of 800 and at -64 on one of 1024.
        EXPECT_GE(apart[i].x - 274, 0) << i;
        EXPECT_LE(apart[i].x + apart[i].width - 274, 800) << i;
        EXPECT_LE(apart[i].x + apart[i].width - 64, 1024) << i;
        for (std::size_t j = i + 1; j < std::size(apart); j++) {
            EXPECT_FALSE(Overlap(apart[i], apart[j])) << i << " " << j;
        }
    }
    // The full panel width is fixed here because the two screen offsets above only make sense for
    // it.
    EXPECT_EQ(FindSelectPanelNode("Plane01")->rect.width, 1280);
    EXPECT_EQ(FindSelectPanelNode("PrePageOver")->rect.x, kSelectPanelBackRect.x);
    EXPECT_EQ(FindSelectPanelNode("prepagenor"), nullptr);
}

// Three separate rules apply: all nodes within the frame, the controls and values apart, and the
// background pictures apart. The lists are kept separate because controls may lie on a picture.
TEST_F(UiLayoutTest, TheRepairKitsNodesLieInItsFrameAndItsControlsApart) {
    for (std::size_t i = 0; i < kMyHomeRepairKitNodeCount; i++) {
        EXPECT_TRUE(Within(kMyHomeRepairKitNodes[i].rect, kMyHomeRepairKitFrameRect))
            << kMyHomeRepairKitNodes[i].name;
    }
    // What takes clicks or shows a value must not cover another.
    const UiLayoutRect apart[] = {kMyHomeRepairKitCloseRect,    kMyHomeRepairKitButton01Rect,
                                  kMyHomeRepairKitButton02Rect, kMyHomeRepairKitItemSlotRect,
                                  kMyHomeRepairKitValue02Rect,  kMyHomeRepairKitValue03Rect,
                                  kMyHomeRepairKitText02Rect,   kMyHomeRepairKitText03Rect};
    for (std::size_t i = 0; i < std::size(apart); i++) {
        for (std::size_t j = i + 1; j < std::size(apart); j++) {
            EXPECT_FALSE(Overlap(apart[i], apart[j])) << i << " " << j;
        }
    }
    // The pictures the window makes first are not covered by the ones it makes after them.
    const UiLayoutRect pictures[] = {kMyHomeRepairKitIconSlotRect, kMyHomeRepairKitTitleRect,
                                     kMyHomeRepairKitPanelRect, kMyHomeRepairKitPlaneRect};
    for (std::size_t i = 0; i < std::size(pictures); i++) {
        for (std::size_t j = i + 1; j < std::size(pictures); j++) {
            EXPECT_FALSE(Overlap(pictures[i], pictures[j])) << i << " " << j;
        }
    }
    // The 32 x 32 item slot sits one pixel inside its picture.
    EXPECT_EQ(kMyHomeRepairKitItemSlotRect.width, 32);
    EXPECT_EQ(kMyHomeRepairKitItemSlotRect.height, 32);
    // The picture's first row and column stay visible as a rim: a picture at x = 100 puts the item
    // slot at 101 to 132.
    EXPECT_EQ(kMyHomeRepairKitItemSlotRect.x, kMyHomeRepairKitIconSlotRect.x + 1);
    EXPECT_EQ(kMyHomeRepairKitItemSlotRect.y, kMyHomeRepairKitIconSlotRect.y + 1);
    EXPECT_EQ(FindMyHomeRepairKitNode("Btn01Over")->rect.x, kMyHomeRepairKitButton01Rect.x);
    EXPECT_EQ(FindMyHomeRepairKitNode("btn01nor"), nullptr);
}

TEST_F(UiLayoutTest, TheCalculatorsNodesLieInItsFrameAndItsControlsApart) {
    for (std::size_t i = 0; i < kCalculatorNodeCount; i++) {
        EXPECT_TRUE(Within(kCalculatorNodes[i].rect, kCalculatorFrameRect))
            << kCalculatorNodes[i].name;
    }
    // Every key, button, the field and the caption lines take their own place.
    std::vector<UiLayoutRect> apart(std::begin(kCalculatorDigitRects),
                                    std::end(kCalculatorDigitRects));
    for (const UiLayoutRect& rect :
         {kCalculatorClearRect, kCalculatorMaxRect, kCalculatorZerosRect, kCalculatorOkRect,
          kCalculatorCancelRect, kCalculatorPlusRect, kCalculatorMinusRect, kCalculatorInputRect,
          kCalculatorTextRect}) {
        apart.push_back(rect);
    }
    for (std::size_t i = 0; i < apart.size(); i++) {
        for (std::size_t j = i + 1; j < apart.size(); j++) {
            EXPECT_FALSE(Overlap(apart[i], apart[j])) << i << " " << j;
        }
    }
    // The field leaves room for the input box 4 pixels inside it.
    EXPECT_GT(kCalculatorInputRect.width, 8);
    // The over state is compared with the control's rectangle, since the lookup by name and the
    // rectangle constant must describe the same place.
    EXPECT_EQ(FindCalculatorNode("MinusOver")->rect.y, kCalculatorMinusRect.y);
    EXPECT_EQ(FindCalculatorNode("calnum00"), nullptr);
}

// The slots are gathered from the node table by name, so the test follows the table and then
// checks that the expected number turned up.
TEST_F(UiLayoutTest, TheInventorysNodesLieInItsFrameAndItsSlotsApart) {
    const std::vector<UiLayoutNode>& kNodes = ChrInvNodes();
    const UiLayoutNode* pkFrame = FindChrInvNode("Frame");
    ASSERT_NE(pkFrame, nullptr);
    std::vector<UiLayoutRect> kSlots;
    for (const UiLayoutNode& kNode : kNodes) {
        EXPECT_TRUE(Within(kNode.rect, pkFrame->rect)) << kNode.name;
        const std::string kName = kNode.name;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. "EquipSlot001" is taken, while a name that merely contains the word further on
        // is not.
        if (kName.rfind("EquipSlot", 0) == 0 || kName.rfind("InvItemSlot", 0) == 0) {
            kSlots.push_back(kNode.rect);
        }
    }
    // 26 equipment and 24 bag slots, none over another, each room for a 32-pixel button one
    // pixel inside.
    ASSERT_EQ(kSlots.size(), 50u);
    for (std::size_t i = 0; i < kSlots.size(); i++) {
        // One pixel of rim, 32 of button and one more of rim make 34.
        EXPECT_GE(kSlots[i].width, 34);
        EXPECT_GE(kSlots[i].height, 34);
        for (std::size_t j = i + 1; j < kSlots.size(); j++) {
            EXPECT_FALSE(Overlap(kSlots[i], kSlots[j])) << i << " " << j;
        }
    }
    for (const char* pcNode :
         {"EquipSlot026", "InvItemSlot024", "Inv6thTabOn", "Num06", "PCBangDis", "InvCommercialOff",
          "MiniMonClick", "GemInput", "PrePageNor", "PageNum", "NextPageOver", "WinTitle"}) {
        EXPECT_NE(FindChrInvNode(pcNode), nullptr) << pcNode;
    }
    // The equipment slots end at 026, so the next number must not exist.
    EXPECT_EQ(FindChrInvNode("EquipSlot027"), nullptr);
}

// The main and the premium window go through the same checks. They differ in slot count, in the
// panel that holds the slots and in having a second title.
TEST_F(UiLayoutTest, TheActionWindowsNodesLieInTheirFramesAndTheirSlotsApart) {
    struct Layout {
        const char* name;
        const UiLayoutNode* nodes;
        std::size_t count;
        std::size_t slots;
        // Each window has its own lookup, and the pointer lets one loop body ask the right table.
        const UiLayoutNode* (*find)(const char*);
    };
    const Layout layouts[] = {
        {"main", kActionWinNodes.data(), kActionWinNodes.size(), 36, FindActionWinNode},
        {"premium", kPremiumActionWinNodes.data(), kPremiumActionWinNodes.size(), 42,
         FindPremiumActionWinNode},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const UiLayoutNode* frame = layout.find("Frame");
        ASSERT_NE(frame, nullptr);
        std::vector<UiLayoutRect> slots;
        for (std::size_t i = 0; i < layout.count; i++) {
            const UiLayoutNode& node = layout.nodes[i];
            EXPECT_TRUE(Within(node.rect, frame->rect)) << node.name;
            const std::string name = node.name;
            // The trailing 0 matters: it takes the numbered slots such as "IconSlot001" but not
            // the plain "IconSlot" node, which is a different one and is looked up below.
            if (name.rfind("IconSlot0", 0) == 0) {
                slots.push_back(node.rect);
                EXPECT_EQ(node.rect.width, 34) << name;
                EXPECT_EQ(node.rect.height, 34) << name;
            }
        }
        ASSERT_EQ(slots.size(), layout.slots);
        for (std::size_t i = 0; i < slots.size(); i++) {
            for (std::size_t j = i + 1; j < slots.size(); j++) {
                EXPECT_FALSE(Overlap(slots[i], slots[j])) << i << " " << j;
            }
        }
        // The slots lie in the page panels, clear of the titles.
        for (std::size_t i = 0; i < slots.size(); i++) {
            // The index follows table order. In the main window slots 0 to 17 belong to Panel01
            // and 18 to 35 to Panel02, while all 42 of the premium window belong to Panel02.
            // Reordering the slots in the table would break this split.
            const bool emote = layout.slots == 36 && i >= 18;
            const char* panel = emote || layout.slots == 42 ? "Panel02" : "Panel01";
            EXPECT_TRUE(Within(slots[i], layout.find(panel)->rect)) << i;
            EXPECT_FALSE(Overlap(slots[i], layout.find("Title01")->rect)) << i;
        }
        for (const char* node : {"Theme", "IconSlot", "WinTitle", "Tab00Off", "Tab00On", "Tab01Off",
                                 "Tab01On", "Num01", "ClsNor", "ClsClick", "ClsOver", "HelpLinkNor",
                                 "HelpLinkClick", "HelpLinkOver", "Title01"}) {
            EXPECT_NE(layout.find(node), nullptr) << node;
        }
        // Only the off pictures of the two tabs are compared.
        EXPECT_FALSE(Overlap(layout.find("Tab00Off")->rect, layout.find("Tab01Off")->rect));
    }
    // The second title exists in the main window only. The lines after it probe the last slot of
    // each window and the number just past it, 36 and 37, then 42 and 43.
    EXPECT_NE(FindActionWinNode("Title02"), nullptr);
    EXPECT_EQ(FindPremiumActionWinNode("Title02"), nullptr);
    EXPECT_STREQ(FindActionWinNode("IconSlot036")->name, "IconSlot036");
    EXPECT_EQ(FindActionWinNode("IconSlot037"), nullptr);
    EXPECT_NE(FindPremiumActionWinNode("IconSlot042"), nullptr);
    EXPECT_EQ(FindPremiumActionWinNode("IconSlot043"), nullptr);
    // This tab picture comes from another sheet than the main one, so its slot number is pinned.
    EXPECT_EQ(FindActionWinNode("Tab00On")->textureSlot, kMainInterface3Texture.slot);
}

// Containment is checked for all nodes, but separation only for labels and values, which have to
// be picked out by name first.
TEST_F(UiLayoutTest, TheStatusWindowsNodesLieInItsFrameAndItsValuesApart) {
    std::vector<UiLayoutRect> kTexts;
    for (std::size_t i = 0; i < kChrStatusNodeCount; i++) {
        const UiLayoutNode& kNode = kChrStatusNodes[i];
        EXPECT_TRUE(Within(kNode.rect, kChrStatusFrameRect)) << kNode.name;
        const std::string kName = kNode.name;
        // The states of one button share a place, so they would fail the pair check. The word may
        // stand anywhere in the name: "MenDnOver" and "Btn04Disable" count as controls, "MenNum"
        // and "PointNum01" do not.
        const bool bControl =
            kName.find("Nor") != std::string::npos || kName.find("Click") != std::string::npos ||
            kName.find("Over") != std::string::npos || kName.find("Disable") != std::string::npos;
        // Panels, frame and theme are left out as well, because they are backgrounds that texts
        // may lie on.
        if (!bControl && kName.rfind("Panel", 0) != 0 && kName != "Frame" && kName != "Theme") {
            kTexts.push_back(kNode.rect);
        }
    }
    // Every label and value takes its own place.
    for (std::size_t i = 0; i < kTexts.size(); i++) {
        for (std::size_t j = i + 1; j < kTexts.size(); j++) {
            EXPECT_FALSE(Overlap(kTexts[i], kTexts[j])) << i << " " << j;
        }
    }
    for (const char* pcNode : {"SubNameTxt", "nExpVal", "MenNum", "MenDnOver", "KillPointVal",
                               "PointNum01", "Btn04Disable", "MRNum", "FreeStatNor"}) {
        EXPECT_NE(FindChrStatusNode(pcNode), nullptr) << pcNode;
    }
}

// The field shares the message layout with the text lines and the buttons, so it has to fit in the
// gap between them, with the shift of its box counted in.
TEST_F(UiLayoutTest, TheNameFieldOfTheMessageLayoutLiesBetweenTwoLinesAndTheButtons) {
    const MessageWinNode* field = FindMessageWinNode("LotInput");
    ASSERT_NE(field, nullptr);
    // Two 16-pixel lines at y = 8 and 25; the field's box sits 2 right of and 4 below it.
    EXPECT_GE(field->rect.y, 8 + 17 + 16);
    // The box is 4 lower than its node, so the node's own bottom edge must stay at least 4 above
    // the buttons.
    EXPECT_LE(field->rect.y + 4 + field->rect.height, kMessageWinButtonTop);
    EXPECT_TRUE(
        Within({field->rect.x + 2, field->rect.y + 4, field->rect.width, field->rect.height},
               kMessageWinPanelRect));
}

// Exact tiling is shown by three facts together: every piece lies in the frame, no two overlap,
// and their areas add up to the frame's. Any gap would make the sum too small.
TEST_F(UiLayoutTest, TheSpeechBubblesNinePiecesTileItsFrameAndTheArrowsSitOnTheirCorners) {
    // The frame and nine plain pieces leave eight nodes for the arrow variants.
    ASSERT_EQ(kSpeechBubbleNodeCount, 18u);
    const UiLayoutNode* frame = FindSpeechBubbleNode("Frame");
    ASSERT_NE(frame, nullptr);
    std::vector<const UiLayoutNode*> plain;
    for (const UiLayoutNode& node : kSpeechBubbleNodes) {
        SCOPED_TRACE(node.name);
        EXPECT_EQ(node.textureSlot, kMainInterfaceTexture.slot);
        EXPECT_TRUE(Within(node.rect, frame->rect));
        const std::string name = node.name;
        const std::size_t arrow = name.find("Arrow");
        if (arrow != std::string::npos) {
            // The piece an arrow belongs to is found by its name: whatever stands before "Arrow",
            // with "Nor" added. Sharing the upper-left corner lets the arrow picture take that
            // piece's place.
            const UiLayoutNode* corner =
                FindSpeechBubbleNode((name.substr(0, arrow) + "Nor").c_str());
            ASSERT_NE(corner, nullptr);
            EXPECT_EQ(node.rect.x, corner->rect.x);
            EXPECT_EQ(node.rect.y, corner->rect.y);
        } else if (name != "Frame") {
            // Pointers into the constant table are kept, not copies, so the names are still at
            // hand for the failure messages.
            plain.push_back(&node);
        }
    }
    ASSERT_EQ(plain.size(), 9u);
    std::int32_t area = 0;
    for (std::size_t i = 0; i < plain.size(); i++) {
        area += plain[i]->rect.width * plain[i]->rect.height;
        for (std::size_t j = i + 1; j < plain.size(); j++) {
            EXPECT_FALSE(Overlap(plain[i]->rect, plain[j]->rect))
                << plain[i]->name << " " << plain[j]->name;
        }
    }
    // For example, a frame of 100 x 60 needs pieces that sum to exactly 6000.
    EXPECT_EQ(area, frame->rect.width * frame->rect.height);
    // The fill, the rim and the arrow look different on the sheet, and differ from black.
    const auto centre = [](const UiLayoutRect& part) {
        return UiSlotTexturePixel(kMainInterfaceTexture, part.x + part.width / 2,
                                  part.y + part.height / 2);
    };
    // Black is entered as a fourth colour, so the same pair loop that tells the parts from each
    // other also tells each of them from black.
    const UiTextureColour colours[] = {centre(kSpeechBubbleFillPart),
                                       centre(kSpeechBubbleRimPart),
                                       centre(kSpeechBubbleArrowPart),
                                       {0, 0, 0}};
    for (std::size_t i = 0; i < std::size(colours); i++) {
        for (std::size_t j = i + 1; j < std::size(colours); j++) {
            EXPECT_FALSE(colours[i].red == colours[j].red && colours[i].green == colours[j].green &&
                         colours[i].blue == colours[j].blue)
                << i << " " << j;
        }
    }
}

// Textures are fetched by slot number as the client does it, and then compared with the colours
// the writer was meant to produce.
TEST_F(UiLayoutTest, SlotTexturesLoadThroughTheirSlotsWithTheirSizesAndColours) {
    for (const UiSlotTexture& expected : kUiSlotTextures) {
        SCOPED_TRACE(expected.slot);
        NiSourceTexture* texture = GetSlotTexture(expected.slot);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetWidth(), expected.width);
        EXPECT_EQ(texture->GetHeight(), expected.height);
        NiPixelData* pixels = texture->GetSourcePixelData();
        ASSERT_NE(pixels, nullptr);
        // Every third row and every fifth column are sampled, about one pixel in fifteen, which
        // keeps large sheets quick. The check is an ASSERT, so a wrong picture gives one message
        // and not thousands.
        for (std::int32_t y = 0; y < expected.height; y += 3) {
            for (std::int32_t x = 0; x < expected.width; x += 5) {
                const UiTextureColour want = UiSlotTexturePixel(expected, x, y);
                const UiTextureColour got = PixelOf(*pixels, x, y);
                ASSERT_TRUE(got.red == want.red && got.green == want.green && got.blue == want.blue)
                    << x << ", " << y;
            }
        }
    }
    // The frame box's 7-pixel borders around its centre.
    ExpectColour(UiSlotTexturePixel(kFrameBoxTexture, 6, 16), kFrameBoxBorderColour, "border");
    ExpectColour(UiSlotTexturePixel(kFrameBoxTexture, 7, 7), kFrameBoxCentreColour, "centre");
    ExpectColour(UiSlotTexturePixel(kFrameBoxTexture, 25, 24), kFrameBoxBorderColour, "right");
    ExpectColour(UiSlotTexturePixel(kFrameBoxTexture, -1, 0), {0, 0, 0}, "outside");
    // The skill slots' four bars fill the parts the slots cut, and only those.
    const struct {
        std::int32_t x;
        std::int32_t y;
        bool bar;
    } skillSheet[] = {{0, 0, true},   {15, 7, true}, {16, 15, true}, {23, 8, true},
                      {24, 0, false}, {8, 8, false}, {16, 16, false}};
    for (const auto& pixel : skillSheet) {
        ExpectColour(UiSlotTexturePixel(kMainInterface2Texture, pixel.x, pixel.y),
                     pixel.bar ? kSkillBarColour : UiTextureColour{0, 0, 0}, "skill bars");
    }
}

// A plain file named ResMenu takes the name of the folder the writers need, which makes the
// failure certain without touching any permissions.
TEST(UiLayoutWriteTest, AFolderThatCannotBeMadeFailsNamingIt) {
    TempFolder folder;
    ASSERT_TRUE(folder.WriteFile("ResMenu", "a file, not a folder"));
    std::string error;
    EXPECT_FALSE(WriteMessageWinLayout(folder.Path(), error));
    EXPECT_NE(error.find("ResMenu"), std::string::npos) << error;
    // The message is cleared before each call, so that the text left by one writer cannot satisfy
    // the check on the next.
    error.clear();
    EXPECT_FALSE(WriteUiSlotTextures(folder.Path(), error));
    EXPECT_NE(error.find("ResMenu"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(WriteUiData(folder.Path(), error));
    // WriteUiData runs several writers, so only the presence of a message is required here, not
    // which one it is.
    EXPECT_FALSE(error.empty());
}

TEST(UiLayoutWriteTest, AProgramWithoutTheEngineStartedWritesALayoutThatLoads) {
    // This is a precondition of the test, which is why it does not use the fixture: with the
    // library already running, it would prove nothing about a bare program.
    ASSERT_FALSE(NiIsCoreLibraryStarted());
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(WriteMessageWinLayout(folder.Path(), error)) << error;
    // The writer must also leave the library stopped, so that the calling program can still start
    // it itself.
    EXPECT_FALSE(NiIsCoreLibraryStarted());

    NiCoreLibraryStartup();
    {
        // The braces end the life of root before the shutdown below. The loaded nodes are engine
        // objects and must be released while the library is still running.
        NiNodePtr root;
        ASSERT_TRUE(
            KtLayout::LoadNif(folder.PathOf("ResMenu/Game/MessageWin.nif").c_str(), root, nullptr));
        EXPECT_EQ(root->GetChildCount(), kMessageWinNodeCount);
        EXPECT_STREQ(root->GetName(), "MessageWin");
    }
    NiCoreLibraryShutdown();
}

// Compares two descriptions of the same frame, the ItemCursorTexel rule and the alpha bytes of the
// picture that was written and loaded again.
TEST_F(UiLayoutTest, TheItemCursorFrameIsOpaqueOnlyOnItsBorder) {
    NiNodePtr root;
    ASSERT_TRUE(KtLayout::LoadNif(LayoutPath(kItemCursorLayoutFile).c_str(), root, nullptr));
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(KtLayout::GetSceneNodeRect(root, "ItemCurser", x, y, w, h));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    NiGeometry* geometry = NiDynamicCast<NiGeometry>(root->FindObjectByName("ItemCurser"));
    ASSERT_NE(geometry, nullptr);
    auto* texturing =
        static_cast<NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(texturing, nullptr);
    auto* texture = NiDynamicCast<NiSourceTexture>(texturing->GetBaseTexture());
    ASSERT_NE(texture, nullptr);
    texture->LoadPixelDataFromFile();
    NiPixelData* pixels = texture->GetSourcePixelData();
    ASSERT_NE(pixels, nullptr) << texture->GetPlatformFilename();
    // The alpha lookup below assumes rows of 32 pixels with 4 bytes each, so width and depth have
    // to be asserted before any byte is read.
    ASSERT_EQ(pixels->GetWidth(), 32u);
    ASSERT_EQ(pixels->GetPixelFormat().GetBitsPerPixel(), 32u);
    // Alpha is the last of a pixel's four bytes. For (1, 16) the index is (16 * 32 + 1) * 4 + 3 =
    // 2055.
    const auto Alpha = [&](std::int32_t px, std::int32_t py) {
        return pixels->GetPixels()
            [(static_cast<std::uint32_t>(py) * 32 + static_cast<std::uint32_t>(px)) * 4 + 3];
    };
    // The border is two pixels wide: 0 and 1 at the near side, 30 and 31 at the far side. The
    // points (2, 2) and (29, 29) are the first clear ones diagonally inside it.
    const struct {
        std::int32_t x;
        std::int32_t y;
        bool opaque;
    } cases[] = {{0, 0, true},  {1, 16, true},   {30, 31, true},
                 {2, 2, false}, {16, 16, false}, {29, 29, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ItemCursorTexel(c.x, c.y), c.opaque) << c.x << ", " << c.y;
        EXPECT_EQ(Alpha(c.x, c.y), c.opaque ? 255 : 0) << c.x << ", " << c.y;
    }
    // Column 32 is just past the picture and must count as clear, not as border.
    EXPECT_FALSE(ItemCursorTexel(32, 0));
}

// These pictures are plain image files and no layouts, so they are read by the image converter
// directly, from the same menu folder as the layouts.
TEST_F(UiLayoutTest, TheLoadingPicturesAreWhereStartUpReadsThem) {
    const struct {
        const char* file;
        std::uint32_t width;
        std::uint32_t height;
        UiTextureColour colour;
    } pictures[] = {
        {kLoadingPictureFile, kLoadingPictureWidth, kLoadingPictureHeight, kLoadingPictureColour},
        {kProgressBarFile, kProgressBarWidth, kProgressBarHeight, kProgressBarColour},
    };
    for (const auto& picture : pictures) {
        // No existing pixel data is handed in, so the converter makes its own, and the smart
        // pointer keeps it alive until the end of this pass.
        NiRefPtr<NiPixelData> pixels = NiImageConverter::GetInstance()->ReadImageFile(
            LayoutPath(picture.file).c_str(), nullptr);
        ASSERT_NE(pixels, nullptr) << picture.file;
        EXPECT_EQ(pixels->GetWidth(), picture.width);
        EXPECT_EQ(pixels->GetHeight(), picture.height);
        // One pixel is sampled for the colour, and the file name labels a mismatch.
        ExpectColour(PixelOf(*pixels, 0, 0), picture.colour, picture.file);
    }
}
