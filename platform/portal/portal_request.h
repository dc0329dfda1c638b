// One request of the desktop portal. The portal names a request's object after the caller's bus
// name and the handle_token the caller gives, so its Response is listened for before the call
// that opens it is made, and cannot be missed.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QEventLoop;

namespace brenvik::platform::portal {

class PortalRequest final : public QObject {
    Q_OBJECT

  public:
    explicit PortalRequest(QDBusConnection bus);
    ~PortalRequest() override;

    // A fresh token for a request or a session: unique in this process.
    static QString NewToken();

    // The handle_token to give the call.
    const QString& token() const { return token_; }
    // Waits at most timeoutMs for the Response; false when none came.
    bool await(int timeoutMs);
    // The Response's code (0 success, 1 cancelled by the user, 2 other) and results.
    unsigned response() const { return response_; }
    const QVariantMap& results() const { return results_; }

  private slots:
    void onResponse(uint response, const QVariantMap& results);

  private:
    QDBusConnection bus_;
    QString token_;
    QString path_;
    bool answered_ = false;
    unsigned response_ = 2;
    QVariantMap results_;
    QEventLoop* loop_ = nullptr;
};

}  // namespace brenvik::platform::portal
