#include "engine/animation/NiStoredControllerFlags.h"

#include "engine/core/object/NiObjectStream.h"

namespace {

// From this version the flags word keeps its stored layout.
constexpr std::uint32_t UNMOVED_WORD_VERSION = NiStreamVersion(10, 0, 1, 1);

} // namespace

std::uint16_t NiStoredControllerFlags(const NiObjectStream& kStream) {
    const std::uint16_t usSaved = kStream.GetSavedControllerFlags();
    if (kStream.GetFileVersion() >= UNMOVED_WORD_VERSION) {
        return usSaved;
    }
    return static_cast<std::uint16_t>((usSaved & 0x000F) | ((usSaved & 0xFFE0) >> 1));
}
