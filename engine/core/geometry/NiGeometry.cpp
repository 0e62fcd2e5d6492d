/*
 * Implements a drawable scene leaf: streaming, cloning, bounds, culling and renderer state for one
 * mesh. Loading runs in three passes: LoadBinary queues two link IDs and records the shader's
 * name, ResolveLinks turns the IDs into model data and skin, and AfterLink checks that pair and
 * has the factory attach the shader. Cloning runs in two: CopyMembers shares the model data, then
 * FinishClone adds skin and shader. States pushed down by the scene update are kept until
 * RenderImmediate hands them to the renderer. Model data may be shared between geometries, so
 * changing it through one shows in the others.
 */
#include "engine/core/geometry/NiGeometry.h"

#include <memory>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiVisibleArray.h"

namespace {

// From this version a geometry may name its shader.
constexpr std::uint32_t SHADER_VERSION = NiStreamVersion(5, 0, 0, 21);

} // namespace

NiGeometry::NiGeometry() = default;

NiGeometry::NiGeometry(NiGeometryData* pkModelData) : m_spModelData(pkModelData) {}

NiGeometry::~NiGeometry() {
    // The factory is called while m_spShader and the other members are still held, so this must
    // stay ahead of the releases below.
    NiShaderFactory::ReleaseShaderFromGeometry(this);
    m_spModelData = nullptr;
    m_spShader = nullptr;
    m_spSkinInstance = nullptr;
    m_spEffectState = nullptr;
    m_spPropertyState = nullptr;
}

void NiGeometry::LoadBinary(NiObjectStream& kStream) {
    NiAVObject::LoadBinary(kStream);
    // Model data first, skin second: ResolveLinks takes the IDs back in this order and SaveBinary
    // writes them in it, so the three must change together.
    kStream.ReadLinkID();
    kStream.ReadLinkID();

    if (kStream.GetFileVersion() >= SHADER_VERSION) {
        bool bHasShader = false;
        kStream.LoadBool(bHasShader);
        if (bHasShader) {
            char* pcName = nullptr;
            kStream.LoadCString(pcName);
            // Takes over the loaded characters and frees them at the end of this block.
            const std::unique_ptr<char[]> spName(pcName);
            std::uint32_t uiImplementation = 0;
            kStream.LoadBinary(uiImplementation);
            // A plain record of the name until the factory attaches the real shader.
            NiRefPtr<NiShader> spShader = new NiShader;
            spShader->SetName(spName.get());
            spShader->SetImplementation(uiImplementation);
            m_spShader = spShader;
        }
    }
}

void NiGeometry::ResolveLinks(NiObjectStream& kStream) {
    NiAVObject::ResolveLinks(kStream);
    m_spModelData = kStream.GetObjectFromLinkIDAs<NiGeometryData>();
    m_spSkinInstance = kStream.GetObjectFromLinkIDAs<NiSkinInstance>();
}

void NiGeometry::AfterLink(NiObjectStream& kStream) {
    NiAVObject::AfterLink(kStream);
    // A skin whose weights or partition name vertices the mesh does not have would have the
    // skinning write past the vertex arrays.
    if (m_spSkinInstance && m_spModelData &&
        !m_spSkinInstance->IsValidForModelData(*m_spModelData)) {
        // Only marks the stream as failed; the two objects stay linked and the shader step below
        // still runs.
        kStream.SetReadFailed();
    }
    if (m_spShader) {
        // Held while the factory may replace it.
        NiRefPtr<NiShader> spRecord = m_spShader;
        NiShaderFactory::AttachShaderByNameToGeometry(this, spRecord->GetName(),
                                                      spRecord->GetImplementation());
    }
}

// Registers the objects that SaveBinary writes as link IDs. The shader is not among them, because
// it is stored by name inside this object's own data. When the base class returns false, nothing
// further is registered.
bool NiGeometry::RegisterForSave(NiObjectStream& kStream) {
    if (!NiAVObject::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spModelData) {
        m_spModelData->RegisterForSave(kStream);
    }
    if (m_spSkinInstance) {
        m_spSkinInstance->RegisterForSave(kStream);
    }
    return true;
}

void NiGeometry::SaveBinary(NiObjectStream& kStream) {
    NiAVObject::SaveBinary(kStream);
    kStream.SaveLinkID(m_spModelData);
    kStream.SaveLinkID(m_spSkinInstance);
    // A shader without a name is saved as no shader, since AfterLink can only attach one by name.
    // The bool and the two fields after it match what LoadBinary reads from SHADER_VERSION on.
    const bool bHasShader = m_spShader && m_spShader->GetName();
    kStream.SaveBool(bHasShader);
    if (bHasShader) {
        kStream.SaveCString(m_spShader->GetName());
        kStream.SaveBinary(m_spShader->GetImplementation());
    }
}

// Skin and model data are compared through their own IsEqual, so two geometries need not share the
// same objects to be equal. Shader, property state and effect state take no part.
bool NiGeometry::IsEqual(NiObject* pkObject) {
    if (!NiAVObject::IsEqual(pkObject)) {
        return false;
    }
    NiGeometry* pkOther = NiDynamicCast<NiGeometry>(pkObject);
    if (!pkOther) {
        return false;
    }
    NiSkinInstance* pkSkin = m_spSkinInstance;
    NiSkinInstance* pkOtherSkin = pkOther->m_spSkinInstance;
    // One null and one set is a difference. Past this test both exist or neither does, so
    // pkOtherSkin needs no check of its own below.
    if ((pkSkin == nullptr) != (pkOtherSkin == nullptr)) {
        return false;
    }
    if (pkSkin && !pkSkin->IsEqual(pkOtherSkin)) {
        return false;
    }
    NiGeometryData* pkData = m_spModelData;
    NiGeometryData* pkOtherData = pkOther->m_spModelData;
    if ((pkData == nullptr) != (pkOtherData == nullptr)) {
        return false;
    }
    return !pkData || pkData->IsEqual(pkOtherData);
}

void NiGeometry::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiAVObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiGeometry::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakePointerString("m_spModelData", m_spModelData));
    kStrings.Add(NiMakePointerString("m_spSkinInstance", m_spSkinInstance));
    kStrings.Add(NiMakeTextString("m_spShader", m_spShader ? m_spShader->GetName() : nullptr));
}

void NiGeometry::FinishClone(NiCloneContext& kCloning) {
    NiAVObject::FinishClone(kCloning);
    NiObject* pkFound = nullptr;
    // The clone map leads from an original to its clone; without an entry there is no clone to
    // complete.
    if (!kCloning.m_kCloneMap.GetAt(this, pkFound)) {
        return;
    }
    NiGeometry* pkClone = NiDynamicCast<NiGeometry>(pkFound);
    if (!pkClone) {
        return;
    }

    if (m_spSkinInstance) {
        NiObject* pkSkinClone = nullptr;
        // A skin that is already in the map keeps its existing clone, so geometries sharing a skin
        // can share the clone too. Only a clone made here is also finished here.
        if (!kCloning.m_kCloneMap.GetAt(m_spSkinInstance, pkSkinClone)) {
            pkSkinClone = m_spSkinInstance->MakeClone(kCloning);
            m_spSkinInstance->FinishClone(kCloning);
        }
        pkClone->m_spSkinInstance = NiDynamicCast<NiSkinInstance>(pkSkinClone);
    }

    if (m_spShader) {
        // An exact NiShader, not a derived type, is just the name record that LoadBinary makes, so
        // the clone gets its own copy of that record. For a derived type the factory attaches a
        // shader to the clone by the same name and implementation.
        if (m_spShader->GetTypeRecord() == NiShader::GetStaticTypeRecord()) {
            NiRefPtr<NiShader> spRecord = new NiShader;
            spRecord->SetName(m_spShader->GetName());
            spRecord->SetImplementation(m_spShader->GetImplementation());
            pkClone->m_spShader = spRecord;
        } else {
            NiShaderFactory::AttachShaderByNameToGeometry(pkClone, m_spShader->GetName(),
                                                          m_spShader->GetImplementation());
        }
    }
}

void NiGeometry::SetModelDataVolatile() {
    if (m_spModelData) {
        m_spModelData->SetConsistency(NiGeometryData::VOLATILE);
    }
}

// Bakes a transform into the vertices and normals and then recomputes the bound. Without bOnLeft
// it acts directly in model space. With bOnLeft it is meant to act after the local transform, so
// it is first rewritten as a model-space change with the same result. The arrays belong to the
// model data, so other geometries sharing it change as well.
void NiGeometry::ApplyTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate,
                                bool bOnLeft) {
    if (!m_spModelData) {
        return;
    }
    const std::uint32_t uiCount = GetActiveVertexCount();
    NiPoint3* pkVertex = m_spModelData->GetVertices();
    NiPoint3* pkNormal = m_spModelData->GetNormals();

    NiMatrix3 kPointMatrix = kRotate;
    NiPoint3 kOffset = kTranslate;
    if (bOnLeft) {
        const NiMatrix3& kLocal = m_kLocal.m_kRotate;
        // With local rotation R, translation T and scale s, a vertex v sits at s*R*v + T. Solving
        // for the vertex that lands where the transform sends that point gives the matrix
        // transpose(R)*kRotate*R and the offset transpose(R)*(kRotate*T + kTranslate - T)/s. This
        // relies on R being a pure rotation, whose transpose is its inverse, and on s not being
        // zero.
        kPointMatrix = kLocal.TransposeTimes(kRotate * kLocal);
        const NiPoint3 kMoved =
            kRotate.TimesPoint(m_kLocal.m_kTranslate) + kTranslate - m_kLocal.m_kTranslate;
        // Multiplying the row vector by R applies its transpose. With no rotations, T = (10,0,0),
        // s = 2 and kTranslate = (4,0,0), the offset is (2,0,0): vertex (1,0,0) becomes (3,0,0)
        // and its place moves from 12 to 16, the 4 asked for.
        kOffset = NiPoint3::TimesMatrix(kMoved, kLocal) * (1.0f / m_kLocal.m_fScale);
    }

    for (std::uint32_t ui = 0; pkVertex && ui < uiCount; ui++) {
        pkVertex[ui] = kPointMatrix.TimesPoint(pkVertex[ui]) + kOffset;
    }
    if (pkNormal) {
        // Normals go through the inverse transpose; a singular matrix leaves its adjugate.
        NiMatrix3 kInverse;
        kPointMatrix.Inverse(kInverse);
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            pkNormal[ui] = NiPoint3::TimesMatrix(pkNormal[ui], kInverse);
        }
    }

    NiBound kBound;
    // Without vertices the count passed is 0, so the null pointer goes with an empty range.
    kBound.ComputeFromData(pkVertex ? static_cast<int>(uiCount) : 0, pkVertex);
    m_spModelData->SetBound(kBound);
}

// Runs after the base class so that a skin overrides its answer: the shape follows bones, so it
// needs updating even when its own transform is still. The two reference parameters carry that
// result back to the caller.
void NiGeometry::SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                         bool& bRigid) {
    NiAVObject::SetSelectiveUpdateFlags(bSelectiveUpdate, bSelectiveUpdateTransforms, bRigid);
    if (m_spSkinInstance) {
        SetSelectiveUpdateTransforms(true);
        SetSelectiveUpdate(true);
        bSelectiveUpdate = true;
        bRigid = false;
    }
}

void NiGeometry::PushProperties(NiPropertyState* pkState) {
    m_spPropertyState = DerivePropertyState(pkState, true);
}

void NiGeometry::PushEffects(NiDynamicEffectState* pkState) {
    m_spEffectState = pkState;
}

// The skinned bound replaces the model data's, which describes the undeformed vertices. Either one
// is in model space and goes through m_kWorld.
void NiGeometry::UpdateWorldBound() {
    if (m_spSkinInstance) {
        NiBound kSkinBound;
        m_spSkinInstance->GetSkinnedBound(kSkinBound);
        m_kWorldBound.Transform(kSkinBound, m_kWorld);
    } else {
        m_kWorldBound.Transform(GetModelBound(), m_kWorld);
    }
}

void NiGeometry::AppendVisible(NiFrustumPlaneSet& kCuller) {
    // A culler that asks for virtual appending gets the object itself; otherwise the virtual call
    // is skipped and the geometry goes straight into the visible array, if there is one.
    if (kCuller.GetUseVirtualAppend()) {
        kCuller.Append(*this);
        return;
    }
    NiVisibleArray* pkVisible = kCuller.GetVisibleArray();
    if (pkVisible) {
        pkVisible->Add(*this);
    }
}

void NiGeometry::PurgeRendererData(NiRenderer* pkRenderer) {
    NiAVObject::PurgeRendererData(pkRenderer);
    if (!pkRenderer) {
        return;
    }
    if (m_spModelData) {
        pkRenderer->PurgeGeometryData(m_spModelData);
    }
    if (m_spSkinInstance) {
        pkRenderer->PurgeSkinInstance(m_spSkinInstance);
        pkRenderer->PurgeSkinPartitionRendererData(m_spSkinInstance->GetSkinPartition());
    }
}

void NiGeometry::RenderImmediate(NiRenderer* pkRenderer) {
    if (!pkRenderer) {
        return;
    }
    pkRenderer->SetCurrentStates(m_spPropertyState, m_spEffectState);
    // The smart pointer keeps the current controller alive through OnPreDisplay, so GetNext can
    // still be called if the controller is detached meanwhile.
    for (NiRefPtr<NiTimeController> spController = GetControllers(); spController;
         spController = spController->GetNext()) {
        spController->OnPreDisplay();
    }
}

void NiGeometry::SetModelData(NiGeometryData* pkModelData) {
    if (!pkModelData) {
        return;
    }
    // Both calls run while the geometry still holds the old data; the new data is assigned last.
    if (m_spCollisionObject) {
        m_spCollisionObject->NotifyModelDataReplaced();
        m_spCollisionObject->UpdateWorldData();
    }
    m_spModelData = pkModelData;
}

void NiGeometry::CalculateNormals() {
    if (m_spModelData) {
        m_spModelData->CalculateNormals();
    }
}

void NiGeometry::UpdateDataConsistency(bool bHardwareOnly) {
    if (!m_spModelData) {
        return;
    }
    // Starts from STATIC and only ever moves to VOLATILE, so the result does not depend on any
    // earlier setting.
    NiGeometryData::Consistency eConsistency = NiGeometryData::STATIC;
    for (NiTimeController* pkController = GetControllers(); pkController;
         pkController = pkController->GetNext()) {
        if (pkController->IsVertexController()) {
            eConsistency = NiGeometryData::VOLATILE;
            break;
        }
    }
    if (m_spSkinInstance) {
        const bool bHasPartition = m_spSkinInstance->GetSkinPartition() != nullptr;
        // A skin without a partition is VOLATILE in either mode. With one, bHardwareOnly keeps the
        // result found so far; otherwise a current renderer lacking the hardware skinning flag
        // makes it VOLATILE, and having no renderer changes nothing.
        if (!bHasPartition) {
            eConsistency = NiGeometryData::VOLATILE;
        } else if (!bHardwareOnly) {
            const NiRenderer* pkRenderer = NiRenderer::GetRenderer();
            if (pkRenderer && (pkRenderer->GetFlags() & NiRenderer::CAPS_HARDWARESKINNING) == 0) {
                eConsistency = NiGeometryData::VOLATILE;
            }
        }
    }
    m_spModelData->SetConsistency(eConsistency);
}

void NiGeometry::SetSkinInstance(NiSkinInstance* pkSkinInstance) {
    m_spSkinInstance = pkSkinInstance;
}

std::uint16_t NiGeometry::GetVertexCount() const {
    return m_spModelData ? m_spModelData->GetVertexCount() : 0;
}

// Limits the active count to the real one, because ApplyTransform uses it to index the arrays.
// With 100 vertices, an active count of 120 gives 100 and one of 40 gives 40.
std::uint16_t NiGeometry::GetActiveVertexCount() const {
    if (!m_spModelData) {
        return 0;
    }
    const std::uint16_t usActive = m_spModelData->GetActiveVertexCount();
    const std::uint16_t usCount = m_spModelData->GetVertexCount();
    return usActive < usCount ? usActive : usCount;
}

NiPoint3* NiGeometry::GetVertices() const {
    return m_spModelData ? m_spModelData->GetVertices() : nullptr;
}

NiPoint3* NiGeometry::GetNormals() const {
    return m_spModelData ? m_spModelData->GetNormals() : nullptr;
}

NiColorRGBA* NiGeometry::GetColors() const {
    return m_spModelData ? m_spModelData->GetColors() : nullptr;
}

NiPoint2* NiGeometry::GetTextures() const {
    return m_spModelData ? m_spModelData->GetTextures() : nullptr;
}

std::uint16_t NiGeometry::GetTextureSets() const {
    return m_spModelData ? m_spModelData->GetTextureSets() : 0;
}

void NiGeometry::CopyMembers(NiGeometry* pkClone, NiCloneContext& kCloning) {
    // Called through the clone's virtual SetModelData, so a derived class can react. Null data is
    // ignored there and leaves the clone without any.
    pkClone->SetModelData(m_spModelData);
    NiAVObject::CopyMembers(pkClone, kCloning);
}
