// The store signs and chat balloons on the headless Direct3D 9 device, drawn with box fonts of
// exact metrics: their cells pixel for pixel for one to five lines (box, outline, corners, the
// half-transparent black, the untouched transparent rest), wrapping, line feeds, two-byte
// characters, fonts too tall for four lines and the blanks of a blocked chat; the sign's text
// from its character's store and its colours; the pools' limits (40 signs, the 37th balloon
// taking the oldest's cell), the balloon lifetime after a non-player character spoke, the
// frame steps' removals, SpeechName, placement and fading, and the hovered sign.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/JoinPath.h"
#include "client/services/OptionSettings.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtUiCamera.h"
#include "client/ui/KtUiInput.h"
#include "client/world/World.h"
#include "client/world/headup/ChatBalloon.h"
#include "client/world/headup/HeadUpSurfaces.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/headup/StoreSign.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "testkit/BoxFontWriter.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr unsigned int kScreenWidth = 640;
constexpr unsigned int kScreenHeight = 480;

// The box fonts: "Sign Box" of 12 pixels (four lines fit a cell), the default "Zorvik Box" of
// 16 and "Tall Box" of 32.
constexpr const char* kSmallFamily = "Sign Box";
constexpr int kSmallSize = 12;
constexpr const char* kTallFamily = "Tall Box";
constexpr int kTallSize = 32;

// The display texts of a sign.
constexpr std::uint32_t kSignTextId = 1250471795;
constexpr std::uint32_t kBuyingTextId = 4124374214;
constexpr std::uint32_t kSellingTextId = 2850096309;
constexpr const char* kSignFormat = "%s: %s%s";

// One hangul syllable (U+AC00) in code page 949.
constexpr const char* kHangul = "\xB0\xA1";

BoxFontDesc BoxFont(const char* pcFamily, int iSize) {
    BoxFontDesc kDesc;
    kDesc.Family = pcFamily;
    kDesc.PixelSize = iSize;
    kDesc.Glyphs[0x20] = {4, 0, 0};
    for (std::uint32_t c = 0x21; c <= 0x7E; c++) {
        kDesc.Glyphs[c] = {8, 6, 10};
    }
    kDesc.Glyphs['W'] = {12, 10, 10};
    kDesc.Glyphs[0xAC00] = {16, 14, std::min(iSize, 14)};
    return kDesc;
}

// The glyph box the fonts draw for the character at pc (two bytes for a lead byte); a line
// feed draws nothing.
BoxGlyph GlyphAt(const char*& pc, int iSize) {
    const unsigned char uc = static_cast<unsigned char>(*pc);
    if (uc >= 0x81 && uc <= 0xFE && pc[1] != '\0') {
        pc += 2;
        return {16, 14, std::min(iSize, 14)};
    }
    pc++;
    if (uc == ' ') {
        return {4, 0, 0};
    }
    if (uc == '\n') {
        return {0, 0, 0};
    }
    return uc == 'W' ? BoxGlyph{12, 10, 10} : BoxGlyph{8, 6, 10};
}

// The A8R8G8B8 pixel of an opaque COLORREF.
std::uint32_t Opaque(COLORREF uiColour) {
    return 0xFF000000 | ((uiColour & 0xFF) << 16) | (uiColour & 0xFF00) | ((uiColour >> 16) & 0xFF);
}

constexpr std::uint32_t kClear = 0;
constexpr std::uint32_t kShade = 0x80000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// A cell of W x 81 pixels.
struct Cell {
    std::int32_t m_iWidth = 0;
    std::vector<std::uint32_t> m_kPixels;

    std::uint32_t& At(std::int32_t x, std::int32_t y) {
        return m_kPixels[static_cast<std::size_t>(y * m_iWidth + x)];
    }
    std::uint32_t At(std::int32_t x, std::int32_t y) const {
        return m_kPixels[static_cast<std::size_t>(y * m_iWidth + x)];
    }
};

// The picture a cell must show: the box from left to right and top to the fixed bottom (73)
// with its dark rim, white outline and cut corners, and the lines' glyph boxes in the colour.
Cell ExpectedCell(std::int32_t iWidth, int iFontSize, const std::vector<std::string>& kLines,
                  std::int32_t iLeft, std::int32_t iTop, std::int32_t iRight,
                  std::uint32_t uiText) {
    const std::int32_t iBottom = 73;
    Cell kCell;
    kCell.m_iWidth = iWidth;
    kCell.m_kPixels.assign(static_cast<std::size_t>(iWidth * 81), kClear);
    auto Fill = [&](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                    std::uint32_t uiValue) {
        for (std::int32_t y = y0; y <= y1; y++) {
            for (std::int32_t x = x0; x <= x1; x++) {
                kCell.At(x, y) = uiValue;
            }
        }
    };
    // The shade: narrower by three pixels a side in the top and bottom four rows.
    Fill(iLeft, iTop - 3, iRight - 1, iTop, kShade);
    Fill(iLeft - 3, iTop + 1, iRight + 3, iBottom, kShade);
    Fill(iLeft, iBottom, iRight - 1, iBottom + 3, kShade);
    // The outline two pixels outside the box.
    Fill(iLeft, iTop - 2, iRight, iTop - 2, kWhite);
    Fill(iLeft, iBottom + 2, iRight, iBottom + 2, kWhite);
    Fill(iLeft - 2, iTop, iLeft - 2, iBottom, kWhite);
    Fill(iRight + 2, iTop, iRight + 2, iBottom, kWhite);
    // The corners (0 leaves what is there).
    const std::uint32_t aauiTopLeft[4][4] = {
        {0, 0, 0, 2}, {0, 0, 2, 1}, {0, 2, 1, 2}, {2, 1, 2, 2}};
    auto Corner = [&](std::int32_t x0, std::int32_t y0, bool bFlipX, bool bFlipY) {
        for (std::int32_t j = 0; j < 4; j++) {
            for (std::int32_t i = 0; i < 4; i++) {
                const std::uint32_t uiKind = aauiTopLeft[bFlipY ? 3 - j : j][bFlipX ? 3 - i : i];
                if (uiKind != 0) {
                    kCell.At(x0 + i, y0 + j) = uiKind == 1 ? kWhite : kShade;
                }
            }
        }
    };
    Corner(iLeft - 3, iTop - 3, false, false);
    Corner(iLeft - 3, iBottom, false, true);
    Corner(iRight, iTop - 3, true, false);
    Corner(iRight, iBottom, true, true);
    // The glyphs, from the text origin (5 inside the box's left and top).
    for (std::size_t uiLine = 0; uiLine < kLines.size(); uiLine++) {
        std::int32_t iPen = iLeft + 5;
        const std::int32_t iLineTop =
            iTop + 5 + static_cast<std::int32_t>(uiLine) * (iFontSize + 1);
        for (const char* pc = kLines[uiLine].c_str(); *pc != '\0';) {
            const BoxGlyph kGlyph = GlyphAt(pc, iFontSize);
            if (kGlyph.Width > 0) {
                Fill(iPen, iLineTop + iFontSize - kGlyph.Height, iPen + kGlyph.Width - 1,
                     iLineTop + iFontSize - 1, uiText);
            }
            iPen += kGlyph.Advance;
        }
    }
    return kCell;
}

// The pixels of a pool texture, rows top first.
struct Pool {
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    std::vector<std::uint32_t> m_kPixels;

    std::uint32_t At(std::int32_t x, std::int32_t y) const {
        return m_kPixels[static_cast<std::size_t>(y * m_iWidth + x)];
    }

    Cell CellAt(const BoxedLabelOrigin& aiOrigin, std::int32_t iWidth) const {
        Cell kCell;
        kCell.m_iWidth = iWidth;
        for (std::int32_t y = 0; y < 81; y++) {
            for (std::int32_t x = 0; x < iWidth; x++) {
                kCell.m_kPixels.push_back(At(aiOrigin[0] + x, aiOrigin[1] + y));
            }
        }
        return kCell;
    }

    // Whether every pixel outside the cell is still untouched (0).
    bool ClearOutside(const BoxedLabelOrigin& aiOrigin, std::int32_t iWidth) const {
        for (std::int32_t y = 0; y < m_iHeight; y++) {
            for (std::int32_t x = 0; x < m_iWidth; x++) {
                const bool bInside = x >= aiOrigin[0] && x < aiOrigin[0] + iWidth &&
                                     y >= aiOrigin[1] && y < aiOrigin[1] + 81;
                if (!bInside && At(x, y) != 0) {
                    return false;
                }
            }
        }
        return true;
    }
};

Pool ReadPool(NiSourceTexture* pkTexture) {
    Pool kPool;
    IDirect3DSurface9* pkSurface = GetHeadUpSurface(pkTexture);
    if (pkSurface == nullptr) {
        ADD_FAILURE() << "no surface";
        return kPool;
    }
    D3DSURFACE_DESC kDesc;
    D3DLOCKED_RECT kLocked;
    if (FAILED(pkSurface->GetDesc(&kDesc)) || kDesc.Format != D3DFMT_A8R8G8B8 ||
        FAILED(pkSurface->LockRect(&kLocked, nullptr, D3DLOCK_READONLY))) {
        ADD_FAILURE() << "the pool cannot be read as A8R8G8B8";
        pkSurface->Release();
        return kPool;
    }
    kPool.m_iWidth = static_cast<std::int32_t>(kDesc.Width);
    kPool.m_iHeight = static_cast<std::int32_t>(kDesc.Height);
    kPool.m_kPixels.resize(static_cast<std::size_t>(kDesc.Width) * kDesc.Height);
    for (UINT y = 0; y < kDesc.Height; y++) {
        std::memcpy(&kPool.m_kPixels[static_cast<std::size_t>(y) * kDesc.Width],
                    static_cast<const std::uint8_t*>(kLocked.pBits) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(kLocked.Pitch),
                    kDesc.Width * 4);
    }
    pkSurface->UnlockRect();
    pkSurface->Release();
    return kPool;
}

// SameCell
//   Success when the cells agree pixel for pixel; else the first difference and the count.
testing::AssertionResult SameCell(const Cell& kActual, const Cell& kExpected) {
    std::size_t uiDiffer = 0;
    std::string kFirst;
    for (std::int32_t y = 0; y < 81; y++) {
        for (std::int32_t x = 0; x < kExpected.m_iWidth; x++) {
            if (kActual.At(x, y) != kExpected.At(x, y)) {
                if (uiDiffer++ == 0) {
                    char acText[96];
                    std::snprintf(acText, sizeof(acText), "(%d, %d) is %08X, not %08X", x, y,
                                  kActual.At(x, y), kExpected.At(x, y));
                    kFirst = acText;
                }
            }
        }
    }
    if (uiDiffer == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << uiDiffer << " pixels differ, first " << kFirst;
}

// The children a node holds (its child array may have empty slots).
std::uint32_t Children(const NiNode* pkNode) {
    std::uint32_t uiCount = 0;
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        uiCount += pkNode->GetAt(ui) != nullptr ? 1u : 0u;
    }
    return uiCount;
}

std::size_t CountPixels(const Cell& kCell, std::uint32_t uiValue) {
    std::size_t uiCount = 0;
    for (std::uint32_t ui : kCell.m_kPixels) {
        uiCount += ui == uiValue ? 1 : 0;
    }
    return uiCount;
}

class SignTest : public HeadlessRendererTest {
protected:
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        // Textures made in memory get their device textures through the full converter.
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(m_kFolder.MakeFolder("ResSystem"));
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        MakeRenderer(kScreenWidth, kScreenHeight);

        // The box fonts as the two pools' font descriptions (the small one unless a test
        // changes it).
        ASSERT_TRUE(WriteBoxFont(m_kFolder, "sign.ttf", BoxFont(kSmallFamily, kSmallSize)));
        ASSERT_TRUE(WriteDefaultBoxFont(m_kFolder, "box.ttf"));
        ASSERT_TRUE(WriteBoxFont(m_kFolder, "tall.ttf", BoxFont(kTallFamily, kTallSize)));
        for (const char* pcFile : {"sign.ttf", "box.ttf", "tall.ttf"}) {
            m_kFontFiles.push_back(m_kFolder.PathOf(pcFile));
            ASSERT_EQ(AddFontResourceA(m_kFontFiles.back().c_str()), 1);
        }
        FontState& kFonts = GetFontState();
        m_akSavedDescs[0] = kFonts.akDescs[0];
        m_akSavedDescs[1] = kFonts.akDescs[1];
        m_bSavedScrambled = kFonts.bUseScrambledFonts;
        m_bSavedFallback = kFonts.bFallback;
        kFonts.bUseScrambledFonts = false;
        kFonts.bFallback = false;
        SetSlotFont(HeadUpTextManager::kBalloonFontSlot, kSmallFamily, kSmallSize);
        SetSlotFont(HeadUpTextManager::kSignFontSlot, kSmallFamily, kSmallSize);

        // The display texts of the signs.
        TableWriter kTexts(TextDataHolder::kVersion);
        const std::pair<std::uint32_t, const char*> akTexts[] = {
            {kSignTextId, kSignFormat}, {kBuyingTextId, "Buying"}, {kSellingTextId, "Selling"}};
        for (const auto& [uiId, pcText] : akTexts) {
            TableRecord kRecord;
            kRecord.U32(uiId)
                .Text("None", 32)
                .Text("None", 32)
                .Text(pcText, std::strlen(pcText) + 1);
            ASSERT_TRUE(kTexts.AddRecord(kRecord));
        }
        ASSERT_TRUE(kTexts.Write(m_kFolder.PathOf("ResSystem/TextData.brn")));
        ASSERT_TRUE(TextDataHolder::Load(JoinPath(GetDataDir(), "TextData.brn")));

        // The world's camera at (0, -500, 100) looking at (0, 0, 60); the layer's screen.
        ASSERT_TRUE(World::GetInstance().CreateCamera(static_cast<float>(kScreenWidth),
                                                      static_cast<float>(kScreenHeight)));
        PlaceCamera(NiPoint3(0.0f, -500.0f, 100.0f), NiPoint3(0.0f, 0.0f, 60.0f));
        m_spLayer = new KtUiCamera;

        SystemOptionBlock& kOptions = GetSystemOptionBlock();
        m_ucSavedSpeechName = kOptions.m_ucSpeechName;
        m_ucSavedNamePanel3D = kOptions.m_ucNamePanel3D;
        kOptions.m_ucSpeechName = 1;
        kOptions.m_ucNamePanel3D = 0;
        m_kSavedMouse = g_kMousePos;
        g_kMousePos = POINT{-1000, -1000};
        PublishFrameTime(100.0f);

        m_spManager = std::make_unique<HeadUpTextManager>();
        ASSERT_TRUE(m_spManager->CreateStoreSignResources());
        ASSERT_TRUE(m_spManager->CreateChatBalloonResources());
    }

    void TearDown() override {
        if (m_spManager) {
            m_spManager->ReleaseChatBalloonResources();
            m_spManager->ReleaseStoreSignResources();
            m_spManager.reset();
        }
        HeadUpTextManager::SetHoveredSign(nullptr);
        HeadUpTextManager::SetBalloonLifetime(ChatBalloon::kLifetime);
        CharManager::GetInstance().Shutdown();
        m_spLayer = nullptr;
        World::GetInstance().ReleaseCamera();
        TextDataHolder::ReleaseInstance();
        SystemOptionBlock& kOptions = GetSystemOptionBlock();
        kOptions.m_ucSpeechName = m_ucSavedSpeechName;
        kOptions.m_ucNamePanel3D = m_ucSavedNamePanel3D;
        g_kMousePos = m_kSavedMouse;
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
        FontState& kFonts = GetFontState();
        kFonts.akDescs[0] = m_akSavedDescs[0];
        kFonts.akDescs[1] = m_akSavedDescs[1];
        kFonts.bUseScrambledFonts = m_bSavedScrambled;
        kFonts.bFallback = m_bSavedFallback;
        for (const std::string& kFile : m_kFontFiles) {
            RemoveFontResourceA(kFile.c_str());
        }
        InitClientDirectories();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        HeadlessRendererTest::TearDown();
    }

    static void SetSlotFont(int iSlot, const char* pcFamily, int iSize) {
        FontDesc& kDesc = GetFontState().akDescs[iSlot];
        kDesc = FontDesc{};
        kDesc.iHeight = iSize;
        kDesc.iWeight = FW_NORMAL;
        kDesc.uiCharset = DEFAULT_CHARSET;
        kDesc.uiQuality = NONANTIALIASED_QUALITY;
        kDesc.pcFace = pcFamily;
    }

    static NiCamera* SceneCamera() { return World::GetInstance().GetMainCamera(); }

    static void PlaceCamera(const NiPoint3& kEye, const NiPoint3& kTarget) {
        NiCamera* pkCamera = SceneCamera();
        pkCamera->SetTranslate(kEye);
        pkCamera->Update(0.0f);
        ASSERT_TRUE(pkCamera->LookAtWorldPoint(kTarget, NiPoint3(0.0f, 0.0f, 1.0f)));
        pkCamera->Update(0.0f);
    }

    // A player at (x, y, 0) in the state, with a store title of the flag (1 selling, 0
    // buying) and a guild.
    static Char* MakeChar(std::uint16_t usHandle, float x, float y, std::uint8_t ucState = 5,
                          std::uint8_t ucFlag = 1, const std::string& kTitle = "Swords",
                          std::uint32_t uiGuild = 0) {
        PlayerBriefBuilder kPlayer;
        kPlayer.Handle(usHandle)
            .Name("P" + std::to_string(usHandle))
            .Position(1, 1)
            .State(ucState)
            .Class(1)
            .GuildId(uiGuild);
        Char* pkChar = CharManager::GetInstance().AddPlayerFromBody(kPlayer.Bytes().data(),
                                                                    kPlayer.Bytes().size());
        if (pkChar == nullptr) {
            ADD_FAILURE() << "no character";
            return nullptr;
        }
        pkChar->SetPosition(NiPoint3(x, y, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
        pkChar->SetState(ucState);
        std::memset(pkChar->m_szHouseTitle, 0, sizeof(pkChar->m_szHouseTitle));
        std::memcpy(pkChar->m_szHouseTitle, kTitle.data(),
                    std::min(kTitle.size(), sizeof(pkChar->m_szHouseTitle)));
        pkChar->m_ucHouseTitleFlag = ucFlag;
        return pkChar;
    }

    // Recreates both pools' resources with the font of the family and size.
    void UseFont(const char* pcFamily, int iSize) {
        m_spManager->ReleaseChatBalloonResources();
        m_spManager->ReleaseStoreSignResources();
        SetSlotFont(HeadUpTextManager::kBalloonFontSlot, pcFamily, iSize);
        SetSlotFont(HeadUpTextManager::kSignFontSlot, pcFamily, iSize);
        ASSERT_TRUE(m_spManager->CreateStoreSignResources());
        ASSERT_TRUE(m_spManager->CreateChatBalloonResources());
    }

    Pool SignPool() const { return ReadPool(m_spManager->GetSignTexture()); }
    Pool BalloonPool() const { return ReadPool(m_spManager->GetBalloonTexture()); }

    NiRefPtr<NiImageConverter> m_spPreviousConverter;
    TempFolder m_kFolder;
    std::vector<std::string> m_kFontFiles;
    FontDesc m_akSavedDescs[2] = {};
    bool m_bSavedScrambled = false;
    bool m_bSavedFallback = false;
    std::uint8_t m_ucSavedSpeechName = 0;
    std::uint8_t m_ucSavedNamePanel3D = 0;
    POINT m_kSavedMouse = {0, 0};
    KtUiCameraPtr m_spLayer;
    std::unique_ptr<HeadUpTextManager> m_spManager;
};

// One label drawn: the text, the lines it must show and its box's left, top and right.
struct CellCase {
    const char* m_pcWhat;
    std::string m_kText;
    std::vector<std::string> m_kLines;
    std::int32_t m_iLeft;
    std::int32_t m_iTop;
    std::int32_t m_iRight;
};

// ExpectLayout
//   The label's lines and box as the case says (bottom 73, text 5 inside the box).
void ExpectLayout(const BoxedLabel& kLabel, const CellCase& kCase) {
    ASSERT_EQ(kLabel.m_uiLineCount, kCase.m_kLines.size());
    for (std::size_t i = 0; i < kCase.m_kLines.size(); i++) {
        EXPECT_EQ(std::string(kLabel.m_apcLineStart[i], kLabel.m_auiLineLength[i]),
                  kCase.m_kLines[i])
            << "line " << i;
    }
    EXPECT_EQ(kLabel.m_aiBox[BoxedLabel::kLeft], kCase.m_iLeft);
    EXPECT_EQ(kLabel.m_aiBox[BoxedLabel::kTop], kCase.m_iTop);
    EXPECT_EQ(kLabel.m_aiBox[BoxedLabel::kRight], kCase.m_iRight);
    EXPECT_EQ(kLabel.m_aiBox[BoxedLabel::kBottom], 73);
    EXPECT_EQ(kLabel.m_iBoxWidth, kCase.m_iRight - kCase.m_iLeft);
    EXPECT_EQ(kLabel.m_iBoxHeight, 73 - kCase.m_iTop);
    EXPECT_EQ(kLabel.m_iTextX, kCase.m_iLeft + 5);
    EXPECT_EQ(kLabel.m_iTextY, kCase.m_iTop + 5);
}

// A few pixels named by what they are, beside the whole-cell comparison.
void ExpectLandmarks(const Cell& kCell, const CellCase& kCase) {
    const std::int32_t l = kCase.m_iLeft;
    const std::int32_t t = kCase.m_iTop;
    const std::int32_t r = kCase.m_iRight;
    EXPECT_EQ(kCell.At(l - 3, t - 3), kClear) << "the cut top left corner";
    EXPECT_EQ(kCell.At(r + 3, 76), kClear) << "the cut bottom right corner";
    EXPECT_EQ(kCell.At(l - 2, t + 1), kWhite) << "the left outline";
    EXPECT_EQ(kCell.At(l, t - 2), kWhite) << "the top outline";
    EXPECT_EQ(kCell.At(r, 75), kWhite) << "the bottom outline";
    EXPECT_EQ(kCell.At(l - 3, 70), kShade) << "the rim outside the left outline";
    EXPECT_EQ(kCell.At(l + 1, t + 1), kShade) << "inside the box, left of the text";
    EXPECT_EQ(kCell.At(l - 4, 70), kClear) << "left of the box";
    EXPECT_EQ(kCell.At(0, 0), kClear);
    EXPECT_EQ(kCell.At(kCell.m_iWidth - 1, 80), kClear);
}

// Signs: line feeds end lines, 25 characters of 8 pixels fill the 200-pixel wrap exactly, a
// two-byte character is one glyph, five lines show their first four. Line height 12: each
// line takes 13 rows and the block ends at row 70.
TEST_F(SignTest, SignCellsShowTheBoxOutlineCornersAndLines) {
    const std::string k25(25, 'A');
    const CellCase akCases[] = {
        {"one line", "AB", {"AB"}, 101, 52, 126},
        {"two lines", "Owner\nStore", {"Owner\n", "Store"}, 89, 39, 138},
        {"three lines", "A\nBB\nCCC", {"A\n", "BB\n", "CCC"}, 97, 26, 130},
        {"four lines, a wide W and a blank",
         "W\nAB\nC D\nE",
         {"W\n", "AB\n", "C D\n", "E"},
         99,
         13,
         128},
        {"five lines cut to four", "A\nB\nC\nD\nE", {"A\n", "B\n", "C\n", "D\n"}, 105, 13, 122},
        {"the wrap width filled exactly", k25 + "B", {k25, "B"}, 9, 39, 218},
        {"a two-byte character",
         std::string(kHangul) + "A",
         {std::string(kHangul) + "A"},
         97,
         52,
         130},
    };
    for (const CellCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // Cell 5: the second of the second row, away from the texture's edges.
        StoreSign kSign(m_spManager->GetSignTexture(), 5);
        EXPECT_EQ(kSign.GetCellOrigin()[0], 228);
        EXPECT_EQ(kSign.GetCellOrigin()[1], 81);
        kSign.SetText(kCase.m_kText.c_str());
        ExpectLayout(kSign.GetLabel(), kCase);
        EXPECT_STREQ(kSign.GetLastText(), kCase.m_kText.c_str());
        EXPECT_EQ(kSign.GetTextColour(), StoreSign::kSellingColour) << "no character: selling";
        const Pool kPool = SignPool();
        const Cell kCell = kPool.CellAt(kSign.GetCellOrigin(), StoreSign::kCellWidth);
        EXPECT_TRUE(SameCell(kCell, ExpectedCell(StoreSign::kCellWidth, kSmallSize, kCase.m_kLines,
                                                 kCase.m_iLeft, kCase.m_iTop, kCase.m_iRight,
                                                 Opaque(StoreSign::kSellingColour))));
        ExpectLandmarks(kCell, kCase);
        EXPECT_TRUE(kPool.ClearOutside(kSign.GetCellOrigin(), StoreSign::kCellWidth));
    }
}

// Balloons: no line feeds, a 120-pixel wrap (15 characters of 8), the oldest lines kept when
// there are more than four, a two-byte character never split over two lines.
TEST_F(SignTest, BalloonCellsShowTheBoxOutlineCornersAndLines) {
    const std::string kA(15, 'A');
    const std::string kB(15, 'B');
    const std::string kC(15, 'C');
    const std::string kD(15, 'D');
    std::string kThreeHangul;
    for (int i = 0; i < 3; i++) {
        kThreeHangul += kHangul;
    }
    const CellCase akCases[] = {
        {"one line", "Hi", {"Hi"}, 61, 52, 86},
        {"two lines", kA + "BB", {kA, "BB"}, 9, 39, 138},
        {"three lines", kA + kB + "C", {kA, kB, "C"}, 9, 26, 138},
        {"four lines", kA + kB + kC + "D", {kA, kB, kC, "D"}, 9, 13, 138},
        {"five lines cut to four", kA + kB + kC + kD + "EE", {kA, kB, kC, kD}, 9, 13, 138},
        {"a two-byte character wraps whole",
         "AAAAAAAA" + kThreeHangul + kHangul,
         {"AAAAAAAA" + kThreeHangul, kHangul},
         13,
         39,
         134},
    };
    for (const CellCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // Cell 7: the second of the second row.
        ChatBalloon kBalloon(m_spManager->GetBalloonTexture(), 7);
        EXPECT_EQ(kBalloon.GetCellOrigin()[0], 148);
        EXPECT_EQ(kBalloon.GetCellOrigin()[1], 81);
        kBalloon.SetText(kCase.m_kText.c_str());
        ExpectLayout(kBalloon.GetLabel(), kCase);
        const Pool kPool = BalloonPool();
        const Cell kCell = kPool.CellAt(kBalloon.GetCellOrigin(), ChatBalloon::kCellWidth);
        EXPECT_TRUE(SameCell(
            kCell, ExpectedCell(ChatBalloon::kCellWidth, kSmallSize, kCase.m_kLines, kCase.m_iLeft,
                                kCase.m_iTop, kCase.m_iRight, Opaque(ChatBalloon::kTextColour))));
        ExpectLandmarks(kCell, kCase);
        EXPECT_TRUE(kPool.ClearOutside(kBalloon.GetCellOrigin(), ChatBalloon::kCellWidth));
    }
}

// A font taller than 14 pixels takes only the lines that keep the box's first row (top - 3)
// inside the cell: 16 pixels (17 rows a line) three, 32 pixels one.
TEST_F(SignTest, TallerFontsTakeFewerLinesAndStayInsideTheCell) {
    const std::string kA(15, 'A');
    struct TallCase {
        const char* m_pcFamily;
        int m_iSize;
        bool m_bSign;
        CellCase m_kCell;
    };
    const TallCase akCases[] = {
        {kDefaultBoxFamily,
         16,
         true,
         {"sign, 16 pixels", "A\nB\nC\nD", {"A\n", "B\n", "C\n"}, 105, 14, 122}},
        {kDefaultBoxFamily,
         16,
         false,
         {"balloon, 16 pixels", kA + kA + kA + kA, {kA, kA, kA}, 9, 14, 138}},
        {kTallFamily, kTallSize, true, {"sign, 32 pixels", "A\nB", {"A\n"}, 105, 32, 122}},
    };
    for (const TallCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_kCell.m_pcWhat);
        UseFont(kCase.m_pcFamily, kCase.m_iSize);
        const std::int32_t iWidth = kCase.m_bSign ? StoreSign::kCellWidth : ChatBalloon::kCellWidth;
        std::unique_ptr<StoreSign> spSign;
        std::unique_ptr<ChatBalloon> spBalloon;
        Pool kPool;
        Cell kCell;
        if (kCase.m_bSign) {
            spSign = std::make_unique<StoreSign>(m_spManager->GetSignTexture(), 0);
            spSign->SetText(kCase.m_kCell.m_kText.c_str());
            ExpectLayout(spSign->GetLabel(), kCase.m_kCell);
            EXPECT_EQ(spSign->GetLabel().m_iLineHeight, kCase.m_iSize);
            kPool = SignPool();
            kCell = kPool.CellAt(spSign->GetCellOrigin(), iWidth);
        } else {
            spBalloon = std::make_unique<ChatBalloon>(m_spManager->GetBalloonTexture(), 0);
            spBalloon->SetText(kCase.m_kCell.m_kText.c_str());
            ExpectLayout(spBalloon->GetLabel(), kCase.m_kCell);
            kPool = BalloonPool();
            kCell = kPool.CellAt(spBalloon->GetCellOrigin(), iWidth);
        }
        const COLORREF uiColour =
            kCase.m_bSign ? StoreSign::kSellingColour : ChatBalloon::kTextColour;
        EXPECT_TRUE(SameCell(kCell, ExpectedCell(iWidth, kCase.m_iSize, kCase.m_kCell.m_kLines,
                                                 kCase.m_kCell.m_iLeft, kCase.m_kCell.m_iTop,
                                                 kCase.m_kCell.m_iRight, Opaque(uiColour))));
        const BoxedLabelOrigin aiOrigin = {0, 0};
        EXPECT_TRUE(kPool.ClearOutside(aiOrigin, iWidth));
    }
}

// While the player's chat is blocked every balloon is an empty box as wide as the text's
// blanks (4 pixels each); the sign is not affected.
TEST_F(SignTest, ABlockedChatShowsEmptyBalloons) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    g_PKMAINCHAR->SetChatBlock(1);
    ChatBalloon kBalloon(m_spManager->GetBalloonTexture(), 0);
    kBalloon.SetText("Hello");
    const CellCase kCase = {"blanks", "", {"     "}, 59, 52, 88};
    ExpectLayout(kBalloon.GetLabel(), kCase);
    const Cell kCell = BalloonPool().CellAt(kBalloon.GetCellOrigin(), ChatBalloon::kCellWidth);
    EXPECT_TRUE(SameCell(kCell, ExpectedCell(ChatBalloon::kCellWidth, kSmallSize, kCase.m_kLines,
                                             kCase.m_iLeft, kCase.m_iTop, kCase.m_iRight, 0)));
    EXPECT_EQ(CountPixels(kCell, Opaque(ChatBalloon::kTextColour)), 0u);

    StoreSign kSign(m_spManager->GetSignTexture(), 0);
    kSign.SetText("Hello");
    EXPECT_GT(CountPixels(SignPool().CellAt(kSign.GetCellOrigin(), StoreSign::kCellWidth),
                          Opaque(StoreSign::kSellingColour)),
              0u);

    // A value of 0 shows the text again.
    g_PKMAINCHAR->SetChatBlock(0);
    kBalloon.SetText("Hello");
    EXPECT_GT(CountPixels(BalloonPool().CellAt(kBalloon.GetCellOrigin(), ChatBalloon::kCellWidth),
                          Opaque(ChatBalloon::kTextColour)),
              0u);
}

// An empty text draws nothing and keeps the picture; without surfaces (no pool texture) the
// text is still kept for a later drawing.
TEST_F(SignTest, EmptyTextsAndMissingSurfacesDrawNothing) {
    StoreSign kSign(m_spManager->GetSignTexture(), 0);
    kSign.SetText("AB");
    const Cell kBefore = SignPool().CellAt(kSign.GetCellOrigin(), StoreSign::kCellWidth);
    for (const char* pcText : {"", static_cast<const char*>(nullptr)}) {
        kSign.SetText(pcText);
        EXPECT_EQ(kSign.GetLabel().m_uiLineCount, 0u);
        EXPECT_STREQ(kSign.GetLastText(), "");
        EXPECT_TRUE(
            SameCell(SignPool().CellAt(kSign.GetCellOrigin(), StoreSign::kCellWidth), kBefore));
    }

    StoreSign kNoPool(nullptr, 3);
    kNoPool.SetText("Kept");
    EXPECT_STREQ(kNoPool.GetLastText(), "Kept");
    EXPECT_EQ(kNoPool.GetTextColour(), 0xFFFFFFu) << "the colour is taken only when drawn";
    ChatBalloon kNoBalloonPool(nullptr, 3);
    kNoBalloonPool.SetText("Nothing");
    EXPECT_EQ(kNoBalloonPool.GetLabel().m_uiLineCount, 0u);

    // The last text is cut to 255 bytes.
    const std::string kLong(300, 'x');
    kSign.SetText(kLong.c_str());
    EXPECT_EQ(std::string(kSign.GetLastText()), kLong.substr(0, 255));
}

// A sign's colour is its store's (selling or buying) unless it is the hovered sign, which
// keeps the colour it was given; DrawLastText draws the kept text in that colour.
TEST_F(SignTest, ASignsColourFollowsItsStoreAndTheHover) {
    MakeChar(11, 0.0f, 0.0f, 5, 1);
    MakeChar(12, 0.0f, 0.0f, 5, 0);
    struct ColourCase {
        const char* m_pcWhat;
        std::uint16_t m_usHandle;
        bool m_bHovered;
        COLORREF m_uiExpected;
    };
    const ColourCase akCases[] = {
        {"selling", 11, false, StoreSign::kSellingColour},
        {"buying", 12, false, StoreSign::kBuyingColour},
        {"hovered", 12, true, HeadUpTextManager::kHoveredSignColour},
    };
    for (const ColourCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        StoreSign kSign(m_spManager->GetSignTexture(), 2);
        kSign.SetHandle(kCase.m_usHandle);
        kSign.SetText("Shop");
        if (kCase.m_bHovered) {
            HeadUpTextManager::SetHoveredSign(&kSign);
            kSign.SetTextColour(HeadUpTextManager::kHoveredSignColour);
            kSign.DrawLastText();
        }
        EXPECT_EQ(kSign.GetTextColour(), kCase.m_uiExpected);
        const Cell kCell = SignPool().CellAt(kSign.GetCellOrigin(), StoreSign::kCellWidth);
        // "Shop": four glyphs of 6 x 10.
        EXPECT_EQ(CountPixels(kCell, Opaque(kCase.m_uiExpected)), 4u * 60u);
        HeadUpTextManager::SetHoveredSign(nullptr);
    }
}

// The sign's text: display text 1250471795 with the owner's name, the kind of store and the
// title on a line of its own after a blank ("\n %s"), or nothing for an empty title; a title
// filling its 30 bytes without a terminator is taken whole.
TEST_F(SignTest, ShowStoreSignWritesOwnerKindAndTitle) {
    const std::string k30(30, 'T');
    struct TextCase {
        const char* m_pcWhat;
        std::uint8_t m_ucFlag;
        std::string m_kTitle;
        const char* m_pcText;
        std::uint32_t m_uiLines;
    };
    const std::string kFull = "P21: Selling\n " + k30;
    const TextCase akCases[] = {
        {"selling with a title", 1, "Swords", "P21: Selling\n Swords", 2},
        {"buying with a title", 0, "Ore", "P21: Buying\n Ore", 2},
        {"an empty title", 1, "", "P21: Selling", 1},
        // The blank and 30 characters pass the wrap width: a third line.
        {"a title of 30 bytes", 1, k30, kFull.c_str(), 3},
    };
    for (const TextCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        Char* pkChar = MakeChar(21, 0.0f, 0.0f, 5, kCase.m_ucFlag, kCase.m_kTitle);
        ASSERT_NE(pkChar, nullptr);
        PublishFrameTime(150.0f);
        m_spManager->ShowStoreSign(21);
        StoreSign* pkSign = m_spManager->FindStoreSign(21);
        ASSERT_NE(pkSign, nullptr);
        EXPECT_STREQ(pkSign->GetLastText(), kCase.m_pcText);
        EXPECT_EQ(pkSign->GetLabel().m_uiLineCount, kCase.m_uiLines);
        EXPECT_EQ(pkSign->GetStartTime(), 150.0f);
        EXPECT_EQ(pkSign->GetTextColour(),
                  kCase.m_ucFlag == 0 ? StoreSign::kBuyingColour : StoreSign::kSellingColour);
        EXPECT_TRUE(m_spManager->IsSignCellUsed(pkSign->GetCell()));
        m_spManager->RemoveAllStoreSigns();
        CharManager::GetInstance().Remove(pkChar);
    }
}

// Signs are made only for a present character within 1000 of the camera, at most 40; a second
// show refreshes the sign in its cell; removing one frees its cell for the next.
TEST_F(SignTest, ShowStoreSignLimitsAndRefreshes) {
    // The camera stands at (0, -500, 100).
    MakeChar(30, 0.0f, 600.0f); // about 1100 away
    MakeChar(31, 0.0f, 490.0f); // about 995 away
    m_spManager->ShowStoreSign(30);
    m_spManager->ShowStoreSign(29); // nobody
    EXPECT_TRUE(m_spManager->GetStoreSigns().empty());
    m_spManager->ShowStoreSign(31);
    ASSERT_EQ(m_spManager->GetStoreSigns().size(), 1u);
    StoreSign* pkFirst = m_spManager->FindStoreSign(31);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_EQ(pkFirst->GetCell(), 0u);
    EXPECT_EQ(pkFirst->GetHandle(), 31);
    EXPECT_TRUE(pkFirst->GetQuad()->GetAppCulled()) << "hidden until placed";

    PublishFrameTime(105.0f);
    m_spManager->ShowStoreSign(31);
    EXPECT_EQ(m_spManager->GetStoreSigns().size(), 1u);
    EXPECT_EQ(m_spManager->FindStoreSign(31), pkFirst);
    EXPECT_EQ(pkFirst->GetStartTime(), 105.0f);

    for (std::uint16_t us = 100; us < 140; us++) {
        MakeChar(us, 0.0f, 0.0f);
        m_spManager->ShowStoreSign(us);
    }
    ASSERT_EQ(m_spManager->GetStoreSigns().size(), 40u);
    EXPECT_EQ(m_spManager->FindStoreSign(139), nullptr) << "the 41st is dropped";
    for (std::uint32_t ui = 0; ui < HeadUpTextManager::kSignCells; ui++) {
        EXPECT_TRUE(m_spManager->IsSignCellUsed(ui));
    }
    EXPECT_FALSE(m_spManager->IsSignCellUsed(HeadUpTextManager::kSignCells));

    StoreSign* pkTen = m_spManager->FindStoreSign(109);
    ASSERT_NE(pkTen, nullptr);
    const std::uint32_t uiCell = pkTen->GetCell();
    m_spManager->RemoveStoreSign(pkTen);
    EXPECT_FALSE(m_spManager->IsSignCellUsed(uiCell));
    m_spManager->ShowStoreSign(139);
    ASSERT_NE(m_spManager->FindStoreSign(139), nullptr);
    EXPECT_EQ(m_spManager->FindStoreSign(139)->GetCell(), uiCell);

    m_spManager->RemoveAllStoreSigns();
    EXPECT_TRUE(m_spManager->GetStoreSigns().empty());
    EXPECT_FALSE(m_spManager->IsSignCellUsed(0));
}

// The 37th balloon takes the cell of the oldest, which goes; a speaker with a balloon gets new
// text and a new start in the same one.
TEST_F(SignTest, The37thBalloonTakesTheOldestsCell) {
    for (std::uint16_t us = 200; us < 237; us++) {
        MakeChar(us, 0.0f, 0.0f, 1);
    }
    for (std::uint16_t us = 200; us < 236; us++) {
        m_spManager->ShowChatBalloon(us, "Hi");
    }
    ASSERT_EQ(m_spManager->GetChatBalloons().size(), 36u);
    // The second speaks again: its balloon stays, restarted.
    PublishFrameTime(101.0f);
    ChatBalloon* pkSecond = m_spManager->FindChatBalloon(201);
    ASSERT_NE(pkSecond, nullptr);
    m_spManager->ShowChatBalloon(201, "Again");
    EXPECT_EQ(m_spManager->FindChatBalloon(201), pkSecond);
    EXPECT_EQ(pkSecond->GetStartTime(), 101.0f);
    EXPECT_EQ(m_spManager->GetChatBalloons().size(), 36u);

    const std::uint32_t uiOldestCell = m_spManager->FindChatBalloon(200)->GetCell();
    m_spManager->ShowChatBalloon(236, "Late");
    EXPECT_EQ(m_spManager->GetChatBalloons().size(), 36u);
    EXPECT_EQ(m_spManager->FindChatBalloon(200), nullptr) << "the oldest went";
    ChatBalloon* pkLate = m_spManager->FindChatBalloon(236);
    ASSERT_NE(pkLate, nullptr);
    EXPECT_EQ(pkLate->GetCell(), uiOldestCell);
    EXPECT_EQ(m_spManager->GetChatBalloons().back().get(), pkLate);
    EXPECT_TRUE(m_spManager->IsBalloonCellUsed(uiOldestCell));
    EXPECT_EQ(m_spManager->GetChatBalloons().front()->GetHandle(), 201);

    // Out of range or absent: nothing.
    MakeChar(240, 0.0f, 700.0f, 1);
    m_spManager->ShowChatBalloon(240, "Far");
    m_spManager->ShowChatBalloon(241, "Nobody");
    EXPECT_EQ(m_spManager->FindChatBalloon(240), nullptr);
    EXPECT_EQ(m_spManager->FindChatBalloon(241), nullptr);
}

// Balloons last 8 s until a non-player character speaks; from then on every balloon, a
// player's too, lasts 20 s.
TEST_F(SignTest, AfterANonPlayerSpokeEveryBalloonLasts20Seconds) {
    MakeChar(300, 0.0f, 0.0f, 1);
    Char* pkNpc = MakeChar(301, 50.0f, 0.0f, 1);
    ASSERT_NE(pkNpc, nullptr);
    pkNpc->m_bIsPlayer = 0; // a character that is no player
    ASSERT_TRUE(pkNpc->IsMobActive());

    m_spManager->ShowChatBalloon(300, "Hello");
    ChatBalloon* pkPlayer = m_spManager->FindChatBalloon(300);
    ASSERT_NE(pkPlayer, nullptr);
    EXPECT_TRUE(pkPlayer->IsAlive(108.0f));
    EXPECT_FALSE(pkPlayer->IsAlive(108.5f));
    m_spManager->RemoveAllChatBalloons();
    EXPECT_EQ(HeadUpTextManager::GetBalloonLifetime(), 8.0f) << "a player's balloon keeps 8 s";

    m_spManager->ShowChatBalloon(301, "Welcome");
    EXPECT_EQ(HeadUpTextManager::GetBalloonLifetime(), 20.0f);
    m_spManager->RemoveAllChatBalloons();
    m_spManager->ShowChatBalloon(300, "Hello again");
    pkPlayer = m_spManager->FindChatBalloon(300);
    ASSERT_NE(pkPlayer, nullptr);
    EXPECT_TRUE(pkPlayer->IsAlive(119.5f));
    EXPECT_FALSE(pkPlayer->IsAlive(120.5f));
    m_spManager->UpdateChatBalloons(115.0f, SceneCamera());
    EXPECT_NE(m_spManager->FindChatBalloon(300), nullptr);
    m_spManager->UpdateChatBalloons(121.0f, SceneCamera());
    EXPECT_EQ(m_spManager->FindChatBalloon(300), nullptr);
    EXPECT_FALSE(m_spManager->IsBalloonCellUsed(0));
}

// The sign frame step keeps a sign only while it is alive and its character is present and
// in the store state.
TEST_F(SignTest, UpdateStoreSignsRemovesWhatNoLongerShows) {
    struct RemovalCase {
        const char* m_pcWhat;
        std::uint8_t m_ucState; // 0: the character goes
        float m_fTime;
        bool m_bKept;
    };
    const RemovalCase akCases[] = {
        {"open store, young", 5, 111.0f, true}, {"12 s old", 5, 112.0f, true},
        {"older than 12 s", 5, 112.5f, false},  {"store closed", 1, 101.0f, false},
        {"character gone", 0, 101.0f, false},
    };
    for (const RemovalCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        Char* pkChar = MakeChar(400, 0.0f, 0.0f);
        ASSERT_NE(pkChar, nullptr);
        m_spManager->ShowStoreSign(400);
        ASSERT_NE(m_spManager->FindStoreSign(400), nullptr);
        if (kCase.m_ucState == 0) {
            CharManager::GetInstance().Remove(pkChar);
        } else {
            pkChar->SetState(kCase.m_ucState);
        }
        m_spManager->UpdateStoreSigns(kCase.m_fTime, SceneCamera());
        EXPECT_EQ(m_spManager->FindStoreSign(400) != nullptr, kCase.m_bKept);
        EXPECT_EQ(m_spManager->IsSignCellUsed(0), kCase.m_bKept);
        m_spManager->RemoveAllStoreSigns();
        if (kCase.m_ucState != 0) {
            CharManager::GetInstance().Remove(pkChar);
        }
    }
}

// A label over its character: shown at the projected name tag point (raised 3) plus its
// offset, faded from 700 to 1000 and given up beyond that or when its character goes; hidden
// (but kept) while the point does not project.
TEST_F(SignTest, LabelsStandOverTheirCharactersAndFadeWithTheDistance) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    g_PKMAINCHAR->SetHandle(500);
    g_PKMAINCHAR->SetPosition(NiPoint3(-40.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    struct PlaceCase {
        const char* m_pcWhat;
        std::uint16_t m_usHandle;
        NiPoint3 m_kAt;
        std::uint32_t m_uiGuild;
        bool m_b3D;
        float m_fSignY;    // the sign's offset in y (x is -114)
        float m_fBalloonY; // the balloon's offset in y (x is -74); NaN: from the 3D lift
        float m_fAlpha;
    };
    const float k3D = std::nanf("");
    const PlaceCase akCases[] = {
        {"near", 501, NiPoint3(20.0f, 0.0f, 0.0f), 0, false, -102.0f, -104.0f, 1.0f},
        {"the player's own", 500, NiPoint3(-40.0f, 0.0f, 0.0f), 0, false, -110.0f, -104.0f, 1.0f},
        {"with a guild", 502, NiPoint3(0.0f, 100.0f, 0.0f), 7, false, -102.0f, -125.0f, 1.0f},
        // 850 from the camera: sqrt(850^2 - 100^2) = 844.097 along y.
        {"half faded", 503, NiPoint3(0.0f, 344.097f, 0.0f), 0, false, -102.0f, -104.0f, 0.5f},
        {"3D plates", 504, NiPoint3(0.0f, -150.0f, 0.0f), 0, true, -102.0f, k3D, 1.0f},
        {"3D plates with a guild", 505, NiPoint3(0.0f, 150.0f, 0.0f), 3, true, -102.0f, k3D, 1.0f},
    };
    for (const PlaceCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        GetSystemOptionBlock().m_ucNamePanel3D = kCase.m_b3D ? 1 : 0;
        Char* pkChar = kCase.m_usHandle == 500
                           ? g_PKMAINCHAR
                           : MakeChar(kCase.m_usHandle, kCase.m_kAt.x, kCase.m_kAt.y, 5, 1,
                                      "Swords", kCase.m_uiGuild);
        ASSERT_NE(pkChar, nullptr);
        pkChar->m_uiGuildId = kCase.m_uiGuild;
        NiPoint3 kAnchor;
        pkChar->GetNameTagPosition(kAnchor);
        kAnchor.z += 3.0f;
        NiPoint3 kHead;
        ASSERT_TRUE(
            KtUiCamera::WorldToScreen(SceneCamera(), kScreenWidth, kScreenHeight, kAnchor, kHead));
        // 3D: the lift shrinks with the distance to the point, down to 0.3 of 40 (60 with a
        // guild) from 490 on.
        const float fRatio =
            std::min((kAnchor - SceneCamera()->GetWorldLocation()).Length() / 700.0f, 0.7f);
        const float fBalloonY = std::isnan(kCase.m_fBalloonY)
                                    ? -104.0f - (1.0f - fRatio) * (kCase.m_uiGuild ? 60.0f : 40.0f)
                                    : kCase.m_fBalloonY;

        StoreSign kSign(m_spManager->GetSignTexture(), 0);
        kSign.SetHandle(kCase.m_usHandle);
        ChatBalloon kBalloon(m_spManager->GetBalloonTexture(), 0);
        kBalloon.SetHandle(kCase.m_usHandle);
        kSign.SetStartTime(100.0f);
        kBalloon.SetStartTime(100.0f);
        kSign.Update(100.0f, SceneCamera(), m_spLayer);
        kBalloon.Update(100.0f, SceneCamera(), m_spLayer);
        struct Placed {
            NiScreenElements* m_pkQuad;
            float m_fX;
            float m_fY;
        };
        for (const Placed& kPlaced : {Placed{kSign.GetQuad(), -114.0f, kCase.m_fSignY},
                                      Placed{kBalloon.GetQuad(), -74.0f, fBalloonY}}) {
            EXPECT_FALSE(kPlaced.m_pkQuad->GetAppCulled());
            const NiPoint3 kAt = kPlaced.m_pkQuad->GetTranslate();
            EXPECT_NEAR(kAt.x, kHead.x + kPlaced.m_fX, 1e-3f);
            EXPECT_NEAR(kAt.y, kHead.y + kPlaced.m_fY, 1e-3f);
            EXPECT_NEAR(kAt.z, kHead.z, 1e-3f);
            const NiMaterialProperty* pkMaterial = NiDynamicCast<NiMaterialProperty>(
                kPlaced.m_pkQuad->GetProperty(NiProperty::MATERIAL));
            ASSERT_NE(pkMaterial, nullptr);
            EXPECT_NEAR(pkMaterial->GetAlpha(), kCase.m_fAlpha, 2e-3f);
        }
        EXPECT_EQ(kSign.GetScreenPosition(), kSign.GetQuad()->GetTranslate());
        EXPECT_TRUE(kSign.IsAlive(100.0f));
        EXPECT_TRUE(kBalloon.IsAlive(100.0f));
    }

    // Beyond 1000 or gone: no longer alive. Behind the camera: hidden, still alive.
    struct GoneCase {
        const char* m_pcWhat;
        std::uint16_t m_usHandle;
        NiPoint3 m_kAt;
        bool m_bAlive;
    };
    const GoneCase akGone[] = {
        {"beyond 1000", 600, NiPoint3(0.0f, 510.0f, 0.0f), false},
        {"no character", 601, NiPoint3(0.0f, 0.0f, 0.0f), false},
        {"behind the camera", 602, NiPoint3(0.0f, -700.0f, 0.0f), true},
    };
    for (const GoneCase& kCase : akGone) {
        SCOPED_TRACE(kCase.m_pcWhat);
        if (kCase.m_usHandle != 601) {
            MakeChar(kCase.m_usHandle, kCase.m_kAt.x, kCase.m_kAt.y);
        }
        StoreSign kSign(m_spManager->GetSignTexture(), 0);
        kSign.SetHandle(kCase.m_usHandle);
        ChatBalloon kBalloon(m_spManager->GetBalloonTexture(), 0);
        kBalloon.SetHandle(kCase.m_usHandle);
        kSign.SetStartTime(100.0f);
        kBalloon.SetStartTime(100.0f);
        kSign.Update(100.0f, SceneCamera(), m_spLayer);
        kBalloon.Update(100.0f, SceneCamera(), m_spLayer);
        EXPECT_EQ(kSign.IsAlive(100.0f), kCase.m_bAlive);
        EXPECT_EQ(kBalloon.IsAlive(100.0f), kCase.m_bAlive);
        EXPECT_TRUE(kSign.GetQuad()->GetAppCulled());
        EXPECT_TRUE(kBalloon.GetQuad()->GetAppCulled());
    }
}

// The layer's frame steps with the layer built: balloons are made, timed and removed with
// SpeechName off, only their group is hidden; the signs' quads hang under the sign group while
// they live.
class BuiltSignTest : public SignTest {
protected:
    void SetUp() override {
        SignTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Build makes the scene and every pool's resources again.
        m_spManager->Build();
        ASSERT_NE(m_spManager->GetCamera(), nullptr);
        ASSERT_NE(m_spManager->GetBalloonGroup(), nullptr);
        ASSERT_NE(m_spManager->GetSignGroup(), nullptr);
        ASSERT_TRUE(m_spManager->CreateStoreSignResources());
        ASSERT_TRUE(m_spManager->CreateChatBalloonResources());
    }

    // One frame of the signs as the layer runs it: the hover forgotten, the signs updated,
    // the hovered sign of a store turned grey.
    void SignFrame(float fTime) {
        HeadUpTextManager::SetHoveredSign(nullptr);
        m_spManager->UpdateStoreSigns(fTime, SceneCamera());
        if (StoreSign* pkHovered = HeadUpTextManager::GetHoveredSign()) {
            pkHovered->SetTextColour(HeadUpTextManager::kHoveredSignColour);
            pkHovered->DrawLastText();
        }
    }

    // The count of text pixels of the colour in the sign's cell.
    std::size_t TextPixels(const StoreSign* pkSign, COLORREF uiColour) const {
        return CountPixels(SignPool().CellAt(pkSign->GetCellOrigin(), StoreSign::kCellWidth),
                           Opaque(uiColour));
    }
};

TEST_F(BuiltSignTest, WithSpeechNameOffBalloonsLiveAndTimeOutUnseen) {
    MakeChar(700, 0.0f, 0.0f, 1);
    MakeChar(701, 30.0f, 0.0f, 1);
    NiNode* pkGroup = m_spManager->GetBalloonGroup();
    GetSystemOptionBlock().m_ucSpeechName = 0;
    m_spManager->ShowChatBalloon(700, "Hello");
    PublishFrameTime(104.0f);
    m_spManager->ShowChatBalloon(701, "There");
    ASSERT_EQ(m_spManager->GetChatBalloons().size(), 2u);
    EXPECT_EQ(Children(pkGroup), 2u);

    m_spManager->UpdateChatBalloons(101.0f, SceneCamera());
    EXPECT_TRUE(pkGroup->GetAppCulled());
    EXPECT_EQ(m_spManager->GetChatBalloons().size(), 2u) << "made and kept while unseen";
    EXPECT_FALSE(m_spManager->FindChatBalloon(700)->GetQuad()->GetAppCulled());

    m_spManager->UpdateChatBalloons(109.0f, SceneCamera());
    EXPECT_TRUE(pkGroup->GetAppCulled());
    EXPECT_EQ(m_spManager->FindChatBalloon(700), nullptr) << "timed out unseen";
    EXPECT_NE(m_spManager->FindChatBalloon(701), nullptr);
    EXPECT_EQ(Children(pkGroup), 1u) << "the quad left the group";

    GetSystemOptionBlock().m_ucSpeechName = 1;
    m_spManager->UpdateChatBalloons(110.0f, SceneCamera());
    EXPECT_FALSE(pkGroup->GetAppCulled());
}

// Two overlapping signs under the mouse: the nearer one (smaller depth) is the hovered sign
// and turns grey whichever comes first; once the mouse leaves, it is drawn in its store's
// colour again.
TEST_F(BuiltSignTest, TheNearerOfTwoOverlappingSignsTurnsGrey) {
    for (bool bNearFirst : {true, false}) {
        SCOPED_TRACE(bNearFirst ? "the nearer sign first" : "the nearer sign second");
        const std::uint16_t usNear = 801;
        const std::uint16_t usFar = 802;
        MakeChar(usNear, 0.0f, -100.0f);
        MakeChar(usFar, 4.0f, -90.0f);
        for (std::uint16_t us : bNearFirst ? std::vector<std::uint16_t>{usNear, usFar}
                                           : std::vector<std::uint16_t>{usFar, usNear}) {
            m_spManager->ShowStoreSign(us);
        }
        StoreSign* pkNear = m_spManager->FindStoreSign(usNear);
        StoreSign* pkFar = m_spManager->FindStoreSign(usFar);
        ASSERT_NE(pkNear, nullptr);
        ASSERT_NE(pkFar, nullptr);
        EXPECT_EQ(Children(m_spManager->GetSignGroup()), 2u);

        // The first frame places them; the mouse then goes to a point inside both boxes.
        SignFrame(100.0f);
        EXPECT_EQ(HeadUpTextManager::GetHoveredSign(), nullptr);
        ASSERT_LT(pkNear->GetScreenPosition().z, pkFar->GetScreenPosition().z);
        const BoxedLabel& kBox = pkNear->GetLabel();
        const NiPoint3& kNearAt = pkNear->GetScreenPosition();
        const NiPoint3& kFarAt = pkFar->GetScreenPosition();
        const float fLeft =
            std::max(kNearAt.x, kFarAt.x) + static_cast<float>(kBox.m_aiBox[BoxedLabel::kLeft]);
        const float fRight =
            std::min(kNearAt.x, kFarAt.x) + static_cast<float>(kBox.m_aiBox[BoxedLabel::kRight]);
        const float fTop =
            std::max(kNearAt.y, kFarAt.y) + static_cast<float>(kBox.m_aiBox[BoxedLabel::kTop]);
        const float fBottom =
            std::min(kNearAt.y, kFarAt.y) + static_cast<float>(kBox.m_aiBox[BoxedLabel::kBottom]);
        ASSERT_LT(fLeft + 2.0f, fRight) << "the boxes overlap";
        ASSERT_LT(fTop + 2.0f, fBottom);
        g_kMousePos = POINT{static_cast<LONG>((fLeft + fRight) * 0.5f),
                            static_cast<LONG>((fTop + fBottom) * 0.5f)};

        SignFrame(100.1f);
        EXPECT_EQ(HeadUpTextManager::GetHoveredSign(), pkNear);
        EXPECT_EQ(pkNear->GetTextColour(), HeadUpTextManager::kHoveredSignColour);
        EXPECT_GT(TextPixels(pkNear, HeadUpTextManager::kHoveredSignColour), 0u);
        EXPECT_EQ(TextPixels(pkNear, StoreSign::kSellingColour), 0u);
        EXPECT_EQ(pkFar->GetTextColour(), StoreSign::kSellingColour);
        EXPECT_EQ(TextPixels(pkFar, HeadUpTextManager::kHoveredSignColour), 0u);
        EXPECT_TRUE(pkNear->WasHovered());

        // The mouse leaves: the sign that was hovered shows its store's colour again.
        g_kMousePos = POINT{-1000, -1000};
        SignFrame(100.2f);
        EXPECT_EQ(HeadUpTextManager::GetHoveredSign(), nullptr);
        EXPECT_FALSE(pkNear->WasHovered());
        EXPECT_EQ(pkNear->GetTextColour(), StoreSign::kSellingColour);
        EXPECT_EQ(TextPixels(pkNear, HeadUpTextManager::kHoveredSignColour), 0u);
        EXPECT_GT(TextPixels(pkNear, StoreSign::kSellingColour), 0u);

        m_spManager->RemoveAllStoreSigns();
        EXPECT_EQ(Children(m_spManager->GetSignGroup()), 0u);
        CharManager::GetInstance().Remove(CharManager::GetInstance().FindByHandle(usNear));
        CharManager::GetInstance().Remove(CharManager::GetInstance().FindByHandle(usFar));
    }
}

// Releasing a pool's resources removes its objects and frees its cells.
TEST_F(SignTest, ReleasingAPoolRemovesItsObjectsAndFreesItsCells) {
    MakeChar(900, 0.0f, 0.0f);
    m_spManager->ShowStoreSign(900);
    m_spManager->ShowChatBalloon(900, "Bye");
    ASSERT_EQ(m_spManager->GetStoreSigns().size(), 1u);
    ASSERT_EQ(m_spManager->GetChatBalloons().size(), 1u);
    m_spManager->ReleaseStoreSignResources();
    m_spManager->ReleaseChatBalloonResources();
    EXPECT_TRUE(m_spManager->GetStoreSigns().empty());
    EXPECT_TRUE(m_spManager->GetChatBalloons().empty());
    EXPECT_FALSE(m_spManager->IsSignCellUsed(0));
    EXPECT_FALSE(m_spManager->IsBalloonCellUsed(0));
    EXPECT_EQ(m_spManager->GetSignTexture(), nullptr);
    EXPECT_EQ(HeadUpTextManager::GetSignResources().m_hFont, nullptr);
    EXPECT_EQ(HeadUpTextManager::GetBalloonResources().m_hBrush, nullptr);
    // No cells: nothing more is made until the resources are made again.
    m_spManager->ShowStoreSign(900);
    m_spManager->ShowChatBalloon(900, "Again");
    EXPECT_TRUE(m_spManager->GetStoreSigns().empty());
    EXPECT_TRUE(m_spManager->GetChatBalloons().empty());
}

// Without a renderer the pool textures cannot be made, and making the resources says so.
class NoRendererSignTest : public HeadlessRendererTest {};

TEST_F(NoRendererSignTest, MakingAPoolNeedsItsTextures) {
    HeadUpTextManager kManager;
    EXPECT_FALSE(kManager.CreateStoreSignResources());
    EXPECT_FALSE(kManager.CreateChatBalloonResources());
    EXPECT_EQ(kManager.GetSignTexture(), nullptr);
    EXPECT_EQ(kManager.GetBalloonTexture(), nullptr);
    kManager.ReleaseStoreSignResources();
    kManager.ReleaseChatBalloonResources();
    EXPECT_EQ(HeadUpTextManager::GetSignResources().m_hFont, nullptr);
    EXPECT_EQ(HeadUpTextManager::GetBalloonResources().m_spScratch, nullptr);
}

} // namespace
