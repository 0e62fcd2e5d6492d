#pragma once

// The in-game framework's answers to what the player's own character asks of it
// (MainCharHooks): the mover flight's landing as the character's timed mode, the requests it
// sends, the quest guide's states, the player's death and the automatic route. Each answer
// needs the entered game framework (found by its type record); without it (character select,
// tests) the base class answers, as a client without a game running.
//
// The hooks not overridden keep the base class's answers:
//   ShowBeginnerTip / IsFirstTipPending: the beginner-tip window is not built yet.
//   IsSkillOnCooldown: the skills' cooldown groups come with the skill book.
//   GetWorldMapKind / GetFieldType: the current map's kind fields are not read yet.
//   HasGuildData, IsGuildEnemy, IsGuildSecondOpponent, IsGuildWarOpponent, GetOwningGuild,
//   ClearGuildRelations: the guild data and its relation map are the guild library's.
//   IsAcademyContestOn / IsAcademyOpponent: the academy's rules are the guild library's.
//   IsPartyMember: the party's member list is the social library's.
//   ClearFrameworkState / SetSecondObjectState / RemoveSharedEffects / SetZoneValues /
//   RunAbStateKind374: the framework keeps none of these states or steps yet.
//   ShowNotice: the centre notice window is not built yet.
//   LeaveMiniHouseSeat / IsMiniHouseMap / PlayMiniHouseEmotion: the MiniHouse seat and its
//   emotions are the player house's.

#include <cstdint>

#include "client/characters/MainCharHooks.h"

class Char;
class GameFrameWork;

class GameMainCharAnswers : public MainCharHooks {
public:
    // Instance
    //   The program's one GameMainCharAnswers, which the client's start-up wiring installs.
    static GameMainCharAnswers& Instance();

    // FindEnteredGameFrameWork
    //   The game framework registered with the framework manager while it is entered; null
    //   otherwise.
    static GameFrameWork* FindEnteredGameFrameWork();

    // GetTimedMode
    //   GameFrameWork::GetMoverStage: the player's running mover stage (2 and 4 are the
    //   landings the character watches); 0 without the entered framework.
    std::uint32_t GetTimedMode() override;

    // IsTimedModeOver
    //   GameFrameWork::IsMoverLandingOver for the character at fTime (the mode is the stage
    //   GetTimedMode gave); false without the entered framework.
    bool IsTimedModeOver(Char& kChar, std::uint32_t uiMode, float fTime) override;

    // EndTimedMode
    //   GameFrameWork::EndMoverEffect on the player's character with the running stage;
    //   nothing without the entered framework.
    void EndTimedMode() override;

    // SendRequest
    //   GameFrameWork::Send on the zone connection; nothing without the entered framework.
    void SendRequest(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                     const std::uint8_t* pucBody, std::uint32_t uiLength) override;

    // GetQuestGuideState
    //   QuestManager::GetQuestState of the quest, while the quest manager exists; 0 without it
    //   or without the entered framework.
    std::uint32_t GetQuestGuideState(std::uint32_t uiQuest) override;

    // OnMainCharDies
    //   The bag slots of the framework's inventory window (when made) are greyed and the
    //   automatic route stops. The private store, the pending question window and the centre
    //   notice come with their windows. Nothing without the entered framework.
    void OnMainCharDies() override;

    // TakeAutoMove
    //   The route graph's automatic route is stopped; true when it was running. False without
    //   the entered framework or the route graph.
    bool TakeAutoMove() override;
};
