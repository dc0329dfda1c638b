// The environment's help, as the windows reach it: a jump to a topic, the keyword search, the
// help on the help. The help viewer implements it.
#pragma once

#include <QString>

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

}  // namespace brenvik::ide
