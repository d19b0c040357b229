#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

// Views waiting to be handed out again, by reuse identifier, with the factories that make new
// ones when none waits. Shared by tables and collections for cells and supplementary views.
template<class T>
class ReusePool
{
public:
    using Factory = std::function<T*(const QString& reuseIdentifier)>;

    void registerFactory(const QString& identifier, Factory factory) { m_factories.insert(identifier, std::move(factory)); }
    bool isRegistered(const QString& identifier) const { return m_factories.contains(identifier); }

    // A waiting view, or null.
    T* take(const QString& identifier)
    {
        auto it = m_queues.find(identifier);
        while (it != m_queues.end() && !it->isEmpty()) {
            if (T* view = it->takeLast().data())
                return view;
        }
        return nullptr;
    }
    // A new view from the identifier's factory, or null when none is registered.
    T* make(const QString& identifier) const
    {
        const auto it = m_factories.constFind(identifier);
        return it == m_factories.constEnd() || !*it ? nullptr : (*it)(identifier);
    }
    void put(const QString& identifier, T* view) { m_queues[identifier].append(view); }
    int waitingCount() const
    {
        int count = 0;
        for (const auto& queue : m_queues)
            for (const QPointer<T>& view : queue)
                count += view ? 1 : 0;
        return count;
    }

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, QList<QPointer<T>>> m_queues;
};
