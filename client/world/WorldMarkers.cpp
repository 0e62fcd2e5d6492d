/*
 * Keeps the markers drawn around characters: the move-target marker, the ring under the current
 * target, the skill area mark and a pool of blob shadows. LoadMarkers builds the first three and
 * hangs them in the scene, and ReleaseMarkers takes them out again. The update methods then place,
 * size, colour or hide what exists. Ring and shadows both take their size from ViewRecordSize and
 * lie on a terrain pointer that must be replaced when the terrain changes. The sky methods keep
 * the sky on the main character, and NextToken splits text through static buffers.
 */
#include <cstring>

#include <algorithm>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/services/KtLayout.h"
#include "client/world/BlobShadow.h"
#include "client/world/SkillAreaMark.h"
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

} // namespace

// Party membership wins over every kind, so a party member's ring has the party colour whatever
// eKind says. iLevelsAbove counts only for MONSTER. Components are on a 0 to 255 scale, not 0 to
// 1.
NiColor World::TargetRingColor(RingTarget eKind, std::int32_t iLevelsAbove, bool bPartyMember) {
    if (bPartyMember) {
        return NiColor(146.0f, 164.0f, 245.0f);
    }
    switch (eKind) {
    case RingTarget::SELF:
        return NiColor(225.0f, 198.0f, 31.0f);
    case RingTarget::NPC:
        return NiColor(255.0f, 243.0f, 50.0f);
    case RingTarget::PLAYER:
        return NiColor(255.0f, 255.0f, 255.0f);
    case RingTarget::MONSTER:
        break;
    }
    // The tests run from the highest step down, so each needs only its lower bound. A level 50
    // monster seen at level 47 is 3 above and gets (255, 160, 37); 2 above to 2 below is yellow, 3
    // to 5 below green, 6 or more below grey.
    if (iLevelsAbove >= 6) {
        return NiColor(190.0f, 37.0f, 29.0f);
    }
    if (iLevelsAbove >= 3) {
        return NiColor(255.0f, 160.0f, 37.0f);
    }
    if (iLevelsAbove >= -2) {
        return NiColor(255.0f, 243.0f, 50.0f);
    }
    if (iLevelsAbove >= -5) {
        return NiColor(90.0f, 231.0f, 86.0f);
    }
    return NiColor(192.0f, 192.0f, 192.0f);
}

// Works out kind and level difference for the overload above. The difference is signed, so a
// weaker monster gives a negative number: level 10 against a level 13 player is -3, which is
// green.
NiColor World::TargetRingColor(const Char& kTarget) {
    RingTarget eKind = RingTarget::PLAYER;
    std::int32_t iLevelsAbove = 0;
    if (g_PKMAINCHAR != nullptr && &kTarget == g_PKMAINCHAR) {
        eKind = RingTarget::SELF;
    } else if (kTarget.IsNpc()) {
        eKind = RingTarget::NPC;
    } else if (!kTarget.IsPlayer()) {
        eKind = RingTarget::MONSTER;
        // A monster's level is its MobInfo row's; the table keeps it far below 2^31.
        iLevelsAbove = static_cast<std::int32_t>(kTarget.GetMobRowValue66()) -
                       static_cast<std::int32_t>(PlayerData::Get().GetLevel());
    }
    return TargetRingColor(eKind, iLevelsAbove, GetCharSocialHooks().IsPartyMember(kTarget));
}

// Players have a fixed size. For others the size comes from the view row, and fCurrent is returned
// when there is no row or it holds 0, so callers pass the width the decal already has. The row
// must be at least 170 bytes long, as bytes 166 to 169 are read.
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

    // spMark has to live until the property loop ends, because pkPlane and kProperties point into
    // it. The model itself is dropped on return; the ring keeps only copies of the plane's
    // properties.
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
            // Cloned, so that the emittance UpdateTargetMarker writes stays with the ring and does
            // not change the model's own property.
            m_spTargetRing->AttachPropertyRef(static_cast<NiProperty*>(pkProperty->Clone()));
        }
    }
    pkRoot->AttachChild(m_spTargetRing, true);
    m_kRingDecal.m_pkTerrain = GetTerrain();
    m_kRingDecal.SetTarget(GetFadingNode());
    ResetTables();
    return true;
}

// Each node is detached before its pointer is cleared, since the parent holds its own reference
// and would go on drawing it. The null tests let this run after a partial load or a second time.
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

// Only the marker models decide the result: a skill area mark that ends up without a node is not
// attached, and the method still returns true.
bool World::LoadMarkers() {
    if (!LoadMarkerModels()) {
        return false;
    }
    m_spSkillAreaMark = new SkillAreaMark;
    m_spSkillAreaMark->Load(DataFile("Misc\\SkillAreaMark.nif").c_str(), GetTerrain(),
                            GetFadingNode());
    if (NiNode* pkNode = m_spSkillAreaMark->GetNode()) {
        GetSceneRoot()->AttachChild(pkNode, true);
    }
    return true;
}

void World::ReleaseMarkers() {
    ReleaseMarkerModels();
    if (m_spSkillAreaMark) {
        if (NiNode* pkNode = m_spSkillAreaMark->GetNode(); pkNode && pkNode->GetParent()) {
            pkNode->GetParent()->DetachChild(pkNode);
        }
        m_spSkillAreaMark = nullptr;
    }
}

// This and the two setters below do nothing before LoadMarkers has made the mark or after
// ReleaseMarkers.
void World::SetSkillAreaMarkPosition(const NiPoint3& kPoint) {
    if (m_spSkillAreaMark) {
        m_spSkillAreaMark->SetPosition(kPoint);
    }
}

void World::SetSkillAreaMarkVisible(std::uint8_t ucVisible) {
    if (m_spSkillAreaMark) {
        m_spSkillAreaMark->SetVisible(ucVisible);
    }
}

void World::SetSkillAreaMarkSize(float fSize) {
    if (m_spSkillAreaMark) {
        m_spSkillAreaMark->SetSize(fSize);
    }
}

// Can be called repeatedly: the terrain is refreshed each time, while a node already under the
// decal layer is not attached twice.
void World::AttachBlobShadows() {
    NiNode* pkDecals = GetDecalLayer();
    for (const NiRefPtr<BlobShadow>& spShadow : m_kBlobShadows) {
        // A map load replaces the terrain: the shadows lie on the new one.
        spShadow->GetDecal().m_pkTerrain = GetTerrain();
        NiNode* pkNode = spShadow->GetNode();
        if (pkNode != nullptr && pkNode->GetParent() != pkDecals) {
            pkDecals->AttachChild(pkNode, true);
        }
    }
}

// Replaces the whole pool with m_uiWantedShadows new shadows. The old nodes leave the decal layer
// first, because clearing the list alone would not remove them from the scene.
void World::RebuildBlobShadows() {
    NiNode* pkDecals = GetDecalLayer();
    for (const NiRefPtr<BlobShadow>& spShadow : m_kBlobShadows) {
        if (NiNode* pkNode = spShadow->GetNode(); pkNode && pkNode->GetParent() == pkDecals) {
            pkDecals->DetachChild(pkNode);
        }
    }
    m_kBlobShadows.clear();
    for (std::uint32_t ui = 0; ui < m_uiWantedShadows; ui++) {
        m_kBlobShadows.push_back(new BlobShadow(GetTerrain(), GetFadingNode()));
    }
    AttachBlobShadows();
}

// Hands the pooled shadows to the nearest characters anew on each call, so a shadow belongs to no
// fixed character. The pool is rebuilt only when too small; a lowered m_uiWantedShadows does not
// shrink it.
void World::UpdateBlobShadows(float fTime) {
    if (m_kBlobShadows.size() < m_uiWantedShadows) {
        RebuildBlobShadows();
    }
    std::size_t uiNext = 0;
    if (g_PKMAINCHAR != nullptr) {
        const NiPoint3 kCentre = g_PKMAINCHAR->GetPosition();
        // The scratch list keeps its storage from frame to frame.
        m_kShadowCandidates.clear();
        std::uint32_t uiOrder = 0;
        for (const std::unique_ptr<Char>& upChar : CharManager::GetInstance().GetChars()) {
            const float fDistance = (upChar->GetPosition() - kCentre).Length();
            if (fDistance <= kShadowRange) {
                // The range test uses the exact distance, but sorting uses whole units: 10.2 and
                // 10.9 both become 10 and then keep list order.
                m_kShadowCandidates.push_back(
                    {static_cast<std::int32_t>(fDistance), uiOrder, upChar.get()});
            }
            uiOrder++;
        }
        // Nearest first, equal distances in list order: the stable order without the
        // temporary buffer std::stable_sort takes every frame.
        std::sort(m_kShadowCandidates.begin(), m_kShadowCandidates.end(),
                  [](const ShadowCandidate& kA, const ShadowCandidate& kB) {
                      return kA.iDistance != kB.iDistance ? kA.iDistance < kB.iDistance
                                                          : kA.uiOrder < kB.uiOrder;
                  });
        for (const ShadowCandidate& kCandidate : m_kShadowCandidates) {
            if (uiNext >= m_kBlobShadows.size()) {
                break;
            }
            Char& kChar = *kCandidate.pkChar;
            // Skipped before uiNext advances, so such a character uses up no shadow.
            if (kChar.HasPlayerPosesOrKind11()) {
                continue;
            }
            BlobShadow& kShadow = *m_kBlobShadows[uiNext++];
            const float fSize = ViewRecordSize(kChar, kShadow.GetDecal().m_fWidth);
            kShadow.GetDecal().SetSize(fSize, fSize);
            NiNode* pkNode = kShadow.GetNode();
            // A hidden character still takes its shadow from the pool; the shadow is culled and
            // not moved.
            const bool bShown = kChar.IsShown() && !kChar.IsHiddenByAbState();
            if (pkNode != nullptr) {
                pkNode->SetAppCulled(!bShown);
            }
            if (bShown) {
                const NiPoint3 kAt = kChar.GetPosition();
                kShadow.Update(1, &kAt);
            }
        }
    }
    // Hides the shadows nobody took. Without a main character uiNext is still 0, so this hides the
    // whole pool.
    for (; uiNext < m_kBlobShadows.size(); uiNext++) {
        if (NiNode* pkNode = m_kBlobShadows[uiNext]->GetNode()) {
            pkNode->SetAppCulled(true);
        }
    }
    (void)fTime;
}

void World::SetRingTerrain(KtRdTerrain* pkTerrain) {
    m_kRingDecal.m_pkTerrain = pkTerrain;
}

void World::UpdateMoveTargetMarker(float fTime) {
    if (!m_spMoveTargetMarker) {
        return;
    }
    // The marker goes only when the character neither moves nor has a move command, so it stays
    // while a command waits for the first step. This method never shows it again.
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
    // Vertex colours are ignored and only emissive light counts, so the emittance set below gives
    // the ring its colour. The property is attached once and found again on later calls.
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
        // The raw pointer outlives spMaterial because the ring's property list now holds a
        // reference.
        pkMaterial = spMaterial;
    }
    // The bytes are written as they stand: the ring glows at full strength.
    pkMaterial->SetEmittance(TargetRingColor(*pkTarget));
    m_spTargetRing->SetAppCulled(false);
    const float fSize = ViewRecordSize(*pkTarget, m_kRingDecal.m_fWidth);
    m_kRingDecal.SetSize(fSize, fSize);
    m_kRingDecal.TestAt(fTime, m_spTargetRing, pkTarget->GetPosition());
    // Newly attached properties take effect on what is drawn under the node only after
    // UpdateProperties.
    m_spTargetRing->UpdateProperties();
    m_spTargetRing->Update(fTime);
}

// The sky layer is centred on the character's position. The sky object prefers the model node's
// world position and sits 100 units lower, so z 250 becomes 150; it is not updated here.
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

// Pass a text to start and null to continue. Empty tokens are kept: "a,,b" split at ',' gives "a",
// "", "b", then null, and an empty text gives one empty token. The result points to a static
// buffer that the next call overwrites, so copy it to keep it. Two texts cannot be split in turns,
// nor from several threads.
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
        // The position alone cannot mark the end: after "a" of "a," it already equals the length,
        // yet one empty token is still due. The flag tells the two states apart.
        s_bUsedUp = true;
    }
    return s_acToken;
}
