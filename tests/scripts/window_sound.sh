#!/usr/bin/env bash
# The window's sound on a machine with a sound device, and on one without. OpenAL Soft's
# wave-file writer stands in as the machine's default device: the window opens it exactly as it
# opens a sound card, and what the card would play lands in a WAV (left in the build folder as
# window_sound.wav to listen to, with its picture window_sound.png). The bot plays the first level: from the main menu's first
# frame through the race, every half second is heard, and the output does not clip. `--mute` opens no device
# at all, and where the machine has none the window says so once and plays on.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" "$@"; }

WAV="$BUILD/window_sound.wav"
rm -f "$WAV"
printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$WAV" >"$DATA/alsoft.conf"

# With a device.
ALSOFT_CONF="$DATA/alsoft.conf" ALSOFT_DRIVERS=wave run --bot --screenshot "$DATA/sound.png" --after 12 \
  --data "$DATA/sound" >"$DATA/sound.log" 2>&1 || { cat "$DATA/sound.log"; exit 1; }
if grep -q "no sound device" "$DATA/sound.log"; then
  echo "window_sound: the window found no device in the wave writer" >&2
  exit 1
fi
menu="$(sed -n "s/.*the main menu's first frame at \([0-9.]*\) s.*/\1/p" "$DATA/sound.log")"
[ -n "$menu" ] || { echo "window_sound: no main menu in the launch log" >&2; cat "$DATA/sound.log"; exit 1; }
python3 - "$WAV" "$menu" <<'EOF'
import array, math, struct, sys

path, menu = sys.argv[1], float(sys.argv[2])
raw = open(path, 'rb').read()
if raw[:4] != b'RIFF' or raw[8:12] != b'WAVE':
    sys.exit(f"window_sound: {path} is not a WAV file")
pos, fmt, data = 12, None, None
while pos + 8 <= len(raw):
    chunk, size = raw[pos:pos + 4], struct.unpack('<I', raw[pos + 4:pos + 8])[0]
    body = raw[pos + 8:pos + 8 + size]
    if chunk == b'fmt ':
        tag, channels, rate, _, _, bits = struct.unpack('<HHIIHH', body[:16])
        if tag == 0xFFFE:  # extensible: the sub-format's first two bytes are the format tag
            tag = struct.unpack('<H', body[24:26])[0]
        fmt = (tag, channels, rate, bits)
    elif chunk == b'data':
        data = body
    pos += 8 + size + (size & 1)
if not fmt or data is None:
    sys.exit(f"window_sound: {path} has no format or no samples")
tag, channels, rate, bits = fmt
if (tag, bits) == (3, 32):
    samples, full = array.array('f'), 1.0
elif (tag, bits) == (1, 16):
    samples, full = array.array('h'), 32768.0
else:
    sys.exit(f"window_sound: sample format {tag}/{bits} bits not read here")
samples.frombytes(data[:len(data) // samples.itemsize * samples.itemsize])
frames = len(samples) // channels
seconds = frames / rate
# The device opens before the loading scene, so the file's time is the launch log's within a
# few hundredths of a second. Checked: the main menu after its music's fade-in and the first
# level's race (the bot is in the race within a second or two), up to a second before the file
# ends (the window's closing stops the sounds before the device).
start = menu + 0.5
end = min(seconds - 1.0, menu + 7.0)
if end - start < 4.0:
    sys.exit(f"window_sound: only {seconds:.1f} s written, the main menu at {menu:.2f} s")
quiet, peak, rail = [], 0.0, 0
t = start
while t + 0.5 <= end:
    window = samples[int(t * rate) * channels:int((t + 0.5) * rate) * channels]
    level = math.sqrt(sum(float(x) * x for x in window) / len(window)) / full
    db = 20.0 * math.log10(level) if level > 0 else -240.0
    if db < -50.0:
        quiet.append(f"{t:.1f} s: {db:.1f} dB")
    peak = max(peak, max(abs(float(x)) for x in window) / full)
    rail += sum(1 for x in window if abs(float(x)) / full >= 0.999)
    t += 0.5
checked = int((t - start) * rate) * channels
print(f"window_sound: {seconds:.1f} s at {rate} Hz, {channels} channels; peak {20 * math.log10(peak):.1f} dBFS, "
      f"{rail} of {checked} samples at full scale")
if quiet:
    sys.exit("window_sound: silent half seconds after the main menu opened: " + ", ".join(quiet))
# The device's output limiter holds the mix at full scale: a loud moment may touch it for a
# sample or two (a busy machine runs several game frames to a picture, so more sounds start
# at once); a mix that clips sits there for runs of samples.
if rail > checked // 10000:
    sys.exit(f"window_sound: {rail} samples at full scale: the output clips")
EOF

# --mute: no device is opened, so the writer never starts its file, and the game runs as before.
printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$DATA/mute.wav" >"$DATA/mute.conf"
ALSOFT_CONF="$DATA/mute.conf" ALSOFT_DRIVERS=wave run --mute --screenshot "$DATA/mute.png" --menu --after 1 \
  --data "$DATA/mute" >"$DATA/mute.log" 2>&1 || { cat "$DATA/mute.log"; exit 1; }
[ ! -e "$DATA/mute.wav" ] || { echo "window_sound: --mute opened the sound device" >&2; exit 1; }
[ -s "$DATA/mute.png" ] || { echo "window_sound: the muted window wrote no picture" >&2; exit 1; }
if grep -q "sound device" "$DATA/mute.log"; then
  echo "window_sound: --mute still went to the sound device" >&2
  exit 1
fi

# No device on the machine: one warning, and the window goes on to its picture.
ALSOFT_DRIVERS=no-such-driver run --screenshot "$DATA/none.png" --menu --after 1 --data "$DATA/none" \
  >"$DATA/none.log" 2>&1 || { cat "$DATA/none.log"; exit 1; }
lines="$(grep -c "no sound device; playing on without sound" "$DATA/none.log" || true)"
[ "$lines" = 1 ] || { echo "window_sound: $lines warnings about the missing device, not one" >&2; cat "$DATA/none.log"; exit 1; }
[ -s "$DATA/none.png" ] || { echo "window_sound: without a device the window wrote no picture" >&2; exit 1; }

# And as a picture (waveform over spectrogram, four seconds a band) beside it.
"$BUILD/apps/soundpics/velora_soundpics" "$BUILD" --wav "$WAV" >/dev/null
echo "window_sound: the window's sound is in $WAV, its picture in $BUILD/window_sound.png"
