#pragma once

// The running application as the command line meets it: the primary instance serving a real
// store through a real pipeline, with scripted speech and formatting (no model runs here).
#include "cli/SingleInstance.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "dictation/NotePipeline.h"
#include "notes/TestDoubles.h"

struct RunningApplication
{
    ScriptedTranscriber transcriber;
    ScriptedFormatter formatter;
    AppState state;
    NotePipeline pipeline;
    SingleInstance primary;
    // False when another primary already held the socket.
    bool serving = false;

    explicit RunningApplication(NoteContext *context)
        : pipeline(context, &transcriber, &formatter, &state,
                   {[] { return QString(); }, [] { return QStringList{QStringLiteral("en")}; }},
                   [] { return Settings::formattingEnabled(); })
    {
        serving = primary.tryBecomePrimary();
        primary.serveNotes(context, &pipeline);
    }
};
