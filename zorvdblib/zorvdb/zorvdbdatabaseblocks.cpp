// Block files: another drawing read as a block definition, and a selection of entities written
// as a drawing of its own.
#include "zorvdb/zorvdbdatabase.h"

#include "mfc/afxfile.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvdbhost.h"
#include "zorvdb/zorvdbrecordcopier.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <memory>
#include <string>

namespace {

// The file name of a path without its folder and without the part from its last ".".
std::wstring BlockNameOf(const std::wstring& path)
{
    const std::size_t sep = path.find_last_of(L"/\\");
    const std::wstring name = sep == std::wstring::npos ? path : path.substr(sep + 1);
    const std::size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

// `name` (cut to a record name's length), or the first of name_1, name_2, ... that the block
// table does not hold.
std::wstring FreeBlockName(const CZorvDbBlockTable& table, const std::wstring& name)
{
    constexpr std::size_t kMax = kZorvDbNameUnits - 1;
    std::wstring candidate = name.substr(0, kMax);
    for (unsigned n = 1; table.has(candidate.c_str()) && n < 1000000; ++n) {
        const std::wstring suffix = L"_" + std::to_wstring(n);
        candidate = name.substr(0, kMax - suffix.size()) + suffix;
    }
    return candidate;
}

} // namespace

CZorvDbBlockTableRecord* CZorvDbDatabase::ReadAsBlock(const CStringW& path)
{
    m_lastError.clear();
    const std::wstring name = BlockNameOf(path.GetString());
    if (name.empty()) {
        setFileFailure(FileFailure::kOther, L"the file name gives no block name");
        return nullptr;
    }
    CFile file;
    if (!openForReading(file, path)) return nullptr;
    // The other drawing is read whole before anything of it enters this database: a file that
    // cannot be read changes nothing here.
    auto other = std::make_unique<CZorvDbDatabase>(false);
    if (!other->Read(file)) {
        setFileFailure(other->LastFileFailure(), other->LastFileError());
        return nullptr;
    }
    m_readDamage = other->ReadDamage();
    file.Close();

    CZorvDbDisplayTableRecord* shown = m_displayTable.getCurrentRecord();
    CZorvDbDisplayTableRecord* before = m_displayTable.getPreviousRecord();
    CZorvDbRecordCopier copier(*this);
    for (const auto& [n, id] : other->linetypeTable()->nameMap())
        copier.Linetype(static_cast<CZorvDbLTypeTableRecord*>(id.getPObject()));
    for (const auto& [n, id] : other->colorTable()->nameMap())
        copier.Color(static_cast<CZorvDbColorTableRecord*>(id.getPObject()));
    for (const auto& [n, id] : other->layerTable()->nameMap())
        copier.Layer(static_cast<CZorvDbLayerTableRecord*>(id.getPObject()));
    for (const auto& [n, id] : other->textStyleTable()->nameMap())
        copier.TextStyle(static_cast<CZorvDbTextStyleTableRecord*>(id.getPObject()));
    for (const auto& [n, id] : other->blockTable()->nameMap())
        copier.Block(static_cast<CZorvDbBlockTableRecord*>(id.getPObject()));

    // Symbols: a definition this database lacks comes with its outline; either way this
    // database's definition takes the other one's handle, so that symbol references stored by
    // handle resolve here (unless another definition here already has that handle).
    for (const auto& [n, id] : other->symbolTable()->nameMap()) {
        auto* source = static_cast<CZorvDbSymbolTableRecord*>(id.getPObject());
        const std::uint64_t handle = source->hardObjectId();
        CZorvDbObjectId taken;
        const bool handleFree = !m_symbolTable.getAt(handle, taken);
        CZorvDbSymbolTableRecord* own = nullptr;
        if (!m_symbolTable.getRecord(source->getName(), own)) {
            own = new CZorvDbSymbolTableRecord(this);
            *own = *source;
            own->setOwnerId(m_symbolTable.objectId());
            if (!m_symbolTable.add(own)) {
                delete own;
                continue;
            }
        }
        if (handleFree) {
            own->setCreatedTime(handle);
            CZorvDbObject::ReserveHandle(handle);
        }
    }

    auto* block = new CZorvDbBlockTableRecord(this);
    block->setName(FreeBlockName(m_blockTable, name).c_str());
    block->setOwnerId(m_blockTable.objectId());
    if (!m_blockTable.add(block)) {
        delete block;
        m_displayTable.restoreCurrentRecords(shown, before);
        setFileFailure(FileFailure::kOther, L"the block could not be added");
        return nullptr;
    }
    block->initDisplayRec();

    const ZorvXY base = other->settings().basePoint;
    const CZorvGeVector2d offset(-base.x, -base.y);
    CZorvDbBlockTableRecord* model = nullptr;
    if (other->blockTable()->getRecord(L"MODEL_SPACE", model)) {
        for (const CZorvDbObjectId& id : model->entities()) {
            auto* entity = dynamic_cast<CZorvDbEntity*>(id.getPObject());
            if (!entity || entity->isErased()) continue;
            copier.RecordsOf(*entity);
            CZorvDbEntity* copy = entity->CopyEntity();
            if (!copy) continue;
            copier.Adopt(*copy);
            // Every kind moves with the block's base point (a text table's own transforms leave
            // it where it is).
            copy->TranslateBy(offset);
            CZorvDbObjectId added;
            addEntityToBlock(block, copy, added);
        }
    }
    m_displayTable.restoreCurrentRecords(shown, before);
    return block;
}

bool CZorvDbDatabase::WriteAsBlock(const CStringW& path, const CZorvGePoint2d& basePoint,
                                   const std::vector<CZorvDbEntity*>* entities, const CStringW& description)
{
    m_lastError.clear();
    if (!entities || entities->empty()) return false;
    auto other = std::make_unique<CZorvDbDatabase>(false);
    other->m_settings = m_settings;
    other->m_settings.basePoint = ZorvXY{basePoint.x, basePoint.y};
    other->setDescription(description);
    CZorvDbRecordCopier copier(*other);
    for (CZorvDbEntity* entity : *entities) {
        if (!entity) continue;
        WriteAsBlockPropertySub(entity, other.get());
        CZorvDbEntity* copy = entity->CopyEntity();
        if (!copy) continue;
        copier.Adopt(*copy);
        CZorvDbObjectId id;
        other->addEntity(copy, id);
    }
    if (!other->SaveAs(path)) {
        setFileFailure(other->LastFileFailure(), other->LastFileError());
        return false;
    }
    CStringW message;
    message.Format(L"Block Saved as '%s'", path.GetString());
    ZorvDbHost::MessageBox(message.GetString());
    return true;
}

void CZorvDbDatabase::WriteAsBlockPropertySub(CZorvDbEntity* entity, CZorvDbDatabase* target)
{
    if (!entity || !target) return;
    CZorvDbRecordCopier(*target).RecordsOf(*entity);
}
