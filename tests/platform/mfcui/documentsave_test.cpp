// Saving a document: written to a temporary file that replaces the target only when complete.
#include "mfcuitestapp.h"

#include "mfcui/cdocument.h"
#include "mfcui/zorvmodal.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

namespace {

// A document of `size` bytes of `fill`; it can give up after `throwAfter` bytes.
class CBytesDoc : public CDocument {
public:
    std::size_t size = 0;
    char fill = 'x';
    long throwAfter = -1;
    void Serialize(CArchive& ar) override
    {
        if (!ar.IsStoring()) return;
        for (std::size_t i = 0; i < size; ++i) {
            if (throwAfter >= 0 && static_cast<long>(i) == throwAfter) throw std::runtime_error("gave up");
            ar.Write(&fill, 1);
        }
    }
};

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t FilesIn(const std::string& folder)
{
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.is_regular_file();
    return n;
}

class DocumentSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureWidgetApp();
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("plan.txt").toStdString();
        std::ofstream(m_path, std::ios::binary) << std::string(4000, 'o');
        ZorvModalHandlers h;
        h.messageBox = [this](const std::string&, const std::string&, UINT) {
            ++m_messages;
            return IDOK;
        };
        m_old = CZorvModal::SetHandlers(h);
    }
    void TearDown() override { CZorvModal::SetHandlers(m_old); }

    QTemporaryDir m_dir;
    std::string m_path;
    int m_messages = 0;
    ZorvModalHandlers m_old;
};

} // namespace

TEST_F(DocumentSaveTest, ACompleteSaveReplacesTheFile)
{
    CBytesDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.size = 10;
    EXPECT_TRUE(doc.OnSaveDocument(m_path.c_str()));
    EXPECT_EQ(Contents(m_path), std::string(10, 'x'));
    EXPECT_EQ(FilesIn(m_dir.path().toStdString()), 1u);
    EXPECT_EQ(m_messages, 0);
}

TEST_F(DocumentSaveTest, AWriteThatFailsMidwayLeavesTheOldFileIntact)
{
    CBytesDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.size = 1 << 20;
    // The file-size limit makes the write fail part of the way through (the signal it raises is
    // ignored, so the write reports the failure instead).
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const BOOL saved = doc.OnSaveDocument(m_path.c_str());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Contents(m_path), std::string(4000, 'o'));
    EXPECT_EQ(FilesIn(m_dir.path().toStdString()), 1u); // no temporary file left behind
    EXPECT_EQ(m_messages, 1);
}

TEST_F(DocumentSaveTest, ADocumentThatGivesUpLeavesTheOldFileIntact)
{
    CBytesDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.size = 100;
    doc.throwAfter = 50;
    EXPECT_FALSE(doc.OnSaveDocument(m_path.c_str()));
    EXPECT_EQ(Contents(m_path), std::string(4000, 'o'));
    EXPECT_EQ(FilesIn(m_dir.path().toStdString()), 1u);
    // A folder that does not exist: refused, nothing made.
    EXPECT_FALSE(doc.OnSaveDocument((m_dir.path().toStdString() + "/missing/plan.txt").c_str()));
}

TEST_F(DocumentSaveTest, AFolderIsRefusedWithTheReasonAndALinkIsWrittenThrough)
{
    CBytesDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.size = 10;
    std::string shown;
    ZorvModalHandlers h;
    h.messageBox = [&](const std::string& text, const std::string&, UINT) {
        shown = text;
        return IDOK;
    };
    const ZorvModalHandlers before = CZorvModal::SetHandlers(h);
    const std::string folder = m_dir.filePath("plans").toStdString();
    std::filesystem::create_directories(folder + "/inner");
    EXPECT_FALSE(doc.OnSaveDocument(folder.c_str()));
    EXPECT_NE(shown.find("it is a folder, not a file"), std::string::npos) << shown;
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/inner"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.filePath("plans.bak").toStdString()));

    // Through a link: the linked file is replaced and the link stays.
    const std::string link = m_dir.filePath("link.txt").toStdString();
    std::filesystem::create_symlink("plan.txt", link);
    EXPECT_TRUE(doc.OnSaveDocument(link.c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Contents(m_path), std::string(10, 'x'));
    EXPECT_EQ(FilesIn(m_dir.path().toStdString()), 2u); // plan.txt and the link to it: no temporary file
    CZorvModal::SetHandlers(before);
}
