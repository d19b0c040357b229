#pragma once

#include <QCborMap>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "platform/foundation/JsonKeys.h"

class TextBlock;

// The members of one object of a reply, read by JsonText's rules under the keys of a JsonKeys set.
//
// QJsonObject::constFind is a binary search that compares texts at every step: for a record of a
// dozen fields built by the thousand from one list reply, the searches were about 40 % of its
// cost. The objects of one list hold the same keys, and the parser keeps each object's keys
// sorted, so a key mostly sits where it sat in the list's last object. With the list's places each
// key is tried there first, with one comparison of the bytes the parser stored (StoredText, through
// QCborMap, which shares the object's storage); only an object of another shape is searched. A
// record's texts can be read straight into its TextBlock, without a QString of their own. Every
// member reads exactly as JsonText reads it.
class JsonMembers
{
public:
    // Anything but an object has no members.
    JsonMembers(const QJsonValue& value, const JsonKeys& keys, JsonKeys::Places& places);

    bool isObject() const { return m_isObject; }

    QString describe(JsonKeys::Key key) const;
    QString asSent(JsonKeys::Key key) const;
    // The same texts, kept in `block` (TextBlock::add) as `text`.
    void describe(JsonKeys::Key key, QString& text, TextBlock& block) const;
    void asSent(JsonKeys::Key key, QString& text, TextBlock& block) const;
    qint64 integer(JsonKeys::Key key) const;
    bool flag(JsonKeys::Key key) const;

private:
    // The index of the member under `key`, or -1.
    qsizetype find(JsonKeys::Key key) const;
    QJsonValueConstRef valueAt(qsizetype index) const { return *(m_object.constBegin() + index); }
    // The readings of the member at `at` (-1: none).
    QString describeAt(qsizetype at) const;
    QString asSentAt(qsizetype at) const;
    // `text` takes the member at `at` as `read` reads it, kept in `block`.
    void keep(qsizetype at, QString& text, TextBlock& block, QString (JsonMembers::*read)(qsizetype) const) const;

    QJsonObject m_object;
    QCborMap m_members;
    bool m_isObject = false;
    const JsonKeys& m_keys;
    JsonKeys::Places& m_places;
};
