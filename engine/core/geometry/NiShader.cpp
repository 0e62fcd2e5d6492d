/*
 * Holds the base shader's defaults: setup accepts any geometry untouched, and an empty name is
 * stored as null.
 */
#include "engine/core/geometry/NiShader.h"

#include "engine/core/object/NiHeapText.h"

NiShader::NiShader() : m_uiImplementation(0) {}

NiShader::~NiShader() = default;

bool NiShader::SetupGeometry(NiGeometry* /*pkGeometry*/) {
    return true;
}

void NiShader::SetName(const char* pcName) {
    if (!pcName || pcName[0] == '\0') {
        m_kName.reset();
        return;
    }
    // The copy is complete before the old text is freed, so pcName may point to the current name.
    m_kName = NiCopyText(pcName);
}
