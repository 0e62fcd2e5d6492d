#pragma once

// The right-click button: a push button that also answers the right mouse button with a second
// command, posted to the parent window as message 5 (right command id, right parameter). The
// right button follows the click mode of the left one: in mode 1 a right press captures the
// mouse and the right click fires at the release over the button (also when the press began
// elsewhere); in mode 0 it fires at the press. A left press or release still pending in the
// frame wins: the right events are then left for the windows behind. List rows and slot
// buttons derive from it.

#include <cstdint>

#include "client/ui/KtImageSet.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinBut.h"

class NiTexture;

class KtWinRClickBut : public KtWinBut {
public:
    // KtWinRClickBut
    //   KtWinBut's defaults, right command id 0, right parameter 0.
    KtWinRClickBut();

    // ---- KtWin overrides ----

    // ProcessMouse
    //   Nothing while the button cannot take input. Otherwise KtWinBut's step (the left
    //   button), then, unless a left press or release is pending in the frame, the right
    //   button: a right press over the button clicks at once (mode 0) or captures the mouse
    //   and holds it pressed (mode 1), state 1 while pressed, else 2; a right release gives
    //   the capture up and, over the button, clicks in mode 1 and shows state 2, elsewhere
    //   state 0; without a right event the state follows the mouse (over: 1 pressed, else 2;
    //   elsewhere: 2 pressed, else 0). Each right event the button handles is consumed once;
    //   the others are left for the windows behind.
    void ProcessMouse(bool& rbHit) override;

    // KtWinBut's creation operations stay reachable beside the ones below.
    using KtWinBut::Create;
    using KtWinBut::CreateFromTextureRects;

    // ---- Virtual operations added here, in slot order ----

    // SetRightCommand / SetRightParam
    //   The two values a right click posts to the parent.
    virtual void SetRightCommand(std::int32_t iCommandId);
    virtual void SetRightParam(std::int32_t iParam);

    // OnRightClick
    //   Posts message 5 (right command id, right parameter) to the parent window; nothing
    //   without one.
    virtual void OnRightClick();

    // CreateEmpty
    //   KtWinBut::CreateNoImage (x, y, w, h, parent, command id, no name, id 0), then the
    //   right command id; true.
    virtual bool CreateEmpty(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                             std::uint32_t uiHeight, KtWin* pkParent, std::uint32_t uiCommandId,
                             std::int32_t iRightCommandId);

    // CreateFromTextureRects
    //   Create (x, y, set, parent, command id, right command id) with the set of uiCount
    //   frames KtImageSet::CreateFromTextureRects cuts from the texture (each rectangle x,
    //   width, y, height); false when no set comes of it. The set lives on in the button only.
    virtual bool CreateFromTextureRects(std::int32_t iX, std::int32_t iY, NiTexture* pkTexture,
                                        bool bAlphaMask, const std::int32_t* piRects,
                                        std::uint32_t uiCount, KtWin* pkParent,
                                        std::uint32_t uiCommandId, std::int32_t iRightCommandId);

    // Create
    //   KtWinBut's Create (x, y, set, parent, command id, no name, id 0), then the right
    //   command id; false without a set.
    virtual bool Create(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                        std::uint32_t uiCommandId, std::int32_t iRightCommandId);

    // ---- Non-virtual operations ----

    // GetRightCommand / GetRightParam
    //   The right command id and parameter.
    std::int32_t GetRightCommand() const { return m_iRightCommandId; }
    std::int32_t GetRightParam() const { return m_iRightParam; }

    // ---- Factories (every one through KtCreateWin; null, nothing registered, on failure) --

    // Create
    //   A right-click button over a rectangle without images (CreateEmpty). The ids are plain
    //   integers, so that a call with literal ids is never taken for KtWin's Create (whose
    //   name argument a literal 0 would also fit); the command id is stored as its 32-bit word.
    static KtWinRClickBut* Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                  std::uint32_t uiHeight, KtWin* pkParent, std::int32_t iCommandId,
                                  std::int32_t iRightCommandId);

    // CreateFromImageSet
    //   A right-click button showing pkSet (Create); null without a set.
    static KtWinRClickBut* CreateFromImageSet(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                              KtWin* pkParent, std::uint32_t uiCommandId,
                                              std::int32_t iRightCommandId);

private:
    std::int32_t m_iRightCommandId;
    std::int32_t m_iRightParam;
};
