# Frame time of every frame of the scripted minute of play, game and floor.
# Called by report.sh with: game='...' floor='...' out='...'
# Each trace line: frame, milliseconds, and what the frame carried (catch, hit or -).
set terminal pngcairo size 1200,560 noenhanced font ",10"
set output out
set title "KWEL Pebblor: time per frame over a scripted minute of play (3600 frames, uncapped, Xvfb and llvmpipe)"
set xlabel "frame"
set ylabel "milliseconds"
set xrange [0:3600]
set yrange [0:*]
set grid ytics
set key top left opaque box
plot floor using 1:2 with lines lw 1 lc rgb "#7f7f7f" title "floor (bare SFML, same scene, nothing moves)", \
     game using 1:2 with lines lw 1 lc rgb "#d62728" title "game (the pilot plays)", \
     game using 1:(strcol(3) eq "catch" ? $2 : 1/0) with points pt 7 ps 1.2 lc rgb "#1f77b4" \
         title "a catch: cue, HUD, save to disk, then the first fly-back frame", \
     game using 1:(strcol(3) eq "hit" ? $2 : 1/0) with points pt 5 ps 1.2 lc rgb "#2ca02c" title "a hit"
