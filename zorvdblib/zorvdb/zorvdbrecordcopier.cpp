/*
 * Brings the records an entity depends on into another drawing and ties a copied entity to them.
 * Records are matched by name: one already in the target is used unchanged, otherwise a copy is
 * added. RecordsOf collects what the source entity uses; Adopt then looks the same names up in the
 * target, so it should run second, or the copy falls back to default records.
 */
#include "zorvdb/zorvdbrecordcopier.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityroles.h"
#include "zorvdb/zorvdbdatabase.h"

namespace {

// A record of `target`'s table of that name, or a copy of `source` added to it.
template <typename Record, typename Table>
Record* FindOrCopy(Table& table, Record* source, CZorvDbDatabase& target)
{
    if (!source) return nullptr;
    Record* rec = nullptr;
    // A record of the same name wins even if its contents differ from the source's.
    if (table.getRecord(source->getName(), rec)) return rec;
    rec = new Record(&target);
    *rec = *source;
    // Set after the assignment, so the owner is the target's table whatever the assignment copied.
    rec->setOwnerId(table.objectId());
    // Until the table accepts the record it belongs to this function, which deletes it on refusal
    // and answers null.
    if (!table.add(rec)) {
        delete rec;
        return nullptr;
    }
    return rec;
}

bool OfDatabase(const CZorvDbObjectId& id, const CZorvDbDatabase* db)
{
    // A null identifier counts as not belonging, so callers treat it like one that names a source
    // record.
    return !id.isNull() && id.getPObject() && id.getPObject()->database() == db;
}

} // namespace

CZorvDbLTypeTableRecord* CZorvDbRecordCopier::Linetype(CZorvDbLTypeTableRecord* source)
{
    return FindOrCopy(*m_target.linetypeTable(), source, m_target);
}

CZorvDbColorTableRecord* CZorvDbRecordCopier::Color(CZorvDbColorTableRecord* source)
{
    return FindOrCopy(*m_target.colorTable(), source, m_target);
}

CZorvDbLayerTableRecord* CZorvDbRecordCopier::Layer(CZorvDbLayerTableRecord* source)
{
    if (!source) return nullptr;
    CZorvDbLayerTable& table = *m_target.layerTable();
    CZorvDbLayerTableRecord* rec = nullptr;
    if (table.getRecord(source->getName(), rec)) return rec;
    rec = new CZorvDbLayerTableRecord(&m_target);
    *rec = *source;
    // The copied identifiers name the source's records: the layer takes the target's own.
    rec->setColorId(CZorvDbObjectId());
    rec->setLinetypeId(CZorvDbObjectId());
    // Both are brought over before the layer is added, so they stay in the target even if the
    // table then refuses the layer.
    CZorvDbLTypeTableRecord* linetype = Linetype(source->linetypeRecord());
    CZorvDbColorTableRecord* color = Color(source->colorRecord());
    // A source layer without a linetype or colour record gets the target's defaults.
    if (!linetype) m_target.linetypeTable()->getRecord(L"CONTINUOUS", linetype);
    if (!color) color = m_target.colorTable()->recordOfIndex(7);
    rec->setOwnerId(table.objectId());
    if (!table.add(rec)) {
        delete rec;
        return nullptr;
    }
    // Links are made only once the layer is in the table: the colour record also keeps the layer's
    // identifier, which must not name a deleted layer.
    if (linetype) rec->setLinetypeId(linetype->objectId());
    if (color) {
        rec->setColorId(color->objectId());
        color->addLayerId(rec->objectId());
    }
    return rec;
}

CZorvDbTextStyleTableRecord* CZorvDbRecordCopier::TextStyle(CZorvDbTextStyleTableRecord* source)
{
    return FindOrCopy(*m_target.textStyleTable(), source, m_target);
}

CZorvDbBlockTableRecord* CZorvDbRecordCopier::Block(CZorvDbBlockTableRecord* source)
{
    if (!source) return nullptr;
    CZorvDbBlockTable& table = *m_target.blockTable();
    CZorvDbBlockTableRecord* rec = nullptr;
    if (table.getRecord(source->getName(), rec)) return rec;
    rec = new CZorvDbBlockTableRecord(&m_target);
    // The name is needed before the record is added, since lookups go by name.
    rec->setName(source->getName());
    rec->setOwnerId(table.objectId());
    // Entered before it is filled: inserts of this block inside it find it.
    if (!table.add(rec)) {
        delete rec;
        return nullptr;
    }
    *rec = *source;
    return rec;
}

void CZorvDbRecordCopier::RecordsOf(const CZorvDbEntity& entity)
{
    // The returned records are not needed here; the calls matter for what they add to the target.
    if (CZorvDbLayerTableRecord* layer = entity.LayerRecord()) Layer(layer);
    if (CZorvDbLTypeTableRecord* linetype = entity.LineTypeRecord()) Linetype(linetype);
    if (CZorvDbColorTableRecord* color = entity.Color()) Color(color);
    auto& e = const_cast<CZorvDbEntity&>(entity);
    // A style that is null or of another type becomes null in the cast, and TextStyle then does
    // nothing.
    if (auto* text = dynamic_cast<IZorvDbStyledText*>(&e))
        TextStyle(dynamic_cast<CZorvDbTextStyleTableRecord*>(text->textStyle().getPObject()));
    if (auto* table = dynamic_cast<IZorvDbTextTable*>(&e))
        for (CZorvDbEntity* text : table->Texts())
            if (text) RecordsOf(*text);
    if (auto* insert = dynamic_cast<IZorvDbBlockReference*>(&e)) Block(insert->blockTableRecord());
}

void CZorvDbRecordCopier::Adopt(CZorvDbEntity& copy)
{
    // The names of the records the copy still refers to (those of its source).
    const int colorIndex = copy.Color() ? copy.Color()->colorIndex() : 256;
    // Read before setDatabase changes the copy. An entity without records gets 256, ByLayer and
    // layer 0, the same defaults used as fallbacks below.
    const CStringW linetype(copy.LineTypeRecord() ? copy.LineTypeRecord()->getName() : L"ByLayer");
    const CStringW layer(copy.LayerRecord() ? copy.LayerRecord()->getName() : L"0");
    // An entity joining its first database takes that database's current properties and lets
    // go of its extended data: a copy keeps its own.
    const ZorvDb::LineWeight weight = copy.LineWeight();
    const int boundary = copy.boundaryFlag();
    Return_Struct* xdata = copy.xData();
    copy.setDatabase(&m_target);
    copy.setLineWeight(weight);
    if (copy.boundaryFlag() != boundary) copy.SetBoundary(boundary);
    // Compares addresses: the data is handed back only if joining the database replaced or dropped
    // it.
    if (copy.xData() != xdata) copy.SetXData(xdata);
    copy.setColor(colorIndex);
    if (!OfDatabase(copy.ColorId(), &m_target)) copy.setColor(256);
    copy.setLineType(linetype);
    // Tests the record the copy ends up with, not the setter's result; a foreign identifier is
    // cleared before the default name is tried.
    if (!OfDatabase(copy.LineTypeId(), &m_target)) {
        copy.setLineType(CZorvDbObjectId());
        copy.setLineType(CStringW(L"ByLayer"));
    }
    // Both conditions must hold: if the name is refused but the copy already has a layer of the
    // target, that layer stays.
    if (!copy.setLayer(layer) && !OfDatabase(copy.LayerId(), &m_target)) {
        copy.setLayer(CZorvDbObjectId());
        copy.setLayer(CStringW(L"0"));
    }

    if (auto* text = dynamic_cast<IZorvDbStyledText*>(&copy)) {
        CZorvDbTextStyleTableRecord* own = nullptr;
        if (auto* style = dynamic_cast<CZorvDbTextStyleTableRecord*>(text->textStyle().getPObject()))
            m_target.textStyleTable()->getRecord(style->getName(), own);
        // A style NOTES that the target lacks leaves own null, so STANDARD is tried; if that is
        // missing too, the text gets a null identifier.
        if (!own) m_target.textStyleTable()->getRecord(L"STANDARD", own);
        text->setTextStyle(own ? own->objectId() : CZorvDbObjectId());
    }
    if (auto* table = dynamic_cast<IZorvDbTextTable*>(&copy))
        for (CZorvDbEntity* text : table->Texts())
            if (text && text != &copy) Adopt(*text);
    // Without a block of that name in the target the insert's record becomes null, so it does not
    // keep pointing into the source drawing.
    if (auto* insert = dynamic_cast<IZorvDbBlockReference*>(&copy)) {
        CZorvDbBlockTableRecord* own = nullptr;
        if (CZorvDbBlockTableRecord* block = insert->blockTableRecord())
            m_target.blockTable()->getRecord(block->getName(), own);
        insert->SetBlockTableRecord(own);
    }
}
