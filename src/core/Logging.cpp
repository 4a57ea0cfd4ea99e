/*
 * Defines the logging categories, each with its own name and with info as the lowest level enabled
 * by default.
 */
#include "core/Logging.h"

// Rules match these names case-sensitively: "com.orvanta.app.*.debug=true" turns on debug output
// for all of them, while a rule for one area must spell its last part as here.
Q_LOGGING_CATEGORY(lcDictation, "com.orvanta.app.Dictation", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAudio, "com.orvanta.app.Audio", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLoginItem, "com.orvanta.app.LoginItem", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTranscription, "com.orvanta.app.Transcription", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFormatting, "com.orvanta.app.Formatting", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStorage, "com.orvanta.app.Storage", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPipeline, "com.orvanta.app.Pipeline", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPanel, "com.orvanta.app.Panel", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdates, "com.orvanta.app.updates", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShortcuts, "com.orvanta.app.Shortcuts", QtInfoMsg)
Q_LOGGING_CATEGORY(lcApp, "com.orvanta.app.App", QtInfoMsg)
