#pragma once

// What the item slot, skill slot and icon view tests add to the slot tests' support: items
// whose id, class, count, maximum stack and amount the test chooses, view-row builders, the
// skill slots' bar sheet (shared texture 7) and the icon material layout, and a fixture that
// writes both into the slot tests' client folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "client/services/CountedItem.h"
#include "client/services/IconTextures.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/tests/SlotTestSupport.h"
#include "testkit/ImageFileWriter.h"
#include "tools/uilayout/IconMaterialLayout.h"

namespace iconslots {

// A stored item of the test's choosing, made with one reference (the test's).
class FakeItem final : public CountedItem {
public:
    static FakeItem* Make(std::uint16_t usId, std::uint32_t uiClass, std::uint32_t uiCount,
                          std::uint32_t uiMaxStack, std::uint32_t uiAmount = 0) {
        auto* pkItem = new FakeItem(usId, uiClass, uiCount, uiMaxStack, uiAmount);
        pkItem->IncRefCount();
        return pkItem;
    }

    std::uint16_t GetItemId() const override { return m_usId; }
    std::uint32_t GetCount() const override { return m_uiCount; }
    std::uint32_t GetMaxStack() const override { return m_uiMaxStack; }
    std::uint32_t GetItemClass() const override { return m_uiClass; }
    std::uint32_t GetAmount() const override { return m_uiAmount; }

private:
    FakeItem(std::uint16_t usId, std::uint32_t uiClass, std::uint32_t uiCount,
             std::uint32_t uiMaxStack, std::uint32_t uiAmount)
        : m_usId(usId), m_uiClass(uiClass), m_uiCount(uiCount), m_uiMaxStack(uiMaxStack),
          m_uiAmount(uiAmount) {}

    std::uint16_t m_usId;
    std::uint32_t m_uiClass;
    std::uint32_t m_uiCount;
    std::uint32_t m_uiMaxStack;
    std::uint32_t m_uiAmount;
};

// A colour of a row, components 0-255.
struct Rgb {
    std::uint32_t r;
    std::uint32_t g;
    std::uint32_t b;
};

// ViewRow
//   An "ItemViewInfo" row: the icon, the second and third overlays, border and fill colours.
inline KtItemViewInfo ViewRow(const char* pcIcon, std::int32_t iIndex, const char* pcSecond = "-",
                              std::int32_t iSecond = -1, const char* pcThird = "-",
                              std::int32_t iThird = -1, Rgb kBorder = {0, 0, 0},
                              Rgb kFill = {0, 0, 0}) {
    KtItemViewInfo kRow;
    slottest::CopyName(kRow.m_acIconName, pcIcon);
    kRow.m_iIconIndex = iIndex;
    slottest::CopyName(kRow.m_acSecondName, pcSecond);
    kRow.m_iSecondIndex = iSecond;
    slottest::CopyName(kRow.m_acThirdName, pcThird);
    kRow.m_iThirdIndex = iThird;
    kRow.m_auiBorder[0] = kBorder.r;
    kRow.m_auiBorder[1] = kBorder.g;
    kRow.m_auiBorder[2] = kBorder.b;
    kRow.m_auiFill[0] = kFill.r;
    kRow.m_auiFill[1] = kFill.g;
    kRow.m_auiFill[2] = kFill.b;
    return kRow;
}

// SkillView
//   An "ActiveSkillView" row: the icon and the background colour.
inline KtActiveSkillViewInfo SkillView(const char* pcIcon, std::int32_t iIndex, Rgb kColor) {
    KtActiveSkillViewInfo kRow;
    slottest::CopyName(kRow.m_acIconName, pcIcon);
    kRow.m_iIconIndex = iIndex;
    kRow.m_auiColor[0] = kColor.r;
    kRow.m_auiColor[1] = kColor.g;
    kRow.m_auiColor[2] = kColor.b;
    return kRow;
}

// The bar sheet's size and its file under the menu folder (shared texture 7).
inline constexpr std::uint16_t kBarSheetSize = 64;
inline constexpr const char kBarSheetFile[] = "ResMenu/Game/MainInterface_2.tga";

// The slot tests' fixture with the icon atlas "Icons" (256 x 256), the bar sheet and, unless
// a test takes them away, the icon material layout.
class IconSlotTest : public slottest::SlotTest {
protected:
    void SetUp() override {
        slottest::SlotTest::SetUp();
        ASSERT_TRUE(Data().WriteIconAtlas("Icons", 256, 256));
        ASSERT_TRUE(WriteBarSheet());
        std::string kError;
        ASSERT_TRUE(WriteIconMaterialLayout(Data().Folder().Path(), kError)) << kError;
    }

    // WriteBarSheet
    //   Shared texture 7: a white opaque 64 x 64 TGA.
    bool WriteBarSheet() {
        TgaWriteOptions kOptions;
        kOptions.width = kBarSheetSize;
        kOptions.height = kBarSheetSize;
        kOptions.depth = 32;
        kOptions.descriptor = 0x28;
        kOptions.pixels.assign(static_cast<std::size_t>(kBarSheetSize) * kBarSheetSize * 4, 0xFF);
        ReleaseSlotTexture(7);
        return Data().Folder().WriteFile(kBarSheetFile, WriteTga(kOptions));
    }

    // RemoveFile
    //   Takes a file of the client folder away (the relative path with '/'); false on failure.
    bool RemoveFile(const std::string& kRelative) {
        std::error_code kError;
        return std::filesystem::remove(Data().Folder().PathOf(kRelative), kError);
    }

    // Owned
    //   Holds an item the test made until the test ends.
    FakeItem* Owned(FakeItem* pkItem) {
        m_kItems.push_back(pkItem);
        return pkItem;
    }

    // Items are engine objects: the test's references go before the slots holding others are
    // destroyed and the live objects counted.
    void TearDown() override {
        for (FakeItem* pkItem : m_kItems) {
            pkItem->DecRefCount();
        }
        m_kItems.clear();
        slottest::SlotTest::TearDown();
    }

    std::vector<FakeItem*> m_kItems;
};

} // namespace iconslots
