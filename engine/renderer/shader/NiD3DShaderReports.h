#pragma once

// The shader framework's report switches. Missing objects: whether a shader traces a constant
// or parameter that names a light or texture effect the geometry does not have (its default
// value is used either way). Off until someone switches it on.
class NiD3DShaderReports {
public:
    NiD3DShaderReports() = delete;

    // GetReportMissingObjects / SetReportMissingObjects
    //   The missing-object switch.
    static bool GetReportMissingObjects() { return ms_bReportMissingObjects; }
    static void SetReportMissingObjects(bool bReport) { ms_bReportMissingObjects = bReport; }

private:
    inline static bool ms_bReportMissingObjects = false;
};
