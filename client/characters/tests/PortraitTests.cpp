// The portrait caches on the written character models and small tables: the look key, the
// background colours, the default image and its black stand-in, the monsters' prepared images
// (".png", then ".tga", then the default, each kept), the face row, player portraits drawn once
// per key on a headless renderer and shared, the own portrait drawn again on a new key and once
// more while the kind-372 state lasts, and the dummy that follows the own transformed form.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/ClassMask.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/Portrait.h"
#include "client/characters/tests/AbStateTestTables.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "engine/core/image/NiPngImageReader.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiLight.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/system/CRandom.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/PngWriter.h"

namespace {

using looktest::PutText;
using looktest::PutU16;
using looktest::PutU32;
using looktest::Row;

// Both ids are arbitrary but tie rows together: 41 has to be the same in the monster row, the view
// row and SetMobId, and 900 gets its kind 372 from the table that the own-portrait test loads.
constexpr std::uint16_t kBeast = 41;
constexpr std::uint16_t kRefreshState = 900;

// PngBytes / TgaBytes
//   A grey image of the side, which tells the images apart by their width.
std::string PngBytes(std::uint32_t uiSide) {
    // Colour type 2 is RGB without alpha, hence three bytes a pixel: a side of 4 gives 4 rows of
    // 12 bytes.
    PngWriteOptions kOptions;
    kOptions.width = uiSide;
    kOptions.height = uiSide;
    kOptions.colorType = 2;
    kOptions.rows.assign(uiSide, std::vector<std::uint8_t>(3 * uiSide, 128));
    std::string kBytes;
    // The helper returns a value, so a fatal ASSERT cannot be used here; a failed write is
    // recorded and the test goes on with the bytes it got.
    EXPECT_TRUE(WritePng(kOptions, kBytes));
    return kBytes;
}

std::string TgaBytes(std::uint32_t uiSide) {
    TgaWriteOptions kOptions;
    kOptions.width = static_cast<std::uint16_t>(uiSide);
    kOptions.height = static_cast<std::uint16_t>(uiSide);
    // The TGA pixels are one flat buffer, not a list of rows: a side of 8 takes 3 * 8 * 8 = 192
    // bytes.
    kOptions.pixels.assign(3 * uiSide * uiSide, 128);
    return WriteTga(kOptions);
}

// FaceRowBytes
//   A "FaceInfo.brn" row of the id whose pairs are all 255 but the given ones (offset, model,
//   texture).
Row FaceRowBytes(std::uint8_t ucId,
                 const std::vector<std::tuple<std::size_t, std::uint8_t, std::uint8_t>>& kPairs) {
    // Byte 0 is the row's id and each pair takes two neighbouring bytes: {40, 2, 0} puts model 2
    // at 40 and texture 0 at 41. The filling is 255 and not 0, because 0 is a texture number that
    // the tests look for.
    Row kRow(54, 255);
    kRow[0] = ucId;
    for (const auto& [uiOffset, ucModel, ucTexture] : kPairs) {
        kRow[uiOffset] = ucModel;
        kRow[uiOffset + 1] = ucTexture;
    }
    return kRow;
}

// Gives each test a data folder with the beast's model and monster row, and no renderer: a test
// that draws calls MakeRenderer itself, and one that doesn't shows what happens when no target can
// be made. The portrait caches, the character manager and the tables are shared by the whole
// process, so they are emptied at the end as well as at the start.
class PortraitTest : public looktest::CharLookTest {
protected:
    void SetUp() override {
        CharLookTest::SetUp();
        // PNG pictures, as the application's start-up gives the converter.
        auto* pkConverter = dynamic_cast<NiFullImageConverter*>(NiImageConverter::GetInstance());
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs, so
        // it has to cope with a half-built fixture.
        ASSERT_NE(pkConverter, nullptr);
        pkConverter->AddReader(std::make_unique<NiPngImageReader>());
        Portrait::ReleaseAll();
        CharManager::GetInstance().RemoveEverything();
        ASSERT_TRUE(looktest::WriteBeastActor(m_kFolder.Path(), "Beast"));
        // The fields are placed by byte offset, so this row must follow the layout of the monster
        // table. The number at 99 takes the bytes 99 to 102; it is what lets SetMobId(kBeast)
        // count as a transformation in the tests below.
        Row kMob(120, 0);
        PutU16(kMob, 0, kBeast);
        PutText(kMob, 34, "Beast");
        PutU32(kMob, 70, 100);
        PutU32(kMob, 99, 17); // the kind of a transformation
        Load<MobInfoHolder>({kMob});
    }

    void TearDown() override {
        // Portraits and characters go first, while the tables and the renderer they were made with
        // are still there.
        Portrait::ReleaseAll();
        CharManager::GetInstance().RemoveEverything();
        abstatetest::ReleaseAbStateTables();
        MobInfoHolder::ReleaseInstance();
        MobViewInfoHolder::ReleaseInstance();
        // The cached models share their geometry with the drawn ones: they go while the
        // renderer can still take its data back.
        ModelPartCache::GetInstance().ReleaseAll();
        // The fixture's reference is dropped before the renderer library shuts down, and the layer
        // beneath is reset last of the three.
        m_spRenderer = nullptr;
        NiDX9RendererShutdown();
        d3d9::ResetLayer();
        CharLookTest::TearDown();
    }

    // MakeRenderer
    //   A headless renderer, which the portrait targets are made on.
    void MakeRenderer() {
        // Layer and library are taken down before they are started, so the new renderer does not
        // inherit the state of an earlier one.
        d3d9::ResetLayer();
        NiDX9RendererShutdown();
        NiDX9RendererInit();
        // No window is opened: the address of this variable stands in for the window handles. It
        // is static so that the address stays valid after the function has returned.
        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(
            64, 64, 0, &s_iWindow, &s_iWindow, 0, NiDX9Renderer::DEVDESC_PURE,
            NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8), 0, 0, 0, 0);
        ASSERT_TRUE(m_spRenderer);
    }

    // LoadViews
    //   "MobViewInfo.brn" rows of the mob ids, each naming the beast's model and its portrait.
    void LoadViews(const std::vector<std::pair<std::uint16_t, std::string>>& kViews) {
        // The rows are collected first and loaded in one call, since the table is handed over as a
        // whole. A mob id left out of the list has no view row at all, which the monster test uses
        // for id 14.
        std::vector<Row> kRows;
        for (const auto& [usId, kPortrait] : kViews) {
            Row kView(200, 0);
            PutU16(kView, 0, usId);
            looktest::MobViewModel(kView, "Beast");
            PutText(kView, Portrait::kViewPortraitOffset, kPortrait);
            PutU16(kView, 174, 0xFFFF);
            kRows.push_back(kView);
        }
        Load<MobViewInfoHolder>(kRows);
    }

    // WritePortrait
    //   An image under the data folder's portrait folder.
    void WritePortrait(const std::string& kFile, const std::string& kBytes) {
        Write("ResSystem\\game\\MobPortrait\\" + kFile, kBytes);
    }
    void RemovePortrait(const std::string& kFile) {
        // Removing a file that does not exist is no error for this overload; it just returns
        // false.
        std::filesystem::remove(m_kFolder.PathOf("ResSystem/game/MobPortrait/" + kFile));
    }

    // Frames
    //   The renderer's frames so far: each portrait drawn is one.
    std::uint32_t Frames() const { return m_spRenderer->GetFrameCounter(); }

    // Null until MakeRenderer has run, so Frames may be called only after it.
    NiDX9RendererPtr m_spRenderer;
};

// The class takes bits 0 to 5, the gender bit 6, the face id bits 7 to 14, the hair 15 to 22 and
// its colour 23 to 30. The first case gives 6 + 0 + 384 + 393216 + 16777216 = 17170822. The cases
// with a single 255 show that a full field does not spill into its neighbours, and the one with
// all fields full leaves bit 31 clear.
TEST(PortraitKeyTest, TheLooksFillTheirBits) {
    const struct {
        std::uint8_t m_aucLooks[5];
        std::uint32_t m_uiKey;
    } akCases[] = {
        {{6, 0, 3, 12, 2}, 6u | 0u << 6 | 3u << 7 | 12u << 15 | 2u << 23},
        {{1, 1, 0, 0, 0}, 0x41u},
        {{63, 1, 255, 255, 255}, 0x7FFFFFFFu},
        {{0, 0, 255, 0, 0}, 0xFFu << 7},
        {{0, 0, 0, 255, 0}, 0xFFu << 15},
        {{0, 0, 0, 0, 255}, 0xFFu << 23},
    };
    for (const auto& kCase : akCases) {
        const std::uint8_t* puc = kCase.m_aucLooks;
        EXPECT_EQ(Portrait::MakeKey(puc[0], puc[1], puc[2], puc[3], puc[4]), kCase.m_uiKey)
            << "class " << int(puc[0]);
    }
}

// The colour belongs to the first class of a line, and the lookup does not fold other classes:
// class 2 gets black, not the colour of class 1. Callers therefore have to pass the line's first
// class. The components run from 0 to 1, so they are scaled by 255 before they are compared.
TEST(PortraitKeyTest, EachClassLineHasItsBackground) {
    const struct {
        std::uint8_t m_ucClass;
        float m_afRgb[3];
    } akCases[] = {
        {1, {255, 188, 137}}, {6, {0, 255, 248}}, {11, {0, 255, 189}}, {16, {255, 137, 247}},
        {21, {120, 0, 0}},    {0, {0, 0, 0}},     {2, {0, 0, 0}},      {26, {0, 0, 0}},
    };
    for (const auto& kCase : akCases) {
        const NiColorRGBA kColour = Portrait::GetBackgroundColor(kCase.m_ucClass);
        EXPECT_FLOAT_EQ(kColour.r * 255.0f, kCase.m_afRgb[0]) << int(kCase.m_ucClass);
        EXPECT_FLOAT_EQ(kColour.g * 255.0f, kCase.m_afRgb[1]) << int(kCase.m_ucClass);
        EXPECT_FLOAT_EQ(kColour.b * 255.0f, kCase.m_afRgb[2]) << int(kCase.m_ucClass);
        EXPECT_FLOAT_EQ(kColour.a, 1.0f);
    }
}

TEST(PortraitTestNoData, TheDefaultPortraitIsKeptUntilTheCachesAreReleased) {
    // No image of the default portrait here: the black one-pixel texture stands in.
    Portrait::ReleaseAll();
    NiTexture* pkDefault = Portrait::GetDefaultTexture();
    ASSERT_NE(pkDefault, nullptr);
    EXPECT_EQ(pkDefault->GetWidth(), 1u);
    EXPECT_EQ(pkDefault->GetHeight(), 1u);
    EXPECT_EQ(Portrait::GetDefaultTexture(), pkDefault);
    // The counter runs on for the whole process, so the difference is tested and not a fixed
    // number.
    const unsigned uiReleases = Portrait::GetReleaseCount();
    Portrait::ReleaseAll();
    EXPECT_EQ(Portrait::GetReleaseCount(), uiReleases + 1);
    EXPECT_NE(Portrait::GetDefaultTexture(), nullptr);
    // Drops the texture that the last request made, so that the next test starts with empty
    // caches.
    Portrait::ReleaseAll();
}

TEST_F(PortraitTest, TheDefaultImageIsLoadedOnceAndTheBlackOneStandsInWithoutIt) {
    WritePortrait("MP_None.png", PngBytes(8));
    NiTexture* pkDefault = Portrait::GetDefaultTexture();
    ASSERT_NE(pkDefault, nullptr);
    EXPECT_EQ(pkDefault->GetWidth(), 8u);
    RemovePortrait("MP_None.png");
    EXPECT_EQ(Portrait::GetDefaultTexture(), pkDefault) << "kept, not read again";
    Portrait::ReleaseAll();
    NiTexture* pkBlack = Portrait::GetDefaultTexture();
    ASSERT_NE(pkBlack, nullptr);
    EXPECT_EQ(pkBlack->GetWidth(), 1u);
    // Once the image is there again it replaces the stand-in.
    WritePortrait("MP_None.png", PngBytes(8));
    EXPECT_EQ(Portrait::GetDefaultTexture()->GetWidth(), 8u);
}

// Each image has its own width, which tells where an answer came from: 2 is the default, 4 the
// PNG, 16 the lone TGA. No case expects 8, the width of "Both.tga", so a search that took the TGA
// first would fail.
TEST_F(PortraitTest, AMonsterShowsItsPngThenItsTgaThenTheDefault) {
    WritePortrait("MP_None.png", PngBytes(2));
    WritePortrait("Both.png", PngBytes(4));
    WritePortrait("Both.tga", TgaBytes(8));
    WritePortrait("OnlyTga.tga", TgaBytes(16));
    LoadViews({{10, "Both"}, {11, "OnlyTga"}, {12, "Nowhere"}, {13, ""}});
    const struct {
        std::uint16_t m_usMob;
        std::uint32_t m_uiWidth;
        const char* m_pcWhy;
    } akCases[] = {
        {10, 4, "the PNG comes first"},      {11, 16, "the TGA after the PNG attempt"},
        {12, 2, "no image: the default"},    {13, 2, "no name: the default"},
        {14, 2, "no view row: the default"},
    };
    std::vector<NiTexture*> kFirst;
    for (const auto& kCase : akCases) {
        NiTexture* pkTexture = Portrait::GetMobTexture(kCase.m_usMob);
        ASSERT_NE(pkTexture, nullptr) << kCase.m_pcWhy;
        EXPECT_EQ(pkTexture->GetWidth(), kCase.m_uiWidth) << kCase.m_pcWhy;
        kFirst.push_back(pkTexture);
    }
    // The misses are cached like the hits: 12, 13 and 14 each have an entry that points to the
    // default. An image added later for one of them would not show until ReleaseAll.
    EXPECT_EQ(PortraitCache::ms_kMobPortraits.size(), 5u);
    // One texture is kept for each new answer, without a check for duplicates: five entries for
    // three different textures, the default being among them three times.
    EXPECT_EQ(PortraitCache::ms_kKeptTextures.size(), 5u) << "the default is kept each time";
    // Cached: the images are not read again, each answer is the first one.
    for (const char* pcFile : {"Both.png", "Both.tga", "OnlyTga.tga", "MP_None.png"}) {
        RemovePortrait(pcFile);
    }
    for (std::size_t ui = 0; ui < std::size(akCases); ui++) {
        EXPECT_EQ(Portrait::GetMobTexture(akCases[ui].m_usMob), kFirst[ui]) << akCases[ui].m_pcWhy;
    }
    // Answers from the cache add nothing to the kept textures, so the list does not grow with the
    // number of requests.
    EXPECT_EQ(PortraitCache::ms_kKeptTextures.size(), 5u);
    Portrait::ReleaseAll();
    EXPECT_TRUE(PortraitCache::ms_kMobPortraits.empty());
    EXPECT_TRUE(PortraitCache::ms_kKeptTextures.empty());
    // By now the files of monster 10 and of the default are both gone, so the search runs through
    // to the one-pixel texture.
    EXPECT_EQ(Portrait::GetMobTexture(10)->GetWidth(), 1u) << "read again: only the stand-in";
}

// Line and gender choose the offset of the pair, and then the first row wins whose model and
// texture both match. For 2/0 at offset 40, the rows 3 and 4 both fit and 3 comes first. Class 8
// finds the same row as class 6, being of its line. A male of class 6 finds nothing, although 2/0
// stands in the female's pair, and 2/1 fails on the texture alone.
TEST_F(PortraitTest, TheFaceIdIsTheFirstRowOfTheLineAndGendersNumbers) {
    // Line 6 female's pair sits at 40, line 1 male's at 34.
    Load<FaceInfoHolder>({FaceRowBytes(9, {{40, 1, 1}}), FaceRowBytes(3, {{40, 2, 0}}),
                          FaceRowBytes(4, {{34, 2, 0}, {40, 2, 0}}), FaceRowBytes(5, {})});
    const struct {
        std::uint8_t m_ucClass;
        std::uint8_t m_ucGender;
        std::uint8_t m_ucModel;
        std::uint8_t m_ucTexture;
        int m_iFaceId; // -1 none
    } akCases[] = {
        {6, 0, 2, 0, 3},  {8, 0, 2, 0, 3},  {6, 0, 1, 1, 9},   {1, 1, 2, 0, 4},
        {6, 1, 2, 0, -1}, {6, 0, 2, 1, -1}, {11, 0, 2, 0, -1}, {0, 0, 2, 0, -1},
    };
    for (const auto& kCase : akCases) {
        const std::uint8_t* pucRow = Portrait::FindFaceRow(kCase.m_ucClass, kCase.m_ucGender,
                                                           kCase.m_ucModel, kCase.m_ucTexture);
        // The id is byte 0 of the row, so it lies between 0 and 255 and -1 cannot be mistaken for
        // one.
        const int iFound = pucRow != nullptr ? pucRow[0] : -1;
        EXPECT_EQ(iFound, kCase.m_iFaceId)
            << "class " << int(kCase.m_ucClass) << " gender " << int(kCase.m_ucGender)
            << " numbers " << int(kCase.m_ucModel) << "/" << int(kCase.m_ucTexture);
    }
}

TEST_F(PortraitTest, APlayersPortraitIsDrawnUnderTheKeyOfItsLineAndLooks) {
    MakeRenderer();
    // Row 9 holds another pair at the same offset, so a lookup that ignored the numbers would put
    // 9 into the key instead of 3.
    Load<FaceInfoHolder>({FaceRowBytes(9, {{40, 1, 1}}), FaceRowBytes(3, {{40, 2, 0}})});
    Char kChar;
    kChar.m_kLook.m_ucClass = 7; // of the line of class 6
    kChar.m_kLook.m_ucGender = 0;
    kChar.m_kLook.m_ucFaceModel = 2;
    kChar.m_kLook.m_ucFaceTexture = 0;
    kChar.m_kLook.m_ucHairId = 12;
    kChar.m_kLook.m_ucHairColour = 2;
    // Class 7 enters the key as 6, and the face numbers 2/0 enter as the id of their row, 3. Two
    // classes of one line with equal looks thus share a portrait.
    const std::uint32_t uiKey = 6u | 0u << 6 | 3u << 7 | 12u << 15 | 2u << 23;
    EXPECT_EQ(Portrait::MakeCharKey(kChar), uiKey);
    // Taken just before the request, so that the difference counts the frames of this portrait
    // alone.
    const std::uint32_t uiFrames = Frames();
    NiTexture* pkPortrait = kChar.GetPortraitTexture();
    ASSERT_NE(pkPortrait, nullptr);
    EXPECT_EQ(Frames(), uiFrames + 1) << "drawn once";
    ASSERT_EQ(PortraitCache::ms_kCharPortraits.size(), 1u);
    EXPECT_EQ(PortraitCache::ms_kCharPortraits.begin()->first, uiKey);
    EXPECT_EQ(pkPortrait->GetWidth(), 64u);
    EXPECT_EQ(pkPortrait->GetHeight(), 64u);
    EXPECT_EQ(PortraitCache::ms_kCharPortraits.begin()->second->GetBackgroundColor(),
              Portrait::GetBackgroundColor(6));
}

TEST_F(PortraitTest, TwoMembersOfTheSameLooksShareOneTarget) {
    MakeRenderer();
    const std::uint32_t uiFrames = Frames();
    NiTexture* pkFirst = Portrait::GetCharTexture(1, 1, 0, 1, 0);
    NiTexture* pkSecond = Portrait::GetCharTexture(1, 1, 0, 1, 0);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_EQ(pkSecond, pkFirst);
    EXPECT_EQ(Frames(), uiFrames + 1) << "the second member hits the cache";
    // Just the hair id differs, from 1 to 2. That is enough for a new key, so a second target is
    // drawn beside the first.
    NiTexture* pkOther = Portrait::GetCharTexture(1, 1, 0, 2, 0);
    EXPECT_NE(pkOther, pkFirst) << "another hair, another target";
    EXPECT_EQ(Frames(), uiFrames + 2);
    EXPECT_EQ(PortraitCache::ms_kCharPortraits.size(), 2u);
    Portrait::ReleaseAll();
    EXPECT_TRUE(PortraitCache::ms_kCharPortraits.empty());
}

// A failure must not be remembered. If the default went into the cache under the key, the player
// would keep it even after a renderer is there; the own portrait likewise leaves its key at
// kNoKey, so that the next request tries again.
TEST_F(PortraitTest, WithoutATargetTheDefaultShowsAndNothingIsCached) {
    // No renderer: no target can be made.
    NiTexture* pkPortrait = Portrait::GetCharTexture(1, 1, 0, 1, 0);
    EXPECT_EQ(pkPortrait, Portrait::GetDefaultTexture());
    EXPECT_TRUE(PortraitCache::ms_kCharPortraits.empty());
    Char kChar;
    kChar.m_kLook.m_ucClass = 1;
    EXPECT_EQ(Portrait::GetMainCharTexture(&kChar), Portrait::GetDefaultTexture());
    EXPECT_EQ(PortraitCache::ms_uiOwnKey, PortraitCache::kNoKey);
    // Without a character there are no looks to make a key from, and the answer is the default
    // again.
    EXPECT_EQ(Portrait::GetMainCharTexture(nullptr), Portrait::GetDefaultTexture());
    // With a renderer the next request draws it.
    MakeRenderer();
    EXPECT_NE(Portrait::GetCharTexture(1, 1, 0, 1, 0), Portrait::GetDefaultTexture());
    EXPECT_EQ(PortraitCache::ms_kCharPortraits.size(), 1u);
}

TEST_F(PortraitTest, ATransformedPlayerShowsItsMonstersPreparedPortrait) {
    WritePortrait("Beast.png", PngBytes(4));
    LoadViews({{kBeast, "Beast"}});
    Char kChar;
    kChar.m_kLook.m_ucClass = 6;
    // The monster row of id 41 marks it as a transformation, so from here on the portrait is
    // looked up by monster id and the looks of class 6 are not used.
    kChar.SetMobId(kBeast);
    ASSERT_TRUE(kChar.IsTransformed());
    NiTexture* pkPortrait = kChar.GetPortraitTexture();
    ASSERT_NE(pkPortrait, nullptr);
    EXPECT_EQ(pkPortrait, Portrait::GetMobTexture(kBeast));
    EXPECT_EQ(pkPortrait->GetWidth(), 4u);
    // There is no renderer here and so no frame counter to ask; the empty cache is the sign that
    // the drawing path was not taken.
    EXPECT_TRUE(PortraitCache::ms_kCharPortraits.empty()) << "nothing is drawn";
}

// Walks one character through the reasons for a redraw, in an order that keeps them apart: first
// the missing key, then the state, then its end and return, and last a new look. Each step relies
// on the key and flag left by the one before.
TEST_F(PortraitTest, TheOwnPortraitIsDrawnOnANewKeyAndOnceMoreWhileKind372Lasts) {
    MakeRenderer();
    abstatetest::ViewRow kView;
    kView.m_usId = kRefreshState;
    abstatetest::SubStateRow kSubState;
    kSubState.m_kName = "Unused";
    ASSERT_TRUE(
        abstatetest::LoadAbStateTables(m_kFolder, {{kRefreshState, 372}}, {kView}, {kSubState}));
    Char kOwn;
    kOwn.m_kLook.m_ucClass = 1;
    kOwn.m_kLook.m_ucHairId = 1;
    // The count expected so far: it is raised with ++ where a draw is due and compared unchanged
    // where the kept portrait has to do.
    std::uint32_t uiFrames = Frames();
    NiTexture* pkFirst = Portrait::GetMainCharTexture(&kOwn);
    ASSERT_NE(pkFirst, nullptr);
    // The own portrait is 128 pixels wide, twice the 64 of the others, and has a slot of its own
    // instead of an entry in their cache.
    EXPECT_EQ(pkFirst->GetWidth(), 128u);
    EXPECT_EQ(Frames(), ++uiFrames);
    EXPECT_EQ(PortraitCache::ms_uiOwnKey, Portrait::MakeCharKey(kOwn));
    EXPECT_EQ(Portrait::GetMainCharTexture(&kOwn), pkFirst);
    EXPECT_EQ(Frames(), uiFrames) << "the same key: the kept portrait";
    EXPECT_TRUE(PortraitCache::ms_kCharPortraits.empty()) << "apart from the others' portraits";

    // Kind 372: drawn once more, then kept.
    ASSERT_TRUE(kOwn.AddAbState(kRefreshState, 30.0f, 1));
    ASSERT_TRUE(kOwn.HasAbStateKind(372));
    NiTexture* pkRefreshed = Portrait::GetMainCharTexture(&kOwn);
    ASSERT_NE(pkRefreshed, nullptr);
    EXPECT_EQ(Frames(), ++uiFrames);
    // The flag is what limits the state to one redraw. The key has not changed, so without the
    // flag either no request or each request would draw while the state lasts.
    EXPECT_EQ(PortraitCache::ms_bOwnRefreshed, 1);
    EXPECT_EQ(Portrait::GetMainCharTexture(&kOwn), pkRefreshed);
    EXPECT_EQ(Frames(), uiFrames);
    // The state ends: the flag is cleared, and the next kind-372 state draws once more.
    ASSERT_TRUE(kOwn.RemoveAbState(kRefreshState, true));
    // A request without the state draws nothing and hands out the kept portrait. Had the flag
    // stayed 1, the state's return would not be drawn.
    EXPECT_EQ(Portrait::GetMainCharTexture(&kOwn), pkRefreshed);
    EXPECT_EQ(PortraitCache::ms_bOwnRefreshed, 0);
    EXPECT_EQ(Frames(), uiFrames);
    ASSERT_TRUE(kOwn.AddAbState(kRefreshState, 30.0f, 1));
    Portrait::GetMainCharTexture(&kOwn);
    EXPECT_EQ(Frames(), ++uiFrames);
    // The state is removed before the look changes, so that the next draw can come from the new
    // key alone.
    ASSERT_TRUE(kOwn.RemoveAbState(kRefreshState, true));

    // A new look: a new portrait and key.
    kOwn.m_kLook.m_ucHairId = 2;
    Portrait::GetMainCharTexture(&kOwn);
    EXPECT_EQ(Frames(), ++uiFrames);
    EXPECT_EQ(PortraitCache::ms_uiOwnKey, Portrait::MakeCharKey(kOwn));
    Portrait::ReleaseAll();
    EXPECT_EQ(PortraitCache::ms_uiOwnKey, PortraitCache::kNoKey);
    EXPECT_EQ(PortraitCache::ms_spOwnPortrait, nullptr);
}

TEST_F(PortraitTest, TheDummyIsABriefRecordOfTheLooksWithARandomHandle) {
    // The first number after the seed is taken here, then the seed is set again so that the dummy
    // draws the same one. The handle must therefore be the first random number that BuildDummyChar
    // takes.
    msvcrt::srand(11);
    const auto usHandle = static_cast<std::uint16_t>(msvcrt::rand());
    msvcrt::srand(11);
    std::unique_ptr<Char> spDummy = Portrait::BuildDummyChar(6, 0, 3, 12, 2);
    ASSERT_NE(spDummy, nullptr);
    EXPECT_EQ(spDummy->GetHandle(), usHandle);
    EXPECT_TRUE(spDummy->IsPlayer());
    EXPECT_EQ(spDummy->m_kLook.m_ucClass, 6);
    EXPECT_EQ(spDummy->m_kLook.m_ucGender, 0);
    EXPECT_EQ(spDummy->m_kLook.m_ucHairId, 12);
    EXPECT_EQ(spDummy->m_kLook.m_ucHairColour, 2);
    EXPECT_EQ(spDummy->m_kLook.m_ucLookFlags, ClassStyleGroup(6));
    EXPECT_STREQ(spDummy->GetName(), "");
    // The offset counts bytes while an id is 16 bits wide, hence the step of 2. Each slot must
    // hold kNoItem, so the dummy wears no equipment.
    for (std::uint32_t uiOffset = 0; uiOffset < EquipLook::kIdBytes; uiOffset += 2) {
        EXPECT_EQ(spDummy->m_kLook.m_kEquipLook.GetId(uiOffset), EquipLook::kNoItem) << uiOffset;
    }
    ASSERT_NE(spDummy->GetActorManager(), nullptr);
    EXPECT_EQ(spDummy->GetPositionRef(), NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(spDummy->IsInSequenceFamily(100000), 1) << "idle";
    // The dummy belongs to the returned pointer and not to the manager: RemoveEverything does not
    // free it, and it goes when the pointer does.
    EXPECT_FALSE(CharManager::GetInstance().IsListed(spDummy.get()));
}

TEST_F(PortraitTest, WhileTheOwnCharacterIsTransformedTheDummyIsItsMonster) {
    LoadViews({{kBeast, "Beast"}});
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    ASSERT_NE(g_PKMAINCHAR, nullptr);
    g_PKMAINCHAR->m_kLook.m_ucClass = 1;
    g_PKMAINCHAR->SetMobId(kBeast);
    ASSERT_TRUE(g_PKMAINCHAR->IsTransformed());
    msvcrt::srand(5);
    const auto usHandle = static_cast<std::uint16_t>(msvcrt::rand());
    msvcrt::srand(5);
    // The looks passed in are those of a class 6 player, yet the own character's monster id
    // overrides them. The handle is still the first random number, as for a player dummy.
    std::unique_ptr<Char> spDummy = Portrait::BuildDummyChar(6, 0, 3, 12, 2);
    ASSERT_NE(spDummy, nullptr);
    EXPECT_FALSE(spDummy->IsPlayer());
    EXPECT_EQ(spDummy->m_kLook.m_usMobId, kBeast);
    EXPECT_EQ(spDummy->GetHandle(), usHandle);
    ASSERT_NE(spDummy->GetActorManager(), nullptr);

    // Back in its own form, the dummy is the player of the looks again.
    g_PKMAINCHAR->SetMobId(0xFFFF);
    spDummy = Portrait::BuildDummyChar(6, 0, 3, 12, 2);
    ASSERT_NE(spDummy, nullptr);
    EXPECT_TRUE(spDummy->IsPlayer());
}

TEST_F(PortraitTest, TheCameraIsARandomHaduriAndTheLightsAreOn) {
    MakeRenderer();
    std::set<std::string> kTaken;
    for (const unsigned uiSeed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        // The camera is the random number after those the dummy took.
        msvcrt::srand(uiSeed);
        // This dummy is thrown away at once; it is built to move the random sequence on by as many
        // numbers as Render's own dummy will take. The next number is then the one that picks the
        // camera, however many the dummy needs.
        Portrait::BuildDummyChar(1, 1, 0, 1, 0);
        char acRig[16];
        // The remainder is 0, 1 or 2 and the names start at 1: a random number of 7 gives 7 % 3 +
        // 1 = 2, so "Haduri02".
        std::snprintf(acRig, sizeof(acRig), "Haduri%02d", msvcrt::rand() % 3 + 1);
        kTaken.insert(acRig);
        // Seeded again so that Render goes through the same sequence, dummy first and camera
        // second.
        msvcrt::srand(uiSeed);
        std::unique_ptr<RenderToTexture> spTarget = Portrait::Render(1, 1, 0, 1, 0, 5);
        ASSERT_NE(spTarget, nullptr);
        NiNode* pkScene = spTarget->GetScene();
        ASSERT_NE(pkScene, nullptr) << "the model is the target's scene";
        NiCamera* pkCamera = spTarget->GetCamera();
        ASSERT_NE(pkCamera, nullptr);
        ASSERT_NE(pkCamera->GetParent(), nullptr);
        // The name sits on the node above the camera, not on the camera itself.
        EXPECT_STREQ(pkCamera->GetParent()->GetName(), acRig) << "seed " << uiSeed;
        NiLight* pkLight = NiDynamicCast<NiLight>(pkScene->FindObjectByName("Haduri Point"));
        ASSERT_NE(pkLight, nullptr);
        EXPECT_TRUE(pkLight->GetSwitch());
        // A culled scene would be skipped when drawing and leave just the background.
        EXPECT_FALSE(pkScene->GetAppCulled());
    }
    // The seeds must reach all three remainders between them. If the dummy comes to take more or
    // fewer random numbers, the picks shift and this list may need other seeds.
    EXPECT_EQ(kTaken.size(), 3u) << "each of the three cameras is taken";
}

TEST_F(PortraitTest, AModelWithoutItsCamerasKeepsTheTargetsOwn) {
    MakeRenderer();
    // The beast's model has neither cameras nor lights.
    LoadViews({{kBeast, "Beast"}});
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    g_PKMAINCHAR->m_kLook.m_ucClass = 1;
    // The transformed own character makes Render's dummy the beast, which is how a model without
    // cameras gets into the target in spite of the player looks passed below.
    g_PKMAINCHAR->SetMobId(kBeast);
    // A target made with the same last argument and never given a model, so its camera shows where
    // the default one stands.
    std::unique_ptr<RenderToTexture> spPlain = RenderToTexture::Create(m_spRenderer, 5);
    std::unique_ptr<RenderToTexture> spTarget = Portrait::Render(1, 1, 0, 1, 0, 5);
    ASSERT_NE(spTarget, nullptr);
    ASSERT_NE(spTarget->GetScene(), nullptr);
    ASSERT_NE(spTarget->GetCamera(), nullptr);
    // A camera taken from a model hangs under its named node, so a missing parent means that the
    // target kept the one it was created with.
    EXPECT_EQ(spTarget->GetCamera()->GetParent(), nullptr) << "the target's default camera";
    EXPECT_EQ(spTarget->GetCamera()->GetTranslate(), spPlain->GetCamera()->GetTranslate());
}

} // namespace
