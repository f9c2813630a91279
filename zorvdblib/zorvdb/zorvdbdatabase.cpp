/*
 * Builds a drawing's tables with their default records, links entities into them and out again,
 * and writes or reads the whole drawing as one binary stream. An entity is linked in several
 * places at once (its block, the entity table, the sets of its colour, linetype and layer), so
 * removeEntity has to undo what addEntity did. Save and Read share a frame: beginFile sets the
 * file and its filer, the tables follow in one fixed order, and endFile turns the filer's state
 * into the result and drops both pointers.
 */
#include "zorvdb/zorvdbdatabase.h"

#include "mfc/afxfile.h"
#include "mfc/carchive.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbinsertcopies.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/dbobject/zorvdbtable.h"
#include "zorvdb/zorvdbreferencecache.h"
#include "zorvdb/zorvdbhost.h"
#include "zorvdb/zorvdblog.h"
#include "zorvdb/zorvbuffdc.h"
#include "mfc/zorvatomicfile.h"
#include "mfc/zorvregularfile.h"

#include <cerrno>
#include <string>

CZorvDbDatabase* _gpDatabase = nullptr;

CZorvDbDatabase::CZorvDbDatabase(bool withPaperSpace) : m_insertCopies(std::make_unique<CZorvDbInsertCopies>(*this))
{
    m_commandHandler = ZorvDbHandlers::MakeCommandHandler(nullptr);
    m_undoHandler = ZorvDbHandlers::MakeUndoHandler();
    InitDatabase(withPaperSpace);
    m_runningTracker = nullptr;
    // Taken last, once InitDatabase has made the default records: IsFreshlyConstructed compares
    // the tables with this snapshot, so whatever is in them by now counts as construction.
    m_constructedRecords = storedRecords();
}

CZorvDbDatabase::~CZorvDbDatabase()
{
    // The handlers go before the objects they name.
    m_commandHandler.reset();
    m_undoHandler.reset();
    delete m_buffDC;
    m_buffDC = nullptr;
    m_filer.reset();
    m_file = nullptr;
}

void CZorvDbDatabase::InitDatabase(bool withPaperSpace)
{
    m_file = nullptr;
    m_viewDC = nullptr;
    m_buffDC = nullptr;
    m_plane = CZorvGePlane::kXYPlane;
    // The tables get their back pointer before the first of them is filled. Further down,
    // linetypes and colours are filled before layers, whose records hold a linetype id and a
    // colour id.
    m_layerTable.setDatabase(this);
    m_colorTable.setDatabase(this);
    m_linetypeTable.setDatabase(this);
    m_textStyleTable.setDatabase(this);
    m_blockTable.setDatabase(this);
    m_displayTable.setDatabase(this);
    m_symbolTable.setDatabase(this);
    m_entityTable.setDatabase(this);
    m_projectInfoTable.setDatabase(this);
    m_revisionTable.setDatabase(this);
    m_lastPoint.set(0.0, 0.0);
    m_lastEntity = nullptr;

    m_linetypeTable.initLinetypeTable();
    m_currentLinetype.setNull();
    m_linetypeTable.getAt(L"ByLayer", m_currentLinetype);
    m_colorTable.initColorTable();
    m_currentColor.setNull();
    // Colour records are keyed by their index written in decimal, so this is the record that
    // setCurrentColor(256) finds too.
    m_colorTable.getAt(L"256", m_currentColor);
    m_layerTable.initLayerTable();
    m_currentLayer.setNull();
    m_layerTable.getAt(L"0", m_currentLayer);
    m_textStyleTable.initTextStyleTable();
    m_currentTextStyle.setNull();
    m_textStyleTable.getAt(L"STANDARD", m_currentTextStyle);
    m_blockTable.initBlockTable(withPaperSpace);
}

// Pairs each record's address with its creation time. The address alone would not do, because a
// record made after another was deleted may get the same address. The eight tables listed are the
// ones Save writes; the display and entity tables are left out.
std::vector<std::pair<const CZorvDbObject*, std::uint64_t>> CZorvDbDatabase::storedRecords() const
{
    std::vector<std::pair<const CZorvDbObject*, std::uint64_t>> records;
    const CZorvDbTable* tables[] = {&m_colorTable,  &m_linetypeTable,    &m_layerTable,    &m_textStyleTable,
                                    &m_symbolTable, &m_projectInfoTable, &m_revisionTable, &m_blockTable};
    for (const CZorvDbTable* table : tables)
        for (const auto& [name, id] : table->nameMap()) {
            const CZorvDbObject* object = id.getPObject();
            records.emplace_back(object, object ? object->getCreatedTime() : 0);
        }
    return records;
}

// Comparing the snapshot finds records added, replaced or removed, but an entity put into an
// existing block changes no table record, so the blocks are searched as well.
bool CZorvDbDatabase::IsFreshlyConstructed() const
{
    if (m_readInto || storedRecords() != m_constructedRecords) return false;
    for (const auto& [name, id] : m_blockTable.nameMap()) {
        const auto* block = static_cast<const CZorvDbBlockTableRecord*>(id.getPObject());
        if (block && (!block->entities().empty() || !block->attributeDefinitions().empty())) return false;
    }
    return true;
}

// The current layer is held twice: the id here is what new entities take, and the table's current
// record is what Save takes the name from. Both change together, and an unknown name returns
// before either is touched. The linetype, text style and colour setters work the same way.
bool CZorvDbDatabase::setCurrentLayer(const wchar_t* name)
{
    CZorvDbObjectId id;
    if (!m_layerTable.getAt(name, id)) return false;
    m_currentLayer = id;
    m_layerTable.setCurrentRecord(static_cast<CZorvDbLayerTableRecord*>(id.getPObject()));
    return true;
}

bool CZorvDbDatabase::setCurrentLinetype(const wchar_t* name)
{
    CZorvDbObjectId id;
    if (!m_linetypeTable.getAt(name, id)) return false;
    m_currentLinetype = id;
    m_linetypeTable.setCurrentRecord(static_cast<CZorvDbLTypeTableRecord*>(id.getPObject()));
    return true;
}

bool CZorvDbDatabase::setCurrentTextStyle(const wchar_t* name)
{
    CZorvDbObjectId id;
    if (!m_textStyleTable.getAt(name, id)) return false;
    m_currentTextStyle = id;
    m_textStyleTable.setCurrentRecord(static_cast<CZorvDbTextStyleTableRecord*>(id.getPObject()));
    return true;
}

bool CZorvDbDatabase::setCurrentColor(int index)
{
    CZorvDbColorTableRecord* rec = nullptr;
    if (!m_colorTable.getRecord(std::to_wstring(index).c_str(), rec)) return false;
    m_currentColor = rec->objectId();
    m_colorTable.setCurrentRecord(rec);
    return true;
}

// Links the entity to the database and to the current space; the entity table and the reference
// sets are addEntity's part. The identity has to be settled before the entity enters a set, since
// the sets are searched by it.
void CZorvDbDatabase::addEntitySub(CZorvDbEntity* entity, CZorvDbObjectId& id)
{
    entity->setDatabase(this);
    // A copy still named after its source, or a handle that another entity of the space
    // already has, would make the entity one element with another in every set.
    if (entity->objectId() != entity) entity->renewIdentity();
    CZorvDbBlockTableRecord* space = m_blockTable.currentSpace();
    // (Entities usually come in creation order: one newer than the space's newest cannot collide.)
    if (space && !space->entities().empty() && !(space->entities().back() < entity->objectId())) {
        // Each pass looks the present handle up: a miss, or a hit on the entity itself, ends the
        // loop, and a hit on another entity renews the identity and looks again. The count keeps
        // the loop finite whatever the new handles are.
        for (int tries = 0; tries < 4; ++tries) {
            auto it = space->entities().find(entity->objectId());
            if (it == space->entities().end() || *it == entity) break;
            entity->renewIdentity();
        }
    }
    entity->SetDbEntity(true);
    // Read after the renewals above, because addEntity puts this same `id` into the remaining
    // sets.
    id = entity->objectId();
    if (space) space->addEntity(id);
}

void CZorvDbDatabase::addEntity(CZorvDbEntity* entity, CZorvDbObjectId& id)
{
    if (!entity) return;
    addEntitySub(entity, id);
    m_entityTable.addEntity(id);
    m_colorTable.addRefEntity(id);
    m_linetypeTable.addRefEntity(id);
    m_layerTable.addRefEntity(id);
    // Only a text enters a text style's set. removeEntity makes the same test, so the two have to
    // be changed together.
    if (entity->classType() == ZorvDb::kText) m_textStyleTable.addRefEntity(id);
    m_lastEntity = entity;
    if (entity->classType() == ZorvDb::kHatch) {
        // From here on, removing one of the curves finds this hatch through the index; without the
        // entry the hatch would keep a pointer to a curve that has left the drawing.
        indexBoundariesOf(entity, true);
        entity->AddBoundaryToDb();
    }
}

// Makes `block` the current space for the length of one addEntity call, so whatever a hatch's
// AddBoundaryToDb does also happens with `block` current. The former space and last entity are
// then put back, as this entity was not added to the space the user works in.
void CZorvDbDatabase::addEntityToBlock(CZorvDbBlockTableRecord* block, CZorvDbEntity* entity, CZorvDbObjectId& id)
{
    if (!block || !entity) return;
    CZorvDbBlockTableRecord* space = m_blockTable.currentSpace();
    CZorvDbEntity* last = m_lastEntity;
    m_blockTable.setCurrentSpace(block);
    addEntity(entity, id);
    m_blockTable.setCurrentSpace(space);
    m_lastEntity = last;
}

void CZorvDbDatabase::removeEntity(CZorvDbEntity* entity)
{
    if (!entity) return;
    // Asked before the flag is cleared on the next line; afterwards the test would fail for every
    // hatch and its entries would stay in the index.
    if (entity->classType() == ZorvDb::kHatch && entity->IsDbEntity()) indexBoundariesOf(entity, false);
    entity->SetDbEntity(false);
    const CZorvDbObjectId id = entity->objectId();
    // The block is found through the entity's owner id and not through the current space, as the
    // entity may live in another block. It must be done before the owner id is cleared below; an
    // entity without an owner skips it.
    if (auto* owner = dynamic_cast<CZorvDbBlockTableRecord*>(entity->ownerId().getPObject())) owner->removeEntity(id);
    entity->setOwnerId(CZorvDbObjectId::kNULL);
    m_entityTable.removeEntity(id);
    m_colorTable.removeEntity(id);
    m_linetypeTable.removeEntity(id);
    m_layerTable.removeEntity(id);
    if (entity->classType() == ZorvDb::kText) m_textStyleTable.removeEntity(id);
    // The caller may delete the entity once it has it back, so the plain pointer to it must not
    // stay here.
    if (m_lastEntity == entity) m_lastEntity = nullptr;
    // Done last, when the entity is already out of its block and of the reference sets, so the
    // hatches that let go of it regenerate in a drawing that no longer holds it.
    if (m_boundaryIndex.isBoundary(entity)) releaseBoundary(entity);
}

// The kind of `oldRec` picks the branch and `newRec` is cast to that kind unchecked, so both must
// be records of the same table. Each branch moves the reference sets and then the current record,
// which is held both in the table and here as an id.
void CZorvDbDatabase::relinkRecord(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec)
{
    if (!oldRec || !newRec || oldRec == newRec) return;
    const CZorvDbObjectId oldId = oldRec->objectId();
    const CZorvDbObjectId newId = newRec->objectId();
    // Merges and does not overwrite: `to` keeps the ids it already has. `from` ends up empty, so
    // the record about to be deleted names no entity or layer any more.
    auto moveSet = [&](ZorvDbIdSet* from, ZorvDbIdSet* to) {
        if (!from || !to) return;
        to->insert(from->begin(), from->end());
        from->clear();
    };
    if (auto* o = dynamic_cast<CZorvDbColorTableRecord*>(oldRec)) {
        auto* n = static_cast<CZorvDbColorTableRecord*>(newRec);
        // The colour's layer set is only one side of the link; each layer also holds the colour's
        // id, so the layers are walked and re-pointed before the sets are moved.
        for (const auto& [name, lid] : m_layerTable.nameMap()) {
            auto* layer = static_cast<CZorvDbLayerTableRecord*>(lid.getPObject());
            if (layer->getColorId() == oldId) layer->setColorId(newId);
        }
        moveSet(o->getLayerSet(), n->getLayerSet());
        moveSet(o->getEntitySetPtr(), n->getEntitySetPtr());
        if (m_colorTable.currentRecord() == o) m_colorTable.setCurrentRecord(n);
        if (m_currentColor == oldId) m_currentColor = newId;
    } else if (auto* o = dynamic_cast<CZorvDbLTypeTableRecord*>(oldRec)) {
        auto* n = static_cast<CZorvDbLTypeTableRecord*>(newRec);
        for (const auto& [name, lid] : m_layerTable.nameMap()) {
            auto* layer = static_cast<CZorvDbLayerTableRecord*>(lid.getPObject());
            if (layer->getLinetypeId() == oldId) layer->setLinetypeId(newId);
        }
        moveSet(o->getEntitySet(), n->getEntitySet());
        if (m_linetypeTable.currentRecord() == o) m_linetypeTable.setCurrentRecord(n);
        if (m_currentLinetype == oldId) m_currentLinetype = newId;
    } else if (auto* o = dynamic_cast<CZorvDbLayerTableRecord*>(oldRec)) {
        auto* n = static_cast<CZorvDbLayerTableRecord*>(newRec);
        // The replaced layer leaves the layer sets of its colour and linetype.
        if (CZorvDbColorTableRecord* c = o->colorRecord()) c->removeLayerId(oldId);
        o->setLinetypeId(CZorvDbObjectId());
        moveSet(o->getEntitySet(), n->getEntitySet());
        if (m_layerTable.currentRecord() == o) m_layerTable.setCurrentRecord(n);
        if (m_currentLayer == oldId) m_currentLayer = newId;
    } else if (auto* o = dynamic_cast<CZorvDbTextStyleTableRecord*>(oldRec)) {
        auto* n = static_cast<CZorvDbTextStyleTableRecord*>(newRec);
        moveSet(o->getEntitySet(), n->getEntitySet());
        if (m_textStyleTable.currentRecord() == o) m_textStyleTable.setCurrentRecord(n);
        if (m_currentTextStyle == oldId) m_currentTextStyle = newId;
    } else if (auto* o = dynamic_cast<CZorvDbSymbolTableRecord*>(oldRec)) {
        auto* n = static_cast<CZorvDbSymbolTableRecord*>(newRec);
        moveSet(o->getEntitySet(), n->getEntitySet());
    }
    if (dynamic_cast<CZorvDbBlockTableRecord*>(oldRec)) {
        // Only block references name a block record: a drawing's other entities (by the hundred
        // thousand when a block follows the model space in the file) are not walked.
        CZorvDbEntityTableRecord* inserts = nullptr;
        if (m_entityTable.has(ZorvDb::kBlockInsert, nullptr, inserts) && inserts) {
            // A copy of the set, so that a callback which changes the table's own set cannot break
            // the walk.
            const ZorvDbIdSet ids = inserts->entities();
            for (const CZorvDbObjectId& id : ids) static_cast<CZorvDbEntity*>(id.getPObject())->onRecordReplaced(oldRec, newRec);
        }
        return;
    }
    // Moving the sets changed the side of the records alone; the entities are now told of the
    // replacement themselves.
    forEachEntity([&](CZorvDbEntity* e) { e->onRecordReplaced(oldRec, newRec); });
}

// Visits each block's entities first and its attribute definitions after them. The walk runs over
// the blocks' own sets, so `f` must not take the entity it is given out of its block.
void CZorvDbDatabase::forEachEntity(const std::function<void(CZorvDbEntity*)>& f)
{
    for (const auto& [name, id] : m_blockTable.nameMap()) {
        auto* block = static_cast<CZorvDbBlockTableRecord*>(id.getPObject());
        if (!block) continue;
        for (const CZorvDbObjectId& e : block->entities()) f(static_cast<CZorvDbEntity*>(e.getPObject()));
        for (const CZorvDbObjectId& e : block->attributeDefinitions()) f(static_cast<CZorvDbEntity*>(e.getPObject()));
    }
}

// The number is the size of the field in the fixed header. The getter, the setter, Save and the
// terminator check in Read must all use the same one for a field.
CStringW CZorvDbDatabase::FilePath() const { return CStringW(ZorvDbGetField(m_header.filePath, 256).c_str()); }
CStringW CZorvDbDatabase::Author() const { return CStringW(ZorvDbGetField(m_header.author, 33).c_str()); }
CStringW CZorvDbDatabase::Date() const { return CStringW(ZorvDbGetField(m_header.date, 12).c_str()); }
CStringW CZorvDbDatabase::FileVersion() const { return CStringW(ZorvDbGetField(m_header.fileVersion, 8).c_str()); }
CStringW CZorvDbDatabase::FileTitle() const { return CStringW(ZorvDbGetField(m_header.fileTitle, 33).c_str()); }
CStringW CZorvDbDatabase::ComputerName() const { return CStringW(ZorvDbGetField(m_header.computerName, 33).c_str()); }
CStringW CZorvDbDatabase::Description() const { return CStringW(ZorvDbGetField(m_header.description, 256).c_str()); }
void CZorvDbDatabase::setFilePath(const CStringW& t) { ZorvDbSetField(m_header.filePath, 256, t.GetString()); }
void CZorvDbDatabase::setAuthor(const CStringW& t) { ZorvDbSetField(m_header.author, 33, t.GetString()); }
void CZorvDbDatabase::setDate(const CStringW& t) { ZorvDbSetField(m_header.date, 12, t.GetString()); }
void CZorvDbDatabase::setFileVersion(const CStringW& t) { ZorvDbSetField(m_header.fileVersion, 8, t.GetString()); }
void CZorvDbDatabase::setDescription(const CStringW& t) { ZorvDbSetField(m_header.description, 256, t.GetString()); }

void CZorvDbDatabase::setFileFailure(FileFailure kind, std::wstring text)
{
    m_lastFailure = kind;
    m_lastError = std::move(text);
}

void CZorvDbDatabase::noteReadDamage(const std::wstring& text)
{
    // The log gets the first ones; a drawing damaged all over would flood it.
    constexpr std::size_t kLogged = 100;
    // The size is tested before the text is added: the first 100 texts meet sizes 0 to 99 and are
    // logged, the 101st meets 100 and logs the closing notice instead, and later ones go only into
    // the list.
    if (m_readDamage.size() < kLogged) ZorvDbLog(text.c_str());
    else if (m_readDamage.size() == kLogged) ZorvDbLog(L"More damage of the drawing read is not logged.");
    m_readDamage.push_back(text);
}

// Clears the previous failure, so that a kind found by endFile was set during this operation. When
// it returns false the callers still go through endFile, which reports the reason and lets go of
// the file.
bool CZorvDbDatabase::beginFile(CFile& file, bool reading)
{
    m_lastError.clear();
    m_lastFailure = FileFailure::kNone;
    m_file = &file;
    m_filer = std::make_unique<CZorvDbFiler>(&file, reading);
    return !m_filer->failed();
}

bool CZorvDbDatabase::endFile()
{
    // Flushed before the state is asked, since bytes still held by the filer can fail to be
    // written only now.
    if (m_filer) m_filer->flush();
    const bool ok = m_filer && !m_filer->failed();
    if (m_filer && m_filer->failed()) {
        const int error = m_filer->errorNumber();
        // A kind set while the operation ran, such as kNotADrawing, is kept, and kOther stands in
        // when there is none. A full disk or an exhausted quota, told by the error number,
        // overrides both.
        FileFailure kind = m_lastFailure != FileFailure::kNone ? m_lastFailure : FileFailure::kOther;
        if (error == ENOSPC) kind = FileFailure::kDiskFull;
#ifdef EDQUOT
        else if (error == EDQUOT) kind = FileFailure::kQuotaExceeded;
#endif
        setFileFailure(kind, m_filer->error());
    }
    // The file belongs to the caller: the database keeps no pointer to it once done.
    m_references.reset();
    // The filer goes only after its state and its error text have been taken from it above.
    m_filer.reset();
    m_file = nullptr;
    return ok;
}

namespace {

std::wstring Utf8ToWide(const std::string& s) { return std::wstring(CStringW(s.c_str()).GetString()); }

// Folder (up to the last separator) and title (the file name without its extension) of a path.
void SplitPath(const std::wstring& path, std::wstring& folder, std::wstring& title)
{
    // Both separators count: "plans/house.qdx" gives the folder "plans" and the title "house". A
    // bare "house.qdx" has an empty folder, and so has "/house.qdx", where nothing precedes the
    // separator.
    const std::size_t sep = path.find_last_of(L"/\\");
    folder = sep == std::wstring::npos ? std::wstring() : path.substr(0, sep);
    const std::wstring name = sep == std::wstring::npos ? path : path.substr(sep + 1);
    // The dot is looked for in the name alone, so "v1.2/house" keeps the title "house". The last
    // dot counts: "house.old.qdx" becomes "house.old".
    const std::size_t dot = name.find_last_of(L'.');
    title = dot == std::wstring::npos ? name : name.substr(0, dot);
}

} // namespace

// The archive serves only to reach its file: the filer is made on the file itself, so the drawing
// does not pass through the archive's own buffer.
bool CZorvDbDatabase::Save(CArchive& ar)
{
    if (!ar.GetFile()) {
        setFileFailure(FileFailure::kOther, L"no file");
        return false;
    }
    return Save(*ar.GetFile());
}

bool CZorvDbDatabase::Read(CArchive& ar)
{
    if (!ar.GetFile()) {
        setFileFailure(FileFailure::kOther, L"no file");
        return false;
    }
    return Read(*ar.GetFile());
}

bool CZorvDbDatabase::Save(CFile& file)
{
    if (!beginFile(file, false)) return endFile();
    // The computer name and the author are filled in only while empty, so a drawing keeps those it
    // was first given. The date, folder and title are set anew by each save.
    if (m_header.computerName[0] == 0) ZorvDbSetField(m_header.computerName, 33, ZorvDbHost::ComputerName().c_str());
    if (m_header.author[0] == 0) ZorvDbSetField(m_header.author, 33, ZorvDbHost::UserName().c_str());
    ZorvDbSetField(m_header.date, 12, ZorvDbHost::LocalDate().c_str());
    std::wstring folder, title;
    SplitPath(Utf8ToWide(file.GetFilePathA()), folder, title);
    ZorvDbSetField(m_header.filePath, 256, folder.c_str());
    ZorvDbSetField(m_header.fileTitle, 33, title.c_str());
    // Must come before the header is written, because the thumbnail is stored in the header.
    DrawThumnail();
    // The backup of the previous file: a file saved through CZorvAtomicFile keeps it when it
    // replaces the target, only once the new file is complete; a file opened on the target
    // itself is the file being written and is never moved.
    MakeBakFile(CStringW(file.GetFilePathA().c_str()));
    CZorvDbFiler& f = *m_filer;
    // The header is written as the bytes of its struct, and Read takes it back with the same
    // sizeof. A change to the struct's layout is therefore a change of the file format; the
    // settings and the dimension style below are written likewise.
    f.writeBytes(&m_header, sizeof(m_header));

    if (const CZorvDbColorTableRecord* c = m_colorTable.currentRecord()) {
        const int index = c->colorIndex();
        // The field has 16 bits: an index of -1 or 70000 is stored as 256, while 65535 is still
        // kept as it is.
        m_settings.colorIndex = static_cast<std::uint16_t>(index < 0 || index > 0xFFFF ? 256 : index);
    }
    if (const CZorvDbLayerTableRecord* r = m_layerTable.currentRecord()) ZorvDbSetField(m_settings.layerName, 81, r->getName());
    if (const CZorvDbLTypeTableRecord* r = m_linetypeTable.currentRecord())
        ZorvDbSetField(m_settings.linetypeName, 81, r->getName());
    if (const CZorvDbTextStyleTableRecord* r = m_textStyleTable.currentRecord())
        ZorvDbSetField(m_settings.textStyleName, 81, r->getName());
    f.writeBytes(&m_settings, sizeof(m_settings));
    f.writeBytes(&m_dimStyle, sizeof(m_dimStyle));
    f.writeF64(m_plane.a);
    f.writeF64(m_plane.b);
    f.writeF64(m_plane.c);
    f.writeF64(m_plane.d);

    // Read calls the tables in this same order, and the two lists must stay alike, since each
    // table goes on where the one before it stopped in the file.
    m_colorTable.save();
    m_linetypeTable.save();
    m_layerTable.save();
    m_textStyleTable.save();
    m_symbolTable.save();
    m_projectInfoTable.save();
    m_revisionTable.save();
    m_blockTable.save();
    f.flush();
    if (!f.failed()) {
        file.Flush();
        // The filer's bytes have gone to the file by now, but the file may report an error only
        // when it is flushed itself. Handing its number to the filer lets endFile name the kind, a
        // full disk for ENOSPC for example.
        if (file.HasError()) f.failWrite(file.ErrorNumber());
    }
    return endFile();
}

bool CZorvDbDatabase::Read(CFile& file)
{
    // Records read replace only the defaults of the same name: a drawing read into a database
    // that holds anything else would be mixed with it.
    if (!IsFreshlyConstructed()) {
        setFileFailure(FileFailure::kOther, L"a drawing can be read only into a freshly constructed database");
        return false;
    }
    // Set before the first byte is read, so a database whose read failed halfway is refused for a
    // second one.
    m_readInto = true;
    m_readDamage.clear();
    if (!beginFile(file, true)) return endFile();
    m_references = std::make_unique<CZorvDbReferenceCache>(*this);
    CZorvDbFiler& f = *m_filer;
    // The header parts are read into temporaries and reach the members only after the checks
    // below, so a file refused for its header leaves the database's own header and settings alone.
    auto header = std::make_unique<ZorvDbFileHeader_tag>();
    auto settings = std::make_unique<ZorvDbDrawingSettings_tag>();
    auto dims = std::make_unique<ZorvDbDimensionStyle_tag>();
    double plane[4] = {};
    if (!f.readBytes(header.get(), sizeof(*header)) || !f.readBytes(settings.get(), sizeof(*settings)) ||
        !f.readBytes(dims.get(), sizeof(*dims)) || !f.readF64(plane[0]) || !f.readF64(plane[1]) ||
        !f.readF64(plane[2]) || !f.readF64(plane[3]))
        return endFile();
    const bool textsTerminated =
        ZorvDbFieldTerminated(header->signature, 12) && ZorvDbFieldTerminated(header->computerName, 33) &&
        ZorvDbFieldTerminated(header->author, 33) && ZorvDbFieldTerminated(header->fileTitle, 33) &&
        ZorvDbFieldTerminated(header->fileVersion, 8) && ZorvDbFieldTerminated(header->date, 12) &&
        ZorvDbFieldTerminated(header->filePath, 256) && ZorvDbFieldTerminated(header->description, 256) &&
        ZorvDbFieldTerminated(settings->layerName, 81) && ZorvDbFieldTerminated(settings->linetypeName, 81) &&
        ZorvDbFieldTerminated(settings->textStyleName, 81) && ZorvDbFieldTerminated(dims->arrowBlock, 32) &&
        ZorvDbFieldTerminated(dims->textStyle, 32);
    if (!textsTerminated) {
        f.fail(L"a text field of the file header holds no terminator");
        return endFile();
    }
    // Nothing else of the header is checked (another signature or version is read all the
    // same), but a header none of whose fields holds a text, a file of zeros say, is no drawing.
    if (!ZorvDbHeaderHoldsText(*header)) {
        // Set before endFile is called, which keeps a kind already chosen instead of kOther.
        m_lastFailure = FileFailure::kNotADrawing;
        f.fail(L"the file is not a drawing: none of the fields of its header holds a text");
        return endFile();
    }
    m_header = *header;
    m_settings = *settings;
    m_dimStyle = *dims;
    m_plane.set(plane[0], plane[1], plane[2], plane[3]);

    // The blocks come last because their entities name records of the tables before them. No
    // table's result is looked at here; a failure stays in the filer and is asked for once after
    // all of them.
    m_colorTable.read();
    m_linetypeTable.read();
    m_layerTable.read();
    m_textStyleTable.read();
    m_symbolTable.read();
    m_projectInfoTable.read();
    m_revisionTable.read();
    m_blockTable.read();
    // (A drawing without inserts makes no copies: its entities are not walked again.)
    CZorvDbEntityTableRecord* inserts = nullptr;
    const bool hasInserts =
        m_entityTable.has(ZorvDb::kBlockInsert, nullptr, inserts) && inserts && inserts->getNumEntity() > 0;
    if (!f.failed() && hasInserts) {
        noteBlockDamage();
        checkInsertCopies();
    }
    // Asked again because checkInsertCopies can itself fail the read. The copies are built only
    // past this point, so a drawing refused for its nesting never has them made.
    if (!f.failed()) {
        restoreCurrentProperties();
        if (hasInserts) buildShownInserts(*inserts);
    }
    return endFile();
}

void CZorvDbDatabase::restoreCurrentProperties()
{
    // A value other than 0 or 1 leaves the current space as it is.
    if (m_settings.currentSpace == 0) m_blockTable.SetCurentSpace(L"MODEL_SPACE");
    else if (m_settings.currentSpace == 1) m_blockTable.SetCurentSpace(L"PAPER_SPACE");
    // A name the file does not hold leaves the current record as it is.
    setCurrentLayer(ZorvDbGetField(m_settings.layerName, 81).c_str());
    setCurrentLinetype(ZorvDbGetField(m_settings.linetypeName, 81).c_str());
    setCurrentTextStyle(ZorvDbGetField(m_settings.textStyleName, 81).c_str());
    // An index without a record falls back to 256, the colour that InitDatabase starts with.
    if (!setCurrentColor(m_settings.colorIndex)) setCurrentColor(256);
}

bool CZorvDbDatabase::SaveAs(const CStringW& path)
{
    const std::string target(CStringA(path).GetString());
    CZorvAtomicFile file;
    // Whatever failed, the user learns that nothing was saved and what became of the previous
    // file: only a complete save replaces it, but its folder may have been removed or moved
    // meanwhile; a folder of that name is never touched.
    const auto failed = [&](FileFailure kind, const std::wstring& reason) {
        // `reason` may be m_lastError itself, so it is copied into `told` before setFileFailure
        // overwrites that member.
        std::wstring told = reason + L": the drawing was not saved";
        if (kind == FileFailure::kNotAFile) told += L"; it was left as it was";
        else
            switch (file.PreviousFile()) {
            case CZorvAtomicFile::kPreviousKept: told += L"; the previous file is kept"; break;
            case CZorvAtomicFile::kPreviousMoved: told += L"; the previous file went with its folder"; break;
            case CZorvAtomicFile::kPreviousGone: told += L"; the previous file is no longer there either"; break;
            case CZorvAtomicFile::kNoPrevious: break;
            }
        setFileFailure(kind, told);
        return false;
    };
    const auto failureOf = [](const CZorvAtomicFile& f) {
        switch (f.FailureKind()) {
        case CZorvAtomicFile::kReadOnly: return FileFailure::kReadOnly;
        case CZorvAtomicFile::kNotPermitted: return FileFailure::kNotPermitted;
        case CZorvAtomicFile::kNotAFile: return FileFailure::kNotAFile;
        case CZorvAtomicFile::kDiskFull: return FileFailure::kDiskFull;
        case CZorvAtomicFile::kQuotaExceeded: return FileFailure::kQuotaExceeded;
        default: return FileFailure::kOther;
        }
    };
    if (!file.OpenFor(target)) return failed(failureOf(file), Utf8ToWide(file.FailureReason()));
    if (!Save(file)) {
        // The incomplete file is given up, and the kind and text that endFile left are passed on,
        // to be extended with what became of the previous file.
        file.Discard();
        return failed(m_lastFailure, m_lastError);
    }
    if (!file.Commit()) return failed(failureOf(file), Utf8ToWide(file.FailureReason()));
    return true;
}

bool CZorvDbDatabase::openForReading(CFile& file, const CStringW& path)
{
    // Read clears the list too, but a file that cannot be opened never gets that far, and the
    // damage of an earlier drawing would still be listed.
    m_readDamage.clear();
    if (file.Open(path.GetString(), CFile::modeRead | CFile::typeBinary)) return true;
    // A folder, a pipe or a device is named as such (and never waited on); otherwise the
    // system's reason.
    const std::string target(CStringA(path).GetString());
    // Only a name that exists and is no regular file counts here; a missing file gets the system's
    // reason with the opening words put before it.
    const bool notAFile = CFile::Exists(target.c_str()) && !ZorvIsRegularFile(target.c_str());
    const std::wstring reason = Utf8ToWide(file.OpenFailureReason());
    setFileFailure(notAFile ? FileFailure::kNotAFile : FileFailure::kOther,
                   notAFile ? reason : L"the file could not be opened: " + reason);
    return false;
}

bool CZorvDbDatabase::ReadFrom(const CStringW& path)
{
    CFile file;
    if (!openForReading(file, path)) return false;
    return Read(file);
}

void CZorvDbDatabase::MakeBakFile(const CStringW& path)
{
    const std::string target(CStringA(path).GetString());
    if (target.empty()) return;
    // Save passes the path of the file it is writing, so its call ends in this branch, where a
    // file that is not a CZorvAtomicFile gets no backup. Any other path is backed up at once
    // below.
    if (m_file && m_file->GetFilePathA() == target) {
        // A file written through a temporary one keeps the previous file as its backup when it
        // replaces it; the file being written itself is never moved.
        if (auto* atomic = dynamic_cast<CZorvAtomicFile*>(m_file)) atomic->KeepBackupOnCommit();
        return;
    }
    ZorvMakeBackup(target);
}
