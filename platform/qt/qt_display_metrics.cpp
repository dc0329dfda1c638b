/*
 * Turns Qt's figures for the primary screen into physical pixels and names the X11 protocol
 * version when Qt runs on xcb.
 */
#include "platform/qt/qt_display_metrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace brenvik::platform {

ScreenFigures QtDisplayMetrics::screen() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (s == nullptr) return {};
    // Qt counts in device-independent pixels; the screen's own are that times the ratio.
    const qreal ratio = s->devicePixelRatio();
    const QRect g = s->geometry();
    ScreenFigures f;
    // At a ratio of 1.5, a width of 1280 gives 1920, and 96 dots per inch below give 144.
    f.width = static_cast<int>(std::lround(g.width() * ratio));
    f.height = static_cast<int>(std::lround(g.height() * ratio));
    f.pixelsPerInch = static_cast<int>(std::lround(s->logicalDotsPerInchY() * ratio));
    return f;
}

Version QtDisplayMetrics::windowSystemVersion() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return {11, 0};
    return {};
}

}  // namespace brenvik::platform
