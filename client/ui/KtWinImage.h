#pragma once

// The image window: a window that shows one frame of an image set at a time through its own
// instance of the set. Only the selected frame's node hangs under the window. Its size follows
// the selected frame's drawn size; frames can be drawn narrower or lower (stretched) or cropped
// (cut), and a frame with a pixel mask is hit only over its opaque pixels. Buttons, frame
// windows, lists and most concrete windows derive from it.

#include <cstdint>

#include "client/ui/KtImageSet.h"
#include "client/ui/KtImageSetInst.h"
#include "client/ui/KtWin.h"

class NiTexture;

class KtWinImage : public KtWin {
    NiDeclareTypeRecord(KtWinImage, KtWin);

public:
    // KtWinImage
    //   A window with KtWin's defaults, no image instance and no frame selected (-1).
    KtWinImage();

    // ~KtWinImage
    //   Releases the instance with its frame nodes.
    ~KtWinImage() override;

    // ---- KtWin overrides ----

    // GetWidth / GetHeight
    //   The selected frame's drawn width (height), not scaled; KtWin's values while no frame
    //   is selected.
    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;

    // Create (x, y, w, h, parent, name, id) is KtWin's.
    using KtWin::Create;

    // HitTest
    //   Without an instance KtWin's rectangle test. Otherwise false for a scale of 0 or less
    //   and while no frame is selected; the screen point made local and divided by the scale
    //   (truncated) is mapped onto the frame's full picture (full / drawn size) and hits when
    //   it lies inside it and, for a frame with a mask, on an opaque pixel.
    bool HitTest(std::int32_t iX, std::int32_t iY) override;

    // HitTestLocal
    //   HitTest; on a hit writes the local point (before the division by the scale) plus the
    //   window's position. Without an instance KtWin's.
    bool HitTestLocal(std::int32_t iX, std::int32_t iY, std::int32_t& riLocalX,
                      std::int32_t& riLocalY) override;

    // ---- Virtual operations added here, in slot order ----

    // SetTexture
    //   The instance's SetTexture: every frame node shows pkTexture; the shared set keeps it
    //   when it is a NiSourceTexture, else none. Nothing without an instance.
    virtual void SetTexture(NiTexture* pkTexture);

    // GetTexture
    //   The set's texture; null without an instance.
    virtual NiTexture* GetTexture() const;

    // GetFrameWidth / GetFrameHeight
    //   The selected frame's drawn width (height), else GetWidth (GetHeight).
    virtual std::uint32_t GetFrameWidth() const;
    virtual std::uint32_t GetFrameHeight() const;

    // SetDrawWidth
    //   Draws the selected frame uiWidth pixels wide from its left edge, texture coordinates
    //   unchanged (stretched or squeezed); scene update. Nothing without a selected frame, for
    //   a frame without quad, vertices or info, and when the right edge is already uiWidth.
    virtual void SetDrawWidth(std::uint32_t uiWidth);

    // SetDrawHeight
    //   The same vertically, from the top edge.
    virtual void SetDrawHeight(std::uint32_t uiHeight);

    // ResetDrawWidth / ResetDrawHeight
    //   SetDrawWidth (SetDrawHeight) with the frame's full width (height).
    virtual void ResetDrawWidth();
    virtual void ResetDrawHeight();

    // CropWidth
    //   Cuts the selected frame to uiWidth pixels: the left part, or with bFromRight the right
    //   part (the left edge moves to right edge - uiWidth). The texture coordinate of the moved
    //   side becomes the other side's +/- max(uiWidth, 1) x (u1 - u0) / full width, so the
    //   picture is cut, not scaled. Scene update; nothing without a selected frame.
    virtual void CropWidth(std::uint32_t uiWidth, bool bFromRight);

    // CropHeight
    //   The same vertically: the top part, or with bFromBottom the bottom part.
    virtual void CropHeight(std::uint32_t uiHeight, bool bFromBottom);

    // SelectFrame
    //   Shows frame iIndex. An index below 0 is refused first, even without an instance or
    //   while no frame is selected: no frame selected (-1), false. Otherwise true, nothing
    //   changed, for the current frame or without an instance; else the current frame's node
    //   is detached; an index past the last frame (or without a node) leaves no frame selected
    //   (-1) and answers false; else the frame's node is attached, the window's transforms and
    //   properties are updated, the frame becomes current and the answer is true.
    virtual bool SelectFrame(std::int32_t iIndex);

    // GetFrameIndex
    //   The selected frame, -1 for none.
    virtual std::int32_t GetFrameIndex() const;

    // ClearFrame
    //   Detaches the selected frame's node, updates the scene; no frame selected (-1).
    virtual void ClearFrame();

    // CreateFromTextureRect
    //   Create (x, y, set) with KtImageSet::CreateFromTexture (texture, mask flag, tx, ty, tw,
    //   th); false when no set comes of it.
    virtual bool CreateFromTextureRect(std::int32_t iX, std::int32_t iY, NiTexture* pkTexture,
                                       bool bAlphaMask, std::int32_t iTexX, std::int32_t iTexY,
                                       std::uint32_t uiTexWidth, std::uint32_t uiTexHeight,
                                       KtWin* pkParent, const char* pcName, std::int32_t iId);

    // Create
    //   False without a set. Otherwise KtWin's Create with frame 0's full size (0 x 0 for a
    //   set without frames), a new instance of the set, and SelectFrame(0); true.
    virtual bool Create(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                        const char* pcName, std::int32_t iId);

    // CreateFromTexture
    //   Create at (x, y) with KtImageSet::CreateFromTexture (texture, no mask, x, y, w, h): the
    //   window shows the texture rectangle lying at its own position; false when no set comes
    //   of it.
    virtual bool CreateFromTexture(NiTexture* pkTexture, std::int32_t iX, std::int32_t iY,
                                   std::uint32_t uiWidth, std::uint32_t uiHeight, KtWin* pkParent,
                                   const char* pcName, std::int32_t iId);

    // ---- Non-virtual operations ----

    // GetImageInst / GetImageSet
    //   The window's instance and the set it shows; null before Create.
    KtImageSetInst* GetImageInst() const { return m_spImageInst; }
    KtImageSet* GetImageSet() const;

    // GetFrameInfo
    //   The selected frame's info; null while no frame is selected or without an instance.
    KtImageFrameInfo* GetFrameInfo() const;

    // ReleaseImageInst
    //   ClearFrame, then drops the instance with its nodes: the window shows no image set.
    void ReleaseImageInst();

    // ---- Factories (every one through KtCreateWin; null, nothing registered, on failure) --

    // CreateImageWin
    //   An image window showing pkSet (Create); null without a set.
    static KtWinImage* CreateImageWin(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                      KtWin* pkParent, const char* pcName, std::int32_t iId);

    // CreateImageFromTexture
    //   An image window showing the texture rectangle at its position (CreateFromTexture).
    static KtWinImage* CreateImageFromTexture(NiTexture* pkTexture, std::int32_t iX,
                                              std::int32_t iY, std::uint32_t uiWidth,
                                              std::uint32_t uiHeight, KtWin* pkParent,
                                              const char* pcName, std::int32_t iId);

    // CreateImageFromTextureRect
    //   An image window at (x, y) showing a texture rectangle (CreateFromTextureRect).
    static KtWinImage* CreateImageFromTextureRect(std::int32_t iX, std::int32_t iY,
                                                  NiTexture* pkTexture, bool bAlphaMask,
                                                  std::int32_t iTexX, std::int32_t iTexY,
                                                  std::uint32_t uiTexWidth,
                                                  std::uint32_t uiTexHeight, KtWin* pkParent,
                                                  const char* pcName, std::int32_t iId);

private:
    // SelectedQuad
    //   The selected frame's quad with its info, when the frame has a quad with four vertices
    //   and an info; false otherwise.
    bool SelectedQuad(NiScreenElements*& pkQuad, KtImageFrameInfo*& pkInfo) const;

    // TestPicture
    //   The hit test's steps up to the frame: false for a scale of 0 or less or no selected
    //   frame; else the local point (riLocalX, riLocalY, before the scale) and whether it lies
    //   on the frame's picture.
    bool TestPicture(std::int32_t iX, std::int32_t iY, std::int32_t& riLocalX,
                     std::int32_t& riLocalY) const;

    // UpdateFrameScene
    //   The transform update of the window's scene after a quad changed.
    void UpdateFrameScene();

    KtImageSetInstPtr m_spImageInst;
    std::int32_t m_iCurrentFrame;
};

using KtWinImagePtr = NiRefPtr<KtWinImage>;
