#pragma once

// The class aura: the aura classes (4, 5, 9, 10, 14, 15, 19, 20, 24 and 25) wear "Aura100", from
// level 120 "Aura120". Each caller keeps its own once-per-character test (the player's attached
// flag, or a running aura effect of the character).

#include <cstdint>

class Char;

// The level from which the greater aura shows, and the two aura effects.
constexpr std::uint8_t kGreaterAuraLevel = 120;
constexpr const char kClassAuraEffect[] = "Aura100";
constexpr const char kGreaterClassAuraEffect[] = "Aura120";

// WearsClassAura
//   Whether the class is one of the aura classes.
bool WearsClassAura(std::uint8_t ucClassId);

// GetClassAuraEffect
//   "Aura100" below level 120, "Aura120" from it.
const char* GetClassAuraEffect(std::uint8_t ucLevel);

// AttachClassAura
//   When ucClassId is an aura class, the effect on the character: attached at the ground, a
//   looping aura started at the frame time. Whether the class wears one (the effect was asked
//   for, whatever the effect manager made of it).
bool AttachClassAura(Char& kChar, std::uint8_t ucClassId, const char* pcEffect);
