/*
 * Turns the motion of one or two dummy nodes into a ribbon trail. Create reads the settings from a
 * node's first text key; Build then finds the dummies, picks the ribbon shape by type and hangs
 * its geometry under a new root. Start records where the dummies are, and Update then switches the
 * root's visibility, adds samples, trims entries and rebuilds the ribbon. The settings must be in
 * place before Build, and Start must run before Update, because Sample measures from the points
 * that Start stored.
 */
#include "client/world/effects/AfterImgEff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "client/services/KtLayout.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiProperty.h"

namespace {

constexpr const char* kDummyNames[2] = {"AftImgDummy0", "AftImgDummy1"};

// The step count of a jump too far to count in an integer; only the ring's last capacity of
// steps is added in any case.
constexpr std::int64_t kMaxStepsCounted = 1000000000;

// IsSeparator
//   The characters the settings text is split at.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// FirstTextKeys
//   The first text-key extra data on pkNode, in extra-data order; null when there is none.
NiTextKeyExtraData* FirstTextKeys(NiNode* pkNode) {
    for (std::uint32_t i = 0; i < pkNode->GetExtraDataSize(); i++) {
        if (auto* pkKeys = NiDynamicCast<NiTextKeyExtraData>(pkNode->GetExtraDataAt(i))) {
            return pkKeys;
        }
    }
    return nullptr;
}

} // namespace

bool AfterImgEff::ParseSettings(const char* pcText, Settings& kSettings) {
    if (!pcText) {
        return false;
    }
    // The buffer is zero-filled and one longer than the copy, because strncpy writes no terminator
    // when the text has kMaxSettingsText characters or more.
    char acText[kMaxSettingsText + 1] = {};
    std::strncpy(acText, pcText, kMaxSettingsText);
    // The words, each terminated in place.
    const char* apcWords[kMaxSettingsText / 2 + 1];
    // The word array cannot overflow: words need a separator between them, so 255 characters hold
    // at most 128 words, which is 255 / 2 + 1.
    std::size_t uiWords = 0;
    for (char* pc = acText; *pc;) {
        while (*pc && IsSeparator(*pc)) {
            *pc++ = '\0';
        }
        if (!*pc) {
            break;
        }
        apcWords[uiWords++] = pc;
        while (*pc && !IsSeparator(*pc)) {
            pc++;
        }
    }
    if (uiWords == 0) {
        return false;
    }
    // Values go into a copy that is stored only after the last word, so a refusal halfway leaves
    // kSettings alone.
    Settings kRead = kSettings;
    for (std::size_t i = 0; i < uiWords; i++) {
        const char* pcWord = apcWords[i];
        const bool bType = std::strcmp(pcWord, "Type") == 0;
        const bool bExpand = std::strcmp(pcWord, "ExpandTime") == 0;
        const bool bWidth = std::strcmp(pcWord, "Width") == 0;
        if ((!bType && !bExpand && !bWidth) || i + 1 >= uiWords) {
            return false;
        }
        // Steps over the value so that the loop lands on the next keyword. In "Type 0 Width 8.0",
        // i goes from 0 to 1 here and the loop resumes at 2, "Width".
        const char* pcValue = apcWords[++i];
        if (bType) {
            int iType = 0;
            if (std::sscanf(pcValue, "%d", &iType) == 1) {
                // A negative number wraps to a large unsigned one, which Build handles like any
                // other nonzero type.
                kRead.m_uiType = static_cast<std::uint32_t>(iType);
            }
        } else {
            float fValue = 0.0f;
            if (std::sscanf(pcValue, "%f", &fValue) == 1) {
                (bExpand ? kRead.m_fExpandTime : kRead.m_fWidth) = fValue;
            }
        }
    }
    kSettings = kRead;
    return true;
}

// These values differ from the defaults in Settings (0.3 and 8), which Create copies over them. A
// Build on a plainly constructed object therefore uses type 1 and width 0.
AfterImgEff::AfterImgEff()
    : Effect(nullptr, false, nullptr), m_fExpandTime(1.0f), m_uiType(1), m_fWidth(0.0f),
      m_fLastTime(0.0f), m_fLastElapsed(-1.0f) {}

AfterImgEff::~AfterImgEff() = default;

AfterImgEff* AfterImgEff::CreateFromNode(NiNode* pkNode) {
    return Create(pkNode, true);
}

AfterImgEff* AfterImgEff::CreateTrail(NiNode* pkNode) {
    return Create(pkNode, false);
}

AfterImgEff* AfterImgEff::Create(NiNode* pkNode, bool bKeepKeys) {
    if (!pkNode) {
        return nullptr;
    }
    NiTextKeyExtraData* pkKeys = FirstTextKeys(pkNode);
    if (!pkKeys) {
        return nullptr;
    }
    std::uint32_t uiKeys = 0;
    const NiTextKey* pkFirst = pkKeys->GetKeys(uiKeys);
    if (!pkFirst || uiKeys == 0) {
        return nullptr;
    }
    Settings kSettings;
    if (!ParseSettings(pkFirst->GetText(), kSettings)) {
        return nullptr;
    }
    auto* pkTrail = new AfterImgEff;
    pkTrail->m_uiType = kSettings.m_uiType;
    pkTrail->m_fExpandTime = kSettings.m_fExpandTime;
    pkTrail->m_fWidth = kSettings.m_fWidth;
    pkTrail->Build(pkNode);
    if (bKeepKeys) {
        pkTrail->m_spSettingsKeys = pkKeys;
    }
    return pkTrail;
}

// Works on locals until the last check has passed and only then assigns the members, so a failed
// call keeps an earlier ribbon intact.
bool AfterImgEff::Build(NiNode* pkNode) {
    if (!pkNode) {
        return false;
    }
    NiGeometry* pkSource = nullptr;
    if (!KtLayout::FindFirstGeometry(pkNode, pkSource) || !pkSource) {
        return false;
    }
    NiAVObject* pkDummy0 = pkNode->FindObjectByName(kDummyNames[0]);
    NiAVObject* pkDummy1 = nullptr;
    std::unique_ptr<AfterImgShape> pkShape;
    if (m_uiType == 0) {
        pkDummy1 = pkNode->FindObjectByName(kDummyNames[1]);
        if (!pkDummy0 || !pkDummy1) {
            return false;
        }
        pkShape = std::make_unique<AfterImgShape0>();
    } else {
        if (!pkDummy0) {
            return false;
        }
        pkShape = std::make_unique<AfterImgShape1>();
    }
    if (!pkShape->Init(kRingEntries)) {
        return false;
    }
    pkShape->SetWidth(m_fWidth);

    // The artist's texture and blending: each property of the source replaces the ribbon's of
    // the same type. Taken oldest first, so the ribbon's list keeps the source's order.
    NiTriShape* pkRibbon = pkShape->GetGeometry();
    const NiAVObject::PropertyList& kSourceProperties = pkSource->GetPropertyList();
    for (NiAVObject::PropertyList::Position kPos = kSourceProperties.GetTailPos(); kPos;) {
        // GetPrev also moves kPos on, so the continue statements below cannot stall the loop.
        NiProperty* pkProperty = kSourceProperties.GetPrev(kPos);
        if (!pkProperty) {
            continue;
        }
        NiRefPtr<NiProperty> spClone = NiDynamicCast<NiProperty>(pkProperty->Clone());
        if (!spClone) {
            continue;
        }
        pkRibbon->RemoveProperty(spClone->GetType());
        pkRibbon->AttachPropertyRef(spClone);
    }

    m_aspDummy[0] = pkDummy0;
    m_aspDummy[1] = pkDummy1;
    // The move hands over the same shape object, so pkRibbon stays valid for the AttachChild
    // below.
    m_pkShape = std::move(pkShape);
    m_spRoot = new NiNode;
    m_spRoot->SetAppCulled(false);
    m_spRoot->AttachChild(pkRibbon);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
    m_spRoot->Update(0.0f);
    return true;
}

NiAVObject* AfterImgEff::GetDummy(std::uint32_t uiIndex) const {
    return uiIndex < 2 ? static_cast<NiAVObject*>(m_aspDummy[uiIndex]) : nullptr;
}

// The index must be 0 or 1; unlike GetDummy, this does no range check.
NiPoint3 AfterImgEff::DummyPosition(std::uint32_t uiIndex) const {
    return m_aspDummy[uiIndex] ? m_aspDummy[uiIndex]->GetWorldTranslate() : NiPoint3::ZERO;
}

void AfterImgEff::Start(float fTime) {
    m_kTrimTimer.m_fInterval = kTrimInterval;
    m_kTrimTimer.Start(fTime);
    m_akLastPoint[0] = DummyPosition(0);
    m_akLastPoint[1] = DummyPosition(1);
    m_fLastTime = fTime;
    // Below zero so that a key at time 0 still counts as new in the first update.
    m_fLastElapsed = -1.0f;
    if (m_pkShape) {
        m_pkShape->Activate();
    }
    Effect::Start(fTime);
}

// A key fires when its time lies after m_fLastElapsed and not after fElapsed: going from 0.10 to
// 0.13, a key at 0.12 fires and one at exactly 0.10 does not fire again. Stopping at the first
// later key relies on ascending key times. When several are due, the last one decides. The
// settings text passes through here too, but it starts with a settings keyword and so matches
// neither prefix.
void AfterImgEff::ApplySwitchKeys(float fElapsed) {
    std::uint32_t uiKeys = 0;
    const NiTextKey* pkKeys = m_spSettingsKeys->GetKeys(uiKeys);
    for (std::uint32_t i = 0; pkKeys && i < uiKeys; i++) {
        const float fKeyTime = pkKeys[i].GetTime();
        if (fKeyTime > fElapsed) {
            break;
        }
        const char* pcText = pkKeys[i].GetText();
        if (fKeyTime < 0.0f || fKeyTime <= m_fLastElapsed || !pcText) {
            continue;
        }
        if (strncasecmp(pcText, "on", 2) == 0) {
            m_spRoot->SetAppCulled(false);
        } else if (strncasecmp(pcText, "off", 3) == 0) {
            m_spRoot->SetAppCulled(true);
        }
    }
}

// AfterImgEff::Sample
//   A dummy that moved far in one frame is followed by several entries so that the ribbon
//   stays smooth; entries that a full ring would push out again at once are not added.
void AfterImgEff::Sample() {
    const NiPoint3 kCurrent0 = DummyPosition(0);
    const NiPoint3 kCurrent1 = DummyPosition(1);
    const float fDistance0 = (kCurrent0 - m_akLastPoint[0]).Length();
    const float fDistance1 = m_aspDummy[1] ? (kCurrent1 - m_akLastPoint[1]).Length() : 0.0f;
    const float fFarthest = std::max(fDistance0, fDistance1);
    // A move of 7.5 with spacing 3 gives 1 + floor(2.5) = 3 steps. A dummy at rest still gives
    // one, and so does a distance that is not finite.
    const double dSteps =
        std::isfinite(fFarthest) ? 1.0 + std::floor(double(fFarthest) / kSampleSpacing) : 1.0;
    // Limited before the cast, since converting a double beyond the integer's range is undefined.
    const std::int64_t iSteps =
        dSteps < double(kMaxStepsCounted) ? static_cast<std::int64_t>(dSteps) : kMaxStepsCounted;
    // With a capacity of 300, 305 steps start at 5, so only the last 300 are added.
    const std::int64_t iFirst = std::max<std::int64_t>(0, iSteps - m_pkShape->GetCapacity());

    NiPoint3 kLastAdded = m_akLastPoint[0];
    if (m_uiType == 0) {
        auto* pkShape = static_cast<AfterImgShape0*>(m_pkShape.get());
        // The entries of one frame all carry the same pair of positions; the distance only sets
        // how many there are.
        for (std::int64_t k = iFirst; k < iSteps; k++) {
            pkShape->Add(kCurrent0, kCurrent1);
        }
        kLastAdded = kCurrent0;
    } else {
        auto* pkShape = static_cast<AfterImgShape1*>(m_pkShape.get());
        NiPoint3 kDirection = kCurrent0 - m_akLastPoint[0];
        kDirection.Normalize();
        for (std::int64_t k = iFirst; k < iSteps; k++) {
            // Step 0 repeats the previous point. For a move of 7.5 the points lie 0, 3 and 6 along
            // the path.
            kLastAdded = m_akLastPoint[0] + kDirection * (kSampleSpacing * static_cast<float>(k));
            pkShape->Add(kLastAdded);
        }
    }
    // For a centre line this is the last point added, not the dummy's position, so the remaining
    // 1.5 of that move counts towards the next frame. Storing the current position would lose the
    // short moves of a slow dummy.
    m_akLastPoint[0] = kLastAdded;
    m_akLastPoint[1] = kCurrent1;
}

void AfterImgEff::Update(float fTime) {
    const float fElapsed = fTime - m_fStartTime;
    if (m_spSettingsKeys && m_spRoot) {
        ApplySwitchKeys(fElapsed);
    }
    // Set only after ApplySwitchKeys, which needs the previous value as the lower end of its time
    // window.
    m_fLastElapsed = fElapsed;
    if (!m_pkShape) {
        Effect::Update(fTime);
        return;
    }
    Sample();
    m_fLastTime = fTime;
    const std::uint32_t uiIntervals = m_kTrimTimer.Update(fTime);
    if (uiIntervals > 0) {
        // The limit keeps the unsigned count from turning negative in the signed argument.
        m_pkShape->Trim(
            static_cast<std::int32_t>(std::min<std::uint32_t>(uiIntervals, 0x7FFFFFFF)));
    }
    m_pkShape->Update(fTime);
    Effect::Update(fTime);
}

bool AfterImgEff::IsFinished(float fTime) {
    if (m_spSettingsKeys) {
        return false;
    }
    // The comparison is strict, so a trail is not yet finished when exactly its duration has
    // passed.
    return fTime - m_fStartTime > m_fDuration;
}
