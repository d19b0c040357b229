#pragma once

#include "content/stars/records/StarModel.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>
#include <QString>

class JsonScanner;

// The star list reply read lean: one pass over its bytes checks that they form a JSON document as
// Qt's reader would take them and keeps where each star of `datastr` lies, with the name and the
// follow flag its heading is read from; a star is parsed into its record only when asked for. A
// list of thousands is filed under its headings without building a value for every member of
// every star. Each answer is the one the parsed document gives: the envelope, StarModel::headingOf
// and StarModel::instanceFromDict of every element, whatever the bytes.
class StarListReply
{
public:
    StarListReply() = default;
    static StarListReply read(const QByteArray& body);

    // Qt's reader takes the body as a document; when it does not, its error.
    bool isJson() const { return m_isJson; }
    QJsonParseError parseError() const;
    // A document whose top level is an object.
    bool isObject() const { return m_isObject; }
    // The top-level object, with the list of stars left out (`datastr` an empty list when it held
    // one); empty for anything but an object.
    const QJsonObject& envelope() const { return m_envelope; }
    // `datastr` holds a list, whatever the envelope's code says.
    bool hasList() const { return m_hasList; }
    qsizetype size() const { return m_stars.size(); }
    // What StarModel::headingOf and StarModel::instanceFromDict give the list's element i.
    QString headingAt(qsizetype i) const;
    StarModel recordAt(qsizetype i) const;

private:
    struct Star
    {
        // The element's bytes.
        qsizetype begin = 0;
        qsizetype end = 0;
        // The name's bytes inside its quotes when the name is a text without escapes (begin -1:
        // no name).
        qsizetype nameBegin = -1;
        qsizetype nameEnd = -1;
        enum class Kind : char {
            NotObject, // an empty record under no heading
            Plain,     // filed from the plain name and the flag 0 or 1
            Unusual,   // anything else: filed from the parsed element
        } kind = Kind::NotObject;
        bool followed = false;
    };

    void keepStars(const JsonScanner& scanner);
    QJsonValue elementAt(qsizetype i) const;

    QByteArray m_body;
    QList<Star> m_stars;
    QJsonObject m_envelope;
    bool m_isJson = false;
    bool m_isObject = false;
    bool m_hasList = false;
};
