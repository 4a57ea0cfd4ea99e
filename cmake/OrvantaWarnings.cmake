# Warnings for the project's own targets only; third-party code keeps its own flags.
function(orvanta_target_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                                             -Wno-missing-field-initializers)
endfunction()
