// The tables of point of sale, labels, purchasing, cash book, journals and assets, financial
// reports and maintenance, checked against their layouts in a new data folder.
#include <algorithm>

#include <QStringList>

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"
#include "support/TestFolders.h"

namespace {

// One table as the system describes it. Fields: "NAME C10" text of width 10, "NAME N10.2"
// numeric, "NAME I" integer, "NAME B" double, "NAME D" date, "NAME +" autoincrement.
struct BackOfficeTable {
    // The key for looking the table up in the schema; also used to create it and to read its
    // fields and tags.
    const char* name;
    // Compared with the letter case as written, and some names end in .DBF, others in .dbf. A
    // lookup by this name must work in lower case too.
    const char* fileName;
    // Compared as one string, so the order, the widths and the separator of one comma and one
    // space all count. A layout split over several literals needs the ", " at the end of every
    // part but the last.
    const char* fields;  // in stored order
    // Separated by spaces, so a tag may not hold one. A bare name stands for a tag declared
    // without a key list; SUPPINV=SUPPCOY+INVOICENO gives the key fields in their order.
    const char* tags;    // in any order; a tag of several fields as NAME=FIELD+FIELD
    // Empty for a table that belongs to no module. Of the values used here, "companion" is the one
    // that changes what a new data folder is expected to hold.
    const char* module = "";
};

// The tests walk this list, not the schema, so a table that is declared but not listed here goes
// unnoticed. The same field name may differ in type between tables: COYCODE is an integer in
// QJGLOBAL and text of width 3 in QJBUCKPR.
const BackOfficeTable kTables[] = {
    // Point of sale
    {"QJGLOBAL", "QJGlobal.dbf",
     "COYCODE I, EFTPOSON I, EFTPROV C50, OCXLOC C250, MERCHID C50, RECEIPTPRN C250, "
     "CLOTHING I, HASOPTIONS I, REPORTPRN C250, USETSPAY I",
     "COYCODE", "pos"},
    {"QJIPTERM", "QJIPTerm.dbf", "COYCODE I, TERMID C50, TERMIPADDR C45, TERMPORT C10", "", "pos"},
    {"QJBUCKPR", "QJBuckPr.dbf", "COYCODE C3, BUCKETCODE +, QUANTITY B, PRICE B", "BUCKETCODE"},
    {"QJBUCKCODE", "QJBuckCode.dbf", "COYCODE I, BUCKETCODE I, MATCODE C25", "BUCKETCODE"},
    {"CSHSALES", "CshSales.DBF", "SLIPNO B, SLIPDATE D, SALETYPE C10, TENDERED B, LINKCODE C10",
     "SLIPNO", "companion"},
    {"SALESDET", "SalesDet.dbf",
     "COYCODE I, SLIPNO B, MATCODE C25, NOITEMS B, NETPRICE B, SALEDATE D", "", "companion"},
    {"CBLAYBY", "CBLayby.dbf",
     "COYCODE I, CLICODE C25, CLIENTCOY C40, LAYBYCODE C40, AMTPAID B, AMTDUE B, LAYBYDATE D, "
     "PICKUP D, INSTR C245",
     "", "companion"},
    {"CBLAYBYDET", "CBLaybyDet.dbf",
     "COYCODE I, CLICODE C10, LAYBYCODE C40, MATCODE C25, UNITS B, CONDESC C150", "",
     "companion"},
    {"HOSPBTN", "HospBtn.dbf", "COYCODE I", "", "companion"},

    // Labels
    {"BARCODES", "BarCodes.dbf", "COYCODE I, BARCODE C25, NOOFLABELS I", "COYCODE"},

    // Purchasing
    {"CBSUPP", "CBSupp.DBF",
     "SUPPCODE C10, COYNO I, SUPPCOY C16, SUPTRNO C10, GSTREG I, BANKACCT C19, CONFNAME C25, "
     "CONINITIAL C10, CONLNAME C40, FULLNAME C75, BUSNAME C50, DESCR C250, PHY_ADDR1 C35, "
     "PHY_ADDR2 C35, PHY_ADDR3 C35, POST_ADDR1 C35, POST_ADDR2 C35, POST_ADDR3 C35, POSTCODE C5, "
     "PHONENO C40, MOBNO C40, FAXNO C40, EMAIL C40, COUNTRY C50, LINKCODE C9, SUPPLINK C20, "
     "BRANCH B",
     "COYNO SUPPCOY SUPPCODE FULLNAME"},
    {"CREDITORS", "Creditors.DBF",
     "COYCODE C3, INVOICENO C15, SUPPCODE C10, SUPPCOY C22, INVSUPLNK C35, SUPTRNO C25, "
     "INVSUPCOY C35, DESC C250, ENTRYDATE D, DUEDATE D, AMOUNT B, GSTAMOUNT B, BUSAMT B, "
     "MINUSGST B, TOTCREDIT B, TOTDEBIT B, AMTPAID B, GSTCALC I, HASNOTES I, HASGST I, "
     "LINKCODE C10",
     "COYCODE DUEDATE ENTRYDATE INVOICENO INVSUPCOY INVSUPLNK SUPPCODE SUPPCOY SUPPINV=SUPPCOY+INVOICENO "
     "SUPPDUE=SUPPCOY+DUEDATE"},
    {"CBCRDET", "CBCrDet.DBF",
     "COYCODE I, SUPPCODE C10, SUPPCOY C20, ACCTNO C20, LINKCODE C9, INVOICENO C15, "
     "INVSUPCOY C35, INVSUPLINE C35, NARRATIVE C250, STATUS C1, CHAR_AMT B, TOT_AMT B, "
     "BUS_AMT B, GSTAMT B, DOM_AMT B, UNITS B, LINENO I, CRAMT B, DRAMT B, HASGST I, STOCKNO C25",
     "ACCTNO COYCODE INVOICENO INVSUPCOY INVSUPLINE LINKCODE SUPPCODE SUPPCOY STOCKNO"},
    {"STKORDER", "StkOrder.dbf",
     "COYCODE C3, ORDERNO C20, ORDCOYNO C25, ORDSUPNO C25, SUPPCODE C10, DESC C200, ORDDATE D, "
     "DUEDATE D, ORDAMOUNT B, SENT I, STATUS I, CLICODE C20, CLIENTCOY C35, ORDGST B, "
     "HASDETAILS I, LINKCODE C10",
     "ORDCOYNO CLIENTCOY COYSUPP=COYCODE+SUPPCODE"},
    {"ORDDETAIL", "OrdDetail.dbf",
     "COYCODE N10.0, SUPPCODE C25, ORDNOCOY C22, ORDNUM C20, STOCKNO C25, LINEDESC C50, "
     "LINEUNITS B, ORDPROV B, UNITCHAR B, LINEAMT B, NETAMT B, LINEITEM C10, BATCHID C25, "
     "MANDATE D, EXPDATE D, ORDLINENUM N10.0, LINEDISC B, LINEGST B",
     "ORDNOCOY"},
    {"CBREQUISITION", "CBRequisition.DBF",
     "COYCODE I, REQNO C40, REQNOCOY C50, WHOFOR C50, REASON C250, REQDATE D, DRAWDOWN I",
     "COYCODE REQNOCOY"},
    {"CBREQDET", "CBReqDet.DBF", "COYCODE I, REQNO C40, REQNOCOY C50, MATCODE C40, QUANTITY B",
     "REQNOCOY"},

    // Cash book
    {"CBBKHDR", "CBBkHdr.DBF",
     "BANKCODE C6, NAME C50, BRANCH C25, POST_ADDR1 C35, POST_ADDR2 C35, POST_ADDR3 C35, "
     "POSTCODE C25, PHY_ADDR1 C35, PHY_ADDR2 C35, PHY_ADDR3 C35, PHONENO C40, FAXNO C40, "
     "EMAIL C50, CONTACT C40, DEFAULTACC C30",
     "BANKCODE BRANCH"},
    {"CBBNKACT", "CBBnkAct.DBF",
     "COYCODE C3, BANKCODE C6, ACCTNO C20, BANKLINK C27, DESC C50, BRANCH C5, LINKCODE C9, "
     "BRALLOC I, BUSCODE C10, DEFAULT I, ALLOWOD I, ODAMOUNT B, OPENBAL B, INITBAL B, CURRBAL B, "
     "RUNBAL B, STARTDATE D, REC_DATE D, RECOK I, LASTCHQ B, LASTREFNO B, LASTEFTNO B, "
     "LASTDEPNO B, RECAMOUNT B",
     "ACCTNO BANKCODE BANKLINK BRANCH BUSCODE COYCODE LINKCODE STARTDATE"},
    {"CBBNKTR", "CBBnkTr.DBF",
     "COYCODE I, BRANCH B, BANKCODE C10, BANKACCT C30, BANKLINK C30, LINKCODE C9, FULLLINK C35, "
     "FULLCODE C25, BNKTRNLNK C50, TRANNUM B, TRANDATE D, TRANTYPE C10, AMOUNT B, SOURCE C20, "
     "REASON C200, PURPOSE C50, CSHACCDET I, DESTBANK C10, DESTACCT C30, SOURCEBANK C10, "
     "SOURCEACCT C30, TRANREF C41, CONFIRMED I, RECONCILED I, DETCODE B",
     "BANKACCT BANKCODE BANKLINK BNKTRNLNK BRANCH COYCODE DESTACCT DESTBANK DETCODE FULLCODE "
     "FULLLINK LINKCODE SOURCEACCT SOURCEBANK TRANDATE TRANNUM"},
    {"CBACTTR", "CBActTr.DBF",
     "COYCODE C3, BRANCH B, LINKCODE C9, ACCTCODE C30, FULLCODE C40, SRCHCODE C50, REF C20, "
     "TRANNUM B, LINENO I, TRANDATE D, DESC C250, AMOUNT B, BUSAMT B, GSTAMT B, HASGST I, "
     "ZERORATED I, GSTTYPE C1, GSTCALC I, GSTDATE D, TRANTYPE C25, REASON C5, HASBNKACCT I, "
     "BNKLINKNO C50, BNKTRNLNK C50, BANKACCT C30, SUPPCODE C20, CLIENTCODE C20, CLIJOBNO C32, "
     "SPLITDEST C30, SPLITSOURC C30, SPLITLINK C33, SPLITNO B, PERIODNO I",
     "ACCTCODE BANKACCT BNKLINKNO BNKTRNLNK BRANCH CLIENTCODE CLIJOBNO COYCODE FULLCODE "
     "LINKCODE SPLITLINK SRCHCODE SUPPCODE TRANNUM COYBNKLINK=COYCODE+BNKLINKNO"},
    {"CBCHHDR", "CBChhdr.DBF",
     "COYCODE C3, PAYTYPE C3, TRANTYPE C3, CHEQUENO C11, TRANNUM B, CHQDATE D, BANKCODE C10, "
     "ACCTCODE C25, CHQBNKCOY C60, FULLCODE C40, LINKCODE C9, SUPPTYPE C4, SUPPLIER C50, "
     "SUPPCOY C20, CHQSUPLNK C50, CLIREFUND I, CLICODE C20, AMOUNT B, BUSAMT B, GSTAMT B, "
     "NUMLINES I, CONFIRMED I, GSTCALC I, GSTDATE D, PRINTED I, VALIDATED C1, PERIODNO I",
     "ACCTCODE BANKCODE CHEQUENO CHQBNKCOY CHQDATE CHQSUPLNK CLICODE COYCODE FULLCODE LINKCODE "
     "SUPPCOY SUPPLIER COYCHQDATE=COYCODE+CHQDATE COYTRANNUM=COYCODE+TRANNUM"},
    {"CBCHQDET", "CBChqDet.DBF",
     "COYCODE I, CHEQUENO C11, CHQBNKCOY C60, LINENO I, LINKCODE C9, ACCTNO C20, BANKACCT C30, "
     "NARRATIVE C250, TOT_AMT B, BUS_AMT B, DOM_AMT B, GSTAMT B, HASGST I, INVOICENO C25, "
     "INVSUPLINE C35, INVSUPCOY C55, SUPPCODE C10, SUPPCOY C20, CHQSUPLNK C55, CLICODE C20, "
     "CHQDATE D, STATUS C1, GSTCALC I, JOBNO C20, SUPTRNO C10, SUPTRNCOY C55, CHARDATE D, "
     "CHAR_AMT B, UNITS B, DUE_DATE D, CRAMT B, DRAMT B, GST_DATE D, SPLITNO B, SPLITDEST C30, "
     "SPLITSOURC C30",
     "ACCTNO BANKACCT CHARDATE CHEQUENO CHQBNKCOY CHQDATE CHQSUPLNK CLICODE COYCODE INVOICENO "
     "INVSUPCOY JOBNO LINKCODE SUPPCODE SUPPCOY SUPTRNCOY SUPTRNO"},
    {"CBRECTR", "CBRecTr.dbf",
     "COYNO I, BRANCH B, LINKCODE C9, TRANCODE C20, TRANLINK C30, ACCTCODE C20, BANK C10, "
     "BANKACCT C20, BANKCODE C25, DEPOSIT I, TRANTYPE C1, WHO C250, DESCR C250, AMOUNT B, "
     "ACTAMT B, BUSAMT B, DOMAMT B, GSTAMT B, HASGST I, HASSPLIT I, DOMLINK C33, DOMACCT C15, "
     "DOMDEPT C5, DOMFULLCOD C55, TYPE C5, FINDATE D, NUMTRANS I, WEEKLY I, RUNDAY I, RUNMTH I, "
     "NEXTRUN D, RUNDATE D, TRANSNO I, TRACTIVE I, AUTORUN I, FREQ C2, RUNON I",
     "ACCTCODE BANK BANKACCT BANKCODE BRANCH COYNO DOMACCT DOMDEPT DOMFULLCOD DOMLINK LINKCODE "
     "TRANCODE TRANLINK"},

    // Journals, budgets and fixed assets
    {"CBJOUTRAN", "CBJouTran.DBF",
     "COYCODE I, LINKCODE C10, JCODE C30, JCODECOY C30, JTRANNO C30, JCRDR C2, JTYPE C1, "
     "JAMOUNT B, JACCTCODE C25, JDATE D, JDESC C200, JPOSTED I",
     "COYCODE JCODECOY"},
    {"CBJOURNAL", "CBJournal.DBF",
     "COYCODE I, JCODE C25, JDESC C150, JCURRBAL B, JCURRAMT B, JCODECOY C30, JDEFDRLNK C25, "
     "JALTDRLNK1 C25, JALTDRLNK2 C25, JALTDRLNK3 C25, JDEFCRLNK C25, JALTCRLNK1 C25, "
     "JALTCRLNK2 C25, JALTCRLNK3 C25",
     "COYCODE"},
    {"CBJOUCNTR", "CBJouCntr.DBF",
     "COYCODE I, JDESC C150, PER_BEG D, PER_END D, CURR_YEAR C9, LSTJOUNO B", "COYCODE"},
    {"CBDEPCNTR", "CBDepCntr.DBF",
     "COYCODE I, DEPDESC C100, DEPCODE C25, DEPLINK C40, LINKCODE C10, CAPCODE1 C25, "
     "CAPCODE2 C25, CAPCODE3 C25, CAPCODE4 C25, FINYRBEG_D I, FINYRBEG_M I, FINYREND_D I, "
     "FINYREND_M I, CURR_YEAR C9",
     "COYCODE DEPCODE"},
    {"DEPDETAILS", "DepDetails.DBF",
     "COYCODE I, LINKCODE C10, DEPLINK C40, SRCHCODE C50, PER_BEG D, PER_END D, DEP_AMOUNT B, "
     "CUR_VALUE B, RES_VALUE B",
     "COYCODE SRCHCODE"},
    {"DEPITEM", "DepItem.DBF",
     "COYCODE I, LINKCODE C10, DEPCODE C25, SRCHCODE C50, PUR_DATE D, DIS_DATE D, PUR_PRICE B, "
     "DIS_PRICE B, MATCODE C25, CAPCODE C25, ITEMCODE C40, DEPMETHOD C2, PER_DEP B, DEP_RATE B, "
     "ITEMDESC C200, DOM_PER B, DISPOSED I, CUR_VALUE B, ASSETPOOL C25, POOLED I, GLDISPOSAL B",
     "COYCODE SRCHCODE ASSETPOOL"},
    {"DEPPOOL", "DepPool.dbf",
     "COYCODE I, POOLCODE C25, POOLDESC C200, DEP_RATE B, DEP_TYPE C2, POOL_VALUE B, CAP_VALUE B",
     "COYCODE POOLCODE"},
    {"DEPYRS", "DepYrs.DBF", "COYCODE N10.0, DEPYEAR C9, TOTDEP B", "COYCODE"},
    {"CBBUDCNTR", "CBBudCntr.dbf",
     "BUDGCOY C14, BUDGCODE C10, BUDGLINK C22, LINKCODE C10, COYCODE C3, ACCTCODE C15, "
     "FULLCODE C25, CURRYR N1.0, DESCR C250, STATUS C1, BUDG_YR C10, BUD_START D, BUD_FIN D, "
     "BUSAMOUNT B, TOTAMOUNT B, BCRITERIA1 C2, BCRITERIA2 C2, BCRITERIA3 C2, "
     "BCRITERIA4 C2, BCRITERIA5 C2, BCRITERIA6 C2, PERCENT1 N10.2, PER1START D, PER1END D, "
     "PERCENT2 N10.2, PER2START D, PER2END D, MINMAX N1.0, PERIODBRK C2",
     "ACCTCODE BUDGCODE BUDGCOY BUDGLINK COYCODE FULLCODE LINKCODE"},
    {"CBACCBUD", "CBAccBud.DBF",
     "BUDGCODE C10, BUDGLINK C22, LINKCODE C10, COYCODE C3, ACCTCODE C15, FULLCODE C25, "
     "BMONTH I, PERIOD_BEG D, PERIOD_END D, BAMOUNT B, TAMOUNT B, DAMOUNT B, EXP_MAX B, EXP_MIN B",
     "ACCTCODE BUDGCODE BUDGLINK COYCODE FULLCODE LINKCODE"},

    // Financial reports
    {"CBGST", "CBGst.DBF",
     "LINKCODE C9, COYNO I, BRANCH I, GSTBEGDATE D, GSTENDDATE D, INCOME B, ZERORATED B, "
     "TOTSALES B, INCOMEGST B, SALEADJGST B, GSTCOLLECT B, PUREXP B, EXPGST B, CREDADJ B, "
     "GSTCREDIT B, GSTAMOUNT B, REFUND I, CURRYEAR C11, PERIOD B, ELINKREFNO C30, GSTTYPE C1, "
     "GSTPERIOD I, GSTPERCENT B",
     "BRANCH COYNO CURRYEAR LINKCODE"},
    {"CBRPTHDR", "CBRptHdr.dbf",
     "KEYCODE C5, BUSNAME C200, FROMTO C150, CURRENT C150, TODATE C150, COLHDR1 C150, "
     "COLHDR2 C150, COLHDR3 C150, COLHDR4 C150, COLHDR5 C150, COLHDR6 C150, COLHDR7 C150, "
     "COLHDR8 C150, COLHDR9 C150, COLHDR10 C150, COLHDR11 C150, COLHDR12 C150",
     "KEYCODE"},
    {"XTAB1MTH", "Xtab1mth.DBF",
     "KEYCODE C5, LINENO I, ACCTCODE C15, ACCTKEY C40, RPTCAT C1, COL0 C200, ACT1 B, BUD1 B, "
     "DIFF1 B, TACT B, TBUD B, TDIFF B, REMAINDER B",
     "KEYCODE ACCTCODE ACCTKEY"},
    {"XTAB2MTH", "Xtab2mth.DBF",
     "KEYCODE C5, LINENO I, ACCTCODE C15, ACCTKEY C40, RPTCAT C1, COL0 C200, ACT1 B, BUD1 B, "
     "DIFF1 B, TACT B, TBUD B, TDIFF B, REMAINDER B, ACT2 B, BUD2 B, DIFF2 B",
     "KEYCODE ACCTCODE ACCTKEY"},
    {"CBHDRACT", "CBHdrAct.dbf",
     "KEYCODE C5, BUSNAME C200, FROMTO C150, CURRENT C150, TODATE C150, COLHDR1 C150, "
     "COLHDR2 C150, COLHDR3 C150, COLHDR4 C150, COLHDR5 C150, COLHDR6 C150, COLHDR7 C150, "
     "COLHDR8 C150, COLHDR9 C150, COLHDR10 C150, COLHDR11 C150, COLHDR12 C150",
     "KEYCODE"},
    {"XTABACT1", "XtabAct1.DBF",
     "KEYCODE C5, LINENO I, ACCTCODE C15, ACCTKEY C40, RPTCAT C1, COL0 C200, ACT1 B, ACT2 B, "
     "ACT3 B, ACT4 B, ACT5 B, ACT6 B, ACT7 B, ACT8 B, ACT9 B, ACT10 B, ACT11 B, ACT12 B, TOTAL B",
     "KEYCODE ACCTCODE ACCTKEY"},

    // Maintenance
    {"CASHMAN", "CASHMAN.DBF",
     "DATE D, REF C20, ACCOUNT C15, AMOUNT B, GSTAMOUNT B, QUANTITY B, DETAILS C250, SOURCE C1",
     ""},
    {"QORPWORD", "QorPword.dbf", "USERNO I", "USERNO"},
    {"INVLINES", "InvLines.dbf", "COYCODE I", ""},
    {"PREXPCODE", "PREXPCODE.dbf", "COYCODE I", "", "jobcosting"},
    {"CBXTABCOL", "CBXTabCol.dbf", "KEYCODE C5", ""},
    {"CBXTABFM", "CBXTabFm.dbf", "KEYCODE C5", ""},
    {"CBXTABHD", "CBXTabHD.dbf", "KEYCODE C5", ""},
    {"XTAB3MTH", "XTab3mth.dbf", "KEYCODE C5", ""},
};

// Writes a declared field in the notation of kTables, so that a whole layout can be compared as
// text and a failure shows both versions in readable form.
QString fieldText(const db::Field& f)
{
    switch (f.type) {
    case db::FieldType::Text:
        return QStringLiteral("%1 C%2").arg(f.name).arg(f.width);
    case db::FieldType::Numeric:
        // Decimals are written even when there are none: CURRYR of width 1 gives "CURRYR N1.0",
        // and PERCENT1 of width 10 with two decimals gives "PERCENT1 N10.2".
        return QStringLiteral("%1 N%2.%3").arg(f.name).arg(f.width).arg(f.decimals);
    case db::FieldType::Integer:
        return f.name + " I";
    case db::FieldType::Double:
    case db::FieldType::Money:
        // Double and Money share the letter B, so the comparison can't tell one from the other.
        // Decimals appear when they are not zero: AMOUNT with 2 would give "AMOUNT B2", which
        // fails against the plain "AMOUNT B" of the list.
        return f.decimals ? QStringLiteral("%1 B%2").arg(f.name).arg(f.decimals) : f.name + " B";
    case db::FieldType::Date:
        return f.name + " D";
    case db::FieldType::AutoInc:
        return f.name + " +";
    // No table in kTables has a field with the letters L, M, Y or T. They are here so that a field
    // declared with such a type shows up readably in the mismatch.
    case db::FieldType::Logical:
        return f.name + " L";
    case db::FieldType::Memo:
        return f.name + " M";
    case db::FieldType::Currency:
        return f.name + " Y";
    case db::FieldType::DateTime:
        return f.name + " T";
    }
    // Reached for a type without a case above. The question mark matches no listed layout, so such
    // a field fails the comparison instead of slipping through. The switch has no default, which
    // lets a compiler that warns about unhandled enum values point here.
    return f.name + " ?";
}

// Keeps the part of each entry before its first space: "COYCODE I, TERMID C50" gives COYCODE and
// TERMID. An entry without a type comes through whole, which the test of old data folders relies
// on.
QStringList listedNames(const QString& fields)
{
    QStringList list;
    for (const QString& field : fields.split(", ", Qt::SkipEmptyParts))
        list << field.section(' ', 0, 0);
    return list;
}

// Makes two lists comparable whatever their order and letter case. The list is taken by value, so
// the caller's own stays as it was.
QStringList sortedUpper(QStringList list)
{
    // Upper case comes before the sort, because lower case letters sort after all the capitals and
    // the same names could otherwise end up in different orders.
    for (QString& s : list)
        s = s.toUpper();
    std::sort(list.begin(), list.end());
    return list;
}

// Keeps the key fields with the name, for comparing with the declarations, where a tag on the
// wrong fields must fail. Duplicates are kept, so a tag declared twice fails as well.
QStringList sortedTags(const QString& tags)
{
    return sortedUpper(tags.split(' ', Qt::SkipEmptyParts));
}

// The tag names alone, as a data folder lists its indexes.
QStringList sortedTagNames(const QString& tags)
{
    QStringList names;
    // COYSUPP=COYCODE+SUPPCODE gives COYSUPP; a bare name has no equals sign and stays whole.
    for (const QString& tag : tags.split(' ', Qt::SkipEmptyParts))
        names << tag.section('=', 0, 0);
    return sortedUpper(names);
}

class BackOfficeTables : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for every test, so no test sees another's folders. The
    // connections are locals of the test bodies and are gone before this member is destroyed.
    testing_support::TempFolders folders;
};

// Compares the declarations with the list without opening a data folder. Types and widths are
// checked here; the folder test below compares names only.
TEST_F(BackOfficeTables, DeclarationsMatchTheTableLayouts)
{
    for (const BackOfficeTable& e : kTables) {
        // One test covers the whole list, so the table's name has to be added to a failure to tell
        // which entry it came from.
        SCOPED_TRACE(e.name);
        const db::TableDef* def = db::Schema::instance().find(e.name);
        // Ends the test at a table that is not declared, since the lines below read through the
        // pointer.
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->name.toStdString(), e.name);
        EXPECT_EQ(def->fileName.toStdString(), e.fileName);
        EXPECT_EQ(def->module.toStdString(), e.module);
        QStringList described;
        for (const db::Field& f : def->fields)
            described << fieldText(f);
        // The fields are not sorted first: their stored order is part of the layout.
        EXPECT_EQ(described.join(", ").toStdString(), e.fields);
        QStringList tags;
        for (const db::IndexTag& t : def->tags) {
            // Builds the notation of the list: the keys COYCODE and TRANNUM under the name
            // COYTRANNUM give COYTRANNUM=COYCODE+TRANNUM. The key order is kept, as the same
            // fields the other way round make a different index.
            tags << (t.keys.isEmpty() ? t.name : t.name + '=' + t.keys.join('+'));
            // Several rows may share a key: the lines of one charge have the same INVSUPCOY, and a
            // unique tag there would not allow the second line.
            EXPECT_FALSE(t.unique) << t.name.toStdString();
        }
        // Both sides are sorted, so tags may be declared in any order.
        EXPECT_EQ(sortedUpper(tags).join(' ').toStdString(), sortedTags(e.tags).join(' ').toStdString());
        // Found by the file name the screens test, in any letter case.
        EXPECT_EQ(db::Schema::instance().find(QString::fromLatin1(e.fileName).toLower()), def);
    }
}

// Checks the tables as they are created in a folder, where the test above looks at their
// declarations.
TEST_F(BackOfficeTables, NewDataFolderHoldsEveryTableButTheCompanionOnes)
{
    const QString folder = folders.makeDataFolder();
    auto connection = db::Connection::openFolder(folder);
    for (const BackOfficeTable& e : kTables) {
        SCOPED_TRACE(e.name);
        const bool companion = QString::fromLatin1(e.module) == db::module::Companion;
        // Works both ways: a companion table that is already there fails as much as another table
        // that is missing. It ends the test, because the reads below need the table.
        ASSERT_EQ(connection->hasTable(e.fileName), !companion);
        // A companion table is created here from its declaration, after its absence has been
        // checked, so that its fields and tags go through the same comparison as the others.
        if (companion)
            connection->createTable(db::Schema::instance().get(e.name));
        EXPECT_EQ(connection->fieldNames(e.name).join(", ").toStdString(),
                  listedNames(e.fields).join(", ").toStdString());
        // Tag names are compared without their key fields, which were checked against the
        // declaration in the test above.
        EXPECT_EQ(sortedUpper(connection->indexTags(e.name)).join(' ').toStdString(),
                  sortedTagNames(e.tags).join(' ').toStdString());
    }
}

TEST_F(BackOfficeTables, OldDataFolderLacksTheOrderBatchColumns)
{
    // A folder whose tables lack the columns that are declared as upgrades.
    const QString folder = folders.makeDataFolder({.withoutUpgradeColumns = true});
    auto connection = db::Connection::openFolder(folder);
    const QStringList batch{"BATCHID", "MANDATE", "EXPDATE"};
    // List equality takes order into account, so the upgrade columns must be declared in this
    // order.
    EXPECT_EQ(db::Schema::instance().get("ORDDETAIL").upgradeColumns, batch);
    // The ORDDETAIL layout without its three batch columns, which stand between LINEITEM and
    // ORDLINENUM in a new folder. The entries carry no types, and listedNames passes them through
    // as they are.
    const QStringList expected = listedNames(
        "COYCODE, SUPPCODE, ORDNOCOY, ORDNUM, STOCKNO, LINEDESC, LINEUNITS, ORDPROV, UNITCHAR, "
        "LINEAMT, NETAMT, LINEITEM, ORDLINENUM, LINEDISC, LINEGST");
    EXPECT_EQ(connection->fieldNames("ORDDETAIL").join(", ").toStdString(),
              expected.join(", ").toStdString());
    for (const QString& column : batch)
        EXPECT_FALSE(connection->hasField("OrdDetail.dbf", column)) << column.toStdString();
    // No other table of these subsystems is touched by the start-up upgrades.
    for (const BackOfficeTable& e : kTables) {
        // A column declared as an upgrade in another listed table fails here, so a new one has to
        // be added to this test on purpose.
        if (QString::fromLatin1(e.name) != "ORDDETAIL") {
            SCOPED_TRACE(e.name);
            EXPECT_TRUE(db::Schema::instance().get(e.name).upgradeColumns.isEmpty());
        }
    }
}

TEST_F(BackOfficeTables, DiscountSetCodesAreHandedOutInTurn)
{
    const QString folder = folders.makeDataFolder();
    auto connection = db::Connection::openFolder(folder);
    db::Table sets(*connection, "QJBuckPr.dbf");
    sets.open();
    sets.setIndexName("BUCKETCODE");
    QList<int> codes;
    for (double quantity : {3.0, 4.0}) {
        sets.append();
        // Given as text because COYCODE is a C3 field in this table.
        sets.setValue("COYCODE", "1");
        sets.setValue("QUANTITY", quantity);
        sets.setValue("PRICE", 9.5);
        sets.post();
        // BUCKETCODE is not set above: it is an autoincrement field. It is read after post, while
        // the table still stands on the new row.
        codes << sets.value("BUCKETCODE").toInt();
    }
    // A new folder starts counting at 1, and the second row gets the next number.
    EXPECT_EQ(codes, (QList<int>{1, 2}));
}

// The longest values that the screens write into these columns are kept whole, so that a
// row is found again by the key it was written with.
TEST_F(BackOfficeTables, LongestValuesWrittenAreKeptWhole)
{
    struct Case {
        const char* table;
        const char* field;
        QString value;
    };
    const QString invoice = "INV123456789012";  // 15, the widest supplier invoice number
    const QString supplier = "SUPPLIER10";      // 10, the widest supplier code
    // The lengths are worked out from the parts. A charge key is 15 + 1 + 10 + 4 = 30 characters
    // and a line key 15 + 1 + 10 + 6 = 32, both within 35. The terminal address takes all 45 of
    // its column and the year all 9, so either column made one character narrower would cut its
    // value.
    const Case cases[] = {
        {"QJGLOBAL", "EFTPROV", "Sektor Payments - Vault Not available yet."},
        {"QJGLOBAL", "OCXLOC", "/home/counter/Payment Express/config/" + QString(180, 'p') + "/pxpp_cfg.txt"},
        {"QJIPTERM", "TERMIPADDR", "fe80:0000:0000:0000:0204:61ff:254.157.241.086"},
        {"CBCRDET", "INVSUPCOY", invoice + "-" + supplier + "-999"},
        {"CBCRDET", "INVSUPLINE", invoice + "-" + supplier + "-32767"},
        {"CBCHQDET", "INVSUPLINE", invoice + "-" + supplier + "-32767"},
        {"CBDEPCNTR", "DEPDESC", "Depreciation control for  " + QString(45, 'B')},
        {"CBJOUCNTR", "CURR_YEAR", "2017/2018"},
        {"XTABACT1", "ACCTKEY", "999" + QString("1.23456789012345") + "-" + QString(15, 'A')},
        {"CASHMAN", "DETAILS", "G.S.T. on Cash payments - Bank #1"},
    };
    // All the cases share one folder. CBCRDET gets a row from two of them, and the query by value
    // picks the right one.
    const QString folder = folders.makeDataFolder();
    auto connection = db::Connection::openFolder(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        db::Table table(*connection, c.table);
        table.open();
        table.append();
        // Nothing else is set in the row, so a failure can be put down to this one column.
        table.setValue(c.field, c.value);
        table.post();
        // Closed before the query, so the value is read back through the connection and not from
        // this table object's own record.
        table.close();
        // The value is both the condition and the expected result. Had it been cut on writing, the
        // full value would match no row, and the result would be an empty string and not the
        // value.
        EXPECT_EQ(connection->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?")
                                         .arg(c.field, c.table),
                                     {c.value})
                      .toString()
                      .toStdString(),
                  c.value.toStdString());
    }
}

// Follows a charge to its lines as one does on a screen: find the charge by its key, take the key
// from the row, and limit the lines to it. This works if the key has been kept whole in both
// tables.
TEST_F(BackOfficeTables, ChargeLinesAreFoundByTheChargeKeyAtFullLength)
{
    const QString folder = folders.makeDataFolder();
    auto connection = db::Connection::openFolder(folder);
    const QString chargeKey = "INV123456789012-SUPPLIER10-1";
    {
        // The block closes this table before it is opened again below, so the charge is found from
        // what was stored.
        db::Table charges(*connection, "Creditors.DBF");
        charges.open();
        charges.append();
        charges.setValue("INVSUPCOY", chargeKey);
        charges.post();
    }
    db::Table lines(*connection, "CBCrDet.DBF");
    lines.open();
    for (int lineNo : {1, 2}) {
        lines.append();
        lines.setValue("INVSUPCOY", chargeKey);
        lines.setValue("INVSUPLINE", QStringLiteral("INV123456789012-SUPPLIER10-%1").arg(lineNo));
        lines.setValue("LINENO", lineNo);
        lines.post();
    }
    db::Table charges(*connection, "Creditors.DBF");
    charges.open();
    charges.setIndexName("INVSUPCOY");
    // Stops here if the charge is not found, since the range below takes its key from the row this
    // call moves to.
    ASSERT_TRUE(charges.findKey({chargeKey}));
    lines.setIndexName("INVSUPCOY");
    // The same key as lower and upper limit leaves the rows that have exactly this key: the two
    // lines added above.
    lines.setRange({charges.value("INVSUPCOY")}, {charges.value("INVSUPCOY")});
    EXPECT_EQ(lines.recordCount(), 2);
    lines.setIndexName("INVSUPLINE");
    // The range was set for the charge key. It is lifted so that the search by line key covers the
    // whole table.
    lines.cancelRange();
    EXPECT_TRUE(lines.findKey({"INV123456789012-SUPPLIER10-2"}));
    // Shows that the row found is the second line and not just one of the same charge.
    EXPECT_EQ(lines.value("LINENO").toInt(), 2);
}

} // namespace
