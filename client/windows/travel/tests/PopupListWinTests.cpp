// The popup list: entries in a column sized to them, the limit of 20 entries, event 14 with the
// chosen entry's command id, clearing; text labels sized to their text in font slot 0.

#include "client/windows/travel/PopupListWin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/services/Fonts.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/TestWindows.h"
#include "client/ui/tests/TextTestSupport.h"
#include "client/windows/travel/SkillWinHooks.h"

namespace {

// An event node that records what reaches it.
class RecordingListener : public KtEventNode {
public:
    // The command id is stored by value at delivery, so a test can read it later without relying
    // on how long the event data stays valid.
    struct Heard {
        std::uint32_t m_uiCode;
        std::uint32_t m_uiCommand;
        KtEventNode* m_pkSender;
    };

    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override {
        // The data is read as a 32-bit command id, which fits event 14. An event without data is
        // recorded with command 0 and so looks the same as one carrying command id 0.
        m_kHeard.push_back({uiCode, pvData ? *static_cast<std::uint32_t*>(pvData) : 0u, pkSender});
    }

    std::vector<Heard> m_kHeard;
};

// Windows made by the tests are destroyed from two lists: m_kTopWindows of the base class for
// popups and their entries, m_kLoose for windows without a parent. The font has to outlive both
// groups.
class PopupListWinTest : public testwindows::WinTest {
protected:
    void SetUp() override {
        testwindows::WinTest::SetUp();
        ASSERT_TRUE(m_kFontScope.IsAdded());
        m_spFont = MakeBoxKtFont(m_kFontScope);
        ASSERT_NE(m_spFont, nullptr);
        // Labels measure their text with the font in slot 0, so the slot is filled before a test
        // creates its first label.
        GetFontState().aspFonts[0] = static_cast<KtSlotFont*>(m_spFont);
    }

    void TearDown() override {
        // Loose windows have no parent to destroy them. They go before the base class cleans up,
        // while the font is still in its slot.
        for (KtWin* pkWin : m_kLoose) {
            KtWindowManager::GetInstance().DestroyWindow(pkWin);
        }
        testwindows::WinTest::TearDown();
        // The slot is emptied after the windows are gone, then the fixture drops its own reference
        // to the font.
        GetFontState().aspFonts[0] = nullptr;
        m_spFont = nullptr;
    }

    // Popup
    //   A popup list that TearDown destroys with its entries.
    PopupListWin* Popup(std::uint32_t uiBorderWidth = 4, std::uint32_t uiBorderHeight = 3) {
        // With the default borders an empty popup is 8 by 6 pixels. A failed creation is passed on
        // as null and not queued for destruction, so callers check the result.
        PopupListWin* pkPopup = CreatePopupListWin(nullptr, uiBorderWidth, uiBorderHeight, nullptr);
        if (pkPopup != nullptr) {
            m_kTopWindows.push_back(pkPopup);
        }
        return pkPopup;
    }

    // Label
    //   A text label with the command id; TearDown destroys it when no list took it.
    KtWinBut* Label(const char* pcText, std::uint32_t uiCommandId = 0) {
        KtWinBut* pkLabel = CreateTextLabel(pcText);
        if (pkLabel != nullptr) {
            pkLabel->SetCommandId(uiCommandId);
        }
        return pkLabel;
    }

    // Compares addresses without reading through pkWin, so it may be asked about a window that has
    // already been destroyed.
    static bool IsRegistered(const KtWin* pkWin) {
        for (const NiRefPtr<KtWin>& spWin : KtWindowManager::GetInstance().GetRegisteredWindows()) {
            if (spWin == pkWin) {
                return true;
            }
        }
        return false;
    }

    BoxFontScope m_kFontScope{DefaultBoxFont()};
    NiRefPtr<KtFont> m_spFont;
    // Parentless windows that TearDown destroys. Tests add them here themselves and must take them
    // out again once a list has accepted them, or they would be destroyed twice.
    std::vector<KtWin*> m_kLoose;
};

struct LabelCase {
    const char* m_pcText;
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
};

} // namespace

// Widths add up per character: "Cancel" is 6 x 8 = 48 and "A b" is 8 + 4 + 8 = 20. Empty and null
// text give no height either, not one blank line.
TEST_F(PopupListWinTest, TextLabelsTakeTheSizeOfTheirTextInFontSlotZero) {
    // The box font: ASCII letters 8 pixels wide, blanks 4, lines 16 high.
    const LabelCase akCases[] = {
        {"Cancel", 48, 16},
        {"A b", 20, 16},
        {"", 0, 0},
        {nullptr, 0, 0},
    };
    for (const LabelCase& kCase : akCases) {
        KtWinBut* pkLabel = Label(kCase.m_pcText);
        ASSERT_NE(pkLabel, nullptr);
        // Handed over before the checks below, because a failing ASSERT leaves the test at once
        // and the label must still be destroyed.
        m_kLoose.push_back(pkLabel);
        EXPECT_EQ(pkLabel->GetWidth(), kCase.m_uiWidth)
            << (kCase.m_pcText ? kCase.m_pcText : "null");
        EXPECT_EQ(pkLabel->GetHeight(), kCase.m_uiHeight);
        std::int32_t iIndex = 0;
        KtWinText* pkText = NiDynamicCast<KtWinText>(pkLabel->FirstChildWin(iIndex));
        ASSERT_NE(pkText, nullptr) << "the text is shown by a label inside the button";
        // The font is compared by identity: the label has to use the very object in slot 0, not
        // one of equal size.
        EXPECT_EQ(pkText->GetFont(), m_spFont);
        EXPECT_FALSE(pkText->IsEnable()) << "clicks go to the button";
        // For empty and null input the stored text is left unchecked; only the size is fixed for
        // them.
        if (kCase.m_pcText != nullptr && kCase.m_pcText[0] != '\0') {
            EXPECT_STREQ(pkText->GetText(), kCase.m_pcText);
        }
    }
}

// Fills the list to its limit with command ids 100 to 119, then checks the refusals. AddItem
// returns false for null, for an entry already listed and for a twenty-first one; a refused entry
// keeps no parent and stays with the caller.
TEST_F(PopupListWinTest, AListHoldsAtMostTwentyEntries) {
    PopupListWin* pkPopup = Popup();
    ASSERT_NE(pkPopup, nullptr);
    EXPECT_FALSE(pkPopup->AddItem(nullptr));
    std::vector<KtWinBut*> kEntries;
    for (std::uint32_t i = 0; i < PopupListWin::kMaxItems; i++) {
        KtWinBut* pkEntry = Label("Entry", 100 + i);
        ASSERT_NE(pkEntry, nullptr);
        EXPECT_TRUE(pkPopup->AddItem(pkEntry)) << i;
        EXPECT_EQ(pkEntry->GetParent(), pkPopup);
        kEntries.push_back(pkEntry);
    }
    EXPECT_FALSE(pkPopup->AddItem(kEntries[0])) << "an entry is listed once";
    KtWinBut* pkExtra = Label("Extra");
    ASSERT_NE(pkExtra, nullptr);
    // The popup is about to refuse this label, so the fixture has to destroy it.
    m_kLoose.push_back(pkExtra);
    EXPECT_FALSE(pkPopup->AddItem(pkExtra)) << "refused at 20";
    EXPECT_EQ(pkExtra->GetParent(), nullptr);
    EXPECT_EQ(pkPopup->GetItemCount(), 20u);
    EXPECT_EQ(pkPopup->GetItem(19), kEntries[19]);
    // Index 19 is the last valid one; an index at or past the count gives null.
    EXPECT_EQ(pkPopup->GetItem(20), nullptr);

    // Clearing destroys the entries and makes room again.
    pkPopup->ClearItems();
    EXPECT_EQ(pkPopup->GetItemCount(), 0u);
    std::int32_t iIndex = 0;
    EXPECT_EQ(pkPopup->FirstChildWin(iIndex), nullptr);
    // The entry is destroyed by now, so its pointer serves as an address to look for and must not
    // be dereferenced.
    EXPECT_FALSE(IsRegistered(kEntries[0]));
    EXPECT_TRUE(pkPopup->AddItem(pkExtra));
    // The popup has become the parent of the extra label and destroys it with itself, so the
    // fixture must give it up.
    m_kLoose.clear();
    EXPECT_EQ(pkPopup->GetItemCount(), 1u);
}

TEST_F(PopupListWinTest, EntriesStandInAColumnInsideTheBordersAndTheListTakesTheirSize) {
    PopupListWin* pkPopup = Popup(4, 3);
    ASSERT_NE(pkPopup, nullptr);
    // Without entries the size is the two borders alone: 2 x 4 wide and 2 x 3 high.
    EXPECT_EQ(pkPopup->GetWidth(), 8u);
    EXPECT_EQ(pkPopup->GetHeight(), 6u);
    KtWinBut* pkShort = Label("Ab");
    KtWinBut* pkLong = Label("Cancel");
    KtWinBut* pkMiddle = Label("Abc");
    for (KtWinBut* pkEntry : {pkShort, pkLong, pkMiddle}) {
        ASSERT_NE(pkEntry, nullptr);
        ASSERT_TRUE(pkPopup->AddItem(pkEntry));
    }
    // Positions and the new size are read after this call, which does the arranging for the
    // entries added so far.
    pkPopup->LayoutItems();
    EXPECT_EQ(pkShort->GetX(), 4);
    EXPECT_EQ(pkShort->GetY(), 3);
    EXPECT_EQ(pkLong->GetX(), 4);
    // The top border of 3 plus one entry of 16 gives 19; the third entry follows at 3 + 2 x 16 =
    // 35, with no gap between rows.
    EXPECT_EQ(pkLong->GetY(), 19);
    EXPECT_EQ(pkMiddle->GetY(), 35);
    // The widest entry sets the width, here "Cancel" in the middle of the column: 48 + 2 x 4 = 56.
    // The heights add up: 48 + 2 x 3 = 54.
    EXPECT_EQ(pkPopup->GetWidth(), 48u + 8u);
    EXPECT_EQ(pkPopup->GetHeight(), 3u * 16u + 6u);

    pkPopup->ClearItems();
    pkPopup->LayoutItems();
    EXPECT_EQ(pkPopup->GetWidth(), 8u);
    EXPECT_EQ(pkPopup->GetHeight(), 6u);
}

TEST_F(PopupListWinTest, AChosenEntryRaisesEventFourteenWithItsCommandOnTheListener) {
    PopupListWin* pkPopup = Popup();
    ASSERT_NE(pkPopup, nullptr);
    KtWinBut* pkFirst = Label("Cancel", 1013);
    KtWinBut* pkSecond = Label("Other", 77);
    ASSERT_TRUE(pkPopup->AddItem(pkFirst));
    ASSERT_TRUE(pkPopup->AddItem(pkSecond));

    // Without a listener a choice goes nowhere.
    pkFirst->OnClick();
    // Delivering now empties the queue of the first click, so it cannot reach the listener set
    // below and spoil the count of two.
    Deliver();

    RecordingListener kListener;
    KtPopupList* pkList = pkPopup;
    pkList->SetListener(&kListener);
    EXPECT_EQ(pkPopup->GetListener(), &kListener);
    pkFirst->OnClick();
    EXPECT_TRUE(kListener.m_kHeard.empty()) << "the command comes with the next delivery";
    Deliver();
    pkSecond->OnClick();
    Deliver();
    ASSERT_EQ(kListener.m_kHeard.size(), 2u);
    EXPECT_EQ(kListener.m_kHeard[0].m_uiCode, PopupListWin::kEventCommand);
    EXPECT_EQ(kListener.m_kHeard[0].m_uiCode, 14u);
    EXPECT_EQ(kListener.m_kHeard[0].m_uiCommand, 1013u);
    // The sender is the popup, not the clicked button. The cast compares the addresses as event
    // nodes, since a base class part may lie at another address than the whole object.
    EXPECT_EQ(kListener.m_kHeard[0].m_pkSender, static_cast<KtEventNode*>(pkPopup));
    EXPECT_EQ(kListener.m_kHeard[1].m_uiCommand, 77u);
}

TEST_F(PopupListWinTest, TheInstalledHooksMakeListsAndLabels) {
    // The installed hooks are shared by the whole process, so the test puts the default ones back
    // before it ends.
    SetSkillWinHooks(&SkillWinHooks::Instance());
    KtPopupList* pkList = GetSkillWinHooks().CreatePopupListWin(nullptr, 2, 2, nullptr);
    ASSERT_NE(pkList, nullptr);
    // The hook returns the list interface; GetWin gives the window behind it, which is what the
    // fixture destroys.
    m_kTopWindows.push_back(pkList->GetWin());
    EXPECT_TRUE(IsRegistered(pkList->GetWin()));
    EXPECT_EQ(pkList->GetWin()->GetWidth(), 4u);
    KtWinBut* pkLabel = GetSkillWinHooks().CreateTextLabel("Cancel");
    ASSERT_NE(pkLabel, nullptr);
    EXPECT_EQ(pkLabel->GetWidth(), 48u);
    EXPECT_TRUE(pkList->AddItem(pkLabel));

    // Without the skill windows' hooks the default ones make nothing.
    SetSkillWinHooks(nullptr);
    // Casting the address gives null for another type, where a cast of the reference would throw.
    EXPECT_EQ(dynamic_cast<SkillWinHooks*>(&GetSkillWinHooks()), nullptr);
    EXPECT_EQ(GetSkillWinHooks().CreateTextLabel("Cancel"), nullptr);
}
