#pragma once

#include <QObject>
#include <QPointer>

// A non-owning pointer to a delegate or data source interface. When the object behind the
// interface is a QObject (a screen, as a rule) it is watched, so that a delegate released before
// its view reads as null instead of dangling.
template<class Interface>
class DelegatePointer
{
public:
    DelegatePointer() = default;
    DelegatePointer(Interface* target) { reset(target); }

    void reset(Interface* target)
    {
        m_target = target;
        m_guard = dynamic_cast<QObject*>(target);
        m_guarded = m_guard != nullptr;
    }

    Interface* get() const { return (m_guarded && !m_guard) ? nullptr : m_target; }
    Interface* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Interface* m_target = nullptr;
    QPointer<QObject> m_guard;
    bool m_guarded = false;
};
