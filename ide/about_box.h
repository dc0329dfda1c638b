// AboutBox: the program's icon, "Brenvik" and "Version 1.01", and OK.
#pragma once

#include <QDialog>

namespace brenvik::ide {

class AboutBox final : public QDialog {
    Q_OBJECT

  public:
    explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace brenvik::ide
