#pragma once

// A scene node that fades its whole subtree in and out over two seconds. While a fade runs it
// attaches its own material, alpha and vertex-colour properties to every geometry below it
// (keeping each geometry's own ones aside) and drives three controllers: the material's alpha,
// the alpha-test reference of its alpha property and its own visibility. It fades by itself
// when a camera comes within, or goes beyond, a distance derived from its size; game code also
// starts fades directly. Every character's root is one, and map objects are wrapped in one.

#include <cstdint>
#include <vector>

#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtrArray.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiProperty.h"

class NiAlphaController;
class NiAlphaProperty;
class NiAlphaRefController;
class NiCamera;
class NiGeometry;
class NiMaterialProperty;
class NiVertexColorProperty;
class NiVisController;

class RdFadeNode : public NiNode {
    NiDeclareTypeRecord(RdFadeNode, NiNode);

public:
    // The values of m_iFadeState.
    static constexpr std::int32_t FADE_NONE = 0;
    static constexpr std::int32_t FADE_IN = 1;
    static constexpr std::int32_t FADE_OUT = 2;

    // The length of a fade in seconds, and the fade distance's floor.
    static constexpr float kFadeSeconds = 2.0f;
    static constexpr float kMinFadeDistance = 2000.0f;

    // RdFadeNode
    //   An empty node that fades automatically by camera distance.
    RdFadeNode();

    // RdFadeNode
    //   The same, fading automatically only with bAutoFade (characters pass false: they fade
    //   only when told).
    explicit RdFadeNode(bool bAutoFade);

    // RdFadeNode
    //   A node in pkSource's place: its local translation and rotation, the absolute value of
    //   its scale, its name and its selective-update flag bits (1 to 4); then every child of
    //   pkSource, in slot order, moves under the new node. A null source gives an empty node.
    RdFadeNode(NiNode* pkSource, bool bAutoFade);

    // ~RdFadeNode
    //   Forgets the kept properties and releases the fade properties and controllers; the
    //   node's own teardown follows.
    ~RdFadeNode() override;

    // StartFade
    //   Starts the alpha-reference, alpha and (with m_bControlVisibility) visibility
    //   controllers at fTime, played backwards (fading out, state FADE_OUT) with bReverse and
    //   forwards (fading in, FADE_IN) without; attaches the fade properties when they are not.
    //   A node not yet prepared (never updated) has no controllers to start.
    void StartFade(float fTime, bool bReverse);

    // GetAlpha
    //   The fade material's current alpha; 1 before the node is prepared.
    float GetAlpha() const;

    // SetStartAlpha
    //   When the alpha controller's keys are exactly two, the first one's value becomes fAlpha:
    //   the alpha at the start of a fade in and at the end of a fade out.
    void SetStartAlpha(float fAlpha);

    // MakeClone
    //   A new default fade node (fading automatically, not prepared) with the node's members
    //   copied.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // GetDebugStrings
    //   The node's lines, then the class name.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // UpdateDownward / UpdateSelected / UpdateRigid
    //   Keep the time, run the fade step, then the node's update. The selective two keep the
    //   property-controller bit (3) set during the node's update and put it back afterwards.
    void UpdateDownward(float fTime, bool bUpdateControllers) override;
    void UpdateSelected(float fTime) override;
    void UpdateRigid(float fTime) override;

    // AppendVisible
    //   Keeps the culler's camera for the automatic fades, then the node's pass.
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;

    // Whether every fade node fades; on in this program.
    static bool ms_bFadeSwitch;

    // The properties and controllers have been built (at the first update).
    bool m_bPrepared;
    // The camera distance at which the automatic fades switch; recomputed before each check.
    float m_fFadeDistance;
    // Every geometry below the node, collected when it is prepared.
    NiRefPtrArray<NiGeometry> m_kGeometries;
    // Per geometry (same index), its own material, alpha and vertex-colour properties while
    // the fade properties are attached.
    std::vector<std::vector<NiPropertyPtr>> m_kSavedProperties;
    // The fade properties are attached to the geometries.
    bool m_bAttached;
    NiRefPtr<NiMaterialProperty> m_spMaterial;
    NiRefPtr<NiAlphaProperty> m_spAlpha;
    NiRefPtr<NiVertexColorProperty> m_spVertexColor;
    NiRefPtr<NiAlphaController> m_spAlphaController;
    NiRefPtr<NiVisController> m_spVisController;
    NiRefPtr<NiAlphaRefController> m_spAlphaRefController;
    // The highest alpha-test reference among the geometries' own testing alpha properties.
    float m_fAlphaRefTarget;
    // The squared camera distance at the last automatic check.
    float m_fLastDistanceSq;
    // The world position at the last update.
    NiPoint3 m_kLastPosition;
    // The camera of the last culling pass that found the node visible (not counted).
    NiCamera* m_pkCamera;
    // Fade automatically by camera distance.
    bool m_bAutoFade;
    // The time of the update in progress.
    float m_fTime;
    // The visibility controller is used, and the node is hidden at the end of a fade out.
    bool m_bControlVisibility;
    // FADE_NONE, FADE_IN or FADE_OUT.
    std::int32_t m_iFadeState;

private:
    // FadeStep
    //   Prepares the node when it is not, runs the automatic check, runs the controllers of the
    //   geometries a selective update would skip while a fade runs, and ends a finished fade.
    void FadeStep(bool bSelective);

    // Prepare
    //   Puts the geometries' own properties back, resets every field but m_bAutoFade (and the
    //   time), builds the fade properties and controllers and collects the geometries.
    void Prepare();

    // ResetFields
    //   Every field at its default and the six references released; the time stays.
    void ResetFields();

    // AttachFadeProperties / DetachFadeProperties
    //   Swap the fade properties in for the geometries' own ones, and back; attaching
    //   recomputes the reference target and refreshes the node's properties and effects.
    void AttachFadeProperties();
    void DetachFadeProperties();

    // AutomaticCheck
    //   Starts a fade in when the culling camera came within the fade distance, a fade out
    //   when it went beyond; nothing without a culling camera.
    void AutomaticCheck();

    // EndCheck
    //   Once the visibility controller has run its two seconds: shows (fade in) or hides (fade
    //   out) the node when it controls visibility, puts the own properties back and stops the
    //   controllers.
    void EndCheck();
};

using RdFadeNodePtr = NiRefPtr<RdFadeNode>;
