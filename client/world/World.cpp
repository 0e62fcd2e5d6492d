#include "client/world/World.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "client/services/ByteBuffer.h"
#include "client/services/ClientDirectories.h"
#include "client/shell/NameLookups.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine-ext/RayPicker.h"
#include "platform/system/LittleEndian.h"

namespace {

// The block file's header: bytes per row and row count.
constexpr std::uint32_t kBlockHeaderSize = 8;

// The family folder of a map type; null for the types without one.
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

} // namespace

World::World() : m_kMapName("nonMap"), m_pkPicker(RayPicker::InitAllHits()) {}

World::~World() = default;

World& World::GetInstance() {
    static World s_kWorld;
    return s_kWorld;
}

void World::SetScreenSize(float fWidth, float fHeight) {
    m_fScreenWidth = fWidth;
    m_fScreenHeight = fHeight;
    SetProjection(m_fFieldOfView, fWidth, fHeight);
}

bool World::Init(float fWidth, float fHeight) {
    SetScreenSize(fWidth, fHeight);
    CreateLights();
    m_bInitialized = true;
    return true;
}

void World::ReleaseMapContent() {
    ClearObjects();
    ClearSceneLayers();
    m_spOverlay = nullptr;
    m_kWorldConfig.SetGroundLight(nullptr, nullptr);
    ReleaseLights();
    ReleaseMiniHouse();
    ReleaseLayers();
    m_spFog = nullptr;
    m_spGlobalLightRoot = nullptr;
    m_pkPicker->m_spTarget = nullptr;
    m_pkPicker->ClearResults();
    ClearGlobalLights();
    m_iGlobalLightId = 0;
    m_kSkyAnimator.Clear();
    m_uiMapReleases++;
}

void World::ClearObjects() {
    m_kCurrentMapObjects.clear();
    m_uiClearObjects++;
}

// World::ClearSceneLayers
//   Each layer is emptied from the back so the slots need no compaction.
void World::ClearSceneLayers() {
    if (AreLayersBuilt()) {
        ClearLayers(false);
    }
    if (m_spOverlay) {
        for (std::uint32_t ui = m_spOverlay->GetChildCount(); ui > 0; ui--) {
            m_spOverlay->DetachChildAt(ui - 1);
        }
    }
    m_uiClearLayers++;
}

const std::uint8_t* World::GetCurrentMapInfo() const {
    return FindMapInfoByName(m_kMapName);
}

void World::SetNextMap(const Name12& kName, std::uint8_t ucByte) {
    m_kNextMapName = kName;
    m_ucNextMapByte = ucByte;
}

bool World::BuildPath(char* pcOut, std::size_t uiSize, const char* pcExtension) const {
    const std::uint8_t* pucRow = GetCurrentMapInfo();
    const char* pcFolder = MapFolder(m_ucMapType);
    if (pucRow == nullptr || pcFolder == nullptr || pcOut == nullptr || pcExtension == nullptr) {
        return false;
    }
    Name12 kFileName;
    kFileName.Read(pucRow + kMapInfoNameOffset);
    const std::string kName = kFileName.GetText();
    // Measured first: a path that does not fit leaves pcOut as it was, not cut short.
    const int iLength = std::snprintf(nullptr, 0, "%s%s\\%s\\%s.%s", GetMapDir(), pcFolder,
                                      kName.c_str(), kName.c_str(), pcExtension);
    if (iLength < 0 || static_cast<std::size_t>(iLength) >= uiSize) {
        return false;
    }
    std::snprintf(pcOut, uiSize, "%s%s\\%s\\%s.%s", GetMapDir(), pcFolder, kName.c_str(),
                  kName.c_str(), pcExtension);
    return true;
}

bool World::LoadMap(bool bReloadInPlace) {
    m_uiLoadMaps++;
    m_bLastLoadInPlace = bReloadInPlace;
    if (GetCurrentMapInfo() == nullptr) {
        return false;
    }
    if (bReloadInPlace) {
        m_kCurrentMapObjects.clear();
        return true;
    }
    ClearObjects();
    ClearSceneLayers();
    ClearBlockBitmap();
    char acPath[256];
    if (BuildPath(acPath, sizeof(acPath), "brbd")) {
        LoadBlockFile(acPath);
    }
    return true;
}

bool World::GetGroundHeight(float x, float y, float& z) {
    if (!m_pkPicker || !m_spCollisionLayer || m_spCollisionLayer->GetChildCount() == 0) {
        return false;
    }
    m_spCollisionLayer->Update(0.0f);
    m_pkPicker->m_spTarget = static_cast<NiNode*>(m_spCollisionLayer);
    m_pkPicker->m_ePickType = 1;
    m_pkPicker->m_eSortType = 0;
    m_pkPicker->m_eIntersectType = 1;
    const bool bHit =
        m_pkPicker->Pick(NiPoint3(x, y, m_fTopHeight), NiPoint3(0.0f, 0.0f, -1.0f), false);
    const PickResult* pkResult = m_pkPicker->GetResult(0);
    const bool bFound = bHit && pkResult != nullptr;
    if (bFound) {
        z = pkResult->m_kIntersection.z;
    }
    // The picker keeps no hold on the scene between queries.
    m_pkPicker->ClearResults();
    m_pkPicker->m_spTarget = nullptr;
    return bFound;
}

bool World::LoadBlockFile(const char* pcPath) {
    ByteBuffer kFile;
    if (pcPath == nullptr || !kFile.LoadFile(pcPath) || kFile.GetSize() < kBlockHeaderSize) {
        return false;
    }
    const std::uint32_t uiBytesPerRow = LittleEndian::LoadU32(kFile.GetData());
    const std::uint32_t uiRows = LittleEndian::LoadU32(kFile.GetData() + 4);
    const std::uint64_t ulBitmapSize = static_cast<std::uint64_t>(uiBytesPerRow) * uiRows;
    if (ulBitmapSize > kFile.GetSize() - kBlockHeaderSize) {
        return false;
    }
    const std::uint8_t* pucRows = kFile.GetData() + kBlockHeaderSize;
    return SetBlockBitmap(uiBytesPerRow, uiRows,
                          std::vector<std::uint8_t>(pucRows, pucRows + ulBitmapSize));
}

bool World::SetBlockBitmap(std::uint32_t uiBytesPerRow, std::uint32_t uiRows,
                           std::vector<std::uint8_t> kRows) {
    if (static_cast<std::uint64_t>(uiBytesPerRow) * uiRows != kRows.size()) {
        return false;
    }
    m_kBlockRows = std::move(kRows);
    m_uiBytesPerRow = uiBytesPerRow;
    m_uiRows = uiRows;
    return true;
}

void World::ClearBlockBitmap() {
    m_kBlockRows.clear();
    m_uiBytesPerRow = 0;
    m_uiRows = 0;
}

// World::IsBlockedCell
//   The row count bounds both coordinates, as the block files are square; a column past the
//   row's bytes counts as outside too, so a file that is not square reads nothing beyond it.
bool World::IsBlockedCell(std::uint32_t uiX, std::uint32_t uiY) const {
    if (uiX >= m_uiRows || uiY >= m_uiRows || uiX / 8 >= m_uiBytesPerRow) {
        return true;
    }
    const std::uint8_t ucByte =
        m_kBlockRows[static_cast<std::size_t>(uiY) * m_uiBytesPerRow + uiX / 8];
    return (ucByte >> (uiX % 8) & 1) != 0;
}

bool World::IsBlocked(float x, float y) const {
    // The cell number is the product truncated toward zero; far points stay outside.
    const float fCellX = x * kCellsPerUnit;
    const float fCellY = y * kCellsPerUnit;
    if (!(fCellX > -1.0f) || !(fCellY > -1.0f) || fCellX >= 4294967296.0f ||
        fCellY >= 4294967296.0f) {
        return true;
    }
    return IsBlockedCell(static_cast<std::uint32_t>(fCellX), static_cast<std::uint32_t>(fCellY));
}

void World::AddCurrentMapObject(NiAVObject* pkObject) {
    if (pkObject != nullptr) {
        m_kCurrentMapObjects.emplace_back(pkObject);
    }
}

void World::UpdateOverlay(float fTime) {
    if (m_spOverlay) {
        m_spOverlay->Update(fTime);
    }
}
