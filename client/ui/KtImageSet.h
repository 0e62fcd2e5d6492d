#pragma once

// Image sets: the pictures windows and buttons show. A set is an ordered list of frames, each
// a textured screen quad (NiScreenElements, corners top-left, bottom-left, bottom-right,
// top-right, in window pixels from (0, 0)) with a frame info giving its size, its place in the
// texture, its texture coordinates and, for frames cut from pixel data with the mask flag, a
// mask of its opaque pixels. Every frame of a set shows the set's one texture. Sets are shared
// by reference count between all windows that show them; each window shows them through its
// own KtImageSetInst. Frame 0 gives a window its size.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiAlphaProperty.h"

// One frame's record: its rectangle in the texture, its full and drawn size, the texture
// coordinates of its four corners and an optional mask of its opaque pixels.
class KtImageFrameInfo : public NiRefObject {
public:
    // Corner order of the texture coordinates (and of the quad's vertices).
    enum Corner : std::uint32_t {
        CORNER_TOP_LEFT = 0,
        CORNER_BOTTOM_LEFT = 1,
        CORNER_BOTTOM_RIGHT = 2,
        CORNER_TOP_RIGHT = 3,
    };

    // KtImageFrameInfo
    //   A frame of 0 x 0 at (0, 0) without a mask, all texture coordinates 0.
    KtImageFrameInfo() = default;

    // SetAlphaMask
    //   Takes over a mask of full width x full height bytes (the size at this call, which the
    //   mask keeps), row by row (1 opaque, 0 clear); null removes the mask.
    void SetAlphaMask(std::unique_ptr<std::uint8_t[]> spMask);

    // HasAlphaMask
    //   Whether the frame carries a mask.
    bool HasAlphaMask() const { return m_spAlphaMask != nullptr; }

    // IsOpaqueAt
    //   Whether the picture pixel (x, y) is hit: false outside 0 <= x < full width and
    //   0 <= y < full height, true inside without a mask, else whether its mask byte is 1.
    bool IsOpaqueAt(std::int32_t iX, std::int32_t iY) const;

    // SetTextureCoordinate / GetU / GetV
    //   The (u, v) of each corner (Corner order).
    void SetTextureCoordinate(Corner eCorner, float fU, float fV);
    float GetU(Corner eCorner) const { return m_afTexCoords[2 * eCorner]; }
    float GetV(Corner eCorner) const { return m_afTexCoords[2 * eCorner + 1]; }

    std::int32_t m_iSourceX = 0;
    std::int32_t m_iSourceY = 0;
    std::uint32_t m_uiFullWidth = 0;
    std::uint32_t m_uiFullHeight = 0;
    std::uint32_t m_uiDrawnWidth = 0;
    std::uint32_t m_uiDrawnHeight = 0;

private:
    std::unique_ptr<std::uint8_t[]> m_spAlphaMask;
    std::uint32_t m_uiMaskWidth = 0;
    std::uint32_t m_uiMaskHeight = 0;
    float m_afTexCoords[8] = {};
};

using KtImageFrameInfoPtr = NiRefPtr<KtImageFrameInfo>;

// The shared, counted list of frames with their infos, alpha properties and one texture.
class KtImageSet : public NiRefObject {
public:
    // The flags of the alpha property made for a frame that brings none: the default flags
    // (236) with blending on.
    static constexpr std::uint16_t kBlendAlphaFlags = 237;

    // KtImageSet
    //   A set without frames and without a texture.
    KtImageSet();
    ~KtImageSet() override;

    KtImageSet(const KtImageSet&) = delete;
    KtImageSet& operator=(const KtImageSet&) = delete;

    // CreateFromLayout
    //   A one-frame set from the node named pcNode under pkRoot: the first geometry at or
    //   below the node, converted to one screen quad; iX, iY get the mesh's position and its
    //   size becomes the frame's. The frame keeps the mesh's texture coordinates; the texture
    //   is pkTexture or else the geometry's base texture (when a NiSourceTexture); the alpha
    //   property is the geometry's own or else a new one with flags 237. Null for a null root
    //   or name, a missing node, no geometry below it, or a mesh that gives no quad (iX, iY
    //   then unchanged).
    static NiRefPtr<KtImageSet> CreateFromLayout(NiNode* pkRoot, const char* pcNode,
                                                 std::int32_t& iX, std::int32_t& iY,
                                                 NiTexture* pkTexture);

    // AddFrameFromLayout
    //   Appends the geometry named pcNode under pkRoot as the next frame (its quad at the
    //   origin, its size and texture coordinates) with the node's alpha property or a new
    //   one with flags 237. False, the set unchanged, for a null root or name, a missing node,
    //   a node that is not geometry, or a mesh that gives no quad.
    bool AddFrameFromLayout(NiNode* pkRoot, const char* pcNode);

    // CreateFromTexture
    //   A one-frame set showing the texture rectangle (iX, iY, uiWidth, uiHeight): texture
    //   coordinates from the size of the texture's pixel data (u = x / pixel width,
    //   v = y / pixel height at the edges), with the alpha mask when bAlphaMask is set and the
    //   pixels are 32-bit RGBA (texels outside the pixel data count as clear). Null without a
    //   texture and for a texture that is not a NiSourceTexture or whose pixel data is not in
    //   memory.
    static NiRefPtr<KtImageSet> CreateFromTexture(NiTexture* pkTexture, bool bAlphaMask,
                                                  std::int32_t iX, std::int32_t iY,
                                                  std::uint32_t uiWidth, std::uint32_t uiHeight);

    // CreateFromTextureRects
    //   A set of uiCount frames as CreateFromTexture, one per rectangle of piRects, each four
    //   integers in the order x, width, y, height. Null for the textures CreateFromTexture
    //   refuses, a null array, a count of 0 and a negative width or height.
    static NiRefPtr<KtImageSet> CreateFromTextureRects(NiTexture* pkTexture, bool bAlphaMask,
                                                       const std::int32_t* piRects,
                                                       std::uint32_t uiCount);

    // AddFrame
    //   Appends a quad as the next frame, uiWidth x uiHeight, from (iX, iY) of the texture.
    //   With bAlphaMask set and a texture whose pixel data is 32-bit RGBA the frame info takes
    //   the rectangle's mask (texels outside the pixel data count as clear); the texture
    //   coordinates are always the quad's. The frame has no alpha property of its own (its
    //   windows make one). Nothing for a null quad.
    void AddFrame(NiScreenElements* pkQuad, std::uint32_t uiWidth, std::uint32_t uiHeight,
                  std::int32_t iX, std::int32_t iY, bool bAlphaMask);

    // GetFrameCount
    //   The number of frames.
    std::uint32_t GetFrameCount() const { return static_cast<std::uint32_t>(m_kFrames.size()); }

    // GetFrame / GetFrameInfo
    //   The quad (info) of frame uiIndex; null past the last frame.
    NiScreenElements* GetFrame(std::uint32_t uiIndex) const;
    KtImageFrameInfo* GetFrameInfo(std::uint32_t uiIndex) const;

    // GetAlphaProperty
    //   The alpha property of frame uiIndex; null when the set has none for it.
    NiAlphaProperty* GetAlphaProperty(std::uint32_t uiIndex) const;

    // DropAlphaProperty
    //   Frame uiIndex no longer has an alpha property of its own (its windows make one with
    //   flags 237); nothing past the last frame.
    void DropAlphaProperty(std::uint32_t uiIndex);

    // GetTexture
    //   The texture every frame shows, or null.
    NiSourceTexture* GetTexture() const { return m_spTexture; }

    // SetTexture
    //   Keeps pkTexture when it is a NiSourceTexture, else none.
    void SetTexture(NiTexture* pkTexture);

private:
    // AppendFrame
    //   Appends a frame with its info and alpha property (null: none).
    void AppendFrame(NiScreenElements* pkQuad, KtImageFrameInfo* pkInfo, NiAlphaProperty* pkAlpha);

    std::vector<NiRefPtr<NiScreenElements>> m_kFrames;
    std::vector<KtImageFrameInfoPtr> m_kFrameInfos;
    std::vector<NiRefPtr<NiAlphaProperty>> m_kAlphaProperties;
    NiSourceTexturePtr m_spTexture;
};

using KtImageSetPtr = NiRefPtr<KtImageSet>;
