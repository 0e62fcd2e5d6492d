/*
 * Runs a timed effect on a small scene tree: a root with a placement node, which carries the
 * model, and an auxiliary node beside it. Construction reads text keys from named nodes of the
 * model into queues sorted by kind: camera shakes, sounds and framework messages. Start sets the
 * time origin for the controllers and sub-effects. Update then turns the time into elapsed
 * seconds, fires the keys that are due and passes the time on to the sub-effects. A fired key is
 * erased and Start does not read the keys again, so it plays once in the effect's life. The owner
 * character is a plain pointer, which OnOwnerGone must clear before the character dies.
 */
#include "client/world/effects/Effect.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "client/characters/Char.h"
#include "client/characters/MainChar.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/CamOscillator.h"
#include "client/services/OptionSettings.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/world/World.h"
#include "client/world/effects/AfterImgEff.h"
#include "client/world/fx/EffectHolder.h"
#include "client/world/sound/SoundManager.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiObjectNET.h"
#include "engine/core/object/NiRefPtr.h"

namespace {

// This is both the order in which key names are matched and the order in which due keys fire. A
// shake started for an earlier kind can therefore keep a later kind that needs an idle oscillator
// from firing.
constexpr std::uint32_t kCamKindOrder[4] = {kCamKeyMyCamOsc, kCamKeyFMyCamOsc, kCamKeyAllCamOsc,
                                            kCamKeyFAllCamOsc};
// Largest gap, in key time units, at which two keys still count as standing at the same time.
constexpr float kKeyTimeTolerance = 0.0001f;

// The game framework while it is registered; null before and after.
KtFrameWork* FindGameFrameWork() {
    // The id is resolved on every call and no pointer is kept, so callers must expect null each
    // time.
    if (g_uiGameFrameWorkId == 0) {
        return nullptr;
    }
    return KtFrameWorkManager::GetInstance().FindFrameWork(g_uiGameFrameWorkId);
}

// The text-key arrays of the extra data of pkObject, from the last to the first.
template <typename Visit>
void ForEachTextKeys(NiAVObject* pkObject, Visit kVisit) {
    if (!pkObject) {
        return;
    }
    // Counts down on an unsigned index, so the loop tests ui > 0 and reads ui - 1; testing ui >= 0
    // would never end.
    for (std::uint32_t ui = pkObject->GetExtraDataSize(); ui > 0; ui--) {
        auto* pkKeys = NiDynamicCast<NiTextKeyExtraData>(pkObject->GetExtraDataAt(ui - 1));
        if (!pkKeys) {
            continue;
        }
        std::uint32_t uiCount = 0;
        NiTextKey* pkArray = pkKeys->GetKeys(uiCount);
        if (pkArray && uiCount > 0) {
            kVisit(pkArray, uiCount);
        }
    }
}

// A ground-plane turn whose forward (y) axis points along kForward; false when kForward has no
// ground component.
bool MakeGroundFrame(float fX, float fY, NiMatrix3& kOut) {
    const float fLength = std::sqrt(fX * fX + fY * fY);
    // Written as a negated greater-than so that a NaN length is refused along with a zero one.
    // kOut is left untouched on failure.
    if (!(fLength > 1e-6f)) {
        return false;
    }
    const NiPoint3 kForward(fX / fLength, fY / fLength, 0.0f);
    const NiPoint3 kUp(0.0f, 0.0f, 1.0f);
    // Forward cross up gives the side axis of a right-handed frame. For (3, 4) the length is 5,
    // forward is (0.6, 0.8, 0) and the side is (0.8, -0.6, 0).
    kOut.SetCol(0, NiPoint3::Cross(kForward, kUp));
    kOut.SetCol(1, kForward);
    kOut.SetCol(2, kUp);
    return true;
}

} // namespace

// Finds the number paired with another key by time, not by position in the array. With "07" at
// 0.50005, a search for 0.5 returns 7, as the gap of 0.00005 is within the tolerance. The first
// two-character text at that time decides, even when it is not a number, which gives 0. A result
// of 0 can thus mean "00", no number or no key.
std::int32_t FindNumericKeyAt(const NiTextKey* pkKeys, std::uint32_t uiCount, float fTime) {
    if (!pkKeys) {
        return 0;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const char* pcText = pkKeys[ui].GetText();
        if (pcText && std::strlen(pcText) == 2 &&
            std::fabs(pkKeys[ui].GetTime() - fTime) <= kKeyTimeTolerance) {
            return std::atoi(pcText);
        }
    }
    return 0;
}

const std::uint32_t* Effect::GetCamKindOrder() {
    return kCamKindOrder;
}

Effect::Effect(NiNode* pkModel, bool bAfterImages, Char* pkOwner)
    : m_fStartTime(0.0f), m_fDuration(kNoDuration), m_fLastUpdate(-1.0f), m_ucAfterImages(0),
      m_ucLoop(0), m_pkNextEffect(nullptr), m_ucFinished(0), m_uiBoundSequence(0),
      m_pkOwner(pkOwner), m_pkOwnerHolder(pkOwner ? static_cast<EffectHolder*>(pkOwner) : nullptr),
      m_ucAura(0), m_uiAbStateEffect(0), m_usAbStateOwner(0xFFFF), m_usAbStateId(0xFFFF),
      m_ucTimingApplied(0), m_ucWaiting(0) {
    m_spRoot = new NiNode;
    m_spPlacementNode = new NiNode;
    m_spAuxNode = new NiNode;
    m_spRoot->AttachChild(m_spPlacementNode);
    m_spRoot->AttachChild(m_spAuxNode);
    // The model has to hang under the root before the steps below, because the after-image and
    // text-key lookups search by name from the root.
    AttachToPlacementNode(pkModel);
    m_kControllers.Reset(m_spRoot);

    m_ucAfterImages = bAfterImages ? 1 : 0;
    if (bAfterImages) {
        CollectAfterImages();
    }
    for (std::uint32_t uiKind : kCamKindOrder) {
        // Indexing creates an empty queue for the kind, so GetCameraKeys returns a queue, not
        // null, for these four kinds even when the model has no camera keys.
        m_kCameraKeys[uiKind];
    }
    ReadTextKeys();
}

Effect::~Effect() {
    m_kSoundKeys.clear();
    m_kCameraKeys.clear();
    m_kFrameWorkKeys.clear();
    // The sub-effects are let go before the nodes, since the after-image trails among them were
    // made from nodes of this tree.
    m_kSubEffects.clear();
    m_spAuxNode = nullptr;
    m_spPlacementNode = nullptr;
    m_spRoot = nullptr;
}

void Effect::ReadTextKeys() {
    // Camera keys: a key naming one of the four kinds takes the event id of the two-character
    // key at its time in the same array.
    std::string kNames[4];
    for (int i = 0; i < 4; i++) {
        GetCamOscName(static_cast<std::int32_t>(kCamKindOrder[i]), kNames[i]);
    }
    ForEachTextKeys(m_spRoot->FindObjectByName("CamEffNode"),
                    [&](NiTextKey* pkKeys, std::uint32_t uiCount) {
                        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
                            const char* pcText = pkKeys[ui].GetText();
                            if (!pcText) {
                                continue;
                            }
                            for (int i = 0; i < 4; i++) {
                                // Compares only as many characters as the kind's name has,
                                // ignoring case, so a key may carry further text after the name.
                                if (strncasecmp(pcText, kNames[i].c_str(), kNames[i].size()) != 0) {
                                    continue;
                                }
                                const float fTime = pkKeys[ui].GetTime();
                                // Without a number key at this time the id is 0, and row 0 is
                                // looked up. The row may be null; FireCameraKeys tests it before
                                // use.
                                const std::int32_t iId = FindNumericKeyAt(pkKeys, uiCount, fTime);
                                m_kCameraKeys[kCamKindOrder[i]].emplace(
                                    fTime, FindEffectViewInfo(static_cast<std::uint16_t>(iId)));
                                break;
                            }
                        }
                    });

    // Sound keys: "AE" and five digits naming an "ActionEffectInfo.brn" row.
    ForEachTextKeys(m_spRoot->FindObjectByName("AEEffNode"), [&](NiTextKey* pkKeys,
                                                                 std::uint32_t uiCount) {
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            const char* pcText = pkKeys[ui].GetText();
            if (!pcText || std::strlen(pcText) != 7 || strncasecmp(pcText, "AE", 2) != 0) {
                continue;
            }
            // Skips the two letters and reads the rest as decimal, leading zeros included:
            // "AE00123" gives row 123.
            const int iNumber = std::atoi(pcText + 2);
            const std::uint8_t* pucRow = FindActionEffectInfo(static_cast<std::uint16_t>(iNumber));
            if (pucRow) {
                m_kSoundKeys.emplace(pkKeys[ui].GetTime(), pucRow);
            }
        }
    });

    // Framework keys: the scripted move for "QldMoveUp" and "QldMoveDown", the ignored message
    // for anything else, and for both while there is no game framework.
    const bool bFrameWork = FindGameFrameWork() != nullptr;
    ForEachTextKeys(m_spRoot->FindObjectByName("FuncNode"),
                    [&](NiTextKey* pkKeys, std::uint32_t uiCount) {
                        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
                            const char* pcText = pkKeys[ui].GetText();
                            const bool bMove = pcText && (std::strcmp(pcText, "QldMoveUp") == 0 ||
                                                          std::strcmp(pcText, "QldMoveDown") == 0);
                            m_kFrameWorkKeys.emplace(pkKeys[ui].GetTime(),
                                                     bMove && bFrameWork ? kEffectMsgScriptedMove
                                                                         : kEffectMsgOther);
                        }
                    });
}

NiNode* Effect::GetModel() const {
    return m_spRoot;
}

// Replaces the whole root, not just the model under the placement node, and points the controller
// set at the new tree. Null is ignored and keeps the current root.
void Effect::SetModel(NiNode* pkNode) {
    if (!pkNode) {
        return;
    }
    m_spRoot = pkNode;
    m_kControllers.Reset(m_spRoot);
}

EffectControllerSet& Effect::GetControllerSet() {
    return m_kControllers;
}

namespace {

// Empties the node and then hangs pkObject as its sole child; a null pkObject just empties it.
// Children go from the last to the first, so the indexes still to visit stay valid if the count
// shrinks.
void ReplaceChildren(NiNode* pkNode, NiAVObject* pkObject) {
    if (!pkNode) {
        return;
    }
    for (std::uint32_t ui = pkNode->GetChildCount(); ui > 0; ui--) {
        pkNode->DetachChildAt(ui - 1);
    }
    if (pkObject) {
        pkNode->AttachChild(pkObject);
    }
}

} // namespace

void Effect::AttachToPlacementNode(NiAVObject* pkObject) {
    ReplaceChildren(m_spPlacementNode, pkObject);
}

void Effect::AttachToAuxNode(NiAVObject* pkObject) {
    ReplaceChildren(m_spAuxNode, pkObject);
}

void Effect::SetPosition(const NiPoint3& kPoint) {
    if (m_spPlacementNode) {
        m_spPlacementNode->SetTranslate(kPoint);
    }
}

NiPoint3 Effect::GetPosition() const {
    return m_spPlacementNode ? m_spPlacementNode->GetTranslate() : NiPoint3(0.0f, 0.0f, 0.0f);
}

// Turns the model so that its negative y axis points along kDir on the ground, which is why both
// components are negated. A kDir of (0, -1, 0) therefore gives the identity rotation. A vertical
// direction is stored, but the previous rotation stays.
void Effect::SetFacing(const NiPoint3& kDir) {
    m_kDirection = kDir;
    NiMatrix3 kRotation;
    if (m_spPlacementNode && MakeGroundFrame(-kDir.x, -kDir.y, kRotation)) {
        m_spPlacementNode->SetRotate(kRotation);
    }
}

// Unlike SetFacing, this points the positive y axis along kDir and keeps the vertical part, so the
// model can pitch. A zero direction is stored without changing the rotation.
void Effect::SetOrientation(const NiPoint3& kDir) {
    m_kDirection = kDir;
    if (!m_spPlacementNode) {
        return;
    }
    NiPoint3 kForward = kDir;
    if (!(kForward.Normalize() > 1e-6f)) {
        return;
    }
    // Any vector not along the direction gives the perpendicular.
    const NiPoint3 kHelper =
        std::fabs(kForward.z) < 0.99f ? NiPoint3(0.0f, 0.0f, 1.0f) : NiPoint3(1.0f, 0.0f, 0.0f);
    // Straight up shows why the helper switches: with forward (0, 0, 1) and helper (1, 0, 0) the
    // side is (0, 1, 0) and up is (1, 0, 0). A z helper would be parallel to forward and give a
    // zero cross product.
    const NiPoint3 kSide = NiPoint3::NormalizedCross(kForward, kHelper);
    const NiPoint3 kUp = NiPoint3::Cross(kSide, kForward);
    NiMatrix3 kRotation;
    kRotation.SetCol(0, kSide);
    kRotation.SetCol(1, kForward);
    kRotation.SetCol(2, kUp);
    m_spPlacementNode->SetRotate(kRotation);
}

const NiPoint3& Effect::GetDirection() const {
    return m_kDirection;
}

// The copy is built without owner or model and then filled by CopyTo. The caller receives a newly
// allocated object and must take charge of it.
Effect* Effect::Clone() {
    Effect* pkCopy = new Effect(nullptr, false, nullptr);
    CopyTo(pkCopy);
    return pkCopy;
}

// Hands over a cloned tree, the duration and the after-image flag with its trails. The owner,
// start time, loop flag and sequence binding of pkOther keep their values.
void Effect::CopyTo(Effect* pkOther) {
    if (!pkOther) {
        return;
    }
    if (m_spRoot) {
        // This static is shared by all cloning and stays at 1 afterwards. The copied nodes need
        // their names, because CollectAfterImages finds them by name.
        NiObjectNET::ms_uiCloneNaming = 1;
        NiRefPtr<NiObject> spCopy = m_spRoot->Clone();
        pkOther->SetModel(NiDynamicCast<NiNode>(static_cast<NiObject*>(spCopy)));
    }
    pkOther->m_fDuration = m_fDuration;
    pkOther->m_ucAfterImages = m_ucAfterImages;
    if (m_ucAfterImages) {
        // The trails are made anew from the copied nodes, not shared with this effect, so this
        // must follow SetModel.
        pkOther->CollectAfterImages();
    }
}

// Looks for AfterImg000, AfterImg001 and so on, and stops at the first number missing: with 000,
// 001 and 003 present, 003 is not reached. A node that yields no trail is skipped without ending
// the search.
void Effect::CollectAfterImages() {
    if (!m_spRoot) {
        return;
    }
    for (std::uint32_t ui = 0;; ui++) {
        char acName[32];
        std::snprintf(acName, sizeof(acName), "AfterImg%03u", ui);
        NiNode* pkNode = NiDynamicCast<NiNode>(m_spRoot->FindObjectByName(acName));
        if (!pkNode) {
            break;
        }
        if (AfterImgEff* pkTrail = AfterImgEff::CreateFromNode(pkNode)) {
            AddSubEffect(pkTrail);
        }
    }
}

void Effect::AddSubEffect(Effect* pkEffect) {
    if (pkEffect) {
        m_kSubEffects.emplace_back(pkEffect);
    }
}

void Effect::Start(float fTime) {
    m_fStartTime = fTime;
    m_kControllers.Start(fTime);
    for (const NiRefPtr<Effect>& spSub : m_kSubEffects) {
        spSub->Start(fTime);
    }
}

// The sequence check comes first: once the owner plays another sequence than the bound one, the
// effect hides and ends before any due key fires. A binding of 0 means no such check. Without an
// owner, camera and sound keys stay queued while framework keys still fire.
void Effect::Update(float fTime) {
    m_fLastUpdate = fTime;
    const float fElapsed = fTime - m_fStartTime;
    if (m_pkOwner) {
        if (m_uiBoundSequence != 0 &&
            m_pkOwner->GetCurrentSequence(false, nullptr, nullptr) != m_uiBoundSequence) {
            m_ucFinished = 1;
            SetVisible(false);
            return;
        }
        if (GetGraphicOptionBlock().m_ucCameraShake != 0) {
            FireCameraKeys(fElapsed);
        }
        FireSoundKeys(fElapsed);
    }
    FireFrameWorkKeys(fElapsed);
    for (const NiRefPtr<Effect>& spSub : m_kSubEffects) {
        spSub->Update(fTime);
    }
}

void Effect::FireCameraKeys(float fElapsed) {
    World& kWorld = World::GetInstance();
    // Kind 0 asks for the main character's handle, kind 4 for the main character itself.
    Char* pkMain = g_PKMAINCHAR;
    const bool bMainHandle = pkMain && m_pkOwner && m_pkOwner->GetHandle() == pkMain->GetHandle();
    const bool bMainOwner = pkMain && m_pkOwner == pkMain;
    for (std::uint32_t uiKind : kCamKindOrder) {
        RowKeys& kKeys = m_kCameraKeys[uiKind];
        while (!kKeys.empty() && fElapsed >= kKeys.begin()->first) {
            const std::uint8_t* pucRow = kKeys.begin()->second;
            // Erased before the kind is judged, so a key whose condition fails now is dropped, not
            // tried again next frame. The row pointer is copied first because erasing invalidates
            // the entry.
            kKeys.erase(kKeys.begin());
            bool bFire = false;
            switch (uiKind) {
            case kCamKeyFMyCamOsc:
                bFire = bMainHandle;
                break;
            case kCamKeyMyCamOsc:
                bFire = bMainOwner && !kWorld.GetCamOscillator().IsActive();
                break;
            case kCamKeyFAllCamOsc:
                bFire = !kWorld.GetCamOscillator().IsActive();
                break;
            default:
                bFire = true;
                break;
            }
            if (bFire && pucRow) {
                kWorld.StartCameraShake(pucRow);
            }
        }
    }
}

void Effect::FireSoundKeys(float fElapsed) {
    // The loop catches up after a long frame: with keys at 0.10 and 0.25 and an elapsed time of
    // 0.30, both sounds play in this update.
    while (!m_kSoundKeys.empty() && fElapsed >= m_kSoundKeys.begin()->first) {
        const std::uint8_t* pucRow = m_kSoundKeys.begin()->second;
        m_kSoundKeys.erase(m_kSoundKeys.begin());
        SoundManager::GetInstance().PlayEffectSound(pucRow, GetPosition());
    }
}

void Effect::FireFrameWorkKeys(float fElapsed) {
    while (!m_kFrameWorkKeys.empty() && fElapsed >= m_kFrameWorkKeys.begin()->first) {
        const std::uint32_t uiMessage = m_kFrameWorkKeys.begin()->second;
        m_kFrameWorkKeys.erase(m_kFrameWorkKeys.begin());
        // The key is already gone at this point, so its message is lost if no framework is
        // registered when it falls due.
        if (KtFrameWork* pkFrameWork = FindGameFrameWork()) {
            pkFrameWork->PostMessage(uiMessage, 0, 0);
        }
    }
}

float Effect::GetDuration() const {
    return m_fDuration;
}

void Effect::SetDuration(float fDuration) {
    m_fDuration = fDuration;
}

// The finished flag outranks looping, and looping outranks both time limits. Otherwise the shorter
// limit wins: started at 10 with controllers ending at 2.0 and a duration of 1.5, the effect is
// finished at 11.6. Exactly on a limit it still runs.
bool Effect::IsFinished(float fTime) {
    if (m_ucFinished) {
        return true;
    }
    if (m_ucLoop) {
        return false;
    }
    const float fElapsed = fTime - m_fStartTime;
    return fElapsed > m_kControllers.GetEndTime() || fElapsed > m_fDuration;
}

void Effect::OnRemoved(float /*fTime*/) {}

// The cull flag is the inverse of visibility. It is set on all three nodes, and showing must clear
// it on all three, since a culled child stays hidden under a visible root.
void Effect::SetVisible(bool bVisible) {
    for (NiNode* pkNode : {static_cast<NiNode*>(m_spRoot), static_cast<NiNode*>(m_spPlacementNode),
                           static_cast<NiNode*>(m_spAuxNode)}) {
        if (pkNode) {
            pkNode->SetAppCulled(!bVisible);
        }
    }
}

// Ignores holders other than the owner's. Afterwards Update skips the sequence check and the
// camera and sound keys, but the effect runs on until its time limits.
void Effect::OnOwnerGone(const EffectHolder* pkHolder) {
    if (pkHolder && m_pkOwnerHolder == pkHolder) {
        m_pkOwner = nullptr;
        m_pkOwnerHolder = nullptr;
    }
}

// Marks the effect as belonging to an abnormal state; until then the owner handle and state id
// both hold 0xFFFF.
void Effect::SetAbState(std::uint16_t usOwnerHandle, std::uint16_t usStateId) {
    m_uiAbStateEffect = 1;
    m_usAbStateOwner = usOwnerHandle;
    m_usAbStateId = usStateId;
}

const Effect::RowKeys* Effect::GetCameraKeys(std::uint32_t uiKind) const {
    // Uses find because indexing would add an empty queue for an unknown kind; such a kind gives
    // null instead.
    const auto kFound = m_kCameraKeys.find(uiKind);
    return kFound != m_kCameraKeys.end() ? &kFound->second : nullptr;
}
