/*
 * Tests the XmlNodeAccess helpers on small documents parsed from strings and on two fixture files.
 * Root parses a text and hands over its top element. ReadThree then walks that element's children
 * through one shared list, whose position moves on with each value read. The cases fix what
 * callers get from odd input: comments, short lists, bad numbers, missing attributes and null
 * nodes.
 */
#include "shell/xmlnodeaccess.h"

#include "msxml/msxml6.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kDir = std::string(ZORV_FIXTURES) + "/xml/";

// A parse failure is recorded but does not stop the test, and the document's root is returned in
// either case. The caller owns the document.
IXMLDOMNodePtr Root(IXMLDOMDocument2& doc, const std::string& xml)
{
    EXPECT_TRUE(doc.loadXML(xml)) << xml;
    return doc.documentElement();
}

// Reads three values as the point readers do: next node, one comment skipped.
std::string ReadThree(const IXMLDOMNodePtr& point)
{
    auto list = XmlNodeAccess::Children(point);
    std::string out;
    for (int i = 0; i < 3; ++i) {
        // The call moves the list on, so the same list must serve all three reads. A null node
        // marks the end and is written as "<end>".
        IXMLDOMNodePtr v = XmlNodeAccess::NextValueNode(list);
        out += v ? std::string(XmlNodeAccess::Text(v).GetString()) : std::string("<end>");
        out += ";";
    }
    return out;
}

}  // namespace

TEST(XmlNodeAccess, NamesTypesAndTexts)
{
    IXMLDOMDocument2 doc;
    auto root = Root(doc, "<Root><Start_Point a='1'> 12.5mm </Start_Point><!--c--></Root>");
    auto list = XmlNodeAccess::Children(root);
    // The comment counts as a child, so the length is 2 with only one element.
    ASSERT_EQ(XmlNodeAccess::Length(list), 2);
    auto point = list->item(0);
    EXPECT_TRUE(XmlNodeAccess::NameIs(point, "start_point"));
    EXPECT_TRUE(XmlNodeAccess::NameIs(point, "START_POINT"));
    // The whole name has to match apart from case; a leading part is not enough.
    EXPECT_FALSE(XmlNodeAccess::NameIs(point, "start"));
    EXPECT_EQ(XmlNodeAccess::Name(point), "Start_Point");
    EXPECT_TRUE(XmlNodeAccess::IsElement(point));
    // The blanks around the text are trimmed, and the unit stays in it.
    EXPECT_EQ(XmlNodeAccess::Text(point), "12.5mm");
    EXPECT_DOUBLE_EQ(XmlNodeAccess::Number(point), 12.5);
    // The number is read up to the unit and its fraction dropped: "12.5mm" gives 12.5, then 12.
    EXPECT_EQ(XmlNodeAccess::Integer(point), 12);
    EXPECT_TRUE(XmlNodeAccess::IsComment(list->item(1)));
    EXPECT_EQ(XmlNodeAccess::Name(list->item(1)), "#comment");
}

TEST(XmlNodeAccess, NumbersAsAtofReadsThem)
{
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that cannot belong to the number, so "1,5" gives 1, and
    // text without a leading number gives 0 instead of an error.
    const Case cases[] = {{"150", 150}, {"-2.5e2", -250}, {"  +7", 7}, {"abc", 0}, {"", 0}, {"1,5", 1}, {".5", 0.5}};
    for (const auto& c : cases) {
        IXMLDOMDocument2 doc;
        auto root = Root(doc, std::string("<v>") + c.text + "</v>");
        EXPECT_DOUBLE_EQ(XmlNodeAccess::Number(root), c.value) << c.text;
    }
}

TEST(XmlNodeAccess, AttributesByPosition)
{
    IXMLDOMDocument2 doc;
    auto root = Root(doc, "<W min='0' max='10'>5</W>");
    EXPECT_EQ(XmlNodeAccess::AttributeCount(root), 2);
    EXPECT_EQ(XmlNodeAccess::AttributeText(root, 0), "0");
    EXPECT_EQ(XmlNodeAccess::AttributeText(root, 1), "10");
    // Filled beforehand to show that a failed read leaves the caller's string alone. AttributeText
    // gives an empty string in the same situation.
    CStringA v("unchanged");
    EXPECT_FALSE(XmlNodeAccess::Attribute(root, 2, v));
    EXPECT_EQ(v, "unchanged");
    EXPECT_EQ(XmlNodeAccess::AttributeText(root, 5), "");
    // A text node has no attributes.
    EXPECT_EQ(XmlNodeAccess::AttributeCount(root->firstChild()), 0);
}

TEST(XmlNodeAccess, ValueWalkSkipsOneComment)
{
    struct Case {
        const char* xml;
        const char* values;
    };
    // At most one comment is skipped before each value, so comments between values do no harm. In
    // the last case 1 is read, the comment is skipped, and the list is then at its end.
    const Case cases[] = {
        {"<p><x>1</x><y>2</y><z>3</z></p>", "1;2;3;"},
        {"<p><!--x--><x>1</x><!--y--><y>2</y><!--z--><z>3</z></p>", "1;2;3;"},
        {"<p>\n  <x>1</x>\n  <!-- y -->\n  <y>2</y>\n  <z>3</z>\n</p>", "1;2;3;"},
        // Two comments in a row: only one is skipped, the second is read as a value.
        {"<p><!--a--><!--b--><x>1</x><y>2</y></p>", "b;1;2;"},
        // A list that ends early gives no node instead of failing.
        {"<p><x>1</x></p>", "1;<end>;<end>;"},
        {"<p><x>1</x><!--only a comment--></p>", "1;<end>;<end>;"},
    };
    for (const auto& c : cases) {
        IXMLDOMDocument2 doc;
        EXPECT_EQ(ReadThree(Root(doc, c.xml)), c.values) << c.xml;
    }
}

TEST(XmlNodeAccess, NullNodesAnswerNothing)
{
    // Each helper has to accept a null node or list and give an empty answer, so callers can chain
    // calls without checking every step.
    IXMLDOMNodePtr none;
    EXPECT_EQ(XmlNodeAccess::Name(none), "");
    EXPECT_FALSE(XmlNodeAccess::NameIs(none, "x"));
    EXPECT_EQ(XmlNodeAccess::Type(none), NODE_INVALID);
    EXPECT_EQ(XmlNodeAccess::Text(none), "");
    EXPECT_EQ(XmlNodeAccess::Number(none), 0.0);
    EXPECT_EQ(XmlNodeAccess::Children(none), nullptr);
    EXPECT_EQ(XmlNodeAccess::Length(nullptr), 0);
    EXPECT_EQ(XmlNodeAccess::NextValueNode(nullptr), nullptr);
    EXPECT_EQ(XmlNodeAccess::AttributeCount(none), 0);
}

TEST(XmlNodeAccess, PrettyAndCompactTemplatesReadAlike)
{
    for (const char* name : {"walk_pretty.xml", "walk_compact.xml"}) {
        IXMLDOMDocument2 doc;
        ASSERT_TRUE(doc.load(kDir + name));
        auto point = doc.selectSingleNode("Zed-Ev_PARAMETRICS/INSERT/point");
        ASSERT_TRUE(point) << name;
        // Both files must give the same count, so white space between elements must not appear as
        // extra nodes, which would shift the positions used below.
        EXPECT_EQ(XmlNodeAccess::Length(XmlNodeAccess::Children(point)), 4) << name;
        EXPECT_EQ(ReadThree(point), "150;0;0;") << name;
        EXPECT_EQ(XmlNodeAccess::AttributeText(XmlNodeAccess::Children(point)->item(0), 0), "W") << name;
    }
}
