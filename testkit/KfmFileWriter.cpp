/*
 * Turns one KfmFileContents into a text or a binary file, walking it in the same order both times:
 * header, default paths, model, sequences with their transitions, layer groups. The version
 * decides which fields appear: WriteKfmText parses it from the form's text, while WriteKfmBinary
 * compares a packed number with the constants below. Binary output passes through one BinarySink,
 * which holds the byte order for the whole file. Counts are written straight before the lists they
 * describe, so neither these nor the fields may change places.
 */
#include "testkit/KfmFileWriter.h"

#include <bit>
#include <cstdio>

namespace {

// The versions whose fields differ.
constexpr std::uint32_t kVersionSyncTo = 0x01020100;
// One byte per part lets plain integer comparison order the versions. Some constants name the
// first version that has a field, others (NoPaths, NoName) the first that lacks it, so the tests
// below use both >= and <.
constexpr std::uint32_t kVersionDefaults = 0x01020200;
constexpr std::uint32_t kVersionNoPaths = 0x01020300;
constexpr std::uint32_t kVersionFullChain = 0x01020400;
constexpr std::uint32_t kVersionNoName = 0x01020500;
constexpr std::uint32_t kVersionByteOrder = 0x01020600;

// TextOrNull
//   The text, or "NULL" when absent.
std::string TextOrNull(const std::optional<std::string>& text) {
    return text ? *text : std::string("NULL");
}

// Number
//   A float written so that it reads back as the same value.
std::string Number(float value) {
    char text[32];
    // Nine significant digits are enough to tell any two floats apart, and the longest such text
    // fits the buffer easily.
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

// TypeName
//   The TYPE value a text transition line names the type with.
const char* TypeName(std::uint32_t type) {
    switch (type) {
    case KFM_BLEND:
    case KFM_CHAIN:
        return "BLEND";
    case KFM_MORPH:
        return "MORPH";
    case KFM_CROSSFADE:
        return "CROSSFADE";
    // Both default types and numbers outside the enum end here, so the text no longer tells them
    // apart.
    default:
        return "DEFAULT";
    }
}

// TextVersion
//   The version of a text form's version text, one byte per part ("2.1" is 0x02010000).
std::uint32_t TextVersion(const std::string& text) {
    std::uint32_t version = 0;
    int shift = 24;
    std::uint32_t part = 0;
    // The added dot closes the last part, which is stored only when a dot is met. For "2.1", 2
    // goes to bit 24 and 1 to bit 16; parts not given stay 0, and characters other than digits and
    // dots are ignored.
    for (char c : text + ".") {
        if (c == '.') {
            // A fifth part would need a negative shift, which is undefined, so parts after the
            // fourth are dropped.
            if (shift >= 0) {
                version |= (part & 0xFF) << shift;
            }
            shift -= 8;
            part = 0;
        } else if (c >= '0' && c <= '9') {
            part = part * 10 + static_cast<std::uint32_t>(c - '0');
        }
    }
    return version;
}

// The numbers and strings of a binary file in one byte order.
class BinarySink {
public:
    explicit BinarySink(KfmByteOrder order) : order_(order) {}

    void U8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }

    void U32(std::uint32_t value) {
        for (int i = 0; i < 4; i++) {
            // The value 1 becomes 01 00 00 00 in little-endian order and 00 00 00 01 in big-endian
            // order.
            const int shift = order_ == KfmByteOrder::Little ? 8 * i : 8 * (3 - i);
            bytes_.push_back(static_cast<char>((value >> shift) & 0xFF));
        }
    }

    // Going through the bit pattern gives floats the same byte order as integers: 1.0 is written
    // as 0x3F800000.
    void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }

    // String: the length and the bytes; an absent text is length 0.
    void String(const std::optional<std::string>& text) {
        // An absent text and an empty one give the same bytes, so a binary file cannot tell them
        // apart.
        if (!text) {
            U32(0);
            return;
        }
        U32(static_cast<std::uint32_t>(text->size()));
        bytes_ += *text;
    }

    // Writes no length, unlike String; it serves the header line, which ends with its line feed.
    void Text(const std::string& text) { bytes_ += text; }

    const std::string& Bytes() const { return bytes_; }

private:
    KfmByteOrder order_;
    std::string bytes_;
};

} // namespace

std::string KfmTextHeaderLine(const KfmTextForm& form) {
    return (form.oldStyle ? ";DaVodived Version " : ";Voduroru KFM File Version ") + form.version +
           "\n";
}

std::string WriteKfmText(const KfmFileContents& contents, const KfmTextForm& form) {
    const std::uint32_t version = TextVersion(form.version);
    const bool counted = !form.oldStyle || version >= 0x02000000;
    const bool paths = !form.oldStyle || version >= 0x02010000;

    std::string text = KfmTextHeaderLine(form);
    if (paths) {
        // One path is enough to write both lines; the other then reads NULL.
        if (contents.defaultNifPath || contents.defaultKfPath) {
            text += "DEFAULTPATHS#1\n";
            text += "DEFAULTNIFPATH#" + TextOrNull(contents.defaultNifPath) + "\n";
            text += "DEFAULTKFPATH#" + TextOrNull(contents.defaultKfPath) + "\n";
        } else {
            text += "DEFAULTPATHS#0\n";
        }
    }
    text += "MODEL#" + TextOrNull(contents.modelPath) + "#" + TextOrNull(contents.modelRoot) + "\n";
    for (const KfmSequence& sequence : contents.sequences) {
        // Event codes are printed unsigned, so KFM_NO_SEQUENCE appears as 4294967294 and not as
        // -2.
        text += "ANIMATION#EVENTCODE " + std::to_string(sequence.eventCode) + "#" + sequence.name +
                "#" + TextOrNull(sequence.fileName) + "#INDEX " +
                std::to_string(sequence.animIndex) + "\n";
        for (const KfmTransition& transition : sequence.transitions) {
            text += "\tTRANSITION#EVENTCODE " + std::to_string(transition.destination) + "#TYPE " +
                    TypeName(transition.type) + "#DURATION " + Number(transition.duration);
            if (counted) {
                text += "#INTERMEDIATEANIMS " + std::to_string(transition.chain.size());
                for (const KfmChainStage& stage : transition.chain) {
                    text += "#" + std::to_string(stage.eventCode);
                }
                text += "#TEXTKEYPAIRS " + std::to_string(transition.textKeyPairs.size());
                for (const KfmTextKeyPair& pair : transition.textKeyPairs) {
                    text += "#" + TextOrNull(pair.startKey) + "#" + TextOrNull(pair.targetKey);
                }
            } else if (!transition.textKeyPairs.empty()) {
                text += "#" + TextOrNull(transition.textKeyPairs[0].startKey) + "#" +
                        TextOrNull(transition.textKeyPairs[0].targetKey);
            } else {
                text += "#NULL#NULL";
            }
            text += "\n";
        }
    }
    for (const KfmLayerGroup& group : contents.layerGroups) {
        text += "LAYERGROUP#GROUPID " + std::to_string(group.groupId) + "#" +
                TextOrNull(group.name) + "#LAYERS " + std::to_string(group.members.size());
        for (const KfmLayerMember& member : group.members) {
            text += "#" + std::to_string(member.eventCode) + "#" + std::to_string(member.priority);
        }
        text += "\n";
    }
    if (form.endLine) {
        text += "END_KFM_FILE\n";
    }
    return text;
}

std::string KfmVersionText(std::uint32_t version) {
    return std::to_string(version >> 24) + "." + std::to_string((version >> 16) & 0xFF) + "." +
           std::to_string((version >> 8) & 0xFF) + "." + std::to_string(version & 0xFF);
}

std::string WriteKfmBinary(const KfmFileContents& contents, std::uint32_t version,
                           KfmByteOrder order) {
    BinarySink sink(order);
    sink.Text(";Voduroru KFM File Version " + KfmVersionText(version) + "b\n");
    // Stands before the first multi-byte number, so a reader knows the order before it needs it.
    // Below this version the order given still applies, but the file does not record it.
    if (version >= kVersionByteOrder) {
        sink.U8(order == KfmByteOrder::Little ? 1 : 0);
    }
    if (version < kVersionNoPaths) {
        // A single flag covers both paths: when only one is present, the other is written with
        // length 0.
        const bool paths = contents.defaultNifPath || contents.defaultKfPath;
        sink.U8(paths ? 1 : 0);
        if (paths) {
            sink.String(contents.defaultNifPath);
            sink.String(contents.defaultKfPath);
        }
    }
    sink.String(contents.modelPath);
    sink.String(contents.modelRoot);
    if (version >= kVersionDefaults) {
        sink.U32(contents.defaultSyncType);
        sink.U32(contents.defaultNonSyncType);
        sink.F32(contents.defaultSyncDuration);
        sink.F32(contents.defaultNonSyncDuration);
    }
    sink.U32(static_cast<std::uint32_t>(contents.sequences.size()));
    for (const KfmSequence& sequence : contents.sequences) {
        sink.U32(sequence.eventCode);
        if (version < kVersionNoName) {
            sink.String(sequence.name);
        }
        sink.String(sequence.fileName);
        sink.U32(sequence.animIndex);
        sink.U32(static_cast<std::uint32_t>(sequence.transitions.size()));
        for (const KfmTransition& transition : sequence.transitions) {
            sink.U32(transition.destination);
            sink.U32(transition.type);
            // A transition of these types ends after its type. Its duration, key pairs and chain
            // are skipped even when the description fills them, and the next transition follows at
            // once.
            if (transition.type == KFM_DEFAULT_SYNC || transition.type == KFM_DEFAULT_NONSYNC) {
                continue;
            }
            sink.F32(transition.duration);
            sink.U32(static_cast<std::uint32_t>(transition.textKeyPairs.size()));
            for (const KfmTextKeyPair& pair : transition.textKeyPairs) {
                sink.String(pair.startKey);
                sink.String(pair.targetKey);
            }
            const auto stages = static_cast<std::uint32_t>(transition.chain.size());
            // Files below 1.2.4.0 lead their stages with one that the reader drops.
            if (version < kVersionFullChain && stages != 0) {
                // The count includes the leading stage: a chain of 2 writes 3, then this
                // sequence's own code with duration -1, then the two stages. An empty chain gets
                // no leading stage and writes just 0.
                sink.U32(stages + 1);
                sink.U32(sequence.eventCode);
                sink.F32(-1.0f);
            } else {
                sink.U32(stages);
            }
            for (const KfmChainStage& stage : transition.chain) {
                sink.U32(stage.eventCode);
                sink.F32(stage.duration);
            }
        }
    }
    sink.U32(static_cast<std::uint32_t>(contents.layerGroups.size()));
    for (const KfmLayerGroup& group : contents.layerGroups) {
        sink.U32(group.groupId);
        sink.String(group.name);
        sink.U32(static_cast<std::uint32_t>(group.members.size()));
        for (const KfmLayerMember& member : group.members) {
            sink.U32(member.eventCode);
            // The cast keeps the bits of a negative priority: -1 is written as 0xFFFFFFFF.
            sink.U32(static_cast<std::uint32_t>(member.priority));
            sink.F32(member.weight);
            sink.F32(member.easeInTime);
            sink.F32(member.easeOutTime);
            // The last field of a member, so older versions simply have shorter member records.
            if (version >= kVersionSyncTo) {
                sink.U32(member.synchronizeTo);
            }
        }
    }
    // Bytes returns a reference into sink; returning by value copies the text before sink is
    // destroyed.
    return sink.Bytes();
}
