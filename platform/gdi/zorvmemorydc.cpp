/*
 * Gives a memory context a 1x1 bitmap of its own to start with, and offers whichever bitmap
 * m_bitmap holds as the image to draw on.
 */
#include "gdi/zorvmemorydc.h"

CZorvMemoryDc::CZorvMemoryDc() : CZorvRasterDc(Kind::Memory)
{
    m_defaultBitmap = ZorvGdiCreateBitmap(1, 1);
    m_bitmap = ZorvGdiFind<CZorvGdiBitmap>(m_defaultBitmap);
    m_bitmapHandle = m_defaultBitmap;
    if (m_bitmap)
        m_bitmap->stock = true; // cannot be deleted by the caller
}

CZorvMemoryDc::~CZorvMemoryDc()
{
    // A kept painter may still be open on the bitmap's image, so it ends before the bitmap can go.
    ReleasePainter();
    ZorvGdiRemoveObject(m_defaultBitmap);
}

QImage* CZorvMemoryDc::TargetImage()
{
    return m_bitmap ? &m_bitmap->image : nullptr;
}
