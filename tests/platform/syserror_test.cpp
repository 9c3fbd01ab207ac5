/*
 * Feeds turkishErrorText a table of texts and compares each result with the Turkish text expected,
 * printing the input when one fails.
 */
#include "platform/core/syserror.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

TEST(SysError, SystemErrorTextsBecomeTurkish) {
    // The system texts come from strerror when the test runs, so the inputs carry the C library's
    // own wording.
    const auto system = [](int number) { return QString::fromLocal8Bit(std::strerror(number)); };
    // The table covers a system text after a Turkish prefix, two in one string, and text that must
    // come back unchanged.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("dosya yazmak için açılamıyor: ") + system(EPERM),
         QStringLiteral("dosya yazmak için açılamıyor: İşleme izin verilmiyor")},
        {system(EACCES), QStringLiteral("Erişim izni yok")},
        {system(ENOSPC), QStringLiteral("Aygıtta boş yer kalmadı")},
        {system(ENOENT), QStringLiteral("Böyle bir dosya ya da klasör yok")},
        {system(EROFS), QStringLiteral("Dosya sistemi salt okunur")},
        {system(EISDIR) + " / " + system(ENOTDIR), QStringLiteral("Bir klasör / Bir klasör değil")},
        {QStringLiteral("Unknown error"), QStringLiteral("Bilinmeyen hata")},
        {QStringLiteral("Türkçe metin değişmez"), QStringLiteral("Türkçe metin değişmez")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(turkishErrorText(c.in), c.out) << c.in.toStdString();
}
