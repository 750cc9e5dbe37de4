// Benchmark of the report engine: a three-level grouped ledger (42 000 rows, about a thousand A4
// pages, unless ZRC_BENCH_REPORT_ROWS asks for more), read from a SQLite data folder, built into
// a document, written as a PDF file, printed, exported and previewed. Prints the page count, the
// PDF size, the peak memory of the process and, for the preview, the memory left once it closed.
// Peak memory is the whole process's: run one benchmark per process for a figure of its own,
//
//   zrc-bench-report --benchmark_filter=BM_BuildAndWritePdf
//   ZRC_BENCH_REPORT_ROWS=1000000 zrc-bench-report --benchmark_filter=BM_Preview
//
// Figures at 1 000 000 rows (999 600, 23 801 pages), one benchmark per process, medians of three
// (--benchmark_repetitions=3) on a shared, heavily loaded machine: wall clock / processor time,
// and the process's peak. "Before": each item kept whole on its page; "after": packed pages.
//
//   benchmark                       before                      after
//   build the document              41.1 s / 9.0 s, 1 104 MB    41.0 s / 8.4 s, 244 MB
//   build + preview + close         148 s / 31.7 s, 1 101 MB    82 s / 15.0 s, 240 MB (44 MB once closed)
//   build + CSV export              86.6 s / 16.6 s, 1 295 MB   47.0 s / 12.3 s, 235 MB
//   build + print (one run each)    780 s / 163 s, 1 095 MB     1 045 s / 226 s, 233 MB
//
// The spreadsheet export (build + XLSX), before: the workbook held whole until it was closed (and
// cut off at a sheet's 1 048 576 rows); after: each row flushed to a temporary file as the next
// one starts, the lines past a full sheet going on in a second sheet:
//
//   build + spreadsheet export      32.8 s / 18.3 s, 630 MB     48.8 s / 21.1 s, 235 MB
//
// (16.8 MB file before, cut off; 20.3 MB after, every line, texts stored in their cells.)
//
// A finished page kept compressed and opened again as it is read (one run each, side by side, on
// a loaded machine), build + preview + close at 1 000 000 rows: before 15.6 s / 9.0 s, 234 MB
// (45 MB once closed); after 18.4 s / 12.3 s, 147 MB (41 MB once closed).
//
// The print runs at a million rows were single runs at different loads; at 42 000 rows, run in
// turn three times each, build + print takes 25.9 s / 7.8 s and 80 MB before, 26.8 s / 6.5 s
// and 43 MB after.
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Export.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"

namespace {

int kCompanies = 10;  // ZRC_BENCH_REPORT_ROWS / 4200 when set
const int kCustomers = 30;  // per company
const int kJobs = 10;       // per customer
const int kLines = 14;      // per job

std::unique_ptr<QTemporaryDir> dir;
std::unique_ptr<db::Connection> connection;

void makeData()
{
    dir = std::make_unique<QTemporaryDir>();
    const QString folder = dir->filePath(QStringLiteral("data"));
    db::Connection::createDataFolder(folder);
    connection = db::Connection::openFolder(folder);
    connection->exec(QStringLiteral("CREATE TABLE BENCHLEDGER (COYCODE INTEGER, CLICODE TEXT, JOBNO TEXT, LINENO INTEGER, "
                                    "DESCR TEXT, ENTDATE TEXT, AMOUNT REAL)"));
    db::Transaction transaction(*connection);
    for (int c = 1; c <= kCompanies; ++c)
        for (int k = 1; k <= kCustomers; ++k)
            for (int j = 1; j <= kJobs; ++j)
                for (int l = 1; l <= kLines; ++l)
                    connection->exec(QStringLiteral("INSERT INTO BENCHLEDGER VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                     {c, QStringLiteral("C%1").arg(k, 4, 10, QLatin1Char('0')),
                                      QStringLiteral("J%1-%2").arg(k).arg(j), l,
                                      QStringLiteral("Labour on job %1, line %2").arg(j).arg(l),
                                      QStringLiteral("2024-%1-%2").arg(1 + l % 12, 2, 10, QLatin1Char('0')).arg(1 + j, 2, 10, QLatin1Char('0')),
                                      (l * 37 % 1000) / 10.0});
    transaction.commit();
}

struct Totals {
    double company = 0, customer = 0, job = 0, grand = 0;
};

report::Document buildLedger(Totals& t)
{
    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setTitle(QStringLiteral("Job ledger"));
    r.pageHeader().setHeight(10).label(QStringLiteral("Job ledger"), 0, 0, 100, 6).size(12).bold();
    r.pageHeader().printDate(150, 0, 40, 5).right();
    r.columnHeader().setHeight(6).fill(QColor(220, 220, 220)).label(QStringLiteral("Description"), 20, 0.5, 60, 5);
    r.columnHeader().label(QStringLiteral("Amount"), 150, 0.5, 40, 5).right();
    auto sum = [](double& v) { return [&v](const db::Row&) { return QVariant(v); }; };
    struct Level {
        const char* field;
        const char* caption;
        double Totals::*total;
    } levels[] = {{"COYCODE", "Company total", &Totals::company},
                  {"CLICODE", "Customer total", &Totals::customer},
                  {"JOBNO", "Job total", &Totals::job}};
    for (const Level& level : levels) {
        auto& g = r.group(QString::fromLatin1(level.field));
        g.header().setHeight(6).field(QString::fromLatin1(level.field), 0, 0.5, 60, 5).bold();
        g.footer().setHeight(7).line(150, 0.5, 190, 0.5);
        g.footer().label(QString::fromLatin1(level.caption), 100, 1, 45, 5);
        g.footer().text(sum(t.*(level.total)), 150, 1, 40, 5).mask(QStringLiteral("#,0.00")).right();
        double Totals::*member = level.total;
        g.footer().afterPrint([&t, member](const db::Row&) { t.*member = 0; });
    }
    r.detail().setHeight(5).field(QStringLiteral("DESCR"), 20, 0, 90, 5);
    r.detail().field(QStringLiteral("ENTDATE"), 110, 0, 30, 5).date(QStringLiteral("d mmm yyyy"));
    r.detail().field(QStringLiteral("AMOUNT"), 150, 0, 40, 5).mask(QStringLiteral("0.00")).right();
    r.detail().onPrint([&t](const db::Row& row) {
        const double a = row.asDouble("AMOUNT");
        t.company += a;
        t.customer += a;
        t.job += a;
        t.grand += a;
    });
    r.summary().setHeight(8).label(QStringLiteral("Grand total"), 100, 2, 45, 5).bold();
    r.summary().text(sum(t.grand), 150, 2, 40, 5).mask(QStringLiteral("#,0.00")).right().bold();
    r.pageFooter().setHeight(6).pageNumber(0, 0, 40, 5, QStringLiteral("Page %1"));
    auto query = std::make_unique<db::Query>(*connection);
    query->setSql(QStringLiteral("SELECT * FROM BENCHLEDGER ORDER BY COYCODE, CLICODE, JOBNO, LINENO"));
    r.setSource(std::move(query));
    return r.build();
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The resident memory of the process now, in MB.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(getpagesize()) / (1024.0 * 1024.0) : 0;
}

void BM_BuildGroupedLedger(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        Totals t;
        report::Document doc = buildLedger(t);
        pages = doc.pageCount();
        benchmark::DoNotOptimize(doc);
    }
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = double(peakKb()) / 1024.0;
}

void BM_BuildAndWritePdf(benchmark::State& state)
{
    const QString pdf = dir->filePath(QStringLiteral("ledger.pdf"));
    int pages = 0;
    for (auto _ : state) {
        Totals t;
        const report::Document doc = buildLedger(t);
        pages = doc.pageCount();
        report::exportPdf(doc, pdf);
    }
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = double(peakKb()) / 1024.0;
}

// The print button's path: every page painted on a printer (here one that writes a PDF file).
void BM_BuildAndPrint(benchmark::State& state)
{
    const QString pdf = dir->filePath(QStringLiteral("printed.pdf"));
    for (auto _ : state) {
        Totals t;
        const report::Document doc = buildLedger(t);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        report::paintDocument(printer, doc);
    }
    state.counters["peak_MB"] = double(peakKb()) / 1024.0;
}

// An export path of the preview's save button: the document built, then written in `format`.
void buildAndExport(benchmark::State& state, report::ExportFormat format, const QString& name)
{
    const QString file = dir->filePath(name);
    for (auto _ : state) {
        Totals t;
        const report::Document doc = buildLedger(t);
        report::exportTo(doc, format, file);
    }
    state.counters["file_MB"] = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = double(peakKb()) / 1024.0;
}

void BM_BuildAndExportCsv(benchmark::State& state)
{
    buildAndExport(state, report::ExportFormat::Csv, QStringLiteral("ledger.csv"));
}

void BM_BuildAndExportXlsx(benchmark::State& state)
{
    buildAndExport(state, report::ExportFormat::Xlsx, QStringLiteral("ledger.xlsx"));
}

// A preview opened on the built ledger and closed again: the peak, and what the process still
// holds once the window is gone beside what it held before the build.
void BM_Preview(benchmark::State& state)
{
    double before = 0, after = 0;
    for (auto _ : state) {
        before = residentMb();
        {
            Totals t;
            report::PreviewWindow* window = report::Preview::show(buildLedger(t), QStringLiteral("Job ledger"));
            QApplication::processEvents();
            window->close();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        after = residentMb();
    }
    state.counters["before_MB"] = before;
    state.counters["closed_MB"] = after;
    state.counters["peak_MB"] = double(peakKb()) / 1024.0;
}

BENCHMARK(BM_BuildGroupedLedger)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildAndWritePdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BuildAndPrint)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildAndExportCsv)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildAndExportXlsx)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (const int rows = qEnvironmentVariableIntValue("ZRC_BENCH_REPORT_ROWS"); rows > 0)
        kCompanies = std::max(1, rows / (kCustomers * kJobs * kLines));
    makeData();
    std::printf("ledger rows: %d, peak memory after loading: %.1f MB\n", kCompanies * kCustomers * kJobs * kLines,
                double(peakKb()) / 1024.0);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    connection.reset();
    return 0;
}
