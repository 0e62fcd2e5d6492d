#pragma once

#include <cstdint>

#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiRefPtrArray.h"
#include "engine/renderer/shader/NiShaderAttributeInfo.h"
#include "engine/renderer/shader/NiShaderRequirementInfo.h"

// The description of one shader: its summed requirements (the base), the requirements of each
// of its implementations and its attributes.
class NiShaderInfo : public NiShaderRequirementInfo {
public:
    // NiShaderInfo
    //   No implementations, no attributes.
    NiShaderInfo();
    ~NiShaderInfo() override;

    // GetImplementationCount / SetImplementationCount
    //   The number of implementations the shader has.
    std::uint32_t GetImplementationCount() const { return m_uiImplementationCount; }
    void SetImplementationCount(std::uint32_t uiCount);

    // GetImplementationInfo
    //   The record of implementation uiIndex, or null when none is stored there.
    NiShaderRequirementInfo* GetImplementationInfo(std::uint32_t uiIndex) const;

    // SetImplementationInfo
    //   Stores pkInfo (which the shader record keeps) as implementation uiIndex, first growing
    //   the table to the grow-by plus uiIndex when the index is at or beyond its capacity.
    void SetImplementationInfo(std::uint32_t uiIndex, NiShaderRequirementInfo* pkInfo);

    // AddAttribute
    //   Appends pkAttribute with a reference of its own; a null attribute is ignored.
    void AddAttribute(NiShaderAttributeInfo* pkAttribute);

    // GetAttributeCount
    //   The number of attributes added.
    std::uint32_t GetAttributeCount() const { return m_kAttributes.GetSize(); }

    // FindAttribute
    //   The first attribute, from the head, whose name equals pcName exactly (letter case
    //   counts); null when none does or for a null name.
    NiShaderAttributeInfo* FindAttribute(const char* pcName);

private:
    using AttributeList = NiPointerList<NiShaderAttributeInfoPtr>;

    std::uint32_t m_uiImplementationCount;
    NiRefPtrArray<NiShaderRequirementInfo> m_kImplementations;
    // Where the last FindAttribute stopped.
    AttributeList::Position m_kAttributePos;
    AttributeList m_kAttributes;
};

using NiShaderInfoPtr = NiRefPtr<NiShaderInfo>;
