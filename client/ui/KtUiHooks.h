#pragma once

// What the slot buttons, icon views and speech bubbles of the window library ask of the layers
// above it: the item and status windows (cooldown sweeps, the item tooltip, the item view
// rows), the skill windows (empowerment levels, the popup list), the in-game framework (the
// action and abnormal-state rows, system messages, the cancel request), the characters (the
// player's name-tag point) and the effects (the end-of-cooldown flash). Each layer installs
// its hooks at start-up; tests install their own. Until a hook is installed the default
// answers hold: nothing is found, nothing is made, nothing is sent.

#include <cstdint>
#include <memory>

#include "engine/core/math/NiPoint3.h"

class CountedItem;
class KtEventNode;
class KtWin;
class KtWinBut;
class KtFont;
class KtTextNode;
class NiNode;
class NiTexture;

// The longest icon atlas name a row gives, with its terminating zero.
inline constexpr std::uint32_t kKtIconNameSize = 64;

// The fields an "ItemViewInfo" row gives the item slots: the icon atlas and cell, the second
// and third overlay atlases and cells, and the border and fill colours (components 0-255).
struct KtItemViewInfo {
    char m_acIconName[kKtIconNameSize] = {};
    std::int32_t m_iIconIndex = -1;
    char m_acSecondName[kKtIconNameSize] = {};
    std::int32_t m_iSecondIndex = -1;
    char m_acThirdName[kKtIconNameSize] = {};
    std::int32_t m_iThirdIndex = -1;
    std::uint32_t m_auiBorder[3] = {};
    std::uint32_t m_auiFill[3] = {};
};

// The fields an "ItemShopView" entry gives: the icon, the two overlays and the border colour.
struct KtItemShopViewInfo {
    char m_acIconName[kKtIconNameSize] = {};
    std::int32_t m_iIconIndex = -1;
    char m_acSecondName[kKtIconNameSize] = {};
    std::int32_t m_iSecondIndex = -1;
    char m_acThirdName[kKtIconNameSize] = {};
    std::int32_t m_iThirdIndex = -1;
    std::uint32_t m_auiColor[3] = {};
};

// The fields an "ActionViewInfo" row gives: the icon atlas and its 16-bit cell.
struct KtActionViewInfo {
    char m_acIconName[kKtIconNameSize] = {};
    std::uint16_t m_usIconIndex = 0;
};

// The fields an "ActiveSkillView" row gives the skill slots: the icon atlas and cell and the
// background colour (components 0-255).
struct KtActiveSkillViewInfo {
    char m_acIconName[kKtIconNameSize] = {};
    std::int32_t m_iIconIndex = -1;
    std::uint32_t m_auiColor[3] = {};
};

// The fields an "AbStateView" row gives: the icon atlas ("-" at the start: none), its cell and
// the bar category.
struct KtAbStateViewInfo {
    char m_acIconName[kKtIconNameSize] = {};
    std::int32_t m_iIconIndex = -1;
    std::uint32_t m_uiCategory = 0;
};

// The field an "AbState" row gives: the state's 16-bit kind.
struct KtAbStateInfo {
    std::uint16_t m_usKind = 0;
};

// The cooldown sweep drawn over a slot (the item windows' CooldownOverlay): a window that darkens
// the part of the cell whose time has not passed and reports the end of a cooldown.
class KtCooldownSweep {
public:
    virtual ~KtCooldownSweep() = default;

    // GetWin
    //   The sweep's window (a registered window; the slot holds a reference to it).
    virtual KtWin* GetWin() = 0;

    // Start
    //   CooldownOverlay::Start: running, the duration stored, start time = now - elapsed.
    virtual void Start(float fNow, float fDuration, float fElapsed) = 0;

    // Stop
    //   CooldownOverlay::Stop: hides the sweep and clears its running flag.
    virtual void Stop() = 0;

    // ReduceDuration
    //   CooldownOverlay::ReduceDuration: records the cooldown id and shortens a duration that
    //   is not 0 by a second; the id's skill cooldown entry goes when the duration meets 0.
    virtual void ReduceDuration(std::uint16_t usId) = 0;

    // IsRunning
    //   The running flag: set by Start, cleared by Stop and when the duration has passed.
    virtual bool IsRunning() const = 0;

    // SetMayShow
    //   Whether the slot is shown, so that the sweep may show while it runs.
    virtual void SetMayShow(bool bMayShow) = 0;
};

// The popup (context) list of the skill windows: entries that report their command id to the
// listener (event 14) when chosen.
class KtPopupList {
public:
    virtual ~KtPopupList() = default;

    // GetWin
    //   The popup's window (registered; the owner holds a reference to it).
    virtual KtWin* GetWin() = 0;

    // SetListener
    //   The event interface that receives the chosen entry's command.
    virtual void SetListener(KtEventNode* pkListener) = 0;

    // ClearItems
    //   Removes every entry.
    virtual void ClearItems() = 0;

    // AddItem
    //   PopupListWin::AddItem: appends an entry window; false (nothing added) at 20 entries.
    virtual bool AddItem(KtWin* pkEntry) = 0;

    // LayoutItems
    //   Lays the entries out and sizes the popup to them.
    virtual void LayoutItems() = 0;
};

// The timed animation of an effect model (the effects' NodeAniTimer).
class KtNodeAniTimer {
public:
    virtual ~KtNodeAniTimer() = default;

    // Start
    //   NodeAniTimer::Start: attaches the node under pkParent and starts it at the game time.
    virtual void Start(NiNode* pkParent) = 0;

    // Update
    //   NodeAniTimer::Update: advances it to the time; at the end of the animation the node's
    //   end step runs once.
    virtual void Update(float fTime) = 0;
};

// What the item and status windows give the window library.
class KtItemWinHooks {
public:
    virtual ~KtItemWinHooks() = default;

    // CreateCooldownOverlay
    //   A new sweep at (x, y) under pkParent, registered and created; null here.
    virtual KtCooldownSweep* CreateCooldownOverlay(std::int32_t iX, std::int32_t iY,
                                                   KtWin* pkParent);

    // GetItemToolTipWin
    //   The shared item tooltip window (ItemToolTipWin); null here and before play starts.
    virtual KtWin* GetItemToolTipWin();

    // SetToolTipItem
    //   ItemToolTipWin::SetItem: refills the shared item tooltip from the item; null empties
    //   it. Nothing here.
    virtual void SetToolTipItem(CountedItem* pkItem);

    // GetItemViewInfo
    //   The fields of the item id's "ItemViewInfo" row; false (rkInfo untouched) without a
    //   row, and here.
    virtual bool GetItemViewInfo(std::uint16_t usItemId, KtItemViewInfo& rkInfo);

    // GetItemShopViewEntry
    //   The fields of the first "ItemShopView" entry whose id is iId; false without one, and
    //   here.
    virtual bool GetItemShopViewEntry(std::int32_t iId, KtItemShopViewInfo& rkInfo);
};

// What the skill windows give the window library.
class KtSkillWinHooks {
public:
    virtual ~KtSkillWinHooks() = default;

    // GetEmpowerLevels
    //   SkillList::GetEmpowerLevels: the four empowerment levels of the skill packed one byte
    //   each, bar 0 in the lowest byte; 0 for ids of 20000 and more, and here.
    virtual std::uint32_t GetEmpowerLevels(std::uint16_t usSkillId);

    // GetActiveSkillViewInfo
    //   The fields of the skill's "ActiveSkillView" row (valid id, not above the largest id,
    //   row present); false without one, and here.
    virtual bool GetActiveSkillViewInfo(std::uint16_t usSkillId, KtActiveSkillViewInfo& rkInfo);

    // CreatePopupListWin
    //   A new popup list skinned with pkSkin and the border sizes, under pkParent (may be
    //   null); null here.
    virtual KtPopupList* CreatePopupListWin(NiTexture* pkSkin, std::uint32_t uiBorderWidth,
                                            std::uint32_t uiBorderHeight, KtWin* pkParent);

    // CreateTextLabel
    //   A text label button sized to the text, whose command id the caller sets; null here.
    virtual KtWinBut* CreateTextLabel(const char* pcText);

    // FindActiveSkillByName / FindActiveSkillViewByName
    //   The "ActiveSkill.brn" row of the skill-name index, and the first "ActiveSkillView.brn"
    //   row, with that name; null here.
    virtual const std::uint8_t* FindActiveSkillByName(const char* pcName);
    virtual const std::uint8_t* FindActiveSkillViewByName(const char* pcName);

    // GetSkillCooldownRemaining
    //   The seconds left on the skill's running cooldown; 0 when none runs, and here.
    virtual float GetSkillCooldownRemaining(std::uint16_t usSkillId);

    // GetProductionCount / GetProductionEntry
    //   The player's production list: its number of entries, and entry uiIndex (produce id and
    //   points); 0 and false here.
    virtual std::uint32_t GetProductionCount();
    virtual bool GetProductionEntry(std::uint32_t uiIndex, std::uint16_t& rusProduceId,
                                    std::uint32_t& ruiPoints);

    // CreateInformText
    //   A new notice line (InformTextNode) drawn in pkFont: a text node that stays fully
    //   visible for its display time and then fades out by itself; null here.
    virtual KtTextNode* CreateInformText(KtFont* pkFont);

    // ShowInformText
    //   InformTextNode::Show on a notice line CreateInformText made: fSeconds fully visible
    //   (0 or below: the fade starts at once), alpha 1; nothing here and for another node.
    virtual void ShowInformText(KtTextNode* pkText, float fSeconds);

    // RemoveCooldown
    //   SkillList::RemoveCooldown: takes the id's entry out of the skill list's cooldowns when a
    //   cooldown sweep's count runs out; false when it has none, and here.
    virtual bool RemoveCooldown(std::uint32_t uiId);
};

// What the in-game framework gives the window library.
class KtGameHooks {
public:
    virtual ~KtGameHooks() = default;

    // GetActionViewInfo
    //   The fields of the action's "ActionViewInfo" row; false without one, and here.
    virtual bool GetActionViewInfo(std::uint32_t uiActionId, KtActionViewInfo& rkInfo);

    // GetAbStateViewInfo / GetAbStateInfo
    //   The fields of the state's "AbStateView" / "AbState" row; false without one, and here.
    virtual bool GetAbStateViewInfo(std::uint16_t usStateId, KtAbStateViewInfo& rkInfo);
    virtual bool GetAbStateInfo(std::uint16_t usStateId, KtAbStateInfo& rkInfo);

    // GetItemMaxStack
    //   The maximum stack of the item id's "ItemInfo" row (GetItemInfo); false without a row,
    //   and here.
    virtual bool GetItemMaxStack(std::uint16_t usItemId, std::uint32_t& ruiMaxStack);

    // AddSystemMessage
    //   GameFrameWork::AddSystemMessage on the registered game framework; nothing here.
    virtual void AddSystemMessage(const char* pcText);

    // RequestAbStateCancel
    //   GameFrameWork::SendBattleRequest84 (department 9, command 84, the kind) on the game
    //   framework found by its id; nothing here.
    virtual void RequestAbStateCancel(std::uint16_t usKind);

    // ShowHelpWin
    //   GameFrameWork::ShowHelpWin on the game framework found by its id (the windows' help
    //   buttons); nothing here.
    virtual void ShowHelpWin();
};

// What the characters give the window library.
class KtCharHooks {
public:
    virtual ~KtCharHooks() = default;

    // GetMainCharHandle
    //   The player's own character's handle; 65535 (none) here.
    virtual std::uint16_t GetMainCharHandle();

    // GetNameTagPosition
    //   CharManager::FindByHandle and Char::GetNameTagPosition: the world point of the named
    //   character's name line; false when no character has the handle, and here.
    virtual bool GetNameTagPosition(std::uint16_t usHandle, NiPoint3& rkPoint);
};

// What the effects give the window library.
class KtEffectHooks {
public:
    virtual ~KtEffectHooks() = default;

    // CreateEffectTimer
    //   EffectManager::LoadEffectModel held in a NodeAniTimer; null when the model does not
    //   load, and here.
    virtual std::unique_ptr<KtNodeAniTimer> CreateEffectTimer(const char* pcEffectName);
};

// SetItemWinHooks / SetSkillWinHooks / SetGameHooks / SetCharHooks / SetEffectHooks
//   Install the hooks (not owned; null goes back to the default answers) and return the ones
//   they replace.
KtItemWinHooks* SetItemWinHooks(KtItemWinHooks* pkHooks);
KtSkillWinHooks* SetSkillWinHooks(KtSkillWinHooks* pkHooks);
KtGameHooks* SetGameHooks(KtGameHooks* pkHooks);
KtCharHooks* SetCharHooks(KtCharHooks* pkHooks);
KtEffectHooks* SetEffectHooks(KtEffectHooks* pkHooks);

// GetItemWinHooks / GetSkillWinHooks / GetGameHooks / GetCharHooks / GetEffectHooks
//   The installed hooks, or the default ones; never null.
KtItemWinHooks& GetItemWinHooks();
KtSkillWinHooks& GetSkillWinHooks();
KtGameHooks& GetGameHooks();
KtCharHooks& GetCharHooks();
KtEffectHooks& GetEffectHooks();
