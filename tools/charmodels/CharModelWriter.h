#pragma once

// Writes character model files as the game's data lays them out, for tests, benchmarks and the
// sample data folder. Every file is written under a client folder at its Windows-style relative
// path (either separator; folders made as needed), so a test may write the same tree with other
// letter cases or doubled separators.
//
// What a body model holds (BuildCharBody):
//   "CharRoot" (the actor's model root)
//     "Bip01" skeleton: "Bip01 Pelvis" -> "Bip01 Spine" -> "Bip01 Head", and the limb bones
//       "Bip01 L Thigh", "Bip01 R Thigh", "Bip01 L Foot", "Bip01 R Foot", "Bip01 L UpperArm",
//       "Bip01 R UpperArm"; the 24 slot nodes of kCharSlotNames hang under the bones.
//     "LOD0", "LOD1", "LOD2" (or, without levels, the meshes directly under the root), each with
//       the skinned meshes "Body", "Leg" and "Shoes" (fewer triangles at higher levels).
//     "#Face" with its face mesh, textured; "EyeShape" with a textured eye mesh; the built-in
//       hair parts "#Hair01" to "#Hair06".
//     "Haduri Light" holding a point light in front of the face that lights the model (written
//       switched on; the model cache switches it off, the portraits on).
//     With portraitCameras (the class lines' game actors), "Haduri01" to "Haduri03", each
//       holding a camera that frames the head from the front, from its left and from its right.
//     With boneLod, "Bip01" holds the string extra data "NiBoneLOD#BoneRoot" and a bone-LOD
//     controller of three levels: every bone at level 0, each level's meshes with their skin
//     instances, and all nine meshes as its shapes.
// Armour sets ("set%03d.nif", "Joker-m.nif") hold "Body", "Leg" and "Shoes" with the same bones,
// with or without levels (a set with levels carries the bone-LOD controller as a body does).
// The body's meshes are boxes that move with their bones: the trunk with "Bip01 Spine", each arm
// with its upper arm, each leg with its thigh and each shoe with its foot.
// Actor files list their sequences (CharActorSequenceIds, or for a monster
// CreatureSequenceIds) in keyframe files of eight sequences each, "<stem>.kf" and then
// "<stem>_1.kf", "<stem>_2.kf" ...; CharMotions.h gives the sequences.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiNode.h"
#include "tools/charmodels/CharMotions.h"

// The 24 attachment slot names, by slot.
extern const char* const kCharSlotNames[24];

// The sequence ids of the written actors; kCharSequenceIds[0] is 801100.
inline constexpr std::uint32_t kCharSequenceCount = 3;
extern const std::uint32_t kCharSequenceIds[kCharSequenceCount];

// The plain ids of the families (idles, walk and run, three attacks, two hit reactions and the
// death) that a monster's actor holds; every player actor holds them too.
inline constexpr std::uint32_t kMobSequenceCount = 10;
extern const std::uint32_t kMobSequenceIds[kMobSequenceCount];

// CharLineSequenceIds
//   The ids of a class line's actors (line 0 Fighter to 4 Joker): kCharSequenceIds, the plain
//   family ids, the random idles, the half-variant attacks, the seat transitions, the look
//   sequences, the casts, the named actions (the jump, emotes, gathering, production, the flag,
//   the restart and the metamorphosis, CharMotions.h) and the ids with the line's unarmed
//   weapon offsets (the Archer's also with the bow's offset 40).
std::vector<std::uint32_t> CharLineSequenceIds(std::uint32_t line);

// CreatureSequenceIds
//   The ids of a monster's actor: kCharSequenceIds, kMobSequenceIds and the metamorphosis
//   actions (kMetamorphosisId, kBirdIdleId, kUnMetamorphosisId).
std::vector<std::uint32_t> CreatureSequenceIds();

// CharActorSequenceIds
//   The ids of a class line's actor of the kind: CharLineSequenceIds, and the gender's
//   CharSelectPoseIds for the character-select actor or kCharCreatePoseIds for the creation
//   actor (each id once).
std::vector<std::uint32_t> CharActorSequenceIds(std::uint32_t line, std::uint8_t gender,
                                                CharActorKind kind);

// The five class lines' model folders, by line (1, 6, 11, 16, 21).
extern const char* const kCharLineFolders[5];

struct CharBodyOptions {
    // The model root's name, which the actor file names.
    std::string rootName = "CharRoot";
    // "LOD0" to "LOD2" groups; without, one set of meshes under the root.
    bool levels = true;
    // The slot nodes; a name listed in skipSlots is left out.
    std::vector<std::string> skipSlots;
    bool face = true;
    bool eyeShape = true;
    std::uint32_t hairParts = 6;
    bool light = true;
    // The portrait cameras "Haduri01" to "Haduri03".
    bool portraitCameras = false;
    // The bone-LOD controller on "Bip01" (only with levels).
    bool boneLod = true;
    // The colour of the body meshes (the others are shades of it).
    std::uint8_t red = 200, green = 160, blue = 120;
    // A collision sphere on the model root, kCharPickRadius about a point that high above it
    // (the body's middle): the world's character picks test collision volumes.
    bool pickVolume = false;
};

// The pick sphere's radius; its centre stands this high above the model root.
inline constexpr float kCharPickRadius = 20.0f;

// BuildCharBody
//   The body model described above.
NiNodePtr BuildCharBody(const CharBodyOptions& options);

// BuildBox
//   A closed box between two corners, 8 vertices and 12 triangles, with texture coordinates, a
//   material of the colour (emissive and diffuse) and an empty texturing property (so textures
//   can be given to it).
NiRefPtr<NiTriShape> BuildBox(const char* pcName, const NiPoint3& kLow, const NiPoint3& kHigh,
                              const NiColor& kColor);

// BuildArmourSet
//   A set file's root: "Body", "Leg" and "Shoes" skinned to the bones of the body's skeleton
//   (plus missingBone, a bone the body lacks, when not empty), under "LOD0".."LOD2" when levels.
NiNodePtr BuildArmourSet(bool levels, const std::string& missingBone, std::uint8_t shade);

// BuildUpgradeTexEffect
//   An upgrade texture effect scene: its first child a mesh "EffectMesh" whose texturing
//   property holds one-colour textures in the glow (4) and dark (1) slots (and the detail slot
//   2 when detail) and, when animated, a texture-transform controller of the glow map's
//   u translation; "EffectNode" holding a point light "EffectLight".
NiNodePtr BuildUpgradeTexEffect(bool detail, bool animated);

// WriteUpgradeTexEffect
//   BuildUpgradeTexEffect(true, true) at "ResItem\UpgradeTexEff%02u.nif".
bool WriteUpgradeTexEffect(const std::string& clientRoot, std::uint32_t no, std::string& error);

// BuildPartModel
//   A small part model: a root named name holding one textured quad (its first child).
NiNodePtr BuildPartModel(const std::string& name, std::uint8_t shade);

// BuildFaceModel
//   A face model: "LODGroup01" with a face mesh and an "EyeShape" node with an eye mesh.
NiNodePtr BuildFaceModel(std::uint8_t shade);

// WriteClientFile
//   Writes bytes at the relative path under clientRoot; false with error naming the file.
bool WriteClientFile(const std::string& clientRoot, const std::string& relative,
                     const std::string& bytes, std::string& error);

// WriteSceneFile
//   The scene file of the objects (top-level, in order) at the relative path.
bool WriteSceneFile(const std::string& clientRoot, const std::string& relative,
                    const std::vector<NiObject*>& objects, std::string& error);

// TextureBytes
//   An uncompressed 32-bit DDS or (tga) TGA of one colour, width x height.
std::string TextureBytes(std::uint32_t width, std::uint32_t height, std::uint8_t red,
                         std::uint8_t green, std::uint8_t blue, bool tga = false);

// WriteCharActor
//   The actor file "<folder>-m.kfm" / "<folder>-f.kfm" in actorDir (relative, ending in a
//   separator), naming the model "<folder>-x.nif" and the keyframe files "<folder>-x.kf",
//   "<folder>-x_1.kf" ..., with the model and keyframe files beside it; the keyframe files only
//   when withSequences. The actor of a class line's folder holds CharActorSequenceIds of the
//   kind its path names ("CharSelectAni" the character-select actor, "CharCreateAni" the
//   creation actor, else the game's); another folder name holds kCharSequenceIds.
bool WriteCharActor(const std::string& clientRoot, const std::string& actorDir,
                    const std::string& folder, std::uint8_t gender, const CharBodyOptions& options,
                    std::string& error, bool withSequences = true);

// WriteCreatureActor
//   A monster's or mount's actor "ResChar\<model>\<model>.kfm" with its model "<model>.nif" (a
//   body of the options) and keyframe files "<model>.kf", "<model>_1.kf" ... beside it.
bool WriteCreatureActor(const std::string& clientRoot, const std::string& model,
                        const CharBodyOptions& options, std::string& error);

// The ids a mount's actor holds: every mount's idle, walk and run (101000, 201000, 202000) and
// the special mount's two sequences (203000, 204000).
inline constexpr std::uint32_t kMountSequenceCount = 5;
extern const std::uint32_t kMountSequenceIds[kMountSequenceCount];

// The height of a written mount's seat node "#Chair" above its model root.
inline constexpr float kMountSeatHeight = 40.0f;

// WriteMountActor
//   A mount's actor "ResChar\<model>\<model>.kfm" of kMountSequenceIds with its model (a body of
//   the options) and keyframe files beside it; with chair, the seat node "#Chair" hangs under
//   "Bip01 Spine" at kMountSeatHeight.
bool WriteMountActor(const std::string& clientRoot, const std::string& model,
                     const CharBodyOptions& options, bool chair, std::string& error);

// WriteArmourSet
//   "ResChar\<folder>-x\set%03d.nif": BuildArmourSet of the options.
bool WriteArmourSet(const std::string& clientRoot, const std::string& folder, std::uint8_t gender,
                    std::uint32_t setNo, bool levels, const std::string& missingBone,
                    std::string& error);

// WritePartFile
//   A part model (BuildPartModel) at "ResChar\<relative>.nif" and, when texture is not empty,
//   its texture at "ResChar\<texture>.dds" (relative paths as MakePartPath gives them).
bool WritePartFile(const std::string& clientRoot, const std::string& relative,
                   const std::string& texture, std::string& error);

// BuildItemModel
//   An item model: a root named name whose first child is the item's mesh, with the nodes
//   "Left" and "Right" when twoPiece and the nodes "WUP01".."WUPnn" for wupNodes upgrade points.
NiNodePtr BuildItemModel(const std::string& name, bool twoPiece, std::uint32_t wupNodes);

// WriteItemModel
//   "ResItem\<folder><name>.nif" (folder "", "Female\" or "Male\") and its texture
//   "ResItem\<folder><texture>.dds" when texture is not empty.
bool WriteItemModel(const std::string& clientRoot, const std::string& folder,
                    const std::string& name, const std::string& texture, bool twoPiece,
                    std::uint32_t wupNodes, std::string& error);

// WriteDamageShake
//   "ResCtrl\CharDamageShake.nif": a node with a transform controller that shakes it.
bool WriteDamageShake(const std::string& clientRoot, std::string& error);

// The height curve of "ResCtrl\jump.nif": its length in seconds and its peak.
inline constexpr float kJumpCurveLength = 0.6f;
inline constexpr float kJumpCurvePeak = 30.0f;

// WriteJumpCurve
//   "ResCtrl\jump.nif": a root with the node "Jump" whose transform controller lifts it along
//   a parabola from 0 up to kJumpCurvePeak and back to 0 over kJumpCurveLength (clamped).
bool WriteJumpCurve(const std::string& clientRoot, std::string& error);

// WriteQuestSigns
//   "ResSystem\GetQuest.nif", "IngQuest.nif" and "FinQuest.nif".
bool WriteQuestSigns(const std::string& clientRoot, std::string& error);

// WriteHouseModel
//   "ResChar\MiniHouse\<name>.nif" (the fallback house is "mushroom").
bool WriteHouseModel(const std::string& clientRoot, const std::string& name, std::string& error);

// WriteCharacterModels
//   For the five class lines and both genders: the game actor under "ResChar\<folder>-x\", the
//   character-select and creation actors under "ResMenu\CharSelect\CharSelectAni\" and
//   "ResMenu\CharCreate\CharCreateAni\" (the case of the creation screen's own folder, which
//   the client names "charcreate"), set 0 (the Joker's set 0 is its model file "Joker-x.nif"),
//   face models 1 and 2, face textures 0 to 3 and eye-shape textures 0 and 1; then the damage
//   shake, the jump curve, the quest signs, the "mushroom" house and the ten player action files
//   (WritePlayerActionFiles). The bytes of the bodies, keyframe and actor files are made once
//   per program and kept, so writing the models again costs little more than the file writes.
bool WriteCharacterModels(const std::string& clientRoot, std::string& error);
