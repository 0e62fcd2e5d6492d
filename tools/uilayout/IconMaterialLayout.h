#pragma once

// The icon material of the skill slots, "Game\IconMaterial.nif" under the menu folder: a root
// node holding the 32 x 32 quad "Plane01", whose alpha property the skill icons take. The
// property blends by source alpha over inverse source alpha and tests alpha greater than
// kIconMaterialTestRef, so that a slot that took it can be told from one with a plain
// blending property.

#include <cstdint>
#include <string>

// The layout file under the menu folder and its quad.
inline constexpr const char kIconMaterialLayoutFile[] = "Game\\IconMaterial.nif";
inline constexpr const char kIconMaterialNodeName[] = "Plane01";

// The alpha test reference of the quad's alpha property.
inline constexpr std::uint8_t kIconMaterialTestRef = 8;

// WriteIconMaterialLayout
//   Writes the layout to clientRoot + "ResMenu\" + kIconMaterialLayoutFile (folders made when
//   missing) and returns true; false with error naming the file that failed. Without
//   withAlpha the quad carries no alpha property (the form the slots must cope with).
bool WriteIconMaterialLayout(const std::string& clientRoot, std::string& error,
                             bool withAlpha = true);
