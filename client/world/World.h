#pragma once

// The game world, one instance for the whole run: the map the player is in with its scene
// layers, camera, lights and day cycle, markers, block bitmap with the path finder, doors and
// named areas, and the queries the characters, effects, camera and game framework ask of it.
// The application builds it once at start-up (Build) and shuts it down at termination
// (Shutdown); the map loader fills it for each map (LoadMap, with the loading screen between
// its steps), and the minimap picture of the player's area follows (LoadMiniMap).
//
// What the game framework calls, every frame and on input:
// - Update(time) after its own picking, then Render() before the head-up layer is drawn;
// - the picks of the mouse: Pick (the ground under the cursor), PickTarget, PickForClick,
//   PickChar, PickMiniHouseClick; the segment pick of the camera (PickSegment);
// - FindPath for a walk to a point, IsBlocked / IsBlockedAround for the walkability of a point,
//   IsInArea for the named areas;
// - ApplyDoorBlock when a door opens or closes (a set flag for state 0, clear for 1 and 2);
// - GetFrontTargets, the hostile characters in front of the camera, nearest first for the
//   first five, for its target cycling;
// - the camera controls (RotateCamera, ZoomCamera, ResetCamera, StartCameraShake and the
//   setters of the start-up options), ResetForSelect on entering character select.
//
// Ground without a map: the queries answer from what the layers hold. A test (or a screen)
// puts geometry under GetCollisionLayer() and sets the top height the downward rays start at;
// the block bitmap is read from a block file (LoadBlockFile) or set whole (SetBlockBitmap).
// With neither, there is no ground and every point is blocked.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "client/services/CamOscillator.h"
#include "client/services/KtOrbitCamera.h"
#include "client/services/KtRayPicker.h"
#include "client/services/Name12.h"
#include "client/world/AreaSet.h"
#include "client/world/BlobShadow.h"
#include "client/world/BlockBitmap.h"
#include "client/world/DayCycle.h"
#include "client/world/DoorBlockSet.h"
#include "client/world/PathFinder.h"
#include "client/world/SkillAreaMark.h"
#include "client/world/SkyAnimator.h"
#include "client/world/WorldLights.h"
#include "engine-ext/CWorldConfig.h"
#include "engine-ext/GroundDecal.h"
#include "engine-ext/PortalBuilder.h"
#include "engine-ext/SceneQuadTree.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiTexturePalette.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiFrustum.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiSortAdjustNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiFogProperty.h"

class Char;
class GroundItemEntry;
class KtMsgBoxWin;
class KtRdTerrain;
class NiRenderer;

class World {
public:
    // A block cell is 6.25 world units square: a coordinate c lies in cell int(c x 0.16).
    static constexpr float kCellsPerUnit = 0.16f;

    // GetInstance
    //   The world.
    static World& GetInstance();

    // Build
    //   The start-up of the world, once, in this order; the first step that fails ends it with
    //   false (start-up stops): the scene layers (BuildLayers), the camera for the screen size
    //   (CreateCamera), the sky animator, the lights and the settings object (CreateLights),
    //   the ray picker (CreatePicker), the markers (LoadMarkers) and the block object
    //   (CreateBlockBitmap), the player-house part with the scene root (InitMiniHouse must
    //   answer 1); then the house entry byte is cleared, the scene root and the camera are
    //   updated at time 0 and the camera is unlocked.
    bool Build(float fWidth, float fHeight);

    // Update
    //   The game framework's per-frame step, after its picking: the sky (RefreshSky), the
    //   lights at the player's look-at point (UpdateLights), the camera (UpdateCamera), the
    //   move-target marker and the target ring, the sky followers (FollowPlayer), the blob
    //   shadows, the player house while it is active, the area-skill mark and the characters
    //   (UpdateCharacters).
    void Update(float fTime);

    // Render
    //   The game framework's draw, before the head-up layer: the sky layer through the main
    //   camera with the sky frustum (far 1,000,000), then the scene root with the scene
    //   frustum, culled into the world's visible array and drawn through the renderer's
    //   sorting accumulator when it has one, else object by object. Nothing without a camera;
    //   the scene needs a renderer.
    void Render();

    // Shutdown
    //   The application's termination: the player house, the block object, the minimap
    //   picture, the markers, the picker, the blob shadows, the lights and day-cycle
    //   materials, the sky animator, the camera and last the layers, light groups, terrain and
    //   settings object; the overlay, the fog and the global-light regions and table go too.
    //   Counted; a later use of a layer builds the skeleton again.
    void Shutdown();

    // ResetForSelect
    //   Entering character select: the minimap picture released, the occluder sets emptied
    //   and the palette replaced (ResetTables), a new picker (RecreatePicker), the day-cycle
    //   materials released and the sky animator cleared.
    void ResetForSelect();

    // ResetForLoad
    //   Before a map load: ResetForSelect's steps, then the layers and character nodes emptied
    //   (ClearLayers(false)).
    void ResetForLoad();

    // LookAtPoint
    //   The player's look-at point; the camera's target without a player character.
    NiPoint3 LookAtPoint() const;

    // GetWorldConfig
    //   The world settings object ("WorldSetting" once Build ran).
    CWorldConfig& GetWorldConfig() { return m_kWorldConfig; }

    // GetBackgroundColor
    //   The colour the frame is cleared to: the map's fog colour once a map is loaded; black
    //   before.
    const NiColor& GetBackgroundColor() const { return m_kBackgroundColor; }

    bool IsBuilt() const { return m_bInitialized; }
    unsigned GetMapReleaseCount() const { return m_uiMapReleases; }

    // SetScreenSize
    //   The size in pixels of the screen the world is drawn to; the application tells it at
    //   start-up and after every display change. The camera's frustums follow it
    //   (SetProjection with the current field of view).
    void SetScreenSize(float fWidth, float fHeight);

    float GetScreenWidth() const { return m_fScreenWidth; }
    float GetScreenHeight() const { return m_fScreenHeight; }

    // ClearObjects
    //   Empties the current map's object array (the map objects the world placed); counted.
    void ClearObjects();
    std::uint32_t GetClearObjectsCount() const { return m_uiClearObjects; }

    // ClearSceneLayers
    //   Detaches every child of the character layer, the collision layer and the overlay node;
    //   counted.
    void ClearSceneLayers();
    std::uint32_t GetClearLayersCount() const { return m_uiClearLayers; }

    // SetCurrentMapName / GetCurrentMapName
    //   The key of the current map in "MapInfo.brn" and "MapViewInfo.brn" (12 bytes, not
    //   necessarily terminated); "nonMap" at the start, "-" in character select. The second
    //   form copies the 12 bytes out.
    void SetCurrentMapName(const Name12& kName) { m_kMapName = kName; }
    const Name12& GetCurrentMapName() const { return m_kMapName; }
    void GetCurrentMapName(Name12& kOut) const { kOut = m_kMapName; }

    // GetCurrentMapInfo
    //   The "MapInfo.brn" row of the current map; null when the table has none (or is not
    //   loaded).
    const std::uint8_t* GetCurrentMapInfo() const;

    // SetNextMap / GetNextMapName / GetNextMapByte
    //   The map a transfer goes to and the byte its MapInfo row holds at 54.
    void SetNextMap(const Name12& kName, std::uint8_t ucByte);
    const Name12& GetNextMapName() const { return m_kNextMapName; }
    std::uint8_t GetNextMapByte() const { return m_ucNextMapByte; }

    // SetMapType / GetMapType
    //   The folder family of the map files (0 "field", 1 "KDfield", 2 "MHfield", 3 "IDfield";
    //   4, 6 and 7 "field"; 5 and above 7 have none); the caller sets it from the map's row
    //   before LoadMap. 0 at the start.
    void SetMapType(std::uint8_t ucType) { m_ucMapType = ucType; }
    std::uint8_t GetMapType() const { return m_ucMapType; }

    // ---- Map loading (WorldMapLoad.cpp) ------------------------------------------------
    //
    // The loading frameworks set the map name and type, then call LoadMap; the game
    // framework's key command reads the toggle flags the load sets through the game hooks.

    // The size of the description file's line buffer: longer lines are read in pieces.
    static constexpr std::size_t kMapLineSize = 256;
    // The object grids of the placed objects: levels, cells along each axis, units per cell.
    static constexpr std::int32_t kObjectGridLevels = 5;
    static constexpr std::int32_t kObjectGridCells = 512;
    static constexpr float kObjectGridCellSize = 50.0f;

    // BuildPath
    //   The path of the current map's file with that extension: map folder + family folder +
    //   "<name>\<name>.<extension>", the name the 12-byte name of the map's "MapInfo.brn" row;
    //   false (nothing written) without a row, for a type without a folder or when it does not
    //   fit in uiSize bytes. The string form has no size limit.
    bool BuildPath(char* pcOut, std::size_t uiSize, const char* pcExtension) const;
    bool BuildPath(std::string& kOut, const char* pcExtension) const;

    // LoadMap
    //   Loads the current map from its description file ("brmd") and its other files: the
    //   terrain ("ini"), the sky, water and ground models with their collision meshes and
    //   rooms, the global light, fog and colours, the placed objects (static ones in fade
    //   nodes in the static grid, animated ones started and listed), the block files
    //   ("brbd"), the doors ("sbi"), the areas ("aid"), the day cycle ("nif") and the
    //   properties ("conf", else "Default.conf" of the client root). Between its steps the
    //   world-manager connection is kept alive and the loading screen drawn at 37, 60, 70,
    //   85, 90 and 95 percent. False, what was loaded staying, when the description file
    //   cannot be opened, one of its first eight lines is missing or another, a sky, water or
    //   ground model does not load, an object entry or a placement line is missing or
    //   malformed, or the block object cannot read the block file; false at once for a map
    //   type without a folder. In place (bReloadInPlace): only the day cycle, the fog depth
    //   (the number after the first "Fog" token of the description, any letter case) and
    //   the far distance are refreshed; true. Counted, the flag of the last call kept.
    bool LoadMap(bool bReloadInPlace);
    std::uint32_t GetLoadMapCount() const { return m_uiLoadMaps; }
    bool GetLastLoadInPlace() const { return m_bLastLoadInPlace; }

    // LoadDayCycleScene
    //   The map's "nif" file (every top-level object, no texture palette) handed to the day
    //   cycle; false when the file does not load or the day cycle refuses it.
    bool LoadDayCycleScene();

    // MoveMarkedNodes
    //   Every node under pkModel whose name contains pcText (a match's own children are not
    //   searched) takes its world transform as its local one (the scale's absolute value),
    //   leaves a room parent, is shown and goes under pkTarget; pkTarget is then updated at
    //   time 0. Nothing for a null argument.
    void MoveMarkedNodes(NiAVObject* pkModel, const char* pcText, NiNode* pkTarget);

    // GetLoadedGroundObjectCount / GetLoadedPlacementCount
    //   The ground objects and the placed objects (one per placement made) of the last map
    //   load; zoneshot and the tests read them.
    std::uint32_t GetLoadedGroundObjectCount() const { return m_uiLoadedGroundObjects; }
    std::uint32_t GetLoadedPlacementCount() const { return m_uiLoadedPlacements; }

    // GetStaticGrid / GetRoomBuilder
    //   The quadtree of the static placed objects over the static grid node, and the room
    //   builder of the ground objects (their rooms under the ground-object layer).
    SceneQuadTree& GetStaticGrid() { return m_kStaticGrid; }
    PortalBuilder& GetRoomBuilder() { return m_kRoomBuilder; }

    // GetInMiniHouseByte / SetInMiniHouseByte
    //   The player house's in-house byte; every map load clears it.
    std::uint8_t GetInMiniHouseByte() const { return m_ucInMiniHouse; }
    void SetInMiniHouseByte(std::uint8_t ucByte) { m_ucInMiniHouse = ucByte; }

    // The room record of a player house's settings, and the own room's copy the world keeps
    // of it: the visitor limit (byte 0), the password (at most 8 characters from byte 1) and
    // the title (at most 20 characters from byte 10).
    static constexpr std::size_t kRoomRecordSize = 133;
    static constexpr std::size_t kRoomPasswordMax = 8;
    static constexpr std::size_t kRoomTitleMax = 20;

    // SetHouseRecordFields
    //   Takes the limit, the password and the title of the room record into the own room's
    //   copy; each text ends at its first zero byte or at its most characters.
    void SetHouseRecordFields(std::array<std::uint8_t, kRoomRecordSize> kRecord);
    std::uint8_t GetOwnRoomLimit() const { return m_ucOwnRoomLimit; }
    const std::string& GetOwnRoomPassword() const { return m_kOwnRoomPassword; }
    const std::string& GetOwnRoomTitle() const { return m_kOwnRoomTitle; }

    // ShowLockMessage / CloseLockMessage / GetLockMessage
    //   A modeless message box with the text, which the world keeps (the one it kept before
    //   is let go); the kept box destroyed and let go. The shutdown lets go of it too.
    void ShowLockMessage(const char* pcText);
    void CloseLockMessage();
    KtMsgBoxWin* GetLockMessage() const { return m_spLockMessage; }

    // GetMapMode / SetMapMode
    //   The map mode: 0 on ordinary maps, 1 to 5 in special places (the player houses and
    //   others); the places that set it come with them. Requests a window prepared are not
    //   sent while it is not 0.
    std::uint32_t GetMapMode() const { return m_uiMapMode; }
    void SetMapMode(std::uint32_t uiMode) { m_uiMapMode = uiMode; }

    // EndMiniHouseEdit / EnterMiniHouse / RegisterMiniHouseObject
    //   The player house's steps of a map load, in their least form until the player house
    //   exists: each forwards to the game hooks (WorldGameHooks.h). Leaving a house ends its
    //   edit mode; a house map enters the house with the entry byte; while a house is active
    //   each ground object is registered with the collision layer.
    void EndMiniHouseEdit();
    void EnterMiniHouse(std::uint8_t ucEntryByte);
    void RegisterMiniHouseObject(NiAVObject* pkObject, NiNode* pkCollisionRoot);

    // (map loading end)

    // ---- Loading screen and minimap (WorldLoadingScreen.cpp, WorldMiniMap.cpp) ----------

    // DrawLoadingProgress
    //   One whole frame of the loading screen at that percentage (the map loader's progress),
    //   drawn and presented at once: the picture of the map's "MapViewInfo.brn" row over the
    //   whole screen ("<menu>Loading\<name>.png", else ".tga", else row 0's ".png", else row
    //   0's ".tga" untested; without a row 0 the map's own ".tga"), and along the bottom the
    //   strip image "<menu>loading\NowLoadingTextColor.tga", 0.5 + percent x 0.005 of the
    //   screen wide, uncovered from its left edge. Nothing without a view row or a renderer.
    //   Reads the map name and nothing else of the world.
    void DrawLoadingProgress(std::int32_t iPercent);

    // GetDrawnLoadingPercents / ClearDrawnLoadingPercents
    //   The percentages of the loading frames drawn since the last clear, in order (a call
    //   that drew nothing adds none); zoneshot and the tests read them around a map load.
    const std::vector<std::int32_t>& GetDrawnLoadingPercents() const {
        return m_kDrawnLoadingPercents;
    }
    void ClearDrawnLoadingPercents() { m_kDrawnLoadingPercents.clear(); }

    // LoadMiniMap
    //   The current map's minimap: its scene "<map>\field\<minimap name>\mmap.nif" (every
    //   node whose name contains "MiniMap" one area, numbered by its name's last two digits),
    //   the area found by a ray from the player's look-at point along (1, 1, 1) into it, and
    //   the picture "<menu>minimap\<file name>_<area>.dds" (area 0: "<file name>.dds"; the
    //   file name the map's "MapInfo.brn" one). False with the black 1 x 1 picture when the
    //   picture does not load or the map lacks either row.
    bool LoadMiniMap();

    // LoadOtherMiniMap
    //   Another map's picture for the full map, by its minimap name: its highest area
    //   ("<name>_<count - 1>.dds"; no area node or no scene: "<name>.dds"), its scene replacing
    //   the world's when it loads; no ray. False with the black picture as in LoadMiniMap.
    bool LoadOtherMiniMap(Name12 kName);

    // IsLastMiniMapArea
    //   True when the viewed map has at most one area, else when its area is at least the
    //   current map's area count - 1.
    bool IsLastMiniMapArea() const;

    // PlayMapMusic
    //   The current map's music: its "MapViewInfo" row by name gives the map id the sound
    //   layer plays; a map without a row, or whose first track is "-", stops the music.
    void PlayMapMusic();

    // ShowMapMiniMap
    //   After a map change: the map's minimap loaded when its "MapViewInfo" row kViewRow has
    //   the minimap flag, else the blank picture.
    void ShowMapMiniMap(std::span<const std::uint8_t> kViewRow);

    // CreateBlankTexture
    //   The minimap picture becomes a black 1 x 1 one (maps without a minimap). Always true.
    bool CreateBlankTexture();

    // GetMiniMapTexture / ReleaseMiniMapTexture
    //   The minimap picture (null before the first load and after a release); its release.
    NiTexture* GetMiniMapTexture() const { return m_spMiniMapTexture; }
    void ReleaseMiniMapTexture();

    // The area and area count of the current map at the last LoadMiniMap, those of the map
    // last viewed with LoadOtherMiniMap, and the last minimap scene loaded (null: none).
    std::int32_t GetMiniMapArea() const { return m_iMiniMapArea; }
    std::int32_t GetMiniMapAreaCount() const { return m_iMiniMapAreaCount; }
    std::int32_t GetViewedMapArea() const { return m_iViewedMapArea; }
    std::int32_t GetViewedMapAreaCount() const { return m_iViewedMapAreaCount; }
    NiNode* GetMiniMapScene() const { return m_spMiniMapScene; }

    // (minimap end)

    // SetTopHeight / GetTopHeight
    //   The height the downward ground rays start at (the top of the map's bound).
    void SetTopHeight(float fHeight) { m_fTopHeight = fHeight; }
    float GetTopHeight() const { return m_fTopHeight; }

    // AddCurrentMapObject / GetCurrentMapObjectCount / ClearCurrentMapObjects
    //   The current-map object array: the map objects near the player that the world keeps
    //   (counted references); a transfer empties it when the player arrives.
    void AddCurrentMapObject(NiAVObject* pkObject);
    std::uint32_t GetCurrentMapObjectCount() const {
        return static_cast<std::uint32_t>(m_kCurrentMapObjects.size());
    }
    void ClearCurrentMapObjects() { m_kCurrentMapObjects.clear(); }

    // SetOverlayNode / GetOverlayNode
    //   A scene drawn after the character-select scene when it exists (null when none).
    void SetOverlayNode(NiNode* pkNode) { m_spOverlay = pkNode; }
    NiNode* GetOverlayNode() const { return m_spOverlay; }

    // UpdateOverlay
    //   Updates the overlay node at fTime (controllers on); nothing without one.
    void UpdateOverlay(float fTime);

    // ---- Scene layers, player-house part and tables (WorldSceneLayers.cpp) ----------------
    //
    // The scene root holds the main group (object group with the terrain layer and the fading
    // "[PN]" node, character group, decal, ground-item, water and effect layers), the second
    // character layer of the coloured light groups and two spare nodes; the sky layer and the
    // pick-only collision layers stand apart. The skeleton is built once (BuildLayers, also on
    // the first use of any layer), emptied at every map load and released at shut-down.

    // The coloured light groups of the character step.
    static constexpr std::uint32_t kLightGroupCount = 30;
    struct LightGroup {
        std::uint32_t m_uiKey = 0; // 0x00BBGGRR; 0 = free
        NiRefPtr<NiNode> m_spGroup;
        NiRefPtr<NiNode> m_spInner;
    };

    // BuildLayers
    //   Builds the skeleton with its render properties, clears the light groups and makes an
    //   empty terrain; nothing when it is built already. Always true.
    bool BuildLayers();

    // ClearLayers
    //   Empties every layer (the effect child node only when asked), the character nodes, the
    //   ground items and the player-house objects, drops the second sky object and replaces
    //   the terrain by an empty one, which the ground decals then lie on.
    void ClearLayers(bool bClearEffectChild);

    // BindDecalsToTerrain
    //   The target ring, the area-skill mark and the blob shadows lie on the world's terrain
    //   as it is now (none when it is gone): none keeps a terrain that was replaced.
    void BindDecalsToTerrain();

    // ReleaseLayers
    //   Releases the skeleton, the light groups, the far-object list and the terrain; the next
    //   use of a layer builds it again.
    void ReleaseLayers();

    // ResetTables
    //   Empties the occluder sets and replaces the texture palette by one that does not search
    //   the global texture list.
    void ResetTables();

    bool AreLayersBuilt() const { return m_spSceneRoot != nullptr; }

    // The layers (each built on first use; never null).
    NiNode* GetSceneRoot();
    NiNode* GetMainGroup();
    NiNode* GetCharLayer2();
    NiNode* GetRootSpare(std::uint32_t uiIndex);
    NiNode* GetObjectGroup();
    NiNode* GetTerrainLayer();
    NiSortAdjustNode* GetTerrainSortNode();
    NiSortAdjustNode* GetFadingNode();
    NiNode* GetGroundObjectLayer();
    NiNode* GetAnimatedGridNode();
    NiNode* GetStaticGridNode();
    NiNode* GetCharGroup();
    NiNode* GetCharGroupSpare();
    NiNode* GetCharLayer();
    NiNode* GetMiniHouseLayer();
    NiNode* GetDecalLayer();
    NiNode* GetGroundItemLayer();
    NiNode* GetWaterLayer();
    NiNode* GetEffectRoot();
    NiNode* GetEffectChild();
    NiNode* GetSkyLayer();
    NiNode* GetCollisionLayer();
    NiNode* GetCollisionLayer2();
    NiNode* GetPickSpare(std::uint32_t uiIndex);

    // GetEffectSceneRoot
    //   The node under the effect root whose children are the running effect scenes (the mover
    //   flights' stages), named kEffectSceneRootName; made there on first use and again after
    //   the layers were released.
    static constexpr const char* kEffectSceneRootName = "EffectSceneRoot";
    NiNode* GetEffectSceneRoot();

    // SetSkyObject / GetSkyObject
    //   The second sky object under the effect root (map loading sets it; null when none).
    void SetSkyObject(NiAVObject* pkObject);
    NiAVObject* GetSkyObject() const { return m_spSkyObject; }

    // GetTerrain
    //   The map's terrain (empty until a map loads one); null before the layers are built.
    KtRdTerrain* GetTerrain() const { return m_pkTerrain.get(); }

    LightGroup& GetLightGroup(std::uint32_t uiIndex) { return m_akLightGroups[uiIndex]; }

    // GetTexturePalette
    //   The palette every model of the map's object list loads with.
    NiTexturePalette* GetTexturePalette() const { return m_spTexturePalette; }

    // The player-house part, in its least form until the player house exists: an object root
    // under the scene root; the house mode, sub-mode, current object and selection are the
    // player house's, asked through the world's game hooks (WorldGameHooks.h), which answer
    // mode 0, sub-mode 0 and no object while no player house is installed.
    //
    // InitMiniHouse
    //   Makes the object root under pkRoot: 1; 2 without a root.
    std::uint32_t InitMiniHouse(NiNode* pkRoot);
    // ReleaseMiniHouse
    //   Clears the house objects and releases the object root: 1.
    std::uint32_t ReleaseMiniHouse();
    void ClearMiniHouseObjects();
    void UpdateMiniHouse(float fTime);
    NiNode* GetMiniHouseRoot() const { return m_spMiniHouseRoot; }
    std::uint32_t GetMiniHouseActivity() const { return m_uiMiniHouseActivity; }
    std::uint8_t GetMiniHouseEntryByte() const { return m_ucMiniHouseEntry; }
    void SetMiniHouseEntryByte(std::uint8_t ucByte) { m_ucMiniHouseEntry = ucByte; }
    std::uint32_t GetMiniHouseMode() const;
    std::uint32_t GetMiniHouseSubMode() const;
    // GetCurrentHouseObjectId
    //   The id of the house object held as the current one; 0 for none.
    std::uint16_t GetCurrentHouseObjectId() const;
    // SelectMiniHouseObject
    //   Selects the house object of that id; 65535 deselects.
    void SelectMiniHouseObject(std::uint16_t usId);
    // PickMiniHouseObject
    //   The house's move step on the house object of a picked node (the clicks pass 3 and 0).
    void PickMiniHouseObject(NiAVObject* pkNode, std::uint32_t uiFirst, std::uint32_t uiSecond);

    // ---- Markers, sky followers and the tokenizer (WorldMarkers.cpp) ---------------------

    // LoadMarkerModels
    //   The move-target point ("Misc\MoveTargetPoint.nif") and the target ring (a node with
    //   copies of the properties of "Plane01" of "Misc\CharSelectMark.nif", its ground decal
    //   on the terrain and the fading-object node) under the scene root, then a new texture
    //   palette; false when a model or the plane is missing.
    bool LoadMarkerModels();
    void ReleaseMarkerModels();

    // SetRingTerrain
    //   The terrain the target ring lies on (the map loader's, at every load).
    void SetRingTerrain(KtRdTerrain* pkTerrain);

    // UpdateMoveTargetMarker
    //   Hidden while the player's character stands without a move command; updated.
    void UpdateMoveTargetMarker(float fTime);

    // UpdateTargetMarker
    //   The ring under the player's target, coloured by the target's kind, level and party
    //   membership and sized by its view record; hidden without a shown target.
    void UpdateTargetMarker(float fTime);

    // FollowPlayer
    //   The sky layer at the player's position; the second sky object 100 below the player's
    //   model node.
    void FollowPlayer(float fTime);

    // ClearSky / RefreshSky
    //   The sky animator's Clear and Update.
    void ClearSky();
    void RefreshSky(float fTime);

    // TargetRingColor
    //   The ring's emissive colour, bytes as they stand (0 to 255): the player's own, an NPC,
    //   another player, or a monster by how many levels it stands above the player; a party
    //   member overrides them all.
    enum class RingTarget { SELF, NPC, MONSTER, PLAYER };
    static NiColor TargetRingColor(RingTarget eKind, std::int32_t iLevelsAbove, bool bPartyMember);
    static NiColor TargetRingColor(const Char& kTarget);

    // ViewRecordSize
    //   The ring and shadow size of a character: 50 for players, else the u32 at 166 of its
    //   monster view record (0 or no record: fCurrent).
    static float ViewRecordSize(const Char& kChar, float fCurrent);

    // LoadMarkers / ReleaseMarkers
    //   LoadMarkerModels, then the area-skill mark from "Misc\SkillAreaMark.nif" on the terrain
    //   and the fading-object node, its node under the scene root (a mark whose model is missing
    //   stays without a node); the release takes all of them away.
    bool LoadMarkers();
    void ReleaseMarkers();

    // SetSkillAreaMarkPosition / SetSkillAreaMarkVisible / SetSkillAreaMarkSize
    //   Forward to the area-skill mark.
    void SetSkillAreaMarkPosition(const NiPoint3& kPoint);
    void SetSkillAreaMarkVisible(std::uint8_t ucVisible);
    void SetSkillAreaMarkSize(float fSize);
    SkillAreaMark* GetSkillAreaMark() const { return m_spSkillAreaMark; }

    // The blob shadows: one wanted, cast within kShadowRange of the player.
    static constexpr float kShadowRange = 1000.0f;

    // AttachBlobShadows / RebuildBlobShadows
    //   Puts the shadows on the world's terrain and hangs their nodes under the decal layer
    //   (after a map load); makes the wanted number afresh (each on
    //   the terrain and the fading-object node) and hangs them.
    void AttachBlobShadows();
    void RebuildBlobShadows();

    // UpdateBlobShadows
    //   Rebuilds when fewer than wanted exist; then gives the shadows, nearest first (distance
    //   truncated), to the characters within range that draw no shadow of their own: sized by
    //   their kind, shown at their position while they are drawn, else hidden. Shadows left
    //   over are hidden.
    void UpdateBlobShadows(float fTime);
    const std::vector<NiRefPtr<BlobShadow>>& GetBlobShadows() const { return m_kBlobShadows; }

    NiNode* GetMoveTargetMarker() const { return m_spMoveTargetMarker; }

    // ShowMoveIndicator / SetMoveIndicatorPosition (WorldMoveIndicator.cpp)
    //   The move-target marker, when loaded, stands on the ground under (x, y) (at the point
    //   given where there is no ground) and is updated; ShowMoveIndicator shows it first.
    void ShowMoveIndicator(float x, float y, float z);
    // HideMoveIndicator
    //   The marker hidden (nothing without it).
    void HideMoveIndicator();
    void SetMoveIndicatorPosition(float x, float y, float z);
    NiNode* GetTargetRing() const { return m_spTargetRing; }
    const GroundDecal& GetTargetRingDecal() const { return m_kRingDecal; }

    // ---- Queries: ground, picks, segments, paths, walkability, areas (WorldQueries.cpp) ----
    //
    // The game framework calls the picks from its mouse handling before World::Update
    // (PickTarget for the cursor, PickForClick on a click, PickMiniHouseHit in the player
    // house, Pick for the ground under the cursor), FindPath for click-to-move and
    // ApplyDoorBlock from its door handlers (a set flag for the door state 0, a clear one for
    // 1 and 2); its target cycling sorts with NodeNearerFirst. Every pick goes through the one
    // picker, its target set again before each cast and left at the last layer used. Downward
    // rays start at the top height. "Higher wins": of two hits the one of greater z, the
    // second-named on equal z. A pick that finds nothing leaves its out point unwritten.

    // The distance a pick starts from: nothing hit yet.
    static constexpr float kNoHitDistance = 3.4028235e38f;
    // How far behind the nearest hit a ground item or a house object is still chosen.
    static constexpr float kPickWindow = 40.0f;
    // The 16-bit id of no house object.
    static constexpr std::uint16_t kNoObjectId = 65535;

    // What PickTarget and PickForClick answer.
    enum PickCode : std::uint32_t {
        kPickNothing = 0,
        kPickChar = 1,
        kPickGround = 2,
        kPickGroundItem = 3,
        kPickHouseObject = 4,
        kPickEffect = 10,
    };

    // The player-house click codes (PickMiniHouseClick, and PickForClick in place of the
    // ground's 2).
    enum HouseClickCode : std::uint32_t {
        // A mode-2 or mode-3 click on the house's objects; a mode-3 placement not made.
        kHouseClickHandled = 5,
        // A mode-3 placement made.
        kHouseClickPlaced = 6,
        // A mode-1 click on a house object (acting, or handed to the house's selection).
        kHouseClickObject = 8,
        // A mode-1 click that does not act on an object of the second field 60000.
        kHouseClickUnselectable = 9,
        // A mode-2 click on nothing, which deselects.
        kHouseClickDeselected = 11,
    };
    // The second field of the house objects a mode-1 click does not hand to the selection.
    static constexpr std::uint32_t kUnselectableHouseObjectField = 60000;

    // CreatePicker / RecreatePicker / ReleasePicker
    //   A new picker keeping every hit (KtRayPicker::InitAllHits); the picker destroyed and
    //   made again (at a world reset, before a map load, on the way back to character
    //   select); the picker destroyed. The world makes one at its construction too, so the
    //   queries have it before the build; without one every pick misses.
    void CreatePicker();
    void RecreatePicker();
    void ReleasePicker();
    KtRayPicker* GetPicker() const { return m_pkPicker.get(); }

    // GetGroundHeight
    //   The ground under (x, y) into kPoint as (x, y, ground z): the terrain's ground point
    //   and the nearest collision-layer hit of a ray from (x, y, top height) straight down,
    //   higher wins (terrain first); true when either was found. Without a terrain object only
    //   x and y are written, false; with neither hit kPoint is untouched, false.
    bool GetGroundHeight(float x, float y, NiPoint3& kPoint);

    // PickGround
    //   Nearest hits into the terrain layer, then into the collision layer, higher wins
    //   (terrain layer first); kPoint and (when pfDistance is given) the distance of the hit
    //   taken. False when neither was hit.
    bool PickGround(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiPoint3& kPoint,
                    float* pfDistance);

    // GetGroundPointBelow
    //   PickGround from (x, y, top height) along (0, 0, -1).
    bool GetGroundPointBelow(float x, float y, NiPoint3& kPoint, float& fDistance);

    // Pick
    //   The ground under the cursor: the nearest hit into the terrain's scene node (when the
    //   terrain has one) and into the collision layer, higher wins (terrain first). False
    //   when neither was hit. In a player house (house mode 1 and above) the last-picked name
    //   is cleared and the collision layer's hits, nearest first, choose the house's surface:
    //   the first hit, replaced by every hit named "Wall..." and by the first named "Floo..."
    //   while the current house object exists with a kind byte other than 1, the last
    //   replacement winning. The chosen hit's name becomes the last-picked name; unless it
    //   contains "Floor" its point and distance are the answer (a floor is the ground above).
    bool Pick(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiPoint3& kPoint,
              float* pfDistance);

    // PickChar
    //   Sorted casts into the character layer and the second character layer; a hit names
    //   the character of the first "_CharBrolt_" node at or above the picked object, the
    //   player's own skipped. When the first such character of the character layer is an
    //   active monster that is not alive, that layer counts as not hit. The nearer of the two
    //   layers' characters wins, the second layer's on equal distance: true with it and its
    //   distance; false and a null character when neither layer yields one.
    bool PickChar(const NiPoint3& kOrigin, const NiPoint3& kDirection, Char*& rpkChar,
                  float& fDistance);

    // PickTarget
    //   What the cursor points at: the character (PickChar), the ground item (nearest hit into
    //   the ground-item layer, its "_DropItem_" node's entry) and the house object (nearest hit
    //   into the player-house object layer, its id from the player-house manager). A ground
    //   item within 40.0 of the nearest of the three: 3; else a house object within 40.0: 4
    //   with its id; else a character that is the nearest: 1; else 0. The outputs start null,
    //   null and 65535 and only the chosen one is written.
    std::uint32_t PickTarget(const NiPoint3& kOrigin, const NiPoint3& kDirection, Char*& rpkChar,
                             GroundItemEntry*& rpkItem, std::uint16_t& rusObjectId);

    // PickForClick
    //   A click: Pick writes the ground point; with a current house object or in house mode
    //   3: 0. Then PickChar; a hit into the effect root's child while the beginner tip is
    //   shown: 10. Of the character, the ground, the house object and the ground item the
    //   nearest distance m decides: an item within 40.0 of m 3, a house object 4, a character
    //   1; the ground when it is m: 2, or the player-house click code of an acting click
    //   (MiniHouseClickCode) when that is not 0; else 0. The outputs start as in PickTarget.
    std::uint32_t PickForClick(const NiPoint3& kOrigin, const NiPoint3& kDirection, Char*& rpkChar,
                               NiPoint3& kGround, GroundItemEntry*& rpkItem,
                               std::uint16_t& rusObjectId);

    // PickMiniHouseClick
    //   The player-house click code of a click that does not act: the out object null; in
    //   house mode 3 with a selected object, without any cast, 6 when the house's placement
    //   step answers 1, else 5. Otherwise Pick writes the ground point and the nearest hit
    //   into the player-house object root, looked up as a house object, decides by house mode:
    //   0: 0; 1: 9 for an object whose second field is 60000, else 8 (an object handed to the
    //   house's selection step first); 2: 5, selecting the object by its id unless there is
    //   none or the house window is busy; 3 and above: 5, the picked node handed to the
    //   house's move step (3, 0) in sub-mode 2. No hit: mode 2 deselects and answers 11, the
    //   other modes 0.
    std::uint32_t PickMiniHouseClick(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                                     NiAVObject*& rpkObject, NiPoint3& kGround);

    // PickMiniHouseHit
    //   The picked object of the nearest hit into the player-house object root; null without
    //   a root or a hit.
    NiAVObject* PickMiniHouseHit(const NiPoint3& kOrigin, const NiPoint3& kDirection);

    // AttachGroundItemNode / DetachGroundItemNode, AttachMiniHouseNode / DetachMiniHouseNode,
    // AttachEffectNode / DetachEffectNode
    //   The ground-item layer, the player-house object layer and the effect root take an
    //   object (the effect root into its first free slot) and update it at time 0 with its
    //   properties and effects, or let go of it. False for null; DetachEffectNode is true
    //   without doing anything while the effect root is not built.
    bool AttachGroundItemNode(NiAVObject* pkObject);
    bool DetachGroundItemNode(NiAVObject* pkObject);
    bool AttachMiniHouseNode(NiAVObject* pkObject);
    bool DetachMiniHouseNode(NiAVObject* pkObject);
    bool AttachEffectNode(NiAVObject* pkObject);
    bool DetachEffectNode(NiAVObject* pkObject);

    // NodeNearerFirst
    //   The order of the characters by the distance of their root nodes' local translations
    //   to a reference point, nearest first; a null character (or one without a root node)
    //   sorts after every other.
    struct NodeNearerFirst {
        NiPoint3 m_kPoint;
        bool operator()(const Char* pkA, const Char* pkB) const;
    };

    // The block bitmap, the doors and the areas. A cell is 6.25 world units square: a
    // coordinate c lies in cell int(c x 0.16).
    //
    // LoadBlockFile
    //   PathFinder::LoadBlockFile: the block bitmap of a "brbd" file (u32 bytes per row, u32
    //   row count, the rows; bytes past them are not read). False, leaving an empty bitmap in
    //   which every cell is blocked, for a missing file, a short one, a dimension of 0 or a
    //   bitmap over 32 bits.
    bool LoadBlockFile(const char* pcPath);

    // SetBlockBitmap
    //   Replaces the block bitmap: uiRows rows of uiBytesPerRow bytes, cell 8k of a row in the
    //   lowest bit of byte k, a set bit blocked; false (nothing changed) when kRows does not
    //   hold exactly that many bytes, false with an empty bitmap for an empty one.
    bool SetBlockBitmap(std::uint32_t uiBytesPerRow, std::uint32_t uiRows,
                        const std::vector<std::uint8_t>& kRows);

    // ClearBlockBitmap
    //   No bitmap: every point is blocked.
    void ClearBlockBitmap();

    // IsBlockedCell
    //   PathFinder::IsBlockedCell: true when either coordinate is not below the row count (the
    //   bitmap's dimension for both) or the column is beyond a row, else the cell's bit.
    bool IsBlockedCell(std::uint32_t uiX, std::uint32_t uiY) const;

    // IsBlocked
    //   PathFinder::IsBlockedAt: the cell of (x, y), a negative cell outside, so blocked.
    bool IsBlocked(float x, float y) const;

    // IsBlockedAround
    //   True when all nine cells of the 3 x 3 square around the cell of (x, y) are blocked
    //   (a cell outside the bitmap counts as blocked); the centre is tested first.
    bool IsBlockedAround(float x, float y) const;

    // FindPath
    //   A route from (start x, start y) to (end x, end y): the cells trunc(c x 100) / 625,
    //   PathFinder::FindPath, then at most uiMaxPoints waypoints into pfPoints as (x, y) pairs
    //   at cell x 6.25 and the number copied into ruiCount. False when the only waypoint is the
    //   start cell (nowhere to go; the count is still written); otherwise rbReachesGoal tells
    //   whether the goal itself was reached. The search smooths into at most 32 waypoints.
    bool FindPath(float fStartX, float fStartY, float fEndX, float fEndY, std::uint32_t uiMaxPoints,
                  float* pfPoints, std::uint32_t& ruiCount, bool& rbReachesGoal);

    // LoadDoorFile
    //   Clears the door table and reads a "sbi" file into it (DoorBlockSet::Load); on success
    //   the doors change the path finder's bitmap from now on. False when it cannot be opened.
    bool LoadDoorFile(const char* pcPath);

    // ApplyDoorBlock
    //   DoorBlockSet::Apply of the door of that name (any letter case; null: the first door)
    //   with flag != 0 on the bitmap the doors change; nothing before a door file was loaded.
    //   False when nothing was written.
    bool ApplyDoorBlock(const char* pcDoorName, std::uint8_t ucFlag);

    // LoadAreaFile
    //   AreaSet::Load of an "aid" file; false when it cannot be opened (the areas then stay).
    bool LoadAreaFile(const char* pcPath);

    // IsInArea
    //   The named area's own inside test (AreaSet::Find, letter case counting); false when no
    //   area has that name.
    bool IsInArea(const char* pcAreaName, float x, float y) const;

    // CreateBlockBitmap / DeleteBlockBitmap / AttachBlockBitmap
    //   The block object, the second reader of the block file (the map loader loads it): made
    //   empty; deleted (the second path search detached first); handed to the second path
    //   search with its 256 x 256 window and limit 1000 (at every map load; none: detached).
    void CreateBlockBitmap();
    void DeleteBlockBitmap();
    void AttachBlockBitmap();
    BlockBitmap* GetBlockBitmap() const { return m_pkBlockBitmap.get(); }
    BlockSearchGrid& GetBlockSearchGrid() { return m_kBlockSearch; }

    PathFinder& GetPathFinder() { return m_kPathFinder; }
    DoorBlockSet& GetDoorBlocks() { return m_kDoors; }
    AreaSet& GetAreas() { return m_kAreas; }

    // GetLastPickedName
    //   The name of the house surface the last Pick in a player house chose; empty when it
    //   chose none.
    const std::string& GetLastPickedName() const { return m_kLastPickedName; }

    // (queries end)

    // ---- Camera (WorldCamera.cpp) ------------------------------------------------------

    //
    // The main camera orbits the player's look-at point (KtOrbitCamera), is pulled in front of
    // what the segment pick meets between the player and the camera, fades the placed objects
    // that stand in the way out and back in, and shakes along its up or right axis
    // (CamOscillator) under a shake node. The camera looks along its local x axis; the second
    // column of its world rotation is its up axis, the third its right axis; world up is
    // (0, 0, 1). The game framework's input calls RotateCamera and ZoomCamera, the start-up
    // options and administrator commands the four setters, characters and effects
    // StartCameraShake.

    // The field of view at construction, degrees.
    static constexpr float kDefaultFieldOfView = 50.0f;
    // Near and far distances of the two frustums; the scene's far distance is 6000 until the
    // map loader sets kMapSceneFar after every load (SetSceneFar).
    static constexpr float kFrustumNear = 10.0f;
    static constexpr float kSkyFar = 1000000.0f;
    static constexpr float kInitialSceneFar = 6000.0f;
    static constexpr float kMapSceneFar = 5000.0f;
    // The alpha an occluder fades out to.
    static constexpr float kOccluderAlpha = 0.2f;

    // CreateCamera
    //   SetProjection with the field of view; the main camera with the scene frustum and the
    //   viewport (0, 1, 1, 0); the renderer kept; the spare camera a clone of the main one; the
    //   shake node over the main camera; the orbit's axes up (0, 0, 1), (1, 0, 0) and
    //   (0, 1, 0), distances 40 to 600, the refused pitch band (89, 295), distance 300, a
    //   queued pitch change of 35 degrees and no yaw change; the oscillator stopped, the camera
    //   offset and the last manual turn zero. Always true.
    bool CreateCamera(float fWidth, float fHeight);

    // SetProjection
    //   t = tan(fov x pi / 360); wider than high: right = t x width / height, top = t;
    //   otherwise right = t, top = t x height / width. Both frustums take -right, right, top,
    //   -top (near and far stay), the side extent x 15 becomes right x 15. The field of view is
    //   thus the vertical angle on wide screens and the horizontal one on tall screens.
    void SetProjection(float fFieldOfView, float fWidth, float fHeight);

    // UpdateCamera
    //   Step 3 of Update: the orbit's distance eases to fTime; the orbit target becomes the
    //   player's look-at point (the last target without a player) and the orbit places the
    //   camera; a segment pick from the target to that place that meets something within
    //   1.5 x len of the target (len = the orbit distance less the near distance) pulls the
    //   camera to the hit (moved off a surface with a normal by the frustum's corner distance
    //   x near x 1.5), at most len from the target; FadeOccluders; the running fades step at
    //   the frame time and leave the running set when they end; the camera offset is added;
    //   unless the camera is locked the main camera moves there and looks at the target with
    //   world up; the main camera is updated; the oscillator advances and the shake node moves
    //   along the camera's up axis (oscillator axis mode 1) or right axis by its offset.
    //   Nothing before CreateCamera.
    void UpdateCamera(float fTime);

    // FadeOccluders
    //   A sorted cast from kTarget along kDirection into the fading-object node: the "Scene
    //   Root" of every hit nearer than the orbit distance goes into the running set; one not
    //   faded yet that is a fade node fades out to kOccluderAlpha without visibility control
    //   (true is returned); one faded already stays faded. The faded nodes no longer in the
    //   way fade back in from their current alpha with visibility control and run on. True
    //   when a node started to fade out.
    bool FadeOccluders(const NiPoint3& kTarget, const NiPoint3& kDirection);

    // ResetCamera
    //   The main camera becomes the spare camera (the same object), placed at the player's
    //   look-at point (uiMode not 1; the last target without a player) or at the old main
    //   camera's world position (uiMode 1), and updated at the frame time. Nothing before
    //   CreateCamera.
    void ResetCamera(std::uint32_t uiMode);

    // RestoreCamera
    //   ResetCamera at the replaced camera's position (bKeepPosition) or at the player's
    //   look-at point: the in-game framework's name of it, after a mover stage.
    void RestoreCamera(bool bKeepPosition) { ResetCamera(bKeepPosition ? 1 : 0); }

    // StartCameraShake
    //   Starts the oscillator with an "EffectViewInfo.brn" row at the frame time; nothing for
    //   null.
    void StartCameraShake(const std::uint8_t* pucRecord);

    // SetCameraZoomSpeed / SetCameraMinDistance / SetCameraMaxDistance / SetCameraDistance
    //   The orbit's zoom factor (0.001 at construction), its distance limits, and its distance
    //   with the wanted distance.
    void SetCameraZoomSpeed(float fSpeed);
    void SetCameraMinDistance(float fDistance);
    void SetCameraMaxDistance(float fDistance);
    void SetCameraDistance(float fDistance);

    // RotateCamera
    //   Queues a yaw change of 0.35 x iDx and a pitch change of 0.35 x iDy degrees for the next
    //   update; nothing while a scripted turn locks the orbit.
    void RotateCamera(std::int32_t iDx, std::int32_t iDy);

    // ZoomCamera
    //   The orbit's wanted distance less iStep x zoom factor x the current distance, within the
    //   limits.
    void ZoomCamera(std::int32_t iStep);

    // ReleaseCamera
    //   Releases the main camera and the shake node, and the spare camera with them (no
    //   engine object outlives the engine at termination).
    void ReleaseCamera();

    // SetSceneFar
    //   The scene frustum's far distance (the map loader sets kMapSceneFar after every load).
    void SetSceneFar(float fFar) { m_kSceneFrustum.m_fFar = fFar; }

    // GetMainCamera
    //   The camera the world is drawn and culled with; null before CreateCamera.
    NiCamera* GetMainCamera() const { return m_spMainCamera; }
    NiCamera* GetSpareCamera() const { return m_spSpareCamera; }
    NiNode* GetShakeNode() const { return m_spShakeNode; }
    NiRenderer* GetCameraRenderer() const { return m_pkRenderer; }
    KtOrbitCamera& GetOrbitCamera() { return m_kOrbitCamera; }
    CamOscillator& GetCamOscillator() { return m_kCamOscillator; }

    // SetMainCamera
    //   Another camera to draw and cull with (a mover flight's scene camera); ResetCamera gives
    //   the spare one back.
    void SetMainCamera(NiCamera* pkCamera) { m_spMainCamera = pkCamera; }

    float GetFieldOfView() const { return m_fFieldOfView; }
    const NiFrustum& GetSkyFrustum() const { return m_kSkyFrustum; }
    const NiFrustum& GetSceneFrustum() const { return m_kSceneFrustum; }
    float GetSideExtent15() const { return m_fSideExtent15; }

    // GetCameraTarget
    //   The point the camera orbits and looks at: the player's look-at point of the last
    //   update.
    const NiPoint3& GetCameraTarget() const { return m_kCameraTarget; }

    // SetCameraOffset / GetCameraOffset
    //   Added to the camera position every update; zero after CreateCamera.
    void SetCameraOffset(const NiPoint3& kOffset) { m_kCameraOffset = kOffset; }
    const NiPoint3& GetCameraOffset() const { return m_kCameraOffset; }

    // SetLastManualTurn / GetLastManualTurn
    //   The time of the player's last turn of the camera, milliseconds.
    void SetLastManualTurn(std::uint32_t uiTime) { m_uiLastManualTurn = uiTime; }
    std::uint32_t GetLastManualTurn() const { return m_uiLastManualTurn; }

    // SetCameraLocked / GetCameraLocked
    //   Non-zero: UpdateCamera neither moves nor turns the main camera (the orbit, the
    //   oscillator and the shake node still run). Build clears it.
    void SetCameraLocked(std::uint32_t uiLocked) { m_uiCameraLocked = uiLocked; }
    std::uint32_t GetCameraLocked() const { return m_uiCameraLocked; }

    // The occluder sets, ordered by node address: the faded nodes, and those whose fade still
    // runs. ResetTables empties them with the working set.
    struct NodeAddressLess {
        bool operator()(const NiRefPtr<NiAVObject>& kA, const NiRefPtr<NiAVObject>& kB) const {
            return std::less<NiAVObject*>()(kA, kB);
        }
    };
    using NodeSet = std::set<NiRefPtr<NiAVObject>, NodeAddressLess>;
    void ClearOccluders();
    const NodeSet& GetFadedOccluders() const { return m_kFadedOccluders; }
    const NodeSet& GetRunningFades() const { return m_kRunningFades; }

    // The segment pick (WorldSegmentPick.cpp): what the camera is pulled in front of.
    //
    // PickSegment
    //   Where the ray from kStart towards kEnd first meets the scene, hit normals on meanwhile.
    //   Candidate 1: the first hit of a sorted cast into the ground-object layer, replaced by
    //   every character whose view row has a non-zero u16 at 176 and whose root node a sorted
    //   cast hits. Candidate 2: the nearest hit in the collision layer, replaced by the terrain
    //   walk when that hits nearer (or alone). Candidate 3: the nearest hit in the second
    //   collision layer. The smallest distance wins, ties going to the lower candidate; point,
    //   normal and (when pfDistance is given) distance written. False, nothing written, when
    //   nothing was hit.
    bool PickSegment(const NiPoint3& kStart, const NiPoint3& kEnd, NiPoint3& kPoint,
                     NiPoint3& kNormal, float* pfDistance);

    // PickTerrainSegment
    //   The terrain's height grid against the ray from kStart towards kEnd, within 8 cells of
    //   the start cell each way (16 x 16 cells at most); each cell two triangles split along
    //   (i+1, j)-(i, j+1) when i + j is even and along (i, j)-(i+1, j+1) when odd, tested from
    //   their upper side only (determinant below 1e-7 is no hit); at most 10 hits kept. The
    //   smallest t below 1e8 wins (the later-kept on equal t): point start + direction x t, the
    //   triangle's normal (not normalised) and t. False, nothing written, without a grid or a
    //   hit.
    bool PickTerrainSegment(const NiPoint3& kStart, const NiPoint3& kEnd, NiPoint3& kPoint,
                            NiPoint3& kNormal, float& fT);

    // (camera end)

    // ---- Per-frame character placement and map-object refresh (WorldCharacters.cpp) ----

    // The character-node set: the root nodes of the characters the world places, ordered by
    // address, each held by the set. The character manager adds and removes its characters
    // (CharWorldAnswers); every frame UpdateCharacters hangs the visible ones under the
    // character layer or a light group.
    //
    // AddCharNode / RemoveCharNode
    //   Inserts or erases the character's root node; false when the character or its root is
    //   missing. A node already in the set is not inserted twice.
    bool AddCharNode(Char* pkChar);
    bool RemoveCharNode(Char* pkChar);

    // ClearCharNodes
    //   Detaches every child of the character layer and empties the set (before a map load).
    void ClearCharNodes();

    // HasCharNode / GetCharNodeCount
    //   Whether the node is in the set; the set's size.
    bool HasCharNode(NiNode* pkNode) const;
    std::uint32_t GetCharNodeCount() const {
        return static_cast<std::uint32_t>(m_kCharNodes.size());
    }

    // GetCharHeadPoint
    //   The world position of the character's "World" body node when its model has one, else
    //   its position raised by 10 in z; written to kOut and returned. A null character leaves
    //   kOut as it was.
    const NiPoint3& GetCharHeadPoint(const Char* pkChar, NiPoint3& kOut) const;

    // The key of the characters inside the aimed area skill (pure blue, 0x00BBGGRR).
    static constexpr std::uint32_t kAreaSkillKey = 0xFFFF0000;
    // The radius the frustum test gives at least to every character.
    static constexpr float kMinCharRadius = 30.0f;
    // The front targets: at most this many are sorted nearest first, within this angle
    // (radians, 28 degrees) of the camera's view direction.
    static constexpr std::uint32_t kSortedFrontTargets = 5;
    static constexpr float kFrontTargetAngle = 3.14159265358979f * 28.0f / 180.0f;
    // The half-size of the square around the player in which ">" object groups keep updating.
    static constexpr float kFarRadius = 2000.0f;

    // UpdateCharacters
    //   The world's per-frame character step at fTime: the character layer and the light
    //   groups' inner nodes are emptied and every shown character of the set is culled by its
    //   sphere (at least kMinCharRadius) against the main camera's frustum (no camera: none is
    //   culled); a character other than the player's own under an abnormal state of kind 459
    //   or 460 is left out. A visible character hangs under the character layer (key 0) or
    //   the light group of its colour key (its own, or kAreaSkillKey inside the aimed area
    //   skill), the character layer once the 30 groups are taken, and is told its layer.
    //   Hostile players and monsters within kFrontTargetAngle of the view direction form the
    //   front-target list, its first five the nearest to the camera. Then the decal layer,
    //   the map objects (RefreshMapObjects, not on the map "Qld"), the effects (the game
    //   hooks' UpdateEffects), the ground items, the player-house objects, the water and the
    //   effect root are updated at fTime.
    void UpdateCharacters(float fTime);

    // GetFrontTargets
    //   The hostile characters in front of the camera this frame, the first (up to) five the
    //   nearest to the camera, in order; the game framework's target cycling reads it.
    const std::vector<Char*>& GetFrontTargets() const { return m_kFrontTargets; }

    // GetTargetCycleCount
    //   The number of entries of the front-target list, through which the target cycling
    //   steps; 0 while the list is empty.
    std::uint32_t GetTargetCycleCount() const;

    // RefreshMapObjects
    //   Each animated map object still in its first animation cycle (by the application's
    //   frame clock) widens its swept bound by its world bound; one whose cycle has ended takes
    //   the swept bound as its world bound, is placed again in the animated-object grid and is
    //   no longer tracked, and the animated grid node is refreshed. Then the ">" groups of the
    //   fading-object node outside the square of kFarRadius around the player's look-at point
    //   lose their selective update (those switched off at the last refresh get it back first)
    //   and the fading-object node is updated selectively at fTime.
    void RefreshMapObjects(float fTime);

    // AddAnimatedObject / ClearAnimatedObjects / GetAnimatedObjectCount
    //   Map loading lists each animated map object with the end time of its first animation
    //   cycle and the frame time that cycle started at (a null object is listed as given and
    //   passed over); at a map load the list is emptied with the times and swept bounds of
    //   the objects whose cycle had not ended, so nothing of the old map is looked up again.
    void AddAnimatedObject(NiAVObject* pkObject, float fEndTime, float fStartTime);
    void ClearAnimatedObjects();
    std::uint32_t GetAnimatedObjectCount() const {
        return static_cast<std::uint32_t>(m_kAnimatedObjects.size());
    }

    // FindSweptBound
    //   The swept bound of an object in its first cycle; false when it has none.
    bool FindSweptBound(const NiAVObject* pkObject, NiBound& kOut) const;

    // GetAnimatedGrid
    //   The quadtree of the animated map objects over the animated grid node; map loading
    //   initialises it (SceneQuadTree::Init with GetAnimatedGridNode()).
    SceneQuadTree& GetAnimatedGrid() { return m_kAnimatedGrid; }

    // GetFarObjects
    //   The ">" groups whose selective update the last refresh switched off.
    const NiRefPtrArray<NiNode>& GetFarObjects() const { return m_kFarArgument.m_kCells; }

    // SetSkillAreaMark
    //   Replaces the area-skill mark the character step colours by (null: none; LoadMarkers
    //   makes the world's own).
    void SetSkillAreaMark(SkillAreaMark* pkMark);

    // ReleaseCharacterPlacement
    //   Lets go of the far groups, the animated objects with their times and swept bounds, and
    //   the grid's root (with the layers at release).
    void ReleaseCharacterPlacement();

    // (characters end)

    // ---- Lights, fog, global-light regions and day cycle (WorldLights.cpp) ----------------
    //
    // The game framework calls UpdateLights once a frame with the player's look-at point; its
    // administrator commands use SetFogEnabled and SetGlobalLightColor ("amblight"). The map
    // loader sets the fog, the directional colours and the global-light table.

    // CreateLights
    //   The ambient light (dimmer 1, ambient 0.2, white diffuse, no specular) affecting and
    //   under the main group; the sun (dimmer 1, no ambient, white diffuse, no specular,
    //   WorldLightRotation) affecting and under the character group; the ground light (ambient
    //   0.75, white diffuse, no specular, dimmer 1, WorldLightRotation, not attached) bound with
    //   the object group to the settings object, which is named "WorldSetting" and registered
    //   so that the map's property file switches the light. Always true.
    bool CreateLights();

    // SetFogColor / SetFogDepth / SetFogEnabled
    //   The fog property's colour; its depth, a negative depth giving 0; bit 0 of its flags.
    void SetFogColor(const NiColor& kColor);
    void SetFogDepth(float fDepth);
    void SetFogEnabled(bool bOn);
    // GetFogProperty
    //   The scene root's fog property (the engine's defaults until set). Made on first use;
    //   never null.
    NiFogProperty* GetFogProperty();

    // SetScenarioView / IsScenarioView
    //   The scenario-view flag: set once a scripted scene of the server has set the fog and
    //   the view distance (g_fViewDistance); while it is set the graphic options leave the
    //   view distance as it is. Nothing clears it during the run.
    void SetScenarioView(bool bOn) { m_bScenarioView = bOn ? 1 : 0; }
    bool IsScenarioView() const { return m_bScenarioView != 0; }

    // SetGlobalLightColor
    //   The ambient light's ambient colour, its revision + 1; nothing before CreateLights.
    void SetGlobalLightColor(const NiColor& kColor);

    // SetDirectionalAmbient / SetDirectionalDiffuse
    //   The ground light's ambient or diffuse colour, its revision + 1; nothing without one.
    void SetDirectionalAmbient(const NiColor& kColor);
    void SetDirectionalDiffuse(const NiColor& kColor);

    NiAmbientLight* GetAmbientLight() const { return m_spAmbientLight; }
    NiDirectionalLight* GetSun() const { return m_spSun; }

    // ClearGlobalLights / AddGlobalLight / FindGlobalLight
    //   The global-light table: emptied; a new colour under iId, false (nothing changed) when
    //   the id is present; the colour of an id or null.
    void ClearGlobalLights();
    bool AddGlobalLight(std::int32_t iId, const NiColor& kColor);
    NiRefPtr<GlobalLightColor> FindGlobalLight(std::int32_t iId) const;
    const GlobalLightTable& GetGlobalLights() const { return m_kGlobalLights; }

    // SelectGlobalLight
    //   A present id: SetGlobalLightColor with its colour, the current id iId and the debug
    //   line "NewID : ID = %d, Color RGB = %f %f %f\n". An absent one: the current id 0, nothing
    //   else.
    void SelectGlobalLight(std::int32_t iId);
    std::int32_t GetGlobalLightId() const { return m_iGlobalLightId; }

    // LoadGlobalLights
    //   Loads map folder + "field\<name>\GlobalLight.nif" (every top-level object under one
    //   new node) and empties the region root; false when the file did not load. Otherwise the
    //   node goes under the root, the root is updated at time 0 (its bound takes the regions
    //   in) and ReadGlobalLightRegions answers.
    bool LoadGlobalLights(const char* pcMapFileName);

    // ReadGlobalLightRegions
    //   Collects the objects under the region root whose names contain "GlobalLight" (false
    //   when none); each "AmbLight" string (ScanAmbLight) of the i-th adds its colour under
    //   id i + 1, an id present keeping its colour; then DumpGlobalLights and true.
    bool ReadGlobalLightRegions();
    // GetGlobalLightRoot
    //   The node the regions hang under (not drawn). Made on first use; never null.
    NiNode* GetGlobalLightRoot();

    // DumpGlobalLights
    //   Debug output: "-----------GlobalLight Iteration Begin-----------\n", then
    //   "ID = %d, Color RGB = %f %f %f\n" per entry in id order.
    void DumpGlobalLights() const;

    // UpdateLights
    //   The day cycle at fTime; its fog material's diffuse colour to the fog, its light
    //   material's to the ambient light (revision + 1, every frame, so a region's colour lasts
    //   until the next frame), its background material's to the background. Then a ray from
    //   kLookAt along (1, 1, 1) into the region root: the first hit's region (the hit object
    //   itself when its name contains "GlobalLight", else the first such object below it)
    //   selects the id of its name's last two digits when that differs from the current id;
    //   no hit selects 0 once.
    void UpdateLights(float fTime, const NiPoint3& kLookAt);

    // ResetDayCycle / ReleaseLights
    //   Releases the day-cycle materials; releases the ambient light, the sun and the
    //   day-cycle materials (the ground light stays with the settings object).
    void ResetDayCycle();
    void ReleaseLights();

    DayCycle& GetDayCycle() { return m_kDayCycle; }
    SkyAnimator& GetSkyAnimator() { return m_kSkyAnimator; }

private:
    World();
    ~World();

    float m_fScreenWidth = 0.0f;
    float m_fScreenHeight = 0.0f;
    bool m_bInitialized = false;
    unsigned m_uiMapReleases = 0;
    NiColor m_kBackgroundColor = NiColor(0.0f, 0.0f, 0.0f);

    Name12 m_kMapName;
    Name12 m_kNextMapName;
    std::uint8_t m_ucNextMapByte = 0;
    std::uint8_t m_ucMapType = 0;
    std::uint8_t m_bScenarioView = 0;
    NiRefPtr<NiNode> m_spOverlay;
    std::vector<NiRefPtr<NiAVObject>> m_kCurrentMapObjects;
    std::unique_ptr<KtRayPicker> m_pkPicker;
    // Registered at the first Build and never unregistered: it lives as long as the world.
    CWorldConfig m_kWorldConfig;
    float m_fTopHeight = 0.0f;

    std::uint32_t m_uiClearObjects = 0;
    std::uint32_t m_uiClearLayers = 0;
    std::uint32_t m_uiLoadMaps = 0;
    bool m_bLastLoadInPlace = false;

    // The scene layers.
    NiRefPtr<NiNode> m_spSceneRoot;
    NiRefPtr<NiNode> m_spMainGroup;
    NiRefPtr<NiNode> m_spCharLayer2;
    NiRefPtr<NiNode> m_aspRootSpare[2];
    NiRefPtr<NiNode> m_spObjectGroup;
    NiRefPtr<NiNode> m_spTerrainLayer;
    NiRefPtr<NiSortAdjustNode> m_spTerrainSort;
    NiRefPtr<NiSortAdjustNode> m_spFadingNode;
    NiRefPtr<NiNode> m_spGroundObjectLayer;
    NiRefPtr<NiNode> m_aspGridNodes[2];
    NiRefPtr<NiNode> m_spCharGroup;
    NiRefPtr<NiNode> m_spCharGroupSpare;
    NiRefPtr<NiNode> m_spCharLayer;
    NiRefPtr<NiNode> m_spMiniHouseLayer;
    NiRefPtr<NiNode> m_spDecalLayer;
    NiRefPtr<NiNode> m_spGroundItemLayer;
    NiRefPtr<NiNode> m_spWaterLayer;
    NiRefPtr<NiNode> m_spEffectRoot;
    NiRefPtr<NiNode> m_spEffectChild;
    NiRefPtr<NiNode> m_spSkyLayer;
    NiRefPtr<NiAVObject> m_spSkyObject;
    NiRefPtr<NiNode> m_spCollisionLayer;
    NiRefPtr<NiNode> m_spCollisionLayer2;
    NiRefPtr<NiNode> m_aspPickSpare[2];
    std::unique_ptr<KtRdTerrain> m_pkTerrain;
    LightGroup m_akLightGroups[kLightGroupCount];
    NiRefPtr<NiTexturePalette> m_spTexturePalette;

    // The visible arrays of Render, kept from frame to frame.
    NiVisibleArray m_kSkyVisible{1024, 1024};
    NiFrustumPlaneSet m_kSkyCuller{&m_kSkyVisible};
    NiVisibleArray m_kSceneVisible{1024, 1024};
    NiFrustumPlaneSet m_kSceneCuller{&m_kSceneVisible};

    // Markers.
    NiRefPtr<NiNode> m_spMoveTargetMarker;
    NiRefPtr<NiNode> m_spTargetRing;
    GroundDecal m_kRingDecal;
    NiRefPtr<SkillAreaMark> m_spSkillAreaMark;
    std::vector<NiRefPtr<BlobShadow>> m_kBlobShadows;
    std::uint32_t m_uiWantedShadows = 1;
    // uiOrder: the place in the character list, which decides between equal distances.
    struct ShadowCandidate {
        std::int32_t iDistance;
        std::uint32_t uiOrder;
        Char* pkChar;
    };
    std::vector<ShadowCandidate> m_kShadowCandidates;

    // Queries.
    // The second path search over the block object, the path finder with the block bitmap,
    // the door table, the path finder the doors change (set by a door file) and the areas.
    BlockSearchGrid m_kBlockSearch;
    PathFinder m_kPathFinder;
    DoorBlockSet m_kDoors;
    PathFinder* m_pkDoorBitmap = nullptr;
    AreaSet m_kAreas;
    std::unique_ptr<BlockBitmap> m_pkBlockBitmap;

    // PickItemAndHouseObject
    //   The ground item and the house object under a ray (the target and click picks).
    struct PickedThings;
    void PickItemAndHouseObject(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                                PickedThings& kThings);

    // MiniHouseClickCode
    //   Pick for the ground point, then the player-house click code of the house mode (0 in
    //   mode 0); bActing is set for a click that acts (PickForClick), which in mode 1 answers
    //   8 for any object hit and in mode 3 and above hands no node to the move step.
    std::uint32_t MiniHouseClickCode(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                                     bool bActing, NiPoint3& kGround);
    // PickHouseSurface
    //   The house rule of Pick: chooses among the collision layer's sorted hits and records
    //   the last-picked name; true with the chosen hit's point and distance when that is the
    //   answer (a chosen name without "Floor").
    bool PickHouseSurface(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiPoint3& kPoint,
                          float& fDistance);
    std::string m_kLastPickedName;
    // (query members end)

    // Camera.
    NiRefPtr<NiCamera> m_spMainCamera;
    NiRefPtr<NiCamera> m_spSpareCamera;
    NiRefPtr<NiNode> m_spShakeNode;
    // The renderer at camera creation (not counted).
    NiRenderer* m_pkRenderer = nullptr;
    KtOrbitCamera m_kOrbitCamera;
    float m_fFieldOfView = kDefaultFieldOfView;
    NiFrustum m_kSkyFrustum = NiFrustum(0.0f, 0.0f, 0.0f, 0.0f, kFrustumNear, kSkyFar);
    NiFrustum m_kSceneFrustum = NiFrustum(0.0f, 0.0f, 0.0f, 0.0f, kFrustumNear, kInitialSceneFar);
    float m_fSideExtent15 = 0.5f;
    CamOscillator m_kCamOscillator;
    NiPoint3 m_kCameraOffset = NiPoint3(0.0f, 0.0f, 0.0f);
    std::uint32_t m_uiLastManualTurn = 0;
    std::uint32_t m_uiCameraLocked = 0;
    NiPoint3 m_kCameraTarget = NiPoint3(0.0f, 0.0f, 0.0f);
    // The occluder sets: the working copy of one fading pass, the faded nodes, the running
    // fades.
    NodeSet m_kPreviousOccluders;
    NodeSet m_kFadedOccluders;
    NodeSet m_kRunningFades;
    // (camera members end)

    // Character placement.
    // GetCharColorKey
    //   The light-group key of a visible character (0: none) with the player's relation to it.
    std::uint32_t GetCharColorKey(const Char& kChar, std::uint8_t ucRelation) const;
    // FindLightGroupNode
    //   The node a character of the key hangs under: the character layer for key 0 or once
    //   every group is taken, else the inner node of the key's group, set up on first use.
    NiNode* FindLightGroupNode(std::uint32_t uiKey);
    std::map<NiNode*, NiRefPtr<NiNode>> m_kCharNodes;
    std::vector<Char*> m_kFrontTargets;
    struct AnimatedTimes {
        float m_fEndTime = 0.0f;
        float m_fStartTime = 0.0f;
    };
    std::vector<NiRefPtr<NiAVObject>> m_kAnimatedObjects;
    std::map<const NiAVObject*, AnimatedTimes> m_kAnimatedTimes;
    std::map<const NiAVObject*, NiBound> m_kSweptBounds;
    SceneQuadTree m_kAnimatedGrid;
    // The far-object list with the far square's centre and half-size (the far radius).
    FarCellArgument m_kFarArgument;
    // (character members end)

    // The player-house part.
    NiRefPtr<NiNode> m_spMiniHouseRoot;
    std::uint32_t m_uiMiniHouseActivity = 0;
    std::uint8_t m_ucMiniHouseEntry = 0;

    // Map loading.
    SceneQuadTree m_kStaticGrid;
    PortalBuilder m_kRoomBuilder;
    std::uint8_t m_ucInMiniHouse = 0;
    std::uint8_t m_ucOwnRoomLimit = 0;
    std::string m_kOwnRoomPassword;
    std::string m_kOwnRoomTitle;
    std::uint32_t m_uiMapMode = 0;
    NiRefPtr<KtMsgBoxWin> m_spLockMessage;
    std::uint32_t m_uiLoadedGroundObjects = 0;
    std::uint32_t m_uiLoadedPlacements = 0;
    // (map loading members end)

    // Minimap.
    std::vector<std::int32_t> m_kDrawnLoadingPercents;
    std::int32_t m_iMiniMapArea = 0;
    std::int32_t m_iMiniMapAreaCount = 1;
    std::int32_t m_iViewedMapArea = 0;
    std::int32_t m_iViewedMapAreaCount = 0;
    NiRefPtr<NiNode> m_spMiniMapScene;
    NiRefPtr<NiTexture> m_spMiniMapTexture;
    // (minimap members end)

    NiRefPtr<NiAmbientLight> m_spAmbientLight;
    NiRefPtr<NiDirectionalLight> m_spSun;
    NiRefPtr<NiFogProperty> m_spFog;
    NiRefPtr<NiNode> m_spGlobalLightRoot;
    GlobalLightTable m_kGlobalLights;
    std::int32_t m_iGlobalLightId = 0;
    DayCycle m_kDayCycle;
    SkyAnimator m_kSkyAnimator;
};

// NextToken
//   A tokenizer over one static copy: with a text, copies it and starts at its beginning; each
//   call returns the characters up to the next separator (or the end) in a second static buffer
//   and moves past the separator; an empty token is an empty text, and null comes once the
//   text is used up. Texts of 1024 characters or more are cut to 1023.
const char* NextToken(const char* pcText, char cSeparator);
