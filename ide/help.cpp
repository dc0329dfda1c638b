#include "ide/help.h"

#include <QFileInfo>
#include <QProcess>

namespace brenvik::ide {

DocsHelp::DocsHelp(QString docsDir, std::function<void(const QString&)> warn)
    : docsDir_(std::move(docsDir)), warn_(std::move(warn)) {}

QString DocsHelp::pageOf(const QString& topic) const {
    if (topic.isEmpty() || topic.contains(u'/') || topic.startsWith(u'.')) return QString();
    for (const char* ext : {".html", ".md"}) {
        const QString path = docsDir_ + u'/' + topic + QLatin1String(ext);
        if (QFileInfo(path).isFile()) return path;
    }
    return QString();
}

void DocsHelp::jump(const QString& topic) {
    const QString page = pageOf(topic);
    if (page.isEmpty()) {
        if (warn_) warn_(QStringLiteral("There is no help page for the topic ") + topic + u'.');
        return;
    }
    QProcess::startDetached(QStringLiteral("xdg-open"), {page});
}

void DocsHelp::search(const QString&) {
    jump(QString::fromLatin1(kContentsTopic));
}

void DocsHelp::helpOnHelp() {
    jump(QString::fromLatin1(kContentsTopic));
}

}  // namespace brenvik::ide
