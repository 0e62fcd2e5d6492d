#pragma once

#include <cstdint>

#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/object/NiObject.h"
#include "engine/core/object/NiSimpleArray.h"
#include "engine/core/texture/NiTexturingProperty.h"

class NiRenderer;
class NiRenderTargetGroup;
class NiTexture;

// Textured rectangles in screen space, drawn over the scene with one texturing property. Each
// rectangle names where it lies on the render target in pixels and which texel of the base
// texture lands on its top-left corner, so one texel covers one pixel. The renderer turns the
// rectangles into geometry of its own when they change (the change flags) and keeps it as the
// renderer data.
class NiScreenTexture : public NiObject {
    NiDeclareTypeRecord(NiScreenTexture, NiObject);

public:
    // One rectangle: its place on the target (a left or top outside the target wraps round),
    // its size, the texel at its top-left corner and the colour of its four corners.
    class ScreenRect {
    public:
        bool operator==(const ScreenRect& kOther) const = default;

        std::int16_t m_sPixTop = 0;
        std::int16_t m_sPixLeft = 0;
        std::uint16_t m_usPixWidth = 0;
        std::uint16_t m_usPixHeight = 0;
        std::uint16_t m_usTexTop = 0;
        std::uint16_t m_usTexLeft = 0;
        NiColorRGBA m_kColor;
    };

    // One corner of a placed rectangle: its position in target pixels, its texture coordinate
    // and its colour.
    class ScreenVertex {
    public:
        float m_fX = 0.0f;
        float m_fY = 0.0f;
        float m_fU = 0.0f;
        float m_fV = 0.0f;
        NiColorRGBA m_kColor;
    };

    // What has changed since the renderer last built its geometry.
    enum ChangeFlags : std::uint32_t {
        VERTEX_MASK = 0x1,
        COLOR_MASK = 0x2,
        TEXTURE_MASK = 0x4,
        EVERYTHING_MASK = 0x7
    };

    // The stream bytes of one rectangle: six 16-bit values and four floats.
    static constexpr std::uint32_t SCREEN_RECT_BYTES = 6 * 2 + 4 * 4;

    // NiScreenTexture
    //   No rectangles, no texturing property, change flags 0, no renderer data.
    NiScreenTexture();

    // ~NiScreenTexture
    //   Has the renderer drop its geometry for this screen texture.
    ~NiScreenTexture() override;

    // CreateObject
    //   A new empty NiScreenTexture for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h). MakeClone copies the rectangles, the texturing
    // property reference and the change flags (null when memory runs out); the debug strings
    // are NiObject's lines only.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;

    // Draw
    //   Has pkRenderer draw the rectangles when it is inside a frame (or an off-screen frame)
    //   with a render-target group in use; nothing otherwise.
    void Draw(NiRenderer* pkRenderer);

    // AddNewScreenRect
    //   Appends a rectangle and marks everything changed; returns its index.
    std::uint32_t AddNewScreenRect(std::int16_t sTop, std::int16_t sLeft, std::uint16_t usWidth,
                                   std::uint16_t usHeight, std::uint16_t usTexTop,
                                   std::uint16_t usTexLeft,
                                   const NiColorRGBA& kColor = NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));

    // GetNumScreenRects
    //   The number of rectangles.
    std::uint32_t GetNumScreenRects() const { return m_kScreenRects.GetSize(); }

    // GetScreenRect
    //   A copy of rectangle uiIndex; an all-zero rectangle past the count.
    ScreenRect GetScreenRect(std::uint32_t uiIndex) const { return m_kScreenRects.GetAt(uiIndex); }

    // SetScreenRect
    //   Replaces rectangle uiIndex and marks everything changed; false past the count.
    bool SetScreenRect(std::uint32_t uiIndex, const ScreenRect& kRect);

    // RemoveAllScreenRects
    //   Forgets every rectangle and marks everything changed.
    void RemoveAllScreenRects();

    // GetTexturingProperty / SetTexturingProperty
    //   The property the rectangles are drawn with (reference counted), or null; setting it
    //   marks the texture changed.
    NiTexturingProperty* GetTexturingProperty() const { return m_spTexProp; }
    void SetTexturingProperty(NiTexturingProperty* pkProperty);

    // GetTexture
    //   The texture of the property's base map, or null.
    NiTexture* GetTexture() const;

    // GetChangeFlags / MarkAsChanged / ClearChangeFlags
    //   The change flags; the renderer rebuilds its geometry while they are not 0 and clears
    //   them when it has.
    std::uint32_t GetChangeFlags() const { return m_uiChangeFlags; }
    void MarkAsChanged(std::uint32_t uiFlags) { m_uiChangeFlags |= uiFlags; }
    void ClearChangeFlags() { m_uiChangeFlags = 0; }

    // GetRendererData / SetRendererData
    //   The renderer's geometry for the rectangles, or null; the renderer makes and frees it.
    NiGeometryData::RendererData* GetRendererData() const { return m_pkRendererData; }
    void SetRendererData(NiGeometryData::RendererData* pkData) { m_pkRendererData = pkData; }

    // PlaceScreenRect
    //   The four corners of kRect on a target of uiTargetWidth x uiTargetHeight pixels with a
    //   texture of uiTexWidth x uiTexHeight texels, in the order top-left, bottom-left,
    //   top-right, bottom-right. The left and top wrap into the target; positions are moved by
    //   half a pixel so that texel centres meet pixel centres. False (nothing written) when the
    //   target or the texture has a side of 0, which leaves nothing to place the rectangle on.
    static bool PlaceScreenRect(const ScreenRect& kRect, std::uint32_t uiTargetWidth,
                                std::uint32_t uiTargetHeight, std::uint32_t uiTexWidth,
                                std::uint32_t uiTexHeight, ScreenVertex akVertices[4]);

    // GetScreenRectVertices
    //   PlaceScreenRect for rectangle uiIndex on buffer 0 of pkTarget with the base texture;
    //   false past the count, without a target or a texture, or when PlaceScreenRect refuses.
    bool GetScreenRectVertices(std::uint32_t uiIndex, const NiRenderTargetGroup* pkTarget,
                               ScreenVertex akVertices[4]) const;

protected:
    // CopyMembers
    //   NiObject's copy, then the rectangles, the property reference and the change flags.
    void CopyMembers(NiScreenTexture* pkClone, NiCloneContext& kCloning);

private:
    NiSimpleArray<ScreenRect> m_kScreenRects;
    NiTexturingPropertyPtr m_spTexProp;
    std::uint32_t m_uiChangeFlags;
    NiGeometryData::RendererData* m_pkRendererData;
};

using NiScreenTexturePtr = NiRefPtr<NiScreenTexture>;
