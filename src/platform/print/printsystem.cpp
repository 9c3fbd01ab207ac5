/*
 * Submits one document to CUPS and reports the result as a value. submit() opens a connection,
 * finds the destination, converts the options and sends the file, stopping at the first step that
 * fails. A failure goes through refused(), which has failureOf() choose the reason and adds the
 * text of the last CUPS error. Nothing is kept between calls.
 */
#include "printsystem.h"

#include <cups/cups.h>

#include <QByteArray>
#include <memory>
#include <vector>

namespace printsys {
namespace {

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

// Not-found depends on named: with a printer name it means NoSuchPrinter, without one
// NoDefaultPrinter.
Failure failureOf(ipp_status_t status, bool named) {
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return Failure::NotAccepting;
    case IPP_STATUS_ERROR_NOT_FOUND:
        return named ? Failure::NoSuchPrinter : Failure::NoDefaultPrinter;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return Failure::NoService;
    default:
        return Failure::Refused;
    }
}

Outcome refused(ipp_status_t status, bool named, const QString& printer) {
    Outcome out;
    out.printer = printer;
    out.failure = failureOf(status, named);
    out.detail = QString::fromUtf8(cupsLastErrorString());
    return out;
}

} // namespace

Outcome submit(const Job& job) {
    // A connection of this print's own: a service that was away is found
    // again as soon as it is back.
    std::unique_ptr<http_t, HttpClose> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr));
    if (!http) return refused(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, !job.printer.isEmpty(), job.printer);

    // The printer is looked up now: the named one, or the system's default.
    const bool named = !job.printer.isEmpty();
    const QByteArray name = job.printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    // Everything after the first slash is the instance: "office/duplex" gives "office" and
    // "duplex", while "office" alone gives no instance.
    const QByteArray instance = job.printer.section(QLatin1Char('/'), 1).toUtf8();
    std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(
        http.get(), named ? name.constData() : nullptr, instance.isEmpty() ? nullptr : instance.constData()));
    if (!dest) {
        ipp_status_t status = cupsLastError();
        // A service that answered nothing about the printer is taken at its word.
        if (status == IPP_STATUS_OK) status = IPP_STATUS_ERROR_NOT_FOUND;
        return refused(status, named, job.printer);
    }
    const QString printer = QString::fromUtf8(dest->name);

    std::vector<QByteArray> texts;
    texts.reserve(size_t(job.options.size()) * 2);
    int count = 0;
    cups_option_t* options = nullptr;
    for (const auto& [key, value] : job.options) {
        texts.push_back(key.toUtf8());
        texts.push_back(value.toUtf8());
        // A repeated key replaces the earlier value, so the count may stay the same; the array can
        // move, so count and options both carry over to the next call.
        count = cupsAddOption(texts[texts.size() - 2].constData(), texts.back().constData(), count, &options);
    }
    const QByteArray file = job.file.toLocal8Bit();
    const QByteArray title = job.title.toUtf8();
    const int id =
        cupsPrintFile2(http.get(), dest->name, file.constData(), title.constData(), count, options);
    cupsFreeOptions(count, options);
    // named is true here even for the default printer, because by now a concrete printer name is
    // in hand.
    if (id <= 0) return refused(cupsLastError(), true, printer);

    Outcome out;
    out.accepted = true;
    out.jobId = id;
    out.printer = printer;
    return out;
}

} // namespace printsys
