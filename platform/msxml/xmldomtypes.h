#pragma once
// Shared vocabulary of the XML document object model: node types and the handle types.
// Handles are reference-counted: a node, list or attribute map keeps its document alive,
// as the interface pointers of the Windows XML object model do.
#include <memory>

enum DOMNodeType {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12,
};

class IXMLDOMNode;
class IXMLDOMNodeList;
class IXMLDOMNamedNodeMap;
class IXMLDOMParseError;
class IXMLDOMDocument2;

using IXMLDOMNodePtr = std::shared_ptr<IXMLDOMNode>;
using IXMLDOMNodeListPtr = std::shared_ptr<IXMLDOMNodeList>;
using IXMLDOMNamedNodeMapPtr = std::shared_ptr<IXMLDOMNamedNodeMap>;
using IXMLDOMParseErrorPtr = std::shared_ptr<IXMLDOMParseError>;
using IXMLDOMDocument2Ptr = std::shared_ptr<IXMLDOMDocument2>;

namespace msxml_detail {
struct DocumentHolder;
using DocumentHolderPtr = std::shared_ptr<DocumentHolder>;
}  // namespace msxml_detail
