/*
 * Keeps a list of borrowed object pointers, refusing name clashes at registration, and fills their
 * properties from an INI-style file. The load takes the section from the object's name and the key
 * from the property's name, converts the text by the property's type and passes it to the
 * property's setter. Objects must be registered before the load reaches the end of the list to
 * receive values.
 */
#include "engine-ext/PropertyRegistry.h"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "engine-ext/CBaseObject.h"
#include "engine-ext/Property.h"
#include "engine-ext/PropertySet.h"
#include "platform/system/FileAccess.h"
#include "platform/system/ProfileString.h"

namespace {

// The text the profile reader gives for a key that is not there.
constexpr const char* kAbsentText = "STRING_DEFAULT";
// The value buffer and the size the reader is told (at most 254 characters).
constexpr std::size_t kValueBufferSize = 256;
constexpr DWORD kValueReadSize = 255;

bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// ReadInt
//   The text as atoi reads it: blanks skipped, an optional sign, the digits up to the first
//   non-digit (none: 0); out of range it stops at INT32_MIN or INT32_MAX.
std::int32_t ReadInt(const char* pcText) {
    while (IsCSpace(*pcText)) {
        pcText++;
    }
    const bool bNegative = *pcText == '-';
    if (*pcText == '-' || *pcText == '+') {
        pcText++;
    }
    const std::int64_t iLimit = bNegative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    std::int64_t iValue = 0;
    for (; *pcText >= '0' && *pcText <= '9'; pcText++) {
        // Clamping after each digit keeps the 64-bit value from overflowing on long digit runs:
        // "2147483648" ends at 2147483647, while "-2147483648" keeps its full magnitude because
        // the negative limit is one larger.
        iValue = std::min<std::int64_t>(iValue * 10 + (*pcText - '0'), iLimit);
    }
    return static_cast<std::int32_t>(bNegative ? -iValue : iValue);
}

// ReadFloat
//   The text as atof reads it in the C locale (the decimal point is always '.').
float ReadFloat(const char* pcText) {
    // Created on the first call and kept for the whole run, so a failed creation makes this and
    // later calls return 0.
    static const locale_t s_kCLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (s_kCLocale == static_cast<locale_t>(0)) {
        return 0.0f;
    }
    return static_cast<float>(strtod_l(pcText, nullptr, s_kCLocale));
}

} // namespace

PropertyRegistry& PropertyRegistry::Get() {
    static PropertyRegistry s_kRegistry;
    return s_kRegistry;
}

bool PropertyRegistry::Register(CBaseObject* pkObject) {
    if (!pkObject) {
        return false;
    }
    for (CBaseObject* pkRegistered : m_kObjects) {
        if (pkRegistered == pkObject || pkRegistered->m_strName == pkObject->m_strName) {
            return false;
        }
    }
    // Only the pointer is stored, so an object must be unregistered before it is destroyed: later
    // registrations and lookups read its name through this list.
    m_kObjects.push_back(pkObject);
    return true;
}

bool PropertyRegistry::Unregister(CBaseObject* pkObject) {
    auto kIt = std::find(m_kObjects.begin(), m_kObjects.end(), pkObject);
    if (kIt == m_kObjects.end()) {
        return false;
    }
    m_kObjects.erase(kIt);
    return true;
}

CBaseObject* PropertyRegistry::FindObject(const char* pcName) const {
    if (!pcName) {
        return nullptr;
    }
    for (CBaseObject* pkObject : m_kObjects) {
        if (pkObject->m_strName == pcName) {
            return pkObject;
        }
    }
    return nullptr;
}

bool PropertyRegistry::LoadFromIni(const char* pcPath) {
    if (!pcPath || _access(pcPath, kAccessExists) != 0) {
        return false;
    }
    // By index: a setter may register or unregister objects.
    for (std::size_t ui = 0; ui < m_kObjects.size(); ui++) {
        // The pointer is fetched afresh on each pass because a setter that registers an object can
        // reallocate the vector.
        CBaseObject* pkObject = m_kObjects[ui];
        if (!pkObject) {
            return false;
        }
        const PropertySet* pkSet = pkObject->GetPropertySet();
        if (!pkSet) {
            // An object without a property set is skipped and the load goes on, unlike a null
            // entry, which ends it.
            continue;
        }
        for (const auto& kEntry : pkSet->GetProperties()) {
            const Property* pkProperty = kEntry.second;
            const PropertyType eType = pkProperty->GetType();
            if (eType != PropertyType::Bool && eType != PropertyType::Int &&
                eType != PropertyType::UnsignedInt && eType != PropertyType::Float) {
                return false;
            }
            char acText[kValueBufferSize] = {};
            GetPrivateProfileStringA(pkObject->m_strName.c_str(), kEntry.first.c_str(), kAbsentText,
                                     acText, kValueReadSize, pcPath);
            // An absent key leaves the property untouched; a key whose text is literally the
            // marker counts as absent too.
            if (std::strcmp(acText, kAbsentText) == 0) {
                continue;
            }
            switch (eType) {
            case PropertyType::Bool:
                // Any other text, such as "true" or "1", still calls the setter, with false.
                pkProperty->Set(pkObject, PropertyValue::From(std::strcmp(acText, "TRUE") == 0));
                break;
            case PropertyType::Int:
                pkProperty->Set(pkObject, PropertyValue::From(ReadInt(acText)));
                break;
            case PropertyType::UnsignedInt:
                // Going through the signed reader means "-1" becomes 4294967295, but "3000000000"
                // stops at 2147483647.
                pkProperty->Set(pkObject,
                                PropertyValue::From(static_cast<std::uint32_t>(ReadInt(acText))));
                break;
            case PropertyType::Float:
                pkProperty->Set(pkObject, PropertyValue::From(ReadFloat(acText)));
                break;
            }
        }
    }
    return true;
}
