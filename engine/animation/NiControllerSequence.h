#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/animation/NiBlendInterpolator.h"
#include "engine/animation/NiInterpController.h"
#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/object/NiObject.h"
#include "engine/core/object/NiObjectStream.h"

class NiAVObject;
class NiAVObjectPalette;
class NiControllerManager;
class NiSequence;
class NiTextKeyMatcher;

// One named animation clip of a scene subtree: interpolators, each named by the scene object,
// property, controller and interpolator slot it animates, with text keys, a rate, a cycle type
// and a key-time range. While active the clip feeds entries of the blend interpolators that sit
// in the scene's controllers; it computes only its times and weights and writes them into those
// entries. Its owner, a controller manager, updates it every frame.
class NiControllerSequence : public NiObject {
    NiDeclareTypeRecord(NiControllerSequence, NiObject);

public:
    // The play states.
    enum AnimState : std::uint32_t {
        INACTIVE = 0,
        ANIMATING = 1,
        EASINGIN = 2,
        EASINGOUT = 3,
        TRANSSOURCE = 4,
        TRANSDEST = 5,
        MORPHSOURCE = 6
    };

    // The index of an item without a blend entry.
    static constexpr std::uint8_t INVALID_BLEND_SLOT = NiBlendInterpolator::INVALID_INDEX;

    // An offset naming no string of the palette.
    static constexpr std::uint32_t NO_STRING = 0xFFFFFFFF;

    // The palette capacity given per slot to a new sequence.
    static constexpr std::uint32_t PALETTE_BYTES_PER_SLOT = 320;

    // The duration a blend transition of duration 0 or less takes instead.
    static constexpr float MIN_TRANSITION_DURATION = 0.0001f;

    // The prefix of the text keys that align two clips in a morph.
    static constexpr const char* MORPH_KEY_PREFIX = "morph:";

    // What AddInterpolatorItem answers when the slots are full and may not grow.
    static constexpr std::uint32_t INVALID_ITEM = 0xFFFFFFFF;

    // The growth a sequence of the oldest file form gets.
    static constexpr std::uint32_t LEGACY_SLOT_GROWTH = 12;

    // The middle part of a target name that makes its third part a property type.
    static constexpr const char* PROPERTY_MARKER = "PROP";

    // The bytes kept of each part of a target name, its zero included.
    static constexpr std::size_t TARGET_PART_BYTES = 260;

    // The file versions where the stream form changed: items with interpolators and name tags,
    // no end byte, no extra link per item, shared palettes, no phase.
    static constexpr std::uint32_t ITEM_VERSION = NiStreamVersion(10, 1, 0, 104);
    static constexpr std::uint32_t NO_END_BYTE_VERSION = NiStreamVersion(10, 1, 0, 107);
    static constexpr std::uint32_t NO_ITEM_LINK_VERSION = NiStreamVersion(10, 1, 0, 111);
    static constexpr std::uint32_t PALETTE_LINK_VERSION = NiStreamVersion(10, 1, 0, 113);
    static constexpr std::uint32_t NO_PHASE_VERSION = NiStreamVersion(10, 3, 0, 1);

    // The first version whose KF files hold controller sequences rather than legacy ones.
    static constexpr std::uint32_t SEQUENCE_FILE_VERSION = NiStreamVersion(5, 0, 0, 0);

    // One slot: the interpolator producing the values, the scene controller carrying the blend
    // interpolator, that blend interpolator (not counted; null while unbound) and this slot's
    // entry in it (INVALID_BLEND_SLOT for none). A slot without interpolator is empty.
    struct InterpolatorItem {
        NiInterpolatorPtr m_spSource;
        NiInterpControllerPtr m_spController;
        NiBlendInterpolator* m_pkBlend = nullptr;
        std::uint8_t m_ucBlendSlot = INVALID_BLEND_SLOT;
    };

    // The names of what one slot animates, as offsets into a string palette (NO_STRING for
    // none): object name, property type, controller type, controller ID, interpolator ID.
    struct NameTag {
        // GetObjectName / GetPropertyType / GetControllerType / GetControllerID /
        // GetInterpolatorID
        //   The text of an offset; null for NO_STRING, without a palette, or past its texts.
        const char* GetObjectName() const { return GetText(m_uiObjectName); }
        const char* GetPropertyType() const { return GetText(m_uiPropertyType); }
        const char* GetControllerType() const { return GetText(m_uiControllerType); }
        const char* GetControllerID() const { return GetText(m_uiControllerID); }
        const char* GetInterpolatorID() const { return GetText(m_uiInterpolatorID); }

        // GetText
        //   The palette's text at uiOffset; null for NO_STRING or without a palette.
        const char* GetText(std::uint32_t uiOffset) const;

        // ClearOffsets
        //   Every offset becomes NO_STRING.
        void ClearOffsets();

        NiStringPalettePtr m_spTagPalette;
        std::uint32_t m_uiObjectName = NO_STRING;
        std::uint32_t m_uiPropertyType = NO_STRING;
        std::uint32_t m_uiControllerType = NO_STRING;
        std::uint32_t m_uiControllerID = NO_STRING;
        std::uint32_t m_uiInterpolatorID = NO_STRING;
    };

    // NiControllerSequence
    //   No name, no slots, no palette, inactive: the state a load starts from.
    NiControllerSequence();

    // NiControllerSequence
    //   A copy of pcName, uiSlotCount empty slots (tags naming nothing), growth by uiSlotGrowth,
    //   and pkPalette, or a new palette of uiSlotCount x 320 bytes when it is null; every tag
    //   gets the sequence's palette.
    NiControllerSequence(const char* pcName, std::uint32_t uiSlotCount, std::uint32_t uiSlotGrowth,
                         NiStringPalette* pkPalette = nullptr);

    ~NiControllerSequence() override;

    static NiObject* CreateObject();

    // MakeClone
    //   A sequence with the name, slot counts, tags (palette shared), weight, text keys
    //   (shared), cycle, frequency, key range, accumulation root name and palette; each item's
    //   interpolator cloned, and its controller too when the sequence has no owner (an owned
    //   clone keeps only the blend index until FinishClone). Play state and times start fresh.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary
    //   The stream form of the file's version: before 10.1.0.104 a name, accumulation root
    //   name, text-key link and a target name and controller link per slot; from then the
    //   items and name tags, weight, text keys, cycle, frequency, key range, owner link,
    //   accumulation root name and (from 10.1.0.113) palette link. A slot count or a string the
    //   rest of the file cannot hold fails the load before anything is allocated.
    void LoadBinary(NiObjectStream& kStream) override;

    // ResolveLinks
    //   Before 10.1.0.104 the text keys and each slot's controller; from then the text keys
    //   and the owner (not counted).
    void ResolveLinks(NiObjectStream& kStream) override;

    // RegisterForSave
    //   NiObject's, then every item's interpolator and controller, every tag's palette, the
    //   text keys and the palette; false when this object was registered already.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // SaveBinary
    //   The current form (20.0.0.4): name, slot count, growth, per slot the item's links, the
    //   tag's palette link and five offsets, then weight, text keys, cycle, frequency, key
    //   range, owner link, accumulation root name and palette link.
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class, name, slot counts, equal items and tags slot by slot, weight, text keys,
    //   cycle, frequency, key range, owners, accumulation root name and palettes.
    bool IsEqual(NiObject* pkObject) override;

    // FinishClone
    //   Fixes up the clone's items, owner, time-sync partner and accumulation root to the
    //   objects cloned in the same run (else keeps the source's).
    void FinishClone(NiCloneContext& kCloning) override;

    // AfterLink
    //   A sequence of a file before 10.1.0.104 is rebuilt from its controllers: key range,
    //   cycle type and frequency from them, one item per controller interpolator.
    void AfterLink(NiObjectStream& kStream) override;

    // LoadFromKF
    //   The sequence at top-level index uiIndex of the KF file pcFileName; null when the file
    //   cannot be loaded or the object there is no controller sequence.
    static NiRefPtr<NiControllerSequence> LoadFromKF(const char* pcFileName, std::uint32_t uiIndex);

    // LoadFromStream
    //   The controller sequence at top-level index uiIndex of a loaded stream; for files before
    //   5.0.0.0 the legacy sequence there (rebuilt around its stream helper before 4.1.0.3),
    //   converted by CreateFromLegacySequence. Null past the top-level objects and for another
    //   class.
    static NiRefPtr<NiControllerSequence> LoadFromStream(NiObjectStream& kStream,
                                                         std::uint32_t uiIndex);

    // CreateFromLegacySequence
    //   A new sequence of the legacy sequence's name with one slot (and growth) per legacy
    //   entry. The first entry with a target name and a controller gives the cycle type (CLAMP
    //   stays, anything else loops), the frequency and the key range; every such entry goes
    //   through AddControllerWithTargetName. The text keys are taken over and there is no
    //   accumulation root. Null for a null sequence.
    static NiRefPtr<NiControllerSequence> CreateFromLegacySequence(NiSequence* pkLegacy);

    // AddInterpolatorItem
    //   Stores pkInterpolator and a copy of kTag in the first slot without interpolator; the
    //   arrays grow by the growth when full (new tags get the palette). The slot index;
    //   INVALID_ITEM when full and the growth is 0.
    std::uint32_t AddInterpolatorItem(NiInterpolator* pkInterpolator, const NameTag& kTag);

    // AddControllerWithTargetName
    //   Gives pkController (an interpolator controller) the sequence's cycle type and frequency,
    //   forward play, and adds an item per interpolator of it named by pcTargetName. False for
    //   another kind of controller or when an item cannot be added.
    bool AddControllerWithTargetName(const char* pcTargetName, NiTimeController* pkController);

    // AddControllerInterpolators
    //   One item per interpolator of pkController, tagged with the object name (the first line
    //   of pcTargetName), the property type (the third line when the second is "PROP"), the
    //   controller's class name and ID and the interpolator's name; the item keeps the
    //   controller. False when an item cannot be added.
    bool AddControllerInterpolators(const char* pcTargetName, NiInterpController* pkController);

    // Activate
    //   Starts the clip: false (nothing changed) unless inactive, for a time-sync sequence that
    //   leads back here or whose morph keys do not match. Each bound item gets a blend entry of
    //   weight 0 at the low byte of iPriority; an ease-in above 0 fades in (as a transition's
    //   destination with bTransition). bStartOver restarts the local clock at the next update.
    bool Activate(std::int32_t iPriority, bool bStartOver, float fWeight, float fEaseInTime,
                  NiControllerSequence* pkTimeSyncSeq, bool bTransition);

    // Deactivate
    //   Stops the clip, fading out over fEaseOutTime when it is above 0 (as a transition's
    //   source with bTransition), else at once, removing its blend entries. False when inactive.
    bool Deactivate(float fEaseOutTime, bool bTransition);

    // Update
    //   Advances the state machine to update time fTime and, with bUpdateInterpolators, writes
    //   weight, ease factor and clip time into the bound blend entries. Nothing while inactive.
    void Update(float fTime, bool bUpdateInterpolators);

    // BeginBlendTransition
    //   Blends from this clip, frozen at its current frame and fading out, to pkDestination,
    //   held at fDestFrame while it fades in over fDuration (0 or less: 0.0001). False when the
    //   destination cannot be activated.
    bool BeginBlendTransition(NiControllerSequence* pkDestination, float fDuration,
                              float fDestFrame, std::int32_t iPriority, float fSourceWeight,
                              float fDestWeight, NiControllerSequence* pkTimeSyncSeq);

    // BeginBlendTransitionAtTextKey
    //   BeginBlendTransition to the destination's key time of pcDestTextKey (0 for a null text
    //   or a key it lacks); its result.
    bool BeginBlendTransitionAtTextKey(NiControllerSequence* pkDestination, float fDuration,
                                       const char* pcDestTextKey, std::int32_t iPriority,
                                       float fSourceWeight, float fDestWeight,
                                       NiControllerSequence* pkTimeSyncSeq);

    // BeginMorphTransition
    //   Morphs from this clip into pkDestination over fDuration: the destination restarts and
    //   fades in, this clip follows the destination's clock through the morph keys while it
    //   fades out. False when this clip cannot sync to the destination (morph keys differ) or
    //   the destination is active.
    bool BeginMorphTransition(NiControllerSequence* pkDestination, float fDuration,
                              std::int32_t iPriority, float fSourceWeight, float fDestWeight);

    // ComputeLocalScaledTime
    //   The clip time for local time fLocalTime, advanced from the last stored computation by the
    //   frequency, wrapped (loop) and clamped into the key range; stored with bStore.
    float ComputeLocalScaledTime(float fLocalTime, bool bStore);

    // GetTextKeyTime
    //   The key time of the first text key equal to pcText; -FLT_MAX for a null text, no keys
    //   or no match.
    float GetTextKeyTime(const char* pcText) const;

    // GetTextKeyTimeByMatch
    //   The key time of the first text key the matcher accepts; -FLT_MAX for none.
    float GetTextKeyTimeByMatch(NiTextKeyMatcher* pkMatcher) const;

    // GetTimeOfNextTextKey
    //   The update time at which the clip next reaches a key equal to pcText, seen from update
    //   time fTime (a key passed in a looping clip: one loop later); -FLT_MAX for none.
    float GetTimeOfNextTextKey(const char* pcText, float fTime);

    // FindMatchingMorphTime
    //   This clip's time at the phase pkOther has at its local time fOtherLocalTime, measured
    //   between the surrounding morph keys; this clip's begin key time when pkOther is null or
    //   has no morph key.
    float FindMatchingMorphTime(NiControllerSequence* pkOther, float fOtherLocalTime);

    // CheckMorphKeysMatch
    //   Whether both clips have the same set of morph key texts, and at least one.
    bool CheckMorphKeysMatch(NiControllerSequence* pkOther) const;

    // BindToControllers
    //   Binds every unbound item to the tree under pkRoot (the owner's target) through the
    //   owner's object palette: the named object (or its property of the named class), its
    //   controller of the named class and ID (else the item's own, moved onto that target), and
    //   that controller's blend interpolator for the named slot, made when it has none. Transform
    //   items of the tree share one multi-target controller on the root. A slot that cannot be
    //   bound stays unbound; the items end sorted by blend interpolator, and none of their
    //   controllers leads back to the owner (KeepOwnerOffItemChains), with or without a palette.
    //   Always true; nothing is bound without an owner or a palette.
    bool BindToControllers(NiAVObject* pkRoot);

    // ReleaseControllers
    //   Drops every item's controller and blend interpolator (and its entry index); the owner
    //   does this when it lets go of the clip.
    void ReleaseControllers();

    // GetName / SetName
    //   The clip's name (null for none); the owner's index key.
    const char* GetName() const { return m_pcName.get(); }
    void SetName(const char* pcName);

    // GetAccumRootName / SetAccumRootName
    //   The name of the accumulation root object; null for none.
    const char* GetAccumRootName() const { return m_pcRootMotionName.get(); }
    void SetAccumRootName(const char* pcName);

    // GetAccumRoot / SetAccumRoot
    //   The accumulation root found when binding (not counted).
    NiAVObject* GetAccumRoot() const { return m_pkRootMotionNode; }
    void SetAccumRoot(NiAVObject* pkRoot) { m_pkRootMotionNode = pkRoot; }

    // GetOwner / SetOwner
    //   The controller manager holding the clip (not counted); null for none.
    NiControllerManager* GetOwner() const { return m_pkManager; }
    void SetOwner(NiControllerManager* pkManager) { m_pkManager = pkManager; }

    // GetState
    AnimState GetState() const { return static_cast<AnimState>(m_uiPlayState); }

    // GetTimeSyncSequence
    //   The partner whose clock drives this clip through the morph keys; null for none.
    NiControllerSequence* GetTimeSyncSequence() const { return m_pkSyncPartner; }

    // GetSlotCount / GetSlotGrowth
    std::uint32_t GetSlotCount() const { return m_uiSlotCount; }
    std::uint32_t GetSlotGrowth() const { return m_uiSlotGrowth; }

    // GetItem / GetNameTag
    //   Slot uiIndex; null past the slots.
    const InterpolatorItem* GetItem(std::uint32_t uiIndex) const;
    const NameTag* GetNameTag(std::uint32_t uiIndex) const;

    // GetWeight / SetWeight
    //   The clip weight that the transition factor scales.
    float GetWeight() const { return m_fClipWeight; }
    void SetWeight(float fWeight) { m_fClipWeight = fWeight; }

    // GetTextKeys / SetTextKeys
    NiTextKeyExtraData* GetTextKeys() const { return m_spTextKeyData; }
    void SetTextKeys(NiTextKeyExtraData* pkKeys) { m_spTextKeyData = pkKeys; }

    // GetCycleType / SetCycleType
    //   0 loops; any other value clamps.
    std::uint32_t GetCycleType() const { return m_uiCycle; }
    void SetCycleType(std::uint32_t uiCycle) { m_uiCycle = uiCycle; }

    // GetFrequency / SetFrequency
    //   The playback rate; a change takes effect from the next update without a jump.
    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float fFrequency) { m_fFrequency = fFrequency; }

    // GetBeginKeyTime / SetBeginKeyTime / GetEndKeyTime / SetEndKeyTime
    float GetBeginKeyTime() const { return m_fClipBegin; }
    void SetBeginKeyTime(float fTime) { m_fClipBegin = fTime; }
    float GetEndKeyTime() const { return m_fClipEnd; }
    void SetEndKeyTime(float fTime) { m_fClipEnd = fTime; }

    // GetLastTime / GetLastScaledTime / GetUnwrappedTime
    //   The local time, clip time and unwrapped time of the last stored computation;
    //   -FLT_MAX before any.
    float GetLastTime() const { return m_fPrevLocalTime; }
    float GetLastScaledTime() const { return m_fPrevClipTime; }
    float GetUnwrappedTime() const { return m_fUnwrappedTime; }

    // GetOffset / GetEaseStart / GetEaseEnd / GetHoldTime
    //   The clock offset, the ease interval and the held local time (-FLT_MAX: none).
    float GetOffset() const { return m_fClockOffset; }
    // SetOffset
    //   The clock offset; -FLT_MAX makes the next update start the sequence over.
    void SetOffset(float fOffset) { m_fClockOffset = fOffset; }
    float GetEaseStart() const { return m_fFadeStart; }
    float GetEaseEnd() const { return m_fFadeEnd; }
    float GetHoldTime() const { return m_fHoldFrame; }

    // GetStringPalette
    NiStringPalette* GetStringPalette() const { return m_spNamePalette; }

protected:
    // AllocateSlots
    //   uiSlotCount empty items and tags naming nothing, replacing those there are.
    void AllocateSlots(std::uint32_t uiSlotCount);

    // PrepareMultiTargetController
    //   Binds the items of "NiTransformController" tags to the root's multi-target controller,
    //   made (with one slot per such tag, behind the manager) when the root has none, and drops
    //   the objects' own transform controllers. True only when a controller was made.
    bool PrepareMultiTargetController(NiAVObject* pkRoot, NiAVObjectPalette* pkPalette);

    // MoveBehindManager
    //   Relinks pkController, in pkRoot's chain, directly behind the owner when the owner drives
    //   pkRoot, so that it runs after the manager; nothing otherwise.
    void MoveBehindManager(NiAVObject* pkRoot, NiTimeController* pkController);

    // KeepOwnerOffItemChains
    //   An item's controller whose chain of next links leads to the owner, or to a manager whose
    //   sequences play a controller whose chain does, would keep alive the manager that holds
    //   it. Such a controller running ahead of the owner on pkRoot's chain moves behind it, as a
    //   bound one runs; any other gives up its next link. May release the owner and this
    //   sequence when nothing else holds them, so it is the last thing a caller does with them.
    void KeepOwnerOffItemChains(NiAVObject* pkRoot);

    // SortItemsByBlend
    //   Reorders items and tags together: unbound items first, then the bound ones grouped by
    //   controller in the order the controllers first come, each group in the order of its
    //   blend interpolators in the controller; equals keep their order. The order depends on
    //   nothing but the items, so a sequence saves the same bytes in every run.
    void SortItemsByBlend();

    // AddBlendEntries
    //   Each item with an interpolator and a blend interpolator gets an entry of weight 0, ease
    //   1 at the low byte of iPriority; the index (INVALID_BLEND_SLOT on failure) is kept.
    void AddBlendEntries(std::int32_t iPriority);

    // RemoveBlendEntries
    //   Each item with a blend entry gives it back.
    void RemoveBlendEntries();

    // IsCycleTo
    //   Whether following time-sync links from pkStart reaches this sequence.
    bool IsCycleTo(const NiControllerSequence* pkStart) const;

    // IsMorphKey
    //   Whether a key text begins with the morph prefix.
    static bool IsMorphKey(const char* pcText);

    // HasKeyText
    //   Whether one of the clip's text keys has exactly pcText.
    bool HasKeyText(const char* pcText) const;

    // ReplaceText
    //   A heap copy of pcText in spText (null: none).
    static void ReplaceText(std::unique_ptr<char[]>& spText, const char* pcText);

    // GrowSlots
    //   uiMore further empty slots (tags with the palette), keeping the items and tags held.
    void GrowSlots(std::uint32_t uiMore);

    // LoadLegacyForm / LoadItemForm
    //   The stream forms before and from 10.1.0.104.
    void LoadLegacyForm(NiObjectStream& kStream);
    void LoadItemForm(NiObjectStream& kStream);

    // LoadText
    //   A string of the stream into spText; false (stream marked) when it cannot be read.
    static bool LoadText(NiObjectStream& kStream, std::unique_ptr<char[]>& spText);

    // LoadTagText
    //   A string of the stream stored into the palette; its offset, NO_STRING for a null text.
    std::uint32_t LoadTagText(NiObjectStream& kStream);

    // MakeSlotPalette
    //   A new palette of uiSlotCount x 320 bytes (empty when that passes 4 GiB).
    static NiStringPalette* MakeSlotPalette(std::uint32_t uiSlotCount);

    // ConvertLegacyItems
    //   Rebuilds the items of the oldest form from the controllers loaded in their slots.
    void ConvertLegacyItems();

    std::unique_ptr<char[]> m_pcName;
    std::uint32_t m_uiSlotCount;
    std::uint32_t m_uiSlotGrowth;
    std::unique_ptr<InterpolatorItem[]> m_pkItems;
    std::unique_ptr<NameTag[]> m_pkNameTags;
    float m_fClipWeight;
    NiTextKeyExtraDataPtr m_spTextKeyData;
    std::uint32_t m_uiCycle;
    float m_fFrequency;
    float m_fClipBegin;
    float m_fClipEnd;
    float m_fPrevLocalTime;
    float m_fUnwrappedTime;
    float m_fPrevClipTime;
    NiControllerManager* m_pkManager;
    std::uint32_t m_uiPlayState;
    float m_fClockOffset;
    float m_fFadeStart;
    float m_fFadeEnd;
    float m_fHoldFrame;
    NiControllerSequence* m_pkSyncPartner;
    std::unique_ptr<char[]> m_pcRootMotionName;
    NiAVObject* m_pkRootMotionNode;
    NiStringPalettePtr m_spNamePalette;
};

using NiControllerSequencePtr = NiRefPtr<NiControllerSequence>;
