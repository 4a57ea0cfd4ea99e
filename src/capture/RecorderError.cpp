/*
 * Turns an error kind into user-facing text: translated wording for the recorder's own kinds, and
 * the stored engine message, untranslated, for server refusals.
 */
#include "capture/RecorderError.h"

#include <QCoreApplication>

QString RecorderError::description() const
{
    switch (kind) {
    case Kind::noInputDevice:
        return QCoreApplication::translate("RecorderError", "No microphone available");
    case Kind::converterUnavailable:
        return QCoreApplication::translate("RecorderError", "This microphone's audio format isn't supported");
    case Kind::engine:
        break;
    }
    return engineMessage;
}
