#include "platform/d3d9/D3D9Module.h"

#include "platform/d3d9/Direct3D9.h"
#include "platform/system/DynamicLibrary.h"

namespace d3d9 {

void RegisterDirect3D9Module() {
    RegisterBuiltInModule("D3D9.DLL",
                          {{"Direct3DCreate9", reinterpret_cast<FARPROC>(&Direct3DCreate9)}});
}

namespace {

// Registers the library while the program starts, so that nobody has to.
struct ModuleRegistration {
    ModuleRegistration() { RegisterDirect3D9Module(); }
};

const ModuleRegistration g_registration;

} // namespace

} // namespace d3d9

// The library target asks the linker to keep this file (CMakeLists.txt, --undefined), as
// nothing calls into it by name.
extern "C" void zorvik_d3d9_module() {}
