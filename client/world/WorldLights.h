#pragma once

// The pieces of the world's lighting that stand on their own: the global-light colour the table
// counts, the rotation the sun and the ground light point with, and the two readings of the
// light-region scene (the "AmbLight" strings of a region node and the id at the end of a region's
// name). The world's light operations themselves are World's (WorldLights.cpp).

#include <cstdint>
#include <map>

#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

// One colour of the global-light table, counted.
class GlobalLightColor : public NiRefObject {
public:
    explicit GlobalLightColor(const NiColor& kColor) : m_kColor(kColor) {}

    NiColor m_kColor;
};

// The table: id 0 the map's own colour, 1 and up the regions of "GlobalLight.nif".
using GlobalLightTable = std::map<std::int32_t, NiRefPtr<GlobalLightColor>>;

// The direction the world's directional lights shine along, before normalising.
inline constexpr float kLightDirectionX = 0.5f;
inline constexpr float kLightDirectionY = 0.7f;
inline constexpr float kLightDirectionZ = -0.4f;

// MakeLightRotation
//   The rotation whose columns are d, p and the normalised d x p: d is kDirection normalised,
//   p the normalised cross product of d with the x axis when |d.x| < |d.y| and |d.z| >= |d.x|,
//   with the y axis when |d.x| >= |d.y| and |d.z| >= |d.y|, with the z axis otherwise. A light
//   so rotated points along d.
NiMatrix3 MakeLightRotation(const NiPoint3& kDirection);

// WorldLightRotation
//   MakeLightRotation of (0.5, 0.7, -0.4).
NiMatrix3 WorldLightRotation();

// ScanAmbLight
//   Reads "<word> r g b <any>" from a region node's string: true, the colour written, when the
//   word's first 8 characters are "AmbLight" ignoring case and three numbers follow. Only the
//   first 31 characters of the word are read, so a long string cannot overrun.
bool ScanAmbLight(const char* pcText, NiColor& kColor);

// RegionIdFromName
//   The decimal number of a region name's last two characters ("GlobalLight07" gives 7); false
//   for a null name, one shorter than two characters or ending in anything but two digits.
bool RegionIdFromName(const char* pcName, std::int32_t& iId);
