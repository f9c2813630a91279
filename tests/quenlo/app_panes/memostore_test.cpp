// Reading memo files into a memo store, adding memos and listing them in a tree.
#include "app/memo.h"
#include "shell/messagebox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// ZORV_FIXTURES has to be defined by the build as a string literal.
std::string MemoFixture(const char* name) { return std::string(ZORV_FIXTURES) + "/memos/" + name; }

// Returns nullptr for an unknown title. The memo still belongs to the store, so the pointer must
// not be used once the store is freed or the title replaced. The cast is unchecked and relies on
// the store holding nothing but CMemo.
const CMemo* Find(const CMapStringToPtr& store, const char* title)
{
    void* memo = nullptr;
    return store.Lookup(CStringA(title), memo) ? static_cast<const CMemo*>(memo) : nullptr;
}

class MemoStoreTest : public ::testing::Test {
protected:
    // The store keeps plain pointers, so its memos have to be released explicitly, also after a
    // test that stopped at a fatal assertion.
    void TearDown() override { FreeMemoStore(m_store); }

    // Writes `xml` to a file of the temporary folder and reads it into the store.
    bool LoadText(const std::string& xml)
    {
        // The same file name serves all calls, and opening it for writing drops the former text.
        // The store is not emptied, so memos of several calls add up unless the test frees it.
        const std::string path = m_dir.filePath("memo.xml").toStdString();
        // The temporary stream closes at the end of this statement, so the loader below finds the
        // complete text on disk.
        std::ofstream(path, std::ios::binary) << xml;
        return LoadMemoFile(m_store, CStringA(path.c_str()));
    }

    QTemporaryDir m_dir;
    CMapStringToPtr m_store{10};
};

} // namespace

TEST_F(MemoStoreTest, ReadsBothMemosOfTheFixtureWithTheirMessagesAndCamera)
{
    MessageBoxRecorder boxes;
    ASSERT_TRUE(LoadMemoFile(m_store, CStringA(MemoFixture("house.xml").c_str())));
    EXPECT_TRUE(boxes.Boxes().empty());
    ASSERT_EQ(m_store.GetCount(), 2);

    // Lookup is by exact text, so the loader has to deliver the title in the same narrow encoding
    // as this literal.
    const CMemo* roof = Find(m_store, "지붕 점검");
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->user, "김목수");
    // Fatal on purpose: the lines below index the messages and must not run with fewer than two.
    ASSERT_EQ(roof->messages.size(), 2u);
    EXPECT_EQ(roof->messages[0].author, "김목수");
    EXPECT_EQ(roof->messages[0].date, "2013-05-09");
    // A percent sign in the content has to come through unchanged.
    EXPECT_EQ(roof->messages[0].content, "서까래 간격 100% 확인");
    EXPECT_EQ(roof->messages[1].date, "2013-05-10");
    // One value each from the At, Eye and Size groups, all different, so that swapped groups would
    // show.
    EXPECT_DOUBLE_EQ(roof->viewport.atX, 1000.0);
    EXPECT_DOUBLE_EQ(roof->viewport.eyeY, -2500.0);
    EXPECT_DOUBLE_EQ(roof->viewport.sizeZ, 100000.0);

    // Names in other cases read like the canonical ones; messages by position.
    const CMemo* front = Find(m_store, "Front view");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->user, "Park");
    ASSERT_EQ(front->messages.size(), 1u);
    EXPECT_EQ(front->messages[0].author, "Park");
    EXPECT_EQ(front->messages[0].date, "2013-05-11");
    EXPECT_EQ(front->messages[0].content, "Columns look even");
    EXPECT_DOUBLE_EQ(front->viewport.sizeX, 3.0);
    EXPECT_DOUBLE_EQ(front->viewport.sizeY, 4.0);
    EXPECT_DOUBLE_EQ(front->viewport.upZ, 1.0);
    // Not given by the file: 0.
    EXPECT_DOUBLE_EQ(front->viewport.twist, 0.0);
    EXPECT_DOUBLE_EQ(front->viewport.centerX, 0.0);
}

TEST_F(MemoStoreTest, FileShapesAndWhatTheStoreHolds)
{
    struct Case {
        const char* name;
        const char* xml;
        int count;           // memos in the store afterwards
        const char* title;   // a memo to look at ("" for none)
        const char* user;
        std::size_t messages;
    };
    // The expected message counts follow from the blocks: two Messages elements with one message
    // each give 2, and a comment beside a single message is not counted, which gives 1.
    const Case cases[] = {
        {"same title twice: the second replaces the first",
         "<Root><Memo><Title>A</Title><User>one</User></Memo><Memo><Title>A</Title><User>two</User></Memo></Root>", 1,
         "A", "two", 0},
        {"no title, or an empty one: dropped",
         "<Root><Memo><User>x</User></Memo><Memo><Title></Title></Memo><Memo><Title>B</Title></Memo></Root>", 1, "B",
         "", 0},
        {"the last Title and User win, Messages accumulate",
         "<Root><Memo><Title>X</Title><Title>C</Title><User>u1</User><User>u2</User>"
         "<Messages><m><a>1</a><b>d</b><c>t</c></m></Messages><Messages><m><a>2</a><b>d</b><c>t</c></m></Messages>"
         "</Memo></Root>",
         1, "C", "u2", 2},
        {"a message with fewer than three parts reads the rest as empty",
         "<Root><Memo><Title>D</Title><Messages><m><a>only</a></m><!-- none --></Messages></Memo></Root>", 1, "D", "",
         1},
        {"other children of Root and of a memo are ignored",
         "<Root><Note/><!-- c --><Memo><Title>E</Title><Colour>red</Colour></Memo></Root>", 1, "E", "", 0},
        {"a percent sign stays as written", "<Root><Memo><Title>100% %s</Title><User>%d</User></Memo></Root>", 1,
         "100% %s", "%d", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading adds to the store, so without this the memo "A" of the first case would raise
        // the second case's count from 1 to 2.
        FreeMemoStore(m_store);
        MessageBoxRecorder boxes;
        ASSERT_TRUE(LoadText(std::string("<?xml version=\"1.0\"?>") + c.xml));
        // Dropped memos and ignored elements are passed over silently; none of these shapes counts
        // as an error.
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(m_store.GetCount(), c.count);
        const CMemo* memo = Find(m_store, c.title);
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->user, c.user);
        EXPECT_EQ(memo->messages.size(), c.messages);
    }
}

TEST_F(MemoStoreTest, ViewPortValuesByNameAnyCaseAndRepeatedViewPortsOverwriteWhatTheyName)
{
    // The two blocks name different groups and differ in case, "ViewPort" and "viewport". Inside a
    // group the values count by position: a, b and c of PROJ land in X, Y and Z.
    ASSERT_TRUE(LoadText("<Root><Memo><Title>V</Title>"
                         "<ViewPort><PROJ><a>1</a><b>2</b><c>3</c></PROJ><twist><t> 0.5abc</t></twist>"
                         "<Center><x>7</x></Center></ViewPort>"
                         "<viewport><Size><x>3</x><y>4</y><z>10</z></Size><Eye><x>x</x><y>-2</y><z>1e2</z></Eye></viewport>"
                         "</Memo></Root>"));
    const CMemo* memo = Find(m_store, "V");
    ASSERT_NE(memo, nullptr);
    const MemoViewPort& vp = memo->viewport;
    // Set by the first block and still there after the second, which does not name this group.
    EXPECT_DOUBLE_EQ(vp.projX, 1.0);
    EXPECT_DOUBLE_EQ(vp.projY, 2.0);
    EXPECT_DOUBLE_EQ(vp.projZ, 3.0);
    // Leading blanks are skipped and reading stops at the first character that is no part of a
    // number, so " 0.5abc" gives 0.5.
    EXPECT_DOUBLE_EQ(vp.twist, 0.5);
    EXPECT_DOUBLE_EQ(vp.centerX, 7.0);
    EXPECT_DOUBLE_EQ(vp.centerY, 0.0); // missing node: 0
    EXPECT_DOUBLE_EQ(vp.sizeX, 3.0);
    EXPECT_DOUBLE_EQ(vp.sizeZ, 10.0);
    EXPECT_DOUBLE_EQ(vp.eyeX, 0.0); // no number: 0
    EXPECT_DOUBLE_EQ(vp.eyeY, -2.0);
    // Exponents are understood: "1e2" is 100.
    EXPECT_DOUBLE_EQ(vp.eyeZ, 100.0);
}

TEST_F(MemoStoreTest, BadFilesGiveOneMessageLeaveTheStoreAndTheFileAsTheyWere)
{
    // With one memo already present, a count of 1 afterwards shows both that a failed load adds
    // nothing and that it does not clear the store.
    AddMemo(m_store, "kept", "me", CMemoMessage{"me", "today", "text"}, MemoViewPort{});
    struct Case {
        const char* name;
        std::string path;
        const char* expectInBox;
    };
    const std::string broken = MemoFixture("broken.xml");
    const std::string wrongRoot = m_dir.filePath("wrongroot.xml").toStdString();
    // Well formed and with a complete memo, so only the lower-case document element can be the
    // reason to refuse it. Here case matters, unlike in the names within a view port.
    std::ofstream(wrongRoot, std::ios::binary) << "<root><Memo><Title>T</Title></Memo></root>";
    const Case cases[] = {
        {"malformed XML", broken, "At line"},
        {"document element written root", wrongRoot, "Root"},
        {"missing file", m_dir.filePath("absent.xml").toStdString(), "cannot locate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the file calls from throwing for the missing file. They then return the same error
        // values before and after, so the comparisons still hold, and they would fail if the
        // loader created the file.
        std::error_code ec;
        const auto sizeBefore = std::filesystem::file_size(c.path, ec);
        const auto timeBefore = std::filesystem::last_write_time(c.path, ec);
        // A new recorder for each case, so the count of one below belongs to this load alone.
        MessageBoxRecorder boxes;
        EXPECT_FALSE(LoadMemoFile(m_store, CStringA(c.path.c_str())));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].text.find(c.expectInBox), std::string::npos) << boxes.Boxes()[0].text;
        EXPECT_EQ(m_store.GetCount(), 1);
        EXPECT_NE(Find(m_store, "kept"), nullptr);
        EXPECT_EQ(std::filesystem::file_size(c.path, ec), sizeBefore);
        EXPECT_EQ(std::filesystem::last_write_time(c.path, ec), timeBefore);
    }
}

TEST_F(MemoStoreTest, AddMemoStoresOneMessageAndReplacesATitle)
{
    MemoViewPort vp;
    vp.eyeX = 12.0;
    AddMemo(m_store, "T", "u", CMemoMessage{"a", "d", "c"}, vp);
    // Same title as above: the whole memo is replaced, user included. The message is not appended
    // to the old one, hence a size of 1 and the content "c2".
    AddMemo(m_store, "T", "u2", CMemoMessage{"a2", "d2", "c2"}, vp);
    ASSERT_EQ(m_store.GetCount(), 1);
    const CMemo* memo = Find(m_store, "T");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->user, "u2");
    ASSERT_EQ(memo->messages.size(), 1u);
    EXPECT_EQ(memo->messages[0].content, "c2");
    EXPECT_DOUBLE_EQ(memo->viewport.eyeX, 12.0);
}

// The camera scale that shows a memo's whole recorded extent again: the recorded one in a window
// of the recorded shape, wide or tall, more in a window of another shape; never the extent's
// diagonal.
TEST(MemoViewPortScale, TheRecordedExtentFitsTheWindowWhole)
{
    struct Case {
        const char* name;
        double width, height, aspect, scale;
    };
    // The expected scale is the length shown along the window's shorter side. For 1000 by 500,
    // aspect 1 needs 1000 to hold the width, while aspect 4 needs only the height, 500. For 500 by
    // 1000 at aspect 0.5 the width is the shorter side, so 500 shows the full height of 1000.
    const Case cases[] = {
        {"same shape", 1000.0, 500.0, 2.0, 500.0},
        {"narrower window", 1000.0, 500.0, 1.0, 1000.0},
        {"wider window", 1000.0, 500.0, 4.0, 500.0},
        {"tall window, same shape", 500.0, 1000.0, 0.5, 500.0},
        {"square window, tall view", 500.0, 1000.0, 1.0, 1000.0},
        {"no width", 0.0, 500.0, 2.0, 500.0},
        {"no height", 1000.0, 0.0, 2.0, 500.0},
        {"no extent", 0.0, -1.0, 2.0, 0.0},
        {"no window", 1000.0, 500.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoViewPort vp;
        // The extent is taken from sizeX and sizeY alone. If one of them is 0 the other decides: a
        // width of 1000 at aspect 2 gives 500. With no positive extent, or an aspect of 0, the
        // result is 0.
        vp.sizeX = c.width;
        vp.sizeY = c.height;
        EXPECT_DOUBLE_EQ(vp.ScaleShowing(c.aspect), c.scale);
    }
}
