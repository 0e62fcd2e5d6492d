// The map loader: the path builder of the per-map files and World::LoadMap, which fills the
// world from the map's description file ("brmd", read line by line) and its other files.

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "client/game/base/MapViewLookups.h"
#include "client/services/ClientDirectories.h"
#include "client/services/KtLayout.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/NameLookups.h"
#include "client/world/World.h"
#include "client/world/WorldGameHooks.h"
#include "engine-ext/AnimControllerSet.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine-ext/RdFadeNode.h"
#include "engine-ext/TextTokenizer.h"
#include "engine/collision/NiCollisionProxies.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiQuaternion.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiRoom.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/PlatformFile.h"

namespace {

// The map-effect name of a "MapViewInfo.brn" row: a text of up to 32 bytes at 177.
constexpr std::size_t kMapViewEffectOffset = 177;
constexpr std::size_t kMapViewEffectSize = 32;

// The name the collision proxies carry; they are hidden once built.
constexpr const char* kWireName = "WireABVTemp";

// The ground objects are named by this count, over every load of the process.
std::uint32_t g_uiGroundObjectCount = 0;

// MapFolder
//   The family folder of a map type; null for the types without one.
const char* MapFolder(std::uint8_t ucType) {
    switch (ucType) {
    case 0:
    case 4:
    case 6:
    case 7:
        return "field";
    case 1:
        return "KDfield";
    case 2:
        return "MHfield";
    case 3:
        return "IDfield";
    default:
        return nullptr;
    }
}

// LoadModel
//   The first top-level object of a scene file as a node (a lone geometry gets a node of its
//   own), read through pkPalette when given; textures drop their pixel copies once the
//   renderer has them. Null when the file does not load or holds no scene object.
NiRefPtr<NiNode> LoadModel(const std::string& kPath, NiTexturePalette* pkPalette) {
    NiObjectStream kStream;
    if (pkPalette != nullptr) {
        kStream.SetTexturePalette(pkPalette);
    }
    const bool bSwitch = NiSourceTexture::GetDestroyAppDataFlag();
    NiSourceTexture::SetDestroyAppDataFlag(true);
    const bool bLoaded = kStream.Load(kPath.c_str());
    NiSourceTexture::SetDestroyAppDataFlag(bSwitch);
    if (!bLoaded) {
        return nullptr;
    }
    NiObject* pkFirst = kStream.GetObjectAt(0);
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkFirst)) {
        return NiRefPtr<NiNode>(pkNode);
    }
    NiAVObject* pkObject = NiDynamicCast<NiAVObject>(pkFirst);
    if (pkObject == nullptr) {
        return nullptr;
    }
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->AttachChild(pkObject);
    return spNode;
}

// DataModel
//   A model named in the description: the client root followed directly by the name.
NiRefPtr<NiNode> DataModel(const char* pcName, NiTexturePalette* pkPalette) {
    return LoadModel(std::string(GetRootDir()) + pcName, pkPalette);
}

// The description file, read a line at a time into a buffer of World::kMapLineSize.
class MapLines {
public:
    explicit MapLines(const std::string& kPath)
        : m_spFile(PlatformFile::Open(kPath.c_str(), "r")) {}

    bool IsOpen() const { return m_spFile != nullptr; }

    // Next
    //   The next line; false at the end of the file.
    bool Next() { return m_spFile && m_spFile->GetLine(m_acLine, sizeof(m_acLine)); }

    // Keyword
    //   Reads the next line: true when its first word is pcKeyword (exact).
    bool Keyword(const char* pcKeyword) { return Next() && FirstWordIs(pcKeyword); }

    // FirstWordIs
    //   Whether the current line's first word is pcKeyword.
    bool FirstWordIs(const char* pcKeyword) const {
        char acWord[World::kMapLineSize];
        return std::sscanf(m_acLine, "%255s", acWord) == 1 && std::strcmp(acWord, pcKeyword) == 0;
    }

    // Count
    //   The integer after the keyword ("%s %d"); 0 when there is none.
    std::int32_t Count() const {
        char acWord[World::kMapLineSize];
        int iCount = 0;
        return std::sscanf(m_acLine, "%255s %d", acWord, &iCount) == 2 ? iCount : 0;
    }

    // Colour
    //   The three numbers after the keyword ("%s %f %f %f"); the missing ones stay 0.
    NiColor Colour() const {
        char acWord[World::kMapLineSize];
        float afValue[3] = {0.0f, 0.0f, 0.0f};
        std::sscanf(m_acLine, "%255s %f %f %f", acWord, &afValue[0], &afValue[1], &afValue[2]);
        return NiColor(afValue[0], afValue[1], afValue[2]);
    }

    // Name
    //   Reads the next line: its first word into acName; false at the end or for a blank
    //   line.
    bool Name(char (&acName)[World::kMapLineSize]) {
        return Next() && std::sscanf(m_acLine, "%255s", acName) == 1;
    }

    const char* Line() const { return m_acLine; }

private:
    std::unique_ptr<PlatformFile> m_spFile;
    char m_acLine[World::kMapLineSize] = {};
};

// The placement of an object: position, rotation quaternion (x, y, z, w) and uniform scale.
// A line with fewer than eight numbers leaves the rest as the line before set them.
struct Placement {
    float afValue[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};

    void Read(const char* pcLine) {
        std::sscanf(pcLine, "%f %f %f %f %f %f %f %f", &afValue[0], &afValue[1], &afValue[2],
                    &afValue[3], &afValue[4], &afValue[5], &afValue[6], &afValue[7]);
    }

    void ApplyTo(NiAVObject* pkObject) const {
        pkObject->SetTranslate(afValue[0], afValue[1], afValue[2]);
        NiMatrix3 kRotation;
        NiQuaternion(afValue[6], afValue[3], afValue[4], afValue[5]).ToRotation(kRotation);
        pkObject->SetRotate(kRotation);
        pkObject->SetScale(std::fabs(afValue[7]));
    }
};

// CollectNamed
//   Every object under pkObject (itself included) whose name contains pcText, a match's own
//   children not searched.
void CollectNamed(NiAVObject* pkObject, const char* pcText,
                  std::vector<NiRefPtr<NiAVObject>>& kFound) {
    if (pkObject == nullptr) {
        return;
    }
    const char* pcName = pkObject->GetName();
    if (pcName != nullptr && std::strstr(pcName, pcText) != nullptr) {
        kFound.emplace_back(pkObject);
        return;
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            CollectNamed(pkNode->GetAt(ui), pcText, kFound);
        }
    }
}

// HideNamed
//   Hides every object under pkObject whose name contains pcText.
void HideNamed(NiAVObject* pkObject, const char* pcText) {
    std::vector<NiRefPtr<NiAVObject>> kFound;
    CollectNamed(pkObject, pcText, kFound);
    for (const NiRefPtr<NiAVObject>& spObject : kFound) {
        spObject->SetAppCulled(true);
    }
}

// IsAnimatedModel
//   A model whose "Scene Root" has the selective-update bit and not the rigid bit.
bool IsAnimatedModel(NiNode* pkModel) {
    NiAVObject* pkRoot = pkModel->FindObjectByName("Scene Root");
    if (pkRoot == nullptr) {
        return false;
    }
    const std::uint16_t usFlags = pkRoot->GetFlags();
    return (usFlags & NiAVObject::SELECTIVE_UPDATE_MASK) != 0 &&
           (usFlags & NiAVObject::SELECTIVE_RIGID_MASK) == 0;
}

// EqualsIgnoringCase
//   Whether the two texts are equal, ASCII letters of either case matching.
bool EqualsIgnoringCase(const char* pcA, const char* pcB) {
    for (; *pcA != '\0' && *pcB != '\0'; pcA++, pcB++) {
        if (std::tolower(static_cast<unsigned char>(*pcA)) !=
            std::tolower(static_cast<unsigned char>(*pcB))) {
            return false;
        }
    }
    return *pcA == *pcB;
}

void Heartbeat() {
    KtNetManager::GetInstance().TickHeartbeat();
}

} // namespace

bool World::BuildPath(std::string& kOut, const char* pcExtension) const {
    const std::uint8_t* pucRow = GetCurrentMapInfo();
    const char* pcFolder = MapFolder(m_ucMapType);
    if (pucRow == nullptr || pcFolder == nullptr || pcExtension == nullptr) {
        return false;
    }
    Name12 kFileName;
    kFileName.Read(pucRow + kMapInfoNameOffset);
    const std::string kName = kFileName.GetText();
    kOut = std::string(GetMapDir()) + pcFolder + "\\" + kName + "\\" + kName + "." + pcExtension;
    return true;
}

bool World::BuildPath(char* pcOut, std::size_t uiSize, const char* pcExtension) const {
    std::string kPath;
    // A path that does not fit leaves pcOut as it was, not cut short.
    if (pcOut == nullptr || !BuildPath(kPath, pcExtension) || kPath.size() >= uiSize) {
        return false;
    }
    std::memcpy(pcOut, kPath.c_str(), kPath.size() + 1);
    return true;
}

void World::MoveMarkedNodes(NiAVObject* pkModel, const char* pcText, NiNode* pkTarget) {
    if (pkModel == nullptr || pcText == nullptr || pkTarget == nullptr) {
        return;
    }
    std::vector<NiRefPtr<NiAVObject>> kFound;
    CollectNamed(pkModel, pcText, kFound);
    for (const NiRefPtr<NiAVObject>& spNode : kFound) {
        const NiTransform kWorld = spNode->GetWorldTransform();
        spNode->SetTranslate(kWorld.m_kTranslate);
        spNode->SetRotate(kWorld.m_kRotate);
        spNode->SetScale(std::fabs(kWorld.m_fScale));
        NiNode* pkParent = spNode->GetParent();
        if (pkParent != nullptr && NiIsKindOf(&NiRoom::ms_kTypeRecord, pkParent) != nullptr) {
            pkParent->DetachChild(spNode);
        }
        spNode->SetAppCulled(false);
        pkTarget->AttachChild(spNode);
    }
    pkTarget->Update(0.0f);
}

bool World::LoadDayCycleScene() {
    std::string kPath;
    if (!BuildPath(kPath, "nif")) {
        return false;
    }
    NiNodePtr spScene = KtLayout::LoadNifAll(kPath.c_str(), nullptr);
    return spScene && m_kDayCycle.Load(spScene);
}

void World::EndMiniHouseEdit() {
    GetWorldGameHooks().EndMiniHouseEdit();
}

void World::EnterMiniHouse(std::uint8_t ucEntryByte) {
    GetWorldGameHooks().EnterMiniHouse(ucEntryByte);
}

void World::RegisterMiniHouseObject(NiAVObject* pkObject, NiNode* pkCollisionRoot) {
    GetWorldGameHooks().RegisterMiniHouseObject(pkObject, pkCollisionRoot);
}

bool World::LoadMap(bool bReloadInPlace) {
    m_uiLoadMaps++;
    m_bLastLoadInPlace = bReloadInPlace;
    if (MapFolder(m_ucMapType) == nullptr) {
        return false;
    }

    // 1. Out of a player house.
    m_ucInMiniHouse = 0;
    if (!bReloadInPlace && m_uiMiniHouseActivity != 0) {
        OutputDebugStringA("MiniHouse Out\n");
        EndMiniHouseEdit();
    }
    DrawLoadingProgress(37);

    // 3. In place: the day cycle and the fog depth of the description.
    std::string kPath;
    if (bReloadInPlace) {
        LoadDayCycleScene();
        // A missing file changes nothing here; the tokenizer would put up a box for it.
        if (BuildPath(kPath, "brmd") && PlatformFile::Open(kPath.c_str(), "r") != nullptr) {
            TextTokenizer kTokens;
            kTokens.SetSpecialChars("#", 1);
            if (kTokens.LoadFile(kPath.c_str())) {
                char acToken[TextTokenizer::kTokenSize];
                while (kTokens.NextToken(acToken)) {
                    if (EqualsIgnoringCase(acToken, "Fog")) {
                        kTokens.NextToken(acToken);
                        SetFogDepth(static_cast<float>(std::atof(acToken)));
                    }
                }
            }
        }
        SetSceneFar(kMapSceneFar);
        return true;
    }

    // 4 to 7. A fresh world, the markers on the new terrain, the map's rows and toggle.
    Heartbeat();
    // The skeleton with its terrain object (made on first use of a layer).
    BuildLayers();
    ResetForLoad();
    m_uiLoadedGroundObjects = 0;
    m_uiLoadedPlacements = 0;
    SetRingTerrain(GetTerrain());
    if (m_spSkillAreaMark) {
        m_spSkillAreaMark->SetTerrain(GetTerrain());
    }
    const std::span<const std::uint8_t> kView = FindMapViewInfo(m_kMapName);
    std::string kFileName;
    if (const std::uint8_t* pucRow = GetCurrentMapInfo()) {
        Name12 kName;
        kName.Read(pucRow + kMapInfoNameOffset);
        kFileName = kName.GetText();
    }
    GetWorldGameHooks().SetMapToggleFlags(false, kFileName == "Rou" || kFileName == "Eld");

    // 8. The terrain.
    std::string kTerrainPath;
    BuildPath(kTerrainPath, "ini");
    DrawLoadingProgress(60);
    std::string kBase = GetRootDir();
    if (kBase.empty() || (kBase.back() != '\\' && kBase.back() != '/')) {
        kBase += '\\';
    }
    GetTerrain()->m_kPath.m_kBaseFolder = kBase;
    if (!kTerrainPath.empty()) {
        GetTerrain()->Load(kTerrainPath.c_str());
    }
    DrawLoadingProgress(70);
    if (GetTerrain()->m_spRootNode) {
        GetTerrainSortNode()->AttachChild(GetTerrain()->m_spRootNode, true);
    }
    Heartbeat();

    // 9 to 11. The description file of a house map enters the house.
    if (!BuildPath(kPath, "brmd")) {
        return false;
    }
    MapLines kLines(kPath);
    if (!kLines.IsOpen()) {
        return false;
    }
    if (m_ucMapType == 2) {
        OutputDebugStringA("Welcome To MiniHouse\n");
        EnterMiniHouse(m_ucMiniHouseEntry);
    }
    if (!kLines.Keyword("brmd0_5")) {
        return false;
    }

    // 12. The sky: one name line whatever the count says, then the map's effect.
    char acName[kMapLineSize];
    if (!kLines.Keyword("Sky")) {
        return false;
    }
    if (kLines.Count() != 0) {
        if (!kLines.Name(acName)) {
            return false;
        }
        NiRefPtr<NiNode> spSky = DataModel(acName, nullptr);
        if (!spSky) {
            return false;
        }
        GetSkyLayer()->AttachChild(spSky);
        m_kSkyAnimator.SetNode(spSky);
    }
    GetSkyLayer()->UpdateEffects();
    GetSkyLayer()->UpdateProperties();
    GetSkyLayer()->Update(0.0f);
    if (kView.size() >= kMapViewEffectOffset + kMapViewEffectSize) {
        char acEffect[kMapViewEffectSize + 1] = {};
        std::memcpy(acEffect, kView.data() + kMapViewEffectOffset, kMapViewEffectSize);
        if (acEffect[0] != '\0' && std::strcmp(acEffect, "-") != 0) {
            NiRefPtr<NiNode> spEffect =
                LoadModel(std::string(GetEffectDir()) + acEffect + ".nif", nullptr);
            if (spEffect) {
                SetSkyObject(spEffect);
            }
        }
    }
    Heartbeat();

    // 13. The water.
    if (!kLines.Keyword("Water")) {
        return false;
    }
    for (std::int32_t i = 0, iCount = kLines.Count(); i < iCount; i++) {
        NiRefPtr<NiNode> spWater = kLines.Name(acName) ? DataModel(acName, nullptr) : nullptr;
        if (!spWater) {
            return false;
        }
        GetWaterLayer()->AttachChild(spWater);
    }
    DrawLoadingProgress(85);
    Heartbeat();

    // 14. The ground objects: their collision meshes out, their rooms into the room group.
    if (!kLines.Keyword("GroundObject")) {
        return false;
    }
    m_kRoomBuilder.Init();
    for (std::int32_t i = 0, iCount = kLines.Count(); i < iCount; i++) {
        NiRefPtr<NiNode> spGround = kLines.Name(acName) ? DataModel(acName, nullptr) : nullptr;
        if (!spGround) {
            return false;
        }
        spGround->SetName(std::to_string(g_uiGroundObjectCount++).c_str());
        spGround->Update(0.0f);
        MoveMarkedNodes(spGround, "#CD", GetCollisionLayer());
        MoveMarkedNodes(spGround, "#M", GetCollisionLayer2());
        if (m_uiMiniHouseActivity != 0) {
            RegisterMiniHouseObject(spGround, GetCollisionLayer());
        }
        GetGroundObjectLayer()->AttachChild(spGround);
        m_kRoomBuilder.Build(spGround);
        m_uiLoadedGroundObjects++;
    }
    if (m_kRoomBuilder.m_spRoomGroup) {
        GetGroundObjectLayer()->AttachChild(m_kRoomBuilder.m_spRoomGroup);
    }
    Heartbeat();

    // 15 to 17. The lights, the fog, the colours and the frustum.
    if (!kLines.Keyword("GlobalLight")) {
        return false;
    }
    ClearGlobalLights();
    AddGlobalLight(0, kLines.Colour());
    LoadGlobalLights(kFileName.c_str());
    SelectGlobalLight(0);
    if (!kLines.Keyword("Fog")) {
        return false;
    }
    {
        char acWord[kMapLineSize];
        float afFog[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        std::sscanf(kLines.Line(), "%255s %f %f %f %f", acWord, &afFog[0], &afFog[1], &afFog[2],
                    &afFog[3]);
        SetFogColor(NiColor(afFog[1], afFog[2], afFog[3]));
        SetFogDepth(afFog[0]);
    }
    if (!kLines.Keyword("BackGroundColor")) {
        return false;
    }
    m_kBackgroundColor = kLines.Colour();
    if (!kLines.Keyword("Frustum")) {
        return false;
    }
    SetSceneFar(kMapSceneFar);
    Heartbeat();

    // 18. Fresh grid nodes for the placed objects.
    NiNode* pkFading = GetFadingNode();
    for (NiRefPtr<NiNode>& spGridNode : m_aspGridNodes) {
        pkFading->DetachChild(spGridNode);
        spGridNode = new NiNode;
        pkFading->AttachChild(spGridNode, true);
    }
    AttachBlobShadows();
    m_kAnimatedGrid.Init(kObjectGridLevels, kObjectGridCells, kObjectGridCellSize,
                         m_aspGridNodes[0]);
    m_kStaticGrid.Init(kObjectGridLevels, kObjectGridCells, kObjectGridCellSize, m_aspGridNodes[1]);
    ClearAnimatedObjects();

    // 19. The placed objects, until "DataObjectLoadingEnd" or the end of the file.
    const float fFrameTime = GetFrameClock().m_fCurrent;
    Placement kPlacement;
    while (kLines.Next() && !kLines.FirstWordIs("DataObjectLoadingEnd")) {
        int iCount = 0;
        if (std::sscanf(kLines.Line(), "%255s %d", acName, &iCount) != 2) {
            return false;
        }
        NiRefPtr<NiNode> spModel = DataModel(acName, GetTexturePalette());
        const bool bAnimated = spModel && IsAnimatedModel(spModel);
        for (std::int32_t i = 0; i < iCount; i++) {
            if (!kLines.Next()) {
                return false;
            }
            if (!spModel) {
                continue;
            }
            kPlacement.Read(kLines.Line());
            NiObjectNET::ms_uiCloneNaming = 1;
            NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(spModel->Clone());
            if (!spClone) {
                continue;
            }
            m_uiLoadedPlacements++;
            if (NiAVObject* pkCollision = spClone->FindObjectByName("#CD")) {
                pkCollision->SetAppCulled(false);
                NiRefPtr<NiNode> spPlaced = new NiNode;
                kPlacement.ApplyTo(spPlaced);
                spPlaced->AttachChild(pkCollision);
                GetCollisionLayer()->AttachChild(spPlaced);
            }
            kPlacement.ApplyTo(spClone);
            bool bStatic = !bAnimated;
            if (bAnimated) {
                spClone->Update(0.0f);
                spClone->Update(0.0f);
                AnimControllerSet kControllers;
                kControllers.Collect(spClone);
                kControllers.StartAll(fFrameTime);
                const float fEndTime = kControllers.GetEndTime();
                if (fEndTime == 0.0f) {
                    bStatic = true;
                } else {
                    AddAnimatedObject(spClone, fEndTime, fFrameTime);
                    if (m_kAnimatedGrid.Insert(spClone) == nullptr) {
                        // Not placed: nothing of the map keeps it.
                        m_kAnimatedObjects.pop_back();
                        m_kAnimatedTimes.erase(
                            static_cast<const NiAVObject*>(static_cast<NiNode*>(spClone)));
                    }
                }
            }
            if (bStatic) {
                NiRefPtr<RdFadeNode> spFade = new RdFadeNode(spClone, true);
                spFade->Update(0.0f);
                m_kStaticGrid.Insert(spFade);
            }
        }
    }

    // 20. The collision layer, the finished static grid and the hidden collision proxies.
    DrawLoadingProgress(90);
    GetCollisionLayer()->Update(0.0f);
    GetGroundObjectLayer()->SetCollisionObject(nullptr);
    m_kStaticGrid.PruneEmpty();
    const float afUp[3] = {0.0f, 0.0f, 1.0f};
    NiBuildCollisionProxies(GetObjectGroup(), afUp, 1.0f, kWireName, true);
    HideNamed(GetObjectGroup(), kWireName);

    // 21. The whole scene, and the top the downward rays start at.
    NiNode* pkRoot = GetSceneRoot();
    pkRoot->UpdateProperties();
    pkRoot->UpdateEffects();
    bool bSelective = false;
    bool bRigid = false;
    pkRoot->SetSelectiveUpdateFlags(bSelective, true, bRigid);
    pkRoot->Update(0.0f);
    // The bound: the model bounds of the whole scene, which the rigid per-frame updates of the
    // map objects transform (without them those objects lose their bound and are culled).
    pkRoot->UpdateModelBound();
    const NiBound& kBound = pkRoot->GetWorldBound();
    SetTopHeight(kBound.GetCenter().z + kBound.GetRadius());

    // 22. The ground light's colours, each from the next line when it names them.
    SetDirectionalAmbient(NiColor(0.0f, 0.0f, 0.0f));
    if (kLines.Keyword("DirectionLightAmbient")) {
        SetDirectionalAmbient(kLines.Colour());
    }
    SetDirectionalDiffuse(NiColor(0.0f, 0.0f, 0.0f));
    if (kLines.Keyword("DirectionLightDiffuse")) {
        SetDirectionalDiffuse(kLines.Colour());
    }
    Heartbeat();

    // 23 to 26. The block files, the doors and the areas.
    DrawLoadingProgress(95);
    BuildPath(kPath, "brbd");
    if (!m_pkBlockBitmap) {
        CreateBlockBitmap();
    }
    if (!m_pkBlockBitmap->Load(kPath.c_str())) {
        return false;
    }
    m_kPathFinder.LoadBlockFile(kPath.c_str());
    BuildPath(kPath, "sbi");
    LoadDoorFile(kPath.c_str());
    BuildPath(kPath, "aid");
    LoadAreaFile(kPath.c_str());
    AttachBlockBitmap();
    Heartbeat();

    // 27 to 29. The day cycle, the map's properties and the final transforms.
    LoadDayCycleScene();
    BuildPath(kPath, "conf");
    if (!PropertyRegistry::Get().LoadFromIni(kPath.c_str())) {
        PropertyRegistry::Get().LoadFromIni((std::string(GetRootDir()) + "Default.conf").c_str());
    }
    pkRoot->Update(0.0f);
    return true;
}
