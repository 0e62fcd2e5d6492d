#include "engine-ext/PropertyRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <strings.h>

#include "engine-ext/CBaseObject.h"
#include "engine-ext/Property.h"
#include "engine-ext/PropertySet.h"
#include "platform/system/PlatformFile.h"

namespace {

// The longest settings line read; the rest of a longer line is skipped.
constexpr std::size_t kLineSize = 1024;

// Trim
//   The text without leading and trailing blanks and line ends.
std::string Trim(const std::string& kText) {
    const char* const pcBlanks = " \t\r\n";
    const std::size_t uiFirst = kText.find_first_not_of(pcBlanks);
    if (uiFirst == std::string::npos) {
        return std::string();
    }
    const std::size_t uiLast = kText.find_last_not_of(pcBlanks);
    return kText.substr(uiFirst, uiLast - uiFirst + 1);
}

// FindProperty
//   The property of the object's class, or of a class above it, whose name matches without
//   regard to case; null when none does.
Property* FindProperty(const CBaseObject& kObject, const std::string& kKey) {
    for (const PropertySet* pkSet = kObject.GetPropertySet(); pkSet != nullptr;
         pkSet = pkSet->GetParent()) {
        for (const auto& kEntry : pkSet->GetProperties()) {
            if (strcasecmp(kEntry.first.c_str(), kKey.c_str()) == 0) {
                return kEntry.second;
            }
        }
    }
    return nullptr;
}

// ParseValue
//   The text as a value of the type; false when it does not read as one in full.
bool ParseValue(const std::string& kText, PropertyType eType, PropertyValue& kValue) {
    kValue.eType = eType;
    const char* pcText = kText.c_str();
    char* pcEnd = nullptr;
    errno = 0;
    switch (eType) {
    case PropertyType::Bool:
        if (kText == "1" || strcasecmp(pcText, "true") == 0) {
            kValue.bValue = true;
            return true;
        }
        if (kText == "0" || strcasecmp(pcText, "false") == 0) {
            kValue.bValue = false;
            return true;
        }
        return false;
    case PropertyType::Int: {
        const long lValue = std::strtol(pcText, &pcEnd, 10);
        if (kText.empty() || *pcEnd != '\0' || errno != 0 || lValue < INT32_MIN ||
            lValue > INT32_MAX) {
            return false;
        }
        kValue.iValue = static_cast<std::int32_t>(lValue);
        return true;
    }
    case PropertyType::UnsignedInt: {
        const unsigned long ulValue = std::strtoul(pcText, &pcEnd, 10);
        if (kText.empty() || kText[0] == '-' || *pcEnd != '\0' || errno != 0 ||
            ulValue > UINT32_MAX) {
            return false;
        }
        kValue.uiValue = static_cast<std::uint32_t>(ulValue);
        return true;
    }
    case PropertyType::Float:
        kValue.fValue = std::strtof(pcText, &pcEnd);
        return !kText.empty() && *pcEnd == '\0' && errno == 0;
    }
    return false;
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
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(pcPath, "rt");
    if (!spFile) {
        return false;
    }
    std::vector<CBaseObject*> kSection;
    char acLine[kLineSize];
    while (spFile->GetLine(acLine, sizeof(acLine))) {
        const std::string kLine = Trim(acLine);
        if (kLine.empty() || kLine[0] == ';') {
            continue;
        }
        if (kLine[0] == '[') {
            const std::size_t uiClose = kLine.find(']');
            const std::string kName = Trim(
                kLine.substr(1, uiClose == std::string::npos ? std::string::npos : uiClose - 1));
            kSection.clear();
            for (CBaseObject* pkObject : m_kObjects) {
                if (strcasecmp(pkObject->m_strName.c_str(), kName.c_str()) == 0) {
                    kSection.push_back(pkObject);
                }
            }
            continue;
        }
        const std::size_t uiEquals = kLine.find('=');
        if (uiEquals == std::string::npos) {
            continue;
        }
        const std::string kKey = Trim(kLine.substr(0, uiEquals));
        const std::string kText = Trim(kLine.substr(uiEquals + 1));
        for (CBaseObject* pkObject : kSection) {
            const Property* pkProperty = FindProperty(*pkObject, kKey);
            PropertyValue kValue;
            if (pkProperty != nullptr && ParseValue(kText, pkProperty->GetType(), kValue)) {
                pkProperty->Set(pkObject, kValue);
            }
        }
    }
    return true;
}
