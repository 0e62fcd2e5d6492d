/*
 * Compiles one text shader file at a time and keeps the resulting shaders in a process-wide list.
 * ParseFile empties the list, reads the whole file into memory and runs the text parser over it,
 * with the file's name held in the shared compile state for error reports. NSFAddShaderHolder
 * appends the holders, which callers then walk by position. The input is freed when ParseFile
 * returns, while the holders stay until the list is released.
 */
#include "engine/shaders/nsf/NSFParser.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/shaders/nsf/NSFCompileState.h"
#include "engine/shaders/nsf/NSFScanner.h"
#include "engine/shaders/nsf/NSFTextParser.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/PlatformFile.h"

namespace {

// A file's whole content followed by one zero byte.
struct InputFile {
    std::unique_ptr<char[]> m_spContent;
    std::size_t m_uiSize = 0;
};

// The shader list, one holder per NSFSHADER block of the last file compiled.
std::vector<std::unique_ptr<NSFShaderHolder>> g_kShaderList;

// ReadWholeFile
//   Reads the opened file into kFile with a zero byte after it; false when its size cannot be
//   had or the memory cannot be.
bool ReadWholeFile(PlatformFile& kOpened, InputFile& kFile) {
    if (!kOpened.Seek(0, SEEK_END)) {
        return false;
    }
    const std::int64_t iSize = kOpened.Tell();
    // Refusing SIZE_MAX itself keeps uiSize + 1 from wrapping to 0 in the allocation below.
    if (iSize < 0 || static_cast<std::uint64_t>(iSize) >= SIZE_MAX || !kOpened.Seek(0, SEEK_SET)) {
        return false;
    }
    const std::size_t uiSize = static_cast<std::size_t>(iSize);
    kFile.m_spContent.reset(new (std::nothrow) char[uiSize + 1]);
    if (!kFile.m_spContent) {
        return false;
    }
    // The size kept is the number of bytes really read, so a short read still gives a consistent
    // length with its zero byte right after it.
    kFile.m_uiSize = kOpened.Read(kFile.m_spContent.get(), uiSize);
    kFile.m_spContent[kFile.m_uiSize] = '\0';
    return true;
}

// OpenInputFile
//   Reads the named file (through the client path mapping) into kFile; false when it cannot
//   be opened or read.
bool OpenInputFile(const char* pcFileName, InputFile& kFile) {
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(pcFileName, "rb");
    return spFile && ReadWholeFile(*spFile, kFile);
}

} // namespace

NSBShader* NSFShaderHolder::GetShader() {
    if (!m_spShader) {
        m_spShader = new NSBShader();
    }
    return m_spShader;
}

int NSFParser::ParseFile(const char* pcFileName) {
    if (!pcFileName) {
        return -1;
    }
    // The list is emptied before the file is opened, so a file that cannot be read leaves no
    // shaders of the previous one behind.
    ReleaseShaderList();
    InputFile kFile;
    if (!OpenInputFile(pcFileName, kFile)) {
        return -1;
    }
    NSFCompileState& kState = NSFCompileState::Get();
    kState.m_kFileName = pcFileName;
    kState.m_bHasFile = true;
    const int iErrors = NSFTextParser::Parse(kFile.m_spContent.get(), kFile.m_uiSize);
    if (iErrors > 0) {
        std::printf("*FAILURE! %d errors found.\n", iErrors);
        NiShaderFactory::ReportError(1, false, "* PARSE ERROR: %s\n    FAILED - %d errors found\n",
                                     pcFileName, iErrors);
    }
    // The name is valid only during the parse; with m_bHasFile false, ReportParseError names an
    // unknown file instead.
    kState.m_kFileName.clear();
    kState.m_bHasFile = false;
    return iErrors;
}

void NSFParser::ReportParseError(const char* pcMessage) {
    NSFTextParser::ReportParseError(pcMessage);
    const NSFCompileState& kState = NSFCompileState::Get();
    char acText[NiShaderFactory::ERROR_TEXT_SIZE];
    std::snprintf(acText, sizeof(acText), "* ERROR: Invalid identifier '%s' at line %d (%s)\n",
                  NSFScanner::GetTokenText(), NSFScanner::GetLineNumber(), pcMessage);
    OutputDebugStringA(acText);
    NiShaderFactory::ReportError(
        1, false, "* ERROR: %s\nInvalid identifier '%s' at line %d (%s)\n",
        kState.m_bHasFile ? kState.m_kFileName.c_str() : "*** Unknown File ***",
        NSFScanner::GetTokenText(), NSFScanner::GetLineNumber(), pcMessage);
}

NSFShaderHolder* NSFParser::GetFirstShaderHolder(std::size_t& uiPosition) {
    uiPosition = 0;
    return g_kShaderList.empty() ? nullptr : g_kShaderList.front().get();
}

NSFShaderHolder* NSFParser::GetNextShaderHolder(std::size_t& uiPosition) {
    // Past the end, the position is parked at the list's size, so further calls keep returning
    // null. With two holders it goes from 0 to 1, then to 2 with null.
    if (uiPosition + 1 >= g_kShaderList.size()) {
        uiPosition = g_kShaderList.size();
        return nullptr;
    }
    uiPosition++;
    return g_kShaderList[uiPosition].get();
}

std::size_t NSFParser::GetShaderHolderCount() {
    return g_kShaderList.size();
}

void NSFParser::ReleaseShaderList() {
    for (std::unique_ptr<NSFShaderHolder>& spHolder : g_kShaderList) {
        spHolder->ReleaseShader();
    }
    g_kShaderList.clear();
    // The state's current holder would otherwise point to a holder just deleted.
    NSFCompileState::Get().m_pkHolder = nullptr;
}

NSFShaderHolder* NSFAddShaderHolder() {
    // The list stores pointers, so a holder's address stays valid while the list grows.
    g_kShaderList.push_back(std::make_unique<NSFShaderHolder>());
    return g_kShaderList.back().get();
}

void NSFParser::ResetInput() {
    NSFScanner::Start();
}

void NSFParser::ReleaseInput() {
    NSFScanner::Release();
}
