#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// What "Use a file…" hands to the model import: the chosen whisper.cpp file itself, or the
// folder of a hub-layout model when one of its files (config.json, *.safetensors) was chosen.
class ModelFiles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Empty for anything that is not a local file.
    Q_INVOKABLE static QString importPath(const QUrl &chosen);
};
