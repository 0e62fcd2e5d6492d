#include "platform/dump/DbgHelpModule.h"

#include "platform/dump/DbgHelp.h"
#include "platform/system/DynamicLibrary.h"

namespace dump {

void RegisterDbgHelpModule() {
    RegisterBuiltInModule("DBGHELP.DLL",
                          {{"MiniDumpWriteDump", reinterpret_cast<FARPROC>(&MiniDumpWriteDump)}});
}

namespace {

// Registers the library while the program starts, so that nobody has to.
struct ModuleRegistration {
    ModuleRegistration() { RegisterDbgHelpModule(); }
};

const ModuleRegistration g_registration;

} // namespace

} // namespace dump

// The library target asks the linker to keep this file (CMakeLists.txt, --undefined), as
// nothing calls into it by name.
extern "C" void zorvik_dbghelp_module() {}
