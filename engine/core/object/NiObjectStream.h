#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/object/NiBinaryStream.h"
#include "engine/core/object/NiHashMap.h"
#include "engine/core/object/NiMemStream.h"
#include "engine/core/object/NiPtrArray.h"
#include "engine/core/object/NiRefPtrArray.h"
#include "engine/core/object/NiSearchPath.h"
#include "engine/core/object/NiSimpleArray.h"
#include "engine/core/object/NiTypeRecord.h"

class NiBlockGroup;
class NiCriticalSection;
class NiObject;
class NiTexture;
class NiTexturePalette;

// NiGetVersionFromString
//   The number of a dotted version text such as "20.0.0.4" (a << 24 | b << 16 | c << 8 | d),
//   read from its first 15 characters; 0 for a null or empty text or one without numbers.
std::uint32_t NiGetVersionFromString(const char* pcVersion);

// NiStreamVersion
//   The scene-file version a.b.c.d as the one number that the file and every class compare.
constexpr std::uint32_t NiStreamVersion(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                        std::uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

// Reads and writes graphs of NiObjects as scene files or memory buffers. Objects name each
// other by link id, their position in the file's object table (0xFFFFFFFF for null). A load
// creates every object of the file before any is read, reads them in order, resolves links,
// runs an after-link pass and hands the top-level objects to the post-process callbacks; a save
// registers every reachable object, then writes the header, the type and group tables, every
// object and the top-level list. Each class's LoadBinary, ResolveLinks and SaveBinary use the
// primitives below. A read past the end of the input yields zeros and marks the stream, and the
// load then fails instead of going on with made-up data. Each object's ResolveLinks must take
// exactly the link ids and counts its LoadBinary queued; a class that takes fewer or more fails
// the load (ERROR_LINK_MISMATCH, naming the class) instead of shifting every later object's
// links. Every stream has a texture palette of its own (made by the installed creator), through
// which the textures it reads share images.
class NiObjectStream {
public:
    // Why a load failed; GetErrorText holds the message. Callers compare and keep the numbers,
    // so each keeps its value.
    enum ErrorCode : std::uint32_t {
        ERROR_NONE = 0,
        ERROR_CANNOT_OPEN = 1,        // "Cannot open file."
        ERROR_NOT_NIF = 2,            // the header line lacks "File Format"
        ERROR_VERSION_TOO_OLD = 3,    // version or user version below the readable range
        ERROR_VERSION_UNKNOWN = 4,    // version or user version above it
        ERROR_NO_CREATE_FUNCTION = 5, // a class name without a loader
        ERROR_ENDIAN_MISMATCH = 6,    // swapping needed but refused
        ERROR_DAMAGED = 7,            // bad counts, indices or links; a read past the end
        ERROR_LINK_MISMATCH = 8,      // a class's ResolveLinks and LoadBinary disagree
    };

    // Makes the palette of a new stream; the flag asks for lookups in the live texture list.
    using TexturePaletteCreator = NiTexturePalette* (*)(bool bSearchGlobalList);

    static constexpr std::uint32_t NULL_LINK_ID = 0xFFFFFFFF;
    // The largest output a save into a new memory buffer writes in one pass; a larger one is
    // counted first and written again into a buffer of its exact size.
    static constexpr std::uint32_t ONE_PASS_SAVE_LIMIT = 4u << 20;
    // A write of this many bytes or more that needs that one pass's buffer to grow ends the
    // pass early, the same way.
    static constexpr std::uint32_t ONE_PASS_LARGE_WRITE = 256u << 10;
    static constexpr std::uint32_t WRITE_VERSION = NiStreamVersion(20, 0, 0, 4);
    static constexpr std::uint32_t MAX_PATH_LENGTH = 260;

    NiObjectStream();
    virtual ~NiObjectStream();
    NiObjectStream(const NiObjectStream&) = delete;
    NiObjectStream& operator=(const NiObjectStream&) = delete;

    // Load
    //   Reads a whole scene from pkIStream; false (with the error code and text) on any failure.
    virtual bool Load(NiBinaryStream* pkIStream);

    // Load
    //   Reads a whole scene from a memory buffer.
    virtual bool Load(const char* pcBuffer, std::uint32_t uiBufferSize);

    // Load
    //   Reads a whole scene from a file; code 1 when the file cannot be opened.
    virtual bool Load(const char* pcFileName);

    // Save
    //   Writes the inserted top-level objects and everything they link to.
    virtual bool Save(NiBinaryStream* pkOStream);

    // Save
    //   Writes into a new memory buffer that the caller owns from then on.
    virtual bool Save(std::unique_ptr<char[]>& spBuffer, std::uint32_t& uiBufferSize);

    // Save
    //   Writes into a file; false (no error code) when it cannot be opened.
    virtual bool Save(const char* pcFileName);

    // RegisterSaveObject
    //   Gives pkObject the next link id; false when it already has one.
    virtual bool RegisterSaveObject(NiObject* pkObject);

    // ReplaceObject
    //   Puts pkObject in the object table in place of the object being read, so that every
    //   link to the object being read resolves to pkObject. A new stand-in takes over the link
    //   ids the object being read queued and its after-link pass. With bLoaded, pkObject is an
    //   object loaded before (a texture shared by name) that is linked already: the object being
    //   read then takes its own queued link ids and is kept until the load ends, and pkObject is
    //   not linked again.
    virtual void ReplaceObject(NiObject* pkObject, bool bLoaded = false);

    // GetLinkIDFromObject
    //   The link id of a registered object; NULL_LINK_ID for null or an unregistered object.
    virtual std::uint32_t GetLinkIDFromObject(const NiObject* pkObject) const;

    // SaveLinkID
    //   Writes the link id of pkObject.
    virtual void SaveLinkID(const NiObject* pkObject);

    virtual bool LoadHeader();
    virtual void SaveHeader();
    virtual bool LoadObjects();
    virtual bool SaveObjects();
    virtual void RegisterTopObjects();
    virtual bool LoadTopObjects();
    virtual void SaveTopObjects();
    virtual bool LoadObjectByName();

    // Versions of the file being read (WRITE_VERSION while writing).
    std::uint32_t GetFileVersion() const { return m_uiVersion; }
    std::uint32_t GetUserVersion() const { return m_uiUserVersion; }

    // ReadLinkID
    //   Reads a link id and queues it for ResolveLinks.
    void ReadLinkID();

    // ReadMultipleLinkIDs
    //   Reads a count, queues it, then reads and queues that many link ids.
    void ReadMultipleLinkIDs();

    // ReadLinkedObject
    //   Reads a link id and returns its object at once; null for the null link or a bad id.
    NiObject* ReadLinkedObject();

    // GetObjectFromLinkID
    //   In ResolveLinks: the object of the next queued link id, null for the null link. Past
    //   the ids the object's LoadBinary queued: null, and the load fails with
    //   ERROR_LINK_MISMATCH.
    NiObject* GetObjectFromLinkID();

    // GetObjectFromLinkIDAs
    //   GetObjectFromLinkID for a link that must name a T: null for the null link; a link to an
    //   object of another class gives null and marks the stream failed, so that a damaged file
    //   cannot hand a class an object of the wrong kind.
    template <class T>
    T* GetObjectFromLinkIDAs() {
        return CheckLinkedClass<T>(GetObjectFromLinkID());
    }

    // ReadLinkedObjectAs
    //   ReadLinkedObject for a link that must name a T, checked the same way.
    template <class T>
    T* ReadLinkedObjectAs() {
        return CheckLinkedClass<T>(ReadLinkedObject());
    }

    // CheckLinkedClass
    //   pkObject as a T; null for null, and null with the stream marked failed for another class.
    template <class T, class TObject = NiObject>
    T* CheckLinkedClass(TObject* pkObject) {
        if (!pkObject) {
            return nullptr;
        }
        T* pkTyped = NiDynamicCast<T>(pkObject);
        if (!pkTyped) {
            m_bReadFailed = true;
        }
        return pkTyped;
    }

    // SetNumberOfLinkIDs
    //   In LoadBinary: queues a number of the caller's own for its ResolveLinks.
    void SetNumberOfLinkIDs(std::uint32_t uiNum);

    // GetNumberOfLinkIDs
    //   In ResolveLinks: the next queued count; 0 past the counts the object's LoadBinary
    //   queued (and the load then fails with ERROR_LINK_MISMATCH).
    std::uint32_t GetNumberOfLinkIDs();

    // LoadCString
    //   Reads a string: a u32 length and that many bytes; length 0 gives null. The text is a new
    //   array that the caller owns (free it with delete[]).
    void LoadCString(char*& pcString);

    // SaveCString
    //   Writes a string; a null text is written with length 0.
    void SaveCString(const char* pcString);

    // LoadFixedString
    //   Reads a string into a caller's 256-byte buffer, terminated (old files' class names).
    void LoadFixedString(char acBuffer[256]);

    // LoadBinary
    //   Reads one number of its own width; zero and a marked stream on a short read.
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) void LoadBinary(T& value);

    // LoadBinary
    //   Reads uiCount numbers in one block; zeros and a marked stream on a short read.
    template <class T>
    requires(std::is_arithmetic_v<T> &&
             !std::is_same_v<T, bool>) void LoadBinary(T* pValues, std::uint32_t uiCount);

    // SaveBinary
    //   Writes one number of its own width.
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) void SaveBinary(const T& value);

    // SaveBinary
    //   Writes uiCount numbers in one block.
    template <class T>
    requires(std::is_arithmetic_v<T> &&
             !std::is_same_v<T, bool>) void SaveBinary(const T* pValues, std::uint32_t uiCount);

    // LoadBool / SaveBool
    //   One byte: any non-zero byte reads as true; written as 0 or 1.
    void LoadBool(bool& bValue);
    void SaveBool(bool bValue);

    // CanRead
    //   Whether the rest of the input can hold uiCount elements of uiElementSize bytes; when it
    //   cannot, the stream is marked failed. Call it before allocating for a count from a file.
    bool CanRead(std::uint32_t uiCount, std::uint32_t uiElementSize);

    // HasReadFailed / SetReadFailed
    //   Whether a read came up short or a count was refused during this load.
    bool HasReadFailed() const { return m_bReadFailed; }
    void SetReadFailed() { m_bReadFailed = true; }

    // GetGroupFromID / GetGroupID
    //   The block group with a given id and back; null and 0 when absent.
    NiBlockGroup* GetGroupFromID(std::uint32_t uiID) const;
    std::uint32_t GetGroupID(const NiBlockGroup* pkGroup) const;

    // Flag words that an old file's base-class reader leaves for the subclass reader after it.
    std::uint16_t GetSavedControllerFlags() const { return m_usSavedControllerFlags; }
    void SetSavedControllerFlags(std::uint16_t usFlags) { m_usSavedControllerFlags = usFlags; }
    std::uint16_t GetSavedPropertyFlags() const { return m_usSavedPropertyFlags; }
    void SetSavedPropertyFlags(std::uint16_t usFlags) { m_usSavedPropertyFlags = usFlags; }
    std::uint16_t GetSavedObjectFlags() const { return m_usSavedObjectFlags; }
    void SetSavedObjectFlags(std::uint16_t usFlags) { m_usSavedObjectFlags = usFlags; }

    // GetLoadingClassName
    //   While an object's LoadBinary runs: the class name the file stores it under (which may
    //   name an older class that loads as another); "" at any other time.
    const char* GetLoadingClassName() const { return m_pcLoadingClassName; }

    // InsertObject
    //   Adds a top-level object to be saved.
    void InsertObject(NiObject* pkObject);

    // GetObjectCount / GetObjectAt
    //   The top-level objects after a load; GetObjectAt is null past the count.
    std::uint32_t GetObjectCount() const;
    NiObject* GetObjectAt(std::uint32_t uiIndex) const;

    // RemoveAllObjects
    //   Drops the top-level objects.
    void RemoveAllObjects();

    // GetErrorCode / GetErrorText
    //   The last failure's code (ERROR_NONE: none) and text; a later success does not clear them.
    ErrorCode GetErrorCode() const { return m_eErrorCode; }
    const char* GetErrorText() const { return m_acErrorText; }

    // GetVersionFromString
    //   NiGetVersionFromString, for the stream's callers.
    static std::uint32_t GetVersionFromString(const char* pcVersion);

    // GetInputStream / GetOutputStream
    //   The binary stream of the load or save that is running, else null.
    NiBinaryStream* GetInputStream() const { return m_pkIStream; }
    NiBinaryStream* GetOutputStream() const { return m_pkOStream; }

    // GetLoadingFileName
    //   While Load(file name) runs: that file name; "" at any other time (buffer and stream
    //   loads included), for objects that load further files and must not load this one again.
    const char* GetLoadingFileName() const { return m_bLoadingFile ? m_acFilePath : ""; }

    // GetSearchPath
    //   The search path whose reference is the file being read, for files named inside it.
    NiSearchPath& GetSearchPath() { return m_kSearchPath; }

    // GetTexturePalette / SetTexturePalette
    //   The palette through which this stream's textures share images (null when no creator
    //   was installed); SetTexturePalette replaces it under the global stream lock.
    NiTexturePalette* GetTexturePalette() const { return m_spTexturePalette; }
    void SetTexturePalette(NiTexturePalette* pkPalette);

    // GetTexture / SetTexture
    //   Forwarded to the texture palette: the texture known by pcName (other than pkSkip), or
    //   null; registers pkTexture under pcName. Nothing without a palette.
    NiTexture* GetTexture(const char* pcName, NiTexture* pkSkip);
    void SetTexture(const char* pcName, NiTexture* pkTexture);

    // SetTexturePaletteCreator / GetTexturePaletteCreator
    //   The function that makes every new stream's palette (with the flag off); the core
    //   library installs it at start-up and clears it at shutdown. Null: streams get none.
    static void SetTexturePaletteCreator(TexturePaletteCreator pfnCreate);
    static TexturePaletteCreator GetTexturePaletteCreator();

    // GetStreamLock
    //   The global stream lock: held while a stream releases its object tables, while a
    //   palette is swapped and while textures make their renderer data after linking.
    static NiCriticalSection& GetStreamLock();

protected:
    void SetError(ErrorCode eCode, const char* pcText);

    // ReadObjects
    //   The read phase: every object's LoadBinary, recording where its queued links end; false
    //   (with the error set) on a short read or an unknown class.
    bool ReadObjects(std::uint32_t uiObjectCount, bool bTypeTable);

    // LinkObjects
    //   The link phase: every object's ResolveLinks, each limited to its own links; false at
    //   the first object that takes fewer or more than it queued.
    bool LinkObjects(std::uint32_t uiObjectCount);

    // CheckLinkSpan
    //   True when the object just linked took exactly its own link ids and counts; otherwise
    //   sets ERROR_LINK_MISMATCH with a text naming its class, logs it, and answers false.
    bool CheckLinkSpan(const NiObject* pkObject);

    // WriteSaveObjects
    //   Writes the header, the type and group tables, the registered objects and the top-level
    //   list to m_pkOStream; registers nothing and clears nothing, so it may run twice.
    void WriteSaveObjects();

    // ClearSaveObjects
    //   Empties the object table and the register map once a save is written.
    void ClearSaveObjects();

    bool LoadTypeTable(std::uint32_t uiObjectCount);
    bool LoadGroupTable();
    NiObject* ObjectFromLinkID(std::uint32_t uiLinkID);
    void DropLoadTables();
    void ReleaseGroups();
    void GrowRegisterMap();

    NiPtrArray<NiBlockGroup*> m_kGroups;
    std::uint32_t m_uiVersion;
    std::uint32_t m_uiUserVersion;
    char m_acFilePath[MAX_PATH_LENGTH];
    std::uint8_t m_ucSaveEndian;
    std::uint8_t m_ucFileEndian;
    NiSearchPath m_kSearchPath;
    NiRefPtrArray<NiObject> m_kObjects;
    // The objects that ReplaceObject took out of the table, at their index, until the load ends.
    NiRefPtrArray<NiObject> m_kReplacedObjects;
    NiRefPtrArray<NiObject> m_kTopObjects;
    std::uint32_t m_uiObjectCount;
    const NiPtrArray<NiBlockGroup*>* m_pkSaveGroups;
    NiBinaryStream* m_pkIStream;
    NiMemStream* m_pkMemIStream; // m_pkIStream while a load reads a caller's buffer, else null
    NiBinaryStream* m_pkOStream;
    NiSimpleArray<std::uint32_t> m_kLinkIDs;
    std::uint32_t m_uiLinkIDIndex;
    NiSimpleArray<std::uint32_t> m_kLinkIDCounts;
    std::uint32_t m_uiLinkIDCountIndex;
    // Where each object's queued link ids and counts end, by object index, recorded in the read
    // phase. While an object's ResolveLinks runs, the ends of its own span and how many takes
    // went past them; outside the link phase the ends are the queues' sizes.
    NiSimpleArray<std::uint32_t> m_kLinkIDEnds;
    NiSimpleArray<std::uint32_t> m_kLinkIDCountEnds;
    std::uint32_t m_uiLinkIDEnd;
    std::uint32_t m_uiLinkIDCountEnd;
    std::uint32_t m_uiLinkIDOverrun;
    std::uint32_t m_uiLinkIDCountOverrun;
    bool m_bLinking;
    // Starts at 37 chains and is rebuilt larger as a save registers more objects, so that
    // link-id look-ups stay short in scenes of many thousand objects.
    std::unique_ptr<NiHashMap<const NiObject*, std::uint32_t>> m_spRegisterMap;
    std::uint32_t m_uiObjectIndex;
    std::uint32_t m_uiLinkIndex;
    std::uint32_t m_uiAfterLinkIndex;
    std::uint16_t m_usSavedControllerFlags;
    std::uint16_t m_usSavedPropertyFlags;
    std::uint16_t m_usSavedObjectFlags;
    // The class names of the type table, one after another, and where each begins; the type of
    // every object; and the name of the object being read.
    std::string m_kTypeNames;
    NiSimpleArray<std::uint32_t> m_kTypeNameOffsets;
    NiSimpleArray<std::uint16_t> m_kObjectTypes;
    char m_acLoadingClassName[256];
    const char* m_pcLoadingClassName;
    bool m_bReadFailed;
    bool m_bLoadingFile = false;
    ErrorCode m_eErrorCode;
    char m_acErrorText[MAX_PATH_LENGTH];
    NiRefPtr<NiTexturePalette> m_spTexturePalette;

    static TexturePaletteCreator ms_pfnCreateTexturePalette;
};

template <class T>
requires(std::is_arithmetic_v<T> &&
         !std::is_same_v<T, bool>) void NiObjectStream::LoadBinary(T& value) {
    // From a memory buffer, a field that is there is copied in line.
    if (m_pkMemIStream && m_pkMemIStream->ReadInPlace(&value, sizeof(T))) {
        LittleEndian::FromLittleInPlace(&value, 1);
        return;
    }
    if (!m_pkIStream || !NiStreamLoadBinary(*m_pkIStream, value)) {
        value = T();
        m_bReadFailed = true;
    }
}

template <class T>
requires(std::is_arithmetic_v<T> &&
         !std::is_same_v<T, bool>) void NiObjectStream::LoadBinary(T* pValues,
                                                                   std::uint32_t uiCount) {
    if (uiCount == 0) {
        return;
    }
    if (uiCount <= UINT32_MAX / sizeof(T) && m_pkMemIStream &&
        m_pkMemIStream->ReadInPlace(pValues, static_cast<std::uint32_t>(uiCount * sizeof(T)))) {
        LittleEndian::FromLittleInPlace(pValues, uiCount);
        return;
    }
    if (!m_pkIStream || !NiStreamLoadBinary(*m_pkIStream, pValues, uiCount)) {
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            pValues[ui] = T();
        }
        m_bReadFailed = true;
    }
}

template <class T>
requires(std::is_arithmetic_v<T> &&
         !std::is_same_v<T, bool>) void NiObjectStream::SaveBinary(const T& value) {
    if (m_pkOStream) {
        NiStreamSaveBinary(*m_pkOStream, value);
    }
}

template <class T>
requires(std::is_arithmetic_v<T> &&
         !std::is_same_v<T, bool>) void NiObjectStream::SaveBinary(const T* pValues,
                                                                   std::uint32_t uiCount) {
    if (m_pkOStream && uiCount) {
        NiStreamSaveBinary(*m_pkOStream, pValues, uiCount);
    }
}
