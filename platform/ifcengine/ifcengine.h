#pragma once
// The SDAI-style interface through which the building model reads IFC files.
//
// A model is opened from an ISO 10303-21 file and an EXPRESS schema file. Every value is
// read by attribute name with a type code; whatever cannot be read (an unset attribute, an
// attribute the entity does not have, instance 0, a value of another kind) is stored as 0.
//
// Handles are positive pointer-sized integers; 0 is "none". Instance, aggregate and entity
// handles stay valid while their model is open. An open model may be read from several threads
// at once; it is opened and closed while no other thread reads it.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int64_t SdaiModel;
typedef int64_t SdaiInstance;
typedef int64_t SdaiAggr;
typedef int64_t SdaiEntity;
typedef int64_t SdaiInteger;

// Type codes of the values read.
enum SdaiPrimitiveType {
    sdaiAGGR = 2,     // stores an SdaiAggr
    sdaiINSTANCE = 6, // stores an SdaiInstance
    sdaiREAL = 9,     // stores a double
    sdaiSTRING = 10,  // stores a const char* to zero-terminated text
};

// Opens `fileName` (an ISO 10303-21 file) against the EXPRESS schema in `schemaName`.
// `repository` is not used (pass 0). Returns 0 when the file or the schema cannot be read,
// or when the file is not an ISO 10303-21 file.
SdaiModel sdaiOpenModelBN(SdaiInteger repository, const char* fileName, const char* schemaName);

// Told while a file is opened by engiOpenModelBNProgress, on the opening thread, about every
// megabyte: how many bytes of the file are read, and its size.
typedef void (*EngiOpenProgress)(void* context, int64_t bytesRead, int64_t bytesTotal);

// Opens the file as sdaiOpenModelBN does, telling `progress` (when not null, with `context`)
// how far the reading has got.
SdaiModel engiOpenModelBNProgress(const char* fileName, const char* schemaName, EngiOpenProgress progress,
                                  void* context);

// Releases the model and every handle of it. 0 and unknown handles are ignored.
void sdaiCloseModel(SdaiModel model);

// All instances of the named entity (subtypes included) in file order; of an instance number
// that the file defines more than once, the first record only. Model 0, or a name the schema
// does not know, gives 0 (an aggregate without members).
SdaiAggr sdaiGetEntityExtentBN(SdaiModel model, const char* entityName);

// The number of members; 0 for aggregate 0.
SdaiInteger sdaiGetMemberCount(SdaiAggr aggregate);

// Stores member `index` (from 0) as the given type into `value`; stores 0 (null handle,
// 0.0, null text) when there is no such member or it is not of that kind. Returns `value`
// when something was read, else nullptr. An unknown type code stores nothing.
void* engiGetAggrElement(SdaiAggr aggregate, SdaiInteger index, SdaiPrimitiveType valueType,
                         void* value);

// Stores the attribute named `attributeName` (explicit, inherited or inverse; case does not
// matter) as the given type into `value`, as engiGetAggrElement does. Text values are the
// file's strings without their quotes and with doubled apostrophes made single; other escapes
// are left as written. Enumerations and booleans read as text keep their dots (".T.");
// a typed value such as IFCLABEL('x') or IFCLENGTHMEASURE(2.5) reads as its inner value, as
// text or as a number; a number read as text gives its digits; a list read as text gives the
// list as written; a reference read as text gives null. A text stays valid until the model is
// closed or until the same thread has read 255 more texts from it, whichever comes first.
void* sdaiGetAttrBN(SdaiInstance instance, const char* attributeName, SdaiPrimitiveType valueType,
                    void* value);

// The entity of an instance; equal to sdaiGetEntity of its name in the same model.
SdaiEntity sdaiGetInstanceType(SdaiInstance instance);

// The entity handle of a name (any case) in a model; 0 when the model does not know it.
SdaiEntity sdaiGetEntity(SdaiModel model, const char* entityName);

// The entity name of an instance in capitals ("IFCWALL"); "" for instance 0.
const char* engiGetInstanceClassInfoUC(SdaiInstance instance);

// The instance's number in the file (#1234 gives 1234); 0 for instance 0.
SdaiInteger engiGetInstanceLocalId(SdaiInstance instance);

// ---- This reader's additions to the interface ----

// 1 when the instance is of the named entity or of one of its subtypes; 0 otherwise (instance
// 0 and names the schema does not know included).
int sdaiIsKindOfBN(SdaiInstance instance, const char* entityName);

// 1 when the attribute holds a reference ("#123") to an instance number the file does not
// define; 0 otherwise (set, unset, or not a reference).
int engiIsUnresolvedReference(SdaiInstance instance, const char* attributeName);

// What an attribute holds as the file writes it (engiGetAttrValueKind).
typedef enum EngiValueKind {
    engiVALUE_NONE = 0,  // instance 0, or an attribute the entity does not have
    engiVALUE_ABSENT,    // the record ends before it, or gives nothing at its place
    engiVALUE_UNSET,     // $
    engiVALUE_DERIVED,   // *
    engiVALUE_REFERENCE, // #123 (defined or not)
    engiVALUE_STRING,    // 'text'
    engiVALUE_ENUM,      // .NAME.
    engiVALUE_NUMBER,    // 12, -3.5E2
    engiVALUE_BINARY,    // "0A1"
    engiVALUE_LIST,      // (...)
    engiVALUE_TYPED,     // IFCLABEL('x')
    engiVALUE_BAD,       // anything else
} EngiValueKind;

// The kind of value an explicit attribute of an instance holds (EngiValueKind).
int engiGetAttrValueKind(SdaiInstance instance, const char* attributeName);

// 1 when member `index` of a list read from the file is a reference ("#123") to an instance
// number the file does not define; 0 otherwise (other aggregates included).
int engiIsUnresolvedAggrElement(SdaiAggr aggregate, SdaiInteger index);

// What the opened file tells about its own completeness.
typedef struct EngiFileReport {
    int hasEnd;                // 1 when "END-ISO-10303-21" closes the file
    int lastRecordUnterminated; // 1 when the last record runs to the end of the file without ';'
    SdaiInteger badRecords;    // statements that start as or hold an instance record but are none
    SdaiInteger duplicateIds;  // instance numbers defined more than once
    SdaiInteger instanceCount; // instance records read
    char schemaName[64];       // first name of the header's FILE_SCHEMA, in capitals; "" when none
    SdaiInteger unclosedStringLine; // line (from 1) where a string that is never closed starts; 0 when none
    SdaiInteger firstBadRecordLine; // line (from 1) of the first statement counted in badRecords; 0 when none
} EngiFileReport;

// Fills the report; 0 (report zeroed) for model 0 or a closed model, else 1.
int engiGetFileReport(SdaiModel model, EngiFileReport* report);

// Lets the file's pages held in memory go (a model read through keeps using less memory); the
// model reads them again when it next needs them. 0 for model 0 or a closed model, else 1.
int engiDropFilePages(SdaiModel model);

#ifdef __cplusplus
}
#endif
