#pragma once

// Scene files of the controllers that files older than 10.1.0.104 hold and the animation
// library converts after loading (roll, look-at and path controllers), shared by the tests and
// the seed writer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "testkit/ByteBuilder.h"

// The last version of the old form, and the first of the interpolator form.
constexpr std::uint32_t LEGACY_CONVERSION_OLD = NiStreamVersion(10, 1, 0, 103);
constexpr std::uint32_t LEGACY_CONVERSION_NEW = NiStreamVersion(10, 1, 0, 104);

// A scene file of uiVersion whose objects a test lays out by index; each controller's time
// fields are written with its own flags, frequency and key range.
class LegacyFile : public SceneFileWriter<LegacyFile> {
public:
    using SceneFileWriter::SceneFileWriter;

    // Timing
    //   The time controller's fields: next link, flags, frequency, phase 0.5, the key range
    //   and the target link.
    LegacyFile& Timing(std::uint32_t uiNext, std::uint16_t usFlags, float fFrequency, float fLo,
                       float fHi, std::uint32_t uiTarget) {
        m_kBytes.U32(uiNext).U16(usFlags).Float(fFrequency).Float(0.5f).Float(fLo).Float(fHi);
        m_kBytes.U32(uiTarget);
        return *this;
    }

    // PathController
    //   The path controller's fields after the time controller's (10.0.1.2 on): path flags,
    //   bank direction -1, bank angle 0.5, smoothing 0.25, follow axis 1 and the data links.
    LegacyFile& PathController(std::uint16_t usPathFlags, std::uint32_t uiPath,
                               std::uint32_t uiPercent) {
        m_kBytes.U16(usPathFlags).I32(-1).Float(0.5f).Float(0.25f).U16(1);
        m_kBytes.U32(uiPath).U32(uiPercent);
        return *this;
    }

    // StraightPath / HalfPercent
    //   Position data of the linear path (0,0,0) at 0 to (10,0,0) at 1; float data of the
    //   linear percent keys (0, 0) and (2, 1).
    LegacyFile& StraightPath() {
        m_kBytes.U32(2).U32(NiKeyLibrary::LINKEY);
        m_kBytes.Float(0).Float(0).Float(0).Float(0).Float(1).Float(10).Float(0).Float(0);
        return *this;
    }
    LegacyFile& Percent() {
        m_kBytes.U32(2).U32(NiKeyLibrary::LINKEY).Float(0).Float(0).Float(2).Float(1);
        return *this;
    }

    // ArmKeys
    //   Transform key data: two rotation keys, position keys (0,0,0) at 0 to (2,4,6) at 2 and
    //   scale keys 1 at 0 to 3 at 2.
    LegacyFile& ArmKeys() {
        m_kBytes.U32(2).U32(NiKeyLibrary::LINKEY);
        m_kBytes.Float(0).Float(1).Float(0).Float(0).Float(0);
        m_kBytes.Float(2).Float(0).Float(0).Float(0).Float(1);
        m_kBytes.U32(2).U32(NiKeyLibrary::LINKEY);
        m_kBytes.Float(0).Float(0).Float(0).Float(0).Float(2).Float(2).Float(4).Float(6);
        m_kBytes.U32(2).U32(NiKeyLibrary::LINKEY).Float(0).Float(1).Float(2).Float(3);
        return *this;
    }

    std::vector<std::uint8_t> File(const std::vector<std::uint32_t>& kTop = {0}) {
        const ByteBuilder& kBuilt = Finish(kTop);
        return std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
    }
};

// PathScene
//   Node "Mover" (0) whose chain is, by kChain: "path" the path controller (1) alone; "empty
//   transform, path" a transform controller without key data (4) then the path controller;
//   "path, keyed transform" the path controller then a transform controller (4) over key data
//   (5). Objects 2 and 3 are the path and percent data.
inline std::vector<std::uint8_t> PathScene(std::uint32_t uiVersion, const std::string& kChain,
                                           std::uint16_t usPathFlags) {
    std::vector<std::string> kClasses = {"NiNode", "NiPathController", "NiPosData", "NiFloatData"};
    const bool bTransformFirst = kChain == "empty transform, path";
    const bool bTransformAfter = kChain == "path, keyed transform";
    if (bTransformFirst || bTransformAfter) {
        kClasses.push_back("NiKeyframeController");
    }
    if (bTransformAfter) {
        kClasses.push_back("NiKeyframeData");
    }
    LegacyFile kFile(uiVersion, kClasses);
    kFile.BeginObjectNET(0, "Mover", bTransformFirst ? 4 : 1).AVObject({}).Node({});
    kFile.BeginObject(1).Timing(bTransformAfter ? 4 : NULL_LINK, 0x000C, 2.0f, 0.0f, 2.0f, 0);
    kFile.PathController(usPathFlags, 2, 3);
    kFile.BeginObject(2).StraightPath();
    kFile.BeginObject(3).Percent();
    if (bTransformFirst || bTransformAfter) {
        kFile.BeginObject(4).Timing(bTransformFirst ? 1 : NULL_LINK, 0x0008, 1.0f, 0.0f, 9.0f, 0);
        if (uiVersion >= LEGACY_CONVERSION_NEW) {
            // 10.1.0.104 to 10.1.0.108: the manager-controlled byte, then the interpolator.
            kFile.Bytes().U8(0).U32(NULL_LINK);
        } else {
            kFile.Bytes().U32(bTransformAfter ? 5 : NULL_LINK);
        }
    }
    if (bTransformAfter) {
        kFile.BeginObject(5).ArmKeys();
    }
    return kFile.File();
}

// LookAtScene
//   Root "Root" (0) holding "Head" (1) and "Aim" (2, at (0, 10, 0)). Head's chain by kChain,
//   from these objects: 3 a look-at controller (flip and axis y, looking at Aim; frequency 3,
//   keys 1 to 4), 4 a roll controller over 5 (float keys 0 at 0 and 1 at 2; frequency 2, keys 0
//   to 2), 6 a transform controller (frequency 1, keys 0 to 9) over the key data 7.
inline std::vector<std::uint8_t> LookAtScene(const std::vector<std::uint32_t>& kChain,
                                             std::uint32_t uiVersion = LEGACY_CONVERSION_OLD) {
    LegacyFile kFile(uiVersion,
                     {"NiNode", "NiNode", "NiNode", "NiLookAtController", "NiRollController",
                      "NiFloatData", "NiKeyframeController", "NiKeyframeData"});
    auto Next = [&kChain](std::uint32_t uiObject) {
        for (std::size_t ui = 0; ui + 1 < kChain.size(); ui++) {
            if (kChain[ui] == uiObject) {
                return kChain[ui + 1];
            }
        }
        return NULL_LINK;
    };
    kFile.BeginObjectNET(0, "Root").AVObject({}).Node({1, 2});
    kFile.BeginObjectNET(1, "Head", kChain.empty() ? NULL_LINK : kChain[0]).AVObject({}).Node({});
    LegacyFile::AVFields kAim;
    kAim.m_kTranslate = NiPoint3(0, 10, 0);
    kFile.BeginObjectNET(2, "Aim").AVObject(kAim).Node({});
    kFile.BeginObject(3).Timing(Next(3), 0x000A, 3.0f, 1.0f, 4.0f, 1).Bytes().U16(0x0003).U32(2);
    kFile.BeginObject(4).Timing(Next(4), 0x0008, 2.0f, 0.0f, 2.0f, 1).Bytes().U32(5);
    kFile.BeginObject(5)
        .Bytes()
        .U32(2)
        .U32(NiKeyLibrary::LINKEY)
        .Float(0)
        .Float(0)
        .Float(2)
        .Float(1);
    // From 10.1.0.104 the transform controller has the manager-controlled byte (to 10.1.0.108)
    // and links an interpolator (none here).
    kFile.BeginObject(6).Timing(Next(6), 0x0008, 1.0f, 0.0f, 9.0f, 1);
    if (uiVersion >= LEGACY_CONVERSION_NEW) {
        kFile.Bytes().U8(0).U32(NULL_LINK);
    } else {
        kFile.Bytes().U32(7);
    }
    kFile.BeginObject(7).ArmKeys();
    return kFile.File();
}
