#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// What one share target receives: a title and an address for the chat and feed targets, a text
// for the microblog.
struct ShareTargetContent
{
    QString title;
    QString url;
    QString text;

    bool operator==(const ShareTargetContent&) const = default;
};

// The share service's content object: the title, the link resource and what each target gets.
// The service keeps one (its default content) that every share fills anew before it presents
// the sheet.
class ShareContent
{
public:
    // The platform names of the targets, as the sheet lists them.
    static const QString kSina;
    static const QString kWeChatSession;
    static const QString kWeChatTimeline;
    static const QString kQQ;
    static const QString kQZone;
    // The five targets in the sheet's order: microblog, WeChat chat, WeChat Moments, QQ, QZone.
    static QStringList standardTargets();

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // The address of the link resource that goes with the share.
    QString urlResource() const { return m_urlResource; }
    void setUrlResource(const QString& url) { m_urlResource = url; }

    // What the target receives; empty for a target that was not set.
    ShareTargetContent target(const QString& name) const { return m_targets.value(name); }
    bool hasTarget(const QString& name) const { return m_targets.contains(name); }
    void setTarget(const QString& name, const ShareTargetContent& content) { m_targets.insert(name, content); }
    QStringList configuredTargets() const;
    // Forgets every per-target setting.
    void clearTargets() { m_targets.clear(); }

    bool operator==(const ShareContent&) const = default;

private:
    QString m_title;
    QString m_urlResource;
    QHash<QString, ShareTargetContent> m_targets;
};
