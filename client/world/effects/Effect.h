#pragma once

// One visual effect in the world: a cloned effect model under a placement node, played once
// from its start time and removed by the effect manager when it is finished. Its model's
// artists put three kinds of timed events into text keys: camera shakes ("CamEffNode"), sounds
// ("AEEffNode") and messages to the game framework ("FuncNode"); nodes named "AfterImg000",
// "AfterImg001" ... ask for after-image trails, which run as the effect's sub-effects. Only the
// effect manager deletes effects; everything runs on the frame-loop thread.

#include <cstdint>
#include <map>
#include <vector>

#include "engine-ext/AnimControllerSet.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/core/scene/NiNode.h"

class Char;
class EffectHolder;
class NiAVObject;
class NiTextKey;

// The time controllers of an effect's subtree with their time span. Every collected controller
// runs relative to its own start and stays inactive until the effect starts.
class EffectControllerSet : public AnimControllerSet {
public:
    // Reset
    //   Empties the set (begin FLT_MAX, end 0) and collects pkRoot's subtree: each object's own
    //   controllers in chain order, its properties', then a node's children and dynamic effects.
    void Reset(NiObjectNET* pkRoot) { Collect(pkRoot); }

    // Add
    //   Takes one more controller: widens the span and makes it relative and inactive.
    void Add(NiTimeController* pkController) { AnimControllerSet::Add(pkController); }

    // Start
    //   Starts every controller at fTime, in collection order.
    void Start(float fTime) { StartAll(fTime); }

    // GetCount
    //   The number of controllers, as the float the effects compare with.
    float GetCount() const { return static_cast<float>(GetControllers().size()); }
};

// FindNumericKeyAt
//   The integer value (as atoi reads it) of the first key whose text is exactly two characters
//   long and whose time is within 0.0001 of fTime; 0 when none is, or for no keys.
std::int32_t FindNumericKeyAt(const NiTextKey* pkKeys, std::uint32_t uiCount, float fTime);

// The camera-key kinds, by their index in the camera-oscillation name table.
enum : std::uint32_t {
    kCamKeyFMyCamOsc = 0,
    kCamKeyFAllCamOsc = 3,
    kCamKeyMyCamOsc = 4,
    kCamKeyAllCamOsc = 7,
};

// The framework messages of "FuncNode" keys: 253 runs the scripted move, 254 is ignored.
inline constexpr std::uint32_t kEffectMsgScriptedMove = 253;
inline constexpr std::uint32_t kEffectMsgOther = 254;

class Effect : public NiRefObject {
    NiDeclareRootTypeRecord(Effect);

public:
    // The duration at construction: no limit.
    static constexpr float kNoDuration = 3.4028235e38f;

    // Effect
    //   Root, placement and auxiliary nodes (the last two under the root), pkModel (may be null)
    //   under the placement node, the controllers of the root collected, duration kNoDuration,
    //   last update -1; the after-image trails when bAfterImages; the camera, sound and
    //   framework keys read from the model's text keys. Not started.
    Effect(NiNode* pkModel, bool bAfterImages, Char* pkOwner);

    // ~Effect
    //   Releases the nodes, the sub-effects and every key.
    ~Effect() override;

    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // GetModel
    //   The root node, the one the World shows.
    virtual NiNode* GetModel() const;

    // SetModel
    //   Null is ignored; otherwise pkNode becomes the root and the controllers are collected from
    //   it. The placement and auxiliary nodes stay where they were.
    virtual void SetModel(NiNode* pkNode);

    // GetControllerSet
    virtual EffectControllerSet& GetControllerSet();

    // AttachToPlacementNode / AttachToAuxNode
    //   Detaches every child of that node, then attaches pkObject (when not null).
    virtual void AttachToPlacementNode(NiAVObject* pkObject);
    virtual void AttachToAuxNode(NiAVObject* pkObject);

    // SetPosition / GetPosition
    //   The placement node's local translation (nothing, or the zero point, without one).
    virtual void SetPosition(const NiPoint3& kPoint);
    virtual NiPoint3 GetPosition() const;

    // SetFacing
    //   Stores kDir; the placement node turns about the vertical axis only, its forward axis
    //   toward -kDir on the ground plane.
    virtual void SetFacing(const NiPoint3& kDir);

    // SetOrientation
    //   Stores kDir; the placement node takes a full frame along the normalised kDir.
    virtual void SetOrientation(const NiPoint3& kDir);

    // GetDirection
    //   The direction last given to SetFacing or SetOrientation.
    virtual const NiPoint3& GetDirection() const;

    // Clone
    //   A new base Effect (no model, no after-images, no owner) filled by CopyTo; the copy is
    //   of the base class whatever this effect is.
    virtual Effect* Clone();

    // Update
    //   Last update = fTime; with an owner: a bound effect whose owner left its sequence ends
    //   and hides; otherwise the due camera keys (while "CameraShake" is on) and sound keys
    //   fire; then the due framework keys; then every sub-effect is updated.
    virtual void Update(float fTime);

    // Start
    //   Start time = fTime; every controller and every sub-effect is started at fTime.
    virtual void Start(float fTime);

    // GetDuration / SetDuration
    virtual float GetDuration() const;
    virtual void SetDuration(float fDuration);

    // IsFinished
    //   The finished flag; never while looping; else once the elapsed time passes the
    //   controllers' latest end time or the duration.
    virtual bool IsFinished(float fTime);

    // OnRemoved
    //   Called by the manager just before it deletes a finished effect; nothing here.
    virtual void OnRemoved(float fTime);

    // SetVisible
    //   Clears (shown) or sets (hidden) the app-culled flag of the root, the placement node and
    //   the auxiliary node.
    virtual void SetVisible(bool bVisible);

    // CopyTo
    //   pkOther takes a clone of the root as its model, the duration and the after-images flag
    //   (building its trails when set).
    virtual void CopyTo(Effect* pkOther);

    // CollectAfterImages
    //   A trail for every node "AfterImg000", "AfterImg001" ... of the root's subtree, up to the
    //   first missing number, each added as a sub-effect.
    void CollectAfterImages();

    // AddSubEffect
    //   Appends the effect (held by reference) to the sub-effects.
    void AddSubEffect(Effect* pkEffect);

    // The nodes.
    NiNode* GetPlacementNode() const { return m_spPlacementNode; }
    NiNode* GetAuxNode() const { return m_spAuxNode; }

    // The times.
    float GetStartTime() const { return m_fStartTime; }
    float GetLastUpdateTime() const { return m_fLastUpdate; }

    // The sub-effects (the trails), in node-number order.
    const std::vector<NiRefPtr<Effect>>& GetSubEffects() const { return m_kSubEffects; }

    // The loop, chain and end flags.
    bool GetLoop() const { return m_ucLoop != 0; }
    void SetLoop(bool bLoop) { m_ucLoop = bLoop ? 1 : 0; }
    Effect* GetNextEffect() const { return m_pkNextEffect; }
    void SetNextEffect(Effect* pkNext) { m_pkNextEffect = pkNext; }
    bool GetFinished() const { return m_ucFinished != 0; }
    // Waiting for the effect chained to it (EffectManager::SetFollowUp).
    bool IsWaiting() const { return m_ucWaiting != 0; }
    void SetWaiting(bool bWaiting) { m_ucWaiting = bWaiting ? 1 : 0; }
    void SetFinished(bool bFinished) { m_ucFinished = bFinished ? 1 : 0; }

    // The owner's sequence the effect belongs to; 0 = not bound.
    std::uint32_t GetBoundSequence() const { return m_uiBoundSequence; }
    void SetBoundSequence(std::uint32_t uiSequence) { m_uiBoundSequence = uiSequence; }

    // GetOwner
    //   The owning character; null once that character is gone (OnOwnerGone).
    Char* GetOwner() const { return m_pkOwner; }

    // OnOwnerGone
    //   The character of pkHolder is being destroyed: when it owns this effect, the owner link
    //   is cleared so that nothing reaches the character again.
    void OnOwnerGone(const EffectHolder* pkHolder);

    // The aura and server-driven state timing.
    bool IsAura() const { return m_ucAura != 0; }
    void SetAura(bool bAura) { m_ucAura = bAura ? 1 : 0; }
    std::uint32_t GetAbStateFlag() const { return m_uiAbStateEffect; }
    void SetAbState(std::uint16_t usOwnerHandle, std::uint16_t usStateId);
    std::uint16_t GetAbStateOwnerHandle() const { return m_usAbStateOwner; }
    std::uint16_t GetAbStateId() const { return m_usAbStateId; }
    bool GetTimingApplied() const { return m_ucTimingApplied != 0; }
    void SetTimingApplied(bool bApplied) { m_ucTimingApplied = bApplied ? 1 : 0; }

    // The pending keys, by time (camera keys by kind), for the owner's queries and the tests.
    using RowKeys = std::multimap<float, const std::uint8_t*>;
    const RowKeys& GetSoundKeys() const { return m_kSoundKeys; }
    const RowKeys* GetCameraKeys(std::uint32_t uiKind) const;
    const std::multimap<float, std::uint32_t>& GetFrameWorkKeys() const { return m_kFrameWorkKeys; }

    // GetCamKindOrder
    //   The camera-key kinds in the order their table is built: 4, 0, 7, 3.
    static const std::uint32_t* GetCamKindOrder();

protected:
    // ReadTextKeys
    //   Steps 8 to 10 of the construction: the camera, sound and framework keys of the root's
    //   "CamEffNode", "AEEffNode" and "FuncNode".
    void ReadTextKeys();

    // FireCameraKeys / FireSoundKeys / FireFrameWorkKeys
    //   The due keys of each map in ascending time, each removed as it is handled.
    void FireCameraKeys(float fElapsed);
    void FireSoundKeys(float fElapsed);
    void FireFrameWorkKeys(float fElapsed);

    EffectControllerSet m_kControllers;
    NiNodePtr m_spRoot;
    NiPoint3 m_kDirection;
    float m_fStartTime;
    float m_fDuration;
    float m_fLastUpdate;
    NiNodePtr m_spPlacementNode;
    NiNodePtr m_spAuxNode;
    std::uint8_t m_ucAfterImages;
    std::vector<NiRefPtr<Effect>> m_kSubEffects;
    std::uint8_t m_ucLoop;
    Effect* m_pkNextEffect;
    std::uint8_t m_ucFinished;
    std::uint32_t m_uiBoundSequence;
    RowKeys m_kSoundKeys;
    Char* m_pkOwner;
    const EffectHolder* m_pkOwnerHolder;
    std::map<std::uint32_t, RowKeys> m_kCameraKeys;
    std::multimap<float, std::uint32_t> m_kFrameWorkKeys;
    std::uint8_t m_ucAura;
    std::uint32_t m_uiAbStateEffect;
    std::uint16_t m_usAbStateOwner;
    std::uint16_t m_usAbStateId;
    std::uint8_t m_ucTimingApplied;
    std::uint8_t m_ucWaiting;
};

using EffectPtr = NiRefPtr<Effect>;
