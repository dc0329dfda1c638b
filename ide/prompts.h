// The questions the environment's windows ask the user: file names, yes or no, warnings and the
// font. The windows ask through this interface so that tests answer in place of a user.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace brenvik::ide {

class Prompts {
  public:
    virtual ~Prompts() = default;
    // The open dialog ("Open Script"); true with the chosen name.
    virtual bool openFileName(QString& name) = 0;
    // The save dialog ("Save Script As..."), starting at name; true with the chosen name.
    virtual bool saveFileName(QString& name) = 0;
    // The question box (caption "Brenvik", Yes and No); true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // The question box with Yes, No and Cancel; Escape and the close box are Cancel.
    enum class Answer { kYes, kNo, kCancel };
    virtual Answer askYesNoCancel(const QString& text) = 0;
    // A whole number from min to max, starting at value; true with the number on OK.
    virtual bool askNumber(const QString& caption, const QString& prompt, int min, int max,
                           int& value) = 0;
    // The warning box (caption "Brenvik", exclamation, OK).
    virtual void warn(const QString& text) = 0;
    // The font dialog starting at font; true with the chosen one.
    virtual bool chooseFont(QFont& font) = 0;
};

// The real dialogs: Qt's own file and font dialogs (the same on every desktop), the program's
// message boxes.
class QtPrompts final : public Prompts {
  public:
    bool openFileName(QString& name) override;
    bool saveFileName(QString& name) override;
    bool askYesNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    bool askNumber(const QString& caption, const QString& prompt, int min, int max,
                   int& value) override;
    void warn(const QString& text) override;
    bool chooseFont(QFont& font) override;
};

}  // namespace brenvik::ide
