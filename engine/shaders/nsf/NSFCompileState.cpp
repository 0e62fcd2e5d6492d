/*
 * Holds the one compile state that the grammar's actions share, reached through a function-local
 * static, and the bounded float lists in which a construct's numbers wait until an action takes
 * them from the end. StartFile resets everything between files, while ClearForShader resets the
 * per-shader pointers and counters.
 */
#include "engine/shaders/nsf/NSFCompileState.h"

#include <algorithm>
#include <utility>

#include "engine/shaders/nsf/NSFScanner.h"

void NSFValueList::Empty() {
    std::fill(std::begin(m_afValues), std::end(m_afValues), 0.0f);
    m_uiCount = 0;
}

void NSFValueList::Add(float fValue) {
    if (m_uiCount + 1 < SLOTS) {
        m_afValues[m_uiCount++] = fValue;
    }
}

// With five values held, Last(3) points at slot 2. The pointer leads into the list itself, so it
// must be read before the list is emptied or changed.
const float* NSFValueList::Last(std::uint32_t uiCount) const {
    return uiCount <= m_uiCount ? m_afValues + (m_uiCount - uiCount) : m_afValues;
}

void NSFValueList::RemoveLast(std::uint32_t uiCount) {
    const std::uint32_t uiRemoved = std::min(uiCount, m_uiCount);
    std::fill(m_afValues + (m_uiCount - uiRemoved), m_afValues + m_uiCount, 0.0f);
    m_uiCount -= uiRemoved;
}

// Assigning a whole fresh object resets a newly added field too, through its default initialiser;
// only the name and m_bHasFile are carried over.
void NSFCompileState::StartFile() {
    NSFCompileState kFresh;
    kFresh.m_kFileName = std::move(m_kFileName);
    kFresh.m_bHasFile = m_bHasFile;
    *this = std::move(kFresh);
}

void NSFCompileState::ClearForShader() {
    m_pkAttribTable = nullptr;
    m_bGlobalAttributes = false;
    m_pkObjectTable = nullptr;
    m_uiStream = 0;
    m_pkPackingDef = nullptr;
    m_bFixedFunction = false;
    m_pkRequirements = nullptr;
    m_uiImplementationCount = 0;
    m_pkImplementation = nullptr;
    m_pkRenderStateGroup = nullptr;
    m_pkConstantMap = nullptr;
    m_uiPassCount = 0;
    m_pkPass = nullptr;
    m_pkStage = nullptr;
}

void NSFCompileState::EmptyValueLists() {
    m_kFloats.Empty();
    m_kLowBounds.Empty();
    m_kHighBounds.Empty();
}

NSFCompileState& NSFCompileState::Get() {
    static NSFCompileState s_kState;
    return s_kState;
}

const char* NSFFileName() {
    return NSFCompileState::Get().m_kFileName.c_str();
}

int NSFLine() {
    return NSFScanner::GetLineNumber();
}
