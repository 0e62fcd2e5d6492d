/*
 * Keeps a name and a description as separately owned copies, with null standing for unset.
 */
#include "engine/renderer/shader/NiNamedShaderInfo.h"

#include "engine/core/object/NiHeapText.h"

namespace {

// A copy of pcText, or null for a null or empty text.
std::unique_ptr<char[]> CopyNonEmpty(const char* pcText) {
    // An empty text becomes null, so the getters never return "".
    return (pcText && pcText[0]) ? NiCopyText(pcText) : nullptr;
}

} // namespace

NiNamedShaderInfo::NiNamedShaderInfo() = default;

NiNamedShaderInfo::~NiNamedShaderInfo() = default;

const char* NiNamedShaderInfo::GetName() const {
    return m_pcName.get();
}

const char* NiNamedShaderInfo::GetDescription() const {
    return m_pcDescription.get();
}

void NiNamedShaderInfo::SetName(const char* pcName) {
    // The copy is made before the old text is released, so passing GetName() back in works.
    m_pcName = CopyNonEmpty(pcName);
}

void NiNamedShaderInfo::SetDescription(const char* pcDescription) {
    m_pcDescription = CopyNonEmpty(pcDescription);
}
