#pragma once

// The sample data's zone: map 1, "Village01", under "ResMap\field\Village01\" (the terrain of
// SampleTerrain.h beside it), each file made by the project's scene, image and table writers:
// - "Village01.brmd": the map description: the sky, one water model, two ground objects (a
//   ruin whose wall stands in a room, with "#CD" and "#M" nodes, and a rock with both nodes),
//   the global light, fog and background colours, the frustum, the placed objects (the house,
//   three trees, the bridge, the floating crystal) and both direction-light lines;
// - "Village01.nif": the day cycle: nodes "Fog", "Light" and "BackGround", each over a small
//   triangle whose material's diffuse colour a colour controller keys over the day;
// - "Village01.brbd": the block bitmap, 64 bytes per row, 512 rows: every cell off the terrain
//   blocked, a wall along one column with a gap, the house, trees, ruin and rock;
// - "Village01.sbi": one door over the gap; "Village01.aid": a circle and a rectangle area;
// - "Village01.conf": the two sections of "Default.conf", the world's ground light on;
// - "GlobalLight.nif": two light regions, west and east of the wall;
// - "mmap.nif": the minimap areas "MiniMap01" (west) and "MiniMap02" (east);
// and "ResMenu\minimap\Village01_1.dds" and "Village01_2.dds". The MapViewInfo row of map 1
// names the minimap "Village01" and sets its flag.
//
// The facts below are what a test of the loaded world can rely on. World coordinates: x east,
// y north, z up; the terrain spans 0 to 256 on x and y. Block cells are 6.25 units square:
// coordinate c lies in cell int(c x 0.16).

#include <cstdint>
#include <string>

#include "tools/sampledata/SampleTerrain.h"

// ---- The files (relative to the client folder).
inline constexpr const char kSampleZoneFolder[] = "ResMap\\field\\Village01\\";
inline constexpr const char kSampleZoneMapName[] = "Village01";
inline constexpr const char kSampleZoneDescription[] = "ResMap\\field\\Village01\\Village01.brmd";
inline constexpr const char kSampleZoneMiniMapName[] = "Village01";

// ---- The start point: the MapInfo row's start x / y (SampleData.cpp MapInfoRows).
inline constexpr float kSampleZoneStartX = 100.0f;
inline constexpr float kSampleZoneStartY = 100.0f;

// ---- The player's view range on every map (the MapInfo row's value at 68): characters and
// ground items farther than it are not shown.
inline constexpr std::uint32_t kSampleViewRange = 3000;
// ---- The distance within which characters show on every map (the MapViewInfo row's value at
// 209): the whole sample terrain.
inline constexpr std::uint32_t kSampleViewDistance = 1000;

// ---- The block bitmap.
inline constexpr std::uint32_t kSampleZoneBlockBytesPerRow = 64;
inline constexpr std::uint32_t kSampleZoneBlockRows = 512;
// Every cell with a column or row at or past this lies off the terrain and is blocked.
inline constexpr std::uint32_t kSampleZoneWalkableCells = 41;
// The wall: column 30 (x 187.5 to 193.75), rows 0 to 40, but for the gap, rows 24 to 27
// (y 150 to 175), which the file leaves free.
inline constexpr std::uint32_t kSampleZoneWallColumn = 30;
inline constexpr std::uint32_t kSampleZoneGapFirstRow = 24;
inline constexpr std::uint32_t kSampleZoneGapLastRow = 27;
// Points on free ground west and east of the gap's middle.
inline constexpr std::uint32_t kSampleZoneGapRow = 25;
inline constexpr float kSampleZoneGapWestX = 175.0f;
inline constexpr float kSampleZoneGapEastX = 210.0f;
inline constexpr float kSampleZoneGapY = 162.5f;

// ---- The door over the gap: cells 24 to 31 by 24 to 31 (8 x 8, one mask byte a row). Its
// first mask (the door's flag set) blocks the whole wall column of the rectangle, closing the
// gap; its second mask (the flag clear) blocks the wall rows 28 to 31 only and frees the rest,
// opening it.
inline constexpr const char kSampleZoneDoorName[] = "VillageGate";
inline constexpr std::uint32_t kSampleZoneDoorX0 = 24;
inline constexpr std::uint32_t kSampleZoneDoorY0 = 24;
inline constexpr std::uint32_t kSampleZoneDoorX1 = 31;
inline constexpr std::uint32_t kSampleZoneDoorY1 = 31;
inline constexpr std::uint8_t kSampleZoneDoorClosedFlag = 1;
inline constexpr std::uint8_t kSampleZoneDoorOpenFlag = 0;

// ---- The areas of "Village01.aid": the circle around the start point and the turned
// rectangle over the valley.
inline constexpr const char kSampleZoneCircleArea[] = "VillageSquare";
inline constexpr float kSampleZoneCircleX = 100.0f;
inline constexpr float kSampleZoneCircleY = 100.0f;
inline constexpr float kSampleZoneCircleRadius = 30.0f;
inline constexpr const char kSampleZoneRectArea[] = "ValleyField";
inline constexpr float kSampleZoneRectX = 225.0f;
inline constexpr float kSampleZoneRectY = 60.0f;
inline constexpr float kSampleZoneRectHalfX = 20.0f;
inline constexpr float kSampleZoneRectHalfY = 12.0f;
inline constexpr float kSampleZoneRectAngle = 30.0f; // degrees

// ---- The terrain's landmarks (SampleTerrain.h): the hill's top and the flat valley, whose
// ground lies at one height within its flat radius.
inline constexpr float kSampleZoneHillX = kSampleTerrainHillX;
inline constexpr float kSampleZoneHillY = kSampleTerrainHillY;
inline constexpr float kSampleZoneHillRise = kSampleTerrainHillRise; // above the rolling ground
inline constexpr float kSampleZoneValleyX = kSampleTerrainValleyX;
inline constexpr float kSampleZoneValleyY = kSampleTerrainValleyY;
inline constexpr float kSampleZoneValleyFlatRadius = kSampleTerrainValleyFlatRadius;
inline constexpr float kSampleZoneValleyHeight = kSampleTerrainValleyHeight;

// ---- The placed objects of the description ("Scene Root" models; the crystal animated, the
// others static and so faded when they stand between camera and player).
// The house: a box of kSampleZoneHouseHalf around (x, y) on the ground, up to its height.
inline constexpr const char kSampleZoneHouseModel[] = "ResMap\\field\\Village01\\House.nif";
inline constexpr float kSampleZoneHouseX = 140.0f;
inline constexpr float kSampleZoneHouseY = 100.0f;
inline constexpr float kSampleZoneHouseHalf = 10.0f;
inline constexpr float kSampleZoneHouseHeight = 24.0f;
// The bridge over the pond: its deck from x0 to x1 and y0 to y1 at the deck height, its "#CD"
// slab the deck's top, everywhere at least 3 units above the terrain.
inline constexpr const char kSampleZoneBridgeModel[] = "ResMap\\field\\Village01\\Bridge.nif";
inline constexpr float kSampleZoneBridgeX0 = 36.0f;
inline constexpr float kSampleZoneBridgeX1 = 84.0f;
inline constexpr float kSampleZoneBridgeY0 = 56.0f;
inline constexpr float kSampleZoneBridgeY1 = 64.0f;
inline constexpr float kSampleZoneBridgeDeckHeight = 8.0f;
inline constexpr float kSampleZonePondHeight = 3.0f; // the water's surface under it
// The trees: three placements of one model.
inline constexpr const char kSampleZoneTreeModel[] = "ResMap\\field\\Village01\\Tree.nif";
inline constexpr std::uint32_t kSampleZoneTreeCount = 3;
// The animated object: "Scene Root" with the selective-update flag 0x2 and without 0x10,
// holding the node "FloatingCrystal" that a looping transform controller lifts and lowers.
inline constexpr const char kSampleZoneCrystalModel[] = "ResMap\\field\\Village01\\Crystal.nif";
inline constexpr const char kSampleZoneAnimatedName[] = "FloatingCrystal";
inline constexpr float kSampleZoneCrystalX = 80.0f;
inline constexpr float kSampleZoneCrystalY = 140.0f;
// The placed objects, the ground objects and their marked nodes, as counted in the files.
inline constexpr std::uint32_t kSampleZonePlacedCount = 6; // house, 3 trees, bridge, crystal
inline constexpr std::uint32_t kSampleZoneAnimatedCount = 1;
inline constexpr std::uint32_t kSampleZoneGroundCount = 2;

// ---- Good spots, free cells near the start point in view of each other: the NPC, the
// monster and the dropped item.
inline constexpr float kSampleZoneNpcX = 85.0f;
inline constexpr float kSampleZoneNpcY = 115.0f;
inline constexpr float kSampleZoneMonsterX = 120.0f;
inline constexpr float kSampleZoneMonsterY = 125.0f;
inline constexpr float kSampleZoneItemX = 105.0f;
inline constexpr float kSampleZoneItemY = 85.0f;

// ---- The light regions ("GlobalLight.nif") and the minimap areas ("mmap.nif"): region and
// area 1 west of the split (the start point's), 2 east of it, each reaching from height -100 to
// 400, so that the ray along (1, 1, 1) from a look-at position first meets the side it stands
// on. A region is a box shape ("GlobalLight01", "GlobalLight02", its "AmbLight" string on it)
// whose faces look inwards, so a triangle pick from inside hits it. A minimap area is a node
// ("Area01", "Area02") holding a box collision volume (a collision-volume pick hits the node)
// and its "MiniMap" shape, an inward box like the regions'. Each side's shape ends half a unit
// short of the split. Like any loaded scene, both need a transform update before a pick.
inline constexpr float kSampleZoneSplitX = 190.0f;
inline constexpr float kSampleZoneWestLight[3] = {0.55f, 0.55f, 0.6f};
inline constexpr float kSampleZoneEastLight[3] = {0.7f, 0.6f, 0.45f};
// The description's own global light (id 0) and fog depth (the share of the camera's depth
// range the fog covers before the far plane: from about 500 units away on this map's 5000).
inline constexpr float kSampleZoneGlobalLight[3] = {0.6f, 0.6f, 0.6f};
inline constexpr float kSampleZoneFogDepth = 0.9f;

// SampleZoneGroundHeight
//   The terrain's height at world point (x, y) from its samples (base and offset), bilinear
//   between the four around the point (the terrain's own triangles differ from it by a small
//   fraction of a unit on this gentle ground); the nearest edge's outside the grid.
float SampleZoneGroundHeight(float x, float y);

// SampleZoneDescriptionText
//   The text of "Village01.brmd".
std::string SampleZoneDescriptionText();

// BuildSampleZoneBlockFile / BuildSampleZoneDoorFile / BuildSampleZoneAreaFile
//   The bytes of "Village01.brbd", "Village01.sbi" and "Village01.aid".
std::string BuildSampleZoneBlockFile();
std::string BuildSampleZoneDoorFile();
std::string BuildSampleZoneAreaFile();

// WriteSampleZone
//   Writes the files above under folder (the terrain is SampleTerrain's) and returns true;
//   false with error naming the file that failed.
bool WriteSampleZone(const std::string& folder, std::string& error);
