#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the two sound effects with sox, from nothing but its signal generators:
#   assets/sounds/explode.wav  a monster destroyed: a gritty roar with a crack on top
#                              and a low thump under it, dying away over half a second
#   assets/sounds/bang.wav     a thrown keyboard hits the player: a plastic clack, a
#                              hollow knock and a slap, over in a seventh of a second
# Both are 16-bit PCM, mono, 22050 Hz, peaking at -1 dBFS or just below: the game sets
# their level in the mix. They are heard over the music because their sound lies where
# the ear and small speakers are keenest (a few hundred Hz to a few kHz, where the songs
# are only moderately loud), and because they are dense: squeezed so that their RMS
# comes within 8 or 9 dB of their peak, where a plain decaying burst would lie 15 dB
# below it. Each ends where it falls below -40 dBFS, with a short fade. -R seeds the
# noise and the dither with a fixed number, so every run writes the same bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt=(-R -r 22050 -c 1 -b 16)
# The last stage of each: a fast compressor that holds the body up near the peak, then
# an instant one that rounds off what still sticks out, so that normalising to -1 dBFS
# raises the whole sound and not a single spike.
squeeze=(compand 0.001,0.1 6:-60,-60,-30,-10,-10,-5,0,-3 0 -90 0.001 gain -n -1)
round_off=(compand 0,0.01 3:-60,-60,-9,-9,0,-6 0 -90 0 gain -n -1)

# Writes $2 from $1 less its quiet tail: everything after the last 5 ms above -40 dBFS
# goes, and the end fades out over 20 ms.
trim_tail() {
  sox "${fmt[@]}" "$1" "$tmp/trimmed.wav" reverse silence 1 0.005 -40d reverse
  sox "${fmt[@]}" "$tmp/trimmed.wav" "$2" fade 0 -0 0.02
}

# explode: overdriven pink noise for the roar, a burst of hiss for the crack, and a
# sine falling from 110 to 50 Hz for the weight; the whole dies away from 0.1 s on.
sox "${fmt[@]}" -n "$tmp/roar.wav" synth 0.5 pinknoise gain -6 highpass 150 lowpass 3500 gain -n -6 overdrive 20 \
  lowpass 5000 gain -n -3
sox "${fmt[@]}" -n "$tmp/crack.wav" synth 0.06 whitenoise gain -6 highpass 2000 gain -n -12 fade l 0 0.06 0.055 pad 0 0.44
sox "${fmt[@]}" -n "$tmp/thump.wav" synth 0.25 sine 110-50 gain -12 fade q 0.003 0.25 0.2 pad 0 0.25
sox "${fmt[@]}" -m "$tmp/roar.wav" "$tmp/crack.wav" "$tmp/thump.wav" "$tmp/explode.wav" \
  "${squeeze[@]}" "${round_off[@]}" fade p 0.003 0.5 0.4
trim_tail "$tmp/explode.wav" "$out/explode.wav"

# bang: a 30 ms burst of band-passed noise for the clack of plastic keys, two falling
# partials for the hollow knock of the case, an overdriven slap of mid noise, and a
# faint low thud. The compressor recovers within 12 ms, so the knock is heard as loud
# as the clack before it.
sox "${fmt[@]}" -n "$tmp/clack.wav" synth 0.03 whitenoise gain -6 sinc 1500-6000 gain -n -10 fade t 0 0.03 0.027 pad 0 0.12
sox "${fmt[@]}" -n "$tmp/knock.wav" synth 0.12 sine 520-300 sine 1040-600 gain -n -3 fade l 0.001 0.12 0.1 pad 0 0.03
sox "${fmt[@]}" -n "$tmp/slap.wav" synth 0.1 whitenoise gain -6 sinc 500-2500 gain -n -4 overdrive 20 fade l 0 0.1 0.09 \
  pad 0 0.05
sox "${fmt[@]}" -n "$tmp/thud.wav" synth 0.15 sine 160-80 gain -18 fade q 0.002 0.15 0.1
sox "${fmt[@]}" -m "$tmp/clack.wav" "$tmp/knock.wav" "$tmp/slap.wav" "$tmp/thud.wav" "$tmp/bang.wav" \
  compand 0.0001,0.012 6:-60,-60,-30,-10,-10,-5,0,-3 0 -90 0.001 gain -n -1 "${round_off[@]}" trim 0 0.15
trim_tail "$tmp/bang.wav" "$out/bang.wav"

for f in explode bang; do
  printf '%s.wav: ' "$f"
  sox "$out/$f.wav" -n stat 2>&1 | awk '
    /^Length/ {length_s = $3} /^RMS +amplitude/ {rms = $3} /^Maximum amplitude/ {peak = $3}
    END {printf "%.3f s, RMS %.1f dBFS, peak %.1f dBFS\n", length_s, 20 * log(rms) / log(10), 20 * log(peak) / log(10)}'
done
