// The settings file reader and writer against any file content: the input is the file, read and
// written through the public interface as the station does.

#include "core/format.h"
#include "fuzzing.h"
#include "store/inifile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString Section = QStringLiteral("Parametros");

QByteArray Content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("aerion.conf"));
    WriteInputFile(path, data, size);

    IniFile ini(path);
    ini.readString(QStringLiteral("parametros"), QStringLiteral("Versão"));
    ini.readInteger(Section, QStringLiteral("TempoAmostragem"), 10);
    ini.readBool(Section, QStringLiteral("AquisicaoFC"), true);
    const double index = ini.readFloat(Section, QStringLiteral("IC"), 0.027);

    // What is written reads back, whatever else the file holds.
    FUZZ_CHECK(ini.writeString(Section, QStringLiteral("Serial"), QStringLiteral("COM3")));
    FUZZ_CHECK(ini.readString(Section, QStringLiteral("Serial")) == QStringLiteral("COM3"));
    FUZZ_CHECK(ini.writeFloat(Section, QStringLiteral("IC"), index));
    FUZZ_CHECK(FloatToStr(ini.readFloat(Section, QStringLiteral("IC"), -1)) == FloatToStr(index));

    // Writing a key again replaces it: the file does not grow a second line for it.
    FUZZ_CHECK(ini.writeString(Section, QStringLiteral("Versão"), QStringLiteral("7.0.1.1")));
    const QByteArray once = Content(path);
    FUZZ_CHECK(ini.writeString(Section, QStringLiteral("Versão"), QStringLiteral("7.0.1.1")));
    FUZZ_CHECK(Content(path) == once);
    FUZZ_CHECK(ini.readString(Section, QStringLiteral("Versão")) == QStringLiteral("7.0.1.1"));
    FUZZ_CHECK(ini.readString(Section, QStringLiteral("Serial")) == QStringLiteral("COM3"));
    return 0;
}
