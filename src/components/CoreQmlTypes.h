#pragma once

#include "core/ModelState.h"
#include "core/SettingsStore.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

// The core's types as QML sees them. The core has no QML of its own; every view imports
// Orvanta.Components.

// The one settings store, shared by every engine (which does not own it).
struct SettingsStoreForeign
{
    Q_GADGET
    QML_FOREIGN(SettingsStore)
    QML_NAMED_ELEMENT(SettingsStore)
    QML_SINGLETON

public:
    static SettingsStore *create(QQmlEngine *, QJSEngine *)
    {
        SettingsStore *shared = SettingsStore::instance();
        QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
        return shared;
    }
};

namespace ModelStateForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ModelState)
QML_NAMED_ELEMENT(ModelState)
} // namespace ModelStateForeign
