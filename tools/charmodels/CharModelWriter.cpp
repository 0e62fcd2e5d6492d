/*
 * Builds small box-made characters, armour, items and effects as scene trees and writes them, with
 * their animation files, under a client folder. Skeleton places the bones, an Update gives them
 * world places, and only then does AddMeshes bind skinned boxes to them. WriteSceneFile saves a
 * tree straight to disk, while actors go through SceneBytes and WriteActor, which adds keyframe
 * files and the actor file naming them. Both ways end in WriteClientFile, and CachedBytes shares
 * finished bytes between calls under one lock. WriteCharacterModels runs the standard set and
 * stops at the first failure.
 */
#include "tools/charmodels/CharModelWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/KfmFileWriter.h"
#include "tools/animdata/AnimationSamples.h"
#include "tools/charmodels/ActionFileWriter.h"
#include "tools/charmodels/CharMotions.h"

// Runs parallel to kSlotPlaces: BuildCharBody uses one index for both tables, so a slot inserted
// here needs its place inserted at the same position there.
const char* const kCharSlotNames[24] = {
    "HatAcc",       "HairLink",      "FaceLink",      "Eye",           "Mouth",
    "Chest",        "Back",          "LeftShoulder",  "RightShoulder", "Shield",
    "Weapon",       "LeftBracelet",  "RightBracelet", "Belt",          "Tail",
    "LeftShoesAcc", "RightShoesAcc", "LeftUpperArm",  "RightUpperArm", "LeftThigh",
    "RightThigh",   "LeftCalf",      "RightCalf",     "World"};

const std::uint32_t kCharSequenceIds[kCharSequenceCount] = {801100, 801200, 802100};

const std::uint32_t kMobSequenceIds[kMobSequenceCount] = {101000, 102000, 201000, 202000, 301000,
                                                          302000, 303000, 401000, 402000, 501000};

// The position is the class line number. WriteLineActor searches this table to turn a folder name
// back into its line, so the spelling and case must match what callers pass.
const char* const kCharLineFolders[5] = {"Fighter", "Cleric", "Archer", "Mage", "Joker"};

namespace {

// A bone: its name, parent (index, -1 the skeleton root's parent) and place in model space.
struct Bone {
    const char* name;
    int parent;
    NiPoint3 position;
};

constexpr int kNoParent = -1;
// A parent must come before its children, because Skeleton attaches each bone to a node it has
// already made. The positions in this list are also used as bone numbers by kSlotPlaces,
// kMeshKinds and the head lookup in BuildCharBody, so inserting a bone means renumbering those.
const Bone kBones[] = {
    {"Bip01", kNoParent, NiPoint3(0.0f, 0.0f, 0.0f)},
    {"Bip01 Pelvis", 0, NiPoint3(0.0f, 0.0f, 20.0f)},
    {"Bip01 Spine", 1, NiPoint3(0.0f, 0.0f, 30.0f)},
    {"Bip01 Head", 2, NiPoint3(0.0f, 0.0f, 48.0f)},
    {"Bip01 L Thigh", 1, NiPoint3(-4.0f, 0.0f, 18.0f)},
    {"Bip01 R Thigh", 1, NiPoint3(4.0f, 0.0f, 18.0f)},
    {"Bip01 L Foot", 4, NiPoint3(-4.0f, 0.0f, 2.0f)},
    {"Bip01 R Foot", 5, NiPoint3(4.0f, 0.0f, 2.0f)},
    {"Bip01 L UpperArm", 2, NiPoint3(-9.0f, 0.0f, 40.0f)},
    {"Bip01 R UpperArm", 2, NiPoint3(9.0f, 0.0f, 40.0f)},
};

// The portraits: the point the cameras look at (the middle of the face, which looks along -y),
// the cameras' eyes (front, its left, its right), and the light in front above the face.
const NiPoint3 kPortraitTarget(0.0f, 0.0f, 50.0f);
// The three eyes stand about 45 units from the target (45.0 in front, 45.3 at the sides), so the
// head keeps nearly the same size in each view.
const NiPoint3 kPortraitEyes[3] = {NiPoint3(0.0f, -45.0f, 52.0f), NiPoint3(-14.0f, -43.0f, 52.0f),
                                   NiPoint3(14.0f, -43.0f, 52.0f)};
const NiPoint3 kPortraitLightPlace(-10.0f, -40.0f, 62.0f);

// PortraitCamera
//   A camera at the eye looking at kPortraitTarget, up along z: it looks along its own x axis,
//   its y axis up and its z axis right; a narrow square view of the head.
NiRefPtr<NiCamera> PortraitCamera(const NiPoint3& kEye) {
    NiPoint3 kLook = kPortraitTarget - kEye;
    // The eye must differ from the target, or the length is zero. It must also not stand straight
    // above or below it, or the cross product with the z axis has no direction.
    kLook = kLook * (1.0f / kLook.Length());
    const NiPoint3 kRight = NiPoint3::NormalizedCross(kLook, NiPoint3(0.0f, 0.0f, 1.0f));
    NiMatrix3 kTurn;
    // For a level look along +y, kRight is (1, 0, 0) and the cross of right and look gives (0, 0,
    // 1), so the columns hold look, up and right as three unit axes.
    kTurn.SetCol(0, kLook);
    kTurn.SetCol(1, NiPoint3::Cross(kRight, kLook));
    kTurn.SetCol(2, kRight);
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetRotate(kTurn);
    spCamera->SetTranslate(kEye);
    spCamera->SetViewFrustum(NiFrustum(-0.22f, 0.22f, 0.22f, -0.22f, 1.0f, 400.0f));
    return spCamera;
}

// The bone each slot hangs under (an index into kBones) and its place in model space.
struct SlotPlace {
    int bone;
    NiPoint3 position;
};
// Places are in model space and become offsets from the bone only when BuildCharBody subtracts the
// bone's own position. Moving a bone in kBones therefore leaves the slots where they are.
const SlotPlace kSlotPlaces[24] = {
    {3, NiPoint3(0.0f, 0.0f, 58.0f)},   {3, NiPoint3(0.0f, 0.0f, 53.0f)},
    {3, NiPoint3(0.0f, -3.0f, 50.0f)},  {3, NiPoint3(0.0f, -4.0f, 51.0f)},
    {3, NiPoint3(0.0f, -4.0f, 47.0f)},  {2, NiPoint3(0.0f, -4.0f, 38.0f)},
    {2, NiPoint3(0.0f, 4.0f, 38.0f)},   {8, NiPoint3(-9.0f, 0.0f, 43.0f)},
    {9, NiPoint3(9.0f, 0.0f, 43.0f)},   {8, NiPoint3(-11.0f, -2.0f, 30.0f)},
    {9, NiPoint3(11.0f, -2.0f, 30.0f)}, {8, NiPoint3(-10.0f, 0.0f, 32.0f)},
    {9, NiPoint3(10.0f, 0.0f, 32.0f)},  {1, NiPoint3(0.0f, -3.0f, 22.0f)},
    {1, NiPoint3(0.0f, 4.0f, 20.0f)},   {6, NiPoint3(-4.0f, -1.0f, 1.0f)},
    {7, NiPoint3(4.0f, -1.0f, 1.0f)},   {8, NiPoint3(-9.0f, 0.0f, 38.0f)},
    {9, NiPoint3(9.0f, 0.0f, 38.0f)},   {4, NiPoint3(-4.0f, 0.0f, 15.0f)},
    {5, NiPoint3(4.0f, 0.0f, 15.0f)},   {6, NiPoint3(-4.0f, 0.0f, 8.0f)},
    {7, NiPoint3(4.0f, 0.0f, 8.0f)},    {0, NiPoint3(0.0f, 0.0f, 0.0f)}};

// A mesh kind: its boxes in model space, each moving with one bone of the mesh's bones (by
// index into kBones), so that limbs swing apart when their bones turn.
struct MeshBox {
    NiPoint3 low;
    NiPoint3 high;
    int bone;
};
// The bones list must name the bone of each box. AddMeshes walks this list to hand out weights, so
// a box whose bone is absent would end up with vertices that no bone moves.
struct MeshKind {
    const char* name;
    std::vector<MeshBox> boxes;
    std::vector<int> bones;
};
// Together the boxes of a mesh fill the one box the mesh would be in its rest pose.
const MeshKind kMeshKinds[3] = {
    {"Body",
     {{NiPoint3(-5.5f, -4.0f, 22.0f), NiPoint3(5.5f, 4.0f, 45.0f), 2},
      {NiPoint3(-8.0f, -4.0f, 22.0f), NiPoint3(-5.5f, 4.0f, 45.0f), 8},
      {NiPoint3(5.5f, -4.0f, 22.0f), NiPoint3(8.0f, 4.0f, 45.0f), 9}},
     {2, 8, 9}},
    {"Leg",
     {{NiPoint3(-7.0f, -3.5f, 5.0f), NiPoint3(0.0f, 3.5f, 22.0f), 4},
      {NiPoint3(0.0f, -3.5f, 5.0f), NiPoint3(7.0f, 3.5f, 22.0f), 5}},
     {4, 5}},
    {"Shoes",
     {{NiPoint3(-7.0f, -4.5f, 0.0f), NiPoint3(0.0f, 4.5f, 5.0f), 6},
      {NiPoint3(0.0f, -4.5f, 0.0f), NiPoint3(7.0f, 4.5f, 5.0f), 7}},
     {6, 7}},
};

// Turns byte colours into 0 to 1 floats and scales them. A factor above 1 brightens, and nothing
// is clamped here: 255 with factor 1.1 gives 1.1.
NiColor Shade(std::uint8_t red, std::uint8_t green, std::uint8_t blue, float factor) {
    return NiColor(red / 255.0f * factor, green / 255.0f * factor, blue / 255.0f * factor);
}

// The vertices one bone moves and their weights.
using BoneWeights = std::vector<std::pair<std::uint16_t, float>>;

// Skin
//   Binds the mesh to the named bones of the skeleton with the vertex weights of each; the root
//   parent is the model root, which stands at the model's origin.
void Skin(NiTriShape* pkShape, NiNode* pkRoot, const std::vector<std::string>& kBoneNames,
          const std::vector<BoneWeights>& kWeights) {
    const std::uint32_t uiBones = static_cast<std::uint32_t>(kBoneNames.size());
    auto spBoneData = std::make_unique<NiSkinData::BoneData[]>(uiBones);
    auto spBones = std::make_unique<NiAVObject*[]>(uiBones);
    for (std::uint32_t b = 0; b < uiBones; b++) {
        // Found by name under the root, so the skeleton must already be attached there.
        NiAVObject* pkBone = pkRoot->FindObjectByName(kBoneNames[b].c_str());
        // The world place is only right after an Update of the root. BuildCharBody and
        // BuildArmourSet run one after attaching the skeleton and before adding meshes; without it
        // the offsets below would be taken from stale places.
        NiPoint3 kPlace = pkBone != nullptr ? pkBone->GetWorldTranslate() : NiPoint3::ZERO;
        if (pkBone == nullptr) {
            // A bone the skeleton lacks (armour sets on purpose): a detached stand-in.
            NiNodePtr spLoose = new NiNode;
            spLoose->SetName(kBoneNames[b].c_str());
            // Attaching does two things. The root keeps the node alive after spLoose goes out of
            // scope, while pkBone is still in use, and the next mesh that asks for the same name
            // finds this node instead of making another. A set of three levels thus shares one
            // such node.
            pkRoot->AttachChild(spLoose);
            pkBone = spLoose;
        }
        spBones[b] = pkBone;
        NiSkinData::BoneData& kData = spBoneData[b];
        // The offset undoes the bone's place, so in the rest pose a vertex comes back to where it
        // was modelled. With the left upper arm at (-9, 0, 40), the corner (-8, 4, 45) becomes (1,
        // 4, 5) in bone space. A plain translation is enough because Skeleton gives the bones no
        // rotation or scale.
        kData.m_kSkinToBone = NiTransform(NiMatrix3::IDENTITY, -kPlace, 1.0f);
        // A generous sphere around the bone: the farthest corner that a bone of kMeshKinds moves
        // with full weight lies about 18.8 units away, between an upper arm and the inner bottom
        // edge of its box.
        kData.m_kBound = NiBound(NiPoint3::ZERO, 40.0f);
        const BoneWeights& kVerts = kWeights[b];
        kData.m_usVerts = static_cast<std::uint16_t>(kVerts.size());
        kData.m_pkBoneVertData = std::make_unique<NiSkinData::BoneVertData[]>(kVerts.size());
        for (std::size_t v = 0; v < kVerts.size(); v++) {
            kData.m_pkBoneVertData[v].m_usVert = kVerts[v].first;
            kData.m_pkBoneVertData[v].m_fWeight = kVerts[v].second;
        }
    }
    // The weight arrays move into the skin data and the bone array into the skin instance, so
    // neither local may be used after these two lines.
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData(uiBones, std::move(spBoneData), NiTransform());
    pkShape->SetSkinInstance(new NiSkinInstance(spSkinData, pkRoot, std::move(spBones)));
}

// Defined near the end of the file in the same unnamed namespace; AddMeshes and BuildBox need it
// earlier.
NiRefPtr<NiTriShape> BuildBoxes(const char* pcName,
                                const std::vector<std::pair<NiPoint3, NiPoint3>>& kBoxes,
                                const NiColor& kColor);

// AddMeshes
//   The three skinned meshes under pkParent, the level's boxes shrunk a little per level. Each
//   box moves with its own bone; a missing bone joins the body's trunk with weight 0.
void AddMeshes(NiNode* pkParent, NiNode* pkRoot, std::uint32_t uiLevel, const NiColor& kColor,
               const std::string& missingBone, NiBoneLODController* pkLod = nullptr) {
    // Level 0 keeps full size, level 1 gets 0.95 and level 2 gets 0.90.
    const float fShrink = 1.0f - 0.05f * static_cast<float>(uiLevel);
    for (const MeshKind& kKind : kMeshKinds) {
        std::vector<std::pair<NiPoint3, NiPoint3>> kBoxes;
        for (const MeshBox& kBox : kKind.boxes) {
            const NiPoint3 kCentre = (kBox.low + kBox.high) * 0.5f;
            // Each box shrinks about its own centre, not the model's, so neighbouring boxes part a
            // little. At level 1 the left leg box goes from x -7..0 to -6.825..-0.175.
            kBoxes.emplace_back(kCentre + (kBox.low - kCentre) * fShrink,
                                kCentre + (kBox.high - kCentre) * fShrink);
        }
        NiRefPtr<NiTriShape> spShape = BuildBoxes(kKind.name, kBoxes, kColor);
        pkParent->AttachChild(spShape);
        std::vector<std::string> kNames;
        std::vector<BoneWeights> kWeights;
        for (int iBone : kKind.bones) {
            kNames.push_back(kBones[iBone].name);
            BoneWeights kVerts;
            for (std::size_t uiBox = 0; uiBox < kKind.boxes.size(); uiBox++) {
                if (kKind.boxes[uiBox].bone == iBone) {
                    for (std::uint16_t v = 0; v < 8; v++) {
                        // Relies on BuildBoxes giving box n the vertices n * 8 to n * 8 + 7. In
                        // "Body" the left arm is box 1, so its bone gets vertices 8 to 15. Each
                        // vertex belongs to one bone with weight 1, so the weights of a vertex sum
                        // to 1.
                        kVerts.emplace_back(static_cast<std::uint16_t>(uiBox * 8 + v), 1.0f);
                    }
                }
            }
            kWeights.push_back(kVerts);
        }
        // Only "Body" gets the extra bone. It refers to vertices 0 to 7, the trunk box, but weight
        // 0 keeps it from moving them, and their sum stays 1. The bone still stands in the skin's
        // bone list, so a reader must resolve it.
        if (!missingBone.empty() && std::strcmp(kKind.name, "Body") == 0) {
            kNames.push_back(missingBone);
            BoneWeights kVerts;
            for (std::uint16_t v = 0; v < 8; v++) {
                kVerts.emplace_back(v, 0.0f);
            }
            kWeights.push_back(kVerts);
        }
        Skin(spShape, pkRoot, kNames, kWeights);
        if (pkLod != nullptr) {
            // Must follow Skin, which creates the skin instance passed here.
            pkLod->AddSkin(uiLevel, spShape, spShape->GetSkinInstance());
            pkLod->AddShape(spShape);
        }
    }
}

// BoneLod
//   The bone-LOD controller of three levels on the skeleton's top bone, every bone at level 0,
//   and the bone-root mark beside it.
NiBoneLODController* BoneLod(const std::vector<NiNode*>& kNodes) {
    // Index 0 is the bone without a parent, so the mark and the controller sit at the top of the
    // chain. kNodes must come from Skeleton and must not be empty.
    NiNode* pkTop = kNodes[0];
    pkTop->AddExtraData("NiBoneLOD#BoneRoot", new NiStringExtraData("NiBoneLOD#BoneRoot"));
    NiBoneLODController* pkLod = new NiBoneLODController;
    pkLod->SetNumberOfBoneLODs(3);
    for (NiNode* pkBone : kNodes) {
        pkLod->AddBone(0, pkBone);
    }
    // Setting the target ties the controller to the top bone. The caller gets a plain pointer and
    // uses it to register skins while the model is alive.
    pkLod->SetTarget(pkTop);
    return pkLod;
}

// Skeleton
//   The bones under a new "Bip01" chain, each placed by its model-space position; the bones by
//   index in rkNodes.
NiNodePtr Skeleton(std::vector<NiNode*>& rkNodes) {
    // The list holds plain pointers and owns nothing: the nodes live as long as the returned tree
    // does. A caller must attach or keep that tree before using the list.
    rkNodes.clear();
    NiNodePtr spTop;
    for (const Bone& kBone : kBones) {
        NiNodePtr spNode = new NiNode;
        spNode->SetName(kBone.name);
        const NiPoint3 kParentPlace =
            kBone.parent == kNoParent ? NiPoint3::ZERO : kBones[kBone.parent].position;
        // Children store an offset from their parent. The left foot at (-4, 0, 2) under the thigh
        // at (-4, 0, 18) gets (0, 0, -16). Subtraction is enough because no bone is turned.
        spNode->SetTranslate(kBone.position - kParentPlace);
        if (kBone.parent == kNoParent) {
            // spNode is released at the end of each pass, so this reference is what keeps the top
            // bone alive; the others are held by their parents.
            spTop = spNode;
        } else {
            rkNodes[static_cast<std::size_t>(kBone.parent)]->AttachChild(spNode);
        }
        rkNodes.push_back(spNode);
    }
    return spTop;
}

// Paths in this code are spelled with backslashes; they become forward slashes so that
// std::filesystem splits them into folders on any platform.
std::string ToSlashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

} // namespace

// Assembles the body in a fixed order: skeleton, slots, Update, then skinned meshes and the
// optional parts. The optional parts under the head use its local space, while lights and cameras
// hang under the root in model space.
NiNodePtr BuildCharBody(const CharBodyOptions& options) {
    NiNodePtr root = new NiNode;
    root->SetName(options.rootName.c_str());
    std::vector<NiNode*> kNodes;
    root->AttachChild(Skeleton(kNodes));
    for (std::size_t s = 0; s < 24; s++) {
        bool bSkip = false;
        // Names are compared exactly, and a name that matches no slot has no effect.
        for (const std::string& kName : options.skipSlots) {
            bSkip = bSkip || kName == kCharSlotNames[s];
        }
        if (bSkip) {
            continue;
        }
        NiNodePtr spSlot = new NiNode;
        spSlot->SetName(kCharSlotNames[s]);
        const SlotPlace& kPlace = kSlotPlaces[s];
        // "Weapon" is slot 10 on bone 9: (11, -2, 30) minus (9, 0, 40) gives the offset (2, -2,
        // -10) from the right upper arm.
        spSlot->SetTranslate(kPlace.position - kBones[kPlace.bone].position);
        kNodes[static_cast<std::size_t>(kPlace.bone)]->AttachChild(spSlot);
    }
    // Gives the bones their world places, which Skin reads when the meshes are added below. It has
    // to stay between attaching the skeleton and the first AddMeshes.
    root->Update(0.0f, true);
    if (options.pickVolume) {
        NiCollisionData* pkData = new NiCollisionData(root);
        pkData->SetCollisionMode(NiCollisionData::USE_ABV);
        pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
        // The centre is one radius above the ground, so the sphere touches z = 0 at the model's
        // feet. It is a single volume for the whole model, and PROPAGATE_NEVER keeps the test from
        // going down into the meshes.
        pkData->SetModelVolume(
            new NiSphereBV(kCharPickRadius, NiPoint3(0.0f, 0.0f, kCharPickRadius)));
    }

    const NiColor kColor = Shade(options.red, options.green, options.blue, 1.0f);
    if (options.levels) {
        // The bone-LOD controller is made only together with levels; boneLod without levels has no
        // effect. A null pkLod makes AddMeshes skip the registration.
        NiBoneLODController* pkLod = options.boneLod ? BoneLod(kNodes) : nullptr;
        for (std::uint32_t uiLevel = 0; uiLevel < 3; uiLevel++) {
            NiNodePtr spLevel = new NiNode;
            char acName[8];
            std::snprintf(acName, sizeof(acName), "LOD%u", uiLevel);
            spLevel->SetName(acName);
            root->AttachChild(spLevel);
            // Skins bind against the root rather than the level node, so the three levels share
            // one skeleton.
            AddMeshes(spLevel, root, uiLevel, kColor, std::string(), pkLod);
        }
    } else {
        AddMeshes(root, root, 0, kColor, std::string());
    }
    // Index 3 of kBones is "Bip01 Head", at height 48.
    NiNode* pkHead = kNodes[3];
    if (options.face) {
        NiNodePtr spFace = new NiNode;
        spFace->SetName("#Face");
        // The box is in head space: z -4 to 5 is 44 to 53 in the model, which puts the portrait
        // target at height 50 inside the face. The factor 1.1 sets the face off from the body
        // colour.
        spFace->AttachChild(BuildBox("FaceMesh", NiPoint3(-4.0f, -5.0f, -4.0f),
                                     NiPoint3(4.0f, 3.0f, 5.0f),
                                     Shade(options.red, options.green, options.blue, 1.1f)));
        pkHead->AttachChild(spFace);
    }
    if (options.eyeShape) {
        NiNodePtr spEye = new NiNode;
        spEye->SetName("EyeShape");
        // The eyes begin at y = -5, exactly where the face box ends, and reach half a unit further
        // forward, so the face does not hide them.
        spEye->AttachChild(BuildBox("EyeMesh", NiPoint3(-3.0f, -5.5f, 1.0f),
                                    NiPoint3(3.0f, -5.0f, 2.0f), NiColor(0.1f, 0.1f, 0.1f)));
        pkHead->AttachChild(spEye);
    }
    // Parts count from 1, giving "#Hair01", "#Hair02" and so on; zero parts gives no node.
    for (std::uint32_t h = 1; h <= options.hairParts; h++) {
        NiNodePtr spHair = new NiNode;
        char acName[16];
        std::snprintf(acName, sizeof(acName), "#Hair%02u", h);
        spHair->SetName(acName);
        // Each part is 3 wide and stands 1 to the right of the one before, so neighbours overlap.
        // Part 1 is centred at -2.5 and spans x -4 to -1, part 2 spans -3 to 0.
        const float fSide = static_cast<float>(h) - 3.5f;
        spHair->AttachChild(BuildBox("HairMesh", NiPoint3(fSide - 1.5f, -3.0f, 4.0f),
                                     NiPoint3(fSide + 1.5f, 4.0f, 7.0f),
                                     NiColor(0.3f, 0.2f, 0.1f)));
        pkHead->AttachChild(spHair);
    }
    if (options.light) {
        NiNodePtr spLights = new NiNode;
        spLights->SetName("Haduri Light");
        NiRefPtr<NiPointLight> spLight = new NiPointLight;
        spLight->SetName("Haduri Point");
        spLight->SetTranslate(kPortraitLightPlace);
        spLight->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
        spLight->SetAmbientColor(NiColor(0.45f, 0.45f, 0.45f));
        // The light affects the whole model, not only the head, because the root is the affected
        // node.
        spLight->AttachAffectedNode(root);
        spLights->AttachChild(spLight);
        root->AttachChild(spLights);
    }
    if (options.portraitCameras) {
        for (std::uint32_t uiCamera = 0; uiCamera < 3; uiCamera++) {
            NiNodePtr spRig = new NiNode;
            char acName[16];
            std::snprintf(acName, sizeof(acName), "Haduri%02u", uiCamera + 1);
            spRig->SetName(acName);
            // The camera's place is in model space. That holds only because the rig node keeps its
            // default transform and hangs directly under the root.
            spRig->AttachChild(PortraitCamera(kPortraitEyes[uiCamera]));
            root->AttachChild(spRig);
        }
    }
    // A second Update takes in the meshes, face, hair, lights and cameras, which were attached
    // after the first one.
    root->Update(0.0f, true);
    return root;
}

// Uses the same skeleton, boxes and level names as BuildCharBody, without slots or head parts. The
// shade gives three linked colours: 100 becomes red 100, green 50 and blue 155.
NiNodePtr BuildArmourSet(bool levels, const std::string& missingBone, std::uint8_t shade) {
    // The set's meshes bind to a skeleton of the same bone names as the body's.
    NiNodePtr root = new NiNode;
    root->SetName("SetRoot");
    std::vector<NiNode*> kNodes;
    root->AttachChild(Skeleton(kNodes));
    // Needed before AddMeshes for the same reason as in BuildCharBody: Skin reads world places.
    root->Update(0.0f, true);
    const NiColor kColor = Shade(shade, shade / 2, 255 - shade, 1.0f);
    if (levels) {
        // Unlike the body, a set with levels has the bone-LOD controller in each case.
        NiBoneLODController* pkLod = BoneLod(kNodes);
        for (std::uint32_t uiLevel = 0; uiLevel < 3; uiLevel++) {
            NiNodePtr spLevel = new NiNode;
            char acName[8];
            std::snprintf(acName, sizeof(acName), "LOD%u", uiLevel);
            spLevel->SetName(acName);
            root->AttachChild(spLevel);
            AddMeshes(spLevel, root, uiLevel, kColor, missingBone, pkLod);
        }
    } else {
        AddMeshes(root, root, 0, kColor, missingBone);
    }
    root->Update(0.0f, true);
    return root;
}

namespace {

// Makes a 4 x 4 texture with a single mip level in memory, so the saved scene carries its pixels
// and needs no image beside it. The loop covers 16 pixels of 4 bytes, with alpha 255.
NiRefPtr<NiSourceTexture> OneColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 1);
    std::uint8_t* pucPixel = spPixels->GetPixels();
    for (std::uint32_t i = 0; i < 16; i++, pucPixel += 4) {
        pucPixel[0] = red;
        pucPixel[1] = green;
        pucPixel[2] = blue;
        pucPixel[3] = 255;
    }
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

} // namespace

// Puts a glow and a dark map on one small box, with an optional detail map and an optional
// animation, beside a node that holds a point light.
NiNodePtr BuildUpgradeTexEffect(bool detail, bool animated) {
    NiNodePtr root = new NiNode;
    root->SetName("UpgradeTexEffect");
    NiRefPtr<NiTriShape> spMesh = BuildBox("EffectMesh", NiPoint3(-1.0f, -1.0f, 0.0f),
                                           NiPoint3(1.0f, 1.0f, 1.0f), NiColor(1.0f, 1.0f, 1.0f));
    root->AttachChild(spMesh);
    // This is the empty NiTexturingProperty that BuildBoxes attaches to its shapes. The maps below
    // are set on it directly, so this function depends on BuildBoxes continuing to attach one.
    NiTexturingProperty* pkTexturing = NiDynamicCast<NiTexturingProperty>(spMesh->GetProperty(8));
    pkTexturing->SetGlowMap(new NiTexturingProperty::Map(OneColour(255, 200, 40), 0));
    pkTexturing->SetDarkMap(new NiTexturingProperty::Map(OneColour(90, 90, 90), 0));
    if (detail) {
        pkTexturing->SetDetailMap(new NiTexturingProperty::Map(OneColour(180, 120, 255), 0));
    }
    if (animated) {
        NiRefPtr<NiFloatData> spData = new NiFloatData;
        // The count 2 must match the key arrays. The data object takes over the new key array, so
        // nothing is freed here. The value runs from 0 at time 0 to 1 at time 1.
        spData->ReplaceKeys(MakeLinearFloatKeys({0.0f, 1.0f}, {0.0f, 1.0f}), 2,
                            NiKeyLibrary::LINKEY);
        NiRefPtr<NiTextureTransformController> spScroll =
            new NiTextureTransformController(new NiFloatInterpolator(spData));
        spScroll->SetTarget(pkTexturing);
        // The glow map must already be set, since it is fetched here as the thing to animate. The
        // dark and detail maps stay still.
        spScroll->SetTargetMap(pkTexturing->GetGlowMap(), pkTexturing);
    }
    NiNodePtr spEffects = new NiNode;
    spEffects->SetName("EffectNode");
    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    spLight->SetName("EffectLight");
    spEffects->AttachChild(spLight);
    root->AttachChild(spEffects);
    root->Update(0.0f, true);
    return root;
}

bool WriteUpgradeTexEffect(const std::string& clientRoot, std::uint32_t no, std::string& error) {
    char name[32];
    // The number is padded to two digits: 3 gives "UpgradeTexEff03.nif". It changes only the file
    // name; the effect itself is the same for each number.
    std::snprintf(name, sizeof(name), "ResItem\\UpgradeTexEff%02u.nif", no);
    NiNodePtr effect = BuildUpgradeTexEffect(true, true);
    return WriteSceneFile(clientRoot, name, {effect}, error);
}

// One warm-tinted box under a named root: green is 0.8 and blue 0.6 of the shade. The mesh takes
// the root's name with "Mesh" added, so the two can be told apart by name.
NiNodePtr BuildPartModel(const std::string& name, std::uint8_t shade) {
    NiNodePtr root = new NiNode;
    root->SetName(name.c_str());
    const float f = shade / 255.0f;
    root->AttachChild(BuildBox((name + "Mesh").c_str(), NiPoint3(-3.0f, -3.0f, 0.0f),
                               NiPoint3(3.0f, 3.0f, 4.0f), NiColor(f, f * 0.8f, f * 0.6f)));
    root->Update(0.0f, true);
    return root;
}

// Face and eye boxes have the same sizes as those in BuildCharBody and are likewise meant for head
// space. The face sits inside "LODGroup01", the eyes beside that group, so each can be found and
// swapped separately.
NiNodePtr BuildFaceModel(std::uint8_t shade) {
    NiNodePtr root = new NiNode;
    root->SetName("FaceModel");
    NiNodePtr spGroup = new NiNode;
    spGroup->SetName("LODGroup01");
    const float f = shade / 255.0f;
    spGroup->AttachChild(BuildBox("FaceMesh", NiPoint3(-4.0f, -5.0f, -4.0f),
                                  NiPoint3(4.0f, 3.0f, 5.0f), NiColor(f, f * 0.85f, f * 0.7f)));
    root->AttachChild(spGroup);
    NiNodePtr spEye = new NiNode;
    spEye->SetName("EyeShape");
    spEye->AttachChild(BuildBox("EyeMesh", NiPoint3(-3.0f, -5.5f, 1.0f),
                                NiPoint3(3.0f, -5.0f, 2.0f), NiColor(0.1f, 0.1f, 0.1f)));
    root->AttachChild(spEye);
    root->Update(0.0f, true);
    return root;
}

bool WriteClientFile(const std::string& clientRoot, const std::string& relative,
                     const std::string& bytes, std::string& error) {
    // Slashes are converted before the join, and the path is normalised so that "." and ".." parts
    // do not reach the folder creation.
    const std::filesystem::path path =
        (std::filesystem::path(clientRoot) / ToSlashes(relative)).lexically_normal();
    std::error_code failure;
    // The error_code form reports a failure instead of throwing. Folders that already exist are
    // not a failure.
    std::filesystem::create_directories(path.parent_path(), failure);
    if (failure) {
        error = "cannot make " + path.parent_path().string() + ": " + failure.message();
        return false;
    }
    // Binary mode keeps line-end bytes unchanged, and an existing file is replaced as a whole.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check matters: buffered bytes may only reach the disk now, and a failure
    // then sets the stream's state. A file that could not be opened is caught by the same check.
    file.close();
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool WriteSceneFile(const std::string& clientRoot, const std::string& relative,
                    const std::vector<NiObject*>& objects, std::string& error) {
    NiObjectStream stream;
    // The objects become the top-level objects of the stream in the given order. The pointers are
    // plain, so callers hold the trees in smart pointers until this returns.
    for (NiObject* pkObject : objects) {
        stream.InsertObject(pkObject);
    }
    std::unique_ptr<char[]> data;
    std::uint32_t size = 0;
    if (!stream.Save(data, size)) {
        error = "cannot write " + relative + ": the scene stream failed";
        return false;
    }
    // The size is passed explicitly because the stream holds zero bytes, at which a plain C string
    // would end.
    return WriteClientFile(clientRoot, relative, std::string(data.get(), size), error);
}

// Makes an image of one opaque colour, as TGA or as DDS. The pixel loop covers width * height, so
// a zero size gives an image without pixels.
std::string TextureBytes(std::uint32_t width, std::uint32_t height, std::uint8_t red,
                         std::uint8_t green, std::uint8_t blue, bool tga) {
    if (tga) {
        TgaWriteOptions options;
        options.imageType = 2;
        // The TGA header stores sizes in 16 bits, so width and height must not exceed 65535.
        options.width = static_cast<std::uint16_t>(width);
        options.height = static_cast<std::uint16_t>(height);
        options.depth = 32;
        // In the TGA format, type 2 is uncompressed true colour, and 0x28 declares 8 alpha bits
        // and rows stored from the top down.
        options.descriptor = 0x28;
        for (std::uint32_t i = 0; i < width * height; i++) {
            options.pixels.insert(options.pixels.end(), {blue, green, red, 255});
        }
        return WriteTga(options);
    }
    DdsWriteOptions options = Argb32DdsOptions(width, height);
    // Bytes go blue, green, red, alpha here as in the TGA branch, which is a 32-bit ARGB value in
    // little-endian order.
    for (std::uint32_t i = 0; i < width * height; i++) {
        options.data.insert(options.data.end(), {blue, green, red, 255});
    }
    return WriteDds(options);
}

// This order carries through to the action records and to the grouping into keyframe files. Adding
// an id in the middle therefore shifts later ones to other files, which stays consistent as long
// as the actor file and keyframe files are written from the same list.
std::vector<std::uint32_t> CharLineSequenceIds(std::uint32_t line) {
    // What every line plays without a weapon offset (monster-drawn NPCs and the fallbacks).
    std::vector<std::uint32_t> ids(std::begin(kCharSequenceIds), std::end(kCharSequenceIds));
    ids.insert(ids.end(), std::begin(kMobSequenceIds), std::end(kMobSequenceIds));
    ids.insert(ids.end(), {103000, 104000, 105000, 301500, 302500, 303500, 307000, 308000, 906020,
                           906030, 203010, 203020, 203030, 203040, 609000, 709000});
    // The named actions: the jump, the emotes and special poses, gathering and production, the
    // flag and the restart, and the metamorphosis.
    ids.insert(ids.end(), {kJumpStandStartId, kJumpRunStartId, kJumpInAirId, kJumpStandLandId,
                           kJumpRunLandId, 801000, 801700, kWaveEmoteId, kBowEmoteId, kDanceEmoteId,
                           kCollectActionId, kProduceActionId, kFlagActionId, kRestartActionId,
                           kMetamorphosisId, kBirdIdleId, kUnMetamorphosisId, 601000, 701000});
    // The class rules' offsets of an unarmed character.
    switch (line) {
    case 0: // Fighter
        ids.insert(ids.end(), {101010, 102010, 201010, 202010, 301520, 302520, 303520});
        break;
    case 1: // Cleric
        ids.insert(ids.end(), {101010, 102010, 201010});
        break;
    case 2: // Archer, and the bow's offset 40 of its swings, walk and run
        ids.insert(ids.end(), {101040, 102040, 201030, 201040, 202040, 301040, 302040, 303040});
        break;
    case 3: // Mage
        ids.insert(ids.end(), {101060, 102060, 201060});
        break;
    case 4: // Joker
        ids.insert(ids.end(), {301520, 302520, 303520});
        break;
    // An unknown line is not an error; it gets the shared ids alone.
    default:
        break;
    }
    return ids;
}

// The same basic ids as a player line, plus the metamorphosis ones, without weapon offsets or
// emotes.
std::vector<std::uint32_t> CreatureSequenceIds() {
    std::vector<std::uint32_t> ids(std::begin(kCharSequenceIds), std::end(kCharSequenceIds));
    ids.insert(ids.end(), std::begin(kMobSequenceIds), std::end(kMobSequenceIds));
    ids.insert(ids.end(), {kMetamorphosisId, kBirdIdleId, kUnMetamorphosisId});
    return ids;
}

// Only the select and create kinds add poses; for other kinds this is the line's plain list.
std::vector<std::uint32_t> CharActorSequenceIds(std::uint32_t line, std::uint8_t gender,
                                                CharActorKind kind) {
    std::vector<std::uint32_t> ids = CharLineSequenceIds(line);
    std::vector<std::uint32_t> poses;
    if (kind == CharActorKind::CHAR_SELECT) {
        poses = CharSelectPoseIds(line, gender);
    } else if (kind == CharActorKind::CHAR_CREATE) {
        poses.assign(std::begin(kCharCreatePoseIds), std::end(kCharCreatePoseIds));
    }
    for (std::uint32_t id : poses) {
        // A pose may already be in the line's list. Adding it twice would give the actor file two
        // sequences with the same event code, so it is added only when absent, at the end.
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
    return ids;
}

namespace {

// CachedBytes
//   The bytes kept under the key, made by make the first time. Writing the same actors again
//   (every look test writes all of them) then costs little more than the file writes.
bool CachedBytes(const std::string& key, const std::function<bool(std::string&)>& make,
                 std::string& bytes) {
    // The map lives until the program ends and is never trimmed, so it holds one copy of the bytes
    // for each distinct key.
    static std::mutex s_kLock;
    static std::map<std::string, std::string> s_kMade;
    // The lock is held while make runs, so two threads cannot make the same bytes twice. It also
    // means make must not call CachedBytes itself: the mutex is not recursive.
    std::lock_guard<std::mutex> kGuard(s_kLock);
    const auto found = s_kMade.find(key);
    if (found != s_kMade.end()) {
        bytes = found->second;
        return true;
    }
    // A failure is not stored, so the next call with the same key tries again.
    if (!make(bytes)) {
        return false;
    }
    s_kMade.emplace(key, bytes);
    return true;
}

// Joins everything the bytes depend on. For "kf", a kind of value 0 and the ids 101000 and 201000
// the key is "kf0,101000,201000"; the commas keep different lists from running together into one
// key.
std::string IdsKey(const char* pcWhat, CharActorKind kind, const std::vector<std::uint32_t>& ids) {
    std::string key = std::string(pcWhat) + std::to_string(static_cast<int>(kind));
    for (std::uint32_t id : ids) {
        key += "," + std::to_string(id);
    }
    return key;
}

// KeyframeBytes
//   The keyframe file of the ids (one sequence each, in order).
bool KeyframeBytes(const std::vector<std::uint32_t>& ids, CharActorKind kind, std::string& bytes,
                   std::string& error) {
    // The key has no file or model name, because the sequences depend only on the ids and the
    // kind. Actors with equal groups, such as both genders of a line in the game folder, share one
    // result.
    return CachedBytes(
        IdsKey("kf", kind, ids),
        [&](std::string& made) {
            NiObjectStream stream;
            for (std::uint32_t id : ids) {
                stream.InsertObject(BuildCharSequence(id, kind));
            }
            std::unique_ptr<char[]> data;
            std::uint32_t size = 0;
            if (!stream.Save(data, size)) {
                // Set only when saving fails, so on success error keeps what the caller had in it.
                error = "the keyframe stream failed";
                return false;
            }
            made.assign(data.get(), size);
            return true;
        },
        bytes);
}

// The sequences go into keyframe files of a few each: the game's loader reads a sequence by
// loading its whole file, so one file of every sequence would be read once per sequence.
constexpr std::uint32_t kSequencesPerFile = 8;

// KeyframeFileName
//   "<stem>.kf" for the first file, "<stem>_<n>.kf" for the others.
std::string KeyframeFileName(const std::string& stem, std::uint32_t uiFile) {
    // Both WriteActor, which writes the files, and ActorFileBytes, which names them, use this
    // function, so the two cannot disagree about a name.
    return uiFile == 0 ? stem + ".kf" : stem + "_" + std::to_string(uiFile) + ".kf";
}

// ActorFileBytes
//   The actor file naming "<stem>.nif" with the root and the keyframe files holding the ids,
//   each with cross-fades to all the others.
std::string ActorFileBytes(const std::string& stem, const std::string& rootName,
                           const std::vector<std::uint32_t>& ids, CharActorKind kind) {
    std::string bytes;
    // The return value can be ignored because this make function always succeeds. Stem and root
    // name are in the key, since both are written into the file.
    CachedBytes(
        IdsKey(("kfm" + stem + "|" + rootName + "|").c_str(), kind, ids),
        [&](std::string& made) {
            KfmFileContents contents;
            contents.modelPath = stem + ".nif";
            contents.modelRoot = rootName;
            for (std::uint32_t i = 0; i < ids.size(); i++) {
                KfmSequence entry;
                entry.eventCode = ids[i];
                entry.name = "Seq";
                // The division picks the file and the remainder the place in it. Index 10 lies in
                // file 1, "<stem>_1.kf", as sequence 2. This must match how WriteActor cuts the
                // ids into groups.
                entry.fileName = KeyframeFileName(stem, i / kSequencesPerFile);
                entry.animIndex = i % kSequencesPerFile;
                entry.transitions.reserve(ids.size());
                for (std::uint32_t j = 0; j < ids.size(); j++) {
                    // A sequence gets no transition to itself. With n ids the file holds n * (n -
                    // 1) transitions, so it grows quickly with longer lists: 50 ids give 2450.
                    if (j != i) {
                        KfmTransition transition;
                        transition.destination = ids[j];
                        transition.type = KFM_CROSSFADE;
                        transition.duration = 0.2f;
                        entry.transitions.push_back(transition);
                    }
                }
                contents.sequences.push_back(std::move(entry));
            }
            made = WriteKfmBinary(contents, 0x02000000);
            return true;
        },
        bytes);
    return bytes;
}

// WriteActor
//   "<actorDir><stem>.kfm" naming "<stem>.nif" (the body's bytes) and the keyframe files (one
//   sequence per id) beside it.
bool WriteActor(const std::string& clientRoot, const std::string& actorDir, const std::string& stem,
                const std::vector<std::uint32_t>& ids, CharActorKind kind,
                const std::string& rootName, const std::string& bodyBytes, std::string& error,
                bool withSequences) {
    // Without withSequences no keyframe file is written, yet the actor file below still names
    // them, so they must already be there or not be needed. 19 ids give the groups 0-7, 8-15 and
    // 16-18.
    for (std::uint32_t uiFirst = 0; withSequences && uiFirst < ids.size();
         uiFirst += kSequencesPerFile) {
        const std::size_t uiEnd = std::min<std::size_t>(ids.size(), uiFirst + kSequencesPerFile);
        const std::vector<std::uint32_t> group(ids.data() + uiFirst, ids.data() + uiEnd);
        const std::string name = actorDir + KeyframeFileName(stem, uiFirst / kSequencesPerFile);
        std::string keyframes;
        if (!KeyframeBytes(group, kind, keyframes, error) ||
            !WriteClientFile(clientRoot, name, keyframes, error)) {
            error = "cannot write " + name + ": " + error;
            return false;
        }
    }
    // The actor file comes last, and only if the model was written, so a failed run does not leave
    // a new .kfm that names a model it could not write.
    return WriteClientFile(clientRoot, actorDir + stem + ".nif", bodyBytes, error) &&
           WriteClientFile(clientRoot, actorDir + stem + ".kfm",
                           ActorFileBytes(stem, rootName, ids, kind), error);
}

// Saves one tree to memory rather than to disk, so that its bytes can be cached or written to
// several folders.
bool SceneBytes(NiObject* pkObject, std::string& bytes, std::string& error) {
    NiObjectStream stream;
    stream.InsertObject(pkObject);
    std::unique_ptr<char[]> data;
    std::uint32_t size = 0;
    if (!stream.Save(data, size)) {
        error = "the scene stream failed";
        return false;
    }
    bytes.assign(data.get(), size);
    return true;
}

// The kind of actor a folder holds: the login screens' folders, else the game's.
CharActorKind KindOfFolder(const std::string& actorDir) {
    std::string lower;
    for (char c : actorDir) {
        // The cast to unsigned char is required: std::tolower is undefined for negative values,
        // which plain char can hold for non-ASCII letters.
        lower += c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The word may stand anywhere in the path and in any case, so
    // "ResMenu\CharSelect\CharSelectAni\" gives CHAR_SELECT. The kind decides which extra poses
    // are added.
    if (lower.find("charselectani") != std::string::npos) {
        return CharActorKind::CHAR_SELECT;
    }
    return lower.find("charcreateani") != std::string::npos ? CharActorKind::CHAR_CREATE
                                                            : CharActorKind::GAME;
}

// Works out line, kind and ids from the folder names, then leaves the files to WriteActor.
// actorDir is put straight before the file name, so it must end with a separator.
bool WriteLineActor(const std::string& clientRoot, const std::string& actorDir,
                    const std::string& folder, std::uint8_t gender, const std::string& rootName,
                    const std::string& bodyBytes, std::string& error, bool withSequences) {
    std::uint32_t line = 0;
    // Stops at 5 when no folder matches; such an actor gets only the kCharSequenceIds instead of
    // an error.
    while (line < 5 && folder != kCharLineFolders[line]) {
        line++;
    }
    const CharActorKind kind = KindOfFolder(actorDir);
    const std::vector<std::uint32_t> ids =
        line < 5
            ? CharActorSequenceIds(line, gender, kind)
            : std::vector<std::uint32_t>(std::begin(kCharSequenceIds), std::end(kCharSequenceIds));
    // Gender 1 is "-m" and any other value "-f": "Archer" with gender 0 gives "Archer-f.nif" and
    // "Archer-f.kfm".
    return WriteActor(clientRoot, actorDir, folder + (gender == 1 ? "-m" : "-f"), ids, kind,
                      rootName, bodyBytes, error, withSequences);
}

} // namespace

bool WriteCharActor(const std::string& clientRoot, const std::string& actorDir,
                    const std::string& folder, std::uint8_t gender, const CharBodyOptions& options,
                    std::string& error, bool withSequences) {
    std::string body;
    // The temporary tree lives until the call has finished, which is long enough for saving. The
    // body is built afresh on each call, as options can differ freely; keyframe files still come
    // from the cache.
    if (!SceneBytes(BuildCharBody(options), body, error)) {
        error = "cannot write " + actorDir + folder + ": " + error;
        return false;
    }
    return WriteLineActor(clientRoot, actorDir, folder, gender, options.rootName, body, error,
                          withSequences);
}

bool WriteCreatureActor(const std::string& clientRoot, const std::string& model,
                        const CharBodyOptions& options, std::string& error) {
    std::string body;
    if (!SceneBytes(BuildCharBody(options), body, error)) {
        error = "cannot write " + model + ".nif: " + error;
        return false;
    }
    // The model name serves as both folder and file stem, so "X" ends up as "ResChar\X\X.kfm" with
    // its files beside it.
    return WriteActor(clientRoot, "ResChar\\" + model + "\\", model, CreatureSequenceIds(),
                      CharActorKind::CREATURE, options.rootName, body, error, true);
}

// One idle id and four move ids by the families of ActionKindOf. Mounts get no attack, damage or
// death sequence.
const std::uint32_t kMountSequenceIds[kMountSequenceCount] = {101000, 201000, 202000, 203000,
                                                              204000};

bool WriteMountActor(const std::string& clientRoot, const std::string& model,
                     const CharBodyOptions& options, bool chair, std::string& error) {
    // Kept in a smart pointer, because the chair is added to the finished tree before it is saved.
    NiNodePtr spBody = BuildCharBody(options);
    if (chair) {
        // The spine's place in model space, the seat above it.
        const Bone* pkSpineBone = nullptr;
        // The model-space position comes from the table, while the node found below only serves as
        // the parent for the chair. Both are needed, and a miss of either ends in the error.
        for (const Bone& kBone : kBones) {
            if (std::strcmp(kBone.name, "Bip01 Spine") == 0) {
                pkSpineBone = &kBone;
            }
        }
        NiNode* pkSpine = NiDynamicCast<NiNode>(spBody->FindObjectByName("Bip01 Spine"));
        if (pkSpine == nullptr || pkSpineBone == nullptr) {
            error = "the mount body of " + model + " has no spine";
            return false;
        }
        NiNodePtr spChair = new NiNode;
        spChair->SetName("#Chair");
        // The chair hangs under the spine, so its offset is the seat height less the spine's
        // height of 30. It moves with the spine in the animations.
        spChair->SetTranslate(NiPoint3(0.0f, 0.0f, kMountSeatHeight) - pkSpineBone->position);
        pkSpine->AttachChild(spChair);
    }
    std::string body;
    if (!SceneBytes(spBody, body, error)) {
        error = "cannot write " + model + ".nif: " + error;
        return false;
    }
    return WriteActor(
        clientRoot, "ResChar\\" + model + "\\", model,
        std::vector<std::uint32_t>(std::begin(kMountSequenceIds), std::end(kMountSequenceIds)),
        CharActorKind::CREATURE, options.rootName, body, error, true);
}

bool WriteArmourSet(const std::string& clientRoot, const std::string& folder, std::uint8_t gender,
                    std::uint32_t setNo, bool levels, const std::string& missingBone,
                    std::string& error) {
    char name[16];
    std::snprintf(name, sizeof(name), "set%03u.nif", setNo);
    const std::string dir = "ResChar\\" + folder + (gender == 1 ? "-m\\" : "-f\\");
    // Shades stay within 40 to 239, which fits a byte. Set 1 gives 40 + 37 = 77, and set 6 gives
    // 40 + 222 % 200 = 62. Since 37 and 200 share no factor, 200 sets in a row have different
    // shades.
    NiNodePtr set =
        BuildArmourSet(levels, missingBone, static_cast<std::uint8_t>(40 + (setNo * 37) % 200));
    return WriteSceneFile(clientRoot, dir + name, {set}, error);
}

bool WritePartFile(const std::string& clientRoot, const std::string& relative,
                   const std::string& texture, std::string& error) {
    // The relative path is also the root node's name, folders included.
    NiNodePtr part = BuildPartModel(relative, 120);
    return WriteSceneFile(clientRoot, "ResChar\\" + relative + ".nif", {part}, error) &&
           (texture.empty() || WriteClientFile(clientRoot, "ResChar\\" + texture + ".dds",
                                               TextureBytes(4, 4, 150, 110, 60), error));
}

// The main box is present in each case. twoPiece adds "Left" and "Right" nodes beside it, and
// wupNodes adds that many empty marker nodes.
NiNodePtr BuildItemModel(const std::string& name, bool twoPiece, std::uint32_t wupNodes) {
    NiNodePtr root = new NiNode;
    root->SetName(name.c_str());
    root->AttachChild(BuildBox((name + "Mesh").c_str(), NiPoint3(-0.5f, -0.5f, 0.0f),
                               NiPoint3(0.5f, 0.5f, 12.0f), NiColor(0.7f, 0.7f, 0.75f)));
    if (twoPiece) {
        for (const char* pcSide : {"Left", "Right"}) {
            NiNodePtr side = new NiNode;
            side->SetName(pcSide);
            side->AttachChild(BuildBox((std::string(pcSide) + "Mesh").c_str(),
                                       NiPoint3(-0.5f, -0.5f, 0.0f), NiPoint3(0.5f, 0.5f, 8.0f),
                                       NiColor(0.6f, 0.6f, 0.7f)));
            root->AttachChild(side);
        }
    }
    for (std::uint32_t w = 1; w <= wupNodes; w++) {
        NiNodePtr point = new NiNode;
        char acName[8];
        std::snprintf(acName, sizeof(acName), "WUP%02u", w);
        point->SetName(acName);
        // Markers stand 3 apart along the main box, which is 12 high: "WUP01" at 3, and "WUP04" at
        // its top end.
        point->SetTranslate(NiPoint3(0.0f, 0.0f, 3.0f * static_cast<float>(w)));
        root->AttachChild(point);
    }
    root->Update(0.0f, true);
    return root;
}

bool WriteItemModel(const std::string& clientRoot, const std::string& folder,
                    const std::string& name, const std::string& texture, bool twoPiece,
                    std::uint32_t wupNodes, std::string& error) {
    NiNodePtr model = BuildItemModel(name, twoPiece, wupNodes);
    // folder is joined to the name as it is, so it must be empty or end with a separator.
    return WriteSceneFile(clientRoot, "ResItem\\" + folder + name + ".nif", {model}, error) &&
           (texture.empty() || WriteClientFile(clientRoot, "ResItem\\" + folder + texture + ".dds",
                                               TextureBytes(4, 4, 180, 180, 190), error));
}

// Saves a node whose controller swings it sideways along x for 0.2 and brings it back.
bool WriteDamageShake(const std::string& clientRoot, std::string& error) {
    NiNodePtr root = new NiNode;
    root->SetName("CharDamageShake");
    NiTransformData* pkData = new NiTransformData;
    // The first and last keys are both zero, so the node begins and ends in its place. The count 5
    // must match both lists, and the data object takes over the key array.
    pkData->ReplacePosKeys(
        MakeLinearPosKeys({0.0f, 0.05f, 0.1f, 0.15f, 0.2f},
                          {NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.5f, 0.0f, 0.0f),
                           NiPoint3(-1.5f, 0.0f, 0.0f), NiPoint3(0.8f, 0.0f, 0.0f),
                           NiPoint3(0.0f, 0.0f, 0.0f)}),
        5, NiKeyLibrary::LINKEY);
    NiRefPtr<NiTransformController> controller =
        new NiTransformController(new NiTransformInterpolator(pkData));
    controller->SetLoKeyTime(0.0f);
    // Must equal the time of the last key; a smaller value would cut off the return to zero.
    controller->SetHiKeyTime(0.2f);
    controller->SetCycleType(NiTimeController::CLAMP);
    controller->SetTarget(root);
    return WriteSceneFile(clientRoot, "ResCtrl\\CharDamageShake.nif", {root}, error);
}

// Saves a "Jump" node whose height follows a parabola over kJumpCurveLength.
bool WriteJumpCurve(const std::string& clientRoot, std::string& error) {
    NiNodePtr root = new NiNode;
    root->SetName("JumpCurve");
    NiNodePtr jump = new NiNode;
    jump->SetName("Jump");
    root->AttachChild(jump);
    // A parabola sampled every 0.05 s: up to kJumpCurvePeak at half the length, back to 0.
    std::vector<float> times;
    std::vector<NiPoint3> points;
    const std::uint32_t steps = 12;
    // The end point is included, so 12 steps give 13 keys; this is why steps + 1 is passed as the
    // count below.
    for (std::uint32_t i = 0; i <= steps; i++) {
        const float t = kJumpCurveLength * static_cast<float>(i) / static_cast<float>(steps);
        const float u = t / kJumpCurveLength;
        times.push_back(t);
        // u runs from 0 to 1. At u = 0.5 the product 4 * 0.5 * 0.5 is 1, so the height is the
        // peak; at u = 0.25 it is 0.75 of it, and at both ends 0.
        points.emplace_back(0.0f, 0.0f, 4.0f * kJumpCurvePeak * u * (1.0f - u));
    }
    NiTransformData* pkData = new NiTransformData;
    pkData->ReplacePosKeys(MakeLinearPosKeys(times, points), steps + 1, NiKeyLibrary::LINKEY);
    NiRefPtr<NiTransformController> controller =
        new NiTransformController(new NiTransformInterpolator(pkData));
    controller->SetLoKeyTime(0.0f);
    controller->SetHiKeyTime(kJumpCurveLength);
    controller->SetCycleType(NiTimeController::CLAMP);
    // The child "Jump" moves and the root stays still, so a reader must look for the child by name
    // to sample the curve.
    controller->SetTarget(jump);
    return WriteSceneFile(clientRoot, "ResCtrl\\jump.nif", {root}, error);
}

bool WriteQuestSigns(const std::string& clientRoot, std::string& error) {
    const char* const names[3] = {"GetQuest", "IngQuest", "FinQuest"};
    for (std::uint32_t i = 0; i < 3; i++) {
        // Shades are 120, 180 and 240, which tells the signs apart. A fourth sign would need 300,
        // which no longer fits the byte.
        NiNodePtr sign = BuildPartModel(names[i], static_cast<std::uint8_t>(120 + 60 * i));
        if (!WriteSceneFile(clientRoot, std::string("ResSystem\\") + names[i] + ".nif", {sign},
                            error)) {
            return false;
        }
    }
    return true;
}

// A house is the plain part box with a fixed shade; the name is used for both the node and the
// file.
bool WriteHouseModel(const std::string& clientRoot, const std::string& name, std::string& error) {
    NiNodePtr house = BuildPartModel(name, 180);
    return WriteSceneFile(clientRoot, "ResChar\\MiniHouse\\" + name + ".nif", {house}, error);
}

// Writes three actors for each line and gender, then their sets, faces and textures, and last the
// files that belong to no single model. A failure leaves the earlier files on disk.
bool WriteCharacterModels(const std::string& clientRoot, std::string& error) {
    for (std::uint32_t line = 0; line < 5; line++) {
        const std::string folder = kCharLineFolders[line];
        for (std::uint8_t gender : {std::uint8_t{1}, std::uint8_t{0}}) {
            const std::string letter = gender == 1 ? "m" : "f";
            const std::string dir = "ResChar\\" + folder + "-" + letter + "\\";
            CharBodyOptions options;
            // Red tells the lines apart, from 140 to 220, and blue the genders, so a wrong model
            // is visible at once.
            options.red = static_cast<std::uint8_t>(140 + 20 * line);
            options.blue = gender == 1 ? 120 : 170;
            // The character-select and creation actors share the body; the game actor's adds
            // the portrait cameras.
            std::string body;
            std::string gameBody;
            // The folder in the key fixes line and gender, which is all the options depend on. An
            // option that varied by anything else would have to be part of the key, or an older
            // body would be returned.
            const bool bBody = CachedBytes(
                "body" + dir,
                [&](std::string& made) { return SceneBytes(BuildCharBody(options), made, error); },
                body);
            CharBodyOptions gameOptions = options;
            gameOptions.portraitCameras = true;
            // The other prefix keeps this body apart from the plain one of the same folder, which
            // lacks the cameras.
            const bool bGameBody = CachedBytes(
                "gamebody" + dir,
                [&](std::string& made) {
                    return SceneBytes(BuildCharBody(gameOptions), made, error);
                },
                gameBody);
            // The game folder gets the body with cameras, the two menu folders the plain one.
            // KindOfFolder recognises the menu folders by name and adds their poses.
            if (!bBody || !bGameBody ||
                !WriteLineActor(clientRoot, dir, folder, gender, options.rootName, gameBody, error,
                                true) ||
                !WriteLineActor(clientRoot, "ResMenu\\CharSelect\\CharSelectAni\\", folder, gender,
                                options.rootName, body, error, true) ||
                !WriteLineActor(clientRoot, "ResMenu\\CharCreate\\CharCreateAni\\", folder, gender,
                                options.rootName, body, error, true)) {
                return false;
            }
            // Set 0: the body's own meshes again. The Joker's set 0 file is its model's file
            // ("Joker-x.nif"), which is why its base body is kept as set 1.
            if (line != 4) {
                NiNodePtr set = BuildArmourSet(true, std::string(), options.red);
                if (!WriteSceneFile(clientRoot, dir + "set000.nif", {set}, error)) {
                    return false;
                }
            }
            // Face models count from 1, while the face textures below count from 0.
            for (std::uint32_t face = 1; face <= 2; face++) {
                char name[16];
                std::snprintf(name, sizeof(name), "Face%03u.nif", face);
                NiNodePtr model = BuildFaceModel(static_cast<std::uint8_t>(150 + 40 * face));
                if (!WriteSceneFile(clientRoot, dir + name, {model}, error)) {
                    return false;
                }
            }
            for (std::uint32_t no = 0; no < 4; no++) {
                char name[48];
                std::snprintf(name, sizeof(name), "%s-%s-face%03u.dds", folder.c_str(),
                              letter.c_str(), no);
                if (!WriteClientFile(
                        clientRoot, dir + name,
                        TextureBytes(8, 8, static_cast<std::uint8_t>(200 + 10 * no), 170, 140),
                        error)) {
                    return false;
                }
            }
            // The two eye textures differ only in blue, 0 and 60.
            for (std::uint32_t no = 0; no < 2; no++) {
                char name[32];
                std::snprintf(name, sizeof(name), "EyeShape%03u.dds", no);
                if (!WriteClientFile(clientRoot, dir + name,
                                     TextureBytes(4, 4, 30, 30, static_cast<std::uint8_t>(60 * no)),
                                     error)) {
                    return false;
                }
            }
        }
    }
    // The chain stops at the first failure, so error describes the step that failed and later
    // steps are not tried.
    return WriteDamageShake(clientRoot, error) && WriteJumpCurve(clientRoot, error) &&
           WriteQuestSigns(clientRoot, error) && WriteHouseModel(clientRoot, "mushroom", error) &&
           WritePlayerActionFiles(clientRoot, error);
}

// A single box goes through the same code as the multi-box meshes, so it has the same corner order
// and properties.
NiRefPtr<NiTriShape> BuildBox(const char* pcName, const NiPoint3& kLow, const NiPoint3& kHigh,
                              const NiColor& kColor) {
    return BuildBoxes(pcName, {{kLow, kHigh}}, kColor);
}

namespace {

// Puts all boxes into one shape, 8 vertices and 12 triangles each, in the order given. AddMeshes
// counts on this layout for its weights. Counts and indices are 16 bits wide, which allows at most
// 5461 boxes (65532 triangles).
NiRefPtr<NiTriShape> BuildBoxes(const char* pcName,
                                const std::vector<std::pair<NiPoint3, NiPoint3>>& kBoxes,
                                const NiColor& kColor) {
    const std::size_t uiCount = kBoxes.size();
    auto vertices = std::make_unique<NiPoint3[]>(8 * uiCount);
    auto uvs = std::make_unique<NiPoint2[]>(8 * uiCount);
    auto triangles = std::make_unique<std::uint16_t[]>(36 * uiCount);
    // Two triangles per side, in the order bottom, top, low y, high y, low x, high x. Each is
    // wound counter-clockwise as seen from outside: 0, 2, 1 on the bottom faces down. Swapping two
    // indices would turn a triangle inward.
    const std::uint16_t order[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (std::size_t b = 0; b < uiCount; b++) {
        const NiPoint3& kLow = kBoxes[b].first;
        const NiPoint3& kHigh = kBoxes[b].second;
        for (std::size_t i = 0; i < 8; i++) {
            // The bits of the corner number choose the side: bit 0 for x, bit 1 for y, bit 2 for
            // z. Corner 5 is high x, low y, high z. The index table above depends on this
            // numbering.
            vertices[b * 8 + i] = NiPoint3((i & 1) ? kHigh.x : kLow.x, (i & 2) ? kHigh.y : kLow.y,
                                           (i & 4) ? kHigh.z : kLow.z);
            // u follows x and v runs down from the top, so the low-y and high-y sides show the
            // whole texture upright. y plays no part, so on the low-x and high-x sides u stays
            // constant.
            uvs[b * 8 + i] = NiPoint2((i & 1) ? 1.0f : 0.0f, (i & 4) ? 0.0f : 1.0f);
        }
        for (std::size_t t = 0; t < 36; t++) {
            // The shift by b * 8 points to the box's own corners: index 3 of box 2 becomes 19.
            triangles[b * 36 + t] = static_cast<std::uint16_t>(order[t] + b * 8);
        }
    }
    // release() hands the arrays over to the shape data, which owns them from here on. The null
    // arguments mean that no normals and no vertex colours are given.
    NiRefPtr<NiTriShapeData> data = new NiTriShapeData(
        static_cast<std::uint16_t>(8 * uiCount), vertices.release(), nullptr, nullptr,
        uvs.release(), 1, 0, static_cast<std::uint16_t>(12 * uiCount), triangles.release());
    NiRefPtr<NiTriShape> shape = new NiTriShape(data);
    shape->SetName(pcName);
    NiRefPtr<NiMaterialProperty> material = new NiMaterialProperty;
    // The emitted colour equals the diffuse one, so the box shows its colour even where no light
    // reaches it.
    material->SetEmittance(kColor);
    material->SetDiffuseColor(kColor);
    shape->AttachPropertyRef(material);
    // Left without maps here; BuildUpgradeTexEffect fetches this property and fills in its own.
    shape->AttachPropertyRef(NiRefPtr<NiTexturingProperty>(new NiTexturingProperty));
    return shape;
}

} // namespace
