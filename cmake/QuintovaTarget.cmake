# Options every target of the project shares: warnings, and the sanitizer
# build when asked for.
function(quintova_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(QUINTOVA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    # Each program carries the sanitizers' options and the suppressions of
    # the system's own leaks (cmake/sanitizer/).
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sanitizer/sanitizer_options.cpp)
      target_compile_definitions(${target} PRIVATE
        QUINTOVA_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/cmake/sanitizer/lsan.supp")
    endif()
  endif()
endfunction()

# Gives a QML module's type registrar (and so qmllint) the types of one
# header of a lower library that is no QML module itself: moc's JSON of that
# header alone, collected into metatypes the module's target reads.
function(quintova_qml_metatypes_from_header target header)
  get_filename_component(name ${header} NAME_WE)
  set(moc ${CMAKE_CURRENT_BINARY_DIR}/${name}.moc)
  set(metatypes ${CMAKE_CURRENT_BINARY_DIR}/quintova_${name}_metatypes.json)
  add_custom_command(
    OUTPUT ${metatypes}
    COMMAND Qt6::moc --output-json -o ${moc} ${header}
    COMMAND Qt6::moc --collect-json -o ${metatypes} ${moc}.json
    DEPENDS ${header}
    VERBATIM)
  target_sources(${target} PRIVATE ${metatypes})
endfunction()
