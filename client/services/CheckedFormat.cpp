#include "client/services/CheckedFormat.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One conversion of a format: its flags, width and precision as written, and its letter.
struct Conversion {
    std::string m_kSpec; // "%" with flags, width and precision, without length or letter
    char m_cLetter = 0;
};

// ParseConversion
//   Reads the conversion at pc (just after '%'); false for one this helper refuses: '*'
//   widths, '%n', wide characters and unknown letters. pcEnd is left after it.
bool ParseConversion(const char* pc, Conversion& kConversion, const char*& pcEnd) {
    kConversion.m_kSpec = "%";
    while (*pc == '-' || *pc == '+' || *pc == ' ' || *pc == '#' || *pc == '0') {
        kConversion.m_kSpec += *pc++;
    }
    for (int iDigits = 0; *pc >= '0' && *pc <= '9'; iDigits++) {
        if (iDigits == 3) {
            return false; // widths past 999 only serve to overrun
        }
        kConversion.m_kSpec += *pc++;
    }
    if (*pc == '.') {
        kConversion.m_kSpec += *pc++;
        for (int iDigits = 0; *pc >= '0' && *pc <= '9'; iDigits++) {
            if (iDigits == 3) {
                return false;
            }
            kConversion.m_kSpec += *pc++;
        }
    }
    // Length modifiers say what the writer had in mind; the argument's own width is used.
    if (pc[0] == 'I' && pc[1] == '6' && pc[2] == '4') {
        pc += 3;
    } else {
        while (*pc == 'h' || *pc == 'l' || *pc == 'L' || *pc == 'z' || *pc == 'j' || *pc == 't' ||
               *pc == 'q') {
            pc++;
        }
    }
    const char cLetter = *pc;
    if (cLetter == '\0' || std::strchr("diuxXocsfFeEgGaAp", cLetter) == nullptr) {
        return false;
    }
    kConversion.m_cLetter = cLetter;
    pcEnd = pc + 1;
    return true;
}

bool Matches(char cLetter, const FormatArgument& kArg) {
    switch (cLetter) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'c':
        return kArg.m_eKind == FormatArgument::Kind::Integer;
    case 's':
        return kArg.m_eKind == FormatArgument::Kind::Text;
    case 'p':
        return kArg.m_eKind == FormatArgument::Kind::Pointer ||
               kArg.m_eKind == FormatArgument::Kind::Text;
    default:
        return kArg.m_eKind == FormatArgument::Kind::Real;
    }
}

// PrintPiece
//   snprintf with a conversion this file built itself from a checked one, for the argument
//   type that conversion names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <class T>
int PrintPiece(char* pcOut, std::size_t uiSize, const std::string& kSpec, T value) {
    return std::snprintf(pcOut, uiSize, kSpec.c_str(), value);
}
#pragma GCC diagnostic pop

// FormatOne
//   The text of one conversion with its argument.
std::string FormatOne(const Conversion& kConversion, const FormatArgument& kArg) {
    char acPiece[1100];
    std::string kSpec = kConversion.m_kSpec;
    const char cLetter = kConversion.m_cLetter;
    int iWritten = 0;
    switch (cLetter) {
    case 'd':
    case 'i':
        if (kArg.m_bWide) {
            kSpec += "ll";
            kSpec += cLetter;
            iWritten =
                PrintPiece(acPiece, sizeof(acPiece), kSpec, static_cast<long long>(kArg.m_ullBits));
        } else {
            kSpec += cLetter;
            iWritten = PrintPiece(acPiece, sizeof(acPiece), kSpec,
                                  static_cast<int>(static_cast<std::int32_t>(kArg.m_ullBits)));
        }
        break;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        if (kArg.m_bWide) {
            kSpec += "ll";
            kSpec += cLetter;
            iWritten = PrintPiece(acPiece, sizeof(acPiece), kSpec,
                                  static_cast<unsigned long long>(kArg.m_ullBits));
        } else {
            kSpec += cLetter;
            iWritten =
                PrintPiece(acPiece, sizeof(acPiece), kSpec,
                           static_cast<unsigned>(static_cast<std::uint32_t>(kArg.m_ullBits)));
        }
        break;
    case 'c':
        kSpec += 'c';
        iWritten = PrintPiece(acPiece, sizeof(acPiece), kSpec,
                              static_cast<int>(static_cast<unsigned char>(kArg.m_ullBits)));
        break;
    case 's':
        kSpec += 's';
        iWritten = PrintPiece(acPiece, sizeof(acPiece), kSpec,
                              kArg.m_pcText != nullptr ? kArg.m_pcText : "");
        break;
    case 'p':
        kSpec += 'p';
        iWritten = PrintPiece(acPiece, sizeof(acPiece), kSpec,
                              kArg.m_eKind == FormatArgument::Kind::Text
                                  ? static_cast<const void*>(kArg.m_pcText)
                                  : kArg.m_pvPointer);
        break;
    default:
        kSpec += cLetter;
        iWritten = PrintPiece(acPiece, sizeof(acPiece), kSpec, kArg.m_dReal);
        break;
    }
    if (iWritten < 0) {
        return std::string();
    }
    // A text argument may be longer than the piece buffer: take it whole then.
    if (static_cast<std::size_t>(iWritten) >= sizeof(acPiece)) {
        std::string kLong(static_cast<std::size_t>(iWritten) + 1, '\0');
        if (cLetter == 's') {
            PrintPiece(kLong.data(), kLong.size(), kSpec,
                       kArg.m_pcText != nullptr ? kArg.m_pcText : "");
        } else {
            PrintPiece(kLong.data(), kLong.size(), kSpec, kArg.m_dReal);
        }
        kLong.resize(static_cast<std::size_t>(iWritten));
        return kLong;
    }
    return std::string(acPiece, static_cast<std::size_t>(iWritten));
}

void CopyBounded(char* pcOut, std::size_t uiSize, const char* pcText, std::size_t uiLength) {
    const std::size_t uiCopy = uiLength < uiSize - 1 ? uiLength : uiSize - 1;
    std::memcpy(pcOut, pcText, uiCopy);
    pcOut[uiCopy] = '\0';
}

} // namespace

bool FormatDisplayTextArgs(char* pcOut, std::size_t uiSize, const char* pcText,
                           const FormatArgument* pkArgs, std::size_t uiCount) {
    if (pcOut == nullptr || uiSize == 0) {
        return false;
    }
    if (pcText == nullptr) {
        pcOut[0] = '\0';
        return false;
    }
    std::string kResult;
    std::size_t uiUsed = 0;
    bool bMatched = true;
    for (const char* pc = pcText; *pc != '\0';) {
        if (*pc != '%') {
            kResult += *pc++;
            continue;
        }
        if (pc[1] == '%') {
            kResult += '%';
            pc += 2;
            continue;
        }
        Conversion kConversion;
        const char* pcEnd = nullptr;
        if (!ParseConversion(pc + 1, kConversion, pcEnd) || uiUsed == uiCount ||
            !Matches(kConversion.m_cLetter, pkArgs[uiUsed])) {
            bMatched = false;
            break;
        }
        kResult += FormatOne(kConversion, pkArgs[uiUsed++]);
        pc = pcEnd;
    }
    if (!bMatched || uiUsed != uiCount) {
        CopyBounded(pcOut, uiSize, pcText, std::strlen(pcText));
        return false;
    }
    CopyBounded(pcOut, uiSize, kResult.data(), kResult.size());
    return true;
}
