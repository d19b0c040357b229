/*
 * Subscribes to the six keyboard show, hide and frame-change notifications when it is constructed.
 * It appends one Entry for each notification posted, so tests can compare the order of the names
 * and the frames and duration each one carried.
 */
#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/input/KeyboardNotifications.h"

#include <QObject>
#include <QRectF>
#include <QStringList>

// Records the keyboard notifications in the order they are posted, with their frames.
class KeyboardLog : public QObject
{
public:
    struct Entry
    {
        QString name;
        QRectF begin;
        QRectF end;
        double duration = -1;
    };

    KeyboardLog()
    {
        using namespace KeyboardNotifications;
        for (const QString& name :
            { keyboardWillShow, keyboardDidShow, keyboardWillHide, keyboardDidHide, keyboardWillChangeFrame, keyboardDidChangeFrame }) {
            NotificationCenter::defaultCenter()->addObserver(this, name, [this](const Notification& note) {
                // A notification without one of these userInfo keys yields an empty QRectF or a
                // duration of 0, not the -1 default.
                entries.append({ note.name, note.userInfo.value(frameBeginUserInfoKey).toRectF(), note.userInfo.value(frameEndUserInfoKey).toRectF(),
                    note.userInfo.value(animationDurationUserInfoKey).toDouble() });
            });
        }
    }

    // Short names keep the posting order, for example willChangeFrame, then willShow.
    QStringList names() const
    {
        QStringList list;
        for (const Entry& entry : entries)
            list.append(shortName(entry.name));
        return list;
    }

    // "UIKeyboardWillShowNotification" → "willShow".
    static QString shortName(QString name)
    {
        name.remove(QStringLiteral("UIKeyboard")).remove(QStringLiteral("Notification"));
        name[0] = name[0].toLower();
        return name;
    }

    QList<Entry> entries;
};
