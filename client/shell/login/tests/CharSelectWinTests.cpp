// Character select's menu panel and name dialog on the sample interface data: the panel's place
// on three screen widths, its labels and buttons, the character description, the dialog's
// modes, the deletion by typed name, the rename answers and both ways of cancelling.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/JoinPath.h"
#include "client/services/WordFilters.h"
#include "client/shell/login/CharNameInputWin.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/CharSelectMenuWin.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "engine/app/NiInputKeyboard.h"
#include "platform/dinput8/InputScript.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/MessageWinLayout.h"

namespace {

using Entry = std::array<std::uint8_t, CharListEntry::kSize>;

// MakeEntry
//   A list entry with the name, level, slot, map name and class id.
Entry MakeEntry(const char* pcName, std::uint16_t usLevel, std::uint8_t ucSlot, const char* pcMap,
                std::uint8_t ucClassId = 1) {
    Entry kEntry{};
    std::memcpy(kEntry.data() + CharListEntry::kNameOffset, pcName, std::strlen(pcName));
    kEntry[CharListEntry::kLevelOffset] = static_cast<std::uint8_t>(usLevel & 0xFF);
    kEntry[CharListEntry::kLevelOffset + 1] = static_cast<std::uint8_t>(usLevel >> 8);
    kEntry[CharListEntry::kSlotOffset] = ucSlot;
    std::memcpy(kEntry.data() + CharListEntry::kMapNameOffset, pcMap, std::strlen(pcMap));
    kEntry[CharListEntry::kAppearanceOffset] = static_cast<std::uint8_t>(ucClassId << 2);
    return kEntry;
}

// SetList
//   The player's character list becomes the entries.
void SetList(const std::vector<Entry>& kEntries) {
    std::vector<std::uint8_t> kBytes;
    for (const Entry& kEntry : kEntries) {
        kBytes.insert(kBytes.end(), kEntry.begin(), kEntry.end());
    }
    PlayerData::Get().SetCharList(kBytes.data(), static_cast<std::uint32_t>(kEntries.size()));
}

// Colour
//   The colour of a text window's node.
NiColorRGBA Colour(KtWinText* pkText) {
    NiColorRGBA kColour(0.0f, 0.0f, 0.0f, 0.0f);
    if (pkText != nullptr && pkText->GetTextNode() != nullptr) {
        pkText->GetTextNode()->GetColor(kColour.r, kColour.g, kColour.b);
        kColour.a = 1.0f;
    }
    return kColour;
}

// TextOf
//   A text as a string; "" for null (an empty text window answers null).
std::string TextOf(const char* pcText) {
    return pcText != nullptr ? pcText : "";
}

bool IsHighlighted(KtWinText* pkText) {
    const NiColorRGBA kColour = Colour(pkText);
    return kColour.r == 55.0f / 255.0f && kColour.g == 1.0f && kColour.b == 0.0f;
}

bool IsWhite(KtWinText* pkText) {
    const NiColorRGBA kColour = Colour(pkText);
    return kColour.r == 1.0f && kColour.g == 1.0f && kColour.b == 1.0f;
}

class CharSelectWinTest : public inputdlgtest::InputDlgTest {
protected:
    void SetUp() override {
        inputdlgtest::InputDlgTest::SetUp();
        ASSERT_TRUE(TextData2Holder::Load(JoinPath(GetDataDir(), "TextData2.brn")));
        // The labels' font slot shows the box font too.
        GetFontState().aspFonts[3] = GetFontState().aspFonts[0];
        ResetWordFilters();
        PlayerData::Get().Reset();
        m_kPreviousScreen = KtGetScreenSize();
        KtSetScreenSize(1024, 768);
    }

    void TearDown() override {
        // The windows first: they point at their owner.
        Manager().Shutdown();
        KtFrameWorkManager::GetInstance().Shutdown();
        m_spLooseOwner.reset();
        KtSetScreenSize(m_kPreviousScreen.m_uiWidth, m_kPreviousScreen.m_uiHeight);
        PlayerData::Get().Reset();
        ResetWordFilters();
        MapInfoHolder::ReleaseInstance();
        ClassNameHolder::ReleaseInstance();
        TextData2Holder::ReleaseInstance();
        GetFontState().aspFonts[3] = nullptr;
        inputdlgtest::InputDlgTest::TearDown();
    }

    // RegisteredOwner
    //   A character-select framework the framework manager holds (and deletes at the end).
    CharSelectFrameWork* RegisteredOwner() {
        auto* pkOwner = new CharSelectFrameWork;
        KtFrameWorkManager::GetInstance().RegisterFrameWork(pkOwner);
        return pkOwner;
    }

    // LooseOwner
    //   A character-select framework that is not registered.
    CharSelectFrameWork* LooseOwner() {
        m_spLooseOwner = std::make_unique<CharSelectFrameWork>();
        return m_spLooseOwner.get();
    }

    // ModalText
    //   The text of the modal box shown, its lines joined, or "" without one.
    static std::string ModalText() {
        auto* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
        std::string kText;
        for (std::uint32_t ui = 0; pkBox != nullptr && ui < KtMsgBoxWin::kLineCount; ui++) {
            if (KtWinText* pkLine = pkBox->GetLine(ui)) {
                kText += TextOf(pkLine->GetText());
            }
        }
        return kText;
    }

    // CloseModal
    //   Hides every modal box shown.
    static void CloseModal() {
        while (KtWin* pkModal = Manager().GetModalWindow()) {
            Manager().HideWindow(pkModal);
        }
    }

    // Requests
    //   How many requests the framework manager has queued.
    static std::uint32_t Requests() {
        return KtFrameWorkManager::GetInstance().GetRequestRing().GetCount();
    }

    // LoadMapAndClassTables
    //   Map rows "Town01" (id 1, "Green Town"), "GuildT04" (2, "Guild Hall") and "EldPri" (3,
    //   "Prison") with their display names at 14, and class rows 0 to 2 with the names at 21.
    void LoadMapAndClassTables() {
        TableWriter kMaps(MapInfoHolder::kVersion);
        const struct {
            std::uint16_t usId;
            const char* pcName;
            const char* pcShown;
        } akMaps[] = {
            {1, "Town01", "Green Town"}, {2, "GuildT04", "Guild Hall"}, {3, "EldPri", "Prison"}};
        for (const auto& kMap : akMaps) {
            TableRecord kRow;
            kRow.U16(kMap.usId).Text(kMap.pcName, 12).Text(kMap.pcShown, 40).Zeros(40);
            ASSERT_TRUE(kMaps.AddRecord(kRow));
        }
        const std::string kMapPath = m_kData->Folder().Path() + "/maps.brn";
        ASSERT_TRUE(kMaps.Write(kMapPath));
        ASSERT_TRUE(MapInfoHolder::Load(kMapPath.c_str()));

        TableWriter kClasses(ClassNameHolder::kVersion);
        const char* apcClasses[] = {"Nobody", "Fighter", "Archer"};
        for (std::uint8_t uc = 0; uc < 3; uc++) {
            TableRecord kRow;
            kRow.U8(uc).Zeros(20).Text(apcClasses[uc], 20);
            ASSERT_TRUE(kClasses.AddRecord(kRow));
        }
        const std::string kClassPath = m_kData->Folder().Path() + "/classes.brn";
        ASSERT_TRUE(kClasses.Write(kClassPath));
        ASSERT_TRUE(ClassNameHolder::Load(kClassPath.c_str()));
    }

    // OpenDialog
    //   The dialog shown in a mode with a text typed, as the framework opens it.
    static void OpenDialog(CharNameInputWin* pkWin, std::uint32_t uiMode, const char* pcTyped) {
        ASSERT_TRUE(Manager().ShowWindow(pkWin));
        pkWin->SetMode(uiMode, true);
        pkWin->PutName(pcTyped);
    }

    KtScreenSize m_kPreviousScreen{};
    std::unique_ptr<CharSelectFrameWork> m_spLooseOwner;
};

TEST_F(CharSelectWinTest, TheMenuPanelSitsAtTheBottomOfEachScreenWidth) {
    const struct {
        std::uint32_t uiWidth;
        std::uint32_t uiHeight;
        std::int32_t iLeft;
    } akScreens[] = {{800, 600, -274}, {1024, 768, -64}, {1280, 1024, 0}, {1600, 1200, 0}};
    for (const auto& kScreen : akScreens) {
        SCOPED_TRACE(kScreen.uiWidth);
        KtSetScreenSize(kScreen.uiWidth, kScreen.uiHeight);
        CharSelectMenuWin* pkMenu = CharSelectMenuWin::CreateMenuWin(LooseOwner());
        ASSERT_NE(pkMenu, nullptr);
        EXPECT_EQ(pkMenu->GetX(), kScreen.iLeft);
        EXPECT_EQ(pkMenu->GetY(), static_cast<std::int32_t>(kScreen.uiHeight) - 128);
        EXPECT_EQ(pkMenu->GetWidth(), 1280u);
        EXPECT_FALSE(pkMenu->IsDraggable());
        Manager().DestroyWindow(pkMenu);
    }
}

TEST_F(CharSelectWinTest, TheMenuPanelHasItsButtonsLabelsAndInfoText) {
    CharSelectFrameWork* pkOwner = LooseOwner();
    CharSelectMenuWin* pkMenu = CharSelectMenuWin::CreateMenuWin(pkOwner);
    ASSERT_NE(pkMenu, nullptr);
    EXPECT_STREQ(pkMenu->GetName(), "CharSelectMenuWin");
    EXPECT_EQ(pkMenu->GetOwner(), pkOwner);
    EXPECT_EQ(pkMenu->GetEventTarget(), pkOwner);
    ASSERT_NE(pkMenu->GetDeleteButton(), nullptr);
    ASSERT_NE(pkMenu->GetStartButton(), nullptr);
    ASSERT_NE(pkMenu->GetBackButton(), nullptr);
    EXPECT_EQ(pkMenu->GetDeleteButton()->GetCommandId(), 1u);
    EXPECT_EQ(pkMenu->GetStartButton()->GetCommandId(), 2u);
    EXPECT_EQ(pkMenu->GetBackButton()->GetCommandId(), 3u);
    // The buttons lie where their nodes lie in the panel.
    EXPECT_EQ(pkMenu->GetStartButton()->GetX(), 860);
    EXPECT_EQ(pkMenu->GetBackButton()->GetY(), 72);

    ASSERT_NE(pkMenu->GetCreateLabel(), nullptr);
    ASSERT_NE(pkMenu->GetStartLabel(), nullptr);
    EXPECT_STREQ(pkMenu->GetCreateLabel()->GetText(), "Create");
    EXPECT_STREQ(pkMenu->GetStartLabel()->GetText(), "Start");
    EXPECT_TRUE(IsHighlighted(pkMenu->GetCreateLabel()));
    EXPECT_TRUE(IsHighlighted(pkMenu->GetStartLabel()));
    EXPECT_FALSE(pkMenu->GetStartLabel()->IsEnable());
    auto* pkCreate = NiDynamicCast<KtWinBut>(pkMenu->GetCreateLabel()->GetParent());
    ASSERT_NE(pkCreate, nullptr);
    EXPECT_EQ(pkCreate->GetCommandId(), 0u);
    EXPECT_FALSE(pkCreate->IsClickSound());
    EXPECT_TRUE(pkMenu->GetStartButton()->IsClickSound());
    // Every button carries its label.
    const struct {
        KtWin* pkButton;
        const char* pcLabel;
    } akLabels[] = {{pkMenu->GetDeleteButton(), "Delete"},
                    {pkMenu->GetStartButton(), "Start"},
                    {pkMenu->GetBackButton(), "Back"},
                    {pkCreate, "Create"}};
    for (const auto& kLabel : akLabels) {
        std::int32_t iIndex = 0;
        auto* pkText = NiDynamicCast<KtWinText>(kLabel.pkButton->FirstChildWin(iIndex));
        ASSERT_NE(pkText, nullptr) << kLabel.pcLabel;
        EXPECT_EQ(TextOf(pkText->GetText()), kLabel.pcLabel);
        EXPECT_EQ(pkText->GetY(), 2);
    }

    ASSERT_NE(pkMenu->GetInfoText(), nullptr);
    EXPECT_STREQ(pkMenu->GetInfoText()->GetText(), "Choose a character.");
    EXPECT_FALSE(pkMenu->GetInfoText()->IsEnable());
    EXPECT_TRUE(pkMenu->GetInfoText()->GetTextNode()->GetWrap());
    pkMenu->ShowNoCharacter();
    EXPECT_STREQ(pkMenu->GetInfoText()->GetText(), "No character is selected.");
}

TEST_F(CharSelectWinTest, HighlightingAndEnablingKeepBackUsable) {
    CharSelectMenuWin* pkMenu = CharSelectMenuWin::CreateMenuWin(LooseOwner());
    ASSERT_NE(pkMenu, nullptr);
    pkMenu->HighlightStart(true);
    EXPECT_TRUE(IsHighlighted(pkMenu->GetStartLabel()));
    EXPECT_TRUE(IsWhite(pkMenu->GetCreateLabel()));
    pkMenu->HighlightStart(false);
    EXPECT_TRUE(IsWhite(pkMenu->GetStartLabel()));
    EXPECT_TRUE(IsHighlighted(pkMenu->GetCreateLabel()));

    pkMenu->EnableStartDelete(false);
    EXPECT_FALSE(pkMenu->GetStartButton()->IsEnable());
    EXPECT_FALSE(pkMenu->GetDeleteButton()->IsEnable());
    EXPECT_TRUE(pkMenu->GetBackButton()->IsEnable());
    pkMenu->EnableStartDelete(true);
    EXPECT_TRUE(pkMenu->GetStartButton()->IsEnable());

    pkMenu->EnableAllKeepBack(false);
    EXPECT_FALSE(pkMenu->IsEnable());
    EXPECT_FALSE(pkMenu->GetStartButton()->IsEnable());
    EXPECT_FALSE(pkMenu->GetDeleteButton()->IsEnable());
    EXPECT_TRUE(pkMenu->GetBackButton()->IsEnable());
    pkMenu->EnableAllKeepBack(true);
    EXPECT_TRUE(pkMenu->IsEnable());
    EXPECT_TRUE(pkMenu->GetDeleteButton()->IsEnable());
}

TEST_F(CharSelectWinTest, TheInfoTextDescribesTheCharacterAndItsMap) {
    LoadMapAndClassTables();
    CharSelectMenuWin* pkMenu = CharSelectMenuWin::CreateMenuWin(LooseOwner());
    ASSERT_NE(pkMenu, nullptr);
    const struct {
        Entry kEntry;
        const char* pcExpected;
    } akCases[] = {
        {MakeEntry("Alpha", 12, 0, "Town01", 1), "Alpha\nLevel 12 Fighter\nGreen Town"},
        // Every map beginning "GuildT04" reads as that map.
        {MakeEntry("Bravo", 300, 1, "GuildT04x9", 2), "Bravo\nLevel 300 Archer\nGuild Hall"},
        {MakeEntry("Carol", 7, 2, "GuildT04", 2), "Carol\nLevel 7 Archer\nGuild Hall"},
        {MakeEntry("Delta", 40, 3, "EldPri", 1), "Delta\nHeld in Prison"},
        // A class without a row has an empty name; a full 16-byte name is ended.
        {MakeEntry("SixteenLetterNam", 5, 4, "Town01", 9),
         "SixteenLetterNam\nLevel 5 \nGreen Town"},
    };
    for (const auto& kCase : akCases) {
        pkMenu->ShowCharInfo(CharListEntry::FromBytes(kCase.kEntry.data()));
        EXPECT_STREQ(pkMenu->GetInfoText()->GetText(), kCase.pcExpected);
    }
    // A map without a row leaves the text as it is; "GuildT0" is not the prefix.
    pkMenu->ShowCharInfo(CharListEntry::FromBytes(MakeEntry("Echo", 1, 0, "Nowhere").data()));
    EXPECT_STREQ(pkMenu->GetInfoText()->GetText(), "SixteenLetterNam\nLevel 5 \nGreen Town");
    pkMenu->ShowCharInfo(CharListEntry::FromBytes(MakeEntry("Echo", 1, 0, "GuildT0").data()));
    EXPECT_STREQ(pkMenu->GetInfoText()->GetText(), "SixteenLetterNam\nLevel 5 \nGreen Town");
}

TEST_F(CharSelectWinTest, TheMenuHandsItsCommandsAndEscapeToItsOwner) {
    CharSelectFrameWork* pkOwner = RegisteredOwner();
    CharSelectMenuWin* pkMenu = CharSelectMenuWin::CreateMenuWin(pkOwner);
    ASSERT_NE(pkMenu, nullptr);

    // Create with five characters: the box that all slots are used.
    SetList({MakeEntry("A1", 1, 0, "Town01"), MakeEntry("A2", 1, 1, "Town01"),
             MakeEntry("A3", 1, 2, "Town01"), MakeEntry("A4", 1, 3, "Town01"),
             MakeEntry("A5", 1, 4, "Town01")});
    pkMenu->OnCommand(CharSelectMenuWin::kCreateCommand, 0);
    EXPECT_EQ(ModalText(), "All five character slots are used.");
    CloseModal();

    // Delete without a selected character: a box too.
    pkMenu->OnCommand(CharSelectMenuWin::kDeleteCommand, 0);
    EXPECT_EQ(ModalText(), "Select a character first.");
    CloseModal();

    // Start on a character that must be renamed first: that box, so Start reached OnStart.
    Entry kFlagged = MakeEntry("A6", 1, 2, "Town01");
    kFlagged[CharListEntry::kRenameRequiredOffset] = 1;
    SetList({kFlagged});
    PlayerData::Get().SetSelectedSlot(2);
    pkMenu->OnCommand(CharSelectMenuWin::kStartCommand, 0);
    EXPECT_EQ(ModalText(), "Give this character a new name first.");
    CloseModal();

    // Other ids do nothing.
    const std::uint32_t uiBefore = Requests();
    pkMenu->OnCommand(4, 0);
    pkMenu->OnCommand(100, 0);
    EXPECT_EQ(Manager().GetModalWindow(), nullptr);
    EXPECT_EQ(Requests(), uiBefore);

    // Back switches away; so does Escape, once per press.
    pkMenu->OnCommand(CharSelectMenuWin::kBackCommand, 0);
    ASSERT_EQ(Requests(), uiBefore + 1);
    EXPECT_EQ(KtFrameWorkManager::GetInstance().GetRequestRing().At(uiBefore)->m_uiKind,
              static_cast<std::uint32_t>(KtFrameWorkManager::REQUEST_SWITCH));
    pkMenu->Update(0.0f);
    EXPECT_EQ(Requests(), uiBefore + 1);
    dinput8::SetKey(NiInputKeyboard::KEY_ESCAPE, true);
    ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    pkMenu->Update(0.0f);
    EXPECT_EQ(Requests(), uiBefore + 2);
    ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    pkMenu->Update(0.0f);
    EXPECT_EQ(Requests(), uiBefore + 2);
}

TEST_F(CharSelectWinTest, EscapeOnAModalBoxLeavesTheMenuAlone) {
    CharSelectFrameWork* pkOwner = RegisteredOwner();
    CharSelectMenuWin* pkMenu = CharSelectMenuWin::CreateMenuWin(pkOwner);
    ASSERT_NE(pkMenu, nullptr);
    const std::uint32_t uiBefore = Requests();
    auto PressEscape = [&] {
        dinput8::SetKey(NiInputKeyboard::KEY_ESCAPE, false);
        ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
        dinput8::SetKey(NiInputKeyboard::KEY_ESCAPE, true);
        ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    };
    // A box shown: Escape is the box's.
    ASSERT_NE(KtMsgBoxWin::ShowModal(1, "A refusal."), nullptr);
    pkMenu->Update(0.0f);
    PressEscape();
    pkMenu->Update(0.0f);
    EXPECT_EQ(Requests(), uiBefore);
    // A box that the press answered and that is gone by the menu's update: still the box's.
    PressEscape();
    CloseModal();
    pkMenu->Update(0.0f);
    EXPECT_EQ(Requests(), uiBefore);
    // Without a box the next press goes back.
    PressEscape();
    pkMenu->Update(0.0f);
    EXPECT_EQ(Requests(), uiBefore + 1);
}

TEST_F(CharSelectWinTest, TheNameDialogIsBuiltHiddenAndSwitchesItsModes) {
    CharSelectFrameWork* pkOwner = LooseOwner();
    CharNameInputWin* pkWin = CharNameInputWin::CreateNameInputWin(pkOwner);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_STREQ(pkWin->GetName(), "CalculatorWin");
    EXPECT_EQ(pkWin->GetEventTarget(), pkOwner);
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_EQ(pkWin->GetMode(), 0u);
    // Placed at 0.55 and 0.6 of the screen.
    KtWin* pkPlaced = Win(0, 0, pkWin->GetWidth(), pkWin->GetHeight());
    pkPlaced->PlaceByRatio(1024, 768, 0.55f, 0.6f);
    EXPECT_EQ(pkWin->GetX(), pkPlaced->GetX());
    EXPECT_EQ(pkWin->GetY(), pkPlaced->GetY());

    ASSERT_NE(pkWin->GetInput(), nullptr);
    EXPECT_EQ(pkWin->GetInput()->GetX(), kMessageWinLotInputRect.x + 2);
    EXPECT_EQ(pkWin->GetInput()->GetY(), kMessageWinLotInputRect.y + 4);
    ASSERT_NE(pkWin->GetRenameOkButton(), nullptr);
    ASSERT_NE(pkWin->GetDeleteOkButton(), nullptr);
    EXPECT_EQ(pkWin->GetRenameOkButton()->GetCommandId(), 0u);
    EXPECT_EQ(pkWin->GetDeleteOkButton()->GetCommandId(), 2u);
    ASSERT_NE(pkWin->GetLine(0), nullptr);
    ASSERT_NE(pkWin->GetLine(1), nullptr);
    EXPECT_EQ(pkWin->GetLine(2), nullptr);
    EXPECT_EQ(pkWin->GetLine(1)->GetY(), 8 + 17);

    // Showing empties the prompt; the mode writes it.
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    EXPECT_EQ(TextOf(pkWin->GetLine(0)->GetText()), "");
    pkWin->SetMode(CharNameInputWin::kModeDelete, true);
    EXPECT_EQ(pkWin->GetMode(), 1u);
    EXPECT_STREQ(pkWin->GetLine(0)->GetText(), "Type the character's name to delete it.");
    EXPECT_TRUE(pkWin->GetDeleteOkButton()->IsShow());
    EXPECT_TRUE(pkWin->GetDeleteOkButton()->IsEnable());
    EXPECT_FALSE(pkWin->GetRenameOkButton()->IsShow());
    for (std::uint32_t uiMode :
         {CharNameInputWin::kModeRename, CharNameInputWin::kModeForcedRename}) {
        pkWin->SetMode(uiMode, true);
        EXPECT_EQ(pkWin->GetMode(), uiMode);
        EXPECT_STREQ(pkWin->GetLine(0)->GetText(), "Type the new name.");
        EXPECT_TRUE(pkWin->GetRenameOkButton()->IsShow());
        EXPECT_TRUE(pkWin->GetRenameOkButton()->IsEnable());
        EXPECT_FALSE(pkWin->GetDeleteOkButton()->IsShow());
        EXPECT_FALSE(pkWin->GetDeleteOkButton()->IsEnable());
    }
    pkWin->SetMode(4, true);
    EXPECT_EQ(pkWin->GetMode(), 0u);
    EXPECT_FALSE(pkWin->GetRenameOkButton()->IsShow());
    EXPECT_FALSE(pkWin->GetDeleteOkButton()->IsShow());

    pkWin->PutName("Alpha");
    EXPECT_STREQ(pkWin->GetInput()->GetText(), "Alpha");
    EXPECT_EQ(GetFocusedInputBox(), pkWin->GetInput());
    // Hiding gives the focus up.
    ASSERT_TRUE(Manager().HideWindow(pkWin));
    EXPECT_NE(GetFocusedInputBox(), pkWin->GetInput());
}

TEST_F(CharSelectWinTest, DeletionNeedsTheSelectedCharactersExactName) {
    CharSelectFrameWork* pkOwner = RegisteredOwner();
    CharNameInputWin* pkWin = CharNameInputWin::CreateNameInputWin(pkOwner);
    ASSERT_NE(pkWin, nullptr);
    SetList({MakeEntry("Alpha", 1, 0, "Town01"), MakeEntry("Bravo", 1, 3, "Town01")});
    PlayerData::Get().SetSelectedSlot(3);

    for (const char* pcTyped : {"Alpha", "bravo", "Brav", "Bravo1", ""}) {
        SCOPED_TRACE(pcTyped);
        OpenDialog(pkWin, CharNameInputWin::kModeDelete, pcTyped);
        pkWin->OnCommand(CharNameInputWin::kDeleteOkCommand, 0);
        EXPECT_EQ(ModalText(), "That is not the selected character's name.");
        EXPECT_EQ(TextOf(pkWin->GetInput()->GetText()), "");
        EXPECT_EQ(pkOwner->GetPendingDeleteSlot(), -1);
        CloseModal();
    }

    OpenDialog(pkWin, CharNameInputWin::kModeDelete, "Bravo");
    pkWin->OnCommand(CharNameInputWin::kDeleteOkCommand, 0);
    EXPECT_EQ(Manager().GetModalWindow(), nullptr);
    EXPECT_EQ(pkOwner->GetPendingDeleteSlot(), 3);
    // The dialog waits for the reply.
    EXPECT_TRUE(pkWin->IsShow());
}

TEST_F(CharSelectWinTest, TheNameScanEndsAtTheFirstEntryWithoutAName) {
    CharSelectFrameWork* pkOwner = RegisteredOwner();
    CharNameInputWin* pkWin = CharNameInputWin::CreateNameInputWin(pkOwner);
    ASSERT_NE(pkWin, nullptr);
    SetList({MakeEntry("Alpha", 1, 0, "Town01"), MakeEntry("", 1, 1, "Town01"),
             MakeEntry("Bravo", 1, 3, "Town01")});
    PlayerData::Get().SetSelectedSlot(3);
    OpenDialog(pkWin, CharNameInputWin::kModeDelete, "Bravo");
    pkWin->OnCommand(CharNameInputWin::kDeleteOkCommand, 0);
    EXPECT_EQ(ModalText(), "That is not the selected character's name.");
    EXPECT_EQ(pkOwner->GetPendingDeleteSlot(), -1);
}

TEST_F(CharSelectWinTest, EachRenameIsAnsweredByItsRule) {
    CharSelectFrameWork* pkOwner = RegisteredOwner();
    CharNameInputWin* pkWin = CharNameInputWin::CreateNameInputWin(pkOwner);
    ASSERT_NE(pkWin, nullptr);
    SetList({MakeEntry("Alpha", 1, 0, "Town01"), MakeEntry("Bra-vo", 1, 2, "Town01")});
    PlayerData::Get().SetSelectedSlot(2);

    const struct {
        const char* pcTyped;
        const char* pcBox; // null: no box
        bool bStaysOpen;
    } akCases[] = {
        {"", nullptr, true},
        {"Bob", "A name needs at least 4 characters.", true},
        {"Bra-vo", "This name cannot be used.", true},
        {"Bra vo", "This name cannot be used.", true},
        {"admin", "This name cannot be used.", true},
        {"\xB0\xA1\xB0\xA2", "This name cannot be used.", true},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcTyped);
        OpenDialog(pkWin, CharNameInputWin::kModeRename, kCase.pcTyped);
        pkWin->OnCommand(CharNameInputWin::kRenameOkCommand, 0);
        EXPECT_EQ(ModalText(), kCase.pcBox != nullptr ? kCase.pcBox : "");
        EXPECT_EQ(pkWin->IsShow(), kCase.bStaysOpen);
        EXPECT_EQ(pkWin->GetMode(), CharNameInputWin::kModeRename);
        CloseModal();
    }
}

TEST_F(CharSelectWinTest, TheCurrentNameAgainClosesWithoutARequest) {
    CharSelectFrameWork* pkOwner = RegisteredOwner();
    CharNameInputWin* pkWin = CharNameInputWin::CreateNameInputWin(pkOwner);
    ASSERT_NE(pkWin, nullptr);
    SetList({MakeEntry("Charlie_1", 1, 1, "Town01")});
    PlayerData::Get().SetSelectedSlot(1);
    OpenDialog(pkWin, CharNameInputWin::kModeForcedRename, "Charlie_1");
    pkWin->OnCommand(CharNameInputWin::kRenameOkCommand, 0);
    EXPECT_EQ(ModalText(), "The character already has this name.");
    EXPECT_FALSE(pkWin->IsShow());
}

TEST_F(CharSelectWinTest, AnAcceptedRenameClosesTheDialog) {
    CharSelectFrameWork* pkOwner = RegisteredOwner();
    CharNameInputWin* pkWin = CharNameInputWin::CreateNameInputWin(pkOwner);
    ASSERT_NE(pkWin, nullptr);
    SetList({MakeEntry("Bra-vo", 1, 2, "Town01")});

    // Without a selected character nothing more happens.
    OpenDialog(pkWin, CharNameInputWin::kModeRename, "Bravo");
    pkWin->OnCommand(CharNameInputWin::kRenameOkCommand, 0);
    EXPECT_TRUE(pkWin->IsShow());
    EXPECT_EQ(pkWin->GetMode(), CharNameInputWin::kModeRename);

    PlayerData::Get().SetSelectedSlot(2);
    for (std::uint32_t uiMode :
         {CharNameInputWin::kModeRename, CharNameInputWin::kModeForcedRename}) {
        OpenDialog(pkWin, uiMode, "Bravo_2");
        pkWin->OnCommand(CharNameInputWin::kRenameOkCommand, 0);
        EXPECT_EQ(Manager().GetModalWindow(), nullptr);
        EXPECT_FALSE(pkWin->IsShow());
        EXPECT_EQ(pkWin->GetMode(), 0u);
        EXPECT_FALSE(pkWin->GetRenameOkButton()->IsShow());
        EXPECT_FALSE(pkWin->GetRenameOkButton()->IsEnable());
    }
}

TEST_F(CharSelectWinTest, CancellingADeletionClearsThePendingSlotAndFreesTheMenu) {
    CharSelectFrameWork* pkOwner = RegisteredOwner();
    CharSelectMenuWin* pkMenu = CharSelectMenuWin::CreateMenuWin(pkOwner);
    CharNameInputWin* pkWin = CharNameInputWin::CreateNameInputWin(pkOwner);
    ASSERT_NE(pkMenu, nullptr);
    ASSERT_NE(pkWin, nullptr);
    // The framework keeps its windows only while entered: the dialog reaches the menu through
    // it, so without it the menu stays as it is.
    ASSERT_EQ(pkOwner->GetMenuWin(), nullptr);

    pkOwner->SetPendingDeleteSlot(3);
    OpenDialog(pkWin, CharNameInputWin::kModeDelete, "");
    pkWin->OnCommand(CharNameInputWin::kCancelCommand, 0);
    EXPECT_EQ(pkOwner->GetPendingDeleteSlot(), -1);
    EXPECT_EQ(pkWin->GetMode(), 0u);
    EXPECT_FALSE(pkWin->GetDeleteOkButton()->IsShow());
    EXPECT_FALSE(pkWin->GetDeleteOkButton()->IsEnable());
    // The hide comes with the posted message.
    EXPECT_TRUE(pkWin->IsShow());
    Deliver();
    EXPECT_FALSE(pkWin->IsShow());

    // Cancelling a rename leaves the pending slot alone.
    pkOwner->SetPendingDeleteSlot(2);
    OpenDialog(pkWin, CharNameInputWin::kModeRename, "Alpha");
    pkWin->OnCommand(CharNameInputWin::kCancelCommand, 0);
    EXPECT_EQ(pkOwner->GetPendingDeleteSlot(), 2);
    EXPECT_EQ(pkWin->GetMode(), 0u);
    EXPECT_FALSE(pkWin->GetRenameOkButton()->IsShow());
    Deliver();
    EXPECT_FALSE(pkWin->IsShow());
}

TEST_F(CharSelectWinTest, CancellingForAnOwnerNotRegisteredHidesAtOnce) {
    CharSelectFrameWork* pkOwner = LooseOwner();
    CharNameInputWin* pkWin = CharNameInputWin::CreateNameInputWin(pkOwner);
    ASSERT_NE(pkWin, nullptr);
    pkOwner->SetPendingDeleteSlot(3);
    OpenDialog(pkWin, CharNameInputWin::kModeDelete, "");
    pkWin->OnCommand(CharNameInputWin::kCancelCommand, 0);
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_EQ(pkWin->GetMode(), 0u);
    EXPECT_FALSE(pkWin->GetDeleteOkButton()->IsShow());
    EXPECT_EQ(pkOwner->GetPendingDeleteSlot(), 3);
}

TEST_F(CharSelectWinTest, CancellingAfterTheOwnerIsGoneNeverTouchesIt) {
    CharNameInputWin* pkWin = CharNameInputWin::CreateNameInputWin(RegisteredOwner());
    ASSERT_NE(pkWin, nullptr);
    OpenDialog(pkWin, CharNameInputWin::kModeDelete, "");
    // The framework manager deletes the owner; the dialog still points at it.
    KtFrameWorkManager::GetInstance().Shutdown();
    pkWin->OnCommand(CharNameInputWin::kCancelCommand, 0);
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_EQ(pkWin->GetMode(), 0u);
    EXPECT_FALSE(pkWin->GetDeleteOkButton()->IsShow());
}

TEST_F(CharSelectWinTest, ALayoutWithoutTheNameFieldLeavesTheDialogWithoutInput) {
    std::vector<UiLayoutNode> kNodes;
    for (const UiLayoutNode& kNode : kMessageWinNodes) {
        if (std::strcmp(kNode.name, "LotInput") != 0) {
            kNodes.push_back(kNode);
        }
    }
    std::string kError;
    ASSERT_TRUE(WriteUiLayout(m_kData->Folder().Path(), kMessageWinLayoutFile, "MessageWin",
                              kNodes.data(), kNodes.size(), kError))
        << kError;
    CharSelectFrameWork* pkOwner = RegisteredOwner();
    CharNameInputWin* pkWin = CharNameInputWin::CreateNameInputWin(pkOwner);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetInput(), nullptr);
    SetList({MakeEntry("Alpha", 1, 0, "Town01")});
    PlayerData::Get().SetSelectedSlot(0);
    OpenDialog(pkWin, CharNameInputWin::kModeDelete, "Alpha");
    pkWin->OnCommand(CharNameInputWin::kDeleteOkCommand, 0);
    pkWin->SetMode(CharNameInputWin::kModeRename, true);
    pkWin->OnCommand(CharNameInputWin::kRenameOkCommand, 0);
    EXPECT_EQ(pkOwner->GetPendingDeleteSlot(), -1);
    EXPECT_EQ(Manager().GetModalWindow(), nullptr);
}

TEST_F(CharSelectWinTest, WithoutTheirLayoutsNeitherWindowIsMade) {
    // A client folder without interface data.
    InitClientDirectories(ExecutablePath((m_kData->Folder().Path() + "/none/zorvik").c_str()));
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    EXPECT_EQ(CharSelectMenuWin::CreateMenuWin(LooseOwner()), nullptr);
    EXPECT_EQ(CharNameInputWin::CreateNameInputWin(LooseOwner()), nullptr);
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
    InitClientDirectories(ExecutablePath((m_kData->Folder().Path() + "/zorvik").c_str()));
}

} // namespace
