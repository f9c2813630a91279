// The rules by which a document finds the template an opened file names, and where its memos
// live: pure text rules, no window needed.
#include "app/ifcbrowserdoc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct LineCase {
    const char* line;
    std::optional<std::string> name;
};

std::optional<std::string> Plain(const std::optional<CStringA>& s)
{
    return s ? std::optional<std::string>(s->Str()) : std::nullopt;
}

} // namespace

TEST(FilePathLine, NameIsTakenBetweenTheQuotesAfterTheFirstComma)
{
    const LineCase cases[] = {
        {"FILEPATH, 'Roof.xml'", "Roof.xml"},
        {"('FILEPATH','x.xml');", "x.xml"},
        {"/* FILEPATH */ , 'a b.xml' 'second.xml'", "a b.xml"},
        {"FILEPATH,'01_Template.xml", "01_Template.xml"}, // no closing quote: the rest
        {"FILEPATH, ''", ""},
        // A comma that is missing or is the first character names no template.
        {"FILEPATH 'Roof.xml'", std::nullopt},
        {",FILEPATH 'Roof.xml'", std::nullopt},
        // No quote after the comma: the line stays whole, the name is the text before its first
        // quote, empty when it has none.
        {"'FILEPATH', Roof.xml", ""},
        {"x'FILEPATH, Roof.xml", "x"},
        {"FILEPATH, Roof.xml", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Plain(CQerdIfcBrowserDoc::TemplateNameOfFilePathLine(c.line)), c.name) << c.line;
    }
}

TEST(FilePathScan, OnlyTheFirstHundredLinesAndTheFirstFilePathLineCount)
{
    auto lines = [](std::size_t at, const char* text) {
        std::vector<CStringA> v(at, CStringA("#1=IFCWALL('x',$,$);"));
        v.emplace_back(text);
        v.emplace_back("FILEPATH, 'Later.xml'");
        return v;
    };
    // Line 100 (index 99) is read; line 101 is not.
    EXPECT_EQ(Plain(CQerdIfcBrowserDoc::ScanFilePathLines(lines(99, "FILEPATH, 'On100.xml'"))), "On100.xml");
    EXPECT_EQ(Plain(CQerdIfcBrowserDoc::ScanFilePathLines(lines(100, "FILEPATH, 'On101.xml'"))), std::nullopt);
    // The first line holding "FILEPATH" ends the scan, even when it names nothing.
    EXPECT_EQ(Plain(CQerdIfcBrowserDoc::ScanFilePathLines(lines(3, "FILEPATH without comma"))), std::nullopt);
    EXPECT_EQ(Plain(CQerdIfcBrowserDoc::ScanFilePathLines({})), std::nullopt);
    // The word is matched with its case.
    EXPECT_EQ(Plain(CQerdIfcBrowserDoc::ScanFilePathLines({CStringA("filepath, 'a.xml'")})), std::nullopt);
}

TEST(FilePathScan, FolderIsThePathUpToItsLastSeparator)
{
    EXPECT_EQ(CQerdIfcBrowserDoc::FolderOfPath("/data/models/House.ifc").Str(), "/data/models");
    EXPECT_EQ(CQerdIfcBrowserDoc::FolderOfPath("C:\\models\\House.ifc").Str(), "C:\\models");
    EXPECT_EQ(CQerdIfcBrowserDoc::FolderOfPath("House.ifc").Str(), "");
}

TEST(MemoPath, OnlyATrailingIfcExtensionOfAnyCaseBecomesXml)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/m/House.ifc", "/m/House.xml"},
        {"/m/House.IFC", "/m/House.xml"},
        {"/m/House.Ifc", "/m/House.xml"},
        {"/m/a.ifc.ifc", "/m/a.ifc.xml"},
        {"/m/a.ifc.d/House.ifc", "/m/a.ifc.d/House.xml"},
        {"/m/House.step", ""}, // no memo file: never the model itself
        {"/m/ifc", ""},
        {"", ""},
    };
    for (const auto& [path, memo] : cases) EXPECT_EQ(CQerdIfcBrowserDoc::MemoPathOf(path).Str(), memo) << path;
}

// An IFC file is an exchange file: its first statement is the standard's keyword. A text that
// only mentions the standard, or that starts with anything else, is none.
TEST(IfcFileText, TheFirstStatementNamesTheStandard)
{
    const struct {
        const char* name;
        std::string head;
        bool ifc;
    } cases[] = {
        {"as tools write it", "ISO-10303-21;\nHEADER;\n", true},
        {"CR LF and a byte order mark", "\xEF\xBB\xBFISO-10303-21;\r\nHEADER;", true},
        {"white space and comments first", " \n\t/* by hand */ /**/\nISO-10303-21 ;\nHEADER;", true},
        {"a text that mentions the standard", "All files are ISO-10303-21 text with FILE_SCHEMA(('IFC2X3')).\n", false},
        {"a note", "hello\nthis is just a note\n", false},
        {"empty", "", false},
        {"the keyword without its semicolon", "ISO-10303-21\n", false},
        {"another keyword after it", "ISO-10303-21-x;\n", false},
        {"a comment that does not end", "/* ISO-10303-21;", false},
        {"bytes of a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
        {"the records without their header", "#1=IFCCARTESIANPOINT((0.,0.,0.));\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQerdIfcBrowserDoc::IsIfcFileText(c.head), c.ifc) << c.name;
}
