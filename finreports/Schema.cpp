// Tables of the financial reports: finalised GST returns and the work tables of the
// actuals-against-budget and actuals-by-month reports.
#include "platform/db/Schema.h"

namespace {

using db::Date;
using db::Double;
using db::Integer;
using db::Text;

QList<db::Field> reportHeaderFields()
{
    QList<db::Field> fields{{"KEYCODE", Text, 5}, {"BUSNAME", Text, 200}, {"FROMTO", Text, 150},
                            {"CURRENT", Text, 150}, {"TODATE", Text, 150}};
    for (int month = 1; month <= 12; ++month)
        fields.append({QStringLiteral("COLHDR%1").arg(month), Text, 150});
    return fields;
}

// ACCTKEY holds a run key as composed (company code and up to 16 characters of number
// text), "-" and an account code.
QList<db::Field> accountLineFields()
{
    return {{"KEYCODE", Text, 5}, {"LINENO", Integer}, {"ACCTCODE", Text, 15},
            {"ACCTKEY", Text, 40}, {"RPTCAT", Text, 1}, {"COL0", Text, 200}};
}

const db::SchemaRegistration tables([](db::Schema& s) {
    s.add({.name = "CBGST", .fileName = "CBGst.DBF",
           .fields = {{"LINKCODE", Text, 9}, {"COYNO", Integer}, {"BRANCH", Integer},
                      {"GSTBEGDATE", Date}, {"GSTENDDATE", Date}, {"INCOME", db::Money},
                      {"ZERORATED", db::Money}, {"TOTSALES", db::Money}, {"INCOMEGST", db::Money},
                      {"SALEADJGST", db::Money}, {"GSTCOLLECT", db::Money}, {"PUREXP", db::Money},
                      {"EXPGST", db::Money}, {"CREDADJ", db::Money}, {"GSTCREDIT", db::Money},
                      {"GSTAMOUNT", db::Money}, {"REFUND", Integer}, {"CURRYEAR", Text, 11},
                      {"PERIOD", Double}, {"ELINKREFNO", Text, 30},
                      // The basis, period length and rate the return was worked out with, so
                      // that a reprint says what the return said; empty on older returns.
                      {"GSTTYPE", Text, 1}, {"GSTPERIOD", Integer}, {"GSTPERCENT", Double}},
           .tags = {{"BRANCH"}, {"COYNO"}, {"CURRYEAR"}, {"LINKCODE"}}});

    s.add({.name = "CBRPTHDR", .fileName = "CBRptHdr.dbf",
           .fields = reportHeaderFields(),
           .tags = {{"KEYCODE"}}});

    QList<db::Field> oneMonth = accountLineFields();
    oneMonth << db::Field{"ACT1", db::Money} << db::Field{"BUD1", db::Money}
             << db::Field{"DIFF1", db::Money} << db::Field{"TACT", db::Money}
             << db::Field{"TBUD", db::Money} << db::Field{"TDIFF", db::Money}
             << db::Field{"REMAINDER", db::Money};
    s.add({.name = "XTAB1MTH", .fileName = "Xtab1mth.DBF",
           .fields = oneMonth,
           .tags = {{"ACCTCODE"}, {"ACCTKEY"}, {"KEYCODE"}}});

    QList<db::Field> twoMonths = oneMonth;
    twoMonths << db::Field{"ACT2", db::Money} << db::Field{"BUD2", db::Money}
              << db::Field{"DIFF2", db::Money};
    s.add({.name = "XTAB2MTH", .fileName = "Xtab2mth.DBF",
           .fields = twoMonths,
           .tags = {{"ACCTCODE"}, {"ACCTKEY"}, {"KEYCODE"}}});

    s.add({.name = "CBHDRACT", .fileName = "CBHdrAct.dbf",
           .fields = reportHeaderFields(),
           .tags = {{"KEYCODE"}}});

    QList<db::Field> months = accountLineFields();
    for (int month = 1; month <= 12; ++month)
        months.append({QStringLiteral("ACT%1").arg(month), db::Money});
    months.append({"TOTAL", db::Money});
    s.add({.name = "XTABACT1", .fileName = "XtabAct1.DBF",
           .fields = months,
           .tags = {{"KEYCODE"}, {"ACCTCODE"}, {"ACCTKEY"}}});
});

} // namespace
