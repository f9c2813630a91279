#pragma once
// CZorvEventWatch: an event filter that calls back when a watched object receives one of the
// given event types (a toolbar button the pointer leaves, a status bar its layout moved). It
// never takes the event. Owned by its parent; install it with installEventFilter.
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class CZorvEventWatch : public QObject {
public:
    CZorvEventWatch(QObject* parent, std::initializer_list<QEvent::Type> types, std::function<void()> call)
        : QObject(parent), m_types(types), m_call(std::move(call))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (std::find(m_types.begin(), m_types.end(), event->type()) != m_types.end())
            m_call();
        return false;
    }

private:
    std::vector<QEvent::Type> m_types;
    std::function<void()> m_call;
};
