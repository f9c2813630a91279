#include "parametric/templateloadchain.h"

#include "mfc/cstring.h"
#include "msxml/msxml6.h"
#include "parametric/modifyarray.h"
#include "parametric/xmlbase.h"
#include "shell/messagebox.h"
#include "shell/xmlnodeaccess.h"
#include "shell/zorvlogwriter.h"
#include "win/pathutil.h"

#include <algorithm>
#include <map>

const char* const CTemplateLoadChain::kCycleFormat =
    "템플릿이 자기 자신을 삽입하므로 이 삽입은 읽지 않았습니다: %s";
const char* const CTemplateLoadChain::kDepthFormat =
    "템플릿 삽입이 %d 단계보다 깊으므로 이 삽입은 읽지 않았습니다: %s";
const char* const CTemplateLoadChain::kPartLimitFormat =
    "템플릿이 부재를 %d 개보다 많이 만들므로 템플릿을 읽지 않았습니다: %s";

namespace {

// What one load of a template keeps, from its first link to the end of that link.
struct TemplateLoad {
    bool active = false;
    std::vector<std::string> chain;
    std::map<std::string, std::shared_ptr<const XMLBase>> documents;
    std::map<std::string, long long> parts;
};

TemplateLoad& Load()
{
    thread_local TemplateLoad load;
    return load;
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Report(const CStringA& text)
{
    ZorvLogWriter::GetInstance()->Write("%s", text.GetString());
    ShowMessageBox(text.Str(), std::string(), MB_OK | MB_ICONWARNING);
}

// The document of `path`, kept while a load lasts; `tell`: a file that does not parse is
// reported (not kept either way: the reader that needs it reports it).
std::shared_ptr<const XMLBase> LoadChainDocument(const std::string& path, bool tell)
{
    TemplateLoad& load = Load();
    if (load.active) {
        const auto found = load.documents.find(path);
        if (found != load.documents.end())
            return found->second;
    }
    // Kept under the path as given: a part inserted again is found without asking the file
    // system for the path's components once more.
    auto document = std::make_shared<XMLBase>();
    if (!document->Load(CStringA(pathutil::Resolve(path).c_str()), "Zed-Ev_PARAMETRICS", tell))
        return nullptr;
    if (load.active)
        load.documents.emplace(path, document);
    return document;
}

// The parts the file `path` makes, counted as CTemplate reads it (see the header); files
// being counted are on `stack`. At most kMaxParts + 1.
long long CountFileParts(const std::string& path, const std::string& folder, std::vector<std::string>& stack,
                         std::string& over)
{
    TemplateLoad& load = Load();
    if (const auto known = load.parts.find(path); known != load.parts.end())
        return known->second;
    // What the reading refuses makes nothing.
    if (std::find(stack.begin(), stack.end(), path) != stack.end() ||
        static_cast<int>(stack.size()) >= CTemplateLoadChain::kMaxDepth)
        return 0;
    const std::shared_ptr<const XMLBase> document = LoadChainDocument(path, false);
    if (!document)
        return 0;
    stack.push_back(path);
    long long total = 0;
    const IXMLDOMNodeListPtr& list = document->GetChildren();
    for (long i = 0, n = XmlNodeAccess::Length(list); i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        long long made = 0;
        std::string from;
        if (XmlNodeAccess::NameIs(node, "INSERT")) {
            bool ifc = false;
            bool sub = false;
            CStringA part;
            const IXMLDOMNodeListPtr children = XmlNodeAccess::Children(node);
            for (long k = 0, m = XmlNodeAccess::Length(children); k < m; ++k) {
                const IXMLDOMNodePtr child = children->item(k);
                if (XmlNodeAccess::NameIs(child, "TYPE")) {
                    const CStringA type = XmlNodeAccess::Text(child);
                    ifc = ifc || type == "IFC";
                    sub = sub || type == "TEMPLATE";
                } else if (XmlNodeAccess::NameIs(child, "selected_part")) {
                    part = XmlNodeAccess::Text(child);
                }
            }
            if (part.IsEmpty())
                continue;
            from = pathutil::Resolve(pathutil::Join(folder, pathutil::ToSlashes(part.Str())));
            made = (ifc ? 1 : 0) + (!ifc && !sub ? 1 : 0);
            if (sub)
                made += CountFileParts(from, folder, stack, over);
        } else if (XmlNodeAccess::NameIs(node, "MODIFY_ARRAY")) {
            made = CModifyArray::CopiesRead(XmlNodeAccess::Children(node));
        }
        total = std::min(total + made, CTemplateLoadChain::kMaxParts + 1);
        if (total > CTemplateLoadChain::kMaxParts && over.empty()) {
            // The files down to the one whose insert (or array) went over the limit.
            for (const std::string& file : stack)
                over += (over.empty() ? "" : " → ") + FileNameOf(file);
            if (!from.empty())
                over += " → " + FileNameOf(from);
        }
    }
    stack.pop_back();
    load.parts.emplace(path, total);
    return total;
}

}  // namespace

CTemplateLoadChain::CTemplateLoadChain(const std::string& path, const std::string& folder)
{
    TemplateLoad& load = Load();
    CStringA text;
    if (std::find(load.chain.begin(), load.chain.end(), path) != load.chain.end()) {
        text.Format(kCycleFormat, DescribeChain(path).c_str());
    } else if (static_cast<int>(load.chain.size()) >= kMaxDepth) {
        text.Format(kDepthFormat, kMaxDepth, DescribeChain(path).c_str());
    } else if (load.chain.empty()) {
        // The first link of a load: the whole template is counted before any of it is made.
        load = TemplateLoad();
        load.active = true;
        std::string over;
        if (CountParts(path, folder, &over) > kMaxParts) {
            text.Format(kPartLimitFormat, static_cast<int>(kMaxParts), over.c_str());
            load = TemplateLoad();
        } else {
            load.chain.push_back(path);
            return;
        }
    } else {
        load.chain.push_back(path);
        return;
    }
    m_refused = true;
    Report(text);
}

CTemplateLoadChain::~CTemplateLoadChain()
{
    TemplateLoad& load = Load();
    if (m_refused || load.chain.empty())
        return;
    load.chain.pop_back();
    // The documents read go with the load.
    if (load.chain.empty())
        load = TemplateLoad();
}

const std::vector<std::string>& CTemplateLoadChain::Files() { return Load().chain; }

std::string CTemplateLoadChain::DescribeChain(const std::string& path)
{
    std::string text;
    for (const std::string& file : Load().chain) {
        text += FileNameOf(file);
        text += " → ";
    }
    return text + FileNameOf(path);
}

std::shared_ptr<const XMLBase> CTemplateLoadChain::LoadDocument(const std::string& path)
{
    return LoadChainDocument(path, true);
}

long long CTemplateLoadChain::CountParts(const std::string& path, const std::string& folder, std::string* over)
{
    // Outside a load the files are parsed and counted once for this count alone.
    TemplateLoad& load = Load();
    const bool alone = !load.active;
    if (alone)
        load.active = true;
    std::vector<std::string> stack = load.chain;
    std::string chain;
    const long long parts = CountFileParts(path, folder, stack, chain);
    if (alone)
        load = TemplateLoad();
    if (over != nullptr)
        *over = chain;
    return parts;
}
