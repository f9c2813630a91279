#include "shell/templatefaults.h"

#include "shell/parametertable.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"
#include "shell/zorvlogwriter.h"

#include <algorithm>
#include <utility>

namespace {

struct Expression {
    std::string where;
    CString text;
    // The table of the file it was read in first, then those of the files that inserted it.
    std::vector<CParameterTable*> tables;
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
    // A part's expressions may use the parameters of the templates that insert it: the tables
    // of the files being read, from the innermost out.
    std::vector<CParameterTable*> tables;
    for (auto it = c.reading.rbegin(); it != c.reading.rend(); ++it)
        if (it->table && std::find(tables.begin(), tables.end(), it->table) == tables.end())
            tables.push_back(it->table);
    c.expressions.push_back({InFile(c.reading.back().file, Describe(element)), expression, std::move(tables), count});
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
        std::string why = e.tables.front()->ExpressionFault(e.text, e.count);
        // One that gives a value with the parameters of a file that inserts it is sound.
        for (std::size_t k = 1; k < e.tables.size() && !why.empty(); ++k)
            if (e.tables[k]->ExpressionFault(e.text, e.count).empty())
                why.clear();
        if (why.empty())
            continue;
        const std::string text = e.where + " = " + CParameterTable::ShownExpression(e.text) + ": " + why;
        ZorvLogWriter::GetInstance()->Write("%s", text.c_str());
        // A name that no table of the load holds is only logged: parts are written to be
        // inserted by templates that give their parameters (the shipped 01.xml inserts
        // GIDUNG.xml, whose 기둥지름 no table of it holds), and the element keeps its written
        // value. A value that divides by zero or is below zero where a count is meant is listed.
        if (why.rfind("cannot be calculated", 0) != 0)
            faults.push_back(text);
    }
    c.expressions.clear();
    return faults;
}
