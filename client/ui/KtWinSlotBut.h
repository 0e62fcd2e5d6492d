#pragma once

// The slot button: the base of every slot the player sees (inventory, equipment, shop and
// storage cells, quick-slot bars, skill lists, buff icons). A right-click button that draws one
// cell of an icon atlas on its own textured quad, lights up with a shared hover or press
// highlight, and shows a cooldown sweep with a short flash when the cooldown ends.
//
// The highlight pictures are the "ItemOver" and "ItemClick" nodes of "Game\ItemPick.nif",
// loaded by the first slot that needs them and shared; each slot shows its own clones. When the
// last slot holding them goes, the shared pair is dropped and the next slot loads the file
// again. Owners register the slots that show cooldowns in the cooldown list; a slot leaves the
// list when it is destroyed, so the list never holds a dead slot.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/ui/KtWin.h"
#include "client/ui/KtWinRClickBut.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/texture/NiTexturingProperty.h"

class KtCooldownSweep;
class KtNodeAniTimer;
class NiTexture;

class KtWinSlotBut : public KtWinRClickBut {
public:
    // The cooldown id of a slot that shows no cooldowns.
    static constexpr std::uint16_t kNoCooldownId = 0xFFFF;

    // KtWinSlotBut
    //   KtWinRClickBut's defaults, accepting drops, without click sound; no quad, icon index
    //   -1, no highlights (highlight off), no cooldown id, no sweep and no flash.
    KtWinSlotBut();

    // ~KtWinSlotBut
    //   Leaves the cooldown list, detaches and releases both highlight clones, releases the
    //   quad, the texturing, the shared highlight sources (dropping the shared pair when this
    //   was their last user), the flash and the sweep.
    ~KtWinSlotBut() override;

    // ---- KtWin overrides ----

    // SetShow
    //   Shows or hides the icon quad and tells the sweep whether it may show; the slot's own
    //   node visibility does not change.
    void SetShow(bool bShow) override;

    // IsShow
    //   True while the icon quad exists and is visible.
    bool IsShow() const override;

    // ProcessMouse
    //   Over the slot with highlight on: the press highlight while the left button is held,
    //   else the hover highlight (the other one hidden); elsewhere or with highlight off both
    //   hidden. Then KtWinRClickBut's step.
    void ProcessMouse(bool& rbHit) override;

    // Update
    //   When the sweep ran at the last update and has stopped since, starts the end flash on
    //   the slot (made from the "WeaponTitle" effect the first time; none when it does not
    //   load); notes whether the sweep runs; advances the flash by the frame time.
    void Update(float fTime) override;

    // KtWinRClickBut's creation operations stay reachable.
    using KtWinRClickBut::Create;

    // ---- Virtual operations added here, in slot order ----

    // SetIcon
    //   SetIconTexture (texture; none when the atlas is narrower or lower than the cell or
    //   the cell is bad, so that no icon shows); when iIndex differs from the icon index and is
    //   not -1, SetIconCell; the icon index becomes iIndex either way.
    virtual void SetIcon(NiTexture* pkTexture, std::int32_t iIndex, std::uint32_t uiCellWidth,
                         std::uint32_t uiCellHeight);

    // CreateIconQuad
    //   Nothing without a texture. Otherwise a new quad cut from the texture at the cell (an
    //   atlas narrower or lower than the cell gives none), with an empty modulating texturing
    //   and blending alpha, becomes the icon quad and a child of the slot.
    virtual void CreateIconQuad(NiTexture* pkTexture, std::int32_t iIndex,
                                std::uint32_t uiCellWidth, std::uint32_t uiCellHeight);

    // CreateSlotQuad
    //   The icon quad of uiWidth x uiHeight showing the whole texture, with an empty modulating
    //   texturing and blending alpha, attached to the slot; then the shared highlights (loaded
    //   from "Game\ItemPick.nif" when none exist; without the file the slot has none) and this
    //   slot's hidden clones of them.
    virtual void CreateSlotQuad(std::uint32_t uiWidth, std::uint32_t uiHeight);

    // SetIconTexture
    //   The icon texturing's base texture; null shows no texture. Nothing without a texturing.
    virtual void SetIconTexture(NiTexture* pkTexture);

    // SetIconCell
    //   The quad's texture rectangle for the atlas cell (cells numbered row by row from the top
    //   left). Nothing without a texture or a quad, or when the atlas is narrower or lower than
    //   the cell or a cell side is 0.
    virtual void SetIconCell(NiTexture* pkTexture, std::int32_t iIndex, std::uint32_t uiCellWidth,
                             std::uint32_t uiCellHeight);

    // ---- Non-virtual operations ----

    // SetOverlayVisible
    //   Highlight on or off; off hides both highlights at once.
    void SetOverlayVisible(bool bOn);

    // StartCooldown
    //   Makes the sweep at (0, 0) under the slot with input disabled when there is none, then
    //   starts it (start time now - elapsed, the duration). Nothing when no sweep can be made.
    void StartCooldown(float fNow, float fDuration, float fElapsed);

    // SetCooldownId / GetCooldownId
    //   Stops a running sweep (no flash follows), stores the id; an id below kNoCooldownId
    //   also marks the id assigned.
    void SetCooldownId(std::uint16_t usId);
    std::uint16_t GetCooldownId() const { return m_usCooldownId; }

    // IsCoolingDown
    //   The sweep's running flag; false without a sweep.
    bool IsCoolingDown() const;

    // TickCooldown
    //   Hands the id to the sweep's ReduceDuration; nothing without a sweep.
    void TickCooldown(std::uint16_t usId);

    // IsIdAssigned / ClearIdAssigned
    //   Whether a cooldown id was assigned since the skill-use code last cleared the mark.
    bool IsIdAssigned() const { return m_bIdAssigned; }
    void ClearIdAssigned() { m_bIdAssigned = false; }

    // StartCooldownFor
    //   StartCooldown on every slot of the cooldown list whose cooldown id is usId and that is
    //   shown (IsShow).
    static void StartCooldownFor(std::uint16_t usId, float fNow, float fDuration, float fElapsed);

    // GetCooldownList / ClearCooldownList
    //   The slots that show cooldowns, in registration order, and emptying it at the end of
    //   play.
    static std::vector<KtWinSlotBut*>& GetCooldownList();
    static void ClearCooldownList();

    // Accessors: the icon quad and its texturing, the cell shown (-1 none), this slot's
    // highlight clones (null without), and the sweep (null before the first cooldown).
    NiScreenElements* GetIconQuad() const { return m_spIconQuad; }
    NiTexturingProperty* GetIconTexturing() const { return m_spIconTexturing; }
    std::int32_t GetIconIndex() const { return m_iIconIndex; }
    NiAVObject* GetHoverHighlight() const { return m_spHoverHighlight; }
    NiAVObject* GetPressHighlight() const { return m_spPressHighlight; }
    KtCooldownSweep* GetCooldownSweep() const { return m_pkCooldownSweep; }

    // ---- Factories (every one through KtCreateWin; null, nothing registered, on failure) --

    // CreateSlotBut
    //   A right-click button of uiWidth x uiHeight without images, with its slot quad of the
    //   same size.
    static KtWinSlotBut* CreateSlotBut(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                       std::uint32_t uiHeight, KtWin* pkParent);

protected:
    // AttachIconQuad
    //   Gives pkQuad an empty modulating texturing and a blending alpha and makes it the icon
    //   quad, a child of the slot (replacing the one before).
    void AttachIconQuad(NiScreenElements* pkQuad);

    NiRefPtr<NiScreenElements> m_spIconQuad;
    NiRefPtr<NiTexturingProperty> m_spIconTexturing;
    std::int32_t m_iIconIndex;
    NiRefPtr<NiAVObject> m_spHoverSource;
    NiRefPtr<NiAVObject> m_spPressSource;
    NiRefPtr<NiAVObject> m_spHoverHighlight;
    NiRefPtr<NiAVObject> m_spPressHighlight;
    bool m_bHighlightOn;
    std::uint16_t m_usCooldownId;
    NiRefPtr<KtWin> m_spCooldownSweepWin;
    KtCooldownSweep* m_pkCooldownSweep;
    std::unique_ptr<KtNodeAniTimer> m_pkCooldownFlash;
    bool m_bSweepRunning;
    bool m_bIdAssigned;
};

using KtWinSlotButPtr = NiRefPtr<KtWinSlotBut>;
