#pragma once

// The running application as the command line meets it: the primary instance serving a real
// store through a real pipeline, with scripted formatting and scripted speech (no model runs
// here) unless a test hands it the real transcription service.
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

    explicit RunningApplication(NoteStore *store, Transcribing *speech = nullptr)
        : pipeline(store, speech ? speech : &transcriber, &formatter, &state,
                   {[] { return QString(); }, [] { return QStringList{QStringLiteral("en")}; }},
                   [] { return Settings::formattingEnabled(); })
    {
        serving = primary.tryBecomePrimary();
        primary.serveNotes(store, &pipeline);
    }
};
