/*
 * Fits particle geometry into cloning, link resolution, effect state and drawing, with
 * NiParticlesData as the only model data it accepts from a file. PushEffects stores a lights-only
 * state itself and does not call the base class.
 */
#include "engine/core/geometry/NiParticles.h"

#include "engine/core/geometry/NiLightsOnlyEffectState.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"

NiParticles::NiParticles() = default;

NiParticles::NiParticles(NiParticlesData* pkData) : NiGeometry(pkData) {}

NiParticles::~NiParticles() = default;

NiObject* NiParticles::CreateObject() {
    return new NiParticles;
}

NiObject* NiParticles::MakeClone(NiCloneContext& kCloning) {
    NiParticles* pkClone = new NiParticles;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiParticles::CopyMembers(NiParticles* pkClone, NiCloneContext& kCloning) {
    // Derived classes call this from their own MakeClone, as NiParticleMeshes does, and then copy
    // their own fields.
    NiGeometry::CopyMembers(pkClone, kCloning);
}

void NiParticles::ResolveLinks(NiObjectStream& kStream) {
    NiGeometry::ResolveLinks(kStream);
    // The renderer draws particles from particle data only.
    if (GetModelData() && !GetParticlesData()) {
        // Only data of another kind fails the load; particles without any data pass.
        kStream.SetReadFailed();
    }
}

void NiParticles::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiGeometry::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiParticles::ms_kTypeRecord.GetName()));
}

void NiParticles::PushEffects(NiDynamicEffectState* pkState) {
    m_spEffectState = NiLightsOnlyEffectState(pkState);
}

void NiParticles::RenderImmediate(NiRenderer* pkRenderer) {
    // The base part runs even for a null renderer, which only the drawing below tests for.
    NiGeometry::RenderImmediate(pkRenderer);
    if (pkRenderer && pkRenderer->IsRenderingAllowed()) {
        pkRenderer->RenderParticles(this);
    }
}

void NiParticles::UpdateDataConsistency(bool /*bHardwareOnly*/) {
    if (m_spModelData) {
        // This marks the data object itself, so it also holds for other geometry sharing that
        // data.
        m_spModelData->SetConsistency(NiGeometryData::VOLATILE);
    }
}

NiParticlesData* NiParticles::GetParticlesData() const {
    return NiDynamicCast<NiParticlesData>(GetModelData());
}
