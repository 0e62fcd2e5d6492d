// The character titles window on the interface data the writer makes ("Game\CharTitle.nif"):
// the nodes it cannot do without, the list built from the player's title list (states and
// colours, the row cap), the worn and the picked title's columns with their effect lines (and
// their cap), the title request of an applied row, the scroll bar and hiding.

#include "client/windows/status/CharTitleWin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/MainChar.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"
#include "client/services/LevelTables.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtScrollBar.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/SlideListWin.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/TestFrameWorks.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/StatusWinHooks.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/CharTitleLayout.h"
#include "tools/uilayout/UiLayoutWriter.h"

namespace {

// Drives the character titles window through its public calls against tables and interface data
// made on the spot, then reads back its list, its two text columns and the requests it sends. The
// fixture writes three small tables, points the global player at its own MainChar and swaps in a
// factory, a window access and recording hooks, which TearDown puts back. A test normally fills
// the player's titles first, because creating the window and refreshing it are the moments that
// read them. After that it sends commands with OnCommand and compares whole columns through Lines
// and Column. The last test uses no fixture and covers the effect lookup without its table.
constexpr int kCaptionSlot = CharTitleWin::kCaptionFontSlot;

// The title table's rows: ids 0 to 12, each with the texts "T<id>.<level>".
constexpr std::uint32_t kTitleRows = 13;
// LoadTables copies texts into a buffer of exactly this many bytes with no check of its own, so
// kTitleOffset plus kTitleCount times kTitleSize has to fit in it.
constexpr std::uint32_t kTitleRecordSize = 172;

// Fills the table and also builds the expected texts, so the two cannot drift apart. Id 5 at level
// 1 gives "T5.1", which names both keys and so shows a lookup that mixed up row and level.
std::string TitleOf(std::uint32_t uiId, std::uint32_t uiLevel) {
    return "T" + std::to_string(uiId) + "." + std::to_string(uiLevel);
}

// The effect rows: id 5 level 1 has two, id 0 and id 10 level 0 one each, id 7 level 0 has
// eight (more than a column shows); id 5 level 2 one (another level).
struct EffectRow {
    std::uint32_t m_uiId;
    std::uint8_t m_ucLevel;
    const char* m_pcText;
};
// The order is deliberate test data: the two rows of id 5 level 1 stand first and last, and those
// of id 7 are broken up by other ids. A lookup that stopped at the first row with another key
// would miss some, and the expected lists follow this order.
constexpr EffectRow kEffectRows[] = {
    {5, 1, "Str+1"}, {7, 0, "E1"},      {7, 0, "E2"},    {5, 2, "Other level"}, {7, 0, "E3"},
    {7, 0, "E4"},    {7, 0, "E5"},      {7, 0, "E6"},    {7, 0, "E7"},          {7, 0, "E8"},
    {0, 0, "Zero"},  {10, 0, "Gather"}, {5, 1, "Dex+2"},
};

// A null text becomes an empty string, since building a std::string from a null pointer is
// undefined.
std::string Str(const char* pcText) {
    return pcText != nullptr ? pcText : "";
}

// Formatted
//   The header the fixture's formats make of a title.
std::string Formatted(std::uint32_t uiFormat, const std::string& kTitle) {
    // These prefixes repeat the formats written in LoadTables and must change together with them.
    // An id other than kCurrentTitleFormat gets "Picked: ", so title "T5.1" becomes "Worn: T5.1"
    // or "Picked: T5.1".
    return (uiFormat == CharTitleWin::kCurrentTitleFormat ? "Worn: " : "Picked: ") + kTitle;
}

// One request as the hook received it. The defaulted comparison covers department, command and
// every body byte, so a test can compare whole lists of requests at once.
struct Sent {
    std::uint16_t m_usDepartment;
    std::uint16_t m_usCommand;
    std::vector<std::uint8_t> m_kBody;
    bool operator==(const Sent&) const = default;
};

class RecordingHooks : public StatusWinHooks {
public:
    bool SendRequest(std::uint16_t usDepartment, std::uint16_t usCommand, const void* pvBody,
                     std::uint32_t uiLength) override {
        // The body is copied because the pointer belongs to the caller and need not outlive this
        // call; tests read m_kSent afterwards.
        const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
        m_kSent.push_back(
            {usDepartment, usCommand, std::vector<std::uint8_t>(pucBody, pucBody + uiLength)});
        // Reports success, so the window goes on as after a request that went out.
        return true;
    }
    std::vector<Sent> m_kSent;
};

// Holds what the window depends on and keeps the previous globals beside the replacements. Each
// pointer saved in SetUp has its restoring call in TearDown, so a new replacement needs both.
class CharTitleWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        // The caption slot borrows the font that m_kData supplies. The slot holds a plain pointer,
        // which is why TearDown clears it before m_kData is reset.
        GetFontState().aspFonts[kCaptionSlot] = static_cast<KtSlotFont*>(m_kData->Font());
        m_pkPreviousFactory = SetLayoutFactory(&m_kFactory);
        m_pkPreviousAccess = SetWinAccess(&KtUiWinAccess::Instance());
        m_pkPreviousHooks = SetStatusWinHooks(&m_kHooks);
        m_pkPlayerBefore = g_PKMAINCHAR;
        g_PKMAINCHAR = &m_kPlayer;
        // An ASSERT inside LoadTables returns only from LoadTables, but googletest still records a
        // fatal failure and then skips the test body. Nothing may therefore be added after this
        // call that relies on the tables being loaded.
        LoadTables();
    }

    void TearDown() override {
        // Runs first, while the player, tables, hooks and font that the windows were made with are
        // still in place. The steps below then undo SetUp roughly backwards, with the base class
        // last.
        Manager().Shutdown();
        g_PKMAINCHAR = m_pkPlayerBefore;
        GetCharacterTitleTable().ReleaseBuffer();
        CharacterTitleStateViewHolder::ReleaseInstance();
        TextData2Holder::ReleaseInstance();
        SetStatusWinHooks(m_pkPreviousHooks);
        SetWinAccess(m_pkPreviousAccess);
        SetLayoutFactory(m_pkPreviousFactory);
        GetFontState().aspFonts[kCaptionSlot] = nullptr;
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    void LoadTables() {
        TableWriter kTitles(2456);
        for (std::uint32_t uiId = 0; uiId < kTitleRows; uiId++) {
            // The zero fill supplies the terminators: the copy below writes only the characters,
            // so a text shorter than its field ends at the first zero left over.
            std::vector<std::uint8_t> kRow(kTitleRecordSize, 0);
            for (std::uint32_t uiLevel = 0; uiLevel < CharacterTitleData::kTitleCount; uiLevel++) {
                const std::string kText = TitleOf(uiId, uiLevel);
                std::memcpy(&kRow[CharacterTitleData::kTitleOffset +
                                  uiLevel * CharacterTitleData::kTitleSize],
                            kText.data(), kText.size());
            }
            ASSERT_TRUE(kTitles.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kTitlePath = m_kTables.PathOf("CharacterTitleData.brn");
        ASSERT_TRUE(kTitles.Write(kTitlePath));
        ASSERT_TRUE(LoadCharacterTitleData(kTitlePath.c_str()));

        TableWriter kStates(CharacterTitleStateViewHolder::kVersion);
        for (const EffectRow& kEffect : kEffectRows) {
            // A row of 40 bytes: the id in bytes 0 to 3, the level in byte 4 and the text from
            // byte 5. That leaves 35 bytes, so an effect text may have at most 34 characters if a
            // zero is to follow it.
            std::vector<std::uint8_t> kRow(40, 0);
            LittleEndian::StoreU32(kRow.data(), kEffect.m_uiId);
            kRow[4] = kEffect.m_ucLevel;
            std::memcpy(&kRow[5], kEffect.m_pcText, std::strlen(kEffect.m_pcText));
            ASSERT_TRUE(kStates.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kStatePath = m_kTables.PathOf(CharacterTitleStateViewHolder::kFileName);
        ASSERT_TRUE(kStates.Write(kStatePath));
        ASSERT_TRUE(CharacterTitleStateViewHolder::Load(kStatePath.c_str()));

        // The headers' formats in the second display-text table.
        TableWriter kTexts(TextData2Holder::kVersion);
        const std::pair<std::uint32_t, const char*> akFormats[] = {
            {CharTitleWin::kCurrentTitleFormat, "Worn: %s"},
            {CharTitleWin::kDetailTitleFormat, "Picked: %s"},
        };
        for (const auto& [uiId, pcFormat] : akFormats) {
            TableRecord kRecord;
            const std::string kText = pcFormat;
            // The record is the id, two empty 32-byte texts and then the format. The last field is
            // sized to its text plus one byte for the terminator, so "Worn: %s" with 8 characters
            // takes 9.
            kRecord.U32(uiId).Text("", 32).Text("", 32).Text(kText, kText.size() + 1);
            ASSERT_TRUE(kTexts.AddRecord(kRecord));
        }
        const std::string kTextPath = m_kTables.PathOf(TextData2Holder::kFileName);
        ASSERT_TRUE(kTexts.Write(kTextPath));
        ASSERT_TRUE(TextData2Holder::Load(kTextPath.c_str()));
    }

    // SetTitles
    //   The player's title list: (id, level byte) pairs.
    void SetTitles(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& kTitles) {
        // The count decides how much of the array is valid. Entries left from a longer earlier
        // list stay behind it, so a shorter list needs no clearing. The array's capacity is not
        // checked here; the longest list in these tests has 12 titles.
        m_kPlayer.m_uiTitleCount = static_cast<std::uint32_t>(kTitles.size());
        for (std::size_t ui = 0; ui < kTitles.size(); ui++) {
            m_kPlayer.m_aucTitles[ui][0] = kTitles[ui].first;
            m_kPlayer.m_aucTitles[ui][1] = kTitles[ui].second;
        }
    }

    void WearTitle(const std::string& kText) {
        // A text longer than the player's field is cut to fit and still terminated.
        std::snprintf(m_kPlayer.m_szTitle, sizeof(m_kPlayer.m_szTitle), "%s", kText.c_str());
    }

    // WriteWithout
    //   The titles layout without the named node over the sample's.
    void WriteWithout(const char* pcNode) {
        std::vector<UiLayoutNode> kNodes;
        for (const UiLayoutNode& kNode : kCharTitleNodes) {
            // The match is on the exact name. A misspelled one leaves out nothing and writes the
            // full layout, so a case expecting failure would then fail rather than pass by
            // accident.
            if (std::string(kNode.name) != pcNode) {
                kNodes.push_back(kNode);
            }
        }
        std::string kError;
        ASSERT_TRUE(WriteUiLayout(m_kData->Folder().Path(), kCharTitleLayoutFile, "CharTitle",
                                  kNodes.data(), kNodes.size(), kError))
            << kError;
    }

    CharTitleWin* Make() {
        CharTitleWin* pkWin = CreateCharTitleWin(nullptr);
        // ASSERT cannot be used in a function that returns a value, so a failed creation is only
        // recorded here. Callers therefore repeat the check with ASSERT_NE before they use the
        // pointer.
        EXPECT_NE(pkWin, nullptr);
        return pkWin;
    }

    static std::vector<std::string> Lines(const CharTitleWin& kWin, bool bLeft) {
        std::vector<std::string> kLines;
        for (std::uint32_t ui = 0; ui < CharTitleWin::kColumnLines; ui++) {
            const KtWinText* pkLine = bLeft ? kWin.GetLeftLine(ui) : kWin.GetRightLine(ui);
            kLines.push_back(pkLine != nullptr ? Str(pkLine->GetText()) : "<none>");
        }
        return kLines;
    }

    static std::vector<std::string> Column(const std::string& kHeader,
                                           std::vector<std::string> kEffects) {
        // Builds what Lines returns: the header, the effects, then empty strings up to
        // kColumnLines. Comparing the padded column also proves that lines from an earlier title
        // were blanked. The resize would cut a longer list silently, so a case must not list more
        // effects than fit.
        kEffects.insert(kEffects.begin(), kHeader);
        kEffects.resize(CharTitleWin::kColumnLines);
        return kEffects;
    }

    // Optional so that SetUp and TearDown decide when the data appears and goes, rather than the
    // fixture's constructor and destructor.
    std::optional<MsgBoxDataScope> m_kData;
    TempFolder m_kTables;
    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkPreviousFactory = nullptr;
    KtWinAccess* m_pkPreviousAccess = nullptr;
    RecordingHooks m_kHooks;
    StatusWinHooks* m_pkPreviousHooks = nullptr;
    // g_PKMAINCHAR points at this object during a test, so changing it changes what the window
    // reads at its next refresh.
    MainChar m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
};

TEST_F(CharTitleWinTest, CreateNeedsTheFrameTitleAndApplyButtonOnly) {
    struct Case {
        const char* pcNode;
        bool bMade;
    };
    const Case akCases[] = {
        {"Plane01", false},    {"WinTitle", false}, {"OkNor", false},
        {"HelpLinkNor", true}, {"ColumnBox", true}, {"SlideBar", true},
        {"Panel03", true},     {"Panel04", true},   {"PrePageNor", true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcNode);
        // The layout is written afresh from the full node list for each case, so only one node is
        // absent at a time and the cases do not add up.
        WriteWithout(kCase.pcNode);
        CharTitleWin* pkWin = CreateCharTitleWin(nullptr);
        EXPECT_EQ(pkWin != nullptr, kCase.bMade);
        if (pkWin != nullptr) {
            Manager().DestroyWindow(pkWin);
        }
    }
}

TEST_F(CharTitleWinTest, CreateFailsWithoutTheLineFont) {
    // Cleared after SetUp has put everything else in place, so the missing font is the one reason
    // left for creation to fail.
    GetFontState().aspFonts[CharTitleWin::kLineFontSlot] = nullptr;
    EXPECT_EQ(CreateCharTitleWin(nullptr), nullptr);
}

TEST_F(CharTitleWinTest, TheColumnsStartWithTheWornTitleAndAreLaidOutByLineHeight) {
    WearTitle("Worn one");
    CharTitleWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    // At creation the first line is the player's title text as it stands, without the "Worn: "
    // header, which appears only through ShowCurrentTitle.
    EXPECT_EQ(Lines(*pkWin, true), Column("Worn one", {}));
    EXPECT_EQ(Lines(*pkWin, false), Column("", {}));
    const std::int32_t iH = pkWin->GetLineHeight();
    ASSERT_GT(iH, 0);
    for (std::uint32_t ui = 0; ui < CharTitleWin::kColumnLines; ui++) {
        SCOPED_TRACE(ui);
        EXPECT_EQ(pkWin->GetLeftLine(ui)->GetX(), 2 * iH);
        EXPECT_EQ(pkWin->GetLeftLine(ui)->GetY(), 5 + static_cast<std::int32_t>(ui) * (iH + 8));
        EXPECT_EQ(pkWin->GetRightLine(ui)->GetHeight(), static_cast<std::uint32_t>(iH + 8));
        EXPECT_FALSE(pkWin->GetLeftLine(ui)->IsEnable());
    }
    ASSERT_NE(pkWin->GetScrollBar(), nullptr);
    EXPECT_EQ(pkWin->GetScrollBar()->GetX(), -6);
    EXPECT_EQ(pkWin->GetScrollBar()->GetY(), -10);
    EXPECT_EQ(pkWin->GetScrollBar()->GetOrientation(), KtScrollBar::VERTICAL);
}

TEST_F(CharTitleWinTest, RefreshListsTheStatedTitlesColouredByState) {
    // (id, level | state << 6): state 2 level 1, state 0, state 1 level 2, state 3 level 0, a
    // level above 3 in state 2.
    SetTitles({{1, 0x81}, {2, 0x00}, {3, 0x42}, {4, 0xC0}, {6, 0x85}});
    CharTitleWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    SlideListWin* pkList = pkWin->GetList();
    ASSERT_NE(pkList, nullptr);
    struct Row {
        std::uint8_t ucId;
        std::uint8_t ucLevelState;
        std::string kText;
        std::uint32_t auiColour[3];
    };
    // Title 2 is absent because its state is 0, so list rows and player entries have different
    // indices from there on. State 2 is white, state 1 black and state 3 magenta. Byte 0x85 is
    // state 2 with level 5: the row is kept with its byte unchanged but has no text.
    const Row akRows[] = {
        {1, 0x81, TitleOf(1, 1), {255, 255, 255}},
        {3, 0x42, TitleOf(3, 2), {0, 0, 0}},
        {4, 0xC0, TitleOf(4, 0), {255, 0, 255}},
        {6, 0x85, "", {255, 255, 255}},
    };
    ASSERT_EQ(pkWin->GetRowCount(), std::size(akRows));
    ASSERT_EQ(pkList->GetItemCount(), std::size(akRows));
    EXPECT_EQ(pkWin->GetScrollBar()->GetCount(), static_cast<std::int32_t>(std::size(akRows)));
    for (std::uint32_t ui = 0; ui < std::size(akRows); ui++) {
        SCOPED_TRACE(ui);
        const CharTitleWin::TitleRow* pkRow = pkWin->GetRow(ui);
        ASSERT_NE(pkRow, nullptr);
        EXPECT_EQ(pkRow->m_ucTitleId, akRows[ui].ucId);
        EXPECT_EQ(pkRow->m_ucLevelState, akRows[ui].ucLevelState);
        EXPECT_EQ(pkRow->m_usExtra, 0);
        EXPECT_EQ(Str(pkList->GetCellText(static_cast<std::int32_t>(ui), 0)), akRows[ui].kText);
        const SlideListWin::ListItemPtr spItem = pkList->GetItem(static_cast<std::int32_t>(ui));
        ASSERT_TRUE(spItem);
        EXPECT_EQ(spItem->m_kCells[0].m_uiRed, akRows[ui].auiColour[0]);
        EXPECT_EQ(spItem->m_kCells[0].m_uiGreen, akRows[ui].auiColour[1]);
        EXPECT_EQ(spItem->m_kCells[0].m_uiBlue, akRows[ui].auiColour[2]);
    }
    EXPECT_EQ(pkWin->GetRow(std::size(akRows)), nullptr);

    // A new title list replaces the rows.
    SetTitles({{9, 0x80}});
    // The same list control is reused: pkList stays valid over the refresh and its old items are
    // gone, not added to.
    pkWin->Refresh();
    EXPECT_EQ(pkWin->GetRowCount(), 1u);
    EXPECT_EQ(pkList->GetItemCount(), 1u);
}

TEST_F(CharTitleWinTest, TheListKeepsAtMost455Rows) {
    CharTitleWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    for (std::uint32_t ui = 0; ui < CharTitleWin::kMaxRows + 5; ui++) {
        // The same title is added each time, so duplicates count as separate rows. The five calls
        // past the cap must add to neither the row store nor the list, since a row's index has to
        // mean the same entry in both.
        pkWin->AddTitleRow(1, 0, CharTitleWin::kStateAvailable);
    }
    EXPECT_EQ(pkWin->GetRowCount(), CharTitleWin::kMaxRows);
    EXPECT_EQ(pkWin->GetList()->GetItemCount(), CharTitleWin::kMaxRows);
}

TEST_F(CharTitleWinTest, TheCurrentTitleShowsItsHeaderAndUpToSixEffects) {
    CharTitleWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    const std::uint32_t kFormat = CharTitleWin::kCurrentTitleFormat;
    struct Case {
        std::uint8_t ucId;
        std::uint8_t ucLevel;
        std::vector<std::string> kEffects;
    };
    // The cases share one window, so the short lists after id 7 also check that its six lines are
    // blanked. Ids 0 and 10 do have effect rows in the table, yet the worn column shows only their
    // header; id 5 has none at level 3.
    const Case akCases[] = {
        {5, 1, {"Str+1", "Dex+2"}},
        {7, 0, {"E1", "E2", "E3", "E4", "E5", "E6"}},
        {0, 0, {}},
        {10, 0, {}},
        {5, 3, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(static_cast<int>(kCase.ucId));
        pkWin->ShowCurrentTitle(kCase.ucId, kCase.ucLevel);
        EXPECT_EQ(Lines(*pkWin, true),
                  Column(Formatted(kFormat, TitleOf(kCase.ucId, kCase.ucLevel)), kCase.kEffects));
    }
    // A level above 3 has no title text.
    pkWin->ShowCurrentTitle(5, 4);
    EXPECT_EQ(Lines(*pkWin, true), Column(Formatted(kFormat, ""), {}));
}

TEST_F(CharTitleWinTest, ThePickedTitleShowsItsDetailUnlessItIsTheWornOne) {
    // Title 4 counts as worn only through this text, "T4.0"; nothing else in the player's data
    // marks it. Picking its row must leave the right column empty, header included.
    WearTitle(TitleOf(4, 0));
    SetTitles({{5, 0x81}, {4, 0xC0}, {10, 0x80}, {0, 0x80}});
    CharTitleWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    const std::uint32_t kFormat = CharTitleWin::kDetailTitleFormat;
    struct Case {
        std::uint32_t uiRow;
        std::vector<std::string> kLines;
    };
    // No title here has state 0, so the row numbers match the order in SetTitles. The right column
    // differs from the left one for id 0, whose effect "Zero" is shown, while id 10 still shows
    // none.
    const Case akCases[] = {
        {0, Column(Formatted(kFormat, TitleOf(5, 1)), {"Str+1", "Dex+2"})},
        {1, Column("", {})},
        {2, Column(Formatted(kFormat, TitleOf(10, 0)), {})},
        {3, Column(Formatted(kFormat, TitleOf(0, 0)), {"Zero"})},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.uiRow);
        pkWin->OnCommand(CharTitleWin::kRowPickedCommand, kCase.uiRow);
        EXPECT_EQ(Lines(*pkWin, false), kCase.kLines);
    }
    // A row past the list changes nothing.
    pkWin->OnCommand(CharTitleWin::kRowPickedCommand, 0);
    // Only four rows exist. Row 0 is picked just before, so its detail must still be there after
    // the pick that matches nothing.
    pkWin->OnCommand(CharTitleWin::kRowPickedCommand, 9);
    EXPECT_EQ(Lines(*pkWin, false), akCases[0].kLines);

    // Hiding empties the right column and keeps the left one.
    const std::vector<std::string> kLeft = Lines(*pkWin, true);
    pkWin->OnHide();
    EXPECT_EQ(Lines(*pkWin, false), Column("", {}));
    EXPECT_EQ(Lines(*pkWin, true), kLeft);
}

TEST_F(CharTitleWinTest, ApplyingSendsTheTitleRequestForAnAvailableRowOnly) {
    // Rows: state 2 (id 5 level 33, which has no text), state 1, state 3, the gathering title
    // in state 2 (level 3).
    WearTitle("Worn one");
    SetTitles({{2, 0x00}, {5, 0x80 | 33}, {6, 0x41}, {4, 0xC0}, {10, 0x83}});
    CharTitleWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    struct Case {
        std::int32_t iSelected;
        std::vector<Sent> kSent;
    };
    // The title with state 0 is not listed, so row 0 is id 5. Its byte 0x80 | 33 is state 2 with
    // level 33, and the body carries id, level and two zeros. Row 3 is id 10 at level 3, yet its
    // request carries level 0. States 1 and 3 send nothing, nor does having no selection.
    const Case akCases[] = {
        {-1, {}}, {0, {{24, 1, {5, 33, 0, 0}}}}, {1, {}}, {2, {}}, {3, {{24, 1, {10, 0, 0, 0}}}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.iSelected);
        m_kHooks.m_kSent.clear();
        pkWin->Refresh();
        if (kCase.iSelected >= 0) {
            ASSERT_TRUE(pkWin->GetList()->SelectItem(kCase.iSelected));
        }
        // The picked row is always 0 while the selected row varies. With row 1 selected nothing is
        // sent although row 0 could be applied, which shows that the request follows the list's
        // selection and not the last pick.
        pkWin->OnCommand(CharTitleWin::kRowPickedCommand, 0);
        // Makes sure the column is filled before applying, so a blank one afterwards can only come
        // from the apply. Row 0 has no title text, but its header still leaves "Picked: ".
        ASSERT_NE(Lines(*pkWin, false)[0], "");
        pkWin->OnCommand(CharTitleWin::kApplyCommand, 0);
        EXPECT_EQ(m_kHooks.m_kSent, kCase.kSent);
        // An applied row empties the right column; one not applied leaves it.
        EXPECT_EQ(Lines(*pkWin, false)[0] == "", !kCase.kSent.empty());
    }
}

TEST_F(CharTitleWinTest, TheScrollBarMovesTheListAndThePageCounterStaysAtZeroOrAbove) {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> kTitles;
    for (std::uint8_t uc = 1; uc <= 12; uc++) {
        kTitles.push_back({uc, 0x80});
    }
    SetTitles(kTitles);
    CharTitleWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    KtScrollBar* pkBar = pkWin->GetScrollBar();
    ASSERT_NE(pkBar, nullptr);
    EXPECT_EQ(pkBar->GetCount(), 12);
    // A step reports command 10, which makes the bar's position the list's first row.
    pkBar->StepForward();
    pkBar->StepForward();
    EXPECT_EQ(pkWin->GetList()->m_iScrollOffset, 2);
    pkBar->StepBack();
    EXPECT_EQ(pkWin->GetList()->m_iScrollOffset, 1);

    pkWin->OnCommand(CharTitleWin::kPreviousPageCommand, 0);
    // The counter must stop at zero, as a step below it in an unsigned number would wrap to a huge
    // page.
    EXPECT_EQ(pkWin->GetPage(), 0u);
    pkWin->OnCommand(CharTitleWin::kNextPageCommand, 0);
    pkWin->OnCommand(CharTitleWin::kNextPageCommand, 0);
    pkWin->OnCommand(CharTitleWin::kPreviousPageCommand, 0);
    EXPECT_EQ(pkWin->GetPage(), 1u);
}

TEST_F(CharTitleWinTest, TheWheelScrollsTheListOnlyWhileTheGameFrameWorkIsRegistered) {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> kTitles;
    for (std::uint8_t uc = 1; uc <= 12; uc++) {
        kTitles.push_back({uc, 0x80});
    }
    SetTitles(kTitles);
    CharTitleWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    SlideListWin* pkList = pkWin->GetList();
    ASSERT_NE(pkList, nullptr);
    // The mouse position is in screen coordinates, so the window's and the list's offsets are
    // added, then 20 pixels to land inside the list.
    g_kMousePos.x = pkWin->GetX() + pkList->GetX() + 20;
    g_kMousePos.y = pkWin->GetY() + pkList->GetY() + 20;
    g_iMouseWheel = -120;

    // No game framework is registered yet, so the wheel has no effect. The wheel value is not set
    // again before the next Update, so this one must also leave it unconsumed.
    pkWin->Update(0.0f);
    EXPECT_EQ(pkList->m_iScrollOffset, 0);

    g_uiGameFrameWorkId =
        KtFrameWorkManager::GetInstance().RegisterFrameWork(new testframeworks::GameFrameWork);
    pkWin->Update(0.0f);
    EXPECT_EQ(pkList->m_iScrollOffset, 1);
    // The bar must follow a wheel move, or the next drag or step would start from an old position.
    EXPECT_EQ(pkWin->GetScrollBar()->GetPos(), 1);
    g_iMouseWheel = 120;
    pkWin->Update(0.0f);
    EXPECT_EQ(pkList->m_iScrollOffset, 0);

    // The framework, its id and the wheel are globals that TearDown does not touch, so they are
    // put back here for the tests that follow.
    KtFrameWorkManager::GetInstance().Shutdown();
    g_uiGameFrameWorkId = 0;
    g_iMouseWheel = 0;
}

TEST_F(CharTitleWinTest, APressOverTheWindowIsUsedUpAndTheHoldCountersPutBack) {
    CharTitleWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    struct Case {
        const char* pcName;
        std::int32_t iDx;
        bool bHit;
    };
    const Case akCases[] = {{"over the window", 100, true}, {"off the window", 1000, false}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        ResetUiInput();
        g_kMousePos.x = pkWin->GetX() + kCase.iDx;
        g_kMousePos.y = pkWin->GetY() + 100;
        g_akMouseButton[KT_MOUSE_LEFT_HELD].m_iCount = 1;
        g_akMouseButton[KT_MOUSE_RIGHT_HELD].m_iCount = 0;
        g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount = 1;
        g_akMouseButton[KT_MOUSE_RIGHT_PRESSED].m_iCount = 1;
        // Starts as the opposite of the expected answer, so ProcessMouse has to write the flag in
        // both cases; one that left it alone would fail.
        bool bHit = !kCase.bHit;
        pkWin->ProcessMouse(bHit);
        EXPECT_EQ(bHit, kCase.bHit);
        // The held counters keep their different values, 1 and 0, whether or not the mouse is over
        // the window. Only the two pressed counters drop to 0, and only on a hit, so that the same
        // click is not used again by something behind the window.
        EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_HELD].m_iCount, 1);
        EXPECT_EQ(g_akMouseButton[KT_MOUSE_RIGHT_HELD].m_iCount, 0);
        EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, kCase.bHit ? 0 : 1);
        EXPECT_EQ(g_akMouseButton[KT_MOUSE_RIGHT_PRESSED].m_iCount, kCase.bHit ? 0 : 1);
    }
    ResetUiInput();
}

TEST(CollectTitleStatesTest, NothingWithoutTheTable) {
    // With no fixture to set the state, the table is released explicitly. Id 5 level 1 has two
    // effects in the fixture's table, so an empty result also shows that nothing was left from it.
    CharacterTitleStateViewHolder::ReleaseInstance();
    EXPECT_TRUE(CollectTitleStates(5, 1).empty());
}

} // namespace
