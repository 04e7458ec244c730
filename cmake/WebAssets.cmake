# Stages the assets for the browser build's data file (cmake -P, with SOURCE and DESTINATION):
# a copy of the tree in which each WAV sound is an Ogg Vorbis file instead, made by sox. The
# engine looks for a sound's .ogg before its .wav, and the page's download is a megabyte smaller.
file(REMOVE_RECURSE ${DESTINATION})
file(COPY ${SOURCE}/ DESTINATION ${DESTINATION})
find_program(SOX sox REQUIRED)
file(GLOB waves ${DESTINATION}/sounds/*.wav)
foreach(wave ${waves})
    string(REGEX REPLACE "\\.wav$" ".ogg" vorbis ${wave})
    execute_process(COMMAND ${SOX} ${wave} -C 4 ${vorbis} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "sox could not convert ${wave}")
    endif()
    file(REMOVE ${wave})
endforeach()
