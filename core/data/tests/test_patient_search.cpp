// The patient search on its aid: the lists equal the plain "contains" over
// the seven searched fields (same rows, same order, same cap) for a table of
// texts, on both of its ways (few candidates, and the walk in name order for
// texts that match nearly everybody), and the aid follows every archive
// write in that write's own transaction.
#include "PickerFixture.h"

#include "UPatientSearchData.h"

#include <QSqlQuery>

namespace {

// The search as a plain statement, the way it was written before the aid:
// every searched field tested with LIKE, the first `cap` by name.
QVector<qint64> plainSearch(TMyDataModule &dm, const QString &typed, bool sealedToo, int cap)
{
    const QString t = typed.trimmed().left(kPickerSearchTextMax);
    const auto escaped = [](const QString &text) {
        QString out;
        for (const QChar c : text) {
            if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
                out += QLatin1Char('\\');
            out += c;
        }
        return out;
    };
    QString sql = QStringLiteral("SELECT A.AAC001 FROM G_JCXXB A WHERE ")
        + (sealedToo ? QStringLiteral("TRUE ") : QStringLiteral("(A.ISLOCKED IS NOT TRUE) "));
    if (!t.isEmpty())
        // The patterns cast to their own length: a search code column is shorter.
        sql += QStringLiteral("AND (A.AAC002 LIKE :P ESCAPE '\\' OR A.AAC003 LIKE :P ESCAPE '\\' OR A.CARD_SBK LIKE :P "
                              "ESCAPE '\\' OR A.CARD_HYK LIKE :P ESCAPE '\\' OR A.BM1 LIKE :P ESCAPE '\\' OR A.BM2 LIKE "
                              ":P ESCAPE '\\' OR UPPER(A.JSM) LIKE :U ESCAPE '\\') ");
    sql += QStringLiteral("ORDER BY A.AAC003, A.AAC001 FETCH FIRST %1 ROWS ONLY").arg(cap);
    sql.replace(QStringLiteral(":P "), QStringLiteral("CAST(:P AS VARCHAR(102)) "))
        .replace(QStringLiteral(":U "), QStringLiteral("CAST(:U AS VARCHAR(102)) "));
    QSqlQuery q(ConnectionDatabase(dm.FDConnection_MainFireBird));
    q.prepare(sql);
    if (!t.isEmpty()) {
        q.bindValue(QStringLiteral(":P"), QStringLiteral("%") + escaped(t) + QStringLiteral("%"));
        q.bindValue(QStringLiteral(":U"), QStringLiteral("%") + escaped(t.toUpper()) + QStringLiteral("%"));
    }
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    QVector<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

QVector<qint64> ids(const TQueryRows &rows)
{
    QVector<qint64> out;
    for (int i = 0; i < rows.Rows.size(); ++i)
        out << rows.Value(i, QStringLiteral("AAC001")).toLongLong();
    return out;
}

} // namespace

class PatientSearch : public PickerDataTest
{
protected:
    // A patient with all seven searched fields (NULL for an empty text).
    qint64 file(const QString &name, const QString &jsm, const QString &idNo, const QString &sbk, const QString &hyk,
                const QString &bm1, const QString &bm2, bool sealed = false)
    {
        const auto text = [](const QString &s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); };
        const qint64 id = ++m_next;
        write(QStringLiteral("INSERT INTO G_JCXXB (ZUIJINJIUZHENSHIJIAN, AAC001, AAC003, XB, ISLOCKED, JSM, AAC002, "
                             "CARD_SBK, CARD_HYK, BM1, BM2) VALUES (LOCALTIMESTAMP, :ID, :N, '男', :L, :JSM, :IDNO, "
                             ":SBK, :HYK, :BM1, :BM2)"),
              {{QStringLiteral("ID"), id},
               {QStringLiteral("N"), name},
               {QStringLiteral("L"), sealed},
               {QStringLiteral("JSM"), text(jsm)},
               {QStringLiteral("IDNO"), text(idNo)},
               {QStringLiteral("SBK"), text(sbk)},
               {QStringLiteral("HYK"), text(hyk)},
               {QStringLiteral("BM1"), text(bm1)},
               {QStringLiteral("BM2"), text(bm2)}});
        return id;
    }
    int aidRows(qint64 patient)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM G_JCXXB_SOUSUO WHERE AAC001 = %1").arg(patient)).toInt();
    }
    void expectPlain(const QStringList &texts)
    {
        for (const bool sealedToo : {false, true})
            for (const QString &t : texts)
                EXPECT_EQ(ids(dm().SearchPatientPicks(sealedToo, t)), plainSearch(dm(), t, sealedToo, 200))
                    << t.toStdString() << (sealedToo ? " (sealed too)" : "");
    }
    qint64 m_next = 5000;
};

TEST_F(PatientSearch, ListsEqualThePlainContainsOnATableOfTexts)
{
    file(QStringLiteral("张三丰"), QStringLiteral("ZSF"), QStringLiteral("330102198001011234"), QStringLiteral("SB12345678"),
         QStringLiteral("HY-7788"), QStringLiteral("vip"), QStringLiteral("甲组"));
    file(QStringLiteral("张三"), QStringLiteral("zs"), QStringLiteral("33010219900202567X"), QString(), QString(),
         QStringLiteral("Vip 2"), QString());
    file(QStringLiteral("李_四"), QStringLiteral("LS"), QString(), QString(), QStringLiteral("hy-1001"), QString(),
         QStringLiteral("a b c"));
    file(QStringLiteral("王%五"), QStringLiteral("WW"), QStringLiteral("110101200012121111"), QString(), QString(),
         QStringLiteral("O'Neil"), QString());
    file(QStringLiteral("Zhang San"), QStringLiteral("ZS"), QString(), QStringLiteral("ab\\cd"), QString(), QString(),
         QString());
    file(QStringLiteral("赵小明"), QStringLiteral("ZXM"), QStringLiteral("440301197705051234"), QString(),
         QStringLiteral("7788"), QString(), QStringLiteral("Ünïcode"));
    file(QStringLiteral("封存者"), QStringLiteral("FCZ"), QStringLiteral("330102198001019999"), QString(), QString(),
         QStringLiteral("vip"), QString(), true);
    file(QStringLiteral("钱  多多"), QStringLiteral("QDD"), QStringLiteral("  5566"), QString(), QString(), QString(),
         QString());

    expectPlain({
        QString(), QStringLiteral("   "),                                           // everybody, by name
        QStringLiteral("1"), QStringLiteral("3301"), QStringLiteral("19800101"),    // digits, short and long
        QStringLiteral("330102198001011234"), QStringLiteral("x"), QStringLiteral("X"),
        QStringLiteral("张"), QStringLiteral("三"), QStringLiteral("张三丰"), QStringLiteral("丰"), // one character, names
        QStringLiteral("zs"), QStringLiteral("ZS"), QStringLiteral("zS"), QStringLiteral("zsf"), // search codes any case
        QStringLiteral("vip"), QStringLiteral("VIP"), QStringLiteral("Vip 2"),   // own codes as typed
        QStringLiteral("hy-77"), QStringLiteral("HY-77"), QStringLiteral("hy-1001"), // cards as typed
        QStringLiteral("an"), QStringLiteral("AN"), QStringLiteral("g S"), QStringLiteral("b c"), // mixed, inner blanks
        QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("李_"), QStringLiteral("%五"), // wildcards as typed
        QStringLiteral("'"), QStringLiteral("O'N"), QStringLiteral("\\"), QStringLiteral("b\\c"), // quote, escape
        QStringLiteral("ünï"), QStringLiteral("ÜNÏ"), QStringLiteral("5566"), QStringLiteral("  多多 "),
        QStringLiteral("封存"), QStringLiteral("9999"),                             // sealed patients
        QStringLiteral("qqqx"), QStringLiteral("3301021980010112345"),             // nobody
    });
}

TEST_F(PatientSearch, TextsMatchingNearlyEverybodyKeepTheFirstTwoHundredByName)
{
    // 400 patients with long digit card numbers: a digit finds thousands of
    // aid rows, so the search walks the names instead of the candidates.
    exec(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 400) DO BEGIN I = I + 1; "
        "INSERT INTO G_JCXXB (ZUIJINJIUZHENSHIJIAN, AAC001, AAC003, XB, ISLOCKED, JSM, CARD_SBK, AAC002) VALUES "
        "(LOCALTIMESTAMP, 20000 + :I, '病人' || LPAD(MOD(:I * 7, 400), 3, '0'), '男', MOD(:I, 9) = 0, 'BR', "
        "LPAD(:I * 7919, 8, '0') || LPAD(:I * 104729, 12, '0') || LPAD(:I * 1299709, 12, '0') || LPAD(:I * 31, 8, '0'), "
        "'1101' || LPAD(:I * 48271, 14, '0')); END END"));
    // The walk starts at a tenth of the default here (a test builds no
    // archive of 100,000): every text below but the rare ones takes it.
    constexpr int walkFromRows = kPatientSearchWalkFromRows / 10;
    ASSERT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM G_JCXXB_SOUSUO WHERE HOUZHUI STARTING WITH '1'")).toInt(),
              walkFromRows);
    PatientSearchData search(dm(), walkFromRows);
    for (const bool sealedToo : {false, true})
        for (const char *t : {"1", "病", "br", "病人1", "1101", "7919", "病人399", "00", ""})
            EXPECT_EQ(ids(search.SearchPatients(QString::fromUtf8(t), sealedToo, 200)),
                      plainSearch(dm(), QString::fromUtf8(t), sealedToo, 200))
                << t << (sealedToo ? " (sealed too)" : "");
    EXPECT_EQ(search.SearchPatients(QStringLiteral("1"), true, 200).Rows.size(), 200);
}

TEST_F(PatientSearch, TheAidFollowsEveryArchiveWriteInItsOwnTransaction)
{
    TmyUserSecurityData usd;
    usd.UserSN = 1;
    TPatientData pd;
    pd.aac003 = QStringLiteral("欧阳锋");
    pd.xb = _dbFieldValue_SEX_Male;
    const qint64 id = dm().RenYuan_ZengJiaDangAn(pd, &usd);
    ASSERT_GT(id, 0);
    // Registered a moment ago: found at once.
    EXPECT_EQ(ids(dm().SearchPatientPicks(false, QStringLiteral("欧阳"))), QVector<qint64>{id});

    write(QStringLiteral("UPDATE G_JCXXB SET AAC002 = '510104199912310011', CARD_HYK = 'M-42' WHERE AAC001 = :ID"),
          {{QStringLiteral("ID"), id}});
    EXPECT_EQ(ids(dm().SearchPatientPicks(false, QStringLiteral("19991231"))), QVector<qint64>{id});
    write(QStringLiteral("UPDATE G_JCXXB SET AAC002 = NULL, AAC003 = '欧阳克' WHERE AAC001 = :ID"),
          {{QStringLiteral("ID"), id}});
    EXPECT_TRUE(dm().SearchPatientPicks(false, QStringLiteral("19991231")).Rows.isEmpty());
    EXPECT_TRUE(dm().SearchPatientPicks(false, QStringLiteral("锋")).Rows.isEmpty());
    EXPECT_EQ(ids(dm().SearchPatientPicks(false, QStringLiteral("M-42"))), QVector<qint64>{id});

    // Sealing leaves the aid as it is; the list leaves the patient out.
    const int before = aidRows(id);
    ASSERT_TRUE(dm().RenYuan_FengCunHuoJieFengCunDangAn(id, true, &usd));
    EXPECT_EQ(aidRows(id), before);
    EXPECT_TRUE(dm().SearchPatientPicks(false, QStringLiteral("欧阳")).Rows.isEmpty());
    EXPECT_EQ(ids(dm().SearchPatientPicks(true, QStringLiteral("欧阳"))), QVector<qint64>{id});

    // A write that fails takes its aid rows back with it.
    EXPECT_FALSE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(QStringLiteral("INSERT INTO G_JCXXB (ZUIJINJIUZHENSHIJIAN, AAC001, AAC003, XB) VALUES "
                                  "(LOCALTIMESTAMP, 777777, '回滚者', '女')"));
        throw ERefusal(QStringLiteral("不写"));
    }));
    EXPECT_EQ(aidRows(777777), 0);

    // The rebuild for existing data gives what the trigger kept.
    file(QStringLiteral("重建"), QStringLiteral("CJ"), QStringLiteral("110101200001010000"), QStringLiteral("S-1"),
         QString(), QStringLiteral("b1"), QStringLiteral("b2"));
    const QString listing = QStringLiteral(
        "SELECT LIST(HOUZHUI || '/' || AAC001, ',') FROM (SELECT HOUZHUI, AAC001 FROM G_JCXXB_SOUSUO ORDER BY 1, 2)");
    const QString kept = scalar(listing).toString();
    exec(QStringLiteral("EXECUTE PROCEDURE P_JCXXB_SOUSUO_REBUILD"));
    EXPECT_EQ(scalar(listing).toString(), kept);

    write(QStringLiteral("DELETE FROM G_JCXXB WHERE AAC001 = :ID"), {{QStringLiteral("ID"), m_next}});
    EXPECT_EQ(aidRows(m_next), 0);
}
