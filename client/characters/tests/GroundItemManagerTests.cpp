// The ground items over the sample ground model, effects and icon sheet in a temporary client
// folder, with a fake world that records the nodes it is given: the refused records, a handle
// replaced, the scale's sign, the view range's two bounds, the large effects, the icon cell on
// every geometry, the caches, the names, the ground-item list's layout and the start-up's
// effect files.

#include "client/characters/GroundItemManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/LittleEndian.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The items of the tests' tables: an ordinary one, one of negative scale, one whose sheet
// does not exist, one whose view row ends before its scale, one whose name runs to its row's
// end, and one with an item row but no view row.
constexpr std::uint16_t kPotionId = 7;
constexpr std::uint16_t kMirroredId = 8;
constexpr std::uint16_t kNoSheetId = 9;
constexpr std::uint16_t kShortViewId = 10;
constexpr std::uint16_t kUnendedNameId = 11;
constexpr std::uint16_t kNoViewId = 12;
constexpr std::uint32_t kPotionCell = 9;
constexpr const char kPotionName[] = "Red Potion";

// A world that answers the ground at height 7 and records the ground-item nodes.
class RecordingWorld : public CharWorldHooks {
public:
    // A record carries no height, so a z of 7 on a node shows that the manager asked the world for
    // the ground.
    static constexpr float kGroundHeight = 7.0f;

    bool GetGroundPoint(float fX, float fY, NiPoint3& kOut) override {
        kOut = NiPoint3(fX, fY, kGroundHeight);
        return true;
    }
    void AddGroundItemNode(NiNode* pkNode) override { m_kAdded.push_back(pkNode); }
    void RemoveGroundItemNode(NiNode* pkNode) override { m_kRemoved.push_back(pkNode); }

    // The lists hold references, so a removed node stays alive and its address cannot be reused by
    // a later one while a test still compares pointers.
    std::vector<NiNodePtr> m_kAdded;
    std::vector<NiNodePtr> m_kRemoved;
};

// Record
//   A dropped-item record.
Bytes Record(std::uint16_t usHandle, std::uint16_t usItemId, std::uint32_t uiX, std::uint32_t uiY,
             std::uint8_t ucFlags) {
    // The filler is not zero, so bytes of the record that no field below covers cannot pass for
    // cleared ones.
    Bytes kRecord(GroundItemRecord::kSize, 0xEE);
    LittleEndian::StoreU16(kRecord.data() + GroundItemRecord::kHandle, usHandle);
    LittleEndian::StoreU16(kRecord.data() + GroundItemRecord::kItemId, usItemId);
    LittleEndian::StoreU32(kRecord.data() + GroundItemRecord::kX, uiX);
    LittleEndian::StoreU32(kRecord.data() + GroundItemRecord::kY, uiY);
    kRecord[GroundItemRecord::kFlags] = ucFlags;
    return kRecord;
}

// ItemRow
//   An "ItemInfo.brn" row: the id, and the display name at 34 in a field of uiNameField bytes
//   that ends the row.
Bytes ItemRow(std::uint16_t usId, const std::string& kName, std::size_t uiNameField = 64) {
    // The row is zero-filled, so a name shorter than its field gets its terminator from the
    // padding.
    Bytes kRow(GroundItemManager::kItemNameOffset + uiNameField, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    // A name as long as the field leaves no room for a terminator: "ABCD" in a field of 4 runs to
    // the last byte of the row, while "Red Potion" in the default 64 is followed by zeros.
    std::memcpy(kRow.data() + GroundItemManager::kItemNameOffset, kName.data(),
                std::min(kName.size(), uiNameField));
    return kRow;
}

// Cut
//   The first uiSize bytes of the row.
Bytes Cut(Bytes kRow, std::size_t uiSize) {
    kRow.resize(uiSize);
    return kRow;
}

// FirstGeometry
//   The first geometry at or under the object, depth first; null when none.
NiGeometry* FirstGeometry(NiAVObject* pkObject) {
    // The object itself is tried before its children, so the same helper serves a bare geometry
    // and a whole tree.
    if (auto* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        return pkGeometry;
    }
    if (auto* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
            if (NiGeometry* pkFound = FirstGeometry(pkNode->GetAt(i))) {
                return pkFound;
            }
        }
    }
    return nullptr;
}

// ChildKinds
//   What each child of the item's node is, in order: a clone of the loop effect ("loop") or of
//   the one-shot effect ("once"), told by the geometry data the clone shares with the loaded
//   effect, or else "model". Clones carry no names.
std::vector<std::string> ChildKinds(const GroundItemManager& kItems, const NiNode* pkNode) {
    // Clones share their geometry data with the original, so comparing this pointer tells which
    // loaded effect a child came from.
    auto DataOf = [](NiAVObject* pkObject) {
        NiGeometry* pkGeometry = FirstGeometry(pkObject);
        return pkGeometry != nullptr ? pkGeometry->GetModelData() : nullptr;
    };
    std::vector<std::string> kKinds;
    for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
        NiGeometryData* pkData = DataOf(pkNode->GetAt(i));
        // The null check is needed because DataOf also gives null for an effect that is not
        // loaded; without it a child with no geometry would match that effect.
        if (pkData != nullptr && pkData == DataOf(kItems.GetLoopEffect())) {
            kKinds.emplace_back("loop");
        } else if (pkData != nullptr && pkData == DataOf(kItems.GetOnceEffect())) {
            kKinds.emplace_back("once");
        } else {
            kKinds.emplace_back("model");
        }
    }
    return kKinds;
}

// Geometries
//   Every geometry at or under the object.
void Geometries(NiAVObject* pkObject, std::vector<NiGeometry*>& rkOut) {
    // Geometries are collected in child order, so those of a node's first child come first in the
    // list.
    if (auto* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        rkOut.push_back(pkGeometry);
        return;
    }
    if (auto* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
            Geometries(pkNode->GetAt(i), rkOut);
        }
    }
}

// Each test runs on its own temporary client folder with freshly written sample files and tables.
// SetUp swaps the process-wide converter, world hooks, tables and player for its own, and TearDown
// puts them back or clears them, so that no test sees another's state.
class GroundItemManagerTest : public testing::Test {
protected:
    // The engine is started once for the whole suite; what the tests hold has to be released
    // before the matching NiShutdown.
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() { NiShutdown(); }

    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleGroundItems(m_kFolder.Path(), kError)) << kError;
        // The client directories are worked out from an executable path, so a path inside the
        // temporary folder makes the manager look for its files there.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // The smart pointer keeps the previous converter alive while the test's own one is
        // installed, so TearDown can put it back.
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        m_pkPreviousWorld = SetCharWorldHooks(&m_kWorld);

        // The view row gives the icon cell, the sheet and the scale. The cut row keeps just two
        // bytes from the scale's offset on, too few for a float, so a reader must check the row's
        // length and not only that the row exists.
        const std::vector<Bytes> kViews = {
            SampleGroundItemViewRow(kPotionId, kPotionCell, kSampleIconSheet, 1.5f),
            SampleGroundItemViewRow(kMirroredId, 3, kSampleIconSheet, -0.5f),
            SampleGroundItemViewRow(kNoSheetId, 0, "NoSuchSheet", 1.0f),
            Cut(SampleGroundItemViewRow(kShortViewId, 0, kSampleIconSheet, 1.0f),
                GroundItemManager::kViewScaleOffset + 2),
            SampleGroundItemViewRow(kUnendedNameId, 1, kSampleIconSheet, 1.0f),
        };
        // kMirroredId has no row here on purpose: it can be shown on the ground but has no name.
        // kNoViewId is the reverse, with a name but nothing to show.
        const std::vector<Bytes> kItems = {
            ItemRow(kPotionId, kPotionName),
            ItemRow(kUnendedNameId, "ABCD", 4),
            ItemRow(kNoViewId, "Unseen"),
        };
        Load<ItemViewInfoHolder>(kViews);
        Load<ItemInfoHolder>(kItems);

        // The distances in the range test are chosen around this value: 3001 is just outside it.
        m_kPlayer.m_uiViewRange = 3000;
        // The look-at point without a model is the render position raised by the camera height.
        m_kPlayer.m_kRenderPosition = NiPoint3(0.0f, 0.0f, -m_kPlayer.GetCameraHeight());
        // The manager reaches the player through this global, which points into the fixture and
        // must be cleared before the fixture goes.
        g_PKMAINCHAR = &m_kPlayer;
    }

    void TearDown() override {
        g_PKMAINCHAR = nullptr;
        // The items are released while the test's world is still installed, so their removal goes
        // to m_kWorld and not to the hooks restored on the next line.
        m_kItems.ReleaseAll();
        SetCharWorldHooks(m_pkPreviousWorld);
        // The tables are process-wide, so they are dropped here for the next test to load its own
        // rows.
        ItemViewInfoHolder::ReleaseInstance();
        ItemInfoHolder::ReleaseInstance();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        InitClientDirectories();
    }

    template <typename Holder>
    void Load(const std::vector<Bytes>& kRows) {
        // The holder supplies both the file name and the version, so the table is written just as
        // its own Load expects it. A failed assertion here leaves only this function, not SetUp.
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        ASSERT_TRUE(WriteTableRows(kPath, Holder::kVersion, kRows));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // AddAt
    //   The item of the id and handle at (x, y) through a record of the flags.
    bool AddAt(std::uint16_t usHandle, std::uint16_t usItemId, std::uint32_t uiX,
               std::uint32_t uiY = 0, std::uint8_t ucFlags = 0) {
        // The temporary record lives until the whole call has finished, so the pointer into it
        // stays valid while the manager reads it.
        return m_kItems.AddFromRecord(Record(usHandle, usItemId, uiX, uiY, ucFlags).data());
    }

    // Members are destroyed in reverse order, so the manager goes before the player and the world
    // it works with.
    TempFolder m_kFolder;
    RecordingWorld m_kWorld;
    MainChar m_kPlayer;
    GroundItemManager m_kItems;
    NiRefPtr<NiImageConverter> m_spPreviousConverter;
    CharWorldHooks* m_pkPreviousWorld = nullptr;
};

TEST_F(GroundItemManagerTest, StartUpMakesTheSharedShaderAndNeedsBothEffectFiles) {
    // Init makes the shader and loads the two effects; the ground models and icon sheets are
    // loaded later, when an item first needs them.
    ASSERT_TRUE(m_kItems.Init());
    ASSERT_NE(m_kItems.GetIconShader(), nullptr);
    EXPECT_STREQ(m_kItems.GetIconShader()->GetName(), "BRDynamicUV");
    ASSERT_NE(m_kItems.GetLoopEffect(), nullptr);
    ASSERT_NE(m_kItems.GetOnceEffect(), nullptr);
    EXPECT_STREQ(m_kItems.GetLoopEffect()->GetName(), kSampleLoopEffectName);
    EXPECT_STREQ(m_kItems.GetOnceEffect()->GetName(), kSampleOnceEffectName);

    // Each case takes away one effect and expects the other to be loaded all the same, so Init
    // must try both files even when the first one fails.
    const struct {
        const char* m_pcMissing;
        bool m_bLoopLoaded;
    } kCases[] = {
        {"GroundItem/GrdNIFLargeEffect_Loop.nif", false},
        {"GroundItem/GrdNIFLargeEffect_Noloop.nif", true},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcMissing);
        std::string kError;
        // Writing the samples again brings back the file that the previous case removed.
        ASSERT_TRUE(WriteSampleGroundItems(m_kFolder.Path(), kError)) << kError;
        ASSERT_EQ(std::remove(m_kFolder.PathOf(kCase.m_pcMissing).c_str()), 0);
        // A new manager is needed because m_kItems already holds both effects from the first Init.
        GroundItemManager kItems;
        EXPECT_FALSE(kItems.Init());
        // The shader does not depend on the files, so it is there even though Init failed.
        EXPECT_NE(kItems.GetIconShader(), nullptr);
        EXPECT_EQ(kItems.GetLoopEffect() != nullptr, kCase.m_bLoopLoaded);
        EXPECT_EQ(kItems.GetOnceEffect() != nullptr, !kCase.m_bLoopLoaded);
    }
}

TEST_F(GroundItemManagerTest, RecordsWithoutAHandleOrAViewRowShowNothing) {
    ASSERT_TRUE(m_kItems.Init());
    // The cases with a missing or broken view use an ordinary handle and the handle case uses a
    // good item, so each record has a single reason to be refused. Handle 5 can be used again
    // because no case leaves an entry behind.
    const struct {
        const char* m_pcWhat;
        std::uint16_t m_usHandle;
        std::uint16_t m_usItemId;
    } kCases[] = {
        {"handle 65535", 65535, kPotionId},
        {"no view row", 5, kNoViewId},
        {"a view row that ends before the scale", 5, kShortViewId},
        {"an icon sheet that does not load", 5, kNoSheetId},
    };
    for (const auto& kCase : kCases) {
        EXPECT_FALSE(AddAt(kCase.m_usHandle, kCase.m_usItemId, 100)) << kCase.m_pcWhat;
    }
    EXPECT_EQ(m_kItems.GetEntryCount(), 0u);
    EXPECT_TRUE(m_kWorld.m_kAdded.empty());
    // A null record is refused before any field is read.
    EXPECT_FALSE(m_kItems.AddFromRecord(nullptr));
    EXPECT_EQ(m_kItems.GetIconCacheSize(), 0u) << "a sheet that failed is not cached";
}

TEST_F(GroundItemManagerTest, ARecordOfAHandleShownReplacesItsItem) {
    ASSERT_TRUE(m_kItems.Init());
    ASSERT_TRUE(AddAt(40, kPotionId, 100, 200));
    ASSERT_TRUE(AddAt(41, kPotionId, 300));
    ASSERT_EQ(m_kWorld.m_kAdded.size(), 2u);
    // The raw pointer outlives the entry because the world's list still holds a reference to the
    // node.
    NiNode* pkFirst = m_kWorld.m_kAdded[0];

    // The same handle arrives with another item and another place, so an entry that was merely
    // kept or moved would fail the checks below.
    ASSERT_TRUE(AddAt(40, kMirroredId, 500, 600));
    ASSERT_EQ(m_kItems.GetEntryCount(), 2u);
    ASSERT_EQ(m_kWorld.m_kRemoved.size(), 1u);
    EXPECT_EQ(m_kWorld.m_kRemoved[0], pkFirst) << "the world let go of the replaced item";
    const GroundItemEntry* pkEntry = m_kItems.FindByHandle(40);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_EQ(pkEntry->m_usItemId, kMirroredId);
    EXPECT_EQ(pkEntry->m_spNode, m_kWorld.m_kAdded.back());
    // A replacement is a removal followed by an addition at the end: handles 40, 41 become 41, 40.
    EXPECT_EQ(m_kItems.GetEntries().back().get(), pkEntry) << "the new item goes last";
    EXPECT_EQ(pkEntry->m_spNode->GetTranslate(),
              NiPoint3(500.0f, 600.0f, RecordingWorld::kGroundHeight));
    EXPECT_EQ(m_kItems.FindByNode(pkEntry->m_spNode), pkEntry);
    // The old node still exists in the world's lists, but no entry owns it any more.
    EXPECT_EQ(m_kItems.FindByNode(pkFirst), nullptr);
    EXPECT_EQ(m_kItems.FindByHandle(42), nullptr);
    EXPECT_FALSE(m_kItems.Remove(42));
}

// The sign in the view row does not reach the node: -0.5 gives a scale of 0.5, and 1.5 stays 1.5.
TEST_F(GroundItemManagerTest, TheNodeTakesTheScalesSizeWhateverItsSign) {
    ASSERT_TRUE(m_kItems.Init());
    ASSERT_TRUE(AddAt(1, kMirroredId, 0));
    ASSERT_TRUE(AddAt(2, kPotionId, 0));
    EXPECT_FLOAT_EQ(m_kItems.FindByHandle(1)->m_spNode->GetScale(), 0.5f);
    EXPECT_FLOAT_EQ(m_kItems.FindByHandle(2)->m_spNode->GetScale(), 1.5f);
}

TEST_F(GroundItemManagerTest, ItemsNearTheRangesEdgeHideAndBeyondItGo) {
    ASSERT_TRUE(m_kItems.Init());
    // In list order: two to remove one after the other, then one shown, one hidden and kept,
    // one removed and one shown, so a removal that skipped or revisited an entry would show.
    const struct {
        std::uint16_t m_usHandle;
        std::uint32_t m_uiDistance;
        bool m_bKept;
        bool m_bShown;
    } kCases[] = {
        {1, 3100, false, false}, {2, 3200, false, false}, {3, 1900, true, true},
        {4, 2100, true, false},  {5, 3001, false, false}, {6, 10, true, true},
    };
    // Moving the node down to z 0 puts it level with the look-at point, so its distance is exactly
    // the x in the table. Left at height 7, the item at 3001 would be slightly further away than
    // the case says.
    for (const auto& kCase : kCases) {
        ASSERT_TRUE(AddAt(kCase.m_usHandle, kPotionId, kCase.m_uiDistance));
        // The ground's height lies between the item and the look-at point.
        m_kItems.FindByHandle(kCase.m_usHandle)
            ->m_spNode->SetTranslate(static_cast<float>(kCase.m_uiDistance), 0.0f, 0.0f);
        // Each starts the other way round from how it should end.
        m_kItems.FindByHandle(kCase.m_usHandle)->m_spNode->SetAppCulled(kCase.m_bShown);
    }
    m_kItems.Update(0.0f);
    // Handles 3, 4 and 6 stay. Handle 4, at 2100, is inside the range of 3000 but past the nearer
    // bound where items are hidden, so it keeps its entry and is culled.
    EXPECT_EQ(m_kItems.GetEntryCount(), 3u);
    EXPECT_EQ(m_kWorld.m_kRemoved.size(), 3u);
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_uiDistance);
        const GroundItemEntry* pkEntry = m_kItems.FindByHandle(kCase.m_usHandle);
        // The assertion covers both outcomes, so the block below runs only for an item that was
        // meant to stay.
        ASSERT_EQ(pkEntry != nullptr, kCase.m_bKept);
        if (pkEntry != nullptr) {
            EXPECT_EQ(pkEntry->m_spNode->GetAppCulled(), !kCase.m_bShown);
        }
    }

    // Without the player's character nothing changes.
    g_PKMAINCHAR = nullptr;
    // With a range of 0 an Update that still used the player would remove the remaining items; the
    // count of 3 shows it returned early.
    m_kPlayer.m_uiViewRange = 0;
    m_kItems.Update(0.0f);
    EXPECT_EQ(m_kItems.GetEntryCount(), 3u);
}

TEST_F(GroundItemManagerTest, OnlyLargeItemsWearTheLoopAndOnlyOnceAddsTheOneShot) {
    ASSERT_TRUE(m_kItems.Init());
    using Kinds = std::vector<std::string>;
    // The one-shot flag counts only together with the large one, and the children have a fixed
    // order: model, loop, one-shot.
    const struct {
        const char* m_pcWhat;
        bool m_bLarge;
        bool m_bOnce;
        Kinds m_kChildren;
    } kCases[] = {
        {"small", false, false, {"model"}},
        {"small, once", false, true, {"model"}},
        {"large", true, false, {"model", "loop"}},
        {"large, once", true, true, {"model", "loop", "once"}},
    };
    std::uint16_t usHandle = 1;
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // Add is called directly because a record has no way to ask for the one-shot effect.
        ASSERT_TRUE(
            m_kItems.Add(kPotionId, usHandle, kCase.m_bLarge, NiPoint3(0, 0, 0), kCase.m_bOnce));
        const NiNode* pkNode = m_kItems.FindByHandle(usHandle)->m_spNode;
        EXPECT_STREQ(pkNode->GetName(), "_DropItem_");
        EXPECT_EQ(ChildKinds(m_kItems, pkNode), kCase.m_kChildren);
        EXPECT_EQ(m_kItems.FindByHandle(usHandle)->m_bLarge, kCase.m_bLarge ? 1 : 0);
        usHandle++;
    }

    // Flags 8 in a record: the large item of the ground-item list, never the one-shot.
    ASSERT_TRUE(AddAt(20, kPotionId, 0, 0, 8));
    EXPECT_EQ(ChildKinds(m_kItems, m_kItems.FindByHandle(20)->m_spNode), (Kinds{"model", "loop"}));
    // 0xF7 is every bit except 8, so the large flag must be tested as a single bit and not as a
    // non-zero value.
    ASSERT_TRUE(AddAt(21, kPotionId, 0, 0, 0xF7));
    EXPECT_EQ(ChildKinds(m_kItems, m_kItems.FindByHandle(21)->m_spNode), (Kinds{"model"}))
        << "the other flag bits make no large item";

    // A large item without its effects loaded is the model alone.
    GroundItemManager kNoEffects;
    // This manager never ran Init, so it has neither effect. Asking for both must still build the
    // item from its model and not fail.
    ASSERT_TRUE(kNoEffects.Add(kPotionId, 1, true, NiPoint3(0, 0, 0), true));
    EXPECT_EQ(kNoEffects.FindByHandle(1)->m_spNode->GetChildCount(), 1u);
    kNoEffects.ReleaseAll();
}

TEST_F(GroundItemManagerTest, EveryGeometryCarriesTheIconCellAndTheModelTheSheet) {
    ASSERT_TRUE(m_kItems.Init());
    // Flag 8 makes this item large, so its node holds an effect beside the model, and the cell
    // must reach the geometry of both.
    ASSERT_TRUE(AddAt(1, kPotionId, 0, 0, 8));
    ASSERT_TRUE(AddAt(2, kPotionId, 50));
    NiNode* pkNode = m_kItems.FindByHandle(1)->m_spNode;
    std::vector<NiGeometry*> kGeometries;
    Geometries(pkNode, kGeometries);
    ASSERT_EQ(kGeometries.size(), 2u) << "the square and the loop's glow";
    for (NiGeometry* pkGeometry : kGeometries) {
        SCOPED_TRACE(pkGeometry->GetName());
        // The cast gives null for extra data of another type, so the assertion checks the type as
        // well as the name.
        auto* pkIcon =
            NiDynamicCast<NiIntegerExtraData>(pkGeometry->GetExtraData(kIconExtraDataName));
        ASSERT_NE(pkIcon, nullptr);
        EXPECT_EQ(pkIcon->GetValue(), static_cast<std::int32_t>(kPotionCell));
    }
    // Index 0 is the model's geometry, since the model is the node's first child.
    auto* pkTexturing =
        NiDynamicCast<NiTexturingProperty>(kGeometries[0]->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(pkTexturing, nullptr);
    EXPECT_NE(pkTexturing->GetBaseTexture(), nullptr);

    // One loaded model and one sheet for both items; each item its own copy of the model.
    EXPECT_EQ(m_kItems.GetModelCacheSize(), 1u);
    EXPECT_EQ(m_kItems.GetIconCacheSize(), 1u);
    std::vector<NiGeometry*> kOther;
    Geometries(m_kItems.FindByHandle(2)->m_spNode, kOther);
    ASSERT_EQ(kOther.size(), 1u);
    // The two items have separate geometry objects, so each can carry its own cell and properties,
    // while the texture compared below is a single shared object.
    EXPECT_NE(kOther[0], kGeometries[0]);
    auto* pkOtherTexturing =
        NiDynamicCast<NiTexturingProperty>(kOther[0]->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(pkOtherTexturing, nullptr);
    EXPECT_EQ(pkOtherTexturing->GetBaseTexture(), pkTexturing->GetBaseTexture());

    // Without the shader (no start-up) the cell is not set.
    GroundItemManager kNoShader;
    // Add works without Init: the model and the sheet are loaded on demand, and only the shader
    // and its cell are left out.
    ASSERT_TRUE(kNoShader.Add(kPotionId, 1, false, NiPoint3(0, 0, 0), false));
    std::vector<NiGeometry*> kPlain;
    Geometries(kNoShader.FindByHandle(1)->m_spNode, kPlain);
    ASSERT_EQ(kPlain.size(), 1u);
    EXPECT_EQ(kPlain[0]->GetExtraData(kIconExtraDataName), nullptr);
    kNoShader.ReleaseAll();
}

TEST_F(GroundItemManagerTest, AMissingGroundModelShowsNothingAndCachesNothing) {
    // The file goes before any item is added, because a model already in the cache would hide its
    // absence. Init still succeeds, as it needs only the effect files.
    ASSERT_EQ(std::remove(m_kFolder.PathOf("GroundItem/GrdNIFLarge.nif").c_str()), 0);
    ASSERT_TRUE(m_kItems.Init());
    EXPECT_FALSE(AddAt(1, kPotionId, 0));
    EXPECT_EQ(m_kItems.GetEntryCount(), 0u);
    EXPECT_EQ(m_kItems.GetModelCacheSize(), 0u);
    // The same failure seen one step lower: the builder returns null, which is what makes
    // AddFromRecord refuse the item.
    EXPECT_EQ(m_kItems.BuildNode("GrdNIFLarge", kSampleIconSheet, false, false), nullptr);
}

TEST_F(GroundItemManagerTest, TheNameIsTheItemRowsDisplayText) {
    ASSERT_TRUE(m_kItems.Init());
    ASSERT_TRUE(AddAt(1, kPotionId, 0));
    ASSERT_TRUE(AddAt(2, kUnendedNameId, 0));
    ASSERT_TRUE(AddAt(3, kMirroredId, 0));
    // The result is a C string and not null in each of these cases, so a caller can print it
    // directly; a missing entry, a missing row and an unterminated name all give the empty string.
    EXPECT_STREQ(GroundItemManager::GetItemName(m_kItems.FindByHandle(1)), kPotionName);
    EXPECT_STREQ(GroundItemManager::GetItemName(m_kItems.FindByHandle(2)), "")
        << "a name without its end inside the row";
    EXPECT_STREQ(GroundItemManager::GetItemName(m_kItems.FindByHandle(3)), "") << "no item row";
    EXPECT_STREQ(GroundItemManager::GetItemName(nullptr), "");
}

TEST_F(GroundItemManagerTest, TheGroundItemListIsReadOnlyInItsLayout) {
    ASSERT_TRUE(m_kItems.Init());
    // The body is one count byte followed by the records end to end.
    auto List = [](std::uint8_t ucCount, const std::vector<Bytes>& kRecords) {
        Bytes kBody{ucCount};
        for (const Bytes& kRecord : kRecords) {
            kBody.insert(kBody.end(), kRecord.begin(), kRecord.end());
        }
        return kBody;
    };
    // The two records differ in item, place and flags, so records read at the wrong offset or in
    // the wrong order would show in the checks at the end.
    const Bytes kA = Record(1, kPotionId, 10, 20, 0);
    const Bytes kB = Record(2, kMirroredId, 30, 40, 8);
    Bytes kLong = List(1, {kA});
    kLong.push_back(0);
    Bytes kShort = List(1, {kA});
    kShort.pop_back();
    // The size must equal 1 plus the count times the record size, with nothing missing and nothing
    // left over. A record is 15 bytes, so count 2 needs 31, while the second case has 16.
    const struct {
        const char* m_pcWhat;
        Bytes m_kBody;
    } kRefused[] = {
        {"empty", {}},
        {"count 2, one record", List(2, {kA})},
        {"count 1, two records", List(1, {kA, kB})},
        {"one byte short", kShort},
        {"one byte long", kLong},
    };
    for (const auto& kCase : kRefused) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // A new capture for each case keeps one case's log line from satisfying the next.
        DebugOutputCapture kLog;
        EXPECT_FALSE(m_kItems.ReceiveGroundItemList(kCase.m_kBody.data(), kCase.m_kBody.size()));
        EXPECT_NE(kLog.Text().find("dropped 7/11 (" + std::to_string(kCase.m_kBody.size())),
                  std::string::npos)
            << kLog.Text();
        // A refused list adds nothing at all, even where its first record is complete, so the size
        // is checked before any record is used.
        EXPECT_EQ(m_kItems.GetEntryCount(), 0u);
    }
    // The size is right for one record, so only the null pointer can be the reason for refusing.
    EXPECT_FALSE(m_kItems.ReceiveGroundItemList(nullptr, 16));

    // A single zero byte is a valid list of no items, unlike the body of no bytes refused above.
    const Bytes kEmpty = List(0, {});
    EXPECT_TRUE(m_kItems.ReceiveGroundItemList(kEmpty.data(), kEmpty.size()));
    const Bytes kBoth = List(2, {kA, kB});
    EXPECT_TRUE(m_kItems.ReceiveGroundItemList(kBoth.data(), kBoth.size()));
    ASSERT_EQ(m_kItems.GetEntryCount(), 2u);
    EXPECT_EQ(m_kItems.GetEntries().front()->m_usHandle, 1);
    EXPECT_EQ(m_kItems.GetEntries().back()->m_usItemId, kMirroredId);
    EXPECT_EQ(m_kItems.GetEntries().back()->m_bLarge, 1);
    EXPECT_EQ(m_kItems.GetEntries().back()->m_spNode->GetTranslate(),
              NiPoint3(30.0f, 40.0f, RecordingWorld::kGroundHeight));
}

TEST_F(GroundItemManagerTest, ThePickUpResultAndAnObjectLeavingRemoveTheirItem) {
    ASSERT_TRUE(m_kItems.Init());
    // The item id and the value after it fill the first six bytes, so uiSize must be at least
    // that. The result and handle are written only when the full layout fits.
    auto PickUp = [](std::uint16_t usResult, std::uint16_t usHandle, std::size_t uiSize) {
        Bytes kBody(uiSize, 0);
        LittleEndian::StoreU16(kBody.data(), kPotionId);
        LittleEndian::StoreU32(kBody.data() + 2, 1);
        if (uiSize >= PickUpResult::kSize) {
            LittleEndian::StoreU16(kBody.data() + PickUpResult::kResult, usResult);
            LittleEndian::StoreU16(kBody.data() + PickUpResult::kHandle, usHandle);
        }
        return kBody;
    };
    auto Leave = [](std::uint16_t usHandle, std::size_t uiSize) {
        Bytes kBody(uiSize, 0);
        LittleEndian::StoreU16(kBody.data(), usHandle);
        return kBody;
    };
    // Removed and taken are separate: result 843 for handle 6 is consumed although no such item is
    // shown, while an object leaving under an unknown handle is not consumed.
    const struct {
        const char* m_pcWhat;
        std::uint16_t m_usDepartment;
        std::uint16_t m_usCommand;
        Bytes m_kBody;
        bool m_bRemoved;
        bool m_bTaken;
    } kCases[] = {
        {"picked up (843)", 12, 9, PickUp(843, 5, 10), true, true},
        {"another pick-up result", 12, 9, PickUp(833, 5, 10), false, false},
        {"a pick-up result of another length", 12, 9, PickUp(843, 5, 12), false, false},
        {"843 of an item not shown", 12, 9, PickUp(843, 6, 10), false, true},
        {"the item leaves", 6, 5, Leave(5, 2), true, true},
        {"another object leaves", 6, 5, Leave(6, 2), false, false},
        {"a leaving of another length", 6, 5, Leave(5, 4), false, false},
        {"another message", 12, 10, PickUp(843, 5, 10), false, false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // Handle 5 is added again for each case; where the case before left it in place, the new
        // item simply replaces it.
        ASSERT_TRUE(AddAt(5, kPotionId, 0));
        const auto uiLength = static_cast<std::uint32_t>(kCase.m_kBody.size());
        // The return value is the number of bytes consumed: the whole length for a message that
        // was taken, 0 for one that was not.
        EXPECT_EQ(m_kItems.OnNetMessage(kCase.m_usDepartment, kCase.m_usCommand, uiLength,
                                        kCase.m_kBody.data()),
                  kCase.m_bTaken ? uiLength : 0u);
        EXPECT_EQ(m_kItems.FindByHandle(5) == nullptr, kCase.m_bRemoved);
    }

    // The ground-item list is always taken whole, read or dropped.
    Bytes kList{1};
    const Bytes kRecord = Record(9, kPotionId, 0, 0, 0);
    kList.insert(kList.end(), kRecord.begin(), kRecord.end());
    EXPECT_EQ(m_kItems.OnNetMessage(7, 11, 16, kList.data()), 16u);
    EXPECT_NE(m_kItems.FindByHandle(9), nullptr);
    // 15 bytes are one short of a list of one record, so the list is dropped, yet its full length
    // is still reported as consumed.
    EXPECT_EQ(m_kItems.OnNetMessage(7, 11, 15, kList.data()), 15u);
    // Without a body a pick-up result is not taken, even though its length is right.
    EXPECT_EQ(m_kItems.OnNetMessage(12, 9, 10, nullptr), 0u);
}

TEST_F(GroundItemManagerTest, ClearLetsTheItemsGoAndReleaseAllTheLoadedFilesToo) {
    ASSERT_TRUE(m_kItems.Init());
    ASSERT_TRUE(AddAt(1, kPotionId, 0, 0, 8));
    ASSERT_TRUE(AddAt(2, kMirroredId, 0));
    m_kItems.Clear();
    EXPECT_EQ(m_kItems.GetEntryCount(), 0u);
    // The lists match element by element, so Clear takes the nodes out of the world in the order
    // they were added.
    EXPECT_EQ(m_kWorld.m_kRemoved, m_kWorld.m_kAdded);
    EXPECT_EQ(m_kItems.GetModelCacheSize(), 1u) << "Clear keeps what was loaded";
    EXPECT_NE(m_kItems.GetLoopEffect(), nullptr);

    // The manager is still usable after Clear, with its shader, effects and model in place.
    ASSERT_TRUE(AddAt(3, kPotionId, 0));
    m_kItems.ReleaseAll();
    EXPECT_EQ(m_kItems.GetEntryCount(), 0u);
    // Two removals come from Clear and one from ReleaseAll, so ReleaseAll also tells the world
    // about the items it drops.
    EXPECT_EQ(m_kWorld.m_kRemoved.size(), 3u);
    EXPECT_EQ(m_kItems.GetModelCacheSize(), 0u);
    EXPECT_EQ(m_kItems.GetIconCacheSize(), 0u);
    EXPECT_EQ(m_kItems.GetLoopEffect(), nullptr);
    EXPECT_EQ(m_kItems.GetOnceEffect(), nullptr);
    // The shader goes as well, so after ReleaseAll the manager is back to its state before Init.
    EXPECT_EQ(m_kItems.GetIconShader(), nullptr);
}

} // namespace
