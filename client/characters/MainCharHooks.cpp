/*
 * Gives neutral answers to what the player's character asks, and keeps one process-wide pointer to
 * the object that answers. A derived class overrides the methods it can serve, and the rest keep
 * the empty or zero results below. Callers go through GetMainCharHooks, which picks the installed
 * object or the shared default one, so they need no null test of their own.
 */
#include "client/characters/MainCharHooks.h"

namespace {

// Not owned here: nothing in this file deletes the object, and null selects the defaults.
MainCharHooks* g_pkHooks = nullptr;

// Built on the first call, so it can be used even while other files' statics are still being
// constructed.
MainCharHooks& Defaults() {
    static MainCharHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

std::uint32_t MainCharHooks::GetTimedMode() {
    return 0;
}

bool MainCharHooks::IsTimedModeOver(Char& /*kChar*/, std::uint32_t /*uiMode*/, float /*fTime*/) {
    return false;
}

void MainCharHooks::EndTimedMode() {}

void MainCharHooks::SendRequest(std::uint32_t /*uiDepartment*/, std::uint32_t /*uiCommand*/,
                                const std::uint8_t* /*pucBody*/, std::uint32_t /*uiLength*/) {}

void MainCharHooks::ShowBeginnerTip(std::uint32_t /*uiPage*/) {}

bool MainCharHooks::IsFirstTipPending() {
    return false;
}

std::uint32_t MainCharHooks::GetQuestGuideState(std::uint32_t /*uiQuest*/) {
    return 0;
}

bool MainCharHooks::IsSkillOnCooldown(std::uint16_t /*usSkillId*/) {
    return false;
}

std::uint32_t MainCharHooks::GetWorldMapKind() {
    return 0;
}

std::uint32_t MainCharHooks::GetFieldType() {
    return 0;
}

bool MainCharHooks::HasGuildData() {
    return false;
}

bool MainCharHooks::IsGuildEnemy(std::uint32_t /*uiGuildId*/) {
    return false;
}

bool MainCharHooks::IsGuildSecondOpponent(std::uint32_t /*uiGuildId*/) {
    return false;
}

bool MainCharHooks::IsGuildWarOpponent(std::uint32_t /*uiGuildId*/) {
    return false;
}

bool MainCharHooks::IsAcademyContestOn() {
    return false;
}

bool MainCharHooks::IsAcademyOpponent(std::uint32_t /*uiGuildId*/, std::uint8_t /*ucAcademy*/) {
    return false;
}

bool MainCharHooks::IsPartyMember(std::uint16_t /*usHandle*/) {
    return false;
}

// The reference is left untouched with false, so a caller must test the result before reading
// ruiGuildId.
bool MainCharHooks::GetOwningGuild(std::uint16_t /*usHandle*/, std::uint32_t& /*ruiGuildId*/) {
    return false;
}

void MainCharHooks::ClearGuildRelations() {}

void MainCharHooks::OnMainCharDies() {}

void MainCharHooks::ClearFrameworkState() {}

void MainCharHooks::SetSecondObjectState(std::uint32_t /*uiState*/) {}

void MainCharHooks::RemoveSharedEffects() {}

void MainCharHooks::SetZoneValues(std::uint32_t /*uiFirst*/, std::uint32_t /*uiSecond*/,
                                  std::uint32_t /*uiThird*/) {}

bool MainCharHooks::TakeAutoMove() {
    return false;
}

void MainCharHooks::ShowNotice(std::uint32_t /*uiTextId*/, std::uint8_t /*ucRed*/,
                               std::uint8_t /*ucGreen*/, std::uint8_t /*ucBlue*/,
                               std::uint8_t /*ucAlpha*/, float /*fSeconds*/) {}

void MainCharHooks::RunAbStateKind374() {}

bool MainCharHooks::LeaveMiniHouseSeat() {
    return false;
}

bool MainCharHooks::IsMiniHouseMap() {
    return false;
}

bool MainCharHooks::PlayMiniHouseEmotion(Char& /*kChar*/, std::uint16_t /*usActionId*/) {
    return false;
}

// Handing the returned pointer back in a second call restores the earlier state, null included.
MainCharHooks* SetMainCharHooks(MainCharHooks* pkHooks) {
    MainCharHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

// The choice is made anew on each call; a reference kept across SetMainCharHooks still names the
// earlier object.
MainCharHooks& GetMainCharHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
