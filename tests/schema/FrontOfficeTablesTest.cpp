// The tables of the company set-up, customers, jobs, stock, quotes, invoices and debtors, as a
// new data folder holds them: names, field order, types, widths and index tags, the columns the
// start-up upgrades add, and the first rows a new folder starts with.
#include <gtest/gtest.h>

#include <algorithm>

#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "support/TestFolders.h"

namespace {

// Fields as "NAME Cn" (text of n), "I" (integer), "F" (double), "Fw.d" (double rounded to d),
// "$" (an amount in whole cents), "Nw.d" (numeric), "D" (date), "L" (logical), "M" (memo), "+" (autoincrement).
struct Expected {
    // Upper-case table name. It must equal the declared name letter for letter, it is the key
    // passed to the schema lookup, and the row-count test puts it straight into its SQL.
    const char* table;
    // File name in its exact mixed case, such as "cliJobs.DBF", because it is compared with the
    // declared one case-sensitively. The same string is also used as a second lookup key.
    const char* fileName;
    // Decides how the tests treat the table. Tables of the companion module must be absent from a
    // new folder and are checked only after being created by hand; the others must be there from
    // the start.
    QString module;
    // Comma-separated, in stored order. Names must be upper case, since the order check compares
    // them as written here with upper-cased database names.
    const char* fields;
    // Space-separated, in no particular order. An empty string means that the table must have no
    // index tags at all, as for CBCUSTDISC.
    const char* tags;
};

// These two names must stay above the expectations array. Objects at namespace scope in one file
// are initialised in order of definition, and the array copies their values into its rows.
const QString Core = db::module::Core;
const QString Jobs = db::module::JobCosting;

// Written from the record layouts of each table, with the index tags that the screens, the
// index repair and the record layouts name.
const Expected expectations[] = {
    {"CBCNTRL", "CBCntrl.DBF", Core,
     "COYCODE I, BUSNAME C45, BUSCODE C10, COYDESC C100, ADDRESS1 C25, ADDRESS2 C25, ADDRESS3 C25, "
     "PHONENO C25, FAXNO C25, SIGNAME C45, GSTENABLED I, GSTPERCENT F, GSTNUMBER C18, GSTTYPE C1, "
     "GSTEXCL I, PAYMENT I, INVOICE I, GSTPERIOD I, LSTTRANNO F, LASTINV F, SPLITNO F, RECAUTO I, "
     "LINKDEPTS I, CLIENTAUTO I, MINCLIENTB F, PAYDUEDAY I, SCHEDULER I, SCHEDTABNO F, MINBUDGET $, "
     "MAXBUDGET $, BUDGETON I, WARNON I, USETABLE1 I, USETABLE2 I, NOMINUTES I, USEDITBL1 I, "
     "USEDITBL2 I, WARNLEVEL F, USEMAT1 I, USEMAT2 I, INPUTTAX F, COUNTRY C4, INCDEFAULT C20, ITEMTYPE C4",
     "COYCODE BUSCODE"},
    {"CBCOY", "CBCoy.DBF", Core,
     "BUSCODE C10, COYCODE I, BRANCH F, LINKCODE C9, DEPTCODE C10, MANFNAME C15, MANINIT C4, "
     "MANLNAME C25, BUSNAME C45, COYDESC C100, POST_ADDR1 C25, POST_ADDR2 C25, POST_ADDR3 C25, "
     "POSTZONE C8, ADDRESS1 C25, ADDRESS2 C25, ADDRESS3 C25, PHONENO C25, FAXNO C25, EMAIL C25, "
     "MOBILE C25, SIGNAME C45, RECAUTO I, GSTENABLED I, GSTPERCENT F, GSTNUMBER C25, GSTTYPE C1, "
     "GSTEXCL I, GSTPERIOD I",
     "BRANCH BUSCODE BUSNAME COYCODE DEPTCODE LINKCODE MANLNAME"},
    {"CBACCDET", "CBAccDet.DBF", db::module::Ledger,
     "COYCODE C3, BRANCH C5, TYPECODE C10, ACCTCODE C15, RPTCAT C1, LINKCODE C9, FULLCODE C25, "
     "DESCR C250, COYACCT I, INCLPL I, DOMESTIC I, ALLOCPER I, ACTACTIVE I, EXPCODE C15, BALCODE C15, "
     "HASBUDGET I, DEFBALACCT C15, ACTTODATE $, GSTTODATE $, LASTBNO I, BUDGLINK C22, ACTRANNO F, "
     "GSTAPPLIES I, DOMLINK C33, DOMACCT C15, DOMDEPT C5, DOMFULLCOD C55, TAXTYPE C1",
     "ACCTCODE BRANCH BUDGLINK COYCODE DOMACCT DOMDEPT DOMFULLCOD DOMLINK FULLCODE LINKCODE COYACCT"},
    {"TIMCODE", "Timcode.DBF", Jobs,
     "COYCODE I, EMPCODE C20, EMPCOY C25, EMPFNAME C15, EMPINIT C10, EMPLNAME C25, EMPFULLNA C45, "
     "EMPPRIM I, ACTIVE I, INVLINENO I",
     "COYCODE EMPCOY EMPCODE EMPFULLNA INVLINENO"},
    {"EMPRATES", "EmpRates.DBF", Jobs,
     "COYCODE I, EMPCODE C20, EMPCOY C25, STARTDATE D, NORMAL C3, COSTRATE F, CHRATE F, OT C3, "
     "OTCOST F, OTCHARGE F, DT C3, DTCOST F, DTCHARGE F, HOL C3, SL C3, HOLCOST F, SLCOST F",
     "EMPCOY EMPCODE COYCODE"},
    {"OHCODE", "Ohcode.DBF", Jobs,
     "COYCODE I, OHCODE C5, OHDESC C50, LINKCODE C10, UNIT C4, RATE F", "COYCODE LINKCODE OHCODE"},
    {"JOBCODE", "Jobcode.DBF", Jobs, "COYCODE I, JOBCODE C5, JOBDESC C25", "COYCODE JOBCODE"},
    {"JOBTYPE", "Jobtype.DBF", Jobs, "COYCODE I, TYPECODE C5, TYPEDESC C50", "COYCODE TYPECODE"},
    {"YUXPLANT", "YUXPlant.dbf", Jobs,
     "COYCODE I, PLTCODE C30, PLTDESC C250, COSTRATE F, CHARGERATE F, STATUS C3, TYPE C20, "
     "SUPPCODE C20, UNITRATE F, MAXUSAGE F, ACTUSAGE F, PLTDATE D, LIMITATION C250, LINENO I",
     "COYCODE"},
    {"GWBRAND", "GWBRAND.dbf", Core, "COYCODE I, BRANDCODE C50, BRANDDESC C200", "COYCODE"},
    {"GWMODEL", "GWMODEL.dbf", Core, "COYCODE I, MODELCODE C45, MODELDESC C200", "COYCODE"},
    {"GWTYPE", "GWTYPE.dbf", Core, "COYCODE I, TYPECODE C45, TYPEDESC C200", "COYCODE"},
    {"SECLOG", "SECLOG.dbf", Core, "USERNO I, PURPOSE C50", "USERNO"},
    {"RECEIPT", "Receipt.dbf", db::module::Companion, "COYCODE I", ""},

    {"CLIENTS", "Clients.DBF", Core,
     "CLICODE C11, COYCODE C3, CLIENTCOY C22, PAYREF F, FNAME C15, INITIALS C5, LNAME C25, "
     "FULLNAME C47, OPENDATE D, CLOSEDATE D, RESPEMP C10, CANBILL I, OPEN I, LASTJOBNO C10, "
     "PHOTOLOC C250",
     "CLIENTCOY COYCODE CLICODE COYCLICODE=COYCODE+CLICODE COYFULLNAM=COYCODE+FULLNAME "
     "COYLNAME=COYCODE+LNAME"},
    {"CLIWIP", "Cliwip.DBF", Core,
     "CLICODE C11, COYCODE C3, CLIENTCOY C22, ADDRESS1 C25, ADDRESS2 C25, ADDRESS3 C25, "
     "POSTADDR1 C25, POSTADDR2 C25, POSTADDR3 C25, POSTZONE C10, PHONENUM C18, FAXNUM C18, "
     "EMAILID C40, DESCR C100, NOTES C250, TYPECODE C5, BUDGET L, BUDGAMT $, COUNTRY C4",
     "CLIENTCOY COYCODE CLICODE"},
    {"CLILEDG", "Cliledg.DBF", Core,
     "CLICODE C11, COYCODE C3, CLIENTCOY C22, YTDBILLED $, CURRDUE $, CHARDATE D, YTDPAID $",
     "CLIENTCOY COYCODE CLICODE"},
    {"CONTACTS", "Contacts.DBF", Core,
     "COYCODE I, CLIENTCOY C35, CLICODE C20, CONTCODE C10, FIRSTNAME C20, INITIALS C5, LASTNAME C25, "
     "BIRTHDAY D, PREFERENCE I, POSITION C30, HOMEADDR1 C25, HOMEADDR2 C25, HOMEADDR3 C25, "
     "POSTADDR1 C25, POSTADDR2 C25, POSTADDR3 C25, POSTZONE C20, EMAIL C40, DDI C20, MOBILE C20, "
     "CATCODE C10, PURPOSE C10, SPAMOK I, SELLADDR I, STAGE C10, NOTES C254",
     "CLIENTCOY"},
    {"CLICONTACT", "CLICONTACT.dbf", Core,
     "COYCODE I, CLICODE C11, CLIENTCOY C30, MATCODE C25, CONCODE C25, UNITS F, CONDESC C150, "
     "OPENDATE D, CONDATE D, CLOSED I, PICKUP D, PAID $, ACTCODE C25, KEYCODE C25, ACTDATE D, "
     "WARNDATE D, REGIDCOY C25, BEGINACT C25, FINACT C25",
     ""},
    {"PMCUSTITEMS", "PMCUSTITEMS.dbf", Core,
     "ITEMID +, COYCODE I, CLICODE C50, CLIENTCOY C50, ITEMCODE C50, ITEMTYPE C25, ITEMDESC C254, "
     "ITEMREGIO C50, ITEMID1 C50, ITEMID2 C50, ITEMID3 C50, ITEMID4 C50, ITEMID5 C50, ITEMDATE D, "
     "CUSTOWNS I, ITEMACTIVE I, ITEMNOTES M",
     "COYCODE CLICODE CLIENTCOY ITEMID ITEMCODE"},
    {"PMITEMHIST", "PMITEMHIST.dbf", Core,
     "COYCODE I, CLICODE C50, CLIENTCOY C50, ITEMID I, ITEMCODE C50, ITEMACTION C254, ITEMDATE D, "
     "ITEMREMIND I",
     "ITEMID COYCODE CLICODE CLIENTCOY ITEMCODE"},
    {"CBLOYALTY", "CBLoyalty.DBF", db::module::Loyalty,
     "COYCODE I, CLICODE C30, CLIENTCOY C35, CUSTTYPE C10, DISCOUNT F, LOYACTIVE I, HOLDNAME C40, "
     "CARDNUM N13.0, STARTDATE D, STOPDATE D, POINTS F, LINKCODE C10, EXPDATE D",
     "COYCODE"},
    {"CBCUSTDISC", "CBCustDisc.dbf", db::module::Loyalty,
     "COYCODE I, CLICODE C30, CLIENTCOY C30, STKGRP C30, DISCOUNT F, STKLINE C30", ""},
    {"QJLOYALTY", "QJLoyalty.dbf", db::module::Companion,
     "COYCODE I, LOYALTYPE C40, LOYALMIN F, DOLLARVAL F, CARDFIRST N13.0, CARDLAST N13.0", "COYCODE"},

    {"CLIJOBS", "cliJobs.DBF", Jobs,
     "JOBNO C20, COYCODE C3, CLICODE C20, CLIENTCOY C22, LINKCODE C10, CLIJOBLINK C25, DEPTCODE C20, "
     "CLIJOBNO C25, DESC C250, EMPCODE C10, TESTBY C50, CHECKBY C50, CONTACT C40, WORKTYPE C20, "
     "LOCATION1 C40, LOCATION2 C40, LOCATION3 C40, REGIOID C25, ITEMID C25, REASON C50, "
     "JOBNOTES C250, BAYNO I, PRIORITY I, BUDGET $, STARTDATE D, ENDDATE D, JOBOPEN I, ENABLED I, "
     "OPEN I, INVOICED I, TOTALCHARG $, TOTALWROFF $, TOTALCOST $, TOTALBILL $, TOTALDEBIT $, "
     "TOTALCRED $, TOTALGST $, CURRDUE $, UNCHTIME $, UNCHDISB $, UNCHMAT $, LASTIDATE D, "
     "C_TSCHARG $, C_DISCHARG $, C_MATCHARG $, ACTTIMCHA $, ACTDISCHA $, ACTMATCHA $, YTDDISCOST $, "
     "YTDMATCOST $, YTDBILLED $, YTDPAID $, LYRBILLED $, C_TSCOST $, C_DISCOST $, C_MATCOST $, "
     "YTDTSCOST $, YTDTSCHA $, YTDMATCH $, YTDDICHA $, WITHHELD $, C_WROFF $, YTDWROFF $, "
     "LYTIMCHA $, LYTIMCOST $, LYMATCHA $, LTMATCOST $, LYDISCHA $, LYRWROFF $, LYRPAID $, "
     "CHARDATE D, LYPLTCOST $, LYPLTCHAR $, YTDPLTCOST $, YTDPLTCHAR $",
     "JOBNO CLIENTCOY COYCODE CLIJOBLINK COYSTART=COYCODE+STARTDATE"},
    {"TSLEDGER", "Tsledger.DBF", Jobs,
     "COYCODE I, LINKCODE C10, BUSCODE C10, JOBNO C20, LNKCLIJOB C45, CLICODE C20, CLIENTCOY C25, "
     "EMPCODE C20, EMPCOY C25, JOBCODE C5, ENTRYDATE D, UNITS F, COSTAMT $, CHARAMT $, DESCR C250, "
     "BILLED I, TTYPE C3",
     "LNKCLIJOB EMPCOY COYCODE LINKCODE EMPCODE BUSCODE JOBNO CLICODE CLIENTCOY JOBCODE ENTRYDATE EMPCOYDATE=EMPCOY+ENTRYDATE"},
    {"MATLEDG", "Matledg.DBF", Jobs,
     "BUSCODE C10, COYCODE C3, LINKCODE C10, LNKCLIJOB C33, CLIJOBNO C25, CLICODE C20, "
     "CLIENTCOY C25, MATCOY C30, MATCODE C25, MATDISC F, MATUNITS F, MATCOST $, MATCHARGE $, "
     "MATBILLED I, MATLIST C10, MATDATE D, UNITPRICE F, CALCTYPE C1, MARKUP F",
     "LNKCLIJOB COYCODE LINKCODE MATCODE MATCOY BUSCODE CLIJOBNO CLICODE CLIENTCOY MATDATE"},
    {"PLTLEDGER", "PLTLedger.dbf", Jobs,
     "COYCODE I, LINKCODE C10, BUSCODE C10, JOBNO C20, LNKCLIJOB C45, CLICODE C20, CLIENTCOY C25, "
     "PLTCODE C30, PLTCOY C35, JOBCODE C5, ENTRYDATE D, UNITS F, COSTAMT $, CHARAMT $, DESCR C250, "
     "BILLED I, TTYPE C3",
     "LNKCLIJOB COYCODE PLTCODE JOBNO CLICODE CLIENTCOY JOBCODE"},
    {"QJBOOKING", "QJBooking.dbf", db::module::Bookings,
     "BOOKINGID +, COYCODE I, PARTY C200, CLICODE C25, SERVICE C20, BOOKDATE D, ARRIVAL C50, "
     "NOTES C245, TABLESTAT C6, ARRIVED C3, TYPE C10, PARTYSIZE I, REMDATE D, REMTIME C10, "
     "JOBCARD C50, RECEIPTNO C20, ADDTABLE1 I, ADDTABLE3 I, SETMENU I, ADDTABLE2 F, ADDTABLE4 F, "
     "SREASON C200, SERVER C25",
     "COYCODE"},
    {"QJTABPARTY", "QJTabParty.dbf", db::module::Companion, "COYCODE I, BOOKDATE D", "COYCODE"},
    {"QJSERVICE", "QJService.dbf", Core,
     "COYCODE I, SERVCODE C30, SERVDESCR C250, SERVTYPE C10, STARTTIME C10, STOPTIME C10, HASMENU I", ""},
    {"QJSERVMENU", "QJServMenu.dbf", Core, "COYCODE I, SERVICE C30, MENDESC C250, MENUID +", "COYCODE"},
    {"QJMENU", "QJMenu.dbf", Core,
     "COYCODE I, SERVCODE C25, MENUID I, MATCODE C50, MENDESC C200, CURRENT I, SPECIAL I, "
     "DISCOUNT F, KITCHENPR I",
     "SERVCODE COYCODE"},

    {"MATERIALS", "MATERIALS.dbf", Core,
     "COYCODE I, BUSCODE C10, LINKCODE C10, MATCODECOY C30, STKLINE C20, STKGROUP C20, SUBGROUP C20, "
     "MATCODE C25, SUPPCODE C25, BARCODE C25, MATACTIVE I, MATDESC C240, MATCOST F, MATPRICE F, "
     "MATNUM F, MATBUY F, OPENSTK F, LINENO F, NOITEMS F, ITEMSOLD F, ITEMWARN F, ITEMDATE D, "
     "ITEMLIFE F, ITEMSTOCK F, REPLACE D, STOCKCODE C50, AUTOLOAD I, UNITS C10, WARNPER F, "
     "HASITEMS I, AUTHOR C100, PUBLISHER C200, EDITION C10, SRCHNAME C30, TOTALSOLD F, RETURNED F, "
     "RET_DATE D, LAST_ORD D, TOTAL_ORD F, LAST_SOLD D, NO_SOLD F, IMAGELOC C100, DISCLIMIT F10.2, "
     "NONSTOCK I, PROMPT I, NOLOYALTY I",
     "COYCODE MATCODE MATCODECOY BARCODE COYMATCODE=COYCODE+MATCODE COYMATDESC=COYCODE+MATDESC "
     "COYPRICE=COYCODE+MATPRICE STOCKCODE=COYCODE+STOCKCODE "
     "COYSTOCK=COYCODE+NONSTOCK+NOITEMS+MATBUY+MATPRICE"},
    {"FERROWICKPL", "ferrowickpl.DBF", Core,
     "COYCODE I, PRODCODE C25, RRP F, PRICE1 F, BREAK1 F, PRICE2 F, BREAK2 F, PRICE3 F, MINSTOCK F, "
     "MAXSTOCK F, AUTOORDER I",
     "COYCODE PRODCODE"},
    {"STKLINE", "StkLine.dbf", Core,
     "COYCODE I, LINKCODE C20, CNTRLCODE C20, STKCOY C25, STKDESC C150", "COYCODE CNTRLCODE STKCOY"},
    {"STCKGRP", "StckGrp.dbf", Core,
     "COYCODE I, LINKCODE C20, CNTRLCODE C20, STKCOY C25, STKGRP C10, STKSUBGRP C10, GRPDESC C200, "
     "GRPSALE I, GRPPERCENT F, SALESTART D, SALEEND D",
     "CNTRLCODE STKCOY"},
    {"STKITEMS", "StkItems.dbf", Core,
     "ITEMCODE C25, ITEMCOY C30, COYCODE I, STKCODE C25, MATCODECOY C30, ITEMDESC C200, ITEMPRICE F, "
     "ITEMSTKD F, PICLOC C250, BARCODE C50, ITEMIN D, ITEMOUT D, SOLD I, ITEMBUY F, EDITION C10",
     "MATCODECOY"},
    {"STKCNTRL", "StkCntrl.DBF", Core,
     "COYCODE I, STKKEY C20, STKKEYCOY C25, DESC C100, LASTBARC C25, LASTSTKORD F, LASTSLIPNO F, "
     "BOOKLIST I",
     "COYCODE"},
    {"STKCUST", "StkCust.dbf", Core,
     "COYCODE I, STKKEY C20, STKKEYCOY C25, SUPPCODE C10, CUSTNUM C30", ""},
    {"STKTAKE", "StkTake.DBF", Core,
     "COYCODE I, LINKCODE C10, MATCODE C25, BARCODE C25, MATDESC C240, NOITEMS F, AUTHOR C100, "
     "STKAMOUNT F",
     "COYCODE COYMATCODE=COYCODE+MATCODE"},
    {"HOSPBTNLNK", "HospBtnLnk.dbf", db::module::Companion, "MATCODE C25", ""},

    {"CBQUOTES", "CBQuotes.dbf", Core,
     "COYCODE I, LINKCODE C15, CLICODE C20, JOBNO C20, CLIJOBLINK C30, QUOTENO C20, CLIENTCOY C25, "
     "CLIQUOTECO C60, QUDESC C200, QUDATE D, QUAMOUNT F, CURRTO D, PERSON C40",
     "CLIENTCOY CLIQUOTECO COYCODE COYQUOTENO=COYCODE+QUOTENO COYQUDATE=COYCODE+QUDATE"},
    {"QUOTEDET", "QuoteDet.DBF", Core,
     "COYCODE I, CLICODE C20, CLIJOBNO C50, CLIJOBCOY C50, QUOCLICOY C60, QUONUM C25, QUOLINENUM I, "
     "LINEITEM C10, NETAMT F, LINEAMT F, LINEDISC F, LINEUNITS F, LINEGST F, LINEDESC C200, "
     "UNITCHAR F, STOCKNO C25",
     "QUOCLICOY"},
    {"ZRQUOTES", "ZRQuotes.dbf", Jobs,
     "COYCODE I, LINKCODE C15, CLICODE C20, JOBNO C20, CLIJOBLINK C30, QUOTENO C30, CLIENTCOY C25, "
     "CLIQUOTECO C25, QUDESC C200, QUDATE D, QUAMOUNT F",
     "COYCODE LINKCODE CLICODE JOBNO CLIJOBLINK QUOTENO CLIENTCOY CLIQUOTECO"},
    {"TSQUOTE", "TsQuote.DBF", Jobs,
     "COYCODE I, LINKCODE C15, QUOTENO C30, CLICODE C11, CLIENTCOY C22, CLIQUOTECO C25, JOBNO C20, "
     "EMPCODE C20, JOBCODE C5, UNITS F, COSTAMT F, CHARAMT F, DESCR C200, TTYPE C3",
     "COYCODE LINKCODE CLICODE CLIENTCOY CLIQUOTECO QUOTENO JOBNO EMPCODE"},
    {"MATQUOTE", "MatQuote.DBF", Jobs,
     "COYCODE I, JOBNO C20, LINKCODE C30, QUOTENO C30, MATCODE C25, CLICODE C11, CLIENTCOY C22, "
     "SUPPCODE C20, MATQUAT F, MATCHAR F, MATCOST F, MATDISC F, CALCTYPE C1, UNITPRICE F, MARKUP F",
     "COYCODE JOBNO LINKCODE CLICODE CLIENTCOY QUOTENO MATCODE"},
    {"PLTQOTE", "PltQote.dbf", Jobs,
     "COYCODE I, LINKCODE C15, QUOTENO C30, CLICODE C20, CLIENTCOY C25, CLIQUOTECO C45, JOBNO C20, "
     "PLTCODE C30, JOBCODE C25, UNITS F, COSTAMT F, CHARAMT F, DESCR C200, TTYPE C3",
     "COYCODE PLTCODE JOBNO QUOTENO"},

    {"CBINVOICE", "CBInvoice.DBF", Core,
     "CLICODE C11, LINKCODE C10, COYCODE C3, CLIJOBNO C20, CLIJOBCOY C33, CLIENTCOY C22, ACCTNO C25, "
     "INVDATE D, INVOICENO C10, INVAMOUNT F, INVGST F, DESC C200, DUEDATE D, HASDETAILS I, "
     "STATUS C1, GSTCALC I, GST_DATE D, INVCLICOY C33, CRAMT F, DRAMT F, ZERORATED I, FORCURR C4, "
     "FCURAMT F, FCEXRATE F",
     "CLIENTCOY INVCLICOY COYCODE CLICODE CLIJOBNO CLIJOBCOY DUEDATE INVDATE LINKCODE COYINVNO=COYCODE+INVOICENO "
     "COYDUEDATE=COYCODE+DUEDATE COYDUEENT=COYCODE+DUEDATE+ROW_ID:DESC COYINVDATE=COYCODE+INVDATE "
     "COYCLICODE=COYCODE+CLICODE CLIINVNO=CLIENTCOY+INVOICENO"},
    {"INVDETAIL", "InvDetail.DBF", Core,
     "COYCODE N3.0, CLICODE C11, CLIJOBNO C20, CLIJOBCOY C33, INVCLICOY C33, INVNUM C10, "
     "INVLINENUM F, LINEITEM C10, NETAMT F, LINEAMT F, LINEDISC F, LINEUNITS F, LINEGST F, "
     "LINEDESC C200, UNITCHAR F, DETTYPE C3, CRAMT F, DRAMT F, STOCKNO C30",
     "INVCLICOY CLICODE CLIJOBCOY CLIJOBNO COYCODE INVNUM STOCKNO"},
    {"DEBTORS", "Debtors.DBF", Core,
     "COYCODE C3, INVOICENO N10.0, CLICODE C11, CLIJOBNO C20, CLIENTCOY C22, INVCLILNK C35, "
     "ACCTNO C25, ENTRYDATE D, DUEDATE D, AMOUNT $, GSTAMOUNT $, MINUSGST $, TOTCREDIT $, "
     "TOTDEBIT $, WROFF $, AMTPAID $, DEPOSITED I, DEPDATE D, REFUND $, HASNOTES I, "
     "CLIJOBLINK C25, LINKCODE C10",
     "CLIENTCOY LINKCODE CLIJOBLINK CLIJOBNO COYCODE CLICODE INVOICENO ENTRYDATE DUEDATE INVCLILNK "
     "COYOWED=COYCODE+DUEDATE+INVOICENO+ROW_ID+AMOUNT+WROFF+TOTDEBIT+AMTPAID+REFUND+TOTCREDIT "
     "COYCLICODE=COYCODE+CLICODE COYINVNO=COYCODE+INVOICENO COYENTDATE=COYCODE+ENTRYDATE CLIINVNO=CLIENTCOY+INVOICENO"},
    {"CBINVCON", "CBInvCon.DBF", Core,
     "COYCODE I, CLICODE C20, CONCODE C10, INVNUM C40, INVCLIENT C51, CLIENTCOY C50, INVLINK C60",
     "CLIENTCOY"},
    {"INVNOTES", "InvNotes.dbf", Core, "COYCODE I, DEPTCODE C10, LINENO I, NOTE C250", ""},
    {"CBINVRECTR", "CBInvRecTr.dbf", db::module::Recurring,
     "TRANCODE C20, COYNO I, BRANCH F, LINKCODE C9, LASTINVNO C25, CLIENTCOY C25, JOBNO C25, "
     "BANKACCT C20, TRANLINK C30, TRACTIVE I, AMOUNT F, ACTAMT F, BUSAMT F, GSTAMT F, FREQ C2, "
     "DEPOSIT I, WHO C250, DESCR C250, NEXTRUN D, RUNDATE D, FINDATE D, TYPE C5, TRANTYPE C1, "
     "NUMTRANS I, TRANSNO I, RUNON I, RUNDAY I, RUNMTH I, WEEKLY I, AUTORUN I, HASGST I",
     ""},

    {"TRANJOU", "Tranjou.DBF", Core,
     "COYCODE C3, CLICODE C11, CLIENTCOY C22, SUPPCOY C30, PAYEE C1, INVOICENO C20, REF C50, "
     "ACCTCODE C25, LINKCODE C5, CLIJOBNO C20, CLIJOBLINK C45, NARRATIVE C100, PAY_DATE D, "
     "AMOUNT $, GSTAMT $, ZERORATED I, PAYMETHOD C4, DEPOSITED I, BANKLINK C50, BNKTRNLNK C50, "
     "GSTCALC I, TRANNO F, FORCURR C4, FRCURAMT F, FCEXRATE F",
     "COYCODE CLIENTCOY SUPPCOY ACCTCODE CLIJOBLINK CLIJOBNO BANKLINK BNKTRNLNK CLICODE INVOICENO "
     "LINKCODE REF TRANNO COYPAYINV=COYCODE+PAY_DATE+REF+ROW_ID+INVOICENO COYCLICODE=COYCODE+CLICODE COYINVNO=COYCODE+INVOICENO "
     "BANKWAIT=COYCODE+BANKLINK+PAY_DATE COYAMOUNT=COYCODE+AMOUNT"},
    {"WRITEOFF", "Writeoff.DBF", Core,
     "CLICODE C20, CLIJOBNO C25, CLIJOBLINK C45, INVCLICOY C45, LINKCODE C10, COYCODE C3, "
     "CLIENTCOY C25, NARRATIVE C50, AMOUNT $, GSTAMT $, ENT_DATE D, INVOICENO C20, GSTCALC I",
     "CLIENTCOY CLIJOBLINK CLIJOBNO COYCODE INVCLICOY INVOICENO LINKCODE CLICODE COYENTDATE=COYCODE+ENT_DATE+INVOICENO"},
    {"CBNOTES", "CBNotes.DBF", Core,
     "SUPPCODE C50, SUPPCOY C75, CLICODE C25, CLIENTCOY C75, CLIJOBNO C25, CLIJOBLNK C30, "
     "INVCODECOY C100, SUPPTYPE C4, INVCODLINE C60, COYCODE C3, CRDR C2, CRDRAMOUNT $, BUSAMT $, "
     "GSTAMT $, CRDR_DATE D, GSTCALC I, GSTDATE D, TRANNUM F, DESC C240, LINKCODE C10",
     "CLICODE CLIENTCOY COYCODE CLIJOBNO CLIJOBLNK INVCODECOY INVCODLINE SUPPCODE SUPPCOY"},
    {"QORDEBT", "QORdebt.DBF", Core,
     "COYCODE I, KEYCODE C12, LINENO I, CLICODE C25, CLIENTDESC C150, CURRENT $, MTHONE $, "
     "MTHTWO $, MTHTHREE $, AMOUNTDUE $",
     "KEYCODE COYCODE KEYDESC=KEYCODE+CLIENTDESC"},
};

// The expected side of a field comparison, parsed from the text above rather than taken from the
// schema, so that a changed declaration shows up as a difference.
struct FieldSpec {
    QString name;
    db::FieldType type;
    // Stays 0 for codes without a number, such as "I", "D" or "$". The declaration is compared
    // with that 0 too, so a declared width on such a column fails the test.
    int width = 0;
    int decimals = 0;
};

// Turns one item into a FieldSpec. "BUSNAME C45" gives Text of width 45, "CARDNUM N13.0" gives
// Numeric of width 13 with 0 decimals, and "DISCLIMIT F10.2" gives Double with width 10 and 2
// decimals. The item needs both a name and a code, because the first character of the code is read
// without a check.
FieldSpec parseField(const QString& text)
{
    // The trim matters because items are cut at commas, so the second and later ones begin with a
    // space. Without it " BUSNAME C45" would split into an empty name, with "BUSNAME" taken as the
    // type code.
    const QStringList parts = text.trimmed().split(QLatin1Char(' '));
    // Text is only a starting value for the type; the switch below replaces it for each known
    // code.
    FieldSpec spec{parts.value(0), db::Text};
    const QString code = parts.value(1);
    // Drops the type letter and splits what is left at the point: "N13.0" becomes "13" and "0",
    // "C45" becomes just "45", and "I" leaves one empty part.
    const QStringList size = code.mid(1).split(QLatin1Char('.'));
    spec.width = size.value(0).toInt();
    // Asking for a part that is not there yields an empty string, which converts to 0. So "C45"
    // needs no decimals written out, and indexing with value() cannot run past the end of the
    // list.
    spec.decimals = size.value(1).toInt();
    // Only the first character selects the type; the rest of the code has already been used for
    // the size. A new code letter needs a case here and an entry in the legend above Expected.
    switch (code.at(0).toLatin1()) {
    case 'C': spec.type = db::Text; break;
    case 'I': spec.type = db::Integer; break;
    case 'F': spec.type = db::Double; break;
    case '$': spec.type = db::Money; break;
    case 'N': spec.type = db::Numeric; break;
    case 'D': spec.type = db::Date; break;
    case 'L': spec.type = db::Logical; break;
    case 'M': spec.type = db::Memo; break;
    case '+': spec.type = db::AutoInc; break;
    // Records a failure but does not stop the test. The field keeps the type Text, and the text of
    // the item in the message leads to the mistyped expectation.
    default: ADD_FAILURE() << "unknown field code in " << text.toStdString();
    }
    return spec;
}

// Splits at commas only, which works because sizes use a point as separator. The order of the
// items is kept, and the field order check in checkTable depends on that.
QList<FieldSpec> parseFields(const char* text)
{
    QList<FieldSpec> fields;
    // The temporary string is gone once the loop starts, but split returns a list of its own
    // strings, and that list lives until the loop ends.
    for (const QString& item : QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts))
        fields.append(parseField(item));
    return fields;
}

// Makes two name lists comparable when neither case nor order matters. The list is taken by value,
// so the caller's copy keeps its order. Duplicates are kept, so a name that occurs twice on one
// side still makes the lists differ.
QStringList upperSorted(QStringList names)
{
    // Upper-casing has to come before the sort, because the sort is case-sensitive: "Zone" would
    // go before "area", while "AREA" goes before "ZONE".
    for (QString& n : names)
        n = n.toUpper();
    names.sort();
    return names;
}

// Returns the names in the order given and unchanged in case, so that the result can serve both
// the sorted and the ordered comparison.
QStringList names(const QList<FieldSpec>& fields)
{
    QStringList list;
    for (const FieldSpec& f : fields)
        list.append(f.name);
    return list;
}

// Text for failure messages only. The type appears as the number of its enum value, so a mismatch
// is read by comparing the numbers of the declared and the expected side.
QString describe(const db::Field& f)
{
    return QStringLiteral("%1 type %2 width %3.%4")
        .arg(f.name).arg(int(f.type)).arg(f.width).arg(f.decimals);
}

// Checks one table's declaration and what the database holds for it.
void checkTable(const Expected& e, db::Connection& connection)
{
    // Adds the table name to each failure reported below. The tests call this function in a loop,
    // and the plain messages would not tell which table was meant.
    SCOPED_TRACE(e.table);
    const db::TableDef* def = db::Schema::instance().find(QString::fromLatin1(e.table));
    // A failed ASSERT leaves only this function, so the caller's loop goes on with the next table.
    // It has to be fatal here because def is dereferenced from the next line on.
    ASSERT_NE(def, nullptr) << "not declared";
    EXPECT_EQ(def->name, QString::fromLatin1(e.table));
    EXPECT_EQ(def->fileName, QString::fromLatin1(e.fileName));
    EXPECT_EQ(def->module, e.module);
    // Compares pointers, not contents: looking up "CBCntrl.DBF" must lead to the very same
    // declaration object as looking up "CBCNTRL".
    EXPECT_EQ(db::Schema::instance().find(QString::fromLatin1(e.fileName)), def) << "found by its file name";

    const QList<FieldSpec> fields = parseFields(e.fields);
    // Fatal, because the field and tag checks below read the table from the database and would
    // only add follow-on failures if it were missing.
    ASSERT_TRUE(connection.hasTable(QString::fromLatin1(e.fileName)));
    // Ignores order, so it fails only when a column is missing, extra or misnamed. Together with
    // the ordered check below it separates that case from columns that are merely in another
    // place.
    EXPECT_EQ(upperSorted(connection.fieldNames(def->name)), upperSorted(names(fields)));
    QStringList stored;
    // Upper-cases the stored names without sorting them, since the position of each column is what
    // the next comparison is about.
    for (const QString& n : connection.fieldNames(def->name))
        stored.append(n.toUpper());
    // Only the stored side was upper-cased, so this relies on the expectations being written in
    // upper case.
    EXPECT_EQ(stored, names(fields)) << "field order";

    // The loop below uses one index for both lists, so unequal lengths must end the check here
    // before either list is read past its end.
    ASSERT_EQ(def->fields.size(), fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        // From here on the schema declaration is checked, whereas the comparisons just above
        // looked at the columns in the database.
        const db::Field& declared = def->fields.at(i);
        const FieldSpec& want = fields.at(i);
        // A money column is a floating-point column of the data folder that holds whole cents.
        const bool sameType =
            declared.type == want.type || (declared.type == db::Money && want.type == db::Double);
        // The leniency about types works in one direction. A column expected as "F", such as
        // INVAMOUNT, passes when declared as Money, but one expected as "$", such as YTDBILLED,
        // must be declared as Money. Name, width and decimals have to match exactly, and the name
        // is case-sensitive here.
        const bool same = declared.name == want.name && sameType && declared.width == want.width
                          && declared.decimals == want.decimals;
        // One check for each field with both sides spelled out, so a single run lists all the
        // differing fields of a table.
        EXPECT_TRUE(same) << "declared " << describe(declared).toStdString() << ", expected "
                          << describe({want.name, want.type, want.width, want.decimals}).toStdString();
    }

    // "TAG" is a tag on the field of its name; "TAG=F1+F2" a tag on those fields ("F:DESC" for
    // "F DESC").
    QStringList tags;
    // Runs parallel to tags: keys[i] holds the key fields of tags[i], so both lists must grow
    // together in the loop below.
    QList<QStringList> keys;
    // Items are separated by spaces, which is why a descending key is written with a colon.
    // "COYDUEENT=COYCODE+DUEDATE+ROW_ID:DESC" stays one item and ends up as tag COYDUEENT with the
    // keys "COYCODE", "DUEDATE" and "ROW_ID DESC".
    for (const QString& item : QString::fromLatin1(e.tags).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char('='));
        tags << parts.first();
        // Copies the part first, because replace changes a string in place and parts is const.
        // Without an "=" the tag is its own single key. "STOCKCODE=COYCODE+STOCKCODE" shows why
        // the long form is needed even when the tag shares its name with a field.
        keys << (parts.size() > 1 ? QString(parts[1]).replace(QLatin1Char(':'), QLatin1Char(' ')).split(QLatin1Char('+'))
                                  : QStringList{parts.first()});
    }
    // Compares with the tags the database reports, so an extra tag fails as well as a missing one.
    // Order and case do not matter.
    EXPECT_EQ(upperSorted(connection.indexTags(def->name)), upperSorted(tags));
    for (qsizetype i = 0; i < tags.size(); ++i) {
        // The database was asked for tag names only. The key fields and uniqueness checked below
        // come from the declaration.
        const db::IndexTag* declared = def->tag(tags[i]);
        // Fatal, because declared is dereferenced on the next lines. A missing tag therefore also
        // ends the checks of the remaining tags of this table.
        ASSERT_NE(declared, nullptr) << tags[i].toStdString();
        // The order of the keys counts: COYCODE+DUEDATE and DUEDATE+COYCODE would sort rows
        // differently and must not pass for each other.
        EXPECT_EQ(declared->keyFields(), keys[i]) << tags[i].toStdString();
        // None of the listed tags may be unique. Tags such as COYCODE are on columns whose value
        // can repeat from row to row.
        EXPECT_FALSE(declared->unique) << tags[i].toStdString();
    }
}

// The test framework builds a new fixture object for each test, so the tests share no folders and
// can run alone or in any order.
class FrontOfficeTablesTest : public ::testing::Test {
protected:
    // Outlives the connections, which are local variables of the test bodies and so go out of
    // scope before this member is destroyed.
    testing_support::TempFolders folders;
};

// Walks through all expectations against one freshly made folder. One connection serves the whole
// loop, since the checks only read.
TEST_F(FrontOfficeTablesTest, NewDataFolderHoldsEveryTableAsDeclared)
{
    const QString folder = folders.makeDataFolder();
    auto connection = db::Connection::openFolder(folder);
    for (const Expected& e : expectations) {
        // Tests for absence, then skips the rest: checkTable requires the table to exist and would
        // report a failure for these.
        if (e.module == db::module::Companion) {
            EXPECT_FALSE(connection->hasTable(QString::fromLatin1(e.fileName)))
                << e.table << ": the companion product's tables are never created here";
            continue;
        }
        checkTable(e, *connection);
    }
}

// Covers the rows that the test above skips, so that the declarations of the companion tables are
// held to the same checks of fields and tags.
TEST_F(FrontOfficeTablesTest, CompanionTablesCanBeCreatedForTests)
{
    const QString folder = folders.makeDataFolder();
    auto connection = db::Connection::openFolder(folder);
    for (const Expected& e : expectations) {
        if (e.module != db::module::Companion)
            continue;
        // Creates the table from its declaration, which must happen before checkTable looks for it
        // in the folder. The folder is new for this test, so the table cannot be left over from
        // another one.
        connection->createTable(db::Schema::instance().get(QString::fromLatin1(e.table)));
        checkTable(e, *connection);
    }
}

// The eleven start-up upgrades of the control panel add these columns to older data folders.
struct Upgrade {
    // Used as the lookup key for the declaration, which can be found by file name as well as by
    // table name.
    const char* fileName;
    // Upper case, spelled as in the declaration, because the filter on the declared fields
    // compares names exactly. The order within the list is free.
    QStringList columns;
};

// ORDDETAIL has no row in the expectations above, so here its old layout is compared only with its
// own declaration. For the other tables the declaration is also checked in full by the first test.
const Upgrade upgrades[] = {
    {"CBCntrl.DBF", {"INCDEFAULT"}},
    {"cliJobs.DBF", {"JOBNOTES"}},
    {"MATERIALS.dbf", {"PROMPT", "NOLOYALTY", "DISCLIMIT", "NONSTOCK"}},
    {"SECLOG.dbf", {"PURPOSE"}},
    {"Clients.DBF", {"PHOTOLOC"}},
    {"CLICONTACT.dbf", {"BEGINACT", "FINACT"}},
    {"ORDDETAIL.dbf", {"BATCHID", "MANDATE", "EXPDATE"}},
};

// Makes one folder with the present layout and one without the upgrade columns, then compares both
// with the declarations. The old layout is worked out as the declared fields minus the upgrade
// columns, so it need not be written down a second time.
TEST_F(FrontOfficeTablesTest, OldDataFolderLacksOnlyTheUpgradedColumns)
{
    // The two folders get different names because both exist at the same time within this test.
    const QString current = folders.makeDataFolder({}, "current");
    db::CreateOptions oldFolder;
    // The only option changed from its default, so the two folders are requested in the same way
    // except for the upgrade columns.
    oldFolder.withoutUpgradeColumns = true;
    const QString old = folders.makeDataFolder(oldFolder, "old");
    auto now = db::Connection::openFolder(current);
    auto before = db::Connection::openFolder(old);
    for (const Upgrade& u : upgrades) {
        SCOPED_TRACE(u.fileName);
        const db::TableDef& def = db::Schema::instance().get(QString::fromLatin1(u.fileName));
        // Ties the list above to the schema in both directions: an upgrade column added to one of
        // these declarations but not to the list fails here, and so does the reverse.
        EXPECT_EQ(upperSorted(def.upgradeColumns), upperSorted(u.columns));
        QStringList expectedOld;
        // Keeps the declared order while leaving out the upgrade columns. In CBCntrl.DBF
        // INCDEFAULT lies between COUNTRY and ITEMTYPE, so those two must be neighbours in the old
        // folder. In MATERIALS.dbf the four columns come last, so the old table must end with
        // IMAGELOC.
        for (const db::Field& f : def.fields)
            if (!u.columns.contains(f.name))
                expectedOld.append(f.name);
        QStringList oldFields;
        for (const QString& n : before->fieldNames(def.name))
            oldFields.append(n.toUpper());
        // An ordered comparison, so it also shows that leaving out a column moves none of the
        // others.
        EXPECT_EQ(oldFields, expectedOld);
        for (const QString& column : u.columns) {
            // Checked in pairs: the column must be missing from the old folder and present in the
            // current one. The second half shows that the first does not pass merely because the
            // name is unknown everywhere.
            EXPECT_FALSE(before->hasField(def.name, column)) << column.toStdString();
            EXPECT_TRUE(now->hasField(def.name, column)) << column.toStdString();
        }
    }
    // The company not yet set up is there in an old folder too, so the wizard still runs.
    EXPECT_EQ(before->scalar("SELECT BUSNAME FROM CBCNTRL").toString(), QStringLiteral("Name"));
}

TEST_F(FrontOfficeTablesTest, NewDataFolderStartsWithTheCompanyNotYetSetUp)
{
    const QString folder = folders.makeDataFolder();
    auto connection = db::Connection::openFolder(folder);
    // Must be exactly one row, since the single-value queries below have no WHERE clause or
    // ordering and would be ambiguous with more.
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM CBCNTRL").toInt(), 1);
    EXPECT_EQ(connection->scalar("SELECT COYCODE FROM CBCNTRL").toInt(), 1);
    // Exactly "Name" marks a company that the first-run wizard has not set up.
    EXPECT_EQ(connection->scalar("SELECT BUSNAME FROM CBCNTRL").toString(), QStringLiteral("Name"));
    EXPECT_EQ(connection->scalar("SELECT NOMINUTES FROM CBCNTRL").toInt(), 60);
    EXPECT_EQ(connection->scalar("SELECT PAYDUEDAY FROM CBCNTRL").toInt(), 20);
    EXPECT_EQ(connection->scalar("SELECT COUNTRY FROM CBCNTRL").toString(), QStringLiteral("NZ"));
    // Counts rows with a value instead of reading the column. In SQL a comparison with null is not
    // true, so a null is not counted and passes as well.
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM CBCNTRL WHERE INCDEFAULT <> ''").toInt(), 0)
        << "no default income account until one is chosen";

    // Every other table of these areas starts empty.
    for (const Expected& e : expectations) {
        // Companion tables do not exist in this folder, so they cannot be queried, and CBCNTRL
        // holds the one row checked above. The names are wrapped in QLatin1String because
        // comparing the bare char pointers would compare addresses, not text.
        if (e.module == db::module::Companion || QLatin1String(e.table) == QLatin1String("CBCNTRL"))
            continue;
        // The table name is inserted into the text because SQL does not accept a bound parameter
        // in place of a table name. The names come from the constant list above.
        EXPECT_EQ(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(e.table)))
                      .toInt(),
                  0)
            << e.table;
    }
}

} // namespace
