#pragma once

// What the player's own character asks of the libraries above the characters: the in-game
// framework's modes, requests, tips and notices, the quest guide, the skill cooldowns, the
// guild, academy and party data, the MiniHouse seat and emotions, and the map's rows. Each
// library installs its MainCharHooks at start-up; until then the defaults answer as a client
// without a game running: no timed mode, nothing sent, no guild, party or opponents, no
// MiniHouse, map kind and field type 0, no skill on cooldown, no automatic movement, no notice
// window and no framework step for abnormal states.

#include <cstdint>

class Char;

class MainCharHooks {
public:
    virtual ~MainCharHooks() = default;

    // GetTimedMode / IsTimedModeOver / EndTimedMode
    //   The in-game framework's timed mode (0 off; 2 and 4 are the timed ones); whether the
    //   character's timer controller of that mode has passed its start time plus duration;
    //   the framework ends the mode.
    virtual std::uint32_t GetTimedMode();
    virtual bool IsTimedModeOver(Char& kChar, std::uint32_t uiMode, float fTime);
    virtual void EndTimedMode();

    // SendRequest
    //   The in-game framework sends the request of a department and command with its body.
    virtual void SendRequest(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                             const std::uint8_t* pucBody, std::uint32_t uiLength);

    // ShowBeginnerTip / IsFirstTipPending / GetQuestGuideState
    //   The quest guide's beginner tips: one shown by page; whether the first tip is still
    //   pending; the guide's state of a quest.
    virtual void ShowBeginnerTip(std::uint32_t uiPage);
    virtual bool IsFirstTipPending();
    virtual std::uint32_t GetQuestGuideState(std::uint32_t uiQuest);

    // IsSkillOnCooldown
    //   Whether the player's skill is still cooling down.
    virtual bool IsSkillOnCooldown(std::uint16_t usSkillId);

    // GetWorldMapKind / GetFieldType
    //   The current map's world-map kind and field type.
    virtual std::uint32_t GetWorldMapKind();
    virtual std::uint32_t GetFieldType();

    // Guild, academy and party data ----------------------------------------------------------

    // HasGuildData / IsGuildEnemy / IsGuildSecondOpponent / IsGuildWarOpponent
    //   Whether guild data exists; whether it names the guild an enemy, an opponent of the
    //   second kind, or a war opponent.
    virtual bool HasGuildData();
    virtual bool IsGuildEnemy(std::uint32_t uiGuildId);
    virtual bool IsGuildSecondOpponent(std::uint32_t uiGuildId);
    virtual bool IsGuildWarOpponent(std::uint32_t uiGuildId);

    // IsAcademyContestOn / IsAcademyOpponent
    //   Whether the academy contest runs; whether its rules name the guild (with the member's
    //   academy byte) an opponent.
    virtual bool IsAcademyContestOn();
    virtual bool IsAcademyOpponent(std::uint32_t uiGuildId, std::uint8_t ucAcademy);

    // IsPartyMember
    //   Whether the character of the handle is in the player's party.
    virtual bool IsPartyMember(std::uint16_t usHandle);

    // GetOwningGuild / ClearGuildRelations
    //   The guild relation map: the guild that owns the monster of a handle (false: none);
    //   the map emptied.
    virtual bool GetOwningGuild(std::uint16_t usHandle, std::uint32_t& ruiGuildId);
    virtual void ClearGuildRelations();

    // The in-game framework's state ----------------------------------------------------------

    // OnMainCharDies
    //   Before the player's character dies, while the game framework exists: the private
    //   store closes, the bag slots are greyed, a pending question window answers with its
    //   default, the route guidance stops with a centre notice.
    virtual void OnMainCharDies();

    // ClearFrameworkState / SetSecondObjectState
    //   The map change's clearing of the framework object's state word, and the second
    //   framework object's state (when it is present).
    virtual void ClearFrameworkState();
    virtual void SetSecondObjectState(std::uint32_t uiState);

    // RemoveSharedEffects
    //   Every effect of the shared effect-handle list removed from the effect manager, the
    //   list emptied.
    virtual void RemoveSharedEffects();

    // SetZoneValues
    //   The zone login's three zone values into the world's globals.
    virtual void SetZoneValues(std::uint32_t uiFirst, std::uint32_t uiSecond,
                               std::uint32_t uiThird);

    // Abnormal states ------------------------------------------------------------------------

    // TakeAutoMove
    //   While the game framework is registered: its automatic-movement flag is cleared; true
    //   when it was set. False without the framework.
    virtual bool TakeAutoMove();

    // ShowNotice
    //   The framework's notice window, when it has one, shows the display text in the colour
    //   (red, green, blue, alpha) for the seconds.
    virtual void ShowNotice(std::uint32_t uiTextId, std::uint8_t ucRed, std::uint8_t ucGreen,
                            std::uint8_t ucBlue, std::uint8_t ucAlpha, float fSeconds);

    // RunAbStateKind374
    //   While the game framework is registered: its own step for an abnormal state of kind 374
    //   that the player's character takes on.
    virtual void RunAbStateKind374();

    // MiniHouse ------------------------------------------------------------------------------

    // LeaveMiniHouseSeat
    //   MiniHouseSeat::SetTarget (65535, 255, 0); true when it was sent.
    virtual bool LeaveMiniHouseSeat();

    // IsMiniHouseMap / PlayMiniHouseEmotion
    //   Whether the current map is a MiniHouse; the seat's emotion row decides an action
    //   (true when it played).
    virtual bool IsMiniHouseMap();
    virtual bool PlayMiniHouseEmotion(Char& kChar, std::uint16_t usActionId);
};

// SetMainCharHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
MainCharHooks* SetMainCharHooks(MainCharHooks* pkHooks);

// GetMainCharHooks
//   The installed hooks, or the defaults.
MainCharHooks& GetMainCharHooks();
