# cmake -DINPUT=icon.svg -DOUTPUT=maskable.svg -P maskable_icon.cmake
# Writes the icon zoomed out to 80 % of its square, its background rectangle (id "background")
# stretched square over the whole of it, for the browser's maskable icon.
file(READ ${INPUT} svg)
set(replacements
    [[viewBox="0 0 512 512"]] [[viewBox="-64 -64 640 640"]]
    [[<rect id="background" x="0" y="0" width="512" height="512" rx="96"]]
    [[<rect id="background" x="-64" y="-64" width="640" height="640"]])
while(replacements)
    list(POP_FRONT replacements from to)
    string(FIND "${svg}" "${from}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${INPUT} has no ${from}: the maskable icon cannot be made from it")
    endif()
    string(REPLACE "${from}" "${to}" svg "${svg}")
endwhile()
file(WRITE ${OUTPUT} "${svg}")
