#pragma once

// A client data folder opened headless as the client opens it, with the world built and a map
// loaded into it as the game framework enters one; zoneshot and the zone's end-to-end tests
// run on it. Everything it loads is released again when it goes.

#include <cstdint>
#include <string>
#include <vector>

#include "client/services/Name12.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "tools/headless/HeadlessClientFolder.h"

class ZoneSession {
public:
    // ZoneSession
    //   The folder's paths become the client's, the full image converter and the client's
    //   start-up wiring are installed.
    ZoneSession(const std::string& kData, std::uint32_t uiWidth, std::uint32_t uiHeight);
    ~ZoneSession();

    ZoneSession(const ZoneSession&) = delete;
    ZoneSession& operator=(const ZoneSession&) = delete;

    // Open
    //   The tables as the client's start-up loads them, the headless renderer of the size with
    //   the client's shaders, the frame clock at 0, the world built for the size and the sound
    //   layer started (silent when it cannot start); false with error at the first step that
    //   fails.
    bool Open(std::string& rkError);

    // LoadZone
    //   The map named kName (its "MapInfo.brn" row by name gives its type) into the world as
    //   the game framework enters a map: its name and type, the map afresh, then its minimap
    //   when its "MapViewInfo.brn" row has the flag, else the blank picture, then the map's
    //   ambience and music. The loading percentages drawn are cleared first. False with error
    //   without a row or when the map does not load.
    bool LoadZone(const Name12& kName, std::string& rkError);

    // MapStartPoint
    //   The start point of the map's "MapInfo.brn" row at height 0 (the origin without a row).
    static NiPoint3 MapStartPoint(const Name12& kName);

    // StartPoint
    //   The start point of the loaded map on the ground (the ground height under it; z 0
    //   without ground there or without a loaded map).
    NiPoint3 StartPoint() const;

    // DrawFrame
    //   World::Render inside one frame over the world's background colour, the back buffer
    //   read back as RGBA rows, top first; false with error when it cannot be drawn or read.
    bool DrawFrame(std::vector<std::uint8_t>& rkPixels, std::string& rkError);

    NiDX9Renderer* GetRenderer() const { return m_spRenderer; }
    std::uint32_t GetWidth() const { return m_uiWidth; }
    std::uint32_t GetHeight() const { return m_uiHeight; }

private:
    // First, so that it goes last.
    HeadlessClientFolder m_kFolder;
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    NiDX9RendererPtr m_spRenderer;
    NiRefPtr<NiCamera> m_spShaderCamera;
    bool m_bShaders = false;
    Name12 m_kMapName;
};
