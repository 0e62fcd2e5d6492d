#pragma once

// The global setting blocks, the option files in the data directory ("Option.mco" for the
// graphic block, "OptionSound.mco" for the sound block) and the setters that apply a setting at
// once: the gamma ramp, the character outline, the glow screen effect and the chat filters.
// Files are saved whole (a new file renamed over the old), and a stored block counts only when
// it was read whole with the right stamp.

#include <cstdint>

#include "client/services/OptionBlocks.h"
#include "platform/d3d9/D3D9.h"

// The file names, in the data directory.
inline constexpr const char* kOptionFileName = "Option.mco";
inline constexpr const char* kSoundOptionFileName = "OptionSound.mco";

// The character manager's ApplyOutline, which the character code installs: applies the outline
// flag to every character.
using ApplyOutlineHook = void (*)(std::uint8_t ucOn);

// SetApplyOutlineHook
//   Installs the hook (null removes it) and returns the one before.
ApplyOutlineHook SetApplyOutlineHook(ApplyOutlineHook pfnHook);

// GetGraphicOptionBlock / GetSystemOptionBlock / GetKeyMappingBlock
//   The global blocks, holding their stamps and defaults from the start.
OptionBlock& GetGraphicOptionBlock();
SystemOptionBlock& GetSystemOptionBlock();
KeyMappingBlock& GetKeyMappingBlock();

// LoadOptionFiles / SaveOptionFiles
//   LoadOptions then LoadSoundOptions; SaveOptions then SaveSoundOptions. Both true.
bool LoadOptionFiles();
bool SaveOptionFiles();

// LoadOptions
//   "Option.mco" over the graphic block when the file holds 56 bytes whose first five match
//   the stamp; the character distances are then forced to 200 and 500. Any other file, or
//   none, leaves the block as it is.
void LoadOptions();

// SaveOptions
//   Writes the 56 bytes of the graphic block as "Option.mco"; a failure is silent and leaves
//   the old file whole.
void SaveOptions();

// LoadSoundOptions
//   "OptionSound.mco" over the sound block when it holds 24 bytes with the right stamp; a file
//   that is shorter or of another stamp resets the block; a missing file leaves it as it is.
void LoadSoundOptions();

// SaveSoundOptions
//   Writes the 24 bytes of the sound block as "OptionSound.mco"; failures are silent.
void SaveSoundOptions();

// GetOptionBlock
//   The global sound option block.
SoundOptionBlock* GetOptionBlock();

// SetSoundOptions
//   Copies kBlock over the global sound block.
void SetSoundOptions(const SoundOptionBlock& kBlock);

// ResetSoundOptions
//   The compiled-in sound stamp and the four volumes at 50.
void ResetSoundOptions();

// BuildGammaRamp
//   Level i: pow(i / 255, 1 / gamma) x contrast + brightness, clamped to [0, 1] (not a number
//   gives 0), times 65535 truncated; red, green and blue alike.
void BuildGammaRamp(float fGamma, float fContrast, float fBrightness, D3DGAMMARAMP& kRamp);

// SetGamma
//   Stores the gamma in the graphic block, then ApplyGammaRamp (gamma, 1, 0).
void SetGamma(float fGamma);

// ApplyGammaRamp
//   Hands the ramp to swap chain 0 of the Direct3D 9 renderer's device (no flags); nothing
//   without that renderer.
void ApplyGammaRamp(float fGamma, float fContrast, float fBrightness);

// SetCharacterOutline
//   Stores the flag; the shared toon settings (when they exist) take it as m_bOn; then the
//   installed ApplyOutline hook applies it to every character.
void SetCharacterOutline(std::uint8_t ucOn);

// SetGlowEffect
//   Stores the flag; when the object "GlowScreenEffect" is registered and its property
//   "Enable" is Boolean, sets it to the flag. Before registration only the flag is stored.
void SetGlowEffect(std::uint8_t ucOn);

// IsGlowEnabled
//   The stored glow flag.
std::uint8_t IsGlowEnabled();

// SetChatTabFilter
//   Writes the category mask of chat tab uiIndex (0 to 4); another index changes nothing.
void SetChatTabFilter(std::uint32_t uiIndex, std::int32_t iMask);

// SetSystemMessageFilter
//   Writes the system-message panel's mask.
void SetSystemMessageFilter(std::int32_t iMask);
