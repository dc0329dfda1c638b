// The help viewer: the reference pages in a browser with Back, Forward, Contents and a keyword
// index beside them, reached by the help topics of the environment. The program has one
// (HelpService makes it on first use and raises it when it is open already).
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTextBrowser>
#include <memory>
#include <optional>

#include "ide/help.h"
#include "ide/help_index.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QWidget;

namespace brenvik::ide {

// The page view: pages come from the index under help:/NAME; every heading carries its anchor,
// so that a link or a jump to PAGE#ANCHOR opens that section.
class HelpBrowser final : public QTextBrowser {
    Q_OBJECT

  public:
    HelpBrowser(const HelpIndex& index, QWidget* parent);

    static QUrl UrlOf(const HelpTarget& target);

    // The heading the caret stands on after a jump (empty at the top of a page).
    QString currentHeading() const;

    QVariant loadResource(int type, const QUrl& name) override;

  protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

  private:
    void showSection(const QUrl& url);
    void anchorHeadings();

    const HelpIndex& index_;
};

class HelpViewer final : public QMainWindow {
    Q_OBJECT

  public:
    explicit HelpViewer(std::shared_ptr<const HelpIndex> index, QWidget* parent = nullptr);

    // A help jump: the identifier's section, or the index opened on the nearest keywords.
    void jump(const QString& identifier);
    // Search for Help On: the index, filtered by key as the user edits it.
    void search(const QString& key);
    void showTarget(const HelpTarget& target);
    void showIndex(bool visible);

    HelpBrowser* browser() const { return browser_; }
    QLineEdit* searchField() const { return field_; }
    QListWidget* keywordList() const { return list_; }
    // The line above the list: how the list was chosen.
    QLabel* listNote() const { return note_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The keyword index beside the page: the search field, its note and the keyword list.
    void makeIndexPanel();
    // Back, Forward, Contents, the Index toggle and How to Use Help.
    void makeToolBar();
    void connectViews();
    void filter(const QString& key);
    void openItem(QListWidgetItem* item);

    std::shared_ptr<const HelpIndex> index_;
    HelpBrowser* browser_;
    QWidget* panel_;
    QLineEdit* field_;
    QLabel* note_;
    QListWidget* list_;
    QAction* back_;
    QAction* forward_;
    QAction* indexToggle_ = nullptr;
};

// The environment's help: the one help viewer of the program, with the index built on first use.
class HelpService final : public QObject, public Help {
    Q_OBJECT

  public:
    // pages: the reference; ShippedHelpPages() when not given.
    explicit HelpService(QObject* parent = nullptr);
    HelpService(QList<HelpPage> pages, QObject* parent);
    ~HelpService() override;

    // Each shows the viewer (made now if need be) in front and does what its name says: the
    // topic's section, the index filtered by key, How to Use Help.
    void jump(const QString& topic) override;
    void search(const QString& key) override;
    void helpOnHelp() override;

    // The viewer while it exists (null before the first use and after close()).
    HelpViewer* viewer() const { return viewer_; }
    // Closes the viewer, as the environment does when it closes.
    void close();

  private:
    HelpViewer& shown();

    std::optional<QList<HelpPage>> pages_;
    std::shared_ptr<const HelpIndex> index_;
    QPointer<HelpViewer> viewer_;
};

}  // namespace brenvik::ide
