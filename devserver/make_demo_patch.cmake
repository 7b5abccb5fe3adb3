# Writes the demo patch's sources: the sign-in screen with a new title, and
# the resource list that places it where the desk's own copy is.
file(READ ${IN} qml)
string(REPLACE "\"Bem vindo novamente\"" "\"Bem vindo novamente (patch de demonstração)\"" patched "${qml}")
if(patched STREQUAL qml)
  message(FATAL_ERROR "the sign-in title to patch is not in ${IN}")
endif()
file(WRITE ${OUT} "${patched}")
get_filename_component(root ${QRC} DIRECTORY)
file(RELATIVE_PATH relative ${root} ${OUT})
file(WRITE ${QRC} "<!DOCTYPE RCC><RCC version=\"1.0\"><qresource prefix=\"/\"><file>${relative}</file></qresource></RCC>\n")
