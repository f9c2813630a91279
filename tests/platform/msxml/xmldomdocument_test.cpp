/*
 * Exercises an MSXML-style DOM through its load calls, node lists, attribute maps, text rules and
 * error reports. Documents come from fixture files or inline strings, and a recursive dump turns a
 * loaded tree into text, so whole trees can be compared in one step or walked after random damage.
 * Node lists carry a cursor that nextNode advances, so a list is spent after one pass unless it is
 * reset. Failing loads are expected to return false and leave their details in the parse error
 * object.
 */
#include "msxml/msxml6.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kDir = std::string(ZORV_FIXTURES) + "/xml/";

// One line per node: depth, type, name, value/text and the attributes in order.
void Dump(const IXMLDOMNodeListPtr& list, int depth, std::string& out)
{
    // nextNode both tests and advances, and null ends the loop. This consumes the list's cursor,
    // so the same list would give nothing on a second call without a reset.
    while (IXMLDOMNodePtr n = list->nextNode()) {
        // A comment at depth 1 prints as "  8 #comment [ the parameters ]": two blanks per level,
        // the numeric node type, the name and the text in brackets.
        out += std::string(depth * 2, ' ') + std::to_string(n->nodeType()) + " " + n->nodeName() + " [" + n->text() + "]";
        if (auto attrs = n->attributes())
            for (long i = 0; i < attrs->length(); ++i)
                out += " @" + attrs->item(i)->nodeName() + "=" + attrs->item(i)->text();
        out += "\n";
        Dump(n->childNodes(), depth + 1, out);
    }
}

std::string DumpFile(const std::string& name)
{
    IXMLDOMDocument2 doc;
    // EXPECT is used because ASSERT needs a function returning void. After a failed load the dump
    // carries on with whatever nodes the document offers.
    EXPECT_TRUE(doc.load(kDir + name)) << name << ": " << doc.parseError()->reason();
    std::string out;
    Dump(doc.childNodes(), 0, out);
    return out;
}

}  // namespace

TEST(XmlDomDocument, PrettyAndCompactFilesGiveTheSameWalk)
{
    const std::string pretty = DumpFile("walk_pretty.xml");
    const std::string compact = DumpFile("walk_compact.xml");
    EXPECT_EQ(pretty, compact);
    // Guards against both dumps being empty and therefore equal. It also shows that the blanks
    // around a comment's text survive.
    EXPECT_NE(pretty.find("8 #comment [ the parameters ]"), std::string::npos) << pretty;
}

TEST(XmlDomDocument, WhiteSpaceOnlyTextIsDroppedAndCommentsStay)
{
    IXMLDOMDocument2 doc;
    ASSERT_TRUE(doc.load(kDir + "walk_pretty.xml"));
    auto root = doc.selectSingleNode("Zed-Ev_PARAMETRICS");
    ASSERT_TRUE(root);
    auto children = root->childNodes();
    ASSERT_EQ(children->length(), 4);  // comment, ATTRIBUTE, INSERT, empty
    EXPECT_EQ(children->item(0)->nodeType(), NODE_COMMENT);
    EXPECT_EQ(children->item(0)->nodeName(), "#comment");
    EXPECT_EQ(children->item(1)->nodeName(), "ATTRIBUTE");
    EXPECT_EQ(children->item(3)->nodeName(), "empty");
    EXPECT_FALSE(children->item(3)->hasChildNodes());
    // Indexes at or past the length and below zero give null, so callers can probe without
    // checking the range.
    EXPECT_EQ(children->item(4), nullptr);
    EXPECT_EQ(children->item(-1), nullptr);

    // A point with a comment between its values: exactly four nodes, no blank text.
    auto point = root->selectSingleNode("INSERT/point");
    ASSERT_TRUE(point);
    auto values = point->childNodes();
    // The comment sits between the first two values and counts as a child, so the values are at
    // indexes 0, 2 and 3.
    ASSERT_EQ(values->length(), 4);
    EXPECT_EQ(values->item(0)->text(), "150");
    EXPECT_EQ(values->item(1)->nodeType(), NODE_COMMENT);
    EXPECT_EQ(values->item(2)->text(), "0");
    // A value element holds one text child.
    auto xs = values->item(0)->childNodes();
    ASSERT_EQ(xs->length(), 1);
    EXPECT_EQ(xs->item(0)->nodeType(), NODE_TEXT);
    EXPECT_EQ(xs->item(0)->nodeName(), "#text");
}

TEST(XmlDomDocument, NextNodeWalksOnceInDocumentOrder)
{
    IXMLDOMDocument2 doc;
    ASSERT_TRUE(doc.loadXML("<r><a/><b/><!--c--></r>"));
    auto list = doc.documentElement()->childNodes();
    EXPECT_EQ(list->nextNode()->nodeName(), "a");
    EXPECT_EQ(list->nextNode()->nodeName(), "b");
    EXPECT_EQ(list->nextNode()->nodeName(), "#comment");
    EXPECT_EQ(list->nextNode(), nullptr);
    // Asked again past the end, the cursor stays there; it does not wrap round to the first node.
    EXPECT_EQ(list->nextNode(), nullptr);
    EXPECT_EQ(list->item(1)->nodeName(), "b");  // indexing does not move the walk
    list->reset();
    EXPECT_EQ(list->nextNode()->nodeName(), "a");
}

TEST(XmlDomDocument, AttributesKeepDocumentOrder)
{
    IXMLDOMDocument2 doc;
    // The names are deliberately out of alphabetical order, so a sorted map would fail, and &amp;
    // shows that entities in values are decoded.
    ASSERT_TRUE(doc.loadXML("<r z='1' a='2' m='x &amp; y'/>"));
    auto attrs = doc.documentElement()->attributes();
    ASSERT_TRUE(attrs);
    ASSERT_EQ(attrs->length(), 3);
    EXPECT_EQ(attrs->item(0)->nodeName(), "z");
    EXPECT_EQ(attrs->item(0)->text(), "1");
    EXPECT_EQ(attrs->item(1)->nodeName(), "a");
    EXPECT_EQ(attrs->item(2)->text(), "x & y");
    EXPECT_EQ(attrs->item(0)->nodeType(), NODE_ATTRIBUTE);
    EXPECT_EQ(attrs->item(3), nullptr);
    EXPECT_EQ(attrs->getNamedItem("m")->nodeValue(), "x & y");
    EXPECT_EQ(attrs->getNamedItem("q"), nullptr);
    // Text and comment nodes have no attribute map.
    ASSERT_TRUE(doc.loadXML("<r>t<!--c--></r>"));
    EXPECT_EQ(doc.documentElement()->firstChild()->attributes(), nullptr);
}

// Text joins the descendants' text, skips comments and processing instructions, and trims only the
// outer ends of the result. For <a> 1 </a><b>2</b> the join " 1 2" becomes "1 2", keeping the
// inner blank. CDATA content and xml:space='preserve' keep their outer blanks, while blanks
// written as character references are still trimmed.
TEST(XmlDomDocument, TextOfNodes)
{
    struct Case {
        const char* xml;
        const char* text;
    };
    const Case cases[] = {
        {"<r>  12.5  </r>", "12.5"},
        {"<r><a>1</a><b>2</b></r>", "12"},
        {"<r><a> 1 </a><b>2</b></r>", "1 2"},
        {"<r>a <b>x</b> c</r>", "a x c"},
        {"<r>a<!-- not text -->b<?pi data?></r>", "ab"},
        {"<r><![CDATA[ keep  me ]]></r>", " keep  me "},
        {"<r>   </r>", ""},
        {"<r xml:space='preserve'>  p  </r>", "  p  "},
        {"<r>&#x20;x&#x20;</r>", "x"},
    };
    for (const auto& c : cases) {
        IXMLDOMDocument2 doc;
        ASSERT_TRUE(doc.loadXML(c.xml)) << c.xml;
        EXPECT_EQ(doc.documentElement()->text(), c.text) << c.xml;
    }
    IXMLDOMDocument2 doc;
    ASSERT_TRUE(doc.loadXML("<r><!-- hello --></r>"));
    EXPECT_EQ(doc.documentElement()->firstChild()->text(), " hello ");
}

TEST(XmlDomDocument, PreservingWhiteSpaceKeepsBlankTextNodes)
{
    IXMLDOMDocument2 doc;
    EXPECT_FALSE(doc.preserveWhiteSpace());
    // Set before loading, because blank text nodes are kept or dropped while the tree is built.
    doc.put_preserveWhiteSpace(true);
    ASSERT_TRUE(doc.loadXML("<r>\n  <a/>\n</r>"));
    // The line break with indent, the element a, and the closing line break make three nodes.
    EXPECT_EQ(doc.documentElement()->childNodes()->length(), 3);
}

TEST(XmlDomDocument, SelectSingleNodeIsCaseSensitiveOneStep)
{
    IXMLDOMDocument2 doc;
    ASSERT_TRUE(doc.load(kDir + "walk_pretty.xml"));
    EXPECT_TRUE(doc.selectSingleNode("Zed-Ev_PARAMETRICS"));
    EXPECT_FALSE(doc.selectSingleNode("zed-ev_parametrics"));
    EXPECT_FALSE(doc.selectSingleNode("ATTRIBUTE"));  // not the document element
    // A malformed expression yields no node, the same result as a valid one without a match.
    EXPECT_FALSE(doc.selectSingleNode("[[bad xpath"));
    auto root = doc.documentElement();
    auto items = root->selectNodes("INSERT/point/*");
    // The star matches elements only, so the comment among the point's four child nodes is left
    // out.
    EXPECT_EQ(items->length(), 3);
}

TEST(XmlDomDocument, KoreanEncodingsAreConvertedToUtf8)
{
    IXMLDOMDocument2 doc;
    ASSERT_TRUE(doc.load(kDir + "korean_euckr.xml")) << doc.parseError()->reason();
    auto memo = doc.documentElement()->firstChild();
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->selectSingleNode("Title")->text(), "기둥 높이");
    EXPECT_EQ(memo->selectSingleNode("User")->attributes()->item(0)->text(), "홍길동");

    // The same object is loaded again, replacing the earlier tree. The first syllable of the
    // expected text exists in CP949 but not in the plain EUC-KR set, so a decoder limited to
    // EUC-KR would fail here.
    ASSERT_TRUE(doc.load(kDir + "korean_cp949.xml")) << doc.parseError()->reason();
    EXPECT_EQ(doc.documentElement()->text(), "똠방각하");
}

TEST(XmlDomDocument, ParseErrorGivesReasonLineAndSource)
{
    IXMLDOMDocument2 doc;
    EXPECT_FALSE(doc.load(kDir + "broken_unclosed.xml"));
    auto err = doc.parseError();
    EXPECT_NE(err->errorCode(), 0);
    EXPECT_FALSE(err->reason().empty());
    EXPECT_EQ(err->line(), 5);  // the first error: </ATTRIBUTE> closes the unclosed <W>
    EXPECT_GT(err->linepos(), 0);
    // The source text is the whole offending line, with its indentation and without the line
    // break.
    EXPECT_EQ(err->srcText(), "  </ATTRIBUTE>");
    // A failed load leaves an empty document, with no partial tree from the lines before the
    // error.
    EXPECT_EQ(doc.documentElement(), nullptr);
    EXPECT_EQ(doc.childNodes()->length(), 0);

    // A good load afterwards clears the error.
    EXPECT_TRUE(doc.loadXML("<r/>"));
    EXPECT_EQ(doc.parseError()->errorCode(), 0);
}

TEST(XmlDomDocument, BadInputFailsCleanly)
{
    // Covers empty input, unclosed and mismatched tags, a repeated attribute, bare text, an
    // undeclared entity, an unknown encoding and bytes that are not valid UTF-8.
    const char* bad[] = {"", "<", "<r>", "<r></s>", "<r a='1' a='2'/>", "text", "<r>&undefined;</r>",
                         "<?xml version='1.0' encoding='NO-SUCH-CODEPAGE'?><r/>", "<r>\xff\xfe</r>"};
    for (const char* xml : bad) {
        IXMLDOMDocument2 doc;
        EXPECT_FALSE(doc.loadXML(xml)) << xml;
        EXPECT_NE(doc.parseError()->errorCode(), 0) << xml;
        EXPECT_FALSE(doc.parseError()->reason().empty()) << xml;
    }
}

TEST(XmlDomDocument, MissingFileIsAParseError)
{
    IXMLDOMDocument2 doc;
    EXPECT_FALSE(doc.load(kDir + "no_such_file.xml"));
    EXPECT_NE(doc.parseError()->errorCode(), 0);
    EXPECT_FALSE(doc.parseError()->reason().empty());
    // Without a file there is no position to report, so the line stays 0.
    EXPECT_EQ(doc.parseError()->line(), 0);
}

TEST(XmlDomDocument, NodesKeepTheirDocumentAlive)
{
    // Declared outside the block so that it outlives the only shared_ptr to the document, which
    // goes at the closing brace.
    IXMLDOMNodeListPtr list;
    {
        auto doc = std::make_shared<IXMLDOMDocument2>();
        ASSERT_TRUE(doc->loadXML("<r><a>1</a></r>"));
        list = doc->documentElement()->childNodes();
    }
    ASSERT_EQ(list->length(), 1);
    EXPECT_EQ(list->item(0)->text(), "1");
}

TEST(XmlDomDocument, ExternalEntitiesAreNotFetched)
{
    IXMLDOMDocument2 doc;
    const std::string xml = "<!DOCTYPE r [<!ENTITY e SYSTEM 'file:///etc/hostname'>]><r>&e;</r>";
    // Either outcome is accepted: the load may be refused, or it succeeds with the entity
    // contributing no text.
    if (doc.loadXML(xml)) {
        EXPECT_EQ(doc.documentElement()->text(), "");
    }
}

TEST(XmlDomDocument, MutatedInputNeverCrashes)
{
    std::string base;
    {
        IXMLDOMDocument2 doc;
        ASSERT_TRUE(doc.load(kDir + "walk_pretty.xml"));
    }
    FILE* f = std::fopen((kDir + "walk_pretty.xml").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[4096];
    std::size_t n = std::fread(buf, 1, sizeof(buf), f);
    std::fclose(f);
    base.assign(buf, n);
    // The fixed seed makes each run produce the same mutations, so a failing round can be
    // repeated.
    unsigned seed = 12345;
    auto next = [&seed] {
        // A linear congruential step; unsigned arithmetic wraps by definition. The higher bits are
        // returned, as a value from 0 to 32767, because the low bits of such a generator repeat
        // quickly.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 2000; ++round) {
        std::string text = base;
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            std::size_t at = next() % text.size();
            switch (next() % 3) {
            case 0: text[at] = static_cast<char>(next() & 0xFF); break;
            case 1: text.erase(at, 1 + next() % 8); break;
            default: text.insert(at, 1, "<>&\"'/!-?"[next() % 9]); break;
            }
            // An erase can remove the last characters, and the next edit takes a remainder by
            // text.size(), so the text must never be empty.
            if (text.empty())
                text = "<";
        }
        IXMLDOMDocument2 doc;
        if (doc.loadXML(text)) {
            std::string out;
            // The output is discarded; walking the tree makes each accepted mutation pass through
            // the node accessors too.
            Dump(doc.childNodes(), 0, out);
        } else {
            EXPECT_NE(doc.parseError()->errorCode(), 0);
        }
    }
}
