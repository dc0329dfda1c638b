// What the help viewer shows and where its topics lead: the reference pages shipped with the
// program, the pages the viewer makes itself (contents, command and function lists, error
// messages, how to use help), the sections their headings open, and the keyword index built from
// those headings and from the engine's command and function tables.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace brenvik::ide {

// One Markdown page: its file name ("functions-system.md") and its text.
struct HelpPage {
    QString name;
    QString markdown;
};

// A place in the help: a page, and the anchor of one of its sections (empty: the page's top).
struct HelpTarget {
    QString page;
    QString anchor;
    friend bool operator==(const HelpTarget&, const HelpTarget&) = default;
};

// A heading of a page.
struct HelpSection {
    QString page;
    QString anchor;  // HelpIndex::Anchors of the page's headings, in order
    QString title;   // the heading's text as the page shows it
    int level = 1;
};

// Where a help jump leads: a section, or the index opened on a key.
struct HelpJump {
    bool found = false;
    HelpTarget target;  // when found
    QString key;        // else: the word to show the nearest keywords of
};

class HelpIndex {
  public:
    // The pages the viewer makes itself; their names begin with "_" so that they never meet a
    // page of the reference.
    static constexpr const char* kContentsPage = "_contents.md";
    static constexpr const char* kCommandsPage = "_commands.md";
    static constexpr const char* kFunctionsPage = "_functions.md";
    static constexpr const char* kErrorsPage = "_errors.md";
    static constexpr const char* kHowToUsePage = "_howto.md";

    // The reference pages, in the order the contents lists them (by name).
    explicit HelpIndex(QList<HelpPage> reference);

    // The text of a page (reference or made), or an empty text when there is none.
    QString pageText(const QString& name) const;
    QStringList pageNames() const;

    // The headings of the reference pages, page by page in order.
    const std::vector<HelpSection>& sections() const { return sections_; }

    // A jump identifier: "contents", "cmdref", "funcref", "Error_Messages", "makeexe" (in any
    // case), "key_" and a command word as the command table accepts it, "fn_" and a function
    // name as the function table accepts it. What names no section gives the index with a key.
    HelpJump resolve(const QString& identifier) const;

    // The keyword index, sorted without regard to case or a leading "@".
    const QStringList& keywords() const { return keywords_; }
    // Where a keyword of the index leads; the contents for a text that is no keyword.
    HelpTarget targetOf(const QString& keyword) const;
    // The keywords that begin with key, compared without regard to case or a leading "@"; every
    // keyword for an empty key.
    QStringList beginningWith(const QString& key) const;
    // The keywords nearest to word: those that begin with it, else those that contain it, else
    // the max closest in spelling.
    QStringList nearest(const QString& word, int max = 12) const;

    // The anchors of headings in order, GitHub's way: lower case, punctuation dropped, blanks
    // as "-", a repeated one numbered "-1", "-2".
    static QStringList Anchors(const QStringList& headings);

  private:
    struct Entry {
        QString keyword;
        QString folded;  // lower case, without a leading "@"
        HelpTarget target;
    };

    const HelpSection* commandSection(const QString& name) const;
    const HelpSection* functionSection(const QString& name) const;
    const HelpSection* sectionMatching(const QString& pattern) const;
    HelpTarget specialTarget(const QString& pattern, const char* madePage) const;
    QString contentsPage() const;
    // The contents made here: the reference's pages, then the pages made here.
    QString madeContents() const;
    void makePages();
    void makeIndex();
    void addEntry(const QString& keyword, const HelpTarget& target);

    QList<HelpPage> reference_;
    QList<HelpPage> made_;
    std::vector<HelpSection> sections_;
    std::vector<Entry> entries_;  // sorted by folded keyword
    QStringList keywords_;
};

// The reference pages shipped with the program (the docs/ folder, as Qt resources).
QList<HelpPage> ShippedHelpPages();

}  // namespace brenvik::ide
