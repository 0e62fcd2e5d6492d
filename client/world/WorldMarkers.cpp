#include <cstring>

#include "client/characters/Char.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/services/KtLayout.h"
#include "client/world/World.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "platform/system/LittleEndian.h"

namespace {

// The monster view record's ring and shadow size (u32; 0 keeps the size).
constexpr std::size_t kViewRingSizeOffset = 166;

// A file of the client's data folder ("ResSystem\" under the client root).
std::string DataFile(const char* pcName) {
    return std::string(GetDataDir()) + pcName;
}

// The emissive colour of the target ring for a target, as bytes (0 to 255 per component).
NiColor RingColorFor(const Char& kTarget) {
    NiColor kColor(255.0f, 255.0f, 255.0f);
    if (g_PKMAINCHAR != nullptr && &kTarget == g_PKMAINCHAR) {
        kColor = NiColor(225.0f, 198.0f, 31.0f);
    } else if (kTarget.IsNpc()) {
        kColor = NiColor(255.0f, 243.0f, 50.0f);
    } else if (!kTarget.IsPlayer()) {
        const std::int64_t lDifference = static_cast<std::int64_t>(kTarget.GetMobRowValue66()) -
                                         static_cast<std::int64_t>(PlayerData::Get().GetLevel());
        if (lDifference >= 6) {
            kColor = NiColor(190.0f, 37.0f, 29.0f);
        } else if (lDifference >= 3) {
            kColor = NiColor(255.0f, 160.0f, 37.0f);
        } else if (lDifference >= -2) {
            kColor = NiColor(255.0f, 243.0f, 50.0f);
        } else if (lDifference >= -5) {
            kColor = NiColor(90.0f, 231.0f, 86.0f);
        } else {
            kColor = NiColor(192.0f, 192.0f, 192.0f);
        }
    }
    if (GetCharSocialHooks().IsPartyMember(kTarget)) {
        kColor = NiColor(146.0f, 164.0f, 245.0f);
    }
    return kColor;
}

} // namespace

float World::ViewRecordSize(const Char& kChar, float fCurrent) {
    if (kChar.IsPlayer()) {
        return 50.0f;
    }
    const std::uint8_t* pucView = kChar.GetMobViewRow();
    if (pucView == nullptr) {
        return fCurrent;
    }
    const std::uint32_t uiSize = LittleEndian::LoadU32(pucView + kViewRingSizeOffset);
    return uiSize == 0 ? fCurrent : static_cast<float>(uiSize);
}

bool World::LoadMarkerModels() {
    NiNode* pkRoot = GetSceneRoot();
    m_spMoveTargetMarker =
        KtLayout::LoadNifAll(DataFile("Misc\\MoveTargetPoint.nif").c_str(), nullptr);
    if (!m_spMoveTargetMarker) {
        return false;
    }
    pkRoot->AttachChild(m_spMoveTargetMarker, true);

    NiNodePtr spMark = KtLayout::LoadNifAll(DataFile("Misc\\CharSelectMark.nif").c_str(), nullptr);
    NiAVObject* pkPlane = spMark ? spMark->FindObjectByName("Plane01") : nullptr;
    if (pkPlane == nullptr) {
        return false;
    }
    m_spTargetRing = new NiNode;
    const NiAVObject::PropertyList& kProperties = pkPlane->GetPropertyList();
    for (auto kPos = kProperties.GetHeadPos(); kPos;) {
        NiProperty* pkProperty = kProperties.GetNext(kPos);
        if (pkProperty != nullptr) {
            m_spTargetRing->AttachPropertyRef(static_cast<NiProperty*>(pkProperty->Clone()));
        }
    }
    pkRoot->AttachChild(m_spTargetRing, true);
    m_kRingDecal.m_pkTerrain = GetTerrain();
    m_kRingDecal.m_spScene = GetFadingNode();
    m_kRingDecal.Build();
    ResetTables();
    return true;
}

void World::ReleaseMarkerModels() {
    if (m_spMoveTargetMarker && m_spMoveTargetMarker->GetParent() != nullptr) {
        m_spMoveTargetMarker->GetParent()->DetachChild(m_spMoveTargetMarker);
    }
    m_spMoveTargetMarker = nullptr;
    if (m_spTargetRing && m_spTargetRing->GetParent() != nullptr) {
        m_spTargetRing->GetParent()->DetachChild(m_spTargetRing);
    }
    m_spTargetRing = nullptr;
    m_kRingDecal.Reset();
}

void World::SetRingTerrain(KtRdTerrain* pkTerrain) {
    m_kRingDecal.m_pkTerrain = pkTerrain;
}

void World::UpdateMoveTargetMarker(float fTime) {
    if (!m_spMoveTargetMarker) {
        return;
    }
    if (g_PKMAINCHAR != nullptr && !g_PKMAINCHAR->IsMoving() &&
        g_PKMAINCHAR->m_uiCommand != MainChar::kCommandMove) {
        m_spMoveTargetMarker->SetAppCulled(true);
    }
    m_spMoveTargetMarker->Update(fTime);
}

void World::UpdateTargetMarker(float fTime) {
    if (!m_spTargetRing) {
        return;
    }
    Char* pkTarget = g_PKMAINCHAR != nullptr ? g_PKMAINCHAR->m_pTargetChar : nullptr;
    if (pkTarget == nullptr || !pkTarget->IsShown()) {
        m_spTargetRing->SetAppCulled(true);
        return;
    }
    if (m_spTargetRing->GetProperty(NiProperty::VERTEX_COLOR) == nullptr) {
        NiRefPtr<NiVertexColorProperty> spColors = new NiVertexColorProperty;
        spColors->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
        spColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
        m_spTargetRing->AttachPropertyRef(spColors);
    }
    auto* pkMaterial =
        static_cast<NiMaterialProperty*>(m_spTargetRing->GetProperty(NiProperty::MATERIAL));
    if (pkMaterial == nullptr) {
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        m_spTargetRing->AttachPropertyRef(spMaterial);
        pkMaterial = spMaterial;
    }
    // The bytes are written as they stand: the ring glows at full strength.
    pkMaterial->SetEmittance(RingColorFor(*pkTarget));
    m_spTargetRing->SetAppCulled(false);
    const float fSize = ViewRecordSize(*pkTarget, m_kRingDecal.m_fWidth);
    if (fSize != m_kRingDecal.m_fWidth || fSize != m_kRingDecal.m_fDepth) {
        m_kRingDecal.m_fWidth = fSize;
        m_kRingDecal.m_fDepth = fSize;
        m_kRingDecal.Build();
    }
    m_kRingDecal.TestAt(fTime, m_spTargetRing, pkTarget->GetPosition());
    m_spTargetRing->UpdateProperties();
    m_spTargetRing->Update(fTime);
}

void World::FollowPlayer(float fTime) {
    if (g_PKMAINCHAR == nullptr) {
        return;
    }
    NiNode* pkSky = GetSkyLayer();
    pkSky->SetTranslate(g_PKMAINCHAR->GetPosition());
    pkSky->Update(fTime);
    if (m_spSkyObject) {
        NiPoint3 kAt = g_PKMAINCHAR->GetPosition();
        if (g_PKMAINCHAR->m_spModelNode) {
            kAt = g_PKMAINCHAR->m_spModelNode->GetWorldTranslate();
        }
        kAt.z -= 100.0f;
        m_spSkyObject->SetTranslate(kAt);
    }
}

void World::ClearSky() {
    m_kSkyAnimator.Clear();
}

void World::RefreshSky(float fTime) {
    m_kSkyAnimator.Update(fTime);
}

const char* NextToken(const char* pcText, char cSeparator) {
    static char s_acText[1024];
    static char s_acToken[1024];
    static std::size_t s_uiAt = 0;
    static std::size_t s_uiLength = 0;
    static bool s_bUsedUp = true;
    if (pcText != nullptr) {
        // Longer texts are cut to the buffer: the token buffer can always hold what follows.
        s_uiLength = std::strlen(pcText);
        if (s_uiLength >= sizeof(s_acText)) {
            s_uiLength = sizeof(s_acText) - 1;
        }
        std::memcpy(s_acText, pcText, s_uiLength);
        s_acText[s_uiLength] = '\0';
        s_uiAt = 0;
        s_bUsedUp = false;
    }
    if (s_bUsedUp) {
        return nullptr;
    }
    std::size_t uiEnd = s_uiAt;
    while (uiEnd < s_uiLength && s_acText[uiEnd] != cSeparator) {
        uiEnd++;
    }
    std::memcpy(s_acToken, s_acText + s_uiAt, uiEnd - s_uiAt);
    s_acToken[uiEnd - s_uiAt] = '\0';
    if (uiEnd < s_uiLength) {
        s_uiAt = uiEnd + 1;
    } else {
        s_uiAt = s_uiLength;
        s_bUsedUp = true;
    }
    return s_acToken;
}
