// A page's items are kept packed: each comes back exactly as it was placed (place, texts, raw
// value, look and picture), looks are kept once however many items share them, and the exports
// of a long report are written as they are made yet read the same as the whole text.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QImage>

#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/system/Folders.h"
#include "ReportFixture.h"

namespace {

using report::Item;
using report::ItemKind;

void expectSame(const Item& got, const Item& want, const std::string& name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(got.kind, want.kind);
    // Exactly the millimetres placed, not a rounding of them.
    EXPECT_EQ(got.rect.x(), want.rect.x());
    EXPECT_EQ(got.rect.y(), want.rect.y());
    EXPECT_EQ(got.rect.width(), want.rect.width());
    EXPECT_EQ(got.rect.height(), want.rect.height());
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.text.isNull(), want.text.isNull());
    EXPECT_EQ(got.value.typeId(), want.value.typeId());
    EXPECT_EQ(got.value.isValid(), want.value.isValid());
    EXPECT_EQ(got.value.isNull(), want.value.isNull());
    EXPECT_EQ(got.value, want.value);
    EXPECT_EQ(got.numberFormat, want.numberFormat);
    EXPECT_EQ(got.datePattern, want.datePattern);
    EXPECT_EQ(got.font, want.font);
    EXPECT_EQ(got.font.bold(), want.font.bold());
    EXPECT_EQ(got.color, want.color);
    EXPECT_EQ(got.fill, want.fill);
    EXPECT_EQ(got.penWidth, want.penWidth);
    EXPECT_EQ(got.alignment, want.alignment);
    EXPECT_EQ(got.wordWrap, want.wordWrap);
    EXPECT_EQ(got.rotation, want.rotation);
    EXPECT_EQ(got.showDigits, want.showDigits);
    EXPECT_EQ(got.quietZones, want.quietZones);
    EXPECT_EQ(got.image, want.image);
    EXPECT_EQ(got.band, want.band);
    EXPECT_EQ(got.line, want.line);
}

Item textItem(const QString& text, const QVariant& value, QRectF rect = QRectF(10, 20.5, 40, 5))
{
    Item item;
    item.rect = rect;
    item.text = text;
    item.value = value;
    return item;
}

TEST(PageItems, EachItemComesBackAsPlaced)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));

    struct Case {
        const char* name;
        Item item;
    };
    std::vector<Case> cases;
    cases.push_back({"plain Latin-1 text, its value the same string", textItem("Labour on job 1", QStringLiteral("Labour on job 1"))});
    cases.push_back({"full-width code and a value of another text", textItem(QString::fromUtf8("ＡＢＣ１２３ ñ"), QStringLiteral("ABC123"))});
    cases.push_back({"wide letters after narrow ones, in the text and its value",
                     textItem(QString::fromUtf8("Café ñ 工具"), QString::fromUtf8("Labour Ｘ"))});
    cases.push_back({"a letter beyond the basic plane", textItem(QString::fromUtf8("Rope \U0001F6A2 40 m"), QVariant())});
    cases.push_back({"empty text is not a null text", textItem(QStringLiteral(""), QVariant())});
    cases.push_back({"null text", textItem(QString(), QVariant())});
    cases.push_back({"half cent as a double", textItem("0.01", 0.005)});
    cases.push_back({"a negative amount", textItem("-1,234.50", -1234.5)});
    cases.push_back({"an int and a long", textItem("7", 7)});
    cases.push_back({"a long beyond 32 bits", textItem("big", qlonglong(5'000'000'000LL))});
    cases.push_back({"leap day", textItem("29 Feb 2024", QDate(2024, 2, 29))});
    cases.push_back({"an invalid day", textItem("", QDate())});
    cases.push_back({"a value of another kind", textItem("yes", true)});
    cases.push_back({"a null number", textItem("", QVariant(QMetaType::fromType<double>()))});
    cases.push_back({"a null whole number", textItem("", QVariant(QMetaType::fromType<int>()))});
    cases.push_back({"a null long", textItem("", QVariant(QMetaType::fromType<qlonglong>()))});
    cases.push_back({"a null day", textItem("", QVariant(QMetaType::fromType<QDate>()))});
    cases.push_back({"a null string beside an empty text", textItem("", QVariant(QMetaType::fromType<QString>()))});
    cases.push_back({"a place not whole micrometres", textItem("sum", 1, QRectF(0.1 + 0.2, 1.0 / 3.0, 25.4 / 96.0, 4.999999))});
    cases.push_back({"a negative place", textItem("up", 1, QRectF(-3.25, -0.001, 0, 0))});
    cases.push_back({"a place too far for micrometres", textItem("far", 1, QRectF(1e12, 0, 1, 1))});
    cases.push_back({"half micrometres, negative places and the edge of micrometres",
                     textItem("edge", 1, QRectF(0.0005, -1234.567, 2.0e6, -2.0e6))});
    cases.push_back({"just past the edge of micrometres", textItem("past", 1, QRectF(-0.0015, 2.0e6 + 0.001, -2.0e6 - 0.001, 0.9995))});
    // The ends of what 32 bits of micrometres hold, and one past each: past them a length is kept
    // as it is, not as the number it wrapped to.
    cases.push_back({"the ends of 32-bit micrometres", textItem("ends", 1, QRectF(2147483.647, -2147483.648, 0.001, -0.001))});
    cases.push_back({"one past the ends of 32-bit micrometres",
                     textItem("beyond", 1, QRectF(0, 0, 2147483.648, -2147483.649))});
    cases.push_back({"one length of four not whole micrometres",
                     textItem("three", 1, QRectF(12.345, 7.5, 0.0015, 99.999))});
    cases.push_back({"lengths without end", textItem("infinite", 1, QRectF(0, std::numeric_limits<double>::infinity(), 1,
                                                                             -std::numeric_limits<double>::infinity()))});

    Item look = textItem("Total", 12.25);
    look.numberFormat = "#,0.00";
    look.datePattern = "d mmm yyyy";
    look.font = report::defaultFont(12);
    look.font.setBold(true);
    look.color = QColor(200, 0, 0);
    look.fill = QColor(220, 220, 220);
    look.alignment = Qt::AlignRight | Qt::AlignVCenter;
    look.wordWrap = true;
    look.rotation = 270;
    look.band = report::BandKind::GroupFooter;
    look.line = 41;
    cases.push_back({"every part of the look", look});

    Item box;
    box.kind = ItemKind::Box;
    box.rect = QRectF(5, 5, 100, 50);
    box.penWidth = 0;
    box.fill = QColor(0, 0, 200);
    cases.push_back({"a box without a border", box});

    Item image;
    image.kind = ItemKind::Image;
    image.rect = QRectF(0, 0, 30, 20);
    image.image = picture;
    cases.push_back({"a picture", image});

    Item code;
    code.kind = ItemKind::Barcode;
    code.text = "9400000000017";
    code.showDigits = false;
    code.quietZones = false;
    cases.push_back({"a bar code", code});

    report::ItemList items;
    for (const Case& c : cases)
        items.append(c.item);
    ASSERT_EQ(items.size(), qsizetype(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i)
        expectSame(items.at(qsizetype(i)), cases[i].item, cases[i].name);

    // Appended in parts, under the number of its look, an item comes back the same; the look's
    // number gives back the look.
    report::ItemList parts;
    for (const Case& c : cases) {
        const std::uint32_t number = report::ItemList::lookOf(c.item);
        parts.append(c.item.rect, c.item.text, c.item.value, c.item.line, number,
                     c.item.image.isNull() ? nullptr : &c.item.image);
        Item whole = report::ItemList::lookItem(number);
        whole.rect = c.item.rect;
        whole.text = c.item.text;
        whole.value = c.item.value;
        whole.image = c.item.image;
        whole.line = c.item.line;
        expectSame(whole, c.item, std::string("look: ") + c.name);
    }
    for (size_t i = 0; i < cases.size(); ++i)
        expectSame(parts.at(qsizetype(i)), cases[i].item, std::string("parts: ") + cases[i].name);

    // Appended with its text as letters lying elsewhere (a text made in place) and whether it is
    // null, an item comes back the same, a text value equal to those letters with it.
    report::ItemList letters;
    for (const Case& c : cases) {
        const auto* from = reinterpret_cast<const char16_t*>(c.item.text.constData());
        const std::vector<char16_t> elsewhere(from, from + c.item.text.size());
        letters.append(c.item.rect, QStringView(elsewhere.data(), qsizetype(elsewhere.size())), c.item.text.isNull(),
                       c.item.value, c.item.line, report::ItemList::lookOf(c.item),
                       c.item.image.isNull() ? nullptr : &c.item.image);
    }
    for (size_t i = 0; i < cases.size(); ++i)
        expectSame(letters.at(qsizetype(i)), cases[i].item, std::string("letters: ") + cases[i].name);

    // A finished page keeps what it had; so does a copy of it.
    items.squeeze();
    const report::ItemList copy = items;
    for (size_t i = 0; i < cases.size(); ++i)
        expectSame(copy[qsizetype(i)], cases[i].item, std::string("copy: ") + cases[i].name);

    // Dropping items keeps the others in order, each with its own picture.
    report::ItemList kept = items;
    kept.removeIf([](const Item& item) { return item.kind == ItemKind::Text; });
    ASSERT_EQ(kept.size(), 3);
    expectSame(kept.at(0), box, "kept box");
    expectSame(kept.at(1), image, "kept picture");
    expectSame(kept.at(2), code, "kept bar code");
}

// A page's texts lie in one buffer, made longer only when its room runs out: texts past the
// room reserved, a wide text where the room left holds it only narrow, and texts appended to a
// finished page come back each as placed, and the page's text bytes are those of its texts.
TEST(PageItems, TextsPastTheRoomReservedComeBackAsPlaced)
{
    const QString wide = QString::fromUtf8("工具 Ｘ");
    std::vector<QString> texts;
    for (int i = 0; i < 300; ++i) {
        QString text = QStringLiteral("Line %1 ").arg(i).repeated(1 + i % 7);
        if (i % 5 == 3)
            text += wide;  // sends the whole text wide
        texts.push_back(i % 11 == 10 ? QString() : text);
    }
    const auto bytesOf = [](const QString& text) {
        for (const QChar c : text)
            if (c.unicode() >= 256)
                return text.size() * qsizetype(sizeof(QChar));
        return text.size();
    };

    const std::uint32_t look = report::ItemList::lookOf(textItem("", QVariant()));
    report::ItemList items;
    items.reserve(2, 10);  // the first texts alone fill it
    qsizetype bytes = 0;
    const auto appendFrom = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            // The value a second text, stored beside the first.
            const QVariant value = i % 3 == 0 ? QVariant(texts[i] + wide) : QVariant(int(i));
            items.append(QRectF(1, double(i), 20, 4), texts[i], value, int(i), look);
            bytes += bytesOf(texts[i]) + (i % 3 == 0 ? bytesOf(texts[i] + wide) : 0);
        }
    };
    const auto expectTexts = [&](size_t count, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(items.size(), qsizetype(count));
        EXPECT_EQ(items.textBytes(), bytes);
        for (size_t i = 0; i < count; ++i) {
            const Item item = items.at(qsizetype(i));
            EXPECT_EQ(item.text, texts[i]) << i;
            EXPECT_EQ(item.text.isNull(), texts[i].isNull()) << i;
            EXPECT_EQ(item.value, i % 3 == 0 ? QVariant(texts[i] + wide) : QVariant(int(i))) << i;
        }
    };
    appendFrom(0, 150);
    expectTexts(150, "grown past its room");
    items.squeeze();
    expectTexts(150, "finished");
    appendFrom(150, 300);  // the finished page opened again
    expectTexts(300, "appended to when finished");
    items.squeeze();
    expectTexts(300, "finished again");
}

// However many items share a look, it is kept once.
TEST(PageItems, ItemsOfOneLookShareIt)
{
    Item item = textItem("first", 1.5);
    item.font = report::defaultFont(10);
    item.font.setItalic(true);
    item.color = QColor(1, 2, 3);  // a look no other test uses
    report::ItemList items;
    items.append(item);
    const qsizetype looks = report::ItemList::lookCount();
    report::ItemList other;
    for (int i = 0; i < 5000; ++i) {
        Item next = item;
        next.font = report::defaultFont(10);  // an equal font of its own
        next.font.setItalic(true);
        next.text = QString::number(i);
        next.value = i * 0.5;
        next.rect.translate(0, i * 0.5);
        next.line = i;
        (i % 2 ? items : other).append(next);
    }
    EXPECT_EQ(report::ItemList::lookCount(), looks);
    item.color = QColor(1, 2, 4);
    items.append(item);
    EXPECT_EQ(report::ItemList::lookCount(), looks + 1);
    EXPECT_EQ(items.last().color, QColor(1, 2, 4));
    EXPECT_EQ(items.at(0).color, QColor(1, 2, 3));
}

// Finished pages are read back in any order, from any thread, and a finished page takes more
// items: each item is the one placed, on its own page, whatever was read before it.
TEST(PageItems, FinishedPagesReadBackInAnyOrder)
{
    const int pages = 12;  // more than are kept open at once
    const int perPage = 150;
    const auto placed = [](int page, int i) {
        Item item = textItem(QStringLiteral("p%1 r%2 ñ").arg(page).arg(i), page * 1000.0 + i * 0.01,
                             QRectF(10 + i % 5 * 30, 4.6 * (i / 5), 25.4 / 3, 4.6));
        if (i % 7 == 0)
            item.text = QString::fromUtf8("ＡＢＣ") + QString::number(page);
        item.line = page * perPage + i;
        return item;
    };
    QList<report::ItemList> finished(pages);
    for (int p = 0; p < pages; ++p) {
        for (int i = 0; i < perPage; ++i)
            finished[p].append(placed(p, i));
        finished[p].squeeze();
    }
    // Across the pages, item by item, then each page backwards.
    for (int i = 0; i < perPage; i += 13)
        for (int p = 0; p < pages; ++p)
            expectSame(finished[p].at(i), placed(p, i), "across, page " + std::to_string(p) + " item " + std::to_string(i));
    for (int p = pages - 1; p >= 0; --p) {
        ASSERT_EQ(finished[p].size(), perPage);
        for (int i = perPage - 1; i >= 0; i -= 17)
            expectSame(finished[p][i], placed(p, i), "backwards, page " + std::to_string(p));
    }

    // Two threads reading every page at once see the same items.
    std::atomic<int> wrong{0};
    const auto readAll = [&] {
        for (int p = 0; p < pages; ++p)
            for (int i = 0; i < perPage; ++i)
                if (finished[p][i].text != placed(p, i).text || finished[p][i].value != placed(p, i).value)
                    ++wrong;
    };
    std::thread other(readAll);
    readAll();
    other.join();
    EXPECT_EQ(wrong.load(), 0);

    // More items on a finished page follow those it had; its copy keeps what it was.
    const report::ItemList before = finished[3];
    finished[3].append(placed(3, perPage));
    ASSERT_EQ(finished[3].size(), perPage + 1);
    expectSame(finished[3].last(), placed(3, perPage), "appended");
    expectSame(finished[3].at(0), placed(3, 0), "first after the append");
    EXPECT_EQ(before.size(), perPage);
    expectSame(before.last(), placed(3, perPage - 1), "copy before the append");
}

// Finished pages are kept in a file of the user's cache folder, not in memory: the file holds
// them while a page kept in it lives (a copy of a page too), is emptied once none does, and is
// used again by the next document's pages (a run of many short documents makes it once).
TEST(PageItems, FinishedPagesAreKeptInTheUsersCacheFolderWhileTheyLive)
{
    QTemporaryDir userRoot;
    sys::setUserRootForTests(userRoot.path());
    ASSERT_TRUE(report::pageSpoolFile().isEmpty()) << "a page of another test still lives";
    const auto finishedPages = [](int count) {
        QList<report::ItemList> pages(count);
        for (int p = 0; p < count; ++p) {
            for (int i = 0; i < 40; ++i)
                pages[p].append(textItem(QStringLiteral("page %1 line %2").arg(p).arg(i), i, QRectF(10, 5 * i, 40, 5)));
            pages[p].squeeze();
        }
        return pages;
    };
    QString spoolFile;
    {
        QList<report::ItemList> pages = finishedPages(3);
        spoolFile = report::pageSpoolFile();
        ASSERT_FALSE(spoolFile.isEmpty());
        EXPECT_TRUE(QFileInfo(spoolFile).fileName().startsWith("report-pages-")) << spoolFile.toStdString();
        EXPECT_GT(QFileInfo(spoolFile).size(), 0);
        const report::ItemList kept = pages[1];
        pages.clear();
        EXPECT_EQ(report::pageSpoolFile(), spoolFile) << "a copy of a page still reads from it";
        EXPECT_EQ(kept.at(39).text, "page 1 line 39");
    }
    EXPECT_TRUE(report::pageSpoolFile().isEmpty());
    EXPECT_EQ(QFileInfo(spoolFile).size(), 0) << "emptied with the last page";
    {
        const QList<report::ItemList> next = finishedPages(2);
        EXPECT_EQ(report::pageSpoolFile(), spoolFile) << "the next document's pages use the same file";
        EXPECT_EQ(next[0].at(0).text, "page 0 line 0");
        EXPECT_EQ(next[1].at(39).text, "page 1 line 39");
    }
    sys::setUserRootForTests(QString());
}

// A long document's pages reach the spool's file in batches while its last pages still wait in
// memory: each page reads back whole from wherever it is, the newest first and then the oldest,
// and a document after it starts the file again.
TEST(PageItems, PagesOfALongDocumentReadBackFromTheSpoolsFileAndItsMemory)
{
    QTemporaryDir userRoot;
    sys::setUserRootForTests(userRoot.path());
    const int perPage = 100;
    // Texts that pack badly, so that the pages reach several batches of the file.
    const auto placed = [](int page, int i) {
        std::uint64_t seed = std::uint64_t(page) * 7919u + std::uint64_t(i) * 104729u + 1;
        QString text;
        for (int c = 0; c < 3; ++c) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            text += QString::number(seed >> 1, 36);
        }
        Item item = textItem(text, page * 1000 + i, QRectF(10 + i % 4 * 40, 4.6 * (i / 4), 38, 4.6));
        item.line = page * perPage + i;
        return item;
    };
    const auto finish = [&](int count) {
        QList<report::ItemList> pages(count);
        for (int p = 0; p < count; ++p) {
            for (int i = 0; i < perPage; ++i)
                pages[p].append(placed(p, i));
            pages[p].squeeze();
        }
        return pages;
    };
    const auto check = [&](const QList<report::ItemList>& pages, int p) {
        ASSERT_EQ(pages[p].size(), perPage);
        for (int i : {0, perPage / 2, perPage - 1})
            expectSame(pages[p].at(i), placed(p, i), "page " + std::to_string(p) + " item " + std::to_string(i));
    };
    {
        // Pages read while later ones are finished: a batch reads back while a thread writes it.
        QList<report::ItemList> pages(400);
        for (int p = 0; p < pages.size(); ++p) {
            for (int i = 0; i < perPage; ++i)
                pages[p].append(placed(p, i));
            pages[p].squeeze();
            check(pages, p / 2);
        }
        for (int p = int(pages.size()) - 1; p >= 0; p -= 7)
            check(pages, p);
        for (int p = 0; p < pages.size(); p += 5)
            check(pages, p);
        EXPECT_GT(QFileInfo(report::pageSpoolFile()).size(), 512 * 1024);
    }
    EXPECT_TRUE(report::pageSpoolFile().isEmpty());
    {
        const QList<report::ItemList> pages = finish(3);
        for (int p = 0; p < pages.size(); ++p)
            check(pages, p);
    }
    sys::setUserRootForTests(QString());
}

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(unreadable)");
}

// A report of many pages, with texts beyond Latin-1, is written a piece at a time: each file
// reads the same as the whole text of its format.
TEST(PageItems, LongExportsReadAsTheirWholeText)
{
    report_test::ReportData data;
    const int rows = 3000;
    for (int i = 1; i <= rows; ++i)
        data.ledger(1, "A", QStringLiteral("J%1").arg(i / 100), i, i % 7 ? QStringLiteral("Labour, line %1").arg(i) : QString::fromUtf8("ＡＢＣ１２３ 工具"),
                    i * 0.01);
    report::Report r;
    r.setTitle("Long ledger");
    auto& job = r.group("JOBNO");
    job.header().setHeight(6).field("JOBNO", 0, 0, 30, 5);
    r.detail().setHeight(5).field("DESCR", 10, 0, 60, 5);
    r.detail().field("AMOUNT", 150, 0, 30, 5).mask("0.00").right();
    r.pageFooter().setHeight(6).pageNumber(0, 0, 30, 5, "Page %1");
    r.setSource(data.query("SELECT * FROM RPTLEDGER ORDER BY LINENO"));
    const report::Document doc = r.build();
    ASSERT_GT(doc.pageCount(), 50);

    const QString csv = report::csvText(doc);
    EXPECT_GT(csv.size(), 64 * 1024) << "more than one piece of the file";
    EXPECT_EQ(csv.count("\r\n"), rows + 31) << "a line per row and job, none for a page footer";
    EXPECT_TRUE(csv.contains(QString::fromUtf8("ＡＢＣ１２３ 工具,0.07\r\n")));

    struct Format {
        report::ExportFormat format;
        const char* file;
        QString whole;
    } formats[] = {
        {report::ExportFormat::Csv, "long.csv", csv},
        {report::ExportFormat::Text, "long.txt", report::plainText(doc)},
        {report::ExportFormat::Html, "long.html", report::htmlText(doc)},
        {report::ExportFormat::Rtf, "long.rtf", report::rtfText(doc)},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.file);
        report::exportTo(doc, f.format, data.path(f.file));
        EXPECT_EQ(fileText(data.path(f.file)), f.whole);
    }
    EXPECT_EQ(formats[1].whole.count('\f'), doc.pageCount() - 1);
}

} // namespace
