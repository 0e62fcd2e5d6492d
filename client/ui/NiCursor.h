#pragma once

// The mouse pointer the client draws itself: a textured quad in normalised screen units, drawn
// over everything else with the renderer's screen-space camera. The cursor keeps the renderer,
// its position, the hot spot of its image, a show counter (drawn while above 0) and the
// rectangle Move keeps the position in.

#include <cstdint>

#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiPtrArray.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"

class NiRenderer;

class NiCursor : public NiRefObject {
    NiDeclareRootTypeRecord(NiCursor);

public:
    // NiCursor
    //   A hidden cursor (show counter 0) at (0, 0) of pkRenderer, without image or quad; the
    //   rectangle is empty until the owner sets it.
    explicit NiCursor(NiRenderer* pkRenderer);

    // ~NiCursor
    //   Releases the renderer, the texture, the properties and the quad.
    ~NiCursor() override;

    NiCursor(const NiCursor&) = delete;
    NiCursor& operator=(const NiCursor&) = delete;

    // GetViewerStrings
    //   Adds the class name, the flags and the hot spot, then the lines of the texture and of
    //   the quad (those it has).
    virtual void GetViewerStrings(NiPtrArray<char*>& kStrings);

    // Show
    //   The show counter up by one for true, down by one for false.
    virtual void Show(bool bShow);

    // SetPosition
    //   Puts the cursor at (x, y) in pixels (fTime has no effect); when either changed, the quad
    //   follows (UpdateGeometry). Whether anything changed.
    virtual bool SetPosition(float fTime, std::int32_t iX, std::int32_t iY);

    // Move
    //   Moves by (dx, dy) (fTime has no effect): a negative step is taken when its end is at
    //   least the minimum, a positive one when its end is below the maximum, each axis on its
    //   own; a step that would leave the rectangle is refused whole. When something moved, the
    //   quad follows. Whether anything moved.
    virtual bool Move(float fTime, std::int32_t iDx, std::int32_t iDy);

    // Draw
    //   While the show counter is above 0: inside a frame with a render-target group in use the
    //   renderer takes its screen-space camera, then the quad is drawn at once. Nothing without
    //   a renderer or quad.
    virtual void Draw();

    // SetFlags
    //   Stores the flags.
    virtual void SetFlags(std::uint32_t uiFlags);

    // SetImageFile
    //   A source texture from the file becomes the cursor's image as SetImage does; false when
    //   no texture can be made from it or the image cannot be set.
    virtual bool SetImageFile(const char* pcFileName);

    // UpdateGeometry
    //   The quad's translation becomes the position over the default render target's size
    //   (depth 0.5), then the quad is updated; false without a quad or a target of size 0.
    virtual bool UpdateGeometry();

    // SetRect
    //   The rectangle Move keeps the position in: x from iXMin, below iXMax, likewise y.
    void SetRect(std::int32_t iXMin, std::int32_t iXMax, std::int32_t iYMin, std::int32_t iYMax);

    std::int32_t GetX() const { return m_iX; }
    std::int32_t GetY() const { return m_iY; }
    std::int32_t GetShowCount() const { return m_iShowCount; }
    std::uint32_t GetFlags() const { return m_uiFlags; }
    std::uint32_t GetHotSpotX() const { return m_uiHotSpotX; }
    std::uint32_t GetHotSpotY() const { return m_uiHotSpotY; }
    std::uint32_t GetImageWidth() const { return m_uiImageWidth; }
    std::uint32_t GetImageHeight() const { return m_uiImageHeight; }
    NiRenderer* GetRenderer() const { return m_spRenderer; }
    NiTexture* GetTexture() const { return m_spTexture; }
    NiScreenElements* GetQuad() const { return m_spQuad; }
    NiTexturingProperty* GetTexturing() const { return m_spTexturing; }
    NiAlphaProperty* GetAlpha() const { return m_spAlpha; }

    // GetTargetSize
    //   The width and height of the renderer's default render target; false (both 0) without
    //   a renderer, a target or a size.
    static bool GetTargetSize(const NiRenderer* pkRenderer, std::uint32_t& uiWidth,
                              std::uint32_t& uiHeight);

protected:
    // ApplyImage
    //   The texture becomes the image: it is the texturing property's base map (filter mode 0,
    //   replace), the quad and the blending alpha property are made on first use (one polygon
    //   of the image's size over the target's, showing the whole texture) and the quad is
    //   updated with its properties. False for a null texture, or when the quad cannot be made
    //   (no target size).
    bool ApplyImage(NiTexture* pkTexture);

    NiRefPtr<NiRenderer> m_spRenderer;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiHotSpotX = 0;
    std::uint32_t m_uiHotSpotY = 0;
    std::uint32_t m_uiImageWidth = 0;
    std::uint32_t m_uiImageHeight = 0;
    NiRefPtr<NiAlphaProperty> m_spAlpha;
    NiRefPtr<NiTexture> m_spTexture;
    NiRefPtr<NiTexturingProperty> m_spTexturing;
    NiRefPtr<NiScreenElements> m_spQuad;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
    std::int32_t m_iShowCount = 0;
    std::int32_t m_iXMin = 0;
    std::int32_t m_iXMax = 0;
    std::int32_t m_iYMin = 0;
    std::int32_t m_iYMax = 0;
};

using NiCursorPtr = NiRefPtr<NiCursor>;
