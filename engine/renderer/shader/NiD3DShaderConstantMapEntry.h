#pragma once

// One entry of a shader constant map: a key, the mapping kind and data type in its flags, the
// registers (or the compiled program's variable) it goes to and its data. The programs read
// the getters and type tests below when they upload an entry's value.

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class NiD3DShaderConstantMapEntry : public NiRefObject {
public:
    NiD3DShaderConstantMapEntry() = default;
    ~NiD3DShaderConstantMapEntry() override = default;

    NiD3DShaderConstantMapEntry(const NiD3DShaderConstantMapEntry&) = delete;
    NiD3DShaderConstantMapEntry& operator=(const NiD3DShaderConstantMapEntry&) = delete;

    // GetKey / SetKey, GetVariableName / SetVariableName
    //   The texts; null when none (an empty text stores none).
    const char* GetKey() const { return m_spKey.get(); }
    void SetKey(const char* pcKey) { m_spKey = CopyText(pcKey); }
    const char* GetVariableName() const { return m_spVariableName.get(); }
    void SetVariableName(const char* pcName) { m_spVariableName = CopyText(pcName); }

    // GetInternal / SetInternal, GetFlags / SetFlags, GetShaderRegister / SetShaderRegister,
    // GetRegisterCount / SetRegisterCount
    //   The defined-constant id, the kind and type bits, the first register and the register
    //   count.
    std::uint32_t GetInternal() const { return m_uiInternal; }
    void SetInternal(std::uint32_t uiInternal) { m_uiInternal = uiInternal; }
    std::uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(std::uint32_t uiFlags) { m_uiFlags = uiFlags; }
    std::uint32_t GetShaderRegister() const { return m_uiShaderRegister; }
    void SetShaderRegister(std::uint32_t uiRegister) { m_uiShaderRegister = uiRegister; }
    std::uint32_t GetRegisterCount() const { return m_uiRegisterCount; }
    void SetRegisterCount(std::uint32_t uiCount) { m_uiRegisterCount = uiCount; }

    // GetDataSource / SetData
    //   The entry's data; SetData keeps the pointer without owning it.
    void* GetDataSource() const { return m_pvDataSource; }
    void SetData(std::uint32_t uiSize, std::uint32_t uiStride, void* pvData, bool /*bCopy*/) {
        m_uiDataSize = uiSize;
        m_uiDataStride = uiStride;
        m_pvDataSource = pvData;
    }

    // IsBool ... IsColor
    //   Whether the type byte is that type's code.
    bool IsBool() const { return GetType() == 1; }
    bool IsUnsignedInt() const { return GetType() == 3; }
    bool IsFloat() const { return GetType() == 4; }
    bool IsPoint2() const { return GetType() == 5; }
    bool IsPoint3() const { return GetType() == 6; }
    bool IsPoint4() const { return GetType() == 7; }
    bool IsMatrix3() const { return GetType() == 8; }
    bool IsMatrix4() const { return GetType() == 9; }
    bool IsColor() const { return GetType() == 10; }

private:
    std::uint32_t GetType() const { return m_uiFlags & 0xFFu; }

    static std::unique_ptr<char[]> CopyText(const char* pcText) {
        if (!pcText || !*pcText) {
            return nullptr;
        }
        const std::size_t uiLength = std::strlen(pcText);
        std::unique_ptr<char[]> spCopy(new char[uiLength + 1]);
        std::memcpy(spCopy.get(), pcText, uiLength + 1);
        return spCopy;
    }

    std::unique_ptr<char[]> m_spKey;
    std::uint32_t m_uiInternal = 0;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiShaderRegister = 0;
    std::uint32_t m_uiRegisterCount = 0;
    std::unique_ptr<char[]> m_spVariableName;
    std::uint32_t m_uiDataSize = 0;
    std::uint32_t m_uiDataStride = 0;
    void* m_pvDataSource = nullptr;
};

using NiD3DShaderConstantMapEntryPtr = NiRefPtr<NiD3DShaderConstantMapEntry>;
