#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/NiInterpolator.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiObject.h"

// The morph targets of a deformable geometry: a fixed number of targets, each a whole vertex
// array of the same length with a name and a weight, which the geometry morph controller blends
// by weight. When the relative-targets flag is set, target 0 is the base shape and the others
// are offsets from it. Older files kept a float key array per target; loading them gives each
// such target a float interpolator of its own, for the morph controller to adopt. The object is
// shared, never copied: cloning answers the object itself.
class NiMorphData : public NiObject {
    NiDeclareTypeRecord(NiMorphData, NiObject);

public:
    // One target: its vertices, name, current weight and, from older files, its interpolator.
    class MorphTarget {
    public:
        // MorphTarget
        //   No vertices, no name, weight 0, no interpolator.
        MorphTarget();
        ~MorphTarget();
        MorphTarget(const MorphTarget&) = delete;
        MorphTarget& operator=(const MorphTarget&) = delete;

        // GetTargetVerts
        //   The vertex array (vertices-per-target points); null while there is none.
        NiPoint3* GetTargetVerts() const { return m_spVerts.get(); }

        // ReplaceTargetVerts
        //   Takes spVerts as the vertex array, freeing the previous one.
        void ReplaceTargetVerts(std::unique_ptr<NiPoint3[]> spVerts);

        // GetName / SetName
        //   The name, null when unnamed; SetName frees the current name and keeps a copy of
        //   pcName (null leaves the target unnamed).
        const char* GetName() const { return m_spName.get(); }
        void SetName(const char* pcName);

        // GetWeight / SetWeight
        //   The current weight the morph controller blends with.
        float GetWeight() const { return m_fWeight; }
        void SetWeight(float fWeight) { m_fWeight = fWeight; }

        // GetInterpolator / SetInterpolator
        //   The float interpolator an older file's keys became; null otherwise.
        NiInterpolator* GetInterpolator() const { return m_spInterp; }
        void SetInterpolator(NiInterpolator* pkInterp) { m_spInterp = pkInterp; }

        // IsEqual
        //   True when uiNumVerts vertices compare exactly (both arrays null counts as equal; one
        //   null array as unequal unless uiNumVerts is 0) and the names are both null or equal
        //   ignoring letter case. Weights and interpolators are not compared.
        bool IsEqual(const MorphTarget& kOther, std::uint32_t uiNumVerts) const;

    private:
        std::unique_ptr<NiPoint3[]> m_spVerts;
        std::unique_ptr<char[]> m_spName;
        float m_fWeight;
        NiInterpolatorPtr m_spInterp;
    };

    // NiMorphData
    //   No targets, no vertices, relative targets off.
    NiMorphData();
    ~NiMorphData() override;

    // CreateObject
    //   A new empty morph data object for the loader registry.
    static NiObject* CreateObject();

    // LoadBinary
    //   The u32 target count, the u32 vertices per target and the relative-targets byte (set
    //   only by a 1). From 10.1.0.104 each target holds its name (counted string), f32 weight
    //   and vertex block; older files hold per target a u32 key count, a u32 key type, the float
    //   keys (which become a float interpolator of the target) and the vertices, and name the
    //   targets "MT 0", "MT 1", ... A target count the rest of the file cannot hold at 8 bytes
    //   plus one vertex block per target fails the load before anything is allocated, as do
    //   keys the file cannot hold or a key type without a float row.
    void LoadBinary(NiObjectStream& kStream) override;

    // SaveBinary
    //   Always the newer form: the counts, the flag byte (0 or 1), then per target the name
    //   (null as length 0), the weight and, with vertices, the vertex block.
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class, equal target and vertex counts, equal relative-targets flags and every pair
    //   of targets equal (MorphTarget::IsEqual); false for null.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiObject's lines, the header, both counts, the header "MorphTargets" and one name line
    //   per target ("m_pcName = NULL" for an unnamed one).
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetNumTargets / GetNumVertsPerTarget
    //   The target count and the vertex count of every target.
    std::uint32_t GetNumTargets() const { return m_uiNumTargets; }
    std::uint32_t GetNumVertsPerTarget() const { return m_uiNumVertsPerTarget; }

    // GetTarget
    //   Target uiIndex; null past the last.
    MorphTarget* GetTarget(std::uint32_t uiIndex) const;

    // ResetTargets
    //   Replaces the targets with uiNumTargets new ones, each with a vertex array of
    //   uiNumVertsPerTarget zero points (none for 0). False, leaving no targets, when the arrays
    //   cannot be allocated.
    bool ResetTargets(std::uint32_t uiNumTargets, std::uint32_t uiNumVertsPerTarget);

    // GetRelativeTargets / SetRelativeTargets
    //   Whether target 0 is the base shape and the others offsets from it.
    bool GetRelativeTargets() const { return m_bRelativeTargets; }
    void SetRelativeTargets(bool bRelative) { m_bRelativeTargets = bRelative; }

private:
    // AllocateTargets
    //   uiNumTargets new targets without vertices; false (no targets) when the array cannot be
    //   allocated.
    bool AllocateTargets(std::uint32_t uiNumTargets);

    // LoadOldTarget
    //   An older file's target uiIndex: its keys as a float interpolator, its name and vertices.
    void LoadOldTarget(NiObjectStream& kStream, std::uint32_t uiIndex);

    std::uint32_t m_uiNumTargets;
    std::uint32_t m_uiNumVertsPerTarget;
    std::unique_ptr<MorphTarget[]> m_spTargets;
    bool m_bRelativeTargets;
};

using NiMorphDataPtr = NiRefPtr<NiMorphData>;
