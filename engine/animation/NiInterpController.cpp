/*
 * Base behaviour for controllers fed by interpolators: one bit of the inherited flags word says
 * whether a sequence owns the timing, and loading, debug output and the key-range reset all go
 * through that bit's accessors.
 */
#include "engine/animation/NiInterpController.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The files that carry the manager-controlled flag as a byte of its own.
constexpr std::uint32_t FIRST_MANAGER_BYTE_VERSION = NiStreamVersion(10, 1, 0, 104);
constexpr std::uint32_t LAST_MANAGER_BYTE_VERSION = NiStreamVersion(10, 1, 0, 108);

} // namespace

NiInterpController::NiInterpController() {
    SetManagerControlled(false);
}

NiInterpController::~NiInterpController() = default;

void NiInterpController::LoadBinary(NiObjectStream& kStream) {
    NiTimeController::LoadBinary(kStream);

    const std::uint32_t uiVersion = kStream.GetFileVersion();
    // Both bounds are inclusive. The byte is read after the base part, so it overrides the flag as
    // it stood until then; outside the range no byte is consumed.
    if (uiVersion >= FIRST_MANAGER_BYTE_VERSION && uiVersion <= LAST_MANAGER_BYTE_VERSION) {
        std::uint8_t ucManagerControlled = 0;
        kStream.LoadBinary(ucManagerControlled);
        SetManagerControlled(ucManagerControlled != 0);
    }
}

void NiInterpController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTimeController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeBoolString("IsManagerControlled", GetManagerControlled()));
}

void NiInterpController::ResetKeyTimeRange() {
    if (GetManagerControlled()) {
        return;
    }
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
}

const char* NiInterpController::GetControllerID() {
    return nullptr;
}

void NiInterpController::SetManagerControlled(bool bManagerControlled) {
    // The other flag bits are kept. The cast is needed because the bit operators promote to int.
    m_usFlags =
        static_cast<std::uint16_t>(bManagerControlled ? (m_usFlags | MANAGER_CONTROLLED_MASK)
                                                      : (m_usFlags & ~MANAGER_CONTROLLED_MASK));
}
