/*
 * Measures decoding a large Russian and English text with TextFileReader and replacing a file on
 * disk with AtomicWriter, each beside a hand-written baseline. The sample is generated once and
 * kept in function-local statics as UTF-8 and windows-1251 bytes, which the benchmarks share. Each
 * benchmark fetches its input before its timed loop, so building the sample is not measured.
 * Throughput is computed from the actual byte count of the input.
 */
#include "store/AtomicWriter.h"
#include "store/TextFileReader.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

constexpr qsizetype twentyMegabytes = 20 * 1024 * 1024;

QString sampleText()
{
    const QString line = QStringLiteral("Заметка о встрече: обсудили план, сроки и бюджет; next steps are clear.\n");
    QString text;
    text.reserve(twentyMegabytes);
    // The loop counts UTF-16 units, not bytes. A line has 72 units, 39 of them Cyrillic letters
    // that take two bytes in UTF-8, so it encodes to 111 bytes there and to 72 in windows-1251.
    // The text ends after 145,636 lines, about 16.2 MB and 10.5 MB.
    while (text.size() < twentyMegabytes / 2)
        text += line;
    return text;
}

const QByteArray &utf8Bytes()
{
    static const QByteArray bytes = sampleText().toUtf8();
    return bytes;
}

const QByteArray &windows1251Bytes()
{
    static const QByteArray bytes = [] {
        QStringEncoder encoder("windows-1251");
        QByteArray encoded = encoder.encode(sampleText());
        return encoded.left(twentyMegabytes);
    }();
    return bytes;
}

void fromUtf8Baseline(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromUtf8(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Windows-1251 the plain way: one table of 256 characters, one lookup per
// byte, no detection.
void tableDecodeBaseline(benchmark::State &state, const QByteArray &bytes)
{
    std::array<QChar, 256> table;
    for (int byte = 0; byte < 256; ++byte) {
        // A new decoder per byte keeps state left by one byte from reaching the next. Byte 0xC7,
        // for example, puts U+0417 in slot 199.
        QStringDecoder decoder("windows-1251");
        const QString decoded = decoder(QByteArray(1, char(byte)));
        table[size_t(byte)] = decoded.isEmpty() ? QChar(QChar::ReplacementCharacter) : decoded.at(0);
    }
    for (auto _ : state) {
        QString text(bytes.size(), Qt::Uninitialized);
        QChar *out = text.data();
        // Where char is signed, 0xC7 reads as -57, hence the cast to uchar. Each byte gives
        // exactly one QChar, so the uninitialized string is filled completely.
        for (const char byte : bytes)
            *out++ = table[uchar(byte)];
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void decode(benchmark::State &state, const QByteArray &bytes, const char *expected)
{
    for (auto _ : state) {
        const TextFileReader::Result result = TextFileReader::decode(bytes);
        // A time counts only if detection chose the expected encoding; another one would measure a
        // different decoding.
        if (result.encodingName != QLatin1String(expected))
            state.SkipWithError("unexpected encoding");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void DecodeUtf8_baseline(benchmark::State &state) { fromUtf8Baseline(state, utf8Bytes()); }
void DecodeUtf8_TextFileReader(benchmark::State &state) { decode(state, utf8Bytes(), "UTF-8"); }
void DecodeCp1251_baseline(benchmark::State &state) { tableDecodeBaseline(state, windows1251Bytes()); }
void DecodeCp1251_TextFileReader(benchmark::State &state) { decode(state, windows1251Bytes(), "CP1251"); }

// An atomic replacement the plain way: the bytes to a new file beside the
// target, flushed, renamed over it.
void Write20MB_baseline(benchmark::State &state)
{
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("plain.txt")));
    const QByteArray temporary = path + ".new";
    const QByteArray &bytes = utf8Bytes();
    for (auto _ : state) {
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // A short write counts as a failure, and so does a failed open, since writing to -1
        // returns -1. The flush comes before the rename so that the target's name does not move to
        // unflushed data.
        if (::write(fd, bytes.constData(), bytes.size()) != bytes.size() || ::fsync(fd) != 0)
            state.SkipWithError("plain write failed");
        ::close(fd);
        if (::rename(temporary.constData(), path.constData()) != 0)
            state.SkipWithError("plain rename failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void Write20MB_AtomicWriter(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("atomic.txt"));
    const QString text = QString::fromUtf8(utf8Bytes());
    // Creates the target in advance, so that the first iteration replaces an existing file just as
    // later ones do.
    QFile(path).open(QIODevice::WriteOnly);
    for (auto _ : state) {
        if (AtomicWriter::write(text, path, false))
            state.SkipWithError("atomic write failed");
    }
    state.SetBytesProcessed(state.iterations() * utf8Bytes().size());
}

} // namespace

BENCHMARK(DecodeUtf8_baseline)->Name("DecodeUtf8/baseline_fromUtf8")->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeUtf8_TextFileReader)->Name("DecodeUtf8/TextFileReader")->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeCp1251_baseline)->Name("DecodeCp1251/baseline_tableDecode")->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeCp1251_TextFileReader)->Name("DecodeCp1251/TextFileReader")->Unit(benchmark::kMillisecond);
// fsync mostly waits for the disk, which CPU time would leave out, so wall time is used.
BENCHMARK(Write20MB_baseline)->Name("Write20MB/baseline_write_fsync_rename")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Write20MB_AtomicWriter)->Name("Write20MB/AtomicWriter")->Unit(benchmark::kMillisecond)->UseRealTime();
