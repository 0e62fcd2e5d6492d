#include "platform/dump/SafeFormat.h"

#include <cstdint>

namespace dump {

namespace {

// The output, cut at the buffer's end.
struct Output {
    char* Buffer;
    std::size_t Size;
    std::size_t Length;

    void Put(char c) {
        if (Length + 1 < Size) {
            Buffer[Length++] = c;
        }
    }
    void Repeat(char c, int count) {
        for (int i = 0; i < count; i++) {
            Put(c);
        }
    }
};

// Puts digits of value in base (upper-case letters when upper) with the field's padding.
void PutNumber(Output& out, std::uintmax_t value, bool negative, unsigned base, bool upper,
               int width, int precision, bool left, bool zero) {
    char digits[72];
    int count = 0;
    const char* letters = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[count++] = letters[value % base];
        value /= base;
    } while (value != 0);
    if (precision == 0 && count == 1 && digits[0] == '0') {
        count = 0; // printf prints nothing for 0 with precision 0
    }
    const int shown = (precision > count ? precision : count) + (negative ? 1 : 0);
    const int pad = width > shown ? width - shown : 0;
    if (!left && !(zero && precision < 0)) {
        out.Repeat(' ', pad);
    }
    if (negative) {
        out.Put('-');
    }
    if (!left && zero && precision < 0) {
        out.Repeat('0', pad);
    }
    out.Repeat('0', precision > count ? precision - count : 0);
    while (count > 0) {
        out.Put(digits[--count]);
    }
    if (left) {
        out.Repeat(' ', pad);
    }
}

enum class Length { Int, Char, Short, Long, LongLong, Size, Max, PtrDiff };

} // namespace

std::size_t FormatTextV(char* buffer, std::size_t size, const char* format, va_list arguments) {
    Output out{buffer, size, 0};
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    for (const char* p = format != nullptr ? format : ""; *p != '\0'; p++) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        const char* start = p++;
        bool left = false;
        bool zero = false;
        for (; *p == '-' || *p == '0' || *p == ' ' || *p == '+' || *p == '#'; p++) {
            left = left || *p == '-';
            zero = zero || *p == '0';
        }
        int width = 0;
        if (*p == '*') {
            width = va_arg(arguments, int);
            if (width < 0) {
                left = true;
                width = -width;
            }
            p++;
        }
        for (; *p >= '0' && *p <= '9'; p++) {
            width = width * 10 + (*p - '0');
        }
        int precision = -1;
        if (*p == '.') {
            p++;
            precision = 0;
            if (*p == '*') {
                precision = va_arg(arguments, int);
                p++;
            }
            for (; *p >= '0' && *p <= '9'; p++) {
                precision = precision * 10 + (*p - '0');
            }
        }
        Length length = Length::Int;
        if (*p == 'h') {
            length = p[1] == 'h' ? Length::Char : Length::Short;
            p += p[1] == 'h' ? 2 : 1;
        } else if (*p == 'l') {
            length = p[1] == 'l' ? Length::LongLong : Length::Long;
            p += p[1] == 'l' ? 2 : 1;
        } else if (*p == 'z') {
            length = Length::Size;
            p++;
        } else if (*p == 'j') {
            length = Length::Max;
            p++;
        } else if (*p == 't') {
            length = Length::PtrDiff;
            p++;
        }
        const char conversion = *p;
        switch (conversion) {
        case 'd':
        case 'i': {
            std::intmax_t value = 0;
            switch (length) {
            case Length::Long:
                value = va_arg(arguments, long);
                break;
            case Length::LongLong:
                value = va_arg(arguments, long long);
                break;
            case Length::Size:
            case Length::PtrDiff:
                value = va_arg(arguments, std::ptrdiff_t);
                break;
            case Length::Max:
                value = va_arg(arguments, std::intmax_t);
                break;
            case Length::Char:
                value = static_cast<signed char>(va_arg(arguments, int));
                break;
            case Length::Short:
                value = static_cast<short>(va_arg(arguments, int));
                break;
            case Length::Int:
                value = va_arg(arguments, int);
                break;
            }
            const std::uintmax_t magnitude = value < 0 ? 0 - static_cast<std::uintmax_t>(value)
                                                       : static_cast<std::uintmax_t>(value);
            PutNumber(out, magnitude, value < 0, 10, false, width, precision, left, zero);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            std::uintmax_t value = 0;
            switch (length) {
            case Length::Long:
                value = va_arg(arguments, unsigned long);
                break;
            case Length::LongLong:
                value = va_arg(arguments, unsigned long long);
                break;
            case Length::Size:
            case Length::PtrDiff:
                value = va_arg(arguments, std::size_t);
                break;
            case Length::Max:
                value = va_arg(arguments, std::uintmax_t);
                break;
            case Length::Char:
                value = static_cast<unsigned char>(va_arg(arguments, unsigned));
                break;
            case Length::Short:
                value = static_cast<unsigned short>(va_arg(arguments, unsigned));
                break;
            case Length::Int:
                value = va_arg(arguments, unsigned);
                break;
            }
            const unsigned base = conversion == 'u' ? 10 : (conversion == 'o' ? 8 : 16);
            PutNumber(out, value, false, base, conversion == 'X', width, precision, left, zero);
            break;
        }
        case 'p': {
            const auto value = reinterpret_cast<std::uintptr_t>(va_arg(arguments, void*));
            out.Put('0');
            out.Put('x');
            PutNumber(out, value, false, 16, false, width > 2 ? width - 2 : 0, precision, left,
                      zero);
            break;
        }
        case 'c': {
            const int pad = width > 1 ? width - 1 : 0;
            if (!left) {
                out.Repeat(' ', pad);
            }
            out.Put(static_cast<char>(va_arg(arguments, int)));
            if (left) {
                out.Repeat(' ', pad);
            }
            break;
        }
        case 's': {
            const char* text = va_arg(arguments, const char*);
            if (text == nullptr) {
                text = "(null)";
            }
            int count = 0;
            while (text[count] != '\0' && (precision < 0 || count < precision)) {
                count++;
            }
            const int pad = width > count ? width - count : 0;
            if (!left) {
                out.Repeat(' ', pad);
            }
            for (int i = 0; i < count; i++) {
                out.Put(text[i]);
            }
            if (left) {
                out.Repeat(' ', pad);
            }
            break;
        }
        case '%':
            out.Put('%');
            break;
        default:
            // Not a conversion this knows: copied as it stands.
            for (const char* c = start; c <= p && *c != '\0'; c++) {
                out.Put(*c);
            }
            if (*p == '\0') {
                p--;
            }
            break;
        }
    }
    buffer[out.Length] = '\0';
    return out.Length;
}

std::size_t FormatText(char* buffer, std::size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::size_t length = FormatTextV(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}

} // namespace dump
