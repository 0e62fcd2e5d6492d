/*
 * Plays the sequences of a KFM file on a model, one current sequence at a time plus separate
 * layers. Loading builds a controller manager on the model and binds sequences to codes;
 * SetTargetAnimation then only records a wish, and Update moves towards it as a state machine.
 * When no transition runs, Update picks the target or the next chain stage, BeginTransition
 * prepares the way there, and StartTransition hands it to the manager. Current and next sequence
 * are raw pointers kept in step with their codes, so Reset has to run before a sequence in use is
 * removed.
 */
#include "engine/animation/NiKFMAnimator.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/scene/NiNode.h"

namespace {

// FindController
//   The first controller of type T depth first under pkObject: its own controllers, then a
//   node's children in order; null when there is none.
template <class T>
T* FindController(NiAVObject* pkObject) {
    if (!pkObject) {
        return nullptr;
    }
    for (NiTimeController* pkController = pkObject->GetControllers(); pkController;
         pkController = pkController->GetNext()) {
        if (T* pkFound = NiDynamicCast<T>(pkController)) {
            return pkFound;
        }
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            if (T* pkFound = FindController<T>(pkNode->GetAt(ui))) {
                return pkFound;
            }
        }
    }
    return nullptr;
}

} // namespace

NiKFMAnimator::NiKFMAnimator(NiKFMFile* pkKFMFile, bool bCumulative)
    : m_spKFMFile(pkKFMFile), m_pkCallbackObject(nullptr), m_uiTargetCode(NO_CODE),
      m_fTime(-FLT_MAX), m_bDelayedBlend(false), m_uiTransitionState(NO_TRANSITION),
      m_fTransStartTime(FLT_MAX), m_fTransEndTime(-FLT_MAX), m_pcDestTextKey(nullptr),
      m_uiCurCode(NO_CODE), m_pkCurSequence(nullptr), m_uiNextCode(NO_CODE),
      m_pkNextSequence(nullptr), m_fChainStageEnd(-FLT_MAX), m_bChainActive(false),
      m_bCumulative(bCumulative), m_kSequences(37) {
    Reset();
}

NiKFMAnimator::~NiKFMAnimator() = default;

NiKFMAnimatorPtr NiKFMAnimator::Create(const char* pcFileName, bool bCumulative, bool bLoadModelNow,
                                       NiObjectStream* pkStream) {
    NiRefPtr<NiKFMFile> spFile = new NiKFMFile;
    if (!pcFileName || spFile->Load(pcFileName) != NiKFMFile::KFM_SUCCESS) {
        return nullptr;
    }
    return CreateFromFile(spFile, pcFileName, bCumulative, bLoadModelNow, pkStream);
}

NiKFMAnimatorPtr NiKFMAnimator::CreateFromFile(NiKFMFile* pkKFMFile, const char* pcFileName,
                                               bool bCumulative, bool bLoadModelNow,
                                               NiObjectStream* pkStream) {
    if (!pkKFMFile) {
        return nullptr;
    }
    // The drive and directory of the file name: everything up to its last separator, or the
    // drive alone when it has no directory.
    std::string kBase;
    if (pcFileName) {
        const std::string kName(pcFileName);
        // Both separator kinds are accepted. "data/hero/hero.kfm" gives "data/hero/" with its
        // separator, "C:hero.kfm" gives "C:", and a bare "hero.kfm" leaves kBase empty.
        const std::size_t uiSlash = kName.find_last_of("/\\");
        if (uiSlash != std::string::npos) {
            kBase = kName.substr(0, uiSlash + 1);
        } else if (kName.size() >= 2 && kName[1] == ':') {
            kBase = kName.substr(0, 2);
        }
    }
    pkKFMFile->SetBasePath(kBase.c_str());

    NiKFMAnimatorPtr spAnimator = new NiKFMAnimator(pkKFMFile, bCumulative);
    if (bLoadModelNow) {
        std::unique_ptr<NiObjectStream> spOwnStream;
        if (!pkStream) {
            spOwnStream = std::make_unique<NiObjectStream>();
            pkStream = spOwnStream.get();
        }
        if (!spAnimator->LoadModelAndSequences(*pkStream)) {
            return nullptr;
        }
    }
    return spAnimator;
}

bool NiKFMAnimator::LoadModelAndSequences(NiObjectStream& kStream) {
    const char* pcModelPath =
        m_spKFMFile->GetModelPath() ? m_spKFMFile->GetFullModelPath() : nullptr;
    if (!pcModelPath || !kStream.Load(pcModelPath)) {
        return false;
    }
    // The first object of the stream has to be the scene root. RebuildForModel comes before the
    // sequences because it creates the manager, without which LoadSequence refuses each of them.
    NiAVObject* pkRoot = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(0));
    if (!pkRoot || !RebuildForModel(pkRoot)) {
        return false;
    }
    LoadAllSequences(kStream);
    return true;
}

void NiKFMAnimator::LoadAllSequences(NiObjectStream& kStream) {
    std::unique_ptr<std::uint32_t[]> spCodes;
    std::uint32_t uiCount = 0;
    m_spKFMFile->GetSequenceIDs(spCodes, uiCount);
    // A copy of the path read last: the file's path buffer is overwritten by the next join.
    std::string kLastPath;
    bool bHaveLast = false;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const char* pcPath = m_spKFMFile->GetFullSequencePath(spCodes[ui]);
        if (!pcPath) {
            continue;
        }
        const std::string kPath(pcPath);
        // Neighbouring codes that share a file read it once: codes 1 and 2 in a.kf and 3 in b.kf
        // cost two loads. Only the last path is remembered, so the order a.kf, b.kf, a.kf costs
        // three.
        const bool bLoadFile = !bHaveLast || kPath != kLastPath;
        if (bLoadFile) {
            if (!kStream.Load(kPath.c_str())) {
                // After a failed load the stream cannot be relied on to hold the earlier file, so
                // the next code must load again even if its path equals kLastPath.
                bHaveLast = false;
                continue;
            }
            kLastPath = kPath;
            bHaveLast = true;
        }
        LoadSequence(spCodes[ui], kStream, false);
    }
}

bool NiKFMAnimator::LoadSequence(std::uint32_t uiCode, NiObjectStream& kStream, bool bLoadFile) {
    const NiKFMFile::Sequence* pkEntry = m_spKFMFile->GetSequence(uiCode);
    if (!m_spManager || !pkEntry) {
        return false;
    }
    if (bLoadFile) {
        const char* pcPath = m_spKFMFile->GetFullSequencePath(uiCode);
        if (!pcPath || !kStream.Load(pcPath)) {
            return false;
        }
    }
    NiControllerSequencePtr spSequence =
        NiControllerSequence::LoadFromStream(kStream, pkEntry->GetAnimIndex());
    if (!spSequence) {
        return false;
    }
    return ChangeSequence(uiCode, spSequence);
}

bool NiKFMAnimator::ChangeSequence(std::uint32_t uiCode, NiControllerSequence* pkSequence) {
    // The old sequence goes first, so a refusal by the manager leaves the code without a sequence,
    // and replacing one that is in use also resets playback.
    RemoveSequence(uiCode);
    if (!m_spManager || !m_spManager->AddSequence(pkSequence, nullptr, true)) {
        return false;
    }
    m_kSequences.SetAt(uiCode, pkSequence);
    return true;
}

bool NiKFMAnimator::RemoveSequence(std::uint32_t uiCode) {
    NiControllerSequence* pkSequence = nullptr;
    if (!m_kSequences.GetAt(uiCode, pkSequence)) {
        return false;
    }
    if (!pkSequence) {
        return true;
    }
    const bool bLayer =
        std::find(m_kActiveLayers.begin(), m_kActiveLayers.end(), uiCode) != m_kActiveLayers.end();
    // Reset drops the raw pointers to the current and next sequence before the manager lets go of
    // this one. It stops all playback, the other layers included, not just this code.
    if (uiCode == m_uiCurCode || uiCode == m_uiNextCode || uiCode == m_uiTargetCode || bLayer) {
        Reset();
    }
    if (m_spManager) {
        m_spManager->RemoveSequence(pkSequence);
    }
    m_kSequences.RemoveAt(uiCode);
    return true;
}

bool NiKFMAnimator::RebuildForModel(NiAVObject* pkRoot) {
    const char* pcRootName = m_spKFMFile->GetModelRoot();
    if (!pkRoot || !pcRootName) {
        return false;
    }
    // The checks that can refuse the model come before Reset, so a refusal leaves the old model
    // playing.
    NiAVObject* pkNamed = pkRoot->FindObjectByName(pcRootName);
    if (!pkNamed) {
        return false;
    }
    Reset();
    NiControllerManagerPtr spNewManager = new NiControllerManager(pkNamed, m_bCumulative);
    if (m_spManager) {
        // Removal drops only the bindings: each sequence keeps its interpolators and binds to
        // the new tree when the new manager takes it.
        NiControllerManagerPtr spOldManager = m_spManager;
        for (std::uint32_t ui = 0; ui < spOldManager->GetSequenceCount(); ui++) {
            NiControllerSequence* pkSequence = spOldManager->GetSequenceAt(ui);
            if (!pkSequence) {
                continue;
            }
            // The smart pointer keeps the sequence alive between the two managers, and since the
            // same object moves over, the code map stays valid.
            NiControllerSequencePtr spSequence = spOldManager->RemoveSequence(pkSequence);
            spNewManager->AddSequence(spSequence, nullptr, true);
        }
    }
    m_spModelRoot = pkRoot;
    m_spManager = spNewManager;
    m_spBoneLOD = FindBoneLODController(pkRoot);
    return true;
}

// Only the wish is recorded; Update acts on it once no transition or chain is under way. NO_CODE
// is accepted without a lookup and asks for the current sequence to stop.
bool NiKFMAnimator::SetTargetAnimation(std::uint32_t uiCode) {
    if (uiCode == m_uiTargetCode) {
        return true;
    }
    NiControllerSequence* pkSequence = nullptr;
    if (uiCode != NO_CODE && !m_kSequences.GetAt(uiCode, pkSequence)) {
        return false;
    }
    m_uiTargetCode = uiCode;
    return true;
}

NiControllerSequence* NiKFMAnimator::GetSequence(std::uint32_t uiCode) const {
    NiControllerSequence* pkSequence = nullptr;
    m_kSequences.GetAt(uiCode, pkSequence);
    return pkSequence;
}

bool NiKFMAnimator::StartTransition(float fDuration) {
    if (!m_spManager) {
        return false;
    }
    // Source, destination, text key and kind come from the members, so callers set these first.
    // Only the duration is passed in, since a delayed blend works it out again.
    switch (m_uiTransitionState) {
    case BLENDING:
        return m_spManager->BlendIntoSequence(m_pkCurSequence, m_pkNextSequence, fDuration,
                                              m_pcDestTextKey, 0, 1.0f, 1.0f, nullptr);
    case MORPHING:
        // The source stops before a morph checks its destination: a morph that would be
        // refused is not begun, so that the current sequence goes on playing.
        if (!m_pkCurSequence || !m_pkNextSequence ||
            m_pkNextSequence->GetState() != NiControllerSequence::INACTIVE ||
            !m_pkCurSequence->CheckMorphKeysMatch(m_pkNextSequence)) {
            return false;
        }
        if (!m_spManager->Morph(m_pkCurSequence, m_pkNextSequence, fDuration, 0, 1.0f, 1.0f)) {
            // Refused all the same (a synchronisation leading back): the source plays on.
            if (m_pkCurSequence->GetState() == NiControllerSequence::INACTIVE) {
                m_pkCurSequence->Activate(0, false, 1.0f, 0.0f, nullptr, false);
            }
            return false;
        }
        return true;
    case CROSSFADING:
        return m_spManager->CrossFade(m_pkCurSequence, m_pkNextSequence, fDuration, 0, true, 1.0f,
                                      nullptr);
    default:
        return false;
    }
}

void NiKFMAnimator::Update(float fTime) {
    m_fTime = fTime;

    // A running or waiting transition is finished before anything else is looked at, so a new
    // target set meanwhile has to wait.
    if (m_uiTransitionState != NO_TRANSITION) {
        if (m_bDelayedBlend && fTime >= m_fTransStartTime) {
            m_bDelayedBlend = false;
            const float fDuration = m_fTransEndTime - m_fTransStartTime;
            if (!StartTransition(fDuration)) {
                // Refused: the current sequence stays and the target is looked at again.
                m_uiTransitionState = NO_TRANSITION;
                m_uiNextCode = NO_CODE;
                m_pkNextSequence = nullptr;
                m_pcDestTextKey = nullptr;
                m_kChainCodes.RemoveAll();
                m_kChainDurations.RemoveAll();
                m_bChainActive = false;
                m_fChainStageEnd = -FLT_MAX;
                return;
            }
            // The window is moved to the actual start. Planned from 2.0 to 2.5 and reached at 2.1,
            // the blend keeps its 0.5 and runs from 2.1 to 2.6.
            m_fTransStartTime = fTime;
            m_fTransEndTime = fTime + fDuration;
        }
        // The comparison is strict, so a transition of length 0 ends at the first later time, not
        // in the call that started it. The return below leaves the next decision to the following
        // Update.
        if (fTime > m_fTransEndTime) {
            m_uiTransitionState = NO_TRANSITION;
            m_uiCurCode = m_uiNextCode;
            m_pkCurSequence = m_pkNextSequence;
            m_uiNextCode = NO_CODE;
            m_pkNextSequence = nullptr;
        }
        return;
    }

    std::uint32_t uiDesired = m_uiTargetCode;
    if (m_bChainActive) {
        // -FLT_MAX means that the stage's end is not known yet; BeginTransition sets it for each
        // stage it starts. With stages 4 (0.5 long) and 6 before destination 9, code 4 is popped
        // on arrival and held for 0.5, then 6 is the head to go to; popping 9 empties the list and
        // ends the chain.
        if (m_fChainStageEnd == -FLT_MAX) {
            // The stage at the head of the lists has just been reached.
            const std::uint32_t uiReached = m_kChainCodes.RemoveHead();
            float fDuration = m_kChainDurations.RemoveHead();
            if (!m_kChainCodes.IsEmpty()) {
                // Without a given duration the stage plays until shortly before its end key: a key
                // at 5.0 seen from 3.0 gives 2.0 less CHAIN_END_LEAD, but not below 0. With no key
                // or no sequence the duration is 0 and the chain moves on at the next later time.
                if (fDuration == NiKFMFile::CHAIN_DURATION_UNSPECIFIED) {
                    fDuration = 0.0f;
                    NiControllerSequence* pkReached = GetSequence(uiReached);
                    const float fEnd = pkReached
                                           ? pkReached->GetTimeOfNextTextKey(CHAIN_END_KEY, fTime)
                                           : -FLT_MAX;
                    if (fEnd != -FLT_MAX) {
                        fDuration = std::max(fEnd - fTime - CHAIN_END_LEAD, 0.0f);
                    }
                }
                m_fChainStageEnd = fTime + fDuration;
                return;
            }
            m_bChainActive = false;
            m_fChainStageEnd = -FLT_MAX;
            uiDesired = uiReached;
        } else {
            if (!(fTime > m_fChainStageEnd)) {
                return;
            }
            // The head is only read here and removed on arrival, so a transition refused by the
            // manager finds the same stage again at the next Update.
            uiDesired = m_kChainCodes.GetHead();
        }
    }

    if (uiDesired == m_uiCurCode) {
        return;
    }
    if (uiDesired == NO_CODE) {
        m_uiCurCode = NO_CODE;
        if (m_pkCurSequence) {
            m_pkCurSequence->Deactivate(0.0f, false);
            m_pkCurSequence = nullptr;
        }
        return;
    }
    // With nothing playing there is no source to blend from, so the sequence is activated
    // directly. On failure the code stays NO_CODE and the next Update tries again.
    if (m_uiCurCode == NO_CODE) {
        NiControllerSequence* pkSequence = GetSequence(uiDesired);
        if (!pkSequence || !pkSequence->Activate(0, true, 1.0f, 0.0f, nullptr, false)) {
            return;
        }
        m_uiCurCode = uiDesired;
        m_pkCurSequence = pkSequence;
        if (m_spManager) {
            m_spManager->Update(fTime);
        }
        return;
    }
    BeginTransition(uiDesired, fTime);
}

void NiKFMAnimator::BeginTransition(std::uint32_t uiDesired, float fTime) {
    const bool bChainStage = m_bChainActive;
    bool bHas = false;
    // A failed query and a plain no both leave the current sequence playing. The target stays set,
    // so a request outside a chain is asked again on later updates.
    if (m_spKFMFile->HasTransition(m_uiCurCode, uiDesired, bHas) != NiKFMFile::KFM_SUCCESS ||
        !bHas) {
        if (bChainStage) {
            // A stage that cannot be reached ends the chain; the target is served from here.
            m_kChainCodes.RemoveAll();
            m_kChainDurations.RemoveAll();
            m_bChainActive = false;
            m_fChainStageEnd = -FLT_MAX;
        }
        return;
    }
    const NiKFMFile::Transition* pkTransition = m_spKFMFile->GetTransition(m_uiCurCode, uiDesired);
    std::uint32_t uiDestCode = uiDesired;
    bool bStartsChain = false;
    // A chain is expanded only from a plain request. One found between two stages is not nested:
    // it fails the type test below, which gives up the chain being played.
    if (pkTransition && pkTransition->GetType() == NiKFMFile::TYPE_CHAIN && !bChainStage) {
        // The lists hold the stages whose codes have a bound sequence, then the destination.
        m_kChainCodes.RemoveAll();
        m_kChainDurations.RemoveAll();
        for (std::uint32_t ui = 0; ui < pkTransition->GetChainCount(); ui++) {
            const NiKFMFile::ChainInfo* pkStage = pkTransition->GetChainInfo(ui);
            // Unbound stages are left out: stages 4, 5, 6 with 5 unbound and destination 9 give 4,
            // 6, 9.
            if (pkStage && GetSequence(pkStage->m_uiSequenceID)) {
                m_kChainCodes.AddTail(pkStage->m_uiSequenceID);
                m_kChainDurations.AddTail(pkStage->m_fDuration);
            }
        }
        m_kChainCodes.AddTail(uiDesired);
        // This entry keeps both lists the same length; its value is not used, because Update ends
        // the chain when it pops the last code.
        m_kChainDurations.AddTail(NiKFMFile::CHAIN_DURATION_UNSPECIFIED);
        // The first leg needs its own transition, from the current code to the head. If no stage
        // was bound, the head is uiDesired itself, the same chain is found again and the type test
        // refuses it.
        uiDestCode = m_kChainCodes.GetHead();
        pkTransition = m_spKFMFile->GetTransition(m_uiCurCode, uiDestCode);
        bStartsChain = true;
    }

    NiControllerSequence* pkDestination = GetSequence(uiDestCode);
    // TYPE_CHAIN stands in for a missing transition, since the test below refuses it just the
    // same; past that test pkTransition is not null.
    const std::uint32_t uiType = pkTransition ? pkTransition->GetType() : NiKFMFile::TYPE_CHAIN;
    if (!pkDestination || !m_pkCurSequence ||
        (uiType != NiKFMFile::TYPE_BLEND && uiType != NiKFMFile::TYPE_MORPH &&
         uiType != NiKFMFile::TYPE_CROSSFADE)) {
        // No transition to the first stage, or one of a type that cannot be played directly:
        // the current sequence goes on playing.
        if (bStartsChain || bChainStage) {
            m_kChainCodes.RemoveAll();
            m_kChainDurations.RemoveAll();
            m_bChainActive = false;
            m_fChainStageEnd = -FLT_MAX;
        }
        return;
    }

    float fStart = fTime;
    const char* pcDestKey = nullptr;
    if (uiType == NiKFMFile::TYPE_BLEND && pkTransition->GetTextKeyPairCount() != 0) {
        m_pkCurSequence->Update(fTime, false);
        fStart = FLT_MAX;
        for (std::uint32_t ui = 0; ui < pkTransition->GetTextKeyPairCount(); ui++) {
            const NiKFMFile::TextKeyPair* pkPair = pkTransition->GetTextKeyPair(ui);
            if (!pkPair) {
                continue;
            }
            // A pair without a start key matches at once and wins over a later start found by
            // earlier pairs.
            if (!pkPair->GetStartKey()) {
                fStart = fTime;
                pcDestKey = pkPair->GetTargetKey();
                break;
            }
            const float fKeyTime =
                m_pkCurSequence->GetTimeOfNextTextKey(pkPair->GetStartKey(), fTime);
            // The earliest key wins, and the first pair on a tie: seen from 1.0, keys at 1.8 and
            // 1.3 give a start of 1.3 and the second pair's target key.
            if (fKeyTime != -FLT_MAX && fKeyTime >= fTime && fKeyTime < fStart) {
                fStart = fKeyTime;
                pcDestKey = pkPair->GetTargetKey();
            }
        }
        if (fStart == FLT_MAX) {
            // None of the source keys will come: the blend starts now, at the destination's
            // begin.
            fStart = fTime;
            pcDestKey = nullptr;
        }
    }
    const float fDuration = pkTransition->GetDuration();
    pkDestination->Update(fTime, false);

    // Kept for the rollback: StartTransition reads the members, so they have to be changed before
    // it is known whether the manager accepts.
    const std::uint32_t uiPrevCode = m_uiNextCode;
    NiControllerSequence* pkPrevSequence = m_pkNextSequence;
    m_uiNextCode = uiDestCode;
    m_pkNextSequence = pkDestination;
    m_pcDestTextKey = pcDestKey;
    m_uiTransitionState = uiType == NiKFMFile::TYPE_BLEND   ? BLENDING
                          : uiType == NiKFMFile::TYPE_MORPH ? MORPHING
                                                            : CROSSFADING;
    // fStart is a plain copy of fTime unless a later key was found, so the exact comparison works;
    // a key exactly at fTime also starts at once.
    const bool bDelay = uiType == NiKFMFile::TYPE_BLEND && fStart != fTime;
    if (!bDelay && !StartTransition(fDuration)) {
        // Refused by the manager: nothing changes and the request is tried again later (a chain
        // stage keeps its place, a new chain is given up).
        m_uiTransitionState = NO_TRANSITION;
        m_uiNextCode = uiPrevCode;
        m_pkNextSequence = pkPrevSequence;
        m_pcDestTextKey = nullptr;
        if (bStartsChain) {
            m_kChainCodes.RemoveAll();
            m_kChainDurations.RemoveAll();
        }
        return;
    }
    m_bDelayedBlend = bDelay;
    m_fTransStartTime = fStart;
    m_fTransEndTime = fStart + fDuration;
    if (bStartsChain) {
        m_bChainActive = true;
    }
    // Marks the stage as not yet reached, so that Update pops it and sets its end once the
    // transition is over.
    m_fChainStageEnd = -FLT_MAX;
}

bool NiKFMAnimator::ActivateLayer(std::uint32_t uiCode, std::int32_t iPriority, bool bStartOver,
                                  float fWeight, float fEaseInTime, std::uint32_t uiSyncCode) {
    NiControllerSequence* pkSequence = GetSequence(uiCode);
    if (!pkSequence) {
        return false;
    }
    NiControllerSequence* pkSync = nullptr;
    if (uiSyncCode != NO_CODE) {
        pkSync = GetSequence(uiSyncCode);
        if (!pkSync) {
            return false;
        }
    }
    if (!pkSequence->Activate(iPriority, bStartOver, fWeight, fEaseInTime, pkSync, false)) {
        return false;
    }
    m_kActiveLayers.push_back(uiCode);
    return true;
}

bool NiKFMAnimator::DeactivateLayer(std::uint32_t uiCode, float fEaseOutTime) {
    NiControllerSequence* pkSequence = GetSequence(uiCode);
    if (!pkSequence || pkSequence->GetState() == NiControllerSequence::EASINGIN ||
        pkSequence->GetState() == NiControllerSequence::EASINGOUT) {
        return false;
    }
    if (!pkSequence->Deactivate(fEaseOutTime, false)) {
        return false;
    }
    auto kIt = std::find(m_kActiveLayers.begin(), m_kActiveLayers.end(), uiCode);
    // The last entry fills the gap, so the order is not kept: taking 3 from 3, 5, 8 leaves 8, 5.
    if (kIt != m_kActiveLayers.end()) {
        *kIt = m_kActiveLayers.back();
        m_kActiveLayers.pop_back();
    }
    return true;
}

NiKFMAnimatorPtr NiKFMAnimator::Clone() {
    // The KFM file is shared, the model is cloned. The clone's manager is searched for in the
    // cloned tree instead of being built, so its sequences belong to that tree and are matched to
    // codes by name.
    NiKFMAnimatorPtr spClone = new NiKFMAnimator(m_spKFMFile, m_bCumulative);
    if (m_spModelRoot) {
        spClone->m_spModelRoot = NiDynamicCast<NiAVObject>(m_spModelRoot->Clone());
    }
    spClone->m_spManager = FindControllerManager(spClone->m_spModelRoot);
    spClone->m_spBoneLOD = FindBoneLODController(spClone->m_spModelRoot);
    spClone->m_pkCallbackObject = m_pkCallbackObject;
    auto kPos = m_kSequences.GetFirstPos();
    while (kPos) {
        std::uint32_t uiCode = 0;
        NiControllerSequence* pkSequence = nullptr;
        m_kSequences.GetNext(kPos, uiCode, pkSequence);
        NiControllerSequence* pkCloned = nullptr;
        if (pkSequence && spClone->m_spManager && pkSequence->GetName()) {
            pkCloned = spClone->m_spManager->GetSequenceByName(pkSequence->GetName());
        }
        spClone->m_kSequences.SetAt(uiCode, pkCloned);
    }
    // The clone starts idle with its manager's sequences deactivated, whatever the source was
    // playing.
    spClone->Reset();
    return spClone;
}

NiControllerManager* NiKFMAnimator::FindControllerManager(NiAVObject* pkObject) {
    return FindController<NiControllerManager>(pkObject);
}

NiBoneLODController* NiKFMAnimator::FindBoneLODController(NiAVObject* pkObject) {
    return FindController<NiBoneLODController>(pkObject);
}

void NiKFMAnimator::RefreshControllerManager() {
    // The search starts at the kept root and gives null when it finds none; LoadSequence and
    // StartTransition then refuse.
    m_spManager = FindControllerManager(m_spModelRoot);
}

void NiKFMAnimator::Reset() {
    // Sequences are stopped with an ease-out of 0 before the pointers to them are dropped. The
    // code map, model and manager are kept, so a new target can be set right away.
    if (m_spManager) {
        m_spManager->DeactivateAll(0.0f);
    }
    m_uiTargetCode = NO_CODE;
    m_uiCurCode = NO_CODE;
    m_uiNextCode = NO_CODE;
    m_pkCurSequence = nullptr;
    m_pkNextSequence = nullptr;
    m_uiTransitionState = NO_TRANSITION;
    m_bDelayedBlend = false;
    m_fTransStartTime = FLT_MAX;
    m_fTransEndTime = -FLT_MAX;
    m_fTime = -FLT_MAX;
    m_pcDestTextKey = nullptr;
    m_fChainStageEnd = -FLT_MAX;
    m_kChainCodes.RemoveAll();
    m_kChainDurations.RemoveAll();
    m_bChainActive = false;
    m_kActiveLayers.clear();
}
