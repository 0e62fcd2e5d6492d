/*
 * Keeps a block of bytes with its size as extra data and can load, save, clone and compare it. The
 * object is the only owner of the block, and SetValue is where a block is installed, for the
 * constructor, loading and cloning alike. It keeps one invariant that the other methods lean on:
 * the size is 0 exactly when the pointer is null. In a stream the block follows the base class's
 * data as a 32-bit size and then the raw bytes.
 */
#include "engine/core/object/NiBinaryExtraData.h"

#include <cstring>
#include <new>
#include <utility>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiBinaryExtraData::NiBinaryExtraData() : m_uiSize(0) {}

NiBinaryExtraData::NiBinaryExtraData(std::uint32_t uiSize, std::unique_ptr<char[]> pcData)
    : m_uiSize(0) {
    SetValue(uiSize, std::move(pcData));
}

NiBinaryExtraData::~NiBinaryExtraData() = default;

NiObject* NiBinaryExtraData::CreateObject() {
    return new NiBinaryExtraData;
}

NiObject* NiBinaryExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBinaryExtraData* pkClone = new NiBinaryExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiBinaryExtraData::LoadBinary(NiObjectStream& kStream) {
    NiExtraData::LoadBinary(kStream);

    std::uint32_t uiSize = 0;
    kStream.LoadBinary(uiSize);
    // The size comes from the input, so it is checked against what the stream can still supply
    // before anything is allocated. Returning here leaves the block as it was, which is empty for
    // an object fresh from CreateObject.
    if (uiSize == 0 || !kStream.CanRead(uiSize, 1)) {
        return;
    }
    // The nothrow form turns a failed allocation into a failed read on the stream instead of an
    // exception.
    std::unique_ptr<char[]> pcData(new (std::nothrow) char[uiSize]);
    if (!pcData) {
        kStream.SetReadFailed();
        return;
    }
    kStream.LoadBinary(reinterpret_cast<std::uint8_t*>(pcData.get()), uiSize);
    SetValue(uiSize, std::move(pcData));
}

void NiBinaryExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    // Size before bytes, the order in which LoadBinary takes them.
    kStream.SaveBinary(m_uiSize);
    kStream.SaveBinary(reinterpret_cast<const std::uint8_t*>(m_pcBinaryData.get()), m_uiSize);
}

bool NiBinaryExtraData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiBinaryExtraData* pkOther = NiDynamicCast<NiBinaryExtraData>(pkObject);
    if (!pkOther || m_uiSize != pkOther->m_uiSize) {
        return false;
    }
    // Both sizes are equal by now, so testing one covers both, and memcmp never gets the null
    // pointers of empty blocks.
    return m_uiSize == 0 ||
           std::memcmp(m_pcBinaryData.get(), pkOther->m_pcBinaryData.get(), m_uiSize) == 0;
}

void NiBinaryExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBinaryExtraData"));
    kStrings.Add(NiMakeUIntString("m_uiSize", m_uiSize));
}

void NiBinaryExtraData::SetValue(std::uint32_t uiSize, std::unique_ptr<char[]> pcData) {
    if (uiSize == 0 || !pcData) {
        m_pcBinaryData.reset();
        m_uiSize = 0;
        return;
    }
    m_pcBinaryData = std::move(pcData);
    m_uiSize = uiSize;
}

void NiBinaryExtraData::CopyMembers(NiBinaryExtraData* pkClone, NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    if (m_uiSize) {
        // The clone gets its own copy, since a unique_ptr cannot be shared.
        std::unique_ptr<char[]> pcData(new char[m_uiSize]);
        std::memcpy(pcData.get(), m_pcBinaryData.get(), m_uiSize);
        pkClone->SetValue(m_uiSize, std::move(pcData));
    }
}
