#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>

class GlobalShortcuts;

// For desktops where the program cannot have global shortcuts of its own (GNOME 47 and older,
// wlroots compositors): the one-click way to bind desktop keys to `orvanta dictation …` and
// `orvanta panel`. On GNOME it adds and removes Orvanta's custom keyboard shortcuts (toggle
// mode); on sway and Hyprland it gives the configuration lines of a true hold, ready to copy.
class DesktopBindings : public QObject
{
    Q_OBJECT
    // "gnome", "sway", "hyprland" or "" (a desktop this has nothing for).
    Q_PROPERTY(QString desktop READ desktop CONSTANT)
    // Whether the desktop's own keys are needed: the program has no working global shortcuts.
    Q_PROPERTY(bool needed READ needed CONSTANT)
    Q_PROPERTY(bool gnomeAvailable READ gnomeAvailable CONSTANT)
    Q_PROPERTY(bool gnomeInstalled READ gnomeInstalled NOTIFY changed)
    // The sway or Hyprland configuration lines; empty elsewhere.
    Q_PROPERTY(QString configLines READ configLines NOTIFY changed)
    // What the last action did, or why it failed.
    Q_PROPERTY(QString status READ status NOTIFY changed)

public:
    DesktopBindings(GlobalShortcuts *shortcuts, QString program,
                    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
                    QObject *parent = nullptr);

    static QString desktopOf(const QProcessEnvironment &environment);
    // A true hold: the recording starts at the key's press and stops at its release.
    static QString swayLines(const QString &program, QKeyCombination dictation, QKeyCombination panel);
    static QString hyprlandLines(const QString &program, QKeyCombination dictation, QKeyCombination panel);

    QString desktop() const { return m_desktop; }
    bool needed() const;
    bool gnomeAvailable() const;
    bool gnomeInstalled() const;
    QString configLines() const;
    QString status() const { return m_status; }

    Q_INVOKABLE bool installGnome();
    Q_INVOKABLE bool removeGnome();
    Q_INVOKABLE void copyConfigLines();

Q_SIGNALS:
    void changed();

private:
    QKeyCombination combination(const QString &name) const;
    void setStatus(const QString &status);

    QPointer<GlobalShortcuts> m_shortcuts;
    QString m_program;
    QString m_desktop;
    QString m_status;
};
