#pragma once

// The damage numbers' files in the sample data, each written with the engine's scene-file
// writer:
// - "ResEffect\Number.nif": a root holding, for each of the six digit sets, the nodes
//   "W20p00".."W20p09", "R20p..", "Y20p..", "G20p..", "S00".."S09" and "H00".."H09", and the
//   words "Miss", "Block", "Resist" and "Immune", each node holding one textured quad in pixel
//   space (x right, y down). Every quad's texture is its own small picture embedded in the
//   file: the glyph drawn in its set's colour (the words in white) from a font of 3 x 5 cells,
//   each cell kSampleHitCellPixels square, on a clear ground with one clear cell around it.
//   The quads blend by their alpha and take their colour from an opaque material, white in
//   its emissive colour.
// - "ResCtrl\NormalHitCtrl.nif": node "Move" with a transform controller rising
//   kSampleNormalHitRise pixels over kSampleNormalHitLife seconds, and the quad "Plane01" whose
//   material carries an alpha controller holding 1 until kSampleHitFadeStart of the life and
//   falling to 0 at its end.
// - "ResCtrl\CriticalHitCtrl.nif": "Move" rising kSampleCriticalHitRise over
//   kSampleCriticalHitLife, "noise" shaking a few pixels, "size" shrinking from twice the size
//   to the glyph's own in its first fifth, and "Plane01"'s alpha controller as above.
// - "ResEffect\CriticalEffect.nif": the screen flash, a quad kSampleFlashSide pixels square
//   centred on its root's origin, textured with a round orange burst and fading out by an alpha
//   controller over kSampleFlashLife seconds.
// - "ResEffect\Critical_Chest.nif": a small box of world units spinning once about the
//   vertical axis over kSampleChestLife seconds.
// - "ResEffect\PutOnClear.nif": the flash over an item that another item was used on: a
//   burst quad of kSamplePutOnClearSide pixels from the root's origin (a slot's top left),
//   fading out by an alpha controller over kSamplePutOnClearLife seconds.

#include <cstdint>
#include <string>

#include "engine/core/scene/NiNode.h"

inline constexpr const char* kSampleNumberFile = "ResEffect\\Number.nif";
inline constexpr const char* kSampleNormalHitFile = "ResCtrl\\NormalHitCtrl.nif";
inline constexpr const char* kSampleCriticalHitFile = "ResCtrl\\CriticalHitCtrl.nif";
inline constexpr const char* kSampleCriticalFlashFile = "ResEffect\\CriticalEffect.nif";
inline constexpr const char* kSampleCriticalChestFile = "ResEffect\\Critical_Chest.nif";
inline constexpr const char* kSamplePutOnClearFile = "ResEffect\\PutOnClear.nif";

// The font: 3 x 5 cells, each this many pixels square, one clear cell around a glyph and
// between two letters of a word. A digit is (3 + 2) x 4 = 20 pixels wide and (5 + 2) x 4 = 28
// high.
inline constexpr std::uint32_t kSampleHitCellPixels = 4;
inline constexpr std::uint32_t kSampleDigitWidth = 20;
inline constexpr std::uint32_t kSampleDigitHeight = 28;

// The sets' colours (red, green, blue), in the order of their prefixes "W20p", "R20p",
// "Y20p", "G20p", "S", "H": white, red, yellow, green, sky blue, orange.
inline constexpr std::uint8_t kSampleDigitColours[6][3] = {
    {255, 255, 255}, {235, 50, 40}, {250, 215, 40}, {70, 220, 70}, {90, 190, 250}, {250, 140, 30}};

// The controllers' times (seconds) and moves (pixels).
inline constexpr float kSampleNormalHitLife = 1.0f;
inline constexpr float kSampleNormalHitRise = 40.0f;
inline constexpr float kSampleCriticalHitLife = 1.5f;
inline constexpr float kSampleCriticalHitRise = 50.0f;
inline constexpr float kSampleHitFadeStart = 0.6f;
inline constexpr float kSampleFlashLife = 0.5f;
inline constexpr float kSampleFlashSide = 64.0f;
inline constexpr float kSampleChestLife = 0.6f;
inline constexpr float kSamplePutOnClearLife = 0.8f;
inline constexpr float kSamplePutOnClearSide = 32.0f;

// SampleWordWidth
//   The pixel width of a word's quad: (4 x letters + 1) cells.
std::uint32_t SampleWordWidth(const char* pcWord);

// BuildSampleNumbers / BuildSampleNormalHit / BuildSampleCriticalHit / BuildSampleFlash /
// BuildSamplePutOnClear /
// BuildSampleChestEffect
//   The roots of the files above.
NiNodePtr BuildSampleNumbers();
NiNodePtr BuildSampleNormalHit();
NiNodePtr BuildSampleCriticalHit();
NiNodePtr BuildSampleFlash();
NiNodePtr BuildSampleChestEffect();
NiNodePtr BuildSamplePutOnClear();

// WriteSampleHitNumbers
//   The six files under folder; false with error naming the file that failed.
bool WriteSampleHitNumbers(const std::string& folder, std::string& error);
