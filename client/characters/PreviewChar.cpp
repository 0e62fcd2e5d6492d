/*
 * Dresses characters for display at full detail whatever the distance, and lets their face, hair
 * and hair colour be changed one at a time. The Char functions change m_kLook and the model; the
 * PreviewChar overrides of the same names add a copy of the appearance bytes and, for single
 * changes, a count. ShowFullDetail rewrites the distance ranges after parts are bound, while
 * UpdateLod picks the first levels again at each update. Char's blink, glow and preview-record
 * functions work on the same m_kLook.
 */
#include "client/characters/PreviewChar.h"

#include <cstring>

#include "client/characters/CharAppearance.h"
#include "client/characters/CharClass.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/LookRows.h"
#include "client/characters/LookTables.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/SkinningShaderDefaults.h"
#include "client/services/DataTableHolders.h"
#include "client/ui/KtScreenQuad.h"
#include "engine-ext/NodeVisitor.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/scene/NiLODNode.h"
#include "engine/core/scene/NiRangeLODData.h"
#include "platform/system/CRandom.h"
#include "platform/system/PerformanceCounter.h"

namespace {

// The far value that keeps a level shown at any distance.
constexpr float kFullDetailFar = 100000000.0f;

// The blink: the show masks of closed and open eyes, how long the eyes stay closed, and the
// open time of (r mod 5 + 4) steps.
constexpr std::uint8_t kEyesClosedMask = 17;
constexpr std::uint8_t kEyesOpenMask = 0;
constexpr std::uint8_t kBlinkOpen = 0;
constexpr std::uint8_t kBlinkClosed = 1;
constexpr std::uint32_t kBlinkClosedMs = 121;
constexpr std::uint32_t kBlinkOpenStepMs = 500;
constexpr std::uint32_t kHitFamily = 400000;
constexpr std::uint32_t kDeathFamily = 500000;

// A preview record: the class kind, then the gender, hair, colour and face bytes.
constexpr std::uint32_t kPreviewClassKindOffset = 2;
constexpr std::uint32_t kPreviewGenderOffset = 6;
constexpr std::uint32_t kPreviewHairOffset = 8;
constexpr std::uint32_t kPreviewColourOffset = 9;
constexpr std::uint32_t kPreviewFaceOffset = 10;
constexpr std::uint32_t kPreviewOwnLook = 4;
constexpr std::uint8_t kPreviewNoClass = 32;
constexpr std::uint8_t kPreviewKindClass[4] = {1, 6, 11, 16};

// FullDetailVisitor
//   The visitor of ShowFullDetail: every range-data level-of-detail node's first level forever.
class FullDetailVisitor : public NodeVisitor {
public:
    std::int32_t Visit(NiAVObject* pkObject, void* /*pvArgument*/) override {
        NiLODNode* pkLod = NiDynamicCast<NiLODNode>(pkObject);
        NiRangeLODData* pkRanges =
            pkLod != nullptr ? NiDynamicCast<NiRangeLODData>(pkLod->GetLODData()) : nullptr;
        if (pkRanges == nullptr) {
            return CONTINUE;
        }
        for (std::uint32_t i = 0; i < pkRanges->GetNumRanges(); i++) {
            // The level that starts at 0 is stretched to kFullDetailFar, and the others get near 1
            // and far 0, a range no distance lies in. Levels 0-10 and 10-50 become 0-100000000 and
            // 1-0. A second run changes nothing, as a near of 1 is again not 0.
            if (pkRanges->GetRange(i)->m_fNear == 0.0f) {
                pkRanges->SetRange(i, 0.0f, kFullDetailFar);
            } else {
                pkRanges->SetRange(i, 1.0f, 0.0f);
            }
        }
        return CONTINUE;
    }
};

// ShowFirstLevels
//   Below the object: every level-of-detail node switched to its first child.
void ShowFirstLevels(NiAVObject* pkObject) {
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (pkNode == nullptr) {
        return;
    }
    // The children are still walked after the switch, hidden ones included, so nested
    // level-of-detail nodes are set too.
    if (NiLODNode* pkLod = NiDynamicCast<NiLODNode>(pkNode)) {
        pkLod->SetIndex(0);
    }
    for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
        ShowFirstLevels(pkNode->GetAt(i));
    }
}

} // namespace

void ShowFullDetail(NiNode* pkRoot) {
    if (pkRoot == nullptr) {
        return;
    }
    FullDetailVisitor kVisitor;
    kVisitor.m_iDepth = -1;
    kVisitor.Traverse(pkRoot, NiLODNode::GetStaticTypeRecord(), nullptr);
}

// PreviewChar ----------------------------------------------------------------------------

PreviewChar::PreviewChar() : m_uiPreviewKind(0), m_uiLookChanges(0) {
    m_spRootNode->SetAppCulled(false);
    m_kLook.m_ucFaceModel = kNoFaceNumber;
    m_kLook.m_ucFaceTexture = kNoFaceNumber;
}

PreviewChar::~PreviewChar() = default;

void PreviewChar::SetAppearanceBytes(const std::uint8_t* puc4) {
    // Copies the whole field, so puc4 has to point to that many readable bytes. Byte 1 is the hair
    // id, byte 2 the hair colour and byte 3 the face, as the functions below write them.
    std::memcpy(m_aucAppearance, puc4, sizeof(m_aucAppearance));
}

bool PreviewChar::InitFromEntry(const CharListEntry& kEntry) {
    SetAppearanceBytes(kEntry.GetAppearance());
    m_uiPreviewKind = ACTOR_CHAR_SELECT;
    SetFromAppearance(m_kLook, CharAppearance::FromBytes(kEntry.GetAppearance()));
    const EquipLook kLook = EquipLook::FromBytes(kEntry.GetLookBlock());
    m_kLook.SetEquipLook(&kLook);
    // The look block dresses the model as it is bound (BuildModel refreshes the equipment).
    const bool bBuilt = BuildModel(true, ACTOR_CHAR_SELECT);
    // Run after the build so that it reaches the nodes the build put under the root.
    ShowFullDetail(m_spRootNode);
    return bBuilt;
}

bool PreviewChar::ApplyAppearance(const CharAppearance& kAppearance, std::uint32_t uiPreviewKind) {
    // The bytes and the kind are recorded before the build and stay recorded when it fails, unlike
    // the single changes below, which record only on success.
    SetAppearanceBytes(kAppearance.GetBytes());
    m_uiPreviewKind = uiPreviewKind;
    return Char::ApplyAppearance(&kAppearance, uiPreviewKind);
}

bool PreviewChar::ApplyFaceDefaults(const CharAppearance& kAppearance) {
    if (!Char::ApplyFaceDefaults(kAppearance)) {
        return false;
    }
    m_aucAppearance[3] = kAppearance.GetFace();
    m_uiLookChanges++;
    return true;
}

bool PreviewChar::ApplyHair(const CharAppearance& kAppearance) {
    if (!Char::ApplyHair(kAppearance)) {
        return false;
    }
    m_aucAppearance[1] = kAppearance.GetHairId();
    m_aucAppearance[2] = kAppearance.GetHairColor();
    m_uiLookChanges++;
    return true;
}

bool PreviewChar::SetHairColor(const CharAppearance& kAppearance) {
    if (!Char::SetHairColor(kAppearance)) {
        return false;
    }
    m_aucAppearance[2] = kAppearance.GetHairColor();
    m_uiLookChanges++;
    return true;
}

void PreviewChar::RefreshEquipment2() {
    m_kLook.RefreshEquipment();
    ShowFullDetail(m_spRootNode);
}

void PreviewChar::UpdateNearMainChar(float fTime) {
    // The orientation is updated even without a model; the blink and the steps after it need one.
    UpdateOrientation(fTime);
    if (m_spActorManager == nullptr || m_spRootNode == nullptr) {
        return;
    }
    UpdateBlink();
    m_spActorManager->Update(fTime);
    m_spRootNode->Update(fTime, true);
    // Comes after the animator's update, so that the level choice made here is the one that stands
    // when the frame is drawn.
    UpdateLod(fTime);
    m_fLastUpdateTime = fTime;
}

void PreviewChar::UpdateLod(float /*fTime*/) {
    if (m_spActorManager == nullptr) {
        return;
    }
    // The shapes are shown and hidden in place, each keeping its own skin instance: the level
    // records of a cloned actor may hold the cached actor's instances, bound to its bones.
    if (NiBoneLODController* pkLod = m_spActorManager->GetBoneLODController()) {
        // Runs from the highest level down to 0 so that level 0 has the last word: a shape listed
        // in levels 2 and 0 is hidden, then shown again. Counting up would leave it hidden. With a
        // count of 0 the loop body is not entered.
        for (std::uint32_t uiLevel = pkLod->GetSkinSetCount(); uiLevel-- > 0;) {
            const NiBoneLODController::SkinSet* pkSet = pkLod->GetSkinSet(uiLevel);
            for (std::uint32_t i = 0; pkSet != nullptr && i < pkSet->GetSize(); i++) {
                if (NiGeometry* pkShape = pkSet->GetAt(i).m_pkShape) {
                    pkShape->SetAppCulled(uiLevel != 0);
                }
            }
        }
    }
    ShowFirstLevels(m_spActorManager->GetModelRoot());
}

// Char's look operations -----------------------------------------------------------------

bool Char::ApplyAppearance(const CharAppearance* pkAppearance, std::uint32_t uiActorMode) {
    if (pkAppearance == nullptr) {
        return false;
    }
    SetFromAppearance(m_kLook, *pkAppearance);
    const bool bBuilt = BuildModel(false, uiActorMode);
    ShowFullDetail(m_spRootNode);
    return bBuilt;
}

bool Char::ApplyFaceDefaults(const CharAppearance& kAppearance) {
    std::uint8_t ucModel = kNoFaceNumber;
    std::uint8_t ucTexture = kNoFaceNumber;
    const bool bFound =
        GetFaceDefaults(kAppearance.GetFace(), GetBaseClassId(kAppearance.GetClassId()),
                        kAppearance.GetGender(), ucModel, ucTexture);
    // Each number is taken only if the lookup filled it in; one still at kNoFaceNumber leaves the
    // current value alone.
    if (ucModel != kNoFaceNumber) {
        m_kLook.m_ucFaceModel = ucModel;
    }
    if (ucTexture != kNoFaceNumber) {
        m_kLook.m_ucFaceTexture = ucTexture;
    }
    // With class 0 the numbers are only stored, and ApplyFace is not called.
    if (m_kLook.m_ucClass != 0) {
        m_kLook.ApplyFace();
    }
    ShowFullDetail(m_spRootNode);
    return bFound;
}

bool Char::ApplyHair(const CharAppearance& kAppearance) {
    // Both rows are checked before anything is written, so an unknown hair or colour leaves the
    // look as it was.
    if (FindHairInfo(kAppearance.GetHairId()) == nullptr ||
        FindHairColorInfo(kAppearance.GetHairColor()) == nullptr) {
        return false;
    }
    m_kLook.m_ucHairId = kAppearance.GetHairId();
    m_kLook.m_ucHairColour = kAppearance.GetHairColor();
    // CharLook::ApplyHair puts the colour on the new parts.
    m_kLook.ApplyHair(kAppearance.GetHairId());
    ShowFullDetail(m_spRootNode);
    return true;
}

bool Char::SetHairColor(const CharAppearance& kAppearance) {
    if (FindHairColorInfo(kAppearance.GetHairColor()) == nullptr) {
        return false;
    }
    m_kLook.ApplyHairColour(kAppearance.GetHairColor());
    m_kLook.m_ucHairColour = kAppearance.GetHairColor();
    return true;
}

// Fills m_kLook from a preview record and returns its class, without building the model. The
// kPreviewNoClass returns all come before the first write, so a failed call leaves the look
// unchanged. Kind 2 gives class 11; kind 4 copies the player's own look and returns that class.
std::uint8_t Char::AppearanceFromPreviewRecord(const std::uint8_t* pucRecord) {
    std::uint32_t uiKind = 0;
    if (!RowU32(pucRecord, kPreviewClassKindOffset, uiKind)) {
        return kPreviewNoClass;
    }
    if (uiKind == kPreviewOwnLook) {
        if (g_PKMAINCHAR == nullptr) {
            return kPreviewNoClass;
        }
        const CharLook& kOwn = g_PKMAINCHAR->m_kLook;
        m_kLook.m_ucClass = kOwn.m_ucClass;
        m_kLook.m_ucGender = kOwn.m_ucGender;
        m_kLook.m_ucHairId = kOwn.m_ucHairId;
        m_kLook.m_ucHairColour = kOwn.m_ucHairColour;
        m_kLook.m_ucLookFlags = kOwn.m_ucLookFlags;
        m_kLook.m_ucFaceModel = kOwn.m_ucFaceModel;
        m_kLook.m_ucFaceTexture = kOwn.m_ucFaceTexture;
        return m_kLook.m_ucClass;
    }
    if (uiKind >= sizeof(kPreviewKindClass)) {
        return kPreviewNoClass;
    }
    CharAppearance kAppearance;
    kAppearance.SetClassId(kPreviewKindClass[uiKind]);
    kAppearance.SetGender(RowU8Or(pucRecord, kPreviewGenderOffset, 1));
    kAppearance.SetHairId(RowU8Or(pucRecord, kPreviewHairOffset, 0));
    kAppearance.SetHairColor(RowU8Or(pucRecord, kPreviewColourOffset, 0));
    kAppearance.SetFace(RowU8Or(pucRecord, kPreviewFaceOffset, 0));
    // SetFromAppearance is handed the whole look, so the mob id is saved and put back to come out
    // unchanged.
    const std::uint16_t usMobId = m_kLook.m_usMobId;
    SetFromAppearance(m_kLook, kAppearance);
    m_kLook.m_usMobId = usMobId;
    return kAppearance.GetClassId();
}

void Char::SetLookGlow(bool bOn) {
    SkinningShaderState* pkState = m_kLook.GetShaderState();
    if (pkState == nullptr) {
        return;
    }
    if (pkState->m_kSkinnedName != kSkinningSpactralGlow ||
        pkState->m_kUnskinnedName != kNoSkinningSpactralGlow) {
        pkState->SetNames(kSkinningSpactralGlow, kNoSkinningSpactralGlow);
    }
    // The look's flag follows only when SetEnabled returns true; otherwise GetLookGlow keeps its
    // earlier answer.
    if (pkState->SetEnabled(bOn)) {
        m_kLook.SetGlowFlag(bOn);
    }
}

bool Char::GetLookGlow() const {
    return m_kLook.GetGlowFlag();
}

void Char::SetMiniPetEffect(bool bOn) {
    m_kLook.SetPetEffect(bOn);
}

void Char::UpdateBlink() {
    const std::uint32_t uiNow = timeGetTime();
    // Hit and death animations hold the eyes shut. The time is stamped only on entering the closed
    // state, so once the animation ends the eyes open as soon as 121 ms have passed since they
    // closed: after a 600 ms hit, that is the next call.
    if (IsInSequenceFamily(kHitFamily) == 1 || IsInSequenceFamily(kDeathFamily) == 1) {
        m_kLook.ApplyShowMask(kEyesClosedMask);
        if (m_ucBlinkState != kBlinkClosed) {
            m_ucBlinkState = kBlinkClosed;
            m_uiBlinkTime = uiNow;
        }
        return;
    }
    if (m_ucBlinkState == kBlinkOpen) {
        // Time 0 means the clock has not started, so the first call only starts it and the eyes do
        // not shut at once.
        if (m_uiBlinkTime == 0) {
            m_uiBlinkTime = uiNow;
            return;
        }
        // A draw of 7 gives (7 % 5 + 4) * 500 = 3000 ms; the range is 2000 to 4000 ms. The draw is
        // made again on each call, so the eyes stay open past 2000 ms and shut at the latest on
        // the first call after 4000. The unsigned subtraction stays right when timeGetTime wraps
        // round.
        const std::uint32_t uiOpenMs =
            (static_cast<std::uint32_t>(msvcrt::rand()) % 5 + 4) * kBlinkOpenStepMs;
        if (uiNow - m_uiBlinkTime > uiOpenMs) {
            m_kLook.ApplyShowMask(kEyesClosedMask);
            m_ucBlinkState = kBlinkClosed;
            m_uiBlinkTime = uiNow;
        }
    } else if (m_ucBlinkState == kBlinkClosed) {
        if (uiNow - m_uiBlinkTime >= kBlinkClosedMs) {
            m_kLook.ApplyShowMask(kEyesOpenMask);
            m_ucBlinkState = kBlinkOpen;
            m_uiBlinkTime = uiNow;
        }
    }
}

const std::uint8_t* Char::FirstMobRandomIdleRow(std::uint32_t uiIndex) {
    const MobRandomIdleAniHolder* pkHolder = MobRandomIdleAniHolder::Instance();
    if (pkHolder == nullptr) {
        return nullptr;
    }
    const DataTable& kTable = pkHolder->GetTable();
    // Null records are passed over, so the row returned may lie after uiIndex; an index at or past
    // the record count gives null.
    for (std::uint32_t i = uiIndex; i < kTable.GetRecordCount(); i++) {
        if (const std::uint8_t* pucRow = kTable.GetRecord(i)) {
            return pucRow;
        }
    }
    return nullptr;
}

NiTexture* Char::GetBlankTexture() {
    // Kept for the whole run: the reference is never given back, so no texture outlives the
    // renderer in the exit-time destructors.
    static NiSourceTexture* s_pkBlank = nullptr;
    if (s_pkBlank == nullptr) {
        NiRefPtr<NiSourceTexture> spMade = KtScreenQuad::CreateSolidTexture(0, 0, 0, 255);
        if (spMade != nullptr) {
            // spMade gives up its own reference at the end of the block, and the extra one keeps
            // the texture alive for s_pkBlank. If none was made, s_pkBlank stays null and the next
            // call tries again.
            spMade->IncRefCount();
            s_pkBlank = spMade;
        }
    }
    return s_pkBlank;
}
