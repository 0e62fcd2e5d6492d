#pragma once

// What a character's look asks of the world's effect manager, which lives above the characters:
// the effects library installs its CharEffectHooks at start-up. Until then the defaults start no
// effect (every start answers 0) and removing or showing an effect does nothing.

#include <cstdint>

class Char;
class NiAVObject;
class NiNode;

// The id of a started effect; 0 is no effect.
using CharEffectId = std::uint32_t;
inline constexpr CharEffectId kNoCharEffect = 0;

class CharEffectHooks {
public:
    virtual ~CharEffectHooks() = default;

    // AddEffectOnNode
    //   EffectManager::AddEffectOnNode: starts the named effect under the node at the current
    //   time; its id, or kNoCharEffect when none starts.
    virtual CharEffectId AddEffectOnNode(const char* pcName, NiNode* pkNode);

    // AddEffectOnChar
    //   EffectManager::AddEffectOnChar: starts the named effect on the character at the current
    //   time; its id, or kNoCharEffect when none starts.
    virtual CharEffectId AddEffectOnChar(const char* pcName, Char* pkChar);

    // StartObjectEffect
    //   Hands an object of a model, with its time controllers, to the effect manager as an
    //   effect running on the character from the current game time; its id, or kNoCharEffect.
    virtual CharEffectId StartObjectEffect(NiAVObject* pkObject, Char* pkChar);

    // RemoveEffect
    //   EffectManager::RemoveEffect: ends the effect of the id.
    virtual void RemoveEffect(CharEffectId uiId);

    // SetEffectShown
    //   EffectManager::SetEffectShown: shows or hides the effect; with bRelist it moves between
    //   the manager's shown and hidden lists.
    virtual void SetEffectShown(CharEffectId uiId, bool bShown, bool bRelist);
};

// SetCharEffectHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
CharEffectHooks* SetCharEffectHooks(CharEffectHooks* pkHooks);

// GetCharEffectHooks
//   The installed hooks, or the defaults.
CharEffectHooks& GetCharEffectHooks();
