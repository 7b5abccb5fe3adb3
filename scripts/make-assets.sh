#!/usr/bin/env bash
# Regenerates the desk's image and font assets under assets/.
#
# For maintainers only: neither the build nor the tests run it. It needs the
# network for the npm registry (lucide-static and @expo-google-fonts/poppins),
# and these Debian packages: librsvg2-bin (rsvg-convert), python3-fonttools,
# libharfbuzz-bin (hb-shape, for kerning), fonts-inter, sox, lame and bc for the
# notification chime; imagemagick (montage) for the optional contact sheets.
#
#   scripts/make-assets.sh            # fetch, write the SVG sources, render PNGs
#   scripts/make-assets.sh --sheet    # also write contact sheets to /tmp
#
# QUINTOVA_ASSET_CACHE=DIR reuses (or keeps) the downloaded npm tarballs there.
# Nothing downloaded is left in the work tree: only the SVGs used and the
# rendered PNGs, the fonts and the licence texts.
set -euo pipefail

LUCIDE_PKG="lucide-static@1.87.0"
POPPINS_PKG="@expo-google-fonts/poppins@0.4.1"
INTER_DIR="/usr/share/fonts/opentype/inter"
PY="${PYTHON:-/usr/bin/python3}"

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
A="$ROOT/assets"
SRC="$A/images/src"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

for tool in npm rsvg-convert hb-shape; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
"$PY" -c 'import fontTools' 2>/dev/null || { echo "missing python3-fonttools" >&2; exit 1; }
[ -f "$INTER_DIR/Inter-Regular.otf" ] || { echo "missing fonts-inter" >&2; exit 1; }

# --- downloads -------------------------------------------------------------
CACHE="${QUINTOVA_ASSET_CACHE:-$WORK/cache}"
mkdir -p "$CACHE"
fetch() { # package@version -> extracted dir
  local spec="$1" name tgz
  name="$(echo "${spec%@*}" | sed 's|^@||; s|/|-|')-${spec##*@}.tgz"
  tgz="$CACHE/$name"
  [ -f "$tgz" ] || (cd "$CACHE" && npm pack --silent "$spec" >/dev/null)
  mkdir -p "$WORK/${name%.tgz}"
  tar xzf "$tgz" -C "$WORK/${name%.tgz}"
  echo "$WORK/${name%.tgz}/package"
}
LUCIDE="$(fetch "$LUCIDE_PKG")"
POPPINS="$(fetch "$POPPINS_PKG")"

mkdir -p "$A/fonts" "$A/licenses" "$A/images/icons" "$SRC/icons"

# --- fonts -----------------------------------------------------------------
cp "$POPPINS/400Regular/Poppins_400Regular.ttf" "$A/fonts/Poppins-Regular.ttf"
cp "$POPPINS/500Medium/Poppins_500Medium.ttf" "$A/fonts/Poppins-Medium.ttf"
cp "$POPPINS/700Bold/Poppins_700Bold.ttf" "$A/fonts/Poppins-Bold.ttf"
for w in Regular Medium SemiBold Bold; do
  cp "$INTER_DIR/Inter-$w.otf" "$A/fonts/Inter-$w.otf"
done

# --- licence texts ---------------------------------------------------------
cp "$POPPINS/LICENSE_FONT" "$A/licenses/OFL-Poppins.txt"
cp "$POPPINS/LICENSE" "$A/licenses/MIT-expo-google-fonts.txt"
cp "$LUCIDE/LICENSE" "$A/licenses/ISC-lucide.txt"
cp /usr/share/doc/fonts-inter/copyright "$A/licenses/Inter-debian-copyright.txt"
{ # the OFL text with Inter's own copyright line
  echo "Copyright 2016-2022 The Inter Project Authors (https://github.com/rsms/inter)"
  sed -n '/^This Font Software is licensed/,$p' "$POPPINS/LICENSE_FONT"
} >"$A/licenses/OFL-Inter.txt"

# --- interface icons (Lucide), recoloured ----------------------------------
# asset name : lucide icon : stroke colour
ICONS=(
  "shopping-basket:shopping-basket:#2E2C2D"
  "connections:plug:#2E2C2D"
  "team:users:#2E2C2D"
  "clipboard-alt:clipboard-list:#2E2C2D"
  "settings:settings:#2E2C2D"
  "chart-pie:chart-pie:#2E2C2D"
  "chart-pie-alt:chart-no-axes-combined:#2E2C2D"
  "sticky-note:sticky-note:#2E2C2D"
  "printer:printer:#2E2C2D"
  "support:headset:#2E2C2D"
  "menu:menu:#2E2C2D"
  "logout:log-out:#2E2C2D"
  "calendar:calendar:#C4441F"
  "eye:eye:#2E2C2D"
  "eye-off:eye-off:#2E2C2D"
  "arrow-right:arrow-right:#2E2C2D"
  "plus:plus:#2E2C2D"
  "chevron-down:chevron-down:#2E2C2D"
  "circle-alert:circle-alert:#2E2C2D"
  "circle-plus:circle-plus:#2E2C2D"
  "circle-check:circle-check:#2E2C2D"
  "cooking-pot:cooking-pot:#2E2C2D"
  "search:search:#2E2C2D"
  "shopping-bag:shopping-bag:#2E2C2D"
  "bike:bike:#2E2C2D"
  "check:check:#2E2C2D"
  "x:x:#2E2C2D"
  "clock:clock:#2E2C2D"
  "bell:bell:#2E2C2D"
  "bell-ring:bell-ring:#2E2C2D"
  "bell-off:bell-off:#2E2C2D"
  "volume-x:volume-x:#2E2C2D"
  "receipt:receipt:#2E2C2D"
  "phone:phone:#2E2C2D"
  "message-circle:message-circle:#2E2C2D"
  "utensils:utensils:#2E2C2D"
  "info:info:#2E2C2D"
  "hand-coins:hand-coins:#2E2C2D"
  "gift:gift:#2E2C2D"
  "store:store:#2E2C2D"
  "chevron-right:chevron-right:#2E2C2D"
  "image-off:image-off:#2E2C2D"
  "download:download:#2E2C2D"
  "refresh:refresh-cw:#2E2C2D"
)
for entry in "${ICONS[@]}"; do
  IFS=: read -r name lucide colour <<<"$entry"
  sed -e "s|stroke=\"currentColor\"|stroke=\"$colour\"|" \
      -e 's|width="24"|width="96"|; s|height="24"|height="96"|' \
      "$LUCIDE/icons/$lucide.svg" >"$SRC/icons/$name.svg"
done

# --- original drawings: logos, badges, courier mark, help picture ----------
cat >"$WORK/draw.py" <<'PYEOF'
import json, os, subprocess, sys
from fontTools.ttLib import TTFont
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.boundsPen import BoundsPen

SRC, POPPINS, INTER, LUCIDE = sys.argv[1:5]
FONTS = {
    "poppins-semibold": f"{POPPINS}/600SemiBold/Poppins_600SemiBold.ttf",
    "poppins-bold": f"{POPPINS}/700Bold/Poppins_700Bold.ttf",
    "inter-regular": f"{INTER}/Inter-Regular.otf",
    "inter-medium": f"{INTER}/Inter-Medium.otf",
    "inter-semibold": f"{INTER}/Inter-SemiBold.otf",
}
_fonts = {}

def font(key):
    if key not in _fonts:
        _fonts[key] = TTFont(FONTS[key])
    return _fonts[key]

def shape(key, text):
    """Glyph ids and advances with the font's kerning (hb-shape), in font units."""
    out = subprocess.run(["hb-shape", "--output-format=json", "--no-glyph-names",
                          FONTS[key], text], check=True, capture_output=True, text=True).stdout
    return [(g["g"], g["ax"], g["dx"], g["dy"]) for g in json.loads(out)]

def text_outline(key, text, size, tracking=0.0):
    """(svg path data, bounds) of text set at the origin on its baseline."""
    f = font(key)
    gs, order = f.getGlyphSet(), f.getGlyphOrder()
    scale = size / f["head"].unitsPerEm
    pen, bounds = SVGPathPen(gs), BoundsPen(gs)
    x = 0.0
    for gid, ax, dx, dy in shape(key, text):
        t = (scale, 0, 0, -scale, x + dx * scale, -dy * scale)
        gs[order[gid]].draw(TransformPen(pen, t))
        gs[order[gid]].draw(TransformPen(bounds, t))
        x += ax * scale + tracking
    return pen.getCommands(), bounds.bounds, x - tracking

def text(key, s, size, x, y, fill, anchor="start", tracking=0.0):
    d, _, w = text_outline(key, s, size, tracking)
    if anchor == "middle":
        x -= w / 2
    elif anchor == "end":
        x -= w
    return f'<path transform="translate({x:.2f} {y:.2f})" fill="{fill}" d="{d}"/>'

def text_centered(key, s, size, cx, cy, fill, tracking=0.0):
    """Text whose ink box is centred on (cx, cy)."""
    d, (x0, y0, x1, y1), _ = text_outline(key, s, size, tracking)
    tx, ty = cx - (x0 + x1) / 2, cy - (y0 + y1) / 2
    return f'<path transform="translate({tx:.2f} {ty:.2f})" fill="{fill}" d="{d}"/>'

def write(name, w, h, body, comment):
    with open(os.path.join(SRC, name), "w") as fh:
        fh.write(f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- {comment} -->\n'
                 f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" '
                 f'viewBox="0 0 {w:g} {h:g}">\n{body}\n</svg>\n')

def lucide_body(name):
    """The drawing elements of a Lucide icon (24x24 box, stroke-based)."""
    lines = open(f"{LUCIDE}/icons/{name}.svg").read().splitlines()
    return "\n".join(l.strip() for l in lines if l.strip().startswith(("<path", "<circle", "<rect", "<line", "<polyline", "<ellipse")))

BRAND, BRAND2, INK = "#C4441F", "#E07A55", "#2E2C2D"
ORIGINAL = "Original artwork made for Quintova. Text outlined from Poppins (SIL OFL 1.1)."

# The mark: a rounded square holding a round "Q" drawn as a plate resting on a
# counter line, the counter line being the letter's tail.
def mark(x, y, s, variant, uid):
    r = 0.24 * s
    ring = 0.115 * s
    cx, cy = 0.5 * s - 0.175 * r, 0.5 * s  # the ink box centred in the square
    q = (f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r:.2f}" fill="none" stroke="{{c}}" stroke-width="{ring:.2f}"/>'
         f'<line x1="{cx:.2f}" y1="{cy + r:.2f}" x2="{cx + 1.35 * r:.2f}" y2="{cy + r:.2f}" stroke="{{c}}" '
         f'stroke-width="{ring:.2f}" stroke-linecap="round"/>')
    box = f'<rect x="0" y="0" width="{s:.2f}" height="{s:.2f}" rx="{0.23 * s:.2f}" fill="{{f}}"/>'
    if variant == "colour":
        defs = (f'<defs><linearGradient id="g{uid}" x1="0" y1="0" x2="1" y2="1">'
                f'<stop offset="0" stop-color="{BRAND2}"/><stop offset="0.55" stop-color="{BRAND}"/>'
                f'<stop offset="1" stop-color="{BRAND}"/></linearGradient></defs>')
        inner = box.format(f=f"url(#g{uid})") + q.format(c="#FFFFFF")
    else:  # white: a white square with the Q cut out, so it reads on any dark ground
        defs = (f'<defs><mask id="m{uid}" maskUnits="userSpaceOnUse" x="0" y="0" width="{s:.2f}" height="{s:.2f}">'
                + box.format(f="#FFFFFF") + q.format(c="#000000") + '</mask></defs>')
        inner = box.format(f="#FFFFFF").replace("/>", f' mask="url(#m{uid})"/>')
    return f'<g transform="translate({x:.2f} {y:.2f})">{defs}{inner}</g>'

# App icon (square, 512)
write("logo.svg", 512, 512, mark(24, 24, 464, "colour", "icon"), ORIGINAL)

# Horizontal lock-ups: mark + "Quintova"
def lockup(name, variant, word):
    h, pad = 160, 6
    s = h - 2 * pad
    size = 104
    d, (x0, y0, x1, y1), adv = text_outline("poppins-semibold", "Quintova", size, tracking=-1.0)
    gap = 30
    tx = pad + s + gap - x0
    # centre the word's cap height (the "Q" ink) on the mark
    ty = h / 2 - (y0 + y1) / 2 + 0.02 * size
    w = tx + x1 + pad
    body = mark(pad, pad, s, variant, name) + \
        f'<path transform="translate({tx:.2f} {ty:.2f})" fill="{word}" d="{d}"/>'
    write(f"{name}.svg", round(w), h, body, ORIGINAL)

lockup("logo-quintova", "colour", INK)
lockup("logo-quintova-branco", "white", "#FFFFFF")

# Marketplace badges: our own plain initials on a colour; never a trademark's art.
BADGES = [
    ("ifood", "iF", "#D93A3A"),
    ("aipede", "AP", "#2F6FD6"),
    ("delivery-much", "DM", "#8A3FC7"),
    ("anota-ai", "AA", "#1E9A62"),
    ("uai-rango", "UR", "#E08A00"),
    ("mais-delivery", "MD", "#0E8A9A"),
]
for name, initials, colour in BADGES:
    body = (f'<rect x="4" y="4" width="120" height="120" rx="28" fill="{colour}"/>'
            + text_centered("poppins-bold", initials, 60, 64, 64, "#FFFFFF"))
    write(f"icons/{name}.svg", 128, 128,
          body, "Original badge made for Quintova: initials only, not a marketplace's logo.")

# Express-delivery service: a motorbike courier mark (Lucide "motorbike", ISC) on our badge.
COURIER = "#1565C0"
bike = lucide_body("motorbike")
def bike_at(x, y, s):
    k = s / 24
    return (f'<g transform="translate({x:.2f} {y:.2f}) scale({k:.4f})" fill="none" stroke="#FFFFFF" '
            f'stroke-width="2" stroke-linecap="round" stroke-linejoin="round">{bike}</g>')
NOTE = "Original badge made for Quintova; courier drawing from Lucide \"motorbike\" (ISC)."
write("icons/entregas_expressas_small.svg", 96, 96,
      f'<rect x="2" y="2" width="92" height="92" rx="22" fill="{COURIER}"/>' + bike_at(12, 12, 72), NOTE)
label, (lx0, ly0, lx1, ly1), _ = text_outline("poppins-semibold", "Entregas Expressas", 46)
h = 128
lx = 132 - lx0
ly = h / 2 - (ly0 + ly1) / 2
w = lx + lx1 + 40
write("icons/entregas_expressas.svg", round(w), h,
      f'<rect x="2" y="2" width="{round(w) - 4}" height="{h - 4}" rx="30" fill="{COURIER}"/>'
      + bike_at(30, 20, 88)
      + f'<path transform="translate({lx:.2f} {ly:.2f})" fill="#FFFFFF" d="{label}"/>', NOTE)

# Help picture: a drawn, screenshot-like panel pointing at Settings -> Integrations.
W, H = 960, 600
P = []
P.append(f'<defs><clipPath id="frame"><rect x="0" y="0" width="{W}" height="{H}" rx="18"/></clipPath></defs>')
P.append('<g clip-path="url(#frame)">')
P.append(f'<rect x="0" y="0" width="{W}" height="{H}" fill="#F4F5F7"/>')
# window bar
P.append(f'<rect x="0" y="0" width="{W}" height="44" fill="#E4E6EA"/>')
for i, c in enumerate(["#E5675A", "#E9B43F", "#5DBB63"]):
    P.append(f'<circle cx="{24 + i * 20}" cy="22" r="6" fill="{c}"/>')
P.append('<rect x="300" y="12" width="360" height="20" rx="10" fill="#FFFFFF"/>')
P.append(text("inter-regular", "painel do parceiro", 12, 480, 26.5, "#8F9499", "middle"))
# side menu
P.append(f'<rect x="0" y="44" width="220" height="{H - 44}" fill="#FFFFFF"/>')
P.append(f'<rect x="220" y="44" width="1" height="{H - 44}" fill="#D0D3D7"/>')
P.append(text("inter-semibold", "Painel", 20, 28, 88, INK))
items = ["Pedidos", "Cardápio", "Clientes", "Relatórios", "Configurações"]
for i, it in enumerate(items):
    y = 132 + i * 46
    if it == "Configurações":
        P.append(f'<rect x="12" y="{y - 26}" width="196" height="40" rx="8" fill="#FBEAE4"/>')
        P.append(text("inter-semibold", it, 16, 28, y, BRAND))
    else:
        P.append(text("inter-regular", it, 16, 28, y, "#6B6869"))
# sub menu of Configurações
subs = ["Loja", "Horários", "Integrações", "Usuários"]
for i, it in enumerate(subs):
    y = 132 + 5 * 46 + i * 38
    if it == "Integrações":
        P.append(f'<rect x="28" y="{y - 23}" width="180" height="34" rx="8" fill="{BRAND}"/>')
        P.append(text("inter-semibold", it, 15, 44, y, "#FFFFFF"))
    else:
        P.append(text("inter-regular", it, 15, 44, y, "#6B6869"))
# breadcrumb and content
P.append(text("inter-semibold", "Configurações → Integrações", 26, 256, 96, INK))
P.append(text("inter-regular", "Integração com vários sistemas de loja", 15, 256, 124, "#6B6869"))
P.append(f'<rect x="256" y="148" width="672" height="300" rx="14" fill="#FFFFFF" stroke="#D0D3D7"/>')
P.append(text("inter-semibold", "Integração multilojas", 18, 284, 188, INK))
fields = [("ID da loja", "5f2c••••••••••••91ab"), ("Token de integração", "eyJh••••••••••••••••••••••••Xk9")]
for i, (lab, val) in enumerate(fields):
    y = 228 + i * 92
    P.append(text("inter-medium", lab, 14, 284, y, "#6B6869"))
    P.append(f'<rect x="284" y="{y + 12}" width="520" height="44" rx="8" fill="#F4F5F7" stroke="#D0D3D7"/>')
    P.append(text("inter-regular", val, 15, 300, y + 40, INK))
    P.append(f'<rect x="816" y="{y + 12}" width="84" height="44" rx="8" fill="{BRAND}"/>')
    P.append(text("inter-semibold", "Copiar", 14, 858, y + 39, "#FFFFFF", "middle"))
P.append(text("inter-regular", "Copie os dados acima e cole na tela de conexão.", 14, 284, 424, "#6B6869"))
# annotation around the Integrações entry
P.append(f'<rect x="21" y="{132 + 5 * 46 + 2 * 38 - 30}" width="194" height="48" rx="12" fill="none" '
         f'stroke="{BRAND2}" stroke-width="4" stroke-dasharray="10 7"/>')
P.append('</g>')
P.append(f'<rect x="0.5" y="0.5" width="{W - 1}" height="{H - 1}" rx="18" fill="none" stroke="#D0D3D7"/>')
write("ajuda-anota-ai.svg", W, H, "\n".join(P),
      "Original illustration made for Quintova (a drawn panel, not a real screenshot). Text outlined from Inter (SIL OFL 1.1).")
PYEOF
mkdir -p "$SRC/icons"
"$PY" "$WORK/draw.py" "$SRC" "$POPPINS" "$INTER_DIR" "$LUCIDE"

# --- render ----------------------------------------------------------------
render() { # svg png [rsvg size options...]
  local svg="$1" png="$2"
  shift 2
  rsvg-convert "$@" "$svg" -o "$png"
}
render "$SRC/logo.svg" "$A/images/logo.png" -w 512 -h 512
render "$SRC/logo-quintova.svg" "$A/images/logo-quintova.png" -w 600
render "$SRC/logo-quintova-branco.svg" "$A/images/logo-quintova-branco.png" -w 600
render "$SRC/ajuda-anota-ai.svg" "$A/images/ajuda-anota-ai.png" -w 960
for entry in "${ICONS[@]}"; do
  name="${entry%%:*}"
  render "$SRC/icons/$name.svg" "$A/images/icons/$name.png" -w 96 -h 96
done
for name in ifood aipede delivery-much anota-ai uai-rango mais-delivery; do
  render "$SRC/icons/$name.svg" "$A/images/icons/$name.png" -w 128 -h 128
done
render "$SRC/icons/entregas_expressas_small.svg" "$A/images/icons/entregas_expressas_small.png" -w 96 -h 96
render "$SRC/icons/entregas_expressas.svg" "$A/images/icons/entregas_expressas.png" -h 128

# --- notification sound: an original two-note chime (sox + lame) ------------
if command -v sox >/dev/null && command -v lame >/dev/null; then
  mkdir -p "$A/sounds"
  note() { # out freq seconds
    sox -n -r 44100 -c 1 "$1" synth "$3" sine "$2" sine "$(echo "$2 * 2" | bc -l)" \
      remix 1v0.8,2v0.2 fade l 0.006 "$3" "$(echo "$3 - 0.01" | bc -l)" gain -6
  }
  note "$WORK/n1.wav" 987.77 0.45  # B5
  note "$WORK/n2.wav" 1318.51 0.9  # E6
  sox "$WORK/n2.wav" "$WORK/n2d.wav" pad 0.16
  sox -m "$WORK/n1.wav" "$WORK/n2d.wav" "$WORK/chime.wav" fade q 0 1.06 0.5 norm -3
  lame --quiet -b 96 -m m --noreplaygain "$WORK/chime.wav" "$A/sounds/notification.mp3"
else
  echo "sox/lame missing: sounds/notification.mp3 left as it is" >&2
fi

# --- optional contact sheets -----------------------------------------------
if [ "${1:-}" = "--sheet" ]; then
  command -v montage >/dev/null || { echo "montage (imagemagick) needed for --sheet" >&2; exit 1; }
  for bg in white '#141516'; do
    out="/tmp/quintova-assets-$( [ "$bg" = white ] && echo light || echo dark ).png"
    fill=$( [ "$bg" = white ] && echo black || echo white )
    montage -background "$bg" -fill "$fill" -label '%t' \
      "$A"/images/*.png "$A"/images/icons/*.png \
      -geometry '160x160>+10+10' -tile 6x "$out"
    echo "contact sheet: $out"
  done
fi
echo "assets written under $A"
