#pragma once

// The process-wide global constants of the constant maps: named values that every map's global
// entries share. A name is registered once per user and goes away with its last release. The
// shader factory owns this store; until it exists the maps reach the store directly.

#include <cstdint>

class NiD3DGlobalConstantStore {
public:
    // RegisterGlobalConstant
    //   One more user of the constant pcName. A new name is stored with its type and a copy of
    //   uiSize bytes of pvData (none when null) and one user; an existing name of the same type
    //   counts one more user. False for a null or empty name or an existing name of another
    //   type.
    static bool RegisterGlobalConstant(const char* pcName, std::uint32_t uiType,
                                       std::uint32_t uiSize, const void* pvData);

    // AddGlobalConstantUser
    //   One more user of the existing constant pcName, whatever its type; false for an unknown
    //   name.
    static bool AddGlobalConstantUser(const char* pcName);

    // ReleaseGlobalConstant
    //   One user fewer; the constant is removed with its last user. False for an unknown name.
    static bool ReleaseGlobalConstant(const char* pcName);

    // GetGlobalConstant
    //   The size and data of the constant pcName (data null when it has none); false, leaving
    //   both alone, for an unknown name.
    static bool GetGlobalConstant(const char* pcName, std::uint32_t& uiSize, const void*& pvData);

    // SetGlobalConstant
    //   Copies uiSize bytes of pvData (none when null) into the constant pcName, growing its
    //   buffer when uiSize exceeds it; the buffer never shrinks. False for an unknown name.
    static bool SetGlobalConstant(const char* pcName, std::uint32_t uiSize, const void* pvData);

    // ReleaseEveryConstantOnce
    //   One user fewer for every constant, as the shader factory does when it goes; the
    //   constants with one user are removed.
    static void ReleaseEveryConstantOnce();

    // GetGlobalConstantUsers
    //   How many users hold the constant pcName; 0 for an unknown name.
    static std::uint32_t GetGlobalConstantUsers(const char* pcName);
};
