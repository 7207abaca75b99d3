// The personal account tab and the charge-document actions it runs: the
// documents of a patient or of his family over a period, the footer, and
// revoking, repaying and writing off as the cashier does it, against the
// stock, the order and the prepayment account, and against another
// workstation acting on the same document.
#include "OrderListFixture.h"

#include "UChargeActionDialogs.h"
#include "UChargeDocumentActions.h"
#include "UChargePosting.h"
#include "UFrame_GeRenZhangWu.h"
#include "UFrame_PRN_ShouFeiDan.h"
#include "UOneClickChargeData.h"
#include "UGloResourceString_Visit.h"
#include "UTextFormat.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>

namespace {

// Drives the account tab through its own buttons and menu entries and checks the outcome twice: in
// the list the tab shows and by SQL in the tables. A test queries first, because the tab opens
// with a closed list, then makes a document current, queues the answers and triggers the menu
// entry.
class AccountTest : public OrderListTest
{
protected:
    void SetUp() override
    {
        // The base comes first: the tab is attached to the operator and the patient it prepares.
        OrderListTest::SetUp();
        account = std::make_unique<TFrame_GeRenZhangWu>();
        account->resize(1200, 500);
        account->show();
        account->AttachToData(&usd, pd);
    }
    void TearDown() override
    {
        // The tab is destroyed before the base takes down the session and data it is attached to.
        account.reset();
        OrderListTest::TearDown();
    }

    // A bill of one service of that price for a person, of which he pays
    // `paid` by the method: the new document.
    qint64 bill(qint64 bingrensn, const char *price, const char *paid,
                const QString &method = _dbFieldValue_FuKuan_A2_XianJin)
    {
        ChargeRequest r;
        ChargeBillLine l;
        l.MLSN = service;
        l.MC = QStringLiteral("静脉输液");
        l.SL = 1;
        // With a quantity of 1 the unit price is also the total, so it equals personalDue below.
        // What paid leaves of it becomes the arrears: a price of 25.5 with 20 paid leaves 5.50.
        l.DJ_K1 = l.DJ_K2 = Yuan(price);
        l.LB_3MDLB = _dbFieldValue_3MDLB_ZhenLiao;
        r.lines << l;
        r.BINGRENSN = bingrensn;
        r.XM = dm().RenYuan_DuQuDangAn(bingrensn, &usd).aac003.toString();
        r.XB = _dbFieldValue_SEX_Male;
        r.YISHENGSN = usd.UserSN;
        r.FUKUAN_A1 = _dbFieldValue_FuKuan_A1_WuDiSanFang;
        r.FUKUAN_A2 = method;
        r.personalDue = Yuan(price);
        r.personalPaid = Yuan(paid);
        r.YAOPINCAILIAOCHUKU = _dbFieldValue_ShouFeiChuKu_BuChuKu;
        r.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_JiDongShouFei;
        const ChargeOutcome out = ChargePosting::Post(dm(), usd, r);
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT.
        // The reason of the failed posting goes into the test output.
        EXPECT_TRUE(out.Succeeded()) << out.reason.toStdString();
        return out.SHOUFEIDANJUHAO;
    }
    // Here when is SQL text put in unquoted, so it can be an expression such as DATEADD on the
    // server's clock or a TIMESTAMP literal.
    void chargedAt(qint64 document, const QString &when)
    {
        exec(QStringLiteral("UPDATE G_AE23_A1 SET SHOUFEISHIJIAN = %1 WHERE SHOUFEIDANJUHAO = %2").arg(when).arg(document));
    }
    Money arrears(qint64 document)
    {
        // Computed from the stored columns, independently of the arrears the tab shows. The cast
        // to text hands Money a decimal number with no binary rounding in between.
        return Money::fromVariant(scalar(QStringLiteral("SELECT CAST(XJ_A2K2 - XJ_A2K3 - XJ_A2K4 AS VARCHAR(32)) "
                                                        "FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = %1")
                                             .arg(document)));
    }
    // Keeps the order of the list, so a comparison with it also checks the sorting.
    QList<qint64> listed() const
    {
        QList<qint64> documents;
        for (int r = 0; r < account->FDQuery_DanJu->RecordCount(); ++r)
            documents << account->FDQuery_DanJu->Value(r, account->FDQuery_DanJu->FindField(QStringLiteral("SHOUFEIDANJUHAO")))
                             .toLongLong();
        return documents;
    }
    // For checks where the order does not matter. A set also merges duplicates, so a document
    // listed twice would not be noticed here.
    QSet<qint64> listedSet() const
    {
        const QList<qint64> documents = listed();
        return QSet<qint64>(documents.begin(), documents.end());
    }
    void query() { account->Button_ChaXun->click(); }
    // The menu entries act on the current row, so a test with several documents has to move there
    // first. If the document is missing, the test is marked failed but goes on with the row that
    // was current before.
    void stand(qint64 document)
    {
        TMemDataSet *d = account->FDQuery_DanJu;
        for (int r = 0; r < d->RecordCount(); ++r)
            if (d->Value(r, d->FindField(QStringLiteral("SHOUFEIDANJUHAO"))).toLongLong() == document) {
                d->SetRecNo(r);
                return;
            }
        ADD_FAILURE() << "document " << document << " is not listed";
    }
    // The other workstation, on the same database.
    std::unique_ptr<TMyDataModule> otherDesk()
    {
        // A module with its own connection has its own transactions, so its changes meet those of
        // the tab as they would from a second workstation.
        auto desk = std::make_unique<TMyDataModule>(nullptr, QStringLiteral("OtherDesk"));
        // Cleared before Open so that no handler steps in and the connection is made with the
        // parameters copied below.
        desk->FDConnection_MainFireBird.OnBeforeConnect = nullptr;
        desk->FDConnection_MainFireBird.Params = dm().FDConnection_MainFireBird.Params;
        desk->FDConnection_MainFireBird.Open();
        return desk;
    }
    // The method prompt is answered with a position in RepaymentMethods, not with the text. A
    // method that is not in the list gives -1.
    int methodIndex(const QString &method) const
    {
        return int(TChargeDocumentActions::RepaymentMethods().indexOf(method));
    }

    std::unique_ptr<TFrame_GeRenZhangWu> account;
};

TEST_F(AccountTest, RevokingGivesBackStockOrderAndPrepaymentAndDropsItsRepaymentsAndWriteOffs)
{
    // 3 boxes and an infusion, 52.05, of which 40.00 from the prepayment.
    const qint64 id = order({line(drug, 3, 1, 1, "12.35"), line(service, 1, 1, 1, "15")});
    // Taken after the order is stored and before it is charged, so the comparison at the end is
    // with an uncharged order.
    const auto before = clinicState();
    OneClickChargeData charging(dm());
    // ASSERT, because the next step dereferences the charge of the order, which exists only if the
    // posting succeeded.
    ASSERT_TRUE(charging.PostOrderBill(usd, charging.PrepareOrderBill(id), _dbFieldValue_FuKuan_A2_YuFuFeiDiKou,
                                       Yuan("40"), true)
                    .Succeeded());
    const qint64 document = dm().ReadOrderCharge(id)->SHOUFEIDANJUHAO;
    EXPECT_EQ(balance(), Yuan("460"));
    query();
    ASSERT_EQ(listed(), QList<qint64>{document});
    EXPECT_EQ(account->CurrentDocument()->arrears, Yuan("12.05"));

    // 5.00 repaid from the prepayment, the rest written off.
    shown.clear();
    // The answers in the order of the prompts: the amount, then the position of the method.
    inputs = {5.0, methodIndex(_dbFieldValue_FuKuan_A2_YuFuFeiDiKou)};
    account->MenuItem10->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong});
    EXPECT_EQ(prompts.first(), FormatText(_ucsvGeRenQianFeiGuanLi_HuiKuanJinE_TiShi, {12.05}));
    // The amount prompt starts out with the whole arrears.
    EXPECT_EQ(initialValues.first().toDouble(), 12.05);
    EXPECT_EQ(balance(), Yuan("455"));
    EXPECT_EQ(account->CurrentDocument()->arrears, Yuan("7.05")) << "the list read again";
    shown.clear();
    account->MenuItem6->trigger();
    // The question and the success message. The size is asserted before the entries are read by
    // index.
    ASSERT_EQ(shown.size(), 2);
    // The 7.05 is written out because the write-off has already brought the stored arrears to zero
    // when this is checked.
    EXPECT_EQ(shown[0], QStringLiteral("confirm: ")
                            + FormatText(_ucsvGeRenQianFeiGuanLi_HeXiao_TiShi,
                                         {QStringLiteral("王小明"),
                                          account->CurrentDocument()->SHOUFEISHIJIAN.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                          7.05}));
    EXPECT_EQ(arrears(document), Money());
    EXPECT_EQ(count(QStringLiteral("G_AE23_GR_HK")), 1);
    EXPECT_EQ(count(QStringLiteral("G_AE23_GR_HX")), 1);

    // Revoked: stock, order, account as before the charge; its repayment and
    // write-off gone with it.
    shown.clear();
    // The spaces around the remark are deliberate: the history table must hold it trimmed, as
    // checked below.
    queryAnswers << QStringList{QStringLiteral("  开错了  ")};
    account->MenuItem_CheXiaoShouFeiDan->trigger();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("confirm: 确认撤销该收费单据吗?")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("总金额:    52.05\r\n客户名:王小明")));
    EXPECT_EQ(shown[1], QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(account->Label_ZongJi->text(), FormatText(_ucsvGeRenZhangWu_ZongJi, {0, 0.0, 0.0, 0, 0.0}));
    EXPECT_EQ(balance(), Yuan("500"));
    EXPECT_EQ(count(QStringLiteral("G_AE23_GR_HK")), 0);
    EXPECT_EQ(count(QStringLiteral("G_AE23_GR_HX")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CHEXIAOBEIZHUXINXI FROM G_AE23_A1T2")).toString(), QStringLiteral("开错了"));
    QStringList now = clinicState(), then = before;
    // The revoked document stays in its history table; everything else is
    // as it was before the charge.
    EXPECT_EQ(now.takeLast().section(QLatin1Char('|'), 3, 3), QStringLiteral("1"));
    // The same line is dropped from the earlier state, or the two lists could not be equal.
    then.takeLast();
    EXPECT_EQ(now, then);
    EXPECT_TRUE(dm().ReadOrderState(id).Chargeable());
}

// Checks the day rule first as a plain function of two times and a limit, then through the menu
// entry, where the rights of the operator count as well.
TEST_F(AccountTest, TheDayLimitCountsCalendarDaysFromTheChargeToTheServersDayBothIncluded)
{
    // The hour plays no part: 6 May 23:59 to 7 May 00:01 is two minutes but two calendar days, so
    // limit 1 refuses and limit 2 allows. From 1 April to 7 May is 36 days apart, 37 with both
    // ends counted, so 37 is the smallest limit that allows it. A limit of 0 refuses even on the
    // day of the charge.
    const struct {
        QDateTime charged;
        QDateTime now;
        int limit;
        bool allowed;
    } cases[] = {
        {QDateTime(QDate(2024, 5, 6), QTime(23, 59)), QDateTime(QDate(2024, 5, 7), QTime(0, 1)), 1, false},
        {QDateTime(QDate(2024, 5, 6), QTime(23, 59)), QDateTime(QDate(2024, 5, 7), QTime(0, 1)), 2, true},
        {QDateTime(QDate(2024, 5, 7), QTime(0, 0)), QDateTime(QDate(2024, 5, 7), QTime(23, 59)), 1, true},
        {QDateTime(QDate(2024, 5, 7), QTime(8, 0)), QDateTime(QDate(2024, 5, 7), QTime(9, 0)), 0, false},
        {QDateTime(QDate(2024, 4, 1), QTime(8, 0)), QDateTime(QDate(2024, 5, 7), QTime(9, 0)), 37, true},
        {QDateTime(QDate(2024, 4, 1), QTime(8, 0)), QDateTime(QDate(2024, 5, 7), QTime(9, 0)), 36, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(TChargeDocumentActions::WithinRevocationLimit(c.charged, c.now, c.limit), c.allowed);
    }

    // From the account: charged yesterday, limit 1 refused, limit 2 revoked;
    // the remark may stay empty.
    const qint64 document = bill(patient, "20", "20");
    // Yesterday by the server's clock, which makes two days with today counted.
    chargedAt(document, QStringLiteral("DATEADD(-1 DAY TO LOCALTIMESTAMP)"));
    query();
    usd.XiTongGuiZeCanShuRec.GLO_TS_CHEXIAOSHOUFEIDAN = 1;
    shown.clear();
    account->MenuItem_CheXiaoShouFeiDan->trigger();
    // The error is the sole entry, so the refusal comes before any confirmation is asked.
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + FormatText(_ucsvShouFeiDanJuChaXun_CheXiao_ChaoGuoTianShu, {1})});
    EXPECT_EQ(listed(), QList<qint64>{document});
    withhold({_TQuanXian_Rec::CheXiaoShouFeiDan});
    // Two days would now be enough, so the refusal that follows can come only from the withheld
    // right.
    usd.XiTongGuiZeCanShuRec.GLO_TS_CHEXIAOSHOUFEIDAN = 2;
    shown.clear();
    account->MenuItem_CheXiaoShouFeiDan->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + usd.NoPermitWarning(_TQuanXian_Rec::CheXiaoShouFeiDan)});
    // With rights control off the withheld right no longer counts, and the same document can be
    // revoked.
    usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = false;
    shown.clear();
    // A queued empty remark is an answer; an empty queue would cancel the query.
    queryAnswers << QStringList{QString()};
    account->MenuItem_CheXiaoShouFeiDan->trigger();
    EXPECT_EQ(shown.last(), QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(CHEXIAOBEIZHUXINXI, '') FROM G_AE23_A1T2")).toString(), QString());
}

// The typed amount is rounded to the cent before it is compared with zero and with the arrears. So
// 12.354 passes against arrears of 12.35 although it is larger as typed, while 0.004 is refused
// although it is above zero.
TEST_F(AccountTest, ARepaymentIsAboveZeroAndAtMostTheArrearsAndStoredAtTheCentInBothPlaces)
{
    const struct {
        const char *price;
        const char *paid;
        double typed;
        const char *repaid; // empty: refused
    } cases[] = {
        {"10", "0", 0.0, ""},
        {"10", "0", -1.0, ""},
        {"10", "0", 10.01, ""},
        {"10", "0", 10.0, "10.00"},
        {"20", "7.65", 12.345, "12.35"}, // arrears 12.35: the typed 12.345 is 12.35
        {"20", "7.65", 12.354, "12.35"},
        {"20", "7.65", 12.355, ""},      // 12.36 is more than the arrears
        {"10", "0", 0.004, ""},          // nothing at the cent
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // A new document per case. Those of earlier cases stay in the list, so the row has to be
        // chosen by number.
        const qint64 document = bill(patient, c.price, c.paid);
        const Money before = arrears(document);
        query();
        stand(document);
        shown.clear();
        // Assigned, not appended: a refused amount may leave the method's answer unused, and it
        // must not reach the next case.
        inputs = {c.typed, 0};
        account->MenuItem10->trigger();
        if (*c.repaid == '\0') {
            EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvGeRenQianFeiGuanLi_HuiKuanJinE_CuoWu});
            EXPECT_EQ(arrears(document), before);
            continue;
        }
        EXPECT_EQ(shown, QStringList{QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong});
        EXPECT_EQ(arrears(document), before - Yuan(c.repaid));
        // XJ_A2K3_INIT keeps what was paid at the charge while XJ_A2K3 grows with repayments. For
        // 20 with 7.65 paid, the full repayment gives 20.00 - 7.65 = 12.35.
        EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT CAST(XJ_A2K3 - XJ_A2K3_INIT AS VARCHAR(32)) FROM G_AE23_A1 "
                                                           "WHERE SHOUFEIDANJUHAO = %1")
                                                .arg(document))),
                  Yuan(c.repaid));
        // The second place: the repayment's own row must hold the same rounded amount.
        EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT CAST(A2K3 AS VARCHAR(32)) FROM G_AE23_GR_HK "
                                                           "WHERE SHOUFEIDANJUHAO = %1")
                                                .arg(document))),
                  Yuan(c.repaid));
        // Position 0, given as the answer above, must be stored as the name of the method.
        EXPECT_EQ(scalar(QStringLiteral("SELECT FUKUAN_A2 FROM G_AE23_GR_HK WHERE SHOUFEIDANJUHAO = %1").arg(document))
                      .toString(),
                  _dbFieldValue_FuKuan_A2_XianJin);
    }

    // A document without arrears: nothing, not a word; cancelled prompts: nothing.
    const qint64 paid = bill(patient, "10", "10");
    query();
    stand(paid);
    shown.clear();
    prompts.clear();
    // Answers are ready, so a prompt opened by mistake would go through and show up in the logs.
    inputs = {5.0, 0};
    account->MenuItem10->trigger();
    account->MenuItem6->trigger();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(prompts.isEmpty());
}

// The 5.00 is within the arrears of 30.00, so the amount itself is accepted. The account holds
// just 500 - 497 = 3.00, so the failure comes from the deduction, and neither the arrears nor the
// repayment table may have changed by then.
TEST_F(AccountTest, ARepaymentFromAShortPrepaymentFailsAndLeavesBalanceAndArrearsAsTheyWere)
{
    const qint64 document = bill(patient, "30", "0");
    ASSERT_GT(dm().YuFuKuanZhangHu_KouYuFuFei(int(patient), usd.UserSN, Yuan("497"), QStringLiteral("手工扣款"), QString(), false),
              0);
    ASSERT_EQ(balance(), Yuan("3"));
    query();
    shown.clear();
    inputs = {5.0, methodIndex(_dbFieldValue_FuKuan_A2_YuFuFeiDiKou)};
    account->MenuItem10->trigger();
    ASSERT_EQ(shown.size(), 1);
    // Compared by its beginning, since more text may follow the fixed part of the message.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("error: ") + _ucsvGeRenQianFeiGuanLi_HuiKuanJinE_ShiBai));
    EXPECT_EQ(balance(), Yuan("3"));
    EXPECT_EQ(arrears(document), Yuan("30"));
    EXPECT_EQ(count(QStringLiteral("G_AE23_GR_HK")), 0);
}

// Places the other desk's action inside a responder, between the moment the tab has read the
// arrears and the moment it stores its own change. This gives the same interleaving on each run,
// without threads or waiting.
TEST_F(AccountTest, WhenAnotherDeskActsOnTheDocumentMeanwhileOneWinsAndTheArrearsNeverGoBelowZero)
{
    const qint64 document = bill(patient, "10", "0");
    query();
    auto desk = otherDesk();

    // The other desk repays 3.00 while the write-off waits for its Yes: the
    // write-off of the 10.00 read fails; 7.00 stay open.
    TjzqFunPack::SetDialogResponder([&](TMessageBoxKind kind, const QString &msg) {
        // This responder logs without a prefix, so the messages are compared below without "error:
        // ".
        shown << msg;
        if (kind == TMessageBoxKind::Confirm) {
            // The two amounts are the arrears the desk expects to find and the sum it repays. The
            // write-off waiting here still expects 10.00, finds 7.00 and must fail.
            EXPECT_TRUE(desk->ShouFeiDan_GeRenQianFeiHuiKuan(&usd, int(patient), int(document), Yuan("10"), Yuan("3"),
                                                             _dbFieldValue_FuKuan_A2_XianJin));
        }
        return kind == TMessageBoxKind::Confirm ? mrYes : mrOk;
    });
    shown.clear();
    account->MenuItem6->trigger();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(_ucsvGeRenQianFeiGuanLi_HeXiao_ShiBai));
    EXPECT_EQ(arrears(document), Yuan("7"));
    EXPECT_EQ(count(QStringLiteral("G_AE23_GR_HX")), 0);

    // The list read again shows 7.00; the other desk writes them off while
    // this repayment's method is chosen: the repayment fails.
    query();
    EXPECT_EQ(account->CurrentDocument()->arrears, Yuan("7"));
    TjzqFunPack::SetDialogResponder([&](TMessageBoxKind, const QString &msg) {
        shown << msg;
        return mrOk;
    });
    TjzqFunPack::SetInputBoxResponder([&](const TInputBoxRequest &request, QVariant &value) {
        // The two prompts are told apart by kind: the float one asks for the amount, the other for
        // the method. The 7.00 is valid when it is typed and no longer owed once the method has
        // been chosen.
        if (request.kind == eIT_Float) {
            value = 7.0;
        } else {
            EXPECT_TRUE(desk->ShouFeiDan_GeRenQianFeiHeXiao(&usd, int(document), Yuan("7")));
            value = 0;
        }
        return mrOk;
    });
    shown.clear();
    account->MenuItem10->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(_ucsvGeRenQianFeiGuanLi_HuiKuanJinE_ShiBai));
    EXPECT_EQ(arrears(document), Money());
    EXPECT_EQ(count(QStringLiteral("G_AE23_GR_HK")), 1) << "the other desk's only";
}

// Membership is looked up when the list is queried, not kept with the document. A member who joins
// brings along the bills charged before, and one who leaves takes them out of the list.
TEST_F(AccountTest, TheFamilyScopeFollowsWhoBelongsToThePatientsFamilyNow)
{
    const qint64 wife = [&] {
        TPatientData p;
        p.aac003 = QStringLiteral("李梅");
        p.xb = _dbFieldValue_SEX_Female;
        return dm().RenYuan_ZengJiaDangAn(p, &usd);
    }();
    const qint64 son = [&] {
        TPatientData p;
        p.aac003 = QStringLiteral("王小宝");
        p.xb = _dbFieldValue_SEX_Male;
        return dm().RenYuan_ZengJiaDangAn(p, &usd);
    }();
    const qint64 own = bill(patient, "10", "10");
    const qint64 wifes = bill(wife, "20", "20");
    const qint64 sons = bill(son, "30", "30"); // charged before he joins
    // Stays ticked through the family changes, so the differing lists come from the membership
    // alone.
    account->CheckBox_JiaTingChengYuan->setChecked(true);

    query();
    EXPECT_EQ(listed(), QList<qint64>{own}) << "no family: his own documents";

    const qint64 family = dm().JiaTingDangAn_ChuangJian(&usd, QString());
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, family, patient));
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, family, wife));
    query();
    EXPECT_EQ(listedSet(), (QSet<qint64>{own, wifes}));

    // One joins and one leaves before the same query: the son's earlier bill must appear and the
    // wife's must go.
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, family, son));
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, false, family, wife));
    query();
    EXPECT_EQ(listedSet(), (QSet<qint64>{own, sons}));

    // The family still exists here, but without the box the list goes back to the patient's own
    // documents.
    account->CheckBox_JiaTingChengYuan->setChecked(false);
    query();
    EXPECT_EQ(listed(), QList<qint64>{own});
}

// Uses four documents: one paid, one owing 5.50, one owing 5.00 from 400 days ago, and one paid at
// the very end of a day in 2024. The first two fall within the default period of 365 days.
TEST_F(AccountTest, ThePeriodTheArrearsFilterAndTheFooter)
{
    const qint64 paid = bill(patient, "10", "10");
    const qint64 owing = bill(patient, "25.5", "20");
    const qint64 old = bill(patient, "8", "3");
    chargedAt(old, QStringLiteral("DATEADD(-400 DAY TO LOCALTIMESTAMP)"));
    const qint64 lastMinute = bill(patient, "1", "1");
    // Ten-thousandths of a second are the finest step of a Firebird timestamp, so this is the last
    // instant of the day. An end bound of 23:59:59 would miss it.
    chargedAt(lastMinute, QStringLiteral("TIMESTAMP '2024-03-05 23:59:59.9999'"));

    // Attached: the last 365 days, closed until queried.
    EXPECT_EQ(account->DateEdit_Dt1->date(), QDate::currentDate().addDays(-365));
    EXPECT_EQ(account->DateEdit_Dt2->date(), QDate::currentDate());
    EXPECT_FALSE(account->FDQuery_DanJu->Active());
    EXPECT_EQ(account->Label_ZongJi->text(), QStringLiteral("总计:"));
    query();
    EXPECT_EQ(listed(), (QList<qint64>{owing, paid})) << "newest first";
    // Two documents of 10 + 25.5 = 35.5 together, one of them owing 5.5.
    EXPECT_EQ(account->Label_ZongJi->text(), FormatText(_ucsvGeRenZhangWu_ZongJi, {2, 0.0, 35.5, 1, 5.5}));

    account->CheckBox_ZhiXianShiQianFeiDanJu->setChecked(true);
    account->DateEdit_Dt1->setDate(QDate(2000, 1, 1));
    query();
    // The wide period takes in all four documents, and the filter keeps the two that owe: 25.5 -
    // 20 and 8 - 3.
    EXPECT_EQ(listedSet(), (QSet<qint64>{owing, old}));

    account->CheckBox_ZhiXianShiQianFeiDanJu->setChecked(false);
    account->DateEdit_Dt1->setDate(QDate(2024, 3, 5));
    account->DateEdit_Dt2->setDate(QDate(2024, 3, 5));
    query();
    EXPECT_EQ(listed(), QList<qint64>{lastMinute}) << "the last instant of the end date counts";
    // The end date is still 5 March, so the period is reversed. It gives an empty list and a zero
    // footer.
    account->DateEdit_Dt1->setDate(QDate(2024, 3, 6));
    query();
    EXPECT_TRUE(listed().isEmpty()) << "an end before the start";
    EXPECT_EQ(account->Label_ZongJi->text(), FormatText(_ucsvGeRenZhangWu_ZongJi, {0, 0.0, 0.0, 0, 0.0}));

    // Another patient: the period back to the last 365 days, the boxes as they were.
    account->CheckBox_ZhiXianShiQianFeiDanJu->setChecked(true);
    account->AttachToData(&usd, pd);
    EXPECT_EQ(account->DateEdit_Dt1->date(), QDate::currentDate().addDays(-365));
    EXPECT_TRUE(account->CheckBox_ZhiXianShiQianFeiDanJu->isChecked());
    EXPECT_FALSE(account->FDQuery_DanJu->Active());

    // The reprint prints the current document's slip.
    useContractTemplate(TFrame_PRN_ShouFeiDan::FrameContract());
    account->CheckBox_ZhiXianShiQianFeiDanJu->setChecked(false);
    // Attaching closed the list, so it has to be queried again before a row can be made current.
    query();
    stand(owing);
    account->MenuItem_ChongXinDaYinShouFeiDan->trigger();
    ASSERT_TRUE(printed());
    EXPECT_EQ(printedValues().A.value(QStringLiteral("收费单据号")), QString::number(owing))
        << printedText().toStdString();

    // The reprint on invoice paper overprints the same document in the
    // workstation's layout; without a current row nothing is printed.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("invoice.pdf")));
    // The frame keeps a pointer to this local printer, so it is taken back below before the
    // printer goes out of scope.
    TFrame_PRN_ShouFeiDan::SetOverprintPrinter(&printer);
    const struct {
        int entry, value;
    } layout[] = {{400, 1}, {401, 1}, {402, 202}, {403, 115}, {405, 2}, {406, 72}, {407, 72}, {420, 6}};
    // The layout is read from the workstation's settings, so it is written before the reprint.
    for (const auto &v : layout)
        settings().WriteParamEntryInteger(v.entry, v.value);
    settings().WriteParamEntryDouble(408, 4.0);
    // Runs before the real reprint because both would write the same file: its absence afterwards
    // shows that nothing was printed.
    ReprintChargeDocumentOnInvoicePaper(&usd, std::nullopt);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("invoice.pdf"))));
    const std::optional<TChargeActionDocument> current = account->CurrentDocument();
    // Asserted because the current document is dereferenced below.
    ASSERT_TRUE(current);
    ReprintChargeDocumentOnInvoicePaper(&usd, current);
    TFrame_PRN_ShouFeiDan::SetOverprintPrinter(nullptr);
    QStringList words;
    for (const TPdfWord &w : PdfWords(path(QStringLiteral("invoice.pdf"))))
        words << w.text;
    // Looks for the name among the words of the page and not at a position, so the check does not
    // depend on the layout values.
    EXPECT_TRUE(words.contains(current->XM.trimmed())) << words.join(u' ').toStdString();
}

} // namespace
