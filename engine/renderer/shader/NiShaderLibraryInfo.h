#pragma once

#include <cstdint>

#include "engine/core/object/NiRefPtrArray.h"
#include "engine/renderer/shader/NiShaderInfo.h"
#include "engine/renderer/shader/NiShaderRequirementInfo.h"

// The description of a shader library: the summed requirements of all its shaders (the base,
// widened by the library with every shader it adds) and the shaders' records.
class NiShaderLibraryInfo : public NiShaderRequirementInfo {
public:
    // NiShaderLibraryInfo
    //   No shader records.
    NiShaderLibraryInfo();
    ~NiShaderLibraryInfo() override;

    // AddShaderInfo
    //   Keeps a reference to pkInfo in the first empty slot; false for null.
    bool AddShaderInfo(NiShaderInfo* pkInfo);

    // GetShaderInfoCount
    //   The number of slots up to the last record held.
    std::uint32_t GetShaderInfoCount() const { return m_kShaderInfos.GetSize(); }

    // GetShaderInfo
    //   The record in slot uiIndex, or null.
    NiShaderInfo* GetShaderInfo(std::uint32_t uiIndex) const {
        return m_kShaderInfos.GetAt(uiIndex);
    }

private:
    NiRefPtrArray<NiShaderInfo> m_kShaderInfos;
};

using NiShaderLibraryInfoPtr = NiRefPtr<NiShaderLibraryInfo>;

// The shader libraries call the same record their library description.
using NiShaderLibraryDesc = NiShaderLibraryInfo;
