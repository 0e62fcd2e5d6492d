/*
 * Stores the actions of a map, translates semantics into control numbers and lends out report
 * entries from a growing pool. The translation first asks NiInputSemanticIsUnsupported, so a
 * refused semantic never reaches the range tests.
 */
#include "engine/app/NiInputAction.h"

#include <algorithm>

std::uint32_t NiInputActionMap::AddAction(const NiInputAction& kAction) {
    // Each action has its own allocation, so pointers from GetAction stay valid while the list
    // grows.
    m_kActions.push_back(std::make_unique<NiInputAction>(kAction));
    return GetActionCount();
}

NiInputAction* NiInputActionMap::GetAction(std::uint32_t uiIndex) {
    return uiIndex < m_kActions.size() ? m_kActions[uiIndex].get() : nullptr;
}

namespace {

bool HasAll(std::uint32_t uiValue, std::uint32_t uiBits) {
    return (uiValue & uiBits) == uiBits;
}

} // namespace

bool NiInputSemanticIsUnsupported(std::uint32_t uiSemantic) {
    // The families are tested in order and the first match decides, so a value carrying two family
    // bits is judged by the earlier one.
    if (uiSemantic & NI_SEMANTIC_KEYBOARD) {
        return HasAll(uiSemantic, 0x20010000);
    }
    if (uiSemantic & NI_SEMANTIC_MOUSE) {
        return HasAll(uiSemantic, 0x40010100) || HasAll(uiSemantic, 0x40010001) ||
               HasAll(uiSemantic, 0x40010002) || HasAll(uiSemantic, 0x40010003);
    }
    if (uiSemantic & NI_SEMANTIC_GAMEPAD) {
        static constexpr std::uint32_t s_auiBits[] = {0x10010100, 0x10010000, 0x10010001,
                                                      0x10010002, 0x10010003, 0x10001004,
                                                      0x10001005, 0x10001006, 0x10001007};
        return std::any_of(
            std::begin(s_auiBits), std::end(s_auiBits),
            [uiSemantic](std::uint32_t uiBits) { return HasAll(uiSemantic, uiBits); });
    }
    return false;
}

std::uint32_t NiInputSemanticToControl(std::uint32_t uiSemantic) {
    constexpr std::uint32_t NONE = 0xFFFFFFFF;
    if (NiInputSemanticIsUnsupported(uiSemantic)) {
        return NONE;
    }
    if ((uiSemantic & 0xF0000000) == NI_SEMANTIC_KEYBOARD) {
        return uiSemantic & 0xFFFF;
    }
    // Both mouse ranges count from 0: 0x40000002 and 0x40001001 each give 1, so only the semantic
    // tells them apart.
    if (uiSemantic >= 0x40000001 && uiSemantic <= 0x40000003) {
        return uiSemantic - 0x40000001;
    }
    if (uiSemantic >= 0x40001000 && uiSemantic <= 0x40001007) {
        return uiSemantic - 0x40001000;
    }
    // Game-pad axes get codes instead of indices; NiInputGamePad::ReportAxisActions turns them
    // back, for example 0x10000003 to 0x20001 to axis 2.
    switch (uiSemantic) {
    case 0x10000001:
        return 0x10001;
    case 0x10000002:
        return 0x10002;
    case 0x10000003:
        return 0x20001;
    case 0x10000004:
        return 0x20002;
    default:
        break;
    }
    if (uiSemantic >= 0x10000100 && uiSemantic <= 0x1000010F) {
        return uiSemantic - 0x10000100;
    }
    return NONE;
}

NiInputActionData* NiInputActionDataPool::Take() {
    // Blocks are kept until the pool dies, so lent entries never move. With 8 entries out, the
    // ninth Take adds a block of 16.
    if (m_kFree.empty()) {
        const std::uint32_t uiCount = m_uiNextBlock;
        m_kBlocks.push_back(std::make_unique<NiInputActionData[]>(uiCount));
        NiInputActionData* pkBlock = m_kBlocks.back().get();
        m_kFree.reserve(m_kFree.size() + uiCount);
        for (std::uint32_t i = 0; i < uiCount; i++) {
            m_kFree.push_back(&pkBlock[i]);
        }
        m_uiNextBlock = uiCount * 2;
    }
    // The first free entry goes; the last takes its place.
    NiInputActionData* pkData = m_kFree.front();
    m_kFree.front() = m_kFree.back();
    m_kFree.pop_back();
    *pkData = NiInputActionData();
    return pkData;
}

void NiInputActionDataPool::Return(NiInputActionData* pkData) {
    // An entry listed twice would be lent to two takers at once, hence the search. Where the
    // pointer came from is not checked: it must be from this pool's Take.
    if (pkData != nullptr && std::find(m_kFree.begin(), m_kFree.end(), pkData) == m_kFree.end()) {
        m_kFree.push_back(pkData);
    }
}
