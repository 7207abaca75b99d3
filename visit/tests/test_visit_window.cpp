// The visit window as a doctor uses it: the old-patient list and its search,
// opening a patient (the six frames attached in their order, the caption,
// the thumbnails), a new patient from two typed texts, saving the card, and
// the family callout.
#include "VisitWindowFixture.h"

#include "UFrame_JiaTingDangAn.h"
#include "UMessageBus.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The tests compare whole lists, so a frame that is missing, repeated or out of place fails them.
const QStringList kFramesInOrder{QStringLiteral("TFrame_MenZhenRiZhi"), QStringLiteral("TFrame_YiZhu"),
                                 QStringLiteral("TFrame_GeRenZhangWu"), QStringLiteral("TFrame_FuJianZiLiao"),
                                 QStringLiteral("TFrame_JianKangJianCe"), QStringLiteral("TFrame_JiaTingDangAn")};

TEST_F(VisitWindowTest, TheListOpensWithTheTwoHundredLatestVisitsAndASearchListsUpToThreeHundred)
{
    // 340 archives visited one minute apart, every tenth of them sealed.
    exec(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 340) DO BEGIN "
        "INSERT INTO G_JCXXB (AAC001, AAC003, XB, ZUIJINJIUZHENSHIJIAN, ISLOCKED, JIATINGSN) VALUES "
        "(NEXT VALUE FOR SEQ_G_JCXXBAAC001, '病人' || LPAD(:I, 3, '0'), '女', "
        "DATEADD(:I MINUTE TO TIMESTAMP '2024-01-01 08:00'), IIF(MOD(:I, 10) = 0, TRUE, FALSE), -1); "
        "I = I + 1; END END"));
    // Opened after the rows are in, so its first reading sees them. Of the 340, those with I = 0,
    // 10, ... 330 are sealed: 34 rows, which leaves 306, plus the fixture's patient.
    openWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("门诊就诊处理"));
    const QStringList first = listedNames();
    // The opening list stops at 200 although 307 archives could be shown.
    ASSERT_EQ(first.size(), 200);
    // Newest visit first; the fixture's patient was seen now.
    EXPECT_EQ(first.at(0), QStringLiteral("王小明"));
    EXPECT_EQ(first.at(1), QStringLiteral("病人339"));
    EXPECT_EQ(first.at(2), QStringLiteral("病人338"));
    EXPECT_FALSE(first.contains(QStringLiteral("病人330"))) << "sealed";
    EXPECT_EQ(window->TabControl_DangAn->currentWidget(), window->TabItem_LaoBingRen);

    window->Edit_JianSuoBingRen->setText(QStringLiteral("病人"));
    const QStringList found = listedNames();
    ASSERT_EQ(found.size(), 300); // of the 306 not sealed
    // 病人000 would come first by name, but it is one of the sealed ones.
    EXPECT_EQ(found.at(0), QStringLiteral("病人001")) << "by name";
    window->Edit_JianSuoBingRen->clear();
    // Clearing the text does not go back to the opening 200: the list stays at the limit of a
    // search, in the order of the latest visit.
    ASSERT_EQ(listedNames().size(), 300);
    // Position 0 belongs to the fixture's patient again.
    EXPECT_EQ(listedNames().at(1), QStringLiteral("病人339")) << "by the latest visit again";
    // A name ending in 0 belongs to a multiple of 10, that is, to a sealed archive.
    for (const QString &name : listedNames())
        EXPECT_FALSE(name.endsWith(QLatin1Char('0')) && name.startsWith(QStringLiteral("病人"))) << name.toStdString();
}

TEST_F(VisitWindowTest, ASearchFindsTheTextInItsColumnsAsTypedAndThePinyinInAnyCase)
{
    // Five archives, each made to answer or to miss particular searches below.
    person(QStringLiteral("张三丰"), [](TPatientData &p) { p.lxdh = QStringLiteral("13912345678"); });
    person(QStringLiteral("O'Neil"), [](TPatientData &p) { p.lxdz_txdz = QStringLiteral("人民路12号"); });
    person(QStringLiteral("李四"), [](TPatientData &p) {
        p.card_hyk = QStringLiteral("VIP0088");
        p.bm1 = QStringLiteral("B_17");
    });
    // Shares both the initials and the phone fragment 2345 with the first person, so it would turn
    // up in two cases if sealing did not hold it back.
    seal(person(QStringLiteral("张三"), [](TPatientData &p) { p.lxdh = QStringLiteral("13912345000"); }));
    // Just his identity number contains 1101011990, so an empty result shows that this column is
    // left out.
    person(QStringLiteral("赵六"), [](TPatientData &p) { p.aac002 = QStringLiteral("110101199003077777"); });
    openWindow();
    // Typed text and expected names. The stored code B_17 serves as the test of the wildcards: as
    // an SQL pattern B%1 would match it, so the empty result shows that the percent sign is taken
    // literally. An underscore used as a wildcard would match far more than the one archive
    // expected.
    const struct {
        const char *typed;
        QStringList names;
    } cases[] = {
        {"zsf", {QStringLiteral("张三丰")}},       // initials stored in capitals
        {"ZS", {QStringLiteral("张三丰")}},        // the sealed 张三 never
        {"2345", {QStringLiteral("张三丰")}},      // a phone fragment
        {"O'N", {QStringLiteral("O'Neil")}},       // a quote is a character like any other
        {"人民路", {QStringLiteral("O'Neil")}},    // the postal address
        {"vip", {}},                               // the card number as typed
        {"VIP00", {QStringLiteral("李四")}},
        {"B_1", {QStringLiteral("李四")}},         // custom code 1
        {"B%1", {}},                               // "%" and "_" are themselves
        {"_", {QStringLiteral("李四")}},
        {"1101011990", {}},                        // the identity number is not searched
        {" 李四 ", {QStringLiteral("李四")}},       // trimmed
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        window->Edit_JianSuoBingRen->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(listedNames(), c.names);
    }
    // The field takes no more characters than the search allows for.
    EXPECT_EQ(window->Edit_JianSuoBingRen->maxLength(), kVisitPatientSearchTextMax);
}

TEST_F(VisitWindowTest, OpeningAPatientAttachesTheSixFramesInOrderEveryTimeAndNeverWithoutOne)
{
    QStringList attached;
    // Set on the class and before a window exists, because opening on a patient attaches the
    // frames at once.
    TMenZhenJiuZhenFrm::SetAttachObserver([&](const QString &frame) { attached << frame; });
    openWindow(-1);
    EXPECT_TRUE(attached.isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("门诊就诊处理"));

    openWindow(patient);
    // One reading of a patient attaches the six frames exactly once.
    EXPECT_EQ(attached, kFramesInOrder);
    EXPECT_EQ(window->TabControl_DangAn->currentWidget(), window->TabItem_DangAn);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("王小明(男)"))) << window->windowTitle().toStdString();
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("岁")));
    EXPECT_EQ(window->PatientCard->Edit_AAC003->text(), QStringLiteral("王小明"));

    // From the list, from a save and from a new patient: the same six again.
    const qint64 other = person(QStringLiteral("李梅"));
    attached.clear();
    // Moved to another page first, so that the return to the first page on opening a patient can
    // be seen.
    window->TabControl_ChuLi->setCurrentWidget(window->TabItem_FuJian);
    window->Edit_JianSuoBingRen->setText(QStringLiteral("李梅"));
    openFromList(other);
    EXPECT_EQ(attached, kFramesInOrder);
    EXPECT_EQ(window->TabControl_ChuLi->currentWidget(), window->TabItem_MenZhenYiZhu);
    EXPECT_TRUE(window->SpeedButton_MenZhenYiZhu->isChecked());
    attached.clear();
    // Saving reads the patient again, which attaches the frames a second time.
    window->Button_Save->click();
    EXPECT_EQ(attached, kFramesInOrder);
    attached.clear();
    // The answers wait in a queue for the next input dialog: the name, then the sex as the dialog
    // offers it.
    queryAnswers << QStringList{QStringLiteral("孙七"), QStringLiteral("男 女")};
    window->Button_XinBingRenJiuZhen->click();
    EXPECT_EQ(attached, kFramesInOrder);

    // A number that reads nothing leaves the window empty, without a word.
    attached.clear();
    shown.clear();
    // An unknown number given at opening is passed over in silence; choosing a vanished patient
    // from the list is reported instead, as the saving test shows.
    openWindow(987654);
    EXPECT_TRUE(attached.isEmpty());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("门诊就诊处理"));
}

TEST_F(VisitWindowTest, TwoWindowsKeepTheirOwnPatientsAndThumbnails)
{
    // The sender is kept with each number, since both windows post the same kind of message and
    // the sender alone tells them apart.
    QList<QPair<QObject *, int>> thumbnails;
    const int subscription = TMessageManager::DefaultManager().SubscribeToMessage<TUserWM_ZhuChuangKou_SuoLueTu>(
        [&](QObject *sender, const TUserWM_ZhuChuangKou_SuoLueTu &m) { thumbnails << qMakePair(sender, int(m.m_BianHao)); });
    const qint64 second = person(QStringLiteral("李梅"));
    auto one = std::make_unique<TMenZhenJiuZhenFrm>(nullptr, &usd, patient);
    auto two = std::make_unique<TMenZhenJiuZhenFrm>(nullptr, &usd, second);
    // Plain addresses, kept for comparison. They are still compared after the windows are gone,
    // and are not used to reach into them.
    QObject *const first = one.get();
    QObject *const other = two.get();
    // Opening on a patient posts 2 and then 1, with the window itself as the sender.
    EXPECT_EQ(thumbnails, (QList<QPair<QObject *, int>>{{first, 2}, {first, 1}, {other, 2}, {other, 1}}));

    thumbnails.clear();
    // Handed to the fixture because its helpers work on that window; the address, and so the
    // sender, stays the same.
    window = std::move(one);
    const qint64 third = person(QStringLiteral("赵六"));
    window->Edit_JianSuoBingRen->setText(QStringLiteral("赵六"));
    openFromList(third);
    EXPECT_EQ(window->m_CurrentPatientData.aac001.toLongLong(), third);
    EXPECT_EQ(two->m_CurrentPatientData.aac001.toLongLong(), second);
    EXPECT_EQ(two->PatientCard->Edit_AAC003->text(), QStringLiteral("李梅"));
    EXPECT_TRUE(two->windowTitle().startsWith(QStringLiteral("李梅")));
    // Changing the patient in an open window posts 2 alone, and nothing comes from the other
    // window.
    EXPECT_EQ(thumbnails, (QList<QPair<QObject *, int>>{{first, 2}}));

    thumbnails.clear();
    // Destroyed in this order, which is the order of the two closing messages expected below.
    two.reset();
    window.reset();
    EXPECT_EQ(thumbnails, (QList<QPair<QObject *, int>>{{other, 3}, {first, 3}}));
    // The subscriber writes into a local list, so it is removed before that list goes out of
    // scope.
    TMessageManager::DefaultManager().Unsubscribe(subscription);
}

TEST_F(VisitWindowTest, ANewPatientTakesHisSexFromTheTypedTextAndTheBirthDateGlows)
{
    openWindow();
    // The blanks around the name are there because the dialog is offered this text; the stored
    // name has to be trimmed in any case.
    window->Edit_JianSuoBingRen->setText(QStringLiteral("  钱八  "));
    // Name and sex as typed, and the sex expected in the archive. A text holding both characters
    // gives 男, 女的 gives 女, and a text with neither is refused, as is an empty name.
    const struct {
        const char *name;
        const char *sex;
        const char *stored; // empty: refused
    } cases[] = {
        {"钱八", "男 女", "男"}, // the text as offered
        {"孙女士", "女的", "女"},
        {"周九", "xy", ""},
        {"", "男", ""},
        {"  吴十  ", "  女  ", "女"},
        {"O'Hara", "男", "男"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = count(QStringLiteral("G_JCXXB"));
        shown.clear();
        // Queued before the click, since the dialog takes its answers while the click is being
        // handled.
        queryAnswers << QStringList{QString::fromUtf8(c.name), QString::fromUtf8(c.sex)};
        window->Button_XinBingRenJiuZhen->click();
        // An empty expected value marks a refusal: one error and the same number of archives as
        // before.
        if (*c.stored == '\0') {
            EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvPatientDataFrm_Create_ErrOr});
            EXPECT_EQ(count(QStringLiteral("G_JCXXB")), before);
            continue;
        }
        const qint64 created = window->m_CurrentPatientData.aac001.toLongLong();
        ASSERT_GT(created, 0);
        EXPECT_EQ(count(QStringLiteral("G_JCXXB")), before + 1);
        // Read back from the database and not from the card, to prove what was really stored.
        const TPatientData stored = dm().RenYuan_DuQuDangAn(created, &usd);
        EXPECT_EQ(stored.aac003.toString(), QString::fromUtf8(c.name).trimmed());
        EXPECT_EQ(stored.xb.toString(), QString::fromUtf8(c.stored));
        // The search code is made from the trimmed name, which is what lets a new patient be found
        // by his initials.
        EXPECT_EQ(stored.jsm.toString(), TjzqFunPack::jzqGetHZPinYin(QString::fromUtf8(c.name).trimmed()));
        // The birth date starts as today, a mere placeholder; the glow checked below points the
        // operator to it.
        EXPECT_EQ(stored.csrq.toDateTime().date(), QDate::currentDate());
        EXPECT_EQ(window->TabControl_DangAn->currentWidget(), window->TabItem_DangAn);
        EXPECT_TRUE(glows(window->PatientCard->Edit_CSRQ));
    }
    // The dialog was offered the search text and "男 女".
    EXPECT_EQ(prompts.first(), _ucsvT_InputBox_Title);

    // A long name is cut to the archive's column as it is typed.
    queryAnswers << QStringList{QString(60, QChar(u'名')), QStringLiteral("男")};
    window->Button_XinBingRenJiuZhen->click();
    EXPECT_EQ(dm().RenYuan_DuQuDangAn(window->m_CurrentPatientData.aac001.toLongLong(), &usd).aac003.toString(),
              QString(50, QChar(u'名')));

    // Cancelled: nothing.
    const int before = count(QStringLiteral("G_JCXXB"));
    // No answers are queued this time, and the fixture treats that as a cancelled dialog.
    window->Button_XinBingRenJiuZhen->click();
    EXPECT_EQ(count(QStringLiteral("G_JCXXB")), before);
}

TEST_F(VisitWindowTest, SavingRefusesWithoutAPatientANameOrASexAndReportsAFailedUpdate)
{
    openWindow();
    // Nobody is open, so there is nothing to save; the glow leads to the button that creates a
    // patient.
    window->Button_Save->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvPatientDataFrm_Save_NULLError});
    EXPECT_TRUE(glows(window->Button_XinBingRenJiuZhen));

    const qint64 gone = person(QStringLiteral("李梅"));
    openWindow(patient);
    window->Edit_JianSuoBingRen->setText(QStringLiteral("李梅"));
    // Deleted behind the window's back, after the search has listed the row, so the list offers a
    // patient who no longer exists.
    exec(QStringLiteral("DELETE FROM G_JCXXB WHERE AAC001 = %1").arg(gone));
    shown.clear();
    openFromList(gone);
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvPatientDataFrm_Load_Error});
    // The card still shows 王小明, but nobody is on display: saving is refused.
    EXPECT_EQ(window->PatientCard->Edit_AAC003->text(), QStringLiteral("王小明"));
    shown.clear();
    window->Button_Save->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvPatientDataFrm_Save_NULLError});

    openWindow(patient);
    // Blanks alone do not count as a name.
    window->PatientCard->Edit_AAC003->setText(QStringLiteral("   "));
    window->Button_Save->click();
    EXPECT_EQ(balloon(window.get()), _ucsvPatientDataFrm_Save_NeedNameError);
    EXPECT_TRUE(glows(window->PatientCard->Edit_AAC003));
    // Closed so that the next balloon read is that of the next refusal and not this one.
    closeBalloons(window.get());
    window->PatientCard->Edit_AAC003->setText(QStringLiteral("王晓明"));
    // The name is valid now, which leaves the sex, with nothing selected, as the reason for the
    // refusal.
    window->PatientCard->ComboBox_XB->setCurrentIndex(-1);
    window->Button_Save->click();
    EXPECT_EQ(balloon(window.get()), _ucsvPatientDataFrm_Save_NeedSexError);
    // Neither refused save has touched the stored name.
    EXPECT_EQ(dm().RenYuan_DuQuDangAn(patient, &usd).aac003.toString(), QStringLiteral("王小明"));
    closeBalloons(window.get());

    // The database refuses the update: the operator is told why, and the
    // card keeps what he typed.
    window->PatientCard->ComboBox_XB->setCurrentIndex(1);
    // An exception raised by a trigger before each update of an archive makes the database itself
    // refuse the save, with a text that can be looked for in the message.
    exec(QStringLiteral("CREATE EXCEPTION PDX_TEST_FAILURE 'injected failure'"));
    exec(QStringLiteral("CREATE TRIGGER PDX_TEST_NO_UPDATE FOR G_JCXXB ACTIVE BEFORE UPDATE POSITION 0 AS "
                        "BEGIN EXCEPTION PDX_TEST_FAILURE; END"));
    shown.clear();
    window->Button_Save->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("error: ") + _ucsvT_CaoZuo_ShiBai)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("injected failure")));
    EXPECT_EQ(window->PatientCard->Edit_AAC003->text(), QStringLiteral("王晓明"));
    // With the trigger gone the same card is saved without being retyped, so the failed attempt
    // must have kept the name and the sex.
    exec(QStringLiteral("DROP TRIGGER PDX_TEST_NO_UPDATE"));

    shown.clear();
    window->Button_Save->click();
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    const TPatientData saved = dm().RenYuan_DuQuDangAn(patient, &usd);
    EXPECT_EQ(saved.aac003.toString(), QStringLiteral("王晓明"));
    EXPECT_EQ(saved.xb.toString(), QStringLiteral("女"));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("王晓明(女)")));
    // A successful save also clears the card's mark for unsaved changes.
    EXPECT_FALSE(window->PatientCard->UnsavedMark());
}

TEST_F(VisitWindowTest, AMembershipTheDatabaseRefusesOnSavingIsReportedAndNotShownAsDone)
{
    // A second type of membership is needed, so that the refused choice (02) differs from the one
    // stored by the other desk (01).
    exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, SHOUFEIBILI) "
                        "VALUES ('02', '金卡会员', TRUE, 90)"));
    openWindow(patient);
    QComboBox *type = window->PatientCard->ComboBox_HuiYuanLeiXing;
    ASSERT_EQ(window->PatientCard->MemberTypeChosen(), _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan);
    // Another desk makes him a member while this card still shows none.
    ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&usd, int(patient), QStringLiteral("01"), QString()));
    // Chosen by the number stored with the entry, so the test does not depend on the order of the
    // list.
    type->setCurrentIndex(type->findData(QStringLiteral("02")));
    shown.clear();
    window->Button_Save->click();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("error: ") + _ucsvT_CaoZuo_ShiBai)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("该病人已经是会员"))) << shown[0].toStdString();
    // The card shows the membership as stored, not the refused choice.
    EXPECT_EQ(window->PatientCard->MemberTypeChosen(), QStringLiteral("01"));
    // The database still holds the other desk's type, so the refused choice has overwritten
    // nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT HUIYUANLEIXINGHAO FROM G_JCXXB_A3 WHERE AAC001 = %1").arg(patient)).toString(),
              QStringLiteral("01"));

    // A change that goes through says nothing.
    type->setCurrentIndex(type->findData(QStringLiteral("02")));
    shown.clear();
    window->Button_Save->click();
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    EXPECT_EQ(window->PatientCard->MemberTypeChosen(), QStringLiteral("02"));
}

TEST_F(VisitWindowTest, TheFamilyCalloutOpensOnlyOnAPatientAndTogglesShowingHisFamily)
{
    openWindow();
    window->CornerButton_JiaTingDangAn->click();
    EXPECT_FALSE(window->Callout_JiaTingDangAn->isVisible());

    const qint64 wife = person(QStringLiteral("李梅"));
    // The family gets the patient and one other person, which makes the two rows expected in the
    // callout.
    const qint64 family = dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral("F-001"));
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, family, patient));
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, family, wife));
    openWindow(patient);
    window->CornerButton_JiaTingDangAn->click();
    EXPECT_TRUE(window->Callout_JiaTingDangAn->isVisible());
    EXPECT_EQ(window->Frame_JiaTingDangAn1->FDQuery_JiaTingDangAn->RecordCount(), 2);
    // The same button closes what it opened. The callout is then opened again so that its own
    // close button can be tried as well.
    window->CornerButton_JiaTingDangAn->click();
    EXPECT_FALSE(window->Callout_JiaTingDangAn->isVisible());
    window->CornerButton_JiaTingDangAn->click();
    window->Button_GuanBiJiaTingDangAn->click();
    EXPECT_FALSE(window->Callout_JiaTingDangAn->isVisible());
}

TEST_F(VisitWindowTest, EnterInACardFieldMovesOnAsTabDoes)
{
    openWindow(patient);
    window->PatientCard->Edit_AAC003->setFocus();
    QTest::keyClick(window->PatientCard->Edit_AAC003, Qt::Key_Return);
    // The window is asked for its own focus widget, which does not depend on its being the active
    // window on the desktop.
    EXPECT_NE(window->focusWidget(), window->PatientCard->Edit_AAC003);
    // The key moves the focus and leaves the text of the field as it was.
    EXPECT_EQ(window->PatientCard->Edit_AAC003->text(), QStringLiteral("王小明"));
}

} // namespace
