// The tests' own way to the client's transport, which only the client's builders reach in the
// application: the transport's rules are tested on it directly.
#pragma once

#include "core/network/NetworkManager.h"

#include <functional>

class NetworkManagerTestDoor
{
public:
    using Failed = std::function<void(const HttpError& error)>;

    static HttpSessionManager* sharedHttpManager() { return NetworkManager::transport(); }
    static DataTask get(const QString& url, const NetworkManager::Parameters& parameters, NetworkManager::SucceedCallback succeed, Failed failed = {})
    {
        return NetworkManager::transportGet(url, parameters, std::move(succeed), std::move(failed));
    }
    // A GET whose body `read` reads on the session's reading threads, its outcome handed over raw.
    static DataTask getReading(const QString& url, HttpSessionManager::Reader read, HttpSessionManager::Success succeed, Failed failed)
    {
        return NetworkManager::transport()->GETReading(url, {}, std::move(read), std::move(succeed), std::move(failed));
    }
    // A GET whose reply's list is made into records where it is read.
    static DataTask getMaking(const QString& url, const NetworkManager::Parameters& parameters, NetworkManager::RecordsMaker make,
        NetworkManager::SucceedCallback succeed, Failed failed = {})
    {
        return NetworkManager::transportGetMaking(url, parameters, std::move(make), std::move(succeed), std::move(failed));
    }
    // A GET whose raw body a reader of the caller's own reads.
    static DataTask getRead(const QString& url, const NetworkManager::Parameters& parameters, NetworkManager::EnvelopeReader read,
        NetworkManager::SucceedCallback succeed, Failed failed = {})
    {
        return NetworkManager::transportGetRead(url, parameters, std::move(read), std::move(succeed), std::move(failed));
    }
    static DataTask post(
        const QString& url, const NetworkManager::Parameters& parameters, NetworkManager::SucceedCallback succeed, Failed failed = {})
    {
        return NetworkManager::transportPost(url, parameters, std::move(succeed), std::move(failed));
    }
    static DataTask uploadFile(const QByteArray& imageData, const QString& url, NetworkManager::SucceedCallback succeed, Failed failed = {})
    {
        return NetworkManager::transportUpload(imageData, url, std::move(succeed), std::move(failed));
    }
};
