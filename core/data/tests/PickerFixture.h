/*
 * Fills the tables behind the pickers with plain INSERT statements, so a list can be tested
 * without going through the code that saves such rows. The filing helpers pass their SQL and named
 * values to write(), which runs them in one write transaction. Most of them draw the key from a
 * counter in the fixture and return it, so a test can link rows (patient to order, order to line)
 * and compare keys with what a list returns. Columns a caller can't choose get fixed texts and
 * prices.
 */
#pragma once
// A fresh clinic database with a logged-in doctor (operator 1) and a second
// doctor, and short ways to file what the pickers list: patients, catalogue
// items, suppliers, order templates, orders, records, record templates,
// ICD-10 codes and attachments. Texts go in as bound values, so a name with
// a quote is filed as it is.

#include "TestProgramFolder.h"
#include "UGloResourceString.h"

#include <gtest/gtest.h>

#include <QDateTime>

class PickerDataTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        // The data layer calls take the user from usd, and the helpers' default doctor is also 1,
        // so rows filed by default belong to this user.
        usd.UserSN = 1; // the template's first administrator
        usd.UserName = QStringLiteral("系统管理员");
        // The second doctor lets a test tell a user's own rows from those of somebody else. The
        // row is unlocked and has the doctor role alone.
        write(QStringLiteral("INSERT INTO G_AE01_A1 (USERSN, USERNAME, DEPTSN, ISNURSEROLE, ISDOCTORROLE, ISLOCKED, "
                             "ISOPERATORROLE) VALUES (:USERSN, :USERNAME, 1, FALSE, TRUE, FALSE, FALSE)"),
              {{QStringLiteral("USERSN"), kOtherDoctor}, {QStringLiteral("USERNAME"), QStringLiteral("李医生")}});
    }

    // Far above operator 1, and fixed so that tests can name this doctor as the owner of a row.
    static constexpr int kOtherDoctor = 900;

    void write(const QString &sql, const TBinds &binds = {})
    {
        // ASSERT leaves write() alone, not the helper that called it: after a failed INSERT the
        // test is marked as failed, but the helper still returns its number. The SQL is printed to
        // show which statement it was.
        ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) { tx.Execute(sql, binds); })) << sql.toStdString();
    }

    // The fields a patient test may vary; the defaults make an unsealed patient with no ID number,
    // card or BM1. Set the ones that matter and pass it to patient().
    struct Patient {
        QString name;
        QString jsm;
        // Equal for all patients by default, so a test of the order by last visit must set its own
        // times.
        QDateTime lastVisit = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
        bool sealed = false;
        QString idNo;
        QString card;
        QString bm1;
        QDate birth = QDate(1980, 5, 1);
    };
    qint64 patient(const Patient &p)
    {
        const qint64 id = ++m_patient;
        // Empty ID number, card and BM1 are bound as typed NULLs and not as empty texts, so the
        // row looks like one where they were never filled in. The birth date is bound with an
        // invalid QTime, which Qt turns into midnight for a valid date.
        write(QStringLiteral("INSERT INTO G_JCXXB (ZUIJINJIUZHENSHIJIAN, AAC001, AAC003, XB, ISLOCKED, AAC002, CSRQ, "
                             "JSM, CARD_HYK, BM1, LXDH, LXDZ_TXDZ) VALUES (:V, :ID, :N, :XB, :L, :IDNO, :CSRQ, :JSM, "
                             ":CARD, :BM1, '13800000000', '城关镇幸福路12号')"),
              {{QStringLiteral("V"), p.lastVisit},
               {QStringLiteral("ID"), id},
               {QStringLiteral("N"), p.name},
               {QStringLiteral("XB"), _dbFieldValue_SEX_Male},
               {QStringLiteral("L"), p.sealed},
               {QStringLiteral("IDNO"), p.idNo.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(p.idNo)},
               {QStringLiteral("CSRQ"), QDateTime(p.birth, QTime())},
               {QStringLiteral("JSM"), p.jsm},
               {QStringLiteral("CARD"), p.card.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(p.card)},
               {QStringLiteral("BM1"), p.bm1.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(p.bm1)}});
        return id;
    }
    // Short form for tests that care about name and code alone; the rest comes from the defaults
    // in Patient.
    qint64 patient(const QString &name, const QString &jsm = QString())
    {
        Patient p;
        p.name = name;
        p.jsm = jsm;
        return patient(p);
    }

    qint64 item(const QString &mc, const QString &jsm = QString(), const QString &lb = QStringLiteral("西药"),
                bool delisted = false)
    {
        // The counter is raised before use, so the first item is 5001. gtest builds a new fixture
        // object for each test, so the numbers start again and are the same on every run.
        const qint64 id = ++m_item;
        // Every item has the same unit, size and prices (12.5 in, 18.75 out) and a stock of 0. A
        // test that needs stock must update KCSL itself.
        write(QStringLiteral("INSERT INTO G_3MMX (MLSN, LB_3MDLB, LBSN, MC, DW, GG, DJ_JJ, DJ_SJ, YBLB, JSM, R_GUID, "
                             "ISLOCKED, YPSFCFY, YPSFJY, R_LASTMODIFYTIME, SHIFOUXITONGGUANLI, KCSL) VALUES (:ID, :LB, "
                             "-1, :MC, '盒', '0.25g*24片', 12.5, 18.75, '甲类', :JSM, FUN_GENUUID_D(), :L, TRUE, FALSE, "
                             "LOCALTIMESTAMP, FALSE, 0)"),
              {{QStringLiteral("ID"), id},
               {QStringLiteral("LB"), lb},
               {QStringLiteral("MC"), mc},
               {QStringLiteral("JSM"), jsm},
               {QStringLiteral("L"), delisted}});
        return id;
    }

    qint64 supplier(const QString &mc, const QString &jsm = QString(), bool locked = false)
    {
        const qint64 id = ++m_supplier;
        // Address, phone and contact are the same for all suppliers, so a search for one of them
        // can't tell two suppliers apart.
        write(QStringLiteral("INSERT INTO G_GONGHUOSHANG (GONGHUOSHANGSN, MINGCHENG, ISLOCKED, JSM, DIZHI, DIANHUA, "
                             "LIANXIREN) VALUES (:ID, :MC, :L, :JSM, '医药园区88号', '0571-88886666', '王经理')"),
              {{QStringLiteral("ID"), id}, {QStringLiteral("MC"), mc}, {QStringLiteral("L"), locked},
               {QStringLiteral("JSM"), jsm}});
        return id;
    }

    // A proven prescription (zhongyao) or a common item of an operator.
    qint64 provenPrescription(int usersn, const QString &mc, const QString &category = QString(),
                              bool shared = false, bool zhongyao = true, const QString &jsm = QString())
    {
        // Proven prescriptions, collected orders and record templates share this counter, so a
        // number is never used twice among the three: after 701 for a prescription, a collected
        // order gets 702. A list that read the wrong table would then show a key the test doesn't
        // expect.
        const qint64 id = ++m_template;
        write(QStringLiteral("INSERT INTO G_GERENDINGZHI_A2_B1 (LIUSHUISN, R_GUID, R_LASTMODIFYTIME, USERSN, GONGXIANG, "
                             "ZIDINGFENLEI, MINGCHENG, YONGFA, SHIFOUZHONGYAO, JIANLIRIQI, JSM, YIZHUFENLEI, BZXX) VALUES "
                             "(:ID, 'G', LOCALTIMESTAMP, :U, :S, :C, :MC, '水煎服,日一剂', :Z, CURRENT_DATE, :JSM, '草药', "
                             "'经验方备注')"),
              {{QStringLiteral("ID"), id}, {QStringLiteral("U"), usersn}, {QStringLiteral("S"), shared},
               {QStringLiteral("C"), category}, {QStringLiteral("MC"), mc}, {QStringLiteral("Z"), zhongyao},
               {QStringLiteral("JSM"), jsm}});
        return id;
    }
    // The prescription must be filed first, as its number is needed here. The name is stored as
    // given and not looked up from mlsn, so a line may carry another name than the catalogue.
    void provenPrescriptionLine(qint64 liushuisn, qint64 mlsn, const QString &mc, int order)
    {
        write(QStringLiteral("INSERT INTO G_GERENDINGZHI_A2_B2 (LIUSHUISN, MINGXIJILUSN, MLSN, MC, GG, DW, YONGLIANG, "
                             "ZUNEIPAIXUHAO, CAOYAOPAOZHI) VALUES (:ID, NEXT VALUE FOR SEQ_KB02, :MLSN, :MC, '', 'g', 10, "
                             ":O, '')"),
              {{QStringLiteral("ID"), liushuisn}, {QStringLiteral("MLSN"), mlsn}, {QStringLiteral("MC"), mc},
               {QStringLiteral("O"), order}});
    }

    // Files the head alone; its lines are added with orderLine and the table G_GERENDINGZHI_A4_B2.
    // JSM is stored as NULL, so these rows can't be found by that code.
    qint64 collectedOrder(int usersn, const QString &mc, const QString &category = QString(), bool shared = false)
    {
        const qint64 id = ++m_template;
        write(QStringLiteral("INSERT INTO G_GERENDINGZHI_A4_B1 (YIZHUJILUSN, R_GUID, R_LASTMODIFYTIME, USERSN, GONGXIANG, "
                             "MINGCHENG, JIANLIRIQI, JSM, ZIDINGFENLEI, BZXX) VALUES (:ID, 'G', LOCALTIMESTAMP, :U, :S, "
                             ":MC, CURRENT_DATE, NULL, :C, '整单备注')"),
              {{QStringLiteral("ID"), id}, {QStringLiteral("U"), usersn}, {QStringLiteral("S"), shared},
               {QStringLiteral("MC"), mc}, {QStringLiteral("C"), category}});
        return id;
    }

    // One order line in G_YIZHU_A2 or, for a collected order, G_GERENDINGZHI_A4_B2.
    void orderLine(const QString &table, qint64 yizhujilusn, qint64 mlsn, const QString &mc, const QString &fenlei,
                   int group, int order)
    {
        // A table name can't be a bound value, so it is put into the text with arg(); pass one of
        // the two table names and nothing else. Both tables must have all the columns listed here.
        // The line's own key comes from SEQ_KB02 in the database, not from a counter, and isn't
        // returned.
        write(QStringLiteral("INSERT INTO %1 (YIZHUJILUSN, MINGXIJILUSN, MLSN, MC, GG, DW, FENLEI, YONGLIANG, PINDU, "
                             "TIANSHU, LINCHUANGYONGLIANG, YONGFA, DANJIA_K1, DANJIA_K2, FENZUDADANHAO, ZUNEIPAIXUHAO, "
                             "SHIFOUZIBEI, CAOYAOPAOZHI, SHIFOUZHENGDAN, ZHENGDANLEIXINGSN) VALUES (:ID, NEXT VALUE FOR "
                             "SEQ_KB02, :MLSN, :MC, '0.25g', '片', :F, 2, 3, 5, '0.5g', '口服', 1.5, 1.5, :G, :O, FALSE, "
                             "'', FALSE, 0)")
                  .arg(table),
              {{QStringLiteral("ID"), yizhujilusn}, {QStringLiteral("MLSN"), mlsn}, {QStringLiteral("MC"), mc},
               {QStringLiteral("F"), fenlei}, {QStringLiteral("G"), group}, {QStringLiteral("O"), order}});
    }

    // Files an order head without lines. Charged and pending are independent flags, so a test can
    // file each combination.
    qint64 order(qint64 bingrensn, const QDateTime &time, bool charged = false, bool pending = false,
                 int doctor = 1)
    {
        const qint64 id = ++m_order;
        write(QStringLiteral("INSERT INTO G_YIZHU_A1 (BINGRENSN, YIZHUZHESN, YIZHUSHIJIAN, YONGYAOYIZHU, "
                             "LINCHUANGZHENDUAN, YIZHUJILUSN, YONGYAOLEIXING, SHOUFEIBIAOZHI, SHIFOUDAIBAN) VALUES (:P, "
                             ":D, :T, '多饮水', '上呼吸道感染', :ID, '西药', :C, :B)"),
              {{QStringLiteral("P"), bingrensn}, {QStringLiteral("D"), doctor}, {QStringLiteral("T"), time},
               {QStringLiteral("ID"), id}, {QStringLiteral("C"), charged}, {QStringLiteral("B"), pending}});
        return id;
    }

    // zhongyi has no default, so each test states which of the two kinds of template it files.
    qint64 recordTemplate(int usersn, const QString &mc, bool zhongyi, const QString &category = QString(),
                          bool shared = false)
    {
        const qint64 id = ++m_template;
        write(QStringLiteral("INSERT INTO G_GERENDINGZHI_A3 (LIUSHUISN, R_GUID, R_LASTMODIFYTIME, USERSN, GONGXIANG, "
                             "SHIFOUZHONGYI, ZHUSHU, MENZHENZHENDUAN, MINGCHENG, ZIDINGFENLEI) VALUES (:ID, 'G', "
                             "LOCALTIMESTAMP, :U, :S, :Z, '咳嗽三天', '急性支气管炎', :MC, :C)"),
              {{QStringLiteral("ID"), id}, {QStringLiteral("U"), usersn}, {QStringLiteral("S"), shared},
               {QStringLiteral("Z"), zhongyi}, {QStringLiteral("MC"), mc}, {QStringLiteral("C"), category}});
        return id;
    }

    qint64 record(qint64 bingrensn, int writer, const QDateTime &time, const QString &zhushu,
                  const QString &zhenduan = QStringLiteral("感冒"), bool pending = false)
    {
        const qint64 id = ++m_record;
        // The history text ends in three blanks, so a test can see whether a reader keeps or trims
        // them.
        write(QStringLiteral("INSERT INTO G_MR_A1 (MENZHENJILUSN, SHUXIEZHESN, MENZHENSHIJIAN, BINGRENSN, "
                             "MENZHENLEIXING, CHUZHENFUZHEN, ZHUSHU, BINGSHI, MENZHENZHENDUAN, SHIFOUDAIBAN, SHIFOUZHONGYI) "
                             "VALUES (:ID, :W, :T, :P, '普通门诊', '初诊', :ZS, '既往体健   ', :ZD, :B, FALSE)"),
              {{QStringLiteral("ID"), id}, {QStringLiteral("W"), writer}, {QStringLiteral("T"), time},
               {QStringLiteral("P"), bingrensn}, {QStringLiteral("ZS"), zhushu}, {QStringLiteral("ZD"), zhenduan},
               {QStringLiteral("B"), pending}});
        return id;
    }

    // The caller gives the key here, so it must not repeat one already in the table. Choosing it
    // also lets a test make key order differ from code or name order.
    void icd(int sn, const QString &code, const QString &name, const QString &pinyin)
    {
        write(QStringLiteral("INSERT INTO G_AC04_A1 (ICD10BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, SHIFOUXITONGGUANLI) "
                             "VALUES (:C, :N, :P, :SN, TRUE)"),
              {{QStringLiteral("C"), code}, {QStringLiteral("N"), name}, {QStringLiteral("P"), pinyin},
               {QStringLiteral("SN"), sn}});
    }

    qint64 attachment(qint64 bingrensn, const QDateTime &imported, const QByteArray &content, const QString &summary)
    {
        const qint64 id = ++m_attachment;
        // A null QByteArray is stored as a NULL blob, while an empty one that isn't null goes
        // through Bind::Blob; the size is 0 in both cases. A content of 3 bytes gets the size 3.
        write(QStringLiteral("INSERT INTO G_FJ_A1 (LIUSHUISN, USERSN, DAORUSHIJIAN, BINGRENSN, GUANLIANLEIXING, ZHAIYAO, "
                             "FUJIANNEIRONG, YUANSHIWENJIANMING, BYTESIZE) VALUES (:ID, 1, :T, :P, '图片', :Z, :C, "
                             "'scan.png', :S)"),
              {{QStringLiteral("ID"), id}, {QStringLiteral("T"), imported}, {QStringLiteral("P"), bingrensn},
               {QStringLiteral("Z"), summary},
               {QStringLiteral("C"), content.isNull() ? Bind::NullBlob() : Bind::Blob(content)},
               {QStringLiteral("S"), qint64(content.size())}});
        return id;
    }

    // The values of one column of the rows, as text.
    static QStringList column(const TQueryRows &rows, const QString &field)
    {
        // Keeps the order of the rows, so one comparison checks both content and sorting. NULL and
        // empty text look the same in the result.
        QStringList values;
        for (int i = 0; i < rows.Rows.size(); ++i)
            values << rows.Value(i, field).toString();
        return values;
    }

    TmyUserSecurityData usd;

private:
    // Each counter starts in a range of its own, so a small number of rows never gives a patient
    // and an order the same key, and a mixed-up key shows in a failed comparison.
    qint64 m_patient = 1000;
    qint64 m_item = 5000;
    qint64 m_supplier = 100;
    qint64 m_template = 700;
    qint64 m_order = 3000;
    qint64 m_record = 4000;
    qint64 m_attachment = 60;
};
