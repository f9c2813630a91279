#pragma once
// CZorvCellTip: shows whole, in a tip laid over the cell, the text of an item view's cell that
// the view cuts short (elides). It follows the mouse over the view: the tip comes up at once
// over a cut text and goes when the pointer leaves that cell or the view, when the view scrolls
// or is clicked. A text that fits gets no tip. The tip takes no input: the pointer and clicks
// reach the view through it.
#include <QLabel>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>

class QAbstractItemView;
class QPoint;

class CZorvCellTip : public QObject {
public:
    // Watches `view` (and goes with it).
    explicit CZorvCellTip(QAbstractItemView* view);
    ~CZorvCellTip() override;

    // Whether the tip shows, and the text it shows.
    bool IsShown() const;
    QString Text() const;
    // The tip's window (nullptr until first shown).
    QLabel* TipWindow() const { return m_tip; }
    // Hides the tip (nothing when hidden).
    void Hide();
    // Whether the view cuts the text of the cell at `index` short.
    static bool IsCut(const QAbstractItemView* view, const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pointer is at `pos` in the view's viewport.
    void Follow(const QPoint& pos);
    void Show(const QModelIndex& index);

    // The view and its viewport, watched while they live. The view is reached through its
    // QObject only (it may be part way through its destruction when its viewport reports
    // going), and as a view only once it is known to be alive.
    QAbstractItemView* m_view = nullptr;
    QPointer<QObject> m_alive;
    QObject* m_viewport = nullptr;
    QPointer<QLabel> m_tip;
    QPersistentModelIndex m_index;
};
