/*
 * Runs an application from start to finish: engine start-up, command line, factory, window class,
 * windows, main loop and teardown in reverse. Progress is noted in one file-wide outcome record,
 * which stays readable after the run because the return value is 0 either way. Live objects are
 * counted before start-up and after shutdown, and the difference decides the leak verdict.
 */
#include "engine/app/NiWinMain.h"

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiSystem.h"
#include "platform/system/DebugOutput.h"

namespace {

NiWinMainOutcome g_kOutcome;

// The size of the command-line buffer read from "./cmdline.txt", its terminator included.
constexpr std::uint32_t kCommandLineBuffer = 1024;

// ReadCommandLineFile
//   Makes the command line from "./cmdline.txt"; false when the file does not open.
bool ReadCommandLineFile() {
    NiFile* pkFile = new NiFile("./cmdline.txt", NiFile::READ_ONLY, 32768);
    const bool bOpen = pkFile->IsGood();
    if (bOpen) {
        char* pcBuffer = new char[kCommandLineBuffer];
        std::uint32_t uiStored = 0;
        // Stops one byte short of the buffer so that the terminator written after the loop fits. A
        // read of 0 bytes ends the text early, and an empty file gives an empty command line. Each
        // break character becomes its own blank, so "a\r\nb" turns into "a", two blanks and "b".
        while (uiStored < kCommandLineBuffer - 1) {
            char c = 0;
            const std::uint32_t auiSizes[] = {1};
            if (pkFile->BinaryRead(&c, 1, auiSizes, 1) == 0) {
                break;
            }
            pcBuffer[uiStored++] = (c == '\r' || c == '\n') ? ' ' : c;
        }
        pcBuffer[uiStored] = '\0';
        NiApplication::SetCommandLine(pcBuffer);
        delete[] pcBuffer;
    }
    delete pkFile;
    return bOpen;
}

// ReportLeaks
//   The live-object counts and the verdict on the debugger output.
void ReportLeaks(std::uint32_t uiInitialCount, std::uint32_t uiFinalCount) {
    char acBuffer[256];
    BoundedSprintf(acBuffer, sizeof(acBuffer),
                   "\nVoduroru NiRefObject counts:  initial = %u, final = %u. ", uiInitialCount,
                   uiFinalCount);
    OutputDebugStringA(acBuffer);
    // The unsigned subtraction runs only when the final count is larger, so it cannot wrap: 10 at
    // first and 13 at the end reports 3.
    if (uiFinalCount > uiInitialCount) {
        BoundedSprintf(acBuffer, sizeof(acBuffer), "Application is leaking %u objects\n\n",
                       uiFinalCount - uiInitialCount);
        OutputDebugStringA(acBuffer);
    } else {
        OutputDebugStringA("Application has no object leaks.\n\n");
    }
}

} // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow,
            NiApplicationFactory pfnCreate) {
    g_kOutcome = NiWinMainOutcome();
    // Taken before NiInit, so an object that start-up makes and shutdown leaves alive counts as a
    // leak too.
    const std::uint32_t uiInitialCount = NiRefObject::GetLiveObjectCount();
    NiInit();

    if (!ReadCommandLineFile()) {
        NiApplication::SetCommandLine(lpCmdLine);
    }

    // A null factory is handled like one that returns null.
    NiApplication* pkApp = pfnCreate != nullptr ? pfnCreate() : nullptr;
    if (pkApp == nullptr) {
        if (NiGetMessageBoxFunction() != nullptr) {
            NiMessageBox(kNiUnableToCreateApplication, NiAppWindow::WINDOW_CLASS_NAME, nullptr);
        }
        // The engine is already started here, so this early exit must shut it down as well. It
        // skips the leak report.
        NiShutdown();
        return 0;
    }
    g_kOutcome.m_bApplicationMade = true;

    NiApplication::ms_hInstance = hInstance;
    NiApplication::ParseRendererOptions();

    WNDCLASSA kClass{};
    kClass.style = CS_HREDRAW | CS_VREDRAW;
    kClass.lpfnWndProc = NiApplication::WndProc;
    kClass.cbClsExtra = 0;
    kClass.cbWndExtra = 0;
    kClass.hInstance = hInstance;
    kClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    kClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    kClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // MAKEINTRESOURCEA carries a 16-bit identifier, so only the low word is kept: 0x10065 becomes
    // 0x65. A low word of 0 means no menu.
    const WORD usMenu = static_cast<WORD>(pkApp->GetMenuID() & 0xFFFF);
    kClass.lpszMenuName = usMenu != 0 ? MAKEINTRESOURCEA(usMenu) : nullptr;
    kClass.lpszClassName = NiAppWindow::WINDOW_CLASS_NAME;
    // Windows needs the class registered before a window of that class can be created.
    RegisterClassA(&kClass);

    pkApp->GetAppWindow()->Create(nCmdShow, nullptr);

    if (pkApp->Initialize()) {
        g_kOutcome.m_bInitialized = true;
        pkApp->MainLoop();
    }
    // Runs after a failed Initialize too, so Terminate has to cope with an application that is
    // only partly set up.
    pkApp->Terminate();
    delete pkApp;

    NiShutdown();
    ReportLeaks(uiInitialCount, NiRefObject::GetLiveObjectCount());
    return 0;
}

NiWinMainOutcome NiGetWinMainOutcome() {
    return g_kOutcome;
}
