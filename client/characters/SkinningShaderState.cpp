/*
 * Switches a whole model between a special pair of shaders, one for skinned and one for unskinned
 * geometry, and its default shaders. SetNames gives the pair and CollectGeometries the root;
 * SetEnabled needs both, and fails while either shader or the root is missing. Switching off hands
 * the model back to SkinningShaderDefaults.
 */
#include "client/characters/SkinningShaderState.h"

#include "client/characters/SkinningCollectors.h"
#include "client/characters/SkinningShaderDefaults.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/scene/NiNode.h"

namespace {

// FindShader
//   The factory's best implementation of the name, or null.
NiShader* FindShader(const std::string& kName) {
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    return pkFactory
               ? pkFactory->RetrieveShader(kName.c_str(), kSkinningShaderImplementation, false)
               : nullptr;
}

} // namespace

SkinningShaderState::SkinningShaderState()
    : m_pkRoot(nullptr), m_bEnabled(0), m_bAvailable(0), m_kGeometries(0, 1) {}

SkinningShaderState::~SkinningShaderState() = default;

void SkinningShaderState::SetNames(const char* pcSkinnedName, const char* pcUnskinnedName) {
    m_kSkinnedName = pcSkinnedName ? pcSkinnedName : "";
    m_kUnskinnedName = pcUnskinnedName ? pcUnskinnedName : "";
    // New names have not been looked up yet.
    m_bAvailable = 0;
}

void SkinningShaderState::CollectGeometries(NiNode* pkRoot) {
    m_pkRoot = pkRoot;
    m_kGeometries.RemoveAll();
    SkinningGeometryCollector kCollector;
    kCollector.m_iDepth = -1;
    kCollector.Traverse(pkRoot, NiGeometry::GetStaticTypeRecord(), &m_kGeometries);
}

bool SkinningShaderState::AttachToGeometry(NiGeometry* pkGeometry) {
    if (!pkGeometry) {
        return false;
    }
    const NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    const bool bSkinned = pkSkin && pkSkin->GetSkinPartition();
    // The skin partition decides, not the skin instance alone: geometry with an instance but no
    // partition takes the unskinned name.
    NiShaderPtr spShader = FindShader(bSkinned ? m_kSkinnedName : m_kUnskinnedName);
    return spShader && NiShaderFactory::AttachShaderToGeometry(pkGeometry, spShader);
}

bool SkinningShaderState::SetEnabled(bool bOn) {
    // Both names must be found, even for a model with one kind of geometry. Success is remembered
    // until SetNames; a failure is not, so the next call looks again.
    if (!m_bAvailable) {
        if (!FindShader(m_kSkinnedName) || !FindShader(m_kUnskinnedName)) {
            return false;
        }
        m_bAvailable = 1;
    }
    if (!m_pkRoot) {
        return false;
    }
    // Gathered anew each time, so geometry added to or removed from the tree since the last call
    // is accounted for.
    CollectGeometries(m_pkRoot);
    if (bOn) {
        for (std::uint32_t ui = 0; ui < m_kGeometries.GetSize(); ui++) {
            // A failure stops here with m_bEnabled unchanged, while the geometries already handled
            // keep the new shader.
            if (!AttachToGeometry(m_kGeometries.GetAt(ui))) {
                return false;
            }
        }
        m_bEnabled = 1;
        return true;
    }
    // The release must come before Apply, because the defaults leave some geometry, such as
    // unskinned parts with the toon switch off, with whatever shader it has.
    for (std::uint32_t ui = 0; ui < m_kGeometries.GetSize(); ui++) {
        NiShaderFactory::ReleaseShaderFromGeometry(m_kGeometries.GetAt(ui));
    }
    SkinningShaderDefaults::Get().Apply(m_pkRoot);
    m_bEnabled = 0;
    return true;
}

bool SkinningShaderState::AttachSubtree(NiNode* pkNode) {
    NiPtrArray<NiGeometry*> kGeometries;
    SkinningGeometryCollector kCollector;
    kCollector.m_iDepth = -1;
    kCollector.Traverse(pkNode, NiGeometry::GetStaticTypeRecord(), &kGeometries);
    for (std::uint32_t ui = 0; ui < kGeometries.GetSize(); ui++) {
        if (!AttachToGeometry(kGeometries.GetAt(ui))) {
            return false;
        }
    }
    // Brings the whole model back to its current state: while disabled, this takes the shaders
    // just attached off again wherever pkNode lies below the root.
    return SetEnabled(m_bEnabled != 0);
}
