/*
 * Implements the base scene-graph object: streaming it in and out, cloning and comparing it, and
 * deriving its world transform from its parent. Loading runs in stages: LoadBinary reads the
 * fields and link IDs, ResolveLinks turns the IDs into pointers in the same order, and AfterLink
 * checks the result once the links are in place. A frame update runs controllers first, then the
 * world transform, then the bound, and finally lets the ancestors refresh their bounds. The
 * property list, the flag word and the quiet-properties epoch are shared by nearly all of this, so
 * code that adds to the list directly must also reset the epoch.
 */
#include "engine/core/scene/NiAVObject.h"

#include <cstring>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiMaterialProperty.h"

namespace {

// Version thresholds of the scene-object layout.
constexpr std::uint32_t BOUNDING_VOLUME_BYTE_VERSION = NiStreamVersion(4, 1, 0, 0);
// From this version on, property links are stored tail first; earlier files store them in list
// order. ResolveLinks picks the end to add at accordingly.
constexpr std::uint32_t PROPERTY_HEAD_VERSION = NiStreamVersion(4, 1, 0, 8);
constexpr std::uint32_t FLAGS_SHIFT_1_VERSION = NiStreamVersion(4, 1, 0, 11);
constexpr std::uint32_t FLAGS_SHIFT_4_VERSION = NiStreamVersion(4, 1, 0, 12);
constexpr std::uint32_t FLAGS_HIGH_SHIFT_VERSION = NiStreamVersion(5, 0, 0, 1);
// Tested in both LoadBinary and ResolveLinks. The two must agree, because the first decides
// whether a collision link ID is read and the second whether one is consumed.
constexpr std::uint32_t COLLISION_OBJECT_VERSION = NiStreamVersion(5, 0, 0, 19);
constexpr std::uint32_t OLD_FLAGS_VERSION = NiStreamVersion(10, 0, 1, 2);
constexpr std::uint32_t COLLISION_MODES_VERSION = NiStreamVersion(10, 0, 1, 6);
constexpr std::uint32_t SORTING_FLAG_VERSION = NiStreamVersion(20, 0, 0, 4);

// The same bit as SELECTIVE_RIGID_MASK: a new object counts as rigid until SetSelectiveUpdateFlags
// is run.
constexpr std::uint16_t DEFAULT_FLAGS = 0x0010;
// The propagation value that asks for no collision data.
constexpr std::uint16_t DEFAULT_PROPAGATION = 2;
// The propagation value of a collision switch.
constexpr std::uint16_t COLLISION_SWITCH_PROPAGATION = 4;
// Applies to the flag word after LoadBinary has taken the propagation bits out of it, not to the
// raw word in the file.
constexpr std::uint16_t COLLISION_SWITCH_TEST_MASK = 0x0008;

// The conversions shift in 32 bits and cut back here, so a bit pushed past the top is dropped:
// 0x8000 shifted left by one becomes 0x10000 and then 0.
std::uint16_t Flags16(std::uint32_t uiFlags) {
    return static_cast<std::uint16_t>(uiFlags & 0xFFFF);
}

} // namespace

NiAVObject::NiAVObject() : m_usFlags(DEFAULT_FLAGS), m_pkParent(nullptr) {}

NiAVObject::~NiAVObject() {
    // Emptied explicitly so that the properties go before the collision object. Member destruction
    // alone would run the other way round, since m_spCollisionObject is declared after the list.
    m_kPropertyList.RemoveAll();
    // Someone else may still hold the collision object; it must not point at a dead object.
    if (m_spCollisionObject && m_spCollisionObject->m_pkSceneObject == this) {
        m_spCollisionObject->m_pkSceneObject = nullptr;
    }
    // Dropped only after the back pointer is cleared, so a collision object that dies here no
    // longer names this half-destroyed object.
    m_spCollisionObject = nullptr;
}

// Reads the fields in exactly the order SaveBinary writes them, with extra fields and flag
// conversions for older files. Each version test must consume just what that version stored, or
// everything after it in the stream is misread.
void NiAVObject::LoadBinary(NiObjectStream& kStream) {
    NiObjectNET::LoadBinary(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    std::uint16_t usFlags = 0;
    kStream.LoadBinary(usFlags);
    std::uint32_t uiFlags = usFlags;
    // The three flag steps build on each other and must run in this order; an old file passes
    // through all that apply. This one keeps bits 0 to 2, moves the rest up by one and leaves bit
    // 3 clear: 0x000F becomes 0x0017.
    if (uiVersion < FLAGS_SHIFT_1_VERSION) {
        uiFlags = Flags16(((uiFlags & 0xFFF8) << 1) | (uiFlags & 0x7));
    }
    // Keeps the low four bits, moves bits 4 and up to 8 and up, and fills bits 4 to 6 with ones
    // and bit 7 with zero. Continuing the example, 0x0017 becomes 0x0177.
    if (uiVersion < FLAGS_SHIFT_4_VERSION) {
        uiFlags = Flags16((((uiFlags & 0xFFF7) | 0x7) << 4) | (uiFlags & 0xF));
    }
    // Opens a gap at bit 8 by moving the high byte up by one; the low byte stays. 0x0177 becomes
    // 0x0277.
    if (uiVersion < FLAGS_HIGH_SHIFT_VERSION) {
        uiFlags = Flags16(((uiFlags & 0xFF00) << 1) | (uiFlags & 0xFF));
    }

    // Old files keep the collision propagation in the flags.
    const bool bOldCollision = uiVersion < COLLISION_OBJECT_VERSION;
    std::uint16_t usPropagation = DEFAULT_PROPAGATION;
    if (bOldCollision) {
        // Takes the propagation from bits 1 to 3 before the next line squeezes them out of the
        // word.
        usPropagation = static_cast<std::uint16_t>((uiFlags >> 1) & 0x7);
        // Bit 0 stays, and bits 4 and up move down to 1 and up. The mask with ~1u keeps bit 3,
        // already taken as propagation, from landing on bit 0. For 0x0277 the propagation is 3 and
        // the flags become 0x004F; for 0x0015 they are 2 and 0x0003.
        uiFlags = Flags16(((uiFlags >> 3) & ~1u) | (uiFlags & 1u));
    }
    m_usFlags = Flags16(uiFlags);

    m_kLocal.m_kTranslate.LoadBinary(kStream);
    m_kLocal.m_kRotate.LoadBinary(kStream);
    kStream.LoadBinary(m_kLocal.m_fScale);

    NiPoint3 kVelocity;
    // Has to be read to keep the stream in step. Its value serves only in the test below, where a
    // nonzero velocity is one of the reasons to create collision data.
    if (bOldCollision) {
        kVelocity.LoadBinary(kStream);
    }

    // Reads the property count and IDs only. The pointers are fetched in ResolveLinks, when the
    // objects they name can be looked up.
    kStream.ReadMultipleLinkIDs();

    if (bOldCollision) {
        bool bHasBoundingVolume = false;
        // The earliest files store this switch as a 32-bit integer, later ones as a stream bool,
        // so the two branches consume the stream differently.
        if (uiVersion < BOUNDING_VOLUME_BYTE_VERSION) {
            std::uint32_t uiHas = 0;
            kStream.LoadBinary(uiHas);
            bHasBoundingVolume = uiHas != 0;
        } else {
            kStream.LoadBool(bHasBoundingVolume);
        }

        // The class name comes from the stream, as the loading class may be known there under a
        // name this type does not have. The value 4 differs from the default 2, so such an object
        // gets collision data below even without a volume or velocity.
        if ((m_usFlags & COLLISION_SWITCH_TEST_MASK) == 0 &&
            std::strcmp(kStream.GetLoadingClassName(), "NiCollisionSwitch") == 0) {
            usPropagation = COLLISION_SWITCH_PROPAGATION;
        }

        // With no volume, zero velocity and propagation 2 there is nothing worth keeping, and the
        // object stays without collision data. After a failed read the three values mean nothing,
        // so nothing is built from them.
        if (!kStream.HasReadFailed() && (bHasBoundingVolume || kVelocity != NiPoint3::ZERO ||
                                         usPropagation != DEFAULT_PROPAGATION)) {
            // Made by name through the registry, so this class depends only on the
            // NiCollisionObject interface. If the result is null or of another kind, the cast
            // gives null and the object goes on without collision data.
            NiRefPtr<NiObject> spMade = NiLoaderRegistry::CreateObjectByName("NiCollisionData");
            NiCollisionObject* pkCollision =
                NiDynamicCast<NiCollisionObject>(static_cast<NiObject*>(spMade));
            if (pkCollision) {
                // Attached before its data is loaded, so the collision object already names this
                // object as its scene object. It also takes a reference that outlasts spMade.
                SetCollisionObject(pkCollision);
                // The stream stands right after the bounding volume switch when the record hands
                // it over.
                const NiOldCollisionRecord kRecord{this, usPropagation, bHasBoundingVolume,
                                                   &kStream};
                pkCollision->LoadOldCollisionRecord(kRecord);
            }
        }
    } else {
        // One ID after the property IDs, matching the last link SaveBinary writes.
        kStream.ReadLinkID();
    }

    // The stream gets the whole word before it is cut to its low six bits; the other order would
    // lose the upper ones. A word of 0x004F is handed over as it is and kept as 0x000F.
    if (uiVersion < OLD_FLAGS_VERSION) {
        kStream.SetSavedObjectFlags(m_usFlags);
        m_usFlags = static_cast<std::uint16_t>(m_usFlags & 0x3F);
    }
    // Finds a collision object only if one was built above from old data. One that comes by link
    // is not known yet, and ResolveLinks converts it.
    if (uiVersion < COLLISION_MODES_VERSION && m_spCollisionObject) {
        m_spCollisionObject->ConvertForVersion(uiVersion, 0);
    }
    // In these files bit 6 does not carry the sorting switch, so whatever was read there is
    // cleared.
    if (uiVersion < SORTING_FLAG_VERSION) {
        SetSortingDisabled(false);
    }
}

void NiAVObject::ResolveLinks(NiObjectStream& kStream) {
    // Links are consumed in the order they were read, so the base class must take its own before
    // the properties and the collision object take theirs.
    NiObjectNET::ResolveLinks(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    // The count was checked against the input when it was read.
    const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        NiProperty* pkProperty = kStream.GetObjectFromLinkIDAs<NiProperty>();
        // A file holding C, B, A gives the list A, B, C by adding at the head. Links that resolve
        // to null are added as empty entries.
        if (uiVersion >= PROPERTY_HEAD_VERSION) {
            m_kPropertyList.AddHead(pkProperty);
        } else {
            m_kPropertyList.AddTail(pkProperty);
        }
    }
    // The list was filled directly, not through AttachPropertyRef, so the record that it has no
    // controllers must be dropped here.
    m_uiQuietPropertiesEpoch = 0;

    if (uiVersion >= COLLISION_OBJECT_VERSION) {
        // The collision object's own link sets its back pointer.
        m_spCollisionObject = kStream.GetObjectFromLinkIDAs<NiCollisionObject>();
        if (m_spCollisionObject) {
            m_spCollisionObject->ConvertForVersion(uiVersion, 0);
        }
    }
}

// Runs after the links are resolved, since the back pointer is only set then. A null back pointer
// fails the load just as a foreign one does.
void NiAVObject::AfterLink(NiObjectStream& kStream) {
    NiObjectNET::AfterLink(kStream);
    // A collision object that points back at another object would keep a pointer to an object
    // that does not hold it.
    if (m_spCollisionObject && m_spCollisionObject->GetSceneObject() != this) {
        kStream.SetReadFailed();
    }
}

void NiAVObject::GetAnimatedSubObjects(NiPtrArray<NiObjectNET*>& kSubObjects) {
    NiObjectNET::GetAnimatedSubObjects(kSubObjects);
    for (PropertyList::Position kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiProperty* pkProperty = kPos->m_element;
        if (pkProperty && pkProperty->GetControllers()) {
            kSubObjects.Add(pkProperty);
        }
    }
}

bool NiAVObject::RegisterForSave(NiObjectStream& kStream) {
    // A false from the base ends the walk here, so the properties and the collision object are
    // registered only after the base has accepted this object.
    if (!NiObjectNET::RegisterForSave(kStream)) {
        return false;
    }
    for (PropertyList::Position kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiProperty* pkProperty = kPos->m_element;
        if (pkProperty) {
            pkProperty->RegisterForSave(kStream);
        }
    }
    if (m_spCollisionObject) {
        m_spCollisionObject->RegisterForSave(kStream);
    }
    return true;
}

void NiAVObject::SaveBinary(NiObjectStream& kStream) {
    NiObjectNET::SaveBinary(kStream);
    // The newest layout only: no velocity and no bounding volume. World transform, bound and
    // parent are not written, as updates and the parent node supply them again.
    kStream.SaveBinary(m_usFlags);
    m_kLocal.m_kTranslate.SaveBinary(kStream);
    m_kLocal.m_kRotate.SaveBinary(kStream);
    kStream.SaveBinary(m_kLocal.m_fScale);

    // Tail first: loading adds each at the head, which restores the order.
    kStream.SaveBinary(m_kPropertyList.GetSize());
    PropertyList::Position kPos = m_kPropertyList.GetTailPos();
    // GetPrev returns the element and steps kPos back. Null entries are written as links too,
    // because the count above includes them and the loader expects that many IDs.
    while (kPos) {
        kStream.SaveLinkID(m_kPropertyList.GetPrev(kPos));
    }
    kStream.SaveLinkID(m_spCollisionObject);
}

// Compares what defines the object: hidden state, local transform, properties and collision
// object. The other flag bits, the parent and the derived world data do not count.
bool NiAVObject::IsEqual(NiObject* pkObject) {
    if (!NiObjectNET::IsEqual(pkObject)) {
        return false;
    }
    NiAVObject* pkOther = NiDynamicCast<NiAVObject>(pkObject);
    if (!pkOther || GetAppCulled() != pkOther->GetAppCulled() || m_kLocal != pkOther->m_kLocal) {
        return false;
    }

    if (m_kPropertyList.GetSize() != pkOther->m_kPropertyList.GetSize()) {
        return false;
    }
    PropertyList::Position kMine = m_kPropertyList.GetHeadPos();
    PropertyList::Position kTheirs = pkOther->m_kPropertyList.GetHeadPos();
    // Entries are compared pairwise, so the same properties in another order make the objects
    // unequal. An empty entry matches only an empty entry.
    while (kMine && kTheirs) {
        NiProperty* pkMine = m_kPropertyList.GetNext(kMine);
        NiProperty* pkTheirs = pkOther->m_kPropertyList.GetNext(kTheirs);
        if ((pkMine == nullptr) != (pkTheirs == nullptr)) {
            return false;
        }
        if (pkMine && !pkMine->IsEqual(pkTheirs)) {
            return false;
        }
    }

    NiCollisionObject* pkCollision = m_spCollisionObject;
    NiCollisionObject* pkOtherCollision = pkOther->m_spCollisionObject;
    if ((pkCollision == nullptr) != (pkOtherCollision == nullptr)) {
        return false;
    }
    return !pkCollision || pkCollision->IsEqual(pkOtherCollision);
}

void NiAVObject::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObjectNET::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiAVObject::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakeBoolString("m_bAppCulled", GetAppCulled()));
    kStrings.Add(m_kLocal.m_kTranslate.DebugString("m_localTranslate"));
    kStrings.Add(m_kLocal.m_kRotate.DebugString("m_localRotate"));
    kStrings.Add(NiMakeFloatString("m_fLocalScale", m_kLocal.m_fScale));
    kStrings.Add(m_kWorld.m_kTranslate.DebugString("m_worldTranslate"));
    kStrings.Add(m_kWorld.m_kRotate.DebugString("m_worldRotate"));
    kStrings.Add(NiMakeFloatString("m_worldScale", m_kWorld.m_fScale));
    kStrings.Add(m_kWorldBound.DebugString("m_kWorldBound"));
    kStrings.Add(NiMakeBoolString("SelUpdate", GetSelectiveUpdate()));
    kStrings.Add(NiMakeBoolString("SelUpdateTransforms", GetSelectiveUpdateTransforms()));
    kStrings.Add(NiMakeBoolString("SelUpdateRigid", GetSelectiveUpdateRigid()));
    kStrings.Add(
        NiMakeBoolString("SelUpdatePropControllers", GetSelectiveUpdatePropertyControllers()));

    for (PropertyList::Position kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiProperty* pkProperty = kPos->m_element;
        if (pkProperty) {
            kStrings.Add(NiMakePointerString(NiGetClassName(pkProperty), pkProperty));
        }
    }
    if (m_spCollisionObject) {
        kStrings.Add(NiMakePointerString("m_spCollisionObject", m_spCollisionObject));
    }
}

void NiAVObject::FinishClone(NiCloneContext& kCloning) {
    NiObjectNET::FinishClone(kCloning);
    for (PropertyList::Position kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiProperty* pkProperty = kPos->m_element;
        std::uint8_t ucDone = 0;
        // A property already in the process map is skipped, so one shared by several objects is
        // finished once. Only its presence counts; ucDone is just the place GetAt needs for the
        // value.
        if (pkProperty && !kCloning.m_kProcessMap.GetAt(pkProperty, ucDone)) {
            pkProperty->FinishClone(kCloning);
        }
    }
    if (m_spCollisionObject) {
        m_spCollisionObject->FinishClone(kCloning);
    }
}

void NiAVObject::UpdateControllers(float fTime) {
    UpdateObjectControllers(fTime, true);
}

void NiAVObject::UpdateModelBound() {}

void NiAVObject::ApplyTransform(const NiMatrix3& /*kRotate*/, const NiPoint3& /*kTranslate*/,
                                bool /*bOnLeft*/) {}

NiAVObject* NiAVObject::FindObjectByName(const char* pcName) {
    const char* pcOwn = GetName();
    if (pcName && pcOwn && std::strcmp(pcName, pcOwn) == 0) {
        return this;
    }
    return nullptr;
}

// Works out what later selective updates must do here. With only a property controller and no
// moving ancestor, the selective bits become 0x001A and bRigid comes back true; with only a
// transform controller they become 0x0016 and bRigid false. bSelectiveUpdate is overwritten, not
// merged, so a caller asking several objects has to combine the answers itself.
void NiAVObject::SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                         bool& bRigid) {
    const bool bTransformController = HasTransformController();
    bRigid = !bTransformController;
    // An animated ancestor moves this object too, so its world data must be recomputed even if its
    // own transform is still.
    const bool bTransforms = bSelectiveUpdateTransforms || bTransformController;
    const bool bPropertyControllers = HasPropertyControllers();

    // The last test catches controllers that do not move the object: they still have to run,
    // though no world data changes.
    if (!bTransforms && !bPropertyControllers && !GetControllers()) {
        bSelectiveUpdate = false;
        SetSelectiveUpdate(false);
        SetSelectiveUpdateTransforms(false);
        SetSelectiveUpdatePropertyControllers(false);
    } else {
        bSelectiveUpdate = true;
        SetSelectiveUpdate(true);
        SetSelectiveUpdateTransforms(bTransforms);
        SetSelectiveUpdatePropertyControllers(bPropertyControllers);
    }
    // Set in both cases, even when bRigid reports a moving transform to the caller.
    SetSelectiveUpdateRigid(true);
}

// The order matters: controllers may change the local transform, the world transform is built from
// that, and the bound from the world transform.
void NiAVObject::UpdateDownward(float fTime, bool bUpdateControllers) {
    if (bUpdateControllers) {
        UpdateObjectControllers(fTime, true);
    }
    UpdateWorldData();
    UpdateWorldBound();
}

void NiAVObject::UpdateSelected(float fTime) {
    UpdateObjectControllers(fTime, GetSelectiveUpdatePropertyControllers());
    // Without this bit neither this object nor an ancestor had a transform controller when the
    // bits were computed, so the world data is left alone. The bits go stale if controllers are
    // added later without running SetSelectiveUpdateFlags again.
    if (GetSelectiveUpdateTransforms()) {
        UpdateWorldData();
        UpdateWorldBound();
    }
}

void NiAVObject::UpdateRigid(float fTime) {
    UpdateObjectControllers(fTime, GetSelectiveUpdatePropertyControllers());
    if (GetSelectiveUpdateTransforms()) {
        UpdateWorldData();
        UpdateWorldBound();
    }
}

void NiAVObject::PushProperties(NiPropertyState* /*pkState*/) {}

void NiAVObject::PushEffects(NiDynamicEffectState* /*pkState*/) {}

void NiAVObject::UpdateWorldData() {
    // Reads the parent's world transform as it stands, so updates must go from the root down. With
    // an unrotated parent at (10, 0, 0) of scale 2, a child at (1, 0, 0) of scale 3 lands at (12,
    // 0, 0) with scale 6.
    if (m_pkParent) {
        // Scales multiply, rotations multiply, the local translation is carried through the
        // parent.
        NiTransform::Compose(m_pkParent->m_kWorld, m_kLocal, m_kWorld);
    } else {
        m_kWorld = m_kLocal;
    }
    // Comes after the world transform is written, so the collision object can take the new one
    // from its scene object.
    if (m_spCollisionObject) {
        m_spCollisionObject->UpdateWorldData();
    }
}

void NiAVObject::UpdateWorldBound() {}

void NiAVObject::AppendVisible(NiFrustumPlaneSet& /*kCuller*/) {}

void NiAVObject::PurgeRendererData(NiRenderer* pkRenderer) {
    if (!pkRenderer) {
        return;
    }
    NiMaterialProperty* pkMaterial =
        NiDynamicCast<NiMaterialProperty>(GetProperty(NiProperty::MATERIAL));
    if (pkMaterial) {
        pkRenderer->PurgeMaterial(pkMaterial);
    }
}

void NiAVObject::Update(float fTime, bool bUpdateControllers) {
    // Goes first, because the ancestors' bounds are then rebuilt over this object's new one.
    UpdateDownward(fTime, bUpdateControllers);
    if (m_pkParent) {
        m_pkParent->UpdateUpward();
    }
}

void NiAVObject::UpdateSelectedUpward(float fTime) {
    UpdateSelected(fTime);
    if (m_pkParent) {
        m_pkParent->UpdateUpward();
    }
}

// Properties run before the object's own chain. Here bProperties is the narrowed answer from
// UpdateObjectControllers; when it is false the stored epoch stays untouched.
void NiAVObject::RunObjectControllers(float fTime, bool bProperties) {
    if (bProperties) {
        // Read before the walk: a controller gained during it moves the epoch past this one.
        const std::uint32_t uiEpoch = GetControllerEpoch();
        bool bAny = false;
        for (PropertyList::Position kPos = m_kPropertyList.GetHeadPos(); kPos;
             kPos = kPos->m_pkNext) {
            NiProperty* pkProperty = kPos->m_element;
            if (pkProperty && pkProperty->GetControllers()) {
                bAny = true;
                pkProperty->UpdateControllers(fTime);
            }
        }
        // If the walk began at epoch 7 and found nothing, 7 is stored and later updates skip the
        // list while the epoch is still 7. A controller gained meanwhile makes it differ, and the
        // list is walked again. Any animated property stores 0, so the next update walks too.
        m_uiQuietPropertiesEpoch = bAny ? 0 : uiEpoch;
    }
    // The walk holds each controller, so one that leaves the chain during its update survives
    // it and still names the next one.
    for (NiRefPtr<NiTimeController> spController = GetControllers(); spController;
         spController = spController->GetNext()) {
        spController->Update(fTime);
    }
}

// Starts from what the parent passes down, or from a default state at a root, so PushProperties
// gets a state to work on in either case.
void NiAVObject::UpdateProperties() {
    NiRefPtr<NiPropertyState> spState;
    if (m_pkParent) {
        spState = m_pkParent->GetPropertyState();
    } else {
        spState = new NiPropertyState;
    }
    PushProperties(spState);
}

void NiAVObject::UpdateEffects() {
    NiRefPtr<NiDynamicEffectState> spState;
    // At a root the state stays null, which PushEffects takes as no effects; no empty state is
    // created as for properties.
    if (m_pkParent) {
        spState = m_pkParent->GetEffectState();
    }
    PushEffects(spState);
}

// With an empty list the caller gets pkState itself back, even with bCopy and even when it is
// null. The result may therefore be shared and must not be changed on the strength of bCopy alone.
NiRefPtr<NiPropertyState> NiAVObject::DerivePropertyState(NiPropertyState* pkState, bool bCopy) {
    if (m_kPropertyList.IsEmpty()) {
        return pkState;
    }
    NiRefPtr<NiPropertyState> spState;
    if (!pkState) {
        spState = new NiPropertyState;
    } else if (bCopy) {
        spState = new NiPropertyState(*pkState);
    } else {
        // Changed in place, so every other holder of this state sees the properties laid over it.
        spState = pkState;
    }
    // Head to tail: of two properties of one type, the one nearer the tail wins.
    for (PropertyList::Position kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiProperty* pkProperty = kPos->m_element;
        if (pkProperty) {
            spState->SetProperty(pkProperty);
        }
    }
    return spState;
}

NiProperty* NiAVObject::GetProperty(int iType) const {
    for (PropertyList::Position kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiProperty* pkProperty = kPos->m_element;
        if (pkProperty && pkProperty->GetType() == iType) {
            return pkProperty;
        }
    }
    return nullptr;
}

void NiAVObject::AttachPropertyRef(NiProperty* pkProperty) {
    m_kPropertyList.AddHead(pkProperty);
    // The new property may bring controllers of its own without moving the epoch, so the list has
    // to be looked at again.
    m_uiQuietPropertiesEpoch = 0;
}

NiRefPtr<NiProperty> NiAVObject::RemoveProperty(int iType) {
    PropertyList::Position kPos = m_kPropertyList.GetHeadPos();
    while (kPos) {
        NiProperty* pkProperty = m_kPropertyList.Get(kPos);
        if (pkProperty && pkProperty->GetType() == iType) {
            // The returned pointer keeps the property alive after it leaves the list. The quiet
            // epoch can stay, since losing a property cannot give the list a controller.
            return m_kPropertyList.RemovePos(kPos);
        }
        m_kPropertyList.GetNext(kPos);
    }
    return nullptr;
}

void NiAVObject::ReleaseProperty(NiProperty* pkProperty) {
    if (!pkProperty) {
        return;
    }
    // Compared by address: a search element would take a reference to an object that may
    // have none yet.
    PropertyList::Position kPos = m_kPropertyList.GetHeadPos();
    // Get looks without moving and GetNext advances. If the property is not attached, the loop
    // ends with a null position, and RemovePos has to accept that.
    while (kPos && m_kPropertyList.Get(kPos) != pkProperty) {
        m_kPropertyList.GetNext(kPos);
    }
    // Held until the list is consistent again: its destructor may look at this object.
    NiRefPtr<NiProperty> spRemoved = m_kPropertyList.RemovePos(kPos);
}

void NiAVObject::RemoveAllProperties() {
    m_kPropertyList.RemoveAll();
}

void NiAVObject::SetCollisionObject(NiCollisionObject* pkCollision) {
    if (m_spCollisionObject != pkCollision) {
        // Keeps the old object alive past the assignment, which could drop its last reference, so
        // that its back pointer can still be cleared.
        NiRefPtr<NiCollisionObject> spOld = m_spCollisionObject;
        m_spCollisionObject = pkCollision;
        // The old one may already serve another scene object; then its back pointer is not ours to
        // clear.
        if (spOld && spOld->m_pkSceneObject == this) {
            spOld->m_pkSceneObject = nullptr;
        }
    }
    // Also reached when pkCollision is already held, which restores a back pointer that names
    // something else. If it names this object, nothing happens.
    if (m_spCollisionObject && m_spCollisionObject->GetSceneObject() != this) {
        m_spCollisionObject->SetSceneObject(this);
    }
}

void NiAVObject::SetParent(NiNode* pkParent) {
    if (m_pkParent) {
        // Done while m_pkParent still names the old node, and it gives up that node's reference to
        // this object. The new parent is not told: putting this object among its children is left
        // to the caller.
        m_pkParent->DetachChild(this);
    }
    m_pkParent = pkParent;
}

void NiAVObject::CopyMembers(NiAVObject* pkClone, NiCloneContext& kCloning) {
    NiObjectNET::CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_kLocal = m_kLocal;

    // Tail first, each added at the head: the clone's list keeps the order.
    PropertyList::Position kPos = m_kPropertyList.GetTailPos();
    while (kPos) {
        // An empty entry, or a clone that is not a property, becomes an empty entry, so both lists
        // have the same length.
        NiProperty* pkProperty = m_kPropertyList.GetPrev(kPos);
        NiProperty* pkCloned =
            pkProperty ? NiDynamicCast<NiProperty>(pkProperty->GetClone(kCloning)) : nullptr;
        pkClone->m_kPropertyList.AddHead(pkCloned);
    }
    // The cloned properties may have controllers and were added without AttachPropertyRef, so the
    // clone starts with the epoch unknown.
    pkClone->m_uiQuietPropertiesEpoch = 0;

    if (m_spCollisionObject) {
        // Goes through SetCollisionObject instead of a plain assignment, so the cloned collision
        // object points back at the clone and not at this object.
        pkClone->SetCollisionObject(
            NiDynamicCast<NiCollisionObject>(m_spCollisionObject->MakeClone(kCloning)));
    }
}

// Looks at the list itself rather than at the quiet epoch, which can be unknown and says nothing
// about controllers removed since.
bool NiAVObject::HasPropertyControllers() const {
    for (PropertyList::Position kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiProperty* pkProperty = kPos->m_element;
        if (pkProperty && pkProperty->GetControllers()) {
            return true;
        }
    }
    return false;
}

bool NiAVObject::HasTransformController() const {
    for (NiTimeController* pkController = GetControllers(); pkController;
         pkController = pkController->GetNext()) {
        if (pkController->IsTransformController()) {
            return true;
        }
    }
    return false;
}

// Climbs from the object to its root and looks for each one among the top-level objects, so it
// relies on the parent links being set. The cost is depth times top-level count: ten levels and
// three objects take up to 30 comparisons.
bool NiAVObject::IsKeptByLoad(const NiObjectStream& kStream, const NiAVObject* pkObject) {
    for (const NiAVObject* pkAt = pkObject; pkAt; pkAt = pkAt->GetParent()) {
        for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
            if (kStream.GetObjectAt(ui) == pkAt) {
                return true;
            }
        }
    }
    return false;
}
