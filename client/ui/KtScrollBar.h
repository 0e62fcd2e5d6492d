#pragma once

// The scroll bar of lists and long windows: a track image, a thumb image and two step buttons
// cut from the owner's layout, with a position in 0 .. count - 1. Every change the player makes
// (a step button, holding the left button on the track) is reported to the parent window at
// once as command (command id, parameter), not queued. The owner sets the command id and the
// orientation right after creation.
//
//     KtScrollBar* pkBar = KtScrollBar::CreateScrollBar(spLayout, "ScrollBar", "BtnUp",
//                                                      "BtnDown", spThumbSet, 0, this);
//     pkBar->SetCommandId(4);
//     pkBar->SetOrientation(KtScrollBar::VERTICAL);

#include <cstdint>

#include "client/ui/KtWin.h"

class KtImageSet;
class KtWinBut;
class KtWinImage;
class NiNode;
class NiTexture;

class KtScrollBar : public KtWin {
    NiDeclareTypeRecord(KtScrollBar, KtWin);

public:
    using KtWin::Create;

    // Orientations.
    enum Orientation : std::int32_t {
        HORIZONTAL = 0,
        VERTICAL = 1,
    };

    // The command ids of the first (back) and second (forward) step buttons.
    static constexpr std::int32_t kStepBackCommand = 0;
    static constexpr std::int32_t kStepForwardCommand = 1;

    // KtScrollBar
    //   A window with no track or thumb, count 0, position 0, horizontal, parameter and
    //   command id -1.
    KtScrollBar();

    // CreateScrollBar
    //   The factory: a registered bar made by Create with these arguments; null when Create
    //   fails (nothing is left registered).
    static KtScrollBar* CreateScrollBar(NiNode* pkLayout, const char* pcTrackNode,
                                        const char* pcFirstBase, const char* pcSecondBase,
                                        KtImageSet* pkThumbSet, std::int32_t iParam,
                                        KtWin* pkParent);

    // Create
    //   Joins the parent as a 0 x 0 child window at (0, 0) named "", keeps the parameter and
    //   builds, with the base texture of the track node's texturing property: the track image
    //   at the track node, the step buttons from base + "Nor" (with base + "Click" and base +
    //   "Over" as further frames when present) posting commands 0 and 1, and the disabled
    //   thumb from the thumb set; then SetPos(0). False when the track node, a "Nor" node or
    //   the thumb set is missing (the children made so far are destroyed).
    bool Create(NiNode* pkLayout, const char* pcTrackNode, const char* pcFirstBase,
                const char* pcSecondBase, KtImageSet* pkThumbSet, std::int32_t iParam,
                KtWin* pkParent);

    // SetRange
    //   Stores the count, clamps the position into 0 .. count - 1 (0 for a count of 0 or
    //   less) and places the thumb.
    void SetRange(std::int32_t iCount);

    // SetPos
    //   A position of count or more becomes count - 1, then a negative one 0; stores it and
    //   places the thumb. Nothing is reported.
    void SetPos(std::int32_t iPosition);

    // StepBack / StepForward
    //   SetPos(position - 1) (+ 1), then the command to the parent window.
    void StepBack();
    void StepForward();

    // OnCommand
    //   Command 0: StepBack; command 1: StepForward; others nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // OnChildMouse
    //   The left button held over the track (action 0 from the track) while the bar is shown
    //   with its ancestors and enabled and the pointer lies inside the track: the position
    //   becomes truncate(ratio x count), ratio being the pointer's place along the track, then
    //   the command to the parent window. A track without width (height) keeps the position.
    void OnChildMouse(std::uint32_t uiAction, KtWin* pkChild) override;

    // SetCommandId / SetOrientation / SetParam
    //   What the command to the parent carries, and the axis the thumb moves along.
    void SetCommandId(std::int32_t iCommandId) { m_iCommandId = iCommandId; }
    void SetOrientation(std::int32_t iOrientation) { m_iOrientation = iOrientation; }
    void SetParam(std::int32_t iParam) { m_iParam = iParam; }

    std::int32_t GetCount() const { return m_iCount; }
    std::int32_t GetPos() const { return m_iPosition; }
    std::int32_t GetOrientation() const { return m_iOrientation; }
    std::int32_t GetParam() const { return m_iParam; }
    std::int32_t GetCommandId() const { return m_iCommandId; }
    KtWinImage* GetTrack() const { return m_pkTrack; }
    KtWinImage* GetThumb() const { return m_pkThumb; }

private:
    // CreateStepButton
    //   A step button from base + "Nor", "Click", "Over" posting the command; null when the
    //   "Nor" node is missing.
    KtWinBut* CreateStepButton(NiNode* pkLayout, const char* pcBase, NiTexture* pkTexture,
                               std::int32_t iCommandId);

    // PlaceThumb
    //   Moves the thumb along the track to the position.
    void PlaceThumb();

    // NotifyParent
    //   Delivers command (command id, parameter) to the parent window at once.
    void NotifyParent();

    KtWinImage* m_pkTrack;
    KtWinImage* m_pkThumb;
    std::int32_t m_iCount;
    std::int32_t m_iPosition;
    std::int32_t m_iOrientation;
    std::int32_t m_iParam;
    std::int32_t m_iCommandId;
};
