/*
 * Keeps a list of pixel rectangles with one shared texturing property, and turns a rectangle into
 * four positioned, textured corners on request. Edits to the list or the property set change
 * flags, which tell the renderer that geometry it built earlier is out of date. Draw passes the
 * whole object to the renderer, while GetScreenRectVertices looks up the target and texture sizes
 * and leaves the arithmetic to PlaceScreenRect. Loading takes two passes: LoadBinary reads the
 * rectangles and queues a link, and ResolveLinks later turns that link into the property.
 */
#include "engine/core/target/NiScreenTexture.h"

#include <new>

#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/target/NiRenderTargetGroup.h"

namespace {

// WrapInto
//   iValue brought into 0 .. uiSize - 1 by adding or subtracting uiSize (uiSize above 0).
std::int64_t WrapInto(std::int64_t iValue, std::uint32_t uiSize) {
    // The size is widened to signed 64 bits so that the remainder is taken in signed arithmetic;
    // with an unsigned size a negative iValue would be converted to a huge positive number.
    const std::int64_t iSize = uiSize;
    // The remainder keeps the sign of iValue: for a size of 640, 700 gives 60, while -10 gives -10
    // and needs 640 added to become 630.
    const std::int64_t iWrapped = iValue % iSize;
    return iWrapped < 0 ? iWrapped + iSize : iWrapped;
}

} // namespace

NiScreenTexture::NiScreenTexture() : m_uiChangeFlags(0), m_pkRendererData(nullptr) {}

NiScreenTexture::~NiScreenTexture() {
    // m_pkRendererData is a plain pointer that this class does not free, so the renderer has to be
    // told while the object still exists.
    NiRenderer::RemoveScreenTextureRendererData(this);
}

NiObject* NiScreenTexture::CreateObject() {
    return new (std::nothrow) NiScreenTexture;
}

NiObject* NiScreenTexture::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiScreenTexture* pkClone = new (std::nothrow) NiScreenTexture;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiScreenTexture::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    m_kScreenRects.RemoveAll();

    std::uint32_t uiCount = 0;
    kStream.LoadBinary(uiCount);
    // The count comes from the stream, so it is checked against 28 bytes per rectangle before any
    // memory is reserved for it. A refused count is treated as an empty list.
    if (!kStream.CanRead(uiCount, SCREEN_RECT_BYTES)) {
        uiCount = 0;
    }
    if (uiCount > m_kScreenRects.GetAllocatedSize()) {
        m_kScreenRects.Reallocate(uiCount);
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        ScreenRect kRect;
        // The fields are read in the order SaveBinary writes them, top before left; changing one
        // side alone would shift every value after it.
        kStream.LoadBinary(kRect.m_sPixTop);
        kStream.LoadBinary(kRect.m_sPixLeft);
        kStream.LoadBinary(kRect.m_usPixWidth);
        kStream.LoadBinary(kRect.m_usPixHeight);
        kStream.LoadBinary(kRect.m_usTexTop);
        kStream.LoadBinary(kRect.m_usTexLeft);
        kRect.m_kColor.LoadBinary(kStream);
        m_kScreenRects.Add(kRect);
    }
    // This only queues the property's link. ResolveLinks takes it up later, so the two calls must
    // stay matched.
    kStream.ReadLinkID();
}

void NiScreenTexture::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);
    m_spTexProp = kStream.GetObjectFromLinkIDAs<NiTexturingProperty>();
}

bool NiScreenTexture::RegisterForSave(NiObjectStream& kStream) {
    if (!NiObject::RegisterForSave(kStream)) {
        return false;
    }
    // SaveBinary writes just a link to the property, so the property has to be registered with the
    // stream as an object of its own.
    if (m_spTexProp) {
        m_spTexProp->RegisterForSave(kStream);
    }
    return true;
}

void NiScreenTexture::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    const std::uint32_t uiCount = m_kScreenRects.GetSize();
    kStream.SaveBinary(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const ScreenRect kRect = m_kScreenRects.GetAt(ui);
        kStream.SaveBinary(kRect.m_sPixTop);
        kStream.SaveBinary(kRect.m_sPixLeft);
        kStream.SaveBinary(kRect.m_usPixWidth);
        kStream.SaveBinary(kRect.m_usPixHeight);
        kStream.SaveBinary(kRect.m_usTexTop);
        kStream.SaveBinary(kRect.m_usTexLeft);
        kRect.m_kColor.SaveBinary(kStream);
    }
    // The link follows the rectangles, where LoadBinary expects it.
    kStream.SaveLinkID(m_spTexProp);
}

bool NiScreenTexture::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiScreenTexture* pkOther = NiDynamicCast<NiScreenTexture>(pkObject);
    if (!pkOther || GetNumScreenRects() != pkOther->GetNumScreenRects()) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < GetNumScreenRects(); ui++) {
        // Rectangles are compared by position in the list and with exact colour values, so the
        // same rectangles in another order are not equal.
        if (!(m_kScreenRects.GetAt(ui) == pkOther->m_kScreenRects.GetAt(ui))) {
            return false;
        }
    }
    // Two absent properties count as equal and one absent property as unequal. Past this point
    // both pointers are set, so the contents can be compared.
    if (!m_spTexProp || !pkOther->m_spTexProp) {
        return !m_spTexProp && !pkOther->m_spTexProp;
    }
    return m_spTexProp->IsEqual(pkOther->m_spTexProp);
}

void NiScreenTexture::Draw(NiRenderer* pkRenderer) {
    if (pkRenderer && pkRenderer->IsRenderingAllowed()) {
        pkRenderer->RenderScreenTexture(this);
    }
}

std::uint32_t NiScreenTexture::AddNewScreenRect(std::int16_t sTop, std::int16_t sLeft,
                                                std::uint16_t usWidth, std::uint16_t usHeight,
                                                std::uint16_t usTexTop, std::uint16_t usTexLeft,
                                                const NiColorRGBA& kColor) {
    ScreenRect kRect;
    kRect.m_sPixTop = sTop;
    kRect.m_sPixLeft = sLeft;
    kRect.m_usPixWidth = usWidth;
    kRect.m_usPixHeight = usHeight;
    kRect.m_usTexTop = usTexTop;
    kRect.m_usTexLeft = usTexLeft;
    kRect.m_kColor = kColor;
    MarkAsChanged(EVERYTHING_MASK);
    return m_kScreenRects.Add(kRect);
}

bool NiScreenTexture::SetScreenRect(std::uint32_t uiIndex, const ScreenRect& kRect) {
    // A refused index returns before the flags are touched, so a failed call does not cause a
    // rebuild.
    if (!m_kScreenRects.SetAt(uiIndex, kRect)) {
        return false;
    }
    MarkAsChanged(EVERYTHING_MASK);
    return true;
}

void NiScreenTexture::RemoveAllScreenRects() {
    m_kScreenRects.RemoveAll();
    MarkAsChanged(EVERYTHING_MASK);
}

void NiScreenTexture::SetTexturingProperty(NiTexturingProperty* pkProperty) {
    m_spTexProp = pkProperty;
    // Only the texture bit is added; bits already waiting from earlier rectangle edits stay set.
    MarkAsChanged(TEXTURE_MASK);
}

NiTexture* NiScreenTexture::GetTexture() const {
    return m_spTexProp ? m_spTexProp->GetBaseTexture() : nullptr;
}

bool NiScreenTexture::PlaceScreenRect(const ScreenRect& kRect, std::uint32_t uiTargetWidth,
                                      std::uint32_t uiTargetHeight, std::uint32_t uiTexWidth,
                                      std::uint32_t uiTexHeight, ScreenVertex akVertices[4]) {
    // Wrapping into a target of size 0 never ends, and a texture of size 0 has no texels.
    if (uiTargetWidth == 0 || uiTargetHeight == 0 || uiTexWidth == 0 || uiTexHeight == 0) {
        return false;
    }
    const float fLeft = static_cast<float>(WrapInto(kRect.m_sPixLeft, uiTargetWidth));
    const float fTop = static_cast<float>(WrapInto(kRect.m_sPixTop, uiTargetHeight));
    const float fWidth = static_cast<float>(kRect.m_usPixWidth);
    const float fHeight = static_cast<float>(kRect.m_usPixHeight);
    const float fTexWidth = static_cast<float>(uiTexWidth);
    const float fTexHeight = static_cast<float>(uiTexHeight);

    // The half pixel moves the whole rectangle without changing its size: left 10 with width 100
    // runs from 9.5 to 109.5.
    const float fX0 = fLeft - 0.5f;
    const float fX1 = fX0 + fWidth;
    const float fY0 = fTop - 0.5f;
    const float fY1 = fY0 + fHeight;
    // Texels become fractions of the texture's side, and the pixel size doubles as the texel size.
    // With a 256-wide texture, texel left 64 and width 32, U runs from 0.25 to 0.375. A rectangle
    // reaching past the texture's edge gets coordinates above 1, as nothing is clamped here.
    const float fU0 = static_cast<float>(kRect.m_usTexLeft) / fTexWidth;
    const float fU1 = fU0 + fWidth / fTexWidth;
    const float fV0 = static_cast<float>(kRect.m_usTexTop) / fTexHeight;
    const float fV1 = fV0 + fHeight / fTexHeight;

    const float afCorners[4][4] = {
        {fX0, fY0, fU0, fV0}, {fX0, fY1, fU0, fV1}, {fX1, fY0, fU1, fV0}, {fX1, fY1, fU1, fV1}};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        akVertices[ui].m_fX = afCorners[ui][0];
        akVertices[ui].m_fY = afCorners[ui][1];
        akVertices[ui].m_fU = afCorners[ui][2];
        akVertices[ui].m_fV = afCorners[ui][3];
        akVertices[ui].m_kColor = kRect.m_kColor;
    }
    return true;
}

bool NiScreenTexture::GetScreenRectVertices(std::uint32_t uiIndex,
                                            const NiRenderTargetGroup* pkTarget,
                                            ScreenVertex akVertices[4]) const {
    NiTexture* pkTexture = GetTexture();
    // The index is tested here because GetAt yields an all-zero rectangle past the count, which
    // would otherwise be placed as if it were real.
    if (uiIndex >= GetNumScreenRects() || !pkTarget || !pkTexture) {
        return false;
    }
    return PlaceScreenRect(m_kScreenRects.GetAt(uiIndex), pkTarget->GetWidth(0),
                           pkTarget->GetHeight(0), pkTexture->GetWidth(), pkTexture->GetHeight(),
                           akVertices);
}

void NiScreenTexture::CopyMembers(NiScreenTexture* pkClone, NiCloneContext& kCloning) {
    NiObject::CopyMembers(pkClone, kCloning);
    // The clone's list is emptied first so that it ends up with exactly this object's rectangles,
    // in the same order and under the same indices.
    pkClone->m_kScreenRects.RemoveAll();
    for (std::uint32_t ui = 0; ui < m_kScreenRects.GetSize(); ui++) {
        pkClone->m_kScreenRects.Add(m_kScreenRects.GetAt(ui));
    }
    // The clone shares the property instead of getting its own, so a change made inside the
    // property shows in both. The renderer data is not copied: it belongs to this object's
    // geometry, and the clone keeps the null set by its constructor.
    pkClone->m_spTexProp = m_spTexProp;
    pkClone->m_uiChangeFlags = m_uiChangeFlags;
}
