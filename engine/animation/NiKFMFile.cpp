/*
 * Holds one actor file in memory and fills it from disk: a model path and root name, sequences
 * under their event codes with their transitions to other codes, and layer groups under their ids.
 * Load tells form and version from the first line, sets the base path and hands the rest to
 * ReadText or ReadBinary, which store nearly all they parse through the Add functions. A sequence
 * must be added before its transitions, a transition before its stages and key pairs, and a group
 * before its members, because each Add looks up its parent and returns an error code without it.
 * Two default transitions are shared by pointer among sequences, so freeing has to tell them from
 * owned ones. Full paths are built on request in a single buffer that the next join replaces.
 */
#include "engine/animation/NiKFMFile.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/object/NiBinaryStream.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiHeapText.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The shared defaults' duration in seconds.
constexpr float DEFAULT_DURATION = 0.25f;

// The buffer the file is opened with.
constexpr std::uint32_t FILE_BUFFER_SIZE = 32768;

// The delimiters of a field, and of the keyword before a keyword's value.
constexpr const char* FIELD_DELIMITERS = "#\n";
// A blank ends a keyword but not a field, so a file name such as "run fast.kf" stays whole as a
// field. '#' is absent here, so "EVENTCODE#5" is read as one token and matches no keyword.
constexpr const char* KEYWORD_DELIMITERS = " \n";

// AppendDoubling
//   Appends kValue, doubling the array's room first when it is full (from 1).
template <class T>
void AppendDoubling(std::vector<T>& kArray, T&& kValue) {
    // Growth is set by hand because push_back alone leaves the step to the library;
    // GetChainCapacity makes the resulting room visible. Five appends to an empty array ask for
    // room for 1, 2, 4 and then 8.
    if (kArray.size() == kArray.capacity()) {
        kArray.reserve(kArray.empty() ? 1 : kArray.capacity() * 2);
    }
    // T is deduced from both parameters, so a caller must pass an rvalue: a named object needs
    // std::move. The value may be a unique_ptr, which can only be moved.
    kArray.push_back(std::move(kValue));
}

// CopyWithDirectory
//   A heap copy of pcDirectory followed by pcPath, cut at 259 characters; pcPath alone without
//   a directory; null for a null path.
std::unique_ptr<char[]> CopyWithDirectory(const char* pcDirectory, const char* pcPath) {
    if (!pcPath) {
        return nullptr;
    }
    // No separator is put between the parts, so the directory has to bring its own: "art\" and
    // "cat.nif" give "art\cat.nif", while "art" would give "artcat.nif".
    if (!pcDirectory) {
        return NiCopyText(pcPath);
    }
    char acJoined[NiKFMFile::MAX_PATH_LENGTH];
    BoundedSprintf(acJoined, sizeof(acJoined), "%s%s", pcDirectory, pcPath);
    return NiCopyText(acJoined);
}

// ParseInteger
//   The decimal integer at the start of pcText after blanks, with an optional sign, taken
//   modulo 2^32 ("-2" and "4294967294" both give 0xFFFFFFFE); 0 without digits.
std::uint32_t ParseInteger(const char* pcText) {
    const char* pc = pcText;
    while (*pc == ' ' || *pc == '\t') {
        pc++;
    }
    bool bNegative = false;
    if (*pc == '-' || *pc == '+') {
        bNegative = *pc == '-';
        pc++;
    }
    // Unsigned arithmetic makes overlong numbers wrap instead of overflowing. Callers that want a
    // signed number cast the result: "-1" becomes 0xFFFFFFFF here and -1 after the cast, so a
    // count written that way makes their loops run zero times.
    std::uint32_t uiValue = 0;
    for (; *pc >= '0' && *pc <= '9'; pc++) {
        uiValue = uiValue * 10u + static_cast<std::uint32_t>(*pc - '0');
    }
    return bNegative ? 0u - uiValue : uiValue;
}

// ParseDuration
//   The decimal number (optional sign, digits, optional fraction) at the start of pcText after
//   blanks; 0 without digits, infinity past the float range.
float ParseDuration(const char* pcText) {
    const char* pc = pcText;
    while (*pc == ' ' || *pc == '\t') {
        pc++;
    }
    bool bNegative = false;
    // from_chars does not accept a leading '+', so the sign is taken off first and applied at the
    // end.
    if (*pc == '-' || *pc == '+') {
        bNegative = *pc == '-';
        pc++;
    }
    const char* pcEnd = pc + std::strlen(pc);
    float fValue = 0.0f;
    // from_chars ignores the locale, so '.' is the decimal point on every machine. The fixed
    // format reads no exponent: "1e3" gives 1. Text after the number is ignored.
    const std::from_chars_result kResult =
        std::from_chars(pc, pcEnd, fValue, std::chars_format::fixed);
    // from_chars leaves the value untouched when it reports an error, so both error cases set the
    // result themselves.
    if (kResult.ec == std::errc::result_out_of_range) {
        fValue = std::numeric_limits<float>::infinity();
    } else if (kResult.ec != std::errc()) {
        fValue = 0.0f;
    }
    return bNegative ? -fValue : fValue;
}

// The tokens of one text line, taken as the C library's strtok takes them: leading delimiters
// are skipped (so empty fields vanish), a token ends at the next delimiter, which is cut out.
class LineTokens {
public:
    // Keeps a pointer into the caller's buffer and writes terminators into it. The tokens handed
    // out point there too, so they last only as long as the buffer and its present line.
    explicit LineTokens(char* pcLine) : m_pcNext(pcLine) {}

    // Next
    //   The next token up to one of the delimiters; null when the line has no more.
    const char* Next(const char* pcDelimiters) {
        // The delimiters may change from call to call, which is how one line mixes fields and
        // keywords. On "EVENTCODE 5#TYPE BLEND", a keyword read returns "EVENTCODE", a field read
        // then returns "5", and the next keyword read starts at "TYPE".
        char* pcToken = m_pcNext + std::strspn(m_pcNext, pcDelimiters);
        if (!*pcToken) {
            // Parked on the terminator, so further calls keep returning null.
            m_pcNext = pcToken;
            return nullptr;
        }
        char* pcEnd = pcToken + std::strcspn(pcToken, pcDelimiters);
        // Steps past the cut delimiter only when there was one; at the end of the line the pointer
        // must stay on the terminator, not move beyond it.
        if (*pcEnd) {
            *pcEnd = '\0';
            pcEnd++;
        }
        m_pcNext = pcEnd;
        return pcToken;
    }

    // Field
    //   The next field; null when there is none.
    const char* Field() { return Next(FIELD_DELIMITERS); }

    // Value
    //   The value field after the keyword pcKeyword; null when the keyword is not next or the
    //   value is missing.
    const char* Value(const char* pcKeyword) {
        const char* pcToken = Next(KEYWORD_DELIMITERS);
        // The keyword has been consumed even when it does not match, so a caller cannot go back
        // and try another one; ReadText treats null as a format error.
        if (!pcToken || std::strcmp(pcToken, pcKeyword) != 0) {
            return nullptr;
        }
        return Field();
    }

    // Text
    //   The next field as a text: false when it is missing; "NULL" gives a null pcText.
    bool Text(const char*& pcText) {
        const char* pcToken = Field();
        if (!pcToken) {
            return false;
        }
        // The return value tells a missing field from an explicit "NULL". An empty field cannot
        // stand for null, because the tokenizer skips it and would return the field after it.
        pcText = std::strcmp(pcToken, "NULL") == 0 ? nullptr : pcToken;
        return true;
    }

private:
    char* m_pcNext;
};

// ReadPathLine
//   Reads the next line, which must be pcKeyword # path-or-"NULL"; false otherwise. The path
//   (a copy, null for "NULL") goes to spPath.
bool ReadPathLine(NiBinaryStream& kFile, const char* pcKeyword, std::unique_ptr<char[]>& spPath) {
    char acLine[NiKFMFile::MAX_LINE_LENGTH + 1];
    // Uses a line buffer of its own, so the tokens the caller still holds from its line stay
    // intact. The line must follow directly: comment lines are not skipped here.
    if (kFile.ReadLine(acLine, sizeof(acLine)) == 0) {
        return false;
    }
    LineTokens kTokens(acLine);
    const char* pcFirst = kTokens.Field();
    const char* pcPath = nullptr;
    if (!pcFirst || std::strcmp(pcFirst, pcKeyword) != 0 || !kTokens.Text(pcPath)) {
        return false;
    }
    spPath = NiCopyText(pcPath);
    return true;
}

// The numbers and strings of a binary actor file, each read checked and every length and count
// held against the bytes the file has left.
class BinaryFields {
public:
    // Borrows the stream and keeps no position of its own, so several readers on one stream, as
    // the ReadBinary functions make them, carry on from each other.
    explicit BinaryFields(NiBinaryStream& kFile) : m_kFile(kFile) {}

    // U8 / U32 / F32
    //   One number in the file's byte order; false on a short read.
    bool U8(std::uint8_t& ucValue) { return NiStreamLoadBinary(m_kFile, ucValue); }
    bool U32(std::uint32_t& uiValue) { return NiStreamLoadBinary(m_kFile, uiValue); }
    bool F32(float& fValue) { return NiStreamLoadBinary(m_kFile, fValue); }

    // Count
    //   A u32 count of records of at least uiRecordBytes bytes each; false on a short read or
    //   when the records cannot fit in what is left.
    bool Count(std::uint32_t& uiCount, std::uint64_t uiRecordBytes) {
        // The product is taken in 64 bits because it would wrap in 32: 268435456 records of 16
        // bytes come to 4294967296, which is 0 modulo 2^32 and would pass. The test uses the
        // smallest record size, so it bounds the loops but does not replace the checks on the
        // single reads.
        return U32(uiCount) &&
               static_cast<std::uint64_t>(uiCount) * uiRecordBytes <= m_kFile.GetRemainingBytes();
    }

    // String
    //   A u32 length and that many bytes into a new text; a length below 1 (signed) gives null.
    //   False on a short read or a length past the end of the file.
    bool String(std::unique_ptr<char[]>& spText) {
        // Clears the target first, so a text reused from an earlier record cannot survive a null
        // string or a failed read.
        spText.reset();
        std::uint32_t uiLength = 0;
        if (!U32(uiLength)) {
            return false;
        }
        // Lengths of 0 and those with the top bit set, such as 0xFFFFFFFF, take no further bytes
        // and count as success with a null text. This also keeps the length plus terminator below
        // from wrapping.
        if (static_cast<std::int32_t>(uiLength) < 1) {
            return true;
        }
        // Checked before allocating, so a wrong length cannot ask for more memory than the file
        // could fill.
        if (uiLength > m_kFile.GetRemainingBytes()) {
            return false;
        }
        std::unique_ptr<char[]> spRead(new char[uiLength + 1]);
        if (m_kFile.Read(spRead.get(), uiLength) != uiLength) {
            return false;
        }
        spRead[uiLength] = '\0';
        spText = std::move(spRead);
        return true;
    }

private:
    NiBinaryStream& m_kFile;
};

} // namespace

// ---- TextKeyPair, Transition, Sequence, LayerGroup ----

NiKFMFile::TextKeyPair::TextKeyPair(const char* pcStartKey, const char* pcTargetKey)
    : m_pcStartKey(NiCopyText(pcStartKey)), m_pcTargetKey(NiCopyText(pcTargetKey)) {}

NiKFMFile::Transition::Transition(std::uint32_t uiType, float fDuration,
                                  std::uint32_t uiDefaultKind)
    : m_uiType(uiType), m_fDuration(fDuration), m_uiDefaultKind(uiDefaultKind) {}

std::uint32_t NiKFMFile::Transition::GetTextKeyPairCount() const {
    return static_cast<std::uint32_t>(m_kTextKeyPairs.size());
}

// Null past the end. Pairs are held through pointers, so the returned address stays good when more
// pairs are appended, unlike the one from GetChainInfo.
const NiKFMFile::TextKeyPair* NiKFMFile::Transition::GetTextKeyPair(std::uint32_t uiIndex) const {
    return uiIndex < m_kTextKeyPairs.size() ? m_kTextKeyPairs[uiIndex].get() : nullptr;
}

std::uint32_t NiKFMFile::Transition::GetChainCount() const {
    return static_cast<std::uint32_t>(m_kChain.size());
}

// Points into the array itself: appending a stage may move the storage and leave an earlier result
// dangling. An index past the end gives null.
const NiKFMFile::ChainInfo* NiKFMFile::Transition::GetChainInfo(std::uint32_t uiIndex) const {
    return uiIndex < m_kChain.size() ? &m_kChain[uiIndex] : nullptr;
}

// The allocated room, not the number of stages: after three stages appended by doubling it is at
// least 4 while GetChainCount gives 3.
std::uint32_t NiKFMFile::Transition::GetChainCapacity() const {
    return static_cast<std::uint32_t>(m_kChain.capacity());
}

// Decided by the kind fixed at construction, because ReadBinary may overwrite the type of a shared
// default with one from the file. The type is looked at only when the kind is
// TYPE_DEFAULT_INVALID.
bool NiKFMFile::Transition::IsSharedDefault() const {
    if (m_uiDefaultKind == TYPE_DEFAULT_SYNC || m_uiDefaultKind == TYPE_DEFAULT_NONSYNC) {
        return true;
    }
    return m_uiDefaultKind == TYPE_DEFAULT_INVALID &&
           (m_uiType == TYPE_DEFAULT_SYNC || m_uiType == TYPE_DEFAULT_NONSYNC);
}

// Takes its own copy of the file name, so callers may pass a temporary. The sequence starts
// without transitions.
NiKFMFile::Sequence::Sequence(std::uint32_t uiEventCode, const char* pcFilename,
                              std::uint32_t uiAnimIndex)
    : m_uiEventCode(uiEventCode), m_pcFilename(NiCopyText(pcFilename)), m_uiAnimIndex(uiAnimIndex) {
}

NiKFMFile::LayerGroup::LayerGroup(std::uint32_t uiGroupID, const char* pcName)
    : m_uiGroupID(uiGroupID), m_pcName(NiCopyText(pcName)) {}

std::uint32_t NiKFMFile::LayerGroup::GetMemberCount() const {
    return static_cast<std::uint32_t>(m_kMembers.size());
}

// The address points into the member array, so adding a member to the group may invalidate it.
// Null past the end.
const NiKFMFile::LayerGroupMember* NiKFMFile::LayerGroup::GetMember(std::uint32_t uiIndex) const {
    return uiIndex < m_kMembers.size() ? &m_kMembers[uiIndex] : nullptr;
}

void NiKFMFile::FreeEntry(Sequence* pkSequence) {
    delete pkSequence;
}

void NiKFMFile::FreeEntry(LayerGroup* pkGroup) {
    delete pkGroup;
}

// The shared defaults belong to the file object's two unique_ptrs and can sit in many sequences'
// maps, so deleting them here would free them more than once. The test reads the transition, which
// therefore must still be alive.
void NiKFMFile::FreeEntry(Transition* pkTransition) {
    if (pkTransition && !pkTransition->IsSharedDefault()) {
        delete pkTransition;
    }
}

// ---- the file object ----

NiKFMFile::NiKFMFile(const char* pcBasePath)
    : m_pcBasePath(NiCopyText(pcBasePath)), m_spDefaultSyncTrans(std::make_unique<Transition>(
                                                TYPE_MORPH, DEFAULT_DURATION, TYPE_DEFAULT_SYNC)),
      m_spDefaultNonSyncTrans(
          std::make_unique<Transition>(TYPE_CROSSFADE, DEFAULT_DURATION, TYPE_DEFAULT_NONSYNC)) {}

NiKFMFile::~NiKFMFile() {
    // The sequences go first: the transitions they free are told from the shared defaults,
    // which must still be there.
    m_kSequences.RemoveAll();
    m_kLayerGroups.RemoveAll();
}

// Replaces only the stored base; paths already in the sequences stay as they are and are joined to
// the new base on the next GetFullPath. Null removes the base.
void NiKFMFile::SetBasePath(const char* pcBasePath) {
    m_pcBasePath = NiCopyText(pcBasePath);
}

void NiKFMFile::SetModel(const char* pcModelPath, const char* pcModelRoot) {
    m_pcModelPath = NiCopyText(pcModelPath);
    m_pcModelRoot = NiCopyText(pcModelRoot);
}

// GetAt fills the pointer only when it finds the code, so the null set beforehand is the answer
// for an unknown one.
NiKFMFile::Sequence* NiKFMFile::FindSequence(std::uint32_t uiEventCode) const {
    Sequence* pkSequence = nullptr;
    m_kSequences.GetAt(uiEventCode, pkSequence);
    return pkSequence;
}

// Null both for an unknown source and for a known source without a transition to the destination;
// HasTransition and the Add functions tell the two apart by their result codes. The pointer may be
// a shared default, so changing the object through it can affect other pairs.
NiKFMFile::Transition* NiKFMFile::FindTransition(std::uint32_t uiSrcID,
                                                 std::uint32_t uiDesID) const {
    Sequence* pkSequence = FindSequence(uiSrcID);
    Transition* pkTransition = nullptr;
    if (pkSequence) {
        pkSequence->m_kTransitions.GetAt(uiDesID, pkTransition);
    }
    return pkTransition;
}

const NiKFMFile::Sequence* NiKFMFile::GetSequence(std::uint32_t uiEventCode) const {
    return FindSequence(uiEventCode);
}

const NiKFMFile::LayerGroup* NiKFMFile::GetLayerGroup(std::uint32_t uiGroupID) const {
    LayerGroup* pkGroup = nullptr;
    m_kLayerGroups.GetAt(uiGroupID, pkGroup);
    return pkGroup;
}

// Hands the caller a new array in the map's own order, which need not be the order of adding. With
// no sequences the pointer is null and the count 0.
void NiKFMFile::GetSequenceIDs(std::unique_ptr<std::uint32_t[]>& spIDs,
                               std::uint32_t& uiCount) const {
    uiCount = m_kSequences.GetCount();
    spIDs.reset();
    if (uiCount == 0) {
        return;
    }
    spIDs.reset(new std::uint32_t[uiCount]);
    std::uint32_t uiIndex = 0;
    // The index test keeps writes inside the array even if the walk went on past the count.
    for (auto kPos = m_kSequences.GetFirstPos(); kPos && uiIndex < uiCount;) {
        std::uint32_t uiCode = 0;
        Sequence* pkSequence = nullptr;
        m_kSequences.GetNext(kPos, uiCode, pkSequence);
        spIDs[uiIndex++] = uiCode;
    }
}

// An unknown source returns an error and leaves bHas as the caller set it, so the result code must
// be tested first.
std::uint32_t NiKFMFile::HasTransition(std::uint32_t uiSrcID, std::uint32_t uiDesID,
                                       bool& bHas) const {
    const Sequence* pkSequence = FindSequence(uiSrcID);
    if (!pkSequence) {
        return KFM_ERR_SEQUENCE;
    }
    Transition* pkTransition = nullptr;
    bHas = pkSequence->m_kTransitions.GetAt(uiDesID, pkTransition);
    return KFM_SUCCESS;
}

const NiKFMFile::Transition* NiKFMFile::GetTransition(std::uint32_t uiSrcID,
                                                      std::uint32_t uiDesID) const {
    return FindTransition(uiSrcID, uiDesID);
}

// ---- paths ----

const char* NiKFMFile::GetFullPath(const char* pcPath) {
    if (!pcPath) {
        return nullptr;
    }
    // A colon anywhere or two leading backslashes marks the path as complete, and the argument
    // itself is returned. A relative path needs a base; Load leaves none when the file name holds
    // no backslash, and the result is then null.
    if (std::strchr(pcPath, ':') || (pcPath[0] == '\\' && pcPath[1] == '\\')) {
        return pcPath;
    }
    if (!m_pcBasePath) {
        return nullptr;
    }
    return JoinBasePath(pcPath, m_pcBasePath.get());
}

const char* NiKFMFile::GetFullModelPath() {
    return GetFullPath(m_pcModelPath.get());
}

// The result is either the sequence's own text or the shared path buffer. The latter holds only
// until the next join, so copy it before asking for a second path.
const char* NiKFMFile::GetFullSequencePath(std::uint32_t uiEventCode) {
    const Sequence* pkSequence = FindSequence(uiEventCode);
    return pkSequence ? GetFullPath(pkSequence->GetFilename()) : nullptr;
}

const char* NiKFMFile::JoinBasePath(const char* pcPath, const char* pcBase) {
    char acBase[MAX_PATH_LENGTH];
    BoundedStrcpy(acBase, sizeof(acBase), pcBase ? pcBase : "");
    const char* pcRest = pcPath ? pcPath : "";
    // Each leading "..\" takes one directory off the base. With "C:\game\art\" and "..\snd\a.kf",
    // the base is cut to "C:\game\art", then after its last backslash to "C:\game\", giving
    // "C:\game\snd\a.kf". A "..\" further inside the path is left alone.
    while (std::strncmp(pcRest, "..\\", 3) == 0) {
        pcRest += 3;
        std::size_t uiLength = std::strlen(acBase);
        // A bare drive root such as C:\ keeps its backslash.
        if (uiLength > 3 && acBase[uiLength - 1] == '\\') {
            acBase[--uiLength] = '\0';
        }
        // At a drive root this finds the backslash of "C:\" and changes nothing, so surplus "..\"
        // steps stop at the root. A base without a backslash stays as it is.
        if (char* pcLast = std::strrchr(acBase, '\\')) {
            pcLast[1] = '\0';
        }
    }
    // The whole text is built before the buffer is replaced, so pcPath may itself point into the
    // old buffer.
    const std::string kJoined = std::string(acBase) + pcRest;
    m_pcPathBuffer = NiCopyText(kJoined.c_str());
    return m_pcPathBuffer.get();
}

// ---- building ----

std::uint32_t NiKFMFile::AddSequence(std::uint32_t uiEventCode, const char* pcFilename,
                                     std::uint32_t uiAnimIndex) {
    // The code serves as the map key and is also stored in the entry. Always succeeds.
    m_kSequences.SetAt(uiEventCode, new Sequence(uiEventCode, pcFilename, uiAnimIndex));
    return KFM_SUCCESS;
}

// Only the source must exist. The destination is not checked, so a file may name sequences that it
// declares further down.
std::uint32_t NiKFMFile::AddTransition(std::uint32_t uiSrcID, std::uint32_t uiDesID,
                                       std::uint32_t uiType, float fDuration) {
    Sequence* pkSequence = FindSequence(uiSrcID);
    if (!pkSequence) {
        return KFM_ERR_SEQUENCE;
    }
    Transition* pkTransition = nullptr;
    // Default types share one object per kind, and fDuration is ignored for them: the pair uses
    // the duration stored in the shared default. Any other type gets a transition of its own.
    if (uiType == TYPE_DEFAULT_SYNC) {
        pkTransition = m_spDefaultSyncTrans.get();
    } else if (uiType == TYPE_DEFAULT_NONSYNC) {
        pkTransition = m_spDefaultNonSyncTrans.get();
    } else {
        pkTransition = new Transition(uiType, fDuration);
    }
    pkSequence->m_kTransitions.SetAt(uiDesID, pkTransition);
    return KFM_SUCCESS;
}

std::uint32_t NiKFMFile::AddChainAnimation(std::uint32_t uiSrcID, std::uint32_t uiDesID,
                                           std::uint32_t uiSequenceID, float fDuration) {
    Sequence* pkSequence = FindSequence(uiSrcID);
    if (!pkSequence) {
        return KFM_ERR_SEQUENCE;
    }
    Transition* pkTransition = nullptr;
    if (!pkSequence->m_kTransitions.GetAt(uiDesID, pkTransition)) {
        return KFM_ERR_TRANSITION;
    }
    // Stages are accepted only on a chain, so the type must be set before the first stage is
    // added; ReadText relies on this order.
    if (pkTransition->m_uiType != TYPE_CHAIN) {
        return KFM_ERR_TRANSITION_TYPE;
    }
    // The stage is appended before the test because the validation walks the stored chain; a
    // refused stage is taken off again, leaving the chain as it was.
    AppendDoubling(pkTransition->m_kChain, ChainInfo{uiSequenceID, fDuration});
    if (!IsChainValid(*pkTransition, uiSrcID, uiDesID)) {
        pkTransition->m_kChain.pop_back();
        return KFM_ERR_CHAIN_CYCLE;
    }
    return KFM_SUCCESS;
}

std::uint32_t NiKFMFile::AddTextKeyPair(std::uint32_t uiSrcID, std::uint32_t uiDesID,
                                        const char* pcStartKey, const char* pcTargetKey) {
    Sequence* pkSequence = FindSequence(uiSrcID);
    if (!pkSequence) {
        return KFM_ERR_SEQUENCE;
    }
    Transition* pkTransition = nullptr;
    if (!pkSequence->m_kTransitions.GetAt(uiDesID, pkTransition)) {
        return KFM_ERR_TRANSITION;
    }
    // Key pairs are taken only for blends, and at least one of the two keys must be given.
    // ReadBinaryTransition does not come through here and is not bound by either rule.
    if (pkTransition->m_uiType != TYPE_BLEND) {
        return KFM_ERR_TRANSITION_TYPE;
    }
    if (!pcStartKey && !pcTargetKey) {
        return KFM_ERR_NULL_TEXT_KEYS;
    }
    AppendDoubling(pkTransition->m_kTextKeyPairs,
                   std::make_unique<TextKeyPair>(pcStartKey, pcTargetKey));
    return KFM_SUCCESS;
}

std::uint32_t NiKFMFile::AddLayerGroup(std::uint32_t uiGroupID, const char* pcName) {
    m_kLayerGroups.SetAt(uiGroupID, new LayerGroup(uiGroupID, pcName));
    return KFM_SUCCESS;
}

std::uint32_t NiKFMFile::AddLayerGroupMember(std::uint32_t uiGroupID, std::uint32_t uiEventCode,
                                             std::int32_t iPriority, float fWeight,
                                             float fEaseInTime, float fEaseOutTime,
                                             std::uint32_t uiSynchronizeToEventCode) {
    // The group must already exist. Members are kept in the order of the calls, and the same event
    // code may be added more than once.
    LayerGroup* pkGroup = nullptr;
    if (!m_kLayerGroups.GetAt(uiGroupID, pkGroup)) {
        return KFM_ERR_LAYER_GROUP;
    }
    LayerGroupMember kMember;
    kMember.m_uiEventCode = uiEventCode;
    kMember.m_iPriority = iPriority;
    kMember.m_fWeight = fWeight;
    kMember.m_fEaseInTime = fEaseInTime;
    kMember.m_fEaseOutTime = fEaseOutTime;
    kMember.m_uiSynchronizeToEventCode = uiSynchronizeToEventCode;
    AppendDoubling(pkGroup->m_kMembers, std::move(kMember));
    return KFM_SUCCESS;
}

// ---- chains ----

void NiKFMFile::CountChainCodes(const Transition& kTransition, std::uint32_t uiSrcID,
                                std::uint32_t& uiCount) const {
    // Counts the codes a chain passes through, following steps that are chains themselves. From A
    // to B by X and Y the count is A, X, Y, B = 4. If the step from A to X is itself a chain by P,
    // it adds A, P, X instead of one, making 6. A step that has no transition yet counts as one
    // code.
    if (uiCount > MAX_CHAIN_CODES) {
        return;
    }
    uiCount++; // the source
    std::uint32_t uiPrevious = uiSrcID;
    for (const ChainInfo& kStage : kTransition.m_kChain) {
        if (uiCount > MAX_CHAIN_CODES) {
            return;
        }
        const Transition* pkStep = FindTransition(uiPrevious, kStage.m_uiSequenceID);
        if (pkStep && pkStep->m_uiType == TYPE_CHAIN) {
            // A cycle would recurse without end, but each call adds at least one to the shared
            // count, so the limit also bounds the depth.
            CountChainCodes(*pkStep, uiPrevious, uiCount);
        } else {
            uiCount++;
        }
        // The next step starts at this stage, so the pairs looked up are source to first stage,
        // first to second, and so on.
        uiPrevious = kStage.m_uiSequenceID;
    }
    if (uiCount <= MAX_CHAIN_CODES) {
        uiCount++; // the destination
    }
}

bool NiKFMFile::IsChainValid(const Transition& kTransition, std::uint32_t uiSrcID,
                             std::uint32_t uiDesID) const {
    // The destination is only counted: the chain's last stage moves to it directly.
    static_cast<void>(uiDesID);
    // No visited set is kept: a cycle shows itself by driving the count past the limit. A chain
    // from A to B with B as first stage looks up A to B again, which is the same chain. A long
    // chain without a cycle is refused in the same way once it exceeds the limit.
    std::uint32_t uiCount = 0;
    CountChainCodes(kTransition, uiSrcID, uiCount);
    return uiCount <= MAX_CHAIN_CODES;
}

// Gives a stage duration 0 when its duration is unspecified and its step to the following code is
// a blend with exactly one key pair that starts at "end". Other unspecified stages keep the
// marker.
void NiKFMFile::ResolveChainDurations() {
    for (auto kSeqPos = m_kSequences.GetFirstPos(); kSeqPos;) {
        std::uint32_t uiCode = 0;
        Sequence* pkSequence = nullptr;
        m_kSequences.GetNext(kSeqPos, uiCode, pkSequence);
        for (auto kPos = pkSequence->m_kTransitions.GetFirstPos(); kPos;) {
            std::uint32_t uiDesID = 0;
            Transition* pkTransition = nullptr;
            pkSequence->m_kTransitions.GetNext(kPos, uiDesID, pkTransition);
            if (pkTransition->m_uiType != TYPE_CHAIN) {
                continue;
            }
            std::vector<ChainInfo>& kChain = pkTransition->m_kChain;
            for (std::size_t ui = 0; ui < kChain.size(); ui++) {
                // Durations given explicitly are left alone, so running this again changes nothing
                // more.
                if (!(kChain[ui].m_fDuration == CHAIN_DURATION_UNSPECIFIED)) {
                    continue;
                }
                // The last stage is followed by the chain's destination. For a chain to 9 by 4 and
                // 7, the steps looked up are 4 to 7 and 7 to 9.
                const std::uint32_t uiNext =
                    ui + 1 < kChain.size() ? kChain[ui + 1].m_uiSequenceID : uiDesID;
                const Transition* pkStep = FindTransition(kChain[ui].m_uiSequenceID, uiNext);
                if (pkStep && pkStep->m_uiType == TYPE_BLEND &&
                    pkStep->m_kTextKeyPairs.size() == 1) {
                    const char* pcStart = pkStep->m_kTextKeyPairs[0]->GetStartKey();
                    if (pcStart && std::strcmp(pcStart, "end") == 0) {
                        kChain[ui].m_fDuration = 0.0f;
                    }
                }
            }
        }
    }
}

// ---- reading ----

std::uint32_t NiKFMFile::Load(const char* pcFilename) {
    // Nothing already held is cleared, and entries stored before an error remain, so a result
    // other than KFM_SUCCESS can leave the object partly filled.
    if (!pcFilename) {
        return KFM_ERR_FILE_IO;
    }
    char acFilename[MAX_PATH_LENGTH];
    BoundedStrcpy(acFilename, sizeof(acFilename), pcFilename);
    std::unique_ptr<NiFile> spFile = NiFile::Open(acFilename, NiFile::READ_ONLY, FILE_BUFFER_SIZE);
    if (!spFile || !spFile->IsGood()) {
        return KFM_ERR_FILE_IO;
    }

    // The header is plain text; swapping is decided further down, once the version shows whether
    // the file carries a byte-order flag.
    spFile->SetEndianSwap(false);
    char acLine[MAX_LINE_LENGTH + 1];
    spFile->ReadLine(acLine, sizeof(acLine));
    const std::size_t uiLineLength = std::strlen(acLine);

    // The header: which form, and the version text.
    constexpr std::size_t uiKfmHeader = 27;
    constexpr std::size_t uiOldHeader = 19;
    static_assert(std::char_traits<char>::length(KFM_HEADER) == uiKfmHeader);
    static_assert(std::char_traits<char>::length(OLD_HEADER) == uiOldHeader);
    char acVersion[16] = {};
    bool bOldStyle = false;
    bool bBinary = false;
    if (std::strncmp(acLine, KFM_HEADER, uiKfmHeader) == 0) {
        // A trailing 'b' marks the binary form and is not part of the version. With a
        // seven-character version the line has 27 + 7 + 1 = 35 characters, and 35 - 27 - 1 leaves
        // 7 to copy.
        bBinary = acLine[uiLineLength - 1] == 'b';
        std::size_t uiVersionLength = uiLineLength - uiKfmHeader - (bBinary ? 1 : 0);
        // Cut to 15 so that the last byte of the zero-filled 16-byte array remains as terminator.
        if (uiVersionLength > 15) {
            uiVersionLength = 15;
        }
        std::memcpy(acVersion, acLine + uiKfmHeader, uiVersionLength);
    } else if (std::strncmp(acLine, OLD_HEADER, uiOldHeader) == 0) {
        bOldStyle = true;
        const std::size_t uiRest = uiLineLength - uiOldHeader;
        // An old header contributes at most three characters of version, as in "2.1"; what follows
        // them is ignored.
        std::memcpy(acVersion, acLine + uiOldHeader, uiRest < 3 ? uiRest : 3);
    } else {
        return KFM_ERR_FILE_VERSION;
    }

    const std::uint32_t uiVersion = NiGetVersionFromString(acVersion);
    bool bText = false;
    if (bOldStyle) {
        // The old header exists only for text files within this version range. Under the other
        // header the version picks the form: below VERSION_BINARY the body is read as text
        // whatever the last letter says.
        if (uiVersion < VERSION_1_1 || uiVersion > VERSION_TEXT_NEWEST) {
            return KFM_ERR_FILE_VERSION;
        }
        bText = true;
    } else if (uiVersion < VERSION_BINARY) {
        bText = true;
    } else if (uiVersion > NiGetVersionFromString(NEWEST_VERSION)) {
        return KFM_ERR_FILE_VERSION;
    }

    // The base path: the name up to its last backslash; forward slashes do not count.
    if (const char* pcLast = std::strrchr(acFilename, '\\')) {
        // The backslash is kept, since JoinBasePath adds none. In "C:\art\cat.kfm" it stands at
        // index 6, so 7 characters are copied and 8 allocated.
        const std::size_t uiBaseLength = static_cast<std::size_t>(pcLast - acFilename) + 1;
        m_pcBasePath.reset(new char[uiBaseLength + 1]);
        std::memcpy(m_pcBasePath.get(), acFilename, uiBaseLength);
        m_pcBasePath[uiBaseLength] = '\0';
    } else {
        m_pcBasePath.reset();
    }

    if (bText) {
        return ReadText(*spFile, uiVersion, bOldStyle);
    }
    // Versions from VERSION_BINARY on have no text form here, so the 'b' is required.
    if (!bBinary) {
        return KFM_ERR_FILE_FORMAT;
    }
    if (uiVersion >= VERSION_ENDIAN) {
        std::uint8_t ucLittleEndian = 0;
        if (spFile->Read(&ucLittleEndian, 1) != 1) {
            return KFM_ERR_FILE_FORMAT;
        }
        // 1 leaves swapping off and any other value turns it on. This must be set before
        // ReadBinary, whose first multi-byte number already depends on it.
        spFile->SetEndianSwap(ucLittleEndian != 1);
    }
    return ReadBinary(*spFile, uiVersion);
}

std::uint32_t NiKFMFile::ReadText(NiBinaryStream& kFile, std::uint32_t uiVersion, bool bOldStyle) {
    // Old-style files gained the counted chain and key fields in 2.0, the default paths in 2.1.
    const bool bCountedFields = !bOldStyle || uiVersion >= VERSION_TEXT_COUNTS;
    const bool bDefaultPaths = !bOldStyle || uiVersion >= VERSION_TEXT_PATHS;
    std::unique_ptr<char[]> spNifPath;
    std::unique_ptr<char[]> spKfPath;
    // A transition line does not name its source: it belongs to the latest ANIMATION line. Before
    // the first one, transition lines are still checked for form but nothing is stored.
    bool bHaveSource = false;
    std::uint32_t uiSource = 0;

    char acLine[MAX_LINE_LENGTH + 1];
    while (kFile.ReadLine(acLine, sizeof(acLine)) > 0) {
        LineTokens kTokens(acLine);
        const char* pcFirst = kTokens.Field();
        // Lines without a field and lines starting with ';' are skipped.
        if (!pcFirst || pcFirst[0] == ';') {
            continue;
        }
        if (std::strcmp(pcFirst, "END_KFM_FILE") == 0) {
            break;
        }

        if (std::strcmp(pcFirst, "DEFAULTPATHS") == 0) {
            const char* pcFlag = kTokens.Field();
            if (!pcFlag) {
                return KFM_ERR_FILE_FORMAT;
            }
            // The flag must be present even in versions without default paths, where its value has
            // no effect. The two path lines are read only for a flag of 1.
            if (bDefaultPaths && ParseInteger(pcFlag) == 1 &&
                (!ReadPathLine(kFile, "DEFAULTNIFPATH", spNifPath) ||
                 !ReadPathLine(kFile, "DEFAULTKFPATH", spKfPath))) {
                return KFM_ERR_FILE_FORMAT;
            }
        } else if (std::strcmp(pcFirst, "MODEL") == 0) {
            const char* pcPath = nullptr;
            const char* pcRoot = nullptr;
            if (!kTokens.Text(pcPath) || !kTokens.Text(pcRoot)) {
                return KFM_ERR_FILE_FORMAT;
            }
            // The directory is prefixed now, so DEFAULTPATHS affects only the lines after it.
            m_pcModelPath = CopyWithDirectory(spNifPath.get(), pcPath);
            m_pcModelRoot = NiCopyText(pcRoot);
        } else if (std::strcmp(pcFirst, "ANIMATION") == 0) {
            const char* pcCode = kTokens.Value("EVENTCODE");
            const char* pcFile = nullptr;
            // The field between code and file name must be there, but its text is not kept.
            // "ANIMATION#EVENTCODE 3#Walk#walk.kf#INDEX 0" with the directory "anim\" adds code 3
            // with the file "anim\walk.kf" and index 0.
            if (!pcCode || !kTokens.Field() || !kTokens.Text(pcFile)) {
                return KFM_ERR_FILE_FORMAT;
            }
            const char* pcIndex = kTokens.Value("INDEX");
            if (!pcIndex) {
                return KFM_ERR_FILE_FORMAT;
            }
            uiSource = ParseInteger(pcCode);
            bHaveSource = true;
            AddSequence(uiSource, CopyWithDirectory(spKfPath.get(), pcFile).get(),
                        ParseInteger(pcIndex));
        } else if (std::strcmp(pcFirst, "\tTRANSITION") == 0) {
            const char* pcDestination = kTokens.Value("EVENTCODE");
            const char* pcType = pcDestination ? kTokens.Value("TYPE") : nullptr;
            const char* pcDuration = pcType ? kTokens.Value("DURATION") : nullptr;
            if (!pcDuration) {
                return KFM_ERR_FILE_FORMAT;
            }
            // The text names only BLEND or MORPH. A chain is recognised by its count of
            // intermediate stages, and the named type is then replaced.
            std::uint32_t uiType = TYPE_BLEND;
            if (std::strcmp(pcType, "MORPH") == 0) {
                uiType = TYPE_MORPH;
            } else if (std::strcmp(pcType, "BLEND") != 0) {
                return KFM_ERR_FILE_FORMAT;
            }
            const std::uint32_t uiDestination = ParseInteger(pcDestination);
            if (bHaveSource) {
                AddTransition(uiSource, uiDestination, uiType, ParseDuration(pcDuration));
            }

            // Files without the counted fields carry exactly one key pair at the end of the line.
            std::int32_t iPairs = 1;
            if (bCountedFields) {
                const char* pcStages = kTokens.Value("INTERMEDIATEANIMS");
                if (!pcStages) {
                    return KFM_ERR_FILE_FORMAT;
                }
                const auto iStages = static_cast<std::int32_t>(ParseInteger(pcStages));
                if (iStages > 0 && bHaveSource) {
                    // The transition is found because AddTransition has just stored it under a
                    // known source, and it is never a shared default, since only BLEND and MORPH
                    // reach that call. The type has to change before the loop, or each stage would
                    // be refused.
                    FindTransition(uiSource, uiDestination)->m_uiType = TYPE_CHAIN;
                }
                for (std::int32_t i = 0; i < iStages; i++) {
                    const char* pcStage = kTokens.Field();
                    if (!pcStage) {
                        return KFM_ERR_FILE_FORMAT;
                    }
                    if (bHaveSource) {
                        // The result is ignored, so a stage refused by the chain check is dropped
                        // and reading goes on. The text form has no stage durations;
                        // ResolveChainDurations settles some of them after the last line.
                        AddChainAnimation(uiSource, uiDestination, ParseInteger(pcStage),
                                          CHAIN_DURATION_UNSPECIFIED);
                    }
                }
                const char* pcPairs = kTokens.Value("TEXTKEYPAIRS");
                if (!pcPairs) {
                    return KFM_ERR_FILE_FORMAT;
                }
                iPairs = static_cast<std::int32_t>(ParseInteger(pcPairs));
            }
            for (std::int32_t i = 0; i < iPairs; i++) {
                const char* pcStartKey = nullptr;
                const char* pcTargetKey = nullptr;
                if (!kTokens.Text(pcStartKey) || !kTokens.Text(pcTargetKey)) {
                    return KFM_ERR_FILE_FORMAT;
                }
                // A pair of two "NULL" fields means no keys and is passed over. For a morph or a
                // chain, AddTextKeyPair refuses the pair and the refusal is ignored, so the fields
                // are parsed but not kept.
                if (bHaveSource && (pcStartKey || pcTargetKey)) {
                    AddTextKeyPair(uiSource, uiDestination, pcStartKey, pcTargetKey);
                }
            }
        } else if (std::strcmp(pcFirst, "LAYERGROUP") == 0) {
            const char* pcGroup = kTokens.Value("GROUPID");
            const char* pcName = nullptr;
            if (!pcGroup || !kTokens.Text(pcName)) {
                return KFM_ERR_FILE_FORMAT;
            }
            const char* pcLayers = kTokens.Value("LAYERS");
            if (!pcLayers) {
                return KFM_ERR_FILE_FORMAT;
            }
            const std::uint32_t uiGroup = ParseInteger(pcGroup);
            AddLayerGroup(uiGroup, pcName);
            const auto iLayers = static_cast<std::int32_t>(ParseInteger(pcLayers));
            for (std::int32_t i = 0; i < iLayers; i++) {
                const char* pcCode = kTokens.Field();
                const char* pcPriority = pcCode ? kTokens.Field() : nullptr;
                if (!pcPriority) {
                    return KFM_ERR_FILE_FORMAT;
                }
                // The text form gives only code and priority. The member gets full weight, no
                // easing and no sequence to synchronise to.
                AddLayerGroupMember(uiGroup, ParseInteger(pcCode),
                                    static_cast<std::int32_t>(ParseInteger(pcPriority)), 1.0f, 0.0f,
                                    0.0f, NO_SEQUENCE);
            }
        } else {
            return KFM_ERR_FILE_FORMAT;
        }
    }

    // Runs after the last line because a stage's step may belong to a sequence declared later in
    // the file.
    ResolveChainDurations();
    return KFM_SUCCESS;
}

// Fields have no tags, so each must be read in exactly the stored order and under the right
// version test; one read too many or too few shifts everything after it.
std::uint32_t NiKFMFile::ReadBinary(NiBinaryStream& kFile, std::uint32_t uiVersion) {
    BinaryFields kFields(kFile);
    std::unique_ptr<char[]> spNifPath;
    std::unique_ptr<char[]> spKfPath;
    if (uiVersion < VERSION_NO_PATHS) {
        std::uint8_t ucDefaultPaths = 0;
        if (!kFields.U8(ucDefaultPaths)) {
            return KFM_ERR_FILE_FORMAT;
        }
        // A nonzero flag announces both directories. Without them the pointers stay null and
        // CopyWithDirectory keeps the stored paths unchanged.
        if (ucDefaultPaths && (!kFields.String(spNifPath) || !kFields.String(spKfPath))) {
            return KFM_ERR_FILE_FORMAT;
        }
    }

    std::unique_ptr<char[]> spText;
    if (!kFields.String(spText)) {
        return KFM_ERR_FILE_FORMAT;
    }
    m_pcModelPath = CopyWithDirectory(spNifPath.get(), spText.get());
    if (!kFields.String(m_pcModelRoot)) {
        return KFM_ERR_FILE_FORMAT;
    }

    if (uiVersion >= VERSION_DEFAULTS) {
        std::uint32_t uiSyncType = 0;
        std::uint32_t uiNonSyncType = 0;
        float fSyncDuration = 0.0f;
        float fNonSyncDuration = 0.0f;
        if (!kFields.U32(uiSyncType) || !kFields.U32(uiNonSyncType) ||
            !kFields.F32(fSyncDuration) || !kFields.F32(fNonSyncDuration)) {
            return KFM_ERR_FILE_FORMAT;
        }
        // The shared objects are changed in place, not replaced, so transitions that already point
        // to them follow the new values. Their default kind stays, which is what keeps FreeEntry
        // from deleting them.
        m_spDefaultSyncTrans->m_uiType = uiSyncType;
        m_spDefaultNonSyncTrans->m_uiType = uiNonSyncType;
        m_spDefaultSyncTrans->m_fDuration = fSyncDuration;
        m_spDefaultNonSyncTrans->m_fDuration = fNonSyncDuration;
    }

    if (ReadBinarySequences(kFile, uiVersion, spKfPath.get()) != KFM_SUCCESS) {
        return KFM_ERR_FILE_FORMAT;
    }
    // The layer groups come last in the file, and their result is the result of the whole read.
    return ReadBinaryLayerGroups(kFile, uiVersion);
}

std::uint32_t NiKFMFile::ReadBinarySequences(NiBinaryStream& kFile, std::uint32_t uiVersion,
                                             const char* pcKfPath) {
    BinaryFields kFields(kFile);
    // The fewest bytes each record can take: a sequence's code, file, index and transition
    // count (and the older name); a transition's code and type.
    const std::uint64_t uiSequenceBytes = uiVersion < VERSION_NO_NAME ? 20 : 16;
    std::uint32_t uiSequences = 0;
    if (!kFields.Count(uiSequences, uiSequenceBytes)) {
        return KFM_ERR_FILE_FORMAT;
    }
    std::unique_ptr<char[]> spText;
    for (std::uint32_t uiSeq = 0; uiSeq < uiSequences; uiSeq++) {
        std::uint32_t uiCode = 0;
        if (!kFields.U32(uiCode)) {
            return KFM_ERR_FILE_FORMAT;
        }
        // The name of older files is read only to move past it; the next String call overwrites
        // the text with the file name.
        if (uiVersion < VERSION_NO_NAME && !kFields.String(spText)) {
            return KFM_ERR_FILE_FORMAT;
        }
        std::uint32_t uiAnimIndex = 0;
        if (!kFields.String(spText) || !kFields.U32(uiAnimIndex)) {
            return KFM_ERR_FILE_FORMAT;
        }
        // Stored before its transitions are read, because ReadBinaryTransition finds its source by
        // this code.
        AddSequence(uiCode, CopyWithDirectory(pcKfPath, spText.get()).get(), uiAnimIndex);

        std::uint32_t uiTransitions = 0;
        if (!kFields.Count(uiTransitions, 8)) {
            return KFM_ERR_FILE_FORMAT;
        }
        for (std::uint32_t uiTrans = 0; uiTrans < uiTransitions; uiTrans++) {
            if (ReadBinaryTransition(kFile, uiVersion, uiCode) != KFM_SUCCESS) {
                return KFM_ERR_FILE_FORMAT;
            }
        }
    }
    return KFM_SUCCESS;
}

std::uint32_t NiKFMFile::ReadBinaryTransition(NiBinaryStream& kFile, std::uint32_t uiVersion,
                                              std::uint32_t uiCode) {
    BinaryFields kFields(kFile);
    std::uint32_t uiDestination = 0;
    std::uint32_t uiType = 0;
    if (!kFields.U32(uiDestination) || !kFields.U32(uiType)) {
        return KFM_ERR_FILE_FORMAT;
    }
    // A default transition ends after its type: no duration, pairs or stages follow in the file.
    // The 0 passed on is not used.
    if (uiType == TYPE_DEFAULT_SYNC || uiType == TYPE_DEFAULT_NONSYNC) {
        AddTransition(uiCode, uiDestination, uiType, 0.0f);
        return KFM_SUCCESS;
    }
    float fDuration = 0.0f;
    if (!kFields.F32(fDuration)) {
        return KFM_ERR_FILE_FORMAT;
    }
    AddTransition(uiCode, uiDestination, uiType, fDuration);
    // Cannot be null: the caller has added the source sequence and the line above has stored the
    // transition.
    Transition* pkTransition = FindTransition(uiCode, uiDestination);

    // A pair takes at least its two strings' lengths, a stage its code and duration.
    std::uint32_t uiPairs = 0;
    if (!kFields.Count(uiPairs, 8)) {
        return KFM_ERR_FILE_FORMAT;
    }
    for (std::uint32_t uiPair = 0; uiPair < uiPairs; uiPair++) {
        std::unique_ptr<char[]> spStartKey;
        std::unique_ptr<char[]> spTargetKey;
        if (!kFields.String(spStartKey) || !kFields.String(spTargetKey)) {
            return KFM_ERR_FILE_FORMAT;
        }
        // Pairs go straight into the array, so unlike the text form they are kept for types other
        // than blends and also when both keys are null.
        AppendDoubling(pkTransition->m_kTextKeyPairs,
                       std::make_unique<TextKeyPair>(spStartKey.get(), spTargetKey.get()));
    }

    std::uint32_t uiStages = 0;
    if (!kFields.Count(uiStages, 8)) {
        return KFM_ERR_FILE_FORMAT;
    }
    // Versions before VERSION_FULL_CHAIN have their first stored stage left out. Its 8 bytes must
    // still be consumed to stay in step: a stored count of 3 reads one stage away and adds the
    // other two.
    if (uiVersion < VERSION_FULL_CHAIN && uiStages != 0) {
        std::uint32_t uiDropped = 0;
        float fDropped = 0.0f;
        if (!kFields.U32(uiDropped) || !kFields.F32(fDropped)) {
            return KFM_ERR_FILE_FORMAT;
        }
        uiStages--;
    }
    for (std::uint32_t uiStage = 0; uiStage < uiStages; uiStage++) {
        std::uint32_t uiStageCode = 0;
        float fStageDuration = 0.0f;
        if (!kFields.U32(uiStageCode) || !kFields.F32(fStageDuration)) {
            return KFM_ERR_FILE_FORMAT;
        }
        // The same validation as the text form's: a stage that is refused (on a
        // transition that is no chain, or closing a cycle) is dropped.
        AddChainAnimation(uiCode, uiDestination, uiStageCode, fStageDuration);
    }
    return KFM_SUCCESS;
}

std::uint32_t NiKFMFile::ReadBinaryLayerGroups(NiBinaryStream& kFile, std::uint32_t uiVersion) {
    BinaryFields kFields(kFile);
    // The fewest bytes each record can take: a group's id, name and member count; a member's
    // five (six) fields.
    const std::uint64_t uiMemberBytes = uiVersion >= VERSION_SYNC_TO ? 24 : 20;
    std::uint32_t uiGroups = 0;
    if (!kFields.Count(uiGroups, 12)) {
        return KFM_ERR_FILE_FORMAT;
    }
    // One text serves all groups, which works because LayerGroup copies the name and String clears
    // the old content first.
    std::unique_ptr<char[]> spText;
    for (std::uint32_t uiGroup = 0; uiGroup < uiGroups; uiGroup++) {
        std::uint32_t uiGroupID = 0;
        if (!kFields.U32(uiGroupID) || !kFields.String(spText)) {
            return KFM_ERR_FILE_FORMAT;
        }
        AddLayerGroup(uiGroupID, spText.get());
        std::uint32_t uiMembers = 0;
        if (!kFields.Count(uiMembers, uiMemberBytes)) {
            return KFM_ERR_FILE_FORMAT;
        }
        for (std::uint32_t uiMember = 0; uiMember < uiMembers; uiMember++) {
            std::uint32_t uiEventCode = 0;
            std::uint32_t uiPriority = 0;
            float fWeight = 0.0f;
            float fEaseIn = 0.0f;
            float fEaseOut = 0.0f;
            // Versions before VERSION_SYNC_TO store no such field, and the member then keeps this
            // value.
            std::uint32_t uiSyncTo = NO_SEQUENCE;
            // The conditions run left to right, and that order is the layout of the record, so
            // they cannot be rearranged.
            if (!kFields.U32(uiEventCode) || !kFields.U32(uiPriority) || !kFields.F32(fWeight) ||
                !kFields.F32(fEaseIn) || !kFields.F32(fEaseOut) ||
                (uiVersion >= VERSION_SYNC_TO && !kFields.U32(uiSyncTo))) {
                return KFM_ERR_FILE_FORMAT;
            }
            // The priority is read as unsigned bits and reinterpreted: 0xFFFFFFFF arrives as -1.
            // The group was added just above, so the lookup by its id succeeds.
            AddLayerGroupMember(uiGroupID, uiEventCode, static_cast<std::int32_t>(uiPriority),
                                fWeight, fEaseIn, fEaseOut, uiSyncTo);
        }
    }
    return KFM_SUCCESS;
}
