// Reading and writing whole files in the UI tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace brenvik::uitest {

// The bytes of the file, or "<missing>" when it cannot be read.
inline QByteArray Contents(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

// Replaces the file's bytes; a test that cannot write its fixture stops at once.
inline void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write a test file");
    f.write(bytes);
}

}  // namespace brenvik::uitest
