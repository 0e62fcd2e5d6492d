#pragma once

#include <cstdint>

#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiObjectNET.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/scene/NiCollisionObject.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/texture/NiProperty.h"

class NiDynamicEffectState;
class NiNode;
class NiPropertyState;
class NiRenderer;

// The base of everything that has a place in the scene graph: a local transform relative to the
// parent node, the world transform and world bound that updates derive from it, the render-state
// properties it carries, an optional collision object and a 16-bit flag word. The parent link
// holds no reference (the parent holds the child); only the node operations set it. World data
// is valid only after an update has reached the object.
class NiAVObject : public NiObjectNET {
    NiDeclareTypeRecord(NiAVObject, NiObjectNET);

public:
    // Bits of the flag word.
    static constexpr std::uint16_t APP_CULLED_MASK = 0x0001;
    static constexpr std::uint16_t SELECTIVE_UPDATE_MASK = 0x0002;
    static constexpr std::uint16_t SELECTIVE_XFORMS_MASK = 0x0004;
    static constexpr std::uint16_t SELECTIVE_PROP_CONTROLLER_MASK = 0x0008;
    static constexpr std::uint16_t SELECTIVE_RIGID_MASK = 0x0010;
    static constexpr std::uint16_t SORTING_DISABLED_MASK = 0x0040;

    using PropertyList = NiPointerList<NiRefPtr<NiProperty>>;

    // NiAVObject / ~NiAVObject
    //   An unattached object: flags 0x0010, identity transforms, a zero bound, no properties and
    //   no collision object. Going, it releases its properties and its collision object.
    NiAVObject();
    ~NiAVObject() override;

    // NiObject's operations, each handling its base class's part first (NiObject.h).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;
    void AfterLink(NiObjectStream& kStream) override;

    // IsKeptByLoad
    //   Whether pkObject outlives the load of kStream: it or an ancestor (each holding its
    //   children) is a top-level object of the load. Objects that point at scene objects
    //   without a reference ask this in AfterLink; false for null.
    static bool IsKeptByLoad(const NiObjectStream& kStream, const NiAVObject* pkObject);

    // NiObjectNET's operation: the properties that have controllers, in list order.
    void GetAnimatedSubObjects(NiPtrArray<NiObjectNET*>& kSubObjects) override;

    // UpdateControllers
    //   Runs the controllers of this object and of its properties at fTime.
    virtual void UpdateControllers(float fTime);

    // UpdateModelBound
    //   Computes the bound in the object's own frame that rigid updates use; nothing here.
    virtual void UpdateModelBound();

    // ApplyTransform
    //   Bakes a rotation and translation into the object's data; nothing here.
    virtual void ApplyTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bOnLeft);

    // FindObjectByName
    //   This object when its name equals pcName byte for byte, else null; a null pcName or a
    //   null own name never matches.
    virtual NiAVObject* FindObjectByName(const char* pcName);

    // SetSelectiveUpdateFlags
    //   Computes the selective-update bits from the controllers; bSelectiveUpdate comes back
    //   true when something here must be updated, bRigid false when the transform is animated.
    virtual void SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                         bool& bRigid);

    // UpdateDownward
    //   Controllers (when asked), world transform and world bound of this object and below.
    virtual void UpdateDownward(float fTime, bool bUpdateControllers);

    // UpdateSelected
    //   The selective update: the controllers the flag bits name, and the world data when the
    //   transform is animated.
    virtual void UpdateSelected(float fTime);

    // UpdateRigid
    //   The selective update of a rigid subtree; for a leaf the same as UpdateSelected.
    virtual void UpdateRigid(float fTime);

    // PushProperties
    //   Hands the inherited property state down; nothing here.
    virtual void PushProperties(NiPropertyState* pkState);

    // PushEffects
    //   Hands the inherited effect state (null: no effects) down; nothing here.
    virtual void PushEffects(NiDynamicEffectState* pkState);

    // UpdateWorldData
    //   World transform = parent world composed with local (local alone without a parent), then
    //   the collision object's world data.
    virtual void UpdateWorldData();

    // UpdateWorldBound
    //   Derives the world bound; nothing here.
    virtual void UpdateWorldBound();

    // AppendVisible
    //   Called by the culler for an object that passed its planes; nothing here.
    virtual void AppendVisible(NiFrustumPlaneSet& kCuller);

    // PurgeRendererData
    //   Lets the renderer drop what it keeps for the material property; nothing for a null
    //   renderer or without a material.
    virtual void PurgeRendererData(NiRenderer* pkRenderer);

    // Update
    //   UpdateDownward, then the bounds of every ancestor (their transforms stay).
    void Update(float fTime, bool bUpdateControllers = true);

    // UpdateSelectedUpward
    //   UpdateSelected, then the bounds of every ancestor.
    void UpdateSelectedUpward(float fTime);

    // UpdateObjectControllers
    //   With bProperties, each property's controllers in list order; then the object's own
    //   controllers in chain order. Inline up to the walk: most objects have neither.
    void UpdateObjectControllers(float fTime, bool bProperties) {
        // Properties found without controllers are not looked at again until some chain
        // gains a controller or the list gains a property.
        const bool bWalkProperties = bProperties && m_kPropertyList.GetHeadPos() &&
                                     m_uiQuietPropertiesEpoch != GetControllerEpoch();
        if (bWalkProperties || GetControllers()) {
            RunObjectControllers(fTime, bWalkProperties);
        }
    }

    // UpdateProperties
    //   Rebuilds the property state inherited from the root down to this object and pushes it
    //   into the subtree.
    void UpdateProperties();

    // UpdateEffects
    //   Rebuilds the effect state inherited from the root down to this object and pushes it into
    //   the subtree.
    void UpdateEffects();

    // DerivePropertyState
    //   pkState with this object's properties laid over it, head to tail: pkState itself when
    //   there are none; with bCopy a new state copied from it, else pkState changed in place (a
    //   null pkState starts from a new default state).
    NiRefPtr<NiPropertyState> DerivePropertyState(NiPropertyState* pkState, bool bCopy);

    // GetProperty
    //   The first property of type iType in list order (no reference added), or null.
    NiProperty* GetProperty(int iType) const;

    // AttachPropertyRef
    //   Puts pkProperty at the head of the list with a reference; null makes an empty entry.
    void AttachPropertyRef(NiProperty* pkProperty);

    // RemoveProperty
    //   Unlinks the first property of type iType and returns it; null when there is none.
    NiRefPtr<NiProperty> RemoveProperty(int iType);

    // ReleaseProperty
    //   Unlinks the entry holding this very property and drops its reference; nothing when it
    //   is not attached.
    void ReleaseProperty(NiProperty* pkProperty);

    // RemoveAllProperties
    //   Releases every property.
    void RemoveAllProperties();

    // GetPropertyList
    //   The attached properties, newest first; entries may be null.
    const PropertyList& GetPropertyList() const { return m_kPropertyList; }

    // SetCollisionObject
    //   Holds pkCollision instead of the current one (null clears it) and makes this object its
    //   scene object; the old one no longer points back here.
    void SetCollisionObject(NiCollisionObject* pkCollision);

    // GetCollisionObject
    //   The collision object, or null.
    NiCollisionObject* GetCollisionObject() const { return m_spCollisionObject; }

    // Cull
    //   Hands this object to the culler's Process unless the application hides it.
    void Cull(NiFrustumPlaneSet& kCuller) {
        if (!GetAppCulled()) {
            kCuller.Process(this);
        }
    }

    // GetParent
    //   The node that holds this object as a child, or null for a root.
    NiNode* GetParent() const { return m_pkParent; }

    // SetParent
    //   For the node operations: detaches this object from its current parent (the same node
    //   included), then makes pkParent its parent. The caller holds a reference meanwhile.
    void SetParent(NiNode* pkParent);

    // GetTranslate / SetTranslate, GetRotate / SetRotate, GetScale / SetScale
    //   The local transform's parts; setting one leaves the world data as it is.
    const NiPoint3& GetTranslate() const { return m_kLocal.m_kTranslate; }
    void SetTranslate(const NiPoint3& kTranslate) { m_kLocal.m_kTranslate = kTranslate; }
    void SetTranslate(float fX, float fY, float fZ) { m_kLocal.m_kTranslate = {fX, fY, fZ}; }
    const NiMatrix3& GetRotate() const { return m_kLocal.m_kRotate; }
    void SetRotate(const NiMatrix3& kRotate) { m_kLocal.m_kRotate = kRotate; }
    float GetScale() const { return m_kLocal.m_fScale; }
    void SetScale(float fScale) { m_kLocal.m_fScale = fScale; }

    // GetLocalTransform / SetLocalTransform
    //   The local transform whole; setting it leaves the world data as it is.
    const NiTransform& GetLocalTransform() const { return m_kLocal; }
    void SetLocalTransform(const NiTransform& kLocal) { m_kLocal = kLocal; }

    // GetWorldTranslate / GetWorldRotate / GetWorldScale / GetWorldTransform
    //   The world transform as the last update left it (identity before any).
    const NiPoint3& GetWorldTranslate() const { return m_kWorld.m_kTranslate; }
    const NiMatrix3& GetWorldRotate() const { return m_kWorld.m_kRotate; }
    float GetWorldScale() const { return m_kWorld.m_fScale; }
    const NiTransform& GetWorldTransform() const { return m_kWorld; }

    // SetWorldTransform
    //   Overwrites the world transform until the next update recomputes it.
    void SetWorldTransform(const NiTransform& kWorld) { m_kWorld = kWorld; }

    // GetWorldBound / SetWorldBound
    //   The world bound as the last update left it (radius 0: no bound).
    const NiBound& GetWorldBound() const { return m_kWorldBound; }
    void SetWorldBound(const NiBound& kBound) { m_kWorldBound = kBound; }

    // GetFlags / SetFlags
    //   The flag word, whole.
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }

    // GetAppCulled / SetAppCulled
    //   Whether the application hides the object (and its subtree) from the culler.
    bool GetAppCulled() const { return GetBit(APP_CULLED_MASK); }
    void SetAppCulled(bool bCulled) { SetBit(APP_CULLED_MASK, bCulled); }

    // GetSelectiveUpdate... / SetSelectiveUpdate...
    //   The selective-update bits that SetSelectiveUpdateFlags computes.
    bool GetSelectiveUpdate() const { return GetBit(SELECTIVE_UPDATE_MASK); }
    void SetSelectiveUpdate(bool bSet) { SetBit(SELECTIVE_UPDATE_MASK, bSet); }
    bool GetSelectiveUpdateTransforms() const { return GetBit(SELECTIVE_XFORMS_MASK); }
    void SetSelectiveUpdateTransforms(bool bSet) { SetBit(SELECTIVE_XFORMS_MASK, bSet); }
    bool GetSelectiveUpdatePropertyControllers() const {
        return GetBit(SELECTIVE_PROP_CONTROLLER_MASK);
    }
    void SetSelectiveUpdatePropertyControllers(bool bSet) {
        SetBit(SELECTIVE_PROP_CONTROLLER_MASK, bSet);
    }
    bool GetSelectiveUpdateRigid() const { return GetBit(SELECTIVE_RIGID_MASK); }
    void SetSelectiveUpdateRigid(bool bSet) { SetBit(SELECTIVE_RIGID_MASK, bSet); }

    // GetSortingDisabled / SetSortingDisabled
    //   Whether the accumulators must not sort this geometry (set by sort-adjust nodes).
    bool GetSortingDisabled() const { return GetBit(SORTING_DISABLED_MASK); }
    void SetSortingDisabled(bool bSet) { SetBit(SORTING_DISABLED_MASK, bSet); }

protected:
    // CopyMembers
    //   The copy step of every scene class: NiObjectNET's part, the flags, the local transform,
    //   the properties through the clone context (shared ones stay shared) and a clone of the
    //   collision object. The clone is unattached and needs an update.
    void CopyMembers(NiAVObject* pkClone, NiCloneContext& kCloning);

    // RunObjectControllers
    //   UpdateObjectControllers' walk over the properties and the chain.
    void RunObjectControllers(float fTime, bool bProperties);

    // HasPropertyControllers
    //   Whether some attached property has controllers.
    bool HasPropertyControllers() const;

    // HasTransformController
    //   Whether some controller of the chain moves the object.
    bool HasTransformController() const;

    // GetBit / SetBit
    //   One bit (or bits) of the flag word.
    bool GetBit(std::uint16_t usMask) const { return (m_usFlags & usMask) != 0; }
    void SetBit(std::uint16_t usMask, bool bSet) {
        m_usFlags = static_cast<std::uint16_t>(bSet ? m_usFlags | usMask : m_usFlags & ~usMask);
    }

    friend class NiNode;

    std::uint16_t m_usFlags;
    // The controller epoch at which no property of the list had controllers; 0 for not known.
    std::uint32_t m_uiQuietPropertiesEpoch = 0;
    NiNode* m_pkParent;
    NiBound m_kWorldBound;
    NiTransform m_kLocal;
    NiTransform m_kWorld;
    PropertyList m_kPropertyList;
    NiRefPtr<NiCollisionObject> m_spCollisionObject;
};

using NiAVObjectPtr = NiRefPtr<NiAVObject>;
