// Writes a 1,000-page document of text cells and pictures and reports pages per
// second. Run by hand: build with -DTALVOR_BENCHMARKS=ON, then
//   <build>/benchmarks/talvor_pdf_benchmark
#include "pdf/nppdf.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir* gDir = nullptr;

void writePictures(const QString& dir) {
    QImage photo(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 2, y * 3, (x + y) % 256));
    photo.save(dir + "/photo.jpg", "JPG", 85);
    photo.convertToFormat(QImage::Format_Grayscale8).save(dir + "/grey.png", "PNG");
    photo.convertToFormat(QImage::Format_RGB888).save(dir + "/colour.png", "PNG");
    photo.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither).save(dir + "/palette.png", "PNG");
}

void BM_ThousandPages(benchmark::State& state) {
    const QString dir = gDir->path();
    const QByteArray text = "Harvest of the year, item by item: cost, quantity, unit price and amount.";
    for (auto _ : state) {
        NPPDF pdf("P", "mm", QStringLiteral(TALVOR_BINARY_DIR "/fonts/"), dir + "/");
        pdf.OPEN();
        for (int page = 0; page < 1000; ++page) {
            pdf.ADDPAGE();
            pdf.SETFONT("helvetica", "B", 12);
            pdf.CELL(0, 8, "Page " + QByteArray::number(page + 1), 1, 1, "C");
            pdf.SETFONT("times", "", 10);
            for (int row = 0; row < 30; ++row) {
                pdf.CELL(60, 6, text.left(30), 1, 0);
                pdf.CELL(40, 6, QByteArray::number(row * 1234.5, 'f', 2), 1, 0, "R");
                pdf.CELL(0, 6, text.mid(30), 1, 1);
            }
            pdf.MULTICELL(0, 5, text + " " + text + " " + text, 0, "J");
            pdf.IMAGE("photo.jpg", 10, 240, 30);
            pdf.IMAGE("grey.png", 50, 240, 30);
            pdf.IMAGE("colour.png", 90, 240, 30);
            pdf.IMAGE("palette.png", 130, 240, 30);
        }
        pdf.OUTPUT(dir + "/thousand.pdf");
        benchmark::DoNotOptimize(pdf.PAGENO());
    }
    state.counters["pages/s"] =
        benchmark::Counter(1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    writePictures(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
