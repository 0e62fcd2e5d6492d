#pragma once

// What the item repair window's tests and the tests of the repair results it is reset by share:
// a window made from the interface data the writer makes over the test game's item tables, the
// window's texts in the first text table, fake inventory-window hooks that log what the window
// asks of them, a recording zone send and a recording system-message line, a costume and a kit
// handed to the window as the inventory's repair mode does, and the repair result's bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/InventoryWinHooks.h"
#include "client/characters/ItemClasses.h"
#include "client/characters/ItemRepairWin.h"
#include "client/characters/SystemMessageHook.h"
#include "client/characters/tests/InventoryTestData.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ZoneSend.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWinIconSlot.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace repairwin_test {

using Bytes = std::vector<std::uint8_t>;

// The window's texts in the first table the tests load: each id's text is "T" and the id; and
// the first-table text of a failed repair, shown through the format, which holds a "%%".
constexpr std::uint32_t kTextIds[] = {
    ItemRepairWin::kRepairLabelText, ItemRepairWin::kFullText,   ItemRepairWin::kPendingText,
    ItemRepairWin::kResetText,       ItemRepairWin::kFinishText, ItemRepairWin::kOverfillQuestion,
};
constexpr std::uint32_t kFormattedText = 3571006528;

inline std::string Text(std::uint32_t uiId) {
    return "T" + std::to_string(uiId);
}

// The bag slot of the kits and the costume's slot in the equipment.
constexpr std::uint32_t kKitSlot = 7;
constexpr std::uint16_t kSuitKey = 8 << 10 | Inventory::kWeaponCostumeSlot;

// The inventory window's answers, logging what the repair window asks of it.
class FakeInventoryWin : public InventoryWinHooks {
public:
    void SetSlotGrey(std::uint16_t usKey, bool bGrey) override {
        m_kCalls.push_back("grey " + std::to_string(usKey) + (bGrey ? " on" : " off"));
    }
    void SetInventoryMode(std::uint32_t uiMode) override {
        m_kCalls.push_back("mode " + std::to_string(uiMode));
    }
    void ClearItemCursor() override { m_kCalls.push_back("cursor"); }
    bool HasInventoryWin() override { return m_bExists; }
    bool IsInventoryWinShown() override { return m_bShown; }
    void HideInventoryWin() override {
        m_kCalls.push_back("hide");
        m_bShown = false;
    }

    std::vector<std::string> m_kCalls;
    bool m_bExists = true;
    bool m_bShown = true;
};

// Every item has a view row, so that the item slot shows it.
class ViewEveryItem : public KtItemWinHooks {
public:
    bool GetItemViewInfo(std::uint16_t, KtItemViewInfo& rkInfo) override {
        rkInfo.m_acIconName[0] = '\0';
        return true;
    }
};

inline std::vector<std::string>& SystemMessages() {
    static std::vector<std::string> s_kLines;
    return s_kLines;
}

inline void RecordSystemMessage(const char* pcText) {
    SystemMessages().push_back(pcText != nullptr ? pcText : "(null)");
}

class ItemRepairWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kUiData.emplace();
        ASSERT_TRUE(m_kUiData->IsReady());
        m_kTables.emplace();
        ASSERT_TRUE(m_kTables->IsLoaded());
        LoadTexts();
        SystemMessages().clear();
        m_pfnPreviousMessage = SetSystemMessageHook(RecordSystemMessage);
        m_pkPreviousInventory = SetInventoryWinHooks(&m_kInventoryWin);
        m_pkPreviousItemWin = SetItemWinHooks(&m_kViews);
        m_kPreviousSend =
            SetZoneSendHook([this](std::uint16_t usDepartment, std::uint16_t usCommand,
                                   const void* pvBody, std::uint32_t uiLength) {
                const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
                m_kSent.push_back(std::to_string(usDepartment) + "/" + std::to_string(usCommand));
                m_kSentBodies.emplace_back(pucBody, pucBody + uiLength);
            });
        m_pkWin = ItemRepairWin::CreateWin(nullptr);
        ASSERT_NE(m_pkWin, nullptr);
    }

    void TearDown() override {
        ItemRepairWin::ReleaseGlobal();
        Manager().DestroyAllWindows();
        g_kInventory.ClearAll();
        m_spSuit = nullptr; // items are engine objects: none may outlive the engine's check
        SetZoneSendHook(std::move(m_kPreviousSend));
        SetItemWinHooks(m_pkPreviousItemWin);
        SetInventoryWinHooks(m_pkPreviousInventory);
        SetSystemMessageHook(m_pfnPreviousMessage);
        m_kTables.reset();
        m_kUiData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    void LoadTexts() {
        TableWriter kTexts(TextDataHolder::kVersion);
        const auto kAdd = [&](std::uint32_t uiId, const std::string& kText) {
            TableRecord kRecord;
            kRecord.U32(uiId).Text("None", 32).Text("None", 32).Text(kText, kText.size() + 1);
            kTexts.AddRecord(kRecord);
        };
        for (const std::uint32_t uiId : kTextIds) {
            kAdd(uiId, Text(uiId));
        }
        kAdd(kFormattedText, "Failed (100%%)");
        const std::string kPath = m_kUiData->Folder().PathOf("RepairTexts.brn");
        ASSERT_TRUE(kTexts.Write(kPath));
        TextDataHolder::ReleaseInstance();
        ASSERT_TRUE(TextDataHolder::Load(kPath.c_str()));
    }

    // Prepare
    //   A window reset, then the costume of the id worn in slot 13 with the current value and
    //   the kit of the id in bag slot 7 handed to it (kit, then target) with the inventory
    //   window shown, as its repair mode does; the window shown and refreshed, the logs
    //   emptied.
    void Prepare(std::uint16_t usSuit, std::uint32_t uiCurrent,
                 std::uint16_t usKit = inventory_test::kKit20) {
        m_pkWin->Reset();
        m_kInventoryWin.m_bShown = true;
        m_spSuit = inventory_test::InventoryTestData::Make(
            usSuit,
            {static_cast<std::uint8_t>(uiCurrent), static_cast<std::uint8_t>(uiCurrent >> 8),
             static_cast<std::uint8_t>(uiCurrent >> 16),
             static_cast<std::uint8_t>(uiCurrent >> 24)});
        g_kInventory.SetEquipItem(m_spSuit, Inventory::kWeaponCostumeSlot);
        g_kInventory.SetBagItem(inventory_test::InventoryTestData::Make(usKit, {5}), kKitSlot);
        m_pkWin->SetKit(kKitSlot);
        m_pkWin->SetTarget(kSuitKey);
        Manager().ShowWindow(m_pkWin);
        m_pkWin->Refresh();
        m_kInventoryWin.m_kCalls.clear();
        SystemMessages().clear();
    }

    std::uint32_t SuitValue() const {
        return static_cast<Class26Item*>(static_cast<Item*>(m_spSuit))->GetValue32();
    }

    KtMsgBoxWin* Question() const { return NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow()); }

    static Bytes Answer(std::uint32_t uiValue, std::uint16_t usKey, std::uint16_t usResult) {
        return {static_cast<std::uint8_t>(uiValue),       static_cast<std::uint8_t>(uiValue >> 8),
                static_cast<std::uint8_t>(uiValue >> 16), static_cast<std::uint8_t>(uiValue >> 24),
                static_cast<std::uint8_t>(usKey),         static_cast<std::uint8_t>(usKey >> 8),
                static_cast<std::uint8_t>(usResult),      static_cast<std::uint8_t>(usResult >> 8)};
    }

    // The calls of a Reset: the mode, the cursor, the two slots, the inventory window hidden.
    static std::vector<std::string> ResetCalls() {
        return {"mode 0", "cursor", "grey " + std::to_string(9 << 10 | kKitSlot) + " off",
                "grey " + std::to_string(kSuitKey) + " off", "hide"};
    }

    void ExpectReset(const std::string& kWhere) {
        EXPECT_EQ(m_kInventoryWin.m_kCalls, ResetCalls()) << kWhere;
        EXPECT_FALSE(m_pkWin->IsShow()) << kWhere;
        EXPECT_EQ(m_pkWin->GetKit(), nullptr) << kWhere;
        EXPECT_EQ(m_pkWin->GetTarget(), nullptr) << kWhere;
        EXPECT_FALSE(m_pkWin->IsRequestSent()) << kWhere;
        EXPECT_EQ(m_pkWin->GetCurrent(), 0u) << kWhere;
        EXPECT_EQ(m_pkWin->GetMaximum(), 0u) << kWhere;
        EXPECT_EQ(m_pkWin->GetKitAmount(), 0u) << kWhere;
        EXPECT_EQ(m_pkWin->GetItemSlot()->GetItem(), nullptr) << kWhere;
    }

    std::optional<MsgBoxDataScope> m_kUiData;
    std::optional<inventory_test::InventoryTestData> m_kTables;
    FakeInventoryWin m_kInventoryWin;
    ViewEveryItem m_kViews;
    SystemMessageHook m_pfnPreviousMessage = nullptr;
    InventoryWinHooks* m_pkPreviousInventory = nullptr;
    KtItemWinHooks* m_pkPreviousItemWin = nullptr;
    ZoneSendHook m_kPreviousSend;
    std::vector<std::string> m_kSent;
    std::vector<Bytes> m_kSentBodies;
    ItemRepairWin* m_pkWin = nullptr;
    NiRefPtr<Item> m_spSuit;
};

} // namespace repairwin_test
