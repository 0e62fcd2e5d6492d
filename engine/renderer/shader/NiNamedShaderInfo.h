#pragma once

#include <memory>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

// The base of the shader libraries' description records: a name and a description, both owned
// copies.
class NiNamedShaderInfo : public NiRefObject {
public:
    // NiNamedShaderInfo
    //   No name, no description.
    NiNamedShaderInfo();
    ~NiNamedShaderInfo() override;

    NiNamedShaderInfo(const NiNamedShaderInfo&) = delete;
    NiNamedShaderInfo& operator=(const NiNamedShaderInfo&) = delete;

    // GetName / GetDescription
    //   The texts, or null when unset.
    virtual const char* GetName() const;
    virtual const char* GetDescription() const;

    // SetName / SetDescription
    //   Store a copy of the text; a null or empty text clears it.
    virtual void SetName(const char* pcName);
    virtual void SetDescription(const char* pcDescription);

private:
    std::unique_ptr<char[]> m_pcName;
    std::unique_ptr<char[]> m_pcDescription;
};

using NiNamedShaderInfoPtr = NiRefPtr<NiNamedShaderInfo>;
