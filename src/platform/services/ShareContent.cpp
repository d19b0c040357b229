/*
 * Defines the five target names and lists the targets that a content object has settings for.
 */
#include "platform/services/ShareContent.h"

#include <algorithm>

const QString ShareContent::kSina = QStringLiteral("sina");
const QString ShareContent::kWeChatSession = QStringLiteral("wxsession");
const QString ShareContent::kWeChatTimeline = QStringLiteral("wxtimeline");
const QString ShareContent::kQQ = QStringLiteral("qq");
const QString ShareContent::kQZone = QStringLiteral("qzone");

QStringList ShareContent::standardTargets() { return { kSina, kWeChatSession, kWeChatTimeline, kQQ, kQZone }; }

QStringList ShareContent::configuredTargets() const
{
    // QHash keys come in no fixed order, so sorting makes the list stable; "sina" and "qq" always
    // list as qq, sina.
    QStringList names = m_targets.keys();
    std::sort(names.begin(), names.end());
    return names;
}
