/*
 * Follows text from a string to page quads: a buffer stores it, a layer keeps font, colour and a
 * dirty flag, and a node measures it and lays it out. Setters mark the layer dirty when a value
 * changes, and Update then rebuilds the quads from the font's glyph atlas. Layers register with
 * their font, because a full atlas is reset and the registered ones must be laid out again. The
 * expected numbers rest on box glyphs 8 pixels wide and 16 high, with a space of 4. The tests that
 * fill an atlas make their own font with one 64-pixel page.
 */
#include "client/ui/KtTextLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/ui/KtTextNode.h"
#include "client/ui/tests/TextTestSupport.h"
#include "engine/core/object/NiRefObject.h"

namespace {

// A text node that counts its rebuilds.
class CountingTextNode : public KtTextNode {
public:
    explicit CountingTextNode(KtFont* pkFont) : KtTextNode(pkFont) {}
    void Rebuild() override {
        // Counted before the base call, so a rebuild whose layout fails is counted too, and a
        // rebuild that sets off another one adds up to two.
        m_iRebuilds++;
        KtTextNode::Rebuild();
    }
    int m_iRebuilds = 0;
};

using KtTextLayerTest = BoxFontTest;

// Child slots can be empty, so the child count alone does not tell how many quads hang under the
// layer. A page without glyphs keeps its quad detached.
std::size_t AttachedQuads(const KtTextLayer& kNode) {
    std::size_t uiCount = 0;
    for (std::uint32_t ui = 0; ui < kNode.GetChildCount(); ui++) {
        uiCount += kNode.GetAt(ui) != nullptr ? 1u : 0u;
    }
    return uiCount;
}

} // namespace

TEST(KtTextBufferTest, GrowsOnlyWhenNeededAndComparesNullApart) {
    // Before the first Assign there is no storage: Get returns null, and the buffer equals null
    // but not "". Unset text and empty text are therefore different values.
    KtTextBuffer kBuffer;
    EXPECT_EQ(kBuffer.Get(), nullptr);
    EXPECT_TRUE(kBuffer.Equals(nullptr));
    EXPECT_FALSE(kBuffer.Equals(""));
    ASSERT_TRUE(kBuffer.Assign("hello"));
    EXPECT_EQ(kBuffer.GetLength(), 5u);
    // The capacity includes the terminator: 5 + 1 for "hello", and later 11 + 1 for "longer text".
    EXPECT_EQ(kBuffer.GetCapacity(), 6u);
    EXPECT_TRUE(kBuffer.Equals("hello"));
    EXPECT_FALSE(kBuffer.Equals("hell"));
    EXPECT_FALSE(kBuffer.Equals(nullptr));
    const char* pcStorage = kBuffer.Get();
    // Shorter text must reuse the storage. The pointer saved above shows that nothing was
    // reallocated.
    ASSERT_TRUE(kBuffer.Assign("hi"));
    EXPECT_EQ(kBuffer.Get(), pcStorage); // kept
    EXPECT_EQ(kBuffer.GetCapacity(), 6u);
    ASSERT_TRUE(kBuffer.Assign("longer text"));
    EXPECT_EQ(kBuffer.GetCapacity(), 12u);
    // The source lies in the buffer's own storage: offset 7 skips "longer " and leaves "text".
    // Assign must not release or clear those bytes before it has copied them.
    ASSERT_TRUE(kBuffer.Assign(kBuffer.Get() + 7)); // its own tail
    EXPECT_STREQ(kBuffer.Get(), "text");
    // Null empties the text but keeps the 12 bytes, so Get now returns "" and not the null of a
    // fresh buffer.
    ASSERT_TRUE(kBuffer.Assign(nullptr));
    EXPECT_TRUE(kBuffer.IsEmpty());
    EXPECT_STREQ(kBuffer.Get(), "");
    EXPECT_EQ(kBuffer.GetCapacity(), 12u);
}

TEST_F(KtTextLayerTest, DefaultsFontRegistrationAndTheSameValueNotDirty) {
    // The fixture's font goes first, so the baseline holds no font. The count can return to it at
    // the end only if the new font, its pages and the layer are all gone.
    m_spFont = nullptr;
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    m_spFont = MakeBoxKtFont(m_kScope);
    ASSERT_NE(m_spFont, nullptr);
    {
        // A layer without a font already has its rectangle and format, but its alpha reads 0 until
        // SetFont, after which it reads 1.
        NiRefPtr<KtTextLayer> spLayer = new KtTextLayer("abc");
        EXPECT_TRUE(spLayer->IsDirty());
        EXPECT_EQ(spLayer->GetFormat(), 0x11u);
        EXPECT_EQ(spLayer->GetRect()[2], 1600);
        EXPECT_EQ(spLayer->GetRect()[3], 1200);
        EXPECT_EQ(spLayer->GetAlpha(), 0.0f);
        spLayer->SetFont(m_spFont);
        EXPECT_EQ(m_spFont->GetTextNodeCount(), 1u);
        // One quad slot for each atlas page, so valid indexes are 0 to 4. An index outside that
        // range gives null.
        EXPECT_EQ(spLayer->GetPageQuadCount(), 5);
        EXPECT_EQ(spLayer->GetPageQuad(5), nullptr);
        EXPECT_EQ(spLayer->GetPageQuad(-1), nullptr);
        float afColor[3];
        spLayer->GetColor(afColor[0], afColor[1], afColor[2]);
        EXPECT_EQ(afColor[0], 1.0f);
        EXPECT_EQ(spLayer->GetAlpha(), 1.0f);
        // The three glyphs fit on one page, so one of the five quads is attached. This Update also
        // leaves the layer clean, which the loop below needs for its first row.
        spLayer->Update(0.0f, false);
        EXPECT_FALSE(spLayer->IsDirty());
        EXPECT_EQ(AttachedQuads(*spLayer), 1u);

        struct Setter {
            const char* pcName;
            std::function<void(KtTextLayer&)> kSame;
            std::function<void(KtTextLayer&)> kOther;
        };
        // The rows run in order on one layer and build on each other: "rect" leaves (0, 0, 100,
        // 20), which is the unchanged value of "rect array". Moving or dropping a row can change
        // what a later row sees as the same value.
        const Setter akSetters[] = {
            {"colour", [](KtTextLayer& k) { k.SetColor(1, 1, 1); },
             [](KtTextLayer& k) { k.SetColor(1, 0, 1); }},
            {"alpha", [](KtTextLayer& k) { k.SetAlpha(1); },
             [](KtTextLayer& k) { k.SetAlpha(0.5f); }},
            {"rect", [](KtTextLayer& k) { k.SetRectValues(0, 0, 1600, 1200); },
             [](KtTextLayer& k) { k.SetRectValues(0, 0, 100, 20); }},
            {"rect array",
             [](KtTextLayer& k) {
                 const std::int32_t aiRect[4] = {0, 0, 100, 20};
                 k.SetRect(aiRect);
             },
             [](KtTextLayer& k) {
                 const std::int32_t aiRect[4] = {1, 0, 100, 20};
                 k.SetRect(aiRect);
             }},
            {"format", [](KtTextLayer& k) { k.SetFormat(0x11); },
             [](KtTextLayer& k) { k.SetFormat(0x22); }},
            {"text", [](KtTextLayer& k) { k.SetText("abc"); },
             [](KtTextLayer& k) { k.SetText("x"); }},
            {"wrap", [](KtTextLayer& k) { k.SetWrap(false); },
             [](KtTextLayer& k) { k.SetWrap(true); }},
        };
        for (const Setter& kSetter : akSetters) {
            kSetter.kSame(*spLayer);
            EXPECT_FALSE(spLayer->IsDirty()) << kSetter.pcName;
            kSetter.kOther(*spLayer);
            EXPECT_TRUE(spLayer->IsDirty()) << kSetter.pcName;
            // Clears the flag that kOther raised; otherwise the next row's kSame would be checked
            // on a layer that is already dirty.
            spLayer->Update(0.0f, false);
        }
        // Clip reaches the quads in use.
        spLayer->SetClip(true);
        // No Update runs between SetClip and this check, so the layer has to pass the flag to its
        // quads at once. Page 0 is in use because it holds the glyph of "x".
        ASSERT_TRUE(spLayer->GetPageQuad(0)->bUsed);
        EXPECT_TRUE(spLayer->GetPageQuad(0)->spQuad->GetClip());
        spLayer->SetFont(nullptr);
        EXPECT_EQ(m_spFont->GetTextNodeCount(), 0u);
        EXPECT_EQ(AttachedQuads(*spLayer), 0u);
        // Registered again so that the destructor has a registration to remove when the scope
        // ends.
        spLayer->SetFont(m_spFont);
        EXPECT_EQ(m_spFont->GetTextNodeCount(), 1u);
    }
    EXPECT_EQ(m_spFont->GetTextNodeCount(), 0u); // the destructor unregisters
    m_spFont = nullptr;
    // The font took its pages and the shared quad properties with it.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

TEST_F(KtTextLayerTest, AHiddenTextIsRebuiltOnlyOnceShownAndUpdated) {
    NiRefPtr<NiNode> spParent = new NiNode;
    NiRefPtr<CountingTextNode> spNode = new CountingTextNode(m_spFont);
    spParent->AttachChild(spNode);
    spParent->SetAppCulled(true);
    spNode->SetText("hidden");
    // Culling the parent, or further down the node itself, holds the rebuild back. The dirty flag
    // stays set meanwhile, so the change is not lost.
    spParent->Update(0.0f, false);
    EXPECT_EQ(spNode->m_iRebuilds, 0);
    EXPECT_TRUE(spNode->IsDirty());
    spParent->SetAppCulled(false);
    spNode->SetAppCulled(true);
    spParent->Update(0.0f, false);
    EXPECT_EQ(spNode->m_iRebuilds, 0);
    spNode->SetAppCulled(false);
    spParent->Update(0.0f, false);
    EXPECT_EQ(spNode->m_iRebuilds, 1);
    EXPECT_EQ(CollectNodeGlyphs(*spNode).size(), 6u);
}

TEST_F(KtTextLayerTest, TheOutlineCopyIsOffsetBlackAndNeverMarkupColoured) {
    NiRefPtr<KtTextNode> spNode = new KtTextNode(m_spFont);
    spNode->SetMarkup(true);
    spNode->SetText("{color,red,a}b");
    spNode->SetOutline(2);
    spNode->SetColor(0, 1, 0);
    spNode->SetAlpha(0.5f);
    spNode->Update(0.0f, false);
    const std::vector<PlacedGlyph> kGlyphs = CollectNodeGlyphs(*spNode);
    // The markup leaves two visible glyphs, a and b, and the outline doubles them: indexes 0 and 1
    // are the copy, 2 and 3 the text.
    ASSERT_EQ(kGlyphs.size(), 4u);
    // The black copy first, 2 pixels right and down, with the node's alpha.
    for (std::size_t i = 0; i < 2; i++) {
        // The copy keeps the 8-pixel advance, so its glyphs start at x = 2 and x = 10.
        EXPECT_EQ(kGlyphs[i].fX, 2.0f + 8.0f * static_cast<float>(i));
        EXPECT_EQ(kGlyphs[i].fY, 2.0f);
        EXPECT_EQ(kGlyphs[i].kColor.r, 0.0f);
        EXPECT_EQ(kGlyphs[i].kColor.g, 0.0f);
        EXPECT_EQ(kGlyphs[i].kColor.b, 0.0f);
        EXPECT_EQ(kGlyphs[i].kColor.a, 0.5f);
    }
    EXPECT_EQ(kGlyphs[2].fX, 0.0f);
    EXPECT_EQ(kGlyphs[2].kColor.r, 1.0f); // the span's red
    EXPECT_EQ(kGlyphs[2].kColor.g, 0.0f);
    EXPECT_EQ(kGlyphs[3].fX, 8.0f);
    EXPECT_EQ(kGlyphs[3].kColor.g, 1.0f); // the node's green
    EXPECT_EQ(kGlyphs[3].kColor.a, 0.5f);
}

TEST_F(KtTextLayerTest, TextNodeMeasuresItsTextAndRebuildsOncePerChange) {
    NiRefPtr<CountingTextNode> spNode = new CountingTextNode(m_spFont);
    EXPECT_EQ(spNode->GetFormat(), 0x11u);
    EXPECT_EQ(spNode->GetAlignFlags(), 64);
    EXPECT_EQ(spNode->GetNodeFont(), m_spFont);
    EXPECT_FALSE(spNode->GetFlag());
    spNode->SetText("ab c");
    // Three letters of 8 and a space of 4 give 28. SetText measures at once, so the size is known
    // before any Update.
    EXPECT_EQ(spNode->GetTextWidth(), 28);
    EXPECT_EQ(spNode->GetTextHeight(), 16);
    spNode->Update(0.0f, false);
    // Equal text leaves the node clean, so the next Update has nothing to rebuild and the count
    // stays at 1.
    spNode->SetText("ab c");
    spNode->Update(0.0f, false);
    EXPECT_EQ(spNode->m_iRebuilds, 1);
    // Emptying the text is still a change: it costs a second rebuild, which detaches the last
    // quad. The height becomes 0, not that of one blank line.
    spNode->SetText("");
    EXPECT_EQ(spNode->GetTextWidth(), 0);
    EXPECT_EQ(spNode->GetTextHeight(), 0);
    spNode->Update(0.0f, false);
    EXPECT_EQ(spNode->m_iRebuilds, 2);
    EXPECT_EQ(AttachedQuads(*spNode), 0u);
    spNode->SetLayoutOption(4);
    spNode->SetText("a\nb");
    // Two lines of 16 pixels make 32; with this layout option the height is 8 more.
    EXPECT_EQ(spNode->GetTextHeight(), 40);
    spNode->SetText(nullptr);
    EXPECT_EQ(spNode->GetTextWidth(), 0);
}

TEST_F(KtTextLayerTest, AFullAtlasFailsOneRequestResetsAndRebuildsEveryRegisteredNode) {
    // A 64-pixel page holds 21 cells of 8 x 16; one page only.
    NiRefPtr<KtFont> spFont = MakeBoxKtFont(m_kScope, 0, 64, 1);
    ASSERT_NE(spFont, nullptr);
    NiRefPtr<KtTextNode> spFirst = new KtTextNode(spFont);
    NiRefPtr<KtTextNode> spSecond = new KtTextNode(spFont);
    spFirst->SetText("abcde");
    spSecond->SetText("fghij");
    spFirst->Update(0.0f, false);
    spSecond->Update(0.0f, false);
    // Glyphs no node keeps fill the page up to 20 cells.
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    // Measuring puts glyphs into the atlas as well: 10 from the two nodes and 10 from here make
    // 20, which leaves one cell.
    ASSERT_TRUE(spFont->MeasureText("klmnopqrst", 10, iWidth, iHeight, 0, false, false, nullptr));
    EXPECT_EQ(spFont->GetAtlas().GetGlyphCount(), 20u);

    PageQuads kQuads(1);
    const std::int32_t aiRect[4] = {0, 0, 200, 100};
    // The u takes the 21st cell and the v finds none. The call gives up with LAYOUT_NO_GLYPH, and
    // the reset and the nodes' rebuilds have already happened when it returns.
    EXPECT_EQ(spFont->LayoutText(kQuads.Get(), 1, aiRect, "uvwxyz", 1, 1, 1, 1, false, false, 0, 0,
                                 0x11, 0),
              KtFont::LAYOUT_NO_GLYPH);
    EXPECT_EQ(spFont->GetResetCount(), 1u);
    EXPECT_FALSE(KtFont::GetFlushFlag());
    // Both nodes were rebuilt into the fresh atlas: 10 glyphs.
    EXPECT_EQ(spFont->GetAtlas().GetGlyphCount(), 10u);
    EXPECT_EQ(CollectNodeGlyphs(*spFirst).size(), 5u);
    EXPECT_EQ(CollectNodeGlyphs(*spSecond).size(), 5u);
    EXPECT_EQ(AttachedQuads(*spFirst), 1u);
    // The failed text shows at its next layout.
    PageQuads kAgain(1);
    // 10 glyphs of the nodes and 6 new ones need 16 of the 21 cells, so there is no second reset
    // and the page count stays at 1.
    EXPECT_EQ(spFont->LayoutText(kAgain.Get(), 1, aiRect, "uvwxyz", 1, 1, 1, 1, false, false, 0, 0,
                                 0x11, 0),
              KtFont::LAYOUT_DONE);
    EXPECT_EQ(kAgain.Glyphs().size(), 6u);
    EXPECT_EQ(spFont->GetPageCount(), 1);
}

TEST_F(KtTextLayerTest, ARebuildThatFailsDuringTheFlushGrowsThePageCount) {
    NiRefPtr<KtFont> spFont = MakeBoxKtFont(m_kScope, 0, 64, 1);
    ASSERT_NE(spFont, nullptr);
    // 22 different characters: one more than a page holds. Measuring it in SetText fails on
    // the 22nd, resets the atlas and rebuilds the node, whose layout fails during that flush:
    // one more page at the next reset.
    NiRefPtr<CountingTextNode> spNode = new CountingTextNode(spFont);
    spNode->SetText("abcdefghijklmnopqrstuv");
    // A failure during the flush does not start another reset, which would recurse without end. It
    // raises the page count instead, so the count of resets stays at 1.
    EXPECT_EQ(spFont->GetResetCount(), 1u);
    EXPECT_EQ(spFont->GetPageCount(), 2);
    EXPECT_EQ(spNode->m_iRebuilds, 1);
    EXPECT_EQ(AttachedQuads(*spNode), 0u);
    EXPECT_EQ(spNode->GetTextWidth(), 0); // not measured
    // Its own rebuild fails once more and resets the atlas with two pages; the rebuild of
    // that reset shows the text.
    spNode->Update(0.0f, false);
    EXPECT_EQ(spFont->GetResetCount(), 2u);
    // One rebuild from SetText's reset, one from this Update, and one run by the reset inside it.
    EXPECT_EQ(spNode->m_iRebuilds, 3);
    EXPECT_EQ(spNode->GetPageQuadCount(), 2);
    EXPECT_EQ(CollectNodeGlyphs(*spNode).size(), 22u);
    // The first page takes 21 glyphs and the 22nd goes to the second page, so both quads are
    // attached.
    EXPECT_EQ(AttachedQuads(*spNode), 2u);
    // The page count never passes 32.
    NiRefPtr<KtFont> spMost = MakeBoxKtFont(m_kScope, 0, 64, 40);
    // Asking for 40 pages still gives a font; the number is cut down when the font is made.
    ASSERT_NE(spMost, nullptr);
    EXPECT_EQ(spMost->GetPageCount(), KtFont::kMaxPageCount);
}
