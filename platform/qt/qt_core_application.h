// The Qt application object that QtDBus needs, for the modules that speak D-Bus inside a program
// that may have none of its own (vlt).
#pragma once

#include <QCoreApplication>
#include <clocale>
#include <memory>
#include <string>

namespace brenvik::platform::qt {

// A new application object when the program has none, else null. Qt takes the locale from the
// environment for the whole process when it makes one; the program's own number formatting is
// kept as it was.
inline std::unique_ptr<QCoreApplication> ApplicationIfNone() {
    if (QCoreApplication::instance()) return nullptr;
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string saved = current ? current : "C";
    static int argc = 1;
    static char name[] = "brenvik";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    std::setlocale(LC_ALL, saved.c_str());
    return app;
}

}  // namespace brenvik::platform::qt
