#include "app/ifcbrowserdoc.h"

#include "app/documentpanes.h"
#include "app/ifcbrowserview.h"
#include "app/memo.h"
#include "app/modelreadahead.h"
#include "app/modelreader.h"
#include "app/panes/propertygridxml.h"
#include "app/viewcentre.h"
#include "app/res/resource.h"
#include "mfcui/afxres.h"
#include "mfcui/cframewnd.h"
#include "mfcui/cwinapp.h"
#include "parametric/bujea.h"
#include "shell/parametertable.h"
#include "shell/templatefaults.h"
#include "parametric/template.h"
#include "parametric/templateloadchain.h"
#include "parametric/xmlbase.h"
#include "mfc/ctreectrl.h"
#include "mfcui/cview.h"
#include "shell/messagebox.h"
#include "shell/zorvlogwriter.h"
#include "win/pathutil.h"

#include <Graphic3d_Camera.hxx>
#include <Graphic3d_TypeOfShadingModel.hxx>
#include <Quantity_Color.hxx>
#include <Standard_Failure.hxx>

#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

IMPLEMENT_DYNCREATE(CQerdIfcBrowserDoc, CDocument)

namespace {
// Documents whose IFC file is being read.
int g_readsUnderWay = 0;

// Where the program's log is, for the texts that send the user there.
std::string LogFileName()
{
    const ZorvLogWriter* log = ZorvLogWriter::GetInstance();
    return log ? log->GetLogFilePath() : std::string();
}
// How often the status bar is told how far a read has got.
constexpr int kReadFollowMs = 100;
// How much of an opened file is read to tell whether it begins as an IFC file.
constexpr std::size_t kIfcHeadBytes = 4096;
} // namespace

BEGIN_MESSAGE_MAP(CQerdIfcBrowserDoc, CDocument)
    ON_COMMAND(ID_OBJECT_ERASE, &CQerdIfcBrowserDoc::OnObjectErase)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_ERASE, &CQerdIfcBrowserDoc::OnUpdateObjectErase)
    ON_COMMAND(ID_OBJECT_COLOR, &CQerdIfcBrowserDoc::OnObjectColor)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_COLOR, &CQerdIfcBrowserDoc::OnUpdateObjectColor)
    ON_COMMAND(ID_OBJECT_SHADING, &CQerdIfcBrowserDoc::OnObjectShading)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_SHADING, &CQerdIfcBrowserDoc::OnUpdateObjectShading)
    ON_COMMAND(ID_OBJECT_WIREFRAME, &CQerdIfcBrowserDoc::OnObjectWireframe)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_WIREFRAME, &CQerdIfcBrowserDoc::OnUpdateObjectWireframe)
    ON_COMMAND(ID_OBJECT_MATERIAL, &CQerdIfcBrowserDoc::OnObjectMaterial)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_MATERIAL, &CQerdIfcBrowserDoc::OnUpdateObjectMaterial)
    ON_COMMAND_RANGE(ID_OBJECT_MATERIAL_ALUMINIUM, ID_OBJECT_MATERIAL_STONE, &CQerdIfcBrowserDoc::OnObjectMaterialItem)
    ON_UPDATE_COMMAND_UI_RANGE(ID_OBJECT_MATERIAL_ALUMINIUM, ID_OBJECT_MATERIAL_STONE,
                               &CQerdIfcBrowserDoc::OnUpdateObjectMaterialItem)
    ON_COMMAND(ID_OBJECT_TRANSPARENCY, &CQerdIfcBrowserDoc::OnObjectTransparency)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_TRANSPARENCY, &CQerdIfcBrowserDoc::OnUpdateObjectTransparency)
    ON_COMMAND(ID_MODE_WIREFRAME, &CQerdIfcBrowserDoc::OnModeWireframe)
    ON_COMMAND(ID_MODE_SHADING, &CQerdIfcBrowserDoc::OnModeShading)
    ON_COMMAND(ID_MODE_TEXTURE, &CQerdIfcBrowserDoc::OnModeTexture)
    ON_COMMAND(ID_FILE_OPEN_PART, &CQerdIfcBrowserDoc::OnFileOpenPart)
    ON_COMMAND(ID_UNIT_TEMPLATE_ZUD, &CQerdIfcBrowserDoc::OnUnitTemplateZud)
    ON_COMMAND(ID_TEMPLATE_STRUCTURE1, &CQerdIfcBrowserDoc::OnTemplateStructure1)
    ON_COMMAND(ID_TEMPLATE_ELEVATION1, &CQerdIfcBrowserDoc::OnTemplateElevation1)
    ON_COMMAND(ID_TEMPLATE_PLAN1, &CQerdIfcBrowserDoc::OnTemplatePlan1)
    ON_COMMAND(ID_TEMPLATE_ROOF1, &CQerdIfcBrowserDoc::OnTemplateRoof1)
    ON_COMMAND(ID_UTIL_INSERT_DIMENSION, &CQerdIfcBrowserDoc::OnUtilInsertDimension)
    ON_COMMAND(ID_UTIL_SELECTED_WIREFRAME, &CQerdIfcBrowserDoc::OnUtilSelectedWireframe)
    ON_COMMAND(ID_UTIL_ERASE_SELECTED, &CQerdIfcBrowserDoc::OnUtilEraseSelected)
    ON_COMMAND(ID_UTIL_REDRAW, &CQerdIfcBrowserDoc::OnUtilRedraw)
END_MESSAGE_MAP()

namespace {
CQerdIfcBrowserDoc::GraphicDriverProvider& DriverProvider()
{
    static CQerdIfcBrowserDoc::GraphicDriverProvider provider;
    return provider;
}

Handle(Graphic3d_GraphicDriver) DefaultDriver()
{
    const auto& provider = DriverProvider();
    return provider ? provider() : Handle(Graphic3d_GraphicDriver)();
}

bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    const std::string s(suffix);
    if (text.size() < s.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[text.size() - s.size() + i]);
        const auto b = static_cast<unsigned char>(s[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}
} // namespace

void CQerdIfcBrowserDoc::SetDefaultGraphicDriver(GraphicDriverProvider provider)
{
    DriverProvider() = std::move(provider);
}

CQerdIfcBrowserDoc::CQerdIfcBrowserDoc() : CQerdIfcBrowserDoc(DefaultDriver()) {}

CQerdIfcBrowserDoc::CQerdIfcBrowserDoc(const Handle(Graphic3d_GraphicDriver)& driver)
{
    CreateViewer(driver);
    m_pMainFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
}

void CQerdIfcBrowserDoc::CreateViewer(const Handle(Graphic3d_GraphicDriver)& driver)
{
    if (driver.IsNull()) return;
    try {
        Handle(V3d_Viewer) viewer = new V3d_Viewer(driver);
        viewer->SetDefaultViewSize(5000.0);
        viewer->SetDefaultViewProj(V3d_XposYnegZpos);
        viewer->SetDefaultVisualization(V3d_ZBUFFER);
        viewer->SetDefaultShadingModel(Graphic3d_TypeOfShadingModel_Phong);
        viewer->SetComputedMode(Standard_True);
        viewer->SetDefaultComputedMode(Standard_False);
        viewer->SetDefaultLights();
        viewer->SetLightOn();
        viewer->SetDefaultBackgroundColor(Quantity_Color(1.0, 1.0, 1.0, Quantity_TOC_RGB));
        viewer->SetRectangularGridValues(0.0, 0.0, 50.0, 50.0, 0.0);
        viewer->SetRectangularGridGraphicValues(1500.0, 1500.0, 0.0);

        Handle(AIS_InteractiveContext) context = new AIS_InteractiveContext(viewer);
        context->SetDisplayMode(AIS_Shaded, Standard_False);
        context->SetDeviationCoefficient(0.0001);
        m_hViewer = viewer;
        m_hAISContext = context;
    } catch (const Standard_Failure& failure) {
        ShowMessageBox(std::string("The 3D viewer could not be created: ") + failure.GetMessageString(), "Quenlo",
                       MB_OK | MB_ICONERROR);
        m_hAISContext.Nullify();
        m_hViewer.Nullify();
    }
}

CQerdIfcBrowserDoc::~CQerdIfcBrowserDoc()
{
    // A read under way is stopped; nothing of it is shown. The reader goes first: once its
    // thread has ended, nothing more is posted to the timer.
    if (m_reader) {
        m_reader.reset();
        --g_readsUnderWay;
    }
    m_readTimer.reset();
    // Presentations go first, while the objects that made them still exist.
    if (!m_hAISContext.IsNull()) m_hAISContext->RemoveAll(Standard_False);
    QerdDocumentPanes().ForgetDocument(this, nullptr);
    FreeTemplateAndTables();
    FreeMemoStore(m_memoStore);
    m_partialModels.clear();
    m_hAISContext.Nullify();
    m_hViewer.Nullify();
}

void CQerdIfcBrowserDoc::FreeTemplateAndTables()
{
    QerdDocumentPanes().ForgetDocument(nullptr, m_pParameterTables.get());
    if (m_pTemplate) m_pTemplate->RemoveAll();
    m_pTemplate.reset();
    if (m_pParameterTables) {
        for (auto& entry : *m_pParameterTables) delete static_cast<CParameterTable*>(entry.value);
        m_pParameterTables.reset();
    }
    m_retiredTables.clear();
}

// ---- The framework's steps -------------------------------------------------------------------

void CQerdIfcBrowserDoc::Serialize(CArchive& ar)
{
    if (ar.IsLoading() && ar.GetFile()) m_strPath = CString(ar.GetFile()->GetFilePathA().c_str());
}

BOOL CQerdIfcBrowserDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

BOOL CQerdIfcBrowserDoc::OnOpenDocument(const char* path)
{
    if (!CDocument::OnOpenDocument(path)) return FALSE;
    m_strPath = path ? path : "";

    // A template or part file given to open is loaded as that template; one that cannot be
    // read has been reported by the loader, and no document stays open for it.
    if (IsTemplateFilePath(m_strPath)) {
        const int slash = std::max(m_strPath.ReverseFind('\\'), m_strPath.ReverseFind('/'));
        const CStringA folder = slash > 0 ? m_strPath.Left(slash) : CStringA(slash == 0 ? "/" : ".");
        return LoadTemplate(folder, m_strPath.Mid(slash + 1)) ? TRUE : FALSE;
    }

    std::ifstream in(m_strPath.Str(), std::ios::binary);
    if (!in) return TRUE;
    std::vector<CStringA> lines;
    std::string line;
    while (lines.size() < kFilePathScanLines && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.emplace_back(line.c_str());
        if (line.find("FILEPATH") != std::string::npos) break;
    }
    in.close();

    const std::optional<CStringA> name = ScanFilePathLines(lines);
    if (name) {
        if (m_pTemplate) m_pTemplate->RemoveAll();
        LoadTemplate(FolderOfPath(m_strPath), *name);
    }
    // A file that names no template and does not begin as an IFC file is none: a text that only
    // mentions the standard was read as an IFC file cut short ("damaged: it ends early"), any
    // other as one that cannot be opened, and both went into the recent files. The window stays,
    // empty, as for a file the reader cannot open; the user is told what the file is once it shows.
    if (!m_pTemplate) {
        std::ifstream head(m_strPath.Str(), std::ios::binary);
        std::string text(kIfcHeadBytes, '\0');
        head.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(std::max<std::streamsize>(head.gcount(), 0)));
        m_bNotIfc = !IsIfcFileText(text);
    }
    return TRUE;
}

void CQerdIfcBrowserDoc::SetPathName(const char* path, BOOL addToMRU)
{
    CDocument::SetPathName(path, addToMRU && !m_bNotIfc);
}

// ---- Pure rules --------------------------------------------------------------------------------

std::optional<CStringA> CQerdIfcBrowserDoc::TemplateNameOfFilePathLine(const CStringA& line)
{
    const int comma = line.Find(',');
    if (comma <= 0) return std::nullopt;
    CStringA rest = line;
    const int quote = line.Find('\'', comma);
    if (quote >= 0) rest = line.Mid(quote + 1);
    // Without a quote after the comma the line stays whole, and the name is the text before
    // its first quote (empty when it has none).
    const int end = rest.Find('\'');
    return end >= 0 ? rest.Left(end) : (quote >= 0 ? rest : CStringA());
}

std::optional<CStringA> CQerdIfcBrowserDoc::ScanFilePathLines(const std::vector<CStringA>& lines)
{
    const std::size_t n = std::min<std::size_t>(lines.size(), kFilePathScanLines);
    for (std::size_t i = 0; i < n; ++i) {
        if (lines[i].Find("FILEPATH") >= 0) return TemplateNameOfFilePathLine(lines[i]);
    }
    return std::nullopt;
}

CStringA CQerdIfcBrowserDoc::FolderOfPath(const CStringA& path)
{
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return slash >= 0 ? path.Left(slash) : CStringA();
}

bool CQerdIfcBrowserDoc::IsTemplateFilePath(const CStringA& path)
{
    return EndsWithNoCase(path.Str(), ".xml");
}

bool CQerdIfcBrowserDoc::IsIfcFileText(std::string_view head)
{
    std::size_t at = head.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    // White space and comments ("/* ... */") before the first statement.
    for (;;) {
        while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at]))) ++at;
        if (head.substr(at, 2) != "/*") break;
        const std::size_t end = head.find("*/", at + 2);
        if (end == std::string_view::npos) return false;
        at = end + 2;
    }
    static constexpr std::string_view kKeyword = "ISO-10303-21";
    if (head.substr(at, kKeyword.size()) != kKeyword) return false;
    at += kKeyword.size();
    while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at]))) ++at;
    return at < head.size() && head[at] == ';';
}

std::string CQerdIfcBrowserDoc::NotIfcMessage(const CStringA& path)
{
    return "This file is not an IFC file (it does not begin with \"ISO-10303-21;\"):\n" + std::string(path.Str());
}

CStringA CQerdIfcBrowserDoc::MemoPathOf(const CStringA& path)
{
    if (!EndsWithNoCase(path.Str(), ".ifc")) return CStringA();
    return path.Left(path.GetLength() - 4) + ".xml";
}

// ---- Templates ---------------------------------------------------------------------------------

bool CQerdIfcBrowserDoc::LoadTemplate(CString folder, CString fileName)
{
    if (!m_pTemplate) m_pTemplate = std::make_unique<CTemplate>();
    if (!m_pParameterTables) m_pParameterTables = std::make_unique<CMapStringToPtr>(10);
    // What the files read now hold wrongly is told once they are all read.
    CTemplateFaults faults;

    // A part file that points at its part XML (a text file whose name ends in "ifc") is no XML
    // document: it is loaded as a part without being read as a template. Any other file must
    // be a template or part XML; one that cannot be read has been reported once by the loader
    // and changes nothing.
    const bool partTextFile = EndsWithNoCase(fileName.Str(), "ifc");
    const std::string path = pathutil::Resolve(pathutil::Join(folder.Str(), pathutil::ToSlashes(fileName.Str())));
    XMLBase xml;
    if (!partTextFile && !xml.Load(CStringA(path.c_str()), "Zed-Ev_PARAMETRICS")) return false;

    auto* table = new CParameterTable();
    EnterTable(fileName, table);

    m_pTemplate->SetName(fileName);
    m_pTemplate->SetTableKey(fileName);
    if (!partTextFile) {
        // The document's file heads the chain of files being read, so an insert of it is refused.
        const CTemplateLoadChain link(path);
        m_pTemplate->ReadElements(xml.GetChildren(), folder, m_pParameterTables.get());
    }

    if (m_pTemplate->IsEmpty()) {
        // The file was a part: one member named after the file (up to its first ".").
        auto* member = new CBuJea();
        const int dot = fileName.Find('.');
        member->SetName(dot >= 0 ? fileName.Left(dot) : fileName);
        CBuJea::LoadPartTemplate(member, folder, fileName, table);
        member->ReadInsertPoint();
        m_pTemplate->AddMember(member);
    }
    ReportParameterFaults(faults);

    UpdatePanes();
    // The XML Window shows XML documents only: a part text file would only be reported as malformed.
    if (!partTextFile) QerdDocumentPanes().LoadXml(CString(path.c_str()));
    return true;
}

void CQerdIfcBrowserDoc::ReportParameterFaults(CTemplateFaults& faults)
{
    // Every table checks what the files gave it; a fault is reported once, when it is first met.
    std::vector<std::string> messages;
    for (const auto& entry : *m_pParameterTables) {
        if (!entry.value) continue;
        std::vector<std::string> found = static_cast<CParameterTable*>(entry.value)->CheckAtLoad();
        messages.insert(messages.end(), found.begin(), found.end());
    }
    // Then what the elements of the files hold wrongly (an expression using a faulty parameter
    // is not told again).
    const std::vector<std::string> found = faults.Take();
    messages.insert(messages.end(), found.begin(), found.end());
    if (!messages.empty()) CPropertyGridXML::ShowErrorView(messages);
}

void CQerdIfcBrowserDoc::EnterTable(const CString& fileName, CParameterTable* table)
{
    void* previous = nullptr;
    if (m_pParameterTables->Lookup(fileName, previous) && previous) {
        // Objects read earlier may still point at the table being replaced: it stays alive
        // until the document goes.
        m_retiredTables.emplace_back(static_cast<CParameterTable*>(previous));
    }
    m_pParameterTables->SetAt(fileName, table);
}

void CQerdIfcBrowserDoc::UpdatePanes()
{
    if (!m_pTemplate) return;
    const CQerdIfcBrowserView* view = GetActiveBrowserView();
    QerdDocumentPanes().FillTemplateProperties(m_pTemplate.get(), m_pParameterTables.get(),
                                               view ? view->IsExpandedAttributes() : FALSE);
}

void CQerdIfcBrowserDoc::SetViewPointers(CTemplate* tpl, CMapStringToPtr* tables)
{
    // The document owns its template and tables; a view's copy can only ever be the same.
    (void)tpl;
    (void)tables;
}

CIfcInteract* CQerdIfcBrowserDoc::NewPartialModel()
{
    m_partialModels.push_back(std::make_unique<CIfcInteract>());
    return m_partialModels.back().get();
}

std::optional<CParamPoint> CQerdIfcBrowserDoc::ResolveConnectionPoint(const CStringA& reference) const
{
    if (!m_pTemplate) return CParamPoint{0.0, 0.0, 0.0};
    return m_pTemplate->GetConnectionPoint(reference);
}

// ---- Building and showing ---------------------------------------------------------------------

CQerdIfcBrowserView* CQerdIfcBrowserDoc::GetActiveBrowserView() const
{
    if (CQerdIfcBrowserView* view = CQerdIfcBrowserView::GetActive(); view && view->GetDocument() == this) return view;
    for (CView* v : m_views) {
        if (auto* view = dynamic_cast<CQerdIfcBrowserView*>(v)) return view;
    }
    return nullptr;
}

void CQerdIfcBrowserDoc::BuildModel()
{
    if (m_bBuilt || m_reader) return;
    if (!m_pTemplate) {
        if (m_bNotIfc) {
            // Nothing to read: the window stays empty, and the user is told why.
            ZorvLogWriter::GetInstance()->Write("Not an IFC file: %s", m_strPath.GetString());
            const std::string name = std::filesystem::path(m_strPath.GetString()).filename().string();
            SetStatusText(name + " is not an IFC file");
            ShowMessageBox(NotIfcMessage(m_strPath), "Quenlo", MB_OK | MB_ICONWARNING);
            FinishBuild();
        } else if (!m_strPath.IsEmpty()) {
            StartModelRead();
        }
        return;
    }
    try {
        m_pTemplate->Build(m_hAISContext);
        m_pTemplate->Display(m_hAISContext);
    } catch (const Standard_Failure& failure) {
        ShowMessageBox(std::string("The model could not be built: ") + failure.GetMessageString(), "Quenlo",
                       MB_OK | MB_ICONERROR);
    }
    FinishBuild();
}

int CQerdIfcBrowserDoc::ReadsUnderWay() { return g_readsUnderWay; }

std::string CQerdIfcBrowserDoc::OpeningMessage(const CStringA& path, const std::string& progressText)
{
    return "Opening " + std::string(path.Str()) + "... " + progressText;
}

void CQerdIfcBrowserDoc::StartModelRead()
{
    // The file named on the command line may be read already, since the program started.
    m_reader = QerdTakeModelReadAhead(m_strPath);
    if (!m_reader) m_reader = std::make_unique<CQerdModelReader>(m_strPath);
    ++g_readsUnderWay;
    FollowModelRead();
    // While a file still to be read is read, the empty view is drawn once: the drawing's
    // first-time set-up (its shaders, the axis labels' glyphs) is done in that wait instead of
    // after it. A file read already (ahead, while the program started) is shown at once.
    CQerdIfcBrowserView* view = GetActiveBrowserView();
    if (!m_reader->IsDone() && view && !view->GetCurrentView().IsNull()) view->GetCurrentView()->Redraw();
    m_readTimer = std::make_unique<QTimer>();
    m_readTimer->setInterval(kReadFollowMs);
    QObject::connect(m_readTimer.get(), &QTimer::timeout, [this] {
        if (m_reader && m_reader->IsDone())
            FinishModelRead();
        else
            FollowModelRead();
    });
    m_readTimer->start();
    // The model is shown as soon as the read is done, not at the timer's next look.
    QTimer* timer = m_readTimer.get();
    m_reader->NotifyWhenDone([this, timer] {
        QMetaObject::invokeMethod(
            timer,
            [this] {
                if (m_reader && m_reader->IsDone()) FinishModelRead();
            },
            Qt::QueuedConnection);
    });
}

void CQerdIfcBrowserDoc::FollowModelRead()
{
    if (!m_reader) return;
    SetStatusText(OpeningMessage(m_strPath, m_reader->GetProgress().Text()));
}

void CQerdIfcBrowserDoc::SetStatusText(const std::string& text)
{
    m_strStatus = text;
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame || frame->GetActiveDocument() != this) return;
    if (text.empty())
        frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    else
        frame->SetMessageText(text.c_str());
}

bool CQerdIfcBrowserDoc::IsModelReadUnderWay() const { return m_reader && !m_reader->IsDone(); }

void CQerdIfcBrowserDoc::WaitForModel()
{
    if (m_reader) FinishModelRead();
}

void CQerdIfcBrowserDoc::FinishModelRead()
{
    if (m_readTimer) m_readTimer->stop();
    std::unique_ptr<CQerdModelReader> reader = std::move(m_reader);
    --g_readsUnderWay;
    std::unique_ptr<CIfcInteract> model = reader->Take();
    const std::string failure = reader->GetFailure();
    reader.reset();
    try {
        if (!failure.empty()) {
            ShowMessageBox("The model could not be built: " + failure, "Quenlo", MB_OK | MB_ICONERROR);
            SetStatusText(std::string());
        } else {
            ShowModel(std::move(model));
        }
    } catch (const Standard_Failure& error) {
        ShowMessageBox(std::string("The model could not be built: ") + error.GetMessageString(), "Quenlo",
                       MB_OK | MB_ICONERROR);
    }
    FinishBuild();
}

void CQerdIfcBrowserDoc::ShowModel(std::unique_ptr<CIfcInteract> model)
{
    bool opened = false;
    if (model) {
        m_ifcModel = std::move(model);
        m_ifcModel->LogBodyPartsLeftOut();
        opened = true;
    } else {
        // Nothing read: the file is read here, which tells the user what is wrong with it.
        opened = m_ifcModel->Open(m_strPath);
    }
    if (!opened) {
        SetStatusText(std::string());
        return;
    }
    SetStatusText(OpeningMessage(m_strPath, CIfcReadProgress::StageText(CIfcReadProgress::Stage::kDone)));
    m_ifcModel->Build(m_hAISContext);
    // The picture is drawn once, when FinishBuild fits the view to the model.
    m_ifcModel->Display(m_hAISContext, false);
    // Told once after loading: products shown and left out, and what the file lacks.
    m_ifcModel->LogLoadReport();
    const std::string name = std::filesystem::path(m_strPath.GetString()).filename().string();
    SetStatusText(m_ifcModel->GetLoadReport().Summary(name, LogFileName()));
}

void CQerdIfcBrowserDoc::FinishBuild()
{
    m_bBuilt = true;
    if (CQerdIfcBrowserView* view = GetActiveBrowserView()) view->FitAll();
    LoadMemos();
    // A model read while another document was made active shows when its own view is next
    // activated.
    if (IsActiveDocument()) ShowInPanes(true);
}

void CQerdIfcBrowserDoc::LoadMemos()
{
    // The memos of the model live beside it; without a memo file there are none.
    const CStringA memoPath = MemoPathOf(m_strPath);
    if (memoPath.IsEmpty()) return;
    std::string resolved;
    if (!pathutil::ResolveExisting(memoPath.Str(), resolved)) return;
    LoadMemoFile(m_memoStore, CStringA(resolved.c_str()));
}

// The panes follow the active document. Filled only when the model is first built, the IFC Tree
// and its grid went on showing the document built last after another was activated (its tree,
// its elements' properties, its template's parameters), and an empty tree after that document
// was closed: with two models open, activating one must show its own tree and properties, and
// closing one must leave the other's. So every activation shows the activated document's.
void CQerdIfcBrowserDoc::ShowInPanes(bool again)
{
    CQerdDocumentPanes& panes = QerdDocumentPanes();
    if (again || !panes.ShowsModelOf(this)) {
        CTreeCtrl* tree = panes.PrepareIfcTree(this);
        if (tree && m_bBuilt) {
            m_ifcModel->FillTree(tree);
            panes.IfcTreeFilled();
        }
        // The tree's refill leaves no element selected; the grid shows the template's
        // parameters, or nothing.
        if (m_pTemplate)
            UpdatePanes();
        else
            panes.ClearProperties();
    }
    if (again || !panes.ShowsMemosOf(this)) FillMemoTree(panes.PrepareMemoTree(this), m_memoStore);
}

bool CQerdIfcBrowserDoc::IsActiveDocument() const
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame) return true;
    CFrameWnd* active = frame->GetActiveFrame();
    CView* view = active ? active->GetActiveView() : nullptr;
    return view && view->GetDocument() == this;
}

void CQerdIfcBrowserDoc::RedisplayTemplate()
{
    // The view is drawn once, when the template is shown again.
    if (!m_hAISContext.IsNull()) m_hAISContext->RemoveAll(Standard_False);
    if (m_pTemplate) {
        try {
            m_pTemplate->Build(m_hAISContext);
            m_pTemplate->Display(m_hAISContext);
        } catch (const Standard_Failure& failure) {
            ShowMessageBox(std::string("The model could not be built: ") + failure.GetMessageString(), "Quenlo",
                           MB_OK | MB_ICONERROR);
        }
    }
    if (CQerdIfcBrowserView* view = GetActiveBrowserView()) view->OnDraw(nullptr);
}

void CQerdIfcBrowserDoc::ApplyMemoCamera(const MemoViewPort& vp)
{
    CQerdIfcBrowserView* view = GetActiveBrowserView();
    if (!view || view->GetCurrentView().IsNull() || !vp.IsUsable()) return;
    const Handle(V3d_View)& v = view->GetCurrentView();
    // Each of the camera's setters would draw a picture of its own: one picture, at the end.
    const Standard_Boolean immediate = v->SetImmediateUpdate(Standard_False);
    try {
        v->SetProj(vp.projX, vp.projY, vp.projZ);
        v->SetAt(vp.atX, vp.atY, vp.atZ);
        v->SetUp(vp.upX, vp.upY, vp.upZ);
        v->SetEye(vp.eyeX, vp.eyeY, vp.eyeZ);
        // Setting the eye keeps the twist the camera had before, which depends on where it
        // looked until now; the recorded twist puts the up direction back where it was.
        v->SetTwist(vp.twist);
        // Only once the camera is turned as recorded do its side and up directions say where
        // the centre lies: shifting earlier would move it along another camera's axes, and a
        // second showing of the same memo would differ from the first.
        viewcentre::Offset(v, vp.centerX, vp.centerY);
        // The recorded extent, whole, in the window as it is now. (Its diagonal taken as the
        // view's size shows more than was recorded: a memo of a view 1000 wide and 500 high
        // would come back 1118 by 559, the model 12% smaller.) A perspective camera's extent
        // follows from its eye and at point, already set.
        const Handle(Graphic3d_Camera)& camera = v->Camera();
        const double scale = vp.ScaleShowing(camera->Aspect());
        if (camera->IsOrthographic() && scale > 0.0) camera->SetScale(scale);
        if (vp.sizeZ > 0.0) v->SetZSize(vp.sizeZ);
        v->ZFitAll(1.0);
    } catch (const Standard_Failure&) {
        // A viewport whose eye coincides with its at point is not a camera: the view keeps what
        // was set before it.
    }
    v->SetImmediateUpdate(immediate);
    v->Redraw();
}
