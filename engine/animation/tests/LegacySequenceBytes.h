#pragma once

// Files of the legacy sequences (keyframe files around a stream helper, sequence files and the
// objects they hold), written field by field for the tests and the seed writer.

#include <cstdint>
#include <vector>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "testkit/ByteBuilder.h"

// FileBytes
//   The finished file.
inline std::vector<std::uint8_t> FileBytes(SceneFile& kFile,
                                           const std::vector<std::uint32_t>& kTop = {0}) {
    const ByteBuilder& kBuilt = kFile.Finish(kTop);
    return std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
}

// WriteOldExtraData
//   The extra-data fields of files before 5.0.0.11: the next link of the chain and a size.
inline void WriteOldExtraData(SceneFile& kFile, std::size_t uiIndex, std::uint32_t uiNext) {
    kFile.BeginObject(uiIndex).Bytes().U32(uiNext).U32(0);
}

// WriteTextKeys
//   Text keys object uiIndex: (0, "start") and (1, "end"), chained to uiNext in old files.
inline void WriteTextKeys(SceneFile& kFile, std::size_t uiIndex, std::uint32_t uiNext = NULL_LINK) {
    if (kFile.GetVersion() < NiStreamVersion(5, 0, 0, 11)) {
        WriteOldExtraData(kFile, uiIndex, uiNext);
    } else {
        kFile.BeginObject(uiIndex).Bytes().SizedText("keys");
    }
    kFile.Bytes().U32(2).Float(0).SizedText("start").Float(1).SizedText("end");
}

// WriteKeyframeController
//   A transform controller under its old name (object uiIndex) before 10.1.0.104: the time
//   fields and the key data link.
inline void WriteKeyframeController(SceneFile& kFile, std::size_t uiIndex, std::uint32_t uiNext,
                                    std::uint32_t uiTarget, std::uint32_t uiData) {
    kFile.BeginObject(uiIndex).Bytes().U32(uiNext).U16(0x000C).Float(1).Float(0).Float(0).Float(1);
    kFile.Bytes().U32(uiTarget).U32(uiData);
}

// WriteKeyframeData
//   Key data object uiIndex: no rotation keys, two linear position keys, no scale keys.
inline void WriteKeyframeData(SceneFile& kFile, std::size_t uiIndex) {
    kFile.BeginObject(uiIndex).Bytes().U32(0).U32(2).U32(NiKeyLibrary::LINKEY);
    kFile.Bytes().Float(0).Float(0).Float(0).Float(0).Float(1).Float(1).Float(2).Float(3);
    kFile.Bytes().U32(0);
}

// HelperFile
//   A keyframe file of uiVersion (below 5.0.0.11, where extra data is chained): the stream helper
//   "Walk" (0) whose extra-data chain is the text keys (1) and the names "Bip01" (2) and "Bip01
//   Head" (3), and whose chain holds a keyframe controller over key data (4 over 6) and one without
//   (5).
inline std::vector<std::uint8_t> HelperFile(std::uint32_t uiVersion) {
    SceneFile kFile(uiVersion, {"NiSequenceStreamHelper", "NiTextKeyExtraData", "NiStringExtraData",
                                "NiStringExtraData", "NiKeyframeController", "NiKeyframeController",
                                "NiKeyframeData"});
    kFile.BeginObjectNET(0, "Walk", 4, {1});
    WriteTextKeys(kFile, 1, 2);
    WriteOldExtraData(kFile, 2, 3);
    kFile.Bytes().SizedText("Bip01");
    WriteOldExtraData(kFile, 3, NULL_LINK);
    kFile.Bytes().SizedText("Bip01 Head");
    WriteKeyframeController(kFile, 4, 5, 0, 6);
    WriteKeyframeController(kFile, 5, NULL_LINK, 0, NULL_LINK);
    WriteKeyframeData(kFile, 6);
    return FileBytes(kFile);
}

// SequenceFile
//   A keyframe file of uiVersion holding the sequence "Idle" (0; value 7) with the text keys
//   (1) and the pairs ("Bip01", controller 2) and ("Tail", none); uiCount replaces the pair
//   count, uiTextKeys the text keys' link.
inline std::vector<std::uint8_t> SequenceFile(std::uint32_t uiVersion, std::uint32_t uiCount = 2,
                                              std::uint32_t uiTextKeys = 1) {
    SceneFile kFile(uiVersion, {"NiSequence", "NiTextKeyExtraData", "NiKeyframeController"});
    kFile.BeginObject(0).Bytes().SizedText("Idle").U32(7).U32(uiTextKeys).U32(uiCount);
    kFile.Bytes().SizedText("Bip01").U32(2).SizedText("Tail").U32(NULL_LINK);
    WriteTextKeys(kFile, 1);
    WriteKeyframeController(kFile, 2, NULL_LINK, NULL_LINK, NULL_LINK);
    return FileBytes(kFile);
}
