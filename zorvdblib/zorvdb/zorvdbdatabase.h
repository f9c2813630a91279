#pragma once
// CZorvDbDatabase: one drawing. It owns the file header, the drawing settings and the
// dimension defaults, the ten tables with their records and, through the block table, every
// entity; it keeps the current layer, linetype, colour and text style that new entities take,
// and it owns the interactive layer's command and undo handlers. It saves and reads its own
// binary drawing file ("qdx").
//
// File operations answer whether they succeeded; LastFileError() tells why one failed. A drawing
// is read only into a freshly constructed database (a read into any other is refused and changes
// nothing); after a failed Read the database holds what was read before the failure and should be
// discarded.
#include "mfc/cstring.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbobject/zorvdbentitytable.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"
#include "zorvdb/dbobject/zorvdbprojectinfotable.h"
#include "zorvdb/dbobject/zorvdbrevisiontable.h"
#include "zorvdb/dbobject/zorvdbsymboltable.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/zorvdbboundaryindex.h"
#include "zorvdb/zorvdbfilestructs.h"
#include "zorvdb/zorvdbhandlers.h"
#include "zorvge/curves3d/zorvgeplane.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CFile;
class CArchive;
class CDC;
class CZorvBuffDC;
class CWnd;
class CZorvDbReferenceCache;
class CZorvDbInsertCopies;

class ZORVDB_EXPORT CZorvDbDatabase {
public:
    explicit CZorvDbDatabase(bool withPaperSpace = true);
    virtual ~CZorvDbDatabase();
    CZorvDbDatabase(const CZorvDbDatabase&) = delete;
    CZorvDbDatabase& operator=(const CZorvDbDatabase&) = delete;

    // Writes the drawing through the archive's file (as Save(CFile&)).
    virtual bool Save(CArchive& ar);
    // Reads a drawing through the archive's file (as Read(CFile&)).
    virtual bool Read(CArchive& ar);
    // Writes the drawing through `file`; false (LastFileError tells why) when it fails.
    virtual bool Save(CFile& file);
    // Reads a drawing from `file` into this freshly constructed database. A damaged or
    // hostile file (bad counts, unknown class types, texts without terminator, records cut
    // short, an object header of another kind) is refused with false. A database that is not
    // freshly constructed is refused with false before anything is read or changed.
    virtual bool Read(CFile& file);
    // True from construction until a drawing is read into it or its stored content changes: its
    // stored tables hold exactly the records construction made and no block holds an entity.
    bool IsFreshlyConstructed() const;
    // Writes the drawing to `path` through a temporary file in the same folder, which replaces
    // `path` only once it is complete; the previous file is kept as its ".bak".
    bool SaveAs(const CStringW& path);
    // Reads the drawing file at `path`.
    bool ReadFrom(const CStringW& path);
    // Keeps the file at `path` as its backup ("house.qdx" -> "house.bak"). While `path` is
    // being written through a temporary file, the backup is made when that file replaces it;
    // the file being written itself is never moved.
    void MakeBakFile(const CStringW& path);
    // The size in pixels of the thumbnail a drawing file holds in its header.
    static constexpr int kThumbnailWidth = 160;
    static constexpr int kThumbnailHeight = 120;
    // Renders the thumbnail of the current view into the header (see zorvdbdatabasethumbnail.cpp):
    // only with an active host view; without one the field keeps what it holds.
    void DrawThumnail();
    // Reads the drawing file at `path` as a block definition of this database, named after the
    // file (its name without folder and extension). A name that this database already uses for
    // a block (including one the file itself brings in) is never replaced: "_1", "_2", ... is
    // appended. The other drawing's model-space entities are copied into the block, moved by
    // its negated insertion base point; the layers, linetypes, colours, text styles, block
    // definitions and symbols the other drawing holds are copied by name where this database
    // has none. The view shown stays as it was. Null, with LastFileError telling why and this
    // database unchanged, when the file cannot be opened or read.
    CZorvDbBlockTableRecord* ReadAsBlock(const CStringW& path);
    // Writes copies of `entities` as a drawing file of their own, with `basePoint` as its
    // insertion base point and `description` in its header (the rest of the settings are this
    // database's), through the same safe path as SaveAs, and tells the user "Block Saved as
    // '<path>'". False with nothing written and nothing shown for a null or empty vector; false
    // (LastFileError tells why) with no message when the file cannot be written.
    bool WriteAsBlock(const CStringW& path, const CZorvGePoint2d& basePoint,
                      const std::vector<CZorvDbEntity*>* entities, const CStringW& description);
    const std::wstring& LastFileError() const { return m_lastError; }
    // What the last drawing read (Read, ReadFrom, ReadAsBlock) found damaged and still opened,
    // one sentence with its reason for each thing left out (a hatch whose boundaries are not in
    // the file, say); empty after a read that found nothing. The library's log has the same.
    const std::vector<std::wstring>& ReadDamage() const { return m_readDamage; }
    // While a drawing is read: notes damage the reading leaves in the drawing (see ReadDamage).
    void noteReadDamage(const std::wstring& text);
    // What kind of failure the last file operation met, for hosts that act on it (offer to save
    // under another name when the file is read-only, say): a read-only file, a file or folder
    // the user may not write, a name taken by a folder (or something else that is no file).
    enum class FileFailure { kNone, kReadOnly, kNotPermitted, kNotAFile, kDiskFull, kQuotaExceeded, kNotADrawing, kOther };
    FileFailure LastFileFailure() const { return m_lastFailure; }

    void InitDatabase(bool withPaperSpace);

    CZorvDbObjectId LayerTable() const { return m_layerTable.objectId(); }
    CZorvDbObjectId BlockTable() const { return m_blockTable.objectId(); }
    CZorvDbObjectId LinetypeTable() const { return m_linetypeTable.objectId(); }
    CZorvDbObjectId ColorTable() const { return m_colorTable.objectId(); }
    CZorvDbObjectId DisplayTable() const { return m_displayTable.objectId(); }
    CZorvDbObjectId TextStyleTable() const { return m_textStyleTable.objectId(); }
    CZorvDbObjectId SymbolTable() const { return m_symbolTable.objectId(); }
    CZorvDbObjectId EntityTable() const { return m_entityTable.objectId(); }
    CZorvDbObjectId ProjectInfoTable() const { return m_projectInfoTable.objectId(); }
    CZorvDbObjectId RevisionTable() const { return m_revisionTable.objectId(); }
    CZorvDbLayerTable* layerTable() { return &m_layerTable; }
    CZorvDbColorTable* colorTable() { return &m_colorTable; }
    CZorvDbLTypeTable* linetypeTable() { return &m_linetypeTable; }
    CZorvDbBlockTable* blockTable() { return &m_blockTable; }
    CZorvDbDisplayTable* displayTable() { return &m_displayTable; }
    CZorvDbTextStyleTable* textStyleTable() { return &m_textStyleTable; }
    CZorvDbSymbolTable* symbolTable() { return &m_symbolTable; }
    const CZorvDbSymbolTable* symbolTable() const { return &m_symbolTable; }
    CZorvDbEntityTable* entityTable() { return &m_entityTable; }
    CZorvDbProjectInfoTable* projectInfoTable() { return &m_projectInfoTable; }
    const CZorvDbProjectInfoTable* projectInfoTable() const { return &m_projectInfoTable; }
    CZorvDbRevisionTable* revisionTable() { return &m_revisionTable; }
    const CZorvDbRevisionTable* revisionTable() const { return &m_revisionTable; }

    void setLastPoint(const CZorvGePoint2d& p) { m_lastPoint = p; }
    CZorvGePoint2d lastPoint() const { return m_lastPoint; }
    CZorvDbEntity* lastEntity() const { return m_lastEntity; }
    void setLastEntity(CZorvDbEntity* entity) { m_lastEntity = entity; }
    const CZorvGePlane& plane() const { return m_plane; }
    void setPlane(const CZorvGePlane& plane) { m_plane = plane; }

    // Adds an entity to the current space and to every reference set; `id` receives its
    // identifier. An entity whose identifier names another object (a copy) or whose handle is
    // already taken in the space first gets an identity of its own.
    void addEntity(CZorvDbEntity* entity, CZorvDbObjectId& id);
    // The same as addEntity() of each of `count` entities in turn (see zorvdbdatabaseentities.cpp).
    void addEntities(CZorvDbEntity* const* entities, std::size_t count);
    void addEntitySub(CZorvDbEntity* entity, CZorvDbObjectId& id);
    // Takes an entity out of the database without deleting it (the caller owns it then). The
    // hatches that used it as a boundary let go of it and regenerate without it (the library's
    // log says so): nothing of the drawing refers to it afterwards.
    void removeEntity(CZorvDbEntity* entity);
    // Whether a hatch of this drawing that is not erased has `entity` among its boundaries.
    bool isBoundaryOfLiveHatch(const CZorvDbEntity* entity) const;
    // For a boundary that is being erased out of the drawing (CZorvDbEntity::Erase): every hatch
    // of the drawing that uses it (erased ones too, which undo may bring back) takes instead an
    // erased copy of it, added to the hatch's block, so that the hatch keeps its lines and the
    // file keeps the boundary with the hatch while `entity` itself goes to the caller.
    void handBoundaryToHatches(CZorvDbEntity* entity);
    // While entities are added one after another as one undo step (ZorvDbAddEntityWithUndo):
    // whether the step's first entity was refused (the next one then starts the step), and
    // whether a refusal was told.
    struct AddGroup {
        bool startRefused = false;
        bool told = false;
    };
    AddGroup& addGroup() { return m_addGroup; }
    // What the block inserts of the drawing copy, and the guard against nesting that multiplies
    // the drawing far past what it holds (see zorvdbinsertcopies.h).
    CZorvDbInsertCopies& insertCopies() { return *m_insertCopies; }
    // Which hatches of the drawing use which curves as boundaries (see zorvdbboundaryindex.h).
    ZorvDbBoundaryIndex& boundaryIndex() { return m_boundaryIndex; }
    // As addEntity, into `block` instead of the current space (which stays as it is).
    void addEntityToBlock(CZorvDbBlockTableRecord* block, CZorvDbEntity* entity, CZorvDbObjectId& id);

    // The current properties new entities take.
    CZorvDbObjectId currentLayerId() const { return m_currentLayer; }
    CZorvDbObjectId currentLinetypeId() const { return m_currentLinetype; }
    CZorvDbObjectId currentColorId() const { return m_currentColor; }
    CZorvDbObjectId currentTextStyleId() const { return m_currentTextStyle; }
    ZorvDb::LineWeight currentLineWeight() const { return static_cast<ZorvDb::LineWeight>(m_settings.lineWeight); }
    // By name (with the case retries of the tables); false when there is no such record.
    bool setCurrentLayer(const wchar_t* name);
    bool setCurrentLinetype(const wchar_t* name);
    bool setCurrentTextStyle(const wchar_t* name);
    // By colour index; false for an index without a record.
    bool setCurrentColor(int index);

    ZorvDbFileHeader_tag* FileInfo() { return &m_header; }
    ZorvDbDrawingSettings_tag& settings() { return m_settings; }
    const ZorvDbDrawingSettings_tag& settings() const { return m_settings; }
    ZorvDbDimensionStyle_tag& dimensionStyle() { return m_dimStyle; }
    CStringW FilePath() const;
    CStringW Author() const;
    CStringW Date() const;
    CStringW FileVersion() const;
    CStringW FileTitle() const;
    CStringW ComputerName() const;
    CStringW Description() const;
    void setFilePath(const CStringW& text);
    void setAuthor(const CStringW& text);
    void setDate(const CStringW& text);
    void setFileVersion(const CStringW& text);
    void setDescription(const CStringW& text);

    // The file that Save or Read is working on (null otherwise), and its filer.
    CFile* currentFile() const { return m_file; }
    CZorvDbFiler* filer() const { return m_filer.get(); }
    // While a drawing is read: how its entities find the records they name (null otherwise).
    CZorvDbReferenceCache* readReferences() const { return m_references.get(); }
    CDC* viewDC() const { return m_viewDC; }
    void setViewDC(CDC* dc) { m_viewDC = dc; }
    // The back buffer of the last screen drawing; a new one replaces (deletes) the previous.
    CZorvBuffDC* buffDC() const { return m_buffDC; }
    void setBuffDC(CZorvBuffDC* buffer);

    // Redraws the current view (nothing without a current display record bound to a view).
    void Draw();
    // Draws every entity of one kind on the view device context.
    void DrawEntities(ZorvDb::ClassType type);
    // Shows the cursor's coordinates in `text`'s window text. With lParam 0, wParam is the
    // address of the cursor position (a CPoint of the view, device units); otherwise wParam
    // and lParam are the addresses of the base and the current point (CPoints, logical units),
    // and the current point is written back snapped to the grid and, in orthogonal mode, to the
    // larger of its two moves. Addresses travel in pointer-sized parameters.
    void SetCoordinate(CWnd* view, CWnd* text, WPARAM wParam, LPARAM lParam);
    // Forgets the previous read-out point (one for the process).
    static void ResetCoordinateReadout();
    IZorvDbCommandHandler* commandHandler() const { return m_commandHandler.get(); }
    IZorvDbUndoHandler* undoHandler() const { return m_undoHandler.get(); }
    void* runningTracker() const { return m_runningTracker; }
    void setRunningTracker(void* tracker) { m_runningTracker = tracker; }

    // Re-points everything that refers to `oldRec` at `newRec` (a record of the same name that
    // replaces it in its table), before `oldRec` is deleted.
    void relinkRecord(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec);
    // Calls `f` for every entity of every block record.
    void forEachEntity(const std::function<void(CZorvDbEntity*)>& f);

protected:
    // Makes sure `target` holds, by name, every record `entity` uses (its layer with that
    // layer's linetype and colour, its linetype, its colour, a text's style, an insert's block
    // definition with everything inside it), copying those it lacks from this database.
    void WriteAsBlockPropertySub(CZorvDbEntity* entity, CZorvDbDatabase* target);

private:
    bool beginFile(CFile& file, bool reading);
    // Opens the drawing file at `path` for reading: a regular file only (a folder, a pipe or a
    // device is refused at once, with its reason); false with the reason otherwise.
    bool openForReading(CFile& file, const CStringW& path);
    // The records of the stored tables as construction left them (object and handle).
    std::vector<std::pair<const CZorvDbObject*, std::uint64_t>> storedRecords() const;
    bool endFile();
    void restoreCurrentProperties();
    // A drawing read fails, with the reason, when blocks nested in its blocks would multiply
    // it far past what it holds (CZorvDbInsertCopies); see zorvdbdatabaseinserts.cpp.
    void checkInsertCopies();
    // Names in the read damage the inserts that name a block the drawing does not hold and the
    // blocks that insert themselves (through others or not).
    void noteBlockDamage();
    // Builds the copies of the inserts (all of the drawing's, of every block) that model and
    // paper space hold once a drawing is read.
    void buildShownInserts(const CZorvDbEntityTableRecord& inserts);
    // Every hatch that has `entity`, which is leaving the drawing, among its boundaries lets go
    // of it.
    void releaseBoundary(CZorvDbEntity* entity);
    // A hatch joining (true) or leaving the drawing: its boundaries' entries in the index.
    void indexBoundariesOf(CZorvDbEntity* hatch, bool joining);

    CDC* m_viewDC = nullptr;
    CZorvBuffDC* m_buffDC = nullptr;
    CFile* m_file = nullptr;
    std::unique_ptr<CZorvDbFiler> m_filer;
    std::unique_ptr<CZorvDbReferenceCache> m_references;
    std::unique_ptr<CZorvDbInsertCopies> m_insertCopies;
    AddGroup m_addGroup;
    ZorvDbFileHeader_tag m_header;
    ZorvDbDrawingSettings_tag m_settings;
    ZorvDbDimensionStyle_tag m_dimStyle;
    CZorvGePoint2d m_lastPoint;
    CZorvDbEntity* m_lastEntity = nullptr;
    CZorvGePlane m_plane;
    CZorvDbObjectId m_currentLayer;
    CZorvDbObjectId m_currentLinetype;
    CZorvDbObjectId m_currentColor;
    CZorvDbObjectId m_currentTextStyle;
    // Before the tables: the hatches that the block records delete with them still take their
    // entries out of it.
    ZorvDbBoundaryIndex m_boundaryIndex;
    CZorvDbLayerTable m_layerTable;
    CZorvDbColorTable m_colorTable;
    CZorvDbLTypeTable m_linetypeTable;
    CZorvDbBlockTable m_blockTable;
    CZorvDbDisplayTable m_displayTable;
    CZorvDbTextStyleTable m_textStyleTable;
    CZorvDbSymbolTable m_symbolTable;
    CZorvDbEntityTable m_entityTable;
    CZorvDbProjectInfoTable m_projectInfoTable;
    CZorvDbRevisionTable m_revisionTable;
    std::unique_ptr<IZorvDbCommandHandler> m_commandHandler;
    std::unique_ptr<IZorvDbUndoHandler> m_undoHandler;
    void* m_runningTracker = nullptr;
    std::wstring m_lastError;
    std::vector<std::wstring> m_readDamage;
    FileFailure m_lastFailure = FileFailure::kNone;
    void setFileFailure(FileFailure kind, std::wstring text);
    std::vector<std::pair<const CZorvDbObject*, std::uint64_t>> m_constructedRecords;
    bool m_readInto = false;
};

// The current database: objects made with a null database belong to it. The host sets it.
extern ZORVDB_EXPORT CZorvDbDatabase* _gpDatabase;
