// Every text notice shown while the log lives, in order, the ones a later notice replaced on the
// shared panel included.
#pragma once

#include <QObject>
#include <QStringList>

#include "platform/ui/HUDNotices.h"

class NoticeLog
{
public:
    NoticeLog()
    {
        QObject::connect(HUDNotices::shared(), &HUDNotices::textShown, &m_receiver, [this](const QString& text) { m_texts << text; });
    }
    NoticeLog(const NoticeLog&) = delete;
    NoticeLog& operator=(const NoticeLog&) = delete;

    const QStringList& texts() const { return m_texts; }
    void clear() { m_texts.clear(); }

private:
    QObject m_receiver;
    QStringList m_texts;
};
