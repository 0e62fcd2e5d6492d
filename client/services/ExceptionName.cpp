#include "client/services/ExceptionName.h"

namespace {

struct ExceptionName {
    DWORD Code;
    const char* Name;
};

constexpr ExceptionName kExceptionNames[] = {
    {0x80000001, "Guard Page"},
    {0x80000002, "DataType Misalignment"},
    {0x80000003, "BreakPoint"},
    {0x80000004, "Single Step"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000008, "Invalid Handle"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "FLT Denormal Operand"},
    {0xC000008E, "FLT Divide by Zero"},
    {0xC000008F, "FLT Inexact Result"},
    {0xC0000090, "FLT Invalid Operation"},
    {0xC0000091, "FLT Overflow"},
    {0xC0000092, "FLT Stack Check"},
    {0xC0000093, "FLT Underflow"},
    {0xC0000094, "INT Divide by Zero"},
    {0xC0000095, "INT Overflow"},
    {0xC0000096, "PRIV Instruction"},
    {0xC00000FD, "Stack Overflow"},
};

} // namespace

const char* GetExceptionName(DWORD code) {
    for (const ExceptionName& entry : kExceptionNames) {
        if (entry.Code == code) {
            return entry.Name;
        }
    }
    return "Unknown";
}
