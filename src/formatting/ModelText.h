#pragma once

#include <QString>

// What a language model writes is shown in the panel, copied to the clipboard and printed by the
// command line: nothing in it may steer a terminal or reorder what people read.
namespace ModelText {

// Without control characters other than line feed and tab, terminal escape sequences, or
// bidirectional overrides, embeddings, isolates and marks; line and paragraph separators become
// line feeds.
QString cleaned(const QString &text);
// `cleaned`, on one line: line breaks and tabs become single spaces.
QString oneLine(const QString &text);

} // namespace ModelText
