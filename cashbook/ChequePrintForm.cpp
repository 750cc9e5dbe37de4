// The cheque print.
#include "cashbook/ChequePrintForm.h"

#include <QFontDatabase>

#include "cashbook/CashBook.h"
#include "cashbook/PaymentPosting.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

namespace cashbook {

// Prints one payment of CBCHHDR onto a single 180 by 70 page without margins, which one detail
// band fills completely. build opens the query first and hands it to the report as its row source;
// the date and the figures are read straight from the row's columns, while the payee and the
// amount in words are worked out from that row by callbacks. chequeFont supplies the one font used
// for every text on the cheque.
QFont TChequePrintForm::chequeFont()
{
    const QStringList families = QFontDatabase::families();
    QString family = QStringLiteral("Arial");
    // Liberation Sans is taken only when Arial is missing and it is itself installed; with
    // neither, Arial stays named and Qt picks a substitute.
    if (!families.contains(family) && families.contains(QStringLiteral("Liberation Sans")))
        family = QStringLiteral("Liberation Sans");
    QFont font(family);
    font.setPointSizeF(12);
    font.setBold(true);
    return font;
}

report::Document TChequePrintForm::build(db::Connection& connection) const
{
    auto cheque = std::make_unique<db::Query>(connection);
    cheque->add(QStringLiteral("SELECT * FROM CBCHHDR H"));
    cheque->add(QStringLiteral("WHERE H.COYCODE =:sCoyCode"));
    cheque->add(QStringLiteral("AND H.TRANNUM =:sChequeNo"));
    cheque->bind(QStringLiteral("sCoyCode"), sCoyCode.trimmed());
    cheque->bind(QStringLiteral("sChequeNo"), sChequeNo.trimmed().toLongLong());
    cheque->open();

    const int coy = sCoyCode.trimmed().toInt();
    // The payee as the cheque names it: the registered supplier's name, the customer's name on a
    // refund, or the payee as typed on a payment to anyone else.
    auto payee = [&connection, coy](const db::Row& row) -> QVariant {
        // A refund finds its customer by the key code-company, so CLICODE C100 in company 1 looks
        // up C100-1.
        if (row.asInt(QStringLiteral("CLIREFUND")) == 1)
            return connection
                .scalar(QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE CLIENTCOY = ?"),
                        {row.asString(QStringLiteral("CLICODE")).trimmed() + QLatin1Char('-') + QString::number(coy)})
                .toString()
                .trimmed();
        const QString supplier = row.asString(QStringLiteral("SUPPLIER")).trimmed();
        // For this supplier type the SUPPLIER column holds the payee's name itself, so there is
        // nothing to look up.
        if (row.asString(QStringLiteral("SUPPTYPE")).trimmed() == MiscPayee)
            return supplier;
        return connection
            .scalar(QStringLiteral("SELECT S.BUSNAME FROM CBSUPP S WHERE S.SUPPCODE = ? AND S.COYNO = ?"), {supplier, coy})
            .toString()
            .trimmed();
    };

    report::Report r;
    r.setCustomPage(180, 70, {0, 0, 0, 0});
    r.setSource(std::move(cheque));
    const QFont font = chequeFont();
    auto& band = r.detail().setHeight(70);
    band.field(QStringLiteral("CHQDATE"), 149.2, 12.7, 21.4, 5.3).font(font).right().date(QStringLiteral("dd mm yyyy"));
    band.text(payee, 25.4, 23.3, 22.0, 5.3).font(font).left().autoWidth();
    band.field(QStringLiteral("AMOUNT"), 147.9, 27.5, 18.8, 5.3).font(font).right().mask(QStringLiteral("0.00"));
    band.text([](const db::Row& row) -> QVariant { return amountInWords(row.asMoney(QStringLiteral("AMOUNT"))); }, 21.2,
              29.6, 106.1, 13.0)
        .font(font)
        .left()
        .wrap(true, false);
    return r.build();
}

} // namespace cashbook
