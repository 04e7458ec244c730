# Stages the assets for the browser build's data file (cmake -P, with SOURCE and DESTINATION):
# a copy of the tree in which each WAV sound is an Ogg Vorbis file instead, made by sox (the
# engine looks for a sound's .ogg before its .wav), and each font keeps only the scripts and
# symbols the game's texts use, without hinting (the rasterizer ignores it). The page's
# download is about 1.6 MB smaller.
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

# Latin (with Latin-1 and Extended-A), punctuation, currency, arrows, mathematical operators,
# shapes and symbols: outlines, metrics and kerning of the kept glyphs are those of the full font.
find_program(PYFTSUBSET pyftsubset REQUIRED)
file(GLOB fonts ${DESTINATION}/fonts/*.ttf)
foreach(font ${fonts})
    execute_process(COMMAND ${PYFTSUBSET} ${font} --output-file=${font}.subset --no-hinting
        "--unicodes=U+0020-007E,U+00A0-017F,U+2000-206F,U+20A0-20BF,U+2190-21FF,U+2200-22FF,U+25A0-25FF,U+2600-26FF,U+FFFD"
        RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        message(FATAL_ERROR "pyftsubset could not subset ${font}")
    endif()
    file(RENAME ${font}.subset ${font})
endforeach()
