/*
 * Turns Qt keys and modifiers into the words that shortcut settings use; the portal backend joins
 * both results into one trigger text.
 */
#include "platform/KeysymName.h"

#include <QKeySequence>

#include <map>

QString xkbKeysymName(Qt::Key key, bool upperLetters)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar((upperLetters ? u'A' : u'a') + (int(key) - Qt::Key_A)));
    // Only names that differ from Qt's portable text, or must not depend on it, are listed; F5
    // falls through to "F5".
    static const std::map<Qt::Key, QString> keysyms{
        {Qt::Key_Escape, QStringLiteral("Escape")},  {Qt::Key_Backspace, QStringLiteral("BackSpace")},
        {Qt::Key_Return, QStringLiteral("Return")},  {Qt::Key_Space, QStringLiteral("space")},
        {Qt::Key_PageUp, QStringLiteral("Page_Up")}, {Qt::Key_PageDown, QStringLiteral("Page_Down")},
        {Qt::Key_Delete, QStringLiteral("Delete")},  {Qt::Key_Insert, QStringLiteral("Insert")},
    };
    if (const auto it = keysyms.find(key); it != keysyms.end())
        return it->second;
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

QStringList modifierNames(Qt::KeyboardModifiers modifiers, const std::array<const char *, 4> &spelling)
{
    // spelling is read by the same index as order: Ctrl+Shift with {"CTRL", "ALT", "SHIFT",
    // "LOGO"} takes entries 0 and 2.
    static constexpr std::array<Qt::KeyboardModifier, 4> order{Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier,
                                                               Qt::MetaModifier};
    QStringList names;
    for (size_t i = 0; i < order.size(); ++i) {
        if (modifiers & order[i])
            names << QString::fromLatin1(spelling[i]);
    }
    return names;
}
