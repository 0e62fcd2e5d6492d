/*
 * Builds, clones, streams, compares and edits the lighting material. Loading and saving run the
 * base's part first and then the same fixed field order. The setters are the path that raises the
 * revision; loading and cloning write the fields directly and leave it alone. Class-wide state is
 * the index counter, which construction advances, and the shared default, which CreateDefault
 * fills and ReleaseDefault drops.
 */
#include "engine/core/texture/NiMaterialProperty.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/render/NiRenderer.h"

// Atomic, so materials made on different threads still take different indices. Clones and the
// shared default draw from it too.
std::atomic<std::uint32_t> NiMaterialProperty::ms_uiIndexCounter{1};
NiRefPtr<NiMaterialProperty> NiMaterialProperty::ms_spDefault;

NiMaterialProperty::NiMaterialProperty()
    : m_uiIndex(++ms_uiIndexCounter), m_amb(0.5f, 0.5f, 0.5f), m_diff(0.5f, 0.5f, 0.5f),
      m_spec(0.0f, 0.0f, 0.0f), m_emit(0.0f, 0.0f, 0.0f), m_fShine(4.0f), m_fAlpha(1.0f),
      m_uiRevID(1), m_pkRendData(nullptr) {}

// The renderer's data for this material (its device material) goes with it.
NiMaterialProperty::~NiMaterialProperty() {
    NiRenderer::RemoveMaterial(this);
}

NiObject* NiMaterialProperty::CreateObject() {
    return new (std::nothrow) NiMaterialProperty;
}

NiObject* NiMaterialProperty::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiMaterialProperty* pkClone = new (std::nothrow) NiMaterialProperty;
    if (pkClone) {
        // The constructor has already given the clone its own index and revision 1, and the copy
        // does not touch them.
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiMaterialProperty::LoadBinary(NiObjectStream& kStream) {
    NiProperty::LoadBinary(kStream);
    // The fields carry no tags in the stream, so this order must match SaveBinary exactly; a
    // swapped pair would load wrong values without an error.
    m_amb.LoadBinary(kStream);
    m_diff.LoadBinary(kStream);
    m_spec.LoadBinary(kStream);
    m_emit.LoadBinary(kStream);
    kStream.LoadBinary(m_fShine);
    kStream.LoadBinary(m_fAlpha);
}

void NiMaterialProperty::SaveBinary(NiObjectStream& kStream) {
    NiProperty::SaveBinary(kStream);
    m_amb.SaveBinary(kStream);
    m_diff.SaveBinary(kStream);
    m_spec.SaveBinary(kStream);
    m_emit.SaveBinary(kStream);
    kStream.SaveBinary(m_fShine);
    kStream.SaveBinary(m_fAlpha);
}

bool NiMaterialProperty::IsEqual(NiObject* pkObject) {
    if (!NiProperty::IsEqual(pkObject)) {
        return false;
    }
    NiMaterialProperty* pkOther = NiDynamicCast<NiMaterialProperty>(pkObject);
    // The floats compare exactly, without a tolerance, and a NaN shininess or alpha makes a
    // material unequal even to itself.
    return pkOther && m_amb == pkOther->m_amb && m_diff == pkOther->m_diff &&
           m_spec == pkOther->m_spec && m_emit == pkOther->m_emit &&
           m_fShine == pkOther->m_fShine && m_fAlpha == pkOther->m_fAlpha;
}

void NiMaterialProperty::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiProperty::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiMaterialProperty"));
    kStrings.Add(m_amb.DebugString("m_amb"));
    kStrings.Add(m_diff.DebugString("m_diff"));
    kStrings.Add(m_spec.DebugString("m_spec"));
    kStrings.Add(m_emit.DebugString("m_emit"));
    kStrings.Add(NiMakeFloatString("m_fShine", m_fShine));
    kStrings.Add(NiMakeFloatString("m_fAlpha", m_fAlpha));
}

void NiMaterialProperty::SetAmbientColor(const NiColor& kColor) {
    m_amb = kColor;
    // Counts the call, not a difference: setting the same colour twice on a new material takes the
    // revision from 1 to 3.
    m_uiRevID++;
}

void NiMaterialProperty::SetDiffuseColor(const NiColor& kColor) {
    m_diff = kColor;
    m_uiRevID++;
}

void NiMaterialProperty::SetSpecularColor(const NiColor& kColor) {
    m_spec = kColor;
    m_uiRevID++;
}

void NiMaterialProperty::SetEmittance(const NiColor& kColor) {
    m_emit = kColor;
    m_uiRevID++;
}

void NiMaterialProperty::SetShininess(float fShine) {
    m_fShine = fShine;
    m_uiRevID++;
}

void NiMaterialProperty::SetAlpha(float fAlpha) {
    m_fAlpha = fAlpha;
    m_uiRevID++;
}

void NiMaterialProperty::CreateDefault() {
    // The new instance is built before the old reference is dropped. If the allocation fails, the
    // default becomes null.
    ms_spDefault = new (std::nothrow) NiMaterialProperty;
}

void NiMaterialProperty::ReleaseDefault() {
    ms_spDefault = nullptr;
}

void NiMaterialProperty::CopyMembers(NiMaterialProperty* pkClone, NiCloneContext& kCloning) {
    NiProperty::CopyMembers(pkClone, kCloning);
    pkClone->m_amb = m_amb;
    pkClone->m_diff = m_diff;
    pkClone->m_spec = m_spec;
    pkClone->m_emit = m_emit;
    pkClone->m_fShine = m_fShine;
    pkClone->m_fAlpha = m_fAlpha;
}
