#pragma once

// The game world, one instance for the whole run. So far it holds its start-up with the screen
// size it projects its head-up texts and picks with, its background colour, the settings of its
// camera, the current and next map names, the scene layers the login road fills (characters,
// pick-only collision geometry, an overlay), the block bitmap of walkable cells and the queries
// of the ground under a point and of walkability. The map files themselves (terrain, models,
// doors, areas, the minimap picture) come with the map loader: LoadMap reads the block bitmap
// of the map and keeps the rest as it is.
//
// Ground without a map: the queries answer from what the layers hold. A test (or a screen)
// puts geometry under GetCollisionLayer() and sets the top height the downward rays start at;
// the block bitmap is read from a block file (LoadBlockFile) or set whole (SetBlockBitmap).
// With neither, there is no ground and every point is blocked.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/services/Name12.h"
#include "engine-ext/CWorldConfig.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"

class RayPicker;

// The world camera's zoom: speed per wheel step and the distances to the player.
struct WorldCameraSettings {
    float m_fZoomSpeed = 0.0f;
    float m_fMinDistance = 0.0f;
    float m_fMaxDistance = 0.0f;
    float m_fDistance = 0.0f;
};

class World {
public:
    // A block cell is 6.25 world units square: a coordinate c lies in cell int(c x 0.16).
    static constexpr float kCellsPerUnit = 0.16f;

    // GetInstance
    //   The world.
    static World& GetInstance();

    // Init
    //   Starts the world for a screen of that size (SetScreenSize) and builds its settings
    //   object: a ground light (ambient 0.75, white diffuse, no specular, dimmer 1, pointing
    //   along the light direction, not attached) bound with the object group, named
    //   "WorldSetting" and registered, so that ".conf" files switch the light; true. The ray
    //   picker exists from the world's construction, the layers from their first use.
    bool Init(float fWidth, float fHeight);

    // ReleaseMapContent
    //   Releases the current map's objects and scene layers (ClearObjects, ClearSceneLayers),
    //   then the layer nodes themselves (made again on their next use), the overlay and the
    //   settings object's node and light (bound again by the next Init), so nothing of the
    //   world's scene outlives the engine at termination; counted.
    void ReleaseMapContent();

    // GetWorldConfig
    //   The world settings object ("WorldSetting" once Init ran).
    CWorldConfig& GetWorldConfig() { return m_kWorldConfig; }

    // GetBackgroundColor
    //   The colour the frame is cleared to: the map's fog colour once a map is loaded; black
    //   before.
    const NiColor& GetBackgroundColor() const { return m_kBackgroundColor; }

    // GetCameraSettings
    //   The world camera's zoom settings, set by the application at start-up.
    WorldCameraSettings& GetCameraSettings() { return m_kCamera; }

    bool IsInitialized() const { return m_bInitialized; }
    unsigned GetMapReleaseCount() const { return m_uiMapReleases; }

    // SetScreenSize
    //   The size in pixels of the screen the world is drawn to; the application tells it at
    //   start-up and after every display change.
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
    //   necessarily terminated); "nonMap" at the start, "-" in character select.
    void SetCurrentMapName(const Name12& kName) { m_kMapName = kName; }
    const Name12& GetCurrentMapName() const { return m_kMapName; }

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

    // BuildPath
    //   The path of the current map's file with that extension: map folder + family folder +
    //   "<name>\<name>.<extension>", the name the 12-byte name of the map's "MapInfo.brn" row;
    //   false (nothing written) without a row, for a type without a folder or when it does not
    //   fit in uiSize bytes.
    bool BuildPath(char* pcOut, std::size_t uiSize, const char* pcExtension) const;

    // LoadMap
    //   Loads the current map; false when it has no "MapInfo.brn" row. In place: the loaded
    //   map stays, only the current-map objects are emptied. Otherwise the objects, the scene
    //   layers, the character nodes and the block bitmap are cleared and the map's block file
    //   (BuildPath "brbd") is read when it exists; the map's models, terrain, doors and areas
    //   come with the map loader. Counted, the flag of the last call kept.
    bool LoadMap(bool bReloadInPlace);
    std::uint32_t GetLoadMapCount() const { return m_uiLoadMaps; }
    bool GetLastLoadInPlace() const { return m_bLastLoadInPlace; }

    // LoadMiniMap / CreateBlankTexture
    //   The minimap picture of the current map, or the blank one for maps without a minimap.
    //   The minimap's scene and texture come with the minimap: each call is counted.
    void LoadMiniMap() { m_uiMiniMapLoads++; }
    void CreateBlankTexture() { m_uiBlankTextures++; }
    std::uint32_t GetMiniMapLoadCount() const { return m_uiMiniMapLoads; }
    std::uint32_t GetBlankTextureCount() const { return m_uiBlankTextures; }

    // GetObjectGroup
    //   The node the map's objects and the terrain will hang under, lit by the ground light
    //   when "Ground_DL_Enable" is on. Made on first use; never null.
    NiNode* GetObjectGroup();

    // GetCollisionLayer
    //   The pick-only geometry of the map (not drawn): the ground rays hit it. Made on first
    //   use; never null.
    NiNode* GetCollisionLayer();

    // SetTopHeight / GetTopHeight
    //   The height the downward ground rays start at (the top of the map's bound).
    void SetTopHeight(float fHeight) { m_fTopHeight = fHeight; }
    float GetTopHeight() const { return m_fTopHeight; }

    // GetGroundHeight
    //   The ground under (x, y): the nearest hit of a ray from (x, y, top height) straight down
    //   into the collision layer's triangles (the layer updated at time 0 first, so its world
    //   data is current); true and z written when found, false (z untouched) otherwise.
    bool GetGroundHeight(float x, float y, float& z);

    // LoadBlockFile
    //   Reads a block bitmap file (u32 bytes per row, u32 row count, then the rows; bytes past
    //   them are not read); false, and the bitmap left as it was, for a missing file or one
    //   shorter than its header says.
    bool LoadBlockFile(const char* pcPath);

    // SetBlockBitmap
    //   Replaces the block bitmap: uiRows rows of uiBytesPerRow bytes, cell 8k of a row in the
    //   lowest bit of byte k, a set bit blocked; false (nothing changed) when kRows does not
    //   hold exactly that many bytes.
    bool SetBlockBitmap(std::uint32_t uiBytesPerRow, std::uint32_t uiRows,
                        std::vector<std::uint8_t> kRows);

    // ClearBlockBitmap
    //   No bitmap: every point is blocked.
    void ClearBlockBitmap();

    // IsBlockedCell
    //   True when either cell coordinate is not below the row count (the bitmap's dimension
    //   for both) or beyond a row, else the cell's bit.
    bool IsBlockedCell(std::uint32_t uiX, std::uint32_t uiY) const;

    // IsBlocked
    //   The cell of (x, y) (int(c x 0.16), truncated): a negative cell is outside, so blocked;
    //   otherwise IsBlockedCell.
    bool IsBlocked(float x, float y) const;

    // AddCharNode
    //   Attaches a character's root node under the character layer; false for null. A node
    //   already under the layer is not attached twice.
    bool AddCharNode(NiNode* pkNode);

    // RemoveCharNode
    //   Detaches it from the character layer (a node under another parent stays there); false
    //   for null.
    bool RemoveCharNode(NiNode* pkNode);

    // ClearCharNodes
    //   Detaches every child of the character layer.
    void ClearCharNodes();

    // HasCharNode / GetCharNodeCount / GetCharLayer
    //   The character nodes are the children of the layer they hang under: a character that
    //   goes takes its root out of the layer itself, so no other list could keep up with it.
    bool HasCharNode(NiNode* pkNode) const;
    std::uint32_t GetCharNodeCount() const;
    NiNode* GetCharLayer();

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

private:
    World();
    ~World();

    float m_fScreenWidth = 0.0f;
    float m_fScreenHeight = 0.0f;
    bool m_bInitialized = false;
    unsigned m_uiMapReleases = 0;
    NiColor m_kBackgroundColor = NiColor(0.0f, 0.0f, 0.0f);
    WorldCameraSettings m_kCamera;

    Name12 m_kMapName;
    Name12 m_kNextMapName;
    std::uint8_t m_ucNextMapByte = 0;
    std::uint8_t m_ucMapType = 0;
    NiRefPtr<NiNode> m_spCharLayer;
    NiRefPtr<NiNode> m_spCollisionLayer;
    NiRefPtr<NiNode> m_spObjectGroup;
    NiRefPtr<NiNode> m_spOverlay;
    std::vector<NiRefPtr<NiAVObject>> m_kCurrentMapObjects;
    std::unique_ptr<RayPicker> m_pkPicker;
    // Registered at the first Init and never unregistered: it lives as long as the world.
    CWorldConfig m_kWorldConfig;
    float m_fTopHeight = 0.0f;

    // The block bitmap: m_uiRows rows of m_uiBytesPerRow bytes; empty when there is none.
    std::vector<std::uint8_t> m_kBlockRows;
    std::uint32_t m_uiBytesPerRow = 0;
    std::uint32_t m_uiRows = 0;

    std::uint32_t m_uiClearObjects = 0;
    std::uint32_t m_uiClearLayers = 0;
    std::uint32_t m_uiLoadMaps = 0;
    bool m_bLastLoadInPlace = false;
    std::uint32_t m_uiMiniMapLoads = 0;
    std::uint32_t m_uiBlankTextures = 0;
};
