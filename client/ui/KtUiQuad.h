#pragma once

// The screen-element object every window image and every text is drawn with. It can clip
// itself to a rectangle of its own pixels: while drawn clipped, the clip camera's frustum and
// viewport are narrowed to the rectangle for that one draw.

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiScreenElements.h"

class NiCamera;

class KtUiQuad : public NiScreenElements {
    NiDeclareTypeRecord(KtUiQuad, NiScreenElements);

public:
    // The far distance of the narrowed frustum.
    static constexpr float kClipFar = 1000.0f;

    // KtUiQuad
    //   A quad over pkData (may be null), with the clip rectangle (0, 0, 1024, 768) and clipping
    //   off.
    explicit KtUiQuad(NiScreenElementsData* pkData);
    ~KtUiQuad() override;

    // SetClipRect
    //   Copies the rectangle (left, top, right, bottom, in the quad's own pixels) into the
    //   quad's own; null drops the rectangle (the quad then never clips).
    void SetClipRect(const std::int32_t* piRect);

    // GetClipRect
    //   The four values (left, top, right, bottom), or null without a rectangle.
    const std::int32_t* GetClipRect() const { return m_spClipRect.get(); }

    // SetClip / GetClip
    //   Whether the quad clips to its rectangle when drawn.
    void SetClip(bool bClip) { m_bClip = bClip; }
    bool GetClip() const { return m_bClip; }

    // SetClipCamera / GetClipCamera
    //   The camera whose frustum and viewport clipped quads narrow (not owned; null: none).
    static void SetClipCamera(NiCamera* pkCamera);
    static NiCamera* GetClipCamera();

    // RenderImmediate
    //   Draws as a plain screen element when clipping is off, without a rectangle, a default
    //   render target of some size or a clip camera. Otherwise, while the renderer draws a
    //   frame into a render-target group: the camera data go to the device with the frustum
    //   and viewport narrowed to the rectangle moved by the quad's screen position (its world
    //   position seen from the clip camera, in whole pixels), the quad is drawn, and the clip
    //   camera's own data go back.
    void RenderImmediate(NiRenderer* pkRenderer) override;

private:
    std::unique_ptr<std::int32_t[]> m_spClipRect;
    bool m_bClip;
};

using KtUiQuadPtr = NiRefPtr<KtUiQuad>;
