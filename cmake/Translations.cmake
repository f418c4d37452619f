# The interface's translations. translations/pelmora_<language>.ts holds every text the user reads
# with its translation, written by hand; lrelease compiles each into the program's resources under
# :/pelmora/translations. The pelmora_lupdate target brings the files in step with the sources
# (new texts come in unfinished, gone ones are dropped) before they are translated.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(PELMORA_TS_FILES ${PROJECT_SOURCE_DIR}/translations/pelmora_he.ts)
# How lupdate reads the sources: the portable core marks its texts with UiText(context, text)
# (src/core/ui_text.h), which it reads as Qt's translate(). No line numbers: a moved text leaves
# the files as they are.
set(PELMORA_LUPDATE_OPTIONS -tr-function-alias translate+=UiText -locations none -no-obsolete
    -extensions cpp,h)
set(PELMORA_TRANSLATED_SOURCES ${PROJECT_SOURCE_DIR}/src)

function(add_interface_translations target)
    qt_add_lrelease(${target} TS_FILES ${PELMORA_TS_FILES} QM_FILES_OUTPUT_VARIABLE qm_files)
    qt_add_resources(${target} pelmora_translations PREFIX /pelmora/translations
                     BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${qm_files})
    add_custom_target(pelmora_lupdate
                      COMMAND Qt6::lupdate ${PELMORA_LUPDATE_OPTIONS} ${PELMORA_TRANSLATED_SOURCES}
                              -ts ${PELMORA_TS_FILES}
                      COMMENT "Bringing the translations in step with the sources"
                      VERBATIM)
endfunction()
