#pragma once

#include "engine/core/object/NiHashMap.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"

// The culler a room group culls its rooms with: every geometry reaches its Append, which puts
// each one into the visible array only once per cull, however many portals it is seen through.
class NiPortalCuller : public NiFrustumPlaneSet {
public:
    // NiPortalCuller
    //   No visible array of its own, geometry handed to Append.
    NiPortalCuller();
    ~NiPortalCuller() override;

    // Cull
    //   Forgets what was appended, then culls as the base does.
    void Cull(NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkTarget) override;

    // Append
    //   Appends kGeometry to the visible array unless this cull appended it already.
    void Append(NiGeometry& kGeometry) override;

    // GetAppendedCount
    //   How many geometries the current (or last) cull appended.
    std::uint32_t GetAppendedCount() const { return m_kAppended.GetCount(); }

private:
    NiHashMap<NiGeometry*, bool> m_kAppended;
};
