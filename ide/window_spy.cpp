#include "ide/window_spy.h"

#include <unistd.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ide/spy_lines.h"
#include "platform/screen_pixels.h"

namespace brenvik::ide {
namespace {

constexpr int kRefreshMs = 200;

QString Utf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

WindowSpy::WindowSpy(std::unique_ptr<platform::WindowProbe> probe, platform::ScreenPixels* pixels,
                     std::function<bool(const QString& line)> insert, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      probe_(std::move(probe)),
      pixels_(pixels),
      insert_(std::move(insert)),
      timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("WindowSpy"));
    setWindowTitle(QStringLiteral("Window Spy"));
    auto* layout = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    layout->addLayout(grid_);
    const auto heading = [&](const QString& text) {
        auto* l = new QLabel(QStringLiteral("<b>") + text + QStringLiteral("</b>"), this);
        grid_->addWidget(l, rows_++, 0, 1, 2);
        return l;
    };
    heading(QStringLiteral("Under the mouse"));
    mouseTitle_ = row("MouseTitle", QStringLiteral("Title"));
    mouseClass_ = row("MouseClass", QStringLiteral("Class"));
    mousePid_ = row("MousePid", QStringLiteral("Process"));
    mouseFrame_ = row("MouseFrame", QStringLiteral("Top, left, width, height"));
    colour_ = row("MouseColour", QStringLiteral("Colour at the mouse"));
    swatch_ = new QLabel(this);
    swatch_->setFixedSize(24, 16);
    grid_->addWidget(swatch_, rows_ - 1, 2);
    heading(QStringLiteral("Active window"));
    activeTitle_ = row("ActiveTitle", QStringLiteral("Title"));
    activeClass_ = row("ActiveClass", QStringLiteral("Class"));
    activePid_ = row("ActivePid", QStringLiteral("Process"));
    activeFrame_ = row("ActiveFrame", QStringLiteral("Top, left, width, height"));

    auto* buttons = new QHBoxLayout;
    lineKind_ = new QComboBox(this);
    lineKind_->setObjectName(QStringLiteral("LineKind"));
    lineKind_->addItem(QStringLiteral("WINDOW ACTIVATE"), static_cast<int>(SpyLine::kActivate));
    lineKind_->addItem(QStringLiteral("WINDOW WAIT"), static_cast<int>(SpyLine::kWait));
    lineKind_->addItem(QStringLiteral("WINDOW POSITION"), static_cast<int>(SpyLine::kPosition));
    lineKind_->addItem(QStringLiteral("WINDOW WAITCOLOR"), static_cast<int>(SpyLine::kWaitColor));
    insertBtn_ = new QPushButton(QStringLiteral("&Insert"), this);
    insertBtn_->setObjectName(QStringLiteral("InsertBtn"));
    insertBtn_->setEnabled(false);
    buttons->addWidget(lineKind_, 1);
    buttons->addWidget(insertBtn_);
    layout->addLayout(buttons);
    connect(insertBtn_, &QPushButton::clicked, this, &WindowSpy::insertClick);
    connect(timer_, &QTimer::timeout, this, &WindowSpy::refresh);
    timer_->start(kRefreshMs);
    refresh();
}

QLabel* WindowSpy::row(const char* name, const QString& caption) {
    grid_->addWidget(new QLabel(caption + QStringLiteral(":"), this), rows_, 0);
    auto* value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setMinimumWidth(260);
    grid_->addWidget(value, rows_++, 1);
    return value;
}

void WindowSpy::showFacts(const platform::WindowFacts& w, QLabel* title, QLabel* cls, QLabel* pid,
                          QLabel* frame) {
    title->setText(Utf8(w.title));
    cls->setText(Utf8(w.windowClass));
    pid->setText(w.pid != 0 ? QString::number(w.pid) : QString());
    frame->setText(w.id == 0 ? QString()
                             : QStringLiteral("%1, %2, %3, %4")
                                   .arg(w.frame.top)
                                   .arg(w.frame.left)
                                   .arg(w.frame.width)
                                   .arg(w.frame.height));
}

void WindowSpy::refresh() {
    const std::uint32_t self = static_cast<std::uint32_t>(getpid());
    platform::WindowFacts under;
    // Over the environment's own windows (the spy itself) the window shown last stays.
    if (probe_->facts(probe_->underPointer(), under) && under.pid != self) {
        int left = 0, top = 0;
        std::uint32_t rgb = 0;
        if (probe_->pointer(left, top) && pixels_ != nullptr && pixels_->pixel(left, top, rgb)) {
            mouseLeft_ = left;
            mouseTop_ = top;
            rgb_ = rgb;
            const QString hex = Utf8(ColourHex(rgb));
            colour_->setText(QStringLiteral("%1 at %2, %3").arg(hex).arg(top).arg(left));
            swatch_->setStyleSheet(QStringLiteral("background: #") + hex);
        }
        shown_ = under;
        showFacts(under, mouseTitle_, mouseClass_, mousePid_, mouseFrame_);
    }
    platform::WindowFacts active;
    if (!probe_->facts(probe_->active(), active)) active = {};
    showFacts(active, activeTitle_, activeClass_, activePid_, activeFrame_);
    insertBtn_->setEnabled(shown_.id != 0 && !shown_.title.empty());
}

WindowSpy::~WindowSpy() = default;

void WindowSpy::insertClick() {
    if (shown_.id == 0) return;
    const auto kind = static_cast<SpyLine>(lineKind_->currentData().toInt());
    insert_(Utf8(ScriptLine(kind, shown_, mouseLeft_, mouseTop_, rgb_)));
}

}  // namespace brenvik::ide
