/*
 * Builds, clones, streams and compares a polygon whose arrays each have m_usVertices entries or
 * are null. Loading takes two steps: LoadBinary reads the arrays and link IDs, and ResolveLinks
 * later turns those IDs into properties. For saving, RegisterForSave passes the call on to the
 * properties, and SaveBinary writes the fields in the order LoadBinary reads them, so a change to
 * one needs the same change in the other.
 */
#include "engine/core/geometry/NiScreenPolygon.h"

#include "engine/core/geometry/NiGeometryArrays.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

using NiGeometryArrays::ArraysEqual;
using NiGeometryArrays::CopyArray;
using NiGeometryArrays::LoadArray;
using NiGeometryArrays::LoadPresence;

NiScreenPolygon::NiScreenPolygon() : m_usVertices(0) {}

NiScreenPolygon::NiScreenPolygon(std::uint16_t usVertices, const NiPoint3* pkVertex,
                                 const NiPoint2* pkTexture, const NiColorRGBA* pkColor)
    : m_spPropertyState(new NiPropertyState), m_usVertices(usVertices),
      m_pkVertex(CopyArray(pkVertex, usVertices)), m_pkTexture(CopyArray(pkTexture, usVertices)),
      m_pkColor(CopyArray(pkColor, usVertices)) {
    // Every polygon has its points; the stream form has no "positions follow" flag.
    if (!m_pkVertex && usVertices > 0) {
        m_pkVertex.reset(new NiPoint3[usVertices]);
    }
}

NiScreenPolygon::~NiScreenPolygon() = default;

NiObject* NiScreenPolygon::CreateObject() {
    return new NiScreenPolygon;
}

void NiScreenPolygon::SetProperty(NiProperty* pkProperty) {
    if (!pkProperty) {
        return;
    }
    // A polygon from CreateObject has no state until it is linked, so SetProperty may be the first
    // to need one.
    if (!m_spPropertyState) {
        m_spPropertyState = new NiPropertyState;
    }
    m_spPropertyState->SetProperty(pkProperty);
}

NiObject* NiScreenPolygon::MakeClone(NiCloneContext& kCloning) {
    NiScreenPolygon* pkClone =
        new NiScreenPolygon(m_usVertices, m_pkVertex.get(), m_pkTexture.get(), m_pkColor.get());
    NiObject::CopyMembers(pkClone, kCloning);
    // The constructor above has already made a default state. This replaces it, with null too, so
    // the clone of an unlinked polygon also has no state.
    pkClone->m_spPropertyState =
        m_spPropertyState ? new NiPropertyState(*m_spPropertyState) : nullptr;
    return pkClone;
}

void NiScreenPolygon::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    kStream.LoadBinary(m_usVertices);
    // The last argument is the size of one element, here 3 floats or 12 bytes: 4 points take 48
    // bytes of positions, then 32 of coordinates and 64 of colours where their flags are set.
    m_pkVertex = LoadArray<NiPoint3>(kStream, m_usVertices, 3 * sizeof(float));
    if (LoadPresence(kStream)) {
        m_pkTexture = LoadArray<NiPoint2>(kStream, m_usVertices, 2 * sizeof(float));
    }
    if (LoadPresence(kStream)) {
        m_pkColor = LoadArray<NiColorRGBA>(kStream, m_usVertices, 4 * sizeof(float));
    }
    kStream.ReadMultipleLinkIDs();
}

void NiScreenPolygon::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);
    if (!m_spPropertyState) {
        m_spPropertyState = new NiPropertyState;
    }
    const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // Called once per stored link, null ones included: it takes no index, so each call moves
        // on to the next ID. Slots go by property type, so of two links to the same type the later
        // one stays.
        NiProperty* pkProperty = kStream.GetObjectFromLinkIDAs<NiProperty>();
        if (pkProperty) {
            m_spPropertyState->SetProperty(pkProperty);
        }
    }
}

bool NiScreenPolygon::RegisterForSave(NiObjectStream& kStream) {
    if (!NiObject::RegisterForSave(kStream)) {
        return false;
    }
    for (int i = 0; m_spPropertyState && i < NiProperty::MAX_TYPES; i++) {
        NiProperty* pkProperty = m_spPropertyState->GetProperty(i);
        if (pkProperty) {
            // The answer is ignored, so a property that returns false does not keep the remaining
            // ones from being registered.
            pkProperty->RegisterForSave(kStream);
        }
    }
    return true;
}

void NiScreenPolygon::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveBinary(m_usVertices);
    // No flag tells a reader that positions are missing, so m_usVertices points must be written in
    // any case; default points stand in for a null array.
    for (std::uint32_t ui = 0; ui < m_usVertices; ui++) {
        (m_pkVertex ? m_pkVertex[ui] : NiPoint3()).SaveBinary(kStream);
    }
    kStream.SaveBool(m_pkTexture != nullptr);
    for (std::uint32_t ui = 0; m_pkTexture && ui < m_usVertices; ui++) {
        m_pkTexture[ui].SaveBinary(kStream);
    }
    kStream.SaveBool(m_pkColor != nullptr);
    for (std::uint32_t ui = 0; m_pkColor && ui < m_usVertices; ui++) {
        m_pkColor[ui].SaveBinary(kStream);
    }
    // ResolveLinks loops over the stored count, not over MAX_TYPES. Empty slots are written as
    // null links so that the number of links matches this count.
    kStream.SaveBinary(static_cast<std::uint32_t>(NiProperty::MAX_TYPES));
    for (int i = 0; i < NiProperty::MAX_TYPES; i++) {
        kStream.SaveLinkID(m_spPropertyState ? m_spPropertyState->GetProperty(i) : nullptr);
    }
}

bool NiScreenPolygon::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    // The cast relies on the base test having turned away null and objects of another type.
    const auto* pkOther = static_cast<const NiScreenPolygon*>(pkObject);
    // The counts must be compared first: ArraysEqual gets a single length for both arrays, and the
    // short circuit keeps it from running when the lengths differ.
    if (m_usVertices != pkOther->m_usVertices ||
        !ArraysEqual(m_pkVertex.get(), pkOther->m_pkVertex.get(), m_usVertices) ||
        !ArraysEqual(m_pkTexture.get(), pkOther->m_pkTexture.get(), m_usVertices) ||
        !ArraysEqual(m_pkColor.get(), pkOther->m_pkColor.get(), m_usVertices)) {
        return false;
    }
    // The properties of each type are compared by their own test, so a saved and reloaded
    // polygon equals the one it was saved from.
    for (int i = 0; i < NiProperty::MAX_TYPES; i++) {
        // A missing state reads as null in each slot, so a polygon without a state equals one
        // whose state is empty.
        NiProperty* pkMine = m_spPropertyState ? m_spPropertyState->GetProperty(i) : nullptr;
        NiProperty* pkTheirs =
            pkOther->m_spPropertyState ? pkOther->m_spPropertyState->GetProperty(i) : nullptr;
        if ((pkMine == nullptr) != (pkTheirs == nullptr)) {
            return false;
        }
        // After the test above both are set or both are null, so pkTheirs needs no check here. A
        // property shared by both polygons counts as equal without running its own test.
        if (pkMine && pkMine != pkTheirs && !pkMine->IsEqual(pkTheirs)) {
            return false;
        }
    }
    return true;
}

void NiScreenPolygon::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    kStrings.Add(NiMakeHeaderString(NiScreenPolygon::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeUShortString("m_usVertices", m_usVertices));
    kStrings.Add(NiMakePointerString("m_pkVertex", m_pkVertex.get()));
    kStrings.Add(NiMakePointerString("m_pkTexture", m_pkTexture.get()));
    kStrings.Add(NiMakePointerString("m_pkColor", m_pkColor.get()));
    for (int i = 0; m_spPropertyState && i < NiProperty::MAX_TYPES; i++) {
        NiProperty* pkProperty = m_spPropertyState->GetProperty(i);
        if (pkProperty) {
            kStrings.Add(NiMakePointerString(NiGetClassName(pkProperty), pkProperty));
        }
    }
}
