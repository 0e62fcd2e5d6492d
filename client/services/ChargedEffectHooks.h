#pragma once

// The player's charged effects ("ChargedEffect.brn"), kept by the shell, which installs the
// hook at start-up.

#include <cstdint>

// The charged-effect kind that counts storage extensions.
inline constexpr std::uint32_t kChargedEffectStorageExtension = 3;

// ChargedEffectValueHook
//   The summed value of the kind over the player's active charged effects.
using ChargedEffectValueHook = std::int32_t (*)(std::uint32_t uiKind);

// SetChargedEffectValueHook
//   Installs the hook (null removes it) and returns the one before.
ChargedEffectValueHook SetChargedEffectValueHook(ChargedEffectValueHook pfnHook);

// GetChargedEffectValue
//   The installed hook's value of the kind; 0 without a hook (no charged effect is active).
std::int32_t GetChargedEffectValue(std::uint32_t uiKind);
