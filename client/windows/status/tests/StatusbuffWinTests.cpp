// The buff bars on the interface data the writer makes ("Game\BuffDeBuffWin.nif") with the
// state, item and charged tables written here: the making of each kind and the failure for
// each missing part; the grid (overflow sign, the box snapping to whole cells, the edge drag
// moving the bar); the refill (category order, the shown-on-bar flag, stacked states, the
// tooltips' times); the charged bar (its 10-second refresh, the remaining time, the expiry
// warnings); the popup's hide and show commands; the right-click cancel of a buff icon; and
// what goes into the layout record.

#include "client/windows/status/StatusbuffWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/ItemNameIndex.h"
#include "client/characters/MainChar.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/CharacterLayout.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ZoneSend.h"
#include "client/shell/ChargedEffectList.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/ChargedTables.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/travel/PopupListWin.h"
#include "client/windows/travel/SkillWinHooks.h"
#include "testkit/ImageFileWriter.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/BuffBarLayout.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Row
//   A zero-filled table row of the size with fields put at byte offsets.
struct Row {
    // The setters return the row itself, so a row is built in one chain that ends in .m_kBytes,
    // which copies the bytes out. None of them checks its offset against the size: the row must be
    // made long enough for the last field put into it.
    explicit Row(std::size_t uiSize) : m_kBytes(uiSize, 0) {}
    Row& U8(std::size_t uiAt, std::uint8_t ucValue) {
        m_kBytes[uiAt] = ucValue;
        return *this;
    }
    Row& U16(std::size_t uiAt, std::uint16_t usValue) {
        m_kBytes[uiAt] = static_cast<std::uint8_t>(usValue);
        m_kBytes[uiAt + 1] = static_cast<std::uint8_t>(usValue >> 8);
        return *this;
    }
    Row& U32(std::size_t uiAt, std::uint32_t uiValue) {
        for (std::size_t i = 0; i < 4; i++) {
            m_kBytes[uiAt + i] = static_cast<std::uint8_t>(uiValue >> (8 * i));
        }
        return *this;
    }
    Row& Text(std::size_t uiAt, const std::string& kText) {
        // Copies the characters without a terminating zero. The zero fill behind them ends the
        // text, so a longer text must not be overwritten by a shorter one in the same row.
        std::memcpy(m_kBytes.data() + uiAt, kText.data(), kText.size());
        return *this;
    }
    Bytes m_kBytes;
};

// The fields of the state rows the window library's icon reads (the game framework's hooks
// read them at these places).
constexpr std::size_t kViewIconOffset = 329;
constexpr std::size_t kViewIconIndexOffset = 470;
// The row sizes are chosen to reach just past the last field written into them, so a field added
// behind it needs a larger size here first.
constexpr std::size_t kViewRowSize = 527;
constexpr std::size_t kStateKindOffset = 34;
constexpr std::size_t kStateRowSize = 286;

// One abnormal state of the tables: id, display name, bar category, shown-on-bar flag and
// stack-count flag; its kind is id + 1000.
struct StateDef {
    std::uint16_t usId;
    const char* pcName;
    std::uint32_t uiCategory;
    bool bOnBar;
    bool bStacks;
};
// The ids from 101 to 401 show their category in the hundreds. The rest stand for one case each: 1
// is the category 0 state, 501 the one whose row allows a stack count, 502 its counterpart without
// the flag, and 601 the one kept off the bars.
constexpr StateDef kStates[] = {
    {101, "Haste", 1, true, false},   {102, "Shield", 1, true, false},
    {103, "Focus", 1, true, false},   {104, "Vigor", 1, true, false},
    {105, "Ward", 1, true, false},    {106, "Blessing", 1, true, false},
    {201, "Mount", 2, true, false},   {301, "Aura", 3, true, false},
    {1, "Resting", 0, true, false},   {401, "Poison", 4, true, false},
    {402, "Burn", 4, true, false},    {501, "Rage", 1, true, true},
    {601, "Hidden", 1, false, false}, {502, "Stackless", 1, true, false},
};

// The display texts the bars use.
struct TextDef {
    std::uint32_t uiId;
    const char* pcText;
};
// The first three entries must stay in the order of the bar kinds, because the test of the built
// bars compares a bar's tooltip with kTexts[iKind]. The patterns are matched word for word by the
// expected texts below, such as "1 days 0 hours 0 min", so changing one here changes those too.
constexpr TextDef kTexts[] = {
    {StatusbuffWin::kToolTipTexts[0], "Buffs"},
    {StatusbuffWin::kToolTipTexts[1], "Debuffs"},
    {StatusbuffWin::kToolTipTexts[2], "Charged effects"},
    {StatusbuffWin::kHideText, "Hide icons"},
    {StatusbuffWin::kShowText, "Show icons"},
    {StatusbuffWin::kStateToolTipText, "%s%s%s"},
    {StatusbuffWin::kSecondsText, "%d seconds"},
    {StatusbuffWin::kMinutesText, "%d minutes"},
    {StatusbuffWin::kChargedCaptionText, "Time left"},
    {StatusbuffWin::kDaysText, "%d days"},
    {StatusbuffWin::kHoursText, "%d hours"},
    {StatusbuffWin::kMinutePartText, "%d min"},
    {StatusbuffWin::kExpiryText, "%s runs out in %d minutes."},
    {2683158210u, "This state cannot be cancelled."},
};

// The charged effects: "ChargedEffect.brn" id and name; the icon and message rows are found
// by the name's start ("Elixir" finds "ElixirOfLuck").
constexpr std::uint16_t kElixirEffect = 7;
// Has an icon row and a message row but no row in the item table, so its slot gets a tooltip while
// its expiry warning stays silent.
constexpr std::uint16_t kWingsEffect = 8;
constexpr std::uint16_t kSilentEffect = 9; // an icon row, no message row
constexpr std::uint16_t kBareEffect = 10;  // neither row

// The server's date and time the tests run at: 2026-01-10 12:00:00 (UTC).
constexpr std::uint32_t kYear = 26;
constexpr std::uint32_t kMonth = 1;
constexpr std::uint32_t kDay = 10;

// Packed
//   The packed date of the day, hour and minute in January 2026.
std::uint32_t Packed(std::uint32_t uiDay, std::uint32_t uiHour, std::uint32_t uiMinute) {
    // Year in bits 0 to 7, month from 8, day from 13, hour from 19, minute from 25. Packed(11, 14,
    // 3) is 26 + 256 + 90112 + 7340032 + 100663296 = 108093722, which is 11 January, 14:03. The
    // year counts from 2000, matching the 2026 that SetUp gives the server clock.
    return kYear | (kMonth << 8) | (uiDay << 13) | (uiHour << 19) | (uiMinute << 25);
}

// The server clock the status windows read.
class FixedClock : public StatusWinHooks {
public:
    std::time_t GetServerDateTime() override { return m_tNow; }
    // Stands still until a test assigns it, and is separate from the frame time that
    // PublishFrameTime sets. A charged bar can therefore be stepped from 5 to 31 seconds of frame
    // time while an effect keeps exactly one hour left.
    std::time_t m_tNow = 0;
};

// The in-game framework as the start-up wiring gives it to the icons: the state rows from the
// tables, the system messages recorded and the cancel request sent on the zone connection.
class TableGameHooks : public KtGameHooks {
public:
    bool GetAbStateViewInfo(std::uint16_t usStateId, KtAbStateViewInfo& rkInfo) override {
        // The leading :: picks the global table lookup; without it the name would mean this
        // method. The chain of && stops at the first seek or read that fails, so a row that is too
        // short gives false, possibly with the first fields of rkInfo already filled.
        BoundedReader kRow = DataTable::GetRecordReaderOf(::GetAbStateViewInfo(usStateId));
        return kRow.Seek(kViewIconOffset) &&
               kRow.Text(rkInfo.m_acIconName, sizeof(rkInfo.m_acIconName), 32) &&
               kRow.Seek(kViewIconIndexOffset) && kRow.I32(rkInfo.m_iIconIndex) &&
               kRow.Seek(StatusbuffWin::kViewCategoryOffset) && kRow.U32(rkInfo.m_uiCategory);
    }
    bool GetAbStateInfo(std::uint16_t usStateId, KtAbStateInfo& rkInfo) override {
        BoundedReader kRow = DataTable::GetRecordReaderOf(::GetAbStateInfo(usStateId));
        // The row holds the kind in four bytes, the answer in two. For state 102 the table has
        // 1102, and that number, not the state id, is what a cancel request sends.
        std::uint32_t uiKind = 0;
        if (!kRow.Seek(kStateKindOffset) || !kRow.U32(uiKind)) {
            return false;
        }
        rkInfo.m_usKind = static_cast<std::uint16_t>(uiKind);
        return true;
    }
    void AddSystemMessage(const char* pcText) override {
        // A null text is kept as an empty one, because a std::string cannot be built from null;
        // the message still counts in the tests that compare how many came.
        m_kMessages.emplace_back(pcText != nullptr ? pcText : "");
    }
    // Sends the kind low byte first as the two-byte body of message 9/84. SetUp's send hook
    // catches it, so a test can read the bytes back from m_kSentBodies.
    void RequestAbStateCancel(std::uint16_t usKind) override {
        std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(usKind),
                                   static_cast<std::uint8_t>(usKind >> 8)};
        SendZoneMessage(9, 84, aucBody, sizeof(aucBody));
    }

    std::vector<std::string> m_kMessages;
};

// Runs the bars against tables written to a data folder for each test, with the clock, game, skill
// and send hooks and the player pointer replaced. The hooks and the player are members of the
// fixture, so the process-wide pointers to them must be put back in TearDown, before the fixture
// goes. The earlier values wait in the Before members.
class StatusbuffWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        // The charged effects' end dates are read in local time.
        const char* pcZone = std::getenv("TZ");
        // The text is copied because the setenv below may change what the getenv pointer points
        // at. An empty optional means TZ was not set at all, which TearDown has to tell apart from
        // a set but empty one.
        m_kZoneBefore = pcZone != nullptr ? std::optional<std::string>(pcZone) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();

        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        LoadTables();
        // An ASSERT inside LoadTables or Load only returns from that function. This check is what
        // stops SetUp when a table could not be written or read.
        ASSERT_FALSE(HasFatalFailure());
        // The atlases the icons name: the states', the counted state's and the item mall's.
        for (const char* pcAtlas : {"BuffIcons", "AbState01", "MallIcons"}) {
            DdsWriteOptions kAtlas = Argb32DdsOptions(128, 128);
            // 128 * 128 pixels of 4 bytes, all 0xFF: an opaque white atlas. The tests here look at
            // icon indexes, not at colours.
            kAtlas.data.assign(128u * 128u * 4u, 0xFF);
            ASSERT_TRUE(m_kData->Folder().WriteFile(std::string("ResMenu/Icon/") + pcAtlas + ".dds",
                                                    WriteDds(kAtlas)));
        }

        // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 are January 2026. mktime reads
        // the fields as local time, which is why TZ has to be UTC before this point; otherwise
        // noon would shift against the packed end dates.
        std::tm kNow = {};
        kNow.tm_year = 126;
        kNow.tm_mon = 0;
        kNow.tm_mday = static_cast<int>(kDay);
        kNow.tm_hour = 12;
        kNow.tm_isdst = -1;
        m_kClock.m_tNow = std::mktime(&kNow);
        m_pkClockBefore = SetStatusWinHooks(&m_kClock);
        m_pkGameBefore = SetGameHooks(&m_kGame);
        m_pkSkillBefore = SetSkillWinHooks(&SkillWinHooks::Instance());
        // Records a message as "department/command" in m_kSent and copies its body to the same
        // index of m_kSentBodies. The copy is needed because the body may be a local array of the
        // sender, as in RequestAbStateCancel, and is gone when the test looks.
        m_kSendBefore = SetZoneSendHook([this](std::uint16_t usDepartment, std::uint16_t usCommand,
                                               const void* pvBody, std::uint32_t uiLength) {
            const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
            m_kSent.push_back(std::to_string(usDepartment) + "/" + std::to_string(usCommand));
            m_kSentBodies.emplace_back(pucBody, pucBody + uiLength);
        });
        m_pkPlayerBefore = g_PKMAINCHAR;
        g_PKMAINCHAR = &m_kPlayer;
        // The charged list, the character layout and the frame time are shared by the whole
        // process, so they are reset here to keep an earlier test's values out. The tests' own
        // frame times go on from the 1.0 published here.
        ChargedEffectList::Get().Clear();
        GetCurrentCharacterLayout() = CharacterLayout();
        PublishFrameTime(1.0f);
    }

    void TearDown() override {
        // The windows go first, while the player, hooks and tables they were built on are still in
        // place. The hooks and tables follow, and the data folder goes after the table holders
        // have been released.
        Manager().Shutdown();
        m_kPlayer.ClearAbStates(false);
        g_PKMAINCHAR = m_pkPlayerBefore;
        ChargedEffectList::Get().Clear();
        SetZoneSendHook(std::move(m_kSendBefore));
        SetSkillWinHooks(m_pkSkillBefore);
        SetGameHooks(m_pkGameBefore);
        SetStatusWinHooks(m_pkClockBefore);
        ReleaseAllTableHolders();
        m_kData.reset();
        // Puts TZ back as it was, removing it when it had not been set; tzset then makes the C
        // library take up the change.
        if (m_kZoneBefore) {
            setenv("TZ", m_kZoneBefore->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        wmtest::WindowManagerTest::TearDown();
    }

    // Writes the rows as a table file and loads it through the holder, so a test covers the real
    // reading path. The old instance is released before loading so that rows of an earlier table
    // do not stand in for the new ones. A failed step returns from here only; the caller has to
    // check HasFatalFailure.
    template <typename Holder>
    void Load(const char* pcFile, const std::vector<Bytes>& kRows) {
        TableWriter kWriter(Holder::kVersion);
        for (const Bytes& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = m_kData->Folder().PathOf(pcFile);
        ASSERT_TRUE(kWriter.Write(kPath));
        Holder::ReleaseInstance();
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // LoadTexts
    //   Every text of kTexts into one text table (both hold them all: the bars read some texts
    //   from the first table and some from the second).
    template <typename Holder>
    void LoadTexts(const char* pcFile) {
        TableWriter kTextTable(Holder::kVersion);
        for (const TextDef& kText : kTexts) {
            TableRecord kRecord;
            // A text record is the id, two 32-byte names and the text itself; the + 1 takes the
            // terminating zero along with it.
            kRecord.U32(kText.uiId)
                .Text("None", 32)
                .Text("None", 32)
                .Text(kText.pcText, std::strlen(kText.pcText) + 1);
            kTextTable.AddRecord(kRecord);
        }
        const std::string kTextPath = m_kData->Folder().PathOf(pcFile);
        ASSERT_TRUE(kTextTable.Write(kTextPath));
        Holder::ReleaseInstance();
        ASSERT_TRUE(Holder::Load(kTextPath.c_str()));
    }

    void LoadTables() {
        LoadTexts<TextDataHolder>("TextData.brn");
        LoadTexts<TextData2Holder>("TextData2.brn");

        std::vector<Bytes> kViews;
        std::vector<Bytes> kRows;
        for (const StateDef& kState : kStates) {
            // The cell index is the id modulo 16, so 101 takes cell 5 and 106 cell 10. Different
            // states may share a cell, for instance 101 and 501, which is why the tests tell slots
            // apart by state id.
            kViews.push_back(Row(kViewRowSize)
                                 .U16(0, kState.usId)
                                 .Text(StatusbuffWin::kViewNameOffset, kState.pcName)
                                 .Text(kViewIconOffset, "BuffIcons")
                                 .U32(kViewIconIndexOffset, kState.usId % 16)
                                 .U32(StatusbuffWin::kViewCategoryOffset, kState.uiCategory)
                                 .U8(StatusbuffWin::kViewShownOffset, kState.bOnBar ? 1 : 0)
                                 .m_kBytes);
            kRows.push_back(Row(kStateRowSize)
                                .U16(0, kState.usId)
                                .U32(kStateKindOffset, kState.usId + 1000u)
                                .U8(StatusbuffWin::kStateStackOffset, kState.bStacks ? 1 : 0)
                                .m_kBytes);
        }
        // Twenty more plain buffs, 111 to 130, to fill the bar.
        for (std::uint16_t usId = 111; usId <= 130; usId++) {
            // These rows leave the icon index at 0, and their state rows leave the kind and the
            // stack flag at 0. They serve to fill the grid, not to be cancelled or stacked.
            kViews.push_back(Row(kViewRowSize)
                                 .U16(0, usId)
                                 .Text(StatusbuffWin::kViewNameOffset, "Extra")
                                 .Text(kViewIconOffset, "BuffIcons")
                                 .U32(StatusbuffWin::kViewCategoryOffset, 1)
                                 .U8(StatusbuffWin::kViewShownOffset, 1)
                                 .m_kBytes);
            kRows.push_back(Row(kStateRowSize).U16(0, usId).m_kBytes);
        }
        // A view row too short for the shown-on-bar flag counts as no row.
        kViews.push_back(Row(StatusbuffWin::kViewShownOffset).U16(0, 701).m_kBytes);
        // The state row of 701 has its full size, so the short view row is the one thing that can
        // keep 701 off the bar.
        kRows.push_back(Row(kStateRowSize).U16(0, 701).m_kBytes);
        Load<AbStateViewHolder>("AbStateView.brn", kViews);
        Load<AbStateTableHolder>("AbState.brn", kRows);

        Load<ItemInfoHolder>("ItemInfo.brn",
                             {Row(120)
                                  .U16(0, 3001)
                                  .Text(kItemNameOffset, "ElixirOfLuck")
                                  .Text(StatusbuffWin::kItemDisplayNameOffset, "Elixir of Luck")
                                  .m_kBytes});
        // The index has to be built after the item table is loaded. The expiry warning takes its
        // display name from the item row, so "ElixirOfLuck" is the one name here that can produce
        // a message.
        BuildItemNameIndex();

        Load<ChargedEffectHolder>("ChargedEffect.brn",
                                  {Row(44).U16(0, kElixirEffect).Text(2, "Elixir").m_kBytes,
                                   Row(44).U16(0, kWingsEffect).Text(2, "Wings").m_kBytes,
                                   Row(44).U16(0, kSilentEffect).Text(2, "Lamp").m_kBytes,
                                   Row(44).U16(0, kBareEffect).Text(2, "Nothing").m_kBytes});
        const auto kIcon = [](std::uint16_t usId, const char* pcName, std::uint32_t uiCell,
                              const char* pcDisplay) {
            return Row(102)
                .U16(0, usId)
                .Text(kChargedIconNameOffset, pcName)
                .U32(kChargedIconCellOffset, uiCell)
                .Text(kChargedIconSheetOffset, "MallIcons")
                .Text(kChargedIconDisplayNameOffset, pcDisplay)
                .m_kBytes;
        };
        // The row ids 1 to 3 have nothing to do with the effect ids 7 to 10; the link is the name.
        // Effect 9 is "Lamp", which is the start of "LampOil" in row 3, and so gets cell 5 and the
        // name "Lamp Oil".
        Load<ChargedIconItemHolder>("ChargedIconItem.brn",
                                    {kIcon(1, "ElixirOfLuck", 3, "Elixir of Luck"),
                                     kIcon(2, "WingsOfDawn", 4, "Wings of Dawn"),
                                     kIcon(3, "LampOil", 5, "Lamp Oil")});
        Load<ChargedMessageItemHolder>(
            "ChargedMessageItem.brn",
            {Row(34).U16(0, 1).Text(kChargedMessageNameOffset, "ElixirOfLuck").m_kBytes,
             Row(34).U16(0, 2).Text(kChargedMessageNameOffset, "WingsOfDawn").m_kBytes});
    }

    static void ReleaseAllTableHolders() {
        TextData2Holder::ReleaseInstance();
        AbStateViewHolder::ReleaseInstance();
        AbStateTableHolder::ReleaseInstance();
        ItemInfoHolder::ReleaseInstance();
        // Built again once the item table is gone, so that the index is not left with entries made
        // from released rows.
        BuildItemNameIndex();
        ChargedEffectHolder::ReleaseInstance();
        ChargedIconItemHolder::ReleaseInstance();
        ChargedMessageItemHolder::ReleaseInstance();
    }

    // Bar
    //   A bar of the kind at the top level; the test stops when none is made.
    static StatusbuffWin* Bar(std::int32_t iKind) {
        // EXPECT_NE, because an ASSERT cannot be used in a function that returns a value. It
        // records the failure and the null is still handed back, so the callers follow up with an
        // ASSERT_NE of their own before using the bar.
        StatusbuffWin* pkBar = CreateStatusbuffWin(nullptr, iKind);
        EXPECT_NE(pkBar, nullptr);
        return pkBar;
    }

    // Hold
    //   The player takes the state with the remaining seconds.
    void Hold(std::uint16_t usId, float fSeconds = 120.0f, std::uint32_t uiStack = 0) {
        m_kPlayer.AddAbState(usId, fSeconds, 1);
        // The count is written straight into the state the player has just taken. With 0 nothing
        // is written and the state keeps what AddAbState gave it.
        if (uiStack != 0) {
            m_kPlayer.FindAbState(usId)->m_uiStackCount = uiStack;
        }
    }

    // Frame
    //   The bar's step at the time (the frame clock published first).
    static void Step(StatusbuffWin* pkBar, float fTime) {
        PublishFrameTime(fTime);
        pkBar->Update(fTime);
    }

    // Shown
    //   The states of the shown slots, in slot order (0 for a shown slot without a state).
    static std::vector<std::uint16_t> ShownStates(const StatusbuffWin* pkBar) {
        // Hidden slots are skipped and leave no gap, so an index in the result equals the slot
        // number only when the shown slots start at 0 and follow each other. Comparing the whole
        // vector also checks that nothing else is shown.
        std::vector<std::uint16_t> kShown;
        for (std::uint32_t ui = 0; ui < StatusbuffWin::kSlotCount; ui++) {
            if (pkBar->GetSlot(ui)->IsShow()) {
                kShown.push_back(pkBar->GetSlot(ui)->GetAbState());
            }
        }
        return kShown;
    }

    // PopupOf
    //   The bar's popup list (the skill windows' hooks make PopupListWin).
    static PopupListWin* PopupOf(const StatusbuffWin* pkBar) {
        // The cast is not checked at run time. It holds because SetUp installs the skill windows'
        // hooks, which make the popup; with other hooks in place this would read a wrong type.
        return static_cast<PopupListWin*>(pkBar->GetPopup());
    }

    static std::string CountText(const KtAbStateIcon* pkSlot) {
        const char* pcText = pkSlot->GetCountText()->GetText();
        return pcText != nullptr ? pcText : "";
    }

    static std::string ToolTip(const KtWin* pkWin) {
        return pkWin->GetToolTipText() != nullptr ? pkWin->GetToolTipText() : "";
    }

    // Effect
    //   A charged effect of the id ending at the packed date, added to the player's list.
    static void Effect(std::uint16_t usId, std::uint32_t uiEnd, std::uint32_t uiKey = 1) {
        // The record is laid out as key in bytes 0 to 3, id in 4 and 5, start date in 6 to 9 and
        // end date in 10 to 13, low byte first. The start stays zero, as the tests depend on the
        // end alone. Tests that hold several effects at once give each its own key.
        std::uint8_t aucWire[ChargedEffectRecord::kWireSize] = {};
        for (int i = 0; i < 4; i++) {
            aucWire[i] = static_cast<std::uint8_t>(uiKey >> (8 * i));
            aucWire[10 + i] = static_cast<std::uint8_t>(uiEnd >> (8 * i));
        }
        aucWire[4] = static_cast<std::uint8_t>(usId);
        aucWire[5] = static_cast<std::uint8_t>(usId >> 8);
        ASSERT_TRUE(ChargedEffectList::Get().Add(aucWire));
    }

    // Choose
    //   The popup entry's command, as a click on it delivers it.
    static void Choose(KtWin* pkPopup, std::uint32_t uiCommand) {
        ASSERT_NE(pkPopup, nullptr);
        // The message goes straight to the popup without a mouse or a hit test, so the popup need
        // not be open. It passes on the command as a chosen entry would.
        ASSERT_TRUE(KtWin::SendWinMsg(pkPopup, KtWin::MSG_COMMAND, uiCommand, 0));
    }

    // Resized
    //   The box's resize step with the moves of its left and top edges.
    static void Resized(StatusbuffWin* pkBar, std::int32_t iDx, std::int32_t iDy) {
        // The moves are a local array handed over by address, so a handler has to read them during
        // the call. The event is raised on the box and travels upwards, which is how the bar, its
        // parent, gets it. Moves of 0, 0 still mark a resize as running, and several tests use
        // that.
        std::int32_t aiMoved[2] = {iDx, iDy};
        pkBar->GetBox()->RaiseEvent(KtWinTextPanel::kEventResized, aiMoved, KtEventNode::kUp);
    }

    // MouseStep
    //   The bar's mouse step with the pointer at (x, y) and the left button just released or
    //   not.
    static void MouseStep(StatusbuffWin* pkBar, std::int32_t iX, std::int32_t iY, bool bReleased) {
        // Calls the bar's mouse step directly, past the window manager. The release flag is
        // cleared again afterwards, because the button array is global and a later step would
        // otherwise see the same release a second time.
        g_kMousePos = {iX, iY};
        g_akMouseButton[KT_MOUSE_LEFT_RELEASED] = {0, bReleased ? 1 : 0};
        bool bHit = false;
        pkBar->ProcessMouse(bHit);
        g_akMouseButton[KT_MOUSE_LEFT_RELEASED] = {0, 0};
    }

    std::optional<MsgBoxDataScope> m_kData;
    std::optional<std::string> m_kZoneBefore;
    FixedClock m_kClock;
    TableGameHooks m_kGame;
    MainChar m_kPlayer;
    StatusWinHooks* m_pkClockBefore = nullptr;
    KtGameHooks* m_pkGameBefore = nullptr;
    KtSkillWinHooks* m_pkSkillBefore = nullptr;
    ZoneSendHook m_kSendBefore;
    MainChar* m_pkPlayerBefore = nullptr;
    std::vector<std::string> m_kSent;
    std::vector<Bytes> m_kSentBodies;
};

TEST_F(StatusbuffWinTest, EachKindIsBuiltFromItsNodesWithTwentyHiddenSlotsInARow) {
    const KtScreenSize& kScreen = KtGetScreenSize();
    for (std::int32_t iKind = 0; iKind < StatusbuffWin::kKindCount; iKind++) {
        SCOPED_TRACE(iKind);
        StatusbuffWin* pkBar = Bar(iKind);
        ASSERT_NE(pkBar, nullptr);
        EXPECT_EQ(pkBar->GetKind(), iKind);
        EXPECT_STREQ(pkBar->GetName(), "StatusbuffWin");
        // Relies on the order of kTexts, whose first three entries belong to kinds 0, 1 and 2.
        EXPECT_EQ(ToolTip(pkBar), kTexts[iKind].pcText);
        EXPECT_EQ(pkBar->GetToolTipWin(), GetMultiLineTextWin());
        EXPECT_EQ(pkBar->GetWidth(), static_cast<std::uint32_t>(kBuffBarHandleRect.width));
        EXPECT_TRUE(pkBar->IsDraggable());
        EXPECT_TRUE(pkBar->IsIconsShown());
        EXPECT_FLOAT_EQ(pkBar->GetHoverWait(), 1.0f);
        EXPECT_FLOAT_EQ(pkBar->GetBoxAlpha(), 0.0f);
        EXPECT_FLOAT_EQ(pkBar->GetLastChargedRefresh(), 0.0f);
        EXPECT_FALSE(pkBar->IsOverflowShown());
        EXPECT_EQ(pkBar->GetCapacity(), 20u);

        // Placed by the ratio of its kind (over the bar and its slots).
        const std::int32_t iX = pkBar->GetX();
        const std::int32_t iY = pkBar->GetY();
        // The bar is moved away and placed again with the ratios expected for its kind. Landing on
        // the place it had after creation proves the ratios without repeating the pixel
        // arithmetic. The later check that y is not 0 rules out a bar that was simply left at the
        // top.
        pkBar->SetPosition(500, 500);
        pkBar->PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.1f,
                            StatusbuffWin::kRatioY[iKind]);
        EXPECT_EQ(pkBar->GetX(), iX);
        EXPECT_EQ(pkBar->GetY(), iY);
        EXPECT_NE(iY, 0);

        KtWinTextPanel* pkBox = pkBar->GetBox();
        ASSERT_NE(pkBox, nullptr);
        EXPECT_EQ(pkBox->GetParentWin(), pkBar);
        EXPECT_FALSE(pkBox->IsShow());
        EXPECT_FALSE(pkBox->IsEnable());
        EXPECT_TRUE(pkBox->IsResizable());
        EXPECT_FALSE(pkBox->IsDraggable());
        EXPECT_EQ(pkBox->GetBorderWidth(), 7u);
        EXPECT_EQ(pkBox->GetX(), kBuffBarBoxRect.x);
        EXPECT_EQ(pkBox->GetWidth(), static_cast<std::uint32_t>(kBuffBarBoxRect.width));
        EXPECT_EQ(pkBox->GetHeight(), static_cast<std::uint32_t>(kBuffBarBoxRect.height));

        PopupListWin* pkPopup = PopupOf(pkBar);
        ASSERT_NE(pkPopup, nullptr);
        EXPECT_FALSE(pkPopup->IsShow());
        EXPECT_EQ(pkPopup->GetListener(), pkBar);
        EXPECT_EQ(pkPopup->GetSkin(), GetSlotTexture(1));
        ASSERT_EQ(pkPopup->GetItemCount(), 2u);
        EXPECT_EQ(static_cast<KtWinBut*>(pkPopup->GetItem(0))->GetCommandId(), 1013u);
        EXPECT_EQ(static_cast<KtWinBut*>(pkPopup->GetItem(1))->GetCommandId(), 1012u);

        for (std::uint32_t ui = 0; ui < StatusbuffWin::kSlotCount; ui++) {
            SCOPED_TRACE(ui);
            KtWinImage* pkCell = pkBar->GetCell(ui);
            KtAbStateIcon* pkSlot = pkBar->GetSlot(ui);
            ASSERT_NE(pkCell, nullptr);
            ASSERT_NE(pkSlot, nullptr);
            // The cells follow the 20-pixel handle and are 20 pixels wide; the 16-pixel icon sits
            // 2 pixels inside on each side. Cell 3 thus starts at 80 and its icon at 82.
            EXPECT_EQ(pkCell->GetX(), 20 + 20 * static_cast<std::int32_t>(ui));
            EXPECT_EQ(pkCell->GetY(), 0);
            EXPECT_EQ(pkCell->GetWidth(), 20u);
            EXPECT_EQ(pkSlot->GetX(), 22 + 20 * static_cast<std::int32_t>(ui));
            EXPECT_EQ(pkSlot->GetY(), 2);
            EXPECT_EQ(pkSlot->GetWidth(), 16u);
            EXPECT_EQ(pkSlot->GetHeight(), 16u);
            EXPECT_FALSE(pkCell->IsShow());
            EXPECT_FALSE(pkSlot->IsShow());
            EXPECT_FALSE(pkSlot->IsEnable());
            // Only the buff bar's icons open the cancel menu.
            EXPECT_EQ(pkSlot->IsPopupEnabled(), iKind == StatusbuffWin::kBuffKind);
        }
        // Slots are numbered 0 to 19, so 20 is the first index past the end and must give null
        // rather than a read behind the array.
        EXPECT_EQ(pkBar->GetSlot(20), nullptr);
        EXPECT_EQ(pkBar->GetCell(20), nullptr);
    }
    EXPECT_EQ(CreateStatusbuffWin(nullptr, 3), nullptr);
    EXPECT_EQ(CreateStatusbuffWin(nullptr, -1), nullptr);
}

TEST_F(StatusbuffWinTest, WithoutARequiredPartCreateFailsLeavingNothing) {
    const std::string kPath = m_kData->Folder().PathOf("ResMenu/Game/BuffDeBuffWin.nif");
    // The layout with its textures, but for one node.
    const auto kWriteWithout = [this](const char* pcMissing) {
        // Copies all nodes but the named one and writes them over the same layout file, so the
        // next creation reads the reduced layout. A name that matches no node would leave the
        // layout complete, and the creation expected to fail would then succeed.
        std::vector<UiLayoutNode> kNodes;
        for (const UiLayoutNode& kNode : kBuffBarNodes) {
            if (std::strcmp(kNode.name, pcMissing) != 0) {
                kNodes.push_back(kNode);
            }
        }
        std::string kError;
        return WriteUiLayout(m_kData->Folder().Path(), kBuffBarLayoutFile, "BuffDeBuffWin",
                             kNodes.data(), kNodes.size(), kError);
    };
    const struct {
        const char* pcMissing;
        std::int32_t iKind;
    } kCases[] = {
        {"BuffBox", 0},   {"DeBuffBox", 1},     {"ChargedBuff", 2},     {"ReSizeBox", 0},
        {"ReSizeBox", 2}, {"CharBuffBox00", 0}, {"CharDeBuffBox00", 1}, {"ChargedBuffBox", 2},
    };
    // Each case pairs a node with a kind that needs it. The empty list of registered windows shows
    // that a bar given up halfway has taken its already made parts with it.
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcMissing);
        ASSERT_TRUE(kWriteWithout(kCase.pcMissing));
        EXPECT_EQ(CreateStatusbuffWin(nullptr, kCase.iKind), nullptr);
        EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
    }
    // Another kind's nodes are not needed.
    ASSERT_TRUE(kWriteWithout("DeBuffBox"));
    StatusbuffWin* pkBar = CreateStatusbuffWin(nullptr, 0);
    ASSERT_NE(pkBar, nullptr);
    // The bar made from the reduced layout is removed here, so that the emptiness check after the
    // next failure starts from no windows.
    Manager().DestroyAllWindows();

    ASSERT_EQ(std::remove(kPath.c_str()), 0);
    EXPECT_EQ(CreateStatusbuffWin(nullptr, 0), nullptr);
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
}

TEST_F(StatusbuffWinTest, WithoutTheSharedTextureCreateFails) {
    ASSERT_EQ(std::remove(m_kData->Folder().PathOf("ResMenu/Game/MainInterface.tga").c_str()), 0);
    // Deleting the file alone is not enough: a slot texture that is already loaded could still be
    // used. Releasing them forces the next creation to look for the missing file.
    ReleaseAllSlotTextures();
    EXPECT_EQ(CreateStatusbuffWin(nullptr, 0), nullptr);
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
}

TEST_F(StatusbuffWinTest, StatesPastTheGridAreCountedUnderTheOverflowSign) {
    StatusbuffWin* pkBar = Bar(0);
    ASSERT_NE(pkBar, nullptr);
    for (std::uint16_t usId = 101; usId <= 106; usId++) {
        Hold(usId);
    }
    // Box and grid are set to agree, 60 / 20 = 3 columns and 20 / 20 = 1 row. Six states are held,
    // so three are shown, while the count still reports all six; a count above the capacity is
    // what brings the sign.
    pkBar->SetBoxSize(60, 20);
    pkBar->ArrangeSlots(3, 1);
    Step(pkBar, 2.0f);
    EXPECT_EQ(ShownStates(pkBar), (std::vector<std::uint16_t>{101, 102, 103}));
    for (std::uint32_t ui = 0; ui < 20; ui++) {
        EXPECT_EQ(pkBar->GetCell(ui)->IsShow(), ui < 3) << ui;
    }
    EXPECT_EQ(pkBar->GetCount(), 6u);
    EXPECT_TRUE(pkBar->IsOverflowShown());

    // Six cells: everything fits and the sign goes.
    pkBar->SetBoxSize(120, 20);
    pkBar->ArrangeSlots(6, 1);
    Step(pkBar, 3.0f);
    EXPECT_EQ(ShownStates(pkBar), (std::vector<std::uint16_t>{101, 102, 103, 104, 105, 106}));
    EXPECT_EQ(pkBar->GetCount(), 6u);
    // Six states in six cells are a full grid, not an overflow: the sign needs a count larger than
    // the capacity.
    EXPECT_FALSE(pkBar->IsOverflowShown());

    // The sign is one pixel inside the handle.
    NiScreenElements* pkSign = pkBar->GetOverflowSign();
    ASSERT_NE(pkSign, nullptr);
    float fLeft = 0.0f;
    float fTop = 0.0f;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    ASSERT_TRUE(pkSign->GetScreenElementsData()->GetRectangle(0, fLeft, fTop, fWidth, fHeight));
    // The handle is 20 pixels wide and high, so one pixel inside on every side leaves 18 by 18
    // starting at 1, 1.
    EXPECT_FLOAT_EQ(fLeft, 1.0f);
    EXPECT_FLOAT_EQ(fTop, 1.0f);
    EXPECT_FLOAT_EQ(fWidth, 18.0f);
    EXPECT_FLOAT_EQ(fHeight, 18.0f);
}

TEST_F(StatusbuffWinTest, TheGridTakesRowsAndAWholeCellCountOnRelease) {
    StatusbuffWin* pkBar = Bar(0);
    ASSERT_NE(pkBar, nullptr);
    // Slots fill row by row: with 4 columns, slot i stands in column i % 4 and row i / 4. Slot 11
    // is in column 3 and row 2, at x = 20 + 3 * 20 = 80 and y = 2 * 20 = 40.
    pkBar->ArrangeSlots(4, 3);
    EXPECT_EQ(pkBar->GetCapacity(), 12u);
    const struct {
        std::uint32_t uiSlot;
        std::int32_t iX;
        std::int32_t iY;
    } kPlaces[] = {{0, 20, 0}, {3, 80, 0}, {4, 20, 20}, {11, 80, 40}};
    for (const auto& kPlace : kPlaces) {
        EXPECT_EQ(pkBar->GetCell(kPlace.uiSlot)->GetX(), kPlace.iX) << kPlace.uiSlot;
        EXPECT_EQ(pkBar->GetCell(kPlace.uiSlot)->GetY(), kPlace.iY) << kPlace.uiSlot;
        EXPECT_EQ(pkBar->GetSlot(kPlace.uiSlot)->GetX(), kPlace.iX + 2) << kPlace.uiSlot;
        EXPECT_EQ(pkBar->GetSlot(kPlace.uiSlot)->GetY(), kPlace.iY + 2) << kPlace.uiSlot;
    }
    // The slots past the grid keep their place.
    EXPECT_EQ(pkBar->GetCell(12)->GetX(), 20 + 20 * 12);
    // More cells than slots: the slots end at 20.
    pkBar->ArrangeSlots(30, 20);
    // The capacity is plainly columns times rows, 30 * 20 = 600, though only 20 slots exist. Code
    // that walks the grid has to stop at the slot count, not at the capacity.
    EXPECT_EQ(pkBar->GetCapacity(), 600u);
    EXPECT_EQ(pkBar->GetCell(19)->GetX(), 20 + 20 * 19);
    EXPECT_EQ(pkBar->GetCell(19)->GetY(), 0);
    // No columns: nothing is placed, however many rows.
    pkBar->ArrangeSlots(0, 4000000000u);
    EXPECT_EQ(pkBar->GetCapacity(), 0u);
    EXPECT_EQ(pkBar->GetCell(19)->GetX(), 20 + 20 * 19);
    // One column with a huge row count: the product 4000000000 still fits in 32 unsigned bits, and
    // the layout must end at the last slot instead of running through the rows. Slot 19 lands in
    // row 19, at y = 380.
    pkBar->ArrangeSlots(1, 4000000000u);
    EXPECT_EQ(pkBar->GetCapacity(), 4000000000u);
    EXPECT_EQ(pkBar->GetCell(19)->GetX(), 20);
    EXPECT_EQ(pkBar->GetCell(19)->GetY(), 20 * 19);

    // A mouse step without a resize lays the slots out on the box as it is.
    pkBar->SetBoxSize(47, 31);
    // The release is passed on, but no resize was started, so the box keeps its 47 by 31. The grid
    // takes the whole cells that fit: 47 / 20 = 2 columns and 31 / 20 = 1 row, a capacity of 2.
    MouseStep(pkBar, 0, 0, true);
    EXPECT_EQ(pkBar->GetBox()->GetWidth(), 47u);
    EXPECT_EQ(pkBar->GetCapacity(), 2u);

    // A resize, then the release: 47 = 2 cells + 7 (down), 31 = 1 cell + 11 (up).
    Resized(pkBar, 0, 0);
    EXPECT_TRUE(pkBar->IsResizingBox());
    MouseStep(pkBar, 0, 0, false);
    EXPECT_EQ(pkBar->GetBox()->GetWidth(), 47u) << "no snap before the release";
    MouseStep(pkBar, 0, 0, true);
    EXPECT_FALSE(pkBar->IsResizingBox());
    // Snapping goes to the nearest whole cell. 47 is 7 past 40, less than half a cell, and drops
    // to 40; 31 is 11 past 20, more than half, and rises to 40. That makes 2 by 2 cells, so slot 2
    // now begins the second row.
    EXPECT_EQ(pkBar->GetBox()->GetWidth(), 40u);
    EXPECT_EQ(pkBar->GetBox()->GetHeight(), 40u);
    EXPECT_EQ(pkBar->GetCapacity(), 4u);
    EXPECT_EQ(pkBar->GetCell(2)->GetX(), 20);
    EXPECT_EQ(pkBar->GetCell(2)->GetY(), 20);
    const BuffBarLayout& kStored = GetCurrentCharacterLayout().m_akBuffBars[0];
    EXPECT_EQ(kStored.usWidth, 40u);
    EXPECT_EQ(kStored.usHeight, 40u);
}

TEST_F(StatusbuffWinTest, ADragOnTheBoxsLeftOrTopEdgeMovesTheBar) {
    StatusbuffWin* pkBar = Bar(1);
    ASSERT_NE(pkBar, nullptr);
    pkBar->SetPosition(300, 200);
    const struct {
        std::int32_t iDx;
        std::int32_t iDy;
        std::int32_t iX;
        std::int32_t iY;
    } kSteps[] = {{-20, 0, 280, 200}, {0, 15, 280, 215}, {0, 0, 280, 215}, {5, -5, 285, 210}};
    // The steps add up on the same bar: 300 - 20 = 280, 200 + 15 = 215, no change, then 280 + 5 =
    // 285 and 215 - 5 = 210. The bar follows the moved edge, so the side of the box that is not
    // dragged can stay where it is on the screen.
    for (const auto& kStep : kSteps) {
        Resized(pkBar, kStep.iDx, kStep.iDy);
        EXPECT_EQ(pkBar->GetX(), kStep.iX);
        EXPECT_EQ(pkBar->GetY(), kStep.iY);
    }
    // Another window's resize is not the box's.
    std::int32_t aiMoved[2] = {50, 50};
    // Same event and same moves, but sent by another window: the bar has to compare the sender, or
    // this would push it to 335.
    pkBar->OnEvent(StatusbuffWin::kBoxResizedEvent, aiMoved, Win(0, 0, 10, 10));
    EXPECT_EQ(pkBar->GetX(), 285);

    // The bar's place goes into the layout record as fractions of the screen.
    Step(pkBar, 2.0f);
    // Index 1 is the debuff bar's own entry. The step wrote the place divided by the screen size,
    // which is 1024 by 768 here.
    const BuffBarLayout& kStored = GetCurrentCharacterLayout().m_akBuffBars[1];
    EXPECT_FLOAT_EQ(kStored.fLeft, 285.0f / 1024.0f);
    EXPECT_FLOAT_EQ(kStored.fTop, 210.0f / 768.0f);
}

TEST_F(StatusbuffWinTest, TheBuffBarShowsCategoriesOneToThreeThenZeroAndTheDebuffBarFour) {
    for (std::uint16_t usId :
         std::vector<std::uint16_t>{1, 401, 301, 601, 201, 102, 701, 402, 101}) {
        Hold(usId);
    }
    StatusbuffWin* pkBuffs = Bar(0);
    StatusbuffWin* pkDebuffs = Bar(1);
    ASSERT_NE(pkBuffs, nullptr);
    ASSERT_NE(pkDebuffs, nullptr);
    Step(pkBuffs, 2.0f);
    // Updated directly, as Step has already published 2.0 and both bars are to see the same frame.
    pkDebuffs->Update(2.0f);
    // 601 is not shown on a bar; 701's view row is too short to say.
    EXPECT_EQ(ShownStates(pkBuffs), (std::vector<std::uint16_t>{102, 101, 201, 301, 1}));
    // Within one category the order is that in which the player took the states, so 102 comes
    // before 101 on the other bar and 401 before 402 here. Category 0 comes last among the buffs
    // although its number is the lowest.
    EXPECT_EQ(ShownStates(pkDebuffs), (std::vector<std::uint16_t>{401, 402}));
    EXPECT_EQ(pkBuffs->GetCount(), 5u);
    EXPECT_EQ(pkDebuffs->GetCount(), 2u);
    EXPECT_TRUE(pkBuffs->GetSlot(0)->IsEnable());
    EXPECT_TRUE(pkBuffs->GetCell(4)->IsShow());
    EXPECT_FALSE(pkBuffs->GetCell(5)->IsShow());
    EXPECT_EQ(pkBuffs->GetSlot(0)->GetToolTipWin(), GetMultiLineTextWin());

    // A state that ends leaves the next refill.
    m_kPlayer.RemoveAbState(101, true);
    // The refill starts over from slot 0, so the states behind the ended one move up and the fifth
    // cell, filled before, is hidden again.
    Step(pkBuffs, 3.0f);
    EXPECT_EQ(ShownStates(pkBuffs), (std::vector<std::uint16_t>{102, 201, 301, 1}));
    EXPECT_FALSE(pkBuffs->GetCell(4)->IsShow());
}

TEST_F(StatusbuffWinTest, AStackedStateTakesTheNextSlotForItsCount) {
    Hold(101);
    Hold(501, 60.0f, 3);
    Hold(502, 60.0f, 4); // a count without the row's stack flag takes no slot
    Hold(102);
    StatusbuffWin* pkBar = Bar(0);
    ASSERT_NE(pkBar, nullptr);
    Step(pkBar, 2.0f);
    // Four states give five: 501 uses slot 1 for its icon and slot 2 for its count, which moves
    // 502 and 102 on to slots 3 and 4.
    EXPECT_EQ(pkBar->GetCount(), 5u);
    EXPECT_EQ(pkBar->GetSlot(1)->GetAbState(), 501);
    KtAbStateIcon* pkCount = pkBar->GetSlot(2);
    EXPECT_TRUE(pkCount->IsShow());
    EXPECT_TRUE(pkCount->IsEnable());
    EXPECT_TRUE(pkBar->GetCell(2)->IsShow());
    ASSERT_NE(pkCount->GetCountText(), nullptr);
    EXPECT_EQ(CountText(pkCount), "x3");
    EXPECT_TRUE(pkCount->GetCountText()->IsShow());
    EXPECT_EQ(pkBar->GetSlot(3)->GetAbState(), 502);
    EXPECT_EQ(pkBar->GetSlot(4)->GetAbState(), 102);
    EXPECT_EQ(CountText(pkBar->GetSlot(3)), "");

    // The count at the grid's end is only counted; the refill clears the old count.
    pkBar->ArrangeSlots(2, 1);
    // With two cells, 101 and 501 fill the grid and the count of 501 would be third. It is left
    // undrawn but still counted, so the total stays 5 and exceeds the capacity of 2. Slot 2 must
    // also lose its "x3", or the old text would come back with the slot.
    Step(pkBar, 3.0f);
    EXPECT_EQ(ShownStates(pkBar), (std::vector<std::uint16_t>{101, 501}));
    EXPECT_FALSE(pkBar->GetSlot(2)->IsShow());
    EXPECT_EQ(CountText(pkBar->GetSlot(2)), "");
    EXPECT_EQ(pkBar->GetCount(), 5u);
    EXPECT_TRUE(pkBar->IsOverflowShown());
}

TEST_F(StatusbuffWinTest, NoMoreThanTwentyStatesAreCounted) {
    StatusbuffWin* pkBar = Bar(0);
    ASSERT_NE(pkBar, nullptr);
    // Nineteen plain states, a stacked one whose count would be the 21st, one more after it.
    for (std::uint16_t usId = 101; usId <= 106; usId++) {
        Hold(usId);
    }
    // 101 to 106 are six states and 111 to 123 thirteen, nineteen in all. 501 becomes the
    // twentieth in slot 19, and both its count and state 124 fall past the limit.
    for (std::uint16_t usId = 111; usId <= 123; usId++) {
        Hold(usId);
    }
    Hold(501, 30.0f, 2);
    Hold(124);
    Step(pkBar, 2.0f);
    EXPECT_EQ(pkBar->GetCount(), 20u);
    EXPECT_EQ(pkBar->GetSlot(19)->GetAbState(), 501);
    EXPECT_EQ(CountText(pkBar->GetSlot(19)), "");
    // Counting stops at 20, which equals the full grid's capacity, so the sign stays away even
    // though 124 is held and not shown.
    EXPECT_FALSE(pkBar->IsOverflowShown());
    pkBar->ArrangeSlots(1, 1);
    Step(pkBar, 3.0f);
    EXPECT_EQ(pkBar->GetCount(), 20u);
    EXPECT_EQ(ShownStates(pkBar), (std::vector<std::uint16_t>{101}));
}

TEST_F(StatusbuffWinTest, ATooltipShowsTheNameAndTheTimeLeft) {
    // Below a minute the seconds are truncated and raised by one, but not past 59: 25.9 gives 26,
    // while 59.0 and 59.7 give 59. From 60 on whole minutes are shown, 3725 / 60 = 62. Above
    // 600000 seconds, and from -1 down, the name stands alone. The infinite and very large values
    // matter because converting a float outside the integer's range is undefined in C++, so the
    // range has to be tested before the conversion.
    const struct {
        float fSeconds;
        const char* pcToolTip;
    } kCases[] = {
        {25.0f, "Haste\n\n26 seconds"},
        {25.9f, "Haste\n\n26 seconds"},
        {0.5f, "Haste\n\n1 seconds"},
        {59.0f, "Haste\n\n59 seconds"},
        {59.7f, "Haste\n\n59 seconds"},
        {60.0f, "Haste\n\n1 minutes"},
        {90.0f, "Haste\n\n1 minutes"},
        {3725.0f, "Haste\n\n62 minutes"},
        {600000.0f, "Haste\n\n10000 minutes"},
        {600001.0f, "Haste"},
        {-1.0f, "Haste"},
        {-0.5f, "Haste\n\n1 seconds"}, // truncated to 0
        {-1.0f / 0.0f, "Haste"},
        {1e12f, "Haste"},
    };
    StatusbuffWin* pkBar = Bar(0);
    ASSERT_NE(pkBar, nullptr);
    float fTime = 2.0f;
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.fSeconds);
        // The same state is taken anew for each case, so the earlier one is removed first and its
        // remaining time cannot linger.
        m_kPlayer.ClearAbStates(false);
        Hold(101, kCase.fSeconds);
        Step(pkBar, fTime += 1.0f);
        EXPECT_EQ(ToolTip(pkBar->GetSlot(0)), kCase.pcToolTip);
    }
}

TEST_F(StatusbuffWinTest, TheRemainingTimeShowsDaysHoursAndMinutes) {
    // Whole days, then hours, then minutes, with leading parts left out when days, or days and
    // hours, are zero. Minutes are truncated, 59:59 giving 59, but 20 seconds show as 1 rather
    // than 0. An effect that ended two minutes ago gives -120 / 60 = -2, so a negative time is not
    // turned into 0.
    const struct {
        const char* pcWhat;
        std::int32_t iServerSeconds; // past 12:00:00 of the day
        std::uint32_t uiEnd;
        const char* pcText;
    } kCases[] = {
        {"1 day 2 hours 3 minutes", 0, Packed(11, 14, 3), "1 days 2 hours 3 min"},
        {"exactly a day", 0, Packed(11, 12, 0), "1 days 0 hours 0 min"},
        {"45 minutes", 0, Packed(10, 12, 45), "45 min"},
        {"an hour", 0, Packed(10, 13, 0), "1 hours 0 min"},
        {"20 seconds", 40, Packed(10, 12, 1), "1 min"},
        {"59 minutes 59 seconds", 1, Packed(10, 13, 0), "59 min"},
        {"over", 120, Packed(10, 12, 0), "-2 min"},
    };
    const std::time_t tNoon = m_kClock.m_tNow;
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        m_kClock.m_tNow = tNoon + kCase.iServerSeconds;
        ChargedEffectList::Get().Clear();
        Effect(kElixirEffect, kCase.uiEnd);
        char acText[StatusbuffWin::kTimeTextSize];
        StatusbuffWin::RemainingTimeText(acText, sizeof(acText),
                                         ChargedEffectList::Get().GetHead());
        EXPECT_STREQ(acText, kCase.pcText);
    }
    // The buffer starts with other text, so the empty result shows that a null record writes an
    // end mark instead of leaving the buffer alone.
    char acText[8] = "stale";
    StatusbuffWin::RemainingTimeText(acText, sizeof(acText), nullptr);
    EXPECT_STREQ(acText, "");
    // A short buffer takes what fits.
    m_kClock.m_tNow = tNoon;
    ChargedEffectList::Get().Clear();
    Effect(kElixirEffect, Packed(11, 14, 3));
    StatusbuffWin::RemainingTimeText(acText, sizeof(acText), ChargedEffectList::Get().GetHead());
    // Eight bytes hold seven characters and the terminating zero, so the text is cut after the
    // space. The null buffer in the last call has nothing to compare; the test only requires that
    // the call returns.
    EXPECT_STREQ(acText, "1 days ");
    StatusbuffWin::RemainingTimeText(nullptr, 8, ChargedEffectList::Get().GetHead());
}

TEST_F(StatusbuffWinTest, TheExpiryWarningsComeOnceAtSixtyThirtyAndFiveMinutes) {
    StatusbuffWin* pkBar = Bar(2);
    ASSERT_NE(pkBar, nullptr);
    const std::uint8_t* pucMessage = FindChargedMessageItem("Elixir");
    ASSERT_NE(pucMessage, nullptr);
    // The steps build on each other through the name's flag. 3600 warns and sets it to 1, so the
    // repeat is silent; 3000 sets it back to 0, which allows the warning at 1800. At 300 the
    // message comes and the entry is removed, so a second 300 finds none and stays silent. 1830 is
    // 30 whole minutes and warns again, while 3601 is just too early.
    const struct {
        std::int32_t iSeconds;
        const char* pcMessage; // null: none
        int iWarned;           // the name's flag afterwards; -1 no entry
    } kSteps[] = {
        {3601, nullptr, -1},
        {3600, "Elixir of Luck runs out in 60 minutes.", 1},
        {3600, nullptr, 1},
        {3000, nullptr, 0},
        {1800, "Elixir of Luck runs out in 30 minutes.", 1},
        {1799, nullptr, 0},
        {300, "Elixir of Luck runs out in 5 minutes.", -1},
        {300, nullptr, -1},
        {1830, "Elixir of Luck runs out in 30 minutes.", 1},
        {2, nullptr, 1},
        {0, nullptr, 1},
    };
    for (const auto& kStep : kSteps) {
        SCOPED_TRACE(kStep.iSeconds);
        m_kGame.m_kMessages.clear();
        pkBar->WarnExpiry(pucMessage, kStep.iSeconds);
        if (kStep.pcMessage != nullptr) {
            ASSERT_EQ(m_kGame.m_kMessages.size(), 1u);
            EXPECT_EQ(m_kGame.m_kMessages[0], kStep.pcMessage);
        } else {
            EXPECT_TRUE(m_kGame.m_kMessages.empty());
        }
        // The flags are kept under the full name of the message row, "ElixirOfLuck", not under the
        // "Elixir" the row was looked up by.
        const auto kFound = pkBar->GetWarnings().find("ElixirOfLuck");
        if (kStep.iWarned < 0) {
            EXPECT_EQ(kFound, pkBar->GetWarnings().end());
        } else {
            ASSERT_NE(kFound, pkBar->GetWarnings().end());
            EXPECT_EQ(kFound->second, kStep.iWarned);
        }
    }
    pkBar->ClearWarnings();
    EXPECT_TRUE(pkBar->GetWarnings().empty());

    // A message row whose name has no item row, and no row at all, warn of nothing.
    m_kGame.m_kMessages.clear();
    // "Wings" does find the message row "WingsOfDawn", but the item table has no item of that
    // name, so there is no display name to put into the text.
    pkBar->WarnExpiry(FindChargedMessageItem("Wings"), 3600);
    pkBar->WarnExpiry(nullptr, 3600);
    EXPECT_TRUE(m_kGame.m_kMessages.empty());
    EXPECT_TRUE(pkBar->GetWarnings().empty());
}

TEST_F(StatusbuffWinTest, TheChargedBarRefreshesEveryTenSecondsAndWarnsOnTheSystemLine) {
    StatusbuffWin* pkBar = Bar(2);
    ASSERT_NE(pkBar, nullptr);
    Effect(kElixirEffect, Packed(10, 13, 0), 1); // an hour left
    Effect(kBareEffect, Packed(10, 13, 0), 2);   // no icon or message row: skipped
    Effect(kSilentEffect, Packed(11, 14, 3), 3); // an icon, no message
    Effect(99, Packed(10, 13, 0), 4);            // no charged effect row: skipped

    Step(pkBar, 5.0f);
    EXPECT_FALSE(pkBar->GetSlot(0)->IsShow()) << "not yet 10 seconds";
    Step(pkBar, 10.0f);
    EXPECT_FALSE(pkBar->GetSlot(0)->IsShow());
    Step(pkBar, 10.5f);
    // A refresh needs more than 10 seconds since the last one, which starts at 0: 5.0 and exactly
    // 10.0 do nothing, 10.5 refills and becomes the new starting point.
    EXPECT_FLOAT_EQ(pkBar->GetLastChargedRefresh(), 10.5f);
    // Of the four effects two are shown. A skipped one takes no slot, so the third effect in the
    // list stands directly behind the first, in slot 1.
    EXPECT_EQ(pkBar->GetCount(), 2u);
    EXPECT_TRUE(pkBar->GetSlot(0)->IsShow());
    EXPECT_TRUE(pkBar->GetSlot(0)->IsEnable());
    EXPECT_TRUE(pkBar->GetSlot(1)->IsShow());
    EXPECT_FALSE(pkBar->GetSlot(2)->IsShow());
    EXPECT_EQ(ToolTip(pkBar->GetSlot(0)), "Elixir of Luck\n\nTime left: 1 hours 0 min");
    EXPECT_EQ(ToolTip(pkBar->GetSlot(1)), "Lamp Oil\n\nTime left: 1 days 2 hours 3 min");
    EXPECT_EQ(pkBar->GetSlot(1)->GetIconIndex(), 5);
    ASSERT_EQ(m_kGame.m_kMessages.size(), 1u);
    EXPECT_EQ(m_kGame.m_kMessages[0], "Elixir of Luck runs out in 60 minutes.");

    // Between refreshes the slots stay as they are.
    Effect(kWingsEffect, Packed(10, 12, 30), 5);
    // 20.0 is 9.5 seconds after the refresh at 10.5, so the new effect has to wait; 20.6 is 10.1
    // seconds after it.
    Step(pkBar, 20.0f);
    EXPECT_FALSE(pkBar->GetSlot(2)->IsShow());
    Step(pkBar, 20.6f);
    EXPECT_TRUE(pkBar->GetSlot(2)->IsShow());
    EXPECT_EQ(ToolTip(pkBar->GetSlot(2)), "Wings of Dawn\n\nTime left: 30 min");
    // The server clock has not moved, so the elixir is still at 60 minutes, but its flag is
    // already set. The wings are at exactly 30 minutes and have a message row, yet no item row to
    // name them.
    EXPECT_EQ(m_kGame.m_kMessages.size(), 1u) << "each warning once";

    // One cell: the rest is counted under the sign, the effect without an icon row too (its
    // effect row is there).
    pkBar->ArrangeSlots(1, 1);
    // Once the single cell is filled, the rest is counted by its effect row alone. The elixir, the
    // bare effect, the lamp and the wings make 4; id 99 has no effect row and is left out.
    Step(pkBar, 31.0f);
    EXPECT_EQ(pkBar->GetCount(), 4u);
    EXPECT_TRUE(pkBar->GetSlot(0)->IsShow());
    EXPECT_FALSE(pkBar->GetSlot(1)->IsShow());
    EXPECT_TRUE(pkBar->IsOverflowShown());
}

TEST_F(StatusbuffWinTest, TheHideCommandHidesEverythingOnceAndTheShowCommandBringsItBack) {
    Hold(101);
    StatusbuffWin* pkBar = Bar(0);
    ASSERT_NE(pkBar, nullptr);
    // A grid without cells has capacity 0, so the one held state is already too many and the sign
    // appears. This gives the hide command a sign to remove.
    pkBar->ArrangeSlots(0, 0);
    Step(pkBar, 2.0f);
    EXPECT_TRUE(pkBar->IsOverflowShown());
    // The box normally shows when the pointer rests on it; it is shown by hand here so that the
    // hide command has something to hide.
    pkBar->GetBox()->SetShow(true);

    Choose(PopupOf(pkBar), StatusbuffWin::kHideCommand);
    EXPECT_FALSE(pkBar->IsIconsShown());
    EXPECT_FALSE(pkBar->GetBox()->IsShow());
    for (std::uint32_t ui = 0; ui < 20; ui++) {
        EXPECT_FALSE(pkBar->GetCell(ui)->IsShow()) << ui;
        EXPECT_FALSE(pkBar->GetSlot(ui)->IsShow()) << ui;
    }
    // While hidden only the place is stored.
    pkBar->ArrangeSlots(20, 1);
    // 512 of 1024 pixels is the 0.5 found in the layout below. The state is still held and the
    // grid now has room for it, so the empty slot 0 proves that a hidden bar does not refill.
    pkBar->SetPosition(512, 384);
    Step(pkBar, 3.0f);
    EXPECT_FALSE(pkBar->GetSlot(0)->IsShow());
    EXPECT_FALSE(pkBar->IsOverflowShown());
    EXPECT_FLOAT_EQ(GetCurrentCharacterLayout().m_akBuffBars[0].fLeft, 0.5f);

    // A second hide does nothing.
    pkBar->GetCell(3)->SetShow(true);
    // Cell 3 was made visible by hand as a marker. Had the second hide run again, it would have
    // hidden the cell.
    Choose(PopupOf(pkBar), StatusbuffWin::kHideCommand);
    EXPECT_TRUE(pkBar->GetCell(3)->IsShow());
    EXPECT_FALSE(pkBar->IsIconsShown());

    Choose(PopupOf(pkBar), StatusbuffWin::kShowCommand);
    EXPECT_TRUE(pkBar->IsIconsShown());
    EXPECT_TRUE(pkBar->GetBox()->IsShow());
    // The show command turns on all twenty cells and slots, filled or not. The next step's refill
    // then hides the ones without a state, leaving 101.
    for (std::uint32_t ui = 0; ui < 20; ui++) {
        EXPECT_TRUE(pkBar->GetCell(ui)->IsShow()) << ui;
        EXPECT_TRUE(pkBar->GetSlot(ui)->IsShow()) << ui;
    }
    Step(pkBar, 4.0f);
    EXPECT_EQ(ShownStates(pkBar), (std::vector<std::uint16_t>{101}));
    // Shown already: the show command does nothing.
    Choose(PopupOf(pkBar), StatusbuffWin::kShowCommand);
    // A show command that ran again would have turned on every slot; slot 1 staying hidden proves
    // that it did not.
    EXPECT_FALSE(pkBar->GetSlot(1)->IsShow());
    // A command from another sender is not the popup's.
    std::uint32_t uiHide = StatusbuffWin::kHideCommand;
    // The event carries a pointer to the command, as the popup would send it, but the sender is a
    // different window, so the bar must ignore it.
    pkBar->OnEvent(StatusbuffWin::kPopupCommandEvent, &uiHide, Win(0, 0, 4, 4));
    EXPECT_TRUE(pkBar->IsIconsShown());
}

TEST_F(StatusbuffWinTest, TheChargedBarClearsWhenHiddenAndRefillsAtOnceWhenShown) {
    StatusbuffWin* pkBar = Bar(2);
    ASSERT_NE(pkBar, nullptr);
    Effect(kSilentEffect, Packed(11, 14, 3));
    Step(pkBar, 11.0f);
    EXPECT_TRUE(pkBar->GetSlot(0)->IsShow());
    Choose(PopupOf(pkBar), StatusbuffWin::kHideCommand);
    EXPECT_FALSE(pkBar->GetSlot(0)->IsShow());
    // Only 1.5 seconds after the refresh at 11.0, and no update runs in between. The refill seen
    // next therefore comes from the show command itself, which also moves the start of the
    // 10-second wait to 12.5.
    PublishFrameTime(12.5f);
    Choose(PopupOf(pkBar), StatusbuffWin::kShowCommand);
    EXPECT_TRUE(pkBar->GetSlot(0)->IsShow());
    EXPECT_FALSE(pkBar->GetSlot(1)->IsShow()) << "cleared, then refilled";
    EXPECT_FLOAT_EQ(pkBar->GetLastChargedRefresh(), 12.5f);
}

TEST_F(StatusbuffWinTest, ARightClickOnTheHandleOpensThePopupAtThePointer) {
    StatusbuffWin* pkBar = Bar(0);
    ASSERT_NE(pkBar, nullptr);
    pkBar->SetPosition(100, 100);
    ASSERT_TRUE(Manager().ShowWindow(pkBar));
    Frame(105, 105, false, true);
    EXPECT_TRUE(pkBar->IsRightPressed());
    // The popup opens on the release and at the release point, 106, 107, not where the button went
    // down.
    Frame(106, 107, false, false);
    EXPECT_FALSE(pkBar->IsRightPressed());
    PopupListWin* pkPopup = PopupOf(pkBar);
    EXPECT_TRUE(pkPopup->IsShow());
    EXPECT_EQ(pkPopup->GetX(), 106);
    EXPECT_EQ(pkPopup->GetY(), 107);
    const std::vector<KtWin*>& kPopups = Manager().GetPopups();
    EXPECT_NE(std::find(kPopups.begin(), kPopups.end(), pkPopup), kPopups.end());

    // A release without a press over the bar opens nothing.
    Manager().ClosePopupsFrom(pkPopup);
    // Closed and hidden by hand, so that a popup opened by the lone release would be noticed. The
    // handler is called directly from here on, because a full frame would supply a matching press
    // as well.
    pkPopup->SetShow(false);
    g_kMousePos = {105, 105};
    pkBar->OnEvent(StatusbuffWin::kRightReleasedEvent, &g_kMousePos, pkBar);
    EXPECT_FALSE(pkPopup->IsShow());
    // A press elsewhere marks nothing.
    g_kMousePos = {400, 400};
    pkBar->OnEvent(StatusbuffWin::kRightPressedEvent, &g_kMousePos, pkBar);
    EXPECT_FALSE(pkBar->IsRightPressed());
}

TEST_F(StatusbuffWinTest, ARightClickOnABuffIconAsksTheServerToEndTheState) {
    Hold(102);
    Hold(1);
    StatusbuffWin* pkBar = Bar(0);
    ASSERT_NE(pkBar, nullptr);
    pkBar->SetPosition(100, 100);
    ASSERT_TRUE(Manager().ShowWindow(pkBar));
    Step(pkBar, 2.0f);
    KtAbStateIcon* pkIcon = pkBar->GetSlot(0);
    ASSERT_EQ(pkIcon->GetAbState(), 102);
    ASSERT_NE(pkIcon->GetPopup(), nullptr);

    // The icon's own popup opens at the pointer, not the bar's.
    Frame(100 + 22 + 8, 100 + 2 + 8, false, true);
    // Slot 0's icon starts at 22, 2 in the bar and is 16 pixels wide, so adding 8 aims at its
    // middle, 130, 110 on the screen.
    Frame(100 + 22 + 8, 100 + 2 + 8, false, false);
    KtWin* pkMenu = pkIcon->GetPopup()->GetWin();
    EXPECT_TRUE(pkMenu->IsShow());
    EXPECT_FALSE(PopupOf(pkBar)->IsShow());
    Choose(pkMenu, KtAbStateIcon::kCancelCommand);
    ASSERT_EQ(m_kSent, (std::vector<std::string>{"9/84"}));
    // State 102 has kind 102 + 1000 = 1102 = 0x044E, sent with the low byte first.
    EXPECT_EQ(m_kSentBodies[0], (Bytes{0x4E, 0x04})) << "kind 1102";
    EXPECT_TRUE(m_kGame.m_kMessages.empty());

    // Categories 0 and 4 are refused on the system line, nothing sent.
    KtAbStateIcon* pkResting = pkBar->GetSlot(1);
    ASSERT_EQ(pkResting->GetAbState(), 1);
    Choose(pkResting->GetPopup()->GetWin(), KtAbStateIcon::kCancelCommand);
    // The buff bar would not show a category 4 state, so the slot is switched to 401 by hand to
    // reach that refusal through an icon whose menu is enabled.
    pkResting->SetAbState(401);
    Choose(pkResting->GetPopup()->GetWin(), KtAbStateIcon::kCancelCommand);
    EXPECT_EQ(m_kSent.size(), 1u);
    EXPECT_EQ(m_kGame.m_kMessages, (std::vector<std::string>{"This state cannot be cancelled.",
                                                             "This state cannot be cancelled."}));

    // The debuff bar's icons have no menu.
    Hold(401);
    StatusbuffWin* pkDebuffs = Bar(1);
    ASSERT_NE(pkDebuffs, nullptr);
    pkDebuffs->SetPosition(100, 300);
    ASSERT_TRUE(Manager().ShowWindow(pkDebuffs));
    Step(pkDebuffs, 3.0f);
    ASSERT_EQ(pkDebuffs->GetSlot(0)->GetAbState(), 401);
    Frame(100 + 22 + 8, 300 + 2 + 8, false, true);
    Frame(100 + 22 + 8, 300 + 2 + 8, false, false);
    // The icon does own a popup object; what the debuff bar lacks is the permission to open it, so
    // the check is that the window stays hidden.
    ASSERT_NE(pkDebuffs->GetSlot(0)->GetPopup(), nullptr);
    EXPECT_FALSE(pkDebuffs->GetSlot(0)->GetPopup()->GetWin()->IsShow());
}

TEST_F(StatusbuffWinTest, TheBoxShowsAfterThePointerRestsOnItAndFadesWhenItLeaves) {
    StatusbuffWin* pkBar = Bar(0);
    ASSERT_NE(pkBar, nullptr);
    pkBar->SetPosition(100, 100);
    KtWinTextPanel* pkBox = pkBar->GetBox();
    g_kMousePos = {150, 110};
    // The wait of 1 runs down at ten times the frame time: 0.05 s steps, gone after two.
    PublishFrameTime(1.0f);
    // The step between the two published times is what counts, 0.05 seconds. Ten times that takes
    // 0.5 off the wait of 1, so the box is still hidden after one step and appears after the
    // second.
    PublishFrameTime(1.05f);
    pkBar->Update(1.05f);
    EXPECT_NEAR(pkBar->GetHoverWait(), 0.5f, 1e-4f);
    EXPECT_FALSE(pkBox->IsShow());
    PublishFrameTime(1.1f);
    pkBar->Update(1.1f);
    EXPECT_TRUE(pkBox->IsShow());
    // The step that ends the wait already raises the box by twice the frame time, 2 * 0.05 = 0.1.
    // The alpha drawn is the sine of that share of a quarter turn, about 0.156, so the box fades
    // in quickly at first and softly at the end.
    EXPECT_NEAR(pkBar->GetBoxAlpha(), 0.1f, 1e-4f);
    EXPECT_NEAR(pkBox->GetAlpha(), std::sin(1.5707964f * 0.1f), 1e-4f);
    // About thirteen steps of 0.1 are more than the nine that are left, so the exact 1.0
    // afterwards also shows that the value is held at its upper end.
    for (float fTime = 1.15f; fTime < 1.8f; fTime += 0.05f) {
        PublishFrameTime(fTime);
        pkBar->Update(fTime);
    }
    EXPECT_FLOAT_EQ(pkBar->GetBoxAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(pkBox->GetAlpha(), 1.0f);

    // Away from it, while a resize runs, it stays.
    g_kMousePos = {600, 600};
    Resized(pkBar, 0, 0);
    PublishFrameTime(1.85f);
    pkBar->Update(1.85f);
    EXPECT_FLOAT_EQ(pkBar->GetBoxAlpha(), 1.0f);
    // The release ends the running resize; until then the box would stay visible with the pointer
    // far away.
    MouseStep(pkBar, 600, 600, true);
    // Then it fades at twice the frame time and hides, the wait back at 1.
    for (float fTime = 1.9f; fTime < 2.1f; fTime += 0.05f) {
        PublishFrameTime(fTime);
        pkBar->Update(fTime);
    }
    EXPECT_TRUE(pkBox->IsShow());
    EXPECT_GT(pkBar->GetBoxAlpha(), 0.0f);
    // The first loop took off about four steps of 0.1, leaving roughly 0.6. These further steps
    // are more than enough to reach 0, where the value is held, the box hides and the wait is set
    // up for the next visit.
    for (float fTime = 2.1f; fTime < 2.6f; fTime += 0.05f) {
        PublishFrameTime(fTime);
        pkBar->Update(fTime);
    }
    EXPECT_FALSE(pkBox->IsShow());
    EXPECT_FLOAT_EQ(pkBar->GetBoxAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(pkBox->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(pkBar->GetHoverWait(), 1.0f);
}

} // namespace

TEST_F(StatusbuffWinTest, TheBorderStateIsOnTheBorderDuringAResizeOrNone) {
    StatusbuffWin* pkBar = Bar(0);
    ASSERT_NE(pkBar, nullptr);
    pkBar->SetPosition(300, 200);
    pkBar->SetBoxSize(100, 60);
    std::int32_t iBoxX = 0;
    std::int32_t iBoxY = 0;
    // The points are taken from the box's place on the screen, because the pointer is in screen
    // coordinates while the box's own position counts from the bar.
    pkBar->GetBox()->GetScreenPosition(iBoxX, iBoxY);
    const struct {
        const char* pcWhere;
        std::int32_t iX;
        std::int32_t iY;
        std::uint8_t ucState;
    } kPoints[] = {
        {"left edge", iBoxX + 2, iBoxY + 30, 1},
        {"bottom edge, outside", iBoxX + 50, iBoxY + 60 + 5, 1},
        {"inside", iBoxX + 50, iBoxY + 30, 0},
        {"far away", iBoxX + 300, iBoxY + 300, 0},
    };
    // The border reaches to both sides of the edge: 2 pixels inside the left edge and 5 pixels
    // below the bottom one both count, as the border is 7 wide. The middle of the box, 30 pixels
    // or more from any edge, does not.
    for (const auto& kPoint : kPoints) {
        g_kMousePos = {kPoint.iX, kPoint.iY};
        EXPECT_EQ(pkBar->GetBorderState(), kPoint.ucState) << kPoint.pcWhere;
    }
    // A bar whose box cannot be resized has no border.
    g_kMousePos = {iBoxX + 2, iBoxY + 30};
    // The pointer is back on the left edge point that gave 1 in the table, so the 0 here comes
    // from the resizable flag alone.
    pkBar->GetBox()->SetResizable(false);
    EXPECT_EQ(pkBar->GetBorderState(), 0);
    pkBar->GetBox()->SetResizable(true);
    // During a resize, wherever the pointer is.
    Resized(pkBar, 0, 0);
    // The point lies far outside, where the table expected 0. The running resize is tested ahead
    // of the place, so 2 holds even when a fast drag leaves the border behind.
    g_kMousePos = {iBoxX + 300, iBoxY + 300};
    EXPECT_EQ(pkBar->GetBorderState(), 2);
}
