// The item repair window on the interface data the writer makes, with the test game's item
// tables: its layout and parts, the load failure, the request flow with a recording zone send
// (the room left, a full costume, a value above the maximum, a pending request, the question and
// both its answers), the value texts, the targets it refuses, every answer result of 12/54 and
// the answers it drops, and closing, with fake inventory-window hooks and a recording
// system-message line.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/InventoryWinHooks.h"
#include "client/characters/ItemRepairWin.h"
#include "client/characters/SystemMessageHook.h"
#include "client/characters/tests/InventoryTestData.h"
#include "client/services/DisplayText.h"
#include "client/services/ZoneSend.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinIconSlot.h"
#include "client/ui/KtWinText.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/MessageBox.h"

namespace {

using namespace inventory_test;
using Bytes = std::vector<std::uint8_t>;

// The texts of the table the test loads: each id's text is "T" and the id; the one shown
// through the format holds a "%%".
constexpr std::uint32_t kTextIds[] = {
    ItemRepairWin::kRepairLabelText,
    ItemRepairWin::kFullText,
    ItemRepairWin::kPendingText,
    ItemRepairWin::kResetText,
    ItemRepairWin::kFinishText,
    ItemRepairWin::kOverfillQuestion,
    3002521135,
    4030752656,
    1842448087,
    3239760343,
};
constexpr std::uint32_t kFormattedText = 3571006528;

std::string Text(std::uint32_t uiId) {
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

std::vector<std::string>& SystemMessages() {
    static std::vector<std::string> s_kLines;
    return s_kLines;
}

void RecordSystemMessage(const char* pcText) {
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
    void Prepare(std::uint16_t usSuit, std::uint32_t uiCurrent, std::uint16_t usKit = kKit20) {
        m_pkWin->Reset();
        m_kInventoryWin.m_bShown = true;
        m_spSuit = InventoryTestData::Make(usSuit, {static_cast<std::uint8_t>(uiCurrent),
                                                    static_cast<std::uint8_t>(uiCurrent >> 8),
                                                    static_cast<std::uint8_t>(uiCurrent >> 16),
                                                    static_cast<std::uint8_t>(uiCurrent >> 24)});
        g_kInventory.SetEquipItem(m_spSuit, Inventory::kWeaponCostumeSlot);
        g_kInventory.SetBagItem(InventoryTestData::Make(usKit, {5}), kKitSlot);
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
    std::optional<InventoryTestData> m_kTables;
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

KtWinBut* ButtonOf(const KtWin* pkWin, std::uint32_t uiCommand) {
    std::int32_t iIndex = 0;
    while (KtWin* pkChild = pkWin->FirstChildWin(iIndex)) {
        auto* pkButton = NiDynamicCast<KtWinBut>(pkChild);
        if (pkButton != nullptr && pkButton->GetCommandId() == uiCommand) {
            return pkButton;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(ItemRepairWinTest, TheWindowIsBuiltFromItsLayout) {
    EXPECT_STREQ(m_pkWin->GetName(), "ItemRepairWin");
    EXPECT_FALSE(m_pkWin->IsShow()) << "a frame starts hidden";
    EXPECT_EQ(ItemRepairWin::GetGlobal(), m_pkWin);
    for (const std::uint32_t uiButton : {10u, 11u, 12u}) {
        EXPECT_NE(ButtonOf(m_pkWin, uiButton), nullptr) << uiButton;
    }
    KtWinBut* pkRepair = ButtonOf(m_pkWin, ItemRepairWin::kRepairButton);
    ASSERT_NE(pkRepair, nullptr);
    std::int32_t iIndex = 0;
    auto* pkLabel = NiDynamicCast<KtWinText>(pkRepair->FirstChildWin(iIndex));
    ASSERT_NE(pkLabel, nullptr);
    EXPECT_EQ(std::string(pkLabel->GetText()), Text(ItemRepairWin::kRepairLabelText));
    EXPECT_NE(m_pkWin->GetAmountText(), nullptr);
    EXPECT_NE(m_pkWin->GetValueText(), nullptr);
    ASSERT_NE(m_pkWin->GetItemSlot(), nullptr);
    // The slot sits where the layout puts it, relative to the frame.
    EXPECT_EQ(m_pkWin->GetItemSlot()->GetX(), 17);
    EXPECT_EQ(m_pkWin->GetItemSlot()->GetY(), 41);
    ItemRepairWin::ReleaseGlobal();
    EXPECT_EQ(ItemRepairWin::GetGlobal(), nullptr);
}

TEST_F(ItemRepairWinTest, AMissingLayoutShowsItsFailureAndMakesNoWindow) {
    ASSERT_TRUE(
        std::filesystem::remove(m_kUiData->Folder().PathOf("ResMenu/Game/MyHomeRepairKit.nif")));
    std::vector<std::string> kBoxes;
    MessageBoxHook kPrevious = SetMessageBoxHook([&](HWND, LPCSTR pcText, LPCSTR pcCaption, UINT) {
        kBoxes.push_back(std::string(pcCaption) + ": " + pcText);
        return IDOK;
    });
    EXPECT_EQ(ItemRepairWin::CreateWin(nullptr), nullptr);
    SetMessageBoxHook(std::move(kPrevious));
    ASSERT_EQ(kBoxes.size(), 1u);
    EXPECT_EQ(kBoxes[0], "LoadFail: Game\\MyHomeRepairKit.nif load fail");
    EXPECT_EQ(ItemRepairWin::GetGlobal(), m_pkWin) << "the window made before stays";
}

TEST_F(ItemRepairWinTest, TheKitAndTheCostumeFillTheWindow) {
    Prepare(kSwordSuit, 80);
    EXPECT_EQ(m_pkWin->GetKitSlot(), kKitSlot);
    EXPECT_EQ(m_pkWin->GetKit(), g_kInventory.GetBagItem(kKitSlot));
    EXPECT_EQ(m_pkWin->GetKitAmount(), 20u);
    EXPECT_EQ(m_pkWin->GetTarget(), m_spSuit);
    EXPECT_EQ(m_pkWin->GetTargetKey(), kSuitKey);
    EXPECT_EQ(m_pkWin->GetCurrent(), 80u);
    EXPECT_EQ(m_pkWin->GetMaximum(), 100u);
    EXPECT_EQ(m_pkWin->GetItemSlot()->GetItem(), m_spSuit);
    EXPECT_STREQ(m_pkWin->GetAmountText()->GetText(), "20");
    EXPECT_STREQ(m_pkWin->GetValueText()->GetText(), "(80/100) (80%)");

    // The costume's slot is greyed when it becomes the target.
    m_pkWin->SetTarget(kSuitKey);
    EXPECT_EQ(m_kInventoryWin.m_kCalls,
              std::vector<std::string>{"grey " + std::to_string(kSuitKey) + " on"});
}

TEST_F(ItemRepairWinTest, TheShareOfTheMaximumIsTruncated) {
    const struct {
        std::uint16_t m_usSuit;
        std::uint32_t m_uiCurrent;
        const char* m_pcText;
    } akCases[] = {
        {kBowSuit, 1, "(1/3) (33%)"},  {kBowSuit, 2, "(2/3) (66%)"},
        {kBowSuit, 3, "(3/3) (100%)"}, {kSwordSuit, 150, "(150/100) (150%)"},
        {kPlainSuit, 5, "(5/0) (0%)"}, // no value row: a maximum of 0
    };
    for (const auto& kCase : akCases) {
        Prepare(kCase.m_usSuit, kCase.m_uiCurrent);
        EXPECT_STREQ(m_pkWin->GetValueText()->GetText(), kCase.m_pcText) << kCase.m_pcText;
    }
}

TEST_F(ItemRepairWinTest, OnlyCostumesInTheEquipmentOrTheBagBecomeTargets) {
    g_kInventory.SetBagItem(InventoryTestData::Make(kRing), 3);
    g_kInventory.SetBagItem(InventoryTestData::Make(kBowSuit, {2}), 4);
    g_kInventory.SetItem(Inventory::kTypeStore12, InventoryTestData::Make(kBowSuit, {2}), 0);
    const struct {
        std::uint16_t m_usKey;
        bool m_bTaken;
    } akCases[] = {
        {9 << 10 | 4, true},    // a costume in the bag
        {9 << 10 | 3, false},   // a ring
        {9 << 10 | 5, false},   // an empty slot
        {12 << 10 | 0, false},  // storage 12 is neither
        {8 << 10 | 200, false}, // past the equipment
    };
    for (const auto& kCase : akCases) {
        m_kInventoryWin.m_kCalls.clear();
        m_pkWin->SetTarget(kCase.m_usKey);
        EXPECT_EQ(m_pkWin->GetTarget() != nullptr, kCase.m_bTaken) << kCase.m_usKey;
        EXPECT_EQ(m_kInventoryWin.m_kCalls.size(), kCase.m_bTaken ? 1u : 0u) << kCase.m_usKey;
        EXPECT_EQ(m_pkWin->GetTargetKey(), kCase.m_usKey);
    }
    // A kit slot past the bag leaves no kit.
    m_pkWin->SetKit(144);
    EXPECT_EQ(m_pkWin->GetKit(), nullptr);
}

TEST_F(ItemRepairWinTest, TheRepairButtonSendsAsksOrTellsByTheRoomLeft) {
    const struct {
        const char* m_pcName;
        std::uint16_t m_usSuit;
        std::uint32_t m_uiCurrent;
        std::uint16_t m_usKit;
        bool m_bSent;
        bool m_bQuestion;
        std::vector<std::string> m_kTexts;
    } akCases[] = {
        {"80 of 100, a kit of 20", kSwordSuit, 80, kKit20, true, false, {}},
        // The question is answered with its second button, which resets the window.
        {"80 of 100, a kit of 30",
         kSwordSuit,
         80,
         kKit30,
         false,
         true,
         {Text(ItemRepairWin::kResetText)}},
        {"100 of 100", kSwordSuit, 100, kKit20, false, false, {Text(ItemRepairWin::kFullText)}},
        {"above the maximum",
         kSwordSuit,
         101,
         kKit20,
         false,
         true,
         {Text(ItemRepairWin::kResetText)}},
        {"0 of a maximum of 0",
         kPlainSuit,
         0,
         kKit20,
         false,
         false,
         {Text(ItemRepairWin::kFullText)}},
    };
    for (const auto& kCase : akCases) {
        m_kSent.clear();
        m_kSentBodies.clear();
        Prepare(kCase.m_usSuit, kCase.m_uiCurrent, kCase.m_usKit);
        m_pkWin->OnCommand(ItemRepairWin::kRepairButton, 0);
        EXPECT_EQ(!m_kSent.empty(), kCase.m_bSent) << kCase.m_pcName;
        EXPECT_EQ(m_pkWin->IsRequestSent(), kCase.m_bSent) << kCase.m_pcName;
        if (kCase.m_bSent) {
            EXPECT_EQ(m_kSent, std::vector<std::string>{"12/53"}) << kCase.m_pcName;
            EXPECT_EQ(m_kSentBodies[0], (Bytes{kKitSlot, kSuitKey & 0xFF, kSuitKey >> 8}))
                << kCase.m_pcName;
        }
        KtMsgBoxWin* pkQuestion = Question();
        EXPECT_EQ(pkQuestion != nullptr, kCase.m_bQuestion) << kCase.m_pcName;
        if (pkQuestion != nullptr) {
            EXPECT_EQ(pkQuestion->GetKind(), 2);
            EXPECT_EQ(std::string(pkQuestion->GetLine(0)->GetText()),
                      Text(ItemRepairWin::kOverfillQuestion));
            EXPECT_EQ(m_pkWin->GetQuestion(), pkQuestion);
            pkQuestion->Answer1();
            Manager().DispatchPostedMessages();
        }
        EXPECT_EQ(SystemMessages(), kCase.m_kTexts) << kCase.m_pcName;
        m_pkWin->Reset();
    }
}

TEST_F(ItemRepairWinTest, ASecondPressBeforeTheAnswerOnlyTellsThatOneIsPending) {
    Prepare(kSwordSuit, 80);
    m_pkWin->OnCommand(ItemRepairWin::kRepairButton, 0);
    m_pkWin->OnCommand(ItemRepairWin::kRepairButton, 0);
    EXPECT_EQ(m_kSent.size(), 1u);
    EXPECT_EQ(SystemMessages(), std::vector<std::string>{Text(ItemRepairWin::kPendingText)});
}

TEST_F(ItemRepairWinTest, TheQuestionsAnswersSendOrReset) {
    // The first button sends as the repair button does, and the request is pending after.
    Prepare(kSwordSuit, 80, kKit30);
    m_pkWin->RequestRepair();
    ASSERT_NE(Question(), nullptr);
    Question()->Answer0();
    Manager().DispatchPostedMessages();
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(m_kSent, std::vector<std::string>{"12/53"});
    EXPECT_TRUE(m_pkWin->IsRequestSent());
    EXPECT_TRUE(m_pkWin->IsShow());
    m_pkWin->RequestRepair();
    EXPECT_EQ(m_kSent.size(), 1u);
    EXPECT_EQ(SystemMessages(), std::vector<std::string>{Text(ItemRepairWin::kPendingText)});

    // The second button resets the window.
    m_kSent.clear();
    Prepare(kSwordSuit, 80, kKit30);
    m_pkWin->RequestRepair();
    ASSERT_NE(Question(), nullptr);
    Question()->Answer1();
    Manager().DispatchPostedMessages();
    EXPECT_TRUE(m_kSent.empty());
    ExpectReset("the second button");
    EXPECT_EQ(SystemMessages(), std::vector<std::string>{Text(ItemRepairWin::kResetText)});
}

TEST_F(ItemRepairWinTest, EveryAnswerResultResetsOrFinishes) {
    const struct {
        std::uint16_t m_usResult;
        std::vector<std::string> m_kTexts;
    } akCases[] = {
        {6784, {Text(ItemRepairWin::kFinishText)}},
        {6785, {Text(ItemRepairWin::kResetText), Text(3002521135)}},
        {6786, {Text(ItemRepairWin::kResetText), Text(4030752656)}},
        {6787, {Text(ItemRepairWin::kResetText), Text(3002521135)}},
        {6788, {Text(ItemRepairWin::kResetText), Text(3002521135)}},
        {6789, {Text(ItemRepairWin::kResetText)}},
        {6790, {Text(ItemRepairWin::kResetText), Text(1842448087)}},
        {6791, {Text(ItemRepairWin::kResetText), Text(ItemRepairWin::kFullText)}},
        {6792, {Text(ItemRepairWin::kResetText), Text(3239760343)}},
        {6793, {Text(ItemRepairWin::kResetText), "Failed (100%)"}},
        {6794, {Text(ItemRepairWin::kResetText)}},
        {0, {Text(ItemRepairWin::kResetText)}},
    };
    for (const auto& kCase : akCases) {
        const std::string kName = std::to_string(kCase.m_usResult);
        Prepare(kSwordSuit, 80);
        m_pkWin->OnCommand(ItemRepairWin::kRepairButton, 0);
        const Bytes kAnswer = Answer(95, kSuitKey, kCase.m_usResult);
        EXPECT_TRUE(m_pkWin->OnRepairAnswer(kAnswer.data(), kAnswer.size())) << kName;
        EXPECT_EQ(SystemMessages(), kCase.m_kTexts) << kName;
        ExpectReset(kName);
        EXPECT_EQ(SuitValue(), kCase.m_usResult == 6784 ? 95u : 80u) << kName;
    }
}

TEST_F(ItemRepairWinTest, ADoneAnswerForAKeyWithoutACostumeChangesNothing) {
    Prepare(kSwordSuit, 80);
    m_pkWin->OnCommand(ItemRepairWin::kRepairButton, 0);
    g_kInventory.SetBagItem(InventoryTestData::Make(kRing), 3);
    for (const int iKey : {9 << 10 | 3, 9 << 10 | 4, 8 << 10 | 29, 12 << 10 | 13}) {
        const auto usKey = static_cast<std::uint16_t>(iKey);
        const Bytes kAnswer = Answer(95, usKey, 6784);
        EXPECT_TRUE(m_pkWin->OnRepairAnswer(kAnswer.data(), kAnswer.size()));
    }
    EXPECT_TRUE(SystemMessages().empty());
    EXPECT_TRUE(m_pkWin->IsRequestSent());
    EXPECT_TRUE(m_pkWin->IsShow());
    EXPECT_EQ(SuitValue(), 80u);
}

TEST_F(ItemRepairWinTest, AnAnswerOfAnotherLengthIsDroppedWithATraceLine) {
    Prepare(kSwordSuit, 80);
    m_pkWin->OnCommand(ItemRepairWin::kRepairButton, 0);
    std::vector<std::string> kTrace;
    DebugOutputSink kPrevious =
        SetDebugOutputSink([&](const char* pcText) { kTrace.push_back(pcText); });
    const Bytes kAnswer = Answer(95, kSuitKey, 6784);
    for (const std::size_t uiLength : {0u, 7u}) {
        EXPECT_FALSE(m_pkWin->OnRepairAnswer(kAnswer.data(), uiLength)) << uiLength;
    }
    Bytes kLong = kAnswer;
    kLong.push_back(0);
    EXPECT_FALSE(m_pkWin->OnRepairAnswer(kLong.data(), kLong.size()));
    EXPECT_FALSE(m_pkWin->OnRepairAnswer(nullptr, 8));
    SetDebugOutputSink(std::move(kPrevious));
    ASSERT_EQ(kTrace.size(), 4u);
    EXPECT_EQ(kTrace[1],
              "ItemRepairWin: the repair answer 12/54 of 7 bytes is not 8 bytes long; dropped.\n");
    EXPECT_TRUE(SystemMessages().empty());
    EXPECT_TRUE(m_pkWin->IsRequestSent());
    EXPECT_EQ(SuitValue(), 80u);
}

TEST_F(ItemRepairWinTest, ClosingResetsOnlyWithAnInventoryWindow) {
    for (const std::int32_t iButton : {ItemRepairWin::kCloseButton, ItemRepairWin::kCancelButton}) {
        Prepare(kSwordSuit, 80);
        m_kInventoryWin.m_bExists = false;
        m_pkWin->OnCommand(static_cast<KtWinMsgParam>(iButton), 0);
        EXPECT_TRUE(m_kInventoryWin.m_kCalls.empty()) << iButton;
        EXPECT_TRUE(m_pkWin->IsShow()) << iButton;

        m_kInventoryWin.m_bExists = true;
        m_kInventoryWin.m_bShown = true;
        m_pkWin->OnCommand(static_cast<KtWinMsgParam>(iButton), 0);
        ExpectReset(std::to_string(iButton));
        EXPECT_EQ(SystemMessages(), std::vector<std::string>{Text(ItemRepairWin::kResetText)});
    }
    // An inventory window that is not shown is not hidden again.
    Prepare(kSwordSuit, 80);
    m_kInventoryWin.m_bShown = false;
    m_pkWin->Close();
    EXPECT_EQ(m_kInventoryWin.m_kCalls.size(), 4u);
}
