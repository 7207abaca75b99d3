// The charging desk on a fresh clinic database: ad-hoc and order bills, the
// catalogue search driven by keys, the payer split, posting, printing the
// stored document, the price actions under their rights, and closing.
#include "OrderListFixture.h"
#include "UFrame_PRN_ShouFeiDan.h"
#include "UHuaJiaShouFeiFrm.h"
#include "UMainDataModule_Catalogue.h"
#include "UTiaoMaSaoMiaoFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

// Runs the charging desk window and the barcode scan dialog against a test database, feeding them
// key strokes and clicks and then checking the widgets, the bill rows in memory and the stored
// records. Fixture state carries the conversation: replies wait in inputs and answer, while shown
// and prompts record what the windows said. A test first prepares items, rights and prices, then
// opens the window, fills the bill through the search box and saves it. A bill number of -1 marks
// a new bill; a positive one marks a stored bill, which the desk refuses to edit. The scan tests
// extend this fixture with barcodes and their own result list.
class ChargingDeskTest : public OrderListTest
{
protected:
    // The desk holds a pointer to usd, so it has to go before the base fixture is taken down.
    // Deleting a null pointer is harmless, which covers tests that never opened a desk.
    void TearDown() override
    {
        delete desk.data();
        OrderListTest::TearDown();
    }

    THuaJiaShouFeiFrm &openDesk()
    {
        desk = new THuaJiaShouFeiFrm(nullptr, &usd);
        // Keeps the object alive after close(), so a test can still ask isVisible() and TearDown
        // can do the freeing.
        desk->setAttribute(Qt::WA_DeleteOnClose, false);
        desk->show();
        return *desk;
    }
    // Finds a widget by its object name. An ASSERT macro cannot be used in a function that returns
    // a value, so a missing widget is reported with its name and the null pointer is still
    // returned.
    template <class T> T *child(const char *name)
    {
        T *w = desk->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Types the text into the search box and releases a key, as the
    // operator does; Enter then adds the current row.
    void search(const QString &text)
    {
        auto *box = child<QLineEdit>("Edit_3MLJianSuo");
        box->setText(text);
        // setText alone produces no key event. End sends a press and a release without altering
        // the text, so the search runs on exactly what was set.
        QTest::keyClick(box, Qt::Key_End);
    }
    void addBySearch(const QString &text, int quantity)
    {
        search(text);
        // The quantity has to be queued before Enter, because the prompt it answers comes up while
        // that key is being handled.
        inputs << quantity;
        QTest::keyClick(child<QLineEdit>("Edit_3MLJianSuo"), Qt::Key_Return);
    }
    QStringList billNames()
    {
        QStringList out;
        for (const TChargeBillRow &r : desk->FDMemTable_MXNR.Rows())
            out << r.MC.trimmed();
        return out;
    }
    // Reads the result list in display order with padding trimmed, so comparisons check the
    // sorting as well as the content.
    QStringList catalogueNames()
    {
        QStringList out;
        for (int r = 0; r < desk->FDMT_3ML->rowCount(); ++r)
            out << desk->FDMT_3ML->Item(r)->MC.trimmed();
        return out;
    }
    QString text(const char *edit) { return child<QLineEdit>(edit)->text(); }
    void choosePayerKind(const QString &kind)
    {
        // findText gives -1 for a kind that is not in the box, which would clear the selection
        // instead of choosing a payer.
        auto *c = child<QComboBox>("ComboBox_JinE_SanFangLeiXing");
        c->setCurrentIndex(c->findText(kind));
    }
    void typeDue(const QString &due)
    {
        auto *e = child<QLineEdit>("Edit_JinE_GeRenYingFu");
        // With everything selected the first key replaces the old amount. Each key then reaches
        // the desk separately, so "12" is handled as "1" and afterwards as "12".
        e->selectAll();
        QTest::keyClicks(e, due);
    }
    // Picks the error messages out of the recorded dialogs and drops the seven characters of the
    // "error: " prefix. Confirmations and notices are left out, so last() means the latest error
    // even if a question followed it.
    QStringList errorsShown() const
    {
        QStringList out;
        for (const QString &s : shown)
            if (s.startsWith(QLatin1String("error: ")))
                out << s.mid(7);
        return out;
    }

    QPointer<THuaJiaShouFeiFrm> desk;
};

TEST_F(ChargingDeskTest, OpensInAdHocModeWithTheDoctorsAndTheStockOutDefault)
{
    // Set before the window opens, since the stock-out box is expected to show this default
    // straight away.
    usd.XiTongGuiZeCanShuRec.LOCAL_ShouFeiDanMoRenChuKuFangShi = _dbFieldValue_ShouFeiChuKu_BuChuKu;
    openDesk();
    EXPECT_EQ(desk->windowTitle(), QStringLiteral("划价收费"));
    EXPECT_TRUE(child<QToolButton>("CornerButton_JiDongShouFei")->isChecked());
    EXPECT_FALSE(child<QToolButton>("CornerButton_YiZhuShouFei")->isChecked());
    EXPECT_EQ(child<QStackedWidget>("TabControl1")->currentWidget(), desk->TabItem_3ML);
    EXPECT_TRUE(desk->Layout_BingRen->isEnabled());
    auto *doctors = child<QComboBox>("ComboBox_YiShengXinXi");
    ASSERT_GE(doctors->count(), 1);
    // A doctor's entry shows the name, two spaces and the department in brackets, and carries the
    // doctor's id as item data. Looking it up by id and by text must lead to the same row.
    EXPECT_EQ(doctors->findData(other), doctors->findText(QStringLiteral("李卫东  [中医科]")));
    EXPECT_EQ(child<QComboBox>("ComboBox_YaoPinWeiCaiChuKu")->currentText(), _dbFieldValue_ShouFeiChuKu_BuChuKu);
    // -1 is the number of a bill that has not been stored yet.
    EXPECT_EQ(desk->FDMemTable_MXNR.m_CurrentShouFeiDanJuHao, -1);
}

TEST_F(ChargingDeskTest, CatalogueSearchAddsReplacesAndHidesWhatIsOutOfStock)
{
    // A second drug whose name shares the first two characters with the stocked one, priced at 8
    // with a stock of 0, so the same search can show the stock filter at work.
    const qint64 soldOut = item(QStringLiteral("阿莫西林分散片"), _dbFieldValue_3MDLB_XiYao, "8", 0);
    ASSERT_GT(soldOut, 0);
    openDesk();
    search(QStringLiteral("阿莫"));
    EXPECT_TRUE(desk->Popup_3ML->isVisible());
    EXPECT_EQ(catalogueNames(), (QStringList{QStringLiteral("阿莫西林分散片"), QStringLiteral("阿莫西林胶囊")}));
    // A quote or a percent sign is plain text.
    search(QStringLiteral("%'"));
    EXPECT_TRUE(catalogueNames().isEmpty());

    // Stock-only: drugs without stock go, services stay.
    desk->CheckBox_ZhiXianShiYouKuCunYaoCai->setChecked(true);
    // The search is repeated after ticking the box so that the list checked here is built with the
    // filter on.
    search(QStringLiteral("阿莫"));
    EXPECT_EQ(catalogueNames(), QStringList{QStringLiteral("阿莫西林胶囊")});
    search(QStringLiteral("静脉"));
    EXPECT_EQ(catalogueNames(), QStringList{QStringLiteral("静脉输液")});

    addBySearch(QStringLiteral("阿莫"), 2);
    ASSERT_EQ(billNames(), QStringList{QStringLiteral("阿莫西林胶囊")});
    // Remembered because adding the same item again must produce a new line with a higher id, not
    // an edited old one.
    const qint64 firstId = desk->FDMemTable_MXNR.Rows()[0].MINGXIJILUSN;
    // 2 x 12.35 = 24.70. With no outside payer the amount paid follows the total.
    EXPECT_EQ(text("Edit_JinE_ZongJinE"), QStringLiteral("24.70"));
    EXPECT_EQ(text("Edit_JinE_GeRenShiFu"), QStringLiteral("24.70"));

    // A quantity of 0 is refused; the bill stays.
    addBySearch(QStringLiteral("静脉"), 0);
    EXPECT_EQ(errorsShown().last(), QStringLiteral("输入< 静脉输液 >数量错误,必须大于 0 "));
    EXPECT_EQ(billNames().size(), 1);

    addBySearch(QStringLiteral("静脉"), 1);
    // Adding an item already on the bill replaces its line: the old one goes, the new one is
    // appended at the end, and the quantity becomes 3, not 2 + 3 = 5.
    addBySearch(QStringLiteral("阿莫"), 3);
    ASSERT_EQ(billNames(), (QStringList{QStringLiteral("静脉输液"), QStringLiteral("阿莫西林胶囊")}));
    EXPECT_EQ(desk->FDMemTable_MXNR.Rows()[1].SL, 3);
    EXPECT_GT(desk->FDMemTable_MXNR.Rows()[1].MINGXIJILUSN, firstId);
    // 15.00 for the infusion plus 3 x 12.35 = 37.05 gives 52.05.
    EXPECT_EQ(text("Edit_JinE_ZongJinE"), QStringLiteral("52.05"));
    EXPECT_EQ(prompts.last(), QStringLiteral("输入< 阿莫西林胶囊 > 的收费数量,单位< 盒 >"));
}

TEST_F(ChargingDeskTest, SplitFollowsTheTypedDueAndPostsInWholeCents)
{
    // An odd number of cents makes a lost or doubled cent visible in the split. The treatment has
    // a stock of 0 and is still expected to post.
    item(QStringLiteral("针灸治疗"), _dbFieldValue_3MDLB_ZhenLiao, "10.01", 0);
    openDesk();
    addBySearch(QStringLiteral("针灸"), 1);
    ASSERT_EQ(text("Edit_JinE_ZongJinE"), QStringLiteral("10.01"));

    // Without an outside payer the due is the total on every key.
    typeDue(QStringLiteral("5"));
    EXPECT_EQ(text("Edit_JinE_GeRenYingFu"), QStringLiteral("10.01"));

    choosePayerKind(_dbFieldValue_FuKuan_A1_ZhiGongYiBao);
    typeDue(QStringLiteral("12"));
    // "1" split the bill; "12" is above the total: it glows and the split of "1" stays.
    EXPECT_EQ(text("Edit_JinE_GeRenYingFu"), QStringLiteral("12"));
    // The outside payer owes the total less the personal due. For the accepted "1" that is 10.01 -
    // 1.00 = 9.01, and the rejected "12" leaves both amounts alone.
    EXPECT_EQ(text("Edit_JinE_SanFangYingFu"), QStringLiteral("9.01"));
    EXPECT_EQ(text("Edit_JinE_GeRenShiFu"), QStringLiteral("1.00"));
    typeDue(QStringLiteral("0.30"));
    // 10.01 - 0.30 = 9.71, and the amount paid is reset to the new due.
    EXPECT_EQ(text("Edit_JinE_SanFangYingFu"), QStringLiteral("9.71"));
    EXPECT_EQ(text("Edit_JinE_GeRenShiFu"), QStringLiteral("0.30"));
    // Letters and a second point never reach the edit.
    auto *paid = child<QLineEdit>("Edit_JinE_GeRenShiFu");
    paid->clear();
    // Of these keys 0, the first point, 2 and 0 are accepted, which leaves 0.20. Paying less than
    // the due of 0.30 is allowed and must be stored as a separate figure.
    QTest::keyClicks(paid, QStringLiteral("0a.2.0x"));
    EXPECT_EQ(paid->text(), QStringLiteral("0.20"));

    QTest::mouseClick(child<QPushButton>("Button_Save"), Qt::LeftButton);
    const qint64 number = desk->FDMemTable_MXNR.m_CurrentShouFeiDanJuHao;
    ASSERT_GT(number, 0) << shown.join(QLatin1Char('\n')).toStdString();
    // The column text goes straight into the SELECT, so an expression such as the sum of two
    // columns works too. The value is formatted as money so that it compares as text with two
    // decimals.
    auto amount = [&](const char *column) {
        return FormatMoney(Money::fromVariant(
            scalar(QStringLiteral("SELECT %1 FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = %2").arg(QLatin1String(column)).arg(number))));
    };
    EXPECT_EQ(amount("XJ_A1K2"), QStringLiteral("9.71"));
    EXPECT_EQ(amount("XJ_A2K2"), QStringLiteral("0.30"));
    EXPECT_EQ(amount("XJ_A2K3"), QStringLiteral("0.20"));
    // The two parts must add up to the bill's total, here 10.01.
    EXPECT_EQ(amount("XJ_A1K1 + XJ_A2K1"), QStringLiteral("10.01"));

    // Saved: a second save, entry, and price changes are refused.
    QTest::mouseClick(child<QPushButton>("Button_Save"), Qt::LeftButton);
    EXPECT_EQ(errorsShown().last(), QStringLiteral("这个单据已存盘了,不能重复存盘"));
    addBySearch(QStringLiteral("针灸"), 1);
    EXPECT_EQ(errorsShown().last(), QStringLiteral("这个单据已存盘，不允许修改"));
    // A line is made current first, so the refusal that follows cannot be put down to a missing
    // selection.
    desk->SetCurrentLine(0);
    desk->MenuItem_TiaoJia_B_HuiFuYuanJiaClick();
    EXPECT_EQ(errorsShown().last(), QStringLiteral("这个单据已存盘，不允许修改"));
    // The refused second save must not have written another bill.
    EXPECT_EQ(count(QStringLiteral("G_AE23_A1")), 1);
}

TEST_F(ChargingDeskTest, FailedPostingShowsTheShortageAndStaysNew)
{
    openDesk();
    // The payer comes before the items because applying a payer starts a new bill and would drop
    // lines already entered.
    desk->ApplyPayer(patient, QStringLiteral("王小明"), QStringLiteral("未知"));
    EXPECT_EQ(child<QComboBox>("ComboBox_XB")->currentIndex(), -1) << "a sex other than 男/女 selects nothing";
    addBySearch(QStringLiteral("纱布"), 5);
    // A snapshot of the stored data, compared after the failed save to prove that nothing was left
    // half written.
    const QStringList before = clinicState();
    QTest::mouseClick(child<QPushButton>("Button_Save"), Qt::LeftButton);
    EXPECT_EQ(desk->FDMemTable_MXNR.m_CurrentShouFeiDanJuHao, -1);
    EXPECT_TRUE(errorsShown().last().startsWith(QStringLiteral("存盘失败,返回的错误信息:")));
    // The reason is attached to the line that failed. Five were asked for and two are missing, so
    // three were in stock.
    EXPECT_TRUE(desk->FDMemTable_MXNR.Rows()[0].RE_CHUKUSHIBAIYUANYIN.startsWith(QStringLiteral("库存少 2")));
    EXPECT_EQ(clinicState(), before);

    // Charge only: the same bill posts, its sex stored empty.
    auto *mode = child<QComboBox>("ComboBox_YaoPinWeiCaiChuKu");
    // Switching to the mode without stock-out lets the unchanged bill through although the gauze
    // is still short. It also shows that a failed save leaves the bill open for another attempt.
    mode->setCurrentIndex(mode->findText(_dbFieldValue_ShouFeiChuKu_BuChuKu));
    QTest::mouseClick(child<QPushButton>("Button_Save"), Qt::LeftButton);
    const qint64 number = desk->FDMemTable_MXNR.m_CurrentShouFeiDanJuHao;
    ASSERT_GT(number, 0);
    // In SQL, joining NULL to a string gives NULL, so COALESCE is needed to see an empty sex. The
    // expected text is then just the bar and the patient's id.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(XB, '') || '|' || BINGRENSN FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = %1")
                         .arg(number))
                  .toString(),
              QStringLiteral("|%1").arg(patient));
}

TEST_F(ChargingDeskTest, OrderBillTakesTheOrdersLinesAndLocksThePatientArea)
{
    // The drug line multiplies out to 1 x 3 x 2 = 6 units at 12.35, which is 74.10; with the
    // service at 15.00 the bill comes to 89.10.
    const qint64 id = order({line(drug, 1, 3, 2, "12.35"), line(service, 1, 1, 1, "15", _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao)},
                            other);
    openDesk();
    ASSERT_TRUE(desk->LoadOrder(id));
    EXPECT_TRUE(child<QToolButton>("CornerButton_YiZhuShouFei")->isChecked());
    EXPECT_FALSE(desk->Layout_BingRen->isEnabled());
    EXPECT_EQ(child<QStackedWidget>("TabControl1")->currentWidget(), desk->TabItem_YiZhu);
    EXPECT_EQ(text("Edit_XM"), QStringLiteral("王小明"));
    EXPECT_EQ(text("Edit_MenZhenZhenDuan"), QStringLiteral("急性上呼吸道感染"));
    EXPECT_EQ(child<QComboBox>("ComboBox_YiShengXinXi")->currentData().toLongLong(), other);
    EXPECT_EQ(billNames(), (QStringList{QStringLiteral("阿莫西林胶囊"), QStringLiteral("静脉输液")}));
    EXPECT_EQ(text("Edit_JinE_ZongJinE"), QStringLiteral("89.10"));
    for (const TChargeBillRow &r : desk->FDMemTable_MXNR.Rows()) {
        // Each bill line carries the order's id and the ordering doctor, not just the bill as a
        // whole.
        EXPECT_EQ(r.YIZHUJILUSN, id);
        EXPECT_EQ(r.YISHENGSN, other);
    }
    // An order's lines are neither removed nor requantified, silently.
    desk->SetCurrentLine(0);
    // The number of dialogs so far; if it is unchanged afterwards, both actions were ignored
    // without a message.
    const int before = shown.size();
    QTest::mouseClick(child<QPushButton>("Button_JiDongShouFei_TiChuXiangMu"), Qt::LeftButton);
    desk->MenuItem_JiDongShouFei_TiaoZhengShuLiangClick();
    EXPECT_EQ(desk->FDMemTable_MXNR.Rows().size(), 2);
    EXPECT_EQ(shown.size(), before);

    QTest::mouseClick(child<QPushButton>("Button_Save"), Qt::LeftButton);
    const qint64 number = desk->FDMemTable_MXNR.m_CurrentShouFeiDanJuHao;
    ASSERT_GT(number, 0) << shown.join(QLatin1Char('\n')).toStdString();
    // Saving also writes the bill number back to the order, which ties the two records together.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SHOUFEIDANJUHAO FROM G_YIZHU_A1 WHERE YIZHUJILUSN = %1").arg(id)).toLongLong(),
              number);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SHOUFEIFANGSHI || '|' || YISHENGSN FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = %1")
                         .arg(number))
                  .toString(),
              QStringLiteral("医嘱收费|%1").arg(other));
}

TEST_F(ChargingDeskTest, PriceActionsFollowTheirRights)
{
    const qint64 special = item(QStringLiteral("特价口罩"), _dbFieldValue_3MDLB_WeiCai, "4", 10);
    // A special price valid from yesterday to tomorrow, so it is in force now. The normal price is
    // 4 and the special price is zero, which must count as a price and not as "none set".
    ASSERT_TRUE(dm().SanDaMulu_TeJiaZengJia(&usd, SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02")),
                                            special, QDateTime::currentDateTime().addDays(-1),
                                            QDateTime::currentDateTime().addDays(1), Yuan("4"), Money(), QString()));
    // Taken away before the desk opens, because the discount bars and the menu item are expected
    // to be disabled from the start.
    withhold({_TQuanXian_Rec::ShouFeiShiTiaoJia});
    openDesk();
    EXPECT_FALSE(desk->TrackBar_DanGeZheKouBiLi->isEnabled());
    EXPECT_FALSE(desk->TrackBar_PiLiangKouBiLi->isEnabled());
    EXPECT_FALSE(desk->MenuItem_ZheKouHouJinE->isEnabled());
    addBySearch(QStringLiteral("特价"), 2);
    addBySearch(QStringLiteral("阿莫"), 1);
    ASSERT_EQ(desk->FDMemTable_MXNR.Rows().size(), 2);
    EXPECT_TRUE(desk->FDMemTable_MXNR.Rows()[0].SHIFOUTEJIA) << "a special price of 0 is in force";
    // Two masks at the special price of 0 add nothing, so the total is the single drug at 12.35.
    EXPECT_EQ(text("Edit_JinE_ZongJinE"), QStringLiteral("12.35"));

    desk->SetCurrentLine(1);
    desk->MenuItem_TiaoJia_ShuRuZhiXingJiaClick();
    EXPECT_EQ(errorsShown().last(), usd.NoPermitWarning(_TQuanXian_Rec::ShouFeiShiTiaoJia));
    // The member price's right alone is enough to restore.
    desk->MenuItem_TiaoJia_HuiFuYuanJiaClick();
    desk->SetCurrentLine(0);
    desk->MenuItem_TiaoJia_HuiFuYuanJiaClick();
    EXPECT_EQ(errorsShown().last(), QStringLiteral("< 特价口罩 > 当前属于特价品目,不能进行折扣操作"));

    // With the right the bar works on the current line, and the label shows the step.
    usd._RightsList[_TQuanXian_Rec::ShouFeiShiTiaoJia].SHIFOUSHOUQUAN = true;
    desk->SetCurrentLine(1);
    desk->TrackBar_DanGeZheKouBiLi->setValue(50);
    EXPECT_EQ(desk->Label_DanGeZheKouBiLi->text(), QStringLiteral("原价50%"));
    // Unit prices keep three decimals, so half of 12.35 stays 6.175. The money total is rounded to
    // cents, which gives 6.18.
    EXPECT_EQ(FormatMoney(desk->FDMemTable_MXNR.Rows()[1].DJ_K2, QStringLiteral("#0.000")), QStringLiteral("6.175"));
    EXPECT_EQ(text("Edit_JinE_ZongJinE"), QStringLiteral("6.18"));
    inputs << QStringLiteral("12.3456");
    desk->MenuItem_TiaoJia_ShuRuZhiXingJiaClick();
    EXPECT_EQ(prompts.last(), QStringLiteral("输入< 阿莫西林胶囊 > 的执行价格"));
    // A typed price is rounded to three decimals: 12.3456 becomes 12.346.
    EXPECT_EQ(FormatMoney(desk->FDMemTable_MXNR.Rows()[1].DJ_K2, QStringLiteral("#0.000")), QStringLiteral("12.346"));
    inputs << QStringLiteral("0");
    desk->MenuItem_ZheKouHouJinEClick();
    EXPECT_EQ(errorsShown().last(), QStringLiteral("输入错误,优惠后的总金额必须大于0"));
}

TEST_F(ChargingDeskTest, PrintingNeedsTheSavedDocumentAndClosingAsksForAnUnsavedBill)
{
    useContractTemplate(TFrame_PRN_ShouFeiDan::FrameContract());
    openDesk();
    addBySearch(QStringLiteral("静脉"), 2);
    desk->MenuItem11Click();
    EXPECT_EQ(errorsShown().last(), QStringLiteral("单据未存盘不能打印!"));
    EXPECT_FALSE(printed());

    // Answering No to the question about unsaved data must keep the window open with its bill.
    answer = mrNo;
    desk->close();
    EXPECT_TRUE(desk->isVisible());
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("confirm: 有资料尚未存盘")));

    answer = mrYes;
    QTest::mouseClick(child<QPushButton>("Button_Save"), Qt::LeftButton);
    const qint64 number = desk->FDMemTable_MXNR.m_CurrentShouFeiDanJuHao;
    ASSERT_GT(number, 0);
    // The screen's copy changes; the print shows the stored document.
    desk->FDMemTable_MXNR.m_CurrentShouFeiDanJuHao = -1;
    desk->FDMemTable_MXNR.SetQuantity(0, 7);
    desk->FDMemTable_MXNR.m_CurrentShouFeiDanJuHao = number;
    desk->MenuItem11Click();
    ASSERT_TRUE(printed());
    const QString paper = printedText();
    EXPECT_TRUE(paper.contains(QStringLiteral("30.00"))) << paper.toStdString();
    EXPECT_FALSE(paper.contains(QStringLiteral("105.00"))) << paper.toStdString();

    const int asked = shown.size();
    desk->close();
    EXPECT_FALSE(desk->isVisible());
    EXPECT_EQ(shown.size(), asked) << "a saved bill closes without a question";
}

// ---------------------------------------------------------------------------
// The barcode scan dialog

class BarcodeScanTest : public ChargingDeskTest
{
protected:
    // The number after each item is the quantity one scan adds: 2 for the drug, 1 for the gauze, 3
    // for the exam. Two items share one code on purpose. A failed ASSERT here makes the framework
    // skip the test body.
    void SetUp() override
    {
        ChargingDeskTest::SetUp();
        ASSERT_TRUE(dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, drug, 2, QStringLiteral("6901234567892")));
        ASSERT_TRUE(dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, gauze, 1, QStringLiteral("6900000000011")));
        ASSERT_TRUE(dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, service, 1, QStringLiteral("SHARED01")));
        ASSERT_TRUE(dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, exam, 3, QStringLiteral("SHARED01")));
    }
    // The dialog works with usd and list, so it is destroyed before the base class takes down the
    // desk and the database.
    void TearDown() override
    {
        scan.reset();
        ChargingDeskTest::TearDown();
    }
    TTiaoMaSaoMiaoFrm &openScan()
    {
        // The dialog is given list, which receives the scanned lines on OK. Calling this again
        // replaces the previous dialog.
        scan = std::make_unique<TTiaoMaSaoMiaoFrm>(nullptr, &usd, list);
        scan->show();
        return *scan;
    }
    // What the scanner sends: the code's keys, then Enter.
    void send(const QString &code)
    {
        QTest::keyClicks(scan->Edit_TiaoMaLuRu, code);
        QTest::keyClick(scan->Edit_TiaoMaLuRu, Qt::Key_Return);
    }
    QStringList lines()
    {
        QStringList out;
        for (const _TSaoMiaoJieGuoRec &l : scan->FDMemTable_MXNR.lines)
            out << QStringLiteral("%1x%2@%3%4").arg(l.MC).arg(l.SL).arg(FormatMoney(l.SJ_K2, QStringLiteral("#0.000")),
                                                     l.SHIFOUTEJIA ? QStringLiteral("*") : QString());
        return out;
    }

    // Declared before scan, so that by member order it is also destroyed after the dialog that
    // uses it.
    QVector<_TSaoMiaoJieGuoRec> list;
    std::unique_ptr<TTiaoMaSaoMiaoFrm> scan;
};

TEST_F(BarcodeScanTest, RepeatedScansMergeAndSharedCodesOfferCandidates)
{
    openScan();
    EXPECT_EQ(scan->Edit_HeJiJinE->text(), QStringLiteral("0.0"));
    // Spaces around the code must be ignored. Three scans at 2 per scan merge into one line of 6.
    for (int i = 0; i < 3; ++i)
        send(QStringLiteral("  6901234567892 "));
    send(QStringLiteral("6900000000011"));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("阿莫西林胶囊x6@12.350"), QStringLiteral("医用纱布x1@2.500")}));
    EXPECT_EQ(scan->Edit_XiangMuShuLiang->text(), QStringLiteral("2"));
    EXPECT_EQ(scan->Edit_HeJiShuLiang->text(), QStringLiteral("7"));
    // 6 x 12.35 = 74.10 plus 2.50 for the gauze gives 76.60. The line count is 2, while the
    // quantity adds up to 7.
    EXPECT_EQ(scan->Edit_HeJiJinE->text(), QStringLiteral("76.60"));
    EXPECT_TRUE(scan->Edit_TiaoMaLuRu->text().isEmpty());

    // One code on two items: the candidates, the code kept until the pick.
    send(QStringLiteral("SHARED01"));
    EXPECT_TRUE(scan->Popup_3ML->isVisible());
    EXPECT_EQ(scan->StringGrid_3MLJianSuo->rowCount(), 2);
    EXPECT_EQ(scan->Edit_TiaoMaLuRu->text(), QStringLiteral("SHARED01"));
    // The order of the candidates is not assumed: column 1 holds the item id, and whichever of the
    // two rows carries the exam is picked.
    const int examRow = scan->StringGrid_3MLJianSuo->item(0, 1)->text().toLongLong() == exam ? 0 : 1;
    scan->StringGrid_3MLJianSuoCellDblClick(examRow);
    EXPECT_EQ(lines().last(), QStringLiteral("血常规x3@20.000"));
    EXPECT_FALSE(scan->Popup_3ML->isVisible());

    // Unknown, locked or empty: nothing is added.
    exec(QStringLiteral("UPDATE G_3MMX SET ISLOCKED = TRUE WHERE MLSN = %1").arg(gauze));
    send(QStringLiteral("6900000000011"));
    EXPECT_EQ(lines().size(), 3);
    send(QStringLiteral("NOSUCHCODE"));
    send(QStringLiteral("   "));
    EXPECT_EQ(lines().size(), 3);
    EXPECT_TRUE(scan->Edit_TiaoMaLuRu->text().trimmed().isEmpty());

    // Removing asks; OK writes the lines back in order.
    scan->StringGrid_DengJi->setCurrentCell(1, 4);
    QTest::mouseClick(scan->Button_TiChuTiaoMu, Qt::LeftButton);
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("confirm: 确认剔除该扫描项目吗?\r\n名称: 医用纱布")));
    QTest::mouseClick(scan->Button_OK, Qt::LeftButton);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].MLSN, drug);
    EXPECT_EQ(list[1].MLSN, exam);
}

TEST_F(BarcodeScanTest, SpecialPriceIsFixedAtTheFirstScanAndZeroCounts)
{
    struct Case {
        // A null pointer keeps "no special price" apart from a special price of "0", which must
        // still be applied and starred.
        const char *special; // nullptr: none
        const char *line;
    };
    const Case cases[] = {{nullptr, "阿莫西林胶囊x4@12.350"}, {"0", "阿莫西林胶囊x4@0.000*"}, {"5.5", "阿莫西林胶囊x4@5.500*"}};
    for (const Case &c : cases) {
        // Clears the special prices of the previous case, since their validity periods would
        // overlap with the new one.
        exec(QStringLiteral("DELETE FROM G_3MMX_A4B1"));
        if (c.special) {
            ASSERT_TRUE(dm().SanDaMulu_TeJiaZengJia(&usd, SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02")),
                                                    drug, QDateTime::currentDateTime().addDays(-1),
                                                    QDateTime::currentDateTime().addDays(1), Yuan("12.35"),
                                                    Yuan(c.special), QString()));
        }
        // Empties the shared list so that the new dialog starts without lines. Two scans at 2 per
        // scan then give the x4 expected in every case.
        list.clear();
        openScan();
        send(QStringLiteral("6901234567892"));
        send(QStringLiteral("6901234567892"));
        EXPECT_EQ(lines(), QStringList{QString::fromUtf8(c.line)}) << (c.special ? c.special : "none");
    }
}

TEST_F(ChargingDeskTest, ScanButtonReplacesTheBillOnOkAndKeepsItOnEscape)
{
    ASSERT_TRUE(dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, gauze, 1, QStringLiteral("6900000000011")));
    openDesk();
    addBySearch(QStringLiteral("阿莫"), 2);
    const qint64 firstId = desk->FDMemTable_MXNR.Rows()[0].MINGXIJILUSN;
    auto scanOnce = [this](bool ok) {
        // The click on the scan button does not return while the modal dialog is open. The zero
        // timer is therefore queued first and fires inside the dialog's own event loop, where the
        // dialog can be found as the active modal widget.
        QTimer::singleShot(0, desk, [ok] {
            auto *d = qobject_cast<TTiaoMaSaoMiaoFrm *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            QTest::keyClicks(d->Edit_TiaoMaLuRu, QStringLiteral("6900000000011"));
            QTest::keyClick(d->Edit_TiaoMaLuRu, Qt::Key_Return);
            if (ok)
                QTest::mouseClick(d->Button_OK, Qt::LeftButton);
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseClick(child<QPushButton>("Button_SaoMiao"), Qt::LeftButton);
    };
    scanOnce(false);
    EXPECT_EQ(billNames(), QStringList{QStringLiteral("阿莫西林胶囊")});
    scanOnce(true);
    // The old line survives because the dialog starts from the bill's lines and OK hands the whole
    // list back. The bill is then rebuilt, at 24.70 + 2.50 = 27.20.
    EXPECT_EQ(billNames(), (QStringList{QStringLiteral("阿莫西林胶囊"), QStringLiteral("医用纱布")}));
    EXPECT_GT(desk->FDMemTable_MXNR.Rows()[0].MINGXIJILUSN, firstId) << "every line gets a new id";
    EXPECT_EQ(text("Edit_JinE_ZongJinE"), QStringLiteral("27.20"));
}

TEST_F(ChargingDeskTest, MemberPriceFollowsThePayersMembership)
{
    // The rate is a percentage of the normal price that remains to be paid, so 90 turns 10.00 into
    // 9.00.
    exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, SHOUFEIBILI) "
                        "VALUES ('VIP', '贵宾', TRUE, 90)"));
    item(QStringLiteral("推拿治疗"), _dbFieldValue_3MDLB_ZhenLiao, "10", 0);
    openDesk();
    // The plain caption is kept because the member's rate is later appended to it.
    const QString base = desk->MenuItem_ZhiXingHuiYuanJia->text();
    // A non-member: the item does nothing, even with the right.
    addBySearch(QStringLiteral("推拿"), 1);
    desk->MenuItem_ZhiXingHuiYuanJiaClick();
    EXPECT_EQ(text("Edit_JinE_ZongJinE"), QStringLiteral("10.00"));
    EXPECT_FALSE(desk->Label_HuiYuan->isVisible());

    ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&usd, int(patient), QStringLiteral("VIP"), QString()));
    // The membership was registered after the desk opened, and applying the payer again makes the
    // desk pick it up. This also clears the bill, which is why the item has to be added once more.
    desk->ApplyPayer(patient, QStringLiteral("王小明"), QStringLiteral("男"));
    EXPECT_TRUE(desk->Label_HuiYuan->isVisible());
    EXPECT_EQ(desk->Label_HuiYuan->text(), QStringLiteral("贵宾"));
    EXPECT_EQ(desk->MenuItem_ZhiXingHuiYuanJia->text(), base + QStringLiteral(" --   90.00 %"));
    EXPECT_TRUE(desk->FDMemTable_MXNR.IsEmpty()) << "a payer picked starts a new bill";
    addBySearch(QStringLiteral("推拿"), 1);
    desk->MenuItem_ZhiXingHuiYuanJiaClick();
    EXPECT_EQ(text("Edit_JinE_ZongJinE"), QStringLiteral("9.00"));

    // Withdrawn with the desk still open and the member price already applied. Restoring the
    // normal price must still work, while applying the member price again is refused and leaves
    // 10.00 in place.
    withhold({_TQuanXian_Rec::ShouFeiShiHuiYuanJia});
    desk->MenuItem_TiaoJia_B_HuiFuYuanJiaClick(); // 10613 alone restores
    EXPECT_EQ(text("Edit_JinE_ZongJinE"), QStringLiteral("10.00"));
    desk->MenuItem_ZhiXingHuiYuanJiaClick();
    EXPECT_EQ(errorsShown().last(), usd.NoPermitWarning(_TQuanXian_Rec::ShouFeiShiHuiYuanJia));
    EXPECT_EQ(text("Edit_JinE_ZongJinE"), QStringLiteral("10.00"));
}
