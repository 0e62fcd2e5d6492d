#pragma once

// A window's own instance of an image set: one scene node per frame holding the frame's quad
// with the frame's alpha property (or a new one with flags 237, test reference 0) and a new
// texturing property (apply mode 2) whose base map shows the set's texture. A window hangs one
// of these nodes under itself at a time. The instance holds a reference to its set.

#include <cstdint>
#include <vector>

#include "client/ui/KtImageSet.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiTexturingProperty.h"

class KtImageSetInst : public NiRefObject {
public:
    // The apply mode of the frames' texturing properties.
    static constexpr std::uint32_t kApplyMode = 2;

    // KtImageSetInst
    //   Builds a node for every frame of pkSet (none for a null set): the quad, then the
    //   alpha property, then the texturing property attached; each node's properties and
    //   transforms updated once.
    explicit KtImageSetInst(KtImageSet* pkSet);
    ~KtImageSetInst() override;

    KtImageSetInst(const KtImageSetInst&) = delete;
    KtImageSetInst& operator=(const KtImageSetInst&) = delete;

    // SetTexture
    //   Every frame node's texturing property shows pkTexture as its base texture; the shared
    //   set keeps it when it is a NiSourceTexture, else none.
    void SetTexture(NiTexture* pkTexture);

    // GetImageSet
    //   The set the instance shows, or null.
    KtImageSet* GetImageSet() const { return m_spSet; }

    // GetNodeCount / GetNode
    //   The number of frame nodes; the node of frame uiIndex, null past the last.
    std::uint32_t GetNodeCount() const { return static_cast<std::uint32_t>(m_kNodes.size()); }
    NiNode* GetNode(std::uint32_t uiIndex) const;

    // GetTexturingProperty
    //   The texturing property of frame uiIndex's node, null past the last.
    NiTexturingProperty* GetTexturingProperty(std::uint32_t uiIndex) const;

private:
    KtImageSetPtr m_spSet;
    std::vector<NiNodePtr> m_kNodes;
    std::vector<NiRefPtr<NiTexturingProperty>> m_kTexturing;
};

using KtImageSetInstPtr = NiRefPtr<KtImageSetInst>;
