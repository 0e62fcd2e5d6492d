#pragma once

// Scene files of any version for the tests, written field by field: the header, the type table
// (from 5.0.0.1; before it each object starts with its class name), an empty group table (from
// 5.0.0.6), then the objects the test writes, then the top-level list. The writer knows the
// fields of the classes most files hold (NiObject, NiObjectNET, NiAVObject, NiNode,
// NiDynamicEffect); a test writes the rest through Bytes().

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiObjectStream.h"
#include "testkit/ByteBuilder.h"

// The link id of no object.
constexpr std::uint32_t NULL_LINK = 0xFFFFFFFF;

// The writer; Self is the class a test uses, so that each step hands back that class and the
// steps of a writer with fields of its own chain with these.
template <class Self>
class SceneFileWriter {
public:
    SceneFileWriter(std::uint32_t uiVersion, const std::vector<std::string>& kClasses)
        : m_uiVersion(uiVersion), m_kClasses(kClasses) {
        m_kBytes.Text("Voduroru File Format, Version x\n").U32(uiVersion);
        if (uiVersion >= NiStreamVersion(20, 0, 0, 3)) {
            m_kBytes.U8(1);
        }
        if (uiVersion >= NiStreamVersion(10, 0, 1, 8)) {
            m_kBytes.U32(0);
        }
        m_kBytes.U32(static_cast<std::uint32_t>(kClasses.size()));
        if (uiVersion >= NiStreamVersion(5, 0, 0, 1)) {
            // One type per distinct name, in the order of first use.
            std::vector<std::string> kTypes;
            std::vector<std::uint16_t> kIndices;
            for (const std::string& kName : kClasses) {
                std::size_t ui = 0;
                while (ui < kTypes.size() && kTypes[ui] != kName) {
                    ui++;
                }
                if (ui == kTypes.size()) {
                    kTypes.push_back(kName);
                }
                kIndices.push_back(static_cast<std::uint16_t>(ui));
            }
            m_kBytes.U16(static_cast<std::uint16_t>(kTypes.size()));
            for (const std::string& kName : kTypes) {
                m_kBytes.SizedText(kName);
            }
            for (std::uint16_t usIndex : kIndices) {
                m_kBytes.U16(usIndex);
            }
        }
        if (uiVersion >= NiStreamVersion(5, 0, 0, 6)) {
            m_kBytes.U32(0);
        }
    }

    std::uint32_t GetVersion() const { return m_uiVersion; }
    ByteBuilder& Bytes() { return m_kBytes; }

    // BeginObject
    //   Starts object uiIndex with the fields of NiObject: the class name in the oldest files
    //   and the block-group id where files carry one.
    Self& BeginObject(std::size_t uiIndex) {
        if (m_uiVersion < NiStreamVersion(5, 0, 0, 1)) {
            m_kBytes.SizedText(m_kClasses[uiIndex]);
        }
        if (m_uiVersion >= NiStreamVersion(5, 0, 0, 6) &&
            m_uiVersion < NiStreamVersion(10, 1, 0, 114)) {
            m_kBytes.U32(0);
        }
        return Me();
    }

    // BeginObjectNET
    //   Starts object uiIndex with the fields of NiObjectNET: NiObject's, the name, the
    //   extra-data links (before 5.0.0.11 the first of a chain, or none), and the controller
    //   link.
    Self& BeginObjectNET(std::size_t uiIndex, const char* pcName,
                         std::uint32_t uiController = NULL_LINK,
                         const std::vector<std::uint32_t>& kExtraData = {}) {
        BeginObject(uiIndex);
        m_kBytes.SizedText(pcName);
        if (m_uiVersion >= NiStreamVersion(5, 0, 0, 11)) {
            Links(kExtraData);
        } else {
            m_kBytes.U32(kExtraData.empty() ? NULL_LINK : kExtraData[0]);
        }
        m_kBytes.U32(uiController);
        return Me();
    }

    // The fields of a scene object after NiObjectNET's.
    struct AVFields {
        std::uint16_t m_usFlags = 0x0010;
        NiPoint3 m_kTranslate;
        float m_fScale = 1.0f;
        NiPoint3 m_kVelocity;
        std::vector<std::uint32_t> m_kProperties;
        std::uint32_t m_uiHasVolume = 0;
        std::uint32_t m_uiCollision = NULL_LINK;
    };

    // AVObject
    //   The scene-object fields as the file's version lays them out (identity rotation).
    Self& AVObject(const AVFields& kFields) {
        m_kBytes.U16(kFields.m_usFlags);
        Point(kFields.m_kTranslate);
        const float afIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (float f : afIdentity) {
            m_kBytes.Float(f);
        }
        m_kBytes.Float(kFields.m_fScale);
        const bool bOld = m_uiVersion < NiStreamVersion(5, 0, 0, 19);
        if (bOld) {
            Point(kFields.m_kVelocity);
        }
        Links(kFields.m_kProperties);
        if (bOld) {
            if (m_uiVersion < NiStreamVersion(4, 1, 0, 0)) {
                m_kBytes.U32(kFields.m_uiHasVolume);
            } else {
                m_kBytes.U8(static_cast<std::uint8_t>(kFields.m_uiHasVolume));
            }
        } else {
            m_kBytes.U32(kFields.m_uiCollision);
        }
        return Me();
    }

    // Node
    //   The node fields: child links, then effect links.
    Self& Node(const std::vector<std::uint32_t>& kChildren,
               const std::vector<std::uint32_t>& kEffects = {}) {
        Links(kChildren);
        Links(kEffects);
        return Me();
    }

    // DynamicEffect
    //   The effect fields after the scene object's: the switch (from 10.1.0.102) and the
    //   unaffected-node links (from 10.0.1.14).
    Self& DynamicEffect(bool bOn = true, const std::vector<std::uint32_t>& kUnaffected = {}) {
        if (m_uiVersion >= NiStreamVersion(10, 1, 0, 102)) {
            m_kBytes.U8(bOn ? 1 : 0);
        }
        if (m_uiVersion >= NiStreamVersion(10, 0, 1, 14)) {
            Links(kUnaffected);
        }
        return Me();
    }

    // Links
    //   A u32 count and that many link ids.
    Self& Links(const std::vector<std::uint32_t>& kLinks) {
        m_kBytes.U32(static_cast<std::uint32_t>(kLinks.size()));
        for (std::uint32_t uiLink : kLinks) {
            m_kBytes.U32(uiLink);
        }
        return Me();
    }

    Self& Point(const NiPoint3& kPoint) {
        m_kBytes.Float(kPoint.x).Float(kPoint.y).Float(kPoint.z);
        return Me();
    }

    // Finish
    //   Ends the file with the top-level objects given; the whole file.
    const ByteBuilder& Finish(const std::vector<std::uint32_t>& kTop = {0}) {
        Links(kTop);
        return m_kBytes;
    }

    // Load
    //   Ends the file with the top-level objects given and loads it.
    bool Load(NiObjectStream& kStream, const std::vector<std::uint32_t>& kTop = {0}) {
        Finish(kTop);
        return kStream.Load(reinterpret_cast<const char*>(m_kBytes.Data()),
                            static_cast<std::uint32_t>(m_kBytes.Size()));
    }

protected:
    Self& Me() { return static_cast<Self&>(*this); }

    std::uint32_t m_uiVersion;
    std::vector<std::string> m_kClasses;
    ByteBuilder m_kBytes;
};

// The writer of the fields above only.
class SceneFile : public SceneFileWriter<SceneFile> {
public:
    using SceneFileWriter::SceneFileWriter;
};
