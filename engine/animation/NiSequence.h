#pragma once

#include <cstdint>

#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/object/NiObject.h"
#include "engine/core/object/NiPtrArray.h"
#include "engine/core/object/NiRefPtrArray.h"
#include "engine/core/object/NiTimeController.h"

class NiObjectStream;

// The clip of the oldest animation files: a named list of (object name, time controller)
// pairs, controller i animating the object named by name i, with the clip's text keys. It
// plays nothing by itself; keyframe files from 4.1.0.3 hold it directly, older ones hold an
// NiSequenceStreamHelper from which LoadFromStream rebuilds it.
class NiSequence : public NiObject {
    NiDeclareTypeRecord(NiSequence, NiObject);

public:
    // The first keyframe-file version that holds sequences themselves.
    static constexpr std::uint32_t SEQUENCE_FILE_VERSION = 0x04010003;

    // The array size and growth step of a sequence made from a stream.
    static constexpr std::uint32_t STREAM_ARRAY_SIZE = 12;

    // NiSequence
    //   A copy of pcName (null: none), both arrays of uiInitialSize slots growing by uiGrowBy,
    //   no text keys and the value 0.
    explicit NiSequence(const char* pcName = nullptr, std::uint32_t uiInitialSize = 0,
                        std::uint32_t uiGrowBy = 1);
    ~NiSequence() override;

    // CreateObject
    //   An unnamed sequence with arrays of 12 growing by 12, for the loader registry.
    static NiObject* CreateObject();

    // LoadFromStream
    //   The sequence at top-level index uiIndex of a loaded stream: from 4.1.0.3 the object there
    //   when it is an NiSequence; for older files one rebuilt from the NiSequenceStreamHelper
    //   there (which loses its extra data and controllers to it). A given pcName replaces the
    //   sequence's name. Null past the top-level objects or for an object of another class.
    static NiRefPtr<NiSequence> LoadFromStream(NiObjectStream& kStream, std::uint32_t uiIndex,
                                               const char* pcName);

    // LoadFromFile
    //   Loads the keyframe file into a stream of its own and answers LoadFromStream on it; null
    //   when the file does not load, and null for a file that is being loaded through this
    //   function already (a chain of files that leads back to itself).
    static NiRefPtr<NiSequence> LoadFromFile(const char* pcFileName, std::uint32_t uiIndex,
                                             const char* pcName);

    // IsFileLoading
    //   Whether LoadFromFile is loading pcFileName (compared without case, either slash)
    //   somewhere up the call chain.
    static bool IsFileLoading(const char* pcFileName);

    // PushLoadingFile / PopLoadingFile
    //   Marks pcFileName (kept alive by the caller until the pop) as being loaded for the nested
    //   loads that run meanwhile, so that LoadFromFile refuses it; false, nothing marked, for a
    //   null or empty name or when 64 files are marked. Pop only after a successful push.
    static bool PushLoadingFile(const char* pcFileName);
    static void PopLoadingFile();

    // IsSameFileName
    //   Whether two file names are equal without case, '/' and '\' counting as one; false when
    //   either is null.
    static bool IsSameFileName(const char* pcA, const char* pcB);

    // AddNameAndController
    //   Appends a copy of pcObjectName (null stays null) and a reference to pkController (null
    //   allowed) at the same new index.
    void AddNameAndController(const char* pcObjectName, NiTimeController* pkController);

    // SetTextKeys / GetTextKeys
    //   The clip's text keys (referenced), or null.
    void SetTextKeys(NiTextKeyExtraData* pkKeys) { m_spTextKeys = pkKeys; }
    NiTextKeyExtraData* GetTextKeys() const { return m_spTextKeys; }

    // GetName / SetName
    //   The clip's name, or null; the setter keeps a copy (null clears).
    const char* GetName() const { return m_pcName.get(); }
    void SetName(const char* pcName);

    // GetValue / SetValue
    //   The 32-bit value files keep with the sequence; nothing interprets it.
    std::uint32_t GetValue() const { return m_uiValue; }
    void SetValue(std::uint32_t uiValue) { m_uiValue = uiValue; }

    // GetCount / GetObjectNameAt / GetControllerAt
    //   The number of pairs, and the object name and controller of pair uiIndex (null past
    //   the count).
    std::uint32_t GetCount() const { return m_kNames.GetSize(); }
    const char* GetObjectNameAt(std::uint32_t uiIndex) const { return m_kNames.GetAt(uiIndex); }
    NiTimeController* GetControllerAt(std::uint32_t uiIndex) const {
        return m_kControllers.GetAt(uiIndex);
    }

    // LoadBinary
    //   NiObject's part, the name, the value, the text keys' link id, the pair count (checked
    //   against the bytes left, 8 per pair at least) and each pair's name and controller link.
    void LoadBinary(NiObjectStream& kStream) override;

    // ResolveLinks
    //   The text keys and one controller per name (links to other classes fail the load).
    void ResolveLinks(NiObjectStream& kStream) override;

    // SaveBinary
    //   The fields LoadBinary reads, so that a saved sequence loads back.
    void SaveBinary(NiObjectStream& kStream) override;

    // RegisterForSave
    //   This object, its text keys and its controllers; false when already registered.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class, name, value, text keys (both absent or equal) and pairs (equal names,
    //   controllers both absent or equal).
    bool IsEqual(NiObject* pkObject) override;

private:
    std::unique_ptr<char[]> m_pcName;
    // Each name is an owned copy (or null), freed with the sequence.
    NiPtrArray<char*> m_kNames;
    NiRefPtrArray<NiTimeController> m_kControllers;
    NiRefPtr<NiTextKeyExtraData> m_spTextKeys;
    std::uint32_t m_uiValue;
};

using NiSequencePtr = NiRefPtr<NiSequence>;
