#pragma once
// CQerdIfcBrowserDoc: Quenlo's MDI document. One IFC file or one parametric template, the Open
// CASCADE viewer and interactive context in which it is shown, and the model's memos.
//
// Opening keeps the path; a template or part XML opens as that template, and an IFC file is
// searched in its first 100 lines for a "FILEPATH" line naming a template, which is then loaded; the model is built once, at the first activation of a view:
// the template's members when there is a template, else the IFC file's elements.
//
// Ownership: the document owns its template, its parameter tables (and their map), the IFC
// models opened by partial open, the viewer and the context. Views keep copies of the template
// and table-map pointers and hand them back on activation; the document never lets such a copy
// replace what it owns.
#include "app/memoviewport.h"
#include "mfc/cmapstringtoptr.h"
#include "mfc/cstring.h"
#include "mfcui/cdocument.h"
#include "ifc/ifcinteract.h"
#include "ifc/parampoint.h"

#include <AIS_InteractiveContext.hxx>
#include <Graphic3d_GraphicDriver.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CCmdUI;
class CFrameWnd;
class CQerdIfcBrowserView;
class CParameterTable;
class CTemplateFaults;
class CQerdModelReader;
class CTemplate;
class QTimer;

class CQerdIfcBrowserDoc : public CDocument {
    DECLARE_DYNCREATE(CQerdIfcBrowserDoc)
public:
    // Utility modes: what the next plain click in the view does.
    enum UtilityMode : int {
        kUtilityNone = 0,      // select the object under the cursor
        kUtilityDimension = 1, // dimension the picked edge (stays on)
        kUtilityErase = 2,     // erase the picked object, then back to 0
        kUtilityToggle = 3,    // switch the picked object between wireframe and shaded, then 0
    };

    // A document on the program's graphic driver (see SetDefaultGraphicDriver).
    CQerdIfcBrowserDoc();
    // A document on `driver`; with a null driver it has no viewer and no context (a document
    // that loads templates but shows nothing).
    explicit CQerdIfcBrowserDoc(const Handle(Graphic3d_GraphicDriver)& driver);
    ~CQerdIfcBrowserDoc() override;
    CQerdIfcBrowserDoc(const CQerdIfcBrowserDoc&) = delete;
    CQerdIfcBrowserDoc& operator=(const CQerdIfcBrowserDoc&) = delete;

    // Where documents made by the framework take their graphic driver (the application installs
    // one that answers its driver). An empty provider, or a null answer: no viewer.
    using GraphicDriverProvider = std::function<Handle(Graphic3d_GraphicDriver)()>;
    static void SetDefaultGraphicDriver(GraphicDriverProvider provider);

    // ---- The framework's steps --------------------------------------------------------------
    // Loading keeps the archive's file name as the path; storing writes nothing.
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(const char* path) override;
    // A file that is no IFC file at all (IsIfcFileText) stays out of the recent files.
    void SetPathName(const char* path, BOOL addToMRU = TRUE) override;

    // ---- Operations ----------------------------------------------------------------------------
    // Loads the template or part file `fileName` of `folder`. False (and one message, and
    // nothing entered) when the file cannot be read or is not a template or part file.
    bool LoadTemplate(CString folder, CString fileName);
    // Hands the template to the IFC Tree pane's property dialog (no template: nothing).
    void UpdatePanes();
    // The panes show this document, the active one: its model's tree (empty until it is
    // built), its template's parameters (nothing without a template) and its memos. Only what
    // shows another document is filled again, unless `again`.
    void ShowInPanes(bool again = false);
    // Whether this document is the one of the main frame's active view (or there is no frame).
    bool IsActiveDocument() const;
    // The first build: the template, else the IFC file; then fit, tree and memos. Runs once.
    // An IFC file is read on a thread of its own while the window goes on, the status bar
    // telling the stage and its per cent; the model is shown (and the rest done) once it is read.
    void BuildModel();
    // Whether the opened file is no IFC file at all (nor a template): its window stays empty.
    bool IsNotIfcFile() const { return m_bNotIfc; }
    // Whether the IFC file is still being read (BuildModel started it, it is not shown yet).
    bool IsReadingModel() const { return m_reader != nullptr; }
    // Whether the document's file is opened but its model not shown yet (being read, or not
    // started). Its views draw no picture meanwhile: the first is drawn once the model is fitted
    // into them. A document without a file is never waiting.
    bool IsWaitingForModel() const { return !m_bBuilt && !m_strPath.IsEmpty(); }
    // Whether the document's file is being read right now (the read's thread still works).
    bool IsModelReadUnderWay() const;
    // Waits for the IFC file being read and shows it at once (nothing when none is read).
    void WaitForModel();
    // Documents whose IFC file is being read, in the whole program.
    static int ReadsUnderWay();
    // The status bar's text while the IFC file at `path` is read ("Opening <path>... <stage> <n>%").
    static std::string OpeningMessage(const CStringA& path, const std::string& progressText);
    // What the status bar tells of this document while it is the active one: the read under
    // way, then how many products are shown (empty: nothing, the frame's idle text stands).
    const std::string& GetStatusText() const { return m_strStatus; }
    // Keeps `text` as the document's status and shows it at once when the document is active.
    void SetStatusText(const std::string& text);
    // After a parameter edit: everything out of the context, the template built and shown again,
    // the active view repainted.
    void RedisplayTemplate();
    // Sets the active view's camera from a memo's viewport (nothing without an active view or
    // with a viewport that is not a camera).
    void ApplyMemoCamera(const MemoViewPort& viewport);
    // The connection point a member's insertion reference names, for the member's resolver:
    // the point of this document's template, (0, 0, 0) without a template.
    std::optional<CParamPoint> ResolveConnectionPoint(const CStringA& reference) const;

    // ---- Pick and popup operations the view's mouse handlers call -----------------------------
    // Ctrl + left release: select the detected object, erase every current object.
    void EraseClicked();
    // Shift + left release: select the detected object, switch the current objects between
    // wireframe and shaded.
    void ToggleClicked();
    // A plain click in selection mode (the detection under the cursor is up to date).
    void Click();
    // The context menu at client point (x, y) of `view`.
    void Popup(int x, int y, const Handle(V3d_View)& view);

    // ---- Accessors -----------------------------------------------------------------------------
    const Handle(V3d_Viewer)& GetViewer() const { return m_hViewer; }
    const Handle(AIS_InteractiveContext)& GetAISContext() const { return m_hAISContext; }
    CTemplate* GetTemplate() const { return m_pTemplate.get(); }
    CMapStringToPtr* GetParameterTables() const { return m_pParameterTables.get(); }
    CMapStringToPtr& GetMemoStore() { return m_memoStore; }
    CFrameWnd* GetMainFrame() const { return m_pMainFrame; }
    CIfcInteract& GetIfcModel() { return *m_ifcModel; }
    const CString& GetPath() const { return m_strPath; }
    int GetUtilityMode() const { return m_nUtilityMode; }
    void SetUtilityMode(int mode) { m_nUtilityMode = mode; }
    bool IsBuilt() const { return m_bBuilt; }
    // While the document closes, its views are going with their windows.
    bool IsClosing() const { return m_bClosing; }
    // A view's copies of the template and table-map pointers, handed back on its activation.
    // The document keeps what it owns: a copy that differs from it is not taken.
    void SetViewPointers(CTemplate* tpl, CMapStringToPtr* tables);
    // A new IFC model owned by the document (partial open); freed with the document.
    CIfcInteract* NewPartialModel();
    const std::vector<std::unique_ptr<CIfcInteract>>& GetPartialModels() const { return m_partialModels; }
    // The active view of the main frame's active child when it shows this kind of document,
    // else this document's first view; nullptr when neither.
    CQerdIfcBrowserView* GetActiveBrowserView() const;

    // ---- Pure rules (exposed for tests) --------------------------------------------------------
    // How many lines of an opened file are searched for a "FILEPATH" line.
    static constexpr std::size_t kFilePathScanLines = 100;
    // The template file name of a "FILEPATH" line: nothing when the line's first "," is missing
    // or is its first character; else the text after the first "'" at or after that comma up to
    // the next "'" (or to the end). Without a "'" after the comma: the text before the line's
    // first "'", empty when it has none.
    static std::optional<CStringA> TemplateNameOfFilePathLine(const CStringA& line);
    // Scans at most the first 100 lines of `lines` for the first one holding "FILEPATH" and
    // answers its template name (see above).
    static std::optional<CStringA> ScanFilePathLines(const std::vector<CStringA>& lines);
    // The folder of a path: up to its last "\" or "/" (empty when it has none).
    static CStringA FolderOfPath(const CStringA& path);
    // Whether a path given to open names a template or part file (it ends in ".xml", any case)
    // rather than an IFC file.
    static bool IsTemplateFilePath(const CStringA& path);
    // Whether `head`, the beginning of a file, begins as an IFC file does: its first statement,
    // after white space, comments and a UTF-8 byte order mark, is "ISO-10303-21;" (spaces may
    // stand before the semicolon). A text that only mentions the standard is no IFC file.
    static bool IsIfcFileText(std::string_view head);
    // What the user is told of a file that is no IFC file.
    static std::string NotIfcMessage(const CStringA& path);
    // The memo file of a model: a trailing ".ifc" (any case) replaced by ".xml"; a path without
    // that extension has no memo file (empty answer).
    static CStringA MemoPathOf(const CStringA& path);

    // ---- Document commands -----------------------------------------------------------------
    afx_msg void OnObjectErase();
    afx_msg void OnUpdateObjectErase(CCmdUI* cmdUI);
    afx_msg void OnObjectColor();
    afx_msg void OnUpdateObjectColor(CCmdUI* cmdUI);
    afx_msg void OnObjectShading();
    afx_msg void OnUpdateObjectShading(CCmdUI* cmdUI);
    afx_msg void OnObjectWireframe();
    afx_msg void OnUpdateObjectWireframe(CCmdUI* cmdUI);
    afx_msg void OnObjectMaterial();
    afx_msg void OnUpdateObjectMaterial(CCmdUI* cmdUI);
    afx_msg void OnObjectMaterialItem(UINT id);
    afx_msg void OnUpdateObjectMaterialItem(CCmdUI* cmdUI);
    afx_msg void OnObjectTransparency();
    afx_msg void OnUpdateObjectTransparency(CCmdUI* cmdUI);
    afx_msg void OnModeWireframe();
    afx_msg void OnModeShading();
    afx_msg void OnModeTexture();
    afx_msg void OnFileOpenPart();
    afx_msg void OnUnitTemplateZud();
    afx_msg void OnTemplateStructure1();
    afx_msg void OnTemplateElevation1();
    afx_msg void OnTemplatePlan1();
    afx_msg void OnTemplateRoof1();
    afx_msg void OnUtilInsertDimension();
    afx_msg void OnUtilSelectedWireframe();
    afx_msg void OnUtilEraseSelected();
    afx_msg void OnUtilRedraw();
    // The sample template commands' common road: load `fileName` from the sample folder beside
    // the executable, hand the pointers to the active view, refresh the panes and build.
    void LoadSampleTemplate(const CString& fileName);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void CreateViewer(const Handle(Graphic3d_GraphicDriver)& driver);
    // The IFC file's read: started, followed in the status bar, finished (model shown).
    void StartModelRead();
    void FollowModelRead();
    void FinishModelRead();
    void ShowModel(std::unique_ptr<CIfcInteract> model);
    // What every first build ends with: built, the view fitted, the tree filled, the memos read.
    void FinishBuild();
    // Reads the memo file beside the model into the memo store (none: nothing).
    void LoadMemos();
    void FreeTemplateAndTables();
    // Enters `table` (owned) under `fileName`; a table it replaces is kept until the end.
    void EnterTable(const CString& fileName, CParameterTable* table);
    // Checks the parameters the files just read gave every table; the faults not reported
    // before go to the log and, together with the other faults of the files (`faults`: inserts
    // without a name or a part, element expressions and array counts), to one error view.
    void ReportParameterFaults(CTemplateFaults& faults);

    std::unique_ptr<CIfcInteract> m_ifcModel = std::make_unique<CIfcInteract>();
    CMapStringToPtr m_memoStore{10};
    CString m_strPath;
    CFrameWnd* m_pMainFrame = nullptr;
    int m_nUtilityMode = kUtilityNone;
    bool m_bBuilt = false;
    bool m_bNotIfc = false;
    std::unique_ptr<CTemplate> m_pTemplate;
    // File name -> CParameterTable* (owned).
    std::unique_ptr<CMapStringToPtr> m_pParameterTables;
    Handle(V3d_Viewer) m_hViewer;
    Handle(AIS_InteractiveContext) m_hAISContext;
    std::vector<std::unique_ptr<CIfcInteract>> m_partialModels;
    std::vector<std::unique_ptr<CParameterTable>> m_retiredTables;
    // The read of the IFC file under way, and the timer that follows it.
    std::unique_ptr<CQerdModelReader> m_reader;
    std::unique_ptr<QTimer> m_readTimer;
    std::string m_strStatus;
};
