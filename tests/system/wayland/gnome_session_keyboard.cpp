// The session's keyboard for a headless GNOME Shell, which has no input device of its own: a
// remote desktop session of mutter's own (org.gnome.Mutter.RemoteDesktop, which asks nobody)
// whose virtual keyboard is there from the start, as a desktop's keyboard is. It prints "ready"
// once the keyboard is there, then types each line read from standard input (characters of
// Latin-1, the line's end as Return) into whichever window has the focus, and ends at the end
// of its input. A test uses it to see which window has the keyboard focus.
#include <cstdio>

#include <unistd.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSocketNotifier>

namespace {

constexpr char kMutter[] = "org.gnome.Mutter.RemoteDesktop";
constexpr unsigned kShiftL = 0xffe1;
constexpr unsigned kReturn = 0xff0d;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage made = bus.call(QDBusMessage::createMethodCall(
        kMutter, "/org/gnome/Mutter/RemoteDesktop", kMutter, "CreateSession"));
    if (made.type() != QDBusMessage::ReplyMessage) {
        std::printf("no remote desktop session: %s\n", qPrintable(made.errorMessage()));
        return 1;
    }
    const QString session = made.arguments().at(0).value<QDBusObjectPath>().path();
    const auto call = [&](const char* method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            kMutter, session, "org.gnome.Mutter.RemoteDesktop.Session", method);
        m.setArguments(args);
        return bus.call(m).type() == QDBusMessage::ReplyMessage;
    };
    const auto tap = [&](unsigned keysym) {
        return call("NotifyKeyboardKeysym", {keysym, true}) &&
               call("NotifyKeyboardKeysym", {keysym, false});
    };
    // mutter makes the virtual keyboard with its first key.
    if (!call("Start", {}) || !tap(kShiftL)) {
        std::printf("the remote desktop session did not start\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            app.quit();
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(buf[i]);
            tap(c == '\n' ? kReturn : c);
        }
    });
    return app.exec();
}
