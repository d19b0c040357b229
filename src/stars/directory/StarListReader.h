#pragma once

#include "content/stars/records/StarModel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>
#include <QStringList>

// The star directory's list reply read from its body in one pass of simdjson's on-demand reader,
// for a list of thousands that Qt's reader would parse whole before the first paint. Every value
// of the body is checked as a full parse checks it, so a body Qt's reader refuses is refused here
// too; what is kept is what the directory needs at once: the envelope, and for each star of the
// list its group heading and where its element lies in the body. A record is read from its
// element, by Qt's reader and the records' own rules, only when its row is wanted. A body this
// reader refuses goes to Qt's reader whole, whose verdict stands.
class StarListReader
{
public:
    enum class Body {
        NotJson,   // no JSON document: parseError() says why
        NotObject, // a JSON document that is no object
        Object,
    };

    static StarListReader read(const QByteArray& body);

    Body body() const { return m_body; }
    // Qt's reader's words for a body that is no JSON document.
    const QJsonParseError& parseError() const { return m_parseError; }
    // The envelope's members as Qt's reader gives them. A `datastr` that is a list stands there as
    // an empty list: its stars are the reader's.
    const QJsonObject& envelope() const { return m_envelope; }
    // The envelope's `datastr` is a list.
    bool hasList() const { return m_hasList; }
    qsizetype size() const { return m_headings.size(); }
    // The heading StarModel::headingOf gives each star, in the list's order.
    const QStringList& headings() const { return m_headings; }
    // The record StarModel::instanceFromDict gives star i.
    StarModel recordAt(qsizetype i) const;

private:
    // The reading by simdjson; false where it refuses the body.
    bool readFast(const QByteArray& body);

    QByteArray m_bytes;
    QJsonParseError m_parseError{};
    Body m_body = Body::NotJson;
    QJsonObject m_envelope;
    bool m_hasList = false;
    QStringList m_headings;
    // Each star's element in m_bytes; empty for an element that is no object.
    QList<QByteArrayView> m_elements;
    // The list as Qt's reader read it, for a body only it took.
    QJsonArray m_list;
};
