/*
 * Keeps the texture maps of a piece of geometry in two arrays of owned raw pointers, and loads,
 * links, saves, compares, clones and prints them. Loading takes two passes: LoadBinary builds the
 * maps and queues counts and present flags, then ResolveLinks takes these back in the same order
 * to attach the textures and count the decals. Changes to the map array end in StoreMap, which
 * deletes what it replaces, while the setters around it keep the decal count and the multi-texture
 * flag in step. Shader maps live in a separate array that exists only once it is needed and
 * affects neither of the two.
 */
#include "engine/core/texture/NiTexturingProperty.h"

#include <new>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiDebugStrings.h"

NiRefPtr<NiTexturingProperty> NiTexturingProperty::ms_spDefault;

namespace {

// The six named slots 0 to 5 and the first decal slot, 6.
constexpr std::uint32_t INITIAL_SLOTS = 7;

// Indexed by the ClampMode value, so the order must follow the enum: 2 is WRAP_S_CLAMP_T. The
// filter names below follow FilterMode in the same way.
const char* const apcClampNames[] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T", "WRAP_S_CLAMP_T",
                                     "WRAP_S_WRAP_T"};
const char* const apcFilterNames[] = {"FILTER_NEAREST",         "FILTER_BILERP",
                                      "FILTER_TRILERP",         "FILTER_NEAREST_MIPNEAREST",
                                      "FILTER_NEAREST_MIPLERP", "FILTER_BILERP_MIPNEAREST"};

// SlotTitle
//   The title of a slot's lines in the debug strings; the base slot and the decals share one.
const char* SlotTitle(std::uint32_t uiSlot) {
    switch (uiSlot) {
    case NiTexturingProperty::DARK_INDEX:
        return "MultiTexture Dark Map";
    case NiTexturingProperty::DETAIL_INDEX:
        return "MultiTexture Detail Map";
    case NiTexturingProperty::GLOSS_INDEX:
        return "MultiTexture Gloss Map";
    case NiTexturingProperty::GLOW_INDEX:
        return "MultiTexture Glow Map";
    case NiTexturingProperty::BUMP_INDEX:
        return "MultiTexture Bump Map";
    default:
        return "MultiTexture Decal Map";
    }
}

} // namespace

NiTexturingProperty::NiTexturingProperty()
    : m_uiApplyMode(APPLY_MODULATE), m_bMultiTexture(false), m_kMaps(INITIAL_SLOTS, 1),
      m_uiDecalCount(0) {
    for (std::uint32_t ui = 0; ui < INITIAL_SLOTS; ui++) {
        m_kMaps.SetAt(ui, nullptr);
    }
}

NiTexturingProperty::NiTexturingProperty(const char* pcFileName) : NiTexturingProperty() {
    // Held while it is handed over, whatever form the creator answers it in.
    const NiRefPtr<NiTexture> spTexture =
        NiSourceTexture::Create(pcFileName, NiSourceTexture::GetDefaultFormatPrefs(), false);
    // The base map is created even when the texture is null, because SetBaseTexture makes the map
    // before it stores the pointer.
    SetBaseTexture(spTexture);
}

// The arrays hold plain pointers, so the maps have to be deleted by hand before the arrays go.
NiTexturingProperty::~NiTexturingProperty() {
    DeleteMaps();
}

NiObject* NiTexturingProperty::CreateObject() {
    return new (std::nothrow) NiTexturingProperty;
}

NiObject* NiTexturingProperty::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiTexturingProperty* pkClone = new (std::nothrow) NiTexturingProperty;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiTexturingProperty::LoadBinary(NiObjectStream& kStream) {
    // The old flags word, where the file has one, means nothing to this class.
    NiProperty::LoadBinary(kStream);
    // Maps from an earlier use of this object are deleted before RemoveAll below drops the
    // pointers to them. This also zeroes the decal count and removes the shader-map array.
    DeleteMaps();

    kStream.LoadBinary(m_uiApplyMode);
    // ApplyMode has no entries 3 and 4, so both become 2; any other value from the file is kept.
    if (m_uiApplyMode == 3 || m_uiApplyMode == 4) {
        m_uiApplyMode = APPLY_MODULATE;
    }

    // Every slot takes at least its present byte, so a count the input cannot hold is refused
    // before the array is sized for it.
    std::uint32_t uiCount = 0;
    kStream.LoadBinary(uiCount);
    if (!kStream.CanRead(uiCount, 1)) {
        // With a count of 0 the slot loop here and the one in ResolveLinks both run zero times.
        uiCount = 0;
    }
    m_kMaps.RemoveAll();
    m_kMaps.SetSize(uiCount);
    kStream.SetNumberOfLinkIDs(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        std::uint8_t ucPresent = 0;
        kStream.LoadBinary(ucPresent);
        Map* pkMap = nullptr;
        if (ucPresent != 0) {
            // The slot number alone decides the type, as the file stores none. A bump map's record
            // is six floats longer, so reading slot 5 as a plain Map would put every later read
            // out of place.
            pkMap = ui == BUMP_INDEX ? new (std::nothrow) BumpMap : new (std::nothrow) Map;
            if (!pkMap) {
                // Without the map its bytes cannot be read; the load fails.
                ucPresent = 0;
                kStream.SetReadFailed();
            } else {
                pkMap->LoadBinary(kStream);
            }
        }
        // One flag is queued for each slot, also for an empty one. After a failed allocation it is
        // 0, so ResolveLinks does not ask for a texture link that was never read.
        kStream.SetNumberOfLinkIDs(ucPresent);
        m_kMaps.SetAt(ui, pkMap);
    }

    // Older files hold no shader part; nothing is read or queued for them, and ResolveLinks
    // repeats this version test so that it does not ask for a count either.
    if (kStream.GetFileVersion() >= SHADER_MAP_VERSION) {
        std::uint32_t uiShaderCount = 0;
        kStream.LoadBinary(uiShaderCount);
        if (!kStream.CanRead(uiShaderCount, 1)) {
            uiShaderCount = 0;
        }
        kStream.SetNumberOfLinkIDs(uiShaderCount);
        // With a count of 0 no array is made, which leaves the property as if it never had shader
        // maps.
        if (uiShaderCount > 0) {
            m_spShaderMaps.reset(new (std::nothrow) NiPtrArray<ShaderMap*>(0, 1));
            if (m_spShaderMaps) {
                m_spShaderMaps->SetSize(uiShaderCount);
            } else {
                kStream.SetReadFailed();
                uiShaderCount = 0;
            }
        }
        for (std::uint32_t ui = 0; ui < uiShaderCount; ui++) {
            std::uint8_t ucPresent = 0;
            kStream.LoadBinary(ucPresent);
            ShaderMap* pkMap = nullptr;
            if (ucPresent != 0) {
                pkMap = new (std::nothrow) ShaderMap;
                if (!pkMap) {
                    ucPresent = 0;
                    kStream.SetReadFailed();
                } else {
                    pkMap->LoadBinary(kStream);
                }
            }
            kStream.SetNumberOfLinkIDs(ucPresent);
            m_spShaderMaps->SetAt(ui, pkMap);
        }
    }

    // The flag is not in the file, so it is derived from the slots just filled. The decal count
    // stays 0 until ResolveLinks.
    UpdateMultiTextureFlag(false);
}

void NiTexturingProperty::ResolveLinks(NiObjectStream& kStream) {
    NiProperty::ResolveLinks(kStream);

    // The counts and present flags are the ones LoadBinary queued; a present map queued its
    // texture link after its flag.
    const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
    // Rebuilt from the present flags: with slots 0, 6 and 7 present the count becomes 2.
    m_uiDecalCount = 0;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        if (kStream.GetNumberOfLinkIDs() == 0) {
            continue;
        }
        // The link is taken before the map is checked, so the following slots still get their own
        // links.
        NiTexture* pkTexture = kStream.GetObjectFromLinkIDAs<NiTexture>();
        Map* pkMap = m_kMaps.GetAt(ui);
        if (pkMap) {
            pkMap->SetTexture(pkTexture);
        }
        if (ui >= DECAL_BASE) {
            m_uiDecalCount++;
        }
    }

    if (kStream.GetFileVersion() >= SHADER_MAP_VERSION) {
        const std::uint32_t uiShaderCount = kStream.GetNumberOfLinkIDs();
        for (std::uint32_t ui = 0; ui < uiShaderCount; ui++) {
            if (kStream.GetNumberOfLinkIDs() == 0) {
                continue;
            }
            NiTexture* pkTexture = kStream.GetObjectFromLinkIDAs<NiTexture>();
            // GetShaderMapAt answers null when the array is absent, so the queued links are still
            // taken one by one.
            ShaderMap* pkMap = GetShaderMapAt(ui);
            if (pkMap) {
                pkMap->SetTexture(pkTexture);
            }
        }
    }
}

bool NiTexturingProperty::RegisterForSave(NiObjectStream& kStream) {
    // A false answer from the base class ends the call before any texture is registered.
    if (!NiProperty::RegisterForSave(kStream)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_kMaps.GetSize(); ui++) {
        Map* pkMap = m_kMaps.GetAt(ui);
        if (pkMap && pkMap->GetTexture()) {
            pkMap->GetTexture()->RegisterForSave(kStream);
        }
    }
    for (std::uint32_t ui = 0; ui < GetShaderMapCount(); ui++) {
        ShaderMap* pkMap = GetShaderMapAt(ui);
        if (pkMap && pkMap->GetTexture()) {
            pkMap->GetTexture()->RegisterForSave(kStream);
        }
    }
    return true;
}

// Writes the layout LoadBinary reads for the newest files, so the shader count is written even
// when it is 0. An empty slot costs just its flag: seven slots with a base and a bump map give the
// flags 1, 0, 0, 0, 0, 1, 0, each 1 followed by that map's record.
void NiTexturingProperty::SaveBinary(NiObjectStream& kStream) {
    NiProperty::SaveBinary(kStream);
    kStream.SaveBinary(m_uiApplyMode);

    const std::uint32_t uiCount = m_kMaps.GetSize();
    kStream.SaveBinary(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        Map* pkMap = m_kMaps.GetAt(ui);
        kStream.SaveBool(pkMap != nullptr);
        if (pkMap) {
            pkMap->SaveBinary(kStream);
        }
    }

    const std::uint32_t uiShaderCount = GetShaderMapCount();
    kStream.SaveBinary(uiShaderCount);
    for (std::uint32_t ui = 0; ui < uiShaderCount; ui++) {
        ShaderMap* pkMap = GetShaderMapAt(ui);
        kStream.SaveBool(pkMap != nullptr);
        if (pkMap) {
            pkMap->SaveBinary(kStream);
        }
    }
}

// Neither the decal count nor the multi-texture flag is compared. The array sizes are, so the same
// maps in arrays of seven and eight slots are unequal.
bool NiTexturingProperty::IsEqual(NiObject* pkObject) {
    if (!NiProperty::IsEqual(pkObject)) {
        return false;
    }
    NiTexturingProperty* pkOther = NiDynamicCast<NiTexturingProperty>(pkObject);
    if (!pkOther || m_uiApplyMode != pkOther->m_uiApplyMode ||
        m_kMaps.GetSize() != pkOther->m_kMaps.GetSize()) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_kMaps.GetSize(); ui++) {
        const Map* pkMine = m_kMaps.GetAt(ui);
        const Map* pkTheirs = pkOther->m_kMaps.GetAt(ui);
        if (!pkMine || !pkTheirs) {
            // At least one side is null here, so the pointers match only when both slots are
            // empty.
            if (pkMine != pkTheirs) {
                return false;
            }
            continue;
        }
        // Slot 5 holds bump maps, whose comparison adds their six values.
        if (!pkMine->IsEqual(pkTheirs)) {
            return false;
        }
    }

    // An array on one side only makes the two unequal, even when that array is empty.
    if (!m_spShaderMaps || !pkOther->m_spShaderMaps) {
        return !m_spShaderMaps && !pkOther->m_spShaderMaps;
    }
    if (GetShaderMapCount() != pkOther->GetShaderMapCount()) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < GetShaderMapCount(); ui++) {
        const ShaderMap* pkMine = GetShaderMapAt(ui);
        const ShaderMap* pkTheirs = pkOther->GetShaderMapAt(ui);
        if (!pkMine || !pkTheirs) {
            if (pkMine != pkTheirs) {
                return false;
            }
            continue;
        }
        if (!pkMine->IsEqual(pkTheirs)) {
            return false;
        }
    }
    return true;
}

void NiTexturingProperty::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiProperty::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiTexturingProperty"));

    // Shared by both loops, since the texture, modes and coordinate set belong to Map itself. The
    // caller must have skipped empty slots, as pkMap is used unchecked.
    auto AddMapLines = [&kStrings](const Map* pkMap) {
        kStrings.Add(NiMakePointerString("m_spTexture ", pkMap->GetTexture()));
        kStrings.Add(
            MakeEnumString("m_eClamp ", pkMap->GetClampMode(), apcClampNames, CLAMP_MAX_MODES));
        kStrings.Add(
            MakeEnumString("m_eFilter ", pkMap->GetFilterMode(), apcFilterNames, FILTER_MAX_MODES));
        kStrings.Add(NiMakeUIntString("m_uiTexCoord ", pkMap->GetTextureIndex()));
    };

    for (std::uint32_t ui = 0; ui < m_kMaps.GetSize(); ui++) {
        const Map* pkMap = m_kMaps.GetAt(ui);
        if (!pkMap) {
            continue;
        }
        // The number is the slot, not the decal index: the base map prints 0 and the first decal
        // prints 6 under the same title.
        kStrings.Add(NiMakeUIntString(SlotTitle(ui), ui));
        const BumpMap* pkBump = ui == BUMP_INDEX ? dynamic_cast<const BumpMap*>(pkMap) : nullptr;
        if (pkBump) {
            kStrings.Add(NiMakeFloatString("m_fLumaScale", pkBump->GetLumaScale()));
            kStrings.Add(NiMakeFloatString("m_fLumaOffset", pkBump->GetLumaOffset()));
            kStrings.Add(NiMakeFloatString("m_fBumpMat00", pkBump->GetBumpMat00()));
            kStrings.Add(NiMakeFloatString("m_fBumpMat01", pkBump->GetBumpMat01()));
            kStrings.Add(NiMakeFloatString("m_fBumpMat10", pkBump->GetBumpMat10()));
            kStrings.Add(NiMakeFloatString("m_fBumpMat11", pkBump->GetBumpMat11()));
        }
        AddMapLines(pkMap);
    }

    for (std::uint32_t ui = 0; ui < GetShaderMapCount(); ui++) {
        const ShaderMap* pkMap = GetShaderMapAt(ui);
        if (!pkMap) {
            continue;
        }
        kStrings.Add(NiMakeUIntString("Shader Map", ui));
        kStrings.Add(NiMakeUIntString("m_uiID", pkMap->GetID()));
        AddMapLines(pkMap);
    }
}

bool NiTexturingProperty::SetMap(std::uint32_t uiSlot, Map* pkMap) {
    // Slot 8 becomes decal 2. The detour keeps the decal count right, which StoreMap does not
    // touch.
    if (uiSlot >= DECAL_BASE) {
        SetDecalMap(uiSlot - DECAL_BASE, pkMap);
        return true;
    }
    // A plain Map in slot 5 would be saved without the six floats that LoadBinary expects there.
    // Null passes, as it empties the slot. On false the caller still owns pkMap.
    if (uiSlot == BUMP_INDEX && pkMap && !dynamic_cast<BumpMap*>(pkMap)) {
        return false;
    }
    StoreMap(uiSlot, pkMap);
    UpdateMultiTextureFlag(false);
    return true;
}

NiTexturingProperty::BumpMap* NiTexturingProperty::GetBumpMap() const {
    // The cast gives null for an empty slot.
    return dynamic_cast<BumpMap*>(GetMap(BUMP_INDEX));
}

NiTexture* NiTexturingProperty::GetBaseTexture() const {
    const Map* pkBase = GetBaseMap();
    return pkBase ? pkBase->GetTexture() : nullptr;
}

void NiTexturingProperty::SetBaseTexture(NiTexture* pkTexture) {
    // Null only when a missing base map could not be allocated; the call then changes nothing. The
    // same holds for the two setters below.
    Map* pkBase = BaseMap();
    if (pkBase) {
        pkBase->SetTexture(pkTexture);
    }
}

void NiTexturingProperty::SetBaseMapMode(FilterMode eMode) {
    Map* pkBase = BaseMap();
    if (pkBase) {
        pkBase->SetFilterMode(eMode);
    }
}

void NiTexturingProperty::SetBaseClampMode(ClampMode eMode) {
    Map* pkBase = BaseMap();
    if (pkBase) {
        pkBase->SetClampMode(eMode);
    }
}

NiTexturingProperty::Map* NiTexturingProperty::GetDecalMap(std::uint32_t uiIndex) const {
    // An index so large that its slot number wraps names no slot.
    if (uiIndex > UINT32_MAX - DECAL_BASE) {
        return nullptr;
    }
    return m_kMaps.GetAt(uiIndex + DECAL_BASE);
}

void NiTexturingProperty::SetDecalMap(std::uint32_t uiIndex, Map* pkMap) {
    // Index 4294967290 plus 6 would wrap to slot 0 and replace the base map; such an index stores
    // nothing.
    if (uiIndex > UINT32_MAX - DECAL_BASE) {
        return;
    }
    const std::uint32_t uiSlot = uiIndex + DECAL_BASE;
    // Past the array there is no earlier map, so only a new one can change the count.
    if (uiSlot >= m_kMaps.GetSize()) {
        StoreMap(uiSlot, pkMap);
        if (pkMap) {
            m_uiDecalCount++;
        }
    } else {
        // Looked at before StoreMap deletes it. Only a change between empty and filled moves the
        // count: with two decals, replacing one leaves 2 and clearing one leaves 1.
        const Map* pkOld = m_kMaps.GetAt(uiSlot);
        if (!pkOld && pkMap) {
            m_uiDecalCount++;
        } else if (pkOld && !pkMap) {
            m_uiDecalCount--;
        }
        StoreMap(uiSlot, pkMap);
    }
    UpdateMultiTextureFlag(false);
}

std::uint32_t NiTexturingProperty::GetShaderMapCount() const {
    return m_spShaderMaps ? m_spShaderMaps->GetSize() : 0;
}

NiTexturingProperty::ShaderMap* NiTexturingProperty::GetShaderMapAt(std::uint32_t uiIndex) const {
    return m_spShaderMaps ? m_spShaderMaps->GetAt(uiIndex) : nullptr;
}

// Creates the array on first use, even when pkMap is null.
void NiTexturingProperty::SetShaderMap(std::uint32_t uiIndex, ShaderMap* pkMap) {
    if (!m_spShaderMaps) {
        m_spShaderMaps = std::make_unique<NiPtrArray<ShaderMap*>>(0, 1);
    }
    if (uiIndex < m_spShaderMaps->GetSize()) {
        ShaderMap* pkOld = m_spShaderMaps->GetAt(uiIndex);
        m_spShaderMaps->SetAt(uiIndex, pkMap);
        // Storing the pointer that is already there must not delete it, or the slot would point at
        // a freed map.
        if (pkOld != pkMap) {
            delete pkOld;
        }
    } else if (pkMap) {
        // The size in use can be smaller than the space allocated, so the array grows only when
        // the index lies past the latter. A first map at index 4 makes room for 5.
        if (uiIndex >= m_spShaderMaps->GetAllocatedSize()) {
            m_spShaderMaps->SetSize(uiIndex + 1);
        }
        m_spShaderMaps->SetAt(uiIndex, pkMap);
    }
}

// A forced flag lasts until the next unforced update, which SetMap and SetDecalMap both make.
void NiTexturingProperty::UpdateMultiTextureFlag(bool bForce) {
    if (bForce) {
        m_bMultiTexture = true;
        return;
    }
    m_bMultiTexture = false;
    // The search starts at slot 1, so a base map alone leaves the flag false. Shader maps do not
    // count.
    for (std::uint32_t ui = BASE_INDEX + 1; ui < m_kMaps.GetSize(); ui++) {
        if (m_kMaps.GetAt(ui)) {
            m_bMultiTexture = true;
            return;
        }
    }
}

void NiTexturingProperty::CreateDefault() {
    // When memory runs out this stores null, and GetDefault then answers null.
    ms_spDefault = new (std::nothrow) NiTexturingProperty;
}

void NiTexturingProperty::ReleaseDefault() {
    ms_spDefault = nullptr;
}

void NiTexturingProperty::CopyMembers(NiTexturingProperty* pkClone, NiCloneContext& kCloning) {
    NiProperty::CopyMembers(pkClone, kCloning);
    // Has to come before the assignments below, because DeleteMaps sets the clone's decal count to
    // 0.
    pkClone->DeleteMaps();
    pkClone->m_uiApplyMode = m_uiApplyMode;
    pkClone->m_uiDecalCount = m_uiDecalCount;
    pkClone->m_bMultiTexture = m_bMultiTexture;

    pkClone->m_kMaps.RemoveAll();
    pkClone->m_kMaps.SetSize(m_kMaps.GetSize());
    for (std::uint32_t ui = 0; ui < m_kMaps.GetSize(); ui++) {
        const Map* pkMap = m_kMaps.GetAt(ui);
        // Duplicate is virtual, so slot 5 stays a BumpMap in the clone. Each copy has its own
        // transform but shares the texture.
        pkClone->m_kMaps.SetAt(ui, pkMap ? pkMap->Duplicate() : nullptr);
    }

    if (m_spShaderMaps) {
        pkClone->m_spShaderMaps = std::make_unique<NiPtrArray<ShaderMap*>>(0, 1);
        pkClone->m_spShaderMaps->SetSize(m_spShaderMaps->GetSize());
        for (std::uint32_t ui = 0; ui < m_spShaderMaps->GetSize(); ui++) {
            const ShaderMap* pkMap = m_spShaderMaps->GetAt(ui);
            // Duplicate is declared to return Map*, but a ShaderMap's copy is again a ShaderMap,
            // which the cast relies on.
            pkClone->m_spShaderMaps->SetAt(ui, pkMap ? static_cast<ShaderMap*>(pkMap->Duplicate())
                                                     : nullptr);
        }
    }
}

// Leaves the decal count and the multi-texture flag to the caller.
void NiTexturingProperty::StoreMap(std::uint32_t uiSlot, Map* pkMap) {
    // Read first, since SetAt overwrites the only pointer to the old map; a slot past the array
    // gives null.
    Map* pkOld = m_kMaps.GetAt(uiSlot);
    if (uiSlot >= m_kMaps.GetAllocatedSize()) {
        m_kMaps.SetSize(uiSlot + 1);
    }
    m_kMaps.SetAt(uiSlot, pkMap);
    // Deletes after the new pointer is in place, and not when the same map is stored again.
    if (pkOld != pkMap) {
        delete pkOld;
    }
}

void NiTexturingProperty::DeleteMaps() {
    for (std::uint32_t ui = 0; ui < m_kMaps.GetSize(); ui++) {
        delete m_kMaps.GetAt(ui);
        // Emptied at once, so a later read or a second DeleteMaps does not meet a deleted map.
        m_kMaps.SetAt(ui, nullptr);
    }
    // The multi-texture flag is left as it was; LoadBinary recomputes it and CopyMembers
    // overwrites it.
    m_uiDecalCount = 0;
    if (m_spShaderMaps) {
        for (std::uint32_t ui = 0; ui < m_spShaderMaps->GetSize(); ui++) {
            // These slots need no null, as the whole array is dropped right after the loop.
            delete m_spShaderMaps->GetAt(ui);
        }
        m_spShaderMaps.reset();
    }
}

NiTexturingProperty::Map* NiTexturingProperty::BaseMap() {
    Map* pkBase = GetBaseMap();
    if (!pkBase) {
        pkBase = new (std::nothrow) Map;
        if (pkBase) {
            // StoreMap is enough here: slot 0 counts neither as a decal nor for the multi-texture
            // flag.
            StoreMap(BASE_INDEX, pkBase);
        }
    }
    return pkBase;
}
