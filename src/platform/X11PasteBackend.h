#pragma once

#include "platform/PasteBackend.h"

#include <memory>

// Pastes through the X server's XTest extension, as if the user typed it: Ctrl+V, or
// Ctrl+Shift+V when the focused window is a terminal, where Ctrl+V is a control character.
class X11PasteBackend : public PasteBackend
{
    Q_OBJECT

public:
    enum class Keystroke { CtrlV, CtrlShiftV };

    explicit X11PasteBackend(QObject *parent = nullptr);
    ~X11PasteBackend() override;

    // Whether the display answered and offers XTest.
    bool isFunctional() const;
    QString name() const override { return QStringLiteral("X11"); }
    QCoro::Task<Outcome> paste() override;

    // What the window that has the keyboard gets, from its WM_CLASS.
    Keystroke keystrokeForFocusedWindow() const;
    // A terminal's class or instance name ("xterm", "konsole", "org.gnome.Terminal"…).
    static bool isTerminalClass(const QString &name);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
