#pragma once
// CZorvDbRecordCopier: brings what entities of one drawing use into another drawing, by name.
// Block files (reading a drawing as a block, writing entities as a drawing) and the block
// record's copying assignment use it: the target gets a copy of every layer, linetype, colour,
// text style and block definition it lacks, and an entity copy is pointed at the target's
// records of the same names, so that nothing of the target refers into the source drawing.
//
// Copies made here never replace a record of the target; a block definition is entered in the
// target's block table before it is filled, so that a definition that (directly or through
// others) inserts itself is copied once.
#include "zorvdb/zorvexport.h"

class CZorvDbDatabase;
class CZorvDbEntity;
class CZorvDbBlockTableRecord;
class CZorvDbColorTableRecord;
class CZorvDbLayerTableRecord;
class CZorvDbLTypeTableRecord;
class CZorvDbTextStyleTableRecord;

class ZORVDB_EXPORT CZorvDbRecordCopier {
public:
    explicit CZorvDbRecordCopier(CZorvDbDatabase& target) : m_target(target) {}

    // The target's record of the source record's name; a copy of the source record is added
    // when the target has none. Null only for a null source or a record the table refuses.
    CZorvDbLTypeTableRecord* Linetype(CZorvDbLTypeTableRecord* source);
    CZorvDbColorTableRecord* Color(CZorvDbColorTableRecord* source);
    // A new layer takes the target's linetype and colour of its source's names (copied when
    // missing); either way the layer is listed by them.
    CZorvDbLayerTableRecord* Layer(CZorvDbLayerTableRecord* source);
    CZorvDbTextStyleTableRecord* TextStyle(CZorvDbTextStyleTableRecord* source);
    // A new block is filled from the source with the block record's copying assignment.
    CZorvDbBlockTableRecord* Block(CZorvDbBlockTableRecord* source);

    // Makes sure the target holds, by name, every record `entity` uses (layer, linetype,
    // colour; a text's style; the texts' styles of a text table; an insert's block).
    void RecordsOf(const CZorvDbEntity& entity);
    // Points a copy (still referring to its source's records) at the target's records of the
    // same names and gives it the target database. Records missing in the target fall back to
    // layer "0", linetype "ByLayer" and colour 256.
    void Adopt(CZorvDbEntity& copy);

private:
    CZorvDbDatabase& m_target;
};
