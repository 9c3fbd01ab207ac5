#include "savefile.h"

#include <QSaveFile>

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* why) {
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (why) *why = file.errorString();
        return false;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            if (why)
                *why = file.error() != QFileDevice::NoError ? file.errorString()
                                                            : QStringLiteral("yazma tamamlanamadı");
            file.cancelWriting();
            return false;
        }
        done += n;
    }
    if (!file.commit()) {
        if (why) *why = file.errorString();
        return false;
    }
    return true;
}
