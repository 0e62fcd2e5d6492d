#pragma once

// The terrain of the sample data's first map, "Village01", under "ResMap\field\Village01\":
// - "Village01.ini": the descriptor, its file names relative to the client folder;
// - "Village01.HTD" and "Village01.HTDG": 65 x 65 heights of rolling ground (samples 4 apart,
//   256 x 256 in all) with a round hill in the north-west and a flat valley in the south-east,
//   and small offsets (none over the valley and its slopes);
// - two layers over the whole grid, in 4 x 4 tiles of 16 x 16 quads: grass ("Grass.tga",
//   its blend image "GrassBlend.tga" of which only the size counts, 128 x 128 like the road's,
//   so that every quad has its blend texels) and a dirt road
//   ("Dirt.tga", blend image "RoadBlend.tga") winding north through the test server's arrival
//   point (100, 0), opaque in its middle (hiding the grass there) and fading at its sides;
// - "Village01Colors.tga": the vertex colours, one a sample: grass green, dirt brown along the
//   road, dimmed for the world's ground light to lift (the colours the client's fixed-function
//   terrain shows).
// Every file is made by the project's terrain and TGA writers (testkit).

#include <cstdint>
#include <string>

// The descriptor as the world names it, relative to the client folder.
inline constexpr const char kSampleTerrainDescriptor[] = "ResMap\\field\\Village01\\Village01.ini";

// The grid: samples per side and their spacing.
inline constexpr std::uint32_t kSampleTerrainSide = 65;
inline constexpr float kSampleTerrainSpacing = 4.0f;

// The hill: a smooth rise of kSampleTerrainHillRise at its top, (56, 200) in world units,
// fading over some 40 units around it.
inline constexpr float kSampleTerrainHillX = 56.0f;
inline constexpr float kSampleTerrainHillY = 200.0f;
inline constexpr float kSampleTerrainHillRise = 20.0f;
// The valley: flat at kSampleTerrainValleyHeight within kSampleTerrainValleyFlatRadius of
// (225, 60), its slopes meeting the rolling ground at kSampleTerrainValleyEdgeRadius.
inline constexpr float kSampleTerrainValleyX = 225.0f;
inline constexpr float kSampleTerrainValleyY = 60.0f;
inline constexpr float kSampleTerrainValleyFlatRadius = 18.0f;
inline constexpr float kSampleTerrainValleyEdgeRadius = 34.0f;
inline constexpr float kSampleTerrainValleyHeight = -6.0f;

// SampleTerrainBaseHeight / SampleTerrainOffset
//   The height-file and offset-file values of sample (column, row).
float SampleTerrainBaseHeight(std::uint32_t column, std::uint32_t row);
float SampleTerrainOffset(std::uint32_t column, std::uint32_t row);

// SampleRoadWeight
//   The road layer's weight (0 to 255) at a point of the sample grid (in samples).
std::uint8_t SampleRoadWeight(float column, float row);

// WriteSampleTerrain
//   Writes the terrain's files into folder/ResMap/field/Village01 (made when missing) and
//   returns true; false with error naming the file that failed.
bool WriteSampleTerrain(const std::string& folder, std::string& error);
