#pragma once

// The scenes of character creation in a client folder, under "ResMenu\":
// - "CharCreate\CreatBack.nif": the background, whose top node holds a camera ("Camera01",
//   under "CameraRoot"), the body preview's stand "Avatar01" before the cards and the face
//   preview's stand "Avatar_Face" out of the camera's view (the portrait camera comes with the
//   face model). The two lights are the client's own.
// - "charcreate\Effects\card.kfm": the card actor, its model "card.nif" (the root "CardRoot"
//   holding the five card dummies "Dummy_Fighter_F_Move" ... "Dummy_Joker_F_Move" in card order,
//   each with a box collision volume the ray picker hits and a coloured card below it) and its
//   sequences "card.kf", one per target code (kCharCreateCardCodes).
// - "charcreate\Effects\Effect_<Fighter|Cleric|Archer|Mage|Joker>_<F|M>.nif": one top node each,
//   a coloured quad rising once (a clamped transform controller of kCharCreateEffectLength).
//
// The client hangs the card model under a card root of scale 0.18 at the scene root's origin,
// so the dummies stand in world space at 0.18 times their model positions: CharCreateCardCentre
// gives that world point and CharCreateCardScreenPoint the pixel where it appears.

#include <cstdint>
#include <string>

#include "engine/core/math/NiPoint3.h"

// The card root's scale, which the client gives the card model.
inline constexpr float kCharCreateCardRootScale = 0.18f;

// The card model in its own space: card i's dummy stands at x = (i - 2) x kCardSpacing on the
// plane y = 0; its card (and box) reaches kCardHalfWidth either side and from z = 0 to
// kCardHeight.
inline constexpr float kCharCreateCardSpacing = 300.0f;
inline constexpr float kCharCreateCardHalfWidth = 100.0f;
inline constexpr float kCharCreateCardHeight = 300.0f;

// The camera: where it stands and the point it looks at (the middle card's centre, in world
// space), with the frustum -0.5 to 0.5 across and -0.375 to 0.375 up at unit distance.
inline const NiPoint3 kCharCreateCameraPosition(0.0f, -300.0f, 27.0f);
inline const NiPoint3 kCharCreateCameraTarget(0.0f, 0.0f, 27.0f);

// The stands of the two previews, in world space.
inline const NiPoint3 kCharCreateAvatarPosition(70.0f, -120.0f, 0.0f);
inline const NiPoint3 kCharCreateFacePosition(0.0f, -1000.0f, 0.0f);

// The five card dummy names, in card order (Fighter, Cleric, Archer, Mage, Joker).
inline constexpr const char* kCharCreateCardNames[5] = {
    "Dummy_Fighter_F_Move", "Dummy_Cleric_F_Move", "Dummy_Archer_F_Move", "Dummy_Mage_F_Move",
    "Dummy_Joker_F_Move"};

// The class names of the effect files, in card order.
inline constexpr const char* kCharCreateClassNames[5] = {"Fighter", "Cleric", "Archer", "Mage",
                                                         "Joker"};

// The card actor's target codes: 0 (idle), then for card i (i + 1) x 100 (pick), + 10 (to
// female), + 20 (to male), + 11 (confirm female), + 21 (confirm male).
inline constexpr std::uint32_t kCharCreateCardCodeCount = 26;
extern const std::uint32_t kCharCreateCardCodes[kCharCreateCardCodeCount];

// The sequence lengths in seconds. Every sequence is clamped (it plays once and holds its last
// pose), begins at key time 0, ends at its length, runs at frequency 1 and carries the text keys
// "start" at 0 and "end" at its length; every code moves to every other by a cross-fade of
// kCharCreateCardBlend seconds, which starts the destination at once.
inline constexpr float kCharCreateIdleLength = 0.5f;
inline constexpr float kCharCreatePickLength = 0.6f;
inline constexpr float kCharCreateGenderLength = 0.5f;
inline constexpr float kCharCreateConfirmLength = 0.8f;
inline constexpr float kCharCreateCardBlend = 0.1f;

// The effects' length in seconds (their controllers run from 0 to it, clamped).
inline constexpr float kCharCreateEffectLength = 1.0f;

// CharCreateCardSequenceLength
//   The length of the code's sequence; a negative value for a code the actor does not hold.
float CharCreateCardSequenceLength(std::uint32_t uiCode);

// CharCreateCardCentre
//   The world point at the middle of card uiIndex (0 to 4) with the card model under a root of
//   scale kCharCreateCardRootScale at the origin: 0.18 x its model-space centre.
NiPoint3 CharCreateCardCentre(unsigned int uiIndex);

// CharCreateCardScreenPoint
//   The pixel (x right, y down) of a uiWidth x uiHeight screen at which card uiIndex's centre
//   appears through the scene's camera (full viewport); iX and iY rounded to the nearest pixel.
void CharCreateCardScreenPoint(unsigned int uiIndex, std::uint32_t uiWidth, std::uint32_t uiHeight,
                               std::int32_t& iX, std::int32_t& iY);

// CharCreateGapScreenPoint
//   The pixel halfway between card uiIndex and card uiIndex + 1 (uiIndex 0 to 3), where no card
//   is hit.
void CharCreateGapScreenPoint(unsigned int uiIndex, std::uint32_t uiWidth, std::uint32_t uiHeight,
                              std::int32_t& iX, std::int32_t& iY);

// WriteCharCreateScenes
//   Writes the background scene, the card actor with its model and sequences, and the ten effect
//   files into clientRoot; true when all are written, false with the first failure's error.
bool WriteCharCreateScenes(const std::string& clientRoot, std::string& error);
