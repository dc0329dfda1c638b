#include "desktop/dialog/qt/dlg_form.h"

#include "desktop/dialog/qt/batched_list.h"
#include "desktop/dialog/qt/frame_extents.h"
#include "platform/qt/qt_own_windows.h"
#include "platform/utf8.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace brenvik::desktop::qt {
namespace {

using platform::ControlRect;
using platform::ControlSpec;
using platform::DialogControlKind;

// The dialog's texts come and go as UTF-8 in which a byte of a name that is not UTF-8 stands
// for itself (platform/utf8.h): in the QString it is the escaped byte's lone surrogate, which
// Qt keeps as it is, so that a list item read back names the same file.
QString Q(const std::string& s) {
    const std::u32string chars = platform::utf8::DecodeEscaping(s);
    return QString::fromUcs4(chars.data(), static_cast<qsizetype>(chars.size()));
}
std::string S(const QString& s) {
    std::u32string chars;
    chars.reserve(static_cast<std::size_t>(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            chars.push_back(QChar::surrogateToUcs4(c, s[i + 1]));
            ++i;
        } else {
            chars.push_back(c.unicode());
        }
    }
    return platform::utf8::Encode(chars);
}

// Labels and check boxes draw with WindowText, input fields with Text and buttons with ButtonText;
// setting all three lets one helper serve any widget.
void SetTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

// Base is the background of an input field or list, so this makes the field blend in with a
// button-coloured form.
void SetBaseToButtonFace(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    w->setPalette(p);
}

// One control of the form; the widget belongs to the form and may go before this handle does.
class QtControl final : public platform::DialogControl {
  public:
    QtControl(DialogControlKind kind, QWidget* widget) : kind_(kind), widget_(widget) {}
    ~QtControl() override = default;

    void move(int top, int left) override {
        if (widget_) widget_->move(left, top);
    }
    ControlRect rect() const override {
        if (!widget_) return {};
        const QRect r = widget_->geometry();
        return {r.top(), r.left(), r.width(), r.height()};
    }
    void setText(const std::string& text) override {
        if (!widget_) return;
        if (auto* l = qobject_cast<QLabel*>(widget_)) {
            l->setText(Q(text));
            if (autoSize_) l->adjustSize();
        } else if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
            e->setText(Q(text));
        }
    }
    std::string text() const override {
        if (!widget_) return {};
        if (auto* e = qobject_cast<QLineEdit*>(widget_)) return S(e->text());
        if (auto* l = qobject_cast<QLabel*>(widget_)) return S(l->text());
        return {};
    }
    void setCheckState(int state) override {
        if (auto* c = qobject_cast<QCheckBox*>(widget_)) {
            c->setCheckState(state == 1   ? Qt::Checked
                             : state == 2 ? Qt::PartiallyChecked
                                          : Qt::Unchecked);
        }
    }
    int checkState() const override {
        auto* c = qobject_cast<QCheckBox*>(widget_);
        if (c == nullptr) return 0;
        switch (c->checkState()) {
            case Qt::Checked:
                return 1;
            case Qt::PartiallyChecked:
                return 2;
            default:
                return 0;
        }
    }
    void focus() override {
        if (widget_) widget_->setFocus(Qt::OtherFocusReason);
    }
    int count() const override { return list_ ? list_->count() : 0; }
    std::string item(int index) const override { return list_ ? S(list_->item(index)) : ""; }
    bool put(int index, const std::string& text) override {
        return list_ && list_->put(index, Q(text));
    }
    bool add(const std::string& text) override {
        if (!list_) return false;
        list_->add(Q(text));
        return true;
    }
    bool erase(int index) override { return list_ && list_->erase(index); }
    void clear() override {
        if (list_) list_->clear();
    }
    int selected() const override { return list_ ? list_->selected() : -1; }
    bool loadPicture(const std::string& path) override {
        auto* l = qobject_cast<QLabel*>(widget_);
        if (l == nullptr) return false;
        QPixmap pixmap;
        if (!pixmap.load(Q(path))) return false;
        l->setPixmap(pixmap);
        if (autoSize_) l->resize(pixmap.size());
        return true;
    }

    bool loadIcon(const std::string& ico) override {
        auto* l = qobject_cast<QLabel*>(widget_);
        if (l == nullptr) return false;
        QPixmap pixmap;
        // Decodes from memory with the format named outright, so data in another image format is
        // refused rather than detected.
        if (!pixmap.loadFromData(reinterpret_cast<const uchar*>(ico.data()),
                                 static_cast<uint>(ico.size()), "ICO")) {
            return false;
        }
        l->setPixmap(pixmap);
        if (autoSize_) l->resize(pixmap.size());
        return true;
    }

    bool autoSize_ = false;
    // The items of a list box.
    std::unique_ptr<BatchedList> list_;

  private:
    DialogControlKind kind_;
    QPointer<QWidget> widget_;
};

class QtWindow final : public platform::DialogWindow {
  public:
    explicit QtWindow(platform::DialogWindowEvents& events) : form_(new TDlgForm(events)) {}
    ~QtWindow() override {
        if (!form_) return;
        // Detaching comes first so that nothing set off by hiding or deleting the form can reach
        // an events object that may be going away.
        form_->detach();
        form_->hide();
        // The layer may drop this window from within closing(), while the form's closeEvent is
        // still on the stack. Deleting the form at once would return into a destroyed object, so
        // deletion waits for the event loop.
        if (form_->inClose()) {
            form_->deleteLater();
        } else {
            delete form_;
        }
    }

    void setCaption(const std::string& caption) override { form_->setWindowTitle(Q(caption)); }
    void setPlacement(int top, int left, int width, int height, bool centred) override {
        form_->centred = centred;
        frame_ = {top, left, width, height};
        // Until the window manager has told its frame: a caption bar of the usual height.
        FrameExtents guess;
        if (border_ != platform::DialogBorder::kNone) guess.top = QtDialogToolkit::CaptionHeight();
        applyFrame(guess);
    }
    void setBorder(platform::DialogBorder border) override {
        border_ = border;
        form_->setWindowFlag(Qt::FramelessWindowHint, border == platform::DialogBorder::kNone);
        form_->setSizeGripEnabled(border == platform::DialogBorder::kSizeable);
    }
    void setColour(platform::DialogColour colour) override {
        QPalette p = form_->palette();
        switch (colour) {
            case platform::DialogColour::kBlack:
                p.setColor(QPalette::Window, Qt::black);
                break;
            case platform::DialogColour::kWindow:
                p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
                break;
            case platform::DialogColour::kButtonFace:
                p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
                break;
        }
        form_->setPalette(p);
        form_->setAutoFillBackground(true);
    }
    void setOnTop(bool onTop) override { form_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop); }
    void setAcceptDrops(bool accept) override { form_->setAcceptDrops(accept); }
    bool setIcon(const std::string& path) override {
        QPixmap pixmap;
        if (!pixmap.load(Q(path))) return false;
        form_->setWindowIcon(QIcon(pixmap));
        return true;
    }
    void setPopup(const std::vector<std::string>& captions) override {
        form_->setPopupItems(captions);
    }
    std::unique_ptr<platform::DialogControl> addControl(int index,
                                                        const ControlSpec& spec) override;
    void show() override {
        // The window manager's frame around this very window, asked for before it is mapped, so
        // that the outer size is the one placed.
        FrameExtents ext;
        bool known = false;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            known = AskFrameExtents(static_cast<std::uint32_t>(form_->winId()), ext);
            if (known) applyFrame(ext);
            id_ = static_cast<std::uint64_t>(form_->winId());
        }
        if (form_->centred) {
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect area = screen->availableGeometry();
                frame_.left = area.center().x() - frame_.width / 2;
                frame_.top = area.center().y() - frame_.height / 2;
            }
        }
        if (known) {
            // The inside where the frame puts it; the platform places the frame around it.
            form_->setGeometry(frame_.left + ext.left, frame_.top + ext.top, form_->width(),
                               form_->height());
        } else {
            // A top-level window's position is that of its frame.
            form_->move(frame_.left, frame_.top);
        }
        form_->show();
        form_->raise();
        form_->activateWindow();
    }
    int clientWidth() const override { return form_->width(); }
    int clientHeight() const override { return form_->height(); }
    std::uint64_t windowId() const override { return id_; }
    platform::ControlRect frame() const override { return frame_; }

  private:
    // The client area's size for the outer size placed, inside a frame of these extents.
    void applyFrame(const FrameExtents& ext) {
        const QSize size(std::max(frame_.width - ext.left - ext.right, 1),
                         std::max(frame_.height - ext.top - ext.bottom, 1));
        if (border_ == platform::DialogBorder::kSizeable) {
            form_->resize(size);
        } else {
            form_->setFixedSize(size);
        }
    }

    QPointer<TDlgForm> form_;
    platform::DialogBorder border_ = platform::DialogBorder::kSingle;
    platform::ControlRect frame_;  // the outer frame, as placed
    std::uint64_t id_ = 0;
};

// Tells the form's events, while it has them, of something control index did.
struct EventReport {
    TDlgForm* form;
    int index;

    template <typename Call>
    void operator()(Call call) const {
        if (platform::DialogWindowEvents* events = form->events()) call(*events, index);
    }
};

QWidget* MakeText(const ControlSpec& spec, TDlgForm* form) {
    auto* l = new QLabel(Q(spec.text), form);
    if (spec.whiteText) SetTextColour(l, Qt::white);
    return l;
}

QWidget* MakePicture(const ControlSpec& spec, TDlgForm* form, EventReport report) {
    auto* p = new PictureLabel(form);
    p->setScaledContents(spec.stretch);
    p->reportsClicks = spec.reportsClicks;
    QObject::connect(p, &PictureLabel::pressed, form, [report](Qt::MouseButton b, QPoint at) {
        const platform::MouseButton which = b == Qt::RightButton    ? platform::MouseButton::kRight
                                            : b == Qt::MiddleButton ? platform::MouseButton::kMiddle
                                                                    : platform::MouseButton::kLeft;
        report([&](platform::DialogWindowEvents& e, int i) {
            e.pictureClicked(i, which, at.x(), at.y());
        });
    });
    return p;
}

QWidget* MakeButton(const ControlSpec& spec, TDlgForm* form, EventReport report) {
    auto* b = new QPushButton(Q(spec.text), form);
    b->setAutoDefault(false);
    b->setDefault(spec.isDefault);
    QObject::connect(b, &QPushButton::clicked, form, [report] {
        report([](platform::DialogWindowEvents& e, int i) { e.buttonClicked(i); });
    });
    return b;
}

QWidget* MakeEdit(const ControlSpec& spec, TDlgForm* form) {
    auto* e = new QLineEdit(Q(spec.text), form);
    if (spec.buttonFace) SetBaseToButtonFace(e);
    return e;
}

QWidget* MakeCheck(const ControlSpec& spec, TDlgForm* form) {
    auto* c = new QCheckBox(Q(spec.text), form);
    if (spec.whiteText) SetTextColour(c, Qt::white);
    return c;
}

QWidget* MakeList(const ControlSpec& spec, TDlgForm* form) {
    auto* l = new QListWidget(form);
    // One line of text each: the view lays out thousands of items without measuring each of
    // them.
    l->setUniformItemSizes(true);
    if (spec.buttonFace) SetBaseToButtonFace(l);
    return l;
}

// The status bar: a sunken panel along the form's bottom edge, not placed by the control's rect.
std::unique_ptr<platform::DialogControl> MakeStatusBar(const ControlSpec& spec, TDlgForm* form) {
    auto* l = new QLabel(Q(spec.text), form);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setObjectName(Q(spec.name));
    form->setStatusBar(l);
    l->show();
    return std::make_unique<QtControl>(spec.kind, l);
}

// The widget of a control placed by its rect, by its kind.
QWidget* MakeWidget(const ControlSpec& spec, TDlgForm* form, EventReport report) {
    switch (spec.kind) {
        case DialogControlKind::kText:
            return MakeText(spec, form);
        case DialogControlKind::kPicture:
            return MakePicture(spec, form, report);
        case DialogControlKind::kButton:
            return MakeButton(spec, form, report);
        case DialogControlKind::kEdit:
            return MakeEdit(spec, form);
        case DialogControlKind::kCheck:
            return MakeCheck(spec, form);
        case DialogControlKind::kList:
            return MakeList(spec, form);
        case DialogControlKind::kStatus:
            break;
    }
    return nullptr;
}

std::unique_ptr<platform::DialogControl> QtWindow::addControl(int index, const ControlSpec& spec) {
    TDlgForm* form = form_;
    if (spec.kind == DialogControlKind::kStatus) return MakeStatusBar(spec, form);
    QWidget* widget = MakeWidget(spec, form, EventReport{form, index});
    widget->setObjectName(Q(spec.name));
    const ControlRect& r = spec.rect;
    widget->setGeometry(r.left, r.top, std::max(r.width, 0), std::max(r.height, 0));
    auto control = std::make_unique<QtControl>(spec.kind, widget);
    control->autoSize_ = spec.autoSize;
    if (auto* l = qobject_cast<QListWidget*>(widget))
        control->list_ = std::make_unique<BatchedList>(l, spec.sorted);
    if (spec.kind == DialogControlKind::kCheck) control->setCheckState(spec.checkState);
    if (spec.autoSize && spec.kind == DialogControlKind::kText) widget->adjustSize();
    widget->show();
    return control;
}

}  // namespace

void PictureLabel::mousePressEvent(QMouseEvent* event) {
    if (reportsClicks) emit pressed(event->button(), event->position().toPoint());
    QLabel::mousePressEvent(event);
}

TDlgForm::TDlgForm(platform::DialogWindowEvents& events) : events_(&events) {
    setObjectName(QStringLiteral("DlgForm"));
    // The dialog's record tells the window system of it, with the frame as placed.
    setProperty(platform::kTellsWindowSystemItself, true);
    setWindowTitle(QStringLiteral("DlgForm"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(false);
}

void TDlgForm::setPopupItems(const std::vector<std::string>& captions) {
    // Deleting the menu also deletes its actions and their connections, so no old item can report
    // an index into the new captions. With no captions popup_ stays null and a right click opens
    // nothing.
    delete popup_;
    popup_ = nullptr;
    if (captions.empty()) return;
    popup_ = new QMenu(this);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        QAction* a = popup_->addAction(Q(captions[i]));
        // Each action keeps its own copy of its zero-based position in captions, which is what
        // menuClicked receives.
        const int item = static_cast<int>(i);
        connect(a, &QAction::triggered, this, [this, item] {
            if (events_ != nullptr) events_->menuClicked(item);
        });
    }
}

void TDlgForm::closeEvent(QCloseEvent* event) {
    event->accept();
    // The dialog layer lets go of the window here; it is deleted once this event is over.
    inClose_ = true;
    // The QtWindow may be destroyed inside this call; its destructor sees inClose() and only
    // schedules the deletion, so the form still exists when the flag is reset below.
    if (platform::DialogWindowEvents* e = events_) e->closing();
    inClose_ = false;
}

void TDlgForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The bar is moved before the layer hears of the new size, so a handler finds it already in
    // place.
    placeStatusBar();
    if (events_ != nullptr) events_->resized();
}

// Showing is reported as a resize too, so resized() can arrive without any change in size.
void TDlgForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    placeStatusBar();
    if (events_ != nullptr) events_->resized();
}

void TDlgForm::contextMenuEvent(QContextMenuEvent* event) {
    // popup() returns at once rather than waiting for a choice; the choice arrives later through
    // the triggered signal.
    if (popup_ != nullptr) popup_->popup(event->globalPos());
}

void TDlgForm::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only if the drag was accepted on entry. Dragged content without URLs,
    // such as plain text, is refused here.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TDlgForm::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // The path's bytes as the address carries them (percent-encoded), so that a name that
        // is not UTF-8 arrives byte for byte.
        if (url.isLocalFile()) {
            paths.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())
                                .toStdString());
        }
    }
    if (paths.empty()) return;
    event->acceptProposedAction();
    if (events_ != nullptr) events_->filesDropped(paths);
}

void TDlgForm::placeStatusBar() {
    // Keeps a strip 24 pixels high across the bottom: in a form 300 high it starts at 276. Does
    // nothing when there is no status bar or its label has been deleted.
    if (status_) status_->setGeometry(0, height() - 24, width(), 24);
}

std::unique_ptr<platform::DialogWindow> QtDialogToolkit::createWindow(
    platform::DialogWindowEvents& events) {
    return std::make_unique<QtWindow>(events);
}

int QtDialogToolkit::captionHeight() {
    return CaptionHeight();
}

int QtDialogToolkit::CaptionHeight() {
    // The window manager's, learnt once: the part of its frame above a window's inside. Without
    // a manager that tells, the style's.
    static const int height = [] {
        FrameExtents ext;
        if (QGuiApplication::platformName() == QLatin1String("xcb") && AskFrameExtents(0, ext)) {
            return ext.top;
        }
        return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    }();
    return height;
}

int QtDialogToolkit::pixelsPerInch() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // The fraction is cut off, and 96 is used when there is no screen to ask.
    return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInch()) : 96;
}

}  // namespace brenvik::desktop::qt
