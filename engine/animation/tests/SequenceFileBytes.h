#pragma once

// Byte fixtures of controller sequences in KF files of every stream form, shared by the
// sequence tests and the fuzz seed writer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/NiControllerSequence.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "testkit/ByteBuilder.h"

// SequenceFileBytesOf
//   The bytes of a finished file.
inline std::vector<std::uint8_t> SequenceFileBytesOf(const ByteBuilder& kBuilt) {
    return std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
}

// AppendOptionalText
//   A string of the stream: its length and bytes, length 0 for none.
inline void AppendOptionalText(ByteBuilder& kBytes, const char* pcText) {
    if (pcText) {
        kBytes.SizedText(pcText);
    } else {
        kBytes.U32(0);
    }
}

// The palette of the tags of the fixtures from 10.1.0.113: "Lamp" at 0, "NiMaterialProperty"
// at 5, "NiAlphaController" at 24.
inline constexpr char SEQUENCE_PALETTE_TEXTS[] = "Lamp\0NiMaterialProperty\0NiAlphaController";
inline constexpr std::uint32_t SEQUENCE_PALETTE_BYTES = sizeof(SEQUENCE_PALETTE_TEXTS);

// ControllerSequenceFile
//   A KF file of the version given holding the sequence "Wave" (object 0, top level) of two
//   slots: the first plays the float interpolator (object 1) and names "Lamp", its property
//   "NiMaterialProperty" and an "NiAlphaController"; the second is empty and names "Lamp" and
//   the controller class. Weight 0.75, cycle 2, frequency 1.5, keys 0.5 to 2.5, growth 3,
//   accumulation root "Root". From 10.1.0.113 the tags link the palette, object 2.
inline std::vector<std::uint8_t> ControllerSequenceFile(std::uint32_t uiVersion,
                                                        std::uint32_t uiSlotCount = 2) {
    const bool bPalette = uiVersion >= NiControllerSequence::PALETTE_LINK_VERSION;
    std::vector<std::string> kClasses = {"NiControllerSequence", "NiFloatInterpolator"};
    if (bPalette) {
        kClasses.emplace_back("NiStringPalette");
    }
    SceneFile kFile(uiVersion, kClasses);
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    kBytes.SizedText("Wave").U32(uiSlotCount).U32(3);
    struct Tag {
        std::uint32_t uiInterpolator;
        const char* apcTexts[5];
        std::uint32_t auiOffsets[5];
    };
    const Tag akTags[2] = {{1,
                            {"Lamp", "NiMaterialProperty", "NiAlphaController", nullptr, nullptr},
                            {0, 5, 24, NULL_LINK, NULL_LINK}},
                           {NULL_LINK,
                            {"Lamp", nullptr, "NiAlphaController", nullptr, nullptr},
                            {0, NULL_LINK, 24, NULL_LINK, NULL_LINK}}};
    for (const Tag& kTag : akTags) {
        kBytes.U32(kTag.uiInterpolator).U32(NULL_LINK);
        if (uiVersion < NiControllerSequence::NO_ITEM_LINK_VERSION) {
            kBytes.U32(NULL_LINK).U16(7);
        }
        if (bPalette) {
            kBytes.U32(2);
            for (std::uint32_t uiOffset : kTag.auiOffsets) {
                kBytes.U32(uiOffset);
            }
        } else {
            for (const char* pcText : kTag.apcTexts) {
                AppendOptionalText(kBytes, pcText);
            }
        }
    }
    kBytes.Float(0.75f).U32(NULL_LINK).U32(2).Float(1.5f);
    if (uiVersion < NiControllerSequence::NO_PHASE_VERSION) {
        kBytes.Float(0.25f);
    }
    kBytes.Float(0.5f).Float(2.5f);
    if (uiVersion < NiControllerSequence::NO_END_BYTE_VERSION) {
        kBytes.U8(1);
    }
    kBytes.U32(NULL_LINK).SizedText("Root");
    if (bPalette) {
        kBytes.U32(2);
    }
    kFile.BeginObject(1).Bytes().Float(0.5f).U32(NULL_LINK);
    if (bPalette) {
        kFile.BeginObject(2).Bytes().U32(SEQUENCE_PALETTE_BYTES);
        kFile.Bytes()
            .Bytes(SEQUENCE_PALETTE_TEXTS, SEQUENCE_PALETTE_BYTES)
            .U32(SEQUENCE_PALETTE_BYTES);
    }
    return SequenceFileBytesOf(kFile.Finish({0}));
}

// OldControllerSequenceFile
//   A 10.1.0.103 KF file holding the sequence "Blink" (object 0) of three slots: "Lamp" with a
//   clamped visibility controller at frequency 2 over 0.5 to 3 playing bool keys (objects 1
//   and 2); "Shade" as a material-property name with a looping, backwards controller at
//   frequency 5 over -1 to 1 without keys (object 3); and an empty slot.
inline std::vector<std::uint8_t> OldControllerSequenceFile() {
    SceneFile kFile(NiStreamVersion(10, 1, 0, 103),
                    {"NiControllerSequence", "NiVisController", "NiBoolData", "NiVisController"});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    kBytes.SizedText("Blink").SizedText("Root").U32(NULL_LINK).U32(3);
    kBytes.SizedText("Lamp").U32(1);
    kBytes.SizedText("Shade\nPROP\nNiMaterialProperty").U32(3);
    kBytes.U32(0).U32(NULL_LINK);
    // Next, flags (clamp, active), frequency, phase, key range, target; the key data link.
    kFile.BeginObject(1).Bytes().U32(NULL_LINK).U16(0x000C).Float(2.0f).Float(0.0f);
    kFile.Bytes().Float(0.5f).Float(3.0f).U32(NULL_LINK).U32(2);
    kFile.BeginObject(2).Bytes().U32(2).Float(0.5f).U8(1).Float(3.0f).U8(0);
    // Loop, active, backwards.
    kFile.BeginObject(3).Bytes().U32(NULL_LINK).U16(0x0018).Float(5.0f).Float(0.0f);
    kFile.Bytes().Float(-1.0f).Float(1.0f).U32(NULL_LINK).U32(NULL_LINK);
    return SequenceFileBytesOf(kFile.Finish({0}));
}

// ThreeSequenceFile
//   A 10.2.0.0 KF file of the top-level sequences "Idle", "Walk" and "Run" (objects 0 to 2)
//   sharing one palette (object 4), then text-key data as a fourth top-level object (3).
inline std::vector<std::uint8_t> ThreeSequenceFile() {
    SceneFile kFile(NiStreamVersion(10, 2, 0, 0),
                    {"NiControllerSequence", "NiControllerSequence", "NiControllerSequence",
                     "NiTextKeyExtraData", "NiStringPalette"});
    const char* const apcNames[3] = {"Idle", "Walk", "Run"};
    for (std::size_t ui = 0; ui < 3; ui++) {
        ByteBuilder& kBytes = kFile.BeginObject(ui).Bytes();
        kBytes.SizedText(apcNames[ui]).U32(1).U32(0);
        kBytes.U32(NULL_LINK).U32(NULL_LINK).U32(4).U32(0).U32(NULL_LINK).U32(24);
        kBytes.U32(NULL_LINK).U32(NULL_LINK);
        kBytes.Float(1.0f).U32(3).U32(0).Float(1.0f).Float(0.0f);
        kBytes.Float(0.0f).Float(static_cast<float>(ui + 1)).U32(NULL_LINK).U32(0).U32(4);
    }
    kFile.BeginObject(3).Bytes().U32(0).U32(1).Float(0.5f).SizedText("hit");
    kFile.BeginObject(4).Bytes().U32(SEQUENCE_PALETTE_BYTES);
    kFile.Bytes().Bytes(SEQUENCE_PALETTE_TEXTS, SEQUENCE_PALETTE_BYTES).U32(SEQUENCE_PALETTE_BYTES);
    return SequenceFileBytesOf(kFile.Finish({0, 1, 2, 3}));
}
