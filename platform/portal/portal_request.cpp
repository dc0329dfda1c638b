/*
 * Listens for the Response of a request object whose path it works out itself, then lets await run
 * a nested event loop until onResponse or the timer ends it. A Response that comes before await is
 * kept, and await then returns at once. The caller must pass token() in its call, since the path
 * ends in it.
 */
#include "platform/portal/portal_request.h"

#include <atomic>

#include <unistd.h>
#include <QEventLoop>
#include <QTimer>

namespace brenvik::platform::portal {
namespace {

constexpr char kRequest[] = "org.freedesktop.portal.Request";

}  // namespace

PortalRequest::PortalRequest(QDBusConnection bus) : bus_(std::move(bus)), token_(NewToken()) {
    // ":1.42" asks as "1_42".
    QString sender = bus_.baseService();
    sender.remove(0, 1).replace('.', '_');
    path_ = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token_;
    bus_.connect(QString(), path_, kRequest, "Response", this, SLOT(onResponse(uint, QVariantMap)));
}

PortalRequest::~PortalRequest() {
    bus_.disconnect(QString(), path_, kRequest, "Response", this,
                    SLOT(onResponse(uint, QVariantMap)));
}

QString PortalRequest::NewToken() {
    // Atomic, so threads cannot draw the same number; process 4242 gets brenvik_4242_1 first.
    static std::atomic<unsigned> count{0};
    return QString("brenvik_%1_%2").arg(::getpid()).arg(++count);
}

bool PortalRequest::await(int timeoutMs) {
    if (answered_) return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // Null except while the loop runs, so onResponse merely records an answer that comes at
    // another time.
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    return answered_;
}

void PortalRequest::onResponse(uint response, const QVariantMap& results) {
    answered_ = true;
    response_ = response;
    results_ = results;
    if (loop_ != nullptr) loop_->quit();
}

}  // namespace brenvik::platform::portal
