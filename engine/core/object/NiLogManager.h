#pragma once

#include <cstdint>
#include <memory>

class PlatformFile;

// One open log file: its name, its file and whether it flushes after every write. Opening
// writes the dated "Opened" banner, closing the "Closed" one.
class NiLogFile {
public:
    // Open
    //   A log opened with the platform mode (a text mode) and its opening banner written; null
    //   when the file cannot be made.
    static std::unique_ptr<NiLogFile> Open(const char* pcName, const char* pcMode, bool bFlush);

    // ~NiLogFile
    //   Closes the log as Close does, when that has not happened yet.
    ~NiLogFile();

    NiLogFile(const NiLogFile&) = delete;
    NiLogFile& operator=(const NiLogFile&) = delete;

    // Write
    //   Writes the text without its terminator and flushes when the log flushes after every
    //   write; false when not all of it went or the log is closed.
    bool Write(const char* pcText);

    // Close
    //   Writes the closing banner and closes the file; nothing happens a second time.
    void Close();

    // GetName
    //   The name the log was opened with (at most 255 characters).
    const char* GetName() const { return m_acName; }

private:
    NiLogFile(const char* pcName, std::unique_ptr<PlatformFile> spFile, bool bFlush);

    void WriteBanner(const char* pcEvent);

    char m_acName[256];
    std::unique_ptr<PlatformFile> m_spFile;
    bool m_bFlush;
};

// The log-setup hook that the system services' start-up runs. Its first operation runs at
// start-up; the other two open the memory and profile logs for a build that wants them.
class NiLogSetup {
public:
    virtual ~NiLogSetup();

    // Startup
    //   Runs once the log slots are empty; the default opens nothing.
    virtual void Startup();

    // OpenMemoryLog
    //   Opens "NiMemory.log" (overwrite, flush after each write, no commit) and makes it the
    //   memory channel's log; the slot, or -1 when it cannot be opened.
    virtual int OpenMemoryLog();

    // OpenProfileLog
    //   Opens "NiProfile.log" the same way for the profile channel; the slot, or -1.
    virtual int OpenProfileLog();
};

// The process-wide table of 16 log slots.
class NiLogManager {
public:
    static constexpr std::uint32_t MAX_NUM_LOGFILES = 16;

    // The open modes: 0 appends ("a+t"), 1 starts the file anew ("wt").
    enum OpenMode : std::uint32_t { OPEN_APPEND = 0, OPEN_OVERWRITE = 1 };

    // The channels that a log can be the target of: the memory and profile logs, and the
    // engine's log of failures that its callers see only as a null or false result (an image
    // file that was not read, and why).
    enum LogChannel : std::uint32_t {
        MEMORY_LOG = 0,
        PROFILE_LOG = 1,
        ENGINE_LOG = 2,
        NUM_CHANNELS = 3
    };

    // OpenLog
    //   Opens the log in the first empty slot and returns the slot; -1 when all 16 are in use,
    //   for another mode or when the file cannot be made. Commit adds "c" to the mode.
    static int OpenLog(const char* pcName, std::uint32_t uiMode, bool bFlush, bool bCommit);

    // CloseLog
    //   Closes and deletes the slot's log (a channel aimed at it then has none); false for an
    //   empty or invalid slot.
    static bool CloseLog(int iSlot);

    // CloseAll
    //   Closes and deletes every log; the count is then 0.
    static void CloseAll();

    // Write
    //   Writes the text to the slot's log; false for an empty or invalid slot or a failed write.
    static bool Write(int iSlot, const char* pcText);

    // GetLog
    //   The slot's log; null for an empty or invalid slot.
    static NiLogFile* GetLog(int iSlot);

    // GetNumLogs
    //   How many slots hold a log.
    static std::uint32_t GetNumLogs();

    // SetChannelLog / GetChannelLog
    //   Aim a channel at a slot (-1: none); the channel's slot, -1 when it has none.
    static void SetChannelLog(LogChannel eChannel, int iSlot);
    static int GetChannelLog(LogChannel eChannel);

    // WriteToChannel
    //   Writes the text to the channel's log; false when it has none.
    static bool WriteToChannel(LogChannel eChannel, const char* pcText);

    // SetLogSetup / GetLogSetup
    //   Install the process-wide log-setup hook (null: the default, which opens nothing) and
    //   return the one replaced; the installed hook.
    static NiLogSetup* SetLogSetup(NiLogSetup* pkSetup);
    static NiLogSetup& GetLogSetup();

private:
    static bool IsSlot(int iSlot);

    static std::unique_ptr<NiLogFile> ms_aspLogFiles[MAX_NUM_LOGFILES];
    static std::uint32_t ms_uiNumLogs;
    static int ms_aiChannelLogs[NUM_CHANNELS];
    static NiLogSetup* ms_pkLogSetup; // null: the default
};
