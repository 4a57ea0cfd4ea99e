#include "app/shell/OrvantaApp.h"

int main(int argc, char **argv)
{
    OrvantaApp app;
    return app.run(argc, argv);
}
