#pragma once

// Display texts come from data tables, so a text used as a printf format is outside input:
// its conversions may not match what the call passes. FormatDisplayText formats the text only
// when its conversions match the arguments in number and kind, one conversion at a time with
// the length the argument really has, into a bounded buffer; any other text is shown as it
// stands. Every display text used as a format goes through it.

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One argument of a checked format, by kind.
struct FormatArgument {
    enum class Kind : std::uint8_t { Integer, Real, Text, Pointer };

    Kind m_eKind = Kind::Integer;
    bool m_bSigned = false;
    bool m_bWide = false; // a 64-bit integer
    std::uint64_t m_ullBits = 0;
    double m_dReal = 0.0;
    const char* m_pcText = nullptr;
    const void* m_pvPointer = nullptr;
};

// MakeFormatArgument
//   The argument record of one value: integers (bool and characters too), floating point,
//   texts and other pointers.
template <class T>
FormatArgument MakeFormatArgument(T value) {
    FormatArgument kArg;
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        using Integer = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                    std::type_identity<T>>::type;
        kArg.m_eKind = FormatArgument::Kind::Integer;
        kArg.m_bSigned = std::is_signed_v<Integer>;
        kArg.m_bWide = sizeof(Integer) > 4;
        kArg.m_ullBits = static_cast<std::uint64_t>(static_cast<Integer>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        kArg.m_eKind = FormatArgument::Kind::Real;
        kArg.m_dReal = static_cast<double>(value);
    } else if constexpr (std::is_convertible_v<T, const char*>) {
        kArg.m_eKind = FormatArgument::Kind::Text;
        kArg.m_pcText = value;
    } else {
        static_assert(std::is_pointer_v<T>, "a checked format takes numbers, texts and pointers");
        kArg.m_eKind = FormatArgument::Kind::Pointer;
        kArg.m_pvPointer = static_cast<const void*>(value);
    }
    return kArg;
}

// FormatDisplayTextArgs
//   The work of FormatDisplayText over an argument array; true when the text was formatted,
//   false when it was copied as it stands. The output is always terminated (size 0: nothing
//   is written, false).
bool FormatDisplayTextArgs(char* pcOut, std::size_t uiSize, const char* pcText,
                           const FormatArgument* pkArgs, std::size_t uiCount);

// FormatDisplayText
//   Formats pcText with the arguments into pcOut (uiSize bytes, cut and terminated) when its
//   conversions match them in number and kind, else copies pcText as it stands (a null text:
//   empty). True when formatted.
template <class... Args>
bool FormatDisplayText(char* pcOut, std::size_t uiSize, const char* pcText, Args... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatDisplayTextArgs(pcOut, uiSize, pcText, nullptr, 0);
    } else {
        const FormatArgument akArgs[] = {MakeFormatArgument(args)...};
        return FormatDisplayTextArgs(pcOut, uiSize, pcText, akArgs, sizeof...(Args));
    }
}
