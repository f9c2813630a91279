#pragma once
// Texts of IFC files. ReadStepString reads a string attribute through the IFC reader and
// DecodeStepString turns the escapes of ISO 10303-21 strings into UTF-8 text in one pass:
//   \X\hh           one ISO 8859-1 character
//   \X2\hhhh...\X0\  UTF-16 code units (surrogate pairs combined)
//   \X4\hhhhhhhh...\X0\ code points
//   \S\c            the character c + 128 of the current ISO 8859 page (\PA\ .. \PI\ select
//                   ISO 8859-1 .. -9; page A at the start)
//   \\              one backslash
// An escape that is cut short or malformed is kept literally, as written. Bytes of 0x80 and
// above that stand in the file unescaped are kept when they form UTF-8 and otherwise read as
// the Korean code page (CP949). The result has no length limit.
#include "ifcengine/ifcengine.h"
#include "mfc/cstring.h"

#include <string>
#include <string_view>

// Decodes the escapes of a string value as the reader delivers it; null gives the empty text.
CStringA DecodeStepString(const char* text);
std::string DecodeStepString(std::string_view text);

// Reads `attributeName` of `instance` as a string and decodes it; an unset attribute, an
// attribute the entity lacks and instance 0 give the empty text.
CStringA ReadStepString(SdaiInstance instance, const char* attributeName);

// The text a product goes by: its Name, else its GlobalId.
std::string ProductLabel(SdaiInstance product);
