// The sample content, read once from the JSON files of the data folder: stars, areas, trails and
// their filters, news, activities, live rooms, recommendations, and the seeds of the state
// stores (users, comments, tips, keywords). Days in the files are offsets from today; the store
// places every dated record in time when it loads. A missing or broken file leaves its part
// empty and is reported, never fatal.
#pragma once

#include "demo/content/ActivityRecord.h"
#include "demo/content/AreaProvince.h"
#include "demo/content/ChinaTime.h"
#include "demo/content/DateFilter.h"
#include "demo/content/LiveRecord.h"
#include "demo/content/NewsChannel.h"
#include "demo/content/NewsRecord.h"
#include "demo/content/StarRecord.h"
#include "demo/content/TrailRecord.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

class ContentStore
{
public:
    // Reads every file of `dataDir`, dating the content relative to `today`. False when the
    // folder holds no trails or no stars at all; the problems are in errors().
    bool load(const QString& dataDir, const QDate& today = ChinaTime::today());
    QStringList errors() const { return m_errors; }

    // The hand-made stars, which the follow guide and search offer.
    const QList<StarRecord>& stars() const { return m_stars; }
    // Every star of the directory: the hand-made ones, then the generated ones (StarGenerator).
    const QList<StarRecord>& directoryStars() const { return m_directoryStars; }
    // Any star of the directory by id.
    const StarRecord* star(const QString& id) const;

    const QList<AreaProvince>& provinces() const { return m_provinces; }
    const AreaProvince* province(const QString& code) const;
    const AreaCity* city(const QString& code) const;

    const QList<TrailRecord>& trails() const { return m_trails; }
    const TrailRecord* trail(const QString& id) const;

    const QJsonArray& categories() const { return m_categories; }
    const QList<DateFilter>& dateFilters() const { return m_dateFilters; }
    const DateFilter* dateFilter(const QString& id) const;
    // The two category ids the home screen opens the trail list with.
    QString recommendedTypeId() const { return m_recommendedTypeId; }
    QString hotTypeId() const { return m_hotTypeId; }
    QString categoryName(const QString& typeId) const;

    const QList<NewsChannel>& newsChannels() const { return m_newsChannels; }
    QString newsChannelName(const QString& typeId) const;
    const QList<NewsRecord>& news() const { return m_news; }
    const NewsRecord* newsItem(const QString& id) const;

    const QList<ActivityRecord>& activities() const { return m_activities; }
    const ActivityRecord* activity(const QString& id) const;

    const QList<LiveRecord>& lives() const { return m_lives; }
    const LiveRecord* live(const QString& id) const;

    const QJsonObject& recommendations() const { return m_recommendations; }
    const QJsonObject& appInfo() const { return m_appInfo; }

    // Seeds of the state stores: users, comments, tips and hot keywords, as read.
    QJsonArray seedUsers() const { return m_seeds.value(QStringLiteral("users")).toArray(); }
    QJsonArray seedComments() const { return m_seeds.value(QStringLiteral("comments")).toArray(); }
    QJsonArray seedTips() const { return m_seeds.value(QStringLiteral("tips")).toArray(); }
    QJsonArray seedKeywords() const { return m_seeds.value(QStringLiteral("keywords")).toArray(); }

private:
    QJsonObject readFile(const QString& dataDir, const QString& name);
    void loadStars(const QJsonObject& document);
    void addGeneratedStars();
    void loadAreas(const QJsonObject& document);
    void loadFilters(const QJsonObject& document);
    void loadTrails(const QJsonObject& document, const QDate& today);
    void loadNews(const QJsonObject& document, const QDate& today);
    void loadActivities(const QJsonObject& document, const QDate& today);
    void loadLives(const QJsonObject& document, const QDate& today);

    QStringList m_errors;
    QList<StarRecord> m_stars;
    QList<StarRecord> m_directoryStars;
    QHash<QString, qsizetype> m_starIndex; // id -> position in m_directoryStars
    QList<AreaProvince> m_provinces;
    QHash<QString, AreaCity> m_cities;
    QList<TrailRecord> m_trails;
    QJsonArray m_categories;
    QList<DateFilter> m_dateFilters;
    QString m_recommendedTypeId;
    QString m_hotTypeId;
    QList<NewsChannel> m_newsChannels;
    QList<NewsRecord> m_news;
    QList<ActivityRecord> m_activities;
    QList<LiveRecord> m_lives;
    QJsonObject m_recommendations;
    QJsonObject m_appInfo;
    QJsonObject m_seeds;
};
