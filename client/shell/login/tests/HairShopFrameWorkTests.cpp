// The hair shop on the sample scene with look, item and text tables of the test's own: entering
// (the scene, the preview and its dress, the shadow, the toon settings, the shared multi-line
// window, the price request) and failing to enter, the price reply, the tiers and the coupon
// search, the gender change with its second box, the way back to the entry look, the purchase
// results and the coupon used, the leave request and the character list, refused bodies, a
// lost connection, the turning, and a whole visit against the test server.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/LookTables.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerData.h"
#include "client/characters/PreviewChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/ShaderStartup.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/shell/login/CHairShopOkCancelWin.h"
#include "client/shell/login/HairShopViewCtrlWin.h"
#include "client/shell/login/HairShopWin.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/shell/login/LoginWorldNetFrameWork.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "client/windows/status/MultiLineTextWin.h"
#include "client/world/World.h"
#include "client/world/sound/SoundManager.h"
#include "client/world/sound/tests/SoundLayerTestSupport.h"
#include "engine-ext/RdKtToonExtraData.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/Sleep.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/ScriptedPeer.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/testserver/RoadHandlers.h"
#include "tools/testserver/tests/TestServerFixture.h"
#include "tools/uilayout/UiDataFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Row = std::vector<std::uint8_t>;
using Shop = CHairShopFrameWork;

// The display texts the shop shows, as this test's text table holds them.
struct ShopText {
    std::uint32_t uiId;
    // The pointer refers to a string literal, so the table owns nothing. LoadTables writes each
    // text with its terminating zero, and Text() later reads the same strings back through the
    // loaded holder.
    const char* pcText;
};
// The "%s" in the confirmation takes the coupon's display name, so tier 4 reads "Use one Coupon
// T4?". The refused and failed texts are kept to one word because the shop adds the code itself,
// as in "Refused(4737)".
constexpr ShopText kShopTexts[] = {
    {Shop::kNothingChangedText, "Nothing was changed."},
    {Shop::kNoCouponText, "You hold no coupon for this change."},
    {Shop::kConfirmText, "Use one %s?"},
    {Shop::kGenderConfirmText, "A new gender resets hair and face."},
    {Shop::kPurchasedText, "Your new look is ready."},
    {Shop::kPurchaseRefusedText, "Refused"},
    {Shop::kPurchaseFailedText, "Failed"},
    {Shop::kPurchaseBusyText, "Try again later."},
    {LoginText::kDuplicateLogin, "Logged in elsewhere."},
    {LoginText::kConnectionLost, "The connection was lost."},
};

// The look tables: hair rows (id = position) with their grade and who is offered them at
// creation (1 male, 2 female, 3 both); colour and face grades by row.
struct HairSpec {
    // A grade g above 0 costs tier g - 1, and grade 0 costs tier 0 as well. Grade 3 is therefore
    // paid at tier 2.
    std::uint8_t ucGrade;
    // HairRow writes this value into all four offer columns of the row, so a hair is offered alike
    // whichever of the four columns is read.
    std::uint32_t uiOffered;
};
// Each row serves a case: rows 0 and 1 are tier 0 for one gender each, row 2 (grade 3) is tier 2,
// row 3 (grade 5) is tier 4, and row 4 (grade 1) is the entry hair. Reordering them changes ids,
// because the id is the position, and breaks the expected looks and tiers below.
constexpr HairSpec kHairs[] = {{0, 1}, {0, 2}, {3, 3}, {5, 3}, {1, 3}};
// By row the tiers are 0, 0, 1 and 3. Colour 1 is the entry colour, and row 0 is what a gender
// change falls back to.
constexpr std::uint8_t kColorGrades[] = {0, 0, 2, 4};
// By row the tiers are 0, 0, 2, 5 and 7. Row 4 lies beyond the six price entries on purpose, and
// ids from 5 up have no row, which the test of the part setters uses with face 9.
constexpr std::uint8_t kFaceGrades[] = {0, 0, 3, 6, 8};
// The coupons: tier t is paid with item 7000 + t; item 7003 has no "ItemInfo.brn" row.
constexpr std::uint16_t kCouponBase = 7000;
// LoadTables skips this id, so a price reply can offer a tier-3 coupon whose name cannot be looked
// up.
constexpr std::uint16_t kCouponWithoutRow = 7003;

// The entry look: a male Fighter (look field 1) with hair 4, colour 1, face 1.
constexpr std::uint8_t kEntryByte0 = 0x85;
constexpr std::uint8_t kEntryHair = 4;
constexpr std::uint8_t kEntryColor = 1;
constexpr std::uint8_t kEntryFace = 1;

Row HairRow(std::uint8_t ucId, const HairSpec& kSpec) {
    // The row is zeroed first, so the columns not written below read as 0. The four offer columns
    // sit at 66, 70, 74 and 78 and end at byte 82, inside the 86 bytes.
    Row kRow(86, 0);
    kRow[0] = ucId;
    kRow[kHairGradeOffset] = kSpec.ucGrade;
    for (std::uint32_t uiColumn = 0; uiColumn < 4; uiColumn++) {
        LittleEndian::StoreU32(kRow.data() + 66 + 4 * uiColumn, kSpec.uiOffered);
    }
    return kRow;
}

Row GradeRow(std::size_t uiSize, std::uint32_t uiOffset, std::uint8_t ucGrade) {
    // Colour and face tables share this builder because the tests set nothing but the grade in
    // them. The callers pass the row size of their table (62 or 54) and the offset of its grade,
    // which must be below that size.
    Row kRow(uiSize, 0);
    kRow[uiOffset] = ucGrade;
    return kRow;
}

// An "ItemInfo.brn" row: the id, the display name at 34, class 0 and stack 1.
Row ItemRow(std::uint16_t usId, const std::string& kName) {
    Row kRow(112, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    // No terminator is copied; the zeroed row supplies it. The name must end before byte 106,
    // where the stack count is written, and the "Coupon T0" names of nine characters stay far
    // below that.
    std::memcpy(kRow.data() + 34, kName.data(), kName.size());
    LittleEndian::StoreU32(kRow.data() + 106, 1);
    return kRow;
}

std::string CouponName(std::uint32_t uiTier) {
    return "Coupon T" + std::to_string(uiTier);
}

Bytes U16(std::uint16_t usValue) {
    // Low byte first, as the messages carry it: 4736 is 0x1280 and becomes 80 12. The refused
    // bodies further down are cut or lengthened forms of such values.
    return {static_cast<std::uint8_t>(usValue & 0xFF), static_cast<std::uint8_t>(usValue >> 8)};
}

// PriceBody
//   4/125 with the code and, per tier, the coupon (kCouponBase + tier, or the id given) and
//   the count.
Bytes PriceBody(const std::array<std::uint16_t, 6>& kCounts, std::uint16_t usCode = 4736,
                const std::array<std::uint16_t, 6>* pkIds = nullptr) {
    // The whole body is 2 + 6 * 4 = 26 bytes, which is the consumed length the price tests expect.
    // The code decides whether the shop takes the table, so a body with 4737 has the full length
    // yet fills nothing.
    Bytes kBody = U16(usCode);
    for (std::uint32_t uiTier = 0; uiTier < 6; uiTier++) {
        const std::uint16_t usId =
            pkIds ? (*pkIds)[uiTier] : static_cast<std::uint16_t>(kCouponBase + uiTier);
        // The id goes before the count in each pair. With the default ids, tier 2 and a count of 5
        // give the values 7002 and 5.
        for (std::uint16_t usValue : {usId, kCounts[uiTier]}) {
            const Bytes kValue = U16(usValue);
            kBody.insert(kBody.end(), kValue.begin(), kValue.end());
        }
    }
    return kBody;
}

// ListBody
//   3/20: the handle, the count and 121-byte entries of the names in slots 0, 1 ...
Bytes ListBody(std::uint16_t usHandle, const std::vector<std::string>& kNames) {
    // The length is 3 + 121 * n bytes, so two names give 245. The count is one byte, and the slot
    // equals the position, which lets EntryName(0) find the first name.
    Bytes kBody = U16(usHandle);
    kBody.push_back(static_cast<std::uint8_t>(kNames.size()));
    for (std::size_t i = 0; i < kNames.size(); i++) {
        Bytes kEntry(CharListEntry::kSize, 0);
        // The entry is zeroed, so a name shorter than its field ends by itself. Everything but
        // name and slot stays 0, including the appearance.
        std::memcpy(kEntry.data() + CharListEntry::kNameOffset, kNames[i].data(), kNames[i].size());
        kEntry[CharListEntry::kSlotOffset] = static_cast<std::uint8_t>(i);
        kBody.insert(kBody.end(), kEntry.begin(), kEntry.end());
    }
    return kBody;
}

std::string EntryName(std::int32_t iIndex) {
    const CharListEntry* pkEntry = PlayerData::Get().GetCharEntry(iIndex);
    if (pkEntry == nullptr) {
        // A missing entry gives a marker instead of a null pointer, so a failed comparison prints
        // a readable value.
        return "<none>";
    }
    char acName[17];
    pkEntry->GetName(acName);
    return acName;
}

// Every test gets a fresh framework, tables, network connections and a look to enter with, but
// Enter is left to the test itself. This lets a test script a peer, damage the scene or create the
// main character first. The tests then drive the shop in two ways: through Reply, which bypasses
// the socket, or through a peer and UpdateUntil, which go over a real loopback connection.
class HairShopFrameWorkTest : public inputdlgtest::InputDlgTest {
protected:
    void SetUp() override {
        inputdlgtest::InputDlgTest::SetUp();
        // The previews build the sample data's class actors, found by the class names.
        ModelPartCache::GetInstance().ReleaseAll();
        ASSERT_TRUE(ClassNameHolder::Load(JoinPath(GetDataDir(), "ClassName.brn")));
        // The actors' keyframe files need the animation library's loaders.
        m_bAnimationStarted = !NiAnimationLibrary::IsInitialized();
        NiAnimationLibrary::Init();
        const std::uint32_t uiBeforeWorld = NiRefObject::GetLiveObjectCount();
        World::GetInstance();
        // The world stays alive after the test, so the objects it made on first use are added to
        // the baseline. Without this the first test to create it would look like a leak, while
        // later tests, for which the difference is 0, would not.
        m_uiLive += NiRefObject::GetLiveObjectCount() - uiBeforeWorld;
        // Two distinct ids that are not 0, because LastSwitchTarget uses 0 for "no request" and
        // the tests must tell the login screen from the character select.
        g_uiAccountFrameWorkId = 9001;
        g_uiCharSelectFrameWorkId = 9004;
        ASSERT_TRUE(m_kTables.IsValid());
        LoadTables();
        PlayerData::Get().Reset();
        const std::uint8_t aucLook[4] = {kEntryByte0, kEntryHair, kEntryColor, kEntryFace};
        // This has to be in place before Enter, which takes the player's look as both the edited
        // look and the entry look that later changes are compared with.
        PlayerData::Get().SetLook(aucLook);
        KtSessionInfo::Get().SetKicked(false);
        // With no shared window registered, Enter makes its own and Leave destroys it. A window
        // left by another test would turn this into the case of the borrowed tooltip.
        SetMultiLineTextWin(nullptr);
        // Connections of an earlier test are dropped before new ones are made, so every test
        // starts with unconnected ones.
        KtNetManager::GetInstance().Shutdown();
        ASSERT_TRUE(KtNetManager::GetInstance().CreateConnections());
        ASSERT_TRUE(m_kSound.Start());
        // Waits that go through the hook return at once, so they cost the tests no time. The pause
        // in UpdateUntil uses the standard library and still takes place.
        m_kPreviousSleep = SetSleepHook([](DWORD) {});
        m_pkFrameWork = new Shop;
        // The fixture keeps a plain pointer and never deletes the framework; it goes with the
        // framework manager's Shutdown, after which the pointer must not be used.
        KtFrameWorkManager::GetInstance().RegisterFrameWork(m_pkFrameWork);
        MarkRequests();
    }

    void TearDown() override {
        if (m_pkFrameWork->IsEntered()) {
            // Leaving comes first because it destroys the windows and the preview, for which the
            // window manager and the character manager must still be running.
            m_pkFrameWork->Leave();
        }
        Manager().Shutdown();
        KtFrameWorkManager::GetInstance().Shutdown();
        m_aspPeers.clear();
        KtNetManager::GetInstance().Shutdown();
        CharManager::GetInstance().RemoveEverything();
        m_kSound.Stop();
        // The screen effects a render made are engine objects: they go before the leak check.
        ScreenEffectManager::Destroy();
        SetSleepHook(m_kPreviousSleep);
        // Tests that end inside a visit or make their own tooltip may have touched this global, so
        // it is cleared after the windows are gone.
        SetMultiLineTextWin(nullptr);
        // The colour slots' icon atlas is cached by name.
        ClearIconCache();
        PlayerData::Get().Reset();
        KtSessionInfo::Get().SetKicked(false);
        HairInfoHolder::ReleaseInstance();
        HairColorInfoHolder::ReleaseInstance();
        ModelPartCache::GetInstance().ReleaseAll();
        ClassNameHolder::ReleaseInstance();
        if (m_bAnimationStarted) {
            NiAnimationLibrary::Shutdown();
        }
        FaceInfoHolder::ReleaseInstance();
        ItemInfoHolder::ReleaseInstance();
        g_uiAccountFrameWorkId = 0;
        g_uiCharSelectFrameWorkId = 0;
        // The base comes last, once everything this fixture made has been released, because its
        // checks count what is still alive.
        inputdlgtest::InputDlgTest::TearDown();
    }

    template <typename Holder>
    void Load(const std::vector<Row>& kRows) {
        // The rows are written to a real file in the temporary folder and read back by the holder,
        // so the shop sees them exactly as it would see shipped tables. A failed assertion ends
        // only this helper, and the test goes on with the failure recorded.
        const std::string kPath = m_kTables.PathOf(Holder::kFileName);
        ASSERT_TRUE(WriteTableRows(kPath, Holder::kVersion, kRows));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    void LoadTables() {
        std::vector<Row> kHairRows;
        for (std::size_t i = 0; i < std::size(kHairs); i++) {
            // The id stored in the row is its index, so a look byte of 2 selects kHairs[2].
            kHairRows.push_back(HairRow(static_cast<std::uint8_t>(i), kHairs[i]));
        }
        Load<HairInfoHolder>(kHairRows);
        std::vector<Row> kColorRows;
        for (std::uint8_t ucGrade : kColorGrades) {
            kColorRows.push_back(GradeRow(62, kHairColorGradeOffset, ucGrade));
        }
        Load<HairColorInfoHolder>(kColorRows);
        std::vector<Row> kFaceRows;
        for (std::uint8_t ucGrade : kFaceGrades) {
            kFaceRows.push_back(GradeRow(54, kFaceGradeOffset, ucGrade));
        }
        Load<FaceInfoHolder>(kFaceRows);
        std::vector<Row> kItemRows;
        for (std::uint16_t usTier = 0; usTier < 6; usTier++) {
            const std::uint16_t usId = static_cast<std::uint16_t>(kCouponBase + usTier);
            // Five of the six coupons get a row, named "Coupon T0" to "Coupon T5" without T3.
            if (usId != kCouponWithoutRow) {
                kItemRows.push_back(ItemRow(usId, CouponName(usTier)));
            }
        }
        Load<ItemInfoHolder>(kItemRows);

        TableWriter kTexts(TextDataHolder::kVersion);
        for (const ShopText& kText : kShopTexts) {
            TableRecord kRecord;
            // The id is followed by two fixed fields of 32 bytes and the text itself, whose size
            // counts the terminator.
            kRecord.U32(kText.uiId)
                .Text("None", 32)
                .Text("None", 32)
                .Text(kText.pcText, std::strlen(kText.pcText) + 1);
            ASSERT_TRUE(kTexts.AddRecord(kRecord));
        }
        const std::string kTextPath = m_kTables.PathOf(TextDataHolder::kFileName);
        ASSERT_TRUE(kTexts.Write(kTextPath));
        // The table already loaded is dropped so that the texts come from this test's file alone.
        TextDataHolder::ReleaseInstance();
        ASSERT_TRUE(TextDataHolder::Load(kTextPath.c_str()));
    }

    // ConnectWorld
    //   A peer that took the world-manager connection's connect.
    ScriptedPeer& ConnectWorld() {
        // The peers are held by pointer, so the returned reference stays valid when a later call
        // makes the vector grow. They live until TearDown, and tests with a loop add one per
        // round.
        m_aspPeers.push_back(std::make_unique<ScriptedPeer>(net_test::ScrambleTable()));
        ScriptedPeer& kPeer = *m_aspPeers.back();
        // The accept is scripted before the connect that it answers. The connect is checked with
        // EXPECT because a function that returns a value cannot use the ASSERT form.
        kPeer.Accept();
        EXPECT_TRUE(net_test::ConnectLoopback(*KtNetManager::GetInstance().GetWorldConnection(),
                                              kPeer.GetPort()));
        return kPeer;
    }

    // ModalText
    //   The lines of the modal box joined, or "" without one.
    static std::string ModalText() {
        auto* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
        std::string kText;
        // The lines are joined with nothing between them, so an expected text has to match without
        // line breaks. With no box, or a modal window of another kind, the cast gives null and the
        // result is empty.
        for (std::uint32_t ui = 0; pkBox != nullptr && ui < KtMsgBoxWin::kLineCount; ui++) {
            const char* pcLine = pkBox->GetLine(ui) ? pkBox->GetLine(ui)->GetText() : nullptr;
            if (pcLine != nullptr && pcLine[0] != '\0') {
                kText += pcLine;
            }
        }
        return kText;
    }

    static std::string Text(std::uint32_t uiId) { return GetTextData(uiId); }

    static void CloseModal() {
        // Repeats until no modal window is left, since destroying the top one may uncover another
        // below it.
        while (KtWin* pkModal = Manager().GetModalWindow()) {
            Manager().DestroyWindow(pkModal);
        }
    }

    // AnswerModal
    //   Answers the modal box with OK and delivers the framework messages it posted.
    void AnswerModal() {
        auto* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
        ASSERT_NE(pkBox, nullptr);
        pkBox->Answer0();
        Deliver();
        // The answered box is closed before the shop handles its messages. The order matters for
        // the gender change: handling the first answer opens a second box, and closing afterwards
        // would destroy it before the test could read it.
        CloseModal();
        m_pkFrameWork->DispatchMessages();
    }

    // Reply
    //   A message of the world manager given to the framework; its consumed length.
    std::uint32_t Reply(std::uint32_t uiDepartment, std::uint32_t uiCommand, const Bytes& kBody) {
        // The result tells three cases apart: the body's length for a message that was taken, the
        // same for one that was refused, and 0 for one the shop does not know.
        return m_pkFrameWork->OnNetMessage(uiDepartment, uiCommand,
                                           static_cast<std::uint32_t>(kBody.size()), kBody.data());
    }

    void MarkRequests() {
        // Remembers a position in the request ring, not its content. It is taken anew before a
        // step whose switch request a test wants to see, so older requests do not count.
        m_uiRequestBase = KtFrameWorkManager::GetInstance().GetRequestRing().GetCount();
    }

    // LastSwitchTarget
    //   The target of the newest switch request queued since MarkRequests; 0 without one.
    std::uint32_t LastSwitchTarget() const {
        const KtRing<KtFrameWorkRequest>& kRing =
            KtFrameWorkManager::GetInstance().GetRequestRing();
        std::uint32_t uiTarget = 0;
        // Goes forward from the mark and lets a later switch overwrite an earlier one. Requests of
        // other kinds are passed over. The target framework's id travels in the message's spare
        // field.
        for (std::uint32_t ui = m_uiRequestBase; ui < kRing.GetCount(); ui++) {
            const KtFrameWorkRequest* pkRequest = kRing.At(ui);
            if (pkRequest->m_uiKind == KtFrameWorkManager::REQUEST_SWITCH) {
                uiTarget = pkRequest->m_kMessage.m_uiSpare;
            }
        }
        return uiTarget;
    }

    // Counts
    //   The coupon counts of the price table.
    std::array<std::uint16_t, 6> Counts() const {
        std::array<std::uint16_t, 6> kCounts{};
        for (std::uint32_t i = 0; i < 6; i++) {
            // Entries the server has not filled give 0, so before a price reply the result equals
            // a default array of six zeros.
            kCounts[i] = m_pkFrameWork->GetPriceEntry(i).usCount;
        }
        return kCounts;
    }

    // Look
    //   The edited appearance's four bytes.
    std::array<std::uint8_t, 4> Look() const {
        // Returned by value, so a look taken before a change can be compared with one taken after
        // it.
        const std::uint8_t* puc = m_pkFrameWork->GetAppearance().GetBytes();
        return {puc[0], puc[1], puc[2], puc[3]};
    }

    // UpdateUntil
    //   Frames of the framework (the frame clock going on by 1/60 s) until kDone or 5 s.
    bool UpdateUntil(const std::function<bool()>& kDone) {
        // The limit is real time while the frames run on a clock of their own: 60 rounds move the
        // shop on by one second, however long they take. The condition is tested before the first
        // frame, so none runs if it already holds.
        const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!kDone()) {
            if (std::chrono::steady_clock::now() >= kEnd) {
                return false;
            }
            m_fTime += 1.0f / 60.0f;
            // The global frame time and the argument of Update must agree, because the shop's
            // turning works with the time between published frames.
            PublishFrameTime(m_fTime);
            m_pkFrameWork->Update(m_fTime);
            // Gives the peer or the test server, which work beside this thread, time to send their
            // bytes.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // WriteScene
    //   Replaces the shop's scene file with a stream of the root (null: removes the file).
    void WriteScene(NiNode* pkRoot) {
        const std::string kRoot = m_kData->Folder().Path();
        if (pkRoot == nullptr) {
            std::filesystem::remove(std::filesystem::path(kRoot) / "ResMenu/shop/HairShopBack.nif");
            return;
        }
        NiObjectStream kStream;
        // The scene is serialised in memory and then written through the menu file helper, so
        // Enter reads it by the same path as the sample scene.
        kStream.InsertObject(pkRoot);
        std::unique_ptr<char[]> spBytes;
        std::uint32_t uiSize = 0;
        ASSERT_TRUE(kStream.Save(spBytes, uiSize));
        std::string kError;
        ASSERT_TRUE(WriteMenuFile(kRoot, "shop\\HairShopBack.nif",
                                  std::string(spBytes.get(), uiSize), kError))
            << kError;
    }

    Shop* m_pkFrameWork = nullptr;
    TempFolder m_kTables;
    // Whether this fixture started the animation library and so has to stop it.
    bool m_bAnimationStarted = false;
    // The first ring position LastSwitchTarget looks at.
    std::uint32_t m_uiRequestBase = 0;
    // The test's frame clock in seconds. It only moves forward, and tests that publish times
    // themselves must raise it in the same way.
    float m_fTime = 10.0f;
    SleepHook m_kPreviousSleep;
    soundtest::SoundLayerScope m_kSound;
    net_test::SocketLayer m_kSockets;
    std::vector<std::unique_ptr<ScriptedPeer>> m_aspPeers;
};

// ---- Entering and leaving -----------------------------------------------------------------

TEST_F(HairShopFrameWorkTest, EnterBuildsTheVisitAsksForThePricesAndLeaveGivesItAllBack) {
    // The main character's part list dresses the preview, all but the entry at byte 26.
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    std::uint8_t aucParts[EquipLook::kSize];
    for (std::uint32_t i = 0; i < EquipLook::kSize; i++) {
        // Every byte is different and not 0, so each id is recognisable: the one at 26 is made of
        // 27 and 28 and reads 0x1C1B. None of the ids equals a coupon from the item table, so none
        // has a row.
        aucParts[i] = static_cast<std::uint8_t>(i + 1);
    }
    const EquipLook kParts = EquipLook::FromBytes(aucParts);
    g_PKMAINCHAR->m_kLook.SetEquipLook(&kParts);
    // Serves as the camera from before the visit. Leave must put exactly this one back into the
    // toon settings.
    NiCameraPtr spOldCamera = new NiCamera;
    {
        // Confines the capture of message boxes to the shader start, so later boxes are not
        // swallowed.
        MessageBoxCapture kShaderBoxes(1);
        ASSERT_TRUE(InitShaders(spOldCamera));
    }
    struct ShaderRelease {
        // A scope guard, because a failing ASSERT returns from the middle of the test and the
        // shaders have to be released on that path too. It runs before the camera declared above
        // it is let go.
        ~ShaderRelease() { ReleaseShaders(); }
    } kReleaseShaders;
    RdKtToonExtraData* pkToon = GetToonExtraData();
    ASSERT_NE(pkToon, nullptr);

    ScriptedPeer& kPeer = ConnectWorld();
    // The single zero byte is the price request's whole body. It is scripted before Enter, because
    // Enter itself sends it.
    kPeer.ExpectPayload(net_test::Payload(4, 124, {0}));
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    EXPECT_TRUE(kPeer.Finish()) << kPeer.GetFailure();
    EXPECT_TRUE(m_pkFrameWork->IsEntered());
    EXPECT_EQ(m_pkFrameWork->GetConnection(), KtNetManager::GetInstance().GetWorldConnection());

    // The scene: the stands under the character root at 1.5, the preview on "Avatar01".
    NiNode* pkAvatar = m_pkFrameWork->GetAvatarNode();
    ASSERT_NE(pkAvatar, nullptr);
    ASSERT_NE(m_pkFrameWork->GetAvatarFaceNode(), nullptr);
    ASSERT_NE(m_pkFrameWork->GetSceneCamera(), nullptr);
    EXPECT_EQ(pkAvatar->GetParent(), m_pkFrameWork->GetCharRoot());
    EXPECT_EQ(m_pkFrameWork->GetAvatarFaceNode()->GetParent(), m_pkFrameWork->GetCharRoot());
    EXPECT_FLOAT_EQ(pkAvatar->GetScale(), 1.5f);
    EXPECT_EQ(m_pkFrameWork->GetCharRoot()->GetParent(), m_pkFrameWork->GetSceneRoot());
    PreviewChar* pkPreview = m_pkFrameWork->GetPreviewChar();
    ASSERT_NE(pkPreview, nullptr);
    // The preview hangs under the stand, so turning or scaling the stand moves the character with
    // it.
    EXPECT_EQ(pkPreview->GetRootNode()->GetParent(), pkAvatar);
    EXPECT_EQ(pkPreview->GetPreviewKind(), 2u);
    EXPECT_EQ(std::memcmp(pkPreview->GetAppearance(), PlayerData::Get().GetLook(), 4), 0);
    // The part list is re-equipped part by part: ids without an "ItemInfo.brn" row are worn
    // by nobody, so of this list nothing stays, and the entry at byte 26 never comes back.
    EXPECT_EQ(pkPreview->m_kLook.m_kEquipLook.GetId(26), EquipLook::kNoItem);
    for (std::uint32_t uiOffset = 0; uiOffset < EquipLook::kIdBytes; uiOffset += 2) {
        EXPECT_EQ(pkPreview->m_kLook.m_kEquipLook.GetId(uiOffset), EquipLook::kNoItem) << uiOffset;
    }
    // The preview wears a copy of the list. Dropping byte 26 there must not undress the player's
    // own character.
    EXPECT_EQ(g_PKMAINCHAR->m_kLook.m_kEquipLook.GetId(26), LittleEndian::LoadU16(aucParts + 26))
        << "the main character's list is untouched";
    EXPECT_EQ(Look(),
              (std::array<std::uint8_t, 4>{kEntryByte0, kEntryHair, kEntryColor, kEntryFace}));

    // The shadow: one decal under the shadow root, the ground under "ShadowNode".
    EXPECT_EQ(m_pkFrameWork->GetShadowCount(), 1u);
    ShadowDecal* pkShadow = m_pkFrameWork->GetShadow(0);
    ASSERT_NE(pkShadow, nullptr);
    EXPECT_EQ(m_pkFrameWork->GetShadow(1), nullptr);
    EXPECT_EQ(pkShadow->GetOffset(), NiPoint3(0.0f, 0.0f, 50.0f));
    EXPECT_EQ(pkShadow->GetKind(), 5);
    EXPECT_EQ(pkShadow->GetModel()->GetParent(), m_pkFrameWork->GetShadowRoot());
    EXPECT_EQ(m_pkFrameWork->GetShadowRoot()->GetParent(), m_pkFrameWork->GetCharRoot());
    NiNode* pkShadowNode = m_pkFrameWork->GetShadowNode();
    ASSERT_NE(pkShadowNode, nullptr);
    EXPECT_STREQ(pkShadowNode->GetName(), "ShadowNode");
    EXPECT_EQ(pkShadow->GetReceiver(), pkShadowNode);
    ASSERT_NE(pkShadowNode->FindObjectByName("Object33"), nullptr);
    EXPECT_EQ(pkShadowNode->FindObjectByName("Object33")->GetParent(), pkShadowNode);
    // The shadow is projected during Update and not on entering, so one frame gives a count of
    // exactly 1.
    m_pkFrameWork->Update(11.0f);
    EXPECT_EQ(pkShadow->GetProjectCount(), 1u);
    EXPECT_TRUE(pkToon->m_bOn) << "toon rendering is back on after the projection";

    // The toon settings, the shared tooltip (hidden, not enabled), an empty price table.
    EXPECT_EQ(pkToon->m_pCamera, m_pkFrameWork->GetSceneCamera());
    EXPECT_FLOAT_EQ(pkToon->m_fLineSize, 0.00045f);
    KtWin* pkToolTip = GetMultiLineTextWin();
    ASSERT_NE(NiDynamicCast<MultiLineTextWin>(pkToolTip), nullptr);
    EXPECT_FALSE(pkToolTip->IsShow());
    EXPECT_FALSE(pkToolTip->IsEnable());
    for (std::uint32_t uiTier = 0; uiTier < 6; uiTier++) {
        // 0xFFFF marks an entry without a coupon, and the count beside it is 0.
        EXPECT_EQ(m_pkFrameWork->GetPriceEntry(uiTier).usCouponId, 0xFFFF);
        EXPECT_EQ(m_pkFrameWork->GetPriceEntry(uiTier).usCount, 0);
    }
    EXPECT_FALSE(m_pkFrameWork->IsLeaveRequested());
    EXPECT_FALSE(m_pkFrameWork->IsTurning());
    // The windows, shown (the turn buttons need the creation screen's layout and texture,
    // which this data folder may lack).
    ASSERT_NE(m_pkFrameWork->GetOkCancelWin(), nullptr);
    ASSERT_NE(m_pkFrameWork->GetShopWin(), nullptr);
    std::vector<KtWin*> kWindows = {m_pkFrameWork->GetOkCancelWin(), m_pkFrameWork->GetShopWin()};
    // This window may be missing, so it joins the list only when it exists. The checks before and
    // after leaving then cover just the windows that were made.
    if (m_pkFrameWork->GetViewCtrlWin() != nullptr) {
        kWindows.push_back(m_pkFrameWork->GetViewCtrlWin());
    }
    for (KtWin* pkWin : kWindows) {
        EXPECT_TRUE(pkWin->IsShow());
    }

    m_pkFrameWork->Render();

    m_pkFrameWork->Leave();
    EXPECT_FALSE(m_pkFrameWork->IsEntered());
    // The camera and the line width are global settings shared with the other screens, so both
    // have to return to their earlier values: 0.00045 during the visit and 0.00175 after it.
    EXPECT_EQ(pkToon->m_pCamera, spOldCamera);
    EXPECT_FLOAT_EQ(pkToon->m_fLineSize, 0.00175f);
    EXPECT_EQ(GetMultiLineTextWin(), nullptr);
    // The pointer may be dangling by now. It is only handed over as a key to look up and is not
    // dereferenced, and the same holds for the window list below.
    EXPECT_FALSE(Manager().IsWindowAlive(pkToolTip));
    EXPECT_EQ(m_pkFrameWork->GetSceneRoot(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetPreviewChar(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetConnection(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetShadow(0), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetShopWin(), nullptr);
    for (KtWin* pkWin : kWindows) {
        EXPECT_FALSE(Manager().IsWindowAlive(pkWin));
    }
    // The player's own character stays.
    EXPECT_EQ(CharManager::GetInstance().GetCharCount(), 1u);
    EXPECT_NE(g_PKMAINCHAR, nullptr);
}

TEST_F(HairShopFrameWorkTest, ASharedTooltipAnotherScreenMadeIsUsedAndKept) {
    MultiLineTextWin* pkOther = MultiLineTextWin::CreateSharedInstance();
    ASSERT_NE(pkOther, nullptr);
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    // Enter takes over a window that already exists instead of making a second one, and Leave
    // destroys only what Enter made. The test therefore has to destroy this one itself.
    EXPECT_EQ(GetMultiLineTextWin(), pkOther);
    m_pkFrameWork->Leave();
    EXPECT_EQ(GetMultiLineTextWin(), pkOther);
    EXPECT_TRUE(Manager().IsWindowAlive(pkOther));
    MultiLineTextWin::DestroySharedInstance(pkOther);
}

TEST_F(HairShopFrameWorkTest, EnterFailsWithoutTheSceneOrItsCameraAndLeavesNothing) {
    NiNodePtr spNoCamera = new NiNode;
    NiNodePtr spAvatar = new NiNode;
    spAvatar->SetName("Avatar01");
    // This scene has the stand but no camera, so it loads and Enter fails at a later step than
    // with the missing file. Both ways must undo whatever was already built.
    spNoCamera->AttachChild(spAvatar);
    for (NiNode* pkScene : {static_cast<NiNode*>(nullptr), static_cast<NiNode*>(spNoCamera)}) {
        SCOPED_TRACE(pkScene ? "no camera" : "no file");
        WriteScene(pkScene);
        EXPECT_FALSE(m_pkFrameWork->Enter(nullptr));
        EXPECT_FALSE(m_pkFrameWork->IsEntered());
        EXPECT_EQ(m_pkFrameWork->GetSceneRoot(), nullptr);
        EXPECT_EQ(m_pkFrameWork->GetPreviewChar(), nullptr);
        EXPECT_EQ(m_pkFrameWork->GetOkCancelWin(), nullptr);
        EXPECT_EQ(GetMultiLineTextWin(), nullptr);
        // No main character is made in this test, so a count of 0 means no preview was left
        // behind.
        EXPECT_EQ(CharManager::GetInstance().GetCharCount(), 0u);
    }
}

TEST_F(HairShopFrameWorkTest, AWindowThatCannotBeMadeIsLeftOut) {
    std::filesystem::remove(std::filesystem::path(m_kData->Folder().Path()) /
                            "ResMenu/shop/ShopPanel.nif");
    // A missing panel does not make Enter fail, so code that uses a shop window has to allow for
    // its pointer being null.
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    EXPECT_EQ(m_pkFrameWork->GetOkCancelWin(), nullptr);
    EXPECT_NE(m_pkFrameWork->GetShopWin(), nullptr);
    // The panel's operations still work from elsewhere.
    m_pkFrameWork->Buy();
    EXPECT_EQ(ModalText(), Text(Shop::kNothingChangedText));
}

// ---- Prices ---------------------------------------------------------------------------------

TEST_F(HairShopFrameWorkTest, OnlyAPriceReplyOfCode4736FillsTheTable) {
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    // The body is consumed whole although its code keeps the table empty: 26 bytes are taken and
    // the six entries still read 0xFFFF and 0.
    EXPECT_EQ(Reply(4, 125, PriceBody({1, 2, 3, 4, 5, 6}, 4737)), 26u);
    EXPECT_EQ(m_pkFrameWork->GetPriceEntry(0).usCouponId, 0xFFFF);
    EXPECT_EQ(Counts(), (std::array<std::uint16_t, 6>{}));
    // Only the code is needed to learn that the reply is not a table.
    EXPECT_EQ(Reply(4, 125, U16(4000)), 2u);

    EXPECT_EQ(Reply(4, 125, PriceBody({1, 2, 3, 4, 5, 6})), 26u);
    EXPECT_EQ(Counts(), (std::array<std::uint16_t, 6>{1, 2, 3, 4, 5, 6}));
    for (std::uint32_t uiTier = 0; uiTier < 6; uiTier++) {
        EXPECT_EQ(m_pkFrameWork->GetPriceEntry(uiTier).usCouponId, kCouponBase + uiTier);
    }
    // An index past the last entry gives the empty entry rather than reading beyond the table.
    EXPECT_EQ(m_pkFrameWork->GetPriceEntry(6).usCouponId, 0xFFFF);

    // Without a table every change finds no coupon.
    m_pkFrameWork->Leave();
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    // The earlier visit held a tier-0 coupon. That none is found now shows that entering again
    // emptied the table and that the 4737 reply did not fill it.
    Reply(4, 125, PriceBody({1, 1, 1, 1, 1, 1}, 4737));
    m_pkFrameWork->SetHairStyle(0);
    m_pkFrameWork->Buy();
    EXPECT_EQ(ModalText(), Text(Shop::kNoCouponText));
}

TEST_F(HairShopFrameWorkTest, TheGradesGiveTheTiers) {
    // Grades 0 and 1 share tier 0. The subtraction must not take grade 0 below zero, which in a
    // byte would give 255.
    EXPECT_EQ(Shop::TierOfGrade(0), 0);
    EXPECT_EQ(Shop::TierOfGrade(1), 0);
    EXPECT_EQ(Shop::TierOfGrade(2), 1);
    EXPECT_EQ(Shop::TierOfGrade(255), 254);

    struct Change {
        // A value of -1 leaves that part alone, so each case below names only what it changes.
        int iHair = -1;
        int iColor = -1;
        int iFace = -1;
        int iGender = -1;
    };
    const struct {
        const char* pcName;
        Change kChange;
        bool bChanged;
        std::uint8_t ucTier;
    } akCases[] = {
        {"nothing", {}, false, 0},
        {"hair of grade 0", {0, -1, -1, -1}, true, 0},
        {"hair of grade 3", {2, -1, -1, -1}, true, 2},
        {"hair without a row", {99, -1, -1, -1}, true, 0},
        {"colour of grade 4", {-1, 3, -1, -1}, true, 3},
        {"face of grade 3", {-1, -1, 2, -1}, true, 2},
        {"the dearest of three", {2, 2, 3, -1}, true, 5},
        {"the gender", {-1, -1, -1, 0}, true, 5},
        {"face of grade 8", {-1, -1, 4, -1}, true, 7},
    };
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // Puts the entry look back so that one visit serves all cases. Without it the tiers of
        // earlier cases would carry over, since the dearest change decides.
        m_pkFrameWork->RestoreEntryLook();
        if (kCase.kChange.iGender >= 0) {
            // The gender goes first because changing it replaces hair, colour and face, which
            // would wipe out parts set before it.
            m_pkFrameWork->SetGender(static_cast<std::uint8_t>(kCase.kChange.iGender));
        }
        if (kCase.kChange.iHair >= 0) {
            m_pkFrameWork->SetHairStyle(static_cast<std::uint8_t>(kCase.kChange.iHair));
        }
        if (kCase.kChange.iColor >= 0) {
            m_pkFrameWork->SetHairColor(static_cast<std::uint8_t>(kCase.kChange.iColor));
        }
        if (kCase.kChange.iFace >= 0) {
            m_pkFrameWork->SetFace(static_cast<std::uint8_t>(kCase.kChange.iFace));
        }
        // The tier is the highest among the changed parts. In "the dearest of three", hair 2 gives
        // tier 2, colour 2 gives tier 1 and face 3 gives tier 5, so the result is 5. A hair
        // without a row still counts as a change, at tier 0, and a gender change gives tier 5
        // whatever its parts cost.
        const Shop::PriceTier kTier = m_pkFrameWork->GetPriceTier();
        EXPECT_EQ(kTier.bChanged, kCase.bChanged);
        EXPECT_EQ(kTier.ucTier, kCase.ucTier);
    }
}

TEST_F(HairShopFrameWorkTest, BuySearchesTheCouponFromTheTierUp) {
    // An entry whose id is 0xFFFF offers nothing, even when its count is above 0.
    const std::array<std::uint16_t, 6> kNoIds = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    const struct {
        const char* pcName;
        int iHair;
        int iGender;
        std::array<std::uint16_t, 6> kCounts;
        const std::array<std::uint16_t, 6>* pkIds;
        std::string kBox;
        std::int32_t iEntry;
    } akCases[] = {
        {"nothing changed",
         -1,
         -1,
         {1, 1, 1, 1, 1, 1},
         nullptr,
         Text(Shop::kNothingChangedText),
         -1},
        {"tier 2, coupons only at 4", 2, -1, {0, 0, 0, 0, 1, 0}, nullptr, "Use one Coupon T4?", 4},
        {"tier 2, its own coupon", 2, -1, {1, 0, 1, 0, 1, 0}, nullptr, "Use one Coupon T2?", 2},
        {"tier 2, coupons only at 5",
         2,
         -1,
         {1, 1, 0, 0, 0, 1},
         nullptr,
         Text(Shop::kNoCouponText),
         -1},
        {"tier 0", 0, -1, {3, 0, 0, 0, 0, 0}, nullptr, "Use one Coupon T0?", 0},
        {"a coupon of no item", 2, -1, {0, 0, 1, 0, 0, 0}, &kNoIds, Text(Shop::kNoCouponText), -1},
        {"a coupon without its row", 2, -1, {0, 0, 0, 2, 0, 0}, nullptr, "", -1},
        {"tier 4 of grade 5", 3, -1, {0, 0, 0, 0, 1, 0}, nullptr, "Use one Coupon T4?", 4},
        {"the gender, tier 5", -1, 0, {0, 0, 0, 0, 0, 1}, nullptr, "Use one Coupon T5?", 5},
        {"the gender without tier 5",
         -1,
         0,
         {1, 1, 1, 1, 1, 0},
         nullptr,
         Text(Shop::kNoCouponText),
         -1},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // Each case is a visit of its own, so neither the price table nor the pending entry of the
        // case before can influence it.
        ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
        Reply(4, 125, PriceBody(kCase.kCounts, 4736, kCase.pkIds));
        if (kCase.iGender >= 0) {
            m_pkFrameWork->SetGender(static_cast<std::uint8_t>(kCase.iGender));
        }
        if (kCase.iHair >= 0) {
            m_pkFrameWork->SetHairStyle(static_cast<std::uint8_t>(kCase.iHair));
        }
        // The search starts at the change's tier and goes up to the first entry with a coupon:
        // tier 2 with counts 0,0,0,0,1,0 ends at entry 4. For parts it stops at entry 4, so a
        // coupon at 5 does not pay for a tier-2 hair; only a change of tier 5, such as the gender,
        // uses that one.
        m_pkFrameWork->Buy();
        EXPECT_EQ(ModalText(), kCase.kBox);
        // The pending entry is remembered only when the confirmation box is shown. In every other
        // case it is -1, including the coupon without an item row, where no box opens at all.
        EXPECT_EQ(m_pkFrameWork->GetPendingPriceEntry(), kCase.iEntry);
        CloseModal();
        m_pkFrameWork->Leave();
    }
}

TEST_F(HairShopFrameWorkTest, AChangeAboveTierFiveCostsNothingAndShowsNothing) {
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    // Every tier has a coupon here, so the missing box comes from tier 7 lying beyond the table
    // and not from a lack of coupons.
    Reply(4, 125, PriceBody({1, 1, 1, 1, 1, 1}));
    m_pkFrameWork->SetFace(4); // grade 8: tier 7
    m_pkFrameWork->Buy();
    EXPECT_EQ(ModalText(), "");
    EXPECT_EQ(m_pkFrameWork->GetPendingPriceEntry(), -1);
}

// ---- The look -------------------------------------------------------------------------------

TEST_F(HairShopFrameWorkTest, ThePartSettersChangeTheLookOnlyWhereTheyMay) {
    // Without a preview nothing changes.
    m_pkFrameWork->SetHairStyle(2);
    m_pkFrameWork->SetGender(0);
    EXPECT_EQ(Look(), (std::array<std::uint8_t, 4>{}));

    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    PreviewChar* pkPreview = m_pkFrameWork->GetPreviewChar();
    // The counter rises when a look is applied to the preview, so it shows whether a setter did
    // any work.
    const std::uint32_t uiShaded = pkPreview->GetLookChangeCount();
    m_pkFrameWork->SetHairStyle(kEntryHair); // the same: nothing re-applied
    EXPECT_EQ(pkPreview->GetLookChangeCount(), uiShaded);
    m_pkFrameWork->SetHairStyle(2);
    m_pkFrameWork->SetHairColor(3);
    m_pkFrameWork->SetFace(2);
    m_pkFrameWork->SetFace(9); // no row: kept
    EXPECT_EQ(Look(), (std::array<std::uint8_t, 4>{kEntryByte0, 2, 3, 2}));
    EXPECT_EQ(std::memcmp(pkPreview->GetAppearance(), Look().data(), 4), 0);
    // Three of the five calls changed something: hair 2, colour 3 and face 2. The unchanged hair
    // and the face without a row must not rebuild the preview.
    EXPECT_EQ(pkPreview->GetLookChangeCount(), uiShaded + 3);
}

TEST_F(HairShopFrameWorkTest, AnotherGenderTakesTheFirstCreationPartsAndTheEntryGenderItsOwn) {
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    PreviewChar* pkPreview = m_pkFrameWork->GetPreviewChar();
    // A hair chosen before the switch must not survive it: the look after SetGender(0) has hair 1,
    // not 2.
    m_pkFrameWork->SetHairStyle(2);
    m_pkFrameWork->SetGender(0);
    // The first hair offered to a female Fighter is row 1; colour and face row 0.
    EXPECT_EQ(Look(), (std::array<std::uint8_t, 4>{0x05, 1, 0, 0}));
    EXPECT_EQ(std::memcmp(pkPreview->GetAppearance(), Look().data(), 4), 0);
    EXPECT_EQ(pkPreview->GetGender(), 0);
    EXPECT_EQ(pkPreview->m_kLook.m_kEquipLook.GetId(26), EquipLook::kNoItem);
    m_pkFrameWork->SetGender(0); // the same gender: nothing
    // Returning to the entry gender brings back the entry parts and not the hair tried before. The
    // look then equals the entry look again, so there is nothing to pay for.
    m_pkFrameWork->SetGender(1);
    EXPECT_EQ(Look(),
              (std::array<std::uint8_t, 4>{kEntryByte0, kEntryHair, kEntryColor, kEntryFace}));
    EXPECT_EQ(m_pkFrameWork->GetPriceTier().bChanged, false);
}

TEST_F(HairShopFrameWorkTest, RestoringTheEntryLookPutsAllFourPartsBack) {
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    m_pkFrameWork->SetGender(0);
    // Parts changed on top of a new gender make this the hardest case: all four bytes differ from
    // the entry look before it is restored.
    m_pkFrameWork->SetHairStyle(3);
    m_pkFrameWork->SetFace(2);
    m_pkFrameWork->RestoreEntryLook();
    EXPECT_EQ(Look(),
              (std::array<std::uint8_t, 4>{kEntryByte0, kEntryHair, kEntryColor, kEntryFace}));
    EXPECT_EQ(std::memcmp(m_pkFrameWork->GetPreviewChar()->GetAppearance(), Look().data(), 4), 0);
}

// ---- Buying ---------------------------------------------------------------------------------

TEST_F(HairShopFrameWorkTest, AGenderChangeAsksTwiceAndBuysTheFirstCreationParts) {
    ScriptedPeer& kPeer = ConnectWorld();
    // The purchase request is the four look bytes. The peer expects the reset parts, so a request
    // sent before the second confirmation had reset the hair would fail the script.
    kPeer.ExpectPayload(net_test::Payload(4, 124, {0}))
        .ExpectPayload(net_test::Payload(4, 120, {0x05, 1, 0, 0}));
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    Reply(4, 125, PriceBody({0, 0, 0, 0, 0, 2}));
    m_pkFrameWork->SetGender(0);
    // Hair tried after the switch is reset by the second confirmation.
    m_pkFrameWork->SetHairStyle(2);
    m_pkFrameWork->Buy();
    EXPECT_EQ(ModalText(), "Use one Coupon T5?");
    // The first answer sends nothing yet; for a gender change it leads to the second box.
    AnswerModal();
    EXPECT_EQ(ModalText(), Text(Shop::kGenderConfirmText));
    AnswerModal();
    EXPECT_EQ(Look(), (std::array<std::uint8_t, 4>{0x05, 1, 0, 0}));
    EXPECT_EQ(std::memcmp(m_pkFrameWork->GetPreviewChar()->GetAppearance(), Look().data(), 4), 0);
    // Both requests have arrived by now. The reply is then given directly, which keeps the rest of
    // the test independent of network timing.
    EXPECT_TRUE(kPeer.Finish()) << kPeer.GetFailure();

    EXPECT_EQ(Reply(4, 121, U16(4736)), 2u);
    EXPECT_EQ(ModalText(), Text(Shop::kPurchasedText));
    // The coupon is taken off when the success reply comes, not when the box is answered.
    EXPECT_EQ(Counts(), (std::array<std::uint16_t, 6>{0, 0, 0, 0, 0, 1}));
    CloseModal();
    // The new look is the entry look now.
    m_pkFrameWork->Buy();
    EXPECT_EQ(ModalText(), Text(Shop::kNothingChangedText));
}

TEST_F(HairShopFrameWorkTest, TheCouponOfTheEntryBuyUsedGoesDownAndNeverBelowZero) {
    ScriptedPeer& kPeer = ConnectWorld();
    kPeer.ExpectPayload(net_test::Payload(4, 124, {0}))
        .ExpectPayload(net_test::Payload(4, 120, {kEntryByte0, 2, kEntryColor, kEntryFace}))
        .ExpectPayload(net_test::Payload(4, 120, {kEntryByte0, 0, kEntryColor, kEntryFace}));
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    Reply(4, 125, PriceBody({1, 0, 2, 0, 1, 0}));
    // Tier 2 with a tier-2 coupon: that one is used.
    m_pkFrameWork->SetHairStyle(2);
    m_pkFrameWork->Buy();
    EXPECT_EQ(ModalText(), "Use one Coupon T2?");
    AnswerModal();
    Reply(4, 121, U16(4736));
    EXPECT_EQ(Counts(), (std::array<std::uint16_t, 6>{1, 0, 1, 0, 1, 0}));
    CloseModal();
    // A second success without a confirmation lowers nothing.
    Reply(4, 121, U16(4736));
    EXPECT_EQ(Counts(), (std::array<std::uint16_t, 6>{1, 0, 1, 0, 1, 0}));
    CloseModal();

    // A table that dropped the count meanwhile stays at 0.
    m_pkFrameWork->SetHairStyle(0);
    m_pkFrameWork->Buy();
    EXPECT_EQ(ModalText(), "Use one Coupon T0?");
    AnswerModal();
    // The new table arrives between the confirmation and the result and lowers entry 0 from 1 to
    // 0. Taking one more off must stop at 0, because the unsigned 16-bit count would otherwise
    // wrap to 65535.
    Reply(4, 125, PriceBody({0, 0, 1, 0, 1, 0}));
    Reply(4, 121, U16(4736));
    EXPECT_EQ(Counts(), (std::array<std::uint16_t, 6>{0, 0, 1, 0, 1, 0}));
    EXPECT_TRUE(kPeer.Finish()) << kPeer.GetFailure();
}

TEST_F(HairShopFrameWorkTest, AHigherCouponPaidForALowerTierIsTheOneLowered) {
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    Reply(4, 125, PriceBody({0, 0, 0, 0, 3, 0}));
    m_pkFrameWork->SetHairStyle(2);
    m_pkFrameWork->Buy();
    // The pending value is the index of the entry that pays, not the tier of the change. Lowering
    // by tier would touch entry 2, which is already 0, and leave the 3 at entry 4.
    EXPECT_EQ(m_pkFrameWork->GetPendingPriceEntry(), 4);
    AnswerModal();
    Reply(4, 121, U16(4736));
    EXPECT_EQ(Counts(), (std::array<std::uint16_t, 6>{0, 0, 0, 0, 2, 0}));
    // The success clears the pending entry, so the next purchase has to pass its own confirmation.
    EXPECT_EQ(m_pkFrameWork->GetPendingPriceEntry(), -1);
}

TEST_F(HairShopFrameWorkTest, EachPurchaseCodeShowsItsBox) {
    // Codes 4737, 4738 and 4740 add their number to the text so that the player can name it. 4741
    // and the codes just outside the range are consumed without a box.
    const struct {
        std::uint16_t usCode;
        std::string kBox;
    } akCases[] = {
        {4736, Text(Shop::kPurchasedText)},
        {4737, "Refused(4737)"},
        {4738, "Refused(4738)"},
        {4739, Text(Shop::kNoCouponText)},
        {4740, "Failed(4740)"},
        {4741, ""},
        {4742, Text(Shop::kPurchaseBusyText)},
        {4735, ""},
        {4743, ""},
    };
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.usCode);
        // The two bytes are consumed for every code, known or not, so that the messages behind
        // them are read from the right place.
        EXPECT_EQ(Reply(4, 121, U16(kCase.usCode)), 2u);
        EXPECT_EQ(ModalText(), kCase.kBox);
        CloseModal();
    }
}

TEST_F(HairShopFrameWorkTest, AFormatTextWithOtherConversionsIsShownAsItStands) {
    // The confirmation's text is data: a conversion that does not take the name stays text.
    TableWriter kTexts(TextDataHolder::kVersion);
    TableRecord kRecord;
    // Neither conversion takes a string, so the coupon's name has no place in this text. The
    // length 18 below is its 17 characters and the terminator.
    const char* pcBad = "Use %d%n coupons?";
    kRecord.U32(Shop::kConfirmText).Text("None", 32).Text("None", 32).Text(pcBad, 18);
    ASSERT_TRUE(kTexts.AddRecord(kRecord));
    const std::string kPath = m_kTables.PathOf("BadTexts.brn");
    ASSERT_TRUE(kTexts.Write(kPath));
    // The new table holds the confirmation text alone, so no other shop text can be looked up for
    // the rest of this test.
    TextDataHolder::ReleaseInstance();
    ASSERT_TRUE(TextDataHolder::Load(kPath.c_str()));
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    Reply(4, 125, PriceBody({1, 0, 0, 0, 0, 0}));
    m_pkFrameWork->SetHairStyle(0);
    m_pkFrameWork->Buy();
    EXPECT_EQ(ModalText(), pcBad);
}

// ---- Leaving the shop -----------------------------------------------------------------------

TEST_F(HairShopFrameWorkTest, TheLeaveRequestGoesOnceAndTheListLeadsToCharacterSelect) {
    ScriptedPeer& kPeer = ConnectWorld();
    // The script's order is part of the check: after one 3/31 the peer sends the list and then
    // expects 2/13. A second leave request would arrive where 2/13 is due and fail the script.
    kPeer.ExpectPayload(net_test::Payload(4, 124, {0}))
        .ExpectPayload(net_test::Payload(3, 31, {0}))
        .Send(net_test::Frame(3, 20, ListBody(0x1234, {"Aldric", "Brenna"})))
        .ExpectPayload(net_test::Payload(2, 13));
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    m_pkFrameWork->LeaveShop();
    // Repeated presses are harmless because the first one sets the flag that IsLeaveRequested
    // reports. It stays set until the next Enter.
    m_pkFrameWork->LeaveShop();
    EXPECT_TRUE(m_pkFrameWork->IsLeaveRequested());
    // The list comes over the socket, so frames must run until the shop has read it, kept it and
    // asked for the switch.
    ASSERT_TRUE(UpdateUntil([&] { return LastSwitchTarget() != 0; }));
    EXPECT_EQ(LastSwitchTarget(), g_uiCharSelectFrameWorkId);
    EXPECT_EQ(PlayerData::Get().GetCharCount(), 2);
    EXPECT_EQ(EntryName(0), "Aldric");
    EXPECT_EQ(EntryName(1), "Brenna");
    EXPECT_EQ(KtSessionInfo::Get().GetSelectedCharacterHandle(), 0x1234);
    m_pkFrameWork->LeaveShop();
    m_pkFrameWork->Update(m_fTime + 1.0f);
    EXPECT_TRUE(kPeer.Finish()) << kPeer.GetFailure();

    // The next visit may leave again.
    m_pkFrameWork->Leave();
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    EXPECT_FALSE(m_pkFrameWork->IsLeaveRequested());
}

TEST_F(HairShopFrameWorkTest, BodiesOfTheWrongLengthAreRefusedWithNothingApplied) {
    Bytes kShortTable = PriceBody({1, 1, 1, 1, 1, 1});
    // One byte short of the 26 that code 4736 requires.
    kShortTable.pop_back();
    Bytes kLongList = ListBody(1, {"Aldric"});
    // One byte more than the count of 1 accounts for: 3 + 121 + 1 = 125 bytes.
    kLongList.push_back(0);
    // The short bodies end inside a field or, like {1, 0, 2}, promise entries that do not follow;
    // the long ones carry an extra byte. {0x80, 0x12, 0} starts with the success code 4736 and
    // {0x83, 6, 0} with 1667, so applying a body before checking its length would show up as a box
    // or as the kicked flag.
    const struct {
        std::uint32_t uiDepartment;
        std::uint32_t uiCommand;
        Bytes kBody;
    } akCases[] = {
        {4, 125, {0x80}},          {4, 125, kShortTable}, {4, 121, {0x80}},
        {4, 121, {0x80, 0x12, 0}}, {3, 20, {1, 0}},       {3, 20, kLongList},
        {3, 20, {1, 0, 2}},        {3, 23, {0x83}},       {3, 23, {0x83, 6, 0}},
    };
    // Sets a known empty list, so a count other than 0 afterwards must come from a refused body.
    PlayerData::Get().SetCharList(nullptr, 0);
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.uiDepartment) + "/" + std::to_string(kCase.uiCommand) +
                     " " + std::to_string(kCase.kBody.size()));
        // Each case needs a new connection, because refusing a body disconnects the one it came
        // on.
        ScriptedPeer& kPeer = ConnectWorld();
        MarkRequests();
        ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
        // Created after Enter so that the text holds only what handling the reply wrote.
        DebugOutputCapture kLog;
        // The whole body is reported as consumed although nothing of it is applied.
        EXPECT_EQ(Reply(kCase.uiDepartment, kCase.uiCommand, kCase.kBody),
                  static_cast<std::uint32_t>(kCase.kBody.size()));
        EXPECT_NE(kLog.Text().find("refused"), std::string::npos);
        EXPECT_TRUE(KtNetManager::GetInstance().GetWorldConnection()->IsDisconnected());
        EXPECT_EQ(ModalText(), "");
        EXPECT_EQ(Counts(), (std::array<std::uint16_t, 6>{}));
        EXPECT_EQ(PlayerData::Get().GetCharCount(), 0);
        EXPECT_FALSE(KtSessionInfo::Get().IsKicked());
        EXPECT_EQ(LastSwitchTarget(), 0u);
        m_pkFrameWork->Leave();
        // Closes the connection so that the next round can connect it again.
        KtNetManager::GetInstance().GetWorldConnection()->Close();
        kPeer.Finish();
    }
}

TEST_F(HairShopFrameWorkTest, MessagesItDoesNotKnowAreNotConsumed) {
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    // 4/124 is the shop's own request and not a reply. Returning 0 leaves such a message to
    // whoever else may handle it.
    EXPECT_EQ(Reply(4, 124, {0}), 0u);
    EXPECT_EQ(Reply(3, 21, {1, 0}), 0u);
    EXPECT_EQ(Reply(8, 17, {}), 0u);
}

TEST_F(HairShopFrameWorkTest, ALostConnectionShowsItsBoxOnceAndItsOkQuits) {
    for (const bool bKicked : {false, true}) {
        SCOPED_TRACE(bKicked);
        ScriptedPeer& kPeer = ConnectWorld();
        kPeer.Close();
        ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
        if (bKicked) {
            // Code 1667 marks the session as kicked, which later selects the text of the box. Code
            // 1666 is consumed as well but does not set the mark, as the first round shows.
            EXPECT_EQ(Reply(3, 23, U16(1667)), 2u);
            EXPECT_TRUE(KtSessionInfo::Get().IsKicked());
        }
        EXPECT_EQ(Reply(3, 23, U16(1666)), 2u);
        ASSERT_TRUE(UpdateUntil([&] { return !ModalText().empty(); }));
        EXPECT_EQ(ModalText(),
                  Text(bKicked ? LoginText::kDuplicateLogin : LoginText::kConnectionLost));
        // Showing the box uses up the mark, so a later loss of connection is not reported as a
        // duplicate login.
        EXPECT_FALSE(KtSessionInfo::Get().IsKicked());
        // The connection is still down in this frame, and the stack must not grow: the loss is
        // reported once per visit.
        m_pkFrameWork->Update(m_fTime + 1.0f);
        EXPECT_EQ(Manager().GetModalStack().size(), 1u);
        AnswerModal();
        EXPECT_TRUE(KtFrameWorkManager::GetInstance().GetQuit());
        m_pkFrameWork->Leave();
        kPeer.Finish();
        KtFrameWorkManager::GetInstance().Shutdown();
        // The shutdown ended the old framework together with the quit state, so the next round and
        // TearDown need a new one behind the same pointer.
        m_pkFrameWork = new Shop;
        KtFrameWorkManager::GetInstance().RegisterFrameWork(m_pkFrameWork);
    }
}

TEST_F(HairShopFrameWorkTest, MessageNineGoesToTheLoginScreen) {
    // Handled without a visit, so the message must not rely on the scene or the windows.
    m_pkFrameWork->OnFrameWorkMessage(9, 0, 0);
    EXPECT_EQ(LastSwitchTarget(), g_uiAccountFrameWorkId);
}

// ---- Turning --------------------------------------------------------------------------------

TEST_F(HairShopFrameWorkTest, ThePreviewTurnsTwoRadiansASecondEitherWay) {
    // The angle is 2 * seconds, positive to the left: 0.5 s gives 1.0, 0.25 s to the right gives
    // -0.5, and a frame without elapsed time turns nothing.
    const struct {
        bool bLeft;
        float fDelta;
        float fAngle;
    } akCases[] = {{true, 0.5f, 1.0f}, {false, 0.25f, -0.5f}, {true, 0.0f, 0.0f}};
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    NiNode* pkAvatar = m_pkFrameWork->GetAvatarNode();
    ASSERT_NE(pkAvatar, nullptr);
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.fAngle);
        // A copy, because the stand's own matrix changes during Update.
        const NiMatrix3 kBefore = pkAvatar->GetRotate();
        m_pkFrameWork->SetTurning(true);
        m_pkFrameWork->SetTurnLeft(kCase.bLeft);
        EXPECT_EQ(m_pkFrameWork->IsTurnLeft(), kCase.bLeft);
        // Published twice so that the time between the last two frames is exactly the case's
        // delta, whatever was published before.
        PublishFrameTime(m_fTime);
        m_fTime += kCase.fDelta;
        PublishFrameTime(m_fTime);
        m_pkFrameWork->Update(m_fTime);
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(kCase.fAngle);
        // The turn is multiplied on the right, so it is about the stand's own axis and adds to the
        // rotation of the earlier cases.
        const NiMatrix3 kExpected = kBefore * kTurn;
        const NiMatrix3& kAfter = pkAvatar->GetRotate();
        for (unsigned iRow = 0; iRow < 3; iRow++) {
            for (unsigned iColumn = 0; iColumn < 3; iColumn++) {
                EXPECT_NEAR(kAfter.GetEntry(iRow, iColumn), kExpected.GetEntry(iRow, iColumn),
                            1e-5f);
            }
        }
    }
    // Not turning: the stand keeps its rotation.
    m_pkFrameWork->SetTurning(false);
    const NiMatrix3 kStill = pkAvatar->GetRotate();
    m_fTime += 1.0f;
    PublishFrameTime(m_fTime);
    m_pkFrameWork->Update(m_fTime);
    // A turn about Z alters this entry, so one second of unwanted turning, 2 radians, would show
    // here.
    EXPECT_NEAR(pkAvatar->GetRotate().GetEntry(0, 1), kStill.GetEntry(0, 1), 1e-6f);
}

// ---- Against the test server ----------------------------------------------------------------

// The test server's data: an account with one male Fighter (hair 4, colour 1, face 1) and two
// tier-0 and one tier-5 coupons.
constexpr char kServerData[] = R"(
version 2006 4 27 0
clientkey 0123456789ABCDEF0123456789AB
world 1 Aster 6 0
account TOKEN-A tester
character 0 Aldric 12 85040101 Village01 0 0
coupon 0 7000 2
coupon 5 7005 1
)";

class HairShopTestServerTest : public HairShopFrameWorkTest {
protected:
    // Receive
    //   The next message the world connection brings (dispatched to a recorder) within 5 s.
    bool ReceiveOn(KtNetConnection& kConnection, std::uint32_t uiDepartment,
                   std::uint32_t uiCommand, Bytes& kBody) {
        // The recorder collects everything that arrives, and the wait ends as soon as the wanted
        // message is among it.
        const bool bCame = net_test::DispatchUntil(kConnection, &m_kListener, [&] {
            for (const net_test::Heard& kHeard : m_kListener.m_kHeard) {
                if (kHeard.m_uiDepartment == uiDepartment && kHeard.m_uiCommand == uiCommand) {
                    return true;
                }
            }
            return false;
        });
        for (const net_test::Heard& kHeard : m_kListener.m_kHeard) {
            if (kHeard.m_uiDepartment == uiDepartment && kHeard.m_uiCommand == uiCommand) {
                // A later match overwrites an earlier one. After a timeout without a match the
                // caller's buffer is left as it was.
                kBody = kHeard.m_kBody;
            }
        }
        // Other messages that came during the wait are dropped here, so a caller must wait for
        // messages in the order the server sends them.
        m_kListener.m_kHeard.clear();
        return bCame;
    }

    static void Send(KtNetConnection& kConnection, std::uint16_t usDepartment,
                     std::uint16_t usCommand, const Bytes& kBody) {
        std::uint8_t aucOpcode[2];
        LittleEndian::StoreU16(aucOpcode, KtNetConnection::MakeOpcode(usDepartment, usCommand));
        // The opcode is appended first and the body goes with the send, so both leave as one
        // message.
        kConnection.AppendData(aucOpcode, sizeof(aucOpcode));
        kConnection.SendData(kBody.data(), static_cast<std::uint32_t>(kBody.size()));
    }

    // EnterWorldAndSelect
    //   The login server's road to world 1 on a test client, then the world login and the
    //   select of slot 0 on the network manager's world connection; the character list kept.
    void EnterWorldAndSelect() {
        TestClient kLogin;
        ASSERT_TRUE(kLogin.Connect(m_kServer.Port(ServerListener::Login)));
        ASSERT_TRUE(kLogin.ReceiveSeed());
        // The steps follow the login server's order, and each command waited for confirms the one
        // before it: the version is answered by 3, the client key by 10 and the choice of world 1
        // by 12.
        kLogin.Send(3, 1, VersionBody());
        ASSERT_EQ(kLogin.Receive().usCommand, 3);
        kLogin.Send(3, 32, CredentialsBody("TOKEN-A"));
        kLogin.Send(3, 4, ClientKeyBody(TEST_CLIENT_KEY));
        ASSERT_EQ(kLogin.Receive().usCommand, 10);
        kLogin.Send(3, 11, {1});
        const ClientMessage kAnswer = kLogin.Receive();
        ASSERT_EQ(kAnswer.usCommand, 12);
        // Checked before the slice below: the world login takes the bytes from 19 to the end, 83 -
        // 19 = 64 of them.
        ASSERT_EQ(kAnswer.kBody.size(), 83u);

        KtGameConnection& kWorld = *KtNetManager::GetInstance().GetWorldConnection();
        kWorld.SetHost("127.0.0.1");
        kWorld.SetPort(m_kServer.Port(ServerListener::WorldMgr));
        ASSERT_TRUE(kWorld.ConnectStored());
        Bytes kSeed;
        ASSERT_TRUE(ReceiveOn(kWorld, 2, 7, kSeed));
        ASSERT_EQ(kSeed.size(), 2u);
        // The seed is the first thing the world server sends and must be set before anything is
        // sent back on this connection.
        kWorld.SetSeed(LittleEndian::LoadU16(kSeed.data()));
        Send(kWorld, 3, 15,
             WorldLoginBody("tester", {kAnswer.kBody.begin() + 19, kAnswer.kBody.end()}));
        Bytes kList;
        ASSERT_TRUE(ReceiveOn(kWorld, 3, 20, kList));
        // KeepCharacterList receives no length, so the body has to pass this check before it is
        // kept.
        ASSERT_TRUE(LoginWorldNetFrameWork::CheckCharacterList(
            &kWorld, static_cast<std::uint32_t>(kList.size()), kList.data()));
        LoginWorldNetFrameWork::KeepCharacterList(kList.data());
        // Enter takes the entry look from the player data. Using the server's own entry makes both
        // sides agree on what counts as a change.
        PlayerData::Get().SetLook(PlayerData::Get().GetCharEntry(0)->GetAppearance());
        Send(kWorld, 4, 1, {0});
        Bytes kZone;
        // Waiting for the answer to the select ensures that the server has a character chosen
        // before the shop asks for prices.
        ASSERT_TRUE(ReceiveOn(kWorld, 4, 3, kZone));
    }

    RunningServer m_kServer;
    // Stands in for a framework while the test logs in. Once the shop is entered, its own Update
    // reads the connection.
    net_test::RecordingFrameWork m_kListener;
};

TEST_F(HairShopTestServerTest, AVisitBuysWithACouponAndLeavesWithTheNewList) {
    ASSERT_TRUE(m_kServer.Start(kServerData, {}, [](TestServerConfig& kConfig) {
        InstallRoadHandlers(kConfig, std::nullopt);
    }));
    EnterWorldAndSelect();
    // A fatal assertion inside the helper ends only the helper, so its failure has to be asked for
    // before going on.
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    // Entry 0 is the one to wait for because its count is 2 on this server; an empty table would
    // never end the wait.
    ASSERT_TRUE(UpdateUntil([&] { return m_pkFrameWork->GetPriceEntry(0).usCount != 0; }));
    EXPECT_EQ(Counts(), (std::array<std::uint16_t, 6>{2, 0, 0, 0, 0, 1}));
    EXPECT_EQ(m_pkFrameWork->GetPriceEntry(5).usCouponId, 7005);

    // Nothing changed, then hair 0 (tier 0) bought with a tier-0 coupon.
    m_pkFrameWork->Buy();
    EXPECT_EQ(ModalText(), Text(Shop::kNothingChangedText));
    CloseModal();
    m_pkFrameWork->SetHairStyle(0);
    m_pkFrameWork->Buy();
    EXPECT_EQ(ModalText(), "Use one Coupon T0?");
    AnswerModal();
    // AnswerModal closed the confirmation, so the next box that appears is the one for the
    // server's reply.
    ASSERT_TRUE(UpdateUntil([&] { return !ModalText().empty(); }));
    EXPECT_EQ(ModalText(), Text(Shop::kPurchasedText));
    // The shop lowers its own count here without asking for a new table, as the single 4/124 in
    // the server's log confirms at the end.
    EXPECT_EQ(Counts(), (std::array<std::uint16_t, 6>{1, 0, 0, 0, 0, 1}));
    CloseModal();

    // The gender: tier 5, two boxes, the first creation parts.
    m_pkFrameWork->SetGender(0);
    m_pkFrameWork->Buy();
    EXPECT_EQ(ModalText(), "Use one Coupon T5?");
    AnswerModal();
    EXPECT_EQ(ModalText(), Text(Shop::kGenderConfirmText));
    AnswerModal();
    ASSERT_TRUE(UpdateUntil([&] { return !ModalText().empty(); }));
    EXPECT_EQ(ModalText(), Text(Shop::kPurchasedText));
    EXPECT_EQ(Counts(), (std::array<std::uint16_t, 6>{1, 0, 0, 0, 0, 0}));
    CloseModal();

    // Leaving: the server's list carries the new look.
    MarkRequests();
    m_pkFrameWork->LeaveShop();
    // The second call must send nothing; the server's log is checked for exactly one 3/31 below.
    m_pkFrameWork->LeaveShop();
    ASSERT_TRUE(UpdateUntil([&] { return LastSwitchTarget() != 0; }));
    EXPECT_EQ(LastSwitchTarget(), g_uiCharSelectFrameWorkId);
    ASSERT_EQ(PlayerData::Get().GetCharCount(), 1);
    const std::uint8_t* pucLook = PlayerData::Get().GetCharEntry(0)->GetAppearance();
    EXPECT_EQ((std::array<std::uint8_t, 4>{pucLook[0], pucLook[1], pucLook[2], pucLook[3]}),
              (std::array<std::uint8_t, 4>{0x05, 1, 0, 0}));
    // The server writes its log beside this thread. 2/13 is the last message of the visit, so once
    // its line is there the earlier ones are too.
    ASSERT_TRUE(m_kServer.WaitForLine("worldmgr < 2/13 0"));
    const std::vector<std::string> kLines = m_kServer.Lines();
    // The last number of a line is the body's length: one byte for the leave and price requests,
    // four look bytes for each of the two purchases.
    EXPECT_EQ(std::count(kLines.begin(), kLines.end(), "worldmgr < 3/31 1"), 1);
    EXPECT_EQ(std::count(kLines.begin(), kLines.end(), "worldmgr < 4/124 1"), 1);
    EXPECT_EQ(std::count(kLines.begin(), kLines.end(), "worldmgr < 4/120 4"), 2);
}

} // namespace
