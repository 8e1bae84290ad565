/*
 * Plays the two countdown beeps through QSoundEffect, or passes each one to a replaceable sink
 * instead; while a sink is set, no sound is loaded or played.
 */
#include "setup/beeps.h"

#include "store/paths.h"

#include <QCoreApplication>
#include <QSoundEffect>
#include <QUrl>

namespace {

std::function<void(Beep)>& Sink()
{
    static std::function<void(Beep)> sink;
    return sink;
}

// Each sound is loaded once, on first use, and kept for the program's life.
QSoundEffect& Effect(Beep beep)
{
    const auto load = [](const char* file) {
        // Parented to the application object, so an application must exist by the first beep; both
        // sounds load on that first call.
        auto* effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(
            ProgramDataPath(QCoreApplication::applicationDirPath(), QString::fromLatin1(file))));
        return effect;
    };
    static QSoundEffect* const shortBeep = load("bipp.wav");
    static QSoundEffect* const finalBeep = load("bipg.wav");
    return beep == Beep::Short ? *shortBeep : *finalBeep;
}

} // namespace

void PlayBeep(Beep beep)
{
    if (Sink())
        Sink()(beep);
    else
        Effect(beep).play();
}

void SetBeepSink(std::function<void(Beep)> sink)
{
    Sink() = std::move(sink);
}
