// The demo server: the application's API server (<base>mirelo-war-2.0.0/<Action>/index.do) and
// media upload server (<base>media/upload.do) on one port, with the sample content, generated
// pictures (<base>img/<kind>/<seed>.png?w=&h=&t=), small web pages (<base>pages/...) and one
// admin request (POST <base>admin/expire-sessions) that ends every session so the application's
// expiry flow can be seen; the admin requests answer only POSTs from this machine that no web page
// sent (no Origin header), and the API only the application's own requests (ApiAdmission).
#pragma once

#include "demo/content/ContentStore.h"
#include "demo/media/MediaStore.h"
#include "demo/media/StreamStore.h"
#include "demo/pictures/PictureGenerator.h"
#include "demo/server/DemoOptions.h"
#include "demo/server/DemoRequest.h"
#include "demo/server/DemoResponse.h"
#include "demo/state/AccountStore.h"
#include "demo/state/InteractionStore.h"
#include "demo/state/JoinStore.h"

#include <QHostAddress>
#include <QObject>
#include <QStringList>

#include <memory>

class ApiRouter;
class DemoHttpServer;

class DemoServer : public QObject
{
    Q_OBJECT
public:
    static const QString kApiSegment; // "mirelo-war-2.0.0"

    explicit DemoServer(DemoOptions options = {}, QObject* parent = nullptr);
    ~DemoServer() override;

    // Reads the sample content once, dated relative to `today` (today in China by the server's
    // clock when not given), then the accounts kept in the state file, if any. False when the
    // content holds no trails or no stars; loadErrors() says what went wrong. A state file that
    // cannot be read is reported there and left aside: the server starts with the sample users
    // and replaces the file at the first change.
    bool load();
    bool load(const QDate& today);
    QStringList loadErrors() const { return m_content.errors() + m_stateErrors; }

    // Starts listening; the port (a free one for 0), or 0 when it cannot listen.
    quint16 listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return m_port; }
    QString baseUrl() const; // "http://127.0.0.1:<port>/"

    QStringList servedActions() const;

    // Starts making the demo video served under /streams/ (a replay, highlights, a live stream).
    bool startStreams() { return m_streams.start(); }

    // Answers one request; used by the HTTP side and directly by tests.
    DemoResponse handle(const DemoRequest& request);

signals:
    // A verification code was sent to `phone` (registration, password reset, binding). The demo
    // sends no text messages; its terminal shows the code instead.
    void codeIssued(const QString& phone, const QString& code);

private:
    DemoResponse answerApi(const DemoRequest& request, const QString& action);
    DemoResponse answerUpload(const DemoRequest& request);
    DemoResponse answerUploadedFile(const DemoRequest& request);
    DemoResponse answerStream(const DemoRequest& request) const;
    DemoResponse answerPicture(const DemoRequest& request);
    DemoResponse answerPage(const DemoRequest& request);
    DemoResponse answerArticle(const DemoRequest& request) const;
    DemoResponse answerAdmin(const DemoRequest& request);
    DemoResponse answerIndex() const;
    void restoreState();
    // Writes the accounts to the state file when they changed since they were last read or written.
    void saveState();

    DemoOptions m_options;
    ContentStore m_content;
    AccountStore m_accounts;
    InteractionStore m_interactions;
    JoinStore m_joins;
    MediaStore m_media;
    StreamStore m_streams;
    PictureGenerator m_pictures;
    std::unique_ptr<ApiRouter> m_router;
    DemoHttpServer* m_http;
    QHostAddress m_address;
    quint16 m_port = 0;
    QStringList m_stateErrors;
    QByteArray m_savedState; // what the state file holds, as far as this server knows
};
