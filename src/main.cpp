#include "app/OrvantaApp.h"
#include "cli/CommandLine.h"

int main(int argc, char **argv)
{
    // `orvanta transcribe …`, `orvanta notes …`: no display, no tray, no second instance.
    if (CommandLine::isCommand(argc, argv))
        return CommandLine::run(argc, argv);
    OrvantaApp app;
    return app.run(argc, argv);
}
