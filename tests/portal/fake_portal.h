// A stand-in for the desktop portal's remote desktop on the session bus, for tests: it owns
// org.freedesktop.portal.Desktop on a connection of its own, served by a thread of its own, and
// answers CreateSession, SelectDevices and Start as the portal does (a reply with the request's
// path, then the request's Response signal), records what it was asked, and takes the keys.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QThread>
#include <QVariantMap>

namespace brenvik::tests {

class FakePortal final : public QDBusVirtualObject {
  public:
    // What Start answers: granted (0), cancelled by the user (1), or nothing at all.
    enum class Consent { kGranted, kRefused, kNoAnswer };

    struct Key {
        std::uint32_t keysym;
        std::uint32_t state;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // Starts serving; false from started() when the name could not be taken.
    FakePortal();
    ~FakePortal() override;

    bool started() const { return started_; }
    void setConsent(Consent c);
    // The restore token Start gives (none when empty).
    void setRestoreToken(const std::string& token);

    // What the last SelectDevices was given, the keys taken, and whether the session was closed.
    QVariantMap selectOptions();
    std::vector<Key> keys();
    bool closed();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  private:
    void respond(const QDBusConnection& c, const QString& request, unsigned code,
                 const QVariantMap& results);

    QThread thread_;
    QDBusConnection bus_;
    bool started_ = false;
    std::mutex mutex_;
    Consent consent_ = Consent::kGranted;
    std::string restoreToken_;
    QString session_;
    QVariantMap selectOptions_;
    std::vector<Key> keys_;
    bool closed_ = false;
};

}  // namespace brenvik::tests
