#pragma once

// The text-layer node: one text turned into quads through its font's glyph atlas, one
// KtUiQuad per atlas page the text uses (each glyph a 4-vertex polygon of it). The quads are
// rebuilt lazily by the downward update, once per change and only while the node is shown.
// The node registers with its font so that the font can rebuild it when its atlas is reset.

#include <cstdint>
#include <memory>

#include "client/ui/KtFont.h"
#include "client/ui/KtTextBuffer.h"
#include "client/ui/KtUiQuad.h"
#include "engine/core/scene/NiNode.h"

// One page slot of a text layer: the quad of that atlas page (made on first use) and whether
// the current layout uses it.
struct KtTextPageQuad {
    KtUiQuadPtr spQuad;
    bool bUsed = false;
};

class KtTextLayer : public NiNode {
    NiDeclareTypeRecord(KtTextLayer, NiNode);

public:
    // The default format word: left-aligned, top-aligned.
    static constexpr std::uint32_t kDefaultFormat = 0x11;

    // KtTextLayer
    //   No font, rectangle (0, 0, 1600, 1200), no page quads, outline 0, colour (0, 0, 0),
    //   alpha 0, format 0x11, no wrap, markup or clip, layout option 0; a non-null pcText is
    //   stored and marks the node dirty.
    explicit KtTextLayer(const char* pcText = nullptr);

    // ~KtTextLayer
    //   Unregisters from the font; frees the page quads, the text and the font reference.
    ~KtTextLayer() override;

    // SetFont
    //   Moves the node from the old font's text nodes to pkFont's (null: none), makes one
    //   empty page slot per page of pkFont's atlas page limit (the old slots are released and
    //   their quads detached), and resets colour to white, alpha to 1 and outline to 0. Marks
    //   the node dirty.
    void SetFont(KtFont* pkFont);
    KtFont* GetFont() const { return m_spFont; }

    // SetText
    //   Stores pcText (null empties it) and marks the node dirty, unless it equals the stored
    //   text.
    virtual void SetText(const char* pcText);

    // GetText
    //   The stored text (the one drawn); a node that draws a stand-in gives its own text.
    virtual const char* GetText() const { return m_kText.Get(); }
    const KtTextBuffer& GetTextBuffer() const { return m_kText; }

    // SetColor / SetAlpha / SetRect / SetRectValues / SetFormat / SetWrap / SetMarkup
    //   Store the value and mark the node dirty, only when the value changes. The rectangle is
    //   (left, top, right, bottom) in the node's pixels; SetRect ignores null.
    void SetColor(float fRed, float fGreen, float fBlue);
    void SetAlpha(float fAlpha);
    virtual void SetRect(const std::int32_t* piRect);
    void SetRectValues(std::int32_t iLeft, std::int32_t iTop, std::int32_t iRight,
                       std::int32_t iBottom);
    void SetFormat(std::uint32_t uiFormat);
    void SetWrap(bool bWrap);
    void SetMarkup(bool bMarkup);

    // GetColor
    //   The text colour's three components.
    void GetColor(float& fRed, float& fGreen, float& fBlue) const;
    float GetAlpha() const { return m_fAlpha; }
    const std::int32_t* GetRect() const { return m_aiRect; }
    std::uint32_t GetFormat() const { return m_uiFormat; }
    bool GetWrap() const { return m_bWrap; }
    bool GetMarkup() const { return m_bMarkup; }
    std::int32_t GetOutline() const { return m_iOutline; }
    std::int32_t GetLayoutOption() const { return m_iLayoutOption; }

    // SetClip
    //   Stores the clip flag and copies it into every page quad in use.
    void SetClip(bool bClip);
    bool GetClip() const { return m_bClip; }

    // IsDirty
    //   Whether the quads wait for a rebuild.
    bool IsDirty() const { return m_bDirty; }

    // ResizePageQuads
    //   Releases every page slot (detaching quads in use) and makes iCount empty ones (0 for
    //   a negative count). The font calls it before rebuilding its nodes.
    void ResizePageQuads(std::int32_t iCount);

    // GetPageQuadCount / GetPageQuad
    //   The page slots; GetPageQuad gives null for an index outside them.
    std::int32_t GetPageQuadCount() const { return m_iPageQuadCount; }
    const KtTextPageQuad* GetPageQuad(std::int32_t iPage) const;

    // Rebuild
    //   Empties and detaches the quads in use; for a non-empty text lays it out with the font
    //   (first a black copy offset by the outline when there is one) and attaches the quads
    //   the layout used. A failed layout leaves the text without quads until the next rebuild.
    virtual void Rebuild();

    // UpdateDownward
    //   Rebuilds first when dirty and not hidden (then clean), then the node's own downward
    //   update.
    void UpdateDownward(float fTime, bool bUpdateControllers) override;

protected:
    KtTextBuffer m_kText;
    std::int32_t m_iOutline;
    std::int32_t m_iLayoutOption;
    bool m_bDirty;

private:
    void ReleasePageQuads();

    KtFontPtr m_spFont;
    std::int32_t m_aiRect[4];
    std::unique_ptr<KtTextPageQuad[]> m_spPageQuads;
    std::int32_t m_iPageQuadCount;
    float m_afColor[3];
    float m_fAlpha;
    std::uint32_t m_uiFormat;
    bool m_bWrap;
    bool m_bMarkup;
    bool m_bClip;
};

using KtTextLayerPtr = NiRefPtr<KtTextLayer>;
