#pragma once

// The skill slot: a 32 x 32 slot that shows a skill's icon on a coloured background square,
// a tint overlay in front of it and four short gauge bars along its edges that show the
// player's four empowerment levels of the skill. Every live skill slot is in one list, so
// that a change of empowerment refreshes them together (RefreshAll).

#include <cstdint>
#include <vector>

#include "client/ui/KtWinGauge.h"
#include "client/ui/KtWinSlotBut.h"
#include "engine/core/geometry/NiScreenElements.h"

class NiAVObject;

class KtWinIconQuad : public KtWinSlotBut {
public:
    // The skill id that stands for no skill.
    static constexpr std::uint16_t kNoSkillId = 0xFFFF;
    // Skills from this id on draw without background square, overlay and bars.
    static constexpr std::uint16_t kPlainSkillId = 20000;
    // The number of empowerment bars: 0 top, 1 right, 2 left, 3 bottom.
    static constexpr std::uint32_t kBarCount = 4;
    // The shared interface sheet the bars are cut from.
    static constexpr std::uint32_t kBarTextureSlot = 7;

    // KtWinIconQuad
    //   Skill 65535, levels 0: the background square, the icon quad with its highlights and
    //   the icon material, and the overlay quad when the material's layout loaded.
    KtWinIconQuad();

    // ~KtWinIconQuad
    //   Leaves the live list and releases both quads before the slot base.
    ~KtWinIconQuad() override;

    // ---- KtWin overrides ----

    // SetShow
    //   KtWinSlotBut::SetShow; the background and overlay quads and the four bars follow.
    void SetShow(bool bShow) override;

    // The button's creation operations stay reachable beside the one below.
    using KtWinSlotBut::Create;

    // ---- Virtual operation added, in slot order ----

    // Create
    //   A 32 x 32 right-click button at (x, y) under pkParent with the four bars cut from
    //   shared texture 7, empty; the slot joins the live list. False when the button cannot
    //   be made or texture 7 is missing.
    virtual bool Create(std::int32_t iX, std::int32_t iY, KtWin* pkParent);

    // ---- Operations ----

    // SetSkill
    //   Stores the id. 65535 empties the icon and hides and disables the slot. An id without
    //   an "ActiveSkillView" row changes nothing else. Otherwise the row's colour and icon
    //   show and the slot is enabled; ids from 20000 on then hide the square and overlay and
    //   take a plain blending alpha, lower ids take the icon material, show both quads and
    //   the skill's current empowerment levels.
    void SetSkill(std::uint16_t usId);

    // SetLevels
    //   Stores the four level bytes (bar 0 in the lowest) and fills each bar to level x 3 + 1
    //   sixteenths (0 for level 0; the byte read as signed); a bar whose value and maximum
    //   stay the same is not recomputed.
    void SetLevels(std::uint32_t uiLevels);

    // RefreshAll
    //   SetLevels with the current empowerment levels on every live skill slot.
    static void RefreshAll();

    // GetSkillId / GetLevels / GetCurrentLevels
    //   The skill shown (65535 none), the levels shown, and the levels the skill has now.
    std::uint16_t GetSkillId() const { return m_usSkillId; }
    std::uint32_t GetLevels() const { return m_uiLevels; }
    std::uint32_t GetCurrentLevels() const;

    // SetIconColor / SetOverlayColor
    //   Colour the background (overlay) quad with 0-255 components and update it and the
    //   slot; nothing when the quad does not exist.
    void SetIconColor(float fRed, float fGreen, float fBlue, float fAlpha);
    void SetOverlayColor(float fRed, float fGreen, float fBlue, float fAlpha);

    // ShowBars
    //   Shows or hides the four bars.
    void ShowBars(bool bShow);

    // GetBar / GetBackgroundQuad / GetOverlayQuad
    //   Bar uiBar (null past the last or before Create) and the two quads (the overlay is
    //   null when the icon material's layout did not load).
    KtWinGauge* GetBar(std::uint32_t uiBar) const;
    NiScreenElements* GetBackgroundQuad() const { return m_spBackgroundQuad; }
    NiScreenElements* GetOverlayQuad() const { return m_spOverlayQuad; }

    // SetDimmed
    //   Lights the node by emissive light only, ignoring vertex colours: 0.4 grey when bDim,
    //   else white. Nothing for null.
    static void SetDimmed(NiAVObject* pkNode, bool bDim);

    // SetTint
    //   The same with the emissive colour (r, g, b), components 0-1.
    static void SetTint(NiAVObject* pkNode, float fRed, float fGreen, float fBlue);

    // GetLiveList
    //   The skill slots made by Create and not yet destroyed, in the order they were made.
    static const std::vector<KtWinIconQuad*>& GetLiveList();

    // ---- Factory (through KtCreateWin; null, nothing registered, on failure) ----

    // CreateSkillSlot
    //   A registered skill slot at (x, y) under pkParent.
    static KtWinIconQuad* CreateSkillSlot(std::int32_t iX, std::int32_t iY, KtWin* pkParent);

private:
    std::uint32_t m_uiLevels;
    // Held, not only pointed to: the manager destroys the bars with the slot while the live
    // list and whoever holds the slot may still set them.
    NiRefPtr<KtWinGauge> m_aspBars[kBarCount];
    std::uint16_t m_usSkillId;
    NiRefPtr<NiScreenElements> m_spBackgroundQuad;
    NiRefPtr<NiScreenElements> m_spOverlayQuad;
};
