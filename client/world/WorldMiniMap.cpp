// The minimap picture the world keeps for the minimap and full-map windows: the current map's
// picture of the area the player stands in, found by a ray into the map's minimap scene, or
// another map's picture while the full map browses it. A black 1 x 1 picture stands in
// whenever no picture loads.

#include "client/world/World.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "client/game/base/MapViewLookups.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTable.h"
#include "client/services/KtLayout.h"
#include "client/services/LoadTextureFromFile.h"
#include "client/shell/NameLookups.h"
#include "client/ui/KtScreenQuad.h"
#include "client/world/sound/BgmPlayer.h"
#include "client/world/sound/SoundManager.h"
#include "engine-ext/RouteQuery.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

// The "MapViewInfo.brn" row's minimap name (12 characters, not necessarily terminated).
constexpr std::size_t kMiniMapNameOffset = 118;

// The text every area node's name contains.
constexpr const char* kAreaText = "MiniMap";

// The way the area ray is cast from the player's look-at point.
const NiPoint3 kAreaProbe(1.0f, 1.0f, 1.0f);

// ReadName
//   The 12 bytes at uiOffset of the row as a name, terminated after the 12th character; false
//   when the row ends before them.
bool ReadName(std::span<const std::uint8_t> kRow, std::size_t uiOffset, std::string& kName) {
    if (kRow.size() < uiOffset + Name12::kSize) {
        return false;
    }
    Name12 kBytes;
    kBytes.Read(kRow.data() + uiOffset);
    kName = kBytes.GetText();
    return true;
}

// MiniMapName
//   The minimap name of the map's view row; false without a row.
bool MiniMapName(const Name12& kMap, std::string& kName) {
    return ReadName(FindMapViewInfo(kMap), kMiniMapNameOffset, kName);
}

// LoadScene
//   "<map>\field\<name>\mmap.nif", every top-level object under one node; null when it does
//   not load.
NiNodePtr LoadScene(const std::string& kMiniMapName) {
    const std::string kPath = std::string(GetMapDir()) + "\\field\\" + kMiniMapName + "\\mmap.nif";
    return KtLayout::LoadNifAll(kPath.c_str(), nullptr);
}

// PicturePath
//   "<menu>minimap\<name>_<area>.dds" for an area above 0, else "<menu>minimap\<name>.dds".
std::string PicturePath(const std::string& kName, std::int32_t iArea) {
    std::string kPath = std::string(GetMenuDir()) + "minimap\\" + kName;
    if (iArea > 0) {
        kPath += "_" + std::to_string(iArea);
    }
    return kPath + ".dds";
}

// AreaNumber
//   The number the last two characters of the name give, read as a decimal number.
std::int32_t AreaNumber(const char* pcName) {
    const std::size_t uiLength = pcName != nullptr ? std::strlen(pcName) : 0;
    if (uiLength < 2) {
        return 0;
    }
    const char acDigits[3] = {pcName[uiLength - 2], pcName[uiLength - 1], '\0'};
    return static_cast<std::int32_t>(std::strtol(acDigits, nullptr, 10));
}

// AreaLine
//   The debug line of the area found and the point the ray started from.
std::string AreaLine(std::int32_t iArea, const NiPoint3& kLookAt) {
    static constexpr const char* kFormat =
        "현재 접속지역인덱스는 %d. 캐릭터 위치는 %f %f %f입니다 \n";
    const double dX = static_cast<double>(kLookAt.x);
    const double dY = static_cast<double>(kLookAt.y);
    const double dZ = static_cast<double>(kLookAt.z);
    const int iLength = std::snprintf(nullptr, 0, kFormat, iArea, dX, dY, dZ);
    if (iLength <= 0) {
        return std::string();
    }
    std::string kLine(static_cast<std::size_t>(iLength) + 1, '\0');
    std::snprintf(kLine.data(), kLine.size(), kFormat, iArea, dX, dY, dZ);
    kLine.resize(static_cast<std::size_t>(iLength));
    return kLine;
}

// LoadPicture
//   Writes the picture's path to the debugger output and reads the picture; null when it does
//   not load.
NiRefPtr<NiSourceTexture> LoadPicture(const std::string& kPath) {
    OutputDebugStringA(("로딩 파일 이름은 " + kPath + "입니다 \n").c_str());
    return LoadTextureFromFile(kPath.c_str());
}

} // namespace

bool World::LoadMiniMap() {
    // 1: both names of the map; a map without its rows shows the black picture.
    const std::uint8_t* pucInfo = GetCurrentMapInfo();
    std::string kFileName;
    std::string kMiniMapName;
    m_iMiniMapArea = 0;
    m_iMiniMapAreaCount = 1;
    if (pucInfo == nullptr ||
        !ReadName({pucInfo, DataTable::GetRecordDataSizeOf(pucInfo)}, kMapInfoNameOffset,
                  kFileName) ||
        !MiniMapName(m_kMapName, kMiniMapName)) {
        CreateBlankTexture();
        return false;
    }

    // 2, 3: the map's minimap scene.
    m_spMiniMapScene = nullptr;
    m_spMiniMapScene = LoadScene(kMiniMapName);

    // 4, 5: the area the player's look-at point lies in.
    if (m_spMiniMapScene) {
        RouteQuery kAreas;
        kAreas.Find(m_spMiniMapScene, kAreaText);
        m_iMiniMapAreaCount = static_cast<std::int32_t>(kAreas.m_uiResultCount);
        if (m_pkPicker) {
            m_pkPicker->m_spTarget = static_cast<NiNode*>(m_spMiniMapScene);
            const NiPoint3 kLookAt = LookAtPoint();
            NiAVObject* pkHit =
                m_pkPicker->PickSorted(kLookAt, kAreaProbe) ? m_pkPicker->GetResult(0) : nullptr;
            if (pkHit != nullptr) {
                RouteQuery kUnder;
                NiNode* pkNode = NiDynamicCast<NiNode>(pkHit);
                if (pkNode != nullptr && kUnder.Find(pkNode, kAreaText)) {
                    m_iMiniMapArea = AreaNumber(kUnder.GetPoint(0)->GetName());
                }
                OutputDebugStringA(AreaLine(m_iMiniMapArea, kLookAt).c_str());
            }
        }
    }
    // 6-8: the picture of the area by the map's file name.
    ReleaseMiniMapTexture();
    m_spMiniMapTexture =
        static_cast<NiSourceTexture*>(LoadPicture(PicturePath(kFileName, m_iMiniMapArea)));
    if (!m_spMiniMapTexture) {
        CreateBlankTexture();
        return false;
    }
    return true;
}

bool World::LoadOtherMiniMap(Name12 kName) {
    // 1, 2: the viewed map's minimap name; a map without a view row shows the black picture.
    std::string kMiniMapName;
    m_iViewedMapArea = 0;
    m_iViewedMapAreaCount = 1;
    if (!MiniMapName(kName, kMiniMapName)) {
        CreateBlankTexture();
        return false;
    }
    // 3-5: its highest area; a missing scene leaves the one there was.
    NiNodePtr spScene = LoadScene(kMiniMapName);
    if (spScene) {
        m_spMiniMapScene = spScene;
        RouteQuery kAreas;
        kAreas.Find(m_spMiniMapScene, kAreaText);
        m_iViewedMapAreaCount = static_cast<std::int32_t>(kAreas.m_uiResultCount);
        if (m_iViewedMapAreaCount > 0) {
            m_iViewedMapArea = m_iViewedMapAreaCount - 1;
        }
    }
    // 6: the picture by the minimap name.
    ReleaseMiniMapTexture();
    m_spMiniMapTexture =
        static_cast<NiSourceTexture*>(LoadPicture(PicturePath(kMiniMapName, m_iViewedMapArea)));
    if (!m_spMiniMapTexture) {
        CreateBlankTexture();
        return false;
    }
    return true;
}

bool World::IsLastMiniMapArea() const {
    if (m_iViewedMapAreaCount <= 1) {
        return true;
    }
    return m_iViewedMapArea >= m_iMiniMapAreaCount - 1;
}

bool World::CreateBlankTexture() {
    m_spMiniMapTexture =
        static_cast<NiSourceTexture*>(KtScreenQuad::CreateSolidTexture(0, 0, 0, 255));
    return true;
}

void World::ReleaseMiniMapTexture() {
    m_spMiniMapTexture = nullptr;
}

void World::PlayMapMusic() {
    SoundManager& kSound = SoundManager::GetInstance();
    const std::span<const std::uint8_t> kRow = FindMapViewInfo(GetCurrentMapName());
    if (kRow.size() <= BgmPlayer::kRowTrackOffset || kRow[BgmPlayer::kRowTrackOffset] == '-') {
        kSound.StopBgm();
        return;
    }
    kSound.PlayMapMusic(LittleEndian::LoadU16(kRow.data()));
}

void World::ShowMapMiniMap(std::span<const std::uint8_t> kViewRow) {
    if (kViewRow.size() > kMapViewMiniMapFlagOffset && kViewRow[kMapViewMiniMapFlagOffset] != 0) {
        LoadMiniMap();
    } else {
        CreateBlankTexture();
    }
}
