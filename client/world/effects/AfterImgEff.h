#pragma once

// An after-image trail: the effect that samples one or two dummy nodes of a swung weapon or a
// flying projectile every frame and feeds the samples to a ribbon (AfterImgShape0 for two
// edges, AfterImgShape1 for a centre line). Effect models ask for trails with nodes
// "AfterImg000", "AfterImg001" ...; each holds the dummies "AftImgDummy0" (and
// "AftImgDummy1"), a geometry whose properties the ribbon takes, and a text key whose text is
// the trail's settings, e.g. "Type 0 Width 8.0". The ribbon's points are world positions, so
// the trail's root hangs straight under the World's effect root.

#include <cstdint>
#include <memory>

#include "client/world/effects/AfterImgShape.h"
#include "client/world/effects/Effect.h"
#include "engine-ext/IntervalTimer.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiAVObject.h"

class AfterImgEff : public Effect {
    NiDeclareTypeRecord(AfterImgEff, Effect);

public:
    // The ring entries of every trail.
    static constexpr std::int32_t kRingEntries = 300;
    // The trim interval: one entry goes for each one that passes.
    static constexpr float kTrimInterval = 0.009f;
    // A centre-line trail is sampled at most this far apart along the dummy's path.
    static constexpr float kSampleSpacing = 3.0f;
    // The most settings characters read.
    static constexpr std::size_t kMaxSettingsText = 255;

    // The settings of a trail's text key, with the values a text that leaves a keyword out
    // gets.
    struct Settings {
        std::uint32_t m_uiType = 1;
        float m_fExpandTime = 0.3f;
        float m_fWidth = 8.0f;
    };

    // ParseSettings
    //   Reads "Type" (an integer), "ExpandTime" and "Width" (numbers) from the first
    //   kMaxSettingsText characters of pcText, split at blanks, tabs, carriage returns and line
    //   feeds; keywords in any order, the last of a repeated one counts. False, kSettings
    //   untouched, for a null or wordless text, a word that is no keyword, or a keyword
    //   without a value after it. A value that is no number leaves its setting as it was.
    static bool ParseSettings(const char* pcText, Settings& kSettings);

    // AfterImgEff
    //   An effect without model, trails or owner; expand time 1, type 1, width 0, no shape,
    //   no dummies, no settings keys.
    AfterImgEff();

    // ~AfterImgEff
    //   Deletes the shape.
    ~AfterImgEff() override;

    // CreateFromNode
    //   A trail made from pkNode (an effect model's "AfterImg%03d" node): the settings from the
    //   first text key of the first text-key extra data on it, then Build; the extra data is
    //   kept as the trail's settings keys (its "on"/"off" keys switch the ribbon, and the trail
    //   ends with its effect). Null for a null node, no text-key extra data, no keys, or
    //   settings ParseSettings refuses. A failed Build still gives the trail, which then runs
    //   as a plain effect.
    static AfterImgEff* CreateFromNode(NiNode* pkNode);

    // CreateTrail
    //   The same without settings keys: a projectile's trail, which ends by its duration.
    static AfterImgEff* CreateTrail(NiNode* pkNode);

    // Build
    //   The ribbon for pkNode: its first geometry (depth first) lends its properties; type 0
    //   needs "AftImgDummy0" and "AftImgDummy1" under the node (an AfterImgShape0), other
    //   types "AftImgDummy0" (an AfterImgShape1). The shape gets kRingEntries entries and the
    //   trail's width; the root becomes a new shown node holding the ribbon geometry. False,
    //   changing nothing, without a geometry, a dummy the type needs, or when the ribbon cannot
    //   be made.
    bool Build(NiNode* pkNode);

    // Update
    //   The due "on"/"off" keys show or hide the root; then (with a shape) the dummies are
    //   sampled: 1 + trunc(max(d0, d1) / kSampleSpacing) entries for the distances d0, d1 they
    //   moved; one entry is trimmed per kTrimInterval passed; the ribbon is rebuilt. Then the
    //   base update.
    void Update(float fTime) override;

    // Start
    //   The trim timer restarts at fTime, the dummies' positions are the last samples, the
    //   shape is activated; then the base start.
    void Start(float fTime) override;

    // IsFinished
    //   Never while the trail has settings keys (it ends with its effect); otherwise once the
    //   time since the start passes the duration.
    bool IsFinished(float fTime) override;

    // The settings.
    std::uint32_t GetType() const { return m_uiType; }
    float GetExpandTime() const { return m_fExpandTime; }
    float GetWidth() const { return m_fWidth; }

    // GetShape
    //   The ribbon; null until a Build succeeds.
    AfterImgShape* GetShape() const { return m_pkShape.get(); }

    // GetDummy
    //   Dummy 0 or 1; null when missing or for another index.
    NiAVObject* GetDummy(std::uint32_t uiIndex) const;

    // GetSettingsKeys
    //   The source node's text keys; null for a projectile's trail.
    NiTextKeyExtraData* GetSettingsKeys() const { return m_spSettingsKeys; }

    // GetLastPoint / GetLastTime
    //   The last samples of dummy 0 and 1, and when they were taken.
    const NiPoint3& GetLastPoint(std::uint32_t uiIndex) const {
        return m_akLastPoint[uiIndex < 2 ? uiIndex : 0];
    }
    float GetLastTime() const { return m_fLastTime; }

private:
    // Create
    //   The trail of pkNode's settings; with bKeepKeys the extra data becomes its settings keys.
    static AfterImgEff* Create(NiNode* pkNode, bool bKeepKeys);

    // ApplySwitchKeys
    //   The "on"/"off" keys due between the previous update and fElapsed.
    void ApplySwitchKeys(float fElapsed);

    // Sample
    //   Adds this frame's entries from the dummies' world positions.
    void Sample();

    // DummyPosition
    //   The world position of dummy uiIndex; zero without it.
    NiPoint3 DummyPosition(std::uint32_t uiIndex) const;

    IntervalTimer m_kTrimTimer;
    float m_fExpandTime;
    std::uint32_t m_uiType;
    float m_fWidth;
    std::unique_ptr<AfterImgShape> m_pkShape;
    float m_fLastTime;
    NiPoint3 m_akLastPoint[2];
    // Held so that a model released early cannot leave the trail reading freed nodes.
    NiRefPtr<NiAVObject> m_aspDummy[2];
    NiRefPtr<NiTextKeyExtraData> m_spSettingsKeys;
    // The elapsed time of the previous update; below 0 before the first.
    float m_fLastElapsed;
};
