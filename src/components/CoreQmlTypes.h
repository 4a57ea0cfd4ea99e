#pragma once

#include "core/ModelState.h"
#include "core/Settings.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

// The core's types as QML sees them. The core has no QML of its own; every view imports
// Orvanta.Components.

// The one settings instance, shared by every engine (which does not own it). Views know it as
// SettingsStore.
struct SettingsForeign
{
    Q_GADGET
    QML_FOREIGN(Settings)
    QML_NAMED_ELEMENT(SettingsStore)
    QML_SINGLETON

public:
    static Settings *create(QQmlEngine *, QJSEngine *)
    {
        Settings *shared = Settings::instance();
        QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
        return shared;
    }
};

namespace ModelStateForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ModelState)
QML_NAMED_ELEMENT(ModelState)
} // namespace ModelStateForeign
