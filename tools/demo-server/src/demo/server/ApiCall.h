// One call of an API action as a handler sees it.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

struct ApiCall
{
    QString action;
    QByteArray method;
    QMap<QString, QString> params;
    // The user whose live session token came as `se`; empty when none was sent.
    QString userId;
    QString sessionToken;

    QString param(const QString& key) const { return params.value(key).trimmed(); }
    bool has(const QString& key) const { return params.contains(key); }
};
