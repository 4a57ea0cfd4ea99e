#pragma once

// The C++ types of a QML module are registered by a file that qt_add_qml_module generates into
// the module's static library. Nothing calls that file, so the linker would leave it out and
// the engine would find the module without its types: a source that every user of the module
// links names the generated function with this macro (at namespace scope, once per module).
#define ORVANTA_KEEP_QML_MODULE(module)                                                                                \
    void qml_register_types_##module();                                                                                \
    void *orvantaQmlModule_##module();                                                                                 \
    void *orvantaQmlModule_##module()                                                                                  \
    {                                                                                                                  \
        return reinterpret_cast<void *>(&qml_register_types_##module);                                                 \
    }
