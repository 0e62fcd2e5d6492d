#include <algorithm>
#include <cmath>

#include "client/characters/Char.h"
#include "client/characters/CharLook.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/MainChar.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DataTable.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/SkillAreaMark.h"
#include "client/world/World.h"
#include "client/world/WorldGameHooks.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

// The abnormal-state kinds that take a character other than the player's out of the scene.
constexpr std::uint32_t kHiddenStateKinds[] = {459, 460};
// The head point of a character without a "World" body node: its position raised by this.
constexpr float kHeadRaise = 10.0f;
// A direction shorter than this counts as zero in the front-target angle.
constexpr float kShortDirection = 1e-6f;
// The target kind (u32) of an "ActiveSkill.brn" record.
constexpr std::uint32_t kSkillTargetKindOffset = 184;
// Written for every character coloured while the camera is locked.
constexpr const char* kLockedTrace = "신 체이지----\n";
// The map whose objects the character step leaves alone.
const Name12 kStillMap("Qld");

void DetachChildren(NiNode* pkNode) {
    if (pkNode == nullptr) {
        return;
    }
    for (std::uint32_t ui = pkNode->GetChildCount(); ui > 0; ui--) {
        pkNode->DetachChildAt(ui - 1);
    }
}

// Normalised
//   The unit vector along kVector, or zero for one shorter than kShortDirection.
NiPoint3 Normalised(const NiPoint3& kVector) {
    const float fLength = kVector.Length();
    if (fLength < kShortDirection) {
        return NiPoint3(0.0f, 0.0f, 0.0f);
    }
    return kVector * (1.0f / fLength);
}

// ColorOfKey
//   The colour a key 0x00BBGGRR stands for, each byte / 255.
NiColor ColorOfKey(std::uint32_t uiKey) {
    return NiColor(static_cast<float>(uiKey & 0xFF) / 255.0f,
                   static_cast<float>((uiKey >> 8) & 0xFF) / 255.0f,
                   static_cast<float>((uiKey >> 16) & 0xFF) / 255.0f);
}

} // namespace

// ---- The character-node set ------------------------------------------------------------------

bool World::AddCharNode(Char* pkChar) {
    if (pkChar == nullptr || pkChar->GetRootNode() == nullptr) {
        return false;
    }
    // The layers the set's nodes are hung under exist from the first character on.
    BuildLayers();
    NiNode* pkRoot = pkChar->GetRootNode();
    m_kCharNodes.emplace(pkRoot, NiRefPtr<NiNode>(pkRoot));
    return true;
}

bool World::RemoveCharNode(Char* pkChar) {
    if (pkChar == nullptr || pkChar->GetRootNode() == nullptr) {
        return false;
    }
    m_kCharNodes.erase(pkChar->GetRootNode());
    return true;
}

void World::ClearCharNodes() {
    DetachChildren(m_spCharLayer);
    m_kCharNodes.clear();
}

bool World::HasCharNode(NiNode* pkNode) const {
    return pkNode != nullptr && m_kCharNodes.count(pkNode) != 0;
}

const NiPoint3& World::GetCharHeadPoint(const Char* pkChar, NiPoint3& kOut) const {
    if (pkChar == nullptr) {
        return kOut;
    }
    const NiNode* pkWorldNode = pkChar->m_kLook.GetSlotNode(SLOT_WORLD);
    if (pkWorldNode != nullptr) {
        kOut = pkWorldNode->GetWorldTranslate();
    } else {
        kOut = pkChar->GetPosition() + NiPoint3(0.0f, 0.0f, kHeadRaise);
    }
    return kOut;
}

// ---- The character step ----------------------------------------------------------------------

void World::UpdateCharacters(float fTime) {
    BuildLayers();

    // 1. Every character is hung afresh below.
    DetachChildren(m_spCharLayer);
    for (LightGroup& kGroup : m_akLightGroups) {
        DetachChildren(kGroup.m_spInner);
    }
    m_kFrontTargets.clear();
    m_spCharGroupSpare->Update(fTime, true);

    NiCamera* pkCamera = GetMainCamera();
    NiFrustumPlaneSet kPlanes(nullptr);
    NiPoint3 kCameraAt(0.0f, 0.0f, 0.0f);
    NiPoint3 kView(0.0f, 0.0f, 0.0f);
    if (pkCamera != nullptr) {
        kPlanes.ComputePlanes(pkCamera->GetViewFrustum(), pkCamera->GetWorldTransform());
        kCameraAt = pkCamera->GetWorldLocation();
        kView = Normalised(pkCamera->GetWorldDirection());
    }
    const CharManager& kManager = CharManager::GetInstance();
    MainChar* pkMain = g_PKMAINCHAR;

    // 2. The set's characters in set order.
    for (const auto& kEntry : m_kCharNodes) {
        NiNode* pkRoot = kEntry.first;
        Char* pkChar = kManager.FindByNode(pkRoot);
        if (pkChar == nullptr || !pkChar->IsShown()) {
            continue;
        }
        const NiPoint3 kPosition = pkChar->GetPosition();
        bool bOutside = false;
        if (pkCamera != nullptr) {
            const float fRadius = std::max(kMinCharRadius, pkRoot->GetWorldBound().GetRadius());
            for (std::uint32_t ui = 0; ui < NiFrustumPlaneSet::MAX_PLANES; ui++) {
                if (kPlanes.GetPlane(ui).Distance(kPosition) <= -fRadius) {
                    bOutside = true;
                    break;
                }
            }
        }
        if (pkChar != pkMain && (pkChar->HasAbStateKind(kHiddenStateKinds[0]) ||
                                 pkChar->HasAbStateKind(kHiddenStateKinds[1]))) {
            continue;
        }
        pkChar->m_bShowHighlightBefore = pkChar->m_bShowHighlight;
        pkChar->m_bShowHighlight = bOutside ? 1 : 0;
        if (bOutside) {
            continue;
        }

        const std::uint8_t ucRelation =
            pkMain != nullptr ? pkMain->GetRelationTo(pkChar) : MainChar::kRelationNeutral;
        const std::uint32_t uiKey = GetCharColorKey(*pkChar, ucRelation);
        NiNode* pkParent = FindLightGroupNode(uiKey);
        pkParent->AttachChild(pkRoot, true);
        pkChar->UpdateInLayer(pkParent, fTime);

        if (pkCamera != nullptr && ucRelation == MainChar::kRelationHostile && !pkChar->IsNpc() &&
            !pkChar->IsGatherObject()) {
            const NiPoint3 kToChar = Normalised(kPosition - kCameraAt);
            const float fCos = std::clamp(kView.Dot(kToChar), -1.0f, 1.0f);
            if (std::acos(fCos) < kFrontTargetAngle) {
                m_kFrontTargets.push_back(pkChar);
            }
        }
    }

    // 3. The nearest five first.
    if (!m_kFrontTargets.empty()) {
        const std::ptrdiff_t iSorted = static_cast<std::ptrdiff_t>(
            std::min<std::size_t>(kSortedFrontTargets, m_kFrontTargets.size()));
        std::partial_sort(m_kFrontTargets.begin(), m_kFrontTargets.begin() + iSorted,
                          m_kFrontTargets.end(), [&kCameraAt](const Char* pkA, const Char* pkB) {
                              return (pkA->GetPosition() - kCameraAt).SqrLength() <
                                     (pkB->GetPosition() - kCameraAt).SqrLength();
                          });
    }

    // 4.-7. The layers around the characters.
    m_spDecalLayer->Update(fTime, true);
    if (!m_kMapName.Equals(kStillMap)) {
        RefreshMapObjects(fTime);
    }
    GetWorldGameHooks().UpdateEffects(fTime);
    m_spGroundItemLayer->Update(fTime, true);
    m_spMiniHouseLayer->Update(fTime, true);
    m_spWaterLayer->Update(fTime, true);
    m_spEffectRoot->Update(fTime, true);
}

std::uint32_t World::GetCharColorKey(const Char& kChar, std::uint8_t ucRelation) const {
    if (m_uiCameraLocked != 0) {
        OutputDebugStringA(kLockedTrace);
    }
    // The character's own colour: that of its abnormal states.
    std::uint32_t uiKey = kChar.GetAbStateColour();
    const MainChar* pkMain = g_PKMAINCHAR;
    if (!m_spSkillAreaMark || m_spSkillAreaMark->IsVisible() == 0 || pkMain == nullptr) {
        return uiKey;
    }
    // The skill the player aims: the parameter of its pending command.
    const std::uint8_t* pucSkill = GetActiveSkillInfo(pkMain->m_usCommandParam);
    if (pucSkill == nullptr ||
        DataTable::GetRecordDataSizeOf(pucSkill) < kSkillTargetKindOffset + 4) {
        return uiKey;
    }
    bool bCounted = false;
    switch (LittleEndian::LoadU32(pucSkill + kSkillTargetKindOffset)) {
    case 0:
        bCounted = ucRelation == MainChar::kRelationHostile;
        break;
    case 2:
        bCounted = GetCharSocialHooks().IsPartyMember(kChar);
        break;
    default: // kind 1 counts no one, the others do not colour
        break;
    }
    if (bCounted) {
        NiPoint3 kHead;
        GetCharHeadPoint(&kChar, kHead);
        const float fHalf = m_spSkillAreaMark->GetSize() * 0.5f;
        if ((kHead - m_spSkillAreaMark->GetPosition()).Length() < fHalf) {
            uiKey = kAreaSkillKey;
        }
    }
    return uiKey;
}

NiNode* World::FindLightGroupNode(std::uint32_t uiKey) {
    if (uiKey == 0) {
        return m_spCharLayer;
    }
    LightGroup* pkFree = nullptr;
    for (LightGroup& kGroup : m_akLightGroups) {
        if (kGroup.m_uiKey == uiKey) {
            return kGroup.m_spInner;
        }
        if (kGroup.m_uiKey == 0 && pkFree == nullptr) {
            pkFree = &kGroup;
        }
    }
    if (pkFree == nullptr) {
        return m_spCharLayer;
    }
    pkFree->m_uiKey = uiKey;
    pkFree->m_spGroup = new NiNode;
    pkFree->m_spInner = new NiNode;
    NiRefPtr<NiAmbientLight> spLight = new NiAmbientLight;
    spLight->SetDimmer(1.0f);
    spLight->SetAmbientColor(ColorOfKey(uiKey));
    spLight->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    spLight->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    spLight->AttachAffectedNode(pkFree->m_spGroup);
    spLight->SetSwitch(true);
    m_spCharLayer2->AttachChild(pkFree->m_spGroup, true);
    pkFree->m_spGroup->AttachChild(spLight, true);
    pkFree->m_spGroup->AttachChild(pkFree->m_spInner, true);
    return pkFree->m_spInner;
}

// ---- The map-object refresh ------------------------------------------------------------------

void World::AddAnimatedObject(NiAVObject* pkObject, float fEndTime, float fStartTime) {
    m_kAnimatedObjects.emplace_back(pkObject);
    if (pkObject != nullptr) {
        m_kAnimatedTimes[pkObject] = AnimatedTimes{fEndTime, fStartTime};
        // A new object at the address of one gone before starts without its bound.
        m_kSweptBounds.erase(pkObject);
    }
}

void World::ClearAnimatedObjects() {
    m_kAnimatedObjects.clear();
    m_kAnimatedTimes.clear();
    m_kSweptBounds.clear();
}

bool World::FindSweptBound(const NiAVObject* pkObject, NiBound& kOut) const {
    const auto kIt = m_kSweptBounds.find(pkObject);
    if (kIt == m_kSweptBounds.end()) {
        return false;
    }
    kOut = kIt->second;
    return true;
}

void World::RefreshMapObjects(float fTime) {
    BuildLayers();
    const float fNow = GetFrameClock().m_fCurrent;

    // 1. The animated objects in their first cycle; an object whose cycle ended leaves the list.
    for (std::size_t ui = 0; ui < m_kAnimatedObjects.size();) {
        NiAVObject* pkObject = m_kAnimatedObjects[ui];
        if (pkObject == nullptr) {
            ui++;
            continue;
        }
        const NiBound kCurrent = pkObject->GetWorldBound();
        const auto kSwept = m_kSweptBounds.find(pkObject);
        const NiBound kStored = kSwept != m_kSweptBounds.end() ? kSwept->second : kCurrent;
        const auto kTimes = m_kAnimatedTimes.find(pkObject);
        const AnimatedTimes kTimesOf =
            kTimes != m_kAnimatedTimes.end() ? kTimes->second : AnimatedTimes();
        // Not "less than" also ends a cycle whose times cannot be compared.
        const bool bEnded = !(fNow - kTimesOf.m_fStartTime < kTimesOf.m_fEndTime);
        if (!bEnded) {
            NiBound kMerged = kCurrent;
            kMerged.Merge(kStored);
            m_kSweptBounds[pkObject] = kMerged;
            ui++;
            continue;
        }
        NiRefPtr<NiAVObject> spObject = pkObject;
        spObject->SetWorldBound(kStored);
        // The grid places by the bound only while it works on this world's grid node.
        if (m_kAnimatedGrid.m_pkRoot != nullptr && m_kAnimatedGrid.m_pkRoot == m_aspGridNodes[0]) {
            m_kAnimatedGrid.Insert(spObject);
        }
        m_kAnimatedTimes.erase(pkObject);
        m_kSweptBounds.erase(pkObject);
        m_kAnimatedObjects.erase(m_kAnimatedObjects.begin() + static_cast<std::ptrdiff_t>(ui));
        NiNode* pkGridNode = m_aspGridNodes[0];
        bool bSelective = false;
        bool bRigid = false;
        pkGridNode->SetSelectiveUpdateFlags(bSelective, true, bRigid);
        pkGridNode->UpdateProperties();
        pkGridNode->UpdateEffects();
        pkGridNode->Update(0.0f, true);
        pkGridNode->UpdateModelBound();
    }

    // 2. The far square around the player.
    m_kFarArgument.m_fHalfSize = kFarRadius;
    if (g_PKMAINCHAR != nullptr) {
        const NiPoint3& kCenter = g_PKMAINCHAR->GetLookAtPositionRef();
        m_kFarArgument.m_fX = kCenter.x;
        m_kFarArgument.m_fY = kCenter.y;
        m_kFarArgument.m_fZ = kCenter.z;
    }

    // 3. The groups left out last time are looked at afresh.
    NiRefPtrArray<NiNode>& kFar = m_kFarArgument.m_kCells;
    for (std::uint32_t ui = 0; ui < kFar.GetSize(); ui++) {
        if (NiNode* pkNode = kFar.GetAt(ui)) {
            pkNode->SetSelectiveUpdate(true);
        }
    }
    kFar.RemoveAll();

    // 4. The far ">" groups lose their selective update, 5. so the update passes over them.
    FarCellCollector kCollector;
    kCollector.m_iDepth = -1;
    kCollector.Traverse(m_spFadingNode, NiNode::GetStaticTypeRecord(), &m_kFarArgument);
    m_spFadingNode->UpdateSelectedUpward(fTime);
}

void World::SetSkillAreaMark(SkillAreaMark* pkMark) {
    m_spSkillAreaMark = pkMark;
}

void World::ReleaseCharacterPlacement() {
    m_kFarArgument.m_kCells.RemoveAll();
    ClearAnimatedObjects();
    m_kFrontTargets.clear();
    m_kAnimatedGrid.Init(0, 0, 0.0f, nullptr);
}
