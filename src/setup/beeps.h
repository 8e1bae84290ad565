#pragma once

#include <functional>

// The two beeps of the countdowns: the short one of the last seconds ("bipp.wav") and the final
// one ("bipg.wav"), both beside the program, played without waiting for them to end.
enum class Beep { Short, Final };

void PlayBeep(Beep beep);

// Where the beeps go instead of the sound device (tests); an empty function restores the sounds.
void SetBeepSink(std::function<void(Beep)> sink);
