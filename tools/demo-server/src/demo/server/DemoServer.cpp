/*
 * Wires the content, account, interaction, join, media, stream and picture stores, the action
 * router and the HTTP listener into one object, and routes each request by its path. The
 * constructor gives the router a session lookup into the account store, gives every action group
 * one context built from the same stores and clock, and turns issued codes into a signal. load()
 * reads the content, seeds the account, interaction and join stores from its seed users, and only
 * then restores the kept accounts. After each admitted API call and each session expiry,
 * saveState() writes the accounts back if their serialized form changed.
 */
#include "demo/server/DemoServer.h"
#include "demo/content/ChinaTime.h"

#include "demo/actions/AccountActions.h"
#include "demo/actions/ActivityActions.h"
#include "demo/actions/ActivityDetailActions.h"
#include "demo/actions/AppActions.h"
#include "demo/actions/CityActions.h"
#include "demo/actions/CommentActions.h"
#include "demo/actions/DiscoverActions.h"
#include "demo/actions/HighlightActions.h"
#include "demo/actions/JoinActions.h"
#include "demo/actions/LiveActions.h"
#include "demo/actions/LiveCommentActions.h"
#include "demo/actions/LiveRoomActions.h"
#include "demo/actions/MineActions.h"
#include "demo/actions/NewsActions.h"
#include "demo/actions/SearchActions.h"
#include "demo/actions/StarActions.h"
#include "demo/actions/StarDirectoryActions.h"
#include "demo/actions/TipActions.h"
#include "demo/actions/TrailDetailActions.h"
#include "demo/actions/TrailListActions.h"
#include "demo/server/ApiAdmission.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/DemoHttpServer.h"
#include "demo/server/DemoLog.h"
#include "demo/server/PublicUrls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

// handle() never compares paths against this segment; it only appears in the index text.
const QString DemoServer::kApiSegment = QStringLiteral("mirelo-war-2.0.0");

// m_accounts and m_media read m_options while being built. That works only because m_options is
// declared before them in the header. Moving it below them would hand them unset values. m_http
// gets this as its parent, so Qt deletes it with the server.
DemoServer::DemoServer(DemoOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_accounts(m_options.sessionTtlSeconds, m_options.clock)
    , m_media(m_options.uploadToken)
    , m_router(std::make_unique<ApiRouter>([this](const QString& token) { return m_accounts.userForSession(token); }))
    , m_http(new DemoHttpServer([this](const DemoRequest& request) { return handle(request); }, this))
{
    // Each code the account store issues is re-emitted as codeIssued, so whoever connects to the
    // signal can show it.
    m_accounts.setCodeListener([this](const QString& phone, const QString& code) { emit codeIssued(phone, code); });
    // Every action group below gets this same context, so all actions read and change the same
    // stores and see the same clock.
    const DemoContext context{ m_content, m_accounts, m_interactions, m_joins, m_options.clock };
    AppActions::registerIn(*m_router, context);
    AccountActions::registerIn(*m_router, context);
    TrailListActions::registerIn(*m_router, context);
    TrailDetailActions::registerIn(*m_router, context);
    StarActions::registerIn(*m_router, context);
    TipActions::registerIn(*m_router, context);
    CommentActions::registerIn(*m_router, context);
    SearchActions::registerIn(*m_router, context);
    NewsActions::registerIn(*m_router, context);
    ActivityActions::registerIn(*m_router, context);
    LiveActions::registerIn(*m_router, context);
    LiveRoomActions::registerIn(*m_router, context);
    LiveCommentActions::registerIn(*m_router, context);
    JoinActions::registerIn(*m_router, context);
    CityActions::registerIn(*m_router, context);
    HighlightActions::registerIn(*m_router, context);
    ActivityDetailActions::registerIn(*m_router, context);
    StarDirectoryActions::registerIn(*m_router, context);
    DiscoverActions::registerIn(*m_router, context);
    MineActions::registerIn(*m_router, context);
}

// Defined here, where ApiRouter is a complete type, so that m_router's unique_ptr can delete it.
DemoServer::~DemoServer() = default;

// The day comes from ChinaTime using the configured clock, so a test clock moves the content's
// dates too.
bool DemoServer::load() { return load(ChinaTime::today(m_options.clock)); }

bool DemoServer::load(const QDate& today)
{
    // Seeding runs even when the content fails to load, and the result is returned only after the
    // state is restored.
    const bool loaded = m_content.load(m_options.dataDir, today);
    m_accounts.seed(m_content.seedUsers(), today);
    m_interactions.seed(m_content.seedUsers(), m_content.seedComments(), m_content.seedTips(), m_content.seedKeywords());
    m_joins.seed(m_content.seedUsers());
    // Restoring comes last, so the kept accounts are applied after the sample users have been
    // seeded.
    restoreState();
    return loaded;
}

void DemoServer::restoreState()
{
    // Cleared first so that a second load() reports only its own state problems. This also stops
    // saveState() from comparing against an older file image.
    m_savedState.clear();
    m_stateErrors.clear();
    // With no state file configured, nothing is read here, and saveState() returns early as well.
    if (m_options.stateFile.isEmpty())
        return;
    QFile file(m_options.stateFile);
    // A missing file is a first run, not an error. m_savedState stays empty, and any serialized
    // object differs from empty, so the first saveState() writes the file.
    if (!file.exists())
        return;
    // The file is this server's own and small; one a hundred times larger is not.
    constexpr qint64 kMaxStateBytes = 16 * 1024 * 1024;
    // A file that will not open and one over 16 MiB take the same path. Both are reported, and the
    // empty m_savedState makes the next save replace the file.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxStateBytes) {
        m_stateErrors << QStringLiteral("cannot read the kept accounts in %1; starting without them").arg(m_options.stateFile);
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Picks the first problem found: the parser's message, then a document that is not an object.
    // An empty error means the object can be handed to the account store.
    QString error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                    : !document.isObject()                       ? QStringLiteral("not a JSON object")
                                                                 : QString();
    // On success the restored accounts are serialized again, not kept as the file's bytes.
    // saveState() then compares like with like and skips writing until an account changes.
    if (error.isEmpty() && m_accounts.restore(document.object(), &error)) {
        m_savedState = QJsonDocument(m_accounts.saved()).toJson(QJsonDocument::Compact);
        return;
    }
    // Here error holds either the parse or shape problem found above, or whatever restore() wrote
    // into it.
    m_stateErrors << QStringLiteral("the kept accounts in %1 are broken (%2); starting without them").arg(m_options.stateFile, error);
}

void DemoServer::saveState()
{
    if (m_options.stateFile.isEmpty())
        return;
    // The compact form is compared with the last known file content, so an API call that changes
    // no account writes nothing.
    const QByteArray state = QJsonDocument(m_accounts.saved()).toJson(QJsonDocument::Compact);
    if (state == m_savedState)
        return;
    // On a first run the folder may not exist yet; mkpath creates it together with its parents.
    QDir().mkpath(QFileInfo(m_options.stateFile).absolutePath());
    // Written aside and renamed into place: a server stopped halfway leaves the old file whole.
    QSaveFile file(m_options.stateFile);
    // Password digests are in it: for the user alone.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(state) != state.size() || !file.commit()) {
        // When any step fails, QSaveFile leaves the old file on disk as it was. m_savedState is
        // also unchanged, so the next call tries again.
        qCWarning(lcDemoServer).noquote() << "cannot keep the accounts in" << m_options.stateFile << ":" << file.errorString();
        return;
    }
    // Recorded only after a successful commit, so it mirrors what is on disk.
    m_savedState = state;
}

quint16 DemoServer::listen(const QHostAddress& address, quint16 port)
{
    m_address = address;
    // The address is kept for baseUrl(). When listening fails, m_port is 0 and baseUrl() names
    // port 0.
    m_port = m_http->listen(address, port);
    return m_port;
}

QString DemoServer::baseUrl() const
{
    const QString host
        = m_address.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(m_address.toString()) : m_address.toString();
    return QStringLiteral("http://%1:%2/").arg(host).arg(m_port);
}

QStringList DemoServer::servedActions() const { return m_router->actions(); }

// Checks run in order and the first match answers. Any path ending in /index.do is an API call
// whatever precedes it, so /media/files/x/index.do goes to answerApi, not to the media branches.
DemoResponse DemoServer::handle(const DemoRequest& request)
{
    const QString& path = request.path;
    if (path.endsWith(QLatin1String("/index.do"))) {
        const QStringList segments = path.split(QLatin1Char('/'));
        // For example, /seg/Login/index.do splits into "", seg, Login and index.do, and Login is
        // the action. /index.do alone splits into two and yields "".
        return answerApi(request, segments.size() >= 2 ? segments.at(segments.size() - 2) : QString());
    }
    if (path == QLatin1String("/media/upload.do"))
        return answerUpload(request);
    if (path.startsWith(QLatin1String("/media/files/")))
        return answerUploadedFile(request);
    if (path.startsWith(QLatin1String("/streams/")))
        return answerStream(request);
    if (path.startsWith(QLatin1String("/img/")))
        return answerPicture(request);
    if (path.startsWith(QLatin1String("/pages/")))
        return answerPage(request);
    if (path.startsWith(QLatin1String("/article/")))
        return answerArticle(request);
    if (path.startsWith(QLatin1String("/admin/")))
        return answerAdmin(request);
    if (path == QLatin1String("/"))
        return answerIndex();
    return DemoResponse::notFound();
}

DemoResponse DemoServer::answerApi(const DemoRequest& request, const QString& action)
{
    // A refused request returns before the router runs, so it neither changes state nor triggers a
    // save or a log line here.
    if (const std::optional<DemoResponse> refused = ApiAdmission::refusal(request))
        return *refused;
    const QJsonObject reply = m_router->answer(action, request.method, request.params);
    // Runs after every admitted call, whatever it did. It writes only when the accounts'
    // serialized form changed.
    saveState();
    // The action as the request named it only when it is a name: the log is read in a terminal.
    qCInfo(lcDemoServer).noquote() << request.method << (ApiRouter::isActionName(action) ? action : QStringLiteral("(no action name)")) << "->"
                                   << reply.value(QStringLiteral("errorcode")).toInt();
    return DemoResponse::json(PublicUrls::resolve(reply, request.baseUrl).toObject());
}

DemoResponse DemoServer::answerUpload(const DemoRequest& request)
{
    // The upload's fields go into the reply as they come, under errorid, message and relurls,
    // outside the API envelope.
    const UploadResult result = m_media.upload(request);
    qCInfo(lcDemoServer).noquote() << "upload ->" << result.errorid;
    return DemoResponse::json({ { QStringLiteral("errorid"), result.errorid }, { QStringLiteral("message"), result.message },
        { QStringLiteral("relurls"), result.relurls } });
}

DemoResponse DemoServer::answerUploadedFile(const DemoRequest& request)
{
    // Looked up by the whole request path, whereas streams are looked up by what follows
    // /streams/.
    const std::optional<MediaStore::StoredFile> file = m_media.file(request.path);
    return file ? DemoResponse::bytes(file->data, file->contentType) : DemoResponse::notFound();
}

DemoResponse DemoServer::answerStream(const DemoRequest& request) const
{
    // For example, /streams/live/a.m3u8 is looked up as live/a.m3u8.
    const std::optional<StreamStore::StoredFile> file = m_streams.file(request.path.mid(QStringLiteral("/streams/").size()));
    return file ? DemoResponse::bytes(file->data, file->contentType) : DemoResponse::notFound();
}

DemoResponse DemoServer::answerPicture(const DemoRequest& request)
{
    // Only a lowercase kind of 1 to 16 letters and a seed of 1 to 64 letters, digits, _ or - reach
    // the generator. For example, /img/star/42.png gives kind star and seed 42.
    static const QRegularExpression picturePath(QStringLiteral("^/img/([a-z]{1,16})/([A-Za-z0-9_-]{1,64})\\.png$"));
    const QRegularExpressionMatch match = picturePath.match(request.path);
    if (!match.hasMatch())
        return DemoResponse::notFound();
    // A missing or non-numeric w or h reaches the generator as 0, since toInt() returns 0 on
    // failure.
    const QByteArray png = m_pictures.png(match.captured(1), match.captured(2), request.param(QStringLiteral("t")),
        request.param(QStringLiteral("w")).toInt(), request.param(QStringLiteral("h")).toInt());
    return DemoResponse::bytes(png, "image/png");
}

DemoResponse DemoServer::answerPage(const DemoRequest& request)
{
    // The title is cut to 100 characters before escaping, so the query text shows as text rather
    // than markup. An empty or missing t falls back to the default title.
    const QString title = request.param(QStringLiteral("t")).left(100).toHtmlEscaped();
    return DemoResponse::html(
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
                       "<title>%1</title><style>body{font-family:sans-serif;margin:24px;color:#333}h1{font-size:20px;color:#ff4e00}</style>"
                       "</head><body><h1>%1</h1><p>澜叶演示服务器的页面。</p></body></html>")
            .arg(title.isEmpty() ? QStringLiteral("澜叶") : title));
}

DemoResponse DemoServer::answerArticle(const DemoRequest& request) const
{
    // Only 1 to 12 digits name an article, so /article/abc.html is refused without asking
    // NewsActions. An empty page from articlePage() is answered with 404 as well.
    static const QRegularExpression articlePath(QStringLiteral("^/article/([0-9]{1,12})\\.html$"));
    const QRegularExpressionMatch match = articlePath.match(request.path);
    const QString page = match.hasMatch() ? NewsActions::articlePage(m_content, match.captured(1)) : QString();
    return page.isEmpty() ? DemoResponse::notFound() : DemoResponse::html(page);
}

DemoResponse DemoServer::answerAdmin(const DemoRequest& request)
{
    // Ending everybody's session is for the person at this machine, however far the server can
    // be reached (--host).
    if (!request.peer.isLoopback()) {
        qCWarning(lcDemoServer).noquote() << "admin: refused a request from" << request.peer.toString();
        return DemoResponse::text(403, QStringLiteral("admin requests are answered from this machine only\n"));
    }
    // A page in a browser of this machine reaches the loopback too: a link or an image it shows
    // sends a GET, and a form or a script it runs sends its Origin. Only a request that no page
    // made, such as curl's POST, ends the sessions.
    if (request.headers.contains("origin")) {
        qCWarning(lcDemoServer).noquote() << "admin: refused a request sent by a web page";
        return DemoResponse::text(403, QStringLiteral("admin requests are not answered to web pages\n"));
    }
    // The checks run peer, then Origin, then method, then path. So only a local POST with no
    // Origin header reaches a path, and an unknown path then gets 404.
    if (request.method != "POST")
        return DemoResponse::methodNotAllowed("POST");
    if (request.path == QLatin1String("/admin/expire-sessions")) {
        // Returns how many sessions ended; the reply reports that count as {"expired": n}.
        const int expired = m_accounts.expireAllSessions();
        // Kept sessions end too: a restarted server must not bring them back.
        saveState();
        qCInfo(lcDemoServer).noquote() << "admin: expired" << expired << "sessions";
        return DemoResponse::json({ { QStringLiteral("expired"), expired } });
    }
    return DemoResponse::notFound();
}

DemoResponse DemoServer::answerIndex() const
{
    // Lists, space-separated, every action the router holds after the fixed route summary.
    return DemoResponse::text(200, QStringLiteral("Mirelo demo server\nAPI: /%1/<Action>/index.do\nupload: /media/upload.do\n"
                                                  "admin: POST /admin/expire-sessions\nactions: %2\n")
                                       .arg(kApiSegment, servedActions().join(QLatin1Char(' '))));
}
