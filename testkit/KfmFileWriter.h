#pragma once

// Writes actor files (.kfm) for tests and seed writers, in every text form and binary version
// the reader takes, from a description of their contents:
//   KfmFileContents contents; contents.modelPath = "Man.nif"; contents.sequences = {...};
//   WriteKfmText(contents, {true, "2.1"});
//   WriteKfmBinary(contents, 0x01020600, KfmByteOrder::Big);
// Each form gets only the fields its version holds; nothing is checked, so a description may
// make a damaged or contradictory file on purpose.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The transition types as the files number them.
enum KfmTransitionType : std::uint32_t {
    KFM_BLEND = 0,
    KFM_MORPH = 1,
    KFM_CROSSFADE = 2,
    KFM_CHAIN = 3,
    KFM_DEFAULT_SYNC = 4,
    KFM_DEFAULT_NONSYNC = 5,
};

// Event code -2: no sequence.
inline constexpr std::uint32_t KFM_NO_SEQUENCE = 0xFFFFFFFEu;

struct KfmTextKeyPair {
    std::optional<std::string> startKey; // absent: "NULL" in text, length 0 in binary
    std::optional<std::string> targetKey;
};

struct KfmChainStage {
    std::uint32_t eventCode = 0;
    float duration = -1.0f; // binary only: text stages carry no duration
};

struct KfmTransition {
    std::uint32_t destination = 0;
    // Text files write "BLEND" for BLEND and CHAIN (a text chain is a transition with
    // intermediate sequences), "MORPH", "CROSSFADE" and "DEFAULT" for the other types.
    std::uint32_t type = KFM_BLEND;
    float duration = 0.25f;
    std::vector<KfmTextKeyPair> textKeyPairs;
    std::vector<KfmChainStage> chain;
};

struct KfmSequence {
    std::uint32_t eventCode = 0;
    // The text form's uninterpreted field and the string of binary files below 1.2.5.0.
    std::string name = "Sequence";
    std::optional<std::string> fileName;
    std::uint32_t animIndex = 0;
    std::vector<KfmTransition> transitions;
};

struct KfmLayerMember {
    std::uint32_t eventCode = 0;
    std::int32_t priority = 0;
    // Binary only: text members carry the code and priority alone.
    float weight = 1.0f;
    float easeInTime = 0.0f;
    float easeOutTime = 0.0f;
    std::uint32_t synchronizeTo = KFM_NO_SEQUENCE; // binary from 1.2.1.0
};

struct KfmLayerGroup {
    std::uint32_t groupId = 0;
    std::optional<std::string> name;
    std::vector<KfmLayerMember> members;
};

struct KfmFileContents {
    // The default directories: text files from 2.1 (old style) and binary files below
    // 1.2.3.0 hold them.
    std::optional<std::string> defaultNifPath;
    std::optional<std::string> defaultKfPath;
    std::optional<std::string> modelPath;
    std::optional<std::string> modelRoot;
    // The shared defaults: binary files from 1.2.2.0 hold them.
    std::uint32_t defaultSyncType = KFM_MORPH;
    std::uint32_t defaultNonSyncType = KFM_CROSSFADE;
    float defaultSyncDuration = 0.25f;
    float defaultNonSyncDuration = 0.25f;
    std::vector<KfmSequence> sequences;
    std::vector<KfmLayerGroup> layerGroups;
};

// A text form: the old ";DaVodived Version " header with a version such as "2.1", or the
// ";Voduroru KFM File Version " header with a version below 1.2.0.0 such as "1.1.0.0".
struct KfmTextForm {
    bool oldStyle = true;
    std::string version = "2.1";
    // Whether the file ends with the END_KFM_FILE line.
    bool endLine = true;
};

// KfmTextHeaderLine
//   The form's header line with its line feed.
std::string KfmTextHeaderLine(const KfmTextForm& form);

// WriteKfmText
//   The text file: header, default paths (old-style files from 2.1, every KFM-header file),
//   model, each sequence with its transitions, the layer groups, END_KFM_FILE. Old-style files
//   below 2.0 write the first key pair of a transition (or two NULLs) and no counts.
std::string WriteKfmText(const KfmFileContents& contents, const KfmTextForm& form);

enum class KfmByteOrder { Little, Big };

// KfmVersionText
//   "a.b.c.d" of a version with one byte per part, a in the highest byte.
std::string KfmVersionText(std::uint32_t version);

// WriteKfmBinary
//   The binary file of the version (1.2.0.0 to 2.0.0.0): the header line ending in 'b', from
//   1.2.6.0 the byte-order byte (1 little-endian, 0 big-endian), then the fields that version
//   holds with every number in the byte order given.
std::string WriteKfmBinary(const KfmFileContents& contents, std::uint32_t version,
                           KfmByteOrder order = KfmByteOrder::Little);
