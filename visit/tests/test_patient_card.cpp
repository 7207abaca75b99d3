// The patient card: what it stores of typed weights, heights and birth
// dates, the birth-date aids, the photo files it takes, and the member type.
#include "VisitFixture.h"

#include "UPatientCard.h"
#include "UPatientCardRules.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

TEST(PatientCardRules, WeightAndHeightOutsideTheirRangesAreNotMeasured)
{
    // One text is given to both functions, and -1 stands for not measured.
    struct Case {
        const char *text;
        double weight;
        double height;
    };
    // Weight accepts 1 and 200 but neither 0.5 nor 250. Height accepts 200 and 250 but not 19.9,
    // so a single text can be good for one and not for the other. Empty, malformed and negative
    // texts count as not measured, not as errors.
    const Case cases[] = {{"0.5", -1, -1}, {"1", 1, -1},    {"200", 200, 200}, {"250", -1, 250},
                          {"19.9", 19.9, -1}, {"", -1, -1}, {"7-", -1, -1},    {"-3", -1, -1}};
    for (const Case &c : cases) {
        EXPECT_EQ(CardWeight(QString::fromLatin1(c.text)), c.weight) << c.text;
        EXPECT_EQ(CardHeight(QString::fromLatin1(c.text)), c.height) << c.text;
    }
}

TEST(PatientCardRules, TheZodiacMenuOffersTenYearsWithTheAgeOfPastOnes)
{
    // The years lie twelve apart: 1912 + 9 * 12 = 2020. The age is the plain difference of years,
    // 2025 - 1912 = 113.
    const QVector<TZodiacYear> rat = ZodiacYears(1, 2025);
    ASSERT_EQ(rat.size(), 10);
    EXPECT_EQ(rat.first().text, QStringLiteral("1912年--113岁"));
    EXPECT_EQ(rat.last().text, QStringLiteral("2020年--5岁"));
    // The twelfth animal runs from 1923 to 1923 + 108 = 2031. That lies after 2025, so the text
    // has no age.
    const QVector<TZodiacYear> pig = ZodiacYears(12, 2025);
    EXPECT_EQ(pig.first().year, 1923);
    EXPECT_EQ(pig.last().text, QStringLiteral("2031年"));
    // Month and day come from the reference date. 29 February does not exist in 2021, so the day
    // falls back to the 28th.
    EXPECT_EQ(ZodiacBirthDate(2021, QDate(2024, 2, 29)), QDate(2021, 2, 28));
    EXPECT_EQ(ZodiacBirthDate(1988, QDate(2025, 7, 9)), QDate(1988, 7, 9));
}

TEST(PatientCardRules, AnIdentityNumberGivesItsBirthDateOnlyWhenItChecks)
{
    // A small x is accepted as the check character. The 15-digit form further down has a two-digit
    // year and no check character: 491231 becomes 19491231. Any other length gives an empty text.
    EXPECT_EQ(BirthDateTextOfID(QStringLiteral("11010519491231002x")), QStringLiteral("19491231"));
    EXPECT_EQ(BirthDateTextOfID(QStringLiteral("110105194912310021")), QString()) << "wrong check character";
    EXPECT_EQ(BirthDateTextOfID(QStringLiteral("110105491231002")), QStringLiteral("19491231"));
    EXPECT_EQ(BirthDateTextOfID(QStringLiteral("1101051949")), QString());
}

// Holds one card at a time and works directly against the test database. Most tests open the card
// of the stored patient, change its edits, save, and then open a new card or query the table to
// see what was kept.
class PatientCardTest : public VisitTest
{
protected:
    void TearDown() override
    {
        card.reset();
        // The responder is set on the class, not on a card, so without this it would still answer
        // in the next test.
        TPatientCard::SetPictureFileResponder(nullptr);
        VisitTest::TearDown();
    }
    // Replaces the card held so far. A reference from an earlier open() or visitCard() is dangling
    // after this call, so callers go on with the new one.
    TPatientCard &open(TPatientCardKind kind)
    {
        card = std::make_unique<TPatientCard>(kind);
        card->SetSession(&usd);
        card->resize(760, 560);
        card->show();
        return *card;
    }
    // The card of the stored patient, as the visit window shows it.
    TPatientCard &visitCard()
    {
        TPatientCard &c = open(TPatientCardKind::Visit);
        // The record is read from the database on each call, which is why a second visitCard()
        // after a save shows what was really stored.
        c.ShowPatient(dm().RenYuan_DuQuDangAn(patient, &usd));
        return c;
    }
    // Reads the column past the card; a NULL comes back as an invalid date and time.
    QDateTime storedBirth()
    {
        return scalar(QStringLiteral("SELECT CSRQ FROM G_JCXXB WHERE AAC001 = %1").arg(patient)).toDateTime();
    }
    // Saves the visit card as the visit window does.
    bool save(TPatientCard &c)
    {
        // Starts from the stored record and lets the card write over it, so fields the card leaves
        // alone keep their values. This local hides the fixture's message list of the same name.
        TPatientData shown = dm().RenYuan_DuQuDangAn(patient, &usd);
        // A refusing card ends the save here, before anything is written.
        if (!c.CardToPatientData(shown, false))
            return false;
        EXPECT_TRUE(dm().RenYuan_XiuGaiDangAn(shown, &usd));
        // The member type is kept apart from the record and applied after it. A failure in either
        // write is reported by its EXPECT; the return value speaks only of the card's own check.
        EXPECT_TRUE(c.ApplyMemberTypeOnSave(patient)) << dm().LastFailure().Reason.toStdString();
        return true;
    }

    std::unique_ptr<TPatientCard> card;
    // The directory and the files written to it are removed when the fixture is destroyed.
    QTemporaryDir files;
};

TEST_F(PatientCardTest, ATypedBirthDateIsStoredAndNothingTypedNeverOverwritesTheStoredOne)
{
    struct Case {
        const char *text;
        bool refused;
        QDate stored; // invalid: as it was
    };
    const QDate before(1980, 3, 14);
    // An empty text and 18991230 both count as nothing typed: the save succeeds and the old date
    // stays. Seven digits and 30 February are refused instead, and the old date stays as well.
    const Case cases[] = {{"20200501", false, QDate(2020, 5, 1)},
                          {"", false, before},
                          {"18991230", false, before},
                          {"2020051", true, before},
                          {"20200230", true, before}};
    for (const Case &c : cases) {
        // Put back in each pass, because the first case really changes the date and the others
        // expect to find 14 March 1980.
        exec(QStringLiteral("UPDATE G_JCXXB SET CSRQ = TIMESTAMP '1980-03-14 07:00:00' WHERE AAC001 = %1").arg(patient));
        TPatientCard &v = visitCard();
        v.Edit_CSRQ->setText(QString::fromLatin1(c.text));
        // save() answers true on success, so its negation is compared with refused.
        EXPECT_EQ(!save(v), c.refused) << c.text;
        // A refusal must explain itself in a balloon, and an accepted date must not raise one.
        EXPECT_EQ(balloon(&v).isEmpty(), !c.refused) << c.text;
        EXPECT_EQ(storedBirth().date(), c.stored) << c.text;
        if (c.stored == QDate(2020, 5, 1)) {
            EXPECT_NE(storedBirth().time(), QTime(0, 0)) << "the current time of day";
        }
    }

    // A new archive without a birth date takes the current time.
    TPatientCard &desk = open(TPatientCardKind::Desk);
    desk.Edit_AAC003->setText(QStringLiteral("新人"));
    desk.ComboBox_XB->setCurrentIndex(1);
    TPatientData fresh;
    fresh.EmptyAllValues();
    ASSERT_TRUE(desk.CardToPatientData(fresh, true));
    // A minute is allowed, as the clock moves on between filling the record and this comparison.
    EXPECT_LE(qAbs(fresh.csrq.toDateTime().secsTo(QDateTime::currentDateTime())), 60);
    // An archive stored without a birth date shows none, and keeps none.
    exec(QStringLiteral("UPDATE G_JCXXB SET CSRQ = NULL WHERE AAC001 = %1").arg(patient));
    TPatientCard &unknown = visitCard();
    EXPECT_EQ(unknown.Edit_CSRQ->text(), QString());
    // Without a birth date there is no age to work out, so the age edit carries the error text.
    EXPECT_EQ(unknown.Edit_NianLing->text(), _ucsvT_Person_Birthday_CuoWu);
    // The same empty edit that gave a new archive the current time leaves an existing one at NULL.
    // The second argument of CardToPatientData, true for a new archive, tells the two apart.
    ASSERT_TRUE(save(unknown));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT CSRQ FROM G_JCXXB WHERE AAC001 = %1").arg(patient)).isNull());
}

TEST_F(PatientCardTest, WeightAndHeightAreStoredInRangeAndShownEmptyOtherwise)
{
    TPatientCard &v = visitCard();
    // 0.5 is below the weight range and comes back empty; 250 is within the height range and comes
    // back with two decimals.
    v.Edit_TIZHONG->setText(QStringLiteral("0.5"));
    v.Edit_SHENGAO->setText(QStringLiteral("250"));
    ASSERT_TRUE(save(v));
    TPatientCard &again = visitCard();
    EXPECT_EQ(again.Edit_TIZHONG->text(), QString());
    EXPECT_EQ(again.Edit_SHENGAO->text(), QStringLiteral("250.00"));
    again.Edit_TIZHONG->setText(QStringLiteral("200"));
    // The height held 250 before. A value out of range replaces it with not measured, unlike an
    // empty birth date, which leaves the stored one in place.
    again.Edit_SHENGAO->setText(QStringLiteral("19.9"));
    ASSERT_TRUE(save(again));
    TPatientCard &third = visitCard();
    EXPECT_EQ(third.Edit_TIZHONG->text(), QStringLiteral("200.00"));
    EXPECT_EQ(third.Edit_SHENGAO->text(), QString());
}

TEST_F(PatientCardTest, TheVisitCardWritesBackWhatItDoesNotShowAndTheDeskGivesNothingOfIt)
{
    // Sets columns by SQL so that their values cannot have come from the card.
    exec(QStringLiteral("UPDATE G_JCXXB SET CONTACTPERSONTEL = '13900000000', CARD_QT = 'QT-7', ABOXUEXING = 'A型' "
                        "WHERE AAC001 = %1")
             .arg(patient));
    TPatientCard &v = visitCard();
    // The blanks around the text are expected to be gone in the record.
    v.ComboEdit_ALLERGYDRUG->setEditText(QStringLiteral("  有青霉素过敏史 "));
    TPatientData shown = dm().RenYuan_DuQuDangAn(patient, &usd);
    ASSERT_TRUE(v.CardToPatientData(shown, false));
    EXPECT_EQ(shown.ContactPersonTel.toString(), QStringLiteral("13900000000"));
    EXPECT_EQ(shown.card_qt.toString(), QStringLiteral("QT-7"));
    EXPECT_EQ(shown.ABOXueXing.toString(), QStringLiteral("A型"));
    EXPECT_EQ(shown.AllergyDrug.toString(), QStringLiteral("有青霉素过敏史"));

    TPatientCard &desk = open(TPatientCardKind::Desk);
    desk.ShowPatient(dm().RenYuan_DuQuDangAn(patient, &usd));
    desk.Edit_AAC002->setText(QStringLiteral("11010519491231002x"));
    // Starts with nothing but the key, so whatever is valid afterwards was put there by the desk
    // card. The fields it does not handle stay invalid, which differs from being empty, while
    // CARD_QT is still passed on.
    TPatientData entered;
    entered.aac001 = patient;
    ASSERT_TRUE(desk.CardToPatientData(entered, false));
    EXPECT_FALSE(entered.ContactPersonTel.isValid());
    EXPECT_FALSE(entered.AllergyDrug.isValid());
    EXPECT_EQ(entered.card_qt.toString(), QStringLiteral("QT-7"));
    EXPECT_EQ(entered.aac002.toString(), QStringLiteral("11010519491231002X")) << "the desk upper-cases";
    EXPECT_EQ(entered.aac001.toLongLong(), patient);
}

TEST_F(PatientCardTest, TypingTheNameOrAValidIdentityNumberFillsTheCodeAndTheBirthDate)
{
    TPatientCard &none = open(TPatientCardKind::Visit);
    // Key presses are sent instead of setText because Qt signals a user's edit, textEdited, only
    // for those.
    QTest::keyClicks(none.Edit_AAC003, QStringLiteral("a"));
    EXPECT_EQ(balloon(&none), _ucsvPatientDataFrm_Save_NULLError);
    EXPECT_TRUE(none.UnsavedMark());
    // With no patient on display, typing a name raises the balloon, sets the unsaved mark and
    // changes the shadow colour.
    EXPECT_EQ(none.ShadowColor(), 0xFF0000FFu);

    TPatientCard &v = visitCard();
    // Filling the card from a record does not count as an edit.
    EXPECT_FALSE(v.UnsavedMark());
    v.Edit_AAC003->clear();
    QTest::keyClicks(v.Edit_AAC003, QStringLiteral("Li"));
    // Latin letters are carried into the code unchanged.
    EXPECT_EQ(v.Edit_JSM->text(), QStringLiteral("Li"));
    EXPECT_TRUE(v.UnsavedMark());
    QTest::keyClicks(v.Edit_AAC002, QStringLiteral("110105194912310021"));
    EXPECT_EQ(v.Edit_CSRQ->text(), QStringLiteral("19800314")) << "an invalid number leaves the date alone";
    // Cleared first, since typed keys are added to the text already there.
    v.Edit_AAC002->clear();
    QTest::keyClicks(v.Edit_AAC002, QStringLiteral("11010519491231002x"));
    EXPECT_EQ(v.Edit_CSRQ->text(), QStringLiteral("19491231"));
    EXPECT_FALSE(v.Edit_NianLing->text().isEmpty());
    EXPECT_NE(v.Edit_NianLing->text(), _ucsvT_Person_Birthday_CuoWu);
    // Showing a record again takes the unsaved mark off, even though edits were pending.
    v.ShowPatient(dm().RenYuan_DuQuDangAn(patient, &usd));
    EXPECT_FALSE(v.UnsavedMark());

    // A lunar birth date: the first day of the first month of 2020 is
    // 25 January 2020; a cancelled box changes nothing.
    inputs = {QDate(2020, 1, 1)};
    // One date is queued, and this first trigger uses it up. The second finds no answer, which
    // stands for cancelling the box.
    v.findChild<QAction *>(QStringLiteral("MenuItem_NongLi"))->trigger();
    EXPECT_EQ(v.Edit_CSRQ->text(), QStringLiteral("20200125"));
    EXPECT_TRUE(prompts.contains(_ucsvPatientDataFrm_NongLiChuShengRiQi));
    v.findChild<QAction *>(QStringLiteral("MenuItem_NongLi"))->trigger();
    EXPECT_EQ(v.Edit_CSRQ->text(), QStringLiteral("20200125"));

    // The zodiac menu: twelve animals after its header, ten years each.
    v.ShowBirthDateMenu();
    // The header is entry 0, so the animals are entries 1 to 12 and their index equals the number
    // ZodiacYears takes: 1 is the rat.
    const QList<QAction *> animals = v.MenuItem_ShengXiao->actions();
    ASSERT_EQ(animals.size(), 13);
    EXPECT_FALSE(animals.first()->isEnabled());
    QMenu *rat = animals.at(1)->menu();
    ASSERT_TRUE(rat);
    ASSERT_EQ(rat->actions().size(), 10);
    rat->actions().first()->trigger();
    v.PopupMenu_ChuShengRiQi->hide();
    // Only the year is compared, because month and day follow the day on which the test runs.
    EXPECT_TRUE(v.Edit_CSRQ->text().startsWith(QStringLiteral("1912")));
}

TEST_F(PatientCardTest, PictureFilesAreTakenByTheirContentAndStoredForThePatientOnDisplay)
{
    // The file is closed when f goes out of scope, so its bytes are on disk before a card opens
    // the returned path.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(files.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // Produces a genuine picture file in memory; its size of 40 by 30 is what the imported photo
    // is compared with.
    const auto encoded = [](const char *format) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(0xFF336699);
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        picture.save(&b, format);
        return b.data();
    };
    const QByteArray png = encoded("PNG");
    // A 1x1 GIF89a picture.
    const QByteArray gif = QByteArray::fromHex(
        "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
    struct Case {
        const char *name;
        QByteArray bytes;
        QString error; // empty: taken
    };
    // The names disagree with the contents on purpose. PNG data called .jpg is taken, while BMP
    // and GIF data are refused under the same ending. The halved PNG is recognised by its
    // beginning but cannot be decoded, so it ends in a different error.
    const Case cases[] = {{"bild.jpg", png, {}},
                          {"bmp.jpg", encoded("BMP"), _ucsvFuJianZiLiao_LoadImageError1},
                          {"gif.jpg", gif, _ucsvFuJianZiLiao_LoadImageError1},
                          {"cut.png", png.left(png.size() / 2), QStringLiteral("保存选择的图片文件错误")}};
    for (const Case &c : cases) {
        // Emptied in each pass; otherwise the photo taken in the first case would still be found
        // when a later one is refused.
        exec(QStringLiteral("UPDATE G_JCXXB_A1 SET TOUXIANG = NULL WHERE AAC001 = %1").arg(patient));
        TPatientCard &v = visitCard();
        shown.clear();
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        // Stands in for the file dialog: it ignores its argument and answers with the path just
        // written.
        TPatientCard::SetPictureFileResponder([path](const QString &) { return path; });
        v.findChild<QAction *>(QStringLiteral("MenuItem_DaoRuTuPian"))->trigger();
        if (c.error.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << c.name;
            EXPECT_EQ(v.Photo().size(), QSize(40, 30));
            QBuffer stored;
            ASSERT_TRUE(dm().RenYuan_TouXiangDuQu(&usd, patient, stored));
            // FF D8 FF is how a JPEG begins. The source was a PNG, so the picture is converted on
            // its way to the database.
            EXPECT_TRUE(stored.data().startsWith("\xFF\xD8\xFF")) << "stored as JPEG";
        } else {
            EXPECT_TRUE(shownContains(c.error)) << c.name;
            EXPECT_TRUE(v.Photo().isNull()) << c.name;
            // A refused file must leave nothing behind, neither on the card nor in the table.
            QBuffer stored;
            EXPECT_FALSE(dm().RenYuan_TouXiangDuQu(&usd, patient, stored)) << c.name;
        }
    }

    // A file above the attachment cap is refused before it is read.
    QFile big(files.filePath(QStringLiteral("big.png")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(png);
    // The file begins as a good PNG and is then stretched to one byte over the cap, so its size is
    // the only ground for refusing it.
    ASSERT_TRUE(big.resize(kAttachmentMaxBytes + 1));
    big.close();
    shown.clear();
    TPatientCard &v = visitCard();
    EXPECT_FALSE(v.ImportPictureFile(big.fileName()));
    EXPECT_TRUE(shownContains(QStringLiteral("附件文件太大")));

    // Without a patient on display the picture is shown and stored for nobody;
    // deleting then does nothing.
    TPatientCard &none = open(TPatientCardKind::Visit);
    ASSERT_TRUE(none.ImportPictureFile(write(QStringLiteral("x.png"), png)));
    EXPECT_FALSE(none.Photo().isNull());
    none.MenuItem_ShanChuTouXiangClick();
    EXPECT_FALSE(none.Photo().isNull());
}

TEST_F(PatientCardTest, TheMemberTypeOpensChangesAndClosesTheMembership)
{
    exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, SHOUFEIBILI) "
                        "VALUES ('02', '金卡会员', TRUE, 90)"));
    exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, SHOUFEIBILI) "
                        "VALUES ('03', '旧卡会员', FALSE, 95)"));
    // Gives the type number of an open membership and 'closed' for one that has ended. With no row
    // at all the result is an empty string, so 'closed' also shows that the row is kept.
    const auto membership = [&] {
        return scalar(QStringLiteral("SELECT CASE WHEN HUIYUANZHUANGTAI THEN HUIYUANLEIXINGHAO ELSE 'closed' END "
                                     "FROM G_JCXXB_A3 WHERE AAC001 = %1")
                          .arg(patient))
            .toString();
    };
    // findData gives -1 for a type that is not offered, and that would clear the selection, so the
    // type has to be in the list.
    const auto choose = [](TPatientCard &c, const QString &type) {
        c.ComboBox_HuiYuanLeiXing->setCurrentIndex(c.ComboBox_HuiYuanLeiXing->findData(type));
    };
    TPatientCard &v = visitCard();
    // 01 is there from the fixture and 02 was added above; 03 is out of use and therefore missing.
    EXPECT_EQ(v.ComboBox_HuiYuanLeiXing->count(), 3) << "(非会员) and the two types in use";
    ASSERT_TRUE(save(v));
    EXPECT_EQ(count(QStringLiteral("G_JCXXB_A3")), 0) << "no change touches no membership";
    choose(v, QStringLiteral("01"));
    ASSERT_TRUE(save(v));
    EXPECT_EQ(membership(), QStringLiteral("01"));
    TPatientCard &again = visitCard();
    // The card remembers the type it was opened with, so the save can tell a change from an
    // untouched choice.
    EXPECT_EQ(again.MemberTypeBefore(), QStringLiteral("01"));
    choose(again, QStringLiteral("02"));
    ASSERT_TRUE(save(again));
    EXPECT_EQ(membership(), QStringLiteral("02"));
    TPatientCard &third = visitCard();
    choose(third, _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan);
    ASSERT_TRUE(save(third));
    EXPECT_EQ(membership(), QStringLiteral("closed"));

    // A membership write the database refuses answers False with its reason:
    // another desk opened a membership while this card still showed none.
    TPatientCard &stale = visitCard();
    // Opened behind the back of the card, which was filled while the membership was closed and so
    // still tries to open one.
    ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&usd, int(patient), QStringLiteral("01"), QString()));
    choose(stale, QStringLiteral("02"));
    // Called directly, because save() expects this step to succeed and would fail the test.
    EXPECT_FALSE(stale.ApplyMemberTypeOnSave(patient));
    EXPECT_EQ(dm().LastFailure().Reason, QStringLiteral("该病人已经是会员"));
    // The refused change left the other desk's type in place.
    EXPECT_EQ(membership(), QStringLiteral("01"));

    // A type out of use is offered to the patient who holds it only.
    exec(QStringLiteral("UPDATE G_JCXXB_A3 SET HUIYUANZHUANGTAI = TRUE, HUIYUANLEIXINGHAO = '03' WHERE AAC001 = %1")
             .arg(patient));
    TPatientCard &holder = visitCard();
    EXPECT_GE(holder.ComboBox_HuiYuanLeiXing->findData(QStringLiteral("03")), 0);
    EXPECT_EQ(holder.MemberTypeChosen(), QStringLiteral("03"));
    // A card with no patient has no holder to make an exception for, so type 03 is absent again.
    TPatientCard &other = open(TPatientCardKind::Desk);
    EXPECT_LT(other.ComboBox_HuiYuanLeiXing->findData(QStringLiteral("03")), 0);
}

} // namespace
