#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/scene/NiAVObject.h"
#include "engine/particles/NiPSysModifier.h"

// Gives every particle of a mesh particle system its mesh instance and keeps the instances
// with their particles. A new particle of generation g takes an instance from g's pool, or a
// new clone of master mesh g (the last master for higher generations), hidden until the
// particle becomes live; each update places, turns, scales and tints every live particle's
// instance and runs the instance's own update at the particle's age, so that its animations
// play in the particle's time. Its Order is always 6500, whatever a file says.
class NiPSysMeshUpdateModifier : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysMeshUpdateModifier, NiPSysModifier);

public:
    // The Order every mesh update modifier has.
    static constexpr std::uint32_t MESH_UPDATE_ORDER = 6500;

    // NiPSysMeshUpdateModifier
    //   No master meshes, Order 6500.
    NiPSysMeshUpdateModifier();
    ~NiPSysMeshUpdateModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Initialize
    //   The instance of new particle usParticle: its generation's pooled one, else a clone of
    //   its master; hidden, its animations started at 0, put into the container's slot (the
    //   child there is released) and given the system's property and effect states. Nothing
    //   without master meshes, mesh data or a container.
    void Initialize(NiPSysData* pkData, std::uint16_t usParticle) override;

    // Update
    //   For every live slot with an instance: the particle's position as its translation; the
    //   system's parent's world rotation times the particle's own rotation (angle about axis,
    //   where the data keeps them) as its rotation; |size x radius| as its scale, a missing
    //   size or radius counting as 1; the particle's colour as the emissive colour and alpha
    //   of the material found by following first children down from the instance; then the
    //   instance's UpdateDownward at the particle's age.
    void Update(float fTime, NiPSysData* pkData) override;

    // ResetSimulation
    //   Nothing: the data releases the instances when the system resets.
    void ResetSimulation() override;

    // AddMeshParticle / GetMeshParticle / GetMeshParticleCount
    //   The master meshes: entry g is generation g's (null entries are allowed).
    void AddMeshParticle(NiAVObject* pkMaster) { m_kMeshes.emplace_back(pkMaster); }
    NiAVObject* GetMeshParticle(std::uint32_t uiIndex) const {
        return uiIndex < m_kMeshes.size() ? m_kMeshes[uiIndex] : nullptr;
    }
    std::uint32_t GetMeshParticleCount() const {
        return static_cast<std::uint32_t>(m_kMeshes.size());
    }

    // NiObject's operations (NiObject.h). The record adds the master meshes' links. Linking
    // fills the data's pools with clones of the masters when the data asks for it (a file
    // before 10.1.0.1 gives the data one pool per master instead). A master that holds the
    // modifier's own system (it or an ancestor of it) is dropped after linking: cloning it
    // would clone the modifier and the master again without end. The clone has a copy of
    // every master at the same index.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    std::vector<NiRefPtr<NiAVObject>> m_kMeshes;
};

using NiPSysMeshUpdateModifierPtr = NiRefPtr<NiPSysMeshUpdateModifier>;
