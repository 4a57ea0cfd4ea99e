#pragma once

#include <QString>
#include <Qt>

// The XKB keysym name of a key, as desktops and compositors spell it in their shortcut settings:
// letters lower case (or upper, where a config wants that), and the keys whose Qt names differ
// ("Esc", "Backspace", "PgUp") spelt the XKB way.
QString xkbKeysymName(Qt::Key key, bool upperLetters = false);
