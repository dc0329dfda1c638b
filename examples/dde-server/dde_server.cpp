// brenvik-dde-server: a small server of DDE conversations for Brenvik scripts, over the D-Bus
// session bus. Copy it as the start of your own server: the protocol is all in the class below.
//
//   brenvik-dde-server [--name BUSNAME] [--record FILE] [--stall] [TOPIC...]
//
// It serves the topics named (every topic when none is), keeps the items that clients poke, and
// answers requests for them; the item "Topics" lists the topics it serves, separated by tabs.
// --name      the bus name to own; by default "org.brenvik.dde." and the program's file name with
//             every character other than A-Z, a-z, 0-9 and "_" replaced by "_", which is the name
//             a script's DDE LINK looks for when the service is the program's file name
// --record    appends a line for every call to FILE ("poke TOPIC ITEM DATA", "execute TOPIC
//             COMMAND", ...), for tests and for watching what a script sends
// --stall     accepts conversations but never answers a request or a poke (to test time-outs)
//
// The server ends when its bus goes away, or when it is killed (SIGTERM, Ctrl+C); it writes the
// record as it goes, so nothing is lost either way.
#include <cstdio>
#include <utility>

#include <unistd.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

namespace {

constexpr const char* kObjectPath = "/org/brenvik/Dde";
constexpr const char* kRefused = "org.brenvik.Dde1.Error.Refused";

// The bus name a DDE LINK uses for a service that is not a bus name of its own.
QString DefaultBusName(const QString& program) {
    QString name = QStringLiteral("org.brenvik.dde.");
    if (!program.isEmpty() && program[0].isDigit()) name += QLatin1Char('_');
    for (const char32_t c : program.toUcs4()) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        name += plain ? QChar(static_cast<char16_t>(c)) : QLatin1Char('_');
    }
    return name;
}

}  // namespace

// The object every client calls, at /org/brenvik/Dde. Each public slot is one method of the
// interface org.brenvik.Dde1; QDBusContext gives the message being answered, for error replies
// and for the client's unique bus name.
class DdeServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.brenvik.Dde1")

  public:
    DdeServer(QStringList topics, QString recordPath, bool stall)
        : topics_(std::move(topics)), record_(recordPath), stall_(stall) {
        if (!recordPath.isEmpty() && !record_.open(QIODevice::Append | QIODevice::Text)) {
            std::fprintf(stderr, "brenvik-dde-server: cannot write %s\n", qPrintable(recordPath));
        }
    }

    void log(const QString& line) {
        if (!record_.isOpen()) return;
        record_.write(line.toUtf8() + '\n');
        record_.flush();
    }

  public slots:
    // Connect(s topic) -> b: whether this server holds a conversation on the topic.
    bool Connect(const QString& topic) {
        const bool served = topics_.isEmpty() || topics_.contains(topic, Qt::CaseInsensitive);
        log(QStringLiteral("connect %1 %2").arg(topic, served ? "yes" : "no"));
        if (served) conversations_.insert(key(topic));
        return served;
    }

    // Request(s topic, s item) -> s: the item's data; an error reply refuses.
    QString Request(const QString& topic, const QString& item) {
        log(QStringLiteral("request %1 %2").arg(topic, item));
        if (stall_) return stallReply();
        if (!conversations_.contains(key(topic))) return refuse("no conversation on this topic");
        const auto& items = items_[topic.toLower()];
        if (items.contains(item)) return items.value(item);
        if (item.compare(QLatin1String("Topics"), Qt::CaseInsensitive) == 0) {
            return topics_.join(QLatin1Char('\t'));
        }
        return refuse("no such item");
    }

    // Poke(s topic, s item, s data): sets the item; an error reply refuses.
    void Poke(const QString& topic, const QString& item, const QString& data) {
        log(QStringLiteral("poke %1 %2 %3").arg(topic, item, data));
        if (stall_) {
            stallReply();
            return;
        }
        if (!conversations_.contains(key(topic))) {
            refuse("no conversation on this topic");
            return;
        }
        items_[topic.toLower()][item] = data;
    }

    // Execute(s topic, s command): clients send it without waiting for an answer.
    Q_NOREPLY void Execute(const QString& topic, const QString& command) {
        const bool open = conversations_.contains(key(topic));
        log(QStringLiteral("execute %1 %2%3").arg(topic, command, open ? "" : " (refused)"));
        // A real server carries the command out here.
    }

    // Disconnect(s topic): the client ends the conversation.
    Q_NOREPLY void Disconnect(const QString& topic) {
        log(QStringLiteral("disconnect %1").arg(topic));
        conversations_.remove(key(topic));
    }

  private:
    // A conversation is a client (its unique bus name) on a topic.
    QString key(const QString& topic) const {
        return message().service() + QLatin1Char(' ') + topic.toLower();
    }
    QString refuse(const char* why) {
        sendErrorReply(QLatin1String(kRefused), QLatin1String(why));
        return {};
    }
    // Keeps the client waiting: the answer is left to later, and never given.
    QString stallReply() {
        setDelayedReply(true);
        return {};
    }

    QStringList topics_;
    QFile record_;
    bool stall_;
    QSet<QString> conversations_;
    QMap<QString, QMap<QString, QString>> items_;  // by topic (lower case), then by item
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QString name = DefaultBusName(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    QString recordPath;
    bool stall = false;
    QStringList topics;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--name") && !args.isEmpty()) {
            name = args.takeFirst();
        } else if (a == QLatin1String("--record") && !args.isEmpty()) {
            recordPath = args.takeFirst();
        } else if (a == QLatin1String("--stall")) {
            stall = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            std::fprintf(stderr,
                         "usage: brenvik-dde-server [--name BUSNAME] [--record FILE] [--stall] "
                         "[TOPIC...]\n");
            return 64;
        } else {
            topics << a;
        }
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "brenvik-dde-server: no session bus\n");
        return 69;
    }
    DdeServer server(topics, recordPath, stall);
    // The object first, then the name: a client that sees the name can call at once.
    if (!bus.registerObject(QLatin1String(kObjectPath), &server, QDBusConnection::ExportAllSlots)) {
        std::fprintf(stderr, "brenvik-dde-server: cannot export %s\n", kObjectPath);
        return 70;
    }
    if (!bus.registerService(name)) {
        std::fprintf(stderr, "brenvik-dde-server: cannot own %s: %s\n", qPrintable(name),
                     qPrintable(bus.lastError().message()));
        return 69;
    }
    server.log(QStringLiteral("ready %1 %2 %3")
                   .arg(QString::number(::getpid()), name, topics.join(QLatin1Char(' '))));

    // End with the bus (a private test bus that is shut down, the end of the desktop session).
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&bus] {
        if (!bus.isConnected()) QCoreApplication::quit();
    });
    watch.start(500);
    return app.exec();
}

#include "dde_server.moc"
