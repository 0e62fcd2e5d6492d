/*
 * Supplies a marker extra data object, created fresh or cloned through the inherited CopyMembers.
 */
#include "engine-ext/QKTR_ISShader_v2.h"

QKTR_ISShader_v2::QKTR_ISShader_v2() = default;

QKTR_ISShader_v2::~QKTR_ISShader_v2() = default;

NiObject* QKTR_ISShader_v2::CreateObject() {
    return new QKTR_ISShader_v2;
}

NiObject* QKTR_ISShader_v2::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    QKTR_ISShader_v2* pkClone = new QKTR_ISShader_v2;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool QKTR_ISShader_v2::IsEqual(NiObject* pkObject) {
    // Neither type nor name is compared, so only null is unequal.
    return pkObject != nullptr;
}
