include_guard(GLOBAL)
# Helpers for the QML modules of the visible subsystems.
# orvanta_add_translations(<target> <name>): compiles i18n/<name>_{fr,es,de}.ts beside the
# calling CMakeLists and embeds them as :/i18n/<name>_<lang>.qm, which the shell loads.
function(orvanta_add_translations target name)
    set(ts_files)
    foreach(lang fr es de)
        set(ts ${CMAKE_CURRENT_SOURCE_DIR}/i18n/${name}_${lang}.ts)
        if(EXISTS ${ts})
            list(APPEND ts_files ${ts})
        endif()
    endforeach()
    if(NOT ts_files)
        return()
    endif()
    qt_add_lrelease(${target} TS_FILES ${ts_files} NO_GLOBAL_TARGET QM_FILES_OUTPUT_VARIABLE qm_files)
    qt_add_resources(${target} ${name}_translations PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${qm_files})
endfunction()

# orvanta_qml_aliases(<files>): a module's QML files sit in qml/ beside the C++ but are served
# at the module's root (qrc:/qt/qml/Orvanta/<Module>/<File>.qml).
function(orvanta_qml_aliases)
    foreach(f ${ARGN})
        get_filename_component(base ${f} NAME)
        set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS ${base})
    endforeach()
endfunction()

# orvanta_quiet_qmlcache(<target>): the C++ that qmlcachegen generates for a module's QML
# declares locals that shadow its own parameters; those files (and only those) are compiled
# without the shadowing warning. Call after qt_add_qml_module.
function(orvanta_quiet_qmlcache target)
    get_target_property(sources ${target} SOURCES)
    foreach(src ${sources})
        if(src MATCHES "/\\.rcc/qmlcache/")
            set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES
                COMPILE_OPTIONS "-Wno-shadow=local;-Wno-shadow=compatible-local")
        endif()
    endforeach()
endfunction()
