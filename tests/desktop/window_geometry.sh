# outer_geometry WINDOW: "left top width height" of the window with the
# frame the window manager put round it. Sourced by the tests that run the
# program on a private X display.
outer_geometry() {
    local extents left right top bottom x y w h
    extents=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                                                 /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }')
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}
