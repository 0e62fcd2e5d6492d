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

// Field
//   A conversion's flags, width, precision (-1: none) and length, as its text gives them.
struct Field {
    bool Left = false;
    bool Zero = false;
    int Width = 0;
    int Precision = -1;
    Length Modifier = Length::Int;
};

// ReadField
//   Reads the flags, width, precision and length after a '%' at p into field, taking the
//   '*' arguments in order; where the conversion letter stands.
const char* ReadField(const char* p, va_list* arguments, Field& field) {
    for (; *p == '-' || *p == '0' || *p == ' ' || *p == '+' || *p == '#'; p++) {
        field.Left = field.Left || *p == '-';
        field.Zero = field.Zero || *p == '0';
    }
    if (*p == '*') {
        field.Width = va_arg(*arguments, int);
        if (field.Width < 0) {
            field.Left = true;
            field.Width = -field.Width;
        }
        p++;
    }
    for (; *p >= '0' && *p <= '9'; p++) {
        field.Width = field.Width * 10 + (*p - '0');
    }
    if (*p == '.') {
        p++;
        field.Precision = 0;
        if (*p == '*') {
            field.Precision = va_arg(*arguments, int);
            p++;
        }
        for (; *p >= '0' && *p <= '9'; p++) {
            field.Precision = field.Precision * 10 + (*p - '0');
        }
    }
    if (*p == 'h') {
        field.Modifier = p[1] == 'h' ? Length::Char : Length::Short;
        p += p[1] == 'h' ? 2 : 1;
    } else if (*p == 'l') {
        field.Modifier = p[1] == 'l' ? Length::LongLong : Length::Long;
        p += p[1] == 'l' ? 2 : 1;
    } else if (*p == 'z') {
        field.Modifier = Length::Size;
        p++;
    } else if (*p == 'j') {
        field.Modifier = Length::Max;
        p++;
    } else if (*p == 't') {
        field.Modifier = Length::PtrDiff;
        p++;
    }
    return p;
}

// ReadSigned
//   The next argument of a d or i conversion, as its length reads it.
std::intmax_t ReadSigned(va_list* arguments, Length length) {
    std::intmax_t value = 0;
    switch (length) {
    case Length::Long:
        value = va_arg(*arguments, long);
        break;
    case Length::LongLong:
        value = va_arg(*arguments, long long);
        break;
    case Length::Size:
    case Length::PtrDiff:
        value = va_arg(*arguments, std::ptrdiff_t);
        break;
    case Length::Max:
        value = va_arg(*arguments, std::intmax_t);
        break;
    case Length::Char:
        value = static_cast<signed char>(va_arg(*arguments, int));
        break;
    case Length::Short:
        value = static_cast<short>(va_arg(*arguments, int));
        break;
    case Length::Int:
        value = va_arg(*arguments, int);
        break;
    }
    return value;
}

// ReadUnsigned
//   The next argument of a u, x, X or o conversion, as its length reads it.
std::uintmax_t ReadUnsigned(va_list* arguments, Length length) {
    std::uintmax_t value = 0;
    switch (length) {
    case Length::Long:
        value = va_arg(*arguments, unsigned long);
        break;
    case Length::LongLong:
        value = va_arg(*arguments, unsigned long long);
        break;
    case Length::Size:
    case Length::PtrDiff:
        value = va_arg(*arguments, std::size_t);
        break;
    case Length::Max:
        value = va_arg(*arguments, std::uintmax_t);
        break;
    case Length::Char:
        value = static_cast<unsigned char>(va_arg(*arguments, unsigned));
        break;
    case Length::Short:
        value = static_cast<unsigned short>(va_arg(*arguments, unsigned));
        break;
    case Length::Int:
        value = va_arg(*arguments, unsigned);
        break;
    }
    return value;
}

// PutCharacter
//   A c conversion: the character padded with spaces to the field's width.
void PutCharacter(Output& out, char c, const Field& field) {
    const int pad = field.Width > 1 ? field.Width - 1 : 0;
    if (!field.Left) {
        out.Repeat(' ', pad);
    }
    out.Put(c);
    if (field.Left) {
        out.Repeat(' ', pad);
    }
}

// PutText
//   An s conversion: the text ("(null)" for null) cut to the precision and padded with spaces
//   to the field's width.
void PutText(Output& out, const char* text, const Field& field) {
    if (text == nullptr) {
        text = "(null)";
    }
    int count = 0;
    while (text[count] != '\0' && (field.Precision < 0 || count < field.Precision)) {
        count++;
    }
    const int pad = field.Width > count ? field.Width - count : 0;
    if (!field.Left) {
        out.Repeat(' ', pad);
    }
    for (int i = 0; i < count; i++) {
        out.Put(text[i]);
    }
    if (field.Left) {
        out.Repeat(' ', pad);
    }
}

// PutConversion
//   The conversion whose '%' is at start and whose letter is at p, with its field and
//   arguments; where the format goes on from (before the end when it ends there).
const char* PutConversion(Output& out, const char* start, const char* p, va_list* arguments,
                          const Field& field) {
    const char conversion = *p;
    switch (conversion) {
    case 'd':
    case 'i': {
        const std::intmax_t value = ReadSigned(arguments, field.Modifier);
        const std::uintmax_t magnitude =
            value < 0 ? 0 - static_cast<std::uintmax_t>(value) : static_cast<std::uintmax_t>(value);
        PutNumber(out, magnitude, value < 0, 10, false, field.Width, field.Precision, field.Left,
                  field.Zero);
        break;
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        const std::uintmax_t value = ReadUnsigned(arguments, field.Modifier);
        const unsigned base = conversion == 'u' ? 10 : (conversion == 'o' ? 8 : 16);
        PutNumber(out, value, false, base, conversion == 'X', field.Width, field.Precision,
                  field.Left, field.Zero);
        break;
    }
    case 'p': {
        const auto value = reinterpret_cast<std::uintptr_t>(va_arg(*arguments, void*));
        out.Put('0');
        out.Put('x');
        PutNumber(out, value, false, 16, false, field.Width > 2 ? field.Width - 2 : 0,
                  field.Precision, field.Left, field.Zero);
        break;
    }
    case 'c':
        PutCharacter(out, static_cast<char>(va_arg(*arguments, int)), field);
        break;
    case 's':
        PutText(out, va_arg(*arguments, const char*), field);
        break;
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
    return p;
}

} // namespace

std::size_t FormatTextV(char* buffer, std::size_t size, const char* format, va_list arguments) {
    Output out{buffer, size, 0};
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    // A copy the steps can share by address, as a va_list passed by value cannot be.
    va_list list;
    va_copy(list, arguments);
    for (const char* p = format != nullptr ? format : ""; *p != '\0'; p++) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        const char* start = p++;
        Field field;
        p = ReadField(p, &list, field);
        p = PutConversion(out, start, p, &list, field);
    }
    va_end(list);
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
