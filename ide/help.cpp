/*
 * Maps a help topic to a Markdown file in docsDir_ and opens that file with the desktop's viewer.
 * jump does the work through pageOf; search and helpOnHelp both end in the contents topic.
 */
#include "ide/help.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace brenvik::ide {

DocsHelp::DocsHelp(QString docsDir, std::function<void(const QString&)> warn)
    : docsDir_(std::move(docsDir)), warn_(std::move(warn)) {}

namespace {

struct FixedPage {
    const char* topic;
    const char* page;
};

constexpr FixedPage kFixedPages[] = {
    {kContentsTopic, "README.md"},
    {kCommandReferenceTopic, "commands.md"},
    {kFunctionReferenceTopic, "functions.md"},
    {kErrorMessagesTopic, "errors.md"},
    {kMakeExeTopic, "make-exe.md"},
};

}  // namespace

QString DocsHelp::pageOf(const QString& topic) const {
    for (const FixedPage& p : kFixedPages) {
        if (topic == QLatin1String(p.topic)) {
            const QString path = docsDir_ + u'/' + QLatin1String(p.page);
            // A fixed topic whose file is missing gives an empty path and does not go on to the
            // heading search.
            return QFileInfo(path).isFile() ? path : QString();
        }
    }
    QString heading;
    if (topic.startsWith(QLatin1String("key_"))) {
        heading = QStringLiteral("## ") + topic.mid(4);
    } else if (topic.startsWith(QLatin1String("fn_"))) {
        heading = QStringLiteral("## @") + topic.mid(3);
    }
    // An unknown prefix leaves heading empty, and a bare key_ leaves just three characters; a bare
    // fn_ leaves the @ as well and needs the second test.
    if (heading.size() <= 3 || heading == QLatin1String("## @")) return QString();
    const QDir dir(docsDir_);
    for (const QString& name : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            // The whole line must equal the heading, so IF does not stop at a heading for IFELSE;
            // the first file by name wins.
            if (line.compare(heading, Qt::CaseInsensitive) == 0) return dir.filePath(name);
        }
    }
    return QString();
}

void DocsHelp::jump(const QString& topic) {
    const QString page = pageOf(topic);
    if (page.isEmpty()) {
        if (warn_) warn_(QStringLiteral("There is no help page for the topic ") + topic + u'.');
        return;
    }
    // Detached, so the viewer can outlive this program and jump does not wait for it.
    QProcess::startDetached(QStringLiteral("xdg-open"), {page});
}

void DocsHelp::search(const QString&) {
    jump(QString::fromLatin1(kContentsTopic));
}

void DocsHelp::helpOnHelp() {
    jump(QString::fromLatin1(kContentsTopic));
}

}  // namespace brenvik::ide
