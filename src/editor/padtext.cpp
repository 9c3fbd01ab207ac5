/*
 * Turns document files into lines of text and back, and decides whether a document is small enough
 * to lay out. Reading and decoding are separate steps: the reader limits the byte size, while the
 * fitsEditor overloads limit paragraphs, runs and total layout weight. Both overloads share one
 * running sum, so plain text and RTF meet the same bounds.
 */
#include "padtext.h"

#include "platform/core/codepage.h"
#include "platform/core/savefile.h"

#include <QFile>
#include <QFileInfo>

namespace pad {

namespace {

// Adds one paragraph of the given length to the layout weight; false once a
// limit is passed.
bool addParagraph(qsizetype length, qint64* weight) {
    // Bounding the length first also bounds its square, and callers stop at the first false, so
    // the sum cannot overflow. Two paragraphs of 100000 characters pass singly, but their
    // 20000000000 exceeds the limit of 17179869184.
    if (length > kMaxParagraphChars) return false;
    *weight += qint64(length) * length;
    return *weight <= kMaxLayoutWeight;
}

} // namespace

bool fitsEditor(const QStringList& lines) {
    if (lines.size() > kMaxParagraphs) return false;
    qint64 weight = 0;
    for (const QString& line : lines)
        if (!addParagraph(line.size(), &weight)) return false;
    return true;
}

bool fitsEditor(const rtf::Document& document) {
    if (document.paragraphs.size() > kMaxParagraphs) return false;
    qint64 weight = 0;
    for (const rtf::Paragraph& p : document.paragraphs) {
        if (p.runs.size() > kMaxParagraphRuns) return false;
        qsizetype length = 0;
        for (const rtf::Run& r : p.runs)
            length += r.text.size();
        if (!addParagraph(length, &weight)) return false;
    }
    return true;
}

QStringList decodeText(const QByteArray& bytes) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n') continue;
        lines << cp1254::decode(bytes.mid(start, i - start));
        // Skips the second half of a CR LF pair, which would otherwise add an empty line: "a\r\nb"
        // gives two lines, "a\n\rb" three.
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n') ++i;
        start = i + 1;
    }
    // Added unconditionally, so text ending in a line break yields a final empty line, which
    // encodeText turns back into that break.
    lines << cp1254::decode(bytes.mid(start));
    return lines;
}

QByteArray encodeText(const QStringList& paragraphs) {
    QByteArray out;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) out += "\r\n";
        QString line = paragraphs.at(i);
        line.replace(QChar(QChar::LineSeparator), QStringLiteral("\r\n"));
        out += cp1254::encode(line);
    }
    return out;
}

bool readDocumentFile(const QString& path, QByteArray* bytes, QString* reason) {
    auto fail = [&](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists()) return fail(QStringLiteral("Dosya bulunamadı."));
    if (!info.isFile()) return fail(QStringLiteral("Bu bir dosya değil."));
    if (info.size() > kMaxDocumentBytes) return fail(QStringLiteral("Dosya çok büyük."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
    // Read one byte past the limit: the file may have grown since it was looked at.
    const QByteArray data = file.read(kMaxDocumentBytes + 1);
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
    if (data.size() > kMaxDocumentBytes) return fail(QStringLiteral("Dosya çok büyük."));
    // The caller's buffer is written on success alone; after a failure it still holds what it held
    // before.
    if (bytes) *bytes = data;
    return true;
}

bool writeDocumentFile(const QString& path, const QByteArray& bytes, QString* reason) {
    return saveWholeFile(path, bytes, reason);
}

} // namespace pad
