#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets an environment variable for as long as it lives and puts back what it found (the old value,
// or no variable) when it goes: a member of a test fixture, so the next test sees the usual
// environment even when an assertion ends this one early.
class EnvironmentVariable
{
public:
    explicit EnvironmentVariable(const char* name)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_oldValue(qgetenv(name))
    {
    }
    ~EnvironmentVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_oldValue);
        else
            qunsetenv(m_name);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

    void set(const QByteArray& value) const { qputenv(m_name, value); }

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_oldValue;
};
