#pragma once

#include "engine/collision/NiBoundingVolume.h"
#include "engine/core/object/NiPtrArray.h"

// The union volume (type 4): the union of its child volumes, which it owns. The hit child is
// the child that produced the union's last hit.
class NiUnionBV : public NiBoundingVolume {
public:
    // Nesting deeper than this in a stream is refused.
    static constexpr std::uint32_t MAX_STREAM_DEPTH = 32;

    // NiUnionBV
    //   An empty union with room for two children.
    NiUnionBV();

    NiUnionBV(const NiUnionBV&) = delete;
    NiUnionBV& operator=(const NiUnionBV&) = delete;

    // NiBoundingVolume's operations (NiBoundingVolume.h).
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    ~NiUnionBV() override;
    std::int32_t GetType() const override;
    std::uint32_t GetHitChild() const override;
    void UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) override;
    NiBoundingVolume* Create() const override;
    NiBoundingVolume* Clone() const override;
    void Copy(const NiBoundingVolume& kOther) override;
    bool operator==(const NiBoundingVolume& kOther) const override;
    void AddViewerStrings(const char* pcLabel, NiPtrArray<char*>& kStrings) const override;

    // CreateFromStream
    //   The reader of type 4: a union that reads its child count and that many volumes.
    static NiBoundingVolume* CreateFromStream(NiObjectStream& kStream);

    // AddBoundingVolume
    //   Takes ownership of pkVolume into the first empty slot (or a new one at the end);
    //   nothing for null or for a volume already held.
    void AddBoundingVolume(NiBoundingVolume* pkVolume);

    // RemoveAllBoundingVolumes
    //   Deletes every child.
    void RemoveAllBoundingVolumes();

    // GetSize / GetBoundingVolume
    //   The size of the child array, and the child in a slot (null for an empty slot or past
    //   the size).
    std::uint32_t GetSize() const { return m_kChildren.GetSize(); }
    NiBoundingVolume* GetBoundingVolume(std::uint32_t uiIndex) const {
        return m_kChildren.GetAt(uiIndex);
    }

    // SetHitChild
    //   Records the child of the last hit.
    void SetHitChild(std::uint32_t uiIndex) { m_uiHitChild = uiIndex; }

private:
    NiPtrArray<NiBoundingVolume*> m_kChildren;
    std::uint32_t m_uiHitChild;
};
