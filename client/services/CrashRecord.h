#pragma once

// The crash record the crash filter builds for its listener. The client is built for x86-64,
// so the registers and the frames' addresses and parameters are 64 bits wide where the
// record of a 32-bit program held 32. The record is not allocated in the crash path: it lives
// in static storage and holds up to kCrashMaxFrames frames.

#include <cstdint>

// The most frames the record holds; the walk stops there.
inline constexpr std::uint32_t kCrashMaxFrames = 64;

// The room of a frame's module file title, terminator included.
inline constexpr std::uint32_t kCrashTitleSize = 16;

// The registers in the order the record keeps them.
enum CrashRegister : std::uint32_t {
    kCrashRax,
    kCrashRbx,
    kCrashRcx,
    kCrashRdx,
    kCrashRsi,
    kCrashRdi,
    kCrashRbp,
    kCrashRsp,
    kCrashRip,
    kCrashEFlags,
    kCrashCs,
    kCrashDs,
    kCrashEs,
    kCrashSs,
    kCrashFs,
    kCrashGs,
    kCrashRegisterCount
};

struct CrashFrameEntry {
    std::uint64_t InstructionAddress;
    std::uint64_t FrameAddress;
    std::uint32_t Section;
    std::uint32_t Offset; // in the section
    std::uint64_t Parameters[4];
    char ModuleTitle[kCrashTitleSize];
};

struct CrashRecord {
    std::uint32_t Kind;            // 1
    std::uint8_t CodeBytes[16];    // at the saved instruction pointer
    std::uint8_t StackBytes[1024]; // from the saved stack pointer aligned down to 32
    std::uint64_t Registers[kCrashRegisterCount];
    std::uint32_t ExceptionCode;
    CrashFrameEntry FirstFrame; // a copy of frame 0; zero when no frame was found
    std::uint32_t FrameCount;
    CrashFrameEntry Frames[kCrashMaxFrames]; // in walk order
};

// Told about a crash, with its record, before the dump is written. It runs inside the signal
// handler: it must not allocate or wait on a lock.
class CrashListener {
public:
    virtual ~CrashListener() = default;

    // OnCrash
    //   The record stays valid until OnCrash returns.
    virtual void OnCrash(const CrashRecord& record) = 0;
};
