// Arbitrary bytes as an actor file (text or binary): the load answers one of its result codes,
// and whatever it kept answers every question: each sequence's full path, each transition's
// pairs and stages (no chain longer than the 1000-code bound allows), each layer group. Resolving
// the chain durations again and joining the paths to another base must be safe, and every object is
// gone once the file object is.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/NiKFMFile.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"

namespace {

// Touch
//   Reads every byte of a text, so that the sanitizers see a text that is not whole.
void Touch(const char* pcText) {
    if (pcText) {
        volatile std::size_t uiLength = std::strlen(pcText);
        static_cast<void>(uiLength);
    }
}

// WalkTransitions
//   Every transition of the sequence: pairs, stages, the chain bound, and HasTransition.
void WalkTransitions(const NiKFMFile& kFile, const NiKFMFile::Sequence& kSequence) {
    const NiHashMap<std::uint32_t, NiKFMFile::Transition*>& kMap = kSequence.GetTransitions();
    for (auto kPos = kMap.GetFirstPos(); kPos;) {
        std::uint32_t uiDestination = 0;
        NiKFMFile::Transition* pkTransition = nullptr;
        kMap.GetNext(kPos, uiDestination, pkTransition);
        if (!pkTransition ||
            kFile.GetTransition(kSequence.GetEventCode(), uiDestination) != pkTransition) {
            std::abort(); // a stored transition is found under its codes
        }
        bool bHas = false;
        if (kFile.HasTransition(kSequence.GetEventCode(), uiDestination, bHas) != 0 || !bHas) {
            std::abort();
        }
        for (std::uint32_t ui = 0; ui < pkTransition->GetTextKeyPairCount(); ui++) {
            Touch(pkTransition->GetTextKeyPair(ui)->GetStartKey());
            Touch(pkTransition->GetTextKeyPair(ui)->GetTargetKey());
        }
        if (pkTransition->GetChainCount() > NiKFMFile::MAX_CHAIN_CODES) {
            std::abort(); // a chain is bounded
        }
        // A chain passed the check when its stages came, but a chain added later may lengthen
        // its expansion: the check itself must stay bounded either way.
        static_cast<void>(
            kFile.IsChainValid(*pkTransition, kSequence.GetEventCode(), uiDestination));
        if (pkTransition->GetType() != NiKFMFile::TYPE_CHAIN && pkTransition->GetChainCount() &&
            !pkTransition->IsSharedDefault()) {
            std::abort(); // only chains take stages
        }
    }
}

// WalkFile
//   Every question the animator and callers ask of a loaded file.
void WalkFile(NiKFMFile& kFile) {
    Touch(kFile.GetModelRoot());
    Touch(kFile.GetFullModelPath());
    std::unique_ptr<std::uint32_t[]> spIDs;
    std::uint32_t uiCount = 0;
    kFile.GetSequenceIDs(spIDs, uiCount);
    if (uiCount != kFile.GetSequenceCount() || (uiCount == 0) != (spIDs == nullptr)) {
        std::abort();
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const NiKFMFile::Sequence* pkSequence = kFile.GetSequence(spIDs[ui]);
        if (!pkSequence || pkSequence->GetEventCode() != spIDs[ui]) {
            std::abort(); // every code listed has its sequence
        }
        Touch(kFile.GetFullSequencePath(spIDs[ui]));
        WalkTransitions(kFile, *pkSequence);
    }
    for (std::uint32_t uiGroup = 0; uiGroup < 64; uiGroup++) {
        if (const NiKFMFile::LayerGroup* pkGroup = kFile.GetLayerGroup(uiGroup)) {
            Touch(pkGroup->GetName());
            for (std::uint32_t ui = 0; ui < pkGroup->GetMemberCount(); ui++) {
                static_cast<void>(pkGroup->GetMember(ui)->m_uiSynchronizeToEventCode);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_kFolder;
    static const bool s_bReady = s_kFolder.IsValid() && SetClientFolder(s_kFolder.Path().c_str());
    if (!s_bReady) {
        std::abort();
    }
    if (!s_kFolder.WriteFile("Actors/actor.kfm",
                             std::string_view(reinterpret_cast<const char*>(pucData), uiSize))) {
        std::abort();
    }

    const std::uint32_t uiLiveBefore = NiRefObject::GetLiveObjectCount();
    {
        NiRefPtr<NiKFMFile> spFile = new NiKFMFile;
        const std::uint32_t uiResult = spFile->Load("Actors\\actor.kfm");
        if (uiResult != 0 && uiResult != 14 && uiResult != 15) {
            std::abort(); // the file opens; only these results remain
        }
        WalkFile(*spFile);
        spFile->ResolveChainDurations();
        spFile->SetBasePath("C:\\Data\\Char\\");
        WalkFile(*spFile);
        // Replacing every sequence frees its transitions but never the shared defaults.
        std::unique_ptr<std::uint32_t[]> spIDs;
        std::uint32_t uiCount = 0;
        spFile->GetSequenceIDs(spIDs, uiCount);
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            spFile->AddSequence(spIDs[ui], nullptr, 0);
        }
        if (!spFile->GetDefaultSyncTransition()->IsSharedDefault() ||
            !spFile->GetDefaultNonSyncTransition()->IsSharedDefault()) {
            std::abort();
        }
    }
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // the file object outlived its last reference
    }
    return 0;
}
