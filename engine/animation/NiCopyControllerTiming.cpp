/*
 * Merges one controller's timing into another by replacing the masked flag bits and copying three
 * values.
 */
#include "engine/animation/NiCopyControllerTiming.h"

#include <cstdint>

#include "engine/core/object/NiTimeController.h"

namespace {

// The bits of the flags word that make up a controller's timing.
constexpr std::uint16_t TIMING_FLAGS_MASK = 0x001F;

} // namespace

void NiCopyControllerTiming(const NiTimeController* pkSource, NiTimeController* pkDest) {
    if (!pkSource || !pkDest) {
        return;
    }
    // Destination flags 0x0060 and source flags 0x000B give 0x006B: the high bits stay, the low
    // five are replaced.
    pkDest->SetFlags(static_cast<std::uint16_t>((pkDest->GetFlags() & ~TIMING_FLAGS_MASK) |
                                                (pkSource->GetFlags() & TIMING_FLAGS_MASK)));
    pkDest->SetFrequency(pkSource->GetFrequency());
    pkDest->SetLoKeyTime(pkSource->GetLoKeyTime());
    pkDest->SetHiKeyTime(pkSource->GetHiKeyTime());
}
