#pragma once

#include "settings/SettingsServices.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The logic of a shortcut recorder: shows the named shortcut's combination, records the next
// combination pressed (Escape cancels, Backspace or Delete clears) and stores it through the
// shortcut service.
class ShortcutRecorderModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings window")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed FINAL)
    Q_PROPERTY(QString displayText READ displayText NOTIFY changed FINAL)
    Q_PROPERTY(bool recording READ recording NOTIFY changed FINAL)

public:
    explicit ShortcutRecorderModel(QObject *parent = nullptr);
    ShortcutRecorderModel(std::shared_ptr<SettingsServices> services, QString name, QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString displayText() const;
    bool recording() const { return m_recording; }

    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void clear();
    // A key press while recording (Qt::Key, Qt::KeyboardModifiers); true when it was used.
    Q_INVOKABLE bool keyPressed(int key, int modifiers);
    // The shortcut service changed a combination behind our back.
    Q_INVOKABLE void refresh() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<SettingsServices> m_services;
    QString m_name;
    bool m_recording = false;
};
