// The environment's help, as the windows reach it: a jump to a topic, the keyword search, the
// help on the help. The help viewer implements it; until it is there, DocsHelp opens the pages
// of the program's docs folder.
#pragma once

#include <QString>
#include <functional>

namespace brenvik::ide {

// Topics reached from the menus and dialogs.
inline constexpr char kContentsTopic[] = "contents";
inline constexpr char kCommandReferenceTopic[] = "cmdref";
inline constexpr char kFunctionReferenceTopic[] = "funcref";
inline constexpr char kErrorMessagesTopic[] = "Error_Messages";
inline constexpr char kMakeExeTopic[] = "makeexe";

class Help {
  public:
    virtual ~Help() = default;
    // Shows the topic ("contents", "key_IF", "fn_UPPER" ...).
    virtual void jump(const QString& topic) = 0;
    // The keyword search with key filled in (empty: nothing filled in).
    virtual void search(const QString& key) = 0;
    // How to use the help.
    virtual void helpOnHelp() = 0;
};

// Opens the page of a topic in the program's docs folder with xdg-open: "contents" README.md,
// "cmdref" commands.md, "funcref" functions.md, "Error_Messages" errors.md, "makeexe"
// make-exe.md, "key_WORD" the page with the heading "## WORD", "fn_NAME" the page with
// "## @NAME" (in any case). A topic without a page is reported in a warning box. The search and
// the help on the help open the contents.
class DocsHelp final : public Help {
  public:
    // docsDir: the folder of the pages; warn: shows a warning box.
    DocsHelp(QString docsDir, std::function<void(const QString&)> warn);
    void jump(const QString& topic) override;
    void search(const QString& key) override;
    void helpOnHelp() override;

    // The page of topic, or empty when there is none.
    QString pageOf(const QString& topic) const;

  private:
    QString docsDir_;
    std::function<void(const QString&)> warn_;
};

}  // namespace brenvik::ide
