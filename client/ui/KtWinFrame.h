#pragma once

// The frame window: the base of the top-level dialogs and game windows. An image window that
// the left mouse button drags, that snaps to the screen edges while dragged (within 15 pixels;
// a snap lets go once the unsnapped position is 16 or more pixels away), that starts hidden,
// and that hands every event it notifies or bubbles up first to an optional event target
// (normally the framework or window that owns it).
//
// Positions are pixels relative to the parent window (screen positions for top-level frames).
// Snapping and the end of drags use the screen rectangle (0, 0, width - 1, height - 1) of
// KtGetScreenSize.

#include <cstdint>

#include "client/ui/KtEventNode.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtWinImage.h"

class NiTexture;

class KtWinFrame : public KtWinImage {
    NiDeclareTypeRecord(KtWinFrame, KtWinImage);

public:
    // The four screen edges, indexing the snap flags.
    enum Edge : std::uint32_t {
        EDGE_LEFT = 0,
        EDGE_TOP = 1,
        EDGE_RIGHT = 2,
        EDGE_BOTTOM = 3,
        EDGE_COUNT = 4
    };

    // A snap takes hold while the window's edge lies closer than this to the screen edge.
    static constexpr std::int32_t kSnapDistance = 16;

    // KtWinFrame
    //   An image window that is draggable and snaps to all four edges, with no event target,
    //   zero offsets, no drag, nothing snapped, and home = the current position.
    KtWinFrame();

    // ~KtWinFrame
    //   Nothing of its own (the event target is not owned; KtWin gives up the capture).
    ~KtWinFrame() override;

    // ---- KtWin overrides ----

    // KtWinImage's creations stay reachable; a frame is made through its own below.
    using KtWinImage::Create;
    using KtWinImage::CreateFromTexture;

    // ProcessMouse
    //   The dragging step of the frame: nothing (rbHit false) unless the window can take
    //   input. Runs the inherited handling with the left press and release kept for itself,
    //   uses up a left press over the window whether or not a drag starts, starts a drag on
    //   such a press when draggable and no window holds the capture (taking it), ends it on
    //   the release (giving the capture back and recording home; the window manager may have
    //   freed the capture already in that frame), when the pointer leaves the screen or on a
    //   press that cannot drag, and while dragging with the capture moves the window after
    //   the pointer with MoveSnapped. rbHit: whether the pointer is over it.
    void ProcessMouse(bool& rbHit) override;

    // ---- KtEventNode overrides ----

    // Notify
    //   The event target's Notify when there is a target, then the listener's OnEvent when
    //   there is a listener, then the frame's own OnEvent.
    void Notify(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    // BubbleUp
    //   The event target's Notify when there is a target, then KtWin's BubbleUp (the window
    //   ancestors).
    void BubbleUp(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    // ---- Virtual operations added here, in slot order ----

    // SetEventTarget
    //   The node that hears the frame's events before anyone else (not owned); null for none.
    virtual void SetEventTarget(KtEventNode* pkTarget);

    // SetDraggable / IsDraggable
    //   Whether the left button may drag the window.
    virtual void SetDraggable(bool bDraggable);
    virtual bool IsDraggable() const;

    // CreateEmpty
    //   KtWin's Create at (x, y) with size 1 x 1; releases any image-set instance (the frame
    //   shows no image of its own), then hides the window and sets the event target. False
    //   when KtWin's Create fails.
    virtual bool CreateEmpty(std::int32_t iX, std::int32_t iY, KtWin* pkParent,
                             KtEventNode* pkTarget, const char* pcName, std::int32_t iId);

    // CreateFromTexture
    //   Create with a one-frame set of the texture rectangle (KtImageSet::CreateFromTexture
    //   with the texture, mask flag and tx, ty, tw, th unchanged); the frame drops its own
    //   reference to the set either way. False when no set comes of the texture or Create
    //   fails.
    virtual bool CreateFromTexture(std::int32_t iX, std::int32_t iY, NiTexture* pkTexture,
                                   bool bAlphaMask, std::int32_t iTexX, std::int32_t iTexY,
                                   std::uint32_t uiTexWidth, std::uint32_t uiTexHeight,
                                   KtWin* pkParent, KtEventNode* pkTarget, const char* pcName,
                                   std::int32_t iId);

    // Create
    //   KtWinImage's Create from the image set (the window takes the size of frame 0); false
    //   when that fails. Then hides the window, records home and sets the event target; true.
    //   A frame is never visible right after creation: its owner shows it.
    virtual bool Create(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                        KtEventNode* pkTarget, const char* pcName, std::int32_t iId);

    // ---- Non-virtual operations ----

    // RecordHome
    //   Home = the current position.
    void RecordHome();

    // MoveSnapped
    //   Moves the window to (x, y) through SetPosition, snapping it to each screen edge whose
    //   snap flag is set (left, top, right, bottom in that order): an edge closer than 16
    //   pixels holds the window at the screen edge, home accumulating the position it would
    //   have without snapping, until that position is 16 or more pixels away; then the snap
    //   lets go and the drag offset returns to the one taken at the grab.
    void MoveSnapped(std::int32_t iX, std::int32_t iY);

    // GetEventTarget
    //   The event target, or null.
    KtEventNode* GetEventTarget() const { return m_pkEventTarget; }

    // IsDragging
    //   Whether a drag is under way.
    bool IsDragging() const { return m_bDragging != 0; }

    // GetHomeX / GetHomeY
    //   The resting position (during a snapped drag: the position the window would have
    //   without snapping).
    std::int32_t GetHomeX() const { return m_iHomeX; }
    std::int32_t GetHomeY() const { return m_iHomeY; }

    // IsSnapped
    //   Whether the window is held at the edge now; false for an index past the last edge.
    bool IsSnapped(Edge eEdge) const;

private:
    // SnapAxis
    //   One edge of MoveSnapped on one axis: riPos the requested position, iExtent the pixels
    //   from the window's position to its edge pixel on this side (0 for left and top, size - 1
    //   for right and bottom), iEdge the screen edge, iMouse the pointer on this axis.
    void SnapAxis(Edge eEdge, std::int32_t& riPos, std::int32_t iExtent, std::int32_t iEdge,
                  std::int32_t iMouse, std::int32_t& riHome, std::int32_t& riDragOffset,
                  std::int32_t iGrabOffset);

    KtEventNode* m_pkEventTarget;
    std::int32_t m_iDragOffsetX;
    std::int32_t m_iDragOffsetY;
    std::uint8_t m_bDraggable;
    std::uint8_t m_bDragging;
    std::int32_t m_iGrabOffsetX;
    std::int32_t m_iGrabOffsetY;
    std::int32_t m_iHomeX;
    std::int32_t m_iHomeY;
    std::uint8_t m_abSnapEdge[EDGE_COUNT];
    std::uint8_t m_abSnapped[EDGE_COUNT];
};

using KtWinFramePtr = NiRefPtr<KtWinFrame>;
