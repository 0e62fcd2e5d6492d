#pragma once

// The text node of a password box: it keeps the typed text as its own and draws a star for
// every byte of it (a double-byte character shows two stars). One mask buffer, made on first
// use and freed at program exit, serves every masked node.

#include "client/ui/KtFont.h"
#include "client/ui/KtTextBuffer.h"
#include "client/ui/KtTextNode.h"

class KtMaskedTextNode : public KtTextNode {
public:
    // KtMaskedTextNode
    //   KtTextNode's on pkFont (may be null); its own text empty.
    explicit KtMaskedTextNode(KtFont* pkFont);

    // ~KtMaskedTextNode
    //   KtTextNode's; the own text is freed.
    ~KtMaskedTextNode() override;

    // SetText
    //   Nothing when pcText equals the own text. Otherwise stores it as the own text, copies
    //   it into the shared mask buffer with every byte made "*" and hands the copy to
    //   KtTextNode::SetText (null gives an empty text). When memory for the copy cannot be
    //   had, the node shows no text rather than the real one.
    void SetText(const char* pcText) override;

    // GetText
    //   The own, unmasked text (null before a text was set).
    const char* GetText() const override;

private:
    KtTextBuffer m_kOwnText;
};

using KtMaskedTextNodePtr = NiRefPtr<KtMaskedTextNode>;
