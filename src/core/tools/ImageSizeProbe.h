#pragma once

#include <QObject>
#include <QSize>
#include <QUrl>
#include <QVariant>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Finds the pixel size of a remote picture: first from a few bytes of the file asked for with a
// "Range" header, then, when those give no size, by downloading the whole file and reading the
// size from its header. Neither answer is held past what it may hold: the first no longer than the
// range, the whole file no longer than kMaxWholeFileBytes, each checked on the announced length
// and on every arrival.
// Runs on the event loop; one probe per call, deleted when it has answered.
class ImageSizeProbe : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(QSize)>;

    // `address` is a QUrl or a text; only http and https addresses are probed. The completion runs
    // exactly once, always after this call has returned, with QSize() on any failure.
    static void start(const QVariant& address, Completion completion);

    static constexpr int kTimeoutMs = 30000;
    // A picture file larger than this is not downloaded to the end.
    static constexpr qint64 kMaxWholeFileBytes = 64 * 1024 * 1024;

private:
    ImageSizeProbe(const QUrl& url, Completion completion);

    static QUrl probedUrl(const QVariant& address);
    // How many bytes a "Range" header value asks for.
    static qint64 bytesAskedFor(const QByteArray& range);
    void requestHeaderBytes();
    void requestWholeFile();
    QNetworkReply* get(const QByteArray& range);
    void finish(QSize size);

    QNetworkAccessManager* m_network;
    QUrl m_url;
    QString m_extension;
    Completion m_completion;
};
