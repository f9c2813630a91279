/*
 * Loads an XML file into a fresh document and keeps its root and child list only when the root has
 * the expected name. On failure both are cleared, so nothing of an earlier load can be walked by
 * mistake.
 */
#include "parametric/xmlbase.h"

#include "msxml/msxml6.h"
#include "shell/messagebox.h"

const char* const XMLBase::kMalformedHeader = "정상적으로 작성되지 않은 파일입니다.\n아래의 내용을 확인하십시오.\n";

bool XMLBase::Load(const CStringA& path, const CStringA& rootName, bool tell)
{
    m_path = path;
    m_document = std::make_shared<IXMLDOMDocument2>();
    // Stays null when the file parses but its root has another name, so a false result with no
    // parse error means the wrong root.
    m_parseError.reset();
    if (!m_document->load(path.Str())) {
        m_root.reset();
        m_children.reset();
        m_parseError = m_document->parseError();
        CStringA text;
        text.Format("%sAt line %ld\n%s", kMalformedHeader, m_parseError->line(), m_parseError->reason().c_str());
        if (tell)
            ShowMessageBox(text.Str(), std::string(), MB_OK);
        return false;
    }
    // The root is found by its exact name, as a one-step selection from the document does.
    IXMLDOMNodePtr element = m_document->documentElement();
    // An absent root counts as a wrong name and is shown as "" in the message.
    if (!element || element->nodeName() != rootName.Str()) {
        m_root.reset();
        m_children.reset();
        CStringA text;
        text.Format("%sThe document element is \"%s\", not \"%s\".", kMalformedHeader,
                    element ? element->nodeName().c_str() : "", rootName.GetString());
        if (tell)
            ShowMessageBox(text.Str(), std::string(), MB_OK);
        return false;
    }
    m_root = element;
    m_children = element->childNodes();
    return true;
}
