/*
 * Cuts a private copy of the command-line text into arguments and answers searches for dash
 * switches. The constructor writes terminators into the copy and keeps pointers to the starts, so
 * the arguments live only as long as the object. A successful search flags the argument it found,
 * so one search changes what later ones can find.
 */
#include "engine/app/NiCommandLine.h"

#include <cstring>
#include <vector>

namespace {

// IsBlank
//   The separators between unquoted arguments.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

NiCommandLine::NiCommandLine(const char* pcCommandLine) {
    if (pcCommandLine != nullptr && pcCommandLine[0] != '\0') {
        const std::size_t uiLength = std::strlen(pcCommandLine);
        m_pcText = new char[uiLength + 1];
        std::memcpy(m_pcText, pcCommandLine, uiLength + 1);
        for (std::size_t i = 0; i < uiLength; i++) {
            if (m_pcText[i] == '\r' || m_pcText[i] == '\n') {
                m_pcText[i] = ' ';
            }
        }

        // Cut the copy in place; the starts are gathered first so the array is made once.
        std::vector<char*> kStarts;
        char* pc = m_pcText;
        while (*pc != '\0') {
            char* pcStart;
            // A quote counts only at the start of an argument: -a "b c" gives -a and b c, while
            // x"y z" splits at the blank into x"y and z".
            if (*pc == '"') {
                pcStart = ++pc;
                while (*pc != '\0' && *pc != '"') {
                    pc++;
                }
            } else {
                pcStart = pc;
                while (*pc != '\0' && !IsBlank(*pc)) {
                    pc++;
                }
            }
            kStarts.push_back(pcStart);
            // At the end of the text there is no separator to overwrite, and stepping past the
            // terminator would leave the copy.
            if (*pc != '\0') {
                *pc++ = '\0';
            }
            while (IsBlank(*pc)) {
                pc++;
            }
        }

        // One more than the arguments found, for slot 0: two arguments give a count of 3 and sit
        // at 1 and 2.
        m_uiArgCount = static_cast<std::uint32_t>(kStarts.size()) + 1;
        m_ppcArgs = new char*[m_uiArgCount];
        m_ppcArgs[0] = m_pcText;
        for (std::size_t i = 0; i < kStarts.size(); i++) {
            m_ppcArgs[i + 1] = kStarts[i];
        }
    }
    m_pucUsed = new std::uint8_t[m_uiArgCount]();
}

NiCommandLine::~NiCommandLine() {
    delete[] m_pucUsed;
    // The argument array exists only together with the text copy.
    if (m_pcText != nullptr) {
        delete[] m_ppcArgs;
        delete[] m_pcText;
    }
}

std::uint32_t NiCommandLine::FindSwitch(const char* pcName, bool& bFound) {
    if (pcName != nullptr && m_ppcArgs != nullptr) {
        for (std::uint32_t i = 1; i < m_uiArgCount; i++) {
            const char* pcArg = m_ppcArgs[i];
            if (m_pucUsed[i] == 0 && pcArg[0] == '-' && std::strcmp(pcArg + 1, pcName) == 0) {
                m_pucUsed[i] = 1;
                bFound = true;
                return i;
            }
        }
    }
    bFound = false;
    m_pcLastError = "option not found";
    return 0;
}

std::uint32_t NiCommandLine::HasSwitch(const char* pcName) {
    bool bFound = false;
    return FindSwitch(pcName, bFound);
}

const char* NiCommandLine::GetArg(std::uint32_t uiIndex) const {
    if (m_ppcArgs == nullptr || uiIndex >= m_uiArgCount) {
        return nullptr;
    }
    return m_ppcArgs[uiIndex];
}
