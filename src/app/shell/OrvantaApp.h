#pragma once

#include <QObject>

// Builds every long-lived object once, in a fixed order, and keeps them for the process's life.
class OrvantaApp : public QObject
{
    Q_OBJECT

public:
    explicit OrvantaApp(QObject *parent = nullptr);
    // Returns the process exit code.
    int run(int argc, char **argv);
};
