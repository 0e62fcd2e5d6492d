/*
 * Sets both limits after the base constructor, so these values stand.
 */
#include "engine/renderer/shader/NiD3DController.h"

#include <cfloat>

NiD3DController::NiD3DController() {
    m_fLoKeyTime = -FLT_MAX;
    m_fHiKeyTime = FLT_MAX;
}

NiD3DController::~NiD3DController() = default;
