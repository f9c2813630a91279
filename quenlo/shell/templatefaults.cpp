#include "shell/templatefaults.h"

#include "shell/parametertable.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"
#include "shell/zorvlogwriter.h"

#include <utility>

namespace {

struct Expression {
    std::string where;
    CString text;
    CParameterTable* table = nullptr;
    bool count = false;
};

struct FileRead {
    std::string file;
    CParameterTable* table = nullptr;
};

struct Collection {
    int open = 0;
    std::vector<std::string> faults;
    std::vector<Expression> expressions;
    std::vector<FileRead> reading;
};

Collection& Current()
{
    thread_local Collection collection;
    return collection;
}

std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFile(const std::string& file, const std::string& message)
{
    return file.empty() ? message : "[" + file + "] " + message;
}

}  // namespace

CTemplateFaults::CTemplateFaults() { ++Current().open; }

CTemplateFaults::~CTemplateFaults()
{
    Collection& c = Current();
    if (--c.open == 0) {
        c.faults.clear();
        c.expressions.clear();
    }
}

CTemplateFaults::Reading::Reading(const std::string& file, CParameterTable* table)
{
    Current().reading.push_back({FileName(file), table});
}

CTemplateFaults::Reading::~Reading()
{
    if (!Current().reading.empty())
        Current().reading.pop_back();
}

void CTemplateFaults::Note(const std::string& message)
{
    Collection& c = Current();
    const std::string text = InFile(c.reading.empty() ? std::string() : c.reading.back().file, message);
    ZorvLogWriter::GetInstance()->Write("%s", text.c_str());
    if (c.open > 0)
        c.faults.push_back(text);
}

void CTemplateFaults::NoteExpression(const IXMLDOMNodePtr& element, const CString& expression, bool count)
{
    Collection& c = Current();
    if (c.open == 0 || c.reading.empty() || !c.reading.back().table || CString(expression).Trim().IsEmpty())
        return;
    c.expressions.push_back({InFile(c.reading.back().file, Describe(element)), expression, c.reading.back().table, count});
}

std::string CTemplateFaults::Describe(const IXMLDOMNodePtr& element)
{
    std::string path;
    for (IXMLDOMNodePtr node = element; node && XmlNodeAccess::IsElement(node); node = node->parentNode()) {
        const IXMLDOMNodePtr parent = node->parentNode();
        // The root element is the file itself.
        if (!parent || !XmlNodeAccess::IsElement(parent))
            break;
        std::string step = XmlNodeAccess::Name(node).Str();
        const IXMLDOMNodeListPtr children = XmlNodeAccess::Children(node);
        for (long i = 0, n = XmlNodeAccess::Length(children); i < n; ++i) {
            const IXMLDOMNodePtr child = children->item(i);
            if (XmlNodeAccess::IsElement(child) && XmlNodeAccess::NameIs(child, "result_object_name")) {
                step += " \"" + std::string(XmlNodeAccess::Text(child).Str()) + "\"";
                break;
            }
        }
        path = path.empty() ? step : step + "/" + path;
    }
    return path;
}

std::vector<std::string> CTemplateFaults::Take()
{
    Collection& c = Current();
    std::vector<std::string> faults = std::move(c.faults);
    c.faults.clear();
    for (const Expression& e : c.expressions) {
        const std::string why = e.table->ExpressionFault(e.text, e.count);
        if (why.empty())
            continue;
        const std::string text = e.where + " = " + e.text.Str() + ": " + why;
        ZorvLogWriter::GetInstance()->Write("%s", text.c_str());
        faults.push_back(text);
    }
    c.expressions.clear();
    return faults;
}
