#!/usr/bin/python3
"""Writes the station's two beeps into resources/sounds/: bipp.wav, the short beep of the last
seconds of a countdown, and bipg.wav, the longer, lower beep at its end. Both are plain sine tones
(16-bit mono PCM, 22050 Hz) with short fades, so they start and stop without a click."""

import math
import os
import struct
import wave

RATE = 22050
FADE_S = 0.008


def tone(path, frequency, seconds, volume=0.6):
    count = int(RATE * seconds)
    fade = int(RATE * FADE_S)
    frames = bytearray()
    for i in range(count):
        envelope = min(1.0, i / fade, (count - 1 - i) / fade)
        sample = volume * envelope * math.sin(2 * math.pi * frequency * i / RATE)
        frames += struct.pack("<h", int(round(sample * 32767)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sounds")
    os.makedirs(folder, exist_ok=True)
    tone(os.path.join(folder, "bipp.wav"), 1000, 0.12)
    tone(os.path.join(folder, "bipg.wav"), 760, 0.6)


if __name__ == "__main__":
    main()
