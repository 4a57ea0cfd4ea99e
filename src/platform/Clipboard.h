#pragma once

#include <QString>

// The desktop clipboard as one plain-text item.
namespace Clipboard {
void setText(const QString &text);
QString text();
} // namespace Clipboard
