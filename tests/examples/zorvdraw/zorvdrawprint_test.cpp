// Print to PDF as a user does it: File > Print to PDF, the offered name taken. The page is A4,
// turned to landscape for the sample plan (wider than tall), and holds the drawing as vectors:
// lines and texts of the page's content, no picture, spread over the printable area.
#include "zorvdrawhostfixture.h"
#include "zorvdrawdoc.h"
#include "zorvdrawprint.h"
#include "zorvdrawresources.h"

#include "mfcui/zorvmodal.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRectF>
#include <QRegularExpression>
#include <QtEndian>

#include <gtest/gtest.h>

#include <string>

namespace {

// The page content of a PDF that Qt wrote: every stream, inflated where it is compressed.
QByteArray PageContent(const QByteArray& pdf)
{
    QByteArray content;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") {
            at += 6;
            continue;
        }
        qsizetype begin = at + 6;
        if (pdf.mid(begin, 2) == "\r\n") begin += 2;
        else if (pdf.at(begin) == '\n') begin += 1;
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0) break;
        const QByteArray dict = pdf.mid(pdf.lastIndexOf("<<", at), at - pdf.lastIndexOf("<<", at));
        QByteArray data = pdf.mid(begin, end - begin);
        if (dict.contains("/FlateDecode")) {
            // qUncompress wants the expected size in front; it grows its buffer when it is short.
            QByteArray sized(4, '\0');
            qToBigEndian<quint32>(static_cast<quint32>(data.size() * 8 + 1024), sized.data());
            data = qUncompress(sized + data);
        }
        if (!dict.contains("/Subtype") && !dict.contains("/Length1")) content += data;
        at = end + 9;
    }
    return content;
}

class ZorvDrawPrintTest : public ZorvDrawHostFixture {
protected:
    void SetUp() override { Start({"--sample"}); }
};

TEST_F(ZorvDrawPrintTest, PrintToPdfPrintsTheWholeDrawingAsVectorsFittedToALandscapePage)
{
    const CRect before = view->Record()->logicalWindow();
    const std::string pdf = QDir(m_dir.path()).filePath("plan.pdf").toStdString();
    {
        CZorvModalScript modal;
        modal.ChooseFile(pdf);
        // File > Print to PDF, as the menu hands it to the frame.
        frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PDF, 0);
        ASSERT_EQ(modal.FileRequests().size(), 1u);
        EXPECT_EQ(modal.FileRequests()[0].initialName, ZorvDrawDefaultPdfPath(view->GetDocument()));
        // The dialog says what it does (a save dialog without a title is called "Save As").
        EXPECT_EQ(modal.FileRequests()[0].title, "Print to PDF");
    }
    EXPECT_EQ(view->Record()->logicalWindow(), before);
    QFile file(QString::fromStdString(pdf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("%PDF-"));
    // One A4 page, landscape (842 x 595 points).
    const QRegularExpression media(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const auto box = media.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), 841.9, 1.0);
    EXPECT_NEAR(box.captured(2).toDouble(), 595.3, 1.0);
    // Vectors: no picture of the view on the page (only the 8 x 8 tiles of hatch brushes), many
    // lines, and the texts as text.
    const QRegularExpression imageWidth(QStringLiteral("/Subtype /Image[^>]*/Width (\\d+)"));
    for (auto it = imageWidth.globalMatch(QString::fromLatin1(bytes)); it.hasNext();)
        EXPECT_LE(it.next().captured(1).toInt(), 16);
    const QByteArray content = PageContent(bytes);
    const QString ops = QString::fromLatin1(content);
    const QRegularExpression point(QStringLiteral("(-?[0-9.]+) (-?[0-9.]+) [ml]\\b"));
    QRectF bounds;
    int lines = 0;
    for (auto it = point.globalMatch(ops); it.hasNext();) {
        const auto m = it.next();
        bounds |= QRectF(m.captured(1).toDouble(), m.captured(2).toDouble(), 0.001, 0.001);
        ++lines;
    }
    EXPECT_GT(lines, 500);
    EXPECT_TRUE(content.contains("BT"));
    // Fitted: the drawing spans nearly the whole printable width (287 mm at 600 dots an inch,
    // the page's device units) and stays on the page.
    const double printableWidth = 287 / 25.4 * 600;
    const double printableHeight = 200 / 25.4 * 600;
    EXPECT_GT(bounds.width(), printableWidth * 0.8) << bounds.width();
    EXPECT_GE(bounds.left(), -1.0);
    EXPECT_LE(bounds.right(), printableWidth + 1);
    EXPECT_GE(bounds.top(), -1.0);
    EXPECT_LE(bounds.bottom(), printableHeight + 1);
}

TEST_F(ZorvDrawPrintTest, TheOfferedNameIsTheDrawingsBesideItWithThePdfExtension)
{
    CDocument* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    doc->SetTitle("floorplan.qdx");
    EXPECT_EQ(ZorvDrawDefaultPdfPath(doc), "floorplan.pdf");
    const std::string saved = QDir(m_dir.path()).filePath("floorplan.qdx").toStdString();
    doc->SetPathName(saved.c_str(), FALSE);
    EXPECT_EQ(ZorvDrawDefaultPdfPath(doc), QDir(m_dir.path()).filePath("floorplan.pdf").toStdString());
}

} // namespace
