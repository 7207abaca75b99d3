// The charge-document query's statements on a fresh database: each condition
// alone and all together per view, the dues, discounts and arrears computed
// per document, the item and class sums (plain average price, line count, a
// missing item in a class of its own) and the period's whole days.

#include "ClinicTestKit.h"
#include "UChargeQueryData.h"
#include "UGloResourceString_Books.h"
#include "UGridLink.h"
#include "UPeriodQueryKit.h"
#include "UShouFeiDanJuChaXunFrm.h"
#include "UYiCheXiaoShouFeiDanJuChaXunFrm.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Runs the charge query classes, and then the windows built on them, against the same small set of
// seeded rows. SetUp writes two users, two catalogue items and three documents with five lines;
// two documents are dated today and one yesterday, so the periods today and twoDays give different
// results. Expected figures in the tests follow from these rows, so a changed seed amount has to
// be carried through to sums, averages and footer texts. The revocation test adds its own rows in
// separate tables.
class ChargeQueryTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the inserts below need the database it prepares.
        FreshDatabaseTest::SetUp();
        exec(QStringLiteral("INSERT INTO G_AE02_A1 (DEPTSN, DEPTNAME, DEPTKIND, ISLOCKED) VALUES (71, '内科', '临床', FALSE)"));
        exec(QStringLiteral("INSERT INTO G_AE01_A1 (USERSN, USERNAME, DEPTSN, ISLOCKED, ISNURSEROLE, ISDOCTORROLE, ISOPERATORROLE) VALUES (71, '李医生', 71, FALSE, FALSE, TRUE, TRUE)"));
        exec(QStringLiteral("INSERT INTO G_AE01_A1 (USERSN, USERNAME, DEPTSN, ISLOCKED, ISNURSEROLE, ISDOCTORROLE, ISOPERATORROLE) VALUES (72, '王收费', 71, FALSE, FALSE, TRUE, TRUE)"));
        item(501, QStringLiteral("西药"), QStringLiteral("阿莫西林"));
        item(502, QStringLiteral("治疗"), QStringLiteral("针灸"));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        // number, time, payer, doctor, cashier, stock, personal pay, third party, A1K1, A1K2, A2K1, A2K2, A2K3, A2K4
        document(1, today + QStringLiteral(" 00:00:00"), 11, 71, 72, "同步出库", "现金", "无第三方", 0, 0, 100, 90, 90, 0);
        // This document falls in the last millisecond of the day and document 1 on its first
        // second, so a period that cuts off either end loses one. It is also the one with an
        // outside payer and arrears: 40 due, less 10 and 5, leaves 25.
        document(2, today + QStringLiteral(" 23:59:59.999"), 12, 71, 1, "仅收费不出库", "微信", "职工医保", 60, 50, 40, 40, 10, 5);
        // Payer -1 stands for no registered person; the grid shows it as two dashes.
        document(3, yesterday + QStringLiteral(" 12:00:00"), -1, 1, 72, "同步出库", "现金", "无第三方", 0, 0, 30, 30, 30, 0);
        // Amounts in the document row are not worked out from the lines. Document 1 carries a
        // discount of 100 - 90 = 10, while its lines give only 2 x (10 - 9) = 2, so a view reading
        // the wrong table is noticed.
        line(1, 1, 501, 2, "10.00", "9.00");
        line(1, 2, 502, 1, "72.00", "72.00");
        line(2, 3, 501, 4, "10.00", "10.00");
        line(2, 4, 999, 1, "50.00", "50.00"); // an item no longer in the catalogue
        line(3, 5, 501, 3, "10.00", "10.00");
        // Gives document 2 a name with a quote for the filter test; the quote is doubled because
        // it stands inside an SQL literal.
        exec(QStringLiteral("UPDATE G_AE23_A1 SET XM = 'O''Brien' WHERE SHOUFEIDANJUHAO = 2"));
    }
    void item(int mlsn, const QString &cls, const QString &name)
    {
        // The first arg() fills every %1, so item 501 also gets the R_GUID g501; the second call
        // then fills %2 and %3 together.
        exec(QStringLiteral("INSERT INTO G_3MMX (MLSN, LB_3MDLB, MC, R_GUID, ISLOCKED, YPSFCFY, YPSFJY, R_LASTMODIFYTIME, "
                            "SHIFOUXITONGGUANLI, KCSL) VALUES (%1, '%2', '%3', 'g%1', FALSE, FALSE, FALSE, LOCALTIMESTAMP, "
                            "FALSE, 0)")
                 .arg(mlsn)
                 .arg(cls, name));
    }
    // The personal payment comes before the third party one, here and in the column list, and
    // swapping them would still compile. The department is fixed at 71, and the name is built from
    // the document number.
    void document(int no, const QString &when, int payer, int doctor, int cashier, const char *stock, const char *pay2,
                  const char *pay1, int a1k1, int a1k2, int a2k1, int a2k2, int a2k3, int a2k4)
    {
        // Each arg() call fills the lowest marker still open, so the calls must stay in the order
        // of the numbers. Markers may have two digits, so %10 is not taken for %1 followed by a
        // zero.
        exec(QStringLiteral("INSERT INTO G_AE23_A1 (SHOUFEIDANJUHAO, SHOUFEISHIJIAN, BINGRENSN, XM, XB, YISHENGSN, "
                            "SHOUFEIYUANSN, KESHISN, YAOPINCAILIAOCHUKU, FUKUAN_A2, FUKUAN_A1, XJ_A1K1, XJ_A1K2, XJ_A2K1, "
                            "XJ_A2K2, XJ_A2K3, XJ_A2K4) VALUES (%1, TIMESTAMP '%2', %3, '病人%1', '女', %4, %5, 71, "
                            "'%6', '%7', '%8', %9, %10, %11, %12, %13, %14)")
                 .arg(no)
                 .arg(when)
                 .arg(payer)
                 .arg(doctor)
                 .arg(cashier)
                 .arg(QString::fromUtf8(stock), QString::fromUtf8(pay2), QString::fromUtf8(pay1))
                 .arg(a1k1)
                 .arg(a1k2)
                 .arg(a2k1)
                 .arg(a2k2)
                 .arg(a2k3)
                 .arg(a2k4));
    }
    // The item number is not checked against the catalogue, which lets a line refer to item 999.
    // The prices go in as bare numbers.
    void line(int no, int sn, int mlsn, int sl, const char *dj1, const char *dj2)
    {
        exec(QStringLiteral("INSERT INTO G_AE23_A2 (SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, SL, DJ_K1, DJ_K2) "
                            "VALUES (%1, %2, %3, '品%3', %4, %5, %6)")
                 .arg(no)
                 .arg(sn)
                 .arg(mlsn)
                 .arg(sl)
                 .arg(QLatin1String(dj1), QLatin1String(dj2)));
    }
    // Values are trimmed so that blank padding from the database does not matter, and a null reads
    // as an empty string.
    static QStringList column(const TQueryRows &rows, const char *field)
    {
        QStringList values;
        for (int r = 0; r < rows.Rows.size(); ++r)
            values << rows.Value(r, QLatin1String(field)).toString().trimmed();
        return values;
    }
    // A period names its first and last day, both included, so the same date twice means that one
    // whole day.
    TQueryPeriod today{QDate::currentDate(), QDate::currentDate()};
    TQueryPeriod twoDays{QDate::currentDate().addDays(-1), QDate::currentDate()};
};

TEST_F(ChargeQueryTest, DocumentViewConditionsAloneAndTogether)
{
    TChargeDocumentQuery q(dm());
    struct Case {
        const char *what;
        TChargeConditions c;
        QStringList numbers; // newest first
    };
    // Starts from default conditions, so a case sets just the fields it is about and the others
    // stay without effect.
    auto with = [](auto set) {
        TChargeConditions c;
        set(c);
        return c;
    };
    // Documents are expected newest first by charge time: 2 at the end of today, 1 at its start, 3
    // yesterday. The quote case would return rows if the text were pasted into the statement; as a
    // bound value it matches nothing.
    const Case cases[] = {
        {"none", {}, {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}},
        {"patient", with([](TChargeConditions &c) { c.Patient = 11; }), {QStringLiteral("1")}},
        {"stock", with([](TChargeConditions &c) { c.StockOut = QStringLiteral("同步出库"); }),
         {QStringLiteral("1"), QStringLiteral("3")}},
        {"cashier", with([](TChargeConditions &c) { c.Cashier = 72; }), {QStringLiteral("1"), QStringLiteral("3")}},
        {"doctor", with([](TChargeConditions &c) { c.Doctor = 71; }), {QStringLiteral("2"), QStringLiteral("1")}},
        {"personal pay", with([](TChargeConditions &c) { c.PersonalPay = QStringLiteral("微信"); }), {QStringLiteral("2")}},
        {"third party", with([](TChargeConditions &c) { c.ThirdParty = QStringLiteral("无第三方"); }),
         {QStringLiteral("1"), QStringLiteral("3")}},
        {"a quote is a plain value", with([](TChargeConditions &c) { c.PersonalPay = QStringLiteral("现金' OR '1'='1"); }),
         {}},
        {"all together", with([](TChargeConditions &c) {
             c.Patient = 11;
             c.StockOut = QStringLiteral("同步出库");
             c.Cashier = 72;
             c.Doctor = 71;
             c.PersonalPay = QStringLiteral("现金");
             c.ThirdParty = QStringLiteral("无第三方");
         }),
         {QStringLiteral("1")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(column(q.Run(twoDays, c.c), "SHOUFEIDANJUHAO"), c.numbers);
    }
    // The conditions stand in their order, each on its own line; values bound.
    q.Run(twoDays, cases[8].c);
    // Statement() gives the text of the latest run, the one with all conditions set. That case is
    // picked by its index 8, so a case inserted before it shifts the number.
    const QString statement = q.Statement();
    // Each search starts at the previous hit, and indexOf returns -1 for no hit, so the same check
    // catches a missing condition and one out of order.
    qsizetype at = 0;
    for (const char *condition : {"A.BINGRENSN = 11", "A.YAOPINCAILIAOCHUKU = :", "A.SHOUFEIYUANSN = 72",
                                  "A.YISHENGSN = 71", "A.FUKUAN_A2 = :", "A.FUKUAN_A1 = :"}) {
        const qsizetype next = statement.indexOf(QLatin1String(condition), at);
        EXPECT_GT(next, at) << condition << " in " << statement.toStdString();
        at = next;
    }
    // Numbers stand in the statement itself, but text values must appear only as parameters.
    EXPECT_FALSE(statement.contains(QStringLiteral("现金"))) << statement.toStdString();

    // Today only: both ends of the day count; the computed amounts.
    const TQueryRows rows = q.Run(today, {});
    EXPECT_EQ(column(rows, "SHOUFEIDANJUHAO"), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    // For document 2 the total is 50 + 40 = 90 and the discount (60 - 50) + (40 - 40) = 10.
    // Document 1 reaches the same two figures from its personal part alone, 90 and 100 - 90.
    EXPECT_EQ(column(rows, "ZJE"), (QStringList{QStringLiteral("90"), QStringLiteral("90")}));
    EXPECT_EQ(column(rows, "YHJE"), (QStringList{QStringLiteral("10"), QStringLiteral("10")}));
    // Arrears are the personal due less what was paid: 40 - 10 - 5 = 25 for document 2 and 90 - 90
    // = 0 for document 1.
    EXPECT_EQ(column(rows, "GERENQIANFEIJINE"), (QStringList{QStringLiteral("25"), QStringLiteral("0")}));
    EXPECT_EQ(column(rows, "DEPTNAME"), (QStringList{QStringLiteral("内科"), QStringLiteral("内科")}));
    // A reversed period finds nothing.
    EXPECT_TRUE(q.Run({QDate::currentDate(), QDate::currentDate().addDays(-1)}, {}).Rows.isEmpty());

    // One document's lines by line number, with the class.
    const TQueryRows lines = q.Lines(2);
    EXPECT_EQ(column(lines, "MINGXIJILUSN"), (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(column(lines, "XJJE"), (QStringList{QStringLiteral("40"), QStringLiteral("50")}));
    // Item 999 has no catalogue row, yet its line must still be listed, with an empty class. An
    // inner join to the catalogue would drop it.
    EXPECT_EQ(column(lines, "LB_3MDLB"), (QStringList{QStringLiteral("西药"), QString()}));
}

TEST_F(ChargeQueryTest, LineAndSummaryViews)
{
    TChargeLineQuery lines(dm());
    TChargeConditions item;
    item.Item = 501;
    EXPECT_EQ(column(lines.Run(twoDays, {}), "MLSN").size(), 5);
    // Item 501 has one line in each document. The line view runs in ascending order, unlike the
    // document view, which starts with the newest.
    EXPECT_EQ(column(lines.Run(twoDays, item), "SHOUFEIDANJUHAO"),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    TChargeConditions patientAndCashier;
    // The two conditions set are payer 12 and doctor 71. Only document 2 meets both, which gives
    // its two lines.
    patientAndCashier.Patient = 12;
    patientAndCashier.Doctor = 71;
    EXPECT_EQ(column(lines.Run(twoDays, patientAndCashier), "MLSN").size(), 2);
    const TQueryRows first = lines.Run(today, item);
    // The line discount is quantity times the price difference: 2 x (10 - 9) = 2 in document 1 and
    // 4 x 0 = 0 in document 2.
    EXPECT_EQ(column(first, "YHJE"), (QStringList{QStringLiteral("2"), QStringLiteral("0")}));

    // Per item: the plain average of the line prices, lines counted.
    TChargeItemSummaryQuery items(dm());
    const TQueryRows sums = items.Run(twoDays, {});
    EXPECT_EQ(column(sums, "MLSN"), (QStringList{QStringLiteral("999"), QStringLiteral("502"), QStringLiteral("501")}));
    // Row 2 is item 501 in the order checked just above; if that order changes, this index has to
    // change too.
    const int amox = 2;
    EXPECT_EQ(sums.Value(amox, QStringLiteral("KDCS")).toInt(), 3);
    EXPECT_EQ(sums.Value(amox, QStringLiteral("SL")).toInt(), 9);
    // (9 + 10 + 10) / 3 = 9.667, each line counting once. Weighting by quantity would give 88 / 9
    // = 9.778, so the two methods can be told apart.
    EXPECT_EQ(Money::fromVariant(sums.Value(amox, QStringLiteral("PJSJ"))), Yuan("9.667"));
    // 2 x 9 + 4 x 10 + 3 x 10 = 88, at the charged price and not the list price.
    EXPECT_EQ(Money::fromVariant(sums.Value(amox, QStringLiteral("HJJE"))), Yuan("88"));
    TChargeConditions cashier;
    cashier.Cashier = 72;
    // Cashier 72 took documents 1 and 3, so item 999, sold only on document 2, drops out.
    EXPECT_EQ(column(items.Run(twoDays, cashier), "MLSN"), (QStringList{QStringLiteral("502"), QStringLiteral("501")}));

    // Per class: a missing item forms the empty class.
    TChargeClassSummaryQuery classes(dm());
    const TQueryRows byClass = classes.Run(twoDays, {});
    EXPECT_EQ(column(byClass, "LB_3MDLB"), (QStringList{QString(), QStringLiteral("治疗"), QStringLiteral("西药")}));
    EXPECT_EQ(column(byClass, "HJJE"), (QStringList{QStringLiteral("50"), QStringLiteral("72"), QStringLiteral("88")}));
    TChargeConditions doctor;
    doctor.Doctor = 1;
    // Doctor 1 stands only on document 3, whose one line is 3 x 10 = 30.
    EXPECT_EQ(column(classes.Run(twoDays, doctor), "HJJE"), QStringList{QStringLiteral("30")});

    // The operators: unlocked ones, with their department.
    const QStringList operators = column(ChargeQueryOperators(dm()), "MC_A0");
    // There are two blanks between name and department; the same text is looked up in the window's
    // lists further down.
    EXPECT_TRUE(operators.contains(QStringLiteral("李医生  [内科]"))) << operators.join(',').toStdString();
}

// --- the window ---------------------------------------------------------------

QStringList gridColumn(QTableView *grid, const QString &header)
{
    QStringList values;
    // Reads through the grid's own model, so the values are the displayed texts and only the rows
    // left by the filter are counted.
    QAbstractItemModel *m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == header) {
            for (int r = 0; r < m->rowCount(); ++r)
                values << m->index(r, c).data().toString();
            return values;
        }
    // ASSERT macros work only in functions returning void, so an unknown heading is recorded as a
    // failure and an empty list goes back.
    ADD_FAILURE() << "no column " << header.toStdString();
    return values;
}

TEST_F(ChargeQueryTest, DocumentTabWithFooterFilterAndDetailPanel)
{
    TmyUserSecurityData usd;
    usd.UserSN = 1;
    TShouFeiDanJuChaXunFrm window(nullptr, &usd);
    // Building the window runs no query: the footer has no figures yet and the data set is closed.
    EXPECT_EQ(window.DanJu->TotalLabel->text(), QStringLiteral("总计:"));
    EXPECT_FALSE(window.DanJu->IsOpen());
    // Every unlocked operator in every cashier and doctor list.
    EXPECT_GE(window.DanJuTiaoJian.Cashier->findText(QStringLiteral("李医生  [内科]")), 1);
    EXPECT_GE(window.DLBHuiZongTiaoJian.Doctor->findText(QStringLiteral("王收费  [内科]")), 1);
    EXPECT_EQ(window.ComboBox_FuKuan_A2->count(), 8);
    EXPECT_EQ(window.ComboBox_FuKuan_A1->count(), 7);

    // Only the start date is moved back, to take in document 3; the end date stays as the window
    // set it.
    window.DanJuTiaoJian.Dt1->setDate(QDate::currentDate().addDays(-1));
    window.Button_ChaXun->click();
    EXPECT_EQ(gridColumn(window.DanJu->Grid, QStringLiteral("收费单据号")),
              (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(gridColumn(window.DanJu->Grid, QStringLiteral("人员ID")),
              (QStringList{QStringLiteral("12"), QStringLiteral("11"), QStringLiteral("--")}));
    // Discounts are 10 + 10 + 0 = 20, the total 90 + 90 + 30 = 210, of which 50 from third parties
    // and 90 + 40 + 30 = 160 personal. Each amount is padded to eight characters, so the number of
    // blanks in the text matters.
    EXPECT_EQ(window.DanJu->TotalLabel->text(),
              QStringLiteral("总计 3 张收费单,已优惠合计   20.00元。优惠后应收总金额  210.00元（其中三方支付   50.00元，"
                             "个人支付  160.00元）。个人欠费   25.00元"));

    // The in-result filter: a quote is a plain character; no new query, no new totals.
    window.DanJu->FilterEdit->setText(QStringLiteral("O'B"));
    EXPECT_EQ(gridColumn(window.DanJu->Grid, QStringLiteral("收费单据号")), QStringList{QStringLiteral("2")});
    // The footer still counts 3 documents with one row in view, because it belongs to the query
    // and not to the filter.
    EXPECT_TRUE(window.DanJu->TotalLabel->text().startsWith(QStringLiteral("总计 3 张")));
    // A new run shows every row although the box keeps its text.
    window.Button_ChaXun->click();
    EXPECT_EQ(window.DanJu->RecordCount(), 3);
    EXPECT_EQ(window.DanJu->FilterEdit->text(), QStringLiteral("O'B"));

    // The detail panel follows the current document.
    window.Button3->click();
    // The window is not shown in this test, so isVisible() would be false in any case; isHidden()
    // tells whether the panel itself was hidden.
    EXPECT_FALSE(window.Rectangle_ShouFeiDanMingXi->isHidden());
    EXPECT_EQ(window.Edit_DanJuMingXi_ShouFeiDanJuHao->text(), QStringLiteral("2"));
    EXPECT_EQ(window.DanJuMingXi->RecordCount(), 2);
    // Record numbers count from 0, so 1 is the second row, document 1.
    window.DanJu->DataSet->SetRecNo(1);
    // Documents 1 and 2 both have two lines, so the line count alone would not prove that the
    // panel moved on; the number shown does.
    EXPECT_EQ(window.Edit_DanJuMingXi_ShouFeiDanJuHao->text(), QStringLiteral("1"));
    EXPECT_EQ(window.DanJuMingXi->RecordCount(), 2);
    EXPECT_EQ(window.CurrentDocument()->SHOUFEIDANJUHAO, 1);
    window.Button2->click();
    EXPECT_TRUE(window.Rectangle_ShouFeiDanMingXi->isHidden());

    // A reversed period: no rows, a footer of zeros.
    window.DanJuTiaoJian.Dt1->setDate(QDate::currentDate().addDays(1));
    window.Button_ChaXun->click();
    EXPECT_EQ(window.DanJu->RecordCount(), 0);
    EXPECT_EQ(window.DanJu->TotalLabel->text(),
              QStringLiteral("总计 0 张收费单,已优惠合计    0.00元。优惠后应收总金额    0.00元（其中三方支付    0.00元，"
                             "个人支付    0.00元）。个人欠费    0.00元"));
    // With no rows there is no current document, and callers get an empty optional.
    EXPECT_FALSE(window.CurrentDocument().has_value());

    // The summary tabs run on their own periods.
    window.MingXiHuiZongTiaoJian.Dt1->setDate(QDate::currentDate().addDays(-1));
    window.Button4->click();
    // The last row is item 501. Its average is 9.667 only because yesterday's line is in the
    // period.
    EXPECT_EQ(gridColumn(window.MingXiHuiZong->Grid, QStringLiteral("平均售价")).last(), QStringLiteral("9.667"));
    window.Button5->click();
    // The class tab's start date was not touched, so document 3 is left out: 18 + 40 = 58 for 西药,
    // not 88.
    EXPECT_EQ(gridColumn(window.DLBHuiZong->Grid, QStringLiteral("合计金额")),
              (QStringList{QStringLiteral("50.00"), QStringLiteral("72.00"), QStringLiteral("58.00")}));
}

TEST_F(ChargeQueryTest, RevokedDocumentsByRevocationTimeAndRevoker)
{
    const QString lastMonth = QDate::currentDate().addMonths(-1).toString(Qt::ISODate);
    // This string hides the fixture's period of the same name, which is why the cases below write
    // this->today.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // charged is a bare date, to which the statement adds 10:00:00, while revokedAt must bring its
    // own time. An empty remark is written as NULL without quotes, any other text with them.
    auto revoked = [&](int no, const QString &charged, const QString &revokedAt, int payer, int cashier, int revoker,
                       const QString &remark) {
        exec(QStringLiteral("INSERT INTO G_AE23_A1T2 (SHOUFEIDANJUHAO, SHOUFEISHIJIAN, BINGRENSN, XM, SHOUFEIYUANSN, "
                            "XJ_A2K1, XJ_A2K2, XJ_A2K3, CHEXIAOSHIJIAN, CHEXIAOZHESN, CHEXIAOBEIZHUXINXI) VALUES (%1, "
                            "TIMESTAMP '%2 10:00:00', %3, '撤%1', %4, 20, 20, 20, TIMESTAMP '%5', %6, %7)")
                 .arg(no)
                 .arg(charged)
                 .arg(payer)
                 .arg(cashier)
                 .arg(revokedAt)
                 .arg(revoker)
                 .arg(remark.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(remark)));
    };
    // Document 40 was charged last month but revoked today, so it tells the two dates apart: a
    // query by charge time would miss it today and list it for last month.
    revoked(40, lastMonth, today + QStringLiteral(" 08:00:00"), -1, 72, 71, QString());
    revoked(41, today, today + QStringLiteral(" 09:00:00"), 11, 71, 72, QStringLiteral("重复收费"));
    revoked(42, lastMonth, lastMonth + QStringLiteral(" 11:00:00"), 11, 72, 72, QStringLiteral("退药"));
    exec(QStringLiteral("INSERT INTO G_AE23_A2T2 (SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, SL, DJ_K1, DJ_K2) "
                        "VALUES (41, 9, 501, '阿莫西林', 2, 10, 10)"));

    TRevokedChargeDocumentQuery q(dm());
    struct Case {
        const char *what;
        TQueryPeriod period;
        qint64 patient, cashier, revoker;
        QStringList numbers; // latest revocation first
    };
    const TQueryPeriod lastMonthDay{QDate::currentDate().addMonths(-1), QDate::currentDate().addMonths(-1)};
    // -1 means no condition, although document 40 itself has payer -1; the first case finds 41 as
    // well. The last case is empty because today's two documents each match only one of the two
    // users, and 42, which matches both, was revoked last month.
    const Case cases[] = {
        {"today, by revocation time", this->today, -1, -1, -1, {QStringLiteral("41"), QStringLiteral("40")}},
        {"charged last month, revoked then", lastMonthDay, -1, -1, -1, {QStringLiteral("42")}},
        {"patient", twoDays, 11, -1, -1, {QStringLiteral("41")}},
        {"cashier", this->today, -1, 72, -1, {QStringLiteral("40")}},
        {"revoker, whoever charged", this->today, -1, -1, 72, {QStringLiteral("41")}},
        {"cashier and revoker", this->today, -1, 72, 72, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(column(q.Run(c.period, c.patient, c.cashier, c.revoker), "SHOUFEIDANJUHAO"), c.numbers);
    }

    TmyUserSecurityData usd;
    usd.UserSN = 1;
    TYiCheXiaoShouFeiDanJuChaXunFrm window(nullptr, &usd);
    EXPECT_EQ(window.DanJu->TotalLabel->text(), QStringLiteral("总计:"));
    window.Button_ChaXun->click();
    // No date was set before the click, so the window's own period covers today. Document 41 comes
    // first as the later revocation.
    EXPECT_EQ(gridColumn(window.DanJu->Grid, QStringLiteral("人员ID")), (QStringList{QStringLiteral("11"), QStringLiteral("--")}));
    // A NULL remark shows as an empty cell.
    EXPECT_EQ(gridColumn(window.DanJu->Grid, QStringLiteral("单据撤销备注")), (QStringList{QStringLiteral("重复收费"), QString()}));
    // The names are those of the users who revoked, 72 for document 41 and 71 for document 40; the
    // cashiers are the other way round, so mixing up the two columns would show.
    EXPECT_EQ(gridColumn(window.DanJu->Grid, QStringLiteral("撤销者")),
              (QStringList{QStringLiteral("王收费"), QStringLiteral("李医生")}));
    EXPECT_TRUE(window.DanJu->TotalLabel->text().startsWith(QStringLiteral("总计 2 张收费单,")));
    // The panel right after a query: the first document's lines.
    window.Button2->click();
    EXPECT_EQ(window.Edit_ShouFeiDanJuHao->text(), QStringLiteral("41"));
    // Only document 41 was given a line, and its subtotal is 2 x 10 = 20.00.
    EXPECT_EQ(gridColumn(window.MingXi->Grid, QStringLiteral("小计")), QStringList{QStringLiteral("20.00")});
    // None in the period: zeros.
    window.DateEdit_Dt1->setDate(QDate::currentDate().addDays(1));
    window.Button_ChaXun->click();
    EXPECT_TRUE(window.DanJu->TotalLabel->text().startsWith(QStringLiteral("总计 0 张收费单,已优惠合计    0.00元")));
}

} // namespace
