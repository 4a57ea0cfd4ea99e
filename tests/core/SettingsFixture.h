#pragma once

#include "core/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Helpers that put the settings file and the locale environment in a known state.
namespace SettingsFixture {

inline QString settingsPath()
{
    return Settings::open()->fileName();
}

inline void reset()
{
    const QString path = settingsPath();
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
    QVERIFY(!QFileInfo::exists(path));
    Settings::instance()->reload(); // what it signals now, no test is watching yet
}

// Writes the file as a person would with an editor, under [General].
inline void writeRaw(const QByteArray &lines)
{
    const QString path = settingsPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\n" + lines + "\n");
    QVERIFY(file.flush());
    // QSettings skips re-reading a file whose size and time it has seen; give each write its own time.
    static QDateTime stamp = QDateTime::currentDateTimeUtc().addDays(-1);
    stamp = stamp.addSecs(1);
    QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    Settings::instance()->reload();
}

// The system's languages as the locale environment states them; empty values are unset.
inline void setLocaleEnvironment(const QByteArray &language, const QByteArray &lang, const QByteArray &lcAll = {},
                                 const QByteArray &lcMessages = {})
{
    const std::pair<const char *, QByteArray> vars[] = {
        {"LANGUAGE", language}, {"LANG", lang}, {"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}};
    for (const auto &[name, value] : vars) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

} // namespace SettingsFixture
