// The world's lights, fog and global-light regions, its day cycle and sky animation.

#include "client/world/WorldLights.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "client/services/ClientDirectories.h"
#include "client/services/KtLayout.h"
#include "client/world/World.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine-ext/RayPicker.h"
#include "engine-ext/RouteQuery.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/texture/NiFogProperty.h"
#include "platform/system/DebugOutput.h"

namespace {

// The text every global-light region's name contains.
constexpr const char* kRegionText = "GlobalLight";

// The way the region probe is cast from the player's look-at point.
const NiPoint3 kRegionProbe(1.0f, 1.0f, 1.0f);

// BumpRevision
//   A changed colour: the renderer takes the light again.
void BumpRevision(NiLight* pkLight) {
    pkLight->SetRevision(pkLight->GetRevision() + 1);
}

// DebugColorLine
//   The debug line "<prefix>ID = %d, Color RGB = %f %f %f\n".
void DebugColorLine(const char* pcPrefix, std::int32_t iId, const NiColor& kColor) {
    char acLine[256];
    std::snprintf(acLine, sizeof(acLine), "%sID = %d, Color RGB = %f %f %f\n", pcPrefix, iId,
                  static_cast<double>(kColor.r), static_cast<double>(kColor.g),
                  static_cast<double>(kColor.b));
    OutputDebugStringA(acLine);
}

// RegionOf
//   The first object at or under pkObject whose name contains "GlobalLight"; null when none.
NiAVObject* RegionOf(NiAVObject* pkObject) {
    const char* pcName = pkObject->GetName();
    // The object itself is tested before its children, so a hit that already bears the name is
    // returned without a search. Parents are not looked at.
    if (pcName != nullptr && std::strstr(pcName, kRegionText) != nullptr) {
        return pkObject;
    }
    if (NiIsKindOf(&NiNode::ms_kTypeRecord, pkObject) == nullptr) {
        return nullptr;
    }
    RouteQuery kQuery;
    return kQuery.Find(static_cast<NiNode*>(pkObject), kRegionText) ? kQuery.GetPoint(0) : nullptr;
}

} // namespace

// The helper axis is the one along which the direction has its smallest component. A cross product
// with a nearly parallel axis would shrink towards zero and could not be normalised reliably; with
// this choice its length stays at or above about 0.816 for a unit direction.
NiMatrix3 MakeLightRotation(const NiPoint3& kDirection) {
    NiPoint3 kDir = kDirection;
    kDir.Normalize();
    const float fX = std::fabs(kDir.x);
    const float fY = std::fabs(kDir.y);
    const float fZ = std::fabs(kDir.z);
    NiPoint3 kAxis = NiPoint3::UNIT_Z;
    if (fX < fY && fZ >= fX) {
        kAxis = NiPoint3::UNIT_X;
    } else if (fX >= fY && fZ >= fY) {
        kAxis = NiPoint3::UNIT_Y;
    }
    const NiPoint3 kUp = NiPoint3::NormalizedCross(kDir, kAxis);
    NiMatrix3 kRotate;
    kRotate.SetCol(0, kDir);
    kRotate.SetCol(1, kUp);
    kRotate.SetCol(2, NiPoint3::NormalizedCross(kDir, kUp));
    return kRotate;
}

NiMatrix3 WorldLightRotation() {
    // The direction normalises to about (0.527, 0.738, -0.422). Its z part is the smallest in
    // size, so both tests in MakeLightRotation fail and the z axis is kept, giving (0.814, -0.581,
    // 0) as the second column.
    return MakeLightRotation(NiPoint3(kLightDirectionX, kLightDirectionY, kLightDirectionZ));
}

bool ScanAmbLight(const char* pcText, NiColor& kColor) {
    if (pcText == nullptr) {
        return false;
    }
    char acWord[32] = {};
    float fRed = 0.0f;
    float fGreen = 0.0f;
    float fBlue = 0.0f;
    float fExtra = 0.0f;
    // Four conversions are the word and three numbers; the fifth is optional. An empty string
    // makes sscanf return EOF, which is below 4 and fails here too.
    if (std::sscanf(pcText, "%31s %f %f %f %f", acWord, &fRed, &fGreen, &fBlue, &fExtra) < 4) {
        return false;
    }
    static constexpr char kKey[] = "AmbLight";
    // sizeof counts the terminator, so ui runs from 0 to 7 and "AmbLight2" matches as well. A
    // shorter word differs at its own terminator, which ends the loop there.
    for (std::size_t ui = 0; ui + 1 < sizeof(kKey); ui++) {
        if (std::tolower(static_cast<unsigned char>(acWord[ui])) !=
            std::tolower(static_cast<unsigned char>(kKey[ui]))) {
            return false;
        }
    }
    kColor = NiColor(fRed, fGreen, fBlue);
    return true;
}

bool RegionIdFromName(const char* pcName, std::int32_t& iId) {
    if (pcName == nullptr) {
        return false;
    }
    const std::size_t uiLength = std::strlen(pcName);
    // Checked before the subtractions below, which would wrap round for an unsigned length of 0 or
    // 1.
    if (uiLength < 2) {
        return false;
    }
    const char cTens = pcName[uiLength - 2];
    const char cOnes = pcName[uiLength - 1];
    if (cTens < '0' || cTens > '9' || cOnes < '0' || cOnes > '9') {
        return false;
    }
    // The result lies between 0 and 99, and digits further left are ignored: "GlobalLight107" also
    // gives 7. On each failing path iId keeps the caller's value.
    iId = (cTens - '0') * 10 + (cOnes - '0');
    return true;
}

// ---- World ------------------------------------------------------------------------------------

bool World::CreateLights() {
    // Three lights share the work: this one acts on the main group, the sun on the character group
    // and the ground light on the object group. Later colour changes reach this one through
    // SetGlobalLightColor and UpdateLights.
    m_spAmbientLight = new NiAmbientLight;
    m_spAmbientLight->SetDimmer(1.0f);
    m_spAmbientLight->SetAmbientColor(NiColor(0.2f, 0.2f, 0.2f));
    m_spAmbientLight->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spAmbientLight->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    // The affected node decides what the light shines on, while AttachChild below places the light
    // itself in the scene graph. One does not replace the other.
    m_spAmbientLight->AttachAffectedNode(GetMainGroup());
    m_spAmbientLight->SetSwitch(true);
    GetMainGroup()->AttachChild(m_spAmbientLight);

    m_spSun = new NiDirectionalLight;
    m_spSun->SetDimmer(1.0f);
    m_spSun->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    m_spSun->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spSun->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    m_spSun->AttachAffectedNode(GetCharGroup());
    m_spSun->SetSwitch(true);
    m_spSun->SetRotate(WorldLightRotation());
    GetCharGroup()->AttachChild(m_spSun);

    NiRefPtr<NiDirectionalLight> spGround = new NiDirectionalLight;
    spGround->SetAmbientColor(NiColor(0.75f, 0.75f, 0.75f));
    spGround->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    spGround->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    spGround->SetDimmer(1.0f);
    spGround->SetRotate(WorldLightRotation());
    spGround->SetSwitch(true);
    // SetDirectionalAmbient and SetDirectionalDiffuse find their light in m_kWorldConfig, not in a
    // member of World like the other two.
    m_kWorldConfig.SetGroundLight(GetObjectGroup(), spGround);
    m_kWorldConfig.m_strName = "WorldSetting";
    // A second start finds it registered already.
    PropertyRegistry::Get().Register(&m_kWorldConfig);
    return true;
}

NiFogProperty* World::GetFogProperty() {
    // The fog setters use the returned pointer without a null check, so they rely on BuildLayers
    // leaving m_spFog set, however early they are called.
    BuildLayers();
    return m_spFog;
}

NiNode* World::GetGlobalLightRoot() {
    if (!m_spGlobalLightRoot) {
        m_spGlobalLightRoot = new NiNode;
    }
    return m_spGlobalLightRoot;
}

void World::SetFogColor(const NiColor& kColor) {
    GetFogProperty()->SetFogColor(kColor);
}

void World::SetFogDepth(float fDepth) {
    // A negative depth is stored as 0, so -0.5 from a description file becomes 0.
    GetFogProperty()->SetDepth(fDepth < 0.0f ? 0.0f : fDepth);
}

void World::SetFogEnabled(bool bOn) {
    const std::uint16_t usFlags = GetFogProperty()->GetFlags();
    // Bit 0 switches the fog; the other bits are kept. Flags of 5 become 4 when switched off and 5
    // again when switched on.
    GetFogProperty()->SetFlags(bOn ? static_cast<std::uint16_t>(usFlags | 1u)
                                   : static_cast<std::uint16_t>(usFlags & ~1u));
}

void World::SetGlobalLightColor(const NiColor& kColor) {
    // There is no ambient light after ReleaseLights, and the colour is then dropped, not
    // remembered.
    if (!m_spAmbientLight) {
        return;
    }
    m_spAmbientLight->SetAmbientColor(kColor);
    BumpRevision(m_spAmbientLight);
}

void World::SetDirectionalAmbient(const NiColor& kColor) {
    NiDirectionalLight* pkLight = m_kWorldConfig.m_spGroundLight;
    if (pkLight != nullptr) {
        pkLight->SetAmbientColor(kColor);
        BumpRevision(pkLight);
    }
}

void World::SetDirectionalDiffuse(const NiColor& kColor) {
    NiDirectionalLight* pkLight = m_kWorldConfig.m_spGroundLight;
    if (pkLight != nullptr) {
        pkLight->SetDiffuseColor(kColor);
        BumpRevision(pkLight);
    }
}

void World::ClearGlobalLights() {
    m_kGlobalLights.clear();
}

bool World::AddGlobalLight(std::int32_t iId, const NiColor& kColor) {
    // The first colour for an id wins. A region carrying two "AmbLight" strings therefore keeps
    // the earlier one.
    if (m_kGlobalLights.count(iId) != 0) {
        return false;
    }
    m_kGlobalLights.emplace(iId, NiRefPtr<GlobalLightColor>(new GlobalLightColor(kColor)));
    return true;
}

NiRefPtr<GlobalLightColor> World::FindGlobalLight(std::int32_t iId) const {
    const auto kFound = m_kGlobalLights.find(iId);
    return kFound == m_kGlobalLights.end() ? NiRefPtr<GlobalLightColor>() : kFound->second;
}

void World::SelectGlobalLight(std::int32_t iId) {
    const NiRefPtr<GlobalLightColor> spLight = FindGlobalLight(iId);
    // An id missing from the table records 0 but leaves the ambient colour as it was. Selecting 0
    // restores the map's own colour only because LoadMap adds that entry first.
    if (!spLight) {
        m_iGlobalLightId = 0;
        return;
    }
    const NiColor kColor = spLight->m_kColor;
    SetGlobalLightColor(kColor);
    m_iGlobalLightId = iId;
    DebugColorLine("NewID : ", iId, kColor);
}

bool World::LoadGlobalLights(const char* pcMapFileName) {
    NiNodePtr spLoaded;
    if (pcMapFileName != nullptr) {
        char acPath[kClientDirectorySize * 2];
        const int iLength = std::snprintf(acPath, sizeof(acPath), "%sfield\\%s\\GlobalLight.nif",
                                          GetMapDir(), pcMapFileName);
        // snprintf returns the length the full path needs, so a path too long for the buffer is
        // skipped instead of being loaded cut short.
        if (iLength > 0 && static_cast<std::size_t>(iLength) < sizeof(acPath)) {
            spLoaded = KtLayout::LoadNifAll(acPath, nullptr);
        }
    }
    // The old regions go even when nothing was loaded; otherwise the ray in UpdateLights would
    // still hit those of the previous map.
    while (GetGlobalLightRoot()->GetChildCount() != 0) {
        GetGlobalLightRoot()->DetachChildAt(GetGlobalLightRoot()->GetChildCount() - 1);
    }
    if (!spLoaded) {
        return false;
    }
    GetGlobalLightRoot()->AttachChild(spLoaded);
    // The region root's bound takes the regions in, or the per-frame ray would miss them all.
    GetGlobalLightRoot()->Update(0.0f);
    return ReadGlobalLightRegions();
}

bool World::ReadGlobalLightRegions() {
    RouteQuery kQuery;
    if (!kQuery.Find(GetGlobalLightRoot(), kRegionText)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < kQuery.m_uiResultCount; ui++) {
        NiAVObject* pkRegion = kQuery.GetPoint(ui);
        for (std::uint32_t uiData = 0; uiData < pkRegion->GetExtraDataSize(); uiData++) {
            NiExtraData* pkData = pkRegion->GetExtraDataAt(uiData);
            NiColor kColor;
            // The type is tested before the cast, since a region may carry other kinds of extra
            // data.
            if (NiIsKindOf(&NiStringExtraData::ms_kTypeRecord, pkData) != nullptr &&
                ScanAmbLight(static_cast<NiStringExtraData*>(pkData)->GetValue(), kColor)) {
                // Ids follow the search order: the first region found gets 1, leaving 0 to the
                // map's own colour. UpdateLights takes its id from the name's digits instead, so
                // names have to be numbered from 01 in that same order. A region without a
                // readable colour leaves its id unused.
                AddGlobalLight(static_cast<std::int32_t>(ui) + 1, kColor);
            }
        }
    }
    DumpGlobalLights();
    return true;
}

void World::DumpGlobalLights() const {
    OutputDebugStringA("-----------GlobalLight Iteration Begin-----------\n");
    for (const auto& [iId, spLight] : m_kGlobalLights) {
        DebugColorLine("", iId, spLight->m_kColor);
    }
}

void World::UpdateLights(float fTime, const NiPoint3& kLookAt) {
    // The cycle is advanced before its materials are read, so fog, ambient light and background
    // take this frame's colours. Each material is optional, and a missing one leaves its colour
    // unchanged.
    m_kDayCycle.Update(fTime);
    if (NiMaterialProperty* pkFog = m_kDayCycle.GetFogMaterial()) {
        GetFogProperty()->SetFogColor(pkFog->GetDiffuseColor());
    }
    NiMaterialProperty* pkLight = m_kDayCycle.GetLightMaterial();
    if (pkLight != nullptr && m_spAmbientLight) {
        // Written on each call while the cycle has a light material, so a region colour selected
        // further down lasts until the next call in that case.
        m_spAmbientLight->SetAmbientColor(pkLight->GetDiffuseColor());
        BumpRevision(m_spAmbientLight);
    }
    if (NiMaterialProperty* pkBackground = m_kDayCycle.GetBackgroundMaterial()) {
        m_kBackgroundColor = pkBackground->GetDiffuseColor();
    }

    if (!m_pkPicker) {
        return;
    }
    m_pkPicker->m_spTarget = GetGlobalLightRoot();
    m_pkPicker->m_ePickType = 0;
    m_pkPicker->m_eSortType = 0;
    m_pkPicker->m_eIntersectType = 1;
    // GetResult is read only after a successful Pick; a miss becomes null and means that the
    // look-at point is in no region.
    NiAVObject* pkHit =
        m_pkPicker->Pick(kLookAt, kRegionProbe, false) ? m_pkPicker->GetResult(0) : nullptr;
    if (pkHit == nullptr) {
        // Colour 0 is selected once on leaving a region. Without this test each frame outside
        // would bump the light's revision and print a debug line.
        if (m_iGlobalLightId != 0) {
            SelectGlobalLight(0);
        }
        return;
    }
    NiAVObject* pkRegion = RegionOf(pkHit);
    std::int32_t iId = 0;
    // The id is read only when a region was found, and an unchanged id does nothing. A hit without
    // a usable name keeps the current selection.
    if (pkRegion != nullptr && RegionIdFromName(pkRegion->GetName(), iId) &&
        iId != m_iGlobalLightId) {
        SelectGlobalLight(iId);
    }
}

void World::ResetDayCycle() {
    m_kDayCycle.Reset();
}

void World::ReleaseLights() {
    // Only World's own references are dropped; the groups the lights were attached to hold theirs.
    // The ground light stays with m_kWorldConfig.
    m_spAmbientLight = nullptr;
    m_spSun = nullptr;
    m_kDayCycle.Reset();
}
