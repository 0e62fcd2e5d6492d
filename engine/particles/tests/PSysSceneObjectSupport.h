#pragma once

// What the tests of the modifiers placed by a scene object share: the object itself, files
// whose object links name what the test wants, and point comparisons.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"

// MakeObject
//   A named scene object at kTranslate, turned by kRotate and scaled by fScale, with its
//   world transform brought up to date.
inline NiRefPtr<NiNode> MakeObject(const char* pcName, const NiPoint3& kTranslate,
                                   const NiMatrix3& kRotate = NiMatrix3::IDENTITY,
                                   float fScale = 1.0f) {
    NiRefPtr<NiNode> spObject = new NiNode;
    spObject->SetName(pcName);
    spObject->SetTranslate(kTranslate);
    spObject->SetRotate(kRotate);
    spObject->SetScale(fScale);
    spObject->UpdateWorldData();
    return spObject;
}

// ZRotation
//   The rotation by fAngle about +z that takes +x towards +y (MakeZRotation turns the other
//   way).
inline NiMatrix3 ZRotation(float fAngle) {
    NiMatrix3 kRotate;
    kRotate.MakeZRotation(-fAngle);
    return kRotate;
}

// Saves as T and registers one more object of the test's choosing with the stream, so that a
// link the modifier writes can name an object that nothing else in the file holds.
template <class T>
class RegisteringLink : public T {
public:
    const NiTypeRecord* GetTypeRecord() const override { return &T::ms_kTypeRecord; }

    bool RegisterForSave(NiObjectStream& kStream) override {
        if (!T::RegisterForSave(kStream)) {
            return false;
        }
        if (m_spLink) {
            m_spLink->RegisterForSave(kStream);
        }
        return true;
    }

    NiRefPtr<NiObject> m_spLink;
};

// A stream that writes the link id of one object wherever another is linked.
class LinkRedirectStream : public NiObjectStream {
public:
    LinkRedirectStream(const NiObject* pkFrom, const NiObject* pkTo)
        : m_pkFrom(pkFrom), m_pkTo(pkTo) {}

    void SaveLinkID(const NiObject* pkObject) override {
        NiObjectStream::SaveLinkID(pkObject == m_pkFrom ? m_pkTo : pkObject);
    }

private:
    const NiObject* m_pkFrom;
    const NiObject* m_pkTo;
};

// SaveRedirected
//   The file of pkTop with every link to pkFrom naming pkTo instead; empty on failure.
inline std::vector<std::uint8_t> SaveRedirected(NiObject* pkTop, const NiObject* pkFrom,
                                                const NiObject* pkTo) {
    LinkRedirectStream kStream(pkFrom, pkTo);
    kStream.InsertObject(pkTop);
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    if (!kStream.Save(spBuffer, uiSize)) {
        return {};
    }
    return std::vector<std::uint8_t>(spBuffer.get(), spBuffer.get() + uiSize);
}

// ExpectNear
//   Each component of kActual within fTolerance of kExpected's.
inline void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance,
                       const std::string& kLabel) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance) << kLabel;
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance) << kLabel;
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance) << kLabel;
}
