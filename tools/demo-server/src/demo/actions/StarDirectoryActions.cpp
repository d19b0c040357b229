/*
 * Registers the star directory and the actions behind one star's page on the router. The directory
 * lists the stars of one area, optionally filtered by name. The star page shows the star, its
 * news, generated albums and video collections, and its fans taken from the seed users. Every list
 * is paged through PageWindow and rendered through RecordJson; who counts as the viewer is worked
 * out per action from the session or a userId parameter.
 */
#include "demo/actions/StarDirectoryActions.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/server/PublicUrls.h"
#include "demo/state/AccountStore.h"
#include "demo/state/InteractionStore.h"

#include <QJsonArray>

namespace {

// Large enough that a region's whole directory arrives as one page.
constexpr int kDirectoryPage = 3000;
// Default page size of the star page's tabs.
constexpr int kStarPage = 10;

void registerDirectory(ApiRouter& router, const DemoContext& context)
{
    // The application sends no session token with this action; the demo answers for the person
    // who logged in last, so that the stars they follow come first.
    router.add(QStringLiteral("QueryAllStarList"), [context](const ApiCall& call) {
        // When no session is given the viewer is the last user to log in, whose follows then mark
        // the stars.
        const QString viewer = call.userId.isEmpty() ? context.accounts.lastSessionUser() : call.userId;
        const QString area = call.param(QStringLiteral("area"));
        const QString keyword = call.param(QStringLiteral("keyword"));
        QList<StarRecord> stars;
        for (const StarRecord& star : context.content.directoryStars()) {
            // The area must match exactly and the keyword is a case-insensitive substring of the
            // star's name; an empty value for either drops that filter.
            if ((area.isEmpty() || star.area == area) && (keyword.isEmpty() || star.name.contains(keyword, Qt::CaseInsensitive)))
                stars << star;
        }
        const RecordJson json(context);
        QJsonArray page;
        for (const StarRecord& star : PageWindow::from(call, kDirectoryPage).apply(stars))
            page.append(json.star(star, viewer));
        return Envelope::ok(page);
    });
}

void registerStarPage(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryStarInfo"), [context](const ApiCall& call) {
        const StarRecord* star = context.content.star(call.param(QStringLiteral("starInfoId")));
        if (!star)
            return Envelope::failure(QStringLiteral("明星不存在"));
        // Without a session the viewer may be named by a userId parameter; the follow marks in the
        // answer are for that user.
        const QString viewer = call.userId.isEmpty() ? call.param(QStringLiteral("userId")) : call.userId;
        return Envelope::ok(RecordJson(context).star(*star, viewer));
    });

    router.add(QStringLiteral("QueryStarNewsInfos"), [context](const ApiCall& call) {
        const QString starId = call.param(QStringLiteral("starInfoId"));
        // The star's own news first, then the rest of the news, so that every page of the tab
        // has something to page through.
        QList<NewsRecord> own;
        QList<NewsRecord> rest;
        for (const NewsRecord& item : context.content.news())
            (item.starIds.contains(starId) ? own : rest) << item;
        // Each group keeps the content order, so the star's own news is followed by the other news
        // in the same order.
        const QList<NewsRecord> items = own + rest;
        const RecordJson json(context);
        QJsonArray page;
        for (const NewsRecord& item : PageWindow::from(call, kStarPage).apply(items))
            page.append(json.news(item));
        return Envelope::ok(page);
    });

    // Albums and video collections: three of each for every star, which the page asks for and
    // shows no row of.
    auto collections = [context](const QString& kind, const QString& idKey, const QString& nameKey, const QStringList& names) {
        // The factory returns one handler per kind, capturing the key names and the row names so
        // albums and video collections share the same code.
        return [context, kind, idKey, nameKey, names](const ApiCall& call) {
            const StarRecord* star = context.content.star(call.param(QStringLiteral("starInfoId")));
            if (!star)
                return Envelope::failure(QStringLiteral("明星不存在"));
            QList<QJsonObject> all;
            for (int i = 0; i < names.size(); ++i) {
                // Ids are the star id and a number from 1, so each star gets its own rows.
                const QString id = QStringLiteral("%1-%2").arg(star->id).arg(i + 1);
                // Each row's name is the star's name plus the row name; the count grows 6, 9, 12
                // for the three rows.
                all << QJsonObject{ { idKey, id }, { nameKey, star->name + names.at(i) }, { QStringLiteral("labelNames"), star->profession },
                    { QStringLiteral("img"), PublicUrls::picture(kind, id, names.at(i), 292, 208) }, { QStringLiteral("num"), 6 + 3 * i } };
            }
            QJsonArray page;
            for (const QJsonObject& item : PageWindow::from(call, kStarPage).apply(all))
                page.append(item);
            return Envelope::ok(page);
        };
    };
    router.add(QStringLiteral("QueryStarAlbumList"), collections(QStringLiteral("album"), QStringLiteral("multimediaAlbumId"),
                                                         QStringLiteral("multimediaAlbumName"), { "写真", "活动照", "剧照" }));
    router.add(QStringLiteral("QueryStarVedioCollections"),
        collections(QStringLiteral("video"), QStringLiteral("collectionId"), QStringLiteral("collectionName"), { "花絮", "采访", "舞台" }));

    // The fans: the demo's users who follow the star first, then the others; never the asker.
    router.add(QStringLiteral("QueryStarFans"), [context](const ApiCall& call) {
        const StarRecord* star = context.content.star(call.param(QStringLiteral("starInfoId")));
        if (!star)
            return Envelope::failure(QStringLiteral("明星不存在"));
        // The asker comes from the session or, without one, from the userId parameter.
        const QString asker = call.userId.isEmpty() ? call.param(QStringLiteral("userId")) : call.userId;
        QList<UserRecord> following;
        QList<UserRecord> others;
        for (const QJsonValue& seed : context.content.seedUsers()) {
            // Seed users are looked up again in the account store, so users missing from it are
            // skipped.
            const UserRecord* user = context.accounts.user(seed.toObject().value(QStringLiteral("userId")).toString());
            if (!user || user->userId == asker)
                continue;
            (context.interactions.followsStar(user->userId, star->id) ? following : others) << *user;
        }
        const RecordJson json(context);
        QJsonArray page;
        // Users who follow the star come first, both groups in seed order; focusStatus tells
        // whether the asker follows each fan.
        for (const UserRecord& user : PageWindow::from(call, kStarPage).apply(following + others)) {
            page.append(QJsonObject{ { QStringLiteral("userInfoId"), user.userInfoId }, { QStringLiteral("nickName"), user.nickName },
                { QStringLiteral("headImg"), json.userHead(user) },
                { QStringLiteral("focusStatus"), context.interactions.followsUser(asker, user.userId) ? 1 : 0 } });
        }
        return Envelope::ok(page);
    });
}

} // namespace

void StarDirectoryActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    registerDirectory(router, context);
    registerStarPage(router, context);
}
