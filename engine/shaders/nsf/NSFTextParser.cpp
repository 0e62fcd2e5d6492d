#include "engine/shaders/nsf/NSFTextParser.h"

#include <cstdio>

#include "engine/shaders/nsf/NSFCompileState.h"
#include "engine/shaders/nsf/NSFGrammar.h"
#include "engine/shaders/nsf/NSFScanner.h"

namespace {

// The errors of the file being parsed.
int g_iErrorCount = 0;

// DiscardRest
//   Reads the rest of the input after a syntax error, releasing the texts it scans.
void DiscardRest() {
    NSFSTYPE kValue{};
    for (int iToken = NSFScanner::Scan(kValue); iToken != 0; iToken = NSFScanner::Scan(kValue)) {
        if (iToken == PATH || iToken == N_STRING || iToken == N_QUOTE) {
            NSFScanner::FreeText(kValue.pcText);
        }
    }
}

} // namespace

int NSFTextParser::Parse(const char* pcInput, std::size_t uiSize) {
    NSFScanner::BeginFile(pcInput, uiSize);
    NSFCompileState::Get().StartFile();
    g_iErrorCount = 0;
    // 1: a syntax error ended the parse; 2: the stack overflowed (nothing more is read).
    if (nsfparse() == 1) {
        DiscardRest();
    }
    if (NSFScanner::HasFailed()) {
        g_iErrorCount++;
    }
    return g_iErrorCount;
}

void NSFTextParser::ReportParseError(const char* pcMessage) {
    g_iErrorCount++;
    std::printf("* ERROR: Invalid identifier '%s' at line %d (%s)\n", NSFScanner::GetTokenText(),
                NSFScanner::GetLineNumber(), pcMessage);
}

int NSFTextParser::GetErrorCount() {
    return g_iErrorCount;
}
