#include "ide/help_viewer.h"

#include <functional>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSplitter>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace brenvik::ide {
namespace {

constexpr const char* kScheme = "help";
constexpr int kViewerWidth = 900;
constexpr int kViewerHeight = 640;
constexpr int kPanelWidth = 240;

bool IsHeading(const QTextBlock& b) {
    return b.blockFormat().headingLevel() > 0;
}

}  // namespace

HelpBrowser::HelpBrowser(const HelpIndex& index, QWidget* parent)
    : QTextBrowser(parent), index_(index) {
    setObjectName(QStringLiteral("helpBrowser"));
    // Links to pages of the help open here, others (a web address) in the desktop's program.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl url = source().resolved(link);
        if (url.scheme() == QLatin1String(kScheme)) {
            setSource(url);
        } else {
            QDesktopServices::openUrl(url);
        }
    });
    // Every new page or section, also those that Back and Forward bring back.
    connect(this, &QTextBrowser::sourceChanged, this, &HelpBrowser::showSection);
}

QUrl HelpBrowser::UrlOf(const HelpTarget& target) {
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setPath(QLatin1Char('/') + target.page);
    if (!target.anchor.isEmpty()) url.setFragment(target.anchor);
    return url;
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() != QLatin1String(kScheme)) return QTextBrowser::loadResource(type, name);
    const QString page = name.path().mid(1);
    // The pages' pictures (docs/images) are resources beside them.
    if (type == QTextDocument::ImageResource) {
        const QImage picture(QStringLiteral(":/help/") + page);
        if (picture.isNull()) return {};
        return picture;
    }
    const QString text = index_.pageText(page);
    if (!text.isEmpty()) return text;
    return QStringLiteral("# No such page\n\nThe help has no page %1.\n").arg(page);
}

// Links are followed through setSource without a type. loadResource answers help pages with
// Markdown, so the type is set to match; a caller that names a type keeps it.
void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    if (type == QTextDocument::UnknownResource && name.scheme() == QLatin1String(kScheme)) {
        type = QTextDocument::MarkdownResource;
    }
    QTextBrowser::doSetSource(name, type);
}

void HelpBrowser::showSection(const QUrl& url) {
    anchorHeadings();
    // The anchors exist only now: go to the section again, with the caret on its heading.
    const QString fragment = url.fragment();
    // A new cursor stands at the start of the document, which is where the caret goes without a
    // fragment or with one that no heading carries.
    QTextCursor cursor(document());
    if (!fragment.isEmpty()) {
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            if (IsHeading(b) && b.charFormat().anchorNames().contains(fragment)) {
                cursor = QTextCursor(b);
                break;
            }
        }
    }
    setTextCursor(cursor);
    // Comes after setTextCursor, which may scroll too, so that the anchor decides the final
    // position.
    if (!fragment.isEmpty()) scrollToAnchor(fragment);
}

// The titles go to Anchors in one call because the number of a repeated heading depends on those
// before it: two headings "Example" get "example" and "example-1". titles and blocks grow
// together, so anchor i belongs to block i.
void HelpBrowser::anchorHeadings() {
    QStringList titles;
    std::vector<QTextBlock> blocks;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (!IsHeading(b)) continue;
        titles << b.text().trimmed();
        blocks.push_back(b);
    }
    const QStringList anchors = HelpIndex::Anchors(titles);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        QTextCursor c(blocks[i]);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setAnchor(true);
        f.setAnchorNames({anchors[static_cast<qsizetype>(i)]});
        c.mergeCharFormat(f);
        // The block's own format answers for an empty heading too.
        QTextCursor whole(blocks[i]);
        whole.mergeBlockCharFormat(f);
    }
}

// Reads the block the caret is in, so it names the section of the last jump only until the caret
// moves.
QString HelpBrowser::currentHeading() const {
    const QTextBlock b = textCursor().block();
    return IsHeading(b) ? b.text().trimmed() : QString();
}

HelpViewer::HelpViewer(std::shared_ptr<const HelpIndex> index, QWidget* parent)
    : QMainWindow(parent), index_(std::move(index)) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Brenvik Help"));
    // Within the screen's free area, whatever its size.
    QSize size(kViewerWidth, kViewerHeight);
    if (const QScreen* s = screen()) {
        const QRect free = s->availableGeometry();
        size = size.boundedTo(QSize(free.width() * 9 / 10, free.height() * 85 / 100));
    }
    resize(size);

    browser_ = new HelpBrowser(*index_, this);
    makeIndexPanel();
    auto* splitter = new QSplitter(this);
    splitter->addWidget(panel_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kPanelWidth, kViewerWidth - kPanelWidth});
    setCentralWidget(splitter);
    panel_->hide();
    makeToolBar();
    connectViews();
}

void HelpViewer::makeIndexPanel() {
    panel_ = new QWidget(this);
    field_ = new QLineEdit(panel_);
    field_->setObjectName(QStringLiteral("helpSearch"));
    field_->setPlaceholderText(QStringLiteral("Type a keyword"));
    field_->setClearButtonEnabled(true);
    note_ = new QLabel(panel_);
    note_->setObjectName(QStringLiteral("helpNote"));
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    note_->hide();
    list_ = new QListWidget(panel_);
    list_->setObjectName(QStringLiteral("helpIndex"));
    auto* panelLayout = new QVBoxLayout(panel_);
    panelLayout->setContentsMargins(4, 4, 0, 4);
    panelLayout->addWidget(field_);
    panelLayout->addWidget(note_);
    panelLayout->addWidget(list_);
}

void HelpViewer::makeToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Help"));
    bar->setObjectName(QStringLiteral("helpToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Object name, caption, what a click does (the Index toggle's is its toggled signal).
    const struct {
        const char* name;
        const char* caption;
        std::function<void()> triggered;
    } rows[] = {
        {"helpBack", "Back", [this] { browser_->backward(); }},
        {"helpForward", "Forward", [this] { browser_->forward(); }},
        {"helpContents", "Contents", [this] { jump(QStringLiteral("contents")); }},
        {"helpIndexToggle", "Index", nullptr},
        {"helpHowTo", "How to Use Help",
         [this] {
             showTarget({QString::fromLatin1(HelpIndex::kHowToUsePage), {}});
         }},
    };
    for (const auto& row : rows) {
        QAction* action = bar->addAction(QString::fromLatin1(row.caption));
        action->setObjectName(QLatin1String(row.name));
        if (row.triggered) connect(action, &QAction::triggered, this, row.triggered);
    }
    back_ = bar->findChild<QAction*>(QStringLiteral("helpBack"));
    back_->setShortcut(QKeySequence::Back);
    back_->setEnabled(false);
    forward_ = bar->findChild<QAction*>(QStringLiteral("helpForward"));
    forward_->setShortcut(QKeySequence::Forward);
    forward_->setEnabled(false);
    indexToggle_ = bar->findChild<QAction*>(QStringLiteral("helpIndexToggle"));
    indexToggle_->setCheckable(true);
    connect(indexToggle_, &QAction::toggled, this, [this](bool on) {
        panel_->setVisible(on);
        if (on) {
            filter(field_->text());
            field_->setFocus();
        }
    });
}

void HelpViewer::connectViews() {
    // The title names what is shown: the section, or the page.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        QString topic = browser_->currentHeading();
        if (topic.isEmpty()) topic = browser_->documentTitle();
        if (topic.isEmpty()) {
            const QTextBlock first = browser_->document()->firstBlock();
            topic = first.text().trimmed();
        }
        // The contents page is titled "Brenvik help: contents" itself.
        const QString prefix = QStringLiteral("Brenvik help: ");
        if (topic.startsWith(prefix, Qt::CaseInsensitive)) topic = topic.mid(prefix.size());
        setWindowTitle(QStringLiteral("Brenvik Help: ") + topic);
    });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(field_, &QLineEdit::textChanged, this, &HelpViewer::filter);
    connect(field_, &QLineEdit::returnPressed, this, [this] { openItem(list_->currentItem()); });
    connect(list_, &QListWidget::itemActivated, this, &HelpViewer::openItem);
    // The arrow keys in the field move through the list.
    field_->installEventFilter(this);
    // Keeps the toggle in step when the panel is shown by a jump or a search.
    panel_->installEventFilter(this);
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The list gets the key while the field keeps the focus, so the user can go on typing;
        // returning true keeps the field from handling the key as well.
        if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown ||
            key == Qt::Key_PageUp) {
            QApplication::sendEvent(list_, event);
            return true;
        }
    }
    if (watched == panel_ && indexToggle_ != nullptr &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // Without the blocker setChecked would emit toggled, whose handler would filter the list
        // and take the focus once more.
        const QSignalBlocker block(indexToggle_);
        indexToggle_->setChecked(event->type() == QEvent::Show);
    }
    return QMainWindow::eventFilter(watched, event);
}

void HelpViewer::jump(const QString& identifier) {
    const HelpJump j = index_->resolve(identifier);
    if (j.found) {
        showTarget(j.target);
        return;
    }
    showIndex(true);
    field_->setText(j.key);
    // setText emits textChanged only when the text differs. Without this call, a first jump with
    // an empty key would leave the list unfilled.
    filter(j.key);
}

void HelpViewer::search(const QString& key) {
    showIndex(true);
    field_->setText(key);
    filter(key);
    field_->setFocus();
    // Leaves the caret behind the key with nothing selected, so that typing adds to the key
    // instead of replacing it.
    field_->deselect();
    field_->end(false);
}

void HelpViewer::showTarget(const HelpTarget& target) {
    browser_->setSource(HelpBrowser::UrlOf(target), QTextDocument::MarkdownResource);
}

void HelpViewer::showIndex(bool visible) {
    panel_->setVisible(visible);
    if (visible) field_->setFocus();
}

void HelpViewer::filter(const QString& key) {
    QStringList keywords = index_->beginningWith(key);
    if (keywords.isEmpty() && !key.isEmpty()) {
        keywords = index_->nearest(key);
        note_->setText(
            QStringLiteral("No keyword begins with \u201c%1\u201d. The nearest:").arg(key));
        note_->show();
    } else {
        note_->hide();
        note_->clear();
    }
    list_->clear();
    list_->addItems(keywords);
    // Selects the first keyword, so that Return in the field opens it at once.
    if (list_->count() > 0) list_->setCurrentRow(0);
}

void HelpViewer::openItem(QListWidgetItem* item) {
    // Return in the field passes the list's current item, which is null when the list is empty.
    if (item == nullptr) return;
    showTarget(index_->targetOf(item->text()));
}

HelpService::HelpService(QObject* parent) : QObject(parent) {}

// A list given here is used even when it is empty; the other constructor leaves pages_ unset, and
// shown then takes the shipped pages.
HelpService::HelpService(QList<HelpPage> pages, QObject* parent)
    : QObject(parent), pages_(std::move(pages)) {}

HelpService::~HelpService() {
    // The viewer has no parent, so this service must delete it. After close the pointer is null,
    // and deleting null does nothing.
    delete viewer_.data();
}

// The index is built once and outlives the viewer, so a viewer made after close starts without
// history but needs no second build.
HelpViewer& HelpService::shown() {
    if (viewer_.isNull()) {
        if (!index_) {
            index_ = std::make_shared<const HelpIndex>(pages_ ? *pages_ : ShippedHelpPages());
        }
        viewer_ = new HelpViewer(index_);
    }
    HelpViewer* v = viewer_.data();
    // Opened from a modal dialog (the error dialog's Help), the viewer belongs to that dialog for
    // the window system, so the dialog does not block it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != v) {
        // winId makes Qt create the native window; before that windowHandle can be null, with
        // nothing to set the parent on.
        v->winId();
        modal->winId();
        v->windowHandle()->setTransientParent(modal->windowHandle());
    }
    if (v->isMinimized()) {
        // show would leave a minimized window minimized, so it is restored with showNormal.
        v->showNormal();
    } else {
        v->show();
    }
    v->raise();
    v->activateWindow();
    return *v;
}

void HelpService::jump(const QString& topic) {
    shown().jump(topic);
}

void HelpService::search(const QString& key) {
    shown().search(key);
}

void HelpService::helpOnHelp() {
    shown().showTarget({QString::fromLatin1(HelpIndex::kHowToUsePage), {}});
}

void HelpService::close() {
    delete viewer_.data();
}

}  // namespace brenvik::ide
