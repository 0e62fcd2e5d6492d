#pragma once

#include <cstdint>

#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiShader.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPropertyState.h"

class NiRenderer;
class NiSkinInstance;
class NiSkinPartition;

// The scene-graph leaf that can be drawn: its model data (shared by every clone), an optional
// skin instance and shader, and the property and effect state that the scene update pushed
// down to it. The triangle classes derive from it and do the drawing.
class NiGeometry : public NiAVObject {
    NiDeclareTypeRecord(NiGeometry, NiAVObject);

public:
    // NiGeometry
    //   Without data (everything null), or holding pkModelData.
    NiGeometry();
    explicit NiGeometry(NiGeometryData* pkModelData);

    // ~NiGeometry
    //   Tells the shader factory the geometry is going, then releases model data, shader,
    //   skin instance, effect state and property state.
    ~NiGeometry() override;

    // NiObject's operations, each handling its base class's part first (NiObject.h).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;
    void AfterLink(NiObjectStream& kStream) override;

    // NiObjectNET's: a vertex controller given this geometry marks its data VOLATILE.
    void SetModelDataVolatile() override;

    // NiAVObject's operations (NiAVObject.h).
    void ApplyTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate,
                        bool bOnLeft) override;
    void SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                 bool& bRigid) override;
    void PushProperties(NiPropertyState* pkState) override;
    void PushEffects(NiDynamicEffectState* pkState) override;
    void UpdateWorldBound() override;
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;
    void PurgeRendererData(NiRenderer* pkRenderer) override;

    // RenderImmediate
    //   Makes this geometry's states the renderer's current ones and lets each controller
    //   prepare its output (OnPreDisplay); draws nothing here. Nothing for a null renderer.
    virtual void RenderImmediate(NiRenderer* pkRenderer);

    // SetModelData
    //   Holds pkModelData instead of the current data (null is ignored), telling the
    //   collision object first.
    virtual void SetModelData(NiGeometryData* pkModelData);

    // CalculateNormals
    //   The model data's CalculateNormals; nothing without data.
    virtual void CalculateNormals();

    // UpdateDataConsistency
    //   Makes the model data STATIC, or VOLATILE when a vertex controller animates it or the
    //   skin cannot be drawn by the hardware (bHardwareOnly: only a missing partition counts).
    virtual void UpdateDataConsistency(bool bHardwareOnly);

    // GetModelData / GetSkinInstance / GetShader / GetPropertyState / GetEffectState
    //   What the geometry holds, or null.
    NiGeometryData* GetModelData() const { return m_spModelData; }
    NiSkinInstance* GetSkinInstance() const { return m_spSkinInstance; }
    NiShader* GetShader() const { return m_spShader; }
    NiPropertyState* GetPropertyState() const { return m_spPropertyState; }
    NiDynamicEffectState* GetEffectState() const { return m_spEffectState; }

    // SetSkinInstance / SetShader
    //   Hold the given object instead (null clears it).
    void SetSkinInstance(NiSkinInstance* pkSkinInstance);
    void SetShader(NiShader* pkShader) { m_spShader = pkShader; }

    // GetVertexCount / GetActiveVertexCount / GetVertices / GetNormals / GetColors /
    // GetTextures / GetTextureSets / GetModelBound
    //   The model data's, or 0 / null / a zero bound without data.
    std::uint16_t GetVertexCount() const;
    std::uint16_t GetActiveVertexCount() const;
    NiPoint3* GetVertices() const;
    NiPoint3* GetNormals() const;
    NiColorRGBA* GetColors() const;
    NiPoint2* GetTextures() const;
    std::uint16_t GetTextureSets() const;
    NiBound GetModelBound() const { return m_spModelData ? m_spModelData->GetBound() : NiBound(); }

protected:
    // CopyMembers
    //   The clone shares the model data (through its SetModelData), then NiAVObject's copy;
    //   skin instance and shader follow in FinishClone.
    void CopyMembers(NiGeometry* pkClone, NiCloneContext& kCloning);

    NiRefPtr<NiPropertyState> m_spPropertyState;
    NiRefPtr<NiDynamicEffectState> m_spEffectState;
    NiRefPtr<NiGeometryData> m_spModelData;
    // Only the geometry's own source files assign or release it (they see the skin class).
    NiRefPtr<NiSkinInstance> m_spSkinInstance;
    NiRefPtr<NiShader> m_spShader;
};

using NiGeometryPtr = NiRefPtr<NiGeometry>;
