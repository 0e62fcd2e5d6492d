#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object/NiHashMap.h"
#include "engine/core/object/NiRefObject.h"

class NiBinaryStream;

// An actor file (.kfm) held in memory: the scene file and root name of a character's model, its
// sequences under 32-bit event codes (each a keyframe file and an index into it), the
// transitions from one sequence to another and groups of layered sequences. Load reads either
// form of the file, text or binary; nothing writes one. Event code -2 means no sequence.
class NiKFMFile : public NiRefObject {
public:
    // The result codes of Load and of the building operations.
    enum KFM_RC : std::uint32_t {
        KFM_SUCCESS = 0,
        KFM_ERR_SEQUENCE = 2,        // unknown source sequence
        KFM_ERR_TRANSITION = 3,      // no transition from the source to the destination
        KFM_ERR_TRANSITION_TYPE = 4, // the transition's type does not take the addition
        KFM_ERR_NULL_TEXT_KEYS = 6,  // a text-key pair of two null keys
        KFM_ERR_CHAIN_CYCLE = 10,    // the chain would expand to more than 1000 codes
        KFM_ERR_LAYER_GROUP = 11,    // unknown layer group
        KFM_ERR_FILE_IO = 13,        // the file cannot be opened
        KFM_ERR_FILE_FORMAT = 14,    // a line or field does not parse
        KFM_ERR_FILE_VERSION = 15,   // no actor-file header, or a version out of range
    };

    // Transition types. 4 and 5 name the two shared defaults in files and are never the type of
    // a stored transition; as a transition's default kind, 4 and 5 mark the shared defaults and
    // 6 every other transition.
    enum TransitionType : std::uint32_t {
        TYPE_BLEND = 0,
        TYPE_MORPH = 1,
        TYPE_CROSSFADE = 2,
        TYPE_CHAIN = 3,
        TYPE_DEFAULT_SYNC = 4,
        TYPE_DEFAULT_NONSYNC = 5,
        TYPE_DEFAULT_INVALID = 6,
    };

    // Event code -2: no sequence.
    static constexpr std::uint32_t NO_SEQUENCE = 0xFFFFFFFEu;

    // The duration of a chain stage that the file leaves open.
    static constexpr float CHAIN_DURATION_UNSPECIFIED = -1.0f;

    // The most codes a chain may expand to (IsChainValid).
    static constexpr std::uint32_t MAX_CHAIN_CODES = 1000;

    // The file versions the reader tells apart, one byte per part of a.b.c.d.
    static constexpr std::uint32_t VERSION_1_1 = 0x01010000;         // oldest text file
    static constexpr std::uint32_t VERSION_BINARY = 0x01020000;      // first binary file
    static constexpr std::uint32_t VERSION_SYNC_TO = 0x01020100;     // member synchronise-to code
    static constexpr std::uint32_t VERSION_DEFAULTS = 0x01020200;    // shared defaults stored
    static constexpr std::uint32_t VERSION_NO_PATHS = 0x01020300;    // default directories gone
    static constexpr std::uint32_t VERSION_FULL_CHAIN = 0x01020400;  // no leading stage dropped
    static constexpr std::uint32_t VERSION_NO_NAME = 0x01020500;     // sequence name string gone
    static constexpr std::uint32_t VERSION_ENDIAN = 0x01020600;      // byte-order byte
    static constexpr std::uint32_t VERSION_TEXT_COUNTS = 0x02000000; // old style: counted fields
    static constexpr std::uint32_t VERSION_TEXT_PATHS = 0x02010000;  // old style: default paths
    static constexpr std::uint32_t VERSION_TEXT_NEWEST = 0x05000000; // newest old-style file

    // The two header lines and the newest binary version the reader knows.
    static constexpr const char* KFM_HEADER = ";Voduroru KFM File Version ";
    static constexpr const char* OLD_HEADER = ";DaVodived Version ";
    static constexpr const char* NEWEST_VERSION = "2.0.0.0";

    // The longest line the text reader takes at once; longer lines go on as the next line.
    static constexpr std::uint32_t MAX_LINE_LENGTH = 255;

    // The path buffers' size: texts are cut at 259 characters.
    static constexpr std::uint32_t MAX_PATH_LENGTH = 260;

    // One pair of text keys of a BLEND transition: the blend waits for the source key of the
    // playing sequence and starts the destination at its destination key. Either may be null.
    class TextKeyPair {
    public:
        // TextKeyPair
        //   Copies of both keys (null stays null).
        TextKeyPair(const char* pcStartKey, const char* pcTargetKey);

        // GetStartKey / GetTargetKey
        //   The source and destination key texts; null when absent.
        const char* GetStartKey() const { return m_pcStartKey.get(); }
        const char* GetTargetKey() const { return m_pcTargetKey.get(); }

    private:
        std::unique_ptr<char[]> m_pcStartKey;
        std::unique_ptr<char[]> m_pcTargetKey;
    };

    // One intermediate sequence of a CHAIN transition and how long it is held (-1: unspecified).
    struct ChainInfo {
        std::uint32_t m_uiSequenceID = 0;
        float m_fDuration = CHAIN_DURATION_UNSPECIFIED;
    };

    // How the animator moves from one sequence to another.
    class Transition {
    public:
        // Transition
        //   A transition of the type and duration, without pairs or stages, of the default kind
        //   given (6 for every transition but the two shared defaults).
        Transition(std::uint32_t uiType, float fDuration,
                   std::uint32_t uiDefaultKind = TYPE_DEFAULT_INVALID);

        // GetType / GetDuration / GetDefaultKind
        std::uint32_t GetType() const { return m_uiType; }
        float GetDuration() const { return m_fDuration; }
        std::uint32_t GetDefaultKind() const { return m_uiDefaultKind; }

        // GetTextKeyPairCount / GetTextKeyPair
        //   The pairs in file order; null past the count.
        std::uint32_t GetTextKeyPairCount() const;
        const TextKeyPair* GetTextKeyPair(std::uint32_t uiIndex) const;

        // GetChainCount / GetChainInfo
        //   The chain stages in order; null past the count.
        std::uint32_t GetChainCount() const;
        const ChainInfo* GetChainInfo(std::uint32_t uiIndex) const;

        // GetChainCapacity
        //   The stages the chain array holds room for (it doubles when full, from 1).
        std::uint32_t GetChainCapacity() const;

        // IsSharedDefault
        //   True for the two shared default transitions, which the file object owns and no
        //   sequence frees.
        bool IsSharedDefault() const;

    private:
        friend class NiKFMFile;

        std::uint32_t m_uiType;
        float m_fDuration;
        std::vector<std::unique_ptr<TextKeyPair>> m_kTextKeyPairs;
        std::vector<ChainInfo> m_kChain;
        std::uint32_t m_uiDefaultKind;
    };

    // Maps of u32 keys whose values the map owns and frees on replacement and removal.
    template <class T>
    class OwningMap : public NiHashMap<std::uint32_t, T*> {
    public:
        using Item = typename NiHashMap<std::uint32_t, T*>::Item;
        explicit OwningMap(std::uint32_t uiBucketCount = 37)
            : NiHashMap<std::uint32_t, T*>(uiBucketCount) {}
        ~OwningMap() override { this->RemoveAll(); }

    protected:
        // ClearValue
        //   Frees the value under its owner's rule (FreeEntry) and forgets it.
        void ClearValue(Item* pkItem) override {
            FreeEntry(pkItem->m_kValue);
            pkItem->m_kValue = nullptr;
        }
    };

    // One sequence: the keyframe file holding it, its index there and its transitions by
    // destination code.
    class Sequence {
    public:
        // Sequence
        //   The code, a copy of the file name (null: none) and the index; no transitions.
        Sequence(std::uint32_t uiEventCode, const char* pcFilename, std::uint32_t uiAnimIndex);

        // GetEventCode / GetFilename / GetAnimIndex
        std::uint32_t GetEventCode() const { return m_uiEventCode; }
        const char* GetFilename() const { return m_pcFilename.get(); }
        std::uint32_t GetAnimIndex() const { return m_uiAnimIndex; }

        // GetTransitions
        //   The transitions by destination code.
        const NiHashMap<std::uint32_t, Transition*>& GetTransitions() const {
            return m_kTransitions;
        }

    private:
        friend class NiKFMFile;

        std::uint32_t m_uiEventCode;
        std::unique_ptr<char[]> m_pcFilename;
        std::uint32_t m_uiAnimIndex;
        OwningMap<Transition> m_kTransitions;
    };

    // One sequence of a layer group and how it is layered.
    struct LayerGroupMember {
        std::uint32_t m_uiEventCode = 0;
        std::int32_t m_iPriority = 0;
        float m_fWeight = 0.0f;
        float m_fEaseInTime = 0.0f;
        float m_fEaseOutTime = 0.0f;
        std::uint32_t m_uiSynchronizeToEventCode = NO_SEQUENCE;
    };

    // A named group of sequences played on top of others.
    class LayerGroup {
    public:
        // LayerGroup
        //   The id and a copy of the name (null: none); no members.
        LayerGroup(std::uint32_t uiGroupID, const char* pcName);

        // GetGroupID / GetName
        std::uint32_t GetGroupID() const { return m_uiGroupID; }
        const char* GetName() const { return m_pcName.get(); }

        // GetMemberCount / GetMember
        //   The members in the order they were added; null past the count.
        std::uint32_t GetMemberCount() const;
        const LayerGroupMember* GetMember(std::uint32_t uiIndex) const;

    private:
        friend class NiKFMFile;

        std::uint32_t m_uiGroupID;
        std::unique_ptr<char[]> m_pcName;
        std::vector<LayerGroupMember> m_kMembers;
    };

    // NiKFMFile
    //   An empty actor file with a copy of the base path (null: none) and the two shared
    //   defaults: MORPH 0.25 s (kind 4) and CROSSFADE 0.25 s (kind 5).
    explicit NiKFMFile(const char* pcBasePath = nullptr);

    // ~NiKFMFile
    //   Frees every sequence (with the transitions it owns), layer group and string.
    ~NiKFMFile() override;

    NiKFMFile(const NiKFMFile&) = delete;
    NiKFMFile& operator=(const NiKFMFile&) = delete;

    // Load
    //   Reads the whole actor file pcFilename (text or binary); 0 on success, 13 when it cannot
    //   be opened, 14 when a line or field does not parse or the file is short or inconsistent,
    //   15 for no header or a version out of range. What was read before a failure stays.
    std::uint32_t Load(const char* pcFilename);

    // GetBasePath / SetBasePath
    //   The directory that relative paths are joined to (null: none); the setter stores a copy.
    const char* GetBasePath() const { return m_pcBasePath.get(); }
    void SetBasePath(const char* pcBasePath);

    // GetModelPath / GetModelRoot
    //   The model's scene file as the file gives it (null: none); the name of its root node.
    const char* GetModelPath() const { return m_pcModelPath.get(); }
    const char* GetModelRoot() const { return m_pcModelRoot.get(); }

    // SetModel
    //   Copies of the model path and root name (null: none), as a MODEL line gives them.
    void SetModel(const char* pcModelPath, const char* pcModelRoot);

    // GetFullModelPath
    //   The model path made whole (see GetFullPath); null without a model path.
    const char* GetFullModelPath();

    // GetFullSequencePath
    //   The keyframe file of the code's sequence made whole (see GetFullPath); null for an
    //   unknown code or a sequence without a file.
    const char* GetFullSequencePath(std::uint32_t uiEventCode);

    // JoinBasePath
    //   pcBase (at most 259 characters) with one directory removed for every leading "..\" of
    //   pcPath, followed by the rest of pcPath; the result replaces the path buffer and is
    //   returned. Null texts count as empty.
    const char* JoinBasePath(const char* pcPath, const char* pcBase);

    // GetSequenceCount / GetSequence
    //   The sequences; null for an unknown code.
    std::uint32_t GetSequenceCount() const { return m_kSequences.GetCount(); }
    const Sequence* GetSequence(std::uint32_t uiEventCode) const;

    // GetSequenceIDs
    //   A new array of every event code in map order and its count; a null array for none.
    void GetSequenceIDs(std::unique_ptr<std::uint32_t[]>& spIDs, std::uint32_t& uiCount) const;

    // HasTransition
    //   2 for an unknown source, else 0 with bHas telling whether the source has a transition
    //   to the destination.
    std::uint32_t HasTransition(std::uint32_t uiSrcID, std::uint32_t uiDesID, bool& bHas) const;

    // GetTransition
    //   The transition from the source to the destination; null when there is none.
    const Transition* GetTransition(std::uint32_t uiSrcID, std::uint32_t uiDesID) const;

    // GetDefaultSyncTransition / GetDefaultNonSyncTransition
    //   The shared defaults that files name with types 4 and 5.
    const Transition* GetDefaultSyncTransition() const { return m_spDefaultSyncTrans.get(); }
    const Transition* GetDefaultNonSyncTransition() const { return m_spDefaultNonSyncTrans.get(); }

    // GetLayerGroupCount / GetLayerGroup
    //   The layer groups; null for an unknown id.
    std::uint32_t GetLayerGroupCount() const { return m_kLayerGroups.GetCount(); }
    const LayerGroup* GetLayerGroup(std::uint32_t uiGroupID) const;

    // AddSequence
    //   Adds the sequence, replacing (and freeing) one of the same code; 0.
    std::uint32_t AddSequence(std::uint32_t uiEventCode, const char* pcFilename,
                              std::uint32_t uiAnimIndex);

    // AddTransition
    //   From the source to the destination: type 4 or 5 stores the shared default of that kind,
    //   any other type a new transition of the type and duration; replaces a transition there.
    //   2 for an unknown source, else 0.
    std::uint32_t AddTransition(std::uint32_t uiSrcID, std::uint32_t uiDesID, std::uint32_t uiType,
                                float fDuration);

    // AddChainAnimation
    //   Appends a stage to the CHAIN transition from the source to the destination. 2 unknown
    //   source, 3 no such transition, 4 not a CHAIN, 10 the chain would expand to more than 1000
    //   codes (the stage is not kept); 0.
    std::uint32_t AddChainAnimation(std::uint32_t uiSrcID, std::uint32_t uiDesID,
                                    std::uint32_t uiSequenceID, float fDuration);

    // AddTextKeyPair
    //   Appends a key pair to the BLEND transition from the source to the destination. 2 unknown
    //   source, 3 no such transition, 4 not a BLEND, 6 both keys null; 0.
    std::uint32_t AddTextKeyPair(std::uint32_t uiSrcID, std::uint32_t uiDesID,
                                 const char* pcStartKey, const char* pcTargetKey);

    // AddLayerGroup
    //   Adds an empty group, replacing (and freeing) one of the same id; 0.
    std::uint32_t AddLayerGroup(std::uint32_t uiGroupID, const char* pcName);

    // AddLayerGroupMember
    //   Appends a member to the group; 11 for an unknown group, else 0.
    std::uint32_t AddLayerGroupMember(std::uint32_t uiGroupID, std::uint32_t uiEventCode,
                                      std::int32_t iPriority, float fWeight, float fEaseInTime,
                                      float fEaseOutTime, std::uint32_t uiSynchronizeToEventCode);

    // IsChainValid
    //   True when the transition's chain, expanded through the chains it passes, lists at most
    //   1000 codes (the source, each stage or the expansion of the chain leading to it, the
    //   destination); a cycle of chains never is.
    bool IsChainValid(const Transition& kTransition, std::uint32_t uiSrcID,
                      std::uint32_t uiDesID) const;

    // ResolveChainDurations
    //   Gives duration 0 to every unspecified chain stage whose sequence moves on to the next
    //   code (the next stage, or the destination after the last) by a BLEND with exactly one key
    //   pair, whose source key is "end". Other stages keep their durations.
    void ResolveChainDurations();

    // FreeEntry
    //   The maps' rule for their values: sequences and groups are freed, transitions unless
    //   they are shared defaults.
    static void FreeEntry(Sequence* pkSequence);
    static void FreeEntry(LayerGroup* pkGroup);
    static void FreeEntry(Transition* pkTransition);

private:
    // ReadText
    //   The lines after the header of a text file of the version (bOldStyle: a ";DaVodived"
    //   file, whose older versions lack some fields); 0 or 14.
    std::uint32_t ReadText(NiBinaryStream& kFile, std::uint32_t uiVersion, bool bOldStyle);

    // ReadBinary
    //   The fields after the header (and byte-order byte) of a binary file of the version; 0, or
    //   14 for a short or inconsistent file, keeping what was read.
    std::uint32_t ReadBinary(NiBinaryStream& kFile, std::uint32_t uiVersion);

    // ReadBinarySequences
    //   The counted sequences of a binary file, each with its transitions (file names joined
    //   to pcKfPath, the default directory, when there is one); 0, or 14 for a short file.
    std::uint32_t ReadBinarySequences(NiBinaryStream& kFile, std::uint32_t uiVersion,
                                      const char* pcKfPath);

    // ReadBinaryTransition
    //   One transition from sequence uiCode with its text key pairs and chain stages; 0, or
    //   14 for a short file.
    std::uint32_t ReadBinaryTransition(NiBinaryStream& kFile, std::uint32_t uiVersion,
                                       std::uint32_t uiCode);

    // ReadBinaryLayerGroups
    //   The counted layer groups of a binary file with their members; 0, or 14 for a short
    //   file.
    std::uint32_t ReadBinaryLayerGroups(NiBinaryStream& kFile, std::uint32_t uiVersion);

    // GetFullPath
    //   A path holding ':' or starting with two backslashes as it is; null without a base path;
    //   else the path joined to the base path (JoinBasePath). Null for a null path.
    const char* GetFullPath(const char* pcPath);

    // CountChainCodes
    //   Adds to uiCount the codes the chain from uiSrcID expands to, stopping once past
    //   MAX_CHAIN_CODES.
    void CountChainCodes(const Transition& kTransition, std::uint32_t uiSrcID,
                         std::uint32_t& uiCount) const;

    Sequence* FindSequence(std::uint32_t uiEventCode) const;
    Transition* FindTransition(std::uint32_t uiSrcID, std::uint32_t uiDesID) const;

    std::unique_ptr<char[]> m_pcBasePath;
    std::unique_ptr<char[]> m_pcPathBuffer;
    std::unique_ptr<char[]> m_pcModelPath;
    std::unique_ptr<char[]> m_pcModelRoot;
    OwningMap<Sequence> m_kSequences;
    OwningMap<LayerGroup> m_kLayerGroups;
    std::unique_ptr<Transition> m_spDefaultSyncTrans;
    std::unique_ptr<Transition> m_spDefaultNonSyncTrans;
};
