#include "engine/collision/NiBox.h"

#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiObjectStream.h"

void NiBox::Transform(const NiBox& kModel, const NiTransform& kWorld) {
    m_kCenter =
        kWorld.m_fScale * kWorld.m_kRotate.TimesPoint(kModel.m_kCenter) + kWorld.m_kTranslate;
    for (int i = 0; i < 3; i++) {
        m_akAxis[i] = kWorld.m_kRotate.TimesPoint(kModel.m_akAxis[i]);
        m_afExtent[i] = kWorld.m_fScale * kModel.m_afExtent[i];
    }
}

bool NiBox::operator==(const NiBox& kBox) const {
    if (m_kCenter != kBox.m_kCenter) {
        return false;
    }
    for (int i = 0; i < 3; i++) {
        if (m_akAxis[i] != kBox.m_akAxis[i] || m_afExtent[i] != kBox.m_afExtent[i]) {
            return false;
        }
    }
    return true;
}

void NiBox::LoadBinary(NiObjectStream& kStream) {
    m_kCenter.LoadBinary(kStream);
    for (NiPoint3& kAxis : m_akAxis) {
        kAxis.LoadBinary(kStream);
    }
    kStream.LoadBinary(m_afExtent, 3);
}

void NiBox::SaveBinary(NiObjectStream& kStream) const {
    m_kCenter.SaveBinary(kStream);
    for (const NiPoint3& kAxis : m_akAxis) {
        kAxis.SaveBinary(kStream);
    }
    kStream.SaveBinary(m_afExtent, 3);
}
