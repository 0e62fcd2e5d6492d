#include "platform/system/ProfileString.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/system/PlatformFile.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Trim
//   The text without the blanks around it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// SameName
//   Whether two names are equal without regard to ASCII letter case.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); i++) {
        if (Fold(a[i]) != Fold(b[i])) {
            return false;
        }
    }
    return true;
}

// ReadWholeFile
//   The file's bytes as they are (no text translation); false when it cannot be opened.
bool ReadWholeFile(const char* path, std::string& bytes) {
    std::unique_ptr<PlatformFile> file = PlatformFile::Open(path, "rb");
    if (file == nullptr) {
        return false;
    }
    char chunk[4096];
    std::size_t read = 0;
    while ((read = file->Read(chunk, sizeof(chunk))) > 0) {
        bytes.append(chunk, read);
    }
    return true;
}

// FindValue
//   The raw value of key in the first section named section; false when there is none.
bool FindValue(std::string_view text, std::string_view section, std::string_view key,
               std::string_view& value) {
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line =
            Trim(end == std::string_view::npos ? text : text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) {
                continue;
            }
            if (inSection) {
                return false; // only the first section of the name is read
            }
            inSection = SameName(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection) {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && SameName(Trim(line.substr(0, equals)), key)) {
            value = Trim(line.substr(equals + 1));
            return true;
        }
    }
    return false;
}

// CopyOut
//   Copies text, cut to size - 1 bytes, with a terminating NUL; the bytes copied.
DWORD CopyOut(std::string_view text, LPSTR buffer, DWORD size) {
    const std::size_t count = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                               LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
    if (lpReturnedString == nullptr || nSize == 0) {
        return 0;
    }
    std::string bytes;
    std::string_view value;
    if (lpAppName != nullptr && lpKeyName != nullptr && lpFileName != nullptr &&
        ReadWholeFile(lpFileName, bytes) && FindValue(bytes, lpAppName, lpKeyName, value)) {
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return CopyOut(value, lpReturnedString, nSize);
    }
    std::string_view fallback = lpDefault != nullptr ? lpDefault : "";
    while (!fallback.empty() && fallback.back() == ' ') {
        fallback.remove_suffix(1);
    }
    return CopyOut(fallback, lpReturnedString, nSize);
}
