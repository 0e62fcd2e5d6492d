/*
 * Loads and saves a graph of objects as one binary stream in which objects refer to each other by
 * link id, their index in the object table. Loading reads the header, the type and group tables
 * where the version has them, the objects and the top-level list; only then does it resolve links,
 * call AfterLink and run post-process callbacks, so a link may point forward. Saving first
 * registers what the top-level objects reach, which fixes the ids, then writes the same layout.
 * Failed reads set m_bReadFailed, which is tested between stages.
 */
#include "engine/core/object/NiObjectStream.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "engine/core/object/NiBlockGroup.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiCriticalSection.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiMemStream.h"
#include "engine/core/object/NiObject.h"
#include "engine/core/object/NiTextHashMap.h"
#include "engine/core/object/NiTexturePalette.h"
#include "platform/system/DebugOutput.h"

namespace {

constexpr std::uint32_t OLDEST_VERSION = NiStreamVersion(4, 2, 1, 0);
constexpr std::uint32_t FILE_BUFFER_SIZE = 32768;
constexpr std::uint32_t MAX_HEADER_LINE = 128;
// Keeps a class name and its terminator within the 256 characters that LoadFixedString and the
// name buffers hold.
constexpr std::uint32_t MAX_CLASS_NAME = 255;
constexpr const char* HEADER_LINE = "Voduroru File Format, Version 20.0.0.4\n";

// Both user-version bounds are 0: only user version 0 loads, and the writer writes 0.
constexpr std::uint32_t USER_VERSION_LOWER = 0;
constexpr std::uint32_t USER_VERSION_UPPER = 0;

// Files that need swapping are read with swapping on; nothing in the client refuses them.
constexpr bool REFUSE_SWAPPING = false;

} // namespace

NiObjectStream::TexturePaletteCreator NiObjectStream::ms_pfnCreateTexturePalette = nullptr;

NiCriticalSection& NiObjectStream::GetStreamLock() {
    // Made on first use in static storage that is never destroyed, so streams that die during
    // exit can still take it.
    alignas(NiCriticalSection) static unsigned char s_aucStorage[sizeof(NiCriticalSection)];
    static NiCriticalSection* const s_pkLock = ::new (s_aucStorage) NiCriticalSection();
    return *s_pkLock;
}

NiObjectStream::NiObjectStream()
    : m_kGroups(0, 1), m_uiVersion(0), m_uiUserVersion(0), m_acFilePath{}, m_ucSaveEndian(1),
      m_ucFileEndian(1), m_kObjects(0, 1024), m_kReplacedObjects(0, 1), m_kTopObjects(0, 1),
      m_uiObjectCount(0), m_pkSaveGroups(nullptr), m_pkIStream(nullptr), m_pkMemIStream(nullptr),
      m_pkOStream(nullptr), m_uiLinkIDIndex(0), m_uiLinkIDCountIndex(0), m_uiLinkIDEnd(0),
      m_uiLinkIDCountEnd(0), m_uiLinkIDOverrun(0), m_uiLinkIDCountOverrun(0), m_bLinking(false),
      m_spRegisterMap(std::make_unique<NiHashMap<const NiObject*, std::uint32_t>>(37)),
      m_uiObjectIndex(0), m_uiLinkIndex(0), m_uiAfterLinkIndex(0), m_usSavedControllerFlags(0),
      m_usSavedPropertyFlags(0), m_usSavedObjectFlags(0), m_acLoadingClassName{},
      m_pcLoadingClassName(""), m_bReadFailed(false), m_eErrorCode(ERROR_NONE), m_acErrorText{},
      m_spTexturePalette(ms_pfnCreateTexturePalette ? ms_pfnCreateTexturePalette(false) : nullptr) {
}

NiObjectStream::~NiObjectStream() {
    GetStreamLock().Lock();
    m_kTopObjects.RemoveAll();
    m_kObjects.RemoveAll();
    m_kReplacedObjects.RemoveAll();
    m_spTexturePalette = nullptr;
    GetStreamLock().Unlock();
    ReleaseGroups();
}

// The stream is borrowed for this call: m_pkIStream is cleared afterwards, and CanRead then
// refuses. A null or bad stream returns false without setting an error code.
bool NiObjectStream::Load(NiBinaryStream* pkIStream) {
    if (!pkIStream || !pkIStream->IsGood()) {
        return false;
    }
    m_pkIStream = pkIStream;
    const bool bLoaded = LoadObjects();
    m_pkIStream = nullptr;
    return bLoaded;
}

bool NiObjectStream::Load(const char* pcBuffer, std::uint32_t uiBufferSize) {
    NiMemStream kStream(pcBuffer, uiBufferSize);
    m_pkMemIStream = &kStream;
    const bool bLoaded = Load(&kStream);
    m_pkMemIStream = nullptr;
    return bLoaded;
}

bool NiObjectStream::Load(const char* pcFileName) {
    BoundedStrcpy(m_acFilePath, sizeof(m_acFilePath), pcFileName ? pcFileName : "");
    m_kSearchPath.SetReferencePath(m_acFilePath);
    std::unique_ptr<NiFile> spFile =
        NiFile::Open(m_acFilePath, NiFile::READ_ONLY, FILE_BUFFER_SIZE);
    if (!spFile || !spFile->IsGood()) {
        SetError(ERROR_CANNOT_OPEN, "Cannot open file.");
        return false;
    }
    m_bLoadingFile = true;
    const bool bLoaded = Load(spFile.get());
    m_bLoadingFile = false;
    return bLoaded;
}

bool NiObjectStream::Save(NiBinaryStream* pkOStream) {
    if (!pkOStream || !pkOStream->IsGood()) {
        return false;
    }
    m_pkOStream = pkOStream;
    // SaveObjects reports no write errors itself; the state of the stream after the last write
    // decides the result.
    const bool bSaved = SaveObjects() && pkOStream->IsGood();
    m_pkOStream = nullptr;
    return bSaved;
}

bool NiObjectStream::Save(std::unique_ptr<char[]>& spBuffer, std::uint32_t& uiBufferSize) {
    // The first pass keeps an output of up to ONE_PASS_SAVE_LIMIT bytes in a buffer that
    // doubles as it grows; past that it only counts, and the output is written again into a
    // buffer of its exact size: doubling would touch about twice its bytes in fresh memory,
    // which costs more than the second pass. A large block that needs the buffer to grow also
    // ends the first pass: an output of large blocks is counted for almost nothing, and what
    // the first pass kept would be copied into memory only to be thrown away.
    NiMemStream kStream;
    kStream.SetKeepLimit(ONE_PASS_SAVE_LIMIT, ONE_PASS_LARGE_WRITE);
    m_pkOStream = &kStream;
    // Registering happens once and the object table is kept until ClearSaveObjects, so a second
    // pass writes the same objects under the same ids.
    RegisterTopObjects();
    WriteSaveObjects();
    NiMemStream kExact;
    NiMemStream* pkStream = &kStream;
    if (kStream.IsCountingOnly()) {
        pkStream = &kExact;
        if (kStream.GetCount() <= UINT32_MAX) {
            kExact.Reserve(static_cast<std::uint32_t>(kStream.GetCount()));
        }
        m_pkOStream = &kExact;
        WriteSaveObjects();
    }
    ClearSaveObjects();
    m_pkOStream = nullptr;
    // When the first pass kept its bytes, both counts come from the same stream and agree. After a
    // second pass a difference means that the two runs did not write the same amount, and the
    // caller gets an empty buffer and false.
    if (pkStream->GetCount() != kStream.GetCount()) {
        spBuffer.reset();
        uiBufferSize = 0;
        return false;
    }
    uiBufferSize = pkStream->GetSize();
    spBuffer = pkStream->GetBuffer();
    return true;
}

bool NiObjectStream::Save(const char* pcFileName) {
    BoundedStrcpy(m_acFilePath, sizeof(m_acFilePath), pcFileName ? pcFileName : "");
    m_kSearchPath.SetReferencePath(m_acFilePath);
    std::unique_ptr<NiFile> spFile =
        NiFile::Open(m_acFilePath, NiFile::WRITE_ONLY, FILE_BUFFER_SIZE);
    if (!spFile || !spFile->IsGood()) {
        return false;
    }
    return Save(spFile.get());
}

// Gives the object the next index in m_kObjects as its link id. False for null and for an object
// already present, so a caller walking a graph can tell that it has been here before and stop.
bool NiObjectStream::RegisterSaveObject(NiObject* pkObject) {
    if (!pkObject) {
        return false;
    }
    std::uint32_t uiLinkID = 0;
    if (m_spRegisterMap->GetAt(pkObject, uiLinkID)) {
        return false;
    }
    uiLinkID = m_kObjects.GetSize();
    m_kObjects.Add(pkObject);
    m_spRegisterMap->SetAt(pkObject, uiLinkID);
    // Aims at no more than four entries per bucket on average: with 37 buckets the map grows when
    // object 149 arrives.
    if (m_spRegisterMap->GetCount() > 4 * m_spRegisterMap->GetBucketCount()) {
        GrowRegisterMap();
    }
    return true;
}

// Puts another object in the slot of the one being read, so it takes effect only during
// ReadObjects. Once that loop has finished, m_uiObjectIndex equals the object count and the call
// does nothing.
void NiObjectStream::ReplaceObject(NiObject* pkObject, bool bLoaded) {
    if (m_uiObjectIndex >= m_kObjects.GetSize()) {
        return;
    }
    NiObject* pkRead = m_kObjects.GetAt(m_uiObjectIndex);
    if (pkRead == pkObject) {
        return;
    }
    // An object loaded before was linked where it was read; resolving the queued links of the
    // object read on it would overwrite its own. The object read keeps them.
    if (bLoaded && pkRead && !m_kReplacedObjects.GetAt(m_uiObjectIndex)) {
        if (m_kReplacedObjects.GetSize() < m_kObjects.GetSize()) {
            m_kReplacedObjects.SetSize(m_kObjects.GetSize());
        }
        m_kReplacedObjects.SetAt(m_uiObjectIndex, pkRead);
    }
    m_kObjects.SetAt(m_uiObjectIndex, pkObject);
}

// An object that was not registered yields NULL_LINK_ID, so a link to it is saved as null and
// loads back as null.
std::uint32_t NiObjectStream::GetLinkIDFromObject(const NiObject* pkObject) const {
    std::uint32_t uiLinkID = NULL_LINK_ID;
    if (!pkObject || !m_spRegisterMap->GetAt(pkObject, uiLinkID)) {
        return NULL_LINK_ID;
    }
    return uiLinkID;
}

void NiObjectStream::SaveLinkID(const NiObject* pkObject) {
    SaveBinary(GetLinkIDFromObject(pkObject));
}

// Reads the fields up to the object count with swapping off, since the endian byte that decides on
// swapping is itself among them; the stream is switched over only at the end. SaveHeader writes in
// the same way.
bool NiObjectStream::LoadHeader() {
    char acLine[MAX_HEADER_LINE];
    m_pkIStream->ReadLine(acLine, sizeof(acLine));
    if (!std::strstr(acLine, "File Format")) {
        SetError(ERROR_NOT_NIF, "Not a NIF file");
        return false;
    }

    m_pkIStream->SetEndianSwap(false);
    LoadBinary(m_uiVersion);
    if (m_bReadFailed) {
        SetError(ERROR_NOT_NIF, "Not a NIF file");
        return false;
    }
    if (m_uiVersion < OLDEST_VERSION) {
        SetError(ERROR_VERSION_TOO_OLD, "NIF version is too old.");
        return false;
    }
    if (m_uiVersion > WRITE_VERSION) {
        SetError(ERROR_VERSION_UNKNOWN, "Unknown NIF version.");
        return false;
    }

    m_ucFileEndian = 1;
    if (m_uiVersion >= NiStreamVersion(20, 0, 0, 3)) {
        LoadBinary(m_ucFileEndian);
    }
    if (m_ucFileEndian != 1) {
        if (REFUSE_SWAPPING) {
            SetError(ERROR_ENDIAN_MISMATCH, "Endian mismatch.");
            return false;
        }
        // A warning only: the code stays 0 and the load goes on with swapping.
        BoundedSprintf(m_acErrorText, sizeof(m_acErrorText),
                       "Warning: %s has to be endian swapped.\n",
                       m_acFilePath[0] ? m_acFilePath : "Stream");
    }

    m_uiUserVersion = 0;
    if (m_uiVersion >= NiStreamVersion(10, 0, 1, 8)) {
        LoadBinary(m_uiUserVersion);
        if (m_uiUserVersion < USER_VERSION_LOWER) {
            SetError(ERROR_VERSION_TOO_OLD, "NIF user defined version is too old.");
            return false;
        }
        if (m_uiUserVersion > USER_VERSION_UPPER) {
            SetError(ERROR_VERSION_UNKNOWN, "Unknown NIF user defined version.");
            return false;
        }
    }

    std::uint32_t uiObjectCount = 0;
    LoadBinary(uiObjectCount);
    // Every object takes at least its type index (or, in old files, its class name's length).
    const std::uint32_t uiLeast = m_uiVersion >= NiStreamVersion(5, 0, 0, 1) ? 2 : 4;
    // Tested before SetSize, so that a damaged count cannot ask for a huge table: a count of 1000
    // needs 2000 bytes to remain, or 4000 in old files.
    if (m_bReadFailed || !CanRead(uiObjectCount, uiLeast)) {
        SetError(ERROR_DAMAGED, "NIF file is damaged: bad object count.");
        return false;
    }
    m_kObjects.RemoveAll();
    // The slots are made now and filled by LoadTypeTable or LoadObjectByName; the table's size is
    // also the bound against which ObjectFromLinkID checks ids.
    m_kObjects.SetSize(uiObjectCount);
    m_uiObjectCount = uiObjectCount;

    if (m_ucFileEndian != 1) {
        m_pkIStream->SetEndianSwap(true);
    }
    return true;
}

void NiObjectStream::SaveHeader() {
    m_pkOStream->SetEndianSwap(false);
    m_pkOStream->WriteText(HEADER_LINE);
    SaveBinary(WRITE_VERSION);
    SaveBinary(m_ucSaveEndian);
    SaveBinary(USER_VERSION_UPPER);
    SaveBinary(m_kObjects.GetSize());
    if (m_ucSaveEndian != 1) {
        m_pkOStream->SetEndianSwap(true);
    }
}

// Runs the stages in an order they depend on: an object is created before it is read, all are read
// before links are resolved, and all links are resolved before the first AfterLink. Each way out
// goes through DropLoadTables, leaving the top-level objects as the result.
bool NiObjectStream::LoadObjects() {
    m_bReadFailed = false;
    if (!LoadHeader()) {
        DropLoadTables();
        return false;
    }

    m_uiObjectIndex = 0;
    m_uiLinkIndex = 0;
    m_uiAfterLinkIndex = 0;
    m_uiLinkIDIndex = 0;
    m_uiLinkIDCountIndex = 0;
    // Top-level objects of an earlier load go only after the header was accepted, so a file
    // rejected there leaves them in place.
    RemoveAllObjects();

    const std::uint32_t uiObjectCount = m_uiObjectCount;
    const bool bTypeTable = m_uiVersion >= NiStreamVersion(5, 0, 0, 1);
    if (bTypeTable && !LoadTypeTable(uiObjectCount)) {
        DropLoadTables();
        return false;
    }
    if (m_uiVersion >= NiStreamVersion(5, 0, 0, 6) && !LoadGroupTable()) {
        DropLoadTables();
        return false;
    }

    if (!ReadObjects(uiObjectCount, bTypeTable)) {
        DropLoadTables();
        return false;
    }
    if (!LoadTopObjects()) {
        DropLoadTables();
        return false;
    }
    // Here the top-level list is already filled, so a failure has to empty it too; otherwise the
    // caller could reach half-linked objects.
    if (!LinkObjects(uiObjectCount)) {
        RemoveAllObjects();
        DropLoadTables();
        return false;
    }
    for (m_uiAfterLinkIndex = 0; m_uiAfterLinkIndex < uiObjectCount; m_uiAfterLinkIndex++) {
        NiObject* pkObject = m_kObjects.GetAt(m_uiAfterLinkIndex);
        if (pkObject && !m_kReplacedObjects.GetAt(m_uiAfterLinkIndex)) {
            pkObject->AfterLink(*this);
        }
    }
    // ObjectFromLinkID only sets the flag for an id beyond the table, so this test catches such
    // ids from the whole linking and after-link passes.
    if (m_bReadFailed) {
        SetError(ERROR_DAMAGED, "NIF file is damaged: a link names no object.");
        RemoveAllObjects();
        DropLoadTables();
        return false;
    }

    for (std::uint32_t ui = 0; ui < m_kTopObjects.GetSize(); ui++) {
        NiObject* pkObject = m_kTopObjects.GetAt(ui);
        if (!pkObject) {
            continue;
        }
        for (std::uint32_t uj = 0; uj < NiLoaderRegistry::GetPostProcessCallbackSize(); uj++) {
            NiLoaderRegistry::PostProcessCallback pfnCallback =
                NiLoaderRegistry::GetPostProcessCallbackAt(uj);
            if (pfnCallback) {
                pfnCallback(*this, pkObject);
            }
        }
    }

    DropLoadTables();
    return true;
}

// Lets each object read its own data, in table order, and notes where its entries in the two link
// queues end. No size is stored per object, so one that reads too much or too little misplaces the
// ones after it.
bool NiObjectStream::ReadObjects(std::uint32_t uiObjectCount, bool bTypeTable) {
    m_kLinkIDEnds.RemoveAll();
    m_kLinkIDEnds.Reallocate(uiObjectCount);
    m_kLinkIDCountEnds.RemoveAll();
    m_kLinkIDCountEnds.Reallocate(uiObjectCount);
    for (m_uiObjectIndex = 0; m_uiObjectIndex < uiObjectCount; m_uiObjectIndex++) {
        if (bTypeTable) {
            // The pointer leads into m_kTypeNames, so that string must not change while objects
            // are being read.
            m_pcLoadingClassName = m_kTypeNames.c_str() +
                                   m_kTypeNameOffsets.GetAt(m_kObjectTypes.GetAt(m_uiObjectIndex));
            m_kObjects.GetAt(m_uiObjectIndex)->LoadBinary(*this);
            m_pcLoadingClassName = "";
        } else if (!LoadObjectByName()) {
            return false;
        }
        if (m_bReadFailed) {
            SetError(ERROR_DAMAGED, "NIF file is damaged: an object runs past the end.");
            return false;
        }
        // If object 0 queues 3 links and object 1 queues 2, the ends are 3 and 5, and object 1
        // owns entries 3 and 4.
        m_kLinkIDEnds.Add(m_kLinkIDs.GetSize());
        m_kLinkIDCountEnds.Add(m_kLinkIDCounts.GetSize());
    }
    return true;
}

bool NiObjectStream::LinkObjects(std::uint32_t uiObjectCount) {
    // An object replaced by one loaded before resolves the links it queued itself; the object
    // standing in for it was linked where it was read and has its after-link pass there. Each
    // object may take only its own span of the queues.
    m_bLinking = true;
    bool bLinked = true;
    for (m_uiLinkIndex = 0; m_uiLinkIndex < uiObjectCount && bLinked; m_uiLinkIndex++) {
        NiObject* pkObject = m_kReplacedObjects.GetAt(m_uiLinkIndex);
        if (!pkObject) {
            pkObject = m_kObjects.GetAt(m_uiLinkIndex);
        }
        // The limits move with each object while the queue indices run on; CheckLinkSpan makes
        // sure that an object leaves them exactly at its end, where the next one starts.
        m_uiLinkIDEnd = m_kLinkIDEnds.GetAt(m_uiLinkIndex);
        m_uiLinkIDCountEnd = m_kLinkIDCountEnds.GetAt(m_uiLinkIndex);
        m_uiLinkIDOverrun = 0;
        m_uiLinkIDCountOverrun = 0;
        if (pkObject) {
            pkObject->ResolveLinks(*this);
        }
        bLinked = CheckLinkSpan(pkObject);
    }
    m_bLinking = false;
    return bLinked;
}

// Accepts an object only if it took all of its links and counts and asked for no more. An object
// with 3 links that asks for 4 stops at its end with an overrun of 1 and is reported as 4 of 3.
bool NiObjectStream::CheckLinkSpan(const NiObject* pkObject) {
    if (m_uiLinkIDIndex == m_uiLinkIDEnd && m_uiLinkIDCountIndex == m_uiLinkIDCountEnd &&
        m_uiLinkIDOverrun == 0 && m_uiLinkIDCountOverrun == 0) {
        return true;
    }
    const std::uint32_t uiLinkIDStart = m_uiLinkIndex ? m_kLinkIDEnds.GetAt(m_uiLinkIndex - 1) : 0;
    const std::uint32_t uiCountStart =
        m_uiLinkIndex ? m_kLinkIDCountEnds.GetAt(m_uiLinkIndex - 1) : 0;
    const char* pcClass = pkObject ? pkObject->GetTypeRecord()->GetName() : "(no object)";
    char acText[MAX_PATH_LENGTH];
    BoundedSprintf(acText, sizeof(acText),
                   "%s: ResolveLinks took %u of its %u link ids and %u of its %u counts.", pcClass,
                   m_uiLinkIDIndex - uiLinkIDStart + m_uiLinkIDOverrun,
                   m_uiLinkIDEnd - uiLinkIDStart,
                   m_uiLinkIDCountIndex - uiCountStart + m_uiLinkIDCountOverrun,
                   m_uiLinkIDCountEnd - uiCountStart);
    SetError(ERROR_LINK_MISMATCH, acText);
    char acLine[MAX_PATH_LENGTH + 64];
    BoundedSprintf(acLine, sizeof(acLine), "NiObjectStream: object %u, %s\n", m_uiLinkIndex,
                   acText);
    OutputDebugStringA(acLine);
    return false;
}

// Reads the class names and then a 16-bit class index for each object, creating the objects as it
// goes. Their data is left to ReadObjects, since the group table may come in between. A class
// without a loader fails the load even when no object uses it.
bool NiObjectStream::LoadTypeTable(std::uint32_t uiObjectCount) {
    std::uint16_t usTypeCount = 0;
    LoadBinary(usTypeCount);
    if (m_bReadFailed || !CanRead(usTypeCount, 4)) {
        SetError(ERROR_DAMAGED, "NIF file is damaged: bad type table.");
        return false;
    }

    NiSimpleArray<NiLoaderRegistry::CreateFunction> kLoaders(usTypeCount);
    // Each name is kept with its terminator for GetLoadingClassName.
    m_kTypeNames.clear();
    m_kTypeNameOffsets.RemoveAll();
    m_kTypeNameOffsets.Reallocate(usTypeCount);
    for (std::uint16_t us = 0; us < usTypeCount; us++) {
        std::uint32_t uiLength = 0;
        LoadBinary(uiLength);
        if (m_bReadFailed || uiLength > MAX_CLASS_NAME || !CanRead(uiLength, 1)) {
            SetError(ERROR_DAMAGED, "NIF file is damaged: bad class name.");
            return false;
        }
        char acClassName[MAX_CLASS_NAME + 1];
        m_pkIStream->Read(acClassName, uiLength);
        acClassName[uiLength] = '\0';
        m_kTypeNameOffsets.Add(static_cast<std::uint32_t>(m_kTypeNames.size()));
        // The offset is the string's length before the append, and the terminator is appended too:
        // NiNode followed by NiCamera gives offsets 0 and 7.
        m_kTypeNames.append(acClassName, uiLength + 1);

        NiLoaderRegistry::CreateFunction pfnCreate = NiLoaderRegistry::GetLoader(acClassName);
        if (!pfnCreate) {
            char acText[MAX_PATH_LENGTH];
            BoundedSprintf(acText, sizeof(acText), "%s: cannot find create function.", acClassName);
            SetError(ERROR_NO_CREATE_FUNCTION, acText);
            return false;
        }
        kLoaders.Add(pfnCreate);
    }

    m_kObjectTypes.RemoveAll();
    m_kObjectTypes.Reallocate(uiObjectCount);
    for (std::uint32_t ui = 0; ui < uiObjectCount; ui++) {
        std::uint16_t usType = 0;
        LoadBinary(usType);
        if (m_bReadFailed || usType >= usTypeCount) {
            SetError(ERROR_DAMAGED, "NIF file is damaged: bad type index.");
            return false;
        }
        m_kObjectTypes.Add(usType);
        NiObject* pkObject = kLoaders.GetAt(usType)();
        if (!pkObject) {
            SetError(ERROR_DAMAGED, "NIF file is damaged: an object cannot be made.");
            return false;
        }
        m_kObjects.SetAt(ui, pkObject);
    }
    return true;
}

// Reads all sizes and checks their sum before any group is created, so a table that fails the
// check allocates no groups.
bool NiObjectStream::LoadGroupTable() {
    std::uint32_t uiGroupCount = 0;
    LoadBinary(uiGroupCount);
    if (m_bReadFailed || !CanRead(uiGroupCount, 4)) {
        SetError(ERROR_DAMAGED, "NIF file is damaged: bad group table.");
        return false;
    }
    NiSimpleArray<std::uint32_t> kSizes(uiGroupCount);
    // Summed in 64 bits: two sizes of 0x80000000 would add up to 0 in 32 bits and pass the test
    // below.
    std::uint64_t uiTotal = 0;
    for (std::uint32_t ui = 0; ui < uiGroupCount; ui++) {
        std::uint32_t uiSize = 0;
        LoadBinary(uiSize);
        kSizes.Add(uiSize);
        uiTotal += uiSize;
    }
    // The groups hold arrays read from the rest of the file, so together they cannot be larger.
    const std::uint64_t uiRemaining = m_pkIStream->GetRemainingBytes();
    if (m_bReadFailed || uiTotal > uiRemaining) {
        SetError(ERROR_DAMAGED, "NIF file is damaged: bad group table.");
        return false;
    }

    ReleaseGroups();
    // Slot 0 stays null because group id 0 means no group; the first size in the file belongs to
    // id 1.
    m_kGroups.SetSize(uiGroupCount + 1);
    m_kGroups.SetAt(0, nullptr);
    for (std::uint32_t ui = 0; ui < uiGroupCount; ui++) {
        m_kGroups.SetAt(ui + 1, NiBlockGroup::Create(kSizes.GetAt(ui)));
    }
    return true;
}

bool NiObjectStream::SaveObjects() {
    RegisterTopObjects();
    WriteSaveObjects();
    ClearSaveObjects();
    return true;
}

// Writes header, type table, group table, objects and top-level list, the order in which
// LoadObjects reads them. It leaves the object table as it found it, so Save can run it twice.
void NiObjectStream::WriteSaveObjects() {
    SaveHeader();

    // Classes are numbered in the order their first object stands in the object table.
    NiTextHashMap<std::uint32_t> kTypeIndices(37, false);
    NiSimpleArray<const char*> kTypeNames;
    NiSimpleArray<std::uint16_t> kObjectTypes;
    for (std::uint32_t ui = 0; ui < m_kObjects.GetSize(); ui++) {
        const char* pcName = m_kObjects.GetAt(ui)->GetTypeRecord()->GetName();
        std::uint32_t uiType = 0;
        if (!kTypeIndices.GetAt(pcName, uiType)) {
            uiType = kTypeNames.GetSize();
            kTypeIndices.SetAt(pcName, uiType);
            kTypeNames.Add(pcName);
        }
        kObjectTypes.Add(static_cast<std::uint16_t>(uiType));
    }
    SaveBinary(static_cast<std::uint16_t>(kTypeNames.GetSize()));
    for (std::uint32_t ui = 0; ui < kTypeNames.GetSize(); ui++) {
        SaveCString(kTypeNames.GetAt(ui));
    }
    for (std::uint32_t ui = 0; ui < kObjectTypes.GetSize(); ui++) {
        SaveBinary(kObjectTypes.GetAt(ui));
    }

    // Groups in the order their first object stands; each group's size is what its objects need.
    NiPtrArray<NiBlockGroup*> kSaveGroups(0, 1);
    kSaveGroups.Add(nullptr);
    for (std::uint32_t ui = 0; ui < m_kObjects.GetSize(); ui++) {
        NiBlockGroup* pkGroup = m_kObjects.GetAt(ui)->GetBlockGroup();
        if (!pkGroup) {
            continue;
        }
        bool bSeen = false;
        for (std::uint32_t uj = 1; uj < kSaveGroups.GetSize() && !bSeen; uj++) {
            bSeen = kSaveGroups.GetAt(uj) == pkGroup;
        }
        if (!bSeen) {
            // The size starts from 0 in each run; without this a second pass would add to the
            // total of the first.
            pkGroup->SetSize(0);
            kSaveGroups.Add(pkGroup);
        }
    }
    for (std::uint32_t ui = 0; ui < m_kObjects.GetSize(); ui++) {
        NiObject* pkObject = m_kObjects.GetAt(ui);
        NiBlockGroup* pkGroup = pkObject->GetBlockGroup();
        if (pkGroup) {
            pkGroup->SetSize(pkGroup->GetSaveSize() + pkObject->GetDataSize());
        }
    }
    SaveBinary(kSaveGroups.GetSize() - 1);
    for (std::uint32_t ui = 1; ui < kSaveGroups.GetSize(); ui++) {
        SaveBinary(kSaveGroups.GetAt(ui)->GetSaveSize());
    }
    // From here GetGroupID and GetGroupFromID use this local array instead of m_kGroups; the
    // pointer has to be cleared before the array goes out of scope.
    m_pkSaveGroups = &kSaveGroups;

    for (std::uint32_t ui = 0; ui < m_kObjects.GetSize(); ui++) {
        m_kObjects.GetAt(ui)->SaveBinary(*this);
    }
    SaveTopObjects();
    m_pkSaveGroups = nullptr;
}

// Forgets the ids along with the objects: a map left behind would make RegisterSaveObject refuse
// them at the next save.
void NiObjectStream::ClearSaveObjects() {
    GetStreamLock().Lock();
    m_kObjects.RemoveAll();
    GetStreamLock().Unlock();
    m_spRegisterMap = std::make_unique<NiHashMap<const NiObject*, std::uint32_t>>(37);
}

void NiObjectStream::RegisterTopObjects() {
    for (std::uint32_t ui = 0; ui < m_kTopObjects.GetSize(); ui++) {
        NiObject* pkObject = m_kTopObjects.GetAt(ui);
        if (pkObject) {
            pkObject->RegisterForSave(*this);
        }
    }
}

// The list holds link ids that are looked up at once instead of being queued. The objects have
// been read by then, so an id whose object was replaced yields the replacement.
bool NiObjectStream::LoadTopObjects() {
    std::uint32_t uiCount = 0;
    LoadBinary(uiCount);
    if (m_bReadFailed || !CanRead(uiCount, 4)) {
        SetError(ERROR_DAMAGED, "NIF file is damaged: bad top-level list.");
        return false;
    }
    m_kTopObjects.RemoveAll();
    m_kTopObjects.SetSize(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        m_kTopObjects.SetAt(ui, ReadLinkedObject());
    }
    if (m_bReadFailed) {
        SetError(ERROR_DAMAGED, "NIF file is damaged: bad top-level list.");
        m_kTopObjects.RemoveAll();
        return false;
    }
    return true;
}

void NiObjectStream::SaveTopObjects() {
    SaveBinary(m_kTopObjects.GetSize());
    for (std::uint32_t ui = 0; ui < m_kTopObjects.GetSize(); ui++) {
        SaveLinkID(m_kTopObjects.GetAt(ui));
    }
}

// Reads one object of the old layout, where the class name stands directly before the object's
// data and there is no type table. The object enters its slot before it reads, so that
// ReplaceObject finds it there.
bool NiObjectStream::LoadObjectByName() {
    char acClassName[MAX_CLASS_NAME + 1];
    LoadFixedString(acClassName);
    if (m_bReadFailed) {
        SetError(ERROR_DAMAGED, "NIF file is damaged: bad class name.");
        return false;
    }
    NiObject* pkObject = NiLoaderRegistry::CreateObjectByName(acClassName);
    if (!pkObject) {
        char acText[MAX_PATH_LENGTH];
        BoundedSprintf(acText, sizeof(acText), "%s: cannot find create function.", acClassName);
        SetError(ERROR_NO_CREATE_FUNCTION, acText);
        return false;
    }
    m_kObjects.SetAt(m_uiObjectIndex, pkObject);
    BoundedStrcpy(m_acLoadingClassName, sizeof(m_acLoadingClassName), acClassName);
    m_pcLoadingClassName = m_acLoadingClassName;
    pkObject->LoadBinary(*this);
    m_pcLoadingClassName = "";
    return true;
}

void NiObjectStream::ReadLinkID() {
    std::uint32_t uiLinkID = NULL_LINK_ID;
    LoadBinary(uiLinkID);
    if (m_bReadFailed) {
        uiLinkID = NULL_LINK_ID;
    }
    m_kLinkIDs.Add(uiLinkID);
}

// Queues the count and then the ids, for GetNumberOfLinkIDs and GetObjectFromLinkID to hand out in
// the same order. A count larger than the remaining input is queued as 0 and marks the read as
// failed.
void NiObjectStream::ReadMultipleLinkIDs() {
    std::uint32_t uiCount = 0;
    LoadBinary(uiCount);
    if (m_bReadFailed || !CanRead(uiCount, 4)) {
        m_kLinkIDCounts.Add(0);
        return;
    }
    m_kLinkIDCounts.Add(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        ReadLinkID();
    }
}

NiObject* NiObjectStream::ReadLinkedObject() {
    std::uint32_t uiLinkID = NULL_LINK_ID;
    LoadBinary(uiLinkID);
    return ObjectFromLinkID(uiLinkID);
}

// Hands out the queued links one by one. While linking, the limit is the end of the current
// object's span; at other times it is the end of the queue.
NiObject* NiObjectStream::GetObjectFromLinkID() {
    const std::uint32_t uiEnd = m_bLinking ? m_uiLinkIDEnd : m_kLinkIDs.GetSize();
    if (m_uiLinkIDIndex >= uiEnd) {
        // Taking the next object's link would shift every link after it.
        m_uiLinkIDOverrun++;
        return nullptr;
    }
    return ObjectFromLinkID(m_kLinkIDs.GetAt(m_uiLinkIDIndex++));
}

void NiObjectStream::SetNumberOfLinkIDs(std::uint32_t uiNum) {
    m_kLinkIDCounts.Add(uiNum);
}

// Past the object's own counts it returns 0, so a loop over the links does nothing, and the
// overrun makes CheckLinkSpan fail the load.
std::uint32_t NiObjectStream::GetNumberOfLinkIDs() {
    const std::uint32_t uiEnd = m_bLinking ? m_uiLinkIDCountEnd : m_kLinkIDCounts.GetSize();
    if (m_uiLinkIDCountIndex >= uiEnd) {
        m_uiLinkIDCountOverrun++;
        return 0;
    }
    return m_kLinkIDCounts.GetAt(m_uiLinkIDCountIndex++);
}

// Returns a terminated buffer that the caller has to free with delete[]. A length below 1 gives
// null without an error; a length beyond the input gives null and marks the read as failed. A
// short read also marks it, but the buffer is still returned and still owned by the caller.
void NiObjectStream::LoadCString(char*& pcString) {
    pcString = nullptr;
    std::int32_t iLength = 0;
    LoadBinary(iLength);
    if (iLength < 1) {
        return;
    }
    const std::uint32_t uiLength = static_cast<std::uint32_t>(iLength);
    if (!CanRead(uiLength, 1)) {
        return;
    }
    pcString = new (std::nothrow) char[uiLength + 1];
    if (!pcString) {
        m_bReadFailed = true;
        return;
    }
    if (m_pkIStream->Read(pcString, uiLength) != uiLength) {
        m_bReadFailed = true;
    }
    pcString[uiLength] = '\0';
}

// Writes a 32-bit length and the characters without a terminator. Null and an empty string are
// both written as 0, so an empty string loads back as null.
void NiObjectStream::SaveCString(const char* pcString) {
    const std::uint32_t uiLength = pcString ? static_cast<std::uint32_t>(std::strlen(pcString)) : 0;
    SaveBinary(uiLength);
    if (uiLength && m_pkOStream) {
        m_pkOStream->Write(pcString, uiLength);
    }
}

// A length over 255 fails the read and is not cut down, since the rest of the text would be taken
// for the next field. The buffer holds a terminated string on every path.
void NiObjectStream::LoadFixedString(char acBuffer[256]) {
    acBuffer[0] = '\0';
    std::uint32_t uiLength = 0;
    LoadBinary(uiLength);
    if (m_bReadFailed || uiLength > MAX_CLASS_NAME || !CanRead(uiLength, 1)) {
        m_bReadFailed = true;
        return;
    }
    if (m_pkIStream->Read(acBuffer, uiLength) != uiLength) {
        m_bReadFailed = true;
        uiLength = 0;
    }
    acBuffer[uiLength] = '\0';
}

void NiObjectStream::LoadBool(bool& bValue) {
    std::uint8_t ucValue = 0;
    LoadBinary(ucValue);
    bValue = ucValue != 0;
}

void NiObjectStream::SaveBool(bool bValue) {
    SaveBinary(static_cast<std::uint8_t>(bValue ? 1 : 0));
}

// Tells whether that many elements can still be in the input, to be asked before allocating or
// looping by a count from the file. The product is taken in 64 bits: 0x40000000 elements of 4
// bytes would come to 0 in 32 bits. A refusal also sets m_bReadFailed, so a caller may simply
// return.
bool NiObjectStream::CanRead(std::uint32_t uiCount, std::uint32_t uiElementSize) {
    if (!m_pkIStream) {
        m_bReadFailed = true;
        return false;
    }
    const std::uint64_t uiBytes = static_cast<std::uint64_t>(uiCount) * uiElementSize;
    if (uiBytes > m_pkIStream->GetRemainingBytes()) {
        m_bReadFailed = true;
        return false;
    }
    return true;
}

NiBlockGroup* NiObjectStream::GetGroupFromID(std::uint32_t uiID) const {
    if (m_pkSaveGroups) {
        return m_pkSaveGroups->GetAt(uiID);
    }
    return m_kGroups.GetAt(uiID);
}

// Returns 0 for null and also for a group that is not in the table, the id that stands for no
// group; the search therefore starts at slot 1.
std::uint32_t NiObjectStream::GetGroupID(const NiBlockGroup* pkGroup) const {
    if (!pkGroup) {
        return 0;
    }
    const NiPtrArray<NiBlockGroup*>& kGroups = m_pkSaveGroups ? *m_pkSaveGroups : m_kGroups;
    for (std::uint32_t ui = 1; ui < kGroups.GetSize(); ui++) {
        if (kGroups.GetAt(ui) == pkGroup) {
            return ui;
        }
    }
    return 0;
}

void NiObjectStream::InsertObject(NiObject* pkObject) {
    m_kTopObjects.Add(pkObject);
}

std::uint32_t NiObjectStream::GetObjectCount() const {
    return m_kTopObjects.GetSize();
}

NiObject* NiObjectStream::GetObjectAt(std::uint32_t uiIndex) const {
    return m_kTopObjects.GetAt(uiIndex);
}

void NiObjectStream::RemoveAllObjects() {
    GetStreamLock().Lock();
    m_kTopObjects.RemoveAll();
    GetStreamLock().Unlock();
}

std::uint32_t NiObjectStream::GetVersionFromString(const char* pcVersion) {
    return NiGetVersionFromString(pcVersion);
}

std::uint32_t NiGetVersionFromString(const char* pcVersion) {
    if (!pcVersion) {
        return 0;
    }
    char acText[16];
    BoundedStrcpy(acText, sizeof(acText), pcVersion);
    std::uint32_t uiVersion = 0;
    std::uint32_t uiShift = 24;
    char* pcPart = acText;
    for (int i = 0; i < 4 && pcPart; i++) {
        char* pcDot = std::strchr(pcPart, '.');
        if (pcDot) {
            *pcDot = '\0';
        }
        // Only the low 8 bits are kept, so that a part cannot spill into its neighbour: 257
        // becomes 1.
        const std::uint32_t uiPart = static_cast<std::uint32_t>(std::atoi(pcPart)) & 0xFF;
        uiVersion |= uiPart << uiShift;
        uiShift -= 8;
        pcPart = pcDot ? pcDot + 1 : nullptr;
    }
    return uiVersion;
}

void NiObjectStream::SetTexturePalette(NiTexturePalette* pkPalette) {
    GetStreamLock().Lock();
    m_spTexturePalette = pkPalette;
    GetStreamLock().Unlock();
}

NiTexture* NiObjectStream::GetTexture(const char* pcName, NiTexture* pkSkip) {
    return m_spTexturePalette ? m_spTexturePalette->GetTexture(pcName, pkSkip) : nullptr;
}

void NiObjectStream::SetTexture(const char* pcName, NiTexture* pkTexture) {
    if (m_spTexturePalette) {
        m_spTexturePalette->SetTexture(pcName, pkTexture);
    }
}

// Affects streams constructed from now on; a stream asks the creator for its palette once, in its
// constructor.
void NiObjectStream::SetTexturePaletteCreator(TexturePaletteCreator pfnCreate) {
    ms_pfnCreateTexturePalette = pfnCreate;
}

NiObjectStream::TexturePaletteCreator NiObjectStream::GetTexturePaletteCreator() {
    return ms_pfnCreateTexturePalette;
}

void NiObjectStream::SetError(ErrorCode eCode, const char* pcText) {
    m_eErrorCode = eCode;
    BoundedStrcpy(m_acErrorText, sizeof(m_acErrorText), pcText);
}

// NULL_LINK_ID is a valid empty link, while an id beyond the table marks the read as failed. Both
// give null, so callers need not tell them apart; the load checks the flag later.
NiObject* NiObjectStream::ObjectFromLinkID(std::uint32_t uiLinkID) {
    if (uiLinkID == NULL_LINK_ID) {
        return nullptr;
    }
    if (uiLinkID >= m_kObjects.GetSize()) {
        m_bReadFailed = true;
        return nullptr;
    }
    return m_kObjects.GetAt(uiLinkID);
}

// Ends each load, whether it succeeded or not, and leaves the top-level list alone. Clearing the
// queues together with their indices, ends and m_bLinking lets the next load start from empty
// queues, and m_pcLoadingClassName is reset because it may point into the text freed here.
void NiObjectStream::DropLoadTables() {
    GetStreamLock().Lock();
    m_kObjects.RemoveAll();
    m_kReplacedObjects.RemoveAll();
    GetStreamLock().Unlock();
    m_kLinkIDs.RemoveAll();
    m_kLinkIDCounts.RemoveAll();
    m_kLinkIDEnds.Reallocate(0);
    m_kLinkIDCountEnds.Reallocate(0);
    m_kTypeNames.clear();
    m_kTypeNames.shrink_to_fit();
    m_kTypeNameOffsets.Reallocate(0);
    m_kObjectTypes.Reallocate(0);
    m_pcLoadingClassName = "";
    m_uiLinkIDIndex = 0;
    m_uiLinkIDCountIndex = 0;
    m_uiLinkIDEnd = 0;
    m_uiLinkIDCountEnd = 0;
    m_bLinking = false;
    ReleaseGroups();
}

// Moves to the first listed size above the present one, 37 to 331 and so on; at 1048583 it returns
// and the chains simply grow longer. The ids are copied unchanged, since they are positions in
// m_kObjects.
void NiObjectStream::GrowRegisterMap() {
    // Prime chain counts, each about eight times the one before.
    static const std::uint32_t s_auiBuckets[] = {37, 331, 2053, 16411, 131101, 1048583};
    std::uint32_t uiBuckets = m_spRegisterMap->GetBucketCount();
    for (std::uint32_t uiCandidate : s_auiBuckets) {
        if (uiCandidate > uiBuckets) {
            uiBuckets = uiCandidate;
            break;
        }
    }
    if (uiBuckets == m_spRegisterMap->GetBucketCount()) {
        return;
    }
    auto spMap = std::make_unique<NiHashMap<const NiObject*, std::uint32_t>>(uiBuckets);
    auto kPos = m_spRegisterMap->GetFirstPos();
    while (kPos) {
        const NiObject* pkObject = nullptr;
        std::uint32_t uiLinkID = 0;
        m_spRegisterMap->GetNext(kPos, pkObject, uiLinkID);
        spMap->SetAt(pkObject, uiLinkID);
    }
    m_spRegisterMap = std::move(spMap);
}

// Slot 0 is the null entry for group id 0, so releasing starts at 1; with the array emptied
// afterwards, a second call releases nothing twice.
void NiObjectStream::ReleaseGroups() {
    // Groups that no loaded object carved from go now; the others live on in their arrays.
    for (std::uint32_t ui = 1; ui < m_kGroups.GetSize(); ui++) {
        NiBlockGroup::ReleaseUse(m_kGroups.GetAt(ui));
    }
    m_kGroups.RemoveAll();
}
