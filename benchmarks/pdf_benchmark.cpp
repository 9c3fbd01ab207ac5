// Writes a 1,000-page document of text cells and pictures and reports pages per
// second. Run by hand: build with -DTALVOR_BENCHMARKS=ON, then
//   <build>/benchmarks/talvor_pdf_benchmark
#include "pdfjob.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Measures building and saving a whole document, with a fresh writer in each iteration. The
// pictures are made once in the temporary folder before the benchmarks run, so encoding them is
// not timed, while reading them through the writer is.
QTemporaryDir* gDir = nullptr;

// Saves one photograph in four forms, JPEG and grey, RGB and palette PNG, so that each page uses
// several kinds of image data.
void writePictures(const QString& dir) {
    const QImage photo = bench::photo();
    photo.save(dir + "/photo.jpg", "JPG", 85);
    photo.convertToFormat(QImage::Format_Grayscale8).save(dir + "/grey.png", "PNG");
    photo.convertToFormat(QImage::Format_RGB888).save(dir + "/colour.png", "PNG");
    photo.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither).save(dir + "/palette.png", "PNG");
}

void BM_ThousandPages(benchmark::State& state) {
    const QString dir = gDir->path();
    for (auto _ : state) {
        NPPDF pdf("P", "mm", QStringLiteral(TALVOR_BINARY_DIR "/fonts/"), dir + "/");
        pdf.OPEN();
        for (int page = 0; page < 1000; ++page) {
            bench::textPage(pdf, page);
            pdf.IMAGE("photo.jpg", 10, 240, 30);
            pdf.IMAGE("grey.png", 50, 240, 30);
            pdf.IMAGE("colour.png", 90, 240, 30);
            pdf.IMAGE("palette.png", 130, 240, 30);
        }
        pdf.OUTPUT(dir + "/thousand.pdf");
        benchmark::DoNotOptimize(pdf.PAGENO());
    }
    // The rate divides all pages by the measured time: 3 iterations in 6 seconds give 3000 / 6 =
    // 500.
    state.counters["pages/s"] =
        benchmark::Counter(1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Set before the application is constructed, replacing a value from the caller, so no display
    // is needed.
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
