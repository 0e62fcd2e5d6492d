#pragma once

// The game world, one instance for the whole run. Only its start-up with the screen size it
// projects its head-up texts and picks with, its background colour, the settings of its camera
// and the release of its map content are here so far; the maps, the scene layers and the
// camera's movement come with the world.

#include "engine/core/math/NiColor.h"

// The world camera's zoom: speed per wheel step and the distances to the player.
struct WorldCameraSettings {
    float m_fZoomSpeed = 0.0f;
    float m_fMinDistance = 0.0f;
    float m_fMaxDistance = 0.0f;
    float m_fDistance = 0.0f;
};

class World {
public:
    // GetInstance
    //   The world.
    static World& GetInstance();

    // Init
    //   Starts the world for a screen of that size (SetScreenSize); true, nothing to load yet.
    bool Init(float fWidth, float fHeight);

    // ReleaseMapContent
    //   Releases the current map's objects and scene layers; counted, none exist yet.
    void ReleaseMapContent();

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

private:
    World() = default;

    float m_fScreenWidth = 0.0f;
    float m_fScreenHeight = 0.0f;
    bool m_bInitialized = false;
    unsigned m_uiMapReleases = 0;
    NiColor m_kBackgroundColor = NiColor(0.0f, 0.0f, 0.0f);
    WorldCameraSettings m_kCamera;
};
