#pragma once

// What the characters ask of the head-up text above them: the name line of a character rebuilt
// or refreshed, a turned character's name tag told its new orientation, hit numbers and the
// store sign shown or taken down. The head-up text installs its CharHudHooks at start-up;
// until then nothing is shown.

#include <cstdint>

class Char;

class CharHudHooks {
public:
    virtual ~CharHudHooks() = default;

    // RefreshNameLine
    //   HeadUpTextManager::RefreshNameLine: rebuilds and refreshes the character's name line.
    virtual void RefreshNameLine(std::uint16_t usHandle);

    // UpdateNameLine
    //   Refreshes the character's name line as it stands.
    virtual void UpdateNameLine(std::uint16_t usHandle);

    // OnCharTurned
    //   The character's root took a new rotation: its name tag and attached objects follow.
    virtual void OnCharTurned(Char* pkChar);

    // ShowDamageNumber
    //   DamageNumbers::Show: the number (or word) of a hit over the character of the handle,
    //   from the amount and kind bits of the flags.
    virtual void ShowDamageNumber(std::uint16_t usHandle, std::uint32_t uiFlags);

    // ShowStoreSign / HideStoreSign
    //   HeadUpTextManager::ShowStoreSign, and the removal of the store sign the layer finds
    //   for the handle: the boxed sign over a character that runs a private store.
    virtual void ShowStoreSign(std::uint16_t usHandle);
    virtual void HideStoreSign(std::uint16_t usHandle);
};

// SetCharHudHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
CharHudHooks* SetCharHudHooks(CharHudHooks* pkHooks);

// GetCharHudHooks
//   The installed hooks, or the defaults.
CharHudHooks& GetCharHudHooks();
