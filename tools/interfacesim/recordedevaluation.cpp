/*
 * Reads the record file of a real test and turns it into the record the station would have formed.
 * The file has key=value header lines first, then a line starting "SeqAmostra," and then one
 * seven-column sample per line, numbered 1, 2, 3 and so on. Blank lines and lines starting with #
 * may appear anywhere. record() then copies the samples into a TDados and derives the smoothed
 * ventilation, the VO2 and the peak heart rate the way the station does.
 */
#include "recordedevaluation.h"

#include "core/formulas.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace {

// "seconds,heart rate" or nothing.
bool ReadThreshold(const QString& text, double& seconds, int& heartRate)
{
    // An empty value is accepted and leaves seconds and heartRate as they were, so the defaults
    // (-1 and 0) keep meaning "none".
    if (text.isEmpty())
        return true;
    const QStringList parts = text.split(u',');
    // Needs exactly two comma-separated numbers: "300,152" gives 300 s and 152 bpm, while "300" or
    // "300,152,1" is rejected.
    bool ok = parts.size() == 2;
    if (ok)
        seconds = parts[0].toDouble(&ok);
    if (ok)
        heartRate = parts[1].toInt(&ok);
    return ok;
}

} // namespace

std::unique_ptr<TDados> RecordedTest::record() const
{
    auto dados = std::make_unique<TDados>();
    dados->Peso = mass;
    const int count = std::min(int(samples.size()), MaxAmostras);
    // Samples are stored from index 1 up, and at most MaxAmostras of them are kept.
    for (int k = 1; k <= count; ++k) {
        const Sample& s = samples[k - 1];
        TAmostra& a = dados->Amostras[k];
        a.SeqAmostra = k;
        a.TempoTotal = s.tempoTotal;
        a.Estagio = s.estagio;
        a.Carga = s.carga;
        a.Inclinacao = s.inclinacao;
        a.VEBruto = s.veBruto;
        // VEMean and VEMed are given the array and the index k, so VEBruto of sample k has to be
        // set before them, and VE4 is derived from the VE just computed.
        a.VE = VEMean(dados->Amostras, k);
        a.VEMed = VEMed(dados->Amostras, k, samplingPeriod);
        a.VE4 = VE4(a.VE);
        a.FC = quint16(s.fc);
        a.VO2RelCarga = ergometer == 'C' ? VO2Cycle(a.Carga, mass, QString())
                                         : VO2Treadmill(a.Carga, a.Inclinacao, a.TempoTotal);
        // With >= a later equal peak wins: 180 bpm at samples 10 and 12 sets FCMaxAmostra to 12.
        if (a.FC >= dados->FCMaxAtingida) {
            dados->FCMaxAtingida = qint16(a.FC);
            dados->FCMaxAmostra = k;
        }
    }
    dados->NumAmostras = count;
    return dados;
}

std::optional<RecordedTest> ReadRecordedTest(const QString& path, QString* error)
{
    // Records the reason when the caller asked for one, and returns an empty optional in every
    // failure case.
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
    RecordedTest test;
    bool inSamples = false;
    int lineNumber = 0;
    while (!file.atEnd()) {
        // lineNumber counts every line, including skipped ones, so error messages point at the
        // true line of the file.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const auto bad = [&] {
            return fail(QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(line));
        };
        if (!inSamples) {
            // This column header ends the header part. Any key=value line after it has no seven
            // cells and is rejected.
            if (line.startsWith(QLatin1String("SeqAmostra,"))) {
                inSamples = true;
                continue;
            }
            const qsizetype equals = line.indexOf(u'=');
            if (equals < 0)
                return bad();
            const QString key = line.left(equals);
            const QString value = line.mid(equals + 1);
            bool ok = true;
            // Unknown keys are accepted and ignored. A repeated key overrides the earlier value.
            if (key == QLatin1String("test"))
                test.name = value;
            else if (key == QLatin1String("ergometer")) {
                // Only "E" or "C" is accepted, and the single letter is stored.
                ok = value == QLatin1String("E") || value == QLatin1String("C");
                if (ok)
                    test.ergometer = value.front().toLatin1();
            } else if (key == QLatin1String("period"))
                test.samplingPeriod = value.toInt(&ok);
            else if (key == QLatin1String("mass"))
                test.mass = value.toDouble(&ok);
            else if (key == QLatin1String("recovery"))
                test.recoveryStart = value.toInt(&ok);
            else if (key == QLatin1String("limiar1"))
                ok = ReadThreshold(value, test.thresholdSeconds[0], test.thresholdHeartRate[0]);
            else if (key == QLatin1String("limiar2"))
                ok = ReadThreshold(value, test.thresholdSeconds[1], test.thresholdHeartRate[1]);
            if (!ok)
                return bad();
            continue;
        }
        const QStringList cells = line.split(u',');
        if (cells.size() != 7)
            return bad();
        bool ok[7];
        RecordedTest::Sample s;
        const int seq = cells[0].toInt(&ok[0]);
        s.tempoTotal = cells[1].toInt(&ok[1]);
        s.estagio = cells[2].toInt(&ok[2]);
        s.carga = cells[3].toDouble(&ok[3]);
        s.inclinacao = cells[4].toDouble(&ok[4]);
        s.veBruto = cells[5].toDouble(&ok[5]);
        s.fc = cells[6].toInt(&ok[6]);
        // The sample is rejected if any cell fails to parse or if its number is not the next one
        // in sequence, so gaps, repeats and a first number other than 1 all fail.
        if (std::find(std::begin(ok), std::end(ok), false) != std::end(ok) || seq != test.samples.size() + 1)
            return bad();
        test.samples.append(s);
    }
    // A file whose period line is missing keeps samplingPeriod at 0 and fails here too.
    if (!inSamples || test.samples.isEmpty() || test.samplingPeriod <= 0)
        return fail(QStringLiteral("%1: no samples").arg(path));
    return test;
}
