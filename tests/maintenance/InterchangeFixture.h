// A company with a small cash book for the exchange-file tests: three ledger accounts (a sales
// account, a vehicle account 40 % private, a wholly private account), a cheque account, and a
// period holding a deposit, a cheque of two lines, a private line and a journal line, with their
// bank transactions. Files are read back as bytes.
#pragma once

#include <QDir>
#include <QFile>

#include "maintenance/Interchange.h"
#include "support/DataFixture.h"
#include "support/LocaleScope.h"
#include "support/Rows.h"

namespace interchange_testing {

inline const QString kBankAccountNo = QStringLiteral("1234567-00");

class InterchangeFixture : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        addCompany(*connection);
    }

    // Accounts and the bank account of company 1 in `c`, as the account and bank screens add
    // them, with the export accounts that no screen sets.
    static void addCompany(db::Connection& c)
    {
        testing_support::Rows rows(c);
        rows.company().name("Harbour Motors").code("HM").add();
        rows.ledgerAccount("4000").set("EXPCODE", "SAL").add();
        rows.ledgerAccount("6300").expense().share(40).set("EXPCODE", "VEH").add();
        rows.ledgerAccount("6400").expense().share(100).set("EXPCODE", "PRV").add();
        rows.bankAccount("020100", kBankAccountNo).set("CURRBAL", 1000.0).add();
    }

    void line(const QVariantMap& values)
    {
        QVariantMap row{{"COYCODE", "1"}, {"LINKCODE", "0"}, {"GSTTYPE", "N"}};
        for (auto it = values.begin(); it != values.end(); ++it)
            row.insert(it.key(), it.value());
        row.insert("FULLCODE", "0-" + row.value("ACCTCODE").toString());
        connection->insert("CBACTTR", row);
    }

    void bank(const QVariantMap& values)
    {
        QVariantMap row{{"COYCODE", 1}, {"BANKCODE", "020100"}, {"BANKACCT", kBankAccountNo}};
        for (auto it = values.begin(); it != values.end(); ++it)
            row.insert(it.key(), it.value());
        connection->insert("CBBNKTR", row);
    }

    // The period of May and June 2027.
    void addPeriod()
    {
        line({{"ACCTCODE", "4000"}, {"REF", "101"}, {"TRANNUM", 101}, {"LINENO", 1}, {"TRANDATE", QDate(2027, 5, 3)},
              {"DESC", "Sale \"big\" caf\u00e9, cash"}, {"AMOUNT", 115.0}, {"BUSAMT", 115.0}, {"GSTAMT", 15.0},
              {"GSTDATE", QDate(2027, 6, 30)}, {"TRANTYPE", "I"}, {"REASON", "DEP"}, {"HASBNKACCT", 1},
              {"BANKACCT", kBankAccountNo}, {"CLIENTCODE", "SMI01"}});
        line({{"ACCTCODE", "6300"}, {"REF", "200"}, {"TRANNUM", 200}, {"LINENO", 1}, {"TRANDATE", QDate(2027, 5, 10)},
              {"DESC", "Tyres"}, {"AMOUNT", 57.5}, {"BUSAMT", 34.5}, {"GSTAMT", 4.5}, {"TRANTYPE", "E"},
              {"REASON", "CHQ"}, {"HASBNKACCT", 1}, {"BANKACCT", kBankAccountNo}, {"SUPPCODE", "TYRE"}});
        line({{"ACCTCODE", "6400"}, {"REF", "200"}, {"TRANNUM", 200}, {"LINENO", 2}, {"TRANDATE", QDate(2027, 5, 10)},
              {"DESC", "Holiday"}, {"AMOUNT", 1150.0}, {"BUSAMT", 0.0}, {"GSTAMT", 150.0}, {"TRANTYPE", "E"},
              {"REASON", "CHQ"}, {"HASBNKACCT", 1}, {"BANKACCT", kBankAccountNo}, {"SUPPCODE", "TYRE"}});
        line({{"ACCTCODE", "4000"}, {"REF", "JNL-100000"}, {"TRANNUM", 100000}, {"TRANDATE", QDate(2027, 6, 30)},
              {"DESC", "Year end"}, {"AMOUNT", 10.25}, {"BUSAMT", 10.25}, {"TRANTYPE", "I"}, {"REASON", "JNL"}});
        bank({{"TRANNUM", 101}, {"TRANDATE", QDate(2027, 5, 3)}, {"AMOUNT", 115.0}, {"SOURCE", "Misc"},
              {"TRANTYPE", "DEP"}, {"REASON", "Sale"}, {"CONFIRMED", 1}});
        bank({{"TRANNUM", 200}, {"TRANDATE", QDate(2027, 5, 10)}, {"AMOUNT", -1207.5}, {"SOURCE", "CHEQUE"},
              {"TRANTYPE", "CHQ"}, {"REASON", "Tyre Co"}, {"TRANREF", "200"}});
        bank({{"TRANNUM", 300}, {"TRANDATE", QDate(2027, 6, 1)}, {"AMOUNT", -50.0}, {"SOURCE", "TRNFR"},
              {"TRANTYPE", "TR"}, {"REASON", "To savings"}});
    }

    // Cheques of the period: one of two lines, one without lines, one of 999.99.
    void addCheques()
    {
        auto cheque = [this](const QString& no, const QDate& day, double amount) {
            connection->insert("CBCHHDR", {{"COYCODE", "1"}, {"CHEQUENO", no}, {"CHQDATE", day}, {"AMOUNT", amount},
                                           {"ACCTCODE", kBankAccountNo}});
        };
        auto chequeLine = [this](const QString& no, const QDate& day, int lineNo, const QString& acct, double total,
                                 double gst, const QString& narrative) {
            connection->insert("CBCHQDET", {{"COYCODE", 1}, {"CHEQUENO", no}, {"CHQDATE", day}, {"LINENO", lineNo},
                                            {"ACCTNO", acct}, {"TOT_AMT", total}, {"GSTAMT", gst},
                                            {"NARRATIVE", narrative}});
        };
        cheque("200", QDate(2027, 5, 10), 1207.5);
        chequeLine("200", QDate(2027, 5, 10), 1, "6300", 57.5, 4.5, "Tyres");
        chequeLine("200", QDate(2027, 5, 10), 2, "6400", 1150, 150, "Holiday");
        cheque("201", QDate(2027, 5, 20), 20);
        cheque("202", QDate(2027, 6, 2), 999.99);
        chequeLine("202", QDate(2027, 6, 2), 1, "6300", 999.99, 130.43, "Parts");
    }

    maintenance::ExportRequest period(const QString& into) const
    {
        return {.folder = into, .coyCode = 1, .start = QDate(2027, 5, 1), .end = QDate(2027, 6, 30)};
    }

    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Lines joined with CR LF (and one after the last), as cp1252.
    static QByteArray crlf(const QList<QByteArray>& lines)
    {
        QByteArray out;
        for (const QByteArray& l : lines)
            out += l + "\r\n";
        return out;
    }
};

} // namespace interchange_testing
