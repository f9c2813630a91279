/*
 * Reads a packed bitmap out of a drawing file's header, turns it into a GDI bitmap and paints it
 * scaled and centred. LoadThumbnail feeds SetImage, which swaps the bitmap and marks it present;
 * ClearPreview only drops that mark and keeps the bitmap. OnPaint goes by the mark and the stored
 * size.
 */
#include "zorvdb/dbdialog/cpreviewstatic.h"

#include "gdi/wingdi.h"
#include "mfc/zorvregularfile.h"
#include "gdi/zorvgdidib.h"
#include "mfcwnd/wndmsgmap.h"
#include "zorvdb/zorvdbfilestructs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

CRect CPreviewStatic::FitRect(const CRect& client, int width, int height)
{
    if (width <= 0 || height <= 0 || client.Width() <= 0 || client.Height() <= 0) return client;
    // The tighter side sets the scale: 160 x 120 in a 200 x 200 client gives min(1.25, 1.67) =
    // 1.25, so 200 x 150, placed 25 below the top.
    const double scale = std::min(static_cast<double>(client.Width()) / width, static_cast<double>(client.Height()) / height);
    const int w = std::max(1, static_cast<int>(width * scale + 0.5));
    const int h = std::max(1, static_cast<int>(height * scale + 0.5));
    const int x = client.left + (client.Width() - w) / 2;
    const int y = client.top + (client.Height() - h) / 2;
    return CRect(x, y, x + w, y + h);
}

BEGIN_MESSAGE_MAP(CPreviewStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPreviewStatic::CPreviewStatic() : m_pBitmap(new CBitmap) {}

CPreviewStatic::~CPreviewStatic()
{
    if (m_pBitmap) m_pBitmap->DeleteObject();
    delete m_pBitmap;
}

void CPreviewStatic::LoadThumbnail()
{
    // Only a regular file is read (a pipe would make the file dialog wait).
    std::FILE* in = ZorvOpenRegularFile(CStringA(m_strPath).GetString());
    if (!in) return;
    auto header = std::make_unique<ZorvDbFileHeader_tag>();
    const std::size_t got = std::fread(header.get(), 1, sizeof(ZorvDbFileHeader_tag), in);
    std::fclose(in);
    if (got == 0) return;
    // A file shorter than the header keeps the rest of the block as the default header has it.
    std::vector<BYTE> block(header->thumbnail, header->thumbnail + kZorvDbThumbnailBytes);
    SetImage(block.data(), block.size());
}

bool CPreviewStatic::SetImage(const BYTE* dib, std::size_t size)
{
    HBITMAP made = dib ? ZorvBitmapFromPackedDib(dib, size) : nullptr;
    if (!made) {
        ClearPreview();
        return false;
    }
    BITMAPINFOHEADER info{};
    std::memcpy(&info, dib, sizeof(info));
    // The new handle already exists here, so bad data cannot cost the old bitmap; the old handle
    // has to go before Attach takes the new one.
    m_pBitmap->DeleteObject();
    m_pBitmap->Attach(made);
    m_nBmpWidth = info.biWidth;
    // A negative height marks a top-down bitmap; the size kept is positive.
    m_nBmpHeight = info.biHeight < 0 ? -info.biHeight : info.biHeight;
    m_bHasImage = TRUE;
    if (m_hWnd) Invalidate(TRUE);
    return true;
}

void CPreviewStatic::ClearPreview()
{
    m_bHasImage = FALSE;
    if (m_hWnd) Invalidate(TRUE);
}

void CPreviewStatic::OnPaint()
{
    CPaintDC dc(this);
    if (!m_bDCReady) {
        // Made at the first paint and kept, with the client size of that moment; a failed
        // CreateCompatibleDC is tried again at the next paint.
        m_bDCReady = m_memDC.CreateCompatibleDC(&dc);
        GetClientRect(&m_rcClient);
    }
    if (m_bHasImage && m_bDCReady && m_nBmpWidth > 0 && m_nBmpHeight > 0) {
        // The thumbnail keeps its proportions: as large as the control allows, centred, on white.
        dc.BitBlt(0, 0, m_rcClient.Width(), m_rcClient.Height(), nullptr, 0, 0, WHITENESS);
        const CRect fit = FitRect(m_rcClient, m_nBmpWidth, m_nBmpHeight);
        CBitmap* old = m_memDC.SelectObject(m_pBitmap);
        dc.StretchBlt(fit.left, fit.top, fit.Width(), fit.Height(), &m_memDC, 0, 0, m_nBmpWidth, m_nBmpHeight, SRCCOPY);
        // The bitmap must leave the memory DC, as GDI does not delete a bitmap that is still
        // selected and SetImage deletes it on the next change.
        m_memDC.SelectObject(old);
    } else {
        dc.BitBlt(0, 0, m_rcClient.Width(), m_rcClient.Height(), nullptr, 0, 0, WHITENESS);
    }
}
