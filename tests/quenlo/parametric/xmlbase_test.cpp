/*
 * Exercises XMLBase against fixture files on disk, checking both what it holds after a load and
 * what it tells the user. In each test a MessageBoxRecorder is created before the first load, so a
 * failure can be checked through the recorded text. A successful load leaves a root and its child
 * list and shows no box; a failed one returns false, shows one box and leaves the child list null.
 */
#include "parametric/xmlbase.h"

#include "msxml/msxml6.h"
#include "shell/messagebox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Ends in a slash because the tests append bare file names to it.
const std::string kXmlDir = std::string(ZORV_FIXTURES) + "/xml/";

}  // namespace

TEST(XMLBase, LoadsAndKeepsTheRootsChildren)
{
    MessageBoxRecorder boxes;
    XMLBase xml;
    EXPECT_EQ(xml.GetDocument(), nullptr);
    EXPECT_EQ(xml.GetPath(), "");
    ASSERT_TRUE(xml.Load((kXmlDir + "walk_pretty.xml").c_str(), "Zed-Ev_PARAMETRICS"));
    EXPECT_TRUE(boxes.Boxes().empty());
    ASSERT_TRUE(xml.GetRoot());
    EXPECT_EQ(xml.GetRoot()->nodeName(), "Zed-Ev_PARAMETRICS");
    auto children = xml.GetChildren();
    ASSERT_TRUE(children);
    // Comments count as children here, so the first element sits at index 1, not 0.
    ASSERT_EQ(children->length(), 4);
    EXPECT_EQ(children->item(0)->nodeType(), NODE_COMMENT);
    EXPECT_EQ(children->item(1)->nodeName(), "ATTRIBUTE");
    EXPECT_EQ(children->item(2)->nodeName(), "INSERT");
    EXPECT_EQ(xml.GetParseError(), nullptr);
    EXPECT_EQ(xml.GetPath(), (kXmlDir + "walk_pretty.xml").c_str());
}

TEST(XMLBase, MalformedFileShowsOneBoxWithLineAndReason)
{
    MessageBoxRecorder boxes;
    XMLBase xml;
    EXPECT_FALSE(xml.Load((kXmlDir + "broken_unclosed.xml").c_str(), "Zed-Ev_PARAMETRICS"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::string text = boxes.Boxes()[0].text;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with the header.
    EXPECT_EQ(text.rfind(XMLBase::kMalformedHeader, 0), 0u) << text;
    EXPECT_NE(text.find("\nAt line 5\n"), std::string::npos) << text;
    ASSERT_TRUE(xml.GetParseError());
    EXPECT_NE(text.find(xml.GetParseError()->reason()), std::string::npos);
    EXPECT_EQ(xml.GetRoot(), nullptr);
    EXPECT_EQ(xml.GetChildren(), nullptr);
}

TEST(XMLBase, MissingFileShowsTheReason)
{
    MessageBoxRecorder boxes;
    XMLBase xml;
    EXPECT_FALSE(xml.Load((kXmlDir + "no_such_template.xml").c_str(), "Zed-Ev_PARAMETRICS"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("At line 0\nThe system cannot locate the object specified."), std::string::npos)
        << boxes.Boxes()[0].text;
}

TEST(XMLBase, RootIsSelectedByItsExactName)
{
    MessageBoxRecorder boxes;
    XMLBase xml;
    // Another name, or the same name in other case: false with a message, no crash.
    for (const char* root : {"Root", "zed-ev_parametrics", "ATTRIBUTE"}) {
        // The recorder outlives each pass; without clearing, the second root name would find two
        // boxes instead of one.
        boxes.Clear();
        EXPECT_FALSE(xml.Load((kXmlDir + "walk_pretty.xml").c_str(), root)) << root;
        EXPECT_EQ(xml.GetRoot(), nullptr);
        EXPECT_EQ(xml.GetChildren(), nullptr);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].text.find(std::string("not \"") + root + "\""), std::string::npos);
    }
    // The memo files' root and Korean text through EUC-KR.
    boxes.Clear();
    // The same object has just failed three loads, so this also shows that a failure does not
    // block a later load.
    ASSERT_TRUE(xml.Load((kXmlDir + "korean_euckr.xml").c_str(), "Root"));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(xml.GetChildren()->item(0)->selectSingleNode("Title")->text(), "기둥 높이");
}

TEST(XMLBase, SecondLoadReplacesTheFirst)
{
    MessageBoxRecorder boxes;
    XMLBase xml;
    ASSERT_TRUE(xml.Load((kXmlDir + "korean_euckr.xml").c_str(), "Root"));
    // Held across the next load on purpose: its length of 1 against the new list's 4 tells the two
    // documents apart.
    auto firstChildren = xml.GetChildren();
    ASSERT_TRUE(xml.Load((kXmlDir + "walk_compact.xml").c_str(), "Zed-Ev_PARAMETRICS"));
    EXPECT_EQ(xml.GetChildren()->length(), 4);
    EXPECT_EQ(firstChildren->length(), 1);  // what a reader still holds stays valid
    // A failed load also drops the previous document's children, so the four from the compact file
    // are gone afterwards.
    EXPECT_FALSE(xml.Load((kXmlDir + "broken_unclosed.xml").c_str(), "Zed-Ev_PARAMETRICS"));
    EXPECT_EQ(xml.GetChildren(), nullptr);
}
