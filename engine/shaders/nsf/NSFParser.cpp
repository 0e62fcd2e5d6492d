#include "engine/shaders/nsf/NSFParser.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/shaders/nsf/NSFCompileState.h"
#include "engine/shaders/nsf/NSFScanner.h"
#include "engine/shaders/nsf/NSFTextParser.h"
#include "platform/system/DebugOutput.h"

namespace {

// A file's whole content followed by one zero byte.
using InputFile = std::vector<char>;

// The shader list, one holder per NSFSHADER block of the last file compiled.
std::vector<std::unique_ptr<NSFShaderHolder>> g_kShaderList;

// ReadWholeFile
//   Reads the opened file into kFile's content with a zero byte after it; false when its size
//   cannot be had or the memory cannot be.
bool ReadWholeFile(std::FILE* pkFile, InputFile& kFile) {
    if (std::fseek(pkFile, 0, SEEK_END) != 0) {
        return false;
    }
    const long lSize = std::ftell(pkFile);
    if (lSize < 0 || std::fseek(pkFile, 0, SEEK_SET) != 0) {
        return false;
    }
    const std::size_t uiSize = static_cast<std::size_t>(lSize);
    kFile.resize(uiSize + 1);
    const std::size_t uiRead = std::fread(kFile.data(), 1, uiSize, pkFile);
    kFile.resize(uiRead + 1);
    kFile[uiRead] = '\0';
    return true;
}

// OpenInputFile
//   Reads the named file into kFile; false when it cannot be opened or read.
bool OpenInputFile(const char* pcFileName, InputFile& kFile) {
    std::FILE* pkFile = std::fopen(pcFileName, "rb");
    if (!pkFile) {
        return false;
    }
    const bool bRead = ReadWholeFile(pkFile, kFile);
    std::fclose(pkFile);
    return bRead;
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
    ReleaseShaderList();
    InputFile kFile;
    if (!OpenInputFile(pcFileName, kFile)) {
        return -1;
    }
    NSFCompileState& kState = NSFCompileState::Get();
    kState.m_kFileName = pcFileName;
    kState.m_bHasFile = true;
    const int iErrors = NSFTextParser::Parse(kFile.data(), kFile.size() - 1);
    if (iErrors > 0) {
        std::printf("*FAILURE! %d errors found.\n", iErrors);
        NiShaderFactory::ReportError(1, false, "* PARSE ERROR: %s\n    FAILED - %d errors found\n",
                                     pcFileName, iErrors);
    }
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
    NSFCompileState::Get().m_pkHolder = nullptr;
}

NSFShaderHolder* NSFAddShaderHolder() {
    g_kShaderList.push_back(std::make_unique<NSFShaderHolder>());
    return g_kShaderList.back().get();
}

void NSFParser::ResetInput() {
    NSFScanner::Start();
}

void NSFParser::ReleaseInput() {
    NSFScanner::Release();
}
