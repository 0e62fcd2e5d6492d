#include "engine/core/object/NiLogManager.h"

#include <cstring>
#include <ctime>
#include <string>

#include "engine/core/object/NiBoundedString.h"
#include "platform/system/PlatformFile.h"

std::unique_ptr<NiLogFile> NiLogManager::ms_aspLogFiles[NiLogManager::MAX_NUM_LOGFILES];
std::uint32_t NiLogManager::ms_uiNumLogs = 0;
int NiLogManager::ms_aiChannelLogs[NiLogManager::NUM_CHANNELS] = {-1, -1, -1};
NiLogSetup* NiLogManager::ms_pkLogSetup = nullptr;

namespace {

NiLogSetup& DefaultLogSetup() {
    static NiLogSetup s_kDefault;
    return s_kDefault;
}

int OpenChannelLog(const char* pcName, NiLogManager::LogChannel eChannel) {
    const int iSlot = NiLogManager::OpenLog(pcName, NiLogManager::OPEN_OVERWRITE, true, false);
    if (iSlot >= 0) {
        NiLogManager::SetChannelLog(eChannel, iSlot);
    }
    return iSlot;
}

} // namespace

std::unique_ptr<NiLogFile> NiLogFile::Open(const char* pcName, const char* pcMode, bool bFlush) {
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(pcName, pcMode);
    if (!spFile) {
        return nullptr;
    }
    std::unique_ptr<NiLogFile> spLog(new NiLogFile(pcName, std::move(spFile), bFlush));
    spLog->WriteBanner("Opened");
    return spLog;
}

NiLogFile::NiLogFile(const char* pcName, std::unique_ptr<PlatformFile> spFile, bool bFlush)
    : m_spFile(std::move(spFile)), m_bFlush(bFlush) {
    BoundedStrcpy(m_acName, sizeof(m_acName), pcName);
}

NiLogFile::~NiLogFile() {
    Close();
}

bool NiLogFile::Write(const char* pcText) {
    if (!m_spFile || !pcText) {
        return false;
    }
    const std::size_t uiLength = std::strlen(pcText);
    bool bWritten = uiLength == 0 || m_spFile->Write(pcText, uiLength) == uiLength;
    if (m_bFlush) {
        bWritten = m_spFile->Flush() && bWritten;
    }
    return bWritten;
}

void NiLogFile::Close() {
    if (!m_spFile) {
        return;
    }
    WriteBanner("Closed");
    m_spFile.reset();
}

void NiLogFile::WriteBanner(const char* pcEvent) {
    const std::time_t kNow = std::time(nullptr);
    std::tm kUtc{};
    std::tm kLocal{};
    gmtime_r(&kNow, &kUtc);
    localtime_r(&kNow, &kLocal);

    char acLine[256];
    Write("/******************************************************\n");
    BoundedSprintf(acLine, sizeof(acLine), "* %s - Log File %s\n", m_acName, pcEvent);
    Write(acLine);
    BoundedSprintf(acLine, sizeof(acLine),
                   "*     %02d/%02d/%04d - %2d:%02d:%02d UTC (%2d:%02d:%02d local)\n",
                   kUtc.tm_mon + 1, kUtc.tm_mday, kUtc.tm_year + 1900, kUtc.tm_hour, kUtc.tm_min,
                   kUtc.tm_sec, kLocal.tm_hour, kLocal.tm_min, kLocal.tm_sec);
    Write(acLine);
    Write("******************************************************/\n");
}

NiLogSetup::~NiLogSetup() = default;

void NiLogSetup::Startup() {}

int NiLogSetup::OpenMemoryLog() {
    return OpenChannelLog("NiMemory.log", NiLogManager::MEMORY_LOG);
}

int NiLogSetup::OpenProfileLog() {
    return OpenChannelLog("NiProfile.log", NiLogManager::PROFILE_LOG);
}

int NiLogManager::OpenLog(const char* pcName, std::uint32_t uiMode, bool bFlush, bool bCommit) {
    if (ms_uiNumLogs >= MAX_NUM_LOGFILES) {
        return -1;
    }
    std::string kMode;
    switch (uiMode) {
    case OPEN_APPEND:
        kMode = "a+t";
        break;
    case OPEN_OVERWRITE:
        kMode = "wt";
        break;
    default:
        return -1;
    }
    if (bCommit) {
        kMode += 'c';
    }
    for (std::uint32_t ui = 0; ui < MAX_NUM_LOGFILES; ui++) {
        if (!ms_aspLogFiles[ui]) {
            ms_aspLogFiles[ui] = NiLogFile::Open(pcName, kMode.c_str(), bFlush);
            if (!ms_aspLogFiles[ui]) {
                return -1;
            }
            ms_uiNumLogs++;
            return static_cast<int>(ui);
        }
    }
    return -1;
}

bool NiLogManager::CloseLog(int iSlot) {
    if (!IsSlot(iSlot) || !ms_aspLogFiles[iSlot]) {
        return false;
    }
    ms_aspLogFiles[iSlot]->Close();
    ms_aspLogFiles[iSlot].reset();
    ms_uiNumLogs--;
    for (int& iChannelSlot : ms_aiChannelLogs) {
        if (iChannelSlot == iSlot) {
            iChannelSlot = -1;
        }
    }
    return true;
}

void NiLogManager::CloseAll() {
    for (std::uint32_t ui = 0; ui < MAX_NUM_LOGFILES; ui++) {
        CloseLog(static_cast<int>(ui));
    }
}

bool NiLogManager::Write(int iSlot, const char* pcText) {
    NiLogFile* pkLog = GetLog(iSlot);
    return pkLog && pkLog->Write(pcText);
}

NiLogFile* NiLogManager::GetLog(int iSlot) {
    return IsSlot(iSlot) ? ms_aspLogFiles[iSlot].get() : nullptr;
}

std::uint32_t NiLogManager::GetNumLogs() {
    return ms_uiNumLogs;
}

void NiLogManager::SetChannelLog(LogChannel eChannel, int iSlot) {
    if (eChannel < NUM_CHANNELS) {
        ms_aiChannelLogs[eChannel] = IsSlot(iSlot) ? iSlot : -1;
    }
}

int NiLogManager::GetChannelLog(LogChannel eChannel) {
    return eChannel < NUM_CHANNELS ? ms_aiChannelLogs[eChannel] : -1;
}

bool NiLogManager::WriteToChannel(LogChannel eChannel, const char* pcText) {
    return Write(GetChannelLog(eChannel), pcText);
}

NiLogSetup* NiLogManager::SetLogSetup(NiLogSetup* pkSetup) {
    NiLogSetup* pkPrevious = &GetLogSetup();
    ms_pkLogSetup = pkSetup;
    return pkPrevious;
}

NiLogSetup& NiLogManager::GetLogSetup() {
    return ms_pkLogSetup ? *ms_pkLogSetup : DefaultLogSetup();
}

bool NiLogManager::IsSlot(int iSlot) {
    return iSlot >= 0 && iSlot < static_cast<int>(MAX_NUM_LOGFILES);
}
