/*
 * Holds child volumes in array slots, owns them, and carries out the volume operations by passing
 * them on to the children. Slots may be empty, so code that calls a child checks for null first. A
 * child is known by its slot index: world updates and equality pair children by it and the hit
 * child is stored as one, so Create, Clone and Copy keep gaps in place. Streaming does not, since
 * saving skips the gaps.
 */
#include "engine/collision/NiUnionBV.h"

#include "engine/core/math/NiMathStrings.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// How many unions the stream reader is inside; a file could otherwise nest them until the
// stack runs out.
thread_local std::uint32_t t_uiStreamDepth = 0;

} // namespace

// The hit child starts at 0, which is also the first slot's index, so it means something only
// after a query has answered true.
NiUnionBV::NiUnionBV() : m_kChildren(2, 1), m_uiHitChild(0) {}

void NiUnionBV::LoadBinary(NiObjectStream& kStream) {
    NiBoundingVolume::LoadBinary(kStream);
    std::uint32_t uiCount = 0;
    kStream.LoadBinary(uiCount);
    // Every child takes at least its type number.
    if (kStream.HasReadFailed() || !kStream.CanRead(uiCount, 4)) {
        return;
    }
    // The check comes before the counter goes up, so the early returns leave it balanced. The
    // outermost union enters at 0 and the 32nd level at 31; a 33rd finds 32 and fails the stream,
    // even with no children.
    if (t_uiStreamDepth >= MAX_STREAM_DEPTH) {
        kStream.SetReadFailed();
        return;
    }
    if (uiCount > m_kChildren.GetAllocatedSize()) {
        m_kChildren.SetSize(uiCount);
    }
    t_uiStreamDepth++;
    // A failed read ends the loop; children added before it stay in the union and are deleted with
    // it.
    for (std::uint32_t ui = 0; ui < uiCount && !kStream.HasReadFailed(); ui++) {
        AddBoundingVolume(NiBoundingVolume::CreateFromStream(kStream));
    }
    t_uiStreamDepth--;
}

void NiUnionBV::SaveBinary(NiObjectStream& kStream) {
    NiBoundingVolume::SaveBinary(kStream);
    // The count of the children written, so that empty slots cannot shift what follows.
    kStream.SaveBinary(m_kChildren.GetEffectiveSize());
    for (std::uint32_t ui = 0; ui < m_kChildren.GetSize(); ui++) {
        NiBoundingVolume* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            pkChild->SaveBinary(kStream);
        }
    }
}

NiUnionBV::~NiUnionBV() {
    RemoveAllBoundingVolumes();
}

std::int32_t NiUnionBV::GetType() const {
    return UNION_BV;
}

std::uint32_t NiUnionBV::GetHitChild() const {
    return m_uiHitChild;
}

void NiUnionBV::UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) {
    if (kModel.GetType() != UNION_BV) {
        return;
    }
    const NiUnionBV& kUnion = static_cast<const NiUnionBV&>(kModel);
    // Pairing is by slot, so this union needs the model's layout, as Create and Clone give it. A
    // slot that is empty on either side is left as it was.
    for (std::uint32_t ui = 0; ui < m_kChildren.GetSize(); ui++) {
        NiBoundingVolume* pkChild = m_kChildren.GetAt(ui);
        const NiBoundingVolume* pkModelChild = kUnion.m_kChildren.GetAt(ui);
        if (pkChild && pkModelChild) {
            pkChild->UpdateWorldData(*pkModelChild, kWorld);
        }
    }
}

NiBoundingVolume* NiUnionBV::Create() const {
    NiUnionBV* pkUnion = new NiUnionBV;
    pkUnion->m_kChildren.SetSize(m_kChildren.GetSize());
    for (std::uint32_t ui = 0; ui < m_kChildren.GetSize(); ui++) {
        NiBoundingVolume* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            pkUnion->m_kChildren.SetAt(ui, pkChild->Create());
        }
    }
    return pkUnion;
}

NiBoundingVolume* NiUnionBV::Clone() const {
    NiUnionBV* pkUnion = new NiUnionBV;
    pkUnion->m_kChildren.SetSize(m_kChildren.GetSize());
    for (std::uint32_t ui = 0; ui < m_kChildren.GetSize(); ui++) {
        NiBoundingVolume* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            pkUnion->m_kChildren.SetAt(ui, pkChild->Clone());
        }
    }
    return pkUnion;
}

void NiUnionBV::Copy(const NiBoundingVolume& kOther) {
    // Copying from itself must stop here, because the removal below would delete the very children
    // about to be copied.
    if (kOther.GetType() != UNION_BV || &kOther == this) {
        return;
    }
    const NiUnionBV& kUnion = static_cast<const NiUnionBV&>(kOther);
    RemoveAllBoundingVolumes();
    m_kChildren.SetSize(kUnion.m_kChildren.GetSize());
    for (std::uint32_t ui = 0; ui < kUnion.m_kChildren.GetSize(); ui++) {
        const NiBoundingVolume* pkChild = kUnion.m_kChildren.GetAt(ui);
        if (pkChild) {
            // Create supplies an object of the child's own type and Copy fills in its state. For a
            // nested union, Copy deletes the children that Create made and builds them again.
            NiBoundingVolume* pkCopy = pkChild->Create();
            pkCopy->Copy(*pkChild);
            m_kChildren.SetAt(ui, pkCopy);
        }
    }
}

bool NiUnionBV::operator==(const NiBoundingVolume& kOther) const {
    if (kOther.GetType() != UNION_BV) {
        return false;
    }
    const NiUnionBV& kUnion = static_cast<const NiUnionBV&>(kOther);
    if (m_kChildren.GetSize() != kUnion.m_kChildren.GetSize()) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_kChildren.GetSize(); ui++) {
        const NiBoundingVolume* pkMine = m_kChildren.GetAt(ui);
        const NiBoundingVolume* pkTheirs = kUnion.m_kChildren.GetAt(ui);
        if ((pkMine == nullptr) != (pkTheirs == nullptr)) {
            return false;
        }
        if (pkMine && *pkMine != *pkTheirs) {
            return false;
        }
    }
    return true;
}

void NiUnionBV::AddViewerStrings(const char* pcLabel, NiPtrArray<char*>& kStrings) const {
    // The 12 is the 11 characters of " = UNION_BV" plus the terminating null.
    kStrings.Add(
        NiMakeSizedString(NiLabelLength(pcLabel) + 12, "%s = UNION_BV", NiLabelText(pcLabel)));
    for (std::uint32_t ui = 0; ui < m_kChildren.GetSize(); ui++) {
        const NiBoundingVolume* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            char acLabel[32];
            BoundedSprintf(acLabel, sizeof(acLabel), "   child %u", ui);
            pkChild->AddViewerStrings(acLabel, kStrings);
        }
    }
}

NiBoundingVolume* NiUnionBV::CreateFromStream(NiObjectStream& kStream) {
    NiUnionBV* pkUnion = new NiUnionBV;
    // The union is returned even when reading fails, so the caller has to ask the stream about
    // success and owns the object either way.
    pkUnion->LoadBinary(kStream);
    return pkUnion;
}

void NiUnionBV::AddBoundingVolume(NiBoundingVolume* pkVolume) {
    if (!pkVolume) {
        return;
    }
    for (std::uint32_t ui = 0; ui < m_kChildren.GetSize(); ui++) {
        // Holding one pointer in two slots would delete it twice in RemoveAllBoundingVolumes.
        if (m_kChildren.GetAt(ui) == pkVolume) {
            return;
        }
    }
    m_kChildren.AddFirstEmpty(pkVolume);
}

void NiUnionBV::RemoveAllBoundingVolumes() {
    for (std::uint32_t ui = 0; ui < m_kChildren.GetSize(); ui++) {
        delete m_kChildren.GetAt(ui);
    }
    m_kChildren.RemoveAll();
}
