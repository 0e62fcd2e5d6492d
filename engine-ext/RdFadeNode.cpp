/*
 * Fades the geometries below a node in or out as the camera crosses a distance derived from the
 * node's bound and the view frustum, or when StartFade is called directly. The update methods
 * store their time and run FadeStep before the base class update, and the first step builds the
 * controllers, the shared fade properties and the geometry list. AppendVisible supplies the camera
 * that later steps measure from. Starting a fade swaps the geometries' own properties for the
 * shared ones, and EndCheck puts them back when the time is up. m_iFadeState and m_bAttached carry
 * a fade from step to step.
 */
#include "engine-ext/RdFadeNode.h"

#include <cmath>

#include "engine-ext/NiAlphaRefController.h"
#include "engine-ext/NodeVisitor.h"
#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiVisController.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"

namespace {

// Stands until AutomaticCheck has a camera and replaces it with a distance computed from the bound
// and the frustum.
constexpr float kDefaultFadeDistance = 3200.0f;
constexpr float kDefaultAlphaRefTarget = 10.0f;
constexpr float kVisibleFromSeconds = 0.01f;
// Only the value the second alpha reference key is built with; AttachFadeProperties overwrites
// that key with the highest reference the geometries use.
constexpr float kAlphaRefEndValue = 200.0f;
// Blending from source alpha to inverse source alpha, alpha test "greater or equal".
constexpr std::uint16_t kFadeAlphaFlags = 0x1AED;
constexpr std::uint8_t kFadeAlphaRef = 10;
// Timed from the start, inactive, clamped.
constexpr std::uint16_t kFadeControllerFlags =
    NiTimeController::ANIMTYPE_MASK | (NiTimeController::CLAMP << NiTimeController::CYCLETYPE_POS);
// The selective-update flag bits a wrapping node takes over.
constexpr std::uint16_t kSelectiveUpdateBits = 0x001E;
// The property types the fade swaps.
constexpr int kSwappedTypes[] = {NiProperty::MATERIAL, NiProperty::ALPHA, NiProperty::VERTEX_COLOR};

// GeometryCollector
//   The visitor that appends every geometry of the walk to the array it is given.
class GeometryCollector : public NodeVisitor {
public:
    // Both casts are unchecked: the walk must be limited to NiGeometry, and the argument must be a
    // NiRefPtrArray<NiGeometry>, as Prepare arranges.
    std::int32_t Visit(NiAVObject* pkObject, void* pvArgument) override {
        static_cast<NiRefPtrArray<NiGeometry>*>(pvArgument)
            ->Add(static_cast<NiGeometry*>(pkObject));
        return CONTINUE;
    }
};

// LinearFloatKeys
//   An interpolator over the linear keys (0 s, fStart) and (2 s, fEnd).
NiFloatInterpolator* LinearFloatKeys(float fStart, float fEnd) {
    const NiKeyLibrary::KeyType eType = NiKeyLibrary::LINKEY;
    // The size of a key depends on its type, so keys are reached through GetKeyAt with this stride
    // and not by indexing the NiAnimKey pointer.
    const std::uint8_t ucSize = NiKeyLibrary::GetKeySize(NiKeyLibrary::FLOATKEY, eType);
    NiAnimKey* pkKeys = NiKeyLibrary::GetOperations(NiKeyLibrary::FLOATKEY, eType).NewArray(2);
    NiFloatKey* pkFirst = static_cast<NiFloatKey*>(NiKeyLibrary::GetKeyAt(pkKeys, 0, ucSize));
    NiFloatKey* pkSecond = static_cast<NiFloatKey*>(NiKeyLibrary::GetKeyAt(pkKeys, 1, ucSize));
    pkFirst->m_fTime = 0.0f;
    pkFirst->m_fValue = fStart;
    pkSecond->m_fTime = RdFadeNode::kFadeSeconds;
    pkSecond->m_fValue = fEnd;
    NiFloatData* pkData = new NiFloatData;
    pkData->ReplaceKeys(static_cast<NiFloatKey*>(pkKeys), 2, eType);
    return new NiFloatInterpolator(pkData);
}

// VisibilityKeys
//   An interpolator over the step keys (0 s, hidden), (0.01 s, shown), (2 s, shown).
NiBoolInterpolator* VisibilityKeys() {
    const NiKeyLibrary::KeyType eType = NiKeyLibrary::STEPKEY;
    const std::uint8_t ucSize = NiKeyLibrary::GetKeySize(NiKeyLibrary::BOOLKEY, eType);
    NiAnimKey* pkKeys = NiKeyLibrary::GetOperations(NiKeyLibrary::BOOLKEY, eType).NewArray(3);
    // Forwards, the node is shown from 0.01 s on, when its alpha is still close to zero. Played
    // backwards, the same keys keep it shown until the last hundredth of a second, so the fade-out
    // stays visible while it runs.
    const float afTimes[3] = {0.0f, kVisibleFromSeconds, RdFadeNode::kFadeSeconds};
    const bool abShown[3] = {false, true, true};
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        NiBoolKey* pkKey = static_cast<NiBoolKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = afTimes[ui];
        pkKey->m_bBool = abShown[ui];
    }
    NiBoolData* pkData = new NiBoolData;
    pkData->ReplaceKeys(static_cast<NiBoolKey*>(pkKeys), 3, eType);
    return new NiBoolInterpolator(pkData);
}

// SetFadeTiming
//   Timed from the start, inactive, clamped, keys from 0 to 2 seconds.
void SetFadeTiming(NiTimeController* pkController) {
    pkController->SetFlags(kFadeControllerFlags);
    pkController->SetLoKeyTime(0.0f);
    // EndCheck adds this high key time to the start time to find the end of a fade, so it has to
    // match the time of the last key.
    pkController->SetHiKeyTime(RdFadeNode::kFadeSeconds);
}

// FloatKeyOf
//   Key uiIndex of the float keys that pkController's interpolator plays, or null when it has
//   none there; uiCount receives the number of keys.
NiFloatKey* FloatKeyOf(const NiSingleInterpController* pkController, std::uint32_t uiIndex,
                       std::uint32_t& uiCount) {
    // Set before the early returns, so that a caller can test the count even when it gets null.
    uiCount = 0;
    NiFloatInterpolator* pkFloat =
        pkController != nullptr
            ? NiDynamicCast<NiFloatInterpolator>(pkController->GetInterpolator())
            : nullptr;
    if (pkFloat == nullptr) {
        return nullptr;
    }
    uiCount = pkFloat->GetKeyCount(0);
    NiAnimKey* pkKeys = pkFloat->GetKeyArray(0);
    // With two keys, index 1 gives the second key, while index 2 gives null and still leaves
    // uiCount at 2.
    if (pkKeys == nullptr || uiIndex >= uiCount) {
        return nullptr;
    }
    return static_cast<NiFloatKey*>(
        NiKeyLibrary::GetKeyAt(pkKeys, uiIndex, pkFloat->GetKeyStride(0)));
}

// StartController
//   Plays pkController forwards or backwards from fTime; nothing for null.
void StartController(NiTimeController* pkController, float fTime, bool bReverse) {
    if (pkController != nullptr) {
        pkController->SetPlayBackwards(bReverse);
        pkController->Start(fTime);
    }
}

// StopController
//   Stops pkController; nothing for null.
void StopController(NiTimeController* pkController) {
    if (pkController != nullptr) {
        pkController->Stop();
    }
}

} // namespace

// Shared by all fade nodes. While it is false FadeStep returns at once, so no node prepares
// itself, starts an automatic fade or finishes one.
bool RdFadeNode::ms_bFadeSwitch = true;

RdFadeNode::RdFadeNode() : RdFadeNode(true) {}

RdFadeNode::RdFadeNode(bool bAutoFade)
    : NiNode(0), m_bPrepared(false), m_fFadeDistance(kDefaultFadeDistance), m_bAttached(false),
      m_fAlphaRefTarget(kDefaultAlphaRefTarget), m_fLastDistanceSq(0.0f),
      m_kLastPosition(0.0f, 0.0f, 0.0f), m_pkCamera(nullptr), m_bAutoFade(bAutoFade), m_fTime(0.0f),
      m_bControlVisibility(true), m_iFadeState(FADE_NONE) {}

RdFadeNode::RdFadeNode(NiNode* pkSource, bool bAutoFade) : RdFadeNode(bAutoFade) {
    if (pkSource == nullptr) {
        return;
    }
    SetTranslate(pkSource->GetTranslate());
    SetRotate(pkSource->GetRotate());
    // A mirrored source loses its mirroring: a scale of -2 becomes 2.
    SetScale(std::fabs(pkSource->GetScale()));
    SetName(pkSource->GetName());
    // Only bits 1 to 4 come from the source. With own flags 0x0009 and source flags 0x0016, the
    // mask leaves 0x0001 and the result is 0x0017.
    SetFlags(static_cast<std::uint16_t>((GetFlags() & ~kSelectiveUpdateBits) |
                                        (pkSource->GetFlags() & kSelectiveUpdateBits)));
    const std::uint32_t uiSize = pkSource->GetChildCount();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        // Each move empties the source's slot; the others keep their indices.
        AttachChild(pkSource->GetAt(ui));
    }
}

RdFadeNode::~RdFadeNode() {
    ResetFields();
}

// Forgets the fade state without touching the geometries, so swapped properties must be put back
// before the saved lists are cleared here. m_fTime is left alone, which keeps the time of the
// current step valid when Prepare calls this in the middle of it.
void RdFadeNode::ResetFields() {
    m_kSavedProperties.clear();
    m_kGeometries.RemoveAll();
    m_kGeometries.SetSize(0);
    m_bPrepared = false;
    m_fFadeDistance = kDefaultFadeDistance;
    m_bAttached = false;
    m_spMaterial = nullptr;
    m_spAlpha = nullptr;
    m_spVertexColor = nullptr;
    m_spAlphaController = nullptr;
    m_spVisController = nullptr;
    m_spAlphaRefController = nullptr;
    m_fAlphaRefTarget = kDefaultAlphaRefTarget;
    m_fLastDistanceSq = 0.0f;
    m_kLastPosition = NiPoint3(0.0f, 0.0f, 0.0f);
    m_pkCamera = nullptr;
    m_bAutoFade = true;
    m_bControlVisibility = true;
    m_iFadeState = FADE_NONE;
}

// Plays the same keys in either direction: forwards for a fade-in, backwards for a fade-out. The
// controllers exist only after Prepare, and StartController passes over null ones.
void RdFadeNode::StartFade(float fTime, bool bReverse) {
    StartController(m_spAlphaRefController, fTime, bReverse);
    StartController(m_spAlphaController, fTime, bReverse);
    if (m_bControlVisibility) {
        StartController(m_spVisController, fTime, bReverse);
    }
    m_iFadeState = bReverse ? FADE_OUT : FADE_IN;
    // Reversing a running fade must not attach again: the geometries then carry the shared
    // properties, and a second swap would clear the saved lists and store the shared ones as the
    // geometries' own.
    if (!m_bAttached) {
        AttachFadeProperties();
    }
}

float RdFadeNode::GetAlpha() const {
    return m_spMaterial ? m_spMaterial->GetAlpha() : 1.0f;
}

// Changes the value at time 0, where a fade-in begins and a fade-out ends. With 0.25 the alpha
// runs from 0.25 to 1, so it is 0.625 after one second. Without the controller, or with a key
// count other than two, nothing changes.
void RdFadeNode::SetStartAlpha(float fAlpha) {
    std::uint32_t uiCount = 0;
    NiFloatKey* pkFirst = FloatKeyOf(m_spAlphaController, 0, uiCount);
    if (pkFirst != nullptr && uiCount == 2) {
        pkFirst->m_fValue = fAlpha;
    }
}

NiObject* RdFadeNode::MakeClone(NiCloneContext& kCloning) {
    RdFadeNode* pkClone = new RdFadeNode;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void RdFadeNode::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiNode::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("RdFadeNode"));
}

void RdFadeNode::UpdateDownward(float fTime, bool bUpdateControllers) {
    // Stored before FadeStep because a fade started there begins at this time.
    m_fTime = fTime;
    FadeStep(false);
    NiNode::UpdateDownward(fTime, bUpdateControllers);
}

void RdFadeNode::UpdateSelected(float fTime) {
    m_fTime = fTime;
    FadeStep(true);
    // The alpha controllers sit on properties, which a selective update skips unless this flag is
    // set. It is forced on for the base update and then given back its earlier value.
    const bool bPropControllers = GetSelectiveUpdatePropertyControllers();
    SetSelectiveUpdatePropertyControllers(true);
    NiNode::UpdateSelected(fTime);
    SetSelectiveUpdatePropertyControllers(bPropControllers);
}

void RdFadeNode::UpdateRigid(float fTime) {
    m_fTime = fTime;
    FadeStep(true);
    const bool bPropControllers = GetSelectiveUpdatePropertyControllers();
    SetSelectiveUpdatePropertyControllers(true);
    NiNode::UpdateRigid(fTime);
    SetSelectiveUpdatePropertyControllers(bPropControllers);
}

// Remembers the camera of the latest culling pass for AutomaticCheck; with several passes between
// two updates, the last one counts.
void RdFadeNode::AppendVisible(NiFrustumPlaneSet& kCuller) {
    m_pkCamera = kCuller.GetCamera();
    NiNode::AppendVisible(kCuller);
}

// The order matters: preparation comes first because the later stages need its controllers and
// geometry list, then a fade may start, and the end is tested last. All of it precedes the base
// update, so the distance check reads the world position and bound as they stood before that
// update.
void RdFadeNode::FadeStep(bool bSelective) {
    if (!ms_bFadeSwitch) {
        return;
    }
    if (!m_bPrepared) {
        Prepare();
        // Set after the call, because ResetFields inside Prepare clears the flag.
        m_bPrepared = true;
    }
    if (m_bAutoFade) {
        AutomaticCheck();
    }
    if (bSelective && m_iFadeState != FADE_NONE) {
        for (std::uint32_t ui = 0; ui < m_kGeometries.GetSize(); ui++) {
            NiGeometry* pkGeometry = m_kGeometries.GetAt(ui);
            if (pkGeometry == nullptr) {
                continue;
            }
            // The selective update would pass these by; their fade controllers must still run.
            if (!pkGeometry->GetSelectiveUpdate() ||
                !pkGeometry->GetSelectiveUpdatePropertyControllers() ||
                pkGeometry->GetSelectiveUpdateRigid()) {
                pkGeometry->UpdateObjectControllers(m_fTime, true);
            }
        }
    }
    EndCheck();
    m_kLastPosition = GetWorldTranslate();
}

void RdFadeNode::Prepare() {
    // ResetFields drops the saved lists, so properties still swapped have to go back first or the
    // geometries would lose their own.
    if (m_bAttached) {
        DetachFadeProperties();
        UpdateProperties();
        UpdateEffects();
    }
    // ResetFields turns automatic fading on, so the choice made at construction is carried across
    // it.
    const bool bAutoFade = m_bAutoFade;
    ResetFields();
    m_bAutoFade = bAutoFade;

    m_spVisController = new NiVisController(VisibilityKeys());
    m_spAlphaController = new NiAlphaController(LinearFloatKeys(0.0f, 1.0f));
    m_spAlphaRefController = new NiAlphaRefController(LinearFloatKeys(0.0f, kAlphaRefEndValue));
    SetFadeTiming(m_spVisController);
    SetFadeTiming(m_spAlphaController);
    SetFadeTiming(m_spAlphaRefController);

    m_spMaterial = new NiMaterialProperty;
    m_spMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    m_spMaterial->SetAlpha(1.0f);
    m_spAlpha = new NiAlphaProperty;
    m_spAlpha->SetFlags(kFadeAlphaFlags);
    m_spAlpha->SetTestRef(kFadeAlphaRef);
    m_spVertexColor = new NiVertexColorProperty;
    // With vertex colours ignored, the colours and the animated alpha come from the shared
    // material.
    m_spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    m_spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);

    // One material and one alpha property serve all the collected geometries, so a single
    // controller on each fades them together. Visibility is driven on the node itself.
    m_spAlphaRefController->SetTarget(m_spAlpha);
    m_spAlphaController->SetTarget(m_spMaterial);
    m_spVisController->SetTarget(this);

    GeometryCollector kCollector;
    kCollector.m_iDepth = -1;
    // The list is a snapshot: a geometry attached below the node later takes no part in the fade.
    kCollector.Traverse(this, NiGeometry::GetStaticTypeRecord(), &m_kGeometries);
    // One list per geometry under the same index; attaching and detaching rely on the two arrays
    // having equal length.
    m_kSavedProperties.assign(m_kGeometries.GetSize(), {});
}

void RdFadeNode::AttachFadeProperties() {
    // Becomes the highest reference among the geometries whose own alpha property has testing on.
    // Tested references of 60 and 128 beside an untested 200 give 128.
    m_fAlphaRefTarget = 0.0f;
    for (std::uint32_t ui = 0; ui < m_kGeometries.GetSize(); ui++) {
        NiGeometry* pkGeometry = m_kGeometries.GetAt(ui);
        std::vector<NiPropertyPtr>& kSaved = m_kSavedProperties[ui];
        kSaved.clear();
        if (pkGeometry == nullptr) {
            continue;
        }
        for (const int iType : kSwappedTypes) {
            // The smart pointer keeps the property alive between its removal and its entry in the
            // saved list.
            NiPropertyPtr spOwn = pkGeometry->RemoveProperty(iType);
            if (!spOwn) {
                continue;
            }
            if (const NiAlphaProperty* pkOwnAlpha = NiDynamicCast<NiAlphaProperty>(spOwn)) {
                const float fRef = static_cast<float>(pkOwnAlpha->GetTestRef());
                if (pkOwnAlpha->GetAlphaTesting() && fRef > m_fAlphaRefTarget) {
                    m_fAlphaRefTarget = fRef;
                }
            }
            kSaved.push_back(spOwn);
        }
        pkGeometry->AttachPropertyRef(m_spMaterial);
        pkGeometry->AttachPropertyRef(m_spAlpha);
        pkGeometry->AttachPropertyRef(m_spVertexColor);
    }
    std::uint32_t uiCount = 0;
    NiFloatKey* pkSecond = FloatKeyOf(m_spAlphaRefController, 1, uiCount);
    if (pkSecond != nullptr && uiCount > 1) {
        // The test reference now climbs along with the alpha. For a target of 128 it is 64 after
        // one second, when an alpha running from 0 has reached 0.5.
        pkSecond->m_fValue = m_fAlphaRefTarget;
    }
    m_bAttached = true;
    UpdateProperties();
    UpdateEffects();
}

// Leaves refreshing the property and effect state to the caller; Prepare and EndCheck both do so
// right after it.
void RdFadeNode::DetachFadeProperties() {
    for (std::uint32_t ui = 0; ui < m_kGeometries.GetSize(); ui++) {
        NiGeometry* pkGeometry = m_kGeometries.GetAt(ui);
        std::vector<NiPropertyPtr>& kSaved = m_kSavedProperties[ui];
        if (pkGeometry != nullptr) {
            pkGeometry->ReleaseProperty(m_spMaterial);
            pkGeometry->ReleaseProperty(m_spAlpha);
            pkGeometry->ReleaseProperty(m_spVertexColor);
            for (const NiPropertyPtr& spOwn : kSaved) {
                // Clears away any property of this type attached during the fade, so that the
                // geometry does not end up with two.
                pkGeometry->RemoveProperty(spOwn->GetType());
                pkGeometry->AttachPropertyRef(spOwn);
            }
        }
        kSaved.clear();
    }
    m_bAttached = false;
}

void RdFadeNode::AutomaticCheck() {
    // Before the first culling pass, and again right after Prepare, there is no camera to measure
    // from.
    if (m_pkCamera == nullptr) {
        return;
    }
    const NiFrustum& kFrustum = m_pkCamera->GetViewFrustum();
    // The node's diameter over a twentieth of the frustum's width at unit distance.
    float fDistance = (2.0f * GetWorldBound().GetRadius()) / (2.0f * kFrustum.m_fRight * 0.05f);
    // Written as a negation so that a not-a-number result, such as zero radius over zero width,
    // also gets the minimum. A radius of 100 with m_fRight at 0.5 gives 200 / 0.05 = 4000.
    if (!(fDistance >= kMinFadeDistance)) {
        fDistance = kMinFadeDistance;
    }
    // Applied after the minimum, so the far plane wins when it is the nearer of the two.
    if (fDistance > kFrustum.m_fFar) {
        fDistance = kFrustum.m_fFar;
    }
    m_fFadeDistance = fDistance;

    const NiPoint3 kOffset = m_pkCamera->GetWorldTranslate() - GetWorldTranslate();
    const float fDistanceSq = kOffset.x * kOffset.x + kOffset.y * kOffset.y + kOffset.z * kOffset.z;
    const float fFadeSq = fDistance * fDistance;
    // A fade starts on a crossing, not on a position. With a fade distance of 4000, moving from
    // 4100 to 3900 fades in and the reverse fades out. The last distance starts at 0, which counts
    // as inside: a node first measured beyond the distance fades out, and one first measured
    // within it does nothing.
    if (fDistanceSq < fFadeSq && m_fLastDistanceSq > fFadeSq) {
        if (m_iFadeState != FADE_IN) {
            StartFade(m_fTime, false);
        }
    } else if (fDistanceSq > fFadeSq && fDistanceSq != 0.0f && m_fLastDistanceSq < fFadeSq) {
        if (m_iFadeState != FADE_OUT) {
            StartFade(m_fTime, true);
        }
    }
    m_fLastDistanceSq = fDistanceSq;
}

void RdFadeNode::EndCheck() {
    if (m_iFadeState == FADE_NONE || !m_spVisController) {
        return;
    }
    const NiVisController* pkVis = m_spVisController;
    // A fade started at 10 s with a high key of 2 s ends once the controller's last time is past
    // 12 s; at exactly 12 s it still runs.
    if (!(pkVis->GetStartTime() + pkVis->GetHiKeyTime() < pkVis->GetLastTime())) {
        return;
    }
    if (m_bControlVisibility) {
        // Fixes the final visibility, hidden after a fade-out and shown after a fade-in, before
        // the controllers stop. It reads m_iFadeState, so it has to come before the reset to
        // FADE_NONE.
        SetAppCulled(m_iFadeState == FADE_OUT);
    }
    if (m_bAttached) {
        DetachFadeProperties();
        UpdateProperties();
        UpdateEffects();
    }
    m_iFadeState = FADE_NONE;
    StopController(m_spAlphaRefController);
    StopController(m_spAlphaController);
    StopController(m_spVisController);
}
