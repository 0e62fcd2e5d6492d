#pragma once

// The world's screen-effect pictures in the sample data, under "ResEffect\":
// - "BlindEffect.dds": the blind overlay's texture, an uncompressed 32-bit DDS, black
//   throughout; its alpha (how much of the scene the overlay lets through, times the quad's
//   own alpha) is 255 in a round clear middle and falls to kSampleBlindEdgeAlpha towards the
//   edges, so the blinded view is a tunnel that opens as the darkness fades.

#include <cstdint>
#include <string>

inline constexpr const char* kSampleBlindEffectFile = "ResEffect\\BlindEffect.dds";

// The blind texture's side in pixels, the radii (0 at the centre, 1 at the middle of an edge)
// where its alpha starts to fall and where it reaches the edges' value, and that value.
inline constexpr std::uint32_t kSampleBlindEffectSide = 64;
inline constexpr float kSampleBlindClearRadius = 0.35f;
inline constexpr float kSampleBlindEdgeRadius = 0.9f;
inline constexpr std::uint8_t kSampleBlindEdgeAlpha = 64;

// SampleBlindEffectTexture
//   "BlindEffect.dds" as bytes.
std::string SampleBlindEffectTexture();

// WriteSampleEffects
//   The pictures above under folder; false with error naming the file that failed.
bool WriteSampleEffects(const std::string& folder, std::string& error);
