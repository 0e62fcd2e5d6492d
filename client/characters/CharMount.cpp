// Riding a mount: the mount is a second animated model with its own animator under the
// character's mount node, the rider's model sits on the mount's "#Chair" node and holds the
// riding row's pose as a layer, and the mount's animator plays the idle, walk, run and jump.

#include "client/characters/CharMount.h"

#include <cctype>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/SkinningShaderDefaults.h"
#include "client/services/DataTableHolders.h"
#include "engine/core/math/NiMatrix3.h"

namespace {

// "Riding.brn": the mount model name and the rider pose's action name.
constexpr std::uint32_t kRidingModelOffset = 2;
constexpr std::uint32_t kRidingPoseOffset = 66;

// The seat node every mount model carries.
constexpr const char kChairNode[] = "#Chair";

// The rider's action whose sequence is the mount's jump.
constexpr const char kMountJumpAction[] = "JumpStand_JumpStart";

// The ids of the special mount (one sequence, its second form with a kind-460 state) and of
// every other mount.
constexpr std::uint32_t kSpecialMountId = 203000;
constexpr std::uint32_t kSpecialMountAltId = 204000;
constexpr std::uint32_t kSpecialMountAltKind = 460;
constexpr std::uint32_t kMountIdleId = 101000;
constexpr std::uint32_t kMountWalkId = 201000;
constexpr std::uint32_t kMountRunId = 202000;

// The abnormal-state kind whose rider's mount takes the spectral pair.
constexpr std::uint32_t kSpectralKind = 373;

// The layer priority and weight of the rider pose.
constexpr std::int32_t kPosePriority = 1;
constexpr float kPoseWeight = 1.0f;

constexpr float kPi = 3.14159265358979f;

std::string& SpecialMountModel() {
    static std::string s_kName = kDefaultSpecialMountModel;
    return s_kName;
}

// RidingRow
//   The "Riding.brn" row of the riding id; null without one or the table.
const std::uint8_t* RidingRow(std::int32_t iRidingId) {
    const RidingHolder* pkHolder = RidingHolder::Instance();
    if (pkHolder == nullptr || iRidingId < 0 || iRidingId > 0xFFFF) {
        return nullptr;
    }
    return pkHolder->FindById(static_cast<std::uint16_t>(iRidingId));
}

// PoseSequence
//   The sequence of the riding row's rider pose in the action file; false for no pose (an
//   empty name or "-"), no file or no such record.
bool PoseSequence(const std::uint8_t* pucRow, const ActionFile* pkFile, std::uint32_t& ruiId) {
    const std::string kPose = ReadModelPartRowName(pucRow, kRidingPoseOffset, kTableNameLength);
    if (kPose.empty() || kPose == "-" || pkFile == nullptr) {
        return false;
    }
    const ActionRecord* pkRecord = pkFile->FindByName(kPose.c_str());
    if (pkRecord == nullptr) {
        return false;
    }
    ruiId = pkRecord->uiSequenceId;
    return true;
}

// ZTurn
//   The rotation by the angle about z.
NiMatrix3 ZTurn(float fAngle) {
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(fAngle);
    return kTurn;
}

} // namespace

void CharMount::Clear() {
    m_uiIdleId = 0;
    m_uiRunId = 0;
    m_uiWalkId = 0;
    m_uiJumpId = 0;
    m_iRidingId = -1;
    m_spActor = nullptr;
}

void CharMount::SetTarget(std::uint32_t uiId) {
    if (m_spActor == nullptr) {
        return;
    }
    if (uiId == NiKFMAnimator::NO_CODE || m_spActor->GetSequence(uiId) != nullptr) {
        m_spActor->SetTargetAnimation(uiId);
    }
}

const std::string& GetSpecialMountModel() {
    return SpecialMountModel();
}

void SetSpecialMountModel(const char* pcName) {
    SpecialMountModel() = pcName != nullptr ? pcName : kDefaultSpecialMountModel;
}

bool IsSpecialMountModel(const std::string& kModel) {
    const std::string& kSpecial = SpecialMountModel();
    if (kSpecial.empty() || kModel.size() != kSpecial.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kModel.size(); i++) {
        if (std::tolower(static_cast<unsigned char>(kModel[i])) !=
            std::tolower(static_cast<unsigned char>(kSpecial[i]))) {
            return false;
        }
    }
    return true;
}

// Char::Mount
//   A mount model without a seat is refused: the rider would have nowhere to sit.
bool Char::Mount() {
    // The rider's model leaves the old seat for the body node.
    Dismount();

    const std::int32_t iRidingId = m_kLook.GetRidingId();
    const std::uint8_t* pucRow = RidingRow(iRidingId);
    if (pucRow == nullptr) {
        return false;
    }
    NiKFMAnimatorPtr spActor =
        ModelPartCache::GetInstance().GetRidingActor(static_cast<std::uint32_t>(iRidingId));
    NiNode* pkMountModel =
        spActor != nullptr ? NiDynamicCast<NiNode>(spActor->GetModelRoot()) : nullptr;
    if (pkMountModel == nullptr) {
        return false;
    }

    // The ids and the turn of the model.
    CharMount kMount;
    const bool bSpecial =
        IsSpecialMountModel(ReadModelPartRowName(pucRow, kRidingModelOffset, kTableNameLength));
    if (bSpecial) {
        const std::uint32_t uiId =
            HasAbStateKind(kSpecialMountAltKind) ? kSpecialMountAltId : kSpecialMountId;
        kMount.m_uiIdleId = uiId;
        kMount.m_uiWalkId = uiId;
        kMount.m_uiRunId = uiId;
    } else {
        kMount.m_uiIdleId = kMountIdleId;
        kMount.m_uiWalkId = kMountWalkId;
        kMount.m_uiRunId = kMountRunId;
    }
    const ActionFile* pkActions = m_kActionSlot[0].m_pkActionFile;
    const ActionRecord* pkJump =
        pkActions != nullptr ? pkActions->FindByName(kMountJumpAction) : nullptr;
    kMount.m_uiJumpId = pkJump != nullptr ? pkJump->uiSequenceId : 0;
    kMount.m_iRidingId = iRidingId;

    // The seat.
    pkMountModel->SetRotate(pkMountModel->GetRotate() * ZTurn(bSpecial ? 1.5f * kPi : kPi));
    pkMountModel->Update(0.0f);
    NiAVObject* pkChair = pkMountModel->FindObjectByName(kChairNode);
    NiNode* pkSeat = NiDynamicCast<NiNode>(pkChair);
    if (pkSeat == nullptr) {
        return false;
    }
    m_fNameHeightOffset = pkSeat->GetWorldTranslate().z;
    m_spModelNode->SetRotate(ZTurn(kPi));

    // The shaders: the defaults, and the spectral pair on the mount's own state for kind 373.
    SkinningShaderDefaults::Get().Apply(pkMountModel);
    m_kMountShaderState->CollectGeometries(pkMountModel);
    if (FirstAbStateKindIs(kSpectralKind)) {
        m_kMountShaderState->SetNames(kSkinningSpactralGlow, kNoSkinningSpactralGlow);
        m_kMountShaderState->SetEnabled(true);
    } else {
        m_kMountShaderState->SetEnabled(false);
    }

    kMount.m_spActor = spActor;
    m_kMount = kMount;
    m_spMountNode->AttachChild(pkMountModel, true);
    pkSeat->AttachChild(m_spModelNode, true);
    m_spMountNode->Update(m_fLastUpdateTime);
    m_spModelNode->Update(m_fLastUpdateTime);

    std::uint32_t uiPose = 0;
    if (m_spActorManager != nullptr && PoseSequence(pucRow, pkActions, uiPose) &&
        GetSequence(uiPose) != nullptr) {
        m_spActorManager->ActivateLayer(uiPose, kPosePriority, true, kPoseWeight, 0.0f,
                                        NiKFMAnimator::NO_CODE);
    }

    if (IsMoving()) {
        PlayMove();
    } else {
        ResumeIdle();
    }
    return true;
}

// Char::Dismount
//   The rider keeps walking or running when it dismounts on the move (ResumeIdle would stop the
//   walk), and idles otherwise.
void Char::Dismount() {
    if (!IsRiding()) {
        return;
    }
    std::uint32_t uiPose = 0;
    if (m_spActorManager != nullptr &&
        PoseSequence(RidingRow(m_kMount.m_iRidingId), m_kActionSlot[0].m_pkActionFile, uiPose)) {
        m_spActorManager->DeactivateLayer(uiPose, 0.0f);
    }
    for (std::uint32_t i = 0; i < m_spMountNode->GetChildCount(); i++) {
        m_spMountNode->DetachChildAt(i);
    }
    m_kMountShaderState->CollectGeometries(nullptr);
    m_kMount.Clear();
    m_spBodyNode->AttachChild(m_spModelNode, true);
    m_spModelNode->SetRotate(NiMatrix3::IDENTITY);
    m_fNameHeightOffset = 0.0f;
    // A rider that died keeps still for its death.
    if (IsMoving() && IsAlive()) {
        PlayMove();
    } else {
        ResumeIdle();
    }
}
