#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

// Types the paste keystroke into the window that has the keyboard, once the clipboard holds
// the text: what "Paste after copying" does after the panel closes.
class PasteBackend : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Pasted,
        // This session lets no program type into another one (or the user refused it).
        Unavailable,
    };

    using QObject::QObject;

    // For the log: "X11", "portal", "none".
    virtual QString name() const = 0;
    virtual QCoro::Task<Outcome> paste() = 0;
};
