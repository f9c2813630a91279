#pragma once
// An XML document with the defaults of the Windows XML document object: loading is
// synchronous (the tree is complete when load returns), white space is not preserved
// (text nodes of white space only are dropped from the tree, unless an xml:space="preserve"
// scope keeps them), comments stay in the tree as "#comment" nodes, attributes keep their
// document order. The file's declared encoding (UTF-8, EUC-KR, CP949, ...) is converted;
// all texts handed out are UTF-8. No external DTD or entity is fetched.
#include "msxml/xmldomnode.h"
#include "msxml/xmldomparseerror.h"
#include "msxml/xmldomtypes.h"

#include <string>

class IXMLDOMDocument2 {
public:
    IXMLDOMDocument2();
    IXMLDOMDocument2(const IXMLDOMDocument2&) = delete;
    IXMLDOMDocument2& operator=(const IXMLDOMDocument2&) = delete;
    virtual ~IXMLDOMDocument2() = default;

    // Parses the file at `path` (UTF-8); true when it is well formed. On failure the
    // document is empty and parseError() says why (a missing file included).
    bool load(const std::string& path);
    // Parses XML held in memory, as load does.
    bool loadXML(const std::string& xml);

    // The error of the last load (errorCode 0 after a successful one).
    IXMLDOMParseErrorPtr parseError() const { return m_parseError; }
    // The document as a node (type NODE_DOCUMENT); null when nothing is loaded.
    IXMLDOMNodePtr node() const;
    IXMLDOMNodePtr documentElement() const;
    IXMLDOMNodeListPtr childNodes() const;
    IXMLDOMNodePtr selectSingleNode(const std::string& xpath) const;
    IXMLDOMNodeListPtr selectNodes(const std::string& xpath) const;

    // Loading is always synchronous; the switch is kept for callers that set it.
    bool async() const { return false; }
    void put_async(bool) {}
    bool preserveWhiteSpace() const { return m_preserveWhiteSpace; }
    // Takes effect at the next load.
    void put_preserveWhiteSpace(bool preserve) { m_preserveWhiteSpace = preserve; }

    const std::string& url() const { return m_url; }

private:
    bool Parse(const std::string& bytes, const std::string& url);

    msxml_detail::DocumentHolderPtr m_holder;
    IXMLDOMParseErrorPtr m_parseError;
    std::string m_url;
    bool m_preserveWhiteSpace = false;
};
