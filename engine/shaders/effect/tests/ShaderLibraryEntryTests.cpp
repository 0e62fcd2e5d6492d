// The shader library entries answer failure and leave no library behind when no shader file is
// found (here a shader folder that does not exist) or, for the effect-file library, without a
// renderer.

#include <gtest/gtest.h>

#include "engine/shaders/effect/NiD3DXEffectShaderLib.h"
#include "engine/shaders/nsb/NSBShaderLib.h"
#include "engine/shaders/nsf/NSFParser.h"

namespace {

using LoadEntry = bool (*)(NiRenderer*, int, char*[], bool, NiShaderLibrary**);

TEST(ShaderLibraryEntryTest, LoadEntriesMakeNoLibraryAndClearTheOutSlot) {
    char acFolder[] = "shader\\";
    char* apcFolders[] = {acFolder};
    for (LoadEntry pfnEntry : {&NSBShaderLibClassCreate, &NiD3DXEffectShaderLib::ClassCreate}) {
        NiShaderLibrary* pkLibrary = reinterpret_cast<NiShaderLibrary*>(&acFolder);
        EXPECT_FALSE(pfnEntry(nullptr, 1, apcFolders, true, &pkLibrary));
        EXPECT_EQ(pkLibrary, nullptr);
        EXPECT_FALSE(pfnEntry(nullptr, 0, nullptr, false, nullptr));
    }
}

TEST(ShaderLibraryEntryTest, CompileDirectoryWritesNothing) {
    EXPECT_EQ(NSFParser::CompileDirectory("shader\\", true), 0u);
    EXPECT_EQ(NSFParser::CompileDirectory(nullptr, false), 0u);
}

} // namespace
