/* The PDF job of benchmarks/compare written with libharu, the peer our PDF
 * writer is measured against: the same pages, text, fonts and photo, no
 * compression. Built and run by benchmarks/compare only.
 *   haru_peer OUT.pdf PAGES PHOTO.jpg   prints the seconds and pages/s */
#include <hpdf.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Draws the job page by page through libharu and times it from creating the document to freeing
   it. Callers give positions in millimetres from the top left, while libharu counts points from
   the bottom left, so each position is scaled by k and its y subtracted from the page height. That
   height is shared state: main sets it for each page before the first cell is drawn. */
static const double k = 72.0 / 25.4; /* points per millimetre */
static const double margin = 10.0;   /* mm */
static double pageHeight;

/* Ends the process at the first libharu error, which is why main checks no result of the library
   calls. */
static void onError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
    (void)data;
    fprintf(stderr, "haru_peer: libharu error %04X, %u\n", (unsigned)error, (unsigned)detail);
    exit(2);
}

/* A bordered cell at (x, y) mm from the top left, text aligned 'L', 'R' or 'C'. */
static void cell(HPDF_Page page, HPDF_Font font, double size, double x, double y, double w, double h,
                 const char* text, char align) {
    /* The rectangle starts at its lower edge, hence y + h. A title at y 10 with height 8 on A4 has
       that edge at 841.89 - 18 * k, about 790.9 points. */
    HPDF_Page_Rectangle(page, x * k, pageHeight - (y + h) * k, w * k, h * k);
    /* The path must be painted before the text object begins, as PDF does not allow a path to stay
       open across it. */
    HPDF_Page_Stroke(page);
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, size);
    /* Measured with the page's current font, so the font must be set before this. */
    const double width = HPDF_Page_TextWidth(page, text);
    double dx = 1.0 * k;
    if (align == 'R') dx = w * k - 1.0 * k - width;
    if (align == 'C') dx = (w * k - width) / 2;
    /* Text is placed by its baseline, so it goes 0.3 of the font size below the cell's middle: 3
       points for size 10. */
    HPDF_Page_TextOut(page, x * k + dx, pageHeight - (y + 0.5 * h) * k - 0.3 * size, text);
    HPDF_Page_EndText(page);
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: haru_peer OUT.pdf PAGES PHOTO.jpg\n");
        return 2;
    }
    const int pages = atoi(argv[2]);
    const char* text = "Harvest of the year, item by item: cost, quantity, unit price and amount.";
    char left[31], rest[128], number[64], title[32], paragraph[512];
    /* Copies 30 characters, "Harvest of the year, item by i", without a terminator, so the next
       line adds it. The third column carries on from "tem:". */
    memcpy(left, text, 30);
    left[30] = 0;
    snprintf(rest, sizeof rest, "%s", text + 30);
    snprintf(paragraph, sizeof paragraph, "%s %s %s", text, text, text);

    struct timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    HPDF_Doc pdf = HPDF_New(onError, NULL);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_NONE);
    /* Loaded once and drawn on every page from the same image object. */
    HPDF_Image photo = HPDF_LoadJpegImageFromFile(pdf, argv[3]);
    for (int p = 0; p < pages; ++p) {
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        /* Read only after the size is set, since cell and the drawing below depend on the final
           height. */
        pageHeight = HPDF_Page_GetHeight(page);
        /* A4 is 210 mm wide, which leaves 190 between the margins and 90 for the third column. */
        const double width = HPDF_Page_GetWidth(page) / k - 2 * margin;
        HPDF_Page_SetLineWidth(page, 0.567);
        HPDF_Font bold = HPDF_GetFont(pdf, "Helvetica-Bold", "WinAnsiEncoding");
        HPDF_Font times = HPDF_GetFont(pdf, "Times-Roman", "WinAnsiEncoding");
        snprintf(title, sizeof title, "Page %d", p + 1);
        double y = margin;
        cell(page, bold, 12, margin, y, width, 8, title, 'C');
        y += 8;
        for (int row = 0; row < 30; ++row, y += 6) {
            snprintf(number, sizeof number, "%.2f", row * 1234.5);
            cell(page, times, 10, margin, y, 60, 6, left, 'L');
            cell(page, times, 10, margin + 60, y, 40, 6, number, 'R');
            cell(page, times, 10, margin + 100, y, width - 100, 6, rest, 'L');
        }
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, times, 10);
        /* Takes left, top, right and bottom. After the title and 30 rows y is 10 + 8 + 180 = 198,
           so the box runs from 198 to 228 mm. */
        HPDF_Page_TextRect(page, (margin + 1) * k, pageHeight - y * k, (margin + width - 1) * k,
                           pageHeight - (y + 30) * k, paragraph, HPDF_TALIGN_JUSTIFY, NULL);
        HPDF_Page_EndText(page);
        /* Placed by its lower left corner: 260 mm down and 20 high, it covers 240 to 260 mm, clear
           of the paragraph. */
        HPDF_Page_DrawImage(page, photo, 10 * k, pageHeight - 260 * k, 30 * k, 20 * k);
    }
    HPDF_SaveToFile(pdf, argv[1]);
    HPDF_Free(pdf);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    const double seconds = (t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9;
    printf("%.6f pages/s %.1f\n", seconds, pages / seconds);
    return 0;
}
