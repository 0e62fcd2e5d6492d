#pragma once

// What a character asks of the guild and social data, which live above the characters: the
// player's guild data, the guild academy and the player's party. The social library installs its
// CharSocialHooks at start-up; until then the defaults keep nothing, know no academy name and
// have no party.

#include <cstdint>

class Char;

class CharSocialHooks {
public:
    virtual ~CharSocialHooks() = default;

    // SetGuildQuitFlag
    //   The flag byte of the player's guild data that is set while an abnormal state of kind 289
    //   is held.
    virtual void SetGuildQuitFlag(bool bSet);

    // GetAcademyName16
    //   GuildAcademyMgr's 16-byte name that is compared with player records, copied into acName;
    //   false (acName untouched) when there is none.
    virtual bool GetAcademyName16(char (&acName)[16]);

    // HasGuildRelationKind2 / IsGuildState2
    //   The player's guild data's predicates on its listed relations: a relation of kind 2;
    //   state value 2. False without guild data.
    virtual bool HasGuildRelationKind2();
    virtual bool IsGuildState2();

    // IsCounterpartGuild
    //   The player's guild data's counterpart test: its counterpart guild id is the id and its
    //   counterpart status is 2. False without guild data.
    virtual bool IsCounterpartGuild(std::uint32_t uiGuildId);

    // GetPartyMemberCount
    //   The member count of the player's party data; 0 while the player has no party.
    virtual std::uint32_t GetPartyMemberCount();

    // IsPartyMember
    //   Whether the character counts as a member of the player's party.
    virtual bool IsPartyMember(const Char& kChar);
};

// SetCharSocialHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
CharSocialHooks* SetCharSocialHooks(CharSocialHooks* pkHooks);

// GetCharSocialHooks
//   The installed hooks, or the defaults.
CharSocialHooks& GetCharSocialHooks();
