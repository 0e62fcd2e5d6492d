#pragma once

// Test support for texts: a box font (exact pixel metrics, testkit's BoxFontWriter) added for
// the test's life, a KtFont made on it, and the glyph polygons a layout left in page quads.
//
//   BoxFontScope kScope(DefaultBoxFont());          // "Zorvik Box", 16 pixels
//   NiRefPtr<KtFont> spFont = MakeBoxKtFont(kScope); // blank 4, ASCII 8 x 16, Hangul 16 x 16

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/KtFont.h"
#include "client/ui/KtTextLayer.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/math/NiColor.h"
#include "platform/gdi/WinGdi.h"
#include "testkit/BoxFontWriter.h"
#include "testkit/TempFolder.h"

// A box font file added as a font resource while the scope lives.
class BoxFontScope {
public:
    explicit BoxFontScope(const BoxFontDesc& kDesc) : m_kDesc(kDesc) {
        m_kPath = m_kFolder.PathOf("box.ttf");
        m_bAdded =
            WriteBoxFont(m_kFolder, "box.ttf", kDesc) && AddFontResourceA(m_kPath.c_str()) == 1;
    }
    ~BoxFontScope() {
        if (m_bAdded) {
            RemoveFontResourceA(m_kPath.c_str());
        }
    }
    BoxFontScope(const BoxFontScope&) = delete;
    BoxFontScope& operator=(const BoxFontScope&) = delete;

    bool IsAdded() const { return m_bAdded; }
    const BoxFontDesc& Desc() const { return m_kDesc; }

private:
    TempFolder m_kFolder;
    BoxFontDesc m_kDesc;
    std::string m_kPath;
    bool m_bAdded = false;
};

// MakeBoxKtFont
//   A KtFont on the scope's family at its pixel size (Hangul character set); null when Init
//   fails.
inline NiRefPtr<KtFont> MakeBoxKtFont(const BoxFontScope& kScope, std::uint32_t uiOutline = 0,
                                      std::uint32_t uiPageSize = 512,
                                      std::uint32_t uiPageCount = 5) {
    NiRefPtr<KtFont> spFont = new KtFont;
    if (!spFont->Init(kScope.Desc().Family.c_str(), -kScope.Desc().PixelSize, 0, FW_NORMAL, 0,
                      HANGUL_CHARSET, 0, 0, 0, uiOutline, uiPageSize, uiPageCount)) {
        return nullptr;
    }
    return spFont;
}

// A test with the default box font added and a KtFont on it (m_spFont).
class BoxFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kScope.IsAdded());
        m_spFont = MakeBoxKtFont(m_kScope);
        ASSERT_NE(m_spFont, nullptr);
    }

    BoxFontScope m_kScope{DefaultBoxFont()};
    NiRefPtr<KtFont> m_spFont;
};

// One glyph polygon of a layout.
struct PlacedGlyph {
    std::int32_t iPage;
    float fX, fY, fWidth, fHeight;
    NiColorRGBA kColor;
    float fLeftU, fTopV, fRightU, fBottomV;
};

// CollectGlyphs
//   The polygons of the used page quads, page by page in the order they were added.
inline std::vector<PlacedGlyph> CollectGlyphs(const KtTextPageQuad* pkQuads, std::int32_t iCount) {
    std::vector<PlacedGlyph> kGlyphs;
    for (std::int32_t i = 0; i < iCount; i++) {
        const KtTextPageQuad& kSlot = pkQuads[i];
        if (!kSlot.bUsed || kSlot.spQuad == nullptr) {
            continue;
        }
        const auto* pkData = static_cast<NiScreenElementsData*>(kSlot.spQuad->GetModelData());
        for (int iPolygon = 0; iPolygon < pkData->GetNumPolygons(); iPolygon++) {
            const NiPoint3* pkV = pkData->GetVertices(iPolygon);
            const NiPoint2* pkT = pkData->GetTextures(iPolygon, 0);
            const NiScreenElementsData::Polygon* pkP = pkData->GetPolygon(iPolygon);
            const NiColorRGBA kColor = pkData->GetColors()[pkP->m_usVOffset];
            kGlyphs.push_back({i, pkV[0].x, pkV[0].y, pkV[2].x - pkV[0].x, pkV[2].y - pkV[0].y,
                               kColor, pkT[0].x, pkT[0].y, pkT[2].x, pkT[2].y});
        }
    }
    return kGlyphs;
}

// CollectNodeGlyphs
//   The polygons of a text layer's page quads.
inline std::vector<PlacedGlyph> CollectNodeGlyphs(const KtTextLayer& kNode) {
    std::vector<PlacedGlyph> kGlyphs;
    for (std::int32_t i = 0; i < kNode.GetPageQuadCount(); i++) {
        const std::vector<PlacedGlyph> kPage = CollectGlyphs(kNode.GetPageQuad(i), 1);
        for (PlacedGlyph kGlyph : kPage) {
            kGlyph.iPage = i;
            kGlyphs.push_back(kGlyph);
        }
    }
    return kGlyphs;
}

// A layout target: page slots for a font's page limit.
struct PageQuads {
    explicit PageQuads(std::int32_t iSlots)
        : kSlots(static_cast<std::size_t>(iSlots)), iCount(iSlots) {}
    KtTextPageQuad* Get() { return kSlots.data(); }
    std::vector<PlacedGlyph> Glyphs() const { return CollectGlyphs(kSlots.data(), iCount); }
    std::vector<KtTextPageQuad> kSlots;
    std::int32_t iCount;
};
