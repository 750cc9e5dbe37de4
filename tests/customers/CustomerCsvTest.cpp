// The customer file: quoting, the Windows code page, import and export routines and their forms.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CustomerFixture.h"
#include "customers/CustomerCsv.h"
#include "customers/ExportCustomers.h"
#include "customers/ImportCustomerForm.h"
#include "customers/LoadCustomerFile.h"
#include "platform/db/Query.h"

namespace {

using customers_test::CustomerFixture;

// The address columns of CLIWIP in the order the customer file has them, after code, first name,
// initials and last name: 4 + 10 gives the fourteen fields. customerRows builds its text in this
// order, so a change here also changes the rows the tests spell out.
const QStringList kWipFields{"ADDRESS1", "ADDRESS2", "ADDRESS3", "PHONENUM", "FAXNUM", "EMAILID",
                             "POSTADDR1", "POSTADDR2", "POSTADDR3", "POSTZONE"};

// Lets the tests put exact bytes on disk, read them back and compare what ended up in the tables.
// Files go into the fixture's own folders.
class CustomerCsvTest : public CustomerFixture {
protected:
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folders.path(name);
        QFile f(path);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one. The file is opened without text translation, so
        // CR LF and code page bytes are written as given, and an existing file is cut to nothing
        // first.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QByteArray readFile(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Every imported column of the company's customers, one text per customer, in code order.
    QStringList customerRows(int coyCode)
    {
        db::Query q(*connection);
        q.add("SELECT C.CLICODE, C.FNAME, C.INITIALS, C.LNAME, C.FULLNAME, W.* FROM CLIENTS C");
        // The inner join drops a customer who has no CLIWIP row; the round trip test relies on
        // this to match what is exported.
        q.add("JOIN CLIWIP W ON W.CLIENTCOY = C.CLIENTCOY WHERE C.COYCODE = :coy ORDER BY C.CLICODE");
        q.bind(":coy", QString::number(coyCode));
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next()) {
            QStringList values{q.asString("CLICODE"), q.asString("FNAME"), q.asString("INITIALS"),
                               q.asString("LNAME"), q.asString("FULLNAME")};
            for (const QString& f : kWipFields)
                values << q.asString(f);
            // An empty column still leaves its bar, so a value that slips into a neighbouring
            // column changes the text.
            rows << values.join('|');
        }
        return rows;
    }
};

TEST(CustomerCsvFormat, QuotesOnlyWhatNeedsIt)
{
    // Commas, quotes and line breaks bring on quoting, and a quote inside is doubled. The empty
    // last value leaves a bare comma, and csvLine adds no line end of its own.
    EXPECT_EQ(customers::csvLine({"A1", "Unit 4, 12 Quay St", "the \"Boat\"", "two\r\nlines", ""}),
              "A1,\"Unit 4, 12 Quay St\",\"the \"\"Boat\"\"\",\"two\r\nlines\",");
}

TEST(CustomerCsvFormat, WindowsCodePageBothWays)
{
    const QString text = QString::fromUtf8("Zoë Müller – Ångström ’s €5");
    const QByteArray bytes = customers::toWindowsCodePage(text);
    // The dash, the apostrophe and the euro sign are 0x96, 0x92 and 0x80, in the range where
    // cp1252 differs from Latin-1, so a Latin-1 conversion would fail here. The literal is split
    // before the 5 because a hex escape would take that digit in.
    EXPECT_EQ(bytes, QByteArray("Zo\xEB M\xFCller \x96 \xC5ngstr\xF6m \x92s \x80" "5"));
    EXPECT_EQ(customers::fromWindowsCodePage(bytes), text);
}

TEST(CustomerCsvFormat, SplitsLinesIntoFourteenFields)
{
    struct Case {
        const char* name;
        QString line;
        QStringList expected;
    };
    // Pads the given values to thirteen and puts the zone fourteenth. For "just text" that makes
    // thirteen empty fields followed by the whole line.
    const auto fields = [](std::initializer_list<QString> first, const QString& zone) {
        QStringList out(first);
        while (out.size() < 13)
            out << QString();
        out << zone;
        return out;
    };
    // The last value goes to the post zone however many commas there are. With twelve commas, m
    // becomes field 14 and field 13 stays empty; with fifteen, all that follows the thirteenth
    // comma stays together as "n,o,p".
    const Case cases[] = {
        {"all fields", "a,b,c,d,e,f,g,h,i,j,k,l,m,n", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"}},
        {"extra commas stay in the post zone", "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p", fields({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"}, "n,o,p")},
        {"twelve commas: last value is the post zone", "a,b,c,d,e,f,g,h,i,j,k,l,m", fields({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}, "m")},
        {"no commas: whole line is the post zone", "just text", fields({}, "just text")},
        {"quoted values", "\"x,1\",\"say \"\"hi\"\"\",,\"line\nbreak\",e,f,g,h,i,j,k,l,m,\"n, zone\"",
         {"x,1", "say \"hi\"", "", "line\nbreak", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n, zone"}},
        {"blanks kept", " a , b ,c,d,e,f,g,h,i,j,k,l,m,n ", {" a ", " b ", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n "}},
    };
    for (const Case& c : cases) {
        QList<customers::CsvRecord> records;
        QString error;
        // The line end is added here, so the expected values also show that it does not stick to
        // the last field.
        ASSERT_TRUE(customers::parseCustomerFile(c.line + "\r\n", records, error)) << c.name;
        ASSERT_EQ(records.size(), 1) << c.name;
        EXPECT_EQ(records.at(0).fields, c.expected) << c.name;
    }
}

TEST(CustomerCsvFormat, RecordsKeepTheirStartingLine)
{
    QList<customers::CsvRecord> records;
    QString error;
    ASSERT_TRUE(customers::parseCustomerFile("A,\"two\r\nlines\"\r\n\r\nB,x\r\n", records, error));
    // The blank line counts as a record of its own, marked blank, and is left for the caller to
    // pass over.
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records.at(0).line, 1);
    EXPECT_TRUE(records.at(1).blank);
    EXPECT_EQ(records.at(2).line, 4);
    EXPECT_FALSE(customers::parseCustomerFile("A,\"open\r\nB,x\r\n", records, error));
    EXPECT_TRUE(error.contains("Line 1")) << error.toStdString();
}

TEST_F(CustomerCsvTest, ExportThenImportGivesTheSameRows)
{
    // The values hold commas, quotes and letters outside ASCII, so the round trip passes through
    // both the quoting and the code page.
    const QVariantMap wip1{{"ADDRESS1", "Unit 4, 12 Quay St"}, {"ADDRESS2", "Port \"Nelson\""},
                           {"ADDRESS3", QString::fromUtf8("Søndre Gate")}, {"PHONENUM", "03 548 1234"},
                           {"FAXNUM", "021 555 777"}, {"EMAILID", "zoe@example.test"},
                           {"POSTADDR1", "PO Box 7, Stoke"}, {"POSTADDR2", ""}, {"POSTADDR3", "Nelson"},
                           {"POSTZONE", "7011"}};
    addCustomer("ZM1", QString::fromUtf8("Zoë"), QString::fromUtf8("Müller, Ltd"), coy, wip1);
    addCustomer("B2", "Bo", "O'Neill \"Bob\"", coy, {{"ADDRESS1", "1 Main Rd"}, {"POSTZONE", "9000"}});
    addCustomer("NOWIP", "No", "Address", coy);
    // Without its address row this customer is left out of the export, which is why two are
    // written and not three.
    connection->exec("DELETE FROM CLIWIP WHERE CLICODE = 'NOWIP'");
    const QStringList before = customerRows(coy);
    ASSERT_EQ(before.size(), 2);

    const QString path = QDir(folders.root()).filePath(customers::kCustomerFileName);
    const customers::ExportResult exported = customers::exportCustomerFile(*connection, coy, path);
    ASSERT_TRUE(exported.ok) << exported.message.toStdString();
    EXPECT_EQ(exported.written, 2);
    const QByteArray bytes = readFile(path);
    EXPECT_TRUE(bytes.startsWith("Code,First Name,Initials,Last Name,Physical Address 1,Physical Address 2,"
                                 "Physical Address 3,Phone No.,Fax Number,Email Id,Postal Address 1,"
                                 "Postal Address 2,Postal Address 3,Post Zone\r\n"));
    // The empty initials appear as two commas in a row, and the accented letters as single cp1252
    // bytes.
    EXPECT_TRUE(bytes.contains("Zo\xEB,,\"M\xFCller, Ltd\",\"Unit 4, 12 Quay St\",\"Port \"\"Nelson\"\"\""));

    // Into a second company of the same folder: the heading line is passed over.
    addCompany(2, "Second Yard");
    // ZM1 and B2 still exist in the first company. The import succeeds all the same, so a code has
    // to be unique within its company and not across the database.
    const customers::ImportResult imported = customers::importCustomerFile(*connection, 2, path);
    ASSERT_TRUE(imported.ok) << imported.message.toStdString();
    EXPECT_EQ(imported.imported, 2);
    EXPECT_EQ(imported.message, "2 customers imported.");
    EXPECT_EQ(customerRows(2), before);
    // Each imported customer also gets a row in CLILEDG.
    EXPECT_EQ(count("CLILEDG", "COYCODE = '2'"), 2);
    // Codes are stored in capitals, so a heading taken for a customer would have shown up as CODE.
    EXPECT_EQ(count("CLIENTS", "CLICODE = 'CODE'"), 0);
    EXPECT_EQ(scalar("SELECT CLIENTCOY FROM CLIWIP WHERE COYCODE = '2' AND CLICODE = 'ZM1'").toString(), "ZM1-2");
}

TEST_F(CustomerCsvTest, ImportStoresFieldsAsRead)
{
    // The second record has twelve commas, so PO 3 lands in the post zone and the third postal
    // line stays empty. The blank line between the first two records is not counted as a customer.
    const QString path = writeFile("c.csv", "ab1,Ann,,Lee,1 Rd,,,555,,a@x.test,,,,9010\r\n"
                                            "\r\n"
                                            "c2,Cy,J,Tan,2 Rd,,,,,,,,PO 3\r\n"
                                            " d4 , Di ,,Roe,,,,,,,,,,\r\n");
    const customers::ImportResult r = customers::importCustomerFile(*connection, coy, path);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(scalar("SELECT FULLNAME FROM CLIENTS WHERE CLICODE = 'AB1'").toString(), "Ann Lee");
    // The code is trimmed and put in capitals before the key is built, so " d4 " gives a key that
    // begins with D4.
    EXPECT_EQ(scalar("SELECT CLIENTCOY FROM CLIWIP WHERE CLICODE = 'D4'").toString(), "D4-" + QString::number(coy));
    // A name loses its trailing space but keeps the leading one, unlike the code.
    EXPECT_EQ(scalar("SELECT FNAME FROM CLIENTS WHERE CLICODE = 'D4'").toString(), " Di");
    // One query covers both columns: the sum is 2 when CANBILL and OPEN are each 1.
    EXPECT_EQ(scalar("SELECT CANBILL + OPEN FROM CLIENTS WHERE CLICODE = 'AB1'").toInt(), 2);
    EXPECT_EQ(scalar("SELECT POSTZONE FROM CLIWIP WHERE CLICODE = 'C2'").toString(), "PO 3");
    EXPECT_EQ(scalar("SELECT POSTADDR3 FROM CLIWIP WHERE CLICODE = 'C2'").toString(), "");
}

// A customer list saved by a spreadsheet program as "CSV UTF-8" (the mark, CR LF) reads as
// UTF-8: names as typed, the heading line passed over. The export's own cp1252 file still reads
// in the code page.
TEST_F(CustomerCsvTest, AFileSavedInUtf8IsReadAsUtf8)
{
    const QByteArray heading = "Code,First Name,Initials,Last Name,Physical Address 1,Physical Address 2,"
                               "Physical Address 3,Phone No.,Fax Number,Email Id,Postal Address 1,"
                               "Postal Address 2,Postal Address 3,Post Zone\r\n";
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The same customer in three encodings. In the cp1252 line the byte E9 is followed by a plain
    // e, which is not valid UTF-8, so the bytes themselves can tell it from the unmarked UTF-8
    // file. The literals are split there because a hex escape would swallow the e.
    const Case cases[] = {
        {"UTF-8 with the mark", "\xEF\xBB\xBF" + heading + "RM1,Ren\xC3\xA9" "e,,\"M\xC3\xBCller, Ltd\",,,,,,,,,,7011\r\n"},
        {"UTF-8 without the mark", heading + "RM1,Ren\xC3\xA9" "e,,\"M\xC3\xBCller, Ltd\",,,,,,,,,,7011\r\n"},
        {"cp1252", heading + "RM1,Ren\xE9" "e,,\"M\xFCller, Ltd\",,,,,,,,,,7011\r\n"},
    };
    for (const Case& c : cases) {
        // The cases all import RM1 into the same company, so rows left by one would make the next
        // stop on a duplicate code.
        connection->exec("DELETE FROM CLIENTS");
        connection->exec("DELETE FROM CLIWIP");
        connection->exec("DELETE FROM CLILEDG");
        const QString path = writeFile("customers.csv", c.bytes);
        const customers::ImportResult r = customers::importCustomerFile(*connection, coy, path);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.message.toStdString();
        EXPECT_EQ(r.imported, 1) << c.what;
        // One expected row serves all three cases, whichever encoding the file came in.
        EXPECT_EQ(customerRows(coy),
                  QStringList{QString::fromUtf8("RM1|Ren\u00e9e||M\u00fcller, Ltd|Ren\u00e9e M\u00fcller, Ltd||||||||||7011")})
            << c.what;
    }
}

TEST_F(CustomerCsvTest, BadFileStopsWithItsLineAndKeepsNothing)
{
    // Gives the first case a code to clash with, and puts one row in each of the three tables
    // counted below.
    addCustomer("OLD", "Old", "Customer", coy);
    struct Case {
        const char* name;
        QByteArray content;
        QString expected;
    };
    // Most of these files begin with a good record, N1, so a failure further down also shows that
    // customers already read are not kept. Codes clash regardless of case: old meets OLD, and n1
    // meets N1. The long code has twelve letters, one over the limit.
    const Case cases[] = {
        {"code already on file", "N1,A,,B,,,,,,,,,,1\r\nold,C,,D,,,,,,,,,,2\r\n", "Line 2: Duplicate Client Code!"},
        {"code twice in the file", "N1,A,,B,,,,,,,,,,1\r\nN2,A,,B,,,,,,,,,,1\r\nn1,C,,D,,,,,,,,,,2\r\n", "Line 3: Duplicate Client Code!"},
        {"line without a code", "N1,A,,B,,,,,,,,,,1\r\nno commas at all\r\n", "Line 2: Client code required!"},
        {"code longer than its column", "N1,A,,B,,,,,,,,,,1\r\nabcdefghijkl,C,,D,,,,,,,,,,2\r\n",
         "Line 2: The code ABCDEFGHIJKL is longer than 11 characters."},
        {"quote left open", "N1,A,,B,,,,,,,,,,1\r\nN2,\"open,,B,,,,,,,,,,1\r\n", "Line 2: a quoted value is not closed."},
        {"empty file", "", customers::kImportFailed},
        {"missing file", QByteArray(), "could not be read"},
    };
    for (const Case& c : cases) {
        const QString path = QStringLiteral("%1/%2.csv").arg(folders.root(), c.name);
        // This case needs a path with nothing behind it, so no file is written. The name is
        // wrapped in std::string because comparing two char pointers would compare addresses.
        if (std::string(c.name) != "missing file")
            writeFile(QString(c.name) + ".csv", c.content);
        const customers::ImportResult r = customers::importCustomerFile(*connection, coy, path);
        EXPECT_FALSE(r.ok) << c.name;
        // The message opens with the general text and then gives the cause; for the empty file
        // just the general text is checked.
        EXPECT_TRUE(r.message.startsWith(customers::kImportFailed)) << c.name;
        EXPECT_TRUE(r.message.contains(c.expected)) << c.name << ": " << r.message.toStdString();
        // Each count stays at the one row of OLD, so nothing of the failed import remains in any
        // of the three tables.
        EXPECT_EQ(count("CLIENTS"), 1) << c.name;
        EXPECT_EQ(count("CLIWIP"), 1) << c.name;
        EXPECT_EQ(count("CLILEDG"), 1) << c.name;
    }
}

TEST_F(CustomerCsvTest, ReexportReplacesTheFile)
{
    const QString path = folders.path(customers::kCustomerFileName);
    // Much longer than the new export, so if the file were overwritten without being cut, a run of
    // x would remain at its end.
    writeFile(customers::kCustomerFileName, QByteArray(5000, 'x'));
    addCustomer("A1", "Al", "One", coy, {{"ADDRESS1", "x"}});
    ASSERT_TRUE(customers::exportCustomerFile(*connection, coy, path).ok);
    // Two line ends: the heading and the one customer.
    EXPECT_EQ(readFile(path).count("\r\n"), 2);
    EXPECT_FALSE(readFile(path).contains("xxx"));
    // The folder does not exist, so the export has to report failure with a message.
    const customers::ExportResult failed = customers::exportCustomerFile(*connection, coy, folders.path("no/such/dir/x.csv"));
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.message.isEmpty());
}

TEST_F(CustomerCsvTest, ImportFormAsksBeforeLoadingIntoACompanyWithCustomers)
{
    addCustomer("OLD", "Old", "Customer", coy);
    const QString path = writeFile("in.csv", "n1,New,,One,,,,,,,,,,1\r\n");
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        connection->exec("DELETE FROM CLIENTS WHERE CLICODE = 'N1'");
        // Empties the log, so that the counts of questions and beeps below belong to this pass
        // alone.
        dialogs.clear();
        // The answer and the chooser's script have to be in place before runShow, which asks its
        // question straight away.
        dialogs.answer(answer);
        dialogs.onForm<customers::TLoadCustomerFile>([&](customers::TLoadCustomerFile& f) {
            // The spaces around the path must be gone by the time it reaches sFileName.
            f.PathEdit->setText("  " + path + " ");
            f.ConfirmBtnClick();
            return int(QDialog::Accepted);
        });
        customers::TImportCustomerForm form;
        form.iCoyCode = coy;
        form.runShow();
        EXPECT_TRUE(dialogs.saw(customers::kCustomersExist));
        EXPECT_EQ(dialogs.beeps(), 1);
        // After Yes the form says that no file has been chosen yet; after No the status stays
        // empty.
        EXPECT_EQ(form.StatusLabel->text(), answer == ui::Answer::Yes ? customers::kNoImportFile : QString());
        form.FindFileBtnClick();
        EXPECT_EQ(form.sFileName, path);
        EXPECT_EQ(form.StatusLabel->text(), "Importing customers from:  " + path);
        // Coming back from the chooser does not ask again.
        EXPECT_EQ(dialogs.texts().count(customers::kCustomersExist), 1);
        // A file can be chosen after either answer, but the import button is enabled only after
        // Yes.
        EXPECT_EQ(form.ImportBtn->isEnabled(), answer == ui::Answer::Yes);
        if (answer == ui::Answer::Yes) {
            form.ImportBtnClick();
            EXPECT_EQ(form.StatusLabel->text(), "1 customers imported.");
            EXPECT_EQ(form.iRecLoaded, 1);
            EXPECT_EQ(count("CLIENTS", "CLICODE = 'N1'"), 1);
        }
        form.runClose();
    }
}

TEST_F(CustomerCsvTest, FileChooserRefusesAnEmptyPath)
{
    customers::TLoadCustomerFile chooser;
    chooser.PathEdit->setText("   ");
    // A path of spaces counts as no path: the chooser says so and leaves bFileSel false, the flag
    // that tells its opener whether a file was chosen.
    chooser.ConfirmBtnClick();
    EXPECT_FALSE(chooser.bFileSel);
    EXPECT_TRUE(dialogs.saw("No file selected."));
}

TEST_F(CustomerCsvTest, ExportFormWritesToTheChosenFolder)
{
    addCustomer("A1", "Al", "One", coy, {{"ADDRESS1", "x"}});
    customers::TExportCustomers form;
    form.iCoyCode = coy;
    form.runShow();
    // Export stays disabled until a folder has been picked.
    EXPECT_FALSE(form.ExportBtn->isEnabled());
    EXPECT_EQ(form.iRecNo, 1);
    // Queues the folder that the dialog opened by LocationBtnClick will return, so it has to come
    // first.
    dialogs.answerFile(folders.root());
    form.LocationBtnClick();
    // The file name is spelled out rather than taken from kCustomerFileName, so a change to the
    // name the form writes makes this test fail.
    const QString path = QDir(folders.root()).filePath("ZRCustomers.csv");
    // sDestDir holds the full path including the file name, not just the folder.
    EXPECT_EQ(form.sDestDir, path);
    ASSERT_TRUE(form.ExportBtn->isEnabled());
    form.ExportBtnClick();
    EXPECT_EQ(form.StatusLabel->text(), "Export of customers complete.");
    EXPECT_TRUE(form.ExitBtn->isEnabled());
    EXPECT_TRUE(QFile::exists(path));
    form.runClose();
}

} // namespace
