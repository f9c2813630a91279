// Decoding the texts of IFC files.
#include "ifc/stepstring.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct DecodeCase {
    const char* text;
    const char* result;
    const char* note;
};

// The decode table. Rows marked "mended" differ from the old reader: it appended \X\ bytes raw
// in the ANSI code page, put a zero character after a bare "\X\", left \X2\ groups alone when a
// \X\ came first, and wrote into a fixed buffer of 1024 units.
const DecodeCase kTable[] = {
    {"Door", "Door", ""},
    {"A\\X\\41\\X\\42", "AAB", ""},
    {"Caf\\X\\E9", "Caf\xC3\xA9", "mended: ISO 8859-1 character as UTF-8"},
    {"abc\\X\\", "abc\\X\\", "mended: a bare \\X\\ stays as written"},
    {"\\X\\41\\X2\\0042\\X0\\", "AB", "mended: both escapes in one pass"},
    {"\\X2\\00410042\\X0\\", "AB", ""},
    {"x\\X2\\0041\\X0\\y\\X2\\0042\\X0\\z", "xAyBz", ""},
    {"\\X2\\0041004\\X0\\", "A", "three digits left over are ignored"},
    {"\\X2\\004\\X0\\", "", ""},
    {"\\X2\\AC00\\X0\\", "\xEA\xB0\x80", "U+AC00 as UTF-8"},
    {"", "", ""},
    // Malformed or cut-short escapes stay literally.
    {"\\X2\\0041", "\\X2\\0041", "mended: \\X2\\ without \\X0\\"},
    {"a\\X2\\00G1\\X0\\b", "a\\X2\\00G1\\X0\\b", "mended: a group that is not hexadecimal"},
    {"\\X\\4", "\\X\\4", "one hex digit"},
    {"\\X\\ZZ", "\\X\\ZZ", "no hex digits"},
    {"\\X0\\", "\\X0\\", "a closing escape alone"},
    {"\\S\\", "\\S\\", "\\S\\ at the end"},
    {"trailing\\", "trailing\\", "a backslash at the end"},
    {"\\Q\\", "\\Q\\", "an unknown escape"},
    // The other escapes of ISO 10303-21.
    {"C:\\\\dir\\\\file", "C:\\dir\\file", "doubled backslash"},
    {"\\S\\i", "\xC3\xA9", "\\S\\ on page A (ISO 8859-1)"},
    {"\\PE\\\\S\\i", "\xD1\x89", "\\S\\ on page E (ISO 8859-5)"},
    {"\\PA\\x", "x", "a page switch alone adds nothing"},
    {"\\X2\\D83DDE00\\X0\\", "\xF0\x9F\x98\x80", "a surrogate pair"},
    {"\\X2\\D83D\\X0\\", "\xEF\xBF\xBD", "a lone surrogate"},
    {"\\X4\\0001F600\\X0\\", "\xF0\x9F\x98\x80", "\\X4\\ code point"},
    {"\\X4\\00110000\\X0\\", "\xEF\xBF\xBD", "\\X4\\ beyond Unicode"},
    {"\\X2\\00E1\\X0\\\\X2\\00F3\\X0\\", "\xC3\xA1\xC3\xB3", "two groups in a row"},
    // Bytes written unescaped.
    {"Stra\xC3\x9F" "e", "Stra\xC3\x9F" "e", "UTF-8 kept"},
    {"\xB0\xA1", "\xEA\xB0\x80", "the Korean code page (CP949)"},
};

} // namespace

TEST(StepString, DecodeTable)
{
    for (const auto& c : kTable) {
        EXPECT_EQ(DecodeStepString(std::string_view(c.text)), c.result) << c.text << "  (" << c.note << ")";
        EXPECT_STREQ(DecodeStepString(c.text).GetString(), c.result) << c.text;
    }
    EXPECT_STREQ(DecodeStepString(static_cast<const char*>(nullptr)).GetString(), "");
}

TEST(StepString, LongTextsAreDecodedWhole)
{
    // Far beyond the old 1023-unit buffer.
    std::string text;
    std::string expected;
    for (int k = 0; k < 3000; ++k) {
        text += "\\X2\\AC00\\X0\\x";
        expected += "\xEA\xB0\x80x";
    }
    EXPECT_EQ(DecodeStepString(std::string_view(text)), expected);
    std::string group = "\\X2\\";
    for (int k = 0; k < 5000; ++k)
        group += "0041";
    group += "\\X0\\";
    EXPECT_EQ(DecodeStepString(std::string_view(group)), std::string(5000, 'A'));
}

TEST(StepString, ReadStepStringThroughTheReader)
{
    const auto path = std::filesystem::temp_directory_path() / "zorv_stepstring.ifc";
    {
        std::ofstream out(path, std::ios::binary);
        out << "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n"
               "#1=IFCPROJECT('g',$,'Muro b\\X2\\00E1\\X0\\sico','it''s',$,$,$,$,$);\n"
               "ENDSEC;\nEND-ISO-10303-21;\n";
    }
    const std::string schema = std::string(ZORV_SOURCE_DIR) + "/data/IFC2X3_TC1.exp";
    const SdaiModel model = sdaiOpenModelBN(0, path.c_str(), schema.c_str());
    ASSERT_NE(model, 0);
    SdaiInstance project = 0;
    engiGetAggrElement(sdaiGetEntityExtentBN(model, "IFCPROJECT"), 0, sdaiINSTANCE, &project);
    EXPECT_STREQ(ReadStepString(project, "Name").GetString(), "Muro b\xC3\xA1sico");
    EXPECT_STREQ(ReadStepString(project, "Description").GetString(), "it's");
    EXPECT_STREQ(ReadStepString(project, "ObjectType").GetString(), "");   // unset
    EXPECT_STREQ(ReadStepString(project, "NoSuchName").GetString(), "");   // not an attribute
    EXPECT_STREQ(ReadStepString(project, "OwnerHistory").GetString(), ""); // unset reference
    EXPECT_STREQ(ReadStepString(0, "Name").GetString(), "");              // instance 0
    sdaiCloseModel(model);
}

TEST(StepString, ManyUnclosedGroupsStayLinear)
{
    // Each opening without a close stays literal; the text is searched for a close only once.
    std::string text;
    for (int k = 0; k < 200000; ++k)
        text += "\\X2\\0041 ";
    EXPECT_EQ(DecodeStepString(std::string_view(text)), text);
    std::string hex;
    for (int k = 0; k < 50000; ++k)
        hex += "\\X2\\00zz";
    hex += "\\X0\\";
    EXPECT_EQ(DecodeStepString(std::string_view(hex)), hex);
}
