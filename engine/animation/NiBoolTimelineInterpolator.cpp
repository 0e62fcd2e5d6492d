/*
 * Samples bool keys like its base, but reports a value that came and went between two updates.
 * UpdateBool remembers the key index and raw sample of the previous evaluation; when the new
 * sample equals the old one, it scans the keys in between for the opposite value. The result goes
 * to m_bBoolValue and the raw sample to m_bPreviousValue, so the two can differ.
 */
#include "engine/animation/NiBoolTimelineInterpolator.h"

#include "engine/core/object/NiDebugStrings.h"

NiBoolTimelineInterpolator::NiBoolTimelineInterpolator(NiBoolData* pkBoolData)
    : NiBoolInterpolator(pkBoolData), m_uiPreviousIdx(0), m_bPreviousValue(0) {}

NiBoolTimelineInterpolator::~NiBoolTimelineInterpolator() = default;

NiObject* NiBoolTimelineInterpolator::CreateObject() {
    return new NiBoolTimelineInterpolator;
}

bool NiBoolTimelineInterpolator::UpdateBool(float fTime, NiObjectNET* /*pkInterpTarget*/,
                                            bool& bValue) {
    if (!TimeHasChanged(fTime)) {
        bValue = m_bBoolValue != 0;
        return m_bBoolValue != INVALID_BOOL;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    NiBoolKey* pkKeys = GetKeys(uiNumKeys, eType, ucKeySize);
    if (pkKeys && uiNumKeys > 0) {
        // Must be saved before EvaluateBool, which receives m_uiLastIdx and moves it.
        m_uiPreviousIdx = m_uiLastIdx;
        const std::uint8_t ucSampled =
            NiKeyLibrary::EvaluateBool(fTime, pkKeys, eType, uiNumKeys, m_uiLastIdx, ucKeySize) ? 1
                                                                                                : 0;
        std::uint8_t ucResult = ucSampled;
        // A sample that differs from the previous one already shows the change, so the scan runs
        // only when they match.
        if (ucSampled == m_bPreviousValue) {
            // Keys the search passed between the two evaluations may hold a pulse of the
            // opposite value; report it for this update.
            const bool bOpposite = ucSampled == 0;
            const std::uint32_t uiPrevious = m_uiPreviousIdx;
            const std::uint32_t uiCurrent = m_uiLastIdx;
            auto HasOpposite = [&](std::uint32_t uiFrom, std::uint32_t uiTo) {
                for (std::uint32_t ui = uiFrom; ui < uiTo && ui < uiNumKeys; ui++) {
                    const auto* pkKey = static_cast<const NiBoolKey*>(
                        NiKeyLibrary::GetKeyAt(pkKeys, ui, ucKeySize));
                    if (pkKey->m_bBool == bOpposite) {
                        return true;
                    }
                }
                return false;
            };
            // Neither end key is tested. With keys false, true, false and the index going from 0
            // to 2, only key 1 is read, and the update reports true although the sample is false.
            // With six keys, going from 4 to 1 reads key 5 and then key 0.
            bool bFound = false;
            if (uiPrevious < uiCurrent) {
                bFound = HasOpposite(uiPrevious + 1, uiCurrent);
            } else if (uiPrevious > uiCurrent) {
                // The search wrapped, as when a cycle starts again.
                bFound = HasOpposite(uiPrevious + 1, uiNumKeys) || HasOpposite(0, uiCurrent);
            }
            if (bFound) {
                ucResult = bOpposite ? 1 : 0;
            }
        }
        m_bBoolValue = ucResult != 0 ? 1 : 0;
        // The raw sample is kept, not ucResult. After a reported pulse a stored 1 would differ
        // from the next sample 0, the scan would be skipped and a second pulse lost.
        m_bPreviousValue = ucSampled;
    }
    if (m_bBoolValue == INVALID_BOOL) {
        return false;
    }
    bValue = m_bBoolValue != 0;
    m_fLastTime = fTime;
    return true;
}

NiObject* NiBoolTimelineInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiBoolTimelineInterpolator* pkClone = new NiBoolTimelineInterpolator;
    // m_uiPreviousIdx needs no copying, since UpdateBool sets it from the copied m_uiLastIdx
    // before reading it.
    NiBoolInterpolator::CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiBoolTimelineInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBoolInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBoolTimelineInterpolator"));
}
