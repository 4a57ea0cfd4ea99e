/*
 * Turns key presses into a stored shortcut. startRecording arms the model, and keyPressed then
 * judges the presses until a full combination, a cancel or a clear ends the recording. The model
 * holds no copy of the combination: displayText asks the services for it on every read, so changed
 * only has to tell views to read again.
 */
#include "settings/ShortcutRecorderModel.h"

#include <QKeySequence>

ShortcutRecorderModel::ShortcutRecorderModel(QObject *parent)
    : ShortcutRecorderModel(std::make_shared<SettingsServices>(), QString(), parent)
{
}

// The services must not be null, because they are used without a check.
ShortcutRecorderModel::ShortcutRecorderModel(std::shared_ptr<SettingsServices> services, QString name,
                                             QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_name(std::move(name))
{
}

void ShortcutRecorderModel::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT changed();
}

QString ShortcutRecorderModel::displayText() const
{
    if (m_name.isEmpty())
        return {};
    return m_services->shortcutText(m_name);
}

void ShortcutRecorderModel::startRecording()
{
    if (m_recording || m_name.isEmpty())
        return;
    m_recording = true;
    Q_EMIT changed();
}

void ShortcutRecorderModel::cancel()
{
    if (!m_recording)
        return;
    m_recording = false;
    Q_EMIT changed();
}

void ShortcutRecorderModel::clear()
{
    m_recording = false;
    m_services->setShortcut(m_name, QString());
    Q_EMIT changed();
}

bool ShortcutRecorderModel::keyPressed(int key, int modifiers)
{
    if (!m_recording)
        return false;
    // Drops flags such as KeypadModifier, so Delete on the keypad still counts as a plain Delete.
    const auto mods = Qt::KeyboardModifiers(modifiers) & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier
                                                          | Qt::MetaModifier);
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_AltGr:
        return true; // wait for the key that completes the combination
    case Qt::Key_Escape:
        // Ctrl+Escape falls through and is recorded as a combination.
        if (mods == Qt::NoModifier) {
            cancel();
            return true;
        }
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (mods == Qt::NoModifier) {
            clear();
            return true;
        }
        break;
    default:
        break;
    }
    // F5 alone is accepted, while Shift+S is consumed and the recording goes on.
    const bool functionKey = key >= Qt::Key_F1 && key <= Qt::Key_F35;
    // A global shortcut of a plain letter would swallow that letter everywhere.
    if (!functionKey && (mods == Qt::NoModifier || mods == Qt::ShiftModifier))
        return true;
    const QKeySequence sequence(QKeyCombination(mods, Qt::Key(key)));
    m_recording = false;
    // Portable text does not depend on platform or language: Ctrl+Alt+S is stored as "Ctrl+Alt+S".
    m_services->setShortcut(m_name, sequence.toString(QKeySequence::PortableText));
    Q_EMIT changed();
    return true;
}
