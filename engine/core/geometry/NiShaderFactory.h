#pragma once

#include <cstdint>

#include "engine/core/object/NiRefObject.h"

class NiGeometry;
class NiRenderer;
class NiShader;
class NiShaderLibrary;

// The engine core's view of the shader factory: the one place that turns a shader name and
// implementation into a ready shader and attaches it to geometry. The renderer library makes
// the concrete factory and installs it with SetInstance; until then the process-wide functions
// below answer false or null and do nothing else.
class NiShaderFactory : public NiRefObject {
public:
    // Loads and creates a shader library: (library file, renderer, directory count,
    // directories, recurse, out library) -> success.
    using ClassCreateFunction = bool (*)(const char* pcLibFile, NiRenderer* pkRenderer,
                                         int iDirectoryCount, char* apcDirectories[], bool bRecurse,
                                         NiShaderLibrary** ppkLibrary);
    // Compiles text shader files: (library file, renderer, directory, recurse) -> count.
    using RunParserFunction = std::uint32_t (*)(const char* pcLibFile, NiRenderer* pkRenderer,
                                                const char* pcDirectory, bool bRecurse);
    // Receives error reports: (text, code, flag) -> result.
    using ErrorCallbackFunction = std::uint32_t (*)(const char* pcError, std::uint32_t uiCode,
                                                    bool bRecoverable);

    // The buffer ReportError formats into.
    static constexpr std::uint32_t ERROR_TEXT_SIZE = 2048;

    NiShaderFactory();

    // ~NiShaderFactory
    //   Empties the instance's shader cache and library list when there is an instance, and
    //   stops being the instance when it was.
    ~NiShaderFactory() override;

    NiShaderFactory(const NiShaderFactory&) = delete;
    NiShaderFactory& operator=(const NiShaderFactory&) = delete;

    // The factory's operations; the bodies here are the neutral answers a factory without
    // shaders gives (null, true or nothing).
    virtual NiShader* RetrieveShader(const char* pcName, std::uint32_t uiImplementation,
                                     bool bReportNotFound);
    virtual NiShader* FindShader(const char* pcName, std::uint32_t uiImplementation);
    virtual bool AttachShader(NiGeometry* pkGeometry, NiShader* pkShader);
    virtual bool AttachShaderByName(NiGeometry* pkGeometry, const char* pcName,
                                    std::uint32_t uiImplementation);
    virtual bool ReleaseShader(NiGeometry* pkGeometry);
    virtual void InsertShader(NiShader* pkShader, std::uint32_t uiImplementation);
    virtual void RemoveShader(const char* pcName, std::uint32_t uiImplementation);
    virtual void RemoveAllShaders();
    virtual void InsertLibrary(NiShaderLibrary* pkLibrary);
    virtual NiShaderLibrary* FindLibrary(const char* pcName);
    virtual void RemoveLibrary(const char* pcName);
    virtual void RemoveAllLibraries();
    virtual NiShaderLibrary* GetFirstLibrary();
    virtual NiShaderLibrary* GetNextLibrary();

    virtual std::uint32_t GetMinorPixelShaderVersion(std::uint32_t uiVersion) = 0;
    virtual std::uint32_t GetMajorPixelShaderVersion(std::uint32_t uiVersion) = 0;
    virtual std::uint32_t CreatePixelShaderVersion(std::uint32_t uiMajor,
                                                   std::uint32_t uiMinor) = 0;
    virtual std::uint32_t GetMinorVertexShaderVersion(std::uint32_t uiVersion) = 0;
    virtual std::uint32_t GetMajorVertexShaderVersion(std::uint32_t uiVersion) = 0;
    virtual std::uint32_t CreateVertexShaderVersion(std::uint32_t uiMajor,
                                                    std::uint32_t uiMinor) = 0;
    virtual const char* GetRendererString() const = 0;
    virtual const char* GetFirstProgramDirectory(std::uint32_t& uiPosition) = 0;
    virtual const char* GetNextProgramDirectory(std::uint32_t& uiPosition) = 0;
    virtual void AddProgramDirectory(const char* pcDirectory) = 0;
    virtual void RemoveProgramDirectory(const char* pcDirectory) = 0;
    virtual void RemoveAllProgramDirectories() = 0;

    // GetInstance / SetInstance
    //   The process-wide factory, or null; the renderer library installs and clears it.
    static NiShaderFactory* GetInstance() { return ms_pkInstance; }
    static void SetInstance(NiShaderFactory* pkFactory) { ms_pkInstance = pkFactory; }

    // AttachShader / AttachShaderByName / ReleaseShader (process-wide)
    //   Forward to the instance; false without one or for a null geometry (AttachShader also
    //   for a null shader).
    static bool AttachShaderToGeometry(NiGeometry* pkGeometry, NiShader* pkShader);
    static bool AttachShaderByNameToGeometry(NiGeometry* pkGeometry, const char* pcName,
                                             std::uint32_t uiImplementation);
    static bool ReleaseShaderFromGeometry(NiGeometry* pkGeometry);

    // RemoveAllShadersFromInstance
    //   The instance's RemoveAllShaders when there is one.
    static void RemoveAllShadersFromInstance();

    // SetClassCreateCallback / SetRunParserCallback / SetErrorCallback
    //   Store the callback; false without an instance.
    static bool SetClassCreateCallback(ClassCreateFunction pfnCallback);
    static bool SetRunParserCallback(RunParserFunction pfnCallback);
    static bool SetErrorCallback(ErrorCallbackFunction pfnCallback);

    // ReportError
    //   Formats the text (cut at 2047 characters) for the error callback and returns its
    //   answer; 0 without an instance or a callback.
    static std::uint32_t ReportError(std::uint32_t uiCode, bool bRecoverable, const char* pcFormat,
                                     ...) __attribute__((format(printf, 3, 4)));

    // LoadAndRegisterShaderLibrary
    //   Has the ClassCreate callback load a library and registers what it made; false without
    //   an instance or a callback (reported), else the callback's answer.
    static bool LoadAndRegisterShaderLibrary(const char* pcLibFile, int iDirectoryCount,
                                             char* apcDirectories[], bool bRecurse);

    // RunParser
    //   The RunParser callback's answer; 0 without an instance or a callback (reported).
    static std::uint32_t RunParser(const char* pcLibFile, const char* pcDirectory, bool bRecurse);

protected:
    ClassCreateFunction m_pfnClassCreate;
    RunParserFunction m_pfnRunParser;
    ErrorCallbackFunction m_pfnErrorCallback;

    inline static NiShaderFactory* ms_pkInstance = nullptr;
};
