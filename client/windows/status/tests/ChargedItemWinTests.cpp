// The charged items window on the interface data the writer makes ("Game\ComItemWin.nif"): its
// parts, the nodes it cannot do without, the help button that needs its node, the pages over
// the effects and both item groups, the rows of effects and items that lack a table row or a
// date, showing and the buttons; and the item view rows found by name.

#include "client/windows/status/ChargedItemWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/Item.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/KtLayout.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"
#include "client/shell/ChargedEffectList.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/ItemViewRows.h"
#include "client/windows/status/StatusWinHooks.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/ChargedItemLayout.h"

namespace {

// Pack
//   The packed date of the fields (year as the byte, less 2000).
constexpr std::uint32_t Pack(std::uint32_t uiYearByte, std::uint32_t uiMonth, std::uint32_t uiDay,
                             std::uint32_t uiHour, std::uint32_t uiMinute) {
    // Year in bits 0 to 7, month from bit 8, day from 13, hour from 19, minute from 25. Nothing is
    // masked, so an oversized field would spill into the next one. Pack(12, 12, 12, 12, 13) gives
    // 0x1A618C0C, which stands for 2012-12-12 12:13.
    return uiYearByte | (uiMonth << 8) | (uiDay << 13) | (uiHour << 19) | (uiMinute << 25);
}

constexpr std::uint32_t kStart = Pack(12, 12, 12, 12, 13);
// The five fields all differ, so a term that swapped two of them would show; kStart could not
// reveal that, with month, day and hour all 12.
constexpr std::uint32_t kEnd = Pack(13, 1, 2, 3, 4);
// The year byte 255 is what marks a date as absent; the other fields are zero.
constexpr std::uint32_t kNoDate = Pack(255, 0, 0, 0, 0);
constexpr const char* kEffectTerm = "2012-12-12 12:13~2013-01-02 03:04";
constexpr const char* kItemTerm = "~ 2012-12-12 12:13";

// The rows of the tables: the charged effects 1-3 named "Buff<n>" and 4 "Orphan" (no view row
// of that name); the view rows of the buffs (ids 701-703) and of the items 501-510 and 600.
// Items 501-510 are charged (class 4, with a date), 600 has no date (class 0), 650 has no view
// row.
constexpr std::uint16_t kFirstChargedItem = 501;
constexpr std::uint16_t kDatelessItem = 600;
constexpr std::uint16_t kViewlessItem = 650;
constexpr std::uint16_t kOrphanEffect = 4;
// LoadTables writes charged effects 1 to 4 only, so this id has no row there.
constexpr std::uint16_t kUnknownEffect = 9;

// The description is the last field and the row ends with it, which lets a test shorten the row
// and cut into the description alone.
constexpr std::size_t kViewRowSize = kItemViewDescriptionOffset + kItemViewDescriptionSize;
constexpr std::size_t kItemRowSize = 231;
constexpr std::size_t kChargedRowSize = 44;

// The item id a buff's view row gives, and the descriptions of the rows.
constexpr std::uint16_t BuffItemId(std::uint16_t usEffect) {
    // Effect 2 maps to item id 702. The orphan effect would give 704, for which no view row is
    // written.
    return static_cast<std::uint16_t>(700 + usEffect);
}
std::string DescriptionOf(std::uint16_t usId) {
    // The tables give an item three different texts, such as "Item501", "View501" and "Desc501".
    // Seeing this one in a row proves that the window shows the description and not one of the
    // names.
    return "Desc" + std::to_string(usId);
}

// Row bytes: zeros, then the fields at their offsets.
class RowBytes {
public:
    // The size is fixed here and the setters do not check their offsets, so a field has to lie
    // inside it. The setters return the object so that a row can be written as one chain.
    explicit RowBytes(std::size_t uiSize) : m_kData(uiSize, 0) {}
    RowBytes& U16(std::size_t uiOffset, std::uint16_t usValue) {
        LittleEndian::StoreU16(&m_kData[uiOffset], usValue);
        return *this;
    }
    RowBytes& U32(std::size_t uiOffset, std::uint32_t uiValue) {
        LittleEndian::StoreU32(&m_kData[uiOffset], uiValue);
        return *this;
    }
    RowBytes& Text(std::size_t uiOffset, const std::string& kText) {
        // Writes no terminator. A shorter text is ended by the zero fill, while one that fills its
        // field has none, which the name lookup test relies on.
        std::memcpy(&m_kData[uiOffset], kText.data(), kText.size());
        return *this;
    }
    // The reference is good only as long as the builder. Callers that chain from a temporary must
    // copy the bytes within the same expression, as ViewRow does by returning a vector by value.
    const std::vector<std::uint8_t>& Bytes() const { return m_kData; }

private:
    std::vector<std::uint8_t> m_kData;
};

std::vector<std::uint8_t> ViewRow(std::uint16_t usId, const std::string& kName) {
    return RowBytes(kViewRowSize)
        .U16(kItemViewIdOffset, usId)
        .Text(kItemViewNameOffset, kName)
        .Text(kItemViewDescriptionOffset, DescriptionOf(usId))
        .Bytes();
}

// Releases the test's reference to an item.
struct ReleaseItem {
    // Items are reference counted, so the test gives up its own reference instead of deleting the
    // object.
    void operator()(Item* pkItem) const { pkItem->DecRefCount(); }
};
using ItemPtr = std::unique_ptr<Item, ReleaseItem>;

// The charged items in their two groups.
class TestStatusHooks : public StatusWinHooks {
public:
    // Stands in for the player's charged items. The total has to agree with the two groups, since
    // the pages are laid out over group A followed by group B.
    std::uint32_t CountChargedItems() override {
        return static_cast<std::uint32_t>(m_kA.size() + m_kB.size());
    }
    std::uint32_t CountChargedItemsA() override { return static_cast<std::uint32_t>(m_kA.size()); }
    Item* GetChargedItemA(std::uint32_t uiIndex) override {
        // An index past the group gives null instead of reading beyond the vector.
        return uiIndex < m_kA.size() ? m_kA[uiIndex] : nullptr;
    }
    Item* GetChargedItemB(std::uint32_t uiIndex) override {
        return uiIndex < m_kB.size() ? m_kB[uiIndex] : nullptr;
    }

    // Plain pointers without ownership; m_kItems holds the references that keep these items alive.
    std::vector<Item*> m_kA;
    std::vector<Item*> m_kB;
};

// Every id but "none" has a view: the slot's icon cell is the id it shows.
class TestItemHooks : public KtItemWinHooks {
public:
    bool GetItemViewInfo(std::uint16_t usItemId, KtItemViewInfo& rkInfo) override {
        rkInfo = KtItemViewInfo();
        // Using the item id as the icon index lets Rows read back from the slot which item it
        // shows.
        rkInfo.m_iIconIndex = usItemId;
        return true;
    }
};

// Counts the help window's openings.
class TestGameHooks : public KtGameHooks {
public:
    void ShowHelpWin() override { m_uiHelpShown++; }
    std::uint32_t m_uiHelpShown = 0;
};

// What a row shows: the item id of its icon (-1 when the slot is empty) and its two texts.
struct RowShows {
    std::int32_t m_iItem;
    std::string m_kName;
    std::string m_kTerm;
    // The comparison covers icon, name and term together, so one check of a page catches a row
    // that mixes two entries.
    bool operator==(const RowShows&) const = default;
};

// Lets googletest print a mismatching row as text, for example {501, "Desc501", "~ 2012-12-12
// 12:13"}.
std::ostream& operator<<(std::ostream& kOut, const RowShows& kShown) {
    return kOut << "{" << kShown.m_iItem << ", \"" << kShown.m_kName << "\", \"" << kShown.m_kTerm
                << "\"}";
}

const RowShows kEmpty = {-1, "", ""};

// RowShows of an effect's and a charged item's row.
RowShows EffectRow(std::uint16_t usEffect) {
    // Expected values come from the view row the effect's name leads to: effect 2 gives icon 702
    // and "Desc702". SetEffects gives its effects the same dates, so the term is constant.
    return {BuffItemId(usEffect), DescriptionOf(BuffItemId(usEffect)), kEffectTerm};
}
RowShows ItemRow(std::uint16_t usId, const std::string& kTerm = kItemTerm) {
    return {usId, DescriptionOf(usId), kTerm};
}

std::string TextOf(const KtWinText* pkText) {
    // Both a missing control and a null text read as an empty string, so tests that need to know
    // the control exists check the pointer separately.
    const char* pcText = pkText != nullptr ? pkText->GetText() : nullptr;
    return pcText != nullptr ? pcText : "";
}

class ChargedItemWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        // The layout builder's texts use font slot 2: the box font shows them.
        GetFontState().aspFonts[KtLayout::kTextFontSlot] =
            static_cast<KtSlotFont*>(m_kData->Font());
        // The terms are calendar fields: the zone is pinned.
        const char* pcZone = std::getenv("TZ");
        // The value is copied because the pointer from getenv may no longer be valid once setenv
        // has run. An unset variable is kept apart from an empty one so that TearDown can restore
        // either.
        m_kZone = pcZone != nullptr ? std::optional<std::string>(pcZone) : std::nullopt;
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the new zone; setting the variable alone does not promise
        // that for every time function.
        tzset();
        m_pkPreviousFactory = SetLayoutFactory(&m_kFactory);
        m_pkPreviousAccess = SetWinAccess(&KtUiWinAccess::Instance());
        m_pkPreviousStatusHooks = SetStatusWinHooks(&m_kStatusHooks);
        m_pkPreviousItemHooks = SetItemWinHooks(&m_kItemHooks);
        m_pkPreviousGameHooks = SetGameHooks(&m_kGameHooks);
        // The effect list is one shared object, so entries from an earlier test would otherwise
        // shift the rows.
        ChargedEffectList::Get().Clear();
        LoadTables();
    }

    void TearDown() override {
        // The windows go first, while the items, tables and hooks they were built on are still
        // there.
        Manager().Shutdown();
        // The hooks' plain pointers are dropped before m_kItems releases the items, so they do not
        // dangle. The items in turn are released before their table.
        m_kStatusHooks.m_kA.clear();
        m_kStatusHooks.m_kB.clear();
        m_kItems.clear();
        ChargedEffectList::Get().Clear();
        ItemInfoHolder::ReleaseInstance();
        ItemViewInfoHolder::ReleaseInstance();
        ChargedEffectHolder::ReleaseInstance();
        SetGameHooks(m_pkPreviousGameHooks);
        SetItemWinHooks(m_pkPreviousItemHooks);
        SetStatusWinHooks(m_pkPreviousStatusHooks);
        SetWinAccess(m_pkPreviousAccess);
        SetLayoutFactory(m_pkPreviousFactory);
        // Puts the zone back as it was, removing the variable if it had not been set, so that
        // later tests see the same process environment.
        if (m_kZone) {
            setenv("TZ", m_kZone->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        GetFontState().aspFonts[KtLayout::kTextFontSlot] = nullptr;
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // Load
    //   Writes the rows as the holder's table and loads it.
    template <typename Holder>
    void Load(const std::vector<std::vector<std::uint8_t>>& kRows) {
        TableWriter kWriter(Holder::kVersion);
        for (const std::vector<std::uint8_t>& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = m_kTables.PathOf(Holder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    void LoadTables() {
        std::vector<std::vector<std::uint8_t>> kItemRows;
        // The record is zero apart from the id, the name, the class and a stack size of 1. The
        // class decides whether the window shows a date for the item.
        auto AddItemRow = [&kItemRows](std::uint16_t usId, std::uint32_t uiClass) {
            kItemRows.push_back(RowBytes(kItemRowSize)
                                    .U16(0, usId)
                                    .Text(Item::kIndexNameOffset, "Item" + std::to_string(usId))
                                    .U32(Item::kClassOffset, uiClass)
                                    .U32(Item::kMaxStackOffset, 1)
                                    .Bytes());
        };
        std::vector<std::vector<std::uint8_t>> kViewRows;
        for (std::uint16_t usId = kFirstChargedItem; usId < kFirstChargedItem + 10; usId++) {
            AddItemRow(usId, Item::kChargedClass);
            kViewRows.push_back(ViewRow(usId, "View" + std::to_string(usId)));
        }
        AddItemRow(kDatelessItem, 0);
        kViewRows.push_back(ViewRow(kDatelessItem, "Dateless"));
        // This item has a row of its own, so it can be created, but no view row, so the window has
        // nothing to show for it.
        AddItemRow(kViewlessItem, Item::kChargedClass);
        for (std::uint16_t usEffect = 1; usEffect <= 3; usEffect++) {
            // Buffs get view rows only. The name is the link: charged effect 1 is called "Buff1",
            // and the view row of that name gives item id 701.
            kViewRows.push_back(ViewRow(BuffItemId(usEffect), "Buff" + std::to_string(usEffect)));
        }
        Load<ItemInfoHolder>(kItemRows);
        Load<ItemViewInfoHolder>(kViewRows);

        std::vector<std::vector<std::uint8_t>> kChargedRows;
        for (std::uint16_t usEffect = 1; usEffect <= kOrphanEffect; usEffect++) {
            const std::string kName =
                usEffect == kOrphanEffect ? "Orphan" : "Buff" + std::to_string(usEffect);
            // The id takes the first two bytes and the name follows at byte 2.
            kChargedRows.push_back(
                RowBytes(kChargedRowSize).U16(0, usEffect).Text(2, kName).Bytes());
        }
        Load<ChargedEffectHolder>(kChargedRows);
    }

    // MakeItem
    //   A new item of the id whose record starts with the packed date; the test keeps it.
    Item* MakeItem(std::uint16_t usId, std::uint32_t uiDate = kStart) {
        ItemRecord kRecord;
        kRecord.m_usItemId = usId;
        LittleEndian::StoreU32(kRecord.m_aucData, uiDate);
        Item* pkItem = Item::CreateFromRecord(kRecord);
        // ASSERT is not possible in a function with a return value, so a failure is recorded and
        // null is returned, which the callers would then put into a group.
        EXPECT_NE(pkItem, nullptr) << usId;
        if (pkItem != nullptr) {
            // The wrapper takes over the new item's reference. The returned plain pointer stays
            // valid until TearDown clears the vector, even after the item has left its group.
            m_kItems.emplace_back(pkItem);
        }
        return pkItem;
    }

    // SetItems
    //   Group A holds the charged items 501, 502, ... (uiCountA of them), group B the next
    //   uiCountB.
    void SetItems(std::uint32_t uiCountA, std::uint32_t uiCountB) {
        m_kStatusHooks.m_kA.clear();
        m_kStatusHooks.m_kB.clear();
        // Ids run on from group A into group B, so SetItems(4, 2) makes 501 to 504 in A and 505
        // and 506 in B. Only 501 to 510 have table rows, which limits the two counts to 10
        // together.
        std::uint16_t usId = kFirstChargedItem;
        for (std::uint32_t i = 0; i < uiCountA; i++) {
            m_kStatusHooks.m_kA.push_back(MakeItem(usId++));
        }
        for (std::uint32_t i = 0; i < uiCountB; i++) {
            m_kStatusHooks.m_kB.push_back(MakeItem(usId++));
        }
    }

    // SetEffects
    //   The active charged effects, each from kStart to kEnd, in order.
    static void SetEffects(const std::vector<std::uint16_t>& kIds) {
        ChargedEffectList& kList = ChargedEffectList::Get();
        kList.Clear();
        // Each entry gets its own key, counted from 1, so that two effects are never taken for the
        // same one.
        std::uint32_t uiKey = 1;
        for (std::uint16_t usId : kIds) {
            std::uint8_t aucWire[ChargedEffectRecord::kWireSize];
            // The wire form is the key in bytes 0 to 3, the effect id in 4 and 5, the start date
            // in 6 to 9 and the end date in 10 to 13.
            LittleEndian::StoreU32(aucWire, uiKey++);
            LittleEndian::StoreU16(aucWire + 4, usId);
            LittleEndian::StoreU32(aucWire + 6, kStart);
            LittleEndian::StoreU32(aucWire + 10, kEnd);
            ASSERT_TRUE(kList.Add(aucWire));
        }
    }

    // Rows
    //   What the four rows show.
    static std::vector<RowShows> Rows(const ChargedItemWin* pkWin) {
        std::vector<RowShows> kRows;
        for (std::uint32_t i = 0; i < ChargedItemWin::kRowCount; i++) {
            const ChargedItemWin::Row* pkRow = pkWin->GetRow(i);
            const KtWinIconSlot* pkIcon = pkRow->m_spIcon;
            // A cleared row hides its icon slot, and its old icon index may still be stored there.
            // Visibility is therefore asked first, and a hidden slot counts as -1.
            kRows.push_back({pkIcon->IsShow() ? pkIcon->GetIconIndex() : -1,
                             TextOf(pkRow->m_spName), TextOf(pkRow->m_spTerm)});
        }
        return kRows;
    }

    // Press
    //   The control's command, delivered as a window message.
    static void Press(ChargedItemWin* pkWin, std::uint32_t uiCommand) {
        // Goes through SendWinMsg rather than calling the window's command method, so the routing
        // of the message is tested as well.
        ASSERT_TRUE(KtWin::SendWinMsg(pkWin, KtWin::MSG_COMMAND, uiCommand, 0));
    }

    // Buttons
    //   The window's buttons by command.
    static std::map<std::uint32_t, KtWinBut*> Buttons(KtWin* pkWin) {
        std::map<std::uint32_t, KtWinBut*> kButtons;
        std::int32_t iIndex = 0;
        // iIndex is the walk's position, which FirstChildWin moves on until no child is left. It
        // must start at 0 and not be changed inside the loop.
        while (KtWin* pkChild = pkWin->FirstChildWin(iIndex)) {
            if (KtWinBut* pkButton = NiDynamicCast<KtWinBut>(pkChild)) {
                // The insertion fails if the command is already in the map, so two buttons sharing
                // one command are reported instead of one hiding the other.
                EXPECT_TRUE(kButtons.emplace(pkButton->GetCommandId(), pkButton).second);
            }
        }
        return kButtons;
    }

    std::string LayoutPath() const {
        return m_kData->Folder().PathOf("ResMenu/Game/ComItemWin.nif");
    }

    std::optional<MsgBoxDataScope> m_kData;
    TempFolder m_kTables;
    std::optional<std::string> m_kZone;
    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkPreviousFactory = nullptr;
    KtWinAccess* m_pkPreviousAccess = nullptr;
    TestStatusHooks m_kStatusHooks;
    StatusWinHooks* m_pkPreviousStatusHooks = nullptr;
    TestItemHooks m_kItemHooks;
    KtItemWinHooks* m_pkPreviousItemHooks = nullptr;
    TestGameHooks m_kGameHooks;
    KtGameHooks* m_pkPreviousGameHooks = nullptr;
    // Keeps every item made during a test until TearDown. SetItems may thus replace the groups
    // while a window still shows the earlier items.
    std::vector<ItemPtr> m_kItems;
};

} // namespace

TEST_F(ChargedItemWinTest, TheWindowIsBuiltFromItsLayoutAtTheLeftEdge) {
    KtWin* pkParent = Win(0, 0, 1024, 768);
    ChargedItemWin* pkWin = CreateChargedItemWin(pkParent);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_STREQ(pkWin->GetName(), ChargedItemWin::kWindowName);
    EXPECT_EQ(pkWin->GetParentWin(), pkParent);
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_EQ(pkWin->GetPage(), 0u);
    EXPECT_EQ(pkWin->GetWidth(), static_cast<std::uint32_t>(kChargedItemFrameRect.width));
    const KtScreenSize& kScreen = KtGetScreenSize();
    // A plain window of the same size is placed by the ratios 0 and 0.5, and its position is the
    // expected one. The check thus holds for whatever screen size is set and however PlaceByRatio
    // rounds.
    KtWin* pkPlaced = Win(0, 0, pkWin->GetWidth(), pkWin->GetHeight());
    pkPlaced->PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.0f, 0.5f);
    EXPECT_EQ(pkWin->GetX(), pkPlaced->GetX());
    EXPECT_EQ(pkWin->GetY(), pkPlaced->GetY());

    // The close, page and help buttons at their nodes.
    const std::map<std::uint32_t, KtWinBut*> kButtons = Buttons(pkWin);
    ASSERT_EQ(kButtons.size(), 4u);
    const struct {
        std::uint32_t m_uiCommand;
        UiLayoutRect m_kRect;
    } kControls[] = {
        {ChargedItemWin::kCloseCommand, kChargedItemCloseRect},
        {ChargedItemWin::kPreviousCommand, kChargedItemPreviousRect},
        {ChargedItemWin::kNextCommand, kChargedItemNextRect},
        {ChargedItemWin::kHelpCommand, kChargedItemHelpRect},
    };
    for (const auto& kControl : kControls) {
        SCOPED_TRACE(kControl.m_uiCommand);
        ASSERT_EQ(kButtons.count(kControl.m_uiCommand), 1u);
        const KtWinBut* pkButton = kButtons.at(kControl.m_uiCommand);
        EXPECT_EQ(pkButton->GetX(), kControl.m_kRect.x);
        EXPECT_EQ(pkButton->GetY(), kControl.m_kRect.y);
    }

    // The title in yellow, centred both ways; the theme cut from the skin.
    bool bTitle = false;
    bool bTheme = false;
    std::int32_t iIndex = 0;
    while (KtWin* pkChild = pkWin->FirstChildWin(iIndex)) {
        if (KtWinText* pkText = NiDynamicCast<KtWinText>(pkChild);
            pkText != nullptr && pkText->GetX() == kChargedItemTitleRect.x - 2) {
            bTitle = true;
            EXPECT_EQ(TextOf(pkText), GetTextData(ChargedItemWin::kTitleText));
            EXPECT_EQ(pkText->GetTextNode()->GetAlignFlags(),
                      static_cast<std::int32_t>(KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE));
            float afColour[3] = {};
            pkText->GetTextNode()->GetColor(afColour[0], afColour[1], afColour[2]);
            EXPECT_EQ(afColour[0], 1.0f);
            EXPECT_EQ(afColour[1], 1.0f);
            EXPECT_EQ(afColour[2], 0.0f);
        }
        KtWinImage* pkImage = NiDynamicCast<KtWinImage>(pkChild);
        // The null test matters: if the theme texture failed to load, an image without a texture
        // would compare equal to it.
        if (pkImage != nullptr && pkImage->GetTexture() != nullptr &&
            pkImage->GetTexture() == GetSlotTexture(ChargedItemWin::kThemeTextureSlot)) {
            bTheme = true;
            EXPECT_EQ(pkImage->GetX(), kChargedItemThemeRect.x);
        }
    }
    EXPECT_TRUE(bTitle);
    EXPECT_TRUE(bTheme);

    // Four empty rows: the icon slot 3 pixels inside its image, the texts over theirs.
    for (std::uint32_t i = 0; i < ChargedItemWin::kRowCount; i++) {
        SCOPED_TRACE(i);
        const ChargedItemWin::Row* pkRow = pkWin->GetRow(i);
        ASSERT_NE(pkRow, nullptr);
        ASSERT_NE(pkRow->m_spIcon, nullptr);
        ASSERT_NE(pkRow->m_spName, nullptr);
        ASSERT_NE(pkRow->m_spTerm, nullptr);
        KtWin* pkSlotImage = pkRow->m_spIcon->GetParentWin();
        ASSERT_NE(pkSlotImage, nullptr);
        EXPECT_EQ(pkSlotImage->GetParentWin(), pkWin);
        EXPECT_EQ(pkSlotImage->GetX(), kChargedItemSlotRects[i].x);
        EXPECT_EQ(pkSlotImage->GetY(), kChargedItemSlotRects[i].y);
        // The icon is a child of the slot image, so its position counts from that image's corner
        // and equals the bare inset, wherever the row lies.
        EXPECT_EQ(pkRow->m_spIcon->GetX(), ChargedItemWin::kIconInset);
        EXPECT_EQ(pkRow->m_spIcon->GetY(), ChargedItemWin::kIconInset);
        EXPECT_FALSE(pkRow->m_spIcon->IsShow());
        EXPECT_EQ(pkRow->m_spName->GetX(), kChargedItemNameRects[i].x);
        EXPECT_EQ(pkRow->m_spTerm->GetX(), kChargedItemTermRects[i].x);
        EXPECT_EQ(pkRow->m_spName->GetTextNode()->GetAlignFlags(),
                  static_cast<std::int32_t>(KtWinText::ALIGN_MIDDLE));
        EXPECT_EQ(pkRow->m_spTerm->GetTextNode()->GetAlignFlags(),
                  static_cast<std::int32_t>(KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE));
    }
    EXPECT_EQ(pkWin->GetRow(ChargedItemWin::kRowCount), nullptr);
    EXPECT_EQ(Rows(pkWin), std::vector<RowShows>(4, kEmpty));
}

TEST_F(ChargedItemWinTest, WithoutTheHelpNodeThereIsNoHelpButton) {
    ASSERT_TRUE(
        ImageSetTestSupport::WriteLayoutWithout(LayoutPath(), kChargedItemNodes, "HelpLinkNor"));
    ChargedItemWin* pkWin = CreateChargedItemWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    const std::map<std::uint32_t, KtWinBut*> kButtons = Buttons(pkWin);
    EXPECT_EQ(kButtons.count(ChargedItemWin::kHelpCommand), 0u);
    EXPECT_EQ(kButtons.size(), 3u);
}

TEST_F(ChargedItemWinTest, WithoutTheInterfaceSheetThereIsNoHelpButton) {
    std::string kSheet =
        std::string("ResMenu/") + GetSlotTextureName(ChargedItemWin::kHelpTextureSlot) + ".tga";
    // The texture name may contain backslashes, which the file system calls used here would take
    // as part of a file name.
    for (char& c : kSheet) {
        c = c == '\\' ? '/' : c;
    }
    ASSERT_TRUE(std::filesystem::remove(m_kData->Folder().PathOf(kSheet))) << kSheet;
    // The file is already deleted, but the sheet may have been loaded before. Releasing it makes
    // the next use go back to the missing file.
    ReleaseSlotTexture(ChargedItemWin::kHelpTextureSlot);
    ChargedItemWin* pkWin = CreateChargedItemWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(Buttons(pkWin).count(ChargedItemWin::kHelpCommand), 0u);
}

TEST_F(ChargedItemWinTest, TheLayoutsNodesLieInItsFrameAndTheRowsApart) {
    for (const UiLayoutNode& kNode : kChargedItemNodes) {
        SCOPED_TRACE(kNode.name);
        EXPECT_GE(kNode.rect.x, 0);
        EXPECT_GE(kNode.rect.y, 0);
        EXPECT_LE(kNode.rect.x + kNode.rect.width, kChargedItemFrameRect.width);
        EXPECT_LE(kNode.rect.y + kNode.rect.height, kChargedItemFrameRect.height);
    }
    // Four buttons and three parts for each of the four rows make 16 rectangles. The panel, title
    // and theme stay out of this list, so it compares only the parts a row or a click depends on.
    std::vector<UiLayoutRect> kApart = {kChargedItemPreviousRect, kChargedItemNextRect,
                                        kChargedItemHelpRect, kChargedItemCloseRect};
    for (std::uint32_t i = 0; i < ChargedItemWin::kRowCount; i++) {
        // The 32 x 32 icon slot fits 3 pixels inside its picture.
        EXPECT_GE(kChargedItemSlotRects[i].width, ChargedItemWin::kIconInset + 32);
        EXPECT_GE(kChargedItemSlotRects[i].height, ChargedItemWin::kIconInset + 32);
        kApart.insert(kApart.end(), {kChargedItemSlotRects[i], kChargedItemNameRects[i],
                                     kChargedItemTermRects[i]});
    }
    auto Overlap = [](const UiLayoutRect& kA, const UiLayoutRect& kB) {
        // The comparisons are strict, so rectangles that only touch do not overlap: one covering x
        // 0 to 10 and one starting at 10 fail the test 10 < 10.
        return kA.x < kB.x + kB.width && kB.x < kA.x + kA.width && kA.y < kB.y + kB.height &&
               kB.y < kA.y + kA.height;
    };
    for (std::size_t i = 0; i < kApart.size(); i++) {
        // Starting at i + 1 takes each pair once and never compares a rectangle with itself.
        for (std::size_t j = i + 1; j < kApart.size(); j++) {
            EXPECT_FALSE(Overlap(kApart[i], kApart[j])) << i << " " << j;
        }
    }
    // Node names count from 01 and the arrays from 0, so "ItemUseTerm03" belongs to index 2. The
    // lookup is case sensitive: "Slot01" is a node, "slot01" is not.
    EXPECT_EQ(FindChargedItemNode("ItemUseTerm03")->rect.y, kChargedItemTermRects[2].y);
    EXPECT_EQ(FindChargedItemNode("slot01"), nullptr);
}

TEST_F(ChargedItemWinTest, WithoutARequiredNodeCreateFailsLeavingNothing) {
    for (const char* pcMissing : {"Panel01", "Slot01", "Slot04", "ItemTxt01", "ItemTxt03",
                                  "ItemUseTerm02", "ItemUseTerm04"}) {
        SCOPED_TRACE(pcMissing);
        ASSERT_TRUE(
            ImageSetTestSupport::WriteLayoutWithout(LayoutPath(), kChargedItemNodes, pcMissing));
        EXPECT_EQ(CreateChargedItemWin(nullptr), nullptr);
        // A creation that fails midway must not leave a half-built window registered with the
        // manager.
        EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
    }
    // Nor without the layout.
    ASSERT_TRUE(std::filesystem::remove(LayoutPath()));
    EXPECT_EQ(CreateChargedItemWin(nullptr), nullptr);
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
}

TEST_F(ChargedItemWinTest, PagesRunOverTheEffectsAndThenBothItemGroups) {
    SetEffects({1, 2, 3});
    SetItems(4, 2);
    ChargedItemWin* pkWin = CreateChargedItemWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    // Creation leaves the rows empty; they are filled by a refresh, a page turn or showing the
    // window.
    pkWin->Refresh();
    const std::vector<RowShows> kPage0 = {EffectRow(1), EffectRow(2), EffectRow(3), ItemRow(501)};
    // With nine entries at four a page, entry n is an effect below 3 and otherwise item n - 3.
    // Page 1 starts at entry 4, item index 1, which is 502. Its last entry is 7, item index 4, the
    // first of group B, 505. So this page crosses from one group into the other.
    const std::vector<RowShows> kPage1 = {ItemRow(502), ItemRow(503), ItemRow(504), ItemRow(505)};
    const std::vector<RowShows> kPage2 = {ItemRow(506), kEmpty, kEmpty, kEmpty};
    EXPECT_EQ(Rows(pkWin), kPage0);

    const struct {
        std::uint32_t m_uiCommand;
        std::uint32_t m_uiPage;
        // Refers to the page vectors above instead of copying them, so they must stay declared
        // before the table and outlive it.
        const std::vector<RowShows>& m_kRows;
    } kSteps[] = {
        {ChargedItemWin::kNextCommand, 1, kPage1},
        {ChargedItemWin::kNextCommand, 2, kPage2},
        {ChargedItemWin::kNextCommand, 2, kPage2}, // the last page
        {ChargedItemWin::kPreviousCommand, 1, kPage1},
        {ChargedItemWin::kPreviousCommand, 0, kPage0},
        {ChargedItemWin::kPreviousCommand, 0, kPage0}, // the first page
    };
    for (const auto& kStep : kSteps) {
        SCOPED_TRACE(testing::Message() << kStep.m_uiCommand << " to " << kStep.m_uiPage);
        Press(pkWin, kStep.m_uiCommand);
        EXPECT_EQ(pkWin->GetPage(), kStep.m_uiPage);
        EXPECT_EQ(Rows(pkWin), kStep.m_kRows);
    }
}

TEST_F(ChargedItemWinTest, TurningAtTheEndsChangesNothingUntilTheNextRefresh) {
    SetEffects({1, 2, 3});
    SetItems(4, 2);
    ChargedItemWin* pkWin = CreateChargedItemWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->NextPage();
    pkWin->NextPage();
    ASSERT_EQ(pkWin->GetPage(), 2u);
    // The rows stay as they were even though the lists changed under them.
    SetEffects({});
    pkWin->NextPage();
    EXPECT_EQ(pkWin->GetPage(), 2u);
    EXPECT_EQ(Rows(pkWin), (std::vector<RowShows>{ItemRow(506), kEmpty, kEmpty, kEmpty}));
}

TEST_F(ChargedItemWinTest, ARefreshHoldsThePageToTheEntriesThereAre) {
    const struct {
        const char* m_pcCase;
        std::vector<std::uint16_t> m_kEffects;
        std::uint32_t m_uiCountA;
        std::uint32_t m_uiCountB;
        std::uint32_t m_uiPage;
        std::vector<RowShows> m_kRows;
    } kCases[] = {
        {"five entries: page 1 of 2", {1, 2, 3}, 2, 0, 1, {ItemRow(502), kEmpty, kEmpty, kEmpty}},
        {"eight entries: page 1 is the last",
         {1},
         3,
         4,
         1,
         {ItemRow(504), ItemRow(505), ItemRow(506), ItemRow(507)}},
        {"nine entries: page 2 stays", {}, 5, 4, 2, {ItemRow(509), kEmpty, kEmpty, kEmpty}},
        {"none: page 0, four empty rows", {}, 0, 0, 0, {kEmpty, kEmpty, kEmpty, kEmpty}},
        {"group B only", {}, 0, 5, 1, {ItemRow(505), kEmpty, kEmpty, kEmpty}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        // Each case starts from the same nine entries with a new window on page 2, so the result
        // depends only on the change made before the refresh.
        SetEffects({1, 2, 3});
        SetItems(4, 2);
        ChargedItemWin* pkWin = CreateChargedItemWin(nullptr);
        ASSERT_NE(pkWin, nullptr);
        pkWin->NextPage();
        pkWin->NextPage();
        ASSERT_EQ(pkWin->GetPage(), 2u);
        SetEffects(kCase.m_kEffects);
        SetItems(kCase.m_uiCountA, kCase.m_uiCountB);
        pkWin->Refresh();
        EXPECT_EQ(pkWin->GetPage(), kCase.m_uiPage);
        EXPECT_EQ(Rows(pkWin), kCase.m_kRows);
        Manager().DestroyWindow(pkWin);
    }
}

TEST_F(ChargedItemWinTest, RowsWithoutTheirTableRowsOrDatesAreClearedOrLeftWithoutATerm) {
    // An effect without a "ChargedEffect.brn" row, one whose row names no view row, then a
    // dateless item, one with the no-date year byte, one without a view row and a charged one.
    SetEffects({kUnknownEffect, 2, kOrphanEffect});
    // Item 600 does carry a date in its record, but its class is not the charged one, so its term
    // stays empty. Item 502 is charged with the year byte 255, so the tilde is written with no
    // date after it.
    m_kStatusHooks.m_kA = {MakeItem(kDatelessItem), MakeItem(502, kNoDate)};
    m_kStatusHooks.m_kB = {MakeItem(kViewlessItem), MakeItem(503)};
    ChargedItemWin* pkWin = CreateChargedItemWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->Refresh();
    EXPECT_EQ(Rows(pkWin),
              (std::vector<RowShows>{kEmpty, EffectRow(2), kEmpty, ItemRow(kDatelessItem, "")}));
    pkWin->NextPage();
    EXPECT_EQ(Rows(pkWin),
              (std::vector<RowShows>{ItemRow(502, "~ "), kEmpty, ItemRow(503), kEmpty}));

    // A row that showed an entry is cleared when its entry loses its row.
    pkWin->PreviousPage();
    // Only the effect table is taken away. Effect 2 was showing in row 1 and must vanish
    // completely, icon included, while the item in row 3 keeps its texts.
    ChargedEffectHolder::ReleaseInstance();
    pkWin->Refresh();
    EXPECT_EQ(Rows(pkWin),
              (std::vector<RowShows>{kEmpty, kEmpty, kEmpty, ItemRow(kDatelessItem, "")}));
}

TEST_F(ChargedItemWinTest, AnEffectTermJoinsItsStartAndEndDates) {
    // A start without a date leaves the tilde and the end.
    ChargedEffectList& kList = ChargedEffectList::Get();
    // Written by hand because SetEffects gives fixed dates. The year byte 30 reads as 2030.
    std::uint8_t aucWire[ChargedEffectRecord::kWireSize];
    LittleEndian::StoreU32(aucWire, 1);
    LittleEndian::StoreU16(aucWire + 4, 1);
    LittleEndian::StoreU32(aucWire + 6, kNoDate);
    LittleEndian::StoreU32(aucWire + 10, Pack(30, 5, 6, 7, 8));
    ASSERT_TRUE(kList.Add(aucWire));
    ChargedItemWin* pkWin = CreateChargedItemWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->Refresh();
    EXPECT_EQ(Rows(pkWin)[0].m_kTerm, "~2030-05-06 07:08");
}

TEST_F(ChargedItemWinTest, ShowingRefreshesAndTheButtonsCloseAndAskForHelp) {
    ChargedItemWin* pkWin = CreateChargedItemWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    // The list changes after the window is made and without a refresh, so the first row is still
    // empty. Only showing the window brings the new effect in.
    SetEffects({1});
    EXPECT_EQ(Rows(pkWin)[0], kEmpty);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    EXPECT_TRUE(pkWin->IsShow());
    EXPECT_EQ(Rows(pkWin)[0], EffectRow(1));

    Press(pkWin, ChargedItemWin::kHelpCommand);
    EXPECT_EQ(m_kGameHooks.m_uiHelpShown, 1u);
    EXPECT_TRUE(pkWin->IsShow());

    Press(pkWin, ChargedItemWin::kCloseCommand);
    // Posted messages are delivered here, before the window is checked as hidden. The help button
    // needs no such step, and its counter is read directly.
    Manager().DispatchPostedMessages();
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_EQ(m_kGameHooks.m_uiHelpShown, 1u);
}

TEST_F(ChargedItemWinTest, ViewRowsAreFoundByTheirWholeName) {
    const std::uint8_t* pucFirst = FindItemViewInfoByName("Buff2");
    ASSERT_NE(pucFirst, nullptr);
    std::uint16_t usId = 0;
    ASSERT_TRUE(ReadItemViewId(pucFirst, usId));
    EXPECT_EQ(usId, BuffItemId(2));

    // The first of two rows of one name; a name that fills its field; a row too short.
    const std::string kFull(kItemViewNameSize, 'F');
    std::vector<std::uint8_t> kShort = ViewRow(3, "Short");
    // One byte short of a complete name field. Such a row must be passed over, although the name
    // "Short" itself would fit in what is there.
    kShort.resize(kItemViewNameOffset + kItemViewNameSize - 1);
    Load<ItemViewInfoHolder>(
        {ViewRow(1, "Twin"), ViewRow(2, "Twin"), ViewRow(4, kFull), kShort, ViewRow(5, "")});
    // "Twin" stands in two rows and the first wins. A prefix, a longer name and another letter
    // case must all miss, so the whole name is compared exactly.
    const struct {
        const char* m_pcName;
        std::int32_t m_iId; // -1: none
    } kCases[] = {
        {"Twin", 1},  {kFull.c_str(), 4}, {"Twi", -1}, {"Twins", -1},
        {"twin", -1}, {"Short", -1},      {"", -1},    {nullptr, -1},
    };
    for (const auto& kCase : kCases) {
        // A null name cannot be streamed as text, so the trace shows a placeholder for that case.
        SCOPED_TRACE(kCase.m_pcName != nullptr ? kCase.m_pcName : "(null)");
        const std::uint8_t* pucRow = FindItemViewInfoByName(kCase.m_pcName);
        if (kCase.m_iId < 0) {
            EXPECT_EQ(pucRow, nullptr);
            continue;
        }
        ASSERT_NE(pucRow, nullptr);
        ASSERT_TRUE(ReadItemViewId(pucRow, usId));
        EXPECT_EQ(usId, kCase.m_iId);
    }

    // Without the table nothing is found.
    ItemViewInfoHolder::ReleaseInstance();
    EXPECT_EQ(FindItemViewInfoByName("Twin"), nullptr);
}

TEST_F(ChargedItemWinTest, DescriptionsAreReadAsFarAsTheRowGoes) {
    // One byte more than the field, so a description that fills it completely still has room for
    // its terminator.
    char acText[kItemViewDescriptionSize + 1];
    std::vector<std::uint8_t> kRow = ViewRow(7, "Seven");
    const struct {
        std::size_t m_uiSize;
        bool m_bRead;
        const char* m_pcText;
    } kCases[] = {
        {kViewRowSize, true, "Desc7"},
        {kItemViewDescriptionOffset + 3, true, "Des"},
        {kItemViewDescriptionOffset, true, ""},
        {kItemViewDescriptionOffset - 1, false, ""},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_uiSize);
        const std::vector<std::uint8_t> kCut(kRow.data(), kRow.data() + kCase.m_uiSize);
        Load<ItemViewInfoHolder>({kCut});
        const std::uint8_t* pucRow = FindItemViewInfoByName("Seven");
        ASSERT_NE(pucRow, nullptr);
        // The old content shows whether the buffer is written: even the failing case has to leave
        // an empty text, not "old".
        std::strcpy(acText, "old");
        EXPECT_EQ(ReadItemViewDescription(pucRow, acText, sizeof(acText)), kCase.m_bRead);
        EXPECT_STREQ(acText, kCase.m_pcText);
    }
    // A description that fills its field is cut to the buffer and terminated.
    std::memset(&kRow[kItemViewDescriptionOffset], 'D', kItemViewDescriptionSize);
    Load<ItemViewInfoHolder>({kRow});
    char acSmall[8];
    ASSERT_TRUE(ReadItemViewDescription(FindItemViewInfoByName("Seven"), acSmall, sizeof(acSmall)));
    // The 8-byte buffer takes seven characters and the terminator, however long the field is.
    EXPECT_STREQ(acSmall, "DDDDDDD");
    ASSERT_TRUE(ReadItemViewDescription(FindItemViewInfoByName("Seven"), acText, sizeof(acText)));
    EXPECT_EQ(std::string(acText), std::string(kItemViewDescriptionSize, 'D'));
    // A null row, which is what a failed name lookup returns, is reported as not read, so the two
    // calls can be chained.
    EXPECT_FALSE(ReadItemViewDescription(nullptr, acText, sizeof(acText)));
}
