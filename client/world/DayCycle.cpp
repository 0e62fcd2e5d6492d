/*
 * Plays a map's day-cycle colours by the game clock. Load finds three materials in the scene and
 * prepares one colour controller on each; Update then sets the controllers' frequency and advances
 * the materials. The controller list holds plain pointers that stay valid through the counted
 * materials, so both are filled and dropped together.
 */
#include "client/world/DayCycle.h"

#include <initializer_list>

#include "client/shell/KtSessionInfo.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/scene/NiNode.h"

namespace {

// The controller frequency that plays ten key seconds per game day.
float CycleFrequency() {
    // 14400 * 0.1 is 1440, so the frequency is 1/1440 and a clock advance of 14400 moves the keys
    // by 10.
    return 1.0f / (DayCycle::kDayLength * 0.1f);
}

// FirstGeometry
//   The first geometry at or under pkObject, depth first in child order; null when none.
NiGeometry* FirstGeometry(NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        return nullptr;
    }
    if (NiIsKindOf(&NiGeometry::ms_kTypeRecord, pkObject) != nullptr) {
        return static_cast<NiGeometry*>(pkObject);
    }
    if (NiIsKindOf(&NiNode::ms_kTypeRecord, pkObject) == nullptr) {
        return nullptr;
    }
    auto* pkNode = static_cast<NiNode*>(pkObject);
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        // An empty child slot is harmless, since the recursive call returns null for a null
        // object.
        if (NiGeometry* pkFound = FirstGeometry(pkNode->GetAt(ui))) {
            return pkFound;
        }
    }
    return nullptr;
}

} // namespace

DayCycle::DayCycle() : m_fFrequency(CycleFrequency()) {}

DayCycle::~DayCycle() = default;

bool DayCycle::Load(NiNode* pkScene) {
    if (pkScene == nullptr) {
        return false;
    }
    // Old controllers must leave the list before their materials are replaced, or Update would
    // reach freed ones. The && chain then fixes the order and stops at the first failure.
    Reset();
    return Take(pkScene, "Fog", m_spFogMaterial) && Take(pkScene, "Light", m_spLightMaterial) &&
           Take(pkScene, "BackGround", m_spBackgroundMaterial);
}

bool DayCycle::Take(NiNode* pkScene, const char* pcName, NiRefPtr<NiMaterialProperty>& spMaterial) {
    NiAVObject* pkNamed = pkScene->FindObjectByName(pcName);
    NiGeometry* pkGeometry = FirstGeometry(pkNamed);
    if (pkGeometry == nullptr) {
        return false;
    }
    auto* pkMaterial =
        static_cast<NiMaterialProperty*>(pkGeometry->GetProperty(NiProperty::MATERIAL));
    // A geometry without a material still counts as found: the slot becomes null, the result is
    // true and Update skips it.
    spMaterial = pkMaterial;
    if (pkMaterial == nullptr) {
        return true;
    }
    for (NiTimeController* pkController = pkMaterial->GetControllers(); pkController != nullptr;
         pkController = pkController->GetNext()) {
        if (NiIsKindOf(&NiMaterialColorController::ms_kTypeRecord, pkController) == nullptr) {
            continue;
        }
        pkController->SetAnimType(NiTimeController::APP_TIME);
        pkController->SetActive(true);
        pkController->SetCycleType(NiTimeController::LOOP);
        pkController->SetFrequency(m_fFrequency);
        pkController->Start(0.0f);
        m_kControllers.AddTail(pkController);
        // Just the first colour controller of the material is set up; later ones keep their own
        // settings.
        break;
    }
    return true;
}

void DayCycle::Update(float fTime) {
    m_fFrequency = CycleFrequency();
    for (auto kPos = m_kControllers.GetHeadPos(); kPos != nullptr;) {
        m_kControllers.GetNext(kPos)->SetFrequency(m_fFrequency);
    }
    // The clock is advanced once per call, even with no materials loaded, and all three materials
    // share that one reading.
    const float fClock = KtSessionInfo::Get().UpdateGameClock(fTime);
    for (NiMaterialProperty* pkMaterial :
         {static_cast<NiMaterialProperty*>(m_spFogMaterial),
          static_cast<NiMaterialProperty*>(m_spLightMaterial),
          static_cast<NiMaterialProperty*>(m_spBackgroundMaterial)}) {
        if (pkMaterial != nullptr) {
            pkMaterial->UpdateControllers(fClock);
        }
    }
}

void DayCycle::Reset() {
    // The list goes first because its pointers are not counted and may dangle once the materials
    // are released.
    m_kControllers.RemoveAll();
    m_spFogMaterial = nullptr;
    m_spLightMaterial = nullptr;
    m_spBackgroundMaterial = nullptr;
}
