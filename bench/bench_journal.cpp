// The acquisition journal's cost per sample, as a running test pays it every sampling period: the
// append on the user-interface thread, and the time until the sample is on the disk (the append
// and the journal's own flush, fsync). The file goes to a scratch folder below the folder given
// (the system's temporary folder without one): give a folder on the file system a station writes
// to, never the station's own configuration folder, where a station's journal lives.
// Run by hand: build/bench/bench_journal [folder] [samples]

#include "evaluation/acquisitionjournal.h"
#include "fullevaluation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QTemporaryDir scratch(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/bench-XXXXXX")
                                         : QString());
    if (!scratch.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    const QString folder = scratch.path();
    const int samples = argc > 2 ? std::clamp(QByteArray(argv[2]).toInt(), 100, MaxAmostras) : 3000;
    const QString file = JournalFile(folder + u'/');

    const auto dados = FullEvaluation(1);
    TProtocolo protocolo;
    protocolo.Nome = QStringLiteral("BENCH");
    protocolo.TipoErgometro = u'E';
    protocolo.UnidCarga = QStringLiteral("km/h");
    protocolo.NumEstagios = 20;
    for (int e = 1; e <= protocolo.NumEstagios; ++e)
        protocolo.Estagios[e] = {180, 180 * e, 4.0 + e, 0, 1, 0, 1.5 * e, 0.5};
    const int total = dados->NumAmostras;
    QStringList log{QStringLiteral("SeqAmostra;VE;FC; FCMed")};

    AcquisitionJournal journal(file);
    QElapsedTimer timer;
    timer.start();
    dados->NumAmostras = 0;
    if (!journal.start(*dados, protocolo, EvaluationSetup{QStringLiteral("BENCH"), false, QString()}, log)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    const double startMs = timer.nsecsElapsed() / 1e6;

    QList<double> micros;
    QList<double> onDisk;
    micros.reserve(samples);
    onDisk.reserve(samples);
    for (int k = 1; k <= std::min(samples, total); ++k) {
        dados->NumAmostras = k;
        log << QString::number(k) + QStringLiteral(";31,4;142;140");
        timer.restart();
        if (!journal.append(*dados, log)) {
            std::fprintf(stderr, "append failed at sample %d\n", k);
            return 1;
        }
        micros.append(timer.nsecsElapsed() / 1e3);
        journal.waitForDisk();
        onDisk.append(timer.nsecsElapsed() / 1e3);
    }
    const qint64 bytes = QFileInfo(file).size();

    std::sort(micros.begin(), micros.end());
    std::sort(onDisk.begin(), onDisk.end());
    const auto at = [](const QList<double>& sorted, double q) {
        return sorted[qsizetype(q * double(sorted.size() - 1))];
    };
    std::printf("journal in %s\n", qPrintable(folder));
    std::printf("start (header, protocol): %.2f ms\n", startMs);
    std::printf("per sample over %lld samples (with its heart-rate log line):\n", qlonglong(micros.size()));
    std::printf(
        "  append on the user-interface thread: median %.0f us, 99th percentile %.0f us, max %.0f us\n",
        at(micros, 0.5), at(micros, 0.99), micros.last());
    std::printf(
        "  until on the disk (fsync):           median %.0f us, 99th percentile %.0f us, max %.0f us\n",
        at(onDisk, 0.5), at(onDisk, 0.99), onDisk.last());
    std::printf("  %.0f bytes a sample\n", double(bytes) / double(micros.size()));
    return 0;
}
