#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

// What every fuzz target shares: the application object the readers expect, quiet logging, and
// cutting one input into the pieces a reader is handed.
namespace FuzzSupport {

// Makes the QApplication once (offscreen, test folders for settings and caches) unless the
// process has one already, as the replay test has. Drops log lines unless MIRELO_FUZZ_VERBOSE is
// set: the readers log every refusal, which would bury the fuzzer's own report.
void ensureApplication();

// Stops the process in a way every fuzzer and the replay report as a finding: a reader gave a
// result its own rules forbid.
[[noreturn]] void fail(const char* what);

// Parses the input as JSON and hands a record reader every value a reply could hold a record in:
// the document itself, each element of a list, each member of an object and each element of a
// member that is a list.
void forEachRecordValue(const QByteArray& json, const std::function<void(const QJsonValue&)>& read);

// The bytes of one input, taken apart front to back.
class Input
{
public:
    Input(const uint8_t* data, size_t size);

    bool atEnd() const { return m_position >= m_bytes.size(); }
    // The next byte, or 0 at the end.
    quint8 takeByte();
    // Up to the next '\n' (not included; a '\r' before it is dropped), or to the end.
    QByteArray takeLine();
    // Everything not yet taken.
    QByteArray takeRest();
    const QByteArray& all() const { return m_bytes; }

private:
    QByteArray m_bytes;
    qsizetype m_position = 0;
};

} // namespace FuzzSupport
