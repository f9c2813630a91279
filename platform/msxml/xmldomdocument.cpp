/*
 * Reads XML from a file or from memory into a libxml2 tree and hands out nodes of it. Both loading
 * methods drop the old tree first and then go through Parse, which either installs a new holder or
 * leaves the document empty, and in both cases replaces the parse error object. The accessors
 * build their handles from the holder on demand and answer null or an empty list while nothing is
 * loaded. Handles share ownership of the holder, so nodes taken before a reload stay usable on the
 * old tree.
 */
#include "msxml/xmldomdocument.h"

#include "msxml/xmldomholder.h"
#include "msxml/xmldomnodelist.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Error code given when the file itself cannot be read (the parser's own codes are positive).
constexpr long kFileError = -2146697210L;  // 0x800C0006, "the object was not found"
constexpr long kParseErrorBase = -1072896768L;  // 0xC00CE000, base of the parser's codes

bool IsBlank(const xmlChar* s)
{
    if (!s)
        return true;
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n')
            return false;
    return true;
}

// Drops the text nodes that hold white space only, except inside xml:space="preserve".
void DropBlankText(xmlNodePtr parent, bool preserve)
{
    xmlNodePtr c = parent->children;
    while (c) {
        // The next pointer is read first, because the node may be freed below.
        xmlNodePtr next = c->next;
        // In <a> <b>x</b> </a> the two blanks around b go and the x stays; CDATA sections have
        // another type and are kept even when blank.
        if (c->type == XML_TEXT_NODE && !preserve && IsBlank(c->content)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        } else if (c->type == XML_ELEMENT_NODE) {
            // The nearest xml:space wins: default inside a preserve scope turns dropping on again,
            // and any other value leaves the inherited setting.
            bool keep = preserve;
            xmlChar* space = xmlGetNsProp(c, reinterpret_cast<const xmlChar*>("space"), XML_XML_NAMESPACE);
            if (space) {
                if (xmlStrEqual(space, reinterpret_cast<const xmlChar*>("preserve")))
                    keep = true;
                else if (xmlStrEqual(space, reinterpret_cast<const xmlChar*>("default")))
                    keep = false;
                // xmlGetNsProp returns a copy that the caller owns.
                xmlFree(space);
            }
            DropBlankText(c, keep);
        }
        c = next;
    }
}

// The text of line `line` (from 1) of the raw bytes, without its line end.
std::string LineText(const std::string& bytes, long line)
{
    if (line <= 0)
        return {};
    std::size_t pos = 0;
    for (long l = 1; l < line; ++l) {
        pos = bytes.find('\n', pos);
        if (pos == std::string::npos)
            return {};
        ++pos;
    }
    std::size_t end = bytes.find('\n', pos);
    std::string s = bytes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!s.empty() && s.back() == '\r')
        s.pop_back();
    return s;
}

// The first error the parser raises (the last one, which libxml2 keeps, is often only a
// consequence of the first).
struct FirstError {
    bool set = false;
    int code = 0;
    std::string message;
    long line = 0;
    long column = 0;
};

// Runs as the parser's structured error callback. It reaches its FirstError through
// ctxt->_private, and lets warnings pass without using up the single slot.
void CaptureFirstError(void* data, xmlErrorPtr error)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(data);
    if (!ctxt || !error || error->level < XML_ERR_ERROR)
        return;
    auto* first = static_cast<FirstError*>(ctxt->_private);
    if (!first || first->set)
        return;
    first->set = true;
    first->code = error->code;
    first->message = error->message ? error->message : "";
    first->line = error->line;
    // For parser errors libxml2 puts the column in int2.
    first->column = error->int2;
}

void IgnoreGenericError(void*, const char*, ...) {}

// Keeps the parser's loose messages (encoding errors and the like) off standard error while
// it runs; the parse error object reports what went wrong.
class QuietGenericErrors {
public:
    // The handler in force is saved before it is replaced, and the destructor puts it back on
    // every return path of Parse, so other users of libxml2 keep theirs.
    QuietGenericErrors() : m_func(xmlGenericError), m_context(xmlGenericErrorContext)
    {
        xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
    }
    ~QuietGenericErrors() { xmlSetGenericErrorFunc(m_context, m_func); }
    QuietGenericErrors(const QuietGenericErrors&) = delete;
    QuietGenericErrors& operator=(const QuietGenericErrors&) = delete;

private:
    xmlGenericErrorFunc m_func;
    void* m_context;
};

std::string TrimEnd(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

}  // namespace

// Starting with an error object, which each load replaces by another, keeps parseError() from ever
// being null.
IXMLDOMDocument2::IXMLDOMDocument2() : m_parseError(std::make_shared<IXMLDOMParseError>()) {}

bool IXMLDOMDocument2::load(const std::string& path)
{
    // The tree goes before the file is opened, so a failed load leaves no earlier document behind;
    // the path stays in m_url even then.
    m_holder.reset();
    m_url = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        int err = errno;
        std::string reason = "The system cannot locate the object specified.";
        if (err != 0 && err != ENOENT)
            reason = std::string("The file cannot be opened: ") + std::strerror(err) + ".";
        m_parseError = std::make_shared<IXMLDOMParseError>(kFileError, reason, 0, 0, "", path);
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        m_parseError = std::make_shared<IXMLDOMParseError>(kFileError, "The file cannot be read.", 0, 0, "", path);
        return false;
    }
    return Parse(bytes, path);
}

bool IXMLDOMDocument2::loadXML(const std::string& xml)
{
    m_holder.reset();
    m_url.clear();
    return Parse(xml, "");
}

bool IXMLDOMDocument2::Parse(const std::string& bytes, const std::string& url)
{
    // xmlCtxtReadMemory takes its size as an int, so a larger buffer could not be passed whole.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        m_parseError = std::make_shared<IXMLDOMParseError>(kFileError, "The document is too large.", 0, 0, "", url);
        return false;
    }
    QuietGenericErrors quiet;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        m_parseError = std::make_shared<IXMLDOMParseError>(kFileError, "The XML parser cannot start.", 0, 0, "", url);
        return false;
    }
    FirstError first;
    ctxt->_private = &first;
    // The callback receives userData as its first argument and casts it to the parser context.
    ctxt->userData = ctxt;
    if (ctxt->sax)
        ctxt->sax->serror = CaptureFirstError;
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()),
                                      url.empty() ? nullptr : url.c_str(), nullptr, options);
    bool ok = doc != nullptr && ctxt->wellFormed;
    if (!ok) {
        long code = kParseErrorBase;
        std::string reason = "The document is not well formed.";
        long line = 0;
        long column = 0;
        if (first.set) {
            // The parser's code is added to the base: 76 gives -1072896768 + 76 = -1072896692.
            code = kParseErrorBase + first.code;
            if (!first.message.empty())
                reason = TrimEnd(first.message);
            line = first.line;
            column = first.column;
        } else if (xmlErrorPtr e = xmlCtxtGetLastError(ctxt); e && e->code != 0) {
            code = kParseErrorBase + e->code;
            if (e->message)
                reason = TrimEnd(e->message);
            line = e->line;
            column = e->int2;
        }
        if (doc)
            xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        m_parseError = std::make_shared<IXMLDOMParseError>(code, reason, line, column, LineText(bytes, line), url);
        return false;
    }
    // The tree does not depend on the parser context and outlives it.
    xmlFreeParserCtxt(ctxt);
    if (!m_preserveWhiteSpace)
        DropBlankText(reinterpret_cast<xmlNodePtr>(doc), false);
    // The holder now owns doc and frees it with the last reference. It records the white space
    // setting of this load, so a later put_preserveWhiteSpace does not change how this tree's text
    // is read.
    m_holder = std::make_shared<msxml_detail::DocumentHolder>(doc, m_preserveWhiteSpace);
    m_parseError = std::make_shared<IXMLDOMParseError>(0, "", 0, 0, "", url);
    return true;
}

IXMLDOMNodePtr IXMLDOMDocument2::node() const
{
    if (!m_holder)
        return nullptr;
    // A libxml2 document starts with the same fields as a node, so it can be wrapped as one; code
    // using the handle must check the type before reading element fields.
    return msxml_detail::MakeNode(m_holder, reinterpret_cast<xmlNodePtr>(m_holder->doc));
}

IXMLDOMNodePtr IXMLDOMDocument2::documentElement() const
{
    if (!m_holder)
        return nullptr;
    return msxml_detail::MakeNode(m_holder, xmlDocGetRootElement(m_holder->doc));
}

IXMLDOMNodeListPtr IXMLDOMDocument2::childNodes() const
{
    auto n = node();
    return n ? n->childNodes() : std::make_shared<IXMLDOMNodeList>();
}

IXMLDOMNodePtr IXMLDOMDocument2::selectSingleNode(const std::string& xpath) const
{
    auto n = node();
    return n ? n->selectSingleNode(xpath) : nullptr;
}

IXMLDOMNodeListPtr IXMLDOMDocument2::selectNodes(const std::string& xpath) const
{
    auto n = node();
    return n ? n->selectNodes(xpath) : std::make_shared<IXMLDOMNodeList>();
}
