/*
 * Builds one small game map in memory, as scene graphs, a text description and little-endian
 * binary files, and writes them under a client folder. WriteSampleZone drives it: it builds the
 * scenes first and writes them, then the description, block, door, area, settings and minimap
 * files, stopping at the first failure. PlacedModels is shared by the description and the block
 * bitmap, so a moved tree moves its blocked cells too, and it takes its heights from
 * SampleZoneGroundHeight. The ruin and the rock instead carry world coordinates in their own
 * meshes, repeated by hand in the block file. Nothing is kept between calls, and the output
 * depends only on the constants and the terrain's sample functions.
 */
#include "tools/sampledata/SampleZone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPlane.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiRoom.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "tools/animdata/AnimationSamples.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleConf.h"

namespace {

// The models, relative to the client folder as the description names them.
constexpr const char kSkyModel[] = "ResMap\\field\\Village01\\Sky.nif";
// These paths serve twice, as lines of the description text and as the files WriteSampleZone
// writes, so a rename here keeps both in step.
constexpr const char kWaterModel[] = "ResMap\\field\\Village01\\Water.nif";
constexpr const char kRuinModel[] = "ResMap\\field\\Village01\\Ruin.nif";
constexpr const char kRockModel[] = "ResMap\\field\\Village01\\Rock.nif";

// The flags of an animated "Scene Root": selective update, its transforms and property
// controllers, and not rigid (0x10).
constexpr std::uint16_t kAnimatedRootFlags = 0x000E;

// The region and minimap volumes reach from below the lowest ground to well above the hill.
constexpr float kVolumeBottom = -100.0f;
constexpr float kVolumeTop = 400.0f;
// The two sides of the split, a unit apart, so that a ray leaving one side's volume leaves it
// before it reaches the other's.
constexpr float kWestEnd = kSampleZoneSplitX - 0.5f;
// With the split at 190 the west side ends at 189.5 and the east side starts at 190.5; a point
// between them lies in neither volume.
constexpr float kEastStart = kSampleZoneSplitX + 0.5f;
// The outer bounds lie 200 units beyond the terrain's 0 to 256 on x and y, so a position on the
// terrain is well inside its volume except near the split.
constexpr float kFarWest = -200.0f;
constexpr float kFarEast = 456.0f;
constexpr float kFarSouth = -200.0f;
constexpr float kFarNorth = 456.0f;

// The fields stand in the order the description writes them: position, quaternion, scale. Place
// fills them by position, so reordering them would silently change both.
struct Placement {
    float x, y, z;
    float qx, qy, qz, qw;
    float scale;
};

// One entry becomes a line with the file and the number of placements, followed by one line for
// each placement.
struct PlacedModel {
    const char* file;
    std::vector<Placement> placements;
};

// A turn about the up axis by degrees, as a quaternion (x, y, z, w).
Placement Place(float x, float y, float z, float degrees, float scale) {
    // A quaternion holds the half angle, hence 360 and not 180 in the conversion. 40 degrees gives
    // about 0.349 radians, so z is 0.342 and w 0.940.
    const float half = degrees * 3.14159265f / 360.0f;
    return {x, y, z, 0.0f, 0.0f, std::sin(half), std::cos(half), scale};
}

// The list is built anew at each call. Its six placements, three of them trees, must agree with
// kSampleZonePlacedCount and kSampleZoneTreeCount in the header.
std::vector<PlacedModel> PlacedModels() {
    // Sets a model's origin on the terrain. The models placed this way reach some units below
    // their origin, which keeps their undersides in the ground on a slope. The bridge uses Place
    // with height 0 instead, because its deck height is already a world height.
    const auto OnGround = [](float x, float y, float degrees, float scale) {
        return Place(x, y, SampleZoneGroundHeight(x, y), degrees, scale);
    };
    // One tree's scale is written negative: its absolute value is the one used.
    return {
        {kSampleZoneHouseModel, {OnGround(kSampleZoneHouseX, kSampleZoneHouseY, 0.0f, 1.0f)}},
        {kSampleZoneTreeModel,
         {OnGround(110.0f, 200.0f, 0.0f, 1.0f), OnGround(160.0f, 220.0f, 40.0f, 1.3f),
          OnGround(30.0f, 120.0f, 75.0f, -0.8f)}},
        {kSampleZoneBridgeModel,
         {Place((kSampleZoneBridgeX0 + kSampleZoneBridgeX1) * 0.5f,
                (kSampleZoneBridgeY0 + kSampleZoneBridgeY1) * 0.5f, 0.0f, 0.0f, 1.0f)}},
        {kSampleZoneCrystalModel, {OnGround(kSampleZoneCrystalX, kSampleZoneCrystalY, 0.0f, 1.0f)}},
    };
}

// ---- Models.

NiNodePtr Named(const char* pcName) {
    NiNodePtr spNode = new NiNode;
    spNode->SetName(pcName);
    return spNode;
}

// Box
//   A box of the map's models, lit by the world: its colour the material's ambient and diffuse
//   colour, without the emissive colour of the writer's boxes (which the world's ambient light
//   would lift to white).
NiRefPtr<NiTriShape> Box(const char* pcName, float x0, float y0, float z0, float x1, float y1,
                         float z1, const NiColor& kColor) {
    NiRefPtr<NiTriShape> spShape =
        BuildBox(pcName, NiPoint3(x0, y0, z0), NiPoint3(x1, y1, z1), kColor);
    // A shape without a material property is returned just as BuildBox made it.
    if (auto* pkMaterial =
            static_cast<NiMaterialProperty*>(spShape->GetProperty(NiProperty::MATERIAL))) {
        pkMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
        pkMaterial->SetAmbientColor(kColor);
    }
    return spShape;
}

// InwardBox
//   A box whose faces look inwards (the corners swapped along x turn every face), so that a
//   ray from inside meets the face it leaves by from its front and the picker takes it.
NiRefPtr<NiTriShape> InwardBox(const char* pcName, float x0, float y0, float z0, float x1, float y1,
                               float z1, const NiColor& kColor) {
    // Only x is swapped: the first corner gets the larger x and the second the smaller, which
    // mirrors the box and reverses the winding of its triangles. This relies on BuildBox using the
    // corners in the order given. Box's material change is not applied here, so the emissive
    // colour stays.
    return BuildBox(pcName, NiPoint3(x1, y0, z0), NiPoint3(x0, y1, z1), kColor);
}

// Hidden
//   A collision shape as the map files carry it: hidden until the world takes it.
NiRefPtr<NiTriShape> Hidden(NiRefPtr<NiTriShape> spShape) {
    // The flag is set on the shape passed in, and the same shape is returned, not a copy; wrap
    // only shapes that are not also meant to be drawn.
    spShape->SetAppCulled(true);
    return spShape;
}

// The house, tree, bridge and crystal share this root name; the sky, water, ruin and rock have
// names of their own.
NiNodePtr SceneRoot() {
    return Named("Scene Root");
}

// The box runs from -1500 to 1756 on x and y, so its middle is the terrain's middle at 128.
NiNodePtr BuildSky() {
    NiNodePtr spRoot = Named("Sky");
    spRoot->AttachChild(InwardBox("SkyDome", -1500.0f, -1500.0f, -500.0f, 1756.0f, 1756.0f, 1500.0f,
                                  NiColor(0.55f, 0.7f, 0.95f)));
    return spRoot;
}

// The description gives the water no placement, so the mesh holds world coordinates. The slab is
// 0.2 thick with its top at the pond height, from 2.8 to 3, and passes beneath the bridge's deck.
NiNodePtr BuildWater() {
    NiNodePtr spRoot = Named("Water");
    spRoot->AttachChild(Box("WaterSurface", 40.0f, 48.0f, kSampleZonePondHeight - 0.2f, 80.0f,
                            72.0f, kSampleZonePondHeight, NiColor(0.2f, 0.4f, 0.7f)));
    return spRoot;
}

// The ruin: a wall in a room (its walls the planes around the ruin) with its collision shape,
// and a floor shape for the second collision layer beside the room.
NiNodePtr BuildRuin() {
    NiNodePtr spRoot = Named("Ruin");
    NiRefPtr<NiRoom> spRoom = new NiRoom;
    spRoom->SetName("RuinRoom");
    // Each plane is a normal and the constant its points give along that normal. The constants 16
    // and -48 therefore bound x to 16 to 48, and the next pair bounds y to 20 to 44, all normals
    // pointing inwards. No plane limits the height.
    spRoom->AddWall(NiPlane(NiPoint3(1.0f, 0.0f, 0.0f), 16.0f));
    spRoom->AddWall(NiPlane(NiPoint3(-1.0f, 0.0f, 0.0f), -48.0f));
    spRoom->AddWall(NiPlane(NiPoint3(0.0f, 1.0f, 0.0f), 20.0f));
    spRoom->AddWall(NiPlane(NiPoint3(0.0f, -1.0f, 0.0f), -44.0f));
    const NiColor kStone(0.55f, 0.55f, 0.5f);
    // The visible wall and its "#CD" copy need the same extents, or characters would collide with
    // something other than what is drawn. BuildSampleZoneBlockFile repeats the x and y range for
    // the block bitmap.
    spRoom->AddContent(Box("RuinWall", 20.0f, 24.0f, -2.0f, 44.0f, 28.0f, 10.0f, kStone));
    spRoom->AddContent(
        Hidden(Box("RuinWall#CD", 20.0f, 24.0f, -2.0f, 44.0f, 28.0f, 10.0f, kStone)));
    spRoot->AttachChild(spRoom);
    // This box runs on to y 40 with its top at 4, while the "#CD" wall ends at y 28 and reaches
    // 10, so the two collision layers differ here.
    spRoot->AttachChild(
        Hidden(Box("RuinFloor#M", 20.0f, 24.0f, -2.0f, 44.0f, 40.0f, 4.0f, kStone)));
    return spRoot;
}

// The drawn mesh and both collision shapes are the same box in world coordinates. Its x and y
// range also stands in BuildSampleZoneBlockFile, so change all four together.
NiNodePtr BuildRock() {
    NiNodePtr spRoot = Named("Rock");
    const NiColor kRock(0.45f, 0.4f, 0.35f);
    spRoot->AttachChild(Box("RockMesh", 220.0f, 214.0f, -2.0f, 232.0f, 226.0f, 14.0f, kRock));
    spRoot->AttachChild(
        Hidden(Box("Rock#CD", 220.0f, 214.0f, -2.0f, 232.0f, 226.0f, 14.0f, kRock)));
    spRoot->AttachChild(Hidden(Box("Rock#M", 220.0f, 214.0f, -2.0f, 232.0f, 226.0f, 14.0f, kRock)));
    return spRoot;
}

// The origin is the middle of the house at ground level. The walls run from -8 to 18 and the roof,
// 1.5 wider on each side, from 18 to 24.
NiNodePtr BuildHouse() {
    NiNodePtr spRoot = SceneRoot();
    const float h = kSampleZoneHouseHalf;
    NiRefPtr<NiTriShape> spWalls = Box("HouseWalls", -h, -h, -8.0f, h, h,
                                       kSampleZoneHouseHeight - 6.0f, NiColor(0.75f, 0.6f, 0.4f));
    // The collision box the world's camera casts meet (the house fades when it stands in the
    // way), around walls and roof.
    auto* pkData = new NiCollisionData(spWalls);
    // With no propagation and the volume as the test, a collision query meets the box alone and
    // does not go on to the wall's triangles.
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    // NiBoxBV takes half extents and a centre. With a height of 24 and a bottom of -8 the half
    // height is 16 and the centre lies at 8, which spans -8 to 24; the extra 1.5 on x and y takes
    // in the roof's overhang.
    const float fBottom = -8.0f;
    pkData->SetModelVolume(
        new NiBoxBV(NiPoint3(h + 1.5f, h + 1.5f, (kSampleZoneHouseHeight - fBottom) * 0.5f),
                    NiPoint3(0.0f, 0.0f, (kSampleZoneHouseHeight + fBottom) * 0.5f),
                    NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
    spRoot->AttachChild(spWalls);
    spRoot->AttachChild(Box("HouseRoof", -h - 1.5f, -h - 1.5f, kSampleZoneHouseHeight - 6.0f,
                            h + 1.5f, h + 1.5f, kSampleZoneHouseHeight,
                            NiColor(0.6f, 0.2f, 0.15f)));
    return spRoot;
}

// The crown starts at 8, below the trunk's top at 10, so no gap shows between them. The block file
// uses the trunk's half width of 1 and not the crown's 5, which leaves the ground under the crown
// walkable.
NiNodePtr BuildTree() {
    NiNodePtr spRoot = SceneRoot();
    spRoot->AttachChild(
        Box("TreeTrunk", -1.0f, -1.0f, -4.0f, 1.0f, 1.0f, 10.0f, NiColor(0.4f, 0.28f, 0.15f)));
    spRoot->AttachChild(
        Box("TreeCrown", -5.0f, -5.0f, 8.0f, 5.0f, 5.0f, 20.0f, NiColor(0.2f, 0.5f, 0.2f)));
    return spRoot;
}

// The bridge, placed at its middle on height 0: the deck, two posts at each end reaching
// down into the ground, and the "#CD" slab of the deck's top.
NiNodePtr BuildBridge() {
    NiNodePtr spRoot = SceneRoot();
    // The half sizes are 24 and 4. The model is centred on its origin and placed at (60, 60) with
    // height 0, so model heights equal world heights and the deck's top lies at 8.
    const float hx = (kSampleZoneBridgeX1 - kSampleZoneBridgeX0) * 0.5f;
    const float hy = (kSampleZoneBridgeY1 - kSampleZoneBridgeY0) * 0.5f;
    const float top = kSampleZoneBridgeDeckHeight;
    const NiColor kWood(0.5f, 0.35f, 0.2f);
    spRoot->AttachChild(Box("BridgeDeck", -hx, -hy, top - 1.0f, hx, hy, top, kWood));
    // Each post box spans the full width of the deck and ends at its underside, from -6 to 7.
    spRoot->AttachChild(Box("BridgePosts", -hx, -hy, -6.0f, -hx + 2.0f, hy, top - 1.0f, kWood));
    spRoot->AttachChild(Box("BridgePosts2", hx - 2.0f, -hy, -6.0f, hx, hy, top - 1.0f, kWood));
    // Here the marker name is on a node and the slab is its child, unlike the ruin and the rock,
    // whose shapes carry the marker themselves. Culling the node hides the slab with it.
    NiNodePtr spCollision = Named("#CD");
    spCollision->SetAppCulled(true);
    spCollision->AttachChild(Box("BridgeCollision", -hx, -hy, top - 0.5f, hx, hy, top, kWood));
    spRoot->AttachChild(spCollision);
    return spRoot;
}

// The crystal: a pedestal and, above it, the crystal that a looping controller lifts from 4 to
// 8 units and back every 4 seconds.
NiNodePtr BuildCrystal() {
    NiNodePtr spRoot = SceneRoot();
    // The flags go on the root, while the controller drives the crystal node below it; the
    // pedestal stays still.
    spRoot->SetFlags(kAnimatedRootFlags);
    spRoot->AttachChild(
        Box("CrystalPedestal", -2.0f, -2.0f, -4.0f, 2.0f, 2.0f, 2.0f, NiColor(0.5f, 0.5f, 0.55f)));
    NiNodePtr spCrystal = Named(kSampleZoneAnimatedName);
    // The same position as the first key, so the crystal already stands where time 0 puts it
    // before any update has run.
    spCrystal->SetTranslate(NiPoint3(0.0f, 0.0f, 4.0f));
    spCrystal->AttachChild(
        Box("CrystalMesh", -1.5f, -1.5f, 0.0f, 1.5f, 1.5f, 5.0f, NiColor(0.4f, 0.9f, 1.0f)));
    spRoot->AttachChild(spCrystal);
    NiTransformData* pkData = new NiTransformData;
    // The count of 3 must match both lists. Between the keys the height is linear: 6 at one
    // second, 8 at two. The last key repeats the first, so the loop does not jump.
    pkData->ReplacePosKeys(MakeLinearPosKeys({0.0f, 2.0f, 4.0f}, {NiPoint3(0.0f, 0.0f, 4.0f),
                                                                  NiPoint3(0.0f, 0.0f, 8.0f),
                                                                  NiPoint3(0.0f, 0.0f, 4.0f)}),
                           3, NiKeyLibrary::LINKEY);
    NiRefPtr<NiTransformController> spController =
        new NiTransformController(new NiTransformInterpolator(pkData));
    // The low and high key times must cover the keys' own span, 0 to 4, for the loop to play the
    // whole movement.
    spController->SetLoKeyTime(0.0f);
    spController->SetHiKeyTime(4.0f);
    spController->SetCycleType(NiTimeController::LOOP);
    // Setting the target also attaches the controller to the node, which then holds its own
    // reference, so the controller outlives the local pointer.
    spController->SetTarget(spCrystal);
    return spRoot;
}

// The day cycle: the colours at key times 0 (midnight), 2.5 (dawn), 5 (noon), 7.5 (dusk) and 10
// (midnight again); one game day runs the keys from 0 to 10.
struct DayColours {
    const char* node;
    // One colour for each entry of kTimes in BuildDayCycle. They are points and not colours
    // because the interpolator that plays them works on NiPoint3 keys.
    NiPoint3 keys[5];
};

// In each row the last colour equals the first, so the loop passes midnight without a jump.
// Between keys the colour is linear: the fog at time 1.25 is (0.45, 0.425, 0.475).
const DayColours kDayColours[] = {
    {"Fog",
     {NiPoint3(0.15f, 0.15f, 0.25f), NiPoint3(0.75f, 0.7f, 0.7f), NiPoint3(0.8f, 0.85f, 0.9f),
      NiPoint3(0.7f, 0.55f, 0.45f), NiPoint3(0.15f, 0.15f, 0.25f)}},
    {"Light",
     {NiPoint3(0.2f, 0.2f, 0.3f), NiPoint3(0.5f, 0.45f, 0.45f), NiPoint3(0.8f, 0.8f, 0.8f),
      NiPoint3(0.6f, 0.45f, 0.35f), NiPoint3(0.2f, 0.2f, 0.3f)}},
    {"BackGround",
     {NiPoint3(0.05f, 0.05f, 0.15f), NiPoint3(0.6f, 0.6f, 0.7f), NiPoint3(0.5f, 0.7f, 0.95f),
      NiPoint3(0.8f, 0.5f, 0.35f), NiPoint3(0.05f, 0.05f, 0.15f)}},
};

// The shape is only a carrier for a material. Both arrays must come from new[], because the
// geometry data takes them over and frees them; neither may be deleted here or shared between
// shapes.
NiRefPtr<NiTriShape> Triangle(const char* pcName) {
    auto* pkVertices = new NiPoint3[3]{NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f),
                                       NiPoint3(0.0f, 1.0f, 0.0f)};
    auto* pusTriangles = new std::uint16_t[3]{0, 1, 2};
    NiRefPtr<NiTriShape> spShape = new NiTriShape(
        new NiTriShapeData(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusTriangles));
    spShape->SetName(pcName);
    return spShape;
}

// Each row becomes a chain: a named node, a triangle, its material, and the colour controller on
// that material. The material is both the controller's target and attached to the triangle;
// without the second step the keyed colour would not be part of the scene.
NiNodePtr BuildDayCycle() {
    NiNodePtr spRoot = Named("DayCycle");
    // The number of times must equal the number of colours in DayColours, five.
    const std::vector<float> kTimes = {0.0f, 2.5f, 5.0f, 7.5f, 10.0f};
    for (const DayColours& kColours : kDayColours) {
        NiNodePtr spNode = Named(kColours.node);
        NiRefPtr<NiTriShape> spShape = Triangle((std::string(kColours.node) + "Colour").c_str());
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        // The stored colour is the one of time 0, so the material is right even before the
        // controller runs.
        spMaterial->SetDiffuseColor(
            NiColor(kColours.keys[0].x, kColours.keys[0].y, kColours.keys[0].z));
        NiRefPtr<NiMaterialColorController> spController =
            new NiMaterialColorController(new NiPoint3Interpolator(
                MakeLinearPosData(kTimes, std::vector<NiPoint3>(std::begin(kColours.keys),
                                                                std::end(kColours.keys)))));
        // Selects the diffuse colour as the one the keys drive; the material's other colours stay
        // fixed.
        spController->SetTargetColor(NiMaterialColorController::DIFF);
        spController->SetLoKeyTime(0.0f);
        spController->SetHiKeyTime(10.0f);
        spController->SetCycleType(NiTimeController::LOOP);
        spController->SetTarget(spMaterial);
        spShape->AttachPropertyRef(spMaterial);
        spNode->AttachChild(spShape);
        spRoot->AttachChild(spNode);
    }
    return spRoot;
}

// The light regions: tall inward boxes over each side of the wall, named with their numbers and
// carrying their "AmbLight" colour.
NiNodePtr BuildGlobalLights() {
    NiNodePtr spRoot = Named("LightRegions");
    struct Region {
        const char* name;
        float x0, x1;
        // Points at the three floats of a header constant, which are read as elements 0 to 2.
        const float* colour;
    };
    const Region kRegions[] = {{"GlobalLight01", kFarWest, kWestEnd, kSampleZoneWestLight},
                               {"GlobalLight02", kEastStart, kFarEast, kSampleZoneEastLight}};
    for (const Region& kRegion : kRegions) {
        NiRefPtr<NiTriShape> spShape =
            InwardBox(kRegion.name, kRegion.x0, kFarSouth, kVolumeBottom, kRegion.x1, kFarNorth,
                      kVolumeTop, NiColor(kRegion.colour[0], kRegion.colour[1], kRegion.colour[2]));
        // The west region's text is "AmbLight 0.55 0.55 0.60 1.0", 27 characters, well within the
        // buffer. Two decimals are written, so a finer colour value would be rounded in the string
        // but not in the mesh colour.
        char acText[64];
        std::snprintf(acText, sizeof(acText), "AmbLight %.2f %.2f %.2f 1.0", kRegion.colour[0],
                      kRegion.colour[1], kRegion.colour[2]);
        spShape->AddExtraData(new NiStringExtraData(acText));
        spRoot->AttachChild(spShape);
    }
    return spRoot;
}

// The minimap areas: a node per area whose box collision volume covers the area's ground (a
// hit on it is the node, which holds the area's "MiniMap" shape), the shape an inward box of
// the same extent for a pick by triangles.
NiNodePtr BuildMiniMapAreas() {
    NiNodePtr spRoot = Named("AreaOutlines");
    struct Outline {
        const char* node;
        const char* shape;
        float x0, x1;
    };
    const Outline kOutlines[] = {{"Area01", "MiniMap01", kFarWest, kWestEnd},
                                 {"Area02", "MiniMap02", kEastStart, kFarEast}};
    for (const Outline& kOutline : kOutlines) {
        NiNodePtr spArea = Named(kOutline.node);
        spArea->AttachChild(InwardBox(kOutline.shape, kOutline.x0, kFarSouth, kVolumeBottom,
                                      kOutline.x1, kFarNorth, kVolumeTop,
                                      NiColor(1.0f, 1.0f, 1.0f)));
        // The volume belongs to the area node and not to the shape below it, and propagation is
        // off, so a hit stops at the node.
        auto* pkData = new NiCollisionData(spArea);
        pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
        pkData->SetCollisionMode(NiCollisionData::USE_ABV);
        // Half sizes and middle of the same bounds the inward box uses, so both kinds of pick
        // agree. For the west area the extent is (194.75, 328, 250) and the centre (-5.25, 128,
        // 150).
        const NiPoint3 kExtent((kOutline.x1 - kOutline.x0) * 0.5f, (kFarNorth - kFarSouth) * 0.5f,
                               (kVolumeTop - kVolumeBottom) * 0.5f);
        const NiPoint3 kCentre((kOutline.x0 + kOutline.x1) * 0.5f, (kFarSouth + kFarNorth) * 0.5f,
                               (kVolumeBottom + kVolumeTop) * 0.5f);
        pkData->SetModelVolume(
            new NiBoxBV(kExtent, kCentre, NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
        spRoot->AttachChild(spArea);
    }
    return spRoot;
}

// ---- Binary files.

void PutU32(std::string& kBytes, std::uint32_t uiValue) {
    // Lowest byte first, whatever the machine's own byte order: 512 becomes 00 02 00 00.
    for (int i = 0; i < 4; i++) {
        kBytes.push_back(static_cast<char>((uiValue >> (8 * i)) & 0xFF));
    }
}

void PutF32(std::string& kBytes, float fValue) {
    // Copies the bit pattern and does not convert the number: 30.0 is written as 00 00 F0 41.
    std::uint32_t uiBits = 0;
    std::memcpy(&uiBits, &fValue, sizeof(uiBits));
    PutU32(kBytes, uiBits);
}

void PutName(std::string& kBytes, const char* pcName) {
    // A name field is 32 bytes, filled up with zeros. At most 31 characters are copied, so the
    // last byte stays zero and a longer name is cut.
    char acName[32] = {};
    std::strncpy(acName, pcName, sizeof(acName) - 1);
    kBytes.append(acName, sizeof(acName));
}

std::uint32_t CellOf(float c) {
    // 0.16 is one divided by the cell size of 6.25, and the cast drops the fraction: 110 gives
    // 17.6 and so cell 17. Negative coordinates land in cell 0; there is no upper limit, so
    // callers must stay within the grid.
    return static_cast<std::uint32_t>(std::max(0.0f, c) * 0.16f);
}

// A bitmap stored row after row, one bit a cell, the lowest bit of a byte being its westmost cell.
// It starts with every cell free, and cells can only be blocked, so overlapping obstacles may be
// added in any order.
class BlockGrid {
public:
    BlockGrid() : m_kRows(kSampleZoneBlockBytesPerRow * kSampleZoneBlockRows, 0) {}

    // Column 30 of row 24 is byte 24 x 64 + 3 = 1539, bit 6. Both x and y must be below 512.
    void Block(std::uint32_t x, std::uint32_t y) {
        m_kRows[y * kSampleZoneBlockBytesPerRow + x / 8] |=
            static_cast<std::uint8_t>(1u << (x % 8));
    }

    // BlockWorld
    //   Every cell the world rectangle touches.
    void BlockWorld(float x0, float y0, float x1, float y1) {
        // Both ends are included, so a rectangle that ends exactly on a cell border also blocks
        // the cell beyond it.
        for (std::uint32_t y = CellOf(y0); y <= CellOf(y1); y++) {
            for (std::uint32_t x = CellOf(x0); x <= CellOf(x1); x++) {
                Block(x, y);
            }
        }
    }

    // The reference is valid only as long as the grid itself.
    const std::vector<std::uint8_t>& Rows() const { return m_kRows; }

private:
    std::vector<std::uint8_t> m_kRows;
};

// The description's text with a number written as the file's tools write them.
std::string Number(float fValue) {
    // Six decimals, so 0.7 becomes "0.700000". The buffer leaves ample room for coordinates of
    // this map's size.
    char acText[32];
    std::snprintf(acText, sizeof(acText), "%f", static_cast<double>(fValue));
    return acText;
}

std::string Colour(const char* pcKeyword, float r, float g, float b) {
    return std::string(pcKeyword) + " " + Number(r) + " " + Number(g) + " " + Number(b) + "\r\n";
}

// The indices are signed and clamped to the grid, so a neighbour one past the last column or row
// yields the edge sample and not a read outside it.
float Sample(std::int64_t column, std::int64_t row) {
    const auto Clamp = [](std::int64_t v) {
        return static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(v, 0, std::int64_t(kSampleTerrainSide) - 1));
    };
    return SampleTerrainBaseHeight(Clamp(column), Clamp(row)) +
           SampleTerrainOffset(Clamp(column), Clamp(row));
}

} // namespace

float SampleZoneGroundHeight(float x, float y) {
    // Clamping before the split into cell and fraction keeps both in range: a point west of the
    // terrain gets column 0 and fraction 0. As the value is never negative, the cast rounds down.
    const float fColumn =
        std::clamp(x / kSampleTerrainSpacing, 0.0f, float(kSampleTerrainSide - 1));
    const float fRow = std::clamp(y / kSampleTerrainSpacing, 0.0f, float(kSampleTerrainSide - 1));
    const auto c = static_cast<std::int64_t>(fColumn);
    const auto r = static_cast<std::int64_t>(fRow);
    const float u = fColumn - float(c);
    const float v = fRow - float(r);
    // Blends along x on the southern and northern pair, then along y between the two results. With
    // u 0.5 and v 0.25 the southern samples weigh 0.375 each and the northern ones 0.125 each.
    const float fSouth = Sample(c, r) * (1.0f - u) + Sample(c + 1, r) * u;
    const float fNorth = Sample(c, r + 1) * (1.0f - u) + Sample(c + 1, r + 1) * u;
    return fSouth * (1.0f - v) + fNorth * v;
}

std::string SampleZoneDescriptionText() {
    // The version line comes first, then the map-wide settings, the placed models, the end marker
    // and last the two direction-light lines.
    std::string kText = "brmd0_5\r\n";
    kText += std::string("Sky 1\r\n") + kSkyModel + "\r\n";
    kText += std::string("Water 1\r\n") + kWaterModel + "\r\n";
    // The numbers after the keywords are written by hand and must equal the count of paths that
    // follow, here two.
    kText += std::string("GroundObject 2\r\n") + kRuinModel + "\r\n" + kRockModel + "\r\n";
    kText += Colour("GlobalLight", kSampleZoneGlobalLight[0], kSampleZoneGlobalLight[1],
                    kSampleZoneGlobalLight[2]);
    // The depth stands before the three colour values, so Colour cannot write this line.
    kText += "Fog " + Number(kSampleZoneFogDepth) + " " + Number(0.7f) + " " + Number(0.75f) + " " +
             Number(0.8f) + "\r\n";
    kText += Colour("BackGroundColor", 0.5f, 0.6f, 0.8f);
    kText += "Frustum " + Number(5000.0f) + "\r\n";
    for (const PlacedModel& kModel : PlacedModels()) {
        kText += std::string(kModel.file) + " " + std::to_string(kModel.placements.size()) + "\r\n";
        for (const Placement& k : kModel.placements) {
            // Seven values with a space after each, then the scale and the line end. The second
            // tree's line has 160 and 220, its ground height, the quaternion 0, 0, 0.342, 0.940
            // and the scale 1.3.
            for (float fValue : {k.x, k.y, k.z, k.qx, k.qy, k.qz, k.qw}) {
                kText += Number(fValue) + " ";
            }
            kText += Number(k.scale) + "\r\n";
        }
    }
    kText += "DataObjectLoadingEnd\r\n";
    kText += Colour("DirectionLightAmbient", 0.4f, 0.4f, 0.45f);
    kText += Colour("DirectionLightDiffuse", 0.9f, 0.85f, 0.8f);
    return kText;
}

std::string BuildSampleZoneBlockFile() {
    BlockGrid kGrid;
    for (std::uint32_t y = 0; y < kSampleZoneBlockRows; y++) {
        for (std::uint32_t x = 0; x < kSampleZoneBlockBytesPerRow * 8; x++) {
            // 41 cells of 6.25 units reach to 256.25, just past the terrain's edge at 256;
            // everything from column or row 41 on is blocked up to the bitmap's 512.
            const bool bOff = x >= kSampleZoneWalkableCells || y >= kSampleZoneWalkableCells;
            const bool bWall = x == kSampleZoneWallColumn &&
                               (y < kSampleZoneGapFirstRow || y > kSampleZoneGapLastRow);
            if (bOff || bWall) {
                kGrid.Block(x, y);
            }
        }
    }
    const float h = kSampleZoneHouseHalf;
    // The 0.01 keeps the far edge out of the next cell: the house ends at x 150, exactly where
    // column 24 begins, so columns 20 to 23 are blocked and not 24.
    kGrid.BlockWorld(kSampleZoneHouseX - h, kSampleZoneHouseY - h, kSampleZoneHouseX + h - 0.01f,
                     kSampleZoneHouseY + h - 0.01f);
    // Only the trees are taken from the placements. The house has its own rectangle above, and the
    // bridge and the crystal block nothing.
    for (const PlacedModel& kModel : PlacedModels()) {
        if (std::strcmp(kModel.file, kSampleZoneTreeModel) == 0) {
            for (const Placement& k : kModel.placements) {
                kGrid.BlockWorld(k.x - 1.0f, k.y - 1.0f, k.x + 1.0f, k.y + 1.0f);
            }
        }
    }
    // These numbers repeat the wall's box in BuildRuin and must change with it. They block columns
    // 3 to 7 of rows 3 and 4.
    kGrid.BlockWorld(20.0f, 24.0f, 44.0f, 28.0f);     // the ruin's wall
    kGrid.BlockWorld(220.0f, 214.0f, 232.0f, 226.0f); // the rock
    std::string kBytes;
    // Two u32 sizes come first, then 64 x 512 = 32768 bytes of cells.
    PutU32(kBytes, kSampleZoneBlockBytesPerRow);
    PutU32(kBytes, kSampleZoneBlockRows);
    kBytes.append(reinterpret_cast<const char*>(kGrid.Rows().data()), kGrid.Rows().size());
    return kBytes;
}

std::string BuildSampleZoneDoorFile() {
    // The corner cells are inclusive, hence the added one: 24 to 31 is 8 cells.
    const std::uint32_t uiWidth = kSampleZoneDoorX1 - kSampleZoneDoorX0 + 1;
    const std::uint32_t uiHeight = kSampleZoneDoorY1 - kSampleZoneDoorY0 + 1;
    // Bytes in one mask: 8 / 8 x 8 = 8. The loop below writes a single byte a row, so this size
    // holds only while the door is 8 cells wide.
    const std::uint32_t uiMaskSize = uiWidth / 8 * uiHeight;
    std::string kBytes;
    PutU32(kBytes, 1);
    PutName(kBytes, kSampleZoneDoorName);
    for (std::uint32_t uiValue : {kSampleZoneDoorX0, kSampleZoneDoorY0, kSampleZoneDoorX1,
                                  kSampleZoneDoorY1, uiMaskSize, 0u}) {
        PutU32(kBytes, uiValue);
    }
    // One byte a row: the wall column's bit. Closed, every row's; open, the wall's rows only.
    const auto uiWallBit = static_cast<char>(1u << (kSampleZoneWallColumn - kSampleZoneDoorX0));
    // The closed mask must come first. The wall's bit is 30 - 24 = 6, so the closed mask is eight
    // bytes of 0x40 and the open one four zeros for rows 24 to 27, then four of 0x40.
    for (bool bClosed : {true, false}) {
        for (std::uint32_t y = kSampleZoneDoorY0; y <= kSampleZoneDoorY1; y++) {
            const bool bGap = y >= kSampleZoneGapFirstRow && y <= kSampleZoneGapLastRow;
            kBytes.push_back(bClosed || !bGap ? uiWallBit : '\0');
        }
    }
    return kBytes;
}

std::string BuildSampleZoneAreaFile() {
    std::string kBytes;
    // The number of records. Each has a name, a u32 kind and its floats: kind 0, the circle, has
    // three and kind 1, the rectangle, has five, so the records differ in length.
    PutU32(kBytes, 2);
    PutName(kBytes, kSampleZoneCircleArea);
    PutU32(kBytes, 0);
    for (float fValue : {kSampleZoneCircleX, kSampleZoneCircleY, kSampleZoneCircleRadius}) {
        PutF32(kBytes, fValue);
    }
    PutName(kBytes, kSampleZoneRectArea);
    PutU32(kBytes, 1);
    for (float fValue : {kSampleZoneRectX, kSampleZoneRectY, kSampleZoneRectHalfX,
                         kSampleZoneRectHalfY, kSampleZoneRectAngle}) {
        PutF32(kBytes, fValue);
    }
    return kBytes;
}

bool WriteSampleZone(const std::string& folder, std::string& error) {
    const std::string kDir = kSampleZoneFolder;
    // The start-up file's settings, with the ground light lighting the placed objects.
    std::string kConf = kSampleConfText;
    const std::string kGroundLight = "Ground_DL_Enable=";
    // Overwrites exactly five characters after the key. The settings text must contain the key,
    // and its value must be five characters long, as FALSE is; another length would damage the
    // text that follows.
    kConf.replace(kConf.find(kGroundLight) + kGroundLight.size(), 5, "TRUE");
    struct Model {
        std::string file;
        NiNodePtr root;
    };
    // Every scene is built before the first file is written, and the smart pointers keep them
    // alive until the loop is done.
    const Model kModels[] = {
        {kSkyModel, BuildSky()},
        {kWaterModel, BuildWater()},
        {kRuinModel, BuildRuin()},
        {kRockModel, BuildRock()},
        {kSampleZoneHouseModel, BuildHouse()},
        {kSampleZoneTreeModel, BuildTree()},
        {kSampleZoneBridgeModel, BuildBridge()},
        {kSampleZoneCrystalModel, BuildCrystal()},
        {kDir + "Village01.nif", BuildDayCycle()},
        {kDir + "GlobalLight.nif", BuildGlobalLights()},
        {kDir + "mmap.nif", BuildMiniMapAreas()},
    };
    // The first failure ends the whole run with error as WriteSceneFile left it; files written
    // before it are not removed here.
    for (const Model& kModel : kModels) {
        if (!WriteSceneFile(folder, kModel.file, {kModel.root}, error)) {
            return false;
        }
    }
    // The chain stops at the first write that returns false, so a later file cannot replace the
    // error of the one that failed.
    return WriteClientFile(folder, kSampleZoneDescription, SampleZoneDescriptionText(), error) &&
           WriteClientFile(folder, kDir + "Village01.brbd", BuildSampleZoneBlockFile(), error) &&
           WriteClientFile(folder, kDir + "Village01.sbi", BuildSampleZoneDoorFile(), error) &&
           WriteClientFile(folder, kDir + "Village01.aid", BuildSampleZoneAreaFile(), error) &&
           WriteClientFile(folder, kDir + "Village01.conf", kConf, error) &&
           WriteClientFile(folder, "ResMenu\\minimap\\Village01_1.dds",
                           TextureBytes(32, 32, 90, 150, 70), error) &&
           WriteClientFile(folder, "ResMenu\\minimap\\Village01_2.dds",
                           TextureBytes(32, 32, 150, 120, 70), error);
}
