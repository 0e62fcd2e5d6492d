#pragma once

// The one program factory of the shader framework. It finds program files in its list of
// program directories, picks the creator registered for a file's extension, has it build the
// program and keeps every program it built by name, so that passes asking for the same program
// share one object; after a device reset it has the creator make a program's Direct3D shader
// again. The renderer the programs are made for and the creator registry are process-wide.

#include <cstdint>

#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiTextHashMap.h"
#include "platform/d3d9/Device9.h"

class NiD3DPixelShader;
class NiD3DRenderStateCache;
class NiD3DShaderProgramCreator;
class NiD3DVertexShader;
class NiDX9Renderer;

class NiD3DShaderProgramFactory : public NiRefObject {
public:
    // The longest path the factory builds, its terminator included.
    static constexpr std::uint32_t MAX_PATH_LENGTH = 260;
    // The longest extension the creator registry keeps, its terminator included.
    static constexpr std::uint32_t MAX_EXTENSION_LENGTH = 256;

    NiD3DShaderProgramFactory();

    // ~NiD3DShaderProgramFactory
    //   Empties both caches (the programs live on by their own counts) and the directory list.
    ~NiD3DShaderProgramFactory() override;

    NiD3DShaderProgramFactory(const NiD3DShaderProgramFactory&) = delete;
    NiD3DShaderProgramFactory& operator=(const NiD3DShaderProgramFactory&) = delete;

    // GetProgramFactory
    //   The instance; null while no renderer is attached to the shader system.
    static NiD3DShaderProgramFactory* GetProgramFactory();

    // CreateProgramFactory / DestroyProgramFactory
    //   Makes the instance when there is none (false, with a text to the debug output, when
    //   that fails); destroys it.
    static bool CreateProgramFactory();
    static void DestroyProgramFactory();

    // SetRenderer / GetRenderer / GetD3DDevice / GetRenderState
    //   The renderer programs are made for, with its device (a reference held) and render-state
    //   cache; null releases the device and clears all three.
    static void SetRenderer(NiDX9Renderer* pkRenderer);
    static NiDX9Renderer* GetRenderer();
    static IDirect3DDevice9* GetD3DDevice();
    static NiD3DRenderStateCache* GetRenderState();

    // AddProgramDirectory
    //   Puts the directory ('/' made '\' except a leading one, the root of an absolute path;
    //   cut to 259 characters) at the head of the list unless one equal to it without regard
    //   to case is listed; nothing for null or empty.
    static void AddProgramDirectory(const char* pcDirectory);

    // RemoveProgramDirectory / RemoveAllProgramDirectories
    //   Removes the first listed directory equal to the normalised one without regard to case;
    //   every directory.
    static void RemoveProgramDirectory(const char* pcDirectory);
    static void RemoveAllProgramDirectories();

    // GetFirstProgramDirectory / GetNextProgramDirectory
    //   The directories from the most recently added on; uiPosition counts the directories
    //   given out. Null after the last and without a factory.
    static const char* GetFirstProgramDirectory(std::uint32_t& uiPosition);
    static const char* GetNextProgramDirectory(std::uint32_t& uiPosition);

    // ResolveProgramFileName
    //   The path of a program file in pcPath (cut to uiSize - 1 characters): the name itself
    //   when that file exists, else the name and extension in the first listed directory that
    //   holds it. False without a factory (for a name that does not exist as given) and when
    //   no directory holds the file; the misses are reported.
    static bool ResolveProgramFileName(const char* pcFileName, char* pcPath, std::uint32_t uiSize);

    // CreateProgramCreatorMap / DestroyProgramCreatorMap
    //   Makes the creator registry when there is none; destroys it (the creators stay).
    static void CreateProgramCreatorMap();
    static void DestroyProgramCreatorMap();

    // RegisterProgramCreator
    //   Stores the creator under the lower-cased extension (without its dot), replacing an
    //   earlier one; false for a null extension or one with a '.'.
    static bool RegisterProgramCreator(const char* pcExtension,
                                       NiD3DShaderProgramCreator* pkCreator);

    // UnregisterProgramCreator
    //   Removes every registration of the creator.
    static void UnregisterProgramCreator(NiD3DShaderProgramCreator* pkCreator);

    // GetProgramCreator
    //   The creator for the file's extension (a name without one is looked up whole), letter
    //   case ignored; null without a registry, for a null or empty name or an unknown one.
    static NiD3DShaderProgramCreator* GetProgramCreator(const char* pcFileName);

    // CreateVertexShader / CreatePixelShader
    //   The cached program of that program name, else the one the file's creator makes, then
    //   cached under its own name. Null without a factory, for a null or empty file name, an
    //   extension without creator or a creator's failure.
    static NiD3DVertexShader* CreateVertexShader(const char* pcFileName, const char* pcProgramName,
                                                 const char* pcEntryPoint,
                                                 const char* pcShaderTarget,
                                                 IDirect3DVertexDeclaration9* pkDeclaration,
                                                 std::uint32_t uiUsage, bool bSoftwareVP);
    static NiD3DPixelShader* CreatePixelShader(const char* pcFileName, const char* pcProgramName,
                                               const char* pcEntryPoint,
                                               const char* pcShaderTarget);

    // FindVertexShader / FindPixelShader
    //   The cached program of that name; null without a factory or for an unknown name.
    static NiD3DVertexShader* FindVertexShader(const char* pcName);
    static NiD3DPixelShader* FindPixelShader(const char* pcName);

    // InsertVertexShader / InsertPixelShader
    //   Caches the program under its name (a program without a name is not cached).
    static void InsertVertexShader(NiD3DVertexShader* pkShader);
    static void InsertPixelShader(NiD3DPixelShader* pkShader);

    // ReleaseVertexShader / ReleasePixelShader
    //   Removes the program's name from its cache; nothing without a factory, program or name.
    static void ReleaseVertexShader(NiD3DVertexShader* pkShader);
    static void ReleasePixelShader(NiD3DPixelShader* pkShader);

    // RecreateVertexShader / RecreatePixelShader
    //   True when the program has its Direct3D shader, else its creator's answer; false
    //   without a factory, program or creator.
    static bool RecreateVertexShader(NiD3DVertexShader* pkShader);
    static bool RecreatePixelShader(NiD3DPixelShader* pkShader);

private:
    // A directory list that frees its texts.
    class DirectoryList : public NiPointerList<char*> {
    public:
        ~DirectoryList() override { RemoveAll(); }

    protected:
        void DeleteNode(Node* pkNode) override {
            delete[] pkNode->m_element;
            NiPointerList<char*>::DeleteNode(pkNode);
        }
    };

    DirectoryList m_kProgramDirectories;
    NiTextHashMap<NiD3DVertexShader*> m_kVertexShaderMap;
    NiTextHashMap<NiD3DPixelShader*> m_kPixelShaderMap;
};
