// The loading picture and the loading screen: the map record's PNG before its TGA, the first
// record's picture and shared texture 2 as the fallbacks, a small picture stretched whole over
// the screen, and the loading screen's entry, message 9, counters, switch and leave.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/game/base/MapViewLookups.h"
#include "client/services/DataTableHolders.h"
#include "client/services/IconTextures.h"
#include "client/services/LoadTextureFromFile.h"
#include "client/shell/login/LoadingFrameWork.h"
#include "client/shell/login/LoadingPicture.h"
#include "client/shell/login/tests/LoginWindowsTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinImage.h"
#include "client/windows/travel/TravelCounters.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/PngWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// One view record: its map name and its picture name.
struct ViewRow {
    const char* pcMap;
    const char* pcPicture;
};

// Each test writes its own pictures and view table into the sample data folder, loads the table,
// and then runs the loading code against them. Pictures are given different widths, so the width
// of the window's texture tells which file was chosen.
class LoadingPictureTest : public loginwintest::LoginWindowsTest {
protected:
    // The view table, the player record, the loading flag and the screen size outlive a single
    // test, so they are put back here. Without this, a later test would start with this one's map
    // name or with loading already done. The base class is torn down last, the reverse of set-up.
    void TearDown() override {
        MapViewInfoHolder::ReleaseInstance();
        PlayerData::Get().Reset();
        SetLoadingDone(false);
        KtSetScreenSize(1024, 768);
        loginwintest::LoginWindowsTest::TearDown();
    }

    // LoadViews
    //   Writes and loads a "MapViewInfo.brn" of the rows (218 bytes each, the picture at 132).
    void LoadViews(const std::vector<ViewRow>& kRows) {
        // May be called again within a test: it writes over the same file and loads it anew. An
        // ASSERT that fails in here leaves only this helper, and the calling test carries on.
        TableWriter kViews(MapViewInfoHolder::kVersion);
        // Ids count from 1 in the order of the rows, so the first row given is the first record,
        // the one whose picture serves as the fallback.
        std::uint16_t usId = 1;
        for (const ViewRow& kRow : kRows) {
            // The fields add up to the record's layout: 2 for the id, 12 for the map name and 118
            // zeros put the picture name at 132; its 32 bytes and 54 zeros more make 218.
            kViews.AddRecord(TableRecord()
                                 .U16(usId++)
                                 .Text(kRow.pcMap, 12)
                                 .Zeros(118)
                                 .Text(kRow.pcPicture, 32)
                                 .Zeros(54));
        }
        const std::string kPath = m_kData->Folder().Path() + "/ResSystem/MapViewInfo.brn";
        ASSERT_TRUE(kViews.Write(kPath));
        ASSERT_TRUE(MapViewInfoHolder::Load(kPath.c_str()));
    }

    // WritePng / WriteTga
    //   A w x h picture under the menu folder's "Loading\".
    void WritePng(const char* pcName, std::uint32_t uiW, std::uint32_t uiH) {
        PngWriteOptions kOptions;
        kOptions.width = uiW;
        kOptions.height = uiH;
        // Colour type 2 is RGB without alpha, hence three bytes for each pixel in the rows below:
        // a picture 8 wide has rows of 24 bytes.
        kOptions.colorType = 2;
        kOptions.rows.assign(uiH, std::vector<std::uint8_t>(uiW * 3, 0x80));
        std::string kBytes;
        // The leading :: is needed because this member function hides the writer of the same name
        // at global scope.
        ASSERT_TRUE(::WritePng(kOptions, kBytes));
        ASSERT_TRUE(
            m_kData->Folder().WriteFile(std::string("ResMenu/Loading/") + pcName + ".png", kBytes));
    }
    void WriteTga(const char* pcName, std::uint16_t usW, std::uint16_t usH) {
        TgaWriteOptions kOptions;
        kOptions.width = usW;
        kOptions.height = usH;
        kOptions.depth = 24;
        // The width is widened before multiplying, so the product is worked out in std::size_t and
        // not in int. A 32 x 32 picture at 24 bits takes 3072 bytes.
        kOptions.pixels.assign(static_cast<std::size_t>(usW) * usH * 3, 0x40);
        ASSERT_TRUE(m_kData->Folder().WriteFile(std::string("ResMenu/Loading/") + pcName + ".tga",
                                                ::WriteTga(kOptions)));
    }

    // Record
    //   The view record of the map name; empty without one.
    static std::span<const std::uint8_t> Record(const char* pcMap) {
        // Looks in the table that is loaded at the moment, so LoadViews has to come first.
        return FindMapViewInfo(Name12(pcMap));
    }

    // TextureWidth
    //   The width of the picture window's texture; 0 without one.
    static std::uint32_t TextureWidth(const KtWinImage* pkPicture) {
        // Both the window and its texture are checked, so a picture that was not made shows up as
        // a width of 0 in the comparison and does not crash the test.
        return pkPicture != nullptr && pkPicture->GetTexture() != nullptr
                   ? pkPicture->GetTexture()->GetWidth()
                   : 0;
    }
};

TEST_F(LoadingPictureTest, LoadTextureFromFileReadsAPictureAndRefusesNoPathOrNoFile) {
    // Width and height differ, so a reader that mixed them up would fail the width check below.
    WritePng("Probe", 8, 4);
    const std::string kPath = m_kData->Folder().Path() + "/ResMenu/Loading/Probe.png";
    NiRefPtr<NiSourceTexture> spTexture = LoadTextureFromFile(kPath.c_str());
    ASSERT_NE(spTexture, nullptr);
    EXPECT_EQ(spTexture->GetWidth(), 8u);
    EXPECT_EQ(spTexture->GetFormatPreferences().m_eMipMapped, NiTexture::FormatPrefs::MIP_NO);
    EXPECT_EQ(LoadTextureFromFile(nullptr), nullptr);
    EXPECT_EQ(LoadTextureFromFile((kPath + ".missing").c_str()), nullptr);
}

TEST_F(LoadingPictureTest, TheRecordsPngComesBeforeItsTgaAndATgaAloneIsTaken) {
    // The two files called Both differ in width, 64 for the PNG and 32 for the TGA, so the 64
    // expected below can only come from the PNG.
    WritePng("Both", 64, 48);
    WriteTga("Both", 32, 32);
    WriteTga("OnlyTga", 16, 16);
    LoadViews({{"Field", "Both"}, {"Town", "OnlyTga"}});

    KtWinImage* pkPicture = CreateLoadingPicture(Record("Field"));
    ASSERT_NE(pkPicture, nullptr);
    EXPECT_EQ(TextureWidth(pkPicture), 64u);
    EXPECT_TRUE(pkPicture->IsShow());
    EXPECT_FALSE(pkPicture->IsEnable());
    // The release takes the caller's pointer by reference and sets it to null, which is also why
    // the same variable can be passed to it again further down.
    ReleaseLoadingPicture(pkPicture);
    EXPECT_EQ(pkPicture, nullptr);

    pkPicture = CreateLoadingPicture(Record("Town"));
    EXPECT_EQ(TextureWidth(pkPicture), 16u);
    ReleaseLoadingPicture(pkPicture);
    // Releasing nothing is harmless.
    ReleaseLoadingPicture(pkPicture);
}

TEST_F(LoadingPictureTest, ASmallPictureIsShownWholeStretchedOverTheScreen) {
    WritePng("Small", 64, 48);
    LoadViews({{"Field", "Small"}});
    // The screen size is set before the picture is created, because the window is expected to come
    // out at exactly this size.
    KtSetScreenSize(800, 600);
    KtWinImage* pkPicture = CreateLoadingPicture(Record("Field"));
    ASSERT_NE(pkPicture, nullptr);
    EXPECT_EQ(pkPicture->GetX(), 0);
    EXPECT_EQ(pkPicture->GetY(), 0);
    EXPECT_EQ(pkPicture->GetWidth(), 800u);
    EXPECT_EQ(pkPicture->GetHeight(), 600u);
    KtImageFrameInfo* pkInfo = pkPicture->GetFrameInfo();
    ASSERT_NE(pkInfo, nullptr);
    // A corner at 1.0 in both directions means the whole picture is used: all 64 of its pixels are
    // spread over the 800 of the screen.
    EXPECT_FLOAT_EQ(pkInfo->GetU(KtImageFrameInfo::CORNER_BOTTOM_RIGHT), 1.0f);
    EXPECT_FLOAT_EQ(pkInfo->GetV(KtImageFrameInfo::CORNER_BOTTOM_RIGHT), 1.0f);
    ReleaseLoadingPicture(pkPicture);
}

TEST_F(LoadingPictureTest, ALargePictureShowsItsFirst1024By768Pixels) {
    WritePng("Large", 2048, 1024);
    LoadViews({{"Field", "Large"}});
    KtWinImage* pkPicture = CreateLoadingPicture(Record("Field"));
    ASSERT_NE(pkPicture, nullptr);
    KtImageFrameInfo* pkInfo = pkPicture->GetFrameInfo();
    ASSERT_NE(pkInfo, nullptr);
    // Texture coordinates are fractions of the picture: 1024 of 2048 pixels across give 0.5, and
    // 768 of 1024 down give 0.75. The rest of the picture is cut off, not shrunk to fit.
    EXPECT_FLOAT_EQ(pkInfo->GetU(KtImageFrameInfo::CORNER_BOTTOM_RIGHT), 0.5f);
    EXPECT_FLOAT_EQ(pkInfo->GetV(KtImageFrameInfo::CORNER_BOTTOM_RIGHT), 0.75f);
    EXPECT_EQ(pkPicture->GetWidth(), 1024u);
    ReleaseLoadingPicture(pkPicture);
}

TEST_F(LoadingPictureTest, AMissingPictureFallsBackToTheFirstRecordsThenToSharedTexture2) {
    WritePng("First", 24, 24);
    // Only First exists as a file. Town names a picture that was never written, and Empty has a
    // record with a blank picture name.
    LoadViews({{"Field", "First"}, {"Town", "Nowhere"}, {"Empty", ""}});
    // The record's picture is missing, or it names none: the first record's.
    for (const char* pcMap : {"Town", "Empty"}) {
        KtWinImage* pkPicture = CreateLoadingPicture(Record(pcMap));
        EXPECT_EQ(TextureWidth(pkPicture), 24u) << pcMap;
        ReleaseLoadingPicture(pkPicture);
    }
    // A record too short for a picture name, or none at all: the first record's as well.
    const std::vector<std::uint8_t> kShort(100, 0);
    KtWinImage* pkPicture = CreateLoadingPicture(kShort);
    EXPECT_EQ(TextureWidth(pkPicture), 24u);
    ReleaseLoadingPicture(pkPicture);

    // Neither picture: shared texture 2.
    LoadViews({{"Town", "Nowhere"}});
    pkPicture = CreateLoadingPicture(Record("Town"));
    ASSERT_NE(pkPicture, nullptr);
    // Compares the texture objects themselves, since a width alone would not prove that this is
    // the shared one.
    EXPECT_EQ(pkPicture->GetTexture(), GetSlotTexture(2));
    ReleaseLoadingPicture(pkPicture);
}

TEST_F(LoadingPictureTest, WithoutAnyPictureOrSharedTextureThereIsNoWindow) {
    LoadViews({{"Town", "Nowhere"}});
    // The file goes first and the loaded textures after it, so that shared texture 2 can be
    // neither found in memory nor read back from disk. std::remove answers 0 only when it deleted
    // something, so the check also proves the file was there.
    ASSERT_EQ(std::remove((m_kData->Folder().Path() + "/ResMenu/Common/Loading.tga").c_str()), 0);
    ReleaseAllSlotTextures();
    EXPECT_EQ(CreateLoadingPicture(Record("Town")), nullptr);
}

TEST_F(LoadingPictureTest, TheLoadingScreenShowsThePictureAndSwitchesAtItsFirstUpdate) {
    WritePng("Field", 32, 32);
    LoadViews({{"Field", "Field"}});
    // Entry finds the view record through the player's map name, so the name has to be in place
    // before Enter is called.
    PlayerData::Get().SetMapName(Name12("Field"));
    LoadingFrameWork kLoading;
    // The in-game framework's id told apart from the others' (all 0 without the set).
    struct GameIdGuard {
        // The destructor puts the global id back even when a failed ASSERT leaves the test early.
        std::uint32_t uiSaved = g_uiGameFrameWorkId;
        ~GameIdGuard() { g_uiGameFrameWorkId = uiSaved; }
    } kGameId;
    g_uiGameFrameWorkId = 0x4711;
    // Both counters start at values other than 0, so the zeros expected near the end show that the
    // loading screen cleared them.
    SetKingdomQuestTimerValue(7);
    SetPrisonCountdownValue(9);
    ASSERT_TRUE(kLoading.Enter(nullptr));
    EXPECT_TRUE(kLoading.IsEntered());
    ASSERT_NE(kLoading.GetPicture(), nullptr);
    EXPECT_TRUE(kLoading.GetPicture()->IsShow());
    ASSERT_NE(kLoading.GetKeyMap(), nullptr);
    EXPECT_EQ(kLoading.GetKeyMap()->GetOwner(), &kLoading);
    // Enter only queues its message. The flag checked next is therefore still false, and it turns
    // true when Update works through the ring.
    EXPECT_EQ(kLoading.GetMessageRing().GetCount(), 1u);
    EXPECT_FALSE(IsLoadingDone());

    KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
    // Runs whatever the manager already has waiting, so the single request counted after Update is
    // the one Update made.
    kManager.RunCommands();
    kLoading.Update(0.0f);
    EXPECT_TRUE(IsLoadingDone());
    // The switch to the in-game framework is asked for (the manager carries it out next).
    ASSERT_EQ(kManager.GetRequestRing().GetCount(), 1u);
    const KtFrameWorkRequest* pkRequest = kManager.GetRequestRing().At(0);
    EXPECT_EQ(pkRequest->m_uiKind, static_cast<std::uint32_t>(KtFrameWorkManager::REQUEST_SWITCH));
    // The request carries both ends of the switch: the framework being left in m_uiFrameWorkId and
    // the one to enter in m_uiSpare.
    EXPECT_EQ(pkRequest->m_kMessage.m_uiFrameWorkId, kLoading.GetId());
    EXPECT_EQ(pkRequest->m_kMessage.m_uiSpare, 0x4711u);
    // Neither framework is registered here: the request goes without effect.
    kManager.RunCommands();
    EXPECT_EQ(GetKingdomQuestTimerValue(), 0u);
    EXPECT_EQ(GetPrisonCountdownValue(), 0u);
    // Nothing is checked after this call; it has to get through a draw while the picture still
    // exists.
    kLoading.Render();

    kLoading.Leave();
    EXPECT_FALSE(kLoading.IsEntered());
    EXPECT_EQ(kLoading.GetPicture(), nullptr);
    EXPECT_EQ(kLoading.GetKeyMap(), nullptr);
}

TEST_F(LoadingPictureTest, OnceLoadingIsDoneEveryLaterEntrySwitchesAtItsFirstUpdate) {
    WritePng("Field", 32, 32);
    LoadViews({{"Field", "Field"}});
    PlayerData::Get().SetMapName(Name12("Field"));
    // Set before the entry, as if an earlier loading had finished. The request expected below
    // shows that a flag already set does not hold back the switch.
    SetLoadingDone(true);
    LoadingFrameWork kLoading;
    ASSERT_TRUE(kLoading.Enter(nullptr));
    // Message 9 sets the flag, an unknown message does nothing.
    EXPECT_EQ(kLoading.OnFrameWorkMessage(10, 0, 0), 0u);
    EXPECT_TRUE(IsLoadingDone());
    KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
    kManager.RunCommands();
    kLoading.Update(0.0f);
    EXPECT_EQ(kManager.GetRequestRing().GetCount(), 1u);
    // Lets the manager work off the request before the screen is left, since the manager is a
    // single instance shared with the other tests.
    kManager.RunCommands();
    kLoading.Leave();
}

TEST_F(LoadingPictureTest, TheSampleDataGivesTheTestServersMapItsFieldPicture) {
    // The sample tables as written, the characters' map of the test server.
    const std::string kPath = m_kData->Folder().Path() + "/ResSystem/MapViewInfo.brn";
    // Loads the table that came with the sample data; LoadViews is not called here, as it would
    // write over that file.
    ASSERT_TRUE(MapViewInfoHolder::Load(kPath.c_str()));
    PlayerData::Get().SetMapName(Name12(kSampleFirstMapName));
    LoadingFrameWork kLoading;
    ASSERT_TRUE(kLoading.Enter(nullptr));
    EXPECT_EQ(TextureWidth(kLoading.GetPicture()), 1024u);
    // The width alone could also fit the fallback, so shared texture 2 is ruled out by comparing
    // the objects.
    EXPECT_NE(kLoading.GetPicture()->GetTexture(), GetSlotTexture(2));
    kLoading.Leave();
}

TEST_F(LoadingPictureTest, AMapWithoutAViewRecordRefusesTheEntry) {
    // No picture file is written for Field, and none is needed: the entry already fails at the
    // search for the record of Elsewhere.
    LoadViews({{"Field", "Field"}});
    PlayerData::Get().SetMapName(Name12("Elsewhere"));
    LoadingFrameWork kLoading;
    EXPECT_FALSE(kLoading.Enter(nullptr));
    EXPECT_FALSE(kLoading.IsEntered());
    EXPECT_EQ(kLoading.GetPicture(), nullptr);
    // A refused entry leaves nothing half done: no picture, and no message that a later Update
    // could act on.
    EXPECT_EQ(kLoading.GetMessageRing().GetCount(), 0u);
}

} // namespace
