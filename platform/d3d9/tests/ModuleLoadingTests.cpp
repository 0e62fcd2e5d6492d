/*
 * Exercises creation of Direct3D 9 both through the platform's library loader and by direct call.
 * A global environment tries one load before the first test and keeps the outcome in a flag,
 * because a later test takes the registration away and puts it back. The fixture resets the layer
 * around each test, which the exact call count in CreationCanBeMadeToFail relies on.
 */
#include "platform/d3d9/D3D9Module.h"
#include "platform/system/DynamicLibrary.h"

#include "platform/d3d9/tests/D3D9TestSupport.h"

using d3d9test::Ref;

namespace {

using CreateFunction = IDirect3D9* (*)(UINT);

// Whether "D3D9.DLL" could be loaded before the first test ran, when only the registration
// that linking the layer brings can have made it loadable.
bool g_loadableAtStart = false;

class StartCheck : public testing::Environment {
public:
    void SetUp() override {
        HMODULE library = LoadLibraryA("D3D9.DLL");
        g_loadableAtStart = library != nullptr && GetProcAddress(library, "Direct3DCreate9");
        if (library != nullptr) {
            FreeLibrary(library);
        }
    }
};

// GoogleTest owns the environment from here on.
testing::Environment* const g_startCheck = testing::AddGlobalTestEnvironment(new StartCheck);

class ModuleLoading : public testing::Test {
protected:
    void SetUp() override { d3d9::ResetLayer(); }
    void TearDown() override { d3d9::ResetLayer(); }
};

} // namespace

TEST_F(ModuleLoading, IsRegisteredBeforeMainRuns) {
    // Checks the recorded flag, since a load made now could succeed through another test's
    // explicit registration.
    EXPECT_TRUE(g_loadableAtStart);
}

TEST_F(ModuleLoading, LoadsAsTheRendererLoadsIt) {
    HMODULE library = LoadLibraryA("D3D9.DLL");
    ASSERT_NE(library, nullptr);
    FARPROC entry = GetProcAddress(library, "Direct3DCreate9");
    ASSERT_NE(entry, nullptr);
    const auto create = reinterpret_cast<CreateFunction>(entry);
    // The created object arrives with one reference, which the Ref takes over without adding
    // another.
    Ref<IDirect3D9> d3d = d3d9::AdoptRef(create(32));
    ASSERT_TRUE(d3d);
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);
    EXPECT_EQ(GetProcAddress(library, "Direct3DCreate9Ex"), nullptr);
    EXPECT_TRUE(FreeLibrary(library));
}

TEST_F(ModuleLoading, OnlySdkVersion32MakesAnObject) {
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
    EXPECT_EQ(Direct3DCreate9(0), nullptr);
    // The argument is 0x80000020, so the version check has to accept the top bit set over 32.
    Ref<IDirect3D9> debug = d3d9::AdoptRef(Direct3DCreate9(32 | 0x80000000u));
    EXPECT_TRUE(debug);
}

TEST_F(ModuleLoading, AMachineWithoutTheLibrary) {
    ASSERT_TRUE(UnregisterBuiltInModule("d3d9.dll"));
    EXPECT_EQ(LoadLibraryA("D3D9.DLL"), nullptr);
    d3d9::RegisterDirect3D9Module();
    // A second registration must do no harm, and the name must also resolve without its extension.
    d3d9::RegisterDirect3D9Module();
    HMODULE library = LoadLibraryA("d3d9");
    EXPECT_NE(library, nullptr);
    EXPECT_TRUE(FreeLibrary(library));
}

TEST_F(ModuleLoading, CreationCanBeMadeToFail) {
    d3d9::Calls().FailNext("Direct3DCreate9", E_FAIL);
    EXPECT_EQ(Direct3DCreate9(32), nullptr);
    Ref<IDirect3D9> d3d = d3d9::AdoptRef(Direct3DCreate9(32));
    EXPECT_TRUE(d3d);
    // The failed call counts too: one failure plus one success makes 2.
    EXPECT_EQ(d3d9::Calls().Count("Direct3DCreate9"), 2u);
}

TEST_F(ModuleLoading, ObjectsAnswerForTheirInterfaces) {
    Ref<IDirect3D9> d3d = d3d9::AdoptRef(Direct3DCreate9(32));
    ASSERT_TRUE(d3d);
    void* same = nullptr;
    ASSERT_EQ(d3d->QueryInterface(IID_IDirect3D9, &same), S_OK);
    EXPECT_EQ(same, d3d.Get());
    // QueryInterface added a reference; if kept, the AddRef below would return 3.
    static_cast<IUnknown*>(same)->Release();
    // Starts non-null so that the null check proves the failed query cleared it.
    void* other = &same;
    EXPECT_EQ(d3d->QueryInterface(IID_IDirect3DDevice9, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(d3d->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(d3d->AddRef(), 2u);
    EXPECT_EQ(d3d->Release(), 1u);
}
