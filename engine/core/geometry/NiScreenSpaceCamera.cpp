/*
 * Sets up an orthographic camera and carries its two item lists through cloning. MakeClone fills
 * the new camera's lists with the items' clones, and FinishClone then passes the finishing step on
 * to each item; both steps use the same cloning context.
 */
#include "engine/core/geometry/NiScreenSpaceCamera.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/target/NiScreenTexture.h"

namespace {

// CloneItems
//   Gives kClone the size and step of kSource and, slot by slot, the clone each item has in
//   this cloning run.
template <class T>
void CloneItems(const NiRefPtrArray<T>& kSource, NiRefPtrArray<T>& kClone,
                NiCloneContext& kCloning) {
    kClone.RemoveAll();
    // The size is set before the loop so that SetAt has a slot for each index. Empty slots are
    // copied as null, which keeps every item at its old index.
    kClone.SetSize(kSource.GetAllocatedSize());
    kClone.SetGrowBy(kSource.GetGrowBy());
    for (std::uint32_t ui = 0; ui < kSource.GetSize(); ui++) {
        T* pkItem = kSource.GetAt(ui);
        kClone.SetAt(ui, pkItem ? NiDynamicCast<T>(pkItem->GetClone(kCloning)) : nullptr);
    }
}

template <class T>
void FinishItems(const NiRefPtrArray<T>& kItems, NiCloneContext& kCloning) {
    for (std::uint32_t ui = 0; ui < kItems.GetSize(); ui++) {
        T* pkItem = kItems.GetAt(ui);
        if (pkItem) {
            pkItem->FinishClone(kCloning);
        }
    }
}

} // namespace

NiScreenSpaceCamera::NiScreenSpaceCamera() : m_kScreenPolygons(5, 5), m_kScreenTextures(5, 5) {
    // The frustum is copied out, changed and set back, so its other values stay NiCamera's
    // defaults.
    NiFrustum kFrustum = GetViewFrustum();
    kFrustum.SetOrtho(true);
    SetViewFrustum(kFrustum);
    NiCamera::UpdateWorldData();
    NiCamera::UpdateWorldBound();
}

NiScreenSpaceCamera::~NiScreenSpaceCamera() {
    m_kScreenPolygons.RemoveAll();
    m_kScreenTextures.RemoveAll();
}

NiObject* NiScreenSpaceCamera::CreateObject() {
    return new NiScreenSpaceCamera;
}

NiObject* NiScreenSpaceCamera::MakeClone(NiCloneContext& kCloning) {
    NiScreenSpaceCamera* pkClone = new NiScreenSpaceCamera;
    // CopyMembers is not overridden in this class, so it does not know the item lists; they have
    // to be cloned separately below.
    CopyMembers(pkClone, kCloning);
    CloneItems(m_kScreenPolygons, pkClone->m_kScreenPolygons, kCloning);
    CloneItems(m_kScreenTextures, pkClone->m_kScreenTextures, kCloning);
    return pkClone;
}

void NiScreenSpaceCamera::FinishClone(NiCloneContext& kCloning) {
    NiCamera::FinishClone(kCloning);
    FinishItems(m_kScreenPolygons, kCloning);
    FinishItems(m_kScreenTextures, kCloning);
}

void NiScreenSpaceCamera::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiCamera::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiScreenSpaceCamera::ms_kTypeRecord.GetName()));
}
