#!/usr/bin/env bash
# The window's own cost, and its band display at full size: orvandel in its window under
# Xvfb, receiving the demo band in real time (48000 samples/s), the window restored at
# SIZE (default 1600x1000). After a 5 s warm-up it prints the processor time the program
# used in SECONDS seconds as a share of one core; then a click 1 kHz below the demo band's
# carrier (+15 kHz) must tune there: the speaker file then carries a 1 kHz tone. With
# SHOTS=DIR, screenshots of the window at 800x594 and at SIZE, in English and in French,
# go to DIR.
# Usage: [SIZE=WxH] [SHOTS=DIR] bench/window_cpu.sh [build/default/src/app/orvandel] [SECONDS]
# Needs xvfb, x11-apps (xwd), xdotool and python3 with numpy and Pillow (PYTHON=… to choose one).
set -euo pipefail
cd "$(dirname "$0")/.."
exe="$(realpath "${1:-build/default/src/app/orvandel}")"
seconds="${2:-30}"
size="${SIZE:-1600x1000}"
width="${size%x*}" height="${size#*x}"
for tool in xvfb-run xwd xdotool; do
  command -v $tool >/dev/null || { echo "$tool is needed (apt-get install xvfb x11-apps xdotool)"; exit 2; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A stand-in mixer keeps the no-mixer notice from waiting for a click.
mkdir -p "$dir/bin" && printf '#!/bin/sh\nexit 0\n' > "$dir/bin/pavucontrol" && chmod +x "$dir/bin/pavucontrol"
export PATH="$dir/bin:$PATH" EXE="$exe" DIR="$dir" DEMO="$PWD/data/demo_band.wav" SHOTS="${SHOTS:+$(realpath "$SHOTS")}"
export SIZE="$size" SECONDS_MEASURED="$seconds" PYTHON="${PYTHON:-/usr/bin/python3}"

# session.sh LANGUAGE WxH: the window started at that size; its process number in $DIR/pid.
cat > "$dir/session.sh" <<'END'
set -euo pipefail
settings="$DIR/settings-$1-$2"
mkdir -p "$settings"
if [ "$1" = fr ]; then
  # A first run writes the settings; the language is their first byte (2: French).
  "$EXE" --headless --batch --dir "$settings" --rx-file "$DEMO" --speaker-file /dev/null 2>/dev/null
  printf '\x02' | dd of="$settings/CONFORVL.SER" bs=1 seek=0 conv=notrunc 2>/dev/null
fi
printf 'window=0,0,%s\n' "$(echo "$2" | tr x ,)" > "$settings/orvandel.conf"
"$EXE" --dir "$settings" --rx-file "$DEMO" --rx-loop --speaker-file "$DIR/speaker-$1-$2.wav" \
  --mode usb --offset 6000 2>/dev/null &
echo $! > "$DIR/pid"
END

# shot.sh FILE WxH: the window's part of the screen.
cat > "$dir/shot.sh" <<'END'
xwd -root -silent > "$DIR/screen.xwd"
"$PYTHON" - "$DIR/screen.xwd" "$1" "$2" <<'PY'
import struct, sys
from PIL import Image
d = open(sys.argv[1], 'rb').read()
header, = struct.unpack('>I', d[0:4])
w, h = struct.unpack('>II', d[16:24])
bpp, line = struct.unpack('>II', d[44:52])
colours, = struct.unpack('>I', d[76:80])
start = header + colours * 12
img = Image.frombytes('RGB', (w, h), d[start:start + line * h], 'raw', 'BGRX' if bpp == 32 else 'BGR', line)
ww, wh = (int(v) for v in sys.argv[3].split('x'))
img.crop((0, 0, ww, wh)).save(sys.argv[2])
PY
END

cat > "$dir/inner.sh" <<'END'
set -euo pipefail
. "$DIR/session.sh" en "$SIZE"; pid=$(cat "$DIR/pid")
sleep 5
ticks() { awk '{print $14 + $15}' /proc/$pid/stat; }
start=$(ticks); sleep "$SECONDS_MEASURED"; used=$(( $(ticks) - start ))
awk -v u=$used -v hz=$(getconf CLK_TCK) -v s="$SECONDS_MEASURED" -v size="$SIZE" \
  'BEGIN { printf "window at %s on the demo band: %.2f s of processor in %d s: %.1f %% of one core\n", size, u/hz, s, 100*u/hz/s }'
if [ -n "$SHOTS" ]; then bash "$DIR/shot.sh" "$SHOTS/window-en-$SIZE.png" "$SIZE"; fi
# The band display spans the window less 10 pixels a side; the carrier is at +15 kHz of
# a 48 kHz band: 1 kHz below it, USB hears it at 1 kHz.
width=${SIZE%x*} height=${SIZE#*x}
band=$((width - 20))
x=$(( 10 + (14000 * (band - 1) / 24000 + (band - 1)) / 2 ))
xdotool mousemove $x $((height - 594 + 60)) click 1
sleep 4
kill -TERM $pid; wait $pid || true
[ -n "$SHOTS" ] || exit 0
for language in en fr; do
  for s in 800x594 "$SIZE"; do
    [ "$language-$s" = "en-$SIZE" ] && continue
    . "$DIR/session.sh" $language $s; pid=$(cat "$DIR/pid"); sleep 6
    bash "$DIR/shot.sh" "$SHOTS/window-$language-$s.png" $s
    kill -TERM $pid; wait $pid || true
  done
done
END

xvfb-run -a -s "-screen 0 $((width > 800 ? width : 800))x$((height > 594 ? height : 594))x24" bash "$dir/inner.sh"

"$PYTHON" - "$dir/speaker-en-$size.wav" $((width - 20)) <<'END'
import struct, sys
import numpy as np
# A WAV or RF64 file (the real-time outputs may pass 4 GiB): its rate and 16-bit samples.
d = open(sys.argv[1], 'rb').read()
rate = struct.unpack('<I', d[d.find(b'fmt ') + 12:][:4])[0]
audio = np.frombuffer(d[d.find(b'data') + 8:], dtype=np.int16).astype(float)
last = audio[-2 * rate:]  # after the click
spectrum = np.abs(np.fft.rfft(last * np.hanning(len(last))))
peak = np.argmax(spectrum[10:]) + 10
hz = peak * rate / len(last)
# A click lands on a column: within one column's worth of the band (48 kHz) of 1 kHz.
column = 48000 / (int(sys.argv[2]) - 1)
print(f"after the click: the speaker's strongest tone at {hz:.0f} Hz (1000 ± {column:.0f} wanted)")
sys.exit(0 if abs(hz - 1000) <= column else 1)
END
