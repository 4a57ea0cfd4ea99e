#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

#include <array>

// The XKB keysym name of a key, as desktops and compositors spell it in their shortcut settings:
// letters lower case (or upper, where a config wants that), and the keys whose Qt names differ
// ("Esc", "Backspace", "PgUp") spelt the XKB way.
QString xkbKeysymName(Qt::Key key, bool upperLetters = false);

// The held modifiers in the order every shortcut config writes them (Ctrl, Alt, Shift, Meta), each
// spelt as given in that order.
QStringList modifierNames(Qt::KeyboardModifiers modifiers, const std::array<const char *, 4> &spelling);
