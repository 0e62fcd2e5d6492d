// The name text atlas on the headless Direct3D 9 device with box fonts of exact metrics: its
// capacities, the cells' pixels (the glyph coverage as alpha under the cell's colour), sharing,
// the compaction of a full atlas, texts cut to a cell, a tall font kept inside its cell, and
// the text sprites' quads over their cells.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/ui/KtUiCamera.h"
#include "client/world/headup/HeadUpSurfaces.h"
#include "client/world/headup/NameTextAtlas.h"
#include "client/world/headup/TextSprite.h"
#include "client/world/headup/tests/HeadUpTestSupport.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "testkit/BoxFontWriter.h"

namespace {

using headuptest::kHan;

// What a test writes into a texture before the atlas draws, to see what it leaves alone.
constexpr std::uint32_t kMarker = 0x5A5A5A5A;

// The font slots of the two layouts: the 2D cells (13 pixels high) take the small box font, the
// 3D cells (43 high) the default one.
constexpr headuptest::SlotFont k2DFont{0, headuptest::kSmallFamily, headuptest::kSmallPixelSize};
// The slot numbers have to agree with the ones that Setup2D and Setup3D pass, 0 and 10, as Setup
// takes its font from the slot it is given.
constexpr headuptest::SlotFont k3DFont{10, kDefaultBoxFamily, kDefaultBoxPixelSize};

// Appends the part whole each time, so that a syllable of several bytes is not split. A count of
// zero or less gives an empty text.
std::string Repeat(const std::string& kPart, int iCount) {
    std::string kText;
    for (int i = 0; i < iCount; i++) {
        kText += kPart;
    }
    return kText;
}

// Each test gets an atlas of its own that is not set up yet. A test calls Setup2D or Setup3D
// first, then FillAtlas if it looks at pixels, and only then acquires cells, because FillAtlas
// overwrites whatever has been drawn.
class NameTextAtlasTest : public headuptest::HeadUpTest {
protected:
    // The slots must have their fonts before a test calls Setup, which returns false for a slot
    // without a description. A test that wants another font replaces the slot before its own Setup
    // call.
    void SetUp() override {
        HeadUpTest::SetUp();
        UseSlotFont(k2DFont);
        UseSlotFont(k3DFont);
    }

    // Shutdown drops the scratch texture as well as the cells and the font. The scratch is reached
    // through a static getter, not through one atlas, so it is given up here, before the base
    // fixture is torn down.
    void TearDown() override {
        m_kAtlas.Shutdown();
        HeadUpTest::TearDown();
    }

    // The manager's two layouts.
    bool Setup2D() { return m_kAtlas.Setup(510, 12, 0, 190); }
    // The margin adds 2 to the width and 3 to the height, so these cells are 1022 x 45: one to a
    // row, 22 rows in 1024 texels. The 100 cells asked for need five textures and become 110. In
    // 2D the cells are 512 x 15, two to a row in 68 rows, and 190 become 272.
    bool Setup3D() { return m_kAtlas.Setup(1020, 42, 10, 100); }

    // FillAtlas
    //   Every atlas texture filled with kMarker.
    void FillAtlas() {
        // Many cells share one texture, 136 of them in 2D, so the set lets each texture be filled
        // just once.
        std::set<const NiSourceTexture*> kDone;
        for (const NameTextCellPtr& spCell : m_kAtlas.GetCells()) {
            if (kDone.insert(spCell->m_spTexture).second) {
                ASSERT_TRUE(FillTexels(spCell->m_spTexture, kMarker));
            }
        }
    }

    // CellTexels
    //   The texels of a iWidth x iHeight rectangle at the cell's origin.
    std::vector<std::uint32_t> CellTexels(const NameTextCell* pkCell, LONG lWidth, LONG lHeight) {
        // The origin is in texels of the cell's texture, and the rectangle's right and bottom
        // edges are exclusive: 10 x 18 at the second 2D cell reads (512, 0) to (522, 18). The
        // texels come row by row. The size is not held to the cell, which lets a test look at the
        // neighbours; the cell itself must not be null.
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        m_kAtlas.GetCellOrigin(pkCell, iX, iY);
        return ReadTexels(pkCell->m_spTexture, RECT{iX, iY, iX + lWidth, iY + lHeight});
    }

    NameTextAtlas m_kAtlas;
};

// Whole-atlas cases

TEST_F(NameTextAtlasTest, SetupFillsWholeTexturesWithCells) {
    // One layout asked of Setup and what must come of it. Made and Cells are separate because a
    // failed Setup can still leave cells behind. A CellWidth of 0 marks a size that was refused,
    // for which the cell size is not compared.
    struct Case {
        const char* Name;
        std::int32_t Width, Height;
        int Slot;
        std::uint32_t Count;
        bool Made;
        std::uint32_t Cells, Textures;
        std::int32_t CellWidth, CellHeight; // with the margin
        std::uint32_t PerTexture;
        std::int32_t LastX, LastY; // origin of the first texture's last cell
    };
    // Cells per texture are whole columns times whole rows: 1024 / 512 = 2 and 1024 / 15 = 68 give
    // 136. The count is rounded up to full textures, so 272 stays at two while 273 takes three and
    // yields 408. The largest cell, 1022 + 2 by 253 + 3, is exactly 1024 x 256; one more either
    // way is refused.
    const Case kCases[] = {
        {"2D layout", 510, 12, 0, 190, true, 272, 2, 512, 15, 136, 512, 67 * 15},
        {"3D layout", 1020, 42, 10, 100, true, 110, 5, 1022, 45, 22, 0, 21 * 45},
        {"a whole number of textures", 510, 12, 0, 272, true, 272, 2, 512, 15, 136, 512, 1005},
        {"one cell more", 510, 12, 0, 273, true, 408, 3, 512, 15, 136, 512, 1005},
        {"the largest cell", 1022, 253, 10, 1, true, 4, 1, 1024, 256, 4, 0, 768},
        {"no cells asked for", 510, 12, 0, 0, true, 0, 0, 512, 15, 136, 0, 0},
        {"a font slot without a description", 510, 12, 13, 190, false, 272, 2, 512, 15, 136, 512,
         1005},
        {"wider than the scratch", 1023, 12, 0, 190, false, 0, 0, 0, 0, 0, 0, 0},
        {"taller than the scratch", 510, 254, 0, 190, false, 0, 0, 0, 0, 0, 0, 0},
        {"a negative width", -3, 12, 0, 190, false, 0, 0, 0, 0, 0, 0, 0},
        {"a negative height", 510, -4, 0, 190, false, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.Name);
        NameTextAtlas kAtlas;
        // Without a font description Setup returns false and GetFont is null, yet the 272 cells
        // exist. With a refused size there are no cells at all.
        EXPECT_EQ(kAtlas.Setup(kCase.Width, kCase.Height, kCase.Slot, kCase.Count), kCase.Made);
        ASSERT_EQ(kAtlas.GetCellCount(), kCase.Cells);
        EXPECT_EQ(kAtlas.GetInUseCount(), 0u);
        EXPECT_EQ(kAtlas.GetFont() != nullptr, kCase.Made);
        if (kCase.CellWidth != 0) {
            std::int32_t iWidth = 0;
            std::int32_t iHeight = 0;
            kAtlas.GetCellSize(iWidth, iHeight);
            EXPECT_EQ(iWidth, kCase.CellWidth);
            EXPECT_EQ(iHeight, kCase.CellHeight);
        }
        // Each texture holds its cells in index order, every texture a new one.
        std::set<const NiSourceTexture*> kTextures;
        for (std::uint32_t i = 0; i < kAtlas.GetCellCount(); i++) {
            const NameTextCell* pkCell = kAtlas.GetCells()[i];
            ASSERT_NE(pkCell->m_spTexture, nullptr);
            // The index counts within one texture, not over the atlas: cell 136 of the 2D layout
            // has index 0 again.
            EXPECT_EQ(pkCell->m_uiIndex, i % kCase.PerTexture);
            EXPECT_EQ(pkCell->m_pkAtlas, &kAtlas);
            // The one reference is that of the atlas's own list; the raw pointer here adds none.
            EXPECT_EQ(pkCell->GetRefCount(), 1u);
            // The insertion succeeds only when a texture is met for the first time, and that has
            // to be at index 0. A texture whose cells were scattered over the list would fail
            // here.
            if (kTextures.insert(pkCell->m_spTexture).second) {
                EXPECT_EQ(i % kCase.PerTexture, 0u);
                EXPECT_EQ(pkCell->m_spTexture->GetWidth(), 1024u);
                EXPECT_EQ(pkCell->m_spTexture->GetHeight(), 1024u);
            }
        }
        EXPECT_EQ(kTextures.size(), kCase.Textures);
        // With no cells the list is empty, and PerTexture - 1 would index past its end.
        if (kCase.Cells != 0) {
            std::int32_t iX = -1;
            std::int32_t iY = -1;
            kAtlas.GetCellOrigin(kAtlas.GetCells()[kCase.PerTexture - 1], iX, iY);
            EXPECT_EQ(iX, kCase.LastX);
            EXPECT_EQ(iY, kCase.LastY);
        }
        EXPECT_EQ(kAtlas.HasFreeCell(), kCase.Cells != 0);
        kAtlas.Release();
        EXPECT_EQ(kAtlas.GetCellCount(), 0u);
        EXPECT_EQ(kAtlas.GetFont(), nullptr);
    }
}

// The column is the index modulo 2 and the row the index divided by 2, both within the cell's
// texture. Cell 135 gives column 1 and row 67, so (512, 1005); cell 136 opens the second texture
// at (0, 0), and cell 271 ends it where cell 135 ended the first.
TEST_F(NameTextAtlasTest, CellOriginsRunAlongTheRowsOfTheirTexture) {
    ASSERT_TRUE(Setup2D());
    struct Case {
        std::uint32_t Cell;
        std::int32_t X, Y;
    };
    const Case kCases[] = {
        {0, 0, 0},        {1, 512, 0}, {2, 0, 15},       {3, 512, 15},
        {135, 512, 1005}, {136, 0, 0}, {271, 512, 1005},
    };
    for (const Case& kCase : kCases) {
        std::int32_t iX = -1;
        std::int32_t iY = -1;
        m_kAtlas.GetCellOrigin(m_kAtlas.GetCells()[kCase.Cell], iX, iY);
        EXPECT_EQ(iX, kCase.X) << kCase.Cell;
        EXPECT_EQ(iY, kCase.Y) << kCase.Cell;
    }
    // A null cell yields the origin (0, 0). Starting from -1 shows that both values are written
    // and not just left alone.
    std::int32_t iX = -1;
    std::int32_t iY = -1;
    m_kAtlas.GetCellOrigin(nullptr, iX, iY);
    EXPECT_EQ(iX, 0);
    EXPECT_EQ(iY, 0);
}

TEST_F(NameTextAtlasTest, SetupAgainDropsTheCellsAndShutdownTheScratch) {
    ASSERT_TRUE(Setup2D());
    NiSourceTexture* pkScratch = NameTextAtlas::GetScratchTexture();
    ASSERT_NE(pkScratch, nullptr);
    NameTextCellPtr spHeld = m_kAtlas.Acquire("Held", 0xFFFFFF);
    ASSERT_NE(spHeld, nullptr);
    // One reference is the atlas's, the other the test's.
    EXPECT_EQ(spHeld->GetRefCount(), 2u);

    // The bare handle is kept so that the test can ask GDI about it after the next Setup.
    HFONT hOldFont = m_kAtlas.GetFont();
    ASSERT_NE(hOldFont, nullptr);

    // A new layout: new cells, none in use, a new font (the old one is freed); the holder
    // keeps the old cell alone.
    ASSERT_TRUE(Setup3D());
    EXPECT_NE(m_kAtlas.GetFont(), nullptr);
    // DeleteObject fails on a handle that has already been deleted, so a false result shows that
    // Setup freed the old font.
    EXPECT_FALSE(DeleteObject(hOldFont));
    // A second Setup keeps the same scratch texture; only Shutdown gives it up.
    EXPECT_EQ(NameTextAtlas::GetScratchTexture(), pkScratch);
    EXPECT_EQ(m_kAtlas.GetCellCount(), 110u);
    EXPECT_EQ(m_kAtlas.GetInUseCount(), 0u);
    // The atlas has let go of its reference, but the cell lives on for its holder.
    EXPECT_EQ(spHeld->GetRefCount(), 1u);
    for (const NameTextCellPtr& spCell : m_kAtlas.GetCells()) {
        EXPECT_NE(spCell, spHeld);
    }

    m_kAtlas.Shutdown();
    EXPECT_EQ(NameTextAtlas::GetScratchTexture(), nullptr);
    EXPECT_EQ(m_kAtlas.GetCellCount(), 0u);
    EXPECT_EQ(m_kAtlas.GetFont(), nullptr);
    // After Shutdown there is no cell to hand out, and Acquire answers null. The atlas can be used
    // again after another Setup, which brings the scratch back too.
    EXPECT_EQ(m_kAtlas.Acquire("Held", 0xFFFFFF), nullptr);
    ASSERT_TRUE(Setup2D());
    EXPECT_NE(NameTextAtlas::GetScratchTexture(), nullptr);
}

// Pixels

TEST_F(NameTextAtlasTest, DrawsTheCoverageAsAlphaUnderTheCellsColour) {
    // The marker must be in the textures before the first Acquire, or it would wipe out the drawn
    // text.
    ASSERT_TRUE(Setup3D());
    FillAtlas();
    // The colour and the texel hold their channels in opposite order: a COLORREF has red in its
    // lowest byte, A8R8G8B8 has blue there. So 0x123456 is red 0x56, green 0x34 and blue 0x12, and
    // at full coverage the texel is 0xFF563412.
    struct Case {
        const char* Name;
        std::string Text;
        COLORREF Colour;
        std::uint32_t Texel; // as A8R8G8B8
        std::int32_t Width;  // drawn: the text plus the margin; 18 high
        RECT Box;            // the glyph's covered texels
    };
    // The default box font draws a letter as 6 x 10 and a syllable as 14 x 14 on the baseline
    // of a 16-pixel cell, here one pixel in.
    const Case kCases[] = {
        {"red", "A", 0x0000FF, 0xFFFF0000, 10, RECT{1, 7, 7, 17}},
        {"green", "A", 0x00FF00, 0xFF00FF00, 10, RECT{1, 7, 7, 17}},
        {"blue", "A", 0xFF0000, 0xFF0000FF, 10, RECT{1, 7, 7, 17}},
        {"mixed", "A", 0x123456, 0xFF563412, 10, RECT{1, 7, 7, 17}},
        {"a syllable", kHan, 0x00FFFF, 0xFFFFFF00, 18, RECT{1, 3, 15, 17}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.Name);
        std::int32_t iWidth = 0;
        std::int32_t iHeight = 0;
        // The measure includes one texel of margin on each side: "A" advances 8 and gives 10, the
        // syllable advances 16 and gives 18, and both are 16 + 2 = 18 high.
        m_kAtlas.MeasureText(kCase.Text.c_str(), iWidth, iHeight);
        EXPECT_EQ(iWidth, kCase.Width);
        EXPECT_EQ(iHeight, 18);
        NameTextCellPtr spCell = m_kAtlas.Acquire(kCase.Text.c_str(), kCase.Colour);
        ASSERT_NE(spCell, nullptr);
        EXPECT_EQ(spCell->m_kText, kCase.Text);
        EXPECT_EQ(spCell->m_uiColour, kCase.Colour);
        // Two texels more each way: what lies past the drawn area stays as it was.
        const LONG lWidth = kCase.Width + 2;
        const std::vector<std::uint32_t> kTexels = CellTexels(spCell, lWidth, 20);
        ASSERT_EQ(kTexels.size(), static_cast<std::size_t>(lWidth * 20));
        for (LONG y = 0; y < 20; y++) {
            for (LONG x = 0; x < lWidth; x++) {
                // There are three kinds of texel: past the drawn area the marker stays, inside it
                // a texel without coverage becomes 0 in all four channels, and a covered one takes
                // the full colour.
                std::uint32_t uiWanted = kMarker;
                if (x < kCase.Width && y < 18) {
                    const bool bCovered = x >= kCase.Box.left && x < kCase.Box.right &&
                                          y >= kCase.Box.top && y < kCase.Box.bottom;
                    uiWanted = bCovered ? kCase.Texel : 0u;
                }
                ASSERT_EQ(kTexels[static_cast<std::size_t>(y * lWidth + x)], uiWanted)
                    << "at " << x << ", " << y;
            }
        }
    }
    // The five pairs of text and colour differ, so each took its own cell. The cells still count
    // as in use although spCell let go of them at the end of each round.
    EXPECT_EQ(m_kAtlas.GetInUseCount(), 5u);
}

TEST_F(NameTextAtlasTest, AnEmptyTextMeasuresTheMarginAndTakesATransparentCell) {
    ASSERT_TRUE(Setup2D());
    FillAtlas();
    // The cast gives both entries the type const char*; a plain nullptr has a type of its own, and
    // the list could not be deduced.
    for (const char* pcText : {"", static_cast<const char*>(nullptr)}) {
        std::int32_t iWidth = 0;
        std::int32_t iHeight = 0;
        m_kAtlas.MeasureText(pcText, iWidth, iHeight);
        // Nothing is left but the margin of one texel on each side, so the measure is 2 x 2 and
        // not zero.
        EXPECT_EQ(iWidth, 2);
        EXPECT_EQ(iHeight, 2);
    }
    NameTextCellPtr spEmpty = m_kAtlas.Acquire("", 0x0000FF);
    ASSERT_NE(spEmpty, nullptr);
    // A null text counts as the empty one, so it finds the same cell and the count stays at 1.
    EXPECT_EQ(m_kAtlas.Acquire(nullptr, 0x0000FF), spEmpty);
    EXPECT_EQ(m_kAtlas.GetInUseCount(), 1u);
    // Three by three texels are read so that the 2 x 2 cleared area shows up against the marker to
    // its right and below it.
    EXPECT_EQ(CellTexels(spEmpty, 3, 3), (std::vector<std::uint32_t>{0, 0, kMarker, 0, 0, kMarker,
                                                                     kMarker, kMarker, kMarker}));
}

TEST_F(NameTextAtlasTest, ATallFontStaysInsideItsCell) {
    // The 16-pixel box font in the 2D cells of 13 pixels (15 with the margin): 18 rows drawn
    // are cut to 15, so that the cell below keeps its texels.
    UseSlotFont(headuptest::SlotFont{0, kDefaultBoxFamily, kDefaultBoxPixelSize});
    ASSERT_TRUE(Setup2D());
    FillAtlas();
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    // The measure is cut just as the drawing is: 16 + 2 = 18 rows become 15, while the width stays
    // 8 + 2 = 10.
    m_kAtlas.MeasureText("A", iWidth, iHeight);
    EXPECT_EQ(iWidth, 10);
    EXPECT_EQ(iHeight, 15);
    NameTextCellPtr spCell = m_kAtlas.Acquire("A", 0xFFFFFF);
    ASSERT_NE(spCell, nullptr);
    // Eighteen rows are read from a cell of 15, so the last three belong to the cell below, whose
    // origin is at y = 15.
    const std::vector<std::uint32_t> kTexels = CellTexels(spCell, 10, 18);
    ASSERT_EQ(kTexels.size(), 180u);
    for (LONG y = 0; y < 18; y++) {
        for (LONG x = 0; x < 10; x++) {
            std::uint32_t uiWanted = kMarker;
            if (y < 15) {
                // The glyph would cover rows 7 to 16, but only rows 7 to 14 lie in the cell, so it
                // loses its two lowest rows and its bottom margin.
                uiWanted = x >= 1 && x < 7 && y >= 7 ? 0xFFFFFFFFu : 0u;
            }
            ASSERT_EQ(kTexels[static_cast<std::size_t>(y * 10 + x)], uiWanted)
                << "at " << x << ", " << y;
        }
    }
}

TEST_F(NameTextAtlasTest, CutsATextWiderThanTheCellAtTheLastWholeCharacter) {
    ASSERT_TRUE(Setup2D());
    FillAtlas();
    // The 2D cell is 510 wide: 85 letters of 6, or 42 syllables of 12 (43 are 516).
    struct Case {
        const char* Name;
        std::string Text;
        std::int32_t Width;     // the part that fits, plus the margin
        std::int32_t LastGlyph; // the left edge of the last glyph drawn
    };
    // The text has 510 texels and the margin 2. A letter and 42 syllables fill them exactly, 6 +
    // 504 = 510, and the 86th letter would reach 516 and is dropped. The lone lead byte adds the
    // width of one letter to the measure, 120 + 6 + 2 = 128, while the glyph looked at is still
    // the 20th "A", at 1 + 19 * 6 = 115.
    const Case kCases[] = {
        {"syllables only", Repeat(kHan, 50), 42 * 12 + 2, 1 + 41 * 12},
        {"a letter before the syllables", "A" + Repeat(kHan, 50), 6 + 42 * 12 + 2, 1 + 6 + 41 * 12},
        {"letters that just fit", Repeat("A", 85), 512, 1 + 84 * 6},
        {"one letter too many", Repeat("A", 86), 512, 1 + 84 * 6},
        // Long enough to live on the heap, so that a read past its end is caught.
        {"a lead byte at the end", Repeat("A", 20) + "\xC7", 20 * 6 + 6 + 2, 1 + 19 * 6},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.Name);
        std::int32_t iWidth = 0;
        std::int32_t iHeight = 0;
        m_kAtlas.MeasureText(kCase.Text.c_str(), iWidth, iHeight);
        EXPECT_EQ(iWidth, kCase.Width);
        EXPECT_EQ(iHeight, 14);
        NameTextCellPtr spCell = m_kAtlas.Acquire(kCase.Text.c_str(), 0xFFFFFF);
        ASSERT_NE(spCell, nullptr);
        // The cell keeps the whole text; the drawn row ends with the margin after the last
        // glyph that fits.
        EXPECT_EQ(spCell->m_kText, kCase.Text);
        const std::vector<std::uint32_t> kRow = CellTexels(spCell, 512, 14);
        ASSERT_EQ(kRow.size(), 512u * 14u);
        // Row 0 is margin and the 12-pixel font fills rows 1 to 12, so row 12 is the foot of the
        // glyphs and row 13 the lower margin.
        const std::size_t uiBaseRow = 12u * 512u; // the lowest covered row of every glyph
        EXPECT_EQ(kRow[uiBaseRow + static_cast<std::size_t>(kCase.LastGlyph)], 0xFFFFFFFFu);
        // The last drawn column is the right margin, cleared but not covered.
        EXPECT_EQ(kRow[uiBaseRow + static_cast<std::size_t>(kCase.Width - 1)], 0u);
        // A full cell has no column of its own past the margin: at width 512 the index would run
        // on into column 0 of row 13.
        if (kCase.Width < 512) {
            EXPECT_EQ(kRow[uiBaseRow + static_cast<std::size_t>(kCase.Width)], kMarker);
        }
    }
}

// Sharing and compaction

TEST_F(NameTextAtlasTest, EqualTextsInEqualColoursShareACellAndAreNeverRedrawn) {
    ASSERT_TRUE(Setup2D());
    NameTextCellPtr spFirst = m_kAtlas.Acquire("Name", 0x0000FF);
    ASSERT_NE(spFirst, nullptr);
    // Overwriting the texture after the first Acquire makes a second drawing visible, as it would
    // replace the marker.
    ASSERT_TRUE(FillTexels(spFirst->m_spTexture, kMarker));
    const std::string kSame = "Name"; // another buffer with the same bytes
    NameTextCellPtr spSecond = m_kAtlas.Acquire(kSame.c_str(), 0x0000FF);
    EXPECT_EQ(spSecond, spFirst);
    // The atlas, spFirst and spSecond hold it.
    EXPECT_EQ(spFirst->GetRefCount(), 3u);
    // The cell's corner is margin, which drawing sets to 0, so the marker there means that the
    // second Acquire drew nothing.
    EXPECT_EQ(CellTexels(spFirst, 1, 1), std::vector<std::uint32_t>{kMarker});

    // Another colour, a shorter or a longer text: cells of their own.
    const struct {
        const char* Text;
        COLORREF Colour;
    } kOthers[] = {{"Name", 0xFF0000}, {"Nam", 0x0000FF}, {"Names", 0x0000FF}};
    // The cells are kept alive here so that they can be compared with one another below, not just
    // with the first.
    std::vector<NameTextCellPtr> kHeld;
    for (const auto& kOther : kOthers) {
        kHeld.push_back(m_kAtlas.Acquire(kOther.Text, kOther.Colour));
        ASSERT_NE(kHeld.back(), nullptr) << kOther.Text;
        EXPECT_NE(kHeld.back(), spFirst) << kOther.Text;
    }
    EXPECT_EQ(m_kAtlas.GetInUseCount(), 4u);
    EXPECT_EQ(std::set<NameTextCellPtr>(kHeld.begin(), kHeld.end()).size(), 3u);
}

TEST_F(NameTextAtlasTest, ReleasedCellsWaitUntilTheAtlasIsFull) {
    ASSERT_TRUE(Setup2D());
    std::vector<NameTextCellPtr> kHeld;
    for (int i = 0; i < 3; i++) {
        kHeld.push_back(m_kAtlas.Acquire(("early " + std::to_string(i)).c_str(), 0xFFFFFF));
        ASSERT_EQ(kHeld.back(), m_kAtlas.GetCells()[static_cast<std::size_t>(i)]);
    }
    // This drops only the test's reference; the atlas keeps its own, and the cell remains in the
    // in-use part of the list.
    kHeld.front() = nullptr;
    // No search for gaps: the next text takes the next cell, the released one stays in use.
    EXPECT_TRUE(m_kAtlas.HasFreeCell());
    EXPECT_EQ(m_kAtlas.Acquire("later", 0xFFFFFF), m_kAtlas.GetCells()[3]);
    EXPECT_EQ(m_kAtlas.GetInUseCount(), 4u);
}

TEST_F(NameTextAtlasTest, AFullAtlasFindsACellOnlyAfterAHolderReleasesOne) {
    ASSERT_TRUE(Setup2D());
    std::vector<NameTextCellPtr> kHeld;
    // 272 is the full capacity of the 2D layout, two textures of 136, and each text differs, so
    // none shares a cell.
    for (int i = 0; i < 272; i++) {
        kHeld.push_back(m_kAtlas.Acquire(("name " + std::to_string(i)).c_str(), 0xFFFFFF));
        ASSERT_NE(kHeld.back(), nullptr) << i;
    }
    EXPECT_EQ(std::set<NameTextCellPtr>(kHeld.begin(), kHeld.end()).size(), 272u);
    EXPECT_EQ(m_kAtlas.GetInUseCount(), 272u);
    EXPECT_FALSE(m_kAtlas.HasFreeCell());
    // With every cell held the compaction finds nothing to free, so Acquire returns null and the
    // count does not move.
    EXPECT_EQ(m_kAtlas.Acquire("the 273rd", 0xFFFFFF), nullptr);
    EXPECT_EQ(m_kAtlas.GetInUseCount(), 272u);
    // A known text still shares its cell when the atlas is full.
    EXPECT_EQ(m_kAtlas.Acquire("name 5", 0xFFFFFF), kHeld[5]);

    // Two holders let go: the compaction moves their cells behind the ones in use.
    const NameTextCell* pkFreed = kHeld[100];
    const NameTextCell* pkAlsoFreed = kHeld[0];
    kHeld[100] = nullptr;
    kHeld[0] = nullptr;
    // This call comes before the count for a reason: on a full atlas it is what runs the
    // compaction. Releasing a cell alone leaves the count at 272.
    EXPECT_TRUE(m_kAtlas.HasFreeCell());
    EXPECT_EQ(m_kAtlas.GetInUseCount(), 270u);
    const std::set<const NameTextCell*> kFreed{pkFreed, pkAlsoFreed};
    for (std::uint32_t i = 0; i < 272; i++) {
        const NameTextCell* pkCell = m_kAtlas.GetCells()[i];
        // The list stays split in two, used cells in front and free ones from position 270 on.
        // Which of the two freed cells comes first is left open.
        EXPECT_EQ(kFreed.count(pkCell) == 1, i >= 270) << i;
    }
    NameTextCellPtr spNew = m_kAtlas.Acquire("the 273rd", 0xFFFFFF);
    ASSERT_NE(spNew, nullptr);
    EXPECT_EQ(kFreed.count(spNew), 1u);
    EXPECT_EQ(spNew->m_kText, "the 273rd");
    EXPECT_EQ(m_kAtlas.GetInUseCount(), 271u);
    // A cell may have changed its place in the list, but its text is still found and shared.
    EXPECT_EQ(m_kAtlas.Acquire("name 200", 0xFFFFFF), kHeld[200]);
}

TEST_F(NameTextAtlasTest, AScratchThatCannotOpenMeasuresNothingAndDrawsNoCell) {
    ASSERT_TRUE(Setup2D());
    // The surface comes with a reference that the test gives back with Release below.
    IDirect3DSurface9* pkScratch = GetHeadUpSurface(NameTextAtlas::GetScratchTexture());
    ASSERT_NE(pkScratch, nullptr);
    D3DLOCKED_RECT kLocked{};
    // As long as the test holds this lock the atlas cannot open the scratch, neither to measure
    // nor to draw.
    ASSERT_TRUE(SUCCEEDED(pkScratch->LockRect(&kLocked, nullptr, 0)));
    std::int32_t iWidth = -1;
    std::int32_t iHeight = -1;
    m_kAtlas.MeasureText("A", iWidth, iHeight);
    EXPECT_EQ(iWidth, 0);
    EXPECT_EQ(iHeight, 0);
    // The taken cell stays counted, though nobody holds it.
    EXPECT_EQ(m_kAtlas.Acquire("A", 0xFFFFFF), nullptr);
    EXPECT_EQ(m_kAtlas.GetInUseCount(), 1u);
    // The lock has to end before the next MeasureText, which needs the scratch again and then
    // gives 6 + 2 by 12 + 2.
    ASSERT_TRUE(SUCCEEDED(pkScratch->UnlockRect()));
    pkScratch->Release();

    m_kAtlas.MeasureText("A", iWidth, iHeight);
    EXPECT_EQ(iWidth, 8);
    EXPECT_EQ(iHeight, 14);
    NameTextCellPtr spCell = m_kAtlas.Acquire("B", 0xFFFFFF);
    // Cell 0 was used up by the failed Acquire, so this text gets cell 1.
    EXPECT_EQ(spCell, m_kAtlas.GetCells()[1]);
    // Filled up, the compaction frees the cell nobody took.
    const NameTextCell* pkUntaken = m_kAtlas.GetCells()[0];
    std::vector<NameTextCellPtr> kHeld;
    // The untaken cell, the one for "B" and these 270 make 272, which fills the atlas so that
    // HasFreeCell has to compact.
    for (int i = 0; i < 270; i++) {
        kHeld.push_back(m_kAtlas.Acquire(("name " + std::to_string(i)).c_str(), 0xFFFFFF));
        ASSERT_NE(kHeld.back(), nullptr) << i;
    }
    EXPECT_TRUE(m_kAtlas.HasFreeCell());
    EXPECT_EQ(m_kAtlas.GetInUseCount(), 271u);
    // Only the atlas held that cell, so it moves behind the 271 held ones and becomes the free one
    // at the end.
    EXPECT_EQ(m_kAtlas.GetCells()[271], pkUntaken);
}

// Text sprites

class TextSpriteTest : public NameTextAtlasTest {};

TEST_F(TextSpriteTest, TheQuadHangsAboveItsAnchorOverTheCellsTexels) {
    struct Case {
        // The quad's edges are in the units of the anchor, its texture edges in texels, so the
        // latter are compared after multiplying by the texture size of 1024.
        const char* Name;
        bool Is3D;
        TextSpriteDesc Desc;
        float Left, Top, Right, Bottom;     // the quad
        float ULeft, VTop, URight, VBottom; // its texels, times 1024
        NiTexturingProperty::FilterMode Filter;
    };
    // The sprite takes the atlas's second cell: (512, 0) in 2D, (0, 45) in 3D. "AB" measures
    // 14 x 14 with the small box font and 18 x 18 with the default one.
    const Case kCases[] = {
        {"2D, nearest", false, TextSpriteDesc{"AB", 0x0000FF, 100.0f, 50.0f}, 93.0f, 36.0f, 107.0f,
         50.0f, 512.0f, 0.0f, 526.0f, 14.0f, NiTexturingProperty::FILTER_NEAREST},
        {"3D, bilinear and inset a texel", true, TextSpriteDesc{"AB", 0x00FF00, -20.5f, 8.0f},
         -29.5f, -10.0f, -11.5f, 8.0f, 1.0f, 46.0f, 17.0f, 62.0f,
         NiTexturingProperty::FILTER_BILERP},
    };
    // The anchor is the middle of the bottom edge. In 2D, 14 x 14 at (100, 50) spans 93 to 107 and
    // 36 to 50, over texels 512 to 526. In 3D, 18 x 18 at (-20.5, 8) spans -29.5 to -11.5 and -10
    // to 8, but its texels run from 1 to 17 and 46 to 62, one in from each edge, which keeps the
    // bilinear filter from reaching into neighbouring cells.
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.Name);
        SetNamePanel3D(kCase.Is3D);
        ASSERT_TRUE(kCase.Is3D ? Setup3D() : Setup2D());
        // This text takes cell 0, so the sprite lands on a cell whose origin is not (0, 0) and a
        // missing origin would show.
        NameTextCellPtr spFirst = m_kAtlas.Acquire("first", 0xFFFFFF);
        ASSERT_NE(spFirst, nullptr);
        TextSpritePtr spSprite = new TextSprite(&m_kAtlas);
        EXPECT_EQ(spSprite->GetNode(), nullptr);
        spSprite->SetText(kCase.Desc);
        EXPECT_EQ(spSprite->GetDesc().m_kText, kCase.Desc.m_kText);
        EXPECT_EQ(spSprite->GetDesc().m_uiColour, kCase.Desc.m_uiColour);
        ASSERT_EQ(spSprite->GetCell(), m_kAtlas.GetCells()[1]);
        // The atlas and the sprite hold it; GetCell adds no lasting reference.
        EXPECT_EQ(spSprite->GetCell()->GetRefCount(), 2u);

        NiScreenElements* pkQuad = spSprite->GetNode();
        ASSERT_NE(pkQuad, nullptr);
        EXPECT_FALSE(pkQuad->GetAppCulled());
        NiScreenElementsData* pkData = pkQuad->GetScreenElementsData();
        ASSERT_NE(pkData, nullptr);
        ASSERT_EQ(pkData->GetNumPolygons(), 1u);
        const NiScreenElementsData::Polygon* pkPolygon = pkData->GetPolygon(0);
        ASSERT_NE(pkPolygon, nullptr);
        ASSERT_EQ(pkPolygon->m_usNumVertices, 4u);
        // The vertices go top left, bottom left, bottom right, top right, and the texture
        // coordinates below follow the same order.
        const float afX[4] = {kCase.Left, kCase.Left, kCase.Right, kCase.Right};
        const float afY[4] = {kCase.Top, kCase.Bottom, kCase.Bottom, kCase.Top};
        const float afU[4] = {kCase.ULeft, kCase.ULeft, kCase.URight, kCase.URight};
        const float afV[4] = {kCase.VTop, kCase.VBottom, kCase.VBottom, kCase.VTop};
        const NiPoint3* pkVertices = pkData->GetVertices(0);
        ASSERT_NE(pkVertices, nullptr);
        for (int i = 0; i < 4; i++) {
            EXPECT_FLOAT_EQ(pkVertices[i].x, afX[i]) << "vertex " << i;
            EXPECT_FLOAT_EQ(pkVertices[i].y, afY[i]) << "vertex " << i;
            NiPoint2 kUV;
            ASSERT_TRUE(pkData->GetTexture(0, i, 0, kUV));
            EXPECT_FLOAT_EQ(kUV.x * 1024.0f, afU[i]) << "vertex " << i;
            EXPECT_FLOAT_EQ(kUV.y * 1024.0f, afV[i]) << "vertex " << i;
        }

        auto* pkTexturing =
            NiDynamicCast<NiTexturingProperty>(pkQuad->GetProperty(NiProperty::TEXTURING));
        ASSERT_NE(pkTexturing, nullptr);
        EXPECT_EQ(pkTexturing->GetBaseTexture(), spSprite->GetCell()->m_spTexture);
        ASSERT_NE(pkTexturing->GetBaseMap(), nullptr);
        EXPECT_EQ(pkTexturing->GetBaseMap()->GetFilterMode(), kCase.Filter);
        EXPECT_EQ(pkTexturing->GetBaseMap()->GetClampMode(), NiTexturingProperty::CLAMP_S_CLAMP_T);
        EXPECT_EQ(pkTexturing->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
        auto* pkMaterial =
            NiDynamicCast<NiMaterialProperty>(pkQuad->GetProperty(NiProperty::MATERIAL));
        ASSERT_NE(pkMaterial, nullptr);
        // The texture is modulated, so the material has to be white for the cell's own colour to
        // come through unchanged.
        for (const NiColor& kColour : {pkMaterial->GetAmbientColor(), pkMaterial->GetDiffuseColor(),
                                       pkMaterial->GetEmittance()}) {
            EXPECT_EQ(kColour.r, 1.0f);
            EXPECT_EQ(kColour.g, 1.0f);
            EXPECT_EQ(kColour.b, 1.0f);
        }
        // Dropping the last reference destroys the sprite, which gives its cell back and leaves
        // only the atlas's reference.
        spSprite = nullptr;
        EXPECT_EQ(m_kAtlas.GetCells()[1]->GetRefCount(), 1u);
    }
}

TEST_F(TextSpriteTest, SetAlphaRaisesTheMaterialsRevision) {
    ASSERT_TRUE(Setup2D());
    TextSprite kNoText(&m_kAtlas);
    // Before SetText has made a quad there is no material to change, so the call has no effect and
    // makes no node.
    kNoText.SetAlpha(0.5f);
    EXPECT_EQ(kNoText.GetNode(), nullptr);

    TextSpritePtr spSprite = new TextSprite(&m_kAtlas);
    spSprite->SetText(TextSpriteDesc{"Name", 0xFFFFFF, 0.0f, 0.0f});
    ASSERT_NE(spSprite->GetNode(), nullptr);
    auto* pkMaterial =
        NiDynamicCast<NiMaterialProperty>(spSprite->GetNode()->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(pkMaterial, nullptr);
    // The repeated 0.25 shows that the revision goes up by one on each call, even if the alpha
    // stays the same.
    for (const float fAlpha : {0.25f, 0.25f, 1.0f}) {
        const std::uint32_t uiRevision = pkMaterial->GetRevisionID();
        spSprite->SetAlpha(fAlpha);
        EXPECT_EQ(pkMaterial->GetAlpha(), fAlpha);
        EXPECT_EQ(pkMaterial->GetRevisionID(), uiRevision + 1);
    }
}

TEST_F(TextSpriteTest, AZeroWidthMeasureLeavesTheSpriteWithoutAQuad) {
    struct Case {
        const char* Name;
        bool ShutDown; // else the scratch is locked
    };
    const Case kCases[] = {{"the atlas shut down", true}, {"the scratch locked", false}};
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.Name);
        // Setup runs anew in each round, as the first case leaves the atlas shut down and without
        // a scratch.
        ASSERT_TRUE(Setup2D());
        IDirect3DSurface9* pkScratch = nullptr;
        if (kCase.ShutDown) {
            m_kAtlas.Shutdown();
        } else {
            pkScratch = GetHeadUpSurface(NameTextAtlas::GetScratchTexture());
            ASSERT_NE(pkScratch, nullptr);
            D3DLOCKED_RECT kLocked{};
            ASSERT_TRUE(SUCCEEDED(pkScratch->LockRect(&kLocked, nullptr, 0)));
        }
        TextSprite kSprite(&m_kAtlas);
        kSprite.SetText(TextSpriteDesc{"Name", 0x0000FF, 4.0f, 4.0f});
        EXPECT_EQ(kSprite.GetNode(), nullptr);
        EXPECT_EQ(kSprite.GetCell(), nullptr);
        EXPECT_EQ(kSprite.GetDesc().m_kText, "Name");
        EXPECT_EQ(kSprite.GetDesc().m_uiColour, 0x0000FFu);
        // SetText stops at the zero width before it acquires a cell, so none is used up even with
        // the scratch locked, unlike a direct Acquire. The description is stored all the same.
        EXPECT_EQ(m_kAtlas.GetInUseCount(), 0u);
        if (pkScratch != nullptr) {
            pkScratch->UnlockRect();
            pkScratch->Release();
        }
    }
}

TEST_F(TextSpriteTest, SpritesShareCellsAndANewTextReleasesTheOldOne) {
    ASSERT_TRUE(Setup2D());
    TextSpritePtr spOne = new TextSprite(&m_kAtlas);
    TextSpritePtr spTwo = new TextSprite(&m_kAtlas);
    spOne->SetText(TextSpriteDesc{"Name", 0x0000FF, 0.0f, 0.0f});
    spTwo->SetText(TextSpriteDesc{"Name", 0x0000FF, 30.0f, 0.0f});
    NameTextCellPtr spShared = spOne->GetCell();
    ASSERT_NE(spShared, nullptr);
    EXPECT_EQ(spTwo->GetCell(), spShared);
    EXPECT_EQ(spShared->GetRefCount(), 4u); // the atlas, two sprites and the test
    EXPECT_NE(spOne->GetNode(), spTwo->GetNode());

    // Holding the old quad keeps its memory from being reused, so the comparison of the two
    // addresses below is meaningful.
    NiScreenElementsPtr spOldQuad = spTwo->GetNode();
    spTwo->SetText(TextSpriteDesc{"Name", 0xFF0000, 30.0f, 0.0f});
    EXPECT_NE(spTwo->GetCell(), spShared);
    EXPECT_NE(spTwo->GetNode(), spOldQuad);
    // The second sprite has let go; the atlas, the first sprite and the test remain.
    EXPECT_EQ(spShared->GetRefCount(), 3u);
    // The old colour's cell and the new one's are both counted.
    EXPECT_EQ(m_kAtlas.GetInUseCount(), 2u);
    spOne = nullptr;
    EXPECT_EQ(spShared->GetRefCount(), 2u);
}

TEST_F(TextSpriteTest, TheDrawnQuadShowsTheGlyphsInTheirColourOverTheScreen) {
    // A red "AB" of the small box font anchored at (32, 40) of the screen: its 14 x 14 quad
    // spans (25, 26) to (39, 40), the letters' 4 x 8 boxes one pixel in from its left and top
    // at the foot of a 12-pixel cell, blended over a blue screen; texel for pixel in 2D.
    SetNamePanel3D(false);
    ASSERT_TRUE(Setup2D());
    NiRefPtr<KtUiCamera> spCamera = new KtUiCamera;
    TextSpritePtr spSprite = new TextSprite(&m_kAtlas);
    spSprite->SetText(TextSpriteDesc{"AB", 0x0000FF, 32.0f, 40.0f});
    ASSERT_NE(spSprite->GetNode(), nullptr);
    NiNodePtr spLayer = new NiNode;
    NiRefPtr<NiAlphaProperty> spBlend = new NiAlphaProperty;
    spBlend->SetAlphaBlending(true);
    spBlend->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    spBlend->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    // The blending is set on the layer above the quad and reaches it through UpdateProperties, so
    // that call has to come after the nodes are attached and before Draw.
    spLayer->AttachPropertyRef(spBlend);
    spLayer->AttachChild(spSprite->GetNode());
    NiNode* pkRoot = spCamera->GetUiRoot();
    pkRoot->AttachChild(spLayer);
    pkRoot->Update(0.0f);
    pkRoot->UpdateProperties();
    pkRoot->UpdateEffects();

    m_spRenderer->SetBackgroundColor(NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    m_spRenderer->SetCameraData(spCamera);
    spSprite->GetNode()->Draw(m_spRenderer);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    // The screen is read after the drawing ends but before DisplayFrame, since the back buffer
    // need not keep its contents once it has been shown.
    const std::vector<std::uint32_t> kScreen = ReadScreen();
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    pkRoot->DetachChild(spLayer);

    ASSERT_EQ(kScreen.size(), 64u * 64u);
    for (std::uint32_t y = 0; y < 64; y++) {
        for (std::uint32_t x = 0; x < 64; x++) {
            // The quad's top is at 26; one row of margin and four empty rows of the 12-pixel cell
            // come before the 8 covered ones, so the letters take rows 31 to 38. "B" starts one
            // advance of 6 after "A", at 25 + 1 + 6.
            const bool bLetterRow = y >= 26 + 5 && y < 26 + 13;
            const bool bA = x >= 25 + 1 && x < 25 + 5;
            const bool bB = x >= 25 + 7 && x < 25 + 11;
            // Coverage is either full or none, so blending gives pure red or leaves pure blue, and
            // the colours can be compared exactly. The mask leaves the screen's alpha out.
            const std::uint32_t uiWanted = bLetterRow && (bA || bB) ? 0xFF0000u : 0x0000FFu;
            ASSERT_EQ(kScreen[y * 64 + x] & 0xFFFFFFu, uiWanted) << "at " << x << ", " << y;
        }
    }
}

} // namespace
