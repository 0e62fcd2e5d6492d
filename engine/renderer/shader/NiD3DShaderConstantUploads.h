#pragma once

// The value steps that the renderer's vertex map (NiDX9ShaderConstantMap) and the shader
// libraries' pixel map (NiD3DPixelShaderConstantMap) share: the time and material values,
// an attribute's value through the geometry's attribute cache, the entry's own data, the
// global constants in register form, and the object entries' set-up and upload. Values pass
// through process-wide scratch storage that the next step overwrites (rendering thread only);
// nothing here allocates.

#include <cstdint>

class NiBound;
class NiD3DShaderConstantMapEntry;
class NiD3DShaderProgram;
class NiDynamicEffectState;
class NiExtraData;
class NiGeometry;
class NiPropertyState;
class NiTransform;

// The forms of the time values, in the order of the defined tables.
enum NiD3DTimeForm : std::uint32_t {
    NI_D3D_TIME_FORM_TIME = 0,        // (t, t, t, t)
    NI_D3D_TIME_FORM_SIN = 1,         // sin t four times
    NI_D3D_TIME_FORM_COS = 2,         // cos t four times
    NI_D3D_TIME_FORM_TAN = 3,         // tan t four times
    NI_D3D_TIME_FORM_SIN_COS_TAN = 4, // (t, sin t, cos t, tan t)
};

// The material values, in the order of the defined tables.
enum NiD3DMaterialForm : std::uint32_t {
    NI_D3D_MATERIAL_FORM_DIFFUSE = 0, // colours with the material's alpha
    NI_D3D_MATERIAL_FORM_AMBIENT = 1,
    NI_D3D_MATERIAL_FORM_SPECULAR = 2,
    NI_D3D_MATERIAL_FORM_EMISSIVE = 3,
    NI_D3D_MATERIAL_FORM_POWER = 4, // the shininess four times
};

// ComputeTimeValue
//   The time value of form uiForm, t being the geometry's "RUD_UpdateTime" float extra data,
//   into afVector. False, leaving afVector alone, when the geometry has no such time.
bool ComputeTimeValue(const NiGeometry* pkGeometry, std::uint32_t uiForm, float (&afVector)[4]);

// ComputeMaterialValue
//   The material value of form uiForm from the state's material property into afVector.
//   False, leaving afVector alone, without a material property.
bool ComputeMaterialValue(const NiPropertyState* pkState, std::uint32_t uiForm,
                          float (&afVector)[4]);

// The attribute cache's lists: the pairs of the vertex maps and those of the pixel maps.
enum class NiD3DAttributeList { VERTEX, PIXEL };

// FindAttributeValue
//   An attribute entry's value in register form into pvValue. Its extra data is that of the
//   attribute cache's next pair on eList when the pair's key is the entry's register with
//   0xFF in bits 16-23 for a shader's own map (bShared), 0 there for a pass's map (the read
//   position then moves on); otherwise the geometry's extra data named by the entry's key.
//   Found, it is converted for the entry's type (RESULT_INVALID_MAPPING when it has no such
//   value); not found (also without a geometry), the entry's own data is taken
//   (RESULT_ENTRY_NOT_FOUND without any). RESULT_OK with pvValue set.
std::uint32_t FindAttributeValue(const NiD3DShaderConstantMapEntry& kEntry,
                                 const NiGeometry* pkGeometry, NiExtraData* pkAttributeCache,
                                 NiD3DAttributeList eList, bool bShared, const void*& pvValue);

// UploadEntryData
//   The entry's own data in register form to the program; RESULT_NOTHING without data,
//   RESULT_SET_FAILED when the program refuses, else RESULT_OK.
std::uint32_t UploadEntryData(NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry);

// GetCurrentEntryData
//   The bytes an entry's value is read from: for a global entry its global constant's data
//   as the store holds it now (the store grows a constant's buffer when a larger value is
//   set, so no pointer to it is kept), or the entry's own data when the store has no such
//   constant; for any other entry its own data. False, leaving both alone, when there is no
//   data.
bool GetCurrentEntryData(const NiD3DShaderConstantMapEntry* pkEntry, std::uint32_t& uiSize,
                         const void*& pvData);

// UploadGlobalConstant
//   A global entry's current value (GetCurrentEntryData) formatted by the entry's type into
//   whole registers and uploaded: bool its byte as one u32; unsigned int and float the word
//   four times (bits kept); two floats (x, y, x, y); three floats (x, y, z, 1); four floats
//   and colour as they are; 3x4 matrix three rows (x, y, z, 0); 4x4 matrix its 16 floats.
//   Other types upload nothing (RESULT_OK). RESULT_NOTHING when the data is missing or too
//   short for the type, RESULT_SET_FAILED when the program refuses.
std::uint32_t UploadGlobalConstant(NiD3DShaderProgram* pkProgram,
                                   NiD3DShaderConstantMapEntry* pkEntry);

// SetupObjectMapping
//   Type, register count and id of an object entry from its key's text before "@@", in the
//   object-constant table; RESULT_INVALID_MAPPING without "@@" or for an unknown name.
std::uint32_t SetupObjectMapping(NiD3DShaderConstantMapEntry* pkEntry);

// UploadObjectConstant
//   The value of the entry's object constant for its effect in the draw's effects, or the
//   constant's default when there is no such effect (uploaded all the same,
//   RESULT_EFFECT_NOT_FOUND). RESULT_ENTRY_NOT_FOUND for an unknown id, RESULT_SET_FAILED
//   when the program refuses.
std::uint32_t UploadObjectConstant(NiD3DShaderProgram* pkProgram,
                                   NiD3DShaderConstantMapEntry* pkEntry,
                                   const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                   const NiBound& kWorldBound);
