// The effect parser's parameter records: the classification of each parameter, its
// annotations, the values read from the effect, and the packing of vector arrays.

#include "engine/shaders/effect/NiD3DXEffectParser.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/core/object/NiSystem.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/system/PlatformFile.h"

namespace {

using Parser = NiD3DXEffectParser;
using ArrayDesc = NiD3DXEffectParameterArrayDesc;

// Is
//   Whether pcText equals one of the names, ignoring case (false for null).
bool Is(const char* pcText, const char* pcName) {
    // Only the first text may be null, as with a missing name or an unread annotation; the name
    // must be a real string.
    return pcText && NiStricmp(pcText, pcName) == 0;
}

// IsColorWidget
//   Whether a "uiwidget" or "uitype" text asks for a colour.
bool IsColorWidget(const char* pcText) {
    return Is(pcText, "color") || Is(pcText, "colorswatch");
}

// ReadString / ReadBool / ReadInt
//   An annotation's value; false when it does not read so.
bool ReadString(ID3DXBaseEffect* pkEffect, D3DXHANDLE hAnnotation, const char*& pcValue) {
    // Reading into a local first means that a failed read leaves the caller's value as it was. The
    // annotation readers count on this: a record keeps its cleared default when an annotation has
    // the wrong type.
    LPCSTR pcRead = nullptr;
    if (FAILED(pkEffect->GetString(hAnnotation, &pcRead))) {
        return false;
    }
    // Just the pointer is kept; the characters still belong to the effect.
    pcValue = pcRead;
    return true;
}

bool ReadBool(ID3DXBaseEffect* pkEffect, D3DXHANDLE hAnnotation, bool& bValue) {
    BOOL bRead = FALSE;
    if (FAILED(pkEffect->GetBool(hAnnotation, &bRead))) {
        return false;
    }
    // BOOL is an integer, so it is compared with FALSE to turn any nonzero value into true.
    bValue = bRead != FALSE;
    return true;
}

bool ReadInt(ID3DXBaseEffect* pkEffect, D3DXHANDLE hAnnotation, std::int32_t& iValue) {
    INT iRead = 0;
    if (FAILED(pkEffect->GetInt(hAnnotation, &iRead))) {
        return false;
    }
    iValue = iRead;
    return true;
}

// ClassOf
//   The class a parameter is classified by: a vector of one column counts as a scalar.
D3DXPARAMETER_CLASS ClassOf(const D3DXPARAMETER_DESC& kDesc) {
    // Without this a one-column vector array would go to PackVectorArray, which takes 2 to 4
    // columns, and a single one would be filled in as a vector record instead of a float.
    if (kDesc.Class == D3DXPC_VECTOR && kDesc.Columns == 1) {
        return D3DXPC_SCALAR;
    }
    return kDesc.Class;
}

// ReadArrayValues
//   The elements of an array parameter (or annotation) of class eClass into the 80 floats of
//   pfDest, packed; the scratch takes the four-float vectors of shapes that need packing.
//   False (the 80 floats zeroed) when the read fails or the class is neither scalar nor
//   vector.
bool ReadArrayValues(ID3DXBaseEffect* pkEffect, D3DXHANDLE hHandle, D3DXPARAMETER_CLASS eClass,
                     std::uint32_t uiRows, std::uint32_t uiCols, std::uint32_t uiCount,
                     float* pfDest, float* pfScratch) {
    // Starting from failure sends classes that match no branch to the zeroing at the end. The
    // caller must keep uiCount within MAX_ELEMENTS, since both buffers hold 80 floats: 20 elements
    // of four.
    HRESULT hr = E_FAIL;
    if (eClass == D3DXPC_SCALAR) {
        // Scalars come out one float after another, which is already the packed layout.
        hr = pkEffect->GetFloatArray(hHandle, pfDest, uiCount);
    } else if (eClass == D3DXPC_VECTOR && uiRows == 1 && uiCols == 4) {
        // Four columns fill a D3DXVECTOR4 completely, so the effect can write straight to the
        // destination without packing.
        hr = pkEffect->GetVectorArray(hHandle, reinterpret_cast<D3DXVECTOR4*>(pfDest), uiCount);
    } else if (eClass == D3DXPC_VECTOR) {
        // GetVectorArray writes four floats for each element whatever its width, so narrower
        // vectors go through the scratch. Twenty elements of three columns take 80 floats there
        // and 60 once packed.
        hr = pkEffect->GetVectorArray(hHandle, reinterpret_cast<D3DXVECTOR4*>(pfScratch), uiCount);
        if (SUCCEEDED(hr)) {
            Parser::PackVectorArray(pfScratch, pfDest, uiRows, uiCols, uiCount);
        }
    }
    if (FAILED(hr)) {
        // Clears the whole area, not just uiCount elements, so pfDest must always have room for
        // MAX_FLOATS.
        std::fill(pfDest, pfDest + ArrayDesc::MAX_FLOATS, 0.0f);
        return false;
    }
    return true;
}

// FileExists
//   Whether the file opens for reading through the client path mapping; it is closed at once.
bool FileExists(const char* pcFile) {
    return PlatformFile::Open(pcFile, "rb") != nullptr;
}

// The annotations every attribute record and the texture record read: the description,
// hidden and "uiwidget" none. True when the annotation was one of them.
template <class TRECORD>
bool ReadCommonAnnotation(ID3DXBaseEffect* pkEffect, D3DXHANDLE hAnnotation, const char* pcName,
                          TRECORD& kRecord) {
    if (Is(pcName, "desc") || Is(pcName, "description") || Is(pcName, "uihelp")) {
        // The answer is true even when the read fails: the name has been recognised, and the
        // caller need not try it against its other names.
        ReadString(pkEffect, hAnnotation, kRecord.m_pcDesc);
        return true;
    }
    if (Is(pcName, "hidden")) {
        ReadBool(pkEffect, hAnnotation, kRecord.m_bHidden);
        return true;
    }
    if (Is(pcName, "uiwidget")) {
        const char* pcWidget = nullptr;
        // Only "none" acts here, and it can only hide. Any other widget text leaves the flag as a
        // "hidden" annotation may have set it.
        if (ReadString(pkEffect, hAnnotation, pcWidget) && Is(pcWidget, "none")) {
            kRecord.m_bHidden = true;
        }
        return false; // vectors and arrays also read it for colour
    }
    return false;
}

// ForEachAnnotation
//   Calls kRead(annotation handle, its description) for every annotation of the parameter
//   that has a description, in order.
template <class TREAD>
void ForEachAnnotation(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                       const D3DXPARAMETER_DESC& kDesc, TREAD&& kRead) {
    // Annotations come in the order the effect declares them, so where two of them write the same
    // field the later one wins.
    for (UINT ui = 0; ui < kDesc.Annotations; ui++) {
        const D3DXHANDLE hAnnotation = pkEffect->GetAnnotation(hParameter, ui);
        D3DXPARAMETER_DESC kAnnotation{};
        if (!hAnnotation || FAILED(pkEffect->GetParameterDesc(hAnnotation, &kAnnotation))) {
            continue;
        }
        kRead(hAnnotation, kAnnotation);
    }
}

// ReadMatrixAnnotations / ReadFloatAnnotations / ReadBooleanAnnotations /
// ReadIntegerAnnotations / ReadVectorAnnotations / ReadArrayAnnotations
//   The annotations each attribute record takes.
void ReadMatrixAnnotations(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                           const D3DXPARAMETER_DESC& kDesc,
                           NiD3DXEffectParameterMatrixDesc& kRecord) {
    ForEachAnnotation(pkEffect, hParameter, kDesc,
                      [&](D3DXHANDLE hAnnotation, const D3DXPARAMETER_DESC& kAnnotation) {
                          // The answer can be ignored because a matrix has no annotations beyond
                          // the common ones.
                          ReadCommonAnnotation(pkEffect, hAnnotation, kAnnotation.Name, kRecord);
                      });
}

void ReadBooleanAnnotations(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                            const D3DXPARAMETER_DESC& kDesc,
                            NiD3DXEffectParameterBooleanDesc& kRecord) {
    ForEachAnnotation(pkEffect, hParameter, kDesc,
                      [&](D3DXHANDLE hAnnotation, const D3DXPARAMETER_DESC& kAnnotation) {
                          ReadCommonAnnotation(pkEffect, hAnnotation, kAnnotation.Name, kRecord);
                      });
}

void ReadFloatAnnotations(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                          const D3DXPARAMETER_DESC& kDesc,
                          NiD3DXEffectParameterFloatDesc& kRecord) {
    ForEachAnnotation(pkEffect, hParameter, kDesc,
                      [&](D3DXHANDLE hAnnotation, const D3DXPARAMETER_DESC& kAnnotation) {
                          const char* pcName = kAnnotation.Name;
                          if (ReadCommonAnnotation(pkEffect, hAnnotation, pcName, kRecord)) {
                              return;
                          }
                          // Stays null for a name that is not a bound, and the annotation is then
                          // passed over.
                          float* pfBound = nullptr;
                          if (Is(pcName, "max") || Is(pcName, "uimax")) {
                              pfBound = &kRecord.m_fMaxValue;
                          } else if (Is(pcName, "min") || Is(pcName, "uimin")) {
                              pfBound = &kRecord.m_fMinValue;
                          }
                          FLOAT fValue = 0.0f;
                          // The value goes through a local, so a bound that does not read as a
                          // float keeps its earlier value.
                          if (pfBound && SUCCEEDED(pkEffect->GetFloat(hAnnotation, &fValue))) {
                              *pfBound = fValue;
                          }
                      });
}

void ReadIntegerAnnotations(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                            const D3DXPARAMETER_DESC& kDesc,
                            NiD3DXEffectParameterIntegerDesc& kRecord) {
    ForEachAnnotation(pkEffect, hParameter, kDesc,
                      [&](D3DXHANDLE hAnnotation, const D3DXPARAMETER_DESC& kAnnotation) {
                          const char* pcName = kAnnotation.Name;
                          if (ReadCommonAnnotation(pkEffect, hAnnotation, pcName, kRecord)) {
                              return;
                          }
                          // "max" and "uimax" fill the same field, so if both are present the one
                          // declared later stands. A bound that does not read as an integer
                          // changes nothing.
                          if (Is(pcName, "max") || Is(pcName, "uimax")) {
                              ReadInt(pkEffect, hAnnotation, kRecord.m_iMaxValue);
                          } else if (Is(pcName, "min") || Is(pcName, "uimin")) {
                              ReadInt(pkEffect, hAnnotation, kRecord.m_iMinValue);
                          }
                      });
}

void ReadVectorAnnotations(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                           const D3DXPARAMETER_DESC& kDesc,
                           NiD3DXEffectParameterVectorDesc& kRecord) {
    ForEachAnnotation(pkEffect, hParameter, kDesc,
                      [&](D3DXHANDLE hAnnotation, const D3DXPARAMETER_DESC& kAnnotation) {
                          const char* pcName = kAnnotation.Name;
                          if (ReadCommonAnnotation(pkEffect, hAnnotation, pcName, kRecord)) {
                              return;
                          }
                          // "uiwidget" gets this far because ReadCommonAnnotation answers false
                          // for it, even after acting on "none". The texts "color" and
                          // "colorswatch" can switch the flag on, but no text switches it off.
                          if (Is(pcName, "uiwidget") || Is(pcName, "uitype")) {
                              const char* pcWidget = nullptr;
                              if (ReadString(pkEffect, hAnnotation, pcWidget) &&
                                  IsColorWidget(pcWidget)) {
                                  kRecord.m_bColor = true;
                              }
                              return;
                          }
                          if (Is(pcName, "color")) {
                              // Unlike the widget texts this can also clear the flag, so a "color"
                              // of false declared after a colour widget wins over it.
                              ReadBool(pkEffect, hAnnotation, kRecord.m_bColor);
                              return;
                          }
                          float* pfBound = nullptr;
                          if (Is(pcName, "max") || Is(pcName, "uimax")) {
                              pfBound = kRecord.m_afMaxValue;
                          } else if (Is(pcName, "min") || Is(pcName, "uimin")) {
                              pfBound = kRecord.m_afMinValue;
                          }
                          D3DXVECTOR4 kValue(0.0f, 0.0f, 0.0f, 0.0f);
                          // A bound is taken over whole, all four floats, whatever the number of
                          // columns; a failed read leaves the old bound.
                          if (pfBound && SUCCEEDED(pkEffect->GetVector(hAnnotation, &kValue))) {
                              std::memcpy(pfBound, &kValue, sizeof(kValue));
                          }
                      });
}

void ReadArrayAnnotations(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                          const D3DXPARAMETER_DESC& kDesc, ArrayDesc& kRecord) {
    // Colour applies to arrays of four columns or one row.
    const bool bColorShape = kRecord.m_uiNumCols == 4 || kRecord.m_uiNumRows == 1;
    // The record's rows, columns and element count must be set before this runs, because the
    // colour rule and the bounds are checked against them.
    ForEachAnnotation(pkEffect, hParameter, kDesc,
                      [&](D3DXHANDLE hAnnotation, const D3DXPARAMETER_DESC& kAnnotation) {
                          const char* pcName = kAnnotation.Name;
                          if (ReadCommonAnnotation(pkEffect, hAnnotation, pcName, kRecord)) {
                              return;
                          }
                          if (Is(pcName, "uiwidget") || Is(pcName, "uitype")) {
                              const char* pcWidget = nullptr;
                              if (ReadString(pkEffect, hAnnotation, pcWidget) &&
                                  IsColorWidget(pcWidget) && bColorShape) {
                                  kRecord.m_bColor = true;
                              }
                              return;
                          }
                          if (Is(pcName, "color")) {
                              // Read into a local so that the record's flag changes only when the
                              // array's shape allows a colour.
                              bool bColor = false;
                              if (ReadBool(pkEffect, hAnnotation, bColor) && bColorShape) {
                                  kRecord.m_bColor = bColor;
                              }
                              return;
                          }
                          float* pfBound = nullptr;
                          if (Is(pcName, "max") || Is(pcName, "uimax")) {
                              pfBound = kRecord.m_afMaxValue;
                          } else if (Is(pcName, "min") || Is(pcName, "uimin")) {
                              pfBound = kRecord.m_afMinValue;
                          }
                          // A bound must have the array's own shape.
                          if (!pfBound || kAnnotation.Rows != kRecord.m_uiNumRows ||
                              kAnnotation.Columns != kRecord.m_uiNumCols ||
                              kAnnotation.Elements != kRecord.m_uiNumElements) {
                              return;
                          }
                          // The annotation is classified by the same rule as the parameter, so a
                          // one-column vector bound is read as scalars.
                          const D3DXPARAMETER_CLASS eClass = ClassOf(kAnnotation);
                          if (eClass != D3DXPC_SCALAR && eClass != D3DXPC_VECTOR) {
                              return;
                          }
                          // The shape check above means the element count is the array's own,
                          // which ParseParameter has limited to MAX_ELEMENTS; the buffers cannot
                          // overflow. The scratch is free for each read, as nothing in it is
                          // needed after packing. A failed read zeroes the bound.
                          ReadArrayValues(pkEffect, hAnnotation, eClass, kRecord.m_uiNumRows,
                                          kRecord.m_uiNumCols, kRecord.m_uiNumElements, pfBound,
                                          kRecord.m_afScratch);
                      });
}

// ReadTextureAnnotations
//   The annotations of a texture record, then its object, kind, file test and shader-map
//   index.
void ReadTextureAnnotations(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                            const D3DXPARAMETER_DESC& kDesc,
                            NiD3DXEffectParameterTextureDesc& kRecord,
                            std::uint32_t (*pfnNextShaderMap)()) {
    // These are collected first and used after the loop, because the object's name and its index
    // may be declared in either order.
    const char* pcType = nullptr;
    const char* pcObject = nullptr;
    std::int32_t iObjectIndex = 0;
    bool bObjectIndexGiven = false;
    ForEachAnnotation(pkEffect, hParameter, kDesc,
                      [&](D3DXHANDLE hAnnotation, const D3DXPARAMETER_DESC& kAnnotation) {
                          const char* pcName = kAnnotation.Name;
                          if (ReadCommonAnnotation(pkEffect, hAnnotation, pcName, kRecord)) {
                              return;
                          }
                          if (Is(pcName, "name")) {
                              ReadString(pkEffect, hAnnotation, kRecord.m_pcTextureName);
                          } else if (Is(pcName, "function")) {
                              ReadString(pkEffect, hAnnotation, kRecord.m_pcTextureFunction);
                          } else if (Is(pcName, "target")) {
                              ReadString(pkEffect, hAnnotation, kRecord.m_pcTextureTarget);
                          } else if (Is(pcName, "width")) {
                              ReadInt(pkEffect, hAnnotation, kRecord.m_iWidth);
                          } else if (Is(pcName, "height")) {
                              ReadInt(pkEffect, hAnnotation, kRecord.m_iHeight);
                          } else if (Is(pcName, "depth")) {
                              ReadInt(pkEffect, hAnnotation, kRecord.m_iDepth);
                          } else if (Is(pcName, "type")) {
                              ReadString(pkEffect, hAnnotation, pcType);
                          } else if (Is(pcName, "NTM")) {
                              ReadString(pkEffect, hAnnotation, kRecord.m_pcTextureMap);
                          } else if (Is(pcName, "NTMIndex")) {
                              ReadInt(pkEffect, hAnnotation, kRecord.m_iTextureMapIndex);
                          } else if (Is(pcName, "Object")) {
                              ReadString(pkEffect, hAnnotation, pcObject);
                          } else if (Is(pcName, "ObjectIndex")) {
                              // ReadInt stands first so that it always runs; the other operand
                              // keeps an earlier success when a repeated annotation fails to read.
                              bObjectIndexGiven =
                                  ReadInt(pkEffect, hAnnotation, iObjectIndex) || bObjectIndexGiven;
                          }
                      });

    // A texture of a texture effect (or of a light, when so named) takes no map.
    if (pcObject) {
        // bObjectIndexGiven tells a declared index of 0 from none at all. The index is stored
        // after the lookup, from the same variable that was passed to it.
        std::uint32_t uiIndex = static_cast<std::uint32_t>(iObjectIndex);
        kRecord.m_uiObjectType = Parser::LookUpObjectType(pcObject, uiIndex, bObjectIndexGiven);
        kRecord.m_uiObjectIndex = uiIndex;
        kRecord.m_pcTextureMap = nullptr;
    }

    // A texture without a "type" counts as 2D, while a text other than "volume" or "cube" gives
    // TT_OTHER.
    if (!pcType) {
        kRecord.m_uiTextureType = NiD3DXEffectParameterTextureDesc::TT_2D;
    } else if (Is(pcType, "volume")) {
        kRecord.m_uiTextureType = NiD3DXEffectParameterTextureDesc::TT_3D;
    } else if (Is(pcType, "cube")) {
        kRecord.m_uiTextureType = NiD3DXEffectParameterTextureDesc::TT_CUBE;
    } else {
        kRecord.m_uiTextureType = NiD3DXEffectParameterTextureDesc::TT_OTHER;
    }

    // This must come before the shader-map test below: a name whose file does not open is dropped,
    // and the texture can then still fall back to a shader map.
    if (kRecord.m_pcTextureName && !FileExists(kRecord.m_pcTextureName)) {
        kRecord.m_pcTextureName = nullptr;
    }

    // A texture with no source of its own is one of the geometry's shader maps.
    if (!kRecord.m_pcTextureName && !kRecord.m_pcTextureFunction && !pcObject) {
        // An "NTM" text is kept; the default fills in just when there is none, which also makes
        // the pointer fit for the strcmp that follows.
        if (!kRecord.m_pcTextureMap) {
            kRecord.m_pcTextureMap = "shader";
        }
        // The comparison is exact, unlike that of annotation names, so "Shader" gets no automatic
        // index. A texture with its own "NTMIndex" does not draw a number from the counter; among
        // the rest the first one parsed gets the first number drawn.
        if (std::strcmp(kRecord.m_pcTextureMap, "shader") == 0 &&
            kRecord.m_iTextureMapIndex == -1) {
            kRecord.m_iTextureMapIndex = static_cast<std::int32_t>(pfnNextShaderMap());
        }
    }
}

} // namespace

NiD3DXEffectParser::Records& NiD3DXEffectParser::GetRecords() {
    // Created on the first call and kept until the process ends. All callers share this one set,
    // so parsing a second parameter of a kind overwrites the record handed out for the first.
    static Records* s_pkRecords = new Records;
    return *s_pkRecords;
}

bool NiD3DXEffectParser::GetEffectDesc(ID3DXBaseEffect* pkEffect, std::uint32_t& uiNumParameters,
                                       std::uint32_t& uiNumTechniques) {
    D3DXEFFECT_DESC kDesc{};
    // Both outputs are written only on success, so on false the caller's variables still hold what
    // they held before.
    if (!pkEffect || FAILED(pkEffect->GetDesc(&kDesc))) {
        return false;
    }
    uiNumParameters = kDesc.Parameters;
    uiNumTechniques = kDesc.Techniques;
    return true;
}

NiD3DXEffectParameterDesc* NiD3DXEffectParser::GetParameterDesc(ID3DXBaseEffect* pkEffect,
                                                                std::uint32_t uiIndex) {
    if (!pkEffect) {
        return nullptr;
    }
    // The null parent makes uiIndex count the effect's top-level parameters. An index past the
    // last one yields no handle, and so null.
    const D3DXHANDLE hParameter = pkEffect->GetParameter(nullptr, uiIndex);
    return hParameter ? ParseParameter(pkEffect, hParameter) : nullptr;
}

// Sorts a parameter in a fixed order: texture, object property, predefined value, then plain
// attribute by class and type. Null means the parameter cannot be read or is of a sort that has no
// record. A failed read of the value itself does not lose the record, which then carries a default
// value. The result points into the shared records, so copy from it before parsing the next
// parameter.
NiD3DXEffectParameterDesc* NiD3DXEffectParser::ParseParameter(ID3DXBaseEffect* pkEffect,
                                                              D3DXHANDLE hParameter) {
    D3DXPARAMETER_DESC kDesc{};
    if (!pkEffect || !hParameter || FAILED(pkEffect->GetParameterDesc(hParameter, &kDesc))) {
        return nullptr;
    }
    Records& kRecords = GetRecords();

    // Textures are taken out before any semantic is looked at, so a texture never becomes an
    // object or predefined record, and its global flag stays false from Clear.
    if (kDesc.Type == D3DXPT_TEXTURE || kDesc.Type == D3DXPT_TEXTURE2D ||
        kDesc.Type == D3DXPT_TEXTURE3D || kDesc.Type == D3DXPT_TEXTURECUBE) {
        NiD3DXEffectParameterTextureDesc& kTexture = kRecords.m_kTexture;
        kTexture.Clear();
        kTexture.m_pcName = kDesc.Name;
        // The lambda captures nothing and so converts to the plain function pointer the reader
        // takes. It is called when a shader map needs a number, which makes the numbering depend
        // on the order of parsing.
        ReadTextureAnnotations(pkEffect, hParameter, kDesc, kTexture,
                               [] { return NextIndex(SHADER_MAP_COUNTER); });
        // A successful GetTexture adds a reference, which the record holds until its next Clear. A
        // failure leaves the record without a texture but still returns it, as the annotations may
        // say where to get one.
        if (FAILED(pkEffect->GetTexture(hParameter, kTexture.m_spTexture.Out()))) {
            kTexture.m_spTexture.Reset();
        }
        return &kTexture;
    }
    // What passes from here on is bool, int or float; strings, samplers and shaders end here.
    if (kDesc.Type != D3DXPT_BOOL && kDesc.Type != D3DXPT_INT && kDesc.Type != D3DXPT_FLOAT) {
        return nullptr;
    }

    bool bGlobal = false;
    if (kDesc.Semantic) {
        // This test ignores case while the two below do not: "global" in small letters is not the
        // global mark and goes on to the object and predefined lookups.
        if (NiStricmp(kDesc.Semantic, "StandardsGlobal") == 0) {
            return nullptr;
        }
        if (std::strcmp(kDesc.Semantic, "GLOBAL") == 0) {
            bGlobal = true;
        } else if (std::strcmp(kDesc.Semantic, "ATTRIBUTE") != 0) {
            // Objects are tried before predefined values, so a semantic known to both becomes an
            // object. One known to neither falls through and is read as a plain attribute that is
            // not global.
            if (NiD3DXEffectParameterObjectDesc* pkObject =
                    ParseObjectParameter(pkEffect, hParameter, kDesc, kDesc.Semantic)) {
                return pkObject;
            }
            if (NiD3DXEffectParameterPredefinedDesc* pkPredefined = LookUpPredefinedMapping(
                    kDesc.Semantic, kDesc.Class == D3DXPC_MATRIX_COLUMNS, kDesc.Elements)) {
                // The name is filled in here because the lookup is given just the semantic, the
                // matrix order and the element count.
                pkPredefined->m_pcName = kDesc.Name;
                std::int32_t iIndex = 0;
                // Without a readable "NTMIndex" the map index stays as the lookup left it.
                if (GetAnnotationInt(pkEffect, hParameter, kDesc, "NTMIndex", iIndex)) {
                    pkPredefined->m_uiTextureMapIndex = static_cast<std::uint32_t>(iIndex);
                }
                return pkPredefined;
            }
        }
    }

    const D3DXPARAMETER_CLASS eClass = ClassOf(kDesc);
    NiD3DXEffectParameterDesc* pkResult = nullptr;
    // An array of one element does not count as an array and is read as a single float or vector
    // further down.
    if (kDesc.Type == D3DXPT_FLOAT && kDesc.Elements > 1 &&
        (eClass == D3DXPC_SCALAR || eClass == D3DXPC_VECTOR)) {
        // A longer array is refused whole, not cut short: 20 elements pass, 21 give null. The
        // record's fixed areas depend on this limit.
        if (kDesc.Elements > ArrayDesc::MAX_ELEMENTS) {
            return nullptr;
        }
        ArrayDesc& kArray = kRecords.m_kArray;
        kArray.Clear();
        kArray.m_pcName = kDesc.Name;
        // The shape goes in ahead of the annotations, which are checked against it, and after
        // Clear, which would wipe it.
        kArray.m_uiNumRows = kDesc.Rows;
        kArray.m_uiNumCols = kDesc.Columns;
        kArray.m_uiNumElements = kDesc.Elements;
        ReadArrayAnnotations(pkEffect, hParameter, kDesc, kArray);
        // The result can be ignored: a failed read leaves zeros as the initial value, and the
        // array is still reported.
        ReadArrayValues(pkEffect, hParameter, eClass, kArray.m_uiNumRows, kArray.m_uiNumCols,
                        kArray.m_uiNumElements, kArray.m_afInitValue, kArray.m_afScratch);
        pkResult = &kArray;
    } else if (eClass == D3DXPC_MATRIX_ROWS || eClass == D3DXPC_MATRIX_COLUMNS) {
        // A matrix declared as an array of one element is read as its matrix.
        if (kDesc.Type != D3DXPT_FLOAT) {
            return nullptr;
        }
        NiD3DXEffectParameterMatrixDesc& kMatrix = kRecords.m_kMatrix;
        kMatrix.Clear();
        kMatrix.m_pcName = kDesc.Name;
        kMatrix.m_uiNumRows = kDesc.Rows;
        kMatrix.m_uiNumCols = kDesc.Columns;
        ReadMatrixAnnotations(pkEffect, hParameter, kDesc, kMatrix);
        D3DXMATRIX kValue;
        const HRESULT hr = eClass == D3DXPC_MATRIX_COLUMNS
                               ? pkEffect->GetMatrix(hParameter, &kValue)
                               : pkEffect->GetMatrixTranspose(hParameter, &kValue);
        // A default-built D3DXMATRIX is not initialised, so a failed read must put something in it
        // before the copy; the identity serves as a neutral transform.
        if (FAILED(hr)) {
            D3DXMatrixIdentity(&kValue);
        }
        // Copies all 16 floats even for a smaller matrix; the row and column counts tell how much
        // of it the parameter declares.
        std::memcpy(kMatrix.m_afInitValue, &kValue.m[0][0], sizeof(kMatrix.m_afInitValue));
        pkResult = &kMatrix;
    } else if (eClass == D3DXPC_VECTOR) {
        // Int and bool vectors have no record. The column limit matches the four floats of the
        // record's value areas.
        if (kDesc.Type != D3DXPT_FLOAT || kDesc.Columns > 4) {
            return nullptr;
        }
        NiD3DXEffectParameterVectorDesc& kVector = kRecords.m_kVector;
        kVector.Clear();
        kVector.m_pcName = kDesc.Name;
        kVector.m_uiNumRows = kDesc.Rows;
        kVector.m_uiNumCols = kDesc.Columns;
        // GetVectorType goes by this copy of the column count.
        kVector.m_uiNumAtomicElements = kDesc.Columns;
        ReadVectorAnnotations(pkEffect, hParameter, kDesc, kVector);
        D3DXVECTOR4 kValue(0.0f, 0.0f, 0.0f, 0.0f);
        // Set to zero again in case the failed call had already written part of the value.
        if (FAILED(pkEffect->GetVector(hParameter, &kValue))) {
            kValue = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
        }
        std::memcpy(kVector.m_afInitValue, &kValue, sizeof(kVector.m_afInitValue));
        pkResult = &kVector;
    } else if (eClass == D3DXPC_SCALAR && kDesc.Type == D3DXPT_FLOAT) {
        NiD3DXEffectParameterFloatDesc& kFloat = kRecords.m_kFloat;
        kFloat.Clear();
        kFloat.m_pcName = kDesc.Name;
        ReadFloatAnnotations(pkEffect, hParameter, kDesc, kFloat);
        FLOAT fValue = 0.0f;
        // The default is 0, not the minimum, so the initial value may lie outside the annotated
        // range; nothing here clamps it.
        kFloat.m_fInitValue = SUCCEEDED(pkEffect->GetFloat(hParameter, &fValue)) ? fValue : 0.0f;
        pkResult = &kFloat;
    } else if (eClass == D3DXPC_SCALAR && kDesc.Type == D3DXPT_BOOL) {
        NiD3DXEffectParameterBooleanDesc& kBoolean = kRecords.m_kBoolean;
        kBoolean.Clear();
        kBoolean.m_pcName = kDesc.Name;
        ReadBooleanAnnotations(pkEffect, hParameter, kDesc, kBoolean);
        BOOL bValue = FALSE;
        // True needs both a successful read and a nonzero value, so an unreadable bool counts as
        // false.
        kBoolean.m_bInitValue =
            SUCCEEDED(pkEffect->GetBool(hParameter, &bValue)) && bValue != FALSE;
        pkResult = &kBoolean;
    } else if (eClass == D3DXPC_SCALAR && kDesc.Type == D3DXPT_INT) {
        NiD3DXEffectParameterIntegerDesc& kInteger = kRecords.m_kInteger;
        kInteger.Clear();
        kInteger.m_pcName = kDesc.Name;
        ReadIntegerAnnotations(pkEffect, hParameter, kDesc, kInteger);
        INT iValue = 0;
        kInteger.m_iInitValue = SUCCEEDED(pkEffect->GetInt(hParameter, &iValue)) ? iValue : 0;
        pkResult = &kInteger;
    }
    // Set at the very end because each record's Clear resets the flag. The result is still null
    // here for classes without a record, such as structs.
    if (pkResult) {
        pkResult->m_bGlobal = bGlobal;
    }
    return pkResult;
}

// Squeezes four-float vectors down to their real width. Null pointers, more than one row or a
// width outside 2 to 4 answer false with pfDest untouched. The source must hold uiCount x 4 floats
// and the destination uiCount x uiCols.
bool NiD3DXEffectParser::PackVectorArray(const float* pfSource, float* pfDest, std::uint32_t uiRows,
                                         std::uint32_t uiCols, std::uint32_t uiCount) {
    if (!pfSource || !pfDest || uiRows != 1 || uiCols < 2 || uiCols > 4) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // With 3 columns, element 2 moves from floats 8 to 10 of the source to floats 6 to 8 of
        // the destination; the unused fourth float is dropped.
        std::copy_n(pfSource + ui * 4, uiCols, pfDest + ui * uiCols);
    }
    return true;
}

// The reverse of PackVectorArray, for 2 or 3 columns. Four columns answer false and write nothing,
// since packed and unpacked are then the same layout and the caller can use the source directly.
bool NiD3DXEffectParser::UnpackVectorArray(const float* pfSource, float* pfDest,
                                           std::uint32_t uiRows, std::uint32_t uiCols,
                                           std::uint32_t uiCount) {
    if (!pfSource || !pfDest || uiRows != 1 || uiCols < 2 || uiCols > 3) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // With 2 columns, element 3 moves from floats 6 and 7 to floats 12 and 13, and 14 and 15
        // become zero. The two buffers must not overlap: spreading out in place would overwrite
        // element 1 while writing element 0.
        float* pfElement = pfDest + ui * 4;
        std::copy_n(pfSource + ui * uiCols, uiCols, pfElement);
        std::fill(pfElement + uiCols, pfElement + 4, 0.0f);
    }
    return true;
}
