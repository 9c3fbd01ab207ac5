/*
 * Translates error messages into Turkish by looking for known phrases inside them. The table of
 * phrases is built on first use and then shared by later calls, sorted so that replacing can
 * simply walk it from start to end. Text that matches no phrase passes through unchanged, so a
 * message may come out partly translated. Turning an error number into text is a separate step
 * that gives the C library's own wording and does not consult the table.
 */
#include "syserror.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

struct Wording {
    QString system;
    QString turkish;
};

// The phrases as this system's C library writes them (read from it, so they
// match whatever its wording), plus Qt's own texts, longest first so that a
// phrase inside a longer one does not cut it.
const QList<Wording>& wordings() {
    // Built once, on the first call, so the phrases keep the language strerror used then; a later
    // locale change is not followed.
    static const QList<Wording> list = [] {
        const std::pair<int, const char*> byNumber[] = {
            {EPERM, "İşleme izin verilmiyor"},
            {ENOENT, "Böyle bir dosya ya da klasör yok"},
            {EIO, "Giriş/çıkış hatası"},
            {ENXIO, "Böyle bir aygıt ya da adres yok"},
            {EBADF, "Geçersiz dosya tanıtıcısı"},
            {ENOMEM, "Bellek yetersiz"},
            {EACCES, "Erişim izni yok"},
            {EBUSY, "Aygıt ya da kaynak meşgul"},
            {EEXIST, "Dosya zaten var"},
            {EXDEV, "Aygıtlar arası bağ kurulamaz"},
            {ENODEV, "Böyle bir aygıt yok"},
            {ENOTDIR, "Bir klasör değil"},
            {EISDIR, "Bir klasör"},
            {EINVAL, "Geçersiz değişken"},
            {ENFILE, "Sistemde çok fazla açık dosya var"},
            {EMFILE, "Çok fazla açık dosya var"},
            {ETXTBSY, "Dosya kullanımda"},
            {EFBIG, "Dosya çok büyük"},
            {ENOSPC, "Aygıtta boş yer kalmadı"},
            {ESPIPE, "Geçersiz konumlama"},
            {EROFS, "Dosya sistemi salt okunur"},
            {EMLINK, "Çok fazla bağ var"},
            {EPIPE, "Bağlantı koptu"},
            {ENAMETOOLONG, "Dosya adı çok uzun"},
            {ENOTEMPTY, "Klasör boş değil"},
            {ELOOP, "Çok fazla sembolik bağ düzeyi"},
            {EDQUOT, "Disk kotası aşıldı"},
            {ESTALE, "Geçersiz ağ dosyası tanıtıcısı"},
            {EAGAIN, "Kaynak geçici olarak kullanılamıyor"},
            {EINTR, "Sistem çağrısı kesildi"},
        };
        QList<Wording> out;
        // strerror may reuse its buffer, so each text is copied into a QString before the next
        // call.
        for (const auto& [number, turkish] : byNumber)
            out.append({QString::fromLocal8Bit(std::strerror(number)), QString::fromUtf8(turkish)});
        // Qt's own texts of its file classes.
        const std::pair<const char*, const char*> qtTexts[] = {
            {"Unknown error", "Bilinmeyen hata"},
            {"No file engine available or engine does not support UnMapExtension",
             "Dosya bu işlemi desteklemiyor"},
            {"Destination file exists", "Hedef dosya zaten var"},
            {"Cannot remove source file", "Kaynak dosya silinemiyor"},
            {"Will not rename sequential file using block copy", "Dosyanın adı değiştirilemiyor"},
            {"Cannot open for output", "Dosya yazmak için açılamıyor"},
            {"Failure to write block", "Dosyaya yazılamadı"},
            {"Cannot create for rename", "Yeni ad için dosya oluşturulamıyor"},
            {"The file cannot be opened", "Dosya açılamıyor"},
        };
        for (const auto& [system, turkish] : qtTexts)
            out.append({QString::fromLatin1(system), QString::fromUtf8(turkish)});
        // In glibc's English, "No such device" (14 characters) begins "No such device or address"
        // (25). Were the shorter one replaced first, " or address" would be left behind in
        // English.
        std::stable_sort(out.begin(), out.end(), [](const Wording& a, const Wording& b) {
            return a.system.size() > b.system.size();
        });
        return out;
    }();
    return list;
}

} // namespace

QString turkishErrorText(const QString& text) {
    QString out = text;
    // Each replacement works on the result of the earlier ones, and matching is case-sensitive. An
    // empty phrase must be skipped: it would match everywhere and put its translation between all
    // the characters.
    for (const Wording& w : wordings())
        if (!w.system.isEmpty() && out.contains(w.system)) out.replace(w.system, w.turkish);
    return out;
}

// Use the returned pointer, not `buffer`, which may be left unfilled. The text is copied before
// `buffer` goes out of scope.
QString systemText(int code) {
    char buffer[256];
    // The GNU strerror_r: the text, in the buffer or a static one.
    return QString::fromLocal8Bit(::strerror_r(code, buffer, sizeof buffer));
}
