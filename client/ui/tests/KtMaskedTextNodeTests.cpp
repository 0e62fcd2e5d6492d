// The masked text node: a star per byte is drawn (two for a double-byte character) while
// GetText gives the typed text, also through the text layer; equal texts change nothing,
// and two nodes sharing the mask buffer keep their own texts.

#include <gtest/gtest.h>

#include "client/ui/KtMaskedTextNode.h"
#include "client/ui/tests/TextTestSupport.h"

namespace {

using KtMaskedTextNodeTest = BoxFontTest;

// The text the node draws: the layer's stored text.
const char* Drawn(const KtMaskedTextNode& kNode) {
    return kNode.GetTextBuffer().Get();
}

TEST_F(KtMaskedTextNodeTest, ShowsStarsAndReturnsTheTypedText) {
    struct Case {
        const char* pcText;
        const char* pcDrawn;
    };
    const Case akCases[] = {
        {"abc", "***"},
        {"a\xB0\xA1", "***"},
        {"", ""},
        {"pass word", "*********"},
    };
    KtMaskedTextNodePtr spNode = new KtMaskedTextNode(m_spFont);
    EXPECT_EQ(spNode->GetText(), nullptr);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcText);
        spNode->SetText(kCase.pcText);
        EXPECT_STREQ(spNode->GetText(), kCase.pcText);
        const KtTextLayer& kLayer = *spNode;
        EXPECT_STREQ(kLayer.GetText(), kCase.pcText);
        EXPECT_STREQ(Drawn(*spNode), kCase.pcDrawn);
    }
    // Stars are measured, not the typed text: three 8-pixel stars.
    spNode->SetText("abc");
    EXPECT_EQ(spNode->GetTextWidth(), 24);
    // Null empties the text (the storage stays).
    spNode->SetText(nullptr);
    EXPECT_STREQ(spNode->GetText(), "");
    EXPECT_STREQ(Drawn(*spNode), "");
}

TEST_F(KtMaskedTextNodeTest, NodesSharingTheMaskKeepTheirOwnTexts) {
    KtMaskedTextNodePtr spFirst = new KtMaskedTextNode(m_spFont);
    KtMaskedTextNodePtr spSecond = new KtMaskedTextNode(nullptr);
    spFirst->SetText("abc");
    spSecond->SetText("xy");
    EXPECT_STREQ(spFirst->GetText(), "abc");
    EXPECT_STREQ(Drawn(*spFirst), "***");
    EXPECT_STREQ(spSecond->GetText(), "xy");
    EXPECT_STREQ(Drawn(*spSecond), "**");
    // The same text again leaves the node as it is.
    spFirst->Update(0.0f);
    EXPECT_FALSE(spFirst->IsDirty());
    spFirst->SetText("abc");
    EXPECT_FALSE(spFirst->IsDirty());
}

} // namespace
