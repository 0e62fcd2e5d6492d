/*
 * Builds, streams and compares lists of object names paired with controllers. Depending on the
 * file version, loading either takes the sequence straight from the stream or rebuilds it from a
 * helper's extra data and controller chain. In the direct case LoadBinary adds the names and
 * ResolveLinks adds the controllers later in the same order, so the two arrays match only after
 * both have run. LoadFromFile wraps this in a shared stack of file names, which nested loads
 * consult before they start.
 */
#include "engine/animation/NiSequence.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "engine/animation/NiSequenceStreamHelper.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/object/NiExtraData.h"
#include "engine/core/object/NiHeapText.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiStringExtraData.h"

namespace {

// The files LoadFromFile is loading, outermost first; a file that leads back to one of them
// gets no sequence instead of loading again and again.
constexpr std::uint32_t MAX_NESTED_FILES = 64;
// Holds the callers' pointers, not copies. Only entries below g_uiLoadingFiles count; a pop lowers
// the counter and leaves the old pointer unread.
const char* g_apcLoadingFiles[MAX_NESTED_FILES];
std::uint32_t g_uiLoadingFiles = 0;

} // namespace

// Compares text only and does not resolve paths: "Anim\Walk.kf" equals "anim/walk.KF", but
// "./a.kf" and "a.kf" differ.
bool NiSequence::IsSameFileName(const char* pcA, const char* pcB) {
    if (!pcA || !pcB) {
        return false;
    }
    for (;; pcA++, pcB++) {
        // tolower is defined for unsigned char values and EOF only, so a negative char has to be
        // converted first.
        char cA = static_cast<char>(std::tolower(static_cast<unsigned char>(*pcA)));
        char cB = static_cast<char>(std::tolower(static_cast<unsigned char>(*pcB)));
        cA = cA == '\\' ? '/' : cA;
        cB = cB == '\\' ? '/' : cB;
        if (cA != cB) {
            return false;
        }
        // Both characters are equal here, so one test finds the end of both names. "a.kf" and
        // "a.kfm" have already parted at the fifth character.
        if (cA == '\0') {
            return true;
        }
    }
}

namespace {

// RebuildFromHelper
//   The sequence of an old keyframe file's stream helper (see LoadFromStream).
NiSequencePtr RebuildFromHelper(NiSequenceStreamHelper& kHelper, const char* pcName) {
    NiSequencePtr spSequence =
        new NiSequence(pcName ? pcName : kHelper.GetName(), NiSequence::STREAM_ARRAY_SIZE,
                       NiSequence::STREAM_ARRAY_SIZE);

    std::uint32_t ui = 0;
    // Text keys go first so that the remaining positions line up with the controller chain: [keys,
    // "Arm", "Leg"] becomes ["Arm", "Leg"], and "Arm" gets the first controller. After a removal
    // the same position is examined again. With several text key objects the last one stays.
    while (ui < kHelper.GetExtraDataSize()) {
        NiTextKeyExtraData* pkKeys = NiDynamicCast<NiTextKeyExtraData>(kHelper.GetExtraDataAt(ui));
        if (pkKeys) {
            // The sequence takes its reference before the helper drops the keys, which could
            // otherwise be destroyed in between.
            spSequence->SetTextKeys(pkKeys);
            kHelper.RemoveExtraDataAt(ui);
        } else {
            ui++;
        }
    }

    // One controller per extra data position; the walk ends with the chain (or the names).
    NiTimeControllerPtr spController = kHelper.GetControllers();
    for (ui = 0; spController && ui < kHelper.GetExtraDataSize(); ui++) {
        NiStringExtraData* pkName = NiDynamicCast<NiStringExtraData>(kHelper.GetExtraDataAt(ui));
        // Extra data of another class still uses up a controller: that controller leaves the chain
        // without joining a pair, and later names keep their positions.
        if (pkName) {
            // A controller that is not an NiTransformController is stored as null, so the name
            // stays in the list without a controller.
            spSequence->AddNameAndController(pkName->GetValue(),
                                             NiDynamicCast<NiTransformController>(spController));
        }
        // The successor is fetched while the controller is still linked; spController keeps the
        // controller alive through its removal.
        NiTimeControllerPtr spNext = spController->GetNext();
        kHelper.RemoveController(spController);
        // The controller outlives the helper in the sequence: it must not point back at it.
        if (spController->GetTarget() == &kHelper) {
            spController->SetTarget(nullptr);
        }
        spController = spNext;
    }
    // The sequence has its own copies of the names, so the helper's strings are no longer needed.
    kHelper.RemoveAllExtraData();
    return spSequence;
}

} // namespace

NiSequence::NiSequence(const char* pcName, std::uint32_t uiInitialSize, std::uint32_t uiGrowBy)
    : m_pcName(NiCopyText(pcName)), m_kNames(uiInitialSize, uiGrowBy),
      m_kControllers(uiInitialSize, uiGrowBy), m_uiValue(0) {}

NiSequence::~NiSequence() {
    // The name array holds plain pointers and does not free them, unlike the controller array,
    // whose references release themselves. Null names are harmless to delete[].
    for (std::uint32_t ui = 0; ui < m_kNames.GetSize(); ui++) {
        delete[] m_kNames.GetAt(ui);
    }
    m_kNames.RemoveAll();
}

NiObject* NiSequence::CreateObject() {
    return new NiSequence(nullptr, STREAM_ARRAY_SIZE, STREAM_ARRAY_SIZE);
}

NiSequencePtr NiSequence::LoadFromStream(NiObjectStream& kStream, std::uint32_t uiIndex,
                                         const char* pcName) {
    NiObject* pkObject = kStream.GetObjectAt(uiIndex);
    if (kStream.GetFileVersion() >= SEQUENCE_FILE_VERSION) {
        NiSequencePtr spSequence = NiDynamicCast<NiSequence>(pkObject);
        if (spSequence && pcName) {
            spSequence->SetName(pcName);
        }
        return spSequence;
    }
    NiSequenceStreamHelper* pkHelper = NiDynamicCast<NiSequenceStreamHelper>(pkObject);
    if (!pkHelper) {
        return nullptr;
    }
    return RebuildFromHelper(*pkHelper, pcName);
}

NiSequencePtr NiSequence::LoadFromFile(const char* pcFileName, std::uint32_t uiIndex,
                                       const char* pcName) {
    // The push comes last, so a refusal leaves the stack unchanged and needs no pop. After a
    // successful push there is no early return that could miss the pop.
    if (!pcFileName || IsFileLoading(pcFileName) || !PushLoadingFile(pcFileName)) {
        return nullptr;
    }
    NiSequencePtr spSequence;
    {
        // The stream is destroyed at the end of this block, before the name is popped; spSequence
        // keeps the result alive beyond it.
        NiObjectStream kStream;
        if (kStream.Load(pcFileName)) {
            spSequence = LoadFromStream(kStream, uiIndex, pcName);
        }
    }
    PopLoadingFile();
    return spSequence;
}

bool NiSequence::PushLoadingFile(const char* pcFileName) {
    if (!pcFileName || !pcFileName[0] || g_uiLoadingFiles == MAX_NESTED_FILES) {
        return false;
    }
    g_apcLoadingFiles[g_uiLoadingFiles++] = pcFileName;
    return true;
}

void NiSequence::PopLoadingFile() {
    if (g_uiLoadingFiles > 0) {
        g_uiLoadingFiles--;
    }
}

bool NiSequence::IsFileLoading(const char* pcFileName) {
    if (!pcFileName) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < g_uiLoadingFiles; ui++) {
        if (IsSameFileName(g_apcLoadingFiles[ui], pcFileName)) {
            return true;
        }
    }
    return false;
}

void NiSequence::AddNameAndController(const char* pcObjectName, NiTimeController* pkController) {
    // release() hands the copy to the array, to be freed by the destructor. Both arrays grow in
    // each call, nulls included, because an index must mean the same pair in both.
    m_kNames.Add(NiCopyText(pcObjectName).release());
    m_kControllers.Add(pkController);
}

void NiSequence::SetName(const char* pcName) {
    m_pcName = NiCopyText(pcName);
}

void NiSequence::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    char* pcName = nullptr;
    kStream.LoadCString(pcName);
    m_pcName.reset(pcName);
    kStream.LoadBinary(m_uiValue);
    // Only the id is read here. ResolveLinks must ask for the objects in this same order: text
    // keys first, then one controller per name.
    kStream.ReadLinkID();

    std::uint32_t uiCount = 0;
    kStream.LoadBinary(uiCount);
    // Each pair takes its name's length and its link at least.
    if (!kStream.CanRead(uiCount, 8)) {
        // Leaves the new sequence without pairs, so ResolveLinks asks for no controllers either.
        return;
    }
    // A failed read ends the loop, and the names added so far stay. Each pass adds one name and
    // reads one link, which lets ResolveLinks use the name count as its link count.
    for (std::uint32_t ui = 0; ui < uiCount && !kStream.HasReadFailed(); ui++) {
        char* pcObjectName = nullptr;
        kStream.LoadCString(pcObjectName);
        m_kNames.Add(pcObjectName);
        kStream.ReadLinkID();
    }
}

void NiSequence::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);
    m_spTextKeys = kStream.GetObjectFromLinkIDAs<NiTextKeyExtraData>();
    for (std::uint32_t ui = 0; ui < m_kNames.GetSize(); ui++) {
        m_kControllers.Add(kStream.GetObjectFromLinkIDAs<NiTimeController>());
    }
}

void NiSequence::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveCString(m_pcName.get());
    kStream.SaveBinary(m_uiValue);
    kStream.SaveLinkID(m_spTextKeys);
    kStream.SaveBinary(GetCount());
    for (std::uint32_t ui = 0; ui < GetCount(); ui++) {
        kStream.SaveCString(GetObjectNameAt(ui));
        kStream.SaveLinkID(GetControllerAt(ui));
    }
}

bool NiSequence::RegisterForSave(NiObjectStream& kStream) {
    // An object reached a second time stops here, which also ends reference cycles.
    if (!NiObject::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spTextKeys) {
        m_spTextKeys->RegisterForSave(kStream);
    }
    for (std::uint32_t ui = 0; ui < GetCount(); ui++) {
        if (NiTimeController* pkController = GetControllerAt(ui)) {
            pkController->RegisterForSave(kStream);
        }
    }
    return true;
}

bool NiSequence::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiSequence* pkOther = NiDynamicCast<NiSequence>(pkObject);
    if (!pkOther || !NiIsTextEqual(GetName(), pkOther->GetName()) ||
        m_uiValue != pkOther->m_uiValue || GetCount() != pkOther->GetCount()) {
        return false;
    }
    // The first test rejects the case where just one side has text keys, so IsEqual is reached
    // only with both present.
    if ((m_spTextKeys == nullptr) != (pkOther->m_spTextKeys == nullptr) ||
        (m_spTextKeys && !m_spTextKeys->IsEqual(pkOther->m_spTextKeys))) {
        return false;
    }
    // Pairs are compared by position: the same pairs in another order make the sequences unequal.
    for (std::uint32_t ui = 0; ui < GetCount(); ui++) {
        NiTimeController* pkMine = GetControllerAt(ui);
        NiTimeController* pkTheirs = pkOther->GetControllerAt(ui);
        if (!NiIsTextEqual(GetObjectNameAt(ui), pkOther->GetObjectNameAt(ui)) ||
            (pkMine == nullptr) != (pkTheirs == nullptr) ||
            (pkMine && !pkMine->IsEqual(pkTheirs))) {
            return false;
        }
    }
    return true;
}
