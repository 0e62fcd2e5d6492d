/*
 * Carries the changes NiPSysData makes to the particle slots over to the container node, and
 * recycles removed mesh instances through the generation pools. The slot overrides read the live
 * count, the pending range or the particle info before they call the base class, because that call
 * may change them. Removal feeds ReturnToPool, while TakeFromPool and FillPool serve the code that
 * gives particles their meshes. In a stream the pools exist as capacities only, and the container
 * travels as a link that ResolveLinks turns back into a pointer.
 */
#include "engine/particles/NiMeshPSysData.h"

#include <algorithm>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// From this version the record carries the pools; older files have one pool per particle.
constexpr std::uint32_t POOL_RECORD_VERSION = NiStreamVersion(10, 1, 0, 1);

// The entries a pool allocates first when an instance comes back to it.
constexpr std::uint32_t FIRST_POOL_ENTRIES = 8;

} // namespace

// The container stays null until ResolveLinks or SetParticleMeshes supplies one, so the methods
// below test for it before use.
NiMeshPSysData::NiMeshPSysData() : m_bFillPoolsOnLoad(false), m_uiDefaultPoolSize(0) {}

NiMeshPSysData::NiMeshPSysData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                               NiColorRGBA* pkColor, NiPoint2* pkTexture,
                               std::uint8_t ucNumTextureSets, std::uint16_t usNBTMethod)
    : NiPSysData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, ucNumTextureSets, usNBTMethod),
      m_spParticleMeshes(new NiNode(usVertices)), m_bFillPoolsOnLoad(false),
      m_uiDefaultPoolSize(0) {}

NiMeshPSysData::~NiMeshPSysData() {
    m_kPools.clear();
    m_spParticleMeshes = nullptr;
}

NiObject* NiMeshPSysData::CreateObject() {
    return new NiMeshPSysData;
}

void NiMeshPSysData::SetActiveVertexCount(std::uint16_t usActive) {
    if (m_spParticleMeshes) {
        // Runs before the base call, while m_usActive is still the old count: going from 5 live
        // particles to 3 detaches children 3 and 4. Raising the count makes the loop run zero
        // times. The detached instances do not go to a pool.
        for (std::uint32_t ui = usActive; ui < m_usActive; ui++) {
            m_spParticleMeshes->DetachChildAt(ui);
        }
    }
    NiPSysData::SetActiveVertexCount(usActive);
}

void NiMeshPSysData::RemoveParticle(std::uint16_t usParticle) {
    if (usParticle >= m_usActive) {
        return;
    }
    // Read before the base removal, which moves the last particle into this slot; afterwards the
    // slot would name the wrong generation. Without particle info the instance counts as
    // generation 0.
    const std::uint16_t usGeneration =
        m_pkParticleInfo ? m_pkParticleInfo[usParticle].m_usGeneration : 0;
    // Also taken before the base call lowers the count. The check above guarantees at least one
    // live particle, so the subtraction cannot wrap.
    const std::uint16_t usLast = static_cast<std::uint16_t>(m_usActive - 1);
    NiPSysData::RemoveParticle(usParticle);
    if (!m_spParticleMeshes) {
        return;
    }
    NiRefPtr<NiAVObject> spRemoved;
    if (usParticle != usLast) {
        // With 5 live particles and slot 1 removed, child 4 is detached, child 1 is taken out, and
        // the former child 4 becomes child 1. The smart pointers keep both instances alive while
        // they are in no slot.
        NiRefPtr<NiAVObject> spLast = m_spParticleMeshes->DetachChildAt(usLast);
        spRemoved = m_spParticleMeshes->DetachChildAt(usParticle);
        m_spParticleMeshes->SetAt(usParticle, spLast);
    } else {
        spRemoved = m_spParticleMeshes->DetachChildAt(usLast);
    }
    // A slot that never got an instance (no master mesh) hands back nothing.
    ReturnToPool(usGeneration, spRemoved);
}

void NiMeshPSysData::ResolveAddedParticles() {
    if (m_spParticleMeshes) {
        // Added up in 32 bits, so a base and count whose sum exceeds 65535 still give the right
        // end.
        const std::uint32_t uiEnd = std::uint32_t{m_usAddedParticlesBase} + m_usNumAddedParticles;
        for (std::uint32_t ui = m_usAddedParticlesBase; ui < uiEnd; ui++) {
            if (NiAVObject* pkInstance = m_spParticleMeshes->GetAt(ui)) {
                pkInstance->SetAppCulled(false);
            }
        }
    }
    NiPSysData::ResolveAddedParticles();
}

void NiMeshPSysData::SetGenerationPoolCount(std::uint32_t uiCount) {
    if (uiCount < m_kPools.size()) {
        // Popping an entry also releases the spare instances in that pool; the remaining pools
        // keep their capacity and contents.
        while (m_kPools.size() > uiCount) {
            m_kPools.pop_back();
        }
        return;
    }
    while (m_kPools.size() < uiCount) {
        // Uses the default size of this moment, so a later SetDefaultPoolSize leaves existing
        // pools alone. With a default of 0 the new pool exists, but ReturnToPool finds it full at
        // once.
        m_kPools.push_back(std::make_unique<Pool>(m_uiDefaultPoolSize));
    }
}

// Null covers two cases: a generation past the end of the array, and an entry that was loaded with
// capacity 0.
NiMeshPSysData::Pool* NiMeshPSysData::FindPool(std::uint16_t usGeneration) const {
    return usGeneration < m_kPools.size() ? m_kPools[usGeneration].get() : nullptr;
}

std::uint32_t NiMeshPSysData::GetPoolCapacity(std::uint16_t usGeneration) const {
    const Pool* pkPool = FindPool(usGeneration);
    return pkPool ? pkPool->m_uiCapacity : 0;
}

std::uint32_t NiMeshPSysData::GetPoolSize(std::uint16_t usGeneration) const {
    const Pool* pkPool = FindPool(usGeneration);
    return pkPool ? pkPool->m_kInstances.GetSize() : 0;
}

void NiMeshPSysData::ReturnToPool(std::uint16_t usGeneration, NiAVObject* pkInstance) {
    Pool* pkPool = FindPool(usGeneration);
    if (!pkInstance || !pkPool) {
        return;
    }
    NiRefPtrArray<NiAVObject>& kInstances = pkPool->m_kInstances;
    // The pool is packed from entry 0, so its size is also the index of the first free entry.
    const std::uint32_t uiSize = kInstances.GetSize();
    if (uiSize >= pkPool->m_uiCapacity) {
        return;
    }
    if (uiSize >= kInstances.GetAllocatedSize()) {
        // Doubles the allocation up to the capacity: a pool of capacity 20 allocates 8, then 16,
        // then 20 entries, and one of capacity 5 allocates 5 at once.
        const std::uint32_t uiGrown = std::max(FIRST_POOL_ENTRIES, 2 * uiSize);
        kInstances.SetSize(std::min(uiGrown, pkPool->m_uiCapacity));
    }
    // The instance goes in as it is; its transform and culled flag are not reset here.
    kInstances.SetAt(uiSize, pkInstance);
}

NiRefPtr<NiAVObject> NiMeshPSysData::TakeFromPool(std::uint16_t usGeneration) {
    Pool* pkPool = FindPool(usGeneration);
    if (!pkPool || pkPool->m_kInstances.GetSize() == 0) {
        return nullptr;
    }
    // Taking the last entry leaves no gap, which ReturnToPool relies on when it uses the size as
    // the next index.
    return pkPool->m_kInstances.RemoveAt(pkPool->m_kInstances.GetSize() - 1);
}

void NiMeshPSysData::FillPool(std::uint16_t usGeneration, NiAVObject* pkMaster) {
    Pool* pkPool = FindPool(usGeneration);
    if (!pkPool || !pkMaster) {
        return;
    }
    NiRefPtrArray<NiAVObject>& kInstances = pkPool->m_kInstances;
    // Allocates the full capacity at once, unlike the stepwise growth in ReturnToPool, because
    // each entry is about to be written.
    kInstances.SetSize(pkPool->m_uiCapacity);
    for (std::uint32_t ui = 0; ui < pkPool->m_uiCapacity; ui++) {
        kInstances.SetAt(ui, NiDynamicCast<NiAVObject>(pkMaster->Clone()));
    }
}

NiObject* NiMeshPSysData::MakeClone(NiCloneContext& kCloning) {
    NiMeshPSysData* pkClone = new NiMeshPSysData;
    // Copies the inherited part only; the members of this class are set one by one below.
    CopyMembers(pkClone, kCloning);
    if (m_spParticleMeshes) {
        // Looked up in the run, so that a container a damaged graph reaches twice is cloned
        // once; nothing else holds a container, so this is always a copy of its own.
        pkClone->m_spParticleMeshes = NiDynamicCast<NiNode>(m_spParticleMeshes->GetClone(kCloning));
    }
    pkClone->m_bFillPoolsOnLoad = m_bFillPoolsOnLoad;
    return pkClone;
}

void NiMeshPSysData::FinishClone(NiCloneContext& kCloning) {
    NiPSysData::FinishClone(kCloning);
    if (m_spParticleMeshes) {
        // The container has no parent node that would pass this call on, so the data has to
        // forward it to the copied subtree.
        m_spParticleMeshes->FinishClone(kCloning);
    }
}

void NiMeshPSysData::LoadBinary(NiObjectStream& kStream) {
    NiPSysData::LoadBinary(kStream);
    if (kStream.HasReadFailed()) {
        return;
    }
    // Drops pools from an earlier load or setup, so that the array matches the record alone.
    m_kPools.clear();
    if (kStream.GetFileVersion() < POOL_RECORD_VERSION) {
        m_uiDefaultPoolSize = m_usVertices;
        // Only generation 0 gets a pool here; instances of later generations are dropped on return
        // until SetGenerationPoolCount adds entries.
        m_kPools.push_back(std::make_unique<Pool>(m_usVertices));
    } else {
        kStream.LoadBinary(m_uiDefaultPoolSize);
        kStream.LoadBool(m_bFillPoolsOnLoad);
        std::uint32_t uiPools = 0;
        kStream.LoadBinary(uiPools);
        // Checks the count against the stream before the resize, so that a damaged value cannot
        // cause a huge allocation.
        if (!kStream.CanRead(uiPools, sizeof(std::uint32_t))) {
            return;
        }
        m_kPools.resize(uiPools);
        for (std::unique_ptr<Pool>& spPool : m_kPools) {
            std::uint32_t uiCapacity = 0;
            kStream.LoadBinary(uiCapacity);
            // With 100 particles, a stored 500 gives a pool of 100, a stored 40 stays 40, and a
            // stored 0 leaves the entry null, which keeps the later generations at their index.
            if (uiCapacity) {
                // Filling on load clones a master per entry: a capacity from a file is held
                // to what the particles can use.
                spPool = std::make_unique<Pool>(std::min<std::uint32_t>(uiCapacity, m_usVertices));
            }
        }
    }
    // Has to come after the pool record, as SaveBinary writes the link last; ResolveLinks fetches
    // it after NiPSysData has fetched its own links.
    kStream.ReadLinkID();
}

void NiMeshPSysData::ResolveLinks(NiObjectStream& kStream) {
    NiPSysData::ResolveLinks(kStream);
    m_spParticleMeshes = NiDynamicCast<NiNode>(kStream.GetObjectFromLinkID());
}

bool NiMeshPSysData::RegisterForSave(NiObjectStream& kStream) {
    if (!NiPSysData::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spParticleMeshes) {
        // The container must be registered for the link written by SaveBinary to have an object to
        // refer to.
        m_spParticleMeshes->RegisterForSave(kStream);
    }
    return true;
}

void NiMeshPSysData::SaveBinary(NiObjectStream& kStream) {
    NiPSysData::SaveBinary(kStream);
    kStream.SaveBinary(m_uiDefaultPoolSize);
    kStream.SaveBool(m_bFillPoolsOnLoad);
    kStream.SaveBinary(static_cast<std::uint32_t>(m_kPools.size()));
    // Writes capacities, not instances: the spares are neither registered nor saved, so loaded
    // pools start empty. A missing pool and one of capacity 0 are both written as 0 and load as
    // missing.
    for (const std::unique_ptr<Pool>& spPool : m_kPools) {
        kStream.SaveBinary(spPool ? spPool->m_uiCapacity : std::uint32_t{0});
    }
    kStream.SaveLinkID(m_spParticleMeshes);
}

bool NiMeshPSysData::IsEqual(NiObject* pkObject) {
    if (!NiPSysData::IsEqual(pkObject)) {
        return false;
    }
    NiMeshPSysData* pkOther = NiDynamicCast<NiMeshPSysData>(pkObject);
    if (!pkOther) {
        return false;
    }
    // Two missing containers are equal, one missing container is not. Pools, default pool size and
    // the fill flag take no part in the comparison.
    if (!m_spParticleMeshes || !pkOther->m_spParticleMeshes) {
        return !m_spParticleMeshes && !pkOther->m_spParticleMeshes;
    }
    return m_spParticleMeshes->IsEqual(pkOther->m_spParticleMeshes);
}

void NiMeshPSysData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiMeshPSysData::ms_kTypeRecord.GetName()));
}
