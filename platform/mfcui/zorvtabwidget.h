#pragma once
// The window of the tab controls (class WC_TABCONTROL): a plain widget holding a Qt tab bar at
// its top (or bottom); the child windows of the control are placed in the rest of it.
#include <QPointer>
#include <QTabBar>
#include <QWidget>

#include <vector>

#include "win/commctrl.h"
#include "win/winuser.h"

class CImageList;

class CZorvTabWidget : public QWidget {
public:
    explicit CZorvTabWidget(HWND hwnd);

    QTabBar* Bar() const { return m_bar; }
    int Insert(int index, const QString& text, int image, LPARAM data);
    bool Remove(int index);
    void RemoveAll();
    int Count() const { return m_bar->count(); }
    LPARAM Data(int index) const;
    void SetData(int index, LPARAM data);
    int Image(int index) const;
    void SetImage(int index, int image);
    int Current() const { return m_bar->currentIndex(); }
    // Selects without notifying; answers the previous tab.
    int SetCurrent(int index);
    // The user picks a tab: TCN_SELCHANGING, then the change and TCN_SELCHANGE.
    void Pick(int index);
    int BarHeight() const;
    // The tab's rectangle in the widget's (the window's client) coordinates.
    QRect TabRect(int index) const;
    int TabAt(const QPoint& pos) const;
    CImageList* m_images = nullptr;
    void RefreshIcons();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    HWND m_hwnd;
    QTabBar* m_bar;
    std::vector<LPARAM> m_data;
    std::vector<int> m_image;
    bool m_silent = false;
};

CZorvTabWidget* ZorvTabWidgetOf(HWND hwnd);
