#pragma once

// A small map written with the project's writers under a client folder, for the map loader's
// tests (and whatever else loads a map: end-to-end tests, fuzz seeds, benchmarks).
//
//   MapFolderWriter kMap(clientRoot, "Test01");        // "ResMap\field\Test01\Test01.*"
//   std::string error;
//   kMap.WriteModels(error);                            // the shared models (kMapModel...)
//   kMap.WriteMapFiles(error);                          // terrain, day cycle, block, doors, areas
//   kMap.WriteDescription(MapDescription().Text(), error);
//
// MapDescription holds the description file as its sections of lines, so a test changes,
// drops or adds lines where it needs to; Text() joins them with LF.
//
// The models (paths relative to the client root, as the description names them):
// - kMapSkyModel: "Sky" with a large box.
// - kMapWaterModel: "Water" with a flat box at height 0.
// - kMapGroundModel: "Ground" holding a box "GroundMesh" (0..200 x 0..200, z -2..0), a hidden
//   collision box "Floor#CD" under the room "Room01" (an NiRoom, translated by
//   kGroundRoomOffset, under the node "Rooms"), a hidden box "Wall#M" translated by
//   kGroundWallOffset, and "Stone" (at kGroundStoneOffset) whose collision data has a box
//   volume (the collision library must be started to read it).
// - kMapHouseModel: "Scene Root" (static: selective update and rigid bits) holding "HouseMesh"
//   and a hidden collision box "#CD" (0..20 each way, z 0..kHouseHeight).
// - kMapTreeModel: "Scene Root" (static) holding "TreeMesh".
// - kMapMillModel: "Scene Root" (animated: selective update bit, no rigid bit) holding "Blade"
//   whose transform controller runs from 0 to kMillCycle seconds.
// - kMapStillModel: like the mill, but its controller ends at 0 (treated as static).
// The map files: the terrain ("ini", its heights ".HTD" and blend image in the map folder, a
// flat kTerrainSamples x kTerrainSamples grid at kTerrainHeight, kTerrainSpacing apart), the
// day cycle ("nif": "Fog", "Light" and "BackGround" each with a coloured material controller),
// the block file ("brbd", 8 bytes per row, 64 rows, cell (5, 5) blocked), the door file ("sbi",
// "Gate" over cells (8..15, 8..15)), the area file ("aid", circle "Well" at (50, 50) radius 20
// and rectangle "Yard" at (150, 150)) and the property file ("conf").

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiQuatTransform.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/NiQuaternion.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiRoom.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "testkit/ByteBuilder.h"
#include "testkit/TerrainFileWriter.h"
#include "tools/charmodels/CharModelWriter.h"

inline constexpr const char* kMapSkyModel = "ResMap\\Common\\Sky.nif";
inline constexpr const char* kMapWaterModel = "ResMap\\Common\\Water.nif";
inline constexpr const char* kMapGroundModel = "ResMap\\Common\\Ground.nif";
inline constexpr const char* kMapHouseModel = "ResMap\\Common\\House.nif";
inline constexpr const char* kMapTreeModel = "ResMap\\Common\\Tree.nif";
inline constexpr const char* kMapMillModel = "ResMap\\Common\\Mill.nif";
inline constexpr const char* kMapStillModel = "ResMap\\Common\\Still.nif";

inline const NiPoint3 kGroundRoomOffset(100.0f, 0.0f, 0.0f);
inline const NiPoint3 kGroundFloorOffset(10.0f, 0.0f, 0.0f);
inline const NiPoint3 kGroundWallOffset(0.0f, 40.0f, 5.0f);
inline const NiPoint3 kGroundStoneOffset(60.0f, 20.0f, 0.0f);
inline constexpr float kHouseHeight = 30.0f;
inline constexpr float kMillCycle = 2.0f;
inline constexpr std::uint32_t kTerrainSamples = 9;
inline constexpr float kTerrainSpacing = 25.0f;
inline constexpr float kTerrainHeight = 1.0f;

// The description file's lines, by section.
struct MapDescription {
    std::vector<std::string> version = {"brmd0_5"};
    std::vector<std::string> sky = {"Sky 1", kMapSkyModel};
    std::vector<std::string> water = {"Water 1", kMapWaterModel};
    std::vector<std::string> ground = {"GroundObject 1", kMapGroundModel};
    std::vector<std::string> lights = {"GlobalLight 0.3 0.4 0.5", "Fog 0.7 0.1 0.2 0.3",
                                       "BackGroundColor 0.6 0.5 0.4", "Frustum 20000"};
    // Entries of a model name and a count, each followed by its placement lines.
    std::vector<std::string> objects = {
        std::string(kMapHouseModel) + " 1",
        "40 60 0 0 0 0 1 -1",
        std::string(kMapTreeModel) + " 2",
        "120 40 0 0 0 0 1 1",
        "130 90 0 0 0 0.7071068 0.7071068 -2",
        std::string(kMapMillModel) + " 1",
        "60 140 0 0 0 0 1 1",
    };
    std::vector<std::string> end = {"DataObjectLoadingEnd", "DirectionLightAmbient 0.2 0.3 0.4",
                                    "DirectionLightDiffuse 0.8 0.7 0.6"};

    std::string Text() const {
        std::string kText;
        for (const auto* pkSection : {&version, &sky, &water, &ground, &lights, &objects, &end}) {
            for (const std::string& kLine : *pkSection) {
                kText += kLine + "\n";
            }
        }
        return kText;
    }
};

class MapFolderWriter {
public:
    // MapFolderWriter
    //   A map of that file name in the family folder ("field", "KDfield", ...) under the
    //   client root (written with either separator).
    MapFolderWriter(std::string kClientRoot, std::string kName, std::string kFamily = "field")
        : m_kRoot(std::move(kClientRoot)), m_kName(std::move(kName)),
          m_kFamily(std::move(kFamily)) {}

    // MapFile
    //   The relative path of the map's file with the extension.
    std::string MapFile(const std::string& kExtension) const {
        return "ResMap\\" + m_kFamily + "\\" + m_kName + "\\" + m_kName + "." + kExtension;
    }

    // WriteModels
    //   The shared models above.
    bool WriteModels(std::string& kError) const {
        return Scene(kMapSkyModel,
                     Rooted("Sky", Box("SkyMesh", {-900, -900, -900}, {900, 900, 900},
                                       {0.3f, 0.5f, 0.9f})),
                     kError) &&
               Scene(kMapWaterModel,
                     Rooted("Water", Box("WaterMesh", {0, 0, -1}, {200, 200, 0}, {0, 0.2f, 0.8f})),
                     kError) &&
               Scene(kMapGroundModel, Ground(), kError) &&
               Scene(kMapHouseModel, Placed(false, true, 1.0f), kError) &&
               Scene(kMapTreeModel, Placed(false, false, 1.0f), kError) &&
               Scene(kMapMillModel, Placed(true, false, kMillCycle), kError) &&
               Scene(kMapStillModel, Placed(true, false, 0.0f), kError);
    }

    // WriteMapFiles
    //   Every per-map file but the description; each Write... below writes one.
    bool WriteMapFiles(std::string& kError) const {
        return WriteTerrain(kError) && WriteDayCycle(kError) && WriteBlockFile(kError) &&
               WriteDoorFile(kError) && WriteAreaFile(kError) &&
               WriteFile("conf", "[WorldSetting]\nGround_DL_Enable = TRUE\n", kError);
    }

    bool WriteDescription(const std::string& kText, std::string& kError) const {
        return WriteFile("brmd", kText, kError);
    }

    bool WriteFile(const std::string& kExtension, const std::string& kBytes,
                   std::string& kError) const {
        return WriteClientFile(m_kRoot, MapFile(kExtension), kBytes, kError);
    }

    bool WriteTerrain(std::string& kError) const {
        const std::string kFolder = "ResMap\\" + m_kFamily + "\\" + m_kName + "\\";
        TerrainDescriptorText kText;
        kText.width = kText.height = kTerrainSamples;
        kText.quadsWide = kText.quadsHigh = 2;
        kText.quadWidth = kText.quadHeight = kTerrainSpacing;
        kText.heightFile = kFolder + m_kName + ".HTD";
        TerrainLayerText kLayer;
        kLayer.diffuseFile = kFolder + "ground.tga";
        kLayer.blendFile = kFolder + "blend0.tga";
        kLayer.width = kLayer.height = static_cast<float>(kTerrainSamples);
        kText.layers.push_back(kLayer);
        const std::vector<float> kHeights(kTerrainSamples * kTerrainSamples, kTerrainHeight);
        return WriteFile("ini", WriteTerrainDescriptor(kText), kError) &&
               WriteClientFile(m_kRoot, kText.heightFile,
                               WriteTerrainHeights(kTerrainSamples * kTerrainSamples, kHeights),
                               kError) &&
               WriteClientFile(m_kRoot, kLayer.blendFile, WriteTerrainFlatBlendImage(16, 255),
                               kError) &&
               WriteClientFile(m_kRoot, kLayer.diffuseFile, TextureBytes(4, 4, 60, 140, 60, true),
                               kError);
    }

    bool WriteDayCycle(std::string& kError) const {
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName("DayCycle");
        const struct {
            const char* pcName;
            NiPoint3 kColour;
        } akNodes[] = {{"Fog", {0.9f, 0.8f, 0.7f}},
                       {"Light", {0.5f, 0.6f, 0.7f}},
                       {"BackGround", {0.1f, 0.2f, 0.3f}}};
        for (const auto& kNode : akNodes) {
            NiRefPtr<NiTriShape> spBox =
                Box((std::string(kNode.pcName) + "Mesh").c_str(), {0, 0, 0}, {1, 1, 1}, {1, 1, 1});
            NiMaterialProperty* pkMaterial =
                static_cast<NiMaterialProperty*>(spBox->GetProperty(NiProperty::MATERIAL));
            auto* pkController =
                new NiMaterialColorController(new NiPoint3Interpolator(kNode.kColour));
            pkController->SetTargetColor(NiMaterialColorController::DIFF);
            pkController->SetLoKeyTime(0.0f);
            pkController->SetHiKeyTime(10.0f);
            pkController->SetTarget(pkMaterial);
            spRoot->AttachChild(Rooted(kNode.pcName, spBox));
        }
        spRoot->Update(0.0f);
        return Scene(MapFile("nif"), spRoot, kError);
    }

    bool WriteBlockFile(std::string& kError) const {
        std::string kBytes = Bytes(ByteBuilder().U32(8).U32(64));
        kBytes.resize(8 + 8 * 64, '\0');
        kBytes[8 + 5 * 8 + 0] = static_cast<char>(1u << 5);
        return WriteFile("brbd", kBytes, kError);
    }

    bool WriteDoorFile(std::string& kError) const {
        ByteBuilder kDoor;
        std::string kName = "Gate";
        kName.resize(32, '\0');
        kDoor.U32(1).Bytes(kName.data(), 32).U32(8).U32(8).U32(15).U32(15).U32(8).U32(0);
        for (int i = 0; i < 8; i++) {
            kDoor.U8(0xFF);
        }
        for (int i = 0; i < 8; i++) {
            kDoor.U8(0x00);
        }
        return WriteFile("sbi", Bytes(kDoor), kError);
    }

    bool WriteAreaFile(std::string& kError) const {
        std::string kWell = "Well";
        kWell.resize(32, '\0');
        std::string kYard = "Yard";
        kYard.resize(32, '\0');
        ByteBuilder kAreas;
        kAreas.U32(2).Bytes(kWell.data(), 32).U32(0).Float(50).Float(50).Float(20);
        kAreas.Bytes(kYard.data(), 32).U32(1).Float(150).Float(150).Float(20).Float(10).Float(0);
        return WriteFile("aid", Bytes(kAreas), kError);
    }

    const std::string& Root() const { return m_kRoot; }
    const std::string& Name() const { return m_kName; }

private:
    static std::string Bytes(const ByteBuilder& kBuilder) {
        return std::string(reinterpret_cast<const char*>(kBuilder.Data()), kBuilder.Size());
    }

    static NiRefPtr<NiTriShape> Box(const char* pcName, const NiPoint3& kLow, const NiPoint3& kHigh,
                                    const NiColor& kColour) {
        return BuildBox(pcName, kLow, kHigh, kColour);
    }

    static NiNodePtr Rooted(const char* pcName, NiAVObject* pkChild) {
        NiNodePtr spNode = new NiNode;
        spNode->SetName(pcName);
        spNode->AttachChild(pkChild);
        return spNode;
    }

    bool Scene(const std::string& kRelative, NiNode* pkRoot, std::string& kError) const {
        pkRoot->Update(0.0f);
        return WriteSceneFile(m_kRoot, kRelative, {pkRoot}, kError);
    }

    static NiNodePtr Ground() {
        NiNodePtr spRoot =
            Rooted("Ground", Box("GroundMesh", {0, 0, -2}, {200, 200, 0}, {0.4f, 0.35f, 0.3f}));
        NiRefPtr<NiRoom> spRoom = new NiRoom;
        spRoom->SetName("Room01");
        spRoom->SetTranslate(kGroundRoomOffset);
        NiRefPtr<NiTriShape> spFloor = Box("Floor#CD", {0, 0, -1}, {20, 20, 0}, {0.5f, 0.5f, 0.5f});
        spFloor->SetTranslate(kGroundFloorOffset);
        spFloor->SetAppCulled(true);
        spRoom->AttachChild(spFloor);
        spRoot->AttachChild(Rooted("Rooms", spRoom));
        NiRefPtr<NiTriShape> spWall = Box("Wall#M", {0, 0, 0}, {5, 5, 5}, {0.6f, 0.6f, 0.6f});
        spWall->SetTranslate(kGroundWallOffset);
        spWall->SetAppCulled(true);
        spRoot->AttachChild(spWall);
        // A stone whose collision volume the collision-proxy build draws as a wire.
        NiNodePtr spStone =
            Rooted("Stone", Box("StoneMesh", {0, 0, 0}, {4, 4, 4}, {0.5f, 0.5f, 0.5f}));
        spStone->SetTranslate(kGroundStoneOffset);
        NiCollisionData* pkData = new NiCollisionData(spStone);
        pkData->SetCollisionMode(NiCollisionData::USE_ABV);
        pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
        pkData->SetModelVolume(new NiBoxBV(NiPoint3(2, 2, 2), NiPoint3(2, 2, 2), NiPoint3(1, 0, 0),
                                           NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)));
        spRoot->AttachChild(spStone);
        return spRoot;
    }

    // Placed
    //   A placed object's "Scene Root": animated (selective update, not rigid) with a
    //   transform controller on "Blade" ending at fCycle, or static (rigid), with or without
    //   its hidden "#CD".
    static NiNodePtr Placed(bool bAnimated, bool bCollision, float fCycle) {
        NiNodePtr spRoot = Rooted("Scene Root", Box(bAnimated ? "MillMesh" : "HouseMesh", {0, 0, 0},
                                                    {20, 20, kHouseHeight}, {0.7f, 0.5f, 0.3f}));
        if (bCollision) {
            NiRefPtr<NiTriShape> spCollision =
                Box("#CD", {0, 0, 0}, {20, 20, kHouseHeight}, {1, 1, 1});
            spCollision->SetAppCulled(true);
            spRoot->AttachChild(spCollision);
        }
        if (bAnimated) {
            NiNodePtr spBlade =
                Rooted("Blade", Box("BladeMesh", {-2, -2, 20}, {2, 2, 40}, {0.9f, 0.9f, 0.9f}));
            auto* pkController = new NiTransformController(new NiTransformInterpolator(
                NiQuatTransform(NiPoint3(0, 0, 0), NiQuaternion::IDENTITY, 1.0f)));
            pkController->SetLoKeyTime(0.0f);
            pkController->SetHiKeyTime(fCycle);
            pkController->SetTarget(spBlade);
            spRoot->AttachChild(spBlade);
        }
        spRoot->SetSelectiveUpdate(true);
        spRoot->SetSelectiveUpdateRigid(!bAnimated);
        return spRoot;
    }

    std::string m_kRoot;
    std::string m_kName;
    std::string m_kFamily;
};
