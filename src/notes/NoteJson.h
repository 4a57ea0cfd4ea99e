#pragma once

#include <QJsonObject>

class VoiceNote;

// A note as the command line and the application's socket exchange it: the record's nine
// properties under their own names, plus displayText. Dates are ISO 8601 UTC; absent values null.
namespace NoteJson {
QJsonObject toJson(const VoiceNote &note);
}
