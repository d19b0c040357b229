// Collects the lines logged while it lives, with their level, in place of printing them.
#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    struct Line
    {
        QtMsgType type;
        QString message;
    };

    LogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QList<Line> entries() const { return s_lines; }
    QStringList lines() const
    {
        QStringList messages;
        for (const Line& line : s_lines)
            messages << line.message;
        return messages;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message) { s_lines.append({ type, message }); }
    static inline QList<Line> s_lines;
    QtMessageHandler m_previous = nullptr;
};

// Turns the application's debug lines on while it lives, as MIRELO_LOG=debug does.
class DebugLogOn
{
public:
    DebugLogOn() { QLoggingCategory::setFilterRules(QStringLiteral("mirelo.*.debug=true\ndefault.debug=true")); }
    ~DebugLogOn() { QLoggingCategory::setFilterRules(QString()); }
    DebugLogOn(const DebugLogOn&) = delete;
    DebugLogOn& operator=(const DebugLogOn&) = delete;
};
