#include "engine-ext/RdKtToonRegister_v2.h"

#include "engine/core/geometry/NiParticles.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiAVObject.h"

RdKtToonRegister_v2::RdKtToonRegister_v2() {
    NiLoaderRegistry::UnregisterLoader("RdKtToonExtraData");
    NiLoaderRegistry::UnregisterLoader("QKTR_ISShader_v2");
    NiLoaderRegistry::RegisterLoader("RdKtToonExtraData", &RdKtToonExtraData::CreateObject);
    NiLoaderRegistry::RegisterLoader("QKTR_ISShader_v2", &QKTR_ISShader_v2::CreateObject);
    m_spMarker = new QKTR_ISShader_v2;
    m_spMarker->SetName("QKTR_IS");
}

RdKtToonRegister_v2::~RdKtToonRegister_v2() = default;

bool RdKtToonRegister_v2::CreateShaders(NiRenderer* /*pkRenderer*/) {
    return false;
}

void RdKtToonRegister_v2::SetToonData(RdKtToonExtraData* pkData) {
    m_spToonData = pkData;
    if (pkData) {
        pkData->SetName("KTSEV2");
    }
}

bool RdKtToonRegister_v2::AttachExtraData(NiObjectNET* pkObject) {
    if (!pkObject) {
        return false;
    }
    NiAVObject* pkAV = NiDynamicCast<NiAVObject>(pkObject);
    if (pkAV && pkAV->GetParent()) {
        if (NiIsKindOf(NiParticles::GetStaticTypeRecord(), pkAV)) {
            return false;
        }
        if (!pkObject->GetExtraData(m_spMarker->GetName())) {
            pkObject->AddUnnamedExtraData(m_spMarker);
        }
    }
    if (m_spToonData && !pkObject->GetExtraData("KTSEV2")) {
        pkObject->AddExtraData("KTSEV2", m_spToonData);
    }
    return true;
}
