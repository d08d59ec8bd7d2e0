#!/bin/bash
# Makes every sound of the game under ASSETS_DIR/Sounds: short effects, the two music
# loops and the band members' voices. Effects and music are synthesised with sox
# (repeatable mode, no dither, so every run gives the same samples), the voices are read by
# espeak-ng and shaped with sox; all are encoded to mp3 with lame (mono, 22.05 kHz), which
# SDL2_mixer plays. Music and voices are encoded at 56 kbit/s or more: from that rate lame
# writes the header that tells the decoder its start delay and end padding, so they decode
# to their exact length (a loop without a gap, a voice without 50 ms of silence first).
# Usage: tools/content/make_sounds.sh ASSETS_DIR
set -euo pipefail

ASSETS=${1:?usage: make_sounds.sh ASSETS_DIR}
OUT="$ASSETS/Sounds"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
RATE=22050
SOX=(sox -R -D -q)

mkdir -p "$OUT/product" "$OUT/voice"

# synth NAME ARGS...: writes $TMP/NAME.wav from sox effect chains (":" separates notes).
synth() {
    local name=$1
    shift
    "${SOX[@]}" -n -r $RATE -c 1 "$TMP/$name.wav" "$@"
}

# encode NAME PATH BITRATE: normalises $TMP/NAME.wav and writes the mp3.
encode() {
    "${SOX[@]}" "$TMP/$1.wav" "$TMP/$1.norm.wav" norm -1
    lame --quiet --noreplaygain -m m -b "$3" "$TMP/$1.norm.wav" "$2"
}

# mix NAME PARTS...: mixes the parts (each "volume:name") into $TMP/NAME.wav.
mix() {
    local name=$1
    shift
    local args=()
    local part
    for part in "$@"; do
        # halved so that the sum of the parts stays below full scale; encode normalises
        args+=(-v "$(awk "BEGIN{print ${part%%:*} * 0.4}")" "$TMP/${part#*:}.wav")
    done
    "${SOX[@]}" -m "${args[@]}" "$TMP/$name.wav"
}

# loop NAME: turns the mix $TMP/NAME.wav into a seamless loop of the same length. Two copies
# are played back to back through a short room reverb, and one length is cut from the second
# copy, starting 40 ms before it (in the fading tail of the last bar): it holds the reverb tail
# of the bar before, as it does when the player loops it, so its last sample leads into its
# first as any two neighbouring samples do, and the seam falls where the sound is quiet and
# smooth rather than on the first beat's attack.
loop() {
    local name=$1 length lead
    length=$(soxi -s "$TMP/$name.wav")
    lead=$((RATE * 40 / 1000))
    "${SOX[@]}" "$TMP/$name.wav" "$TMP/$name.wav" "$TMP/$name.twice.wav"
    "${SOX[@]}" "$TMP/$name.twice.wav" "$TMP/$name.wet.wav" reverb 40 50 60 100 0 -4
    "${SOX[@]}" "$TMP/$name.wet.wav" -c 1 "$TMP/$name.wav" remix 1 trim "$((length - lead))s" "${length}s"
}

# seq NAME STEP INSTRUMENT NOTES...: one note per step; "-" is a rest.
seq_track() {
    local name=$1 step=$2 inst=$3
    shift 3
    local chain=()
    local n
    for n in "$@"; do
        [ ${#chain[@]} -gt 0 ] && chain+=(:)
        if [ "$n" = "-" ]; then
            chain+=(synth "$step" sine 20 vol 0)
        else
            case $inst in
                pluck) chain+=(synth "$step" pluck "$n" fade 0 "$step" 0.08) ;;
                bass) chain+=(synth "$step" pluck "$n" lowpass 900 fade 0 "$step" 0.05) ;;
                bell) chain+=(synth "$step" sine "$n" fade 0.005 "$step" "$step") ;;
                pad) chain+=(synth "$step" triangle "$n" lowpass 1800 fade 0.08 "$step" 0.1) ;;
                *) echo "unknown instrument $inst" >&2; exit 1 ;;
            esac
        fi
    done
    synth "$name" "${chain[@]}"
}

# drums NAME STEP PATTERN: k kick, s snare, h hi-hat, "." nothing, one letter per step.
drums() {
    local name=$1 step=$2 pattern=$3
    local chain=()
    local i c rest
    rest=$(awk "BEGIN{print $step - 0.06}")
    for ((i = 0; i < ${#pattern}; i++)); do
        c=${pattern:i:1}
        [ ${#chain[@]} -gt 0 ] && chain+=(:)
        case $c in
            k) chain+=(synth "$step" sine 120-42 fade 0 "$step" "$(awk "BEGIN{print $step - 0.02}")" vol 0.9) ;;
            s) chain+=(synth 0.06 whitenoise vol 0.5 highpass 900 fade 0 0.06 0.05 vol 0.9 pad 0 "$rest") ;;
            h) chain+=(synth 0.04 whitenoise vol 0.5 highpass 6000 fade 0 0.04 0.035 vol 0.4 pad 0 "$(awk "BEGIN{print $step - 0.04}")") ;;
            .) chain+=(synth "$step" sine 20 vol 0) ;;
            *) echo "unknown drum $c" >&2; exit 1 ;;
        esac
    done
    synth "$name" "${chain[@]}"
}

# ---------------------------------------------------------------- effects
synth button synth 0.09 pluck E6 fade 0 0.09 0.07
encode button "$OUT/se_button.mp3" 48

synth cancel synth 0.08 square A5 vol 0.3 fade 0 0.08 0.02 : synth 0.14 square E5 vol 0.3 fade 0 0.14 0.1
encode cancel "$OUT/se_cancel.mp3" 48

synth cheer synth 0.08 pluck C5 : synth 0.08 pluck E5 : synth 0.08 pluck G5 : synth 0.45 pluck C6 fade 0 0.45 0.35
synth cheer_spark synth 0.32 sine 20 vol 0 : synth 0.4 sine C7 fade 0 0.4 0.38 vol 0.3
mix cheer_mix 1:cheer 0.6:cheer_spark
encode cheer_mix "$OUT/se_cheer.mp3" 48

seq_track evo_melody 0.12 pluck G4 C5 E5 G5 - -
synth evo_chord1 synth 0.72 sine 20 vol 0 : synth 0.9 pluck C5 fade 0 0.9 0.6
synth evo_chord2 synth 0.72 sine 20 vol 0 : synth 0.9 pluck E5 fade 0 0.9 0.6
synth evo_chord3 synth 0.72 sine 20 vol 0 : synth 0.9 pluck G5 fade 0 0.9 0.6
synth evo_chord4 synth 0.72 sine 20 vol 0 : synth 0.9 sine C6 tremolo 8 40 fade 0 0.9 0.7 vol 0.4
mix evolution 1:evo_melody 0.8:evo_chord1 0.8:evo_chord2 0.8:evo_chord3 0.7:evo_chord4
encode evolution "$OUT/se_evolution_new.mp3" 48

synth fail synth 0.25 triangle 440-330 tremolo 7 50 fade 0 0.25 0.03 : synth 0.45 triangle 330-180 tremolo 5 60 fade 0 0.45 0.3
encode fail "$OUT/se_fail.mp3" 48

synth tutorial synth 0.35 sine A6 fade 0 0.35 0.33 : synth 0.3 sine E6 fade 0 0.3 0.28 vol 0.6
encode tutorial "$OUT/se_tutorial.mp3" 48

synth paper synth 0.12 pinknoise vol 0.5 highpass 1800 fade 0.01 0.12 0.1 vol 0.6
encode paper "$OUT/se_paper.mp3" 48

# product sounds: 1 voice, 2 guitar, 3 drums, 4 bass, 5 sparkle
synth product1 synth 0.55 sawtooth C5 bandpass 900 500 tremolo 6 30 fade 0.03 0.55 0.3 : synth 0.3 sawtooth E5 bandpass 1000 500 fade 0.02 0.3 0.25
encode product1 "$OUT/product/se_product_1.mp3" 48
synth strum1 synth 0.9 pluck E3 fade 0 0.9 0.5
synth strum2 synth 0.03 sine 20 vol 0 : synth 0.87 pluck B3 fade 0 0.87 0.5
synth strum3 synth 0.06 sine 20 vol 0 : synth 0.84 pluck E4 fade 0 0.84 0.5
synth strum4 synth 0.09 sine 20 vol 0 : synth 0.81 pluck G#4 fade 0 0.81 0.5
mix product2 1:strum1 1:strum2 1:strum3 1:strum4
encode product2 "$OUT/product/se_product_2.mp3" 48
drums product3 0.15 kskks.
encode product3 "$OUT/product/se_product_3.mp3" 48
seq_track product4 0.16 bass E2 E2 G2 A2 - -
encode product4 "$OUT/product/se_product_4.mp3" 48
seq_track product5 0.07 bell C7 E7 G7 C8 G7 C8 - - -
encode product5 "$OUT/product/se_product_5.mp3" 48

# ---------------------------------------------------------------- music loops
# Field and menus: 120 bpm, eight bars of C G Am F C G F G.
E=0.25
seq_track bgm_melody $E pluck \
    E5 G5 C6 G5 E5 G5 E5 D5   D5 G5 B5 G5 D5 G5 B5 A5 \
    C5 E5 A5 E5 C5 E5 G5 E5   F5 A5 C6 A5 F5 E5 D5 C5 \
    E5 - E5 G5 C6 - B5 A5     G5 - D5 G5 B5 - A5 G5 \
    A5 - F5 A5 C6 - A5 F5     G5 F5 E5 D5 B4 D5 G5 -
seq_track bgm_bass $E bass \
    C2 C3 C2 C3 C2 C3 G2 C3   G1 G2 G1 G2 G1 G2 D2 G2 \
    A1 A2 A1 A2 A1 A2 E2 A2   F1 F2 F1 F2 F1 F2 C2 F2 \
    C2 C3 C2 C3 C2 C3 G2 C3   G1 G2 G1 G2 G1 G2 D2 G2 \
    F1 F2 F1 F2 F1 F2 C2 F2   G1 G2 G1 G2 G1 G2 B1 D2
seq_track bgm_pad1 2 pad C4 B3 A3 A3 C4 B3 A3 B3
seq_track bgm_pad2 2 pad E4 D4 C4 C4 E4 D4 C4 D4
seq_track bgm_pad3 2 pad G4 G4 E4 F4 G4 G4 F4 G4
drums bgm_drums $E k.s.k.s.k.s.k.s.k.s.k.s.k.s.k.s.k.s.k.s.k.s.k.s.k.s.k.s.k.s.kks.
drums bgm_hats $E hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh
mix bgm 0.55:bgm_melody 0.8:bgm_bass 0.22:bgm_pad1 0.22:bgm_pad2 0.22:bgm_pad3 0.7:bgm_drums 0.5:bgm_hats
loop bgm
encode bgm "$OUT/se_bgm.mp3" 56

# Card draw: 100 bpm, mysterious A minor, eight bars of Am F G E Am F Dm E.
E=0.3
seq_track card_arp $E pluck \
    A4 C5 E5 A5 E5 C5 A4 C5   F4 A4 C5 F5 C5 A4 F4 A4 \
    G4 B4 D5 G5 D5 B4 G4 B4   E4 G#4 B4 E5 B4 G#4 E4 G#4 \
    A4 C5 E5 A5 E5 C5 A4 C5   F4 A4 C5 F5 C5 A4 F4 A4 \
    D4 F4 A4 D5 A4 F4 D4 F4   E4 G#4 B4 E5 G#5 E5 B4 G#4
seq_track card_bell 1.2 bell E6 - C6 - D6 - B5 - E6 - A6 - F6 - E6 -
seq_track card_bass 2.4 bass A1 F1 G1 E1 A1 F1 D1 E1
seq_track card_pad1 2.4 pad A3 A3 B3 B3 A3 A3 A3 B3
seq_track card_pad2 2.4 pad E4 F4 D4 G#4 E4 F4 F4 G#4
drums card_ticks $E h.h.hhh.h.h.hhh.h.h.hhh.h.h.hhh.h.h.hhh.h.h.hhh.h.h.hhh.h.h.hhhh
mix card 0.5:card_arp 0.3:card_bell 0.8:card_bass 0.25:card_pad1 0.25:card_pad2 0.4:card_ticks
loop card
encode card "$OUT/se_randomcard.mp3" 56

# ---------------------------------------------------------------- voices
# Each member speaks six short lines in Japanese, read by espeak-ng's Japanese voice (kana
# only: it has no kanji readings). A member's voice is one espeak variant (the formants),
# a base pitch and speed, and a sox chain that shifts the pitch and shapes the timbre; a
# take varies the base pitch a little so that no two lines sound read off one tone.
# voice MEMBER NUMBER "TEXT": writes Sounds/voice/MEMBER/MEMBERNUMBER.mp3.
voice() {
    local member=$1 number=$2 text=$3
    local variant pitch speed shape
    case $member in
        # the singer: a bright high girl's voice, quick and lively
        miro) variant=f4 pitch=80 speed=165 shape=(pitch 420 highpass 180 treble 4 3000) ;;
        # the guitarist: a young man's even voice, few words, unhurried
        tesul) variant=m3 pitch=50 speed=140 shape=(pitch 330 highpass 120 lowpass 6000 equalizer 1800 1.2q 3) ;;
        # the drummer: a low, loud, pressed voice, fast
        brevon) variant=m1 pitch=46 speed=178 shape=(pitch -30 bass 5 180 compand 0.01,0.2 -60,-60,-30,-16,0,-6 0 highpass 70) ;;
        # the bassist: a soft, breathy, slow voice, darker than the singer's
        quilo) variant=f2 pitch=44 speed=118 shape=(pitch 60 lowpass 4800 bass 3 250 highpass 110) ;;
        *) echo "unknown member $member" >&2; exit 1 ;;
    esac
    pitch=$((pitch + (number * 7) % 13 - 6))
    espeak-ng -v "ja+$variant" -p "$pitch" -s "$speed" -w "$TMP/v_raw.wav" "$text"
    # espeak writes 22.05 kHz mono; trim its leading and trailing silence, keep 60 ms either side
    "${SOX[@]}" "$TMP/v_raw.wav" -r $RATE -c 1 "$TMP/v_trim.wav" gain -8 "${shape[@]}" \
        silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse pad 0.06 0.08
    "${SOX[@]}" "$TMP/v_trim.wav" "$TMP/v_$member$number.wav" fade 0.01 -0 0.03
    mkdir -p "$OUT/voice/$member"
    encode "v_$member$number" "$OUT/voice/$member/$member$number.mp3" 56
}

voice miro 1 "やっほー！ミロだよ！"
voice miro 2 "いっしょに、うたおう！"
voice miro 3 "えへへ、ほんとにありがとう！"
voice miro 4 "きょうも、げんきいっぱい、いってみよー！"
voice miro 5 "みんなー、いくよー！さいこうのステージにしようね！"
voice miro 6 "このうたを、みんなのこころにとどけー！"

voice tesul 1 "テスル。よろしく。"
voice tesul 2 "いいおとだ。"
voice tesul 3 "チューニングは、かんぺきだ。"
voice tesul 4 "つぎのリフ、きいてくれ。"
voice tesul 5 "ふっ、わるくない。もういっかい、いくか。"
voice tesul 6 "ほんきを、だすぞ。"

voice brevon 1 "よっしゃあ！ブレヴォンさまの、とうじょうだ！"
voice brevon 2 "ビートは、まかせろ！"
voice brevon 3 "はらへったー！カレー、おおもりで！"
voice brevon 4 "ワン、ツー、スリー、フォー！"
voice brevon 5 "もっと、もりあがっていこうぜ！"
voice brevon 6 "これが、おれのリズムだ！"

voice quilo 1 "キーロです。のんびり、いこうね。"
voice quilo 2 "ふぁあ、ちょっと、ねむいな"
voice quilo 3 "ひくいおとって、すき。"
voice quilo 4 "おやつ、はんぶんこ、しよう。"
voice quilo 5 "いいかんじだね。このまま、いこう。"
voice quilo 6 "ずっと、ささえてるよ。"
