#!/usr/bin/env bash
# A sheet filled by one photo, plotted by trv8plot and by Ghostscript's dnj650c RTL device from
# the same photo as a PDF page, on this machine: wall time, CPU time, peak memory and the ratios.
#   bench/photo_vs_gs.sh [BUILD_DIR] [WORK_DIR]
# Environment: CASES (default "png:4:8 png:4:3 jpeg:4:8 png:6:8": format:quality:depth code, 8
# dithered, 3 contone), SIZE (WIDTHxHEIGHT in dots, default the A1 window of the default
# configuration at 600 dpi), MEDIA (the configuration's media size name for that window, e.g.
# "A0_縦" with SIZE=19866x28087), SCALE (the photo is SIZE / SCALE pixels, drawn at SIZE; default
# 1), TASKSET (e.g. "taskset -c 0" to pin trv8plot), GS=0 to skip Ghostscript, KEEP=1 to keep the
# jobs (their sha256 is printed either way). A work folder holds the photo of one size.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="${2:-$(mktemp -d)}"; mkdir -p "$work"; work="$(cd "$work" && pwd)"
size="${SIZE:-13795x19630}"
width="${size%x*}" height="${size#*x}"
scale="${SCALE:-1}"
photo_width=$((width / scale)) photo_height=$((height / scale))
media=""
[ -z "${MEDIA:-}" ] || media="\"media\": {\"size\": \"$MEDIA\"}, "
sized=""  # a photo at the sheet's own size is drawn at its pixel size
[ "$scale" = 1 ] || sized=", \"size\": [$width, $height]"
cases="${CASES:-png:4:8 png:4:3 jpeg:4:8 png:6:8}"
mkdir -p "$work"
echo "cores: $(nproc); load: $(cut -d' ' -f1-3 /proc/loadavg); sheet ${width}x${height} ($((width * height / 1000000)) Mpx), photo ${photo_width}x${photo_height}"

for format in png jpeg; do
  [ -f "$work/photo.$format" ] || "$build/bin/make_photo" "$format" "$photo_width" "$photo_height" "$work/photo.$format"
done

# The same photo as one PDF page of the window's size: the JPEG as it is, the PNG's compressed
# rows as a Flate stream with PNG predictors, so Ghostscript decodes what trv8plot decodes.
python3 - "$work" "$width" "$height" "$photo_width" "$photo_height" <<'EOF'
import os, struct, sys
work, w, h, iw, ih = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
def png_idat(path):
    data = open(path, "rb").read()
    at, out = 8, []
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT": out.append(data[at + 8:at + 8 + n])
        at += 12 + n
    return b"".join(out)
def write_pdf(path, stream, filters):
    pw, ph = w * 72 / 600, h * 72 / 600
    content = b"q %.4f 0 0 %.4f 0 0 cm /Im Do Q" % (pw, ph)
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.4f %.4f] /Resources << /XObject << /Im 5 0 R >> >> /Contents 4 0 R >>" % (pw, ph),
               b"<< /Length %d >>stream\n" % len(content) + content + b"\nendstream",
               b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB /BitsPerComponent 8 %s /Length %d >>stream\n" % (iw, ih, filters, len(stream)) + stream + b"\nendstream"]
    with open(path, "wb") as f:
        f.write(b"%PDF-1.4\n")
        offsets = []
        for i, o in enumerate(objects):
            offsets.append(f.tell())
            f.write(b"%d 0 obj\n" % (i + 1) + o + b"\nendobj\n")
        xref = f.tell()
        f.write(b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1))
        for o in offsets: f.write(b"%010d 00000 n \n" % o)
        f.write(b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref))
for fmt in ("png", "jpeg"):
    pdf = os.path.join(work, "photo_%s.pdf" % fmt)
    if os.path.exists(pdf): continue
    if fmt == "png":
        write_pdf(pdf, png_idat(os.path.join(work, "photo.png")),
                  b"/Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 3 /Columns %d >>" % iw)
    else:
        write_pdf(pdf, open(os.path.join(work, "photo.jpeg"), "rb").read(), b"/Filter /DCTDecode")
EOF

# Wall seconds, CPU seconds, peak resident MiB of a command.
measure() {
  local t="$work/time.txt"
  /usr/bin/time -f "%e %U %S %M" -o "$t" "$@" >/dev/null 2>"$work/stderr.txt" || { cat "$work/stderr.txt" >&2; return 1; }
  awk '{printf "%.2f %.2f %.1f", $1, $2 + $3, $4 / 1024}' "$t"
}

printf "%-14s %9s %9s %9s | %9s %9s %9s | %6s %6s\n" case wall_s cpu_s peak_MiB gs_wall gs_cpu gs_MiB wall_r mem_r
for c in $cases; do
  IFS=: read -r format quality depth <<<"$c"
  cat >"$work/config_$c.json" <<EOF
{${media}"res_color_mem": {"quality_color": $quality, "depth_code": $depth}}
EOF
  cat >"$work/drawing_$format.json" <<EOF
{"primitives": [{"type": "shared_image", "file": "photo.$format", "position": [0, $((height - 1))]$sized}]}
EOF
  ours=$(cd "$work" && measure ${TASKSET:-} "$build/bin/trv8plot" plot --config "config_$c.json" \
         --drawing "drawing_$format.json" -o "ours_$c.prn")
  hash=$(sha256sum "$work/ours_$c.prn" | cut -c1-16)
  theirs="- - -"
  if [ "${GS:-1}" != 0 ]; then
    theirs=$(measure gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=dnj650c -r600 \
             -dDEVICEWIDTHPOINTS=$((width * 72 / 600)) -dDEVICEHEIGHTPOINTS=$((height * 72 / 600)) -dFIXEDMEDIA \
             -sOutputFile="$work/gs_$c.prn" "$work/photo_$format.pdf")
  fi
  read -r w u m <<<"$ours"
  read -r gw gu gm <<<"$theirs"
  ratio() { [ "$2" = - ] && echo - || awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a / b}'; }
  printf "%-14s %9s %9s %9s | %9s %9s %9s | %6s %6s  sha256 %s\n" "$c" "$w" "$u" "$m" "$gw" "$gu" "$gm" \
    "$(ratio "$w" "$gw")" "$(ratio "$m" "$gm")" "$hash"
  [ "${KEEP:-0}" = 1 ] || rm -f "$work/ours_$c.prn" "$work/gs_$c.prn"
done
