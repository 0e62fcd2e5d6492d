/*
 * Forwards the process-wide shader calls to the one installed factory, ms_pkInstance, and supplies
 * the neutral base answers that a concrete factory overrides. The callbacks are members of the
 * instance, so SetInstance must come before the callback setters, and a factory installed later
 * does not take over the callbacks of the one before it. Library loading and parsing go through
 * these callbacks and report a missing one through ReportError.
 */
#include "engine/core/geometry/NiShaderFactory.h"

#include <cstdarg>

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/render/NiRenderer.h"

NiShaderFactory::NiShaderFactory()
    : m_pfnClassCreate(nullptr), m_pfnRunParser(nullptr), m_pfnErrorCallback(nullptr) {}

NiShaderFactory::~NiShaderFactory() {
    if (ms_pkInstance) {
        ms_pkInstance->RemoveAllShaders();
        ms_pkInstance->RemoveAllLibraries();
    }
    // A factory that goes no longer answers GetInstance: shaders that outlive it (held by a
    // static that a process exit destroys later) would otherwise reach into freed memory.
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

NiShader* NiShaderFactory::RetrieveShader(const char* /*pcName*/,
                                          std::uint32_t /*uiImplementation*/,
                                          bool /*bReportNotFound*/) {
    return nullptr;
}

NiShader* NiShaderFactory::FindShader(const char* /*pcName*/, std::uint32_t /*uiImplementation*/) {
    return nullptr;
}

// True here means that nothing failed, not that a shader is now attached: the geometry is left as
// it was. With no instance at all, AttachShaderToGeometry answers false instead.
bool NiShaderFactory::AttachShader(NiGeometry* /*pkGeometry*/, NiShader* /*pkShader*/) {
    return true;
}

bool NiShaderFactory::AttachShaderByName(NiGeometry* /*pkGeometry*/, const char* /*pcName*/,
                                         std::uint32_t /*uiImplementation*/) {
    return true;
}

bool NiShaderFactory::ReleaseShader(NiGeometry* /*pkGeometry*/) {
    return true;
}

void NiShaderFactory::InsertShader(NiShader* /*pkShader*/, std::uint32_t /*uiImplementation*/) {}

void NiShaderFactory::RemoveShader(const char* /*pcName*/, std::uint32_t /*uiImplementation*/) {}

void NiShaderFactory::RemoveAllShaders() {}

void NiShaderFactory::InsertLibrary(NiShaderLibrary* /*pkLibrary*/) {}

NiShaderLibrary* NiShaderFactory::FindLibrary(const char* /*pcName*/) {
    return nullptr;
}

void NiShaderFactory::RemoveLibrary(const char* /*pcName*/) {}

void NiShaderFactory::RemoveAllLibraries() {}

// Null from the first call ends a walk over the libraries at once, as it does for a list without
// entries.
NiShaderLibrary* NiShaderFactory::GetFirstLibrary() {
    return nullptr;
}

NiShaderLibrary* NiShaderFactory::GetNextLibrary() {
    return nullptr;
}

bool NiShaderFactory::AttachShaderToGeometry(NiGeometry* pkGeometry, NiShader* pkShader) {
    if (!ms_pkInstance || !pkGeometry || !pkShader) {
        return false;
    }
    return ms_pkInstance->AttachShader(pkGeometry, pkShader);
}

bool NiShaderFactory::AttachShaderByNameToGeometry(NiGeometry* pkGeometry, const char* pcName,
                                                   std::uint32_t uiImplementation) {
    if (!ms_pkInstance || !pkGeometry) {
        return false;
    }
    // A null pcName is not turned away here; what it means is left to the instance's
    // AttachShaderByName.
    return ms_pkInstance->AttachShaderByName(pkGeometry, pcName, uiImplementation);
}

bool NiShaderFactory::ReleaseShaderFromGeometry(NiGeometry* pkGeometry) {
    if (!ms_pkInstance || !pkGeometry) {
        return false;
    }
    return ms_pkInstance->ReleaseShader(pkGeometry);
}

void NiShaderFactory::RemoveAllShadersFromInstance() {
    if (ms_pkInstance) {
        ms_pkInstance->RemoveAllShaders();
    }
}

// Null is accepted and takes the callback away again, since each use tests the pointer first. The
// same holds for the two setters below. False means that the callback was not stored and has to be
// set again once an instance exists.
bool NiShaderFactory::SetClassCreateCallback(ClassCreateFunction pfnCallback) {
    if (!ms_pkInstance) {
        return false;
    }
    ms_pkInstance->m_pfnClassCreate = pfnCallback;
    return true;
}

bool NiShaderFactory::SetRunParserCallback(RunParserFunction pfnCallback) {
    if (!ms_pkInstance) {
        return false;
    }
    ms_pkInstance->m_pfnRunParser = pfnCallback;
    return true;
}

bool NiShaderFactory::SetErrorCallback(ErrorCallbackFunction pfnCallback) {
    if (!ms_pkInstance) {
        return false;
    }
    ms_pkInstance->m_pfnErrorCallback = pfnCallback;
    return true;
}

// A result of 0 is ambiguous: there may be no instance, no callback, or a callback that answered
// 0.
std::uint32_t NiShaderFactory::ReportError(std::uint32_t uiCode, bool bRecoverable,
                                           const char* pcFormat, ...) {
    if (!ms_pkInstance) {
        return 0;
    }
    char acText[ERROR_TEXT_SIZE];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    BoundedVsprintf(acText, sizeof(acText), pcFormat, kArgs);
    va_end(kArgs);
    if (!ms_pkInstance->m_pfnErrorCallback) {
        return 0;
    }
    // The text lives in this call's stack buffer, so a callback that wants to keep it must copy
    // it.
    return ms_pkInstance->m_pfnErrorCallback(acText, uiCode, bRecoverable);
}

bool NiShaderFactory::LoadAndRegisterShaderLibrary(const char* pcLibFile, int iDirectoryCount,
                                                   char* apcDirectories[], bool bRecurse) {
    if (!ms_pkInstance) {
        return false;
    }
    if (!ms_pkInstance->m_pfnClassCreate) {
        // Without this test the call below would go through a null function pointer. The report
        // carries code 1 and is marked as not recoverable.
        ReportError(1, false, "LoadAndRegisterShaderLibrary: No valid ClassCreate call\n");
        return false;
    }
    // Starts as null so that a callback which succeeds without setting a library can be told
    // apart. In that case nothing is inserted, yet the caller still gets true, so true does not
    // prove that a library was registered.
    NiShaderLibrary* pkLibrary = nullptr;
    const bool bLoaded =
        ms_pkInstance->m_pfnClassCreate(pcLibFile, NiRenderer::GetRenderer(), iDirectoryCount,
                                        apcDirectories, bRecurse, &pkLibrary);
    if (bLoaded && pkLibrary) {
        ms_pkInstance->InsertLibrary(pkLibrary);
    }
    return bLoaded;
}

// A result of 0 can mean no instance, no callback, or a parser that itself answered 0. Of these, a
// missing callback is the one reported here; without an instance a report would have no callback
// to reach.
std::uint32_t NiShaderFactory::RunParser(const char* pcLibFile, const char* pcDirectory,
                                         bool bRecurse) {
    if (!ms_pkInstance) {
        return 0;
    }
    if (!ms_pkInstance->m_pfnRunParser) {
        ReportError(1, false, "LoadAndRegisterShaderLibrary: No valid RunParser call\n");
        return 0;
    }
    return ms_pkInstance->m_pfnRunParser(pcLibFile, NiRenderer::GetRenderer(), pcDirectory,
                                         bRecurse);
}
