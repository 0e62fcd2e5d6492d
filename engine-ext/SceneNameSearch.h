#pragma once

// Searches of scene objects and texts by name: a pattern inside a text, the text after a tag in
// an object's name, an ancestor by name and an object by name near another. Each answers null
// rather than failing; a null start yields null.

class NiAVObject;
class NiObjectNET;

// FindSubstring
//   The first place in pcText where pcPattern's characters follow (an empty pattern matches at
//   the start), or null; null for a null or empty text and a null pattern.
const char* FindSubstring(const char* pcText, const char* pcPattern);

// FindAfterInName
//   The position just past the first occurrence of pcPattern in pkObject's name (case
//   sensitive), or null; null for a null object and an unnamed one.
const char* FindAfterInName(const NiObjectNET* pkObject, const char* pcPattern);

// FindAncestorByName
//   Walks from pkObject itself up through its parents, passing over unnamed objects: an object
//   named pcStopName (when given) ends the walk with null, the first one named pcName is the
//   answer. Null when neither is met, for a null object and a null name.
NiAVObject* FindAncestorByName(NiAVObject* pkObject, const char* pcName, const char* pcStopName);

// FindNearByName
//   The object named pcName in pkObject's subtree (its own FindObjectByName), else
//   FindAncestorByName from its parent with the same names. Null for a null object and when
//   pkObject itself is named pcStopName.
NiAVObject* FindNearByName(NiAVObject* pkObject, const char* pcName, const char* pcStopName);
