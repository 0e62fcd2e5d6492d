#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"

#include <array>
#include <cstring>
#include <new>

namespace {

// ReplaceText
//   Puts a copy of pcText into spBuffer: into the present buffer when the text fits there,
//   else into a new one of exactly its length + 1; a null or empty text frees the buffer.
void ReplaceText(std::unique_ptr<char[]>& spBuffer, const char* pcText) {
    if (!pcText || pcText[0] == '\0') {
        spBuffer.reset();
        return;
    }
    const std::size_t uiLength = std::strlen(pcText);
    if (spBuffer && std::strlen(spBuffer.get()) >= uiLength) {
        // The text may be the buffer's own.
        std::memmove(spBuffer.get(), pcText, uiLength + 1);
        return;
    }
    std::unique_ptr<char[]> spNew(new char[uiLength + 1]);
    std::memcpy(spNew.get(), pcText, uiLength + 1);
    spBuffer = std::move(spNew);
}

// IdentityTable
//   A table that maps each index below N to itself.
template <class T, std::size_t N>
std::array<T, N> IdentityTable() {
    std::array<T, N> kTable{};
    for (std::size_t ui = 0; ui < N; ui++) {
        kTable[ui] = static_cast<T>(ui);
    }
    return kTable;
}

} // namespace

NiD3DShaderConstantMapEntry::NiD3DShaderConstantMapEntry()
    : m_uiInternal(0), m_uiFlags(0), m_uiExtra(0), m_uiShaderRegister(0), m_uiRegisterCount(0),
      m_uiDataSize(0), m_uiDataStride(0), m_pvDataSource(nullptr), m_bOwnData(false) {}

NiD3DShaderConstantMapEntry::~NiD3DShaderConstantMapEntry() {
    FreeData();
}

void NiD3DShaderConstantMapEntry::SetKey(const char* pcKey) {
    ReplaceText(m_pcKey, pcKey);
}

void NiD3DShaderConstantMapEntry::SetVariableName(const char* pcName) {
    ReplaceText(m_pcVariableName, pcName);
}

void NiD3DShaderConstantMapEntry::SetData(std::uint32_t uiSize, std::uint32_t uiStride,
                                          void* pvData, bool bCopy) {
    if (!bCopy && pvData && pvData == m_pvDataSource) {
        // The entry's own data again: only its size and stride change.
        m_uiDataSize = uiSize;
        m_uiDataStride = uiStride;
        return;
    }

    // The source may be the entry's own data: copy it before that is freed.
    void* pvNew = pvData;
    if (bCopy && pvData && uiSize > 0) {
        std::uint8_t* pucCopy = new (std::nothrow) std::uint8_t[uiSize];
        if (pucCopy) {
            std::memcpy(pucCopy, pvData, uiSize);
        } else {
            uiSize = 0;
        }
        pvNew = pucCopy;
    } else if (bCopy) {
        pvNew = nullptr;
    }

    FreeData();
    m_uiDataSize = uiSize;
    m_uiDataStride = uiStride;
    m_pvDataSource = pvNew;
    m_bOwnData = bCopy && pvNew;
}

NiD3DShaderConstantMapEntry::AttributeType NiD3DShaderConstantMapEntry::GetAttributeType() const {
    return LookUpAttributeType(m_uiFlags & ATTRIB_TYPE_MASK);
}

void NiD3DShaderConstantMapEntry::SetAttributeType(std::uint32_t uiType) {
    m_uiFlags = (m_uiFlags & ~ATTRIB_TYPE_MASK) | (uiType & ATTRIB_TYPE_MASK);
}

NiD3DShaderConstantMapEntry::ObjectType NiD3DShaderConstantMapEntry::GetObjectType() const {
    return LookUpObjectType((m_uiFlags & OBJECT_TYPE_MASK) >> OBJECT_TYPE_SHIFT);
}

NiD3DShaderConstantMapEntry::AttributeType
NiD3DShaderConstantMapEntry::LookUpAttributeType(std::uint32_t uiTypeByte) {
    static const std::array<AttributeType, ATTRIB_TYPE_COUNT + 1> s_kTable =
        IdentityTable<AttributeType, ATTRIB_TYPE_COUNT + 1>();
    return uiTypeByte < s_kTable.size() ? s_kTable[uiTypeByte] : ATTRIB_TYPE_UNDEFINED;
}

NiD3DShaderConstantMapEntry::ObjectType
NiD3DShaderConstantMapEntry::LookUpObjectType(std::uint32_t uiObjectByte) {
    static const std::array<ObjectType, OBJECT_COUNT> s_kTable =
        IdentityTable<ObjectType, OBJECT_COUNT>();
    return uiObjectByte < s_kTable.size() ? s_kTable[uiObjectByte] : OBJECT_INVALID;
}

void NiD3DShaderConstantMapEntry::FreeData() {
    if (m_bOwnData) {
        delete[] static_cast<std::uint8_t*>(m_pvDataSource);
    }
    m_pvDataSource = nullptr;
    m_bOwnData = false;
}
