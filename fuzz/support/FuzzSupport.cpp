/*
 * Shared helpers for the fuzz targets: one application object made on first use, a hard stop that
 * reports a finding, an input cursor that hands out a byte, a line or the rest in order, and a
 * walk that hands a reader each JSON value a reply could hold a record in.
 */
#include "support/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

namespace {

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("MIRELO_FUZZ_VERBOSE"))
        qInstallMessageHandler(dropMessage);
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setApplicationName(QStringLiteral("mirelo-fuzz"));
    QApplication::setOrganizationName(QStringLiteral("Mirelo"));
    // QApplication keeps references to argc and argv, so both are static and outlive it.
    static int argc = 1;
    static char name[] = "mirelo-fuzz";
    static char* argv[] = { name, nullptr };
    // Lives until the process ends: a fuzzer never returns from its loop.
    new QApplication(argc, argv);
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

Input::Input(const uint8_t* data, size_t size)
    : m_bytes(reinterpret_cast<const char*>(data), qsizetype(size))
{
}

// Past the end it returns 0 and leaves the position alone, so an empty input reads as zero flags.
quint8 Input::takeByte() { return atEnd() ? 0 : quint8(m_bytes.at(m_position++)); }

QByteArray Input::takeLine()
{
    if (atEnd())
        return {};
    qsizetype end = m_bytes.indexOf('\n', m_position);
    // The cursor moves past the '\n' while the line stops before it; without a '\n' both end at
    // the size.
    const qsizetype next = end < 0 ? m_bytes.size() : end + 1;
    if (end < 0)
        end = m_bytes.size();
    QByteArray line = m_bytes.mid(m_position, end - m_position);
    if (line.endsWith('\r'))
        line.chop(1);
    m_position = next;
    return line;
}

QByteArray Input::takeRest()
{
    const QByteArray rest = m_bytes.mid(m_position);
    m_position = m_bytes.size();
    return rest;
}

void forEachRecordValue(const QByteArray& json, const std::function<void(const QJsonValue&)>& read)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // A failed parse or a scalar document gives a null value, so the reader is never called.
    const QJsonValue top = document.isArray() ? QJsonValue(document.array()) : document.isObject() ? QJsonValue(document.object()) : QJsonValue();
    if (top.isNull())
        return;
    read(top);
    if (top.isArray()) {
        for (const QJsonValue& element : top.toArray())
            read(element);
        return;
    }
    // An envelope: its members, and the elements of a member list such as `datastr`.
    for (const QJsonValue& member : top.toObject()) {
        read(member);
        // This goes only one level down: a list nested inside an element is not walked.
        if (member.isArray()) {
            for (const QJsonValue& element : member.toArray())
                read(element);
        }
    }
}

} // namespace FuzzSupport
