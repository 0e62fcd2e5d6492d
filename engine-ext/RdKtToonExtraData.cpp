/*
 * Holds, clones and streams one set of toon outline settings. A loaded object begins with the
 * constructor's defaults through CreateObject, and LoadBinary then overwrites them in the order
 * SaveBinary wrote them. A clone also begins with the defaults, and CopyMembers fills in the
 * values. The camera link survives cloning but not streaming.
 */
#include "engine-ext/RdKtToonExtraData.h"

#include <cstdint>

#include "engine/core/object/NiObjectStream.h"

RdKtToonExtraData::RdKtToonExtraData()
    : m_bOn(true), m_fRevisionNear(1.0f), m_fRevisionFar(10000.0f), m_bLineColorRevision(false),
      m_bLineSizeRevision(false), m_bSelfTexture(false), m_kLineColor(0.0f, 0.0f, 0.0f, 1.0f),
      m_fLineSize(0.11f), m_fLineEnableLength(10000.0f), m_pCamera(nullptr) {}

RdKtToonExtraData::~RdKtToonExtraData() = default;

NiObject* RdKtToonExtraData::CreateObject() {
    return new RdKtToonExtraData;
}

NiObject* RdKtToonExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    RdKtToonExtraData* pkClone = new RdKtToonExtraData;
    // Replaces the defaults the constructor has just set; a field added to the class but not to
    // CopyMembers would silently keep its default in every clone.
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

// The calls pass no field names, so reads must match SaveBinary in order and width. That order is
// not the declaration order: m_bSelfTexture is second here but sixth in the class.
void RdKtToonExtraData::LoadBinary(NiObjectStream& kStream) {
    NiExtraData::LoadBinary(kStream);
    kStream.LoadBool(m_bOn);
    kStream.LoadBool(m_bSelfTexture);
    kStream.LoadBinary(m_kLineColor.r);
    kStream.LoadBinary(m_kLineColor.g);
    kStream.LoadBinary(m_kLineColor.b);
    kStream.LoadBinary(m_kLineColor.a);
    kStream.LoadBinary(m_fLineSize);
    // The camera is a run-time link; its field in the file is read past.
    std::uint32_t uiCamera = 0;
    kStream.LoadBinary(uiCamera);
    m_pCamera = nullptr;
    kStream.LoadBinary(m_fLineEnableLength);
    kStream.LoadBool(m_bLineColorRevision);
    kStream.LoadBool(m_bLineSizeRevision);
    kStream.LoadBinary(m_fRevisionNear);
    kStream.LoadBinary(m_fRevisionFar);
}

void RdKtToonExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    kStream.SaveBool(m_bOn);
    kStream.SaveBool(m_bSelfTexture);
    kStream.SaveBinary(m_kLineColor.r);
    kStream.SaveBinary(m_kLineColor.g);
    kStream.SaveBinary(m_kLineColor.b);
    kStream.SaveBinary(m_kLineColor.a);
    kStream.SaveBinary(m_fLineSize);
    // Fills the 32-bit camera slot that LoadBinary reads past; without it every later field would
    // be read four bytes off.
    kStream.SaveBinary(std::uint32_t{0});
    kStream.SaveBinary(m_fLineEnableLength);
    kStream.SaveBool(m_bLineColorRevision);
    kStream.SaveBool(m_bLineSizeRevision);
    kStream.SaveBinary(m_fRevisionNear);
    kStream.SaveBinary(m_fRevisionFar);
}

bool RdKtToonExtraData::IsEqual(NiObject* pkObject) {
    return pkObject != nullptr;
}

void RdKtToonExtraData::CopyMembers(RdKtToonExtraData* pkClone, NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    pkClone->m_bOn = m_bOn;
    pkClone->m_fRevisionNear = m_fRevisionNear;
    pkClone->m_fRevisionFar = m_fRevisionFar;
    pkClone->m_bLineColorRevision = m_bLineColorRevision;
    pkClone->m_bLineSizeRevision = m_bLineSizeRevision;
    pkClone->m_bSelfTexture = m_bSelfTexture;
    pkClone->m_kLineColor = m_kLineColor;
    pkClone->m_fLineSize = m_fLineSize;
    pkClone->m_fLineEnableLength = m_fLineEnableLength;
    // Only the pointer is copied, so the clone looks through the same camera as its source.
    pkClone->m_pCamera = m_pCamera;
}
