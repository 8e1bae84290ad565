// The acquisition journal's reader against any file content: the input is the journal file as a
// crash, a power cut or a damaged disk may leave it. It is read as it is, and once more with every
// line's checksum made right ("sealed"), so that the fields behind the checksums are fuzzed too.
// What the reader keeps must be a journal that, written again by the writer's own records, reads
// back to the same records.

#include "evaluation/journalformat.h"
#include "fuzzing.h"

#include <memory>

namespace {

// A whole journal of what was read: the start, every sample, every log line.
QByteArray Rewritten(const TDados& dados, const TProtocolo& protocolo, const JournalExtras& extras)
{
    QByteArray bytes = JournalStartRecords(dados, protocolo, extras.setup);
    for (int k = 1; k <= dados.NumAmostras; ++k)
        bytes += JournalSampleRecord(dados, k);
    for (const QString& line : extras.heartRateLog)
        bytes += JournalLogRecord(line);
    return bytes;
}

// The input with the checksum of every whole line after the first made right: a line whose
// checksum field is there keeps its payload, any other line becomes the payload.
QByteArray Sealed(const QByteArray& bytes)
{
    qsizetype from = bytes.indexOf('\n') + 1;
    if (from == 0)
        return bytes;
    QByteArray sealed = bytes.first(from);
    for (qsizetype end = bytes.indexOf('\n', from); end >= 0; end = bytes.indexOf('\n', from)) {
        const QByteArray line = bytes.sliced(from, end - from);
        sealed += JournalRecord(line.size() >= 9 && line[8] == ' ' ? line.sliced(9) : line);
        from = end + 1;
    }
    return sealed + bytes.sliced(from);
}

void CheckReading(const QByteArray& bytes)
{
    // Each record holds 17282 samples: made once.
    static const auto dados = std::make_unique<TDados>();
    static const auto again = std::make_unique<TDados>();
    TProtocolo protocolo;
    JournalExtras extras;
    const JournalState state = ParseJournal(bytes, *dados, protocolo, extras);
    FUZZ_CHECK(state == JournalState::Read || state == JournalState::Unreadable);
    if (state != JournalState::Read)
        return;
    FUZZ_CHECK(dados->NumAmostras >= 0 && dados->NumAmostras <= MaxAmostras);
    FUZZ_CHECK(protocolo.NumEstagios >= 0 && protocolo.NumEstagios <= MaxEstagios);
    FUZZ_CHECK(extras.droppedLines >= 0);

    // Written again, what was read reads back whole, and writes the same bytes once more (texts and
    // numbers compared as written, so that a NaN compares equal to itself).
    const QByteArray written = Rewritten(*dados, protocolo, extras);
    TProtocolo protocoloAgain;
    JournalExtras extrasAgain;
    FUZZ_CHECK(ParseJournal(written, *again, protocoloAgain, extrasAgain) == JournalState::Read);
    FUZZ_CHECK(again->NumAmostras == dados->NumAmostras);
    FUZZ_CHECK(extrasAgain.droppedLines == 0);
    FUZZ_CHECK(extrasAgain.heartRateLog.size() == extras.heartRateLog.size());
    FUZZ_CHECK(Rewritten(*again, protocoloAgain, extrasAgain) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckReading(bytes);
    CheckReading(Sealed(bytes));
    return 0;
}
