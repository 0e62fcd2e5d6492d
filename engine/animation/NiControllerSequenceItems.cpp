/*
 * Fills a sequence's slots, kept as two parallel arrays in which an item and its name tag share an
 * index. AddControllerWithTargetName first gives an interpolator controller the sequence's cycle
 * type and frequency, then AddControllerInterpolators splits the target name and stores the texts
 * in the string palette, with their offsets in the tag. AddInterpolatorItem puts the result in the
 * first free slot and calls GrowSlots when there is none. Slots added by growth share the
 * sequence's palette.
 */
#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/animation/NiControllerSequence.h"

namespace {

// The parts of a target name: object name, middle part and property type.
constexpr std::size_t TARGET_PART_COUNT = 3;

// SplitTargetName
//   Copies up to three line-feed separated parts of pcName into the buffers, each cut to the
//   buffer's size less its zero; the parts not present stay empty. The number of parts found
//   (0 for a null name).
std::size_t
SplitTargetName(const char* pcName,
                char (&acParts)[TARGET_PART_COUNT][NiControllerSequence::TARGET_PART_BYTES]) {
    for (auto& acPart : acParts) {
        acPart[0] = '\0';
    }
    const char* pcWalk = pcName;
    std::size_t uiPart = 0;
    // An empty name still counts as one part, since the walk starts non-null, and a trailing line
    // feed adds an empty part. Text after a third line feed is ignored.
    for (; uiPart < TARGET_PART_COUNT && pcWalk; uiPart++) {
        const char* pcEnd = std::strchr(pcWalk, '\n');
        const std::size_t uiLength =
            pcEnd ? static_cast<std::size_t>(pcEnd - pcWalk) : std::strlen(pcWalk);
        const std::size_t uiKept = std::min(uiLength, NiControllerSequence::TARGET_PART_BYTES - 1);
        std::memcpy(acParts[uiPart], pcWalk, uiKept);
        acParts[uiPart][uiKept] = '\0';
        pcWalk = pcEnd ? pcEnd + 1 : nullptr;
    }
    return uiPart;
}

} // namespace

NiStringPalette* NiControllerSequence::MakeSlotPalette(std::uint32_t uiSlotCount) {
    // The product is formed in 64 bits, since in 32 bits a large count would wrap to a small size
    // and pass the check below.
    const std::uint64_t uiBytes = static_cast<std::uint64_t>(uiSlotCount) * PALETTE_BYTES_PER_SLOT;
    // A count whose palette would pass 4 GiB starts empty; the palette grows when filled.
    return new NiStringPalette(uiBytes <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(uiBytes) : 0);
}

// Both new arrays are allocated before a slot is moved, so a failed allocation leaves the sequence
// as it was. The caller must have checked that the sum does not wrap.
void NiControllerSequence::GrowSlots(std::uint32_t uiMore) {
    const std::uint32_t uiCount = m_uiSlotCount + uiMore;
    std::unique_ptr<InterpolatorItem[]> pkItems = std::make_unique<InterpolatorItem[]>(uiCount);
    std::unique_ptr<NameTag[]> pkTags = std::make_unique<NameTag[]>(uiCount);
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        pkItems[ui] = std::move(m_pkItems[ui]);
        pkTags[ui] = std::move(m_pkNameTags[ui]);
    }
    for (std::uint32_t ui = m_uiSlotCount; ui < uiCount; ui++) {
        pkTags[ui].m_spTagPalette = m_spNamePalette;
    }
    m_pkItems = std::move(pkItems);
    m_pkNameTags = std::move(pkTags);
    m_uiSlotCount = uiCount;
}

std::uint32_t NiControllerSequence::AddInterpolatorItem(NiInterpolator* pkInterpolator,
                                                        const NameTag& kTag) {
    std::uint32_t uiSlot = 0;
    // A slot is free while its m_spSource is null, whatever its tag holds.
    while (uiSlot < m_uiSlotCount && m_pkItems[uiSlot].m_spSource) {
        uiSlot++;
    }
    if (uiSlot == m_uiSlotCount) {
        // A growth that would pass the count's range is refused like no growth.
        if (m_uiSlotGrowth == 0 || m_uiSlotGrowth > 0xFFFFFFFEu - m_uiSlotCount) {
            return INVALID_ITEM;
        }
        // The first new slot has the old count as its index, so uiSlot becomes valid once the
        // arrays have grown.
        GrowSlots(m_uiSlotGrowth);
    }
    m_pkItems[uiSlot].m_spSource = pkInterpolator;
    m_pkNameTags[uiSlot] = kTag;
    return uiSlot;
}

bool NiControllerSequence::AddControllerWithTargetName(const char* pcTargetName,
                                                       NiTimeController* pkController) {
    NiInterpController* pkInterp = NiDynamicCast<NiInterpController>(pkController);
    if (!pkInterp) {
        return false;
    }
    const std::uint32_t uiKept =
        pkInterp->GetFlags() & ~std::uint32_t{NiTimeController::CYCLETYPE_MASK};
    // Masking after the shift keeps an out-of-range cycle value from reaching the neighbouring
    // flag bits.
    const std::uint32_t uiCycleBits =
        (m_uiCycle << NiTimeController::CYCLETYPE_POS) & NiTimeController::CYCLETYPE_MASK;
    pkInterp->SetFlags(static_cast<std::uint16_t>(uiKept | uiCycleBits));
    pkInterp->SetPlayBackwards(false);
    pkInterp->SetFrequency(m_fFrequency);
    return AddControllerInterpolators(pcTargetName, pkInterp);
}

// Makes one item per interpolator of the controller. A refused slot ends the loop with false, and
// the items added before it stay.
bool NiControllerSequence::AddControllerInterpolators(const char* pcTargetName,
                                                      NiInterpController* pkController) {
    if (!pkController) {
        return false;
    }
    if (!m_spNamePalette) {
        // A sequence made empty (by the stream's create function) gets its palette here.
        m_spNamePalette = MakeSlotPalette(m_uiSlotCount);
        for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
            if (!m_pkNameTags[ui].m_spTagPalette) {
                m_pkNameTags[ui].m_spTagPalette = m_spNamePalette;
            }
        }
    }
    char acParts[TARGET_PART_COUNT][TARGET_PART_BYTES];
    const std::size_t uiParts = SplitTargetName(pcTargetName, acParts);
    NiStringPalette* pkPalette = m_spNamePalette;

    const std::uint16_t usCount = pkController->GetInterpolatorCount();
    for (std::uint16_t us = 0; us < usCount; us++) {
        NameTag kTag;
        kTag.m_spTagPalette = pkPalette;
        // A controller without a target name names no object.
        kTag.m_uiObjectName = pcTargetName ? pkPalette->AddString(acParts[0]) : NO_STRING;
        // The property type is set just for a full three-part name with the marker in the middle;
        // otherwise the tag keeps its default offset.
        if (uiParts == TARGET_PART_COUNT && std::strcmp(acParts[1], PROPERTY_MARKER) == 0) {
            kTag.m_uiPropertyType = pkPalette->AddString(acParts[2]);
        }
        kTag.m_uiControllerType = pkPalette->AddString(pkController->GetTypeRecord()->GetName());
        if (const char* pcID = pkController->GetControllerID()) {
            kTag.m_uiControllerID = pkPalette->AddString(pcID);
        }
        if (const char* pcName = pkController->GetInterpolatorName(us)) {
            kTag.m_uiInterpolatorID = pkPalette->AddString(pcName);
        }
        const std::uint32_t uiSlot = AddInterpolatorItem(pkController->GetInterpolator(us), kTag);
        if (uiSlot == INVALID_ITEM) {
            return false;
        }
        // AddInterpolatorItem stores the interpolator and the tag, so the controller has to be set
        // here.
        m_pkItems[uiSlot].m_spController = pkController;
    }
    return true;
}
