// The game cursor module over cursor files written by the project's cursor writer: the
// fourteen shapes packed into the software cursor's texture, the software and hardware modes,
// shape requests, the show counter, the device-reset repair, refused files, and the loading
// frame drawn through the device and read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/shell/app/GameCursor.h"
#include "client/ui/KtCursor.h"
#include "client/ui/KtDragPayload.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/CursorTestSupport.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/DeviceControl.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/TempFolder.h"
#include "tools/curwriter/CurWriter.h"
#include "tools/uilayout/ItemCursorLayout.h"
#include "tools/uilayout/UiData.h"

namespace {

// ShapeColour
//   The opaque colour of shape i's picture, 0xAARRGGBB; 11 and 12 share one file.
std::uint32_t ShapeColour(std::uint32_t uiShape) {
    // Shape 12 takes shape 11's value, since both are written to one file and must agree. Each
    // channel stays within its byte up to shape 13 (red 221, green 86, blue 157), so the shifts
    // cannot run into each other. Shape 5 gives 0xFF55BE55.
    const std::uint32_t ui = uiShape == 12 ? 11 : uiShape;
    return 0xFF000000u | ((ui * 17u) << 16) | ((255u - ui * 13u) << 8) | (40u + ui * 9u);
}

// ShapeHotSpot
//   Shape i's hot spot.
std::uint16_t HotX(std::uint32_t uiShape) {
    // Shapes 11 and 12 must give the same hot spot: the file they share is written once for each,
    // and the later write would otherwise contradict what is expected of shape 11.
    return static_cast<std::uint16_t>(uiShape == 12 ? 11 : uiShape);
}
// Twice the x value, so that a loader that swaps the two axes is caught for every shape but 0. The
// largest, 26 for shape 13, still lies inside a 32-pixel picture.
std::uint16_t HotY(std::uint32_t uiShape) {
    return static_cast<std::uint16_t>((uiShape == 12 ? 11 : uiShape) * 2);
}

// Picture
//   A w x h picture of one colour whose last column is transparent.
CurPicture Picture(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiColour,
                   std::uint16_t usHotX, std::uint16_t usHotY) {
    CurPicture kPicture;
    kPicture.width = uiWidth;
    kPicture.height = uiHeight;
    kPicture.hotX = usHotX;
    kPicture.hotY = usHotY;
    kPicture.pixels.assign(static_cast<std::size_t>(uiWidth) * uiHeight, uiColour);
    // Clears the last pixel of each row: at width 32 these are the indices 31, 63, 95 and so on.
    // The width must be at least 1, or the index would wrap below zero.
    for (std::uint32_t y = 0; y < uiHeight; y++) {
        kPicture.pixels[static_cast<std::size_t>(y) * uiWidth + uiWidth - 1] = 0;
    }
    return kPicture;
}

// Fixture for the cursor module over a temporary client folder. A test calls MakeRenderer, then
// WriteShapes, then InitGameCursor: the module needs the device for its texture and the files on
// disk when it starts.
class GameCursorTest : public HeadlessRendererTest {
protected:
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        // The program path is set inside the temporary folder, so the module looks for its cursor
        // files where WriteShape puts them.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // The renderer converts the pixels it uploads with the program's full converter.
        m_spPreviousConverter = NiImageConverter::GetInstance();
        // The converter is process-wide. The old one is held in m_spPreviousConverter before this
        // call replaces it, so it stays alive until TearDown puts it back.
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }

    void TearDown() override {
        // The cursor goes first, while the renderer it draws with still exists; the base fixture's
        // TearDown therefore comes last. The directories and the converter are global and are put
        // back for the tests that follow.
        ShutdownGameCursor();
        InitClientDirectories();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        HeadlessRendererTest::TearDown();
    }

    // WriteShape
    //   Shape i's file from the picture in the form.
    bool WriteShape(std::uint32_t uiShape, const CurPicture& kPicture, CurFormat eFormat) {
        // The table's names use a backslash, which is turned into a slash for the test's own file
        // access. Each name must contain one: with none, find returns npos and replace throws.
        // Only the first is changed.
        std::string kName = kGameCursorFiles[uiShape];
        kName.replace(kName.find('\\'), 1, "/");
        // The folder is asked for with each shape, so it may already be there. If it cannot be
        // made, the file is not written and the result is false.
        return m_kFolder.MakeFolder("cursor") &&
               WriteCursorFile(m_kFolder.PathOf(kName), kPicture, eFormat);
    }

    // WriteShapes
    //   The fourteen files: 32 x 32 colour pictures in three forms, shape 13 monochrome (white).
    void WriteShapes() {
        const CurFormat aeForms[] = {CurFormat::Colour32, CurFormat::Colour24,
                                     CurFormat::Paletted8};
        // The forms rotate with the shape number: 0 is Colour32, 1 is Colour24, 2 is Paletted8, 3
        // is Colour32 again. Shape 12 is written after 11 to the same file, so that file ends up
        // as Colour32 and not in shape 11's paletted form.
        for (std::uint32_t ui = 0; ui < kGameCursorShapeCount; ui++) {
            const bool bMono = ui == 13;
            // A failed ASSERT_TRUE leaves only WriteShapes; the calling test carries on after it.
            ASSERT_TRUE(WriteShape(
                ui, Picture(32, 32, bMono ? 0xFFFFFFFFu : ShapeColour(ui), HotX(ui), HotY(ui)),
                bMono ? CurFormat::Monochrome : aeForms[ui % 3]))
                << ui;
        }
    }

    // TexturePixel
    //   Pixel (x, y) of the software cursor's shape texture as 0xAARRGGBB.
    static std::uint32_t TexturePixel(std::uint32_t uiX, std::uint32_t uiY) {
        // The cursor must exist here, as GetGameCursor() is dereferenced unchecked. An image that
        // is no source texture, or has no pixel data, takes the error value below.
        auto* pkTexture = NiDynamicCast<NiSourceTexture>(GetGameCursor()->GetImage());
        NiPixelData* pkPixels = pkTexture != nullptr ? pkTexture->GetSourcePixelData() : nullptr;
        if (pkPixels == nullptr || uiX >= pkPixels->GetWidth() || uiY >= pkPixels->GetHeight()) {
            // The error value can't pass for an expected pixel: its alpha is 0xDE, while the tests
            // expect either an opaque colour (alpha 0xFF) or 0.
            return 0xDEADBEEF;
        }
        // Rows follow each other without padding at four bytes a pixel, so pixel (1, 2) of a
        // 128-wide image starts at byte (2 * 128 + 1) * 4 = 1028.
        const std::uint8_t* pucPixel =
            pkPixels->GetPixels() +
            (static_cast<std::size_t>(uiY) * pkPixels->GetWidth() + uiX) * 4;
        // The bytes lie in memory as blue, green, red, alpha, and are put together into the same
        // order of channels that ShapeColour uses.
        return (static_cast<std::uint32_t>(pucPixel[3]) << 24) |
               (static_cast<std::uint32_t>(pucPixel[2]) << 16) |
               (static_cast<std::uint32_t>(pucPixel[1]) << 8) | pucPixel[0];
    }

    // Valid only after MakeRenderer, since it goes through the renderer's device.
    d3d9::DeviceControl* Control() { return d3d9::ControlOf(m_spRenderer->GetD3DDevice()); }

    // The client folder of one test; its "cursor" subfolder holds the files the module loads.
    TempFolder m_kFolder;
    // The converter that was installed before SetUp, kept alive here until TearDown reinstalls it.
    NiImageConverterPtr m_spPreviousConverter;
};

TEST_F(GameCursorTest, FourteenShapesArePackedFourToARowWithTheirHotSpots) {
    MakeRenderer();
    WriteShapes();
    ASSERT_TRUE(InitGameCursor());
    KtCursor* pkCursor = GetGameCursor();
    ASSERT_NE(pkCursor, nullptr);
    ASSERT_EQ(KtCursor::GetShapeCount(), kGameCursorShapeCount);
    ASSERT_NE(pkCursor->GetImage(), nullptr);
    EXPECT_EQ(pkCursor->GetImage()->GetWidth(), kGameCursorTextureSize);
    EXPECT_EQ(pkCursor->GetImage()->GetHeight(), kGameCursorTextureSize);
    // Shape 5 belongs in column 5 % 4 = 1 and row 5 / 4 = 1, so its cell starts at (32, 32); shape
    // 13 starts at (32, 96). Fourteen shapes fill three rows and half of the fourth.
    for (std::uint32_t ui = 0; ui < kGameCursorShapeCount; ui++) {
        const KtCursor::ShapeRecord* pkRecord = KtCursor::GetShapeRecord(static_cast<int>(ui));
        ASSERT_NE(pkRecord, nullptr);
        EXPECT_EQ(pkRecord->m_uiShape, ui);
        EXPECT_EQ(pkRecord->m_uiCellX, (ui % 4) * 32) << ui;
        EXPECT_EQ(pkRecord->m_uiCellY, (ui / 4) * 32) << ui;
        EXPECT_EQ(pkRecord->m_uiHotSpotX, HotX(ui)) << ui;
        EXPECT_EQ(pkRecord->m_uiHotSpotY, HotY(ui)) << ui;
        // The cell holds the picture: opaque colour, its transparent last column clear.
        const std::uint32_t uiColour = ui == 13 ? 0xFFFFFFFFu : ShapeColour(ui);
        EXPECT_EQ(TexturePixel(pkRecord->m_uiCellX, pkRecord->m_uiCellY), uiColour) << ui;
        // Offset (30, 31) is the last opaque pixel of the bottom row. Together with the first
        // pixel it shows that the picture is neither shifted nor flipped into the transparent
        // column.
        EXPECT_EQ(TexturePixel(pkRecord->m_uiCellX + 30, pkRecord->m_uiCellY + 31), uiColour) << ui;
        EXPECT_EQ(TexturePixel(pkRecord->m_uiCellX + 31, pkRecord->m_uiCellY + 5), 0u) << ui;
    }
    // The two cells left over stay transparent.
    EXPECT_EQ(TexturePixel(2 * 32 + 4, 3 * 32 + 4), 0u);
    EXPECT_EQ(TexturePixel(3 * 32 + 4, 3 * 32 + 4), 0u);
}

TEST_F(GameCursorTest, HeadlessTheSoftwareCursorIsShownThreeTimesOverWithShapeZero) {
    MakeRenderer();
    WriteShapes();
    ASSERT_TRUE(InitGameCursor());
    EXPECT_FALSE(IsGameCursorHardwareMode());
    EXPECT_TRUE(IsGameCursorShown());
    EXPECT_EQ(GetGameCursorShape(), 0);
    EXPECT_EQ(GetGameCursor()->GetShape(), 0);
    // The start leaves the counter at 3, not 1, so a single hide does not bring it to zero. The
    // show counter tests below count from this value.
    EXPECT_EQ(GetGameCursor()->GetShowCount(), 3);
    EXPECT_EQ(GetGameCursor()->GetFlags(), 4u);
    EXPECT_FALSE(Control()->Cursor().Visible);
    // The rectangle is the screen's.
    GetGameCursor()->SetPosition(0.0f, 63, 0);
    EXPECT_FALSE(GetGameCursor()->Move(0.0f, 1, 0));
}

TEST_F(GameCursorTest, ADeviceWithColourCursorsTakesShapeZeroInHardwareMode) {
    // The capability is set before the renderer is made, because InitGameCursor chooses its mode
    // by what the created device reports.
    d3d9::SetHeadlessCursorCaps(true);
    MakeRenderer();
    WriteShapes();
    ASSERT_TRUE(InitGameCursor());
    EXPECT_TRUE(IsGameCursorHardwareMode());
    EXPECT_EQ(GetGameCursorShape(), 0);
    // The software cursor exists but stays hidden; the device shows shape 0.
    ASSERT_NE(GetGameCursor(), nullptr);
    // In software mode the same start ends at 3; here the counter is left below zero, so the
    // software cursor is not drawn beside the device's.
    EXPECT_EQ(GetGameCursor()->GetShowCount(), -1);
    const d3d9::CursorState kState = Control()->Cursor();
    EXPECT_TRUE(kState.Visible);
    EXPECT_EQ(kState.Width, 32u);
    EXPECT_EQ(kState.HotSpotX, HotX(0));
    EXPECT_EQ(kState.HotSpotY, HotY(0));
    ASSERT_EQ(kState.Pixels.size(), 32u * 32u);
    // Pixels are stored row by row from the top left, so index 0 is the first pixel and index 31
    // the end of the first row.
    EXPECT_EQ(kState.Pixels[0], ShapeColour(0));
    EXPECT_EQ(kState.Pixels[31], 0u) << "the transparent column";
    // Hardware mode refuses 14, one past the last shape, and keeps the current one. Software mode
    // accepts the same number, as ShapeRequestsInSoftwareMode shows.
    EXPECT_FALSE(SetMouseCursor(14));
    EXPECT_EQ(GetGameCursorShape(), 0);
}

TEST_F(GameCursorTest, CursorImagesOfOtherSizesAreCopiedWithinBothImages) {
    MakeRenderer();
    WriteShapes();
    // These two files replace the ones WriteShapes has just written, so the calls must stay in
    // this order.
    ASSERT_TRUE(WriteShape(0, Picture(16, 16, ShapeColour(0), 3, 3), CurFormat::Colour32));
    ASSERT_TRUE(WriteShape(1, Picture(48, 48, ShapeColour(1), 40, 40), CurFormat::Colour32));
    ASSERT_TRUE(InitGameCursor());
    // The small picture fills 15 x 16 of its cell (its last column is transparent), the rest
    // of the cell stays transparent.
    EXPECT_EQ(TexturePixel(14, 15), ShapeColour(0));
    EXPECT_EQ(TexturePixel(16, 0), 0u);
    EXPECT_EQ(TexturePixel(0, 16), 0u);
    EXPECT_EQ(TexturePixel(31, 31), 0u);
    // The large one is cut at its cell: the next cell keeps its own shape.
    EXPECT_EQ(TexturePixel(32, 0), ShapeColour(1));
    // The 48-pixel picture has its transparent column at x 47, beyond the 32-pixel cut, so the
    // cell is opaque up to its last corner.
    EXPECT_EQ(TexturePixel(63, 31), ShapeColour(1));
    EXPECT_EQ(TexturePixel(64, 0), ShapeColour(2));
    // Shape 5 lies directly below shape 1, so this pixel shows that the large picture is cut in
    // height as well as in width.
    EXPECT_EQ(TexturePixel(32, 32), ShapeColour(5));
}

TEST_F(GameCursorTest, AMissingOrRefusedFileFailsTheStart) {
    MakeRenderer();
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiShape;
        std::size_t m_uiCut; // bytes kept of the file; 0: removed
    };
    // A cursor file starts with a 6-byte header and a 16-byte directory entry. Ten bytes therefore
    // end inside the entry, while 100 bytes hold it whole and stop within the picture data.
    const Case akCases[] = {
        {"missing first", 0, 0},
        {"missing last", 13, 0},
        {"cut in its directory", 3, 10},
        {"cut in its image", 7, 100},
    };
    for (const Case& kCase : akCases) {
        // All files are written afresh for each case, which repairs the one the case before
        // removed or cut.
        WriteShapes();
        std::string kName = kGameCursorFiles[kCase.m_uiShape];
        kName.replace(kName.find('\\'), 1, "/");
        if (kCase.m_uiCut == 0) {
            std::remove(m_kFolder.PathOf(kName).c_str());
        } else {
            const std::vector<std::uint8_t> kBytes = WriteCursor(
                Picture(32, 32, ShapeColour(kCase.m_uiShape), 0, 0), CurFormat::Colour32);
            // Makes sure that the cut really shortens the file; it also keeps the end iterator
            // below within the bytes.
            ASSERT_GT(kBytes.size(), kCase.m_uiCut);
            ASSERT_TRUE(m_kFolder.WriteFile(
                kName, std::string(kBytes.begin(),
                                   kBytes.begin() + static_cast<std::ptrdiff_t>(kCase.m_uiCut))));
        }
        EXPECT_FALSE(InitGameCursor()) << kCase.m_pcName;
        // A failed start must not leave a half-built cursor behind for callers to find.
        EXPECT_EQ(GetGameCursor(), nullptr) << kCase.m_pcName;
        // Shutdown has to cope with a start that failed. It also lets the next case begin with no
        // state from this one.
        ShutdownGameCursor();
    }
}

TEST_F(GameCursorTest, ShapeRequestsInSoftwareMode) {
    MakeRenderer();
    WriteShapes();
    ASSERT_TRUE(InitGameCursor());
    ASSERT_FALSE(IsGameCursorHardwareMode());
    KtCursor* pkCursor = GetGameCursor();
    struct Case {
        std::int32_t m_iAsked;
        std::int32_t m_iModuleShape;
        std::int32_t m_iCursorShape;
    };
    // 14 is taken by the module, but the cursor's table has no such record.
    const Case akCases[] = {{3, 3, 3}, {3, 3, 3}, {14, 14, 3}, {12, 12, 12}, {0, 0, 0}};
    // The cases build on each other: after 14 the cursor still shows 3 because that was the last
    // shape its table knew. Asking for the current shape again also answers true.
    for (const Case& kCase : akCases) {
        EXPECT_TRUE(SetMouseCursor(kCase.m_iAsked)) << kCase.m_iAsked;
        EXPECT_EQ(GetGameCursorShape(), kCase.m_iModuleShape) << kCase.m_iAsked;
        EXPECT_EQ(pkCursor->GetShape(), kCase.m_iCursorShape) << kCase.m_iAsked;
    }
    // Shapes 11 and 12 show the same picture.
    const KtCursor::ShapeRecord* pk11 = KtCursor::GetShapeRecord(11);
    const KtCursor::ShapeRecord* pk12 = KtCursor::GetShapeRecord(12);
    // Samples five rows and seven columns, 35 pixels. The last column sampled is 30, so each
    // compared pixel lies in the opaque part of the picture.
    for (std::uint32_t y = 0; y < 32; y += 7) {
        for (std::uint32_t x = 0; x < 32; x += 5) {
            EXPECT_EQ(TexturePixel(pk11->m_uiCellX + x, pk11->m_uiCellY + y),
                      TexturePixel(pk12->m_uiCellX + x, pk12->m_uiCellY + y));
        }
    }
    EXPECT_EQ(pk11->m_uiHotSpotX, pk12->m_uiHotSpotX);
}

TEST_F(GameCursorTest, TheShownFlagGatesShowGameCursor) {
    MakeRenderer();
    WriteShapes();
    ASSERT_TRUE(InitGameCursor());
    KtCursor* pkCursor = GetGameCursor();
    ASSERT_EQ(pkCursor->GetShowCount(), 3);
    struct Step {
        const char* m_pcName;
        int m_iCall; // 0 ShowGameCursor, 1 SetGameCursorShown
        bool m_bValue;
        std::int32_t m_iCount;
        bool m_bShown;
    };
    // The rows run in order on one counter. From 3, a hide gives 2; clearing the flag takes one
    // more and gives 1. ShowGameCursor then changes nothing in either direction until the flag is
    // set again, which adds one back, and the last show returns to 3.
    const Step akSteps[] = {
        {"hide", 0, false, 2, true},
        {"not shown", 1, false, 1, false},
        {"show while not shown", 0, true, 1, false},
        {"hide while not shown", 0, false, 1, false},
        {"shown again", 1, true, 2, true},
        {"show", 0, true, 3, true},
    };
    for (const Step& kStep : akSteps) {
        if (kStep.m_iCall == 0) {
            ShowGameCursor(kStep.m_bValue);
        } else {
            SetGameCursorShown(kStep.m_bValue);
        }
        EXPECT_EQ(pkCursor->GetShowCount(), kStep.m_iCount) << kStep.m_pcName;
        EXPECT_EQ(IsGameCursorShown(), kStep.m_bShown) << kStep.m_pcName;
    }
}

TEST_F(GameCursorTest, SwitchingModesMovesTheCursorBetweenTheDeviceAndTheSoftwareCursor) {
    MakeRenderer();
    WriteShapes();
    ASSERT_TRUE(InitGameCursor());
    KtCursor* pkCursor = GetGameCursor();
    SetHardwareMode(true);
    EXPECT_TRUE(IsGameCursorHardwareMode());
    // Entering hardware mode takes exactly one from the counter, 3 to 2, and leaving it gives that
    // one back. A start in hardware mode leaves it at -1 instead.
    EXPECT_EQ(pkCursor->GetShowCount(), 2);
    EXPECT_TRUE(Control()->Cursor().Visible);
    // The device draws the cursor now: nothing of the software cursor is drawn.
    Control()->SetDrawLogEnabled(true);
    // The software cursor draws through the device, so both DrawGameCursor calls must lie between
    // opening the frame with its render target and closing them.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    DrawGameCursor();
    EXPECT_TRUE(Control()->Draws().empty());
    SetHardwareMode(false);
    DrawGameCursor();
    // The log is not cleared after the first call, so a total of one also confirms that hardware
    // mode added nothing.
    EXPECT_EQ(Control()->Draws().size(), 1u);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    EXPECT_FALSE(Control()->Cursor().Visible);
    EXPECT_EQ(pkCursor->GetShowCount(), 3);
}

TEST_F(GameCursorTest, ShapeRequestsInHardwareModeGoToTheDevice) {
    MakeRenderer();
    WriteShapes();
    ASSERT_TRUE(InitGameCursor());
    SetHardwareMode(true);
    // Forgets the device call that switching to hardware mode made, so the counts below start at
    // zero.
    d3d9::Calls().Clear();
    struct Case {
        std::int32_t m_iAsked;
        bool m_bResult;
        std::int32_t m_iShape;
        std::size_t m_uiDeviceCalls;
    };
    // The last column is a running total. Shape 0 is already current and costs no device call; 5
    // makes the first; 14, 15 and -1 are refused before the device is reached; 13 and the return
    // to 5 make the second and third.
    const Case akCases[] = {
        {0, true, 0, 0}, // the current shape
        {5, true, 5, 1},   {14, false, 5, 1}, {15, false, 5, 1},
        {-1, false, 5, 1}, {13, true, 13, 2}, {5, true, 5, 3},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(SetMouseCursor(kCase.m_iAsked), kCase.m_bResult) << kCase.m_iAsked;
        EXPECT_EQ(GetGameCursorShape(), kCase.m_iShape) << kCase.m_iAsked;
        EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetCursorProperties"),
                  kCase.m_uiDeviceCalls)
            << kCase.m_iAsked;
    }
    // The device shows shape 5: its size, its hot spot and its colour.
    const d3d9::CursorState kState = Control()->Cursor();
    EXPECT_EQ(kState.Width, 32u);
    EXPECT_EQ(kState.HotSpotX, HotX(5));
    EXPECT_EQ(kState.HotSpotY, HotY(5));
    ASSERT_EQ(kState.Pixels.size(), 32u * 32u);
    EXPECT_EQ(kState.Pixels[0], ShapeColour(5));
    EXPECT_EQ(kState.Pixels[31], 0u);
    // A refused device call is the request's answer.
    d3d9::Calls().FailNext("IDirect3DDevice9::SetCursorProperties", D3DERR_INVALIDCALL);
    // Shape 6 differs from the current 5. A request for 5 would be answered true without a device
    // call, and the injected failure would not be met.
    EXPECT_FALSE(SetMouseCursor(6));
}

TEST_F(GameCursorTest, ADeviceResetGetsTheCurrentShapeAgainInHardwareModeOnly) {
    MakeRenderer();
    WriteShapes();
    ASSERT_TRUE(InitGameCursor());
    d3d9::Calls().Clear();
    ReapplyHardwareCursor();
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetCursorProperties"), 0u)
        << "software mode needs no repair";
    SetHardwareMode(true);
    // A shape other than 0, so that a repair which fell back to the starting shape would show in
    // the hot spot and the colour.
    ASSERT_TRUE(SetMouseCursor(9));
    const std::uint32_t uiResets = Control()->ResetCount();
    ASSERT_NE(m_spRenderer->Recreate(64, 64, 0, nullptr), 0u);
    ASSERT_EQ(Control()->ResetCount(), uiResets + 1);
    // Drops whatever the reset itself called, leaving the count to ReapplyHardwareCursor alone.
    d3d9::Calls().Clear();
    ReapplyHardwareCursor();
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetCursorProperties"), 1u);
    EXPECT_EQ(Control()->Cursor().HotSpotX, HotX(9));
    EXPECT_EQ(Control()->Cursor().Pixels[0], ShapeColour(9));
}

TEST_F(GameCursorTest, TheHardwareCursorPositionGoesToTheDeviceAtOnce) {
    MakeRenderer();
    WriteShapes();
    ASSERT_TRUE(InitGameCursor());
    // Recording is on just for the two position calls, as the arguments are needed here and not
    // only a count.
    d3d9::Calls().SetRecording(true);
    SetHardwareCursorPosition(12, 34);
    // This one moves the software cursor and must not reach the device, which is why a single
    // record is expected below.
    SetGameCursorPosition(5, 6);
    d3d9::Calls().SetRecording(false);
    EXPECT_EQ(Control()->Cursor().X, 12);
    EXPECT_EQ(Control()->Cursor().Y, 34);
    const std::vector<d3d9::CallRecord> kCalls =
        d3d9::Calls().RecordsOf("IDirect3DDevice9::SetCursorPosition");
    ASSERT_EQ(kCalls.size(), 1u);
    // The flags are the last argument of SetCursorPosition.
    EXPECT_EQ(kCalls[0].Args.back(), D3DCURSOR_IMMEDIATE_UPDATE);
    EXPECT_EQ(GetGameCursor()->GetX(), 5);
    EXPECT_EQ(GetGameCursor()->GetY(), 6);
}

TEST(CursorStateTest, ResetClearsTheModeWhateverItIsGiven) {
    CursorState& kState = GetCursorState();
    EXPECT_EQ(&GetCursorState(), &kState);
    // The mode starts at 7 and Reset is given 9, so neither keeping the old value nor storing the
    // argument would pass.
    kState.m_uiMode = 7;
    kState.Reset(9);
    EXPECT_EQ(kState.m_uiMode, 0u);
}

// The loading frame on a larger screen, so that the bar is several pixels high.
class LoadingFrameTest : public HeadlessRendererTest {
protected:
    // The renderer converts the pixels it uploads with the program's full converter.
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        // Taken before the replacement and held, so the earlier converter survives until TearDown
        // restores it.
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }

    void TearDown() override {
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        HeadlessRendererTest::TearDown();
    }

    // Makes the renderer at the size a test needs. The bar is 0.015 of the height: on 64 rows that
    // is 0.96 of a row, on 512 rows about 7.7, enough to sample inside it.
    void MakeScreen(std::uint32_t uiWidth, std::uint32_t uiHeight) {
        // Its address serves as both window handles; being static, it stays valid for as long as
        // the renderer may hold it.
        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(
            uiWidth, uiHeight, 0, &s_iWindow, &s_iWindow, 0, NiDX9Renderer::DEVDESC_PURE,
            NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8), 0, 0, 0, 0);
        ASSERT_TRUE(m_spRenderer);
    }

    NiImageConverterPtr m_spPreviousConverter;
};

TEST_F(LoadingFrameTest, SeventyPercentShowsTheBarFromItsLeftAcrossThirtyFiveHundredths) {
    MakeScreen(512, 512);
    // Picture and bar are pure blue and pure green, so each pixel read back tells which of the two
    // was drawn there.
    NiRefPtr<NiSourceTexture> spPicture = KtScreenQuad::CreateSolidTexture(0, 0, 255, 255);
    NiRefPtr<NiSourceTexture> spBar = KtScreenQuad::CreateSolidTexture(0, 255, 0, 255);
    ASSERT_TRUE(spPicture && spBar);
    const std::uint32_t uiFrames = m_spRenderer->GetFrameCounter();
    // The back buffer is read as the frame is presented.
    d3d9::DeviceControl* pkControl = d3d9::ControlOf(m_spRenderer->GetD3DDevice());
    const UINT uiPresents = pkControl->PresentCount();
    DrawLoadingFrame(70, spPicture, spBar);
    EXPECT_EQ(m_spRenderer->GetFrameCounter(), uiFrames + 1);
    EXPECT_EQ(pkControl->PresentCount(), uiPresents + 1);
    EXPECT_EQ(m_spRenderer->GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);

    NiDX92DBufferData* pkData = NiDX92DBufferData::FromBuffer(m_spRenderer->GetDefaultBackBuffer());
    ASSERT_NE(pkData, nullptr);
    d3d9test::RgbaImage kImage;
    ASSERT_TRUE(d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkData->GetSurface(), kImage));
    ASSERT_EQ(kImage.Width, 512u);
    // Allows each channel seven steps of deviation, so rounding on the way through the device does
    // not fail the test.
    const auto IsGreen = [&](UINT uiX, UINT uiY) {
        const std::uint8_t* puc = kImage.At(uiX, uiY);
        return puc[0] < 8 && puc[1] > 247 && puc[2] < 8;
    };
    const auto IsBlue = [&](UINT uiX, UINT uiY) {
        const std::uint8_t* puc = kImage.At(uiX, uiY);
        return puc[0] < 8 && puc[1] < 8 && puc[2] > 247;
    };
    // The bar: x from 0.27734 x 512 = 142 across 0.35 x 512 = 179 pixels, y from
    // 0.7552 x 512 = 386.7 for 0.015 x 512 = 7.7 rows.
    const UINT uiRow = 390;
    EXPECT_TRUE(IsBlue(140, uiRow));
    EXPECT_TRUE(IsGreen(143, uiRow));
    EXPECT_TRUE(IsGreen(250, uiRow));
    // The right edge lies at about 142 + 179 = 321, so 319 is still bar and 323 already picture.
    // Staying two pixels off keeps the test free of the rounding at the edge.
    EXPECT_TRUE(IsGreen(319, uiRow));
    EXPECT_TRUE(IsBlue(323, uiRow));
    // The same check for the height: the bar covers about 386.7 to 394.4, so row 384 is above it,
    // 388 inside and 396 below.
    EXPECT_TRUE(IsBlue(250, 384));
    EXPECT_TRUE(IsGreen(250, 388));
    EXPECT_TRUE(IsBlue(250, 396));
    // The picture covers the rest of the screen.
    EXPECT_TRUE(IsBlue(0, 0));
    EXPECT_TRUE(IsBlue(511, 511));
}

TEST_F(LoadingFrameTest, NothingIsDrawnWithoutARenderer) {
    // MakeScreen is not called, so there is no renderer. The call must return without touching the
    // null textures and without creating a renderer.
    DrawLoadingFrame(10, nullptr, nullptr);
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
}

} // namespace

namespace {

// The drag pictures: the window manager running, the interface data (with the item frame's
// layout) in the menu folder.
class DragCursorTest : public GameCursorTest {
protected:
    void SetUp() override {
        GameCursorTest::SetUp();
        std::string kError;
        ASSERT_TRUE(WriteUiData(m_kFolder.Path(), kError)) << kError;
    }

    void TearDown() override {
        // The global points into this fixture, so it is cleared before anything else goes. The
        // cursor is shut down before the window manager, and the base TearDown shuts it down a
        // second time, which must do no harm.
        g_pkDragObject = nullptr;
        ShutdownGameCursor();
        KtWindowManager::GetInstance().Shutdown();
        GameCursorTest::TearDown();
    }

    // Start
    //   The renderer, the window manager and the cursor.
    void Start() {
        MakeRenderer();
        ASSERT_TRUE(KtWindowManager::GetInstance().Init());
        WriteShapes();
        ASSERT_TRUE(InitGameCursor());
    }

    // StartDrag
    //   An action is dragged from now on (one without a view row: its slot shows no icon).
    void StartDrag() {
        m_kPayload.m_iKind = KT_DRAG_ACTION;
        m_kPayload.m_uiActionId = 1;
        m_kDrag = {&m_kPayload, nullptr, 1};
        // From here the module sees a drag at its next UpdateDragCursor; nothing changes on screen
        // before that call.
        g_pkDragObject = &m_kDrag;
    }

    // IsFrameColour
    //   Whether 0xAARRGGBB is the item frame's opaque border colour.
    static bool IsFrameColour(std::uint32_t uiPixel) {
        // The comparison includes an alpha of 0xFF, so the right colour drawn half transparent
        // does not count as the border.
        const UiTextureColour& kC = kItemCursorBorderColour;
        return uiPixel == (0xFF000000u | (static_cast<std::uint32_t>(kC.red) << 16) |
                           (static_cast<std::uint32_t>(kC.green) << 8) | kC.blue);
    }

    // The payload and the drag object that points to it are members, so they outlive each frame of
    // a test while g_pkDragObject refers to them.
    KtDragPayload m_kPayload;
    KtDragObject m_kDrag = {nullptr, nullptr, 0};
};

TEST_F(DragCursorTest, ADragShowsItsPictureAndRefusesShapesUntilItEnds) {
    Start();
    ASSERT_FALSE(IsGameCursorHardwareMode());
    KtCursor* pkCursor = GetGameCursor();
    // Kept to show later that the end of the drag brings back this very texture and not a new one.
    NiTexture* pkShapes = pkCursor->GetImage();
    ASSERT_TRUE(SetMouseCursor(4));
    StartDrag();
    UpdateDragCursor();
    ASSERT_TRUE(IsDragPictureShown());
    // The picture rendered off screen and read back is the cursor: the frame's border at its
    // edge, opaque everywhere.
    EXPECT_EQ(pkCursor->GetTexture(), KtCursor::GetCopyTexture());
    EXPECT_TRUE(IsFrameColour(CursorTestSupport::CopyPixel(0, 0)))
        << std::hex << CursorTestSupport::CopyPixel(0, 0);
    EXPECT_TRUE(IsFrameColour(CursorTestSupport::CopyPixel(31, 31)))
        << std::hex << CursorTestSupport::CopyPixel(31, 31);
    // The centre is not border but is still opaque, so the frame's inside was drawn too and not
    // left clear.
    EXPECT_FALSE(IsFrameColour(CursorTestSupport::CopyPixel(16, 16)));
    EXPECT_EQ(CursorTestSupport::CopyPixel(16, 16) >> 24, 0xFFu);
    // Shapes are refused meanwhile, and the next frames change nothing.
    EXPECT_FALSE(SetMouseCursor(2));
    // The refused request leaves the module's shape at 4, the one from before the drag.
    EXPECT_EQ(GetGameCursorShape(), 4);
    UpdateDragCursor();
    EXPECT_EQ(pkCursor->GetTexture(), KtCursor::GetCopyTexture());
    // The drag's end: shape 1, then 0, the shape texture back.
    g_pkDragObject = nullptr;
    UpdateDragCursor();
    EXPECT_FALSE(IsDragPictureShown());
    // The shape from before the drag, 4, is not restored: a finished drag leaves the cursor at 0.
    EXPECT_EQ(GetGameCursorShape(), 0);
    EXPECT_EQ(pkCursor->GetShape(), 0);
    EXPECT_EQ(pkCursor->GetTexture(), pkShapes);
    EXPECT_TRUE(SetMouseCursor(2));
}

TEST_F(DragCursorTest, InHardwareModeThePictureGoesToTheDeviceWithItsHotSpotAtTheCorner) {
    d3d9::SetHeadlessCursorCaps(true);
    Start();
    ASSERT_TRUE(IsGameCursorHardwareMode());
    d3d9::Calls().Clear();
    StartDrag();
    UpdateDragCursor();
    ASSERT_TRUE(IsDragPictureShown());
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::GetRenderTargetData"), 1u);
    d3d9::CursorState kState = Control()->Cursor();
    EXPECT_EQ(kState.HotSpotX, 0u);
    EXPECT_EQ(kState.HotSpotY, 0u);
    ASSERT_EQ(kState.Pixels.size(), 32u * 32u);
    // Shape 0 has its hot spot at (0, 0) as well, so it takes the pixel to tell the drag picture
    // from the normal cursor.
    EXPECT_TRUE(IsFrameColour(kState.Pixels[0])) << std::hex << kState.Pixels[0];
    EXPECT_FALSE(SetMouseCursor(3));
    // The end sets shape 1, then shape 0 on the device.
    g_pkDragObject = nullptr;
    d3d9::Calls().Clear();
    UpdateDragCursor();
    // The module's shape is still 0 during the drag, and a request for the current shape makes no
    // device call. Going over shape 1 makes the request for 0 reach the device and replace the
    // drag picture.
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetCursorProperties"), 2u);
    kState = Control()->Cursor();
    EXPECT_EQ(kState.HotSpotX, HotX(0));
    EXPECT_EQ(kState.Pixels[0], ShapeColour(0));
}

TEST_F(DragCursorTest, ADeviceResetDuringADragKeepsThePictureOnTheDevice) {
    d3d9::SetHeadlessCursorCaps(true);
    Start();
    ASSERT_TRUE(IsGameCursorHardwareMode());
    StartDrag();
    UpdateDragCursor();
    ASSERT_TRUE(IsDragPictureShown());
    const std::uint32_t uiResets = Control()->ResetCount();
    ASSERT_NE(m_spRenderer->Recreate(64, 64, 0, nullptr), 0u);
    ASSERT_EQ(Control()->ResetCount(), uiResets + 1);
    // While a drag picture is shown, the repair has to send that picture and not the current
    // shape, or the reset would end the picture in the middle of the drag.
    ReapplyHardwareCursor();
    d3d9::CursorState kState = Control()->Cursor();
    EXPECT_EQ(kState.HotSpotX, 0u);
    EXPECT_EQ(kState.HotSpotY, 0u);
    ASSERT_EQ(kState.Pixels.size(), 32u * 32u);
    EXPECT_TRUE(IsFrameColour(kState.Pixels[0])) << std::hex << kState.Pixels[0];
    // The drag's end still brings shape 0 back.
    g_pkDragObject = nullptr;
    UpdateDragCursor();
    kState = Control()->Cursor();
    EXPECT_EQ(kState.Pixels[0], ShapeColour(0));
}

TEST_F(DragCursorTest, TheWindowManagerForgetsTheCursorAtShutdown) {
    Start();
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    // The manager now keeps a pointer to a cursor it does not own, so ShutdownGameCursor has to
    // clear it there.
    kManager.SetCursor(GetGameCursor());
    ASSERT_NE(kManager.GetCursor(), nullptr);
    ShutdownGameCursor();
    EXPECT_EQ(kManager.GetCursor(), nullptr);
    // A frame's input step after the cursor has gone reads no freed cursor.
    kManager.ProcessInput(true);
}

TEST_F(DragCursorTest, APictureThatCannotBeReadBackIsTriedAgainNextFrame) {
    Start();
    StartDrag();
    // Only the next read-back fails, so the second UpdateDragCursor below succeeds with the same
    // drag still running.
    d3d9::Calls().FailNext("IDirect3DDevice9::GetRenderTargetData", D3DERR_DEVICELOST);
    UpdateDragCursor();
    EXPECT_FALSE(IsDragPictureShown());
    EXPECT_TRUE(SetMouseCursor(5)) << "the normal cursor stays meanwhile";
    UpdateDragCursor();
    EXPECT_TRUE(IsDragPictureShown());
    // A drag of nothing shows no picture.
    g_pkDragObject = nullptr;
    // Ends the picture of the first drag. Without this step the last check could not tell a drag
    // of nothing from a picture left over.
    UpdateDragCursor();
    m_kPayload.m_iKind = KT_DRAG_NONE;
    g_pkDragObject = &m_kDrag;
    UpdateDragCursor();
    EXPECT_FALSE(IsDragPictureShown());
}

} // namespace
