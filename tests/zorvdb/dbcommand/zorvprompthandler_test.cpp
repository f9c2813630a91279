#include "../testentity.h"

#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbcommand/zorvobjectnamehandler.h"
#include "zorvdb/dbcommand/zorvprompthandler.h"
#include "zorvdb/dbcommand/zorvtablefile.h"

#include <fstream>

namespace {

class ZorvPromptFileTest : public ZorvDbTest {
protected:
    CStringW write(const std::string& name, const std::string& text)
    {
        std::ofstream(path(name), std::ios::binary) << text;
        return CStringW(path(name).c_str());
    }
};

TEST_F(ZorvPromptFileTest, CommentsAndEmptyLinesAreSkippedAndBlanksKept)
{
    CZorvPromptHandler h(write("p.txt", "; heading\n\nFirst point: \r\n  Second ; a comment\n;x\nThird:"));
    ASSERT_EQ(h.GetCount(), 4);
    EXPECT_EQ(h.getPrompt(0), CStringW(L""));
    EXPECT_EQ(h.getPrompt(1), CStringW(L"First point: "));
    EXPECT_EQ(h.getPrompt(2), CStringW(L"  Second "));
    EXPECT_EQ(h.getPrompt(3), CStringW(L"Third:"));
    // A second load appends an empty element and a second set.
    EXPECT_EQ(h.LoadPrompt(write("q.txt", "Again:\n")), 6);
    EXPECT_EQ(h.getPrompt(5), CStringW(L"Again:"));
}

TEST_F(ZorvPromptFileTest, MissingShortAndHugeFilesNeverThrow)
{
    CZorvPromptHandler missing(CStringW(path("none.txt").c_str()));
    EXPECT_EQ(missing.GetCount(), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], L"Loading message file fail.");
    // Numbers beyond the file answer an empty text.
    EXPECT_EQ(missing.getPrompt(72), CStringW());
    EXPECT_EQ(missing.getPrompt(-1), CStringW());

    messages().clear();
    std::string huge(ZorvDbTableFile::kMaxBytes + 10, 'a');
    CZorvPromptHandler big(write("big.txt", huge));
    EXPECT_EQ(big.GetCount(), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find(L"too large"), std::wstring::npos);

    // A very long line is cut, not refused; binary junk reads as text.
    CZorvPromptHandler odd(write("odd.txt", std::string(5000, 'x') + "\n\x01\xff\xfe;\n"));
    ASSERT_EQ(odd.GetCount(), 3);
    EXPECT_EQ(odd.getPrompt(1).GetLength(), ZorvDbTableFile::kMaxLineChars);
}

// Lines that are not UTF-8 are read in the Korean code page. A lead byte at a line's end whose
// trail byte is missing or makes no character (A2 E8 is one the system's decoder takes whole and
// then refuses) is marked and the reading goes on with the next line.
TEST_F(ZorvPromptFileTest, BadKoreanBytesAtALinesEndAreMarkedAndReadingGoesOn)
{
    const CStringW mark(L"\uFFFD");
    {
        SCOPED_TRACE("A2 E8 as a prompt file");
        CZorvPromptHandler h(write("a2e8.txt", "First\xA2\xE8\nSecond:\n\xA2\xE8"));
        ASSERT_EQ(h.GetCount(), 4);
        EXPECT_EQ(h.getPrompt(1), CStringW(L"First") + mark);
        EXPECT_EQ(h.getPrompt(2), CStringW(L"Second:"));
        EXPECT_EQ(h.getPrompt(3), mark);
    }
    {
        SCOPED_TRACE("A2 E8 in the alias file");
        CZorvCommandHandler h;
        const int before = h.addCommand(CStringW(L""));
        EXPECT_EQ(h.LoadCommandFile(write("a2e8.cmd", "1 lq\xA2\xE8\r\n3 cq\n4 \xA2\xE8")), before + 3);
        EXPECT_EQ(h.getCommandId(CStringW(L"lq") + mark), 1u);
        EXPECT_EQ(h.getCommandId(CStringW(L"cq")), 3u);
        EXPECT_EQ(h.getCommandId(mark), 4u);
    }
    // Every lead byte, alone at a line's end and followed by each trail byte: whatever the pair
    // gives, the line keeps its text before it and the next line is read whole.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        SCOPED_TRACE(lead);
        std::string text = std::string("x") + static_cast<char>(lead) + "\nEnd:\n";
        int lines = 2;
        for (int trail = 0; trail <= 0xFF; ++trail) {
            if (trail == '\n' || trail == '\r' || trail == ';') continue;
            text += std::string("x") + static_cast<char>(lead) + static_cast<char>(trail) + "\nEnd:\n";
            lines += 2;
        }
        CZorvPromptHandler h(write("leads.txt", text));
        ASSERT_EQ(h.GetCount(), lines + 1);
        for (int n = 1; n <= lines; n += 2) {
            const CStringW bad = h.getPrompt(n);
            ASSERT_GE(bad.GetLength(), 2) << n;
            ASSERT_LE(bad.GetLength(), 3) << n;
            EXPECT_EQ(bad[0], L'x') << n;
            EXPECT_EQ(h.getPrompt(n + 1), CStringW(L"End:")) << n;
        }
        EXPECT_EQ(h.getPrompt(1), CStringW(L"x") + mark);
    }
}

TEST_F(ZorvPromptFileTest, ShippedPromptFileHoldsEveryNumberWithColons)
{
    CZorvPromptHandler h(CStringW(ZORV_SOURCE_DIR "/data/ZorvDbPrompt.txt"));
    ASSERT_GE(h.GetCount(), 74);
    for (int n = 1; n <= 73; ++n) {
        const CStringW p = h.getPrompt(n);
        EXPECT_FALSE(p.IsEmpty()) << n;
        if (n < 72) {
            EXPECT_EQ(p.Find(L':'), p.GetLength() - 1) << n;
        }
    }
}

TEST(ZorvPromptKind, TableOfKinds)
{
    const struct {
        int n;
        int kind;
    } rows[] = {{7, 1}, {41, 1}, {29, 2}, {54, 2}, {1, 3}, {38, 3}, {26, 3}, {15, 4}, {32, 4}, {16, 0}, {40, 0}, {72, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(CZorvPromptHandler::getPromptKind(static_cast<ZorvDb::PromptId>(r.n)), r.kind) << r.n;
}

TEST_F(ZorvPromptFileTest, AliasLinesMapNamesAndTheFirstWins)
{
    // A handler starts with the aliases beside the program (if any): the names here are new.
    CZorvCommandHandler h;
    const int before = h.addCommand(CStringW(L""));
    h.addCommand(CStringW(L"31 mq moveq\tmvq"));
    h.addCommand(CStringW(L"30 mq Scaleq"));
    EXPECT_EQ(h.addCommand(CStringW(L"abc xq")), before + 5);
    EXPECT_EQ(h.getCommandId(CStringW(L"MQ")), 31u);
    EXPECT_EQ(h.getCommandId(CStringW(L"MOVEQ")), 31u);
    EXPECT_EQ(h.getCommandId(CStringW(L"mvq")), 31u);
    EXPECT_EQ(h.getCommandId(CStringW(L"scaleq")), 30u);
    // A first token that is no number maps to 0, which runs nothing.
    EXPECT_EQ(h.getCommandId(CStringW(L"xq")), 0u);
    EXPECT_EQ(h.getCommandId(CStringW(L"nothing")), 0u);

    CZorvCommandHandler f;
    const int start = f.addCommand(CStringW(L""));
    EXPECT_EQ(f.LoadCommandFile(write("a.cmd", "; aliases\n1 lq lineq ; commentq\n\n3\tcq\n")), start + 3);
    EXPECT_EQ(f.getCommandId(CStringW(L"LINEQ")), 1u);
    EXPECT_EQ(f.getCommandId(CStringW(L"cq")), 3u);
    EXPECT_EQ(f.getCommandId(CStringW(L"commentq")), 0u);
}

TEST_F(ZorvPromptFileTest, ShippedAliasFileNamesEveryCommand)
{
    CZorvCommandHandler h;
    h.LoadCommandFile(CStringW(ZORV_SOURCE_DIR "/data/ZorvDb.cmd"));
    for (unsigned long id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 24, 25, 26, 27, 28, 29, 30,
                             31, 32, 33, 34, 36}) {
        bool named = false;
        for (const wchar_t* probe : {L"l", L"a", L"c", L"el", L"ea", L"pl", L"apl", L"pg", L"st", L"spi", L"spl", L"cs",
                                     L"cw", L"h", L"t", L"rec", L"b", L"d", L"e", L"ar", L"co", L"cr", L"mi", L"ro",
                                     L"sc", L"m", L"x", L"ex", L"tr", L"pe"})
            named = named || h.getCommandId(CStringW(probe)) == id;
        EXPECT_TRUE(named) << id;
    }
}

TEST(ZorvObjectNames, NamesByClassTypeAndPolylineKinds)
{
    CZorvObjectNameHandler h;
    EXPECT_EQ(h.LoadName(), 55);
    EXPECT_EQ(h.getName(6), CStringW(L"Line"));
    EXPECT_EQ(h.getName(54), CStringW(L"Not Selected"));
    EXPECT_EQ(h.LoadName(), 55);
    EXPECT_EQ(h.getName(55), CStringW(L"Entity"));
    EXPECT_EQ(h.getName(500), CStringW());
    EXPECT_EQ(h.LoadType(), 2);
    EXPECT_EQ(h.getPolyType(1), CStringW(L"Composite"));
    EXPECT_EQ(h.getPolyType(2), CStringW());
}

} // namespace
