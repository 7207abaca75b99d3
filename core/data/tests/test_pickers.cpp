// What the pickers list: the caps and orders of the opening lists and the
// searches, typed quotes and wildcards matching themselves, letter case, the
// own-or-shared rule under a search, the lines and delisted counts of the
// order pickers, the print templates, the attachments and the presets.
#include "PickerFixture.h"
#include "RefusalCheck.h"
#include "URecordData.h"

#include <QBuffer>
#include <QRegularExpression>

namespace {

// One row of a search table: a typed text and the names it must find. The caller sorts both sides
// before comparing, so the order inside found carries no meaning, and an empty found means that
// nobody may match.
struct SearchCase {
    // Held as UTF-8 bytes. It has to go through QString::fromUtf8 before it reaches a search, or
    // the Chinese texts would be garbled.
    const char *typed;
    QStringList found;
};

} // namespace

// Adds nothing to PickerDataTest. It gives the tests here a suite name of their own, while the
// helpers that write patients, items, orders and templates come from the base.
class PickerData : public PickerDataTest
{
};

// The cases run against the same seven patients, so each expected list also states which of the
// other rows must stay out.
TEST_F(PickerData, PatientSearchMatchesQuotesAndWildcardsAsTypedAndNothingElse)
{
    // 李_四 and 李X四 differ only at the underscore. Were "_" passed to LIKE unescaped, "李_" would
    // find both of them, and an unescaped "%" would find all seven patients.
    for (const char *name : {"O'Neil", "张%三", "李_四", "李X四", "王五", "Zhang San"})
        patient(QString::fromUtf8(name));
    // The searched codes and numbers do not occur in this patient's name, so a hit on "zxm",
    // "19800101", "HY-77" or "vip" can only come from the field that holds it.
    Patient coded;
    coded.name = QStringLiteral("赵小明");
    coded.jsm = QStringLiteral("ZXM");
    coded.idNo = QStringLiteral("330102198001011234");
    coded.card = QStringLiteral("HY-7788");
    coded.bm1 = QStringLiteral("vip");
    patient(coded);

    // Letter case is the fine point. The search code is compared without regard to case, so "zxm"
    // finds ZXM. Names and card numbers are compared as typed, so "AN" misses "Zhang San" and
    // "hy-77" misses HY-7788. Blanks around 王五 are trimmed before the search.
    const QVector<SearchCase> cases = {
        {"'", {"O'Neil"}},
        {"%", {"张%三"}},
        {"_", {"李_四"}},
        {"李_", {"李_四"}},
        {"  王五  ", {"王五"}},
        {"zxm", {"赵小明"}},        // search code, any case
        {"an", {"Zhang San"}},      // names as typed
        {"AN", {}},                 // a name is not upper-cased
        {"19800101", {"赵小明"}},   // identity number
        {"hy-77", {}},              // card numbers as typed
        {"HY-77", {"赵小明"}},
        {"vip", {"赵小明"}},        // own codes
        {"\\", {}},
    };
    // Both lists are sorted first because this test is about which rows match. The order of the
    // rows is checked by the opening list test.
    for (const SearchCase &c : cases) {
        const TQueryRows rows = dm().SearchPatientPicks(false, QString::fromUtf8(c.typed));
        QStringList expected;
        for (const QString &f : c.found)
            expected << f;
        QStringList names = column(rows, QStringLiteral("AAC003"));
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected) << c.typed;
    }
}

// Covers two rules: an overlong text must not raise a database error, and the part beyond the
// limit is ignored instead of making the search fail.
TEST_F(PickerData, SearchTextLongerThanTheBoxIsCutAndNeverBreaksTheStatement)
{
    patient(QStringLiteral("张三"), QStringLiteral("ZS"));
    // After the cut only percent signs are left, the final 张 being the 81st character. Taken
    // literally they match nobody; taken as wildcards they would match 张三, so the empty result
    // checks the escaping as well as the length.
    const QString longText = QString(80, QLatin1Char('%')) + QStringLiteral("张");
    // For the item, record and ICD searches the rows are not looked at; it is enough that the call
    // returns without an exception. The texts differ on purpose: Chinese characters take several
    // bytes each, while underscores and quotes need special care in a statement.
    EXPECT_NO_THROW({
        EXPECT_TRUE(dm().SearchPatientPicks(false, longText).Rows.isEmpty());
        dm().SearchItemPicks(false, QString(), QString(120, QChar(0x4E2D)));
        dm().SearchRecordPicks(0, 0, QString(200, QLatin1Char('_')));
        dm().SearchIcdCodePicks(QString(60, QLatin1Char('\'')));
    });
    // The first fifty characters are what is searched.
    patient(QString(50, QLatin1Char('A')));
    // Sixty letters cannot be contained in a name of fifty, so the row comes back only if the text
    // was cut to fifty or fewer before the comparison.
    EXPECT_EQ(dm().SearchPatientPicks(false, QString(60, QLatin1Char('A'))).Rows.size(), 1);
}

// Two unsealed patients and one sealed one, seen through both the recent list and the search,
// since each of them takes the flag for sealed files.
TEST_F(PickerData, PatientListsHideSealedFilesUnlessAskedAndShowMembership)
{
    Patient sealed;
    sealed.name = QStringLiteral("封存者");
    sealed.sealed = true;
    patient(sealed);
    const qint64 member = patient(QStringLiteral("会员甲"));
    patient(QStringLiteral("普通乙"));
    // Only 会员甲 gets a membership row. The other patient has none, so the picker must still list a
    // patient without membership and must not drop the row for want of a match.
    write(QStringLiteral("INSERT INTO G_JCXXB_A3 (AAC001, DENGJISHIJIAN, DENGJIRENSN, HUIYUANZHUANGTAI, "
                         "HUIYUANLEIXINGHAO, DANGQIANJIFEN, DANGQIANJIFENKAISHISHIJIAN, SHANGCILEIJIJIFEN) VALUES "
                         "(:ID, LOCALTIMESTAMP, 1, TRUE, '01', 0, LOCALTIMESTAMP, 0)"),
          {{QStringLiteral("ID"), member}});

    QStringList names = column(dm().ReadRecentPatientPicks(false), QStringLiteral("AAC003"));
    EXPECT_FALSE(names.contains(QStringLiteral("封存者")));
    EXPECT_TRUE(column(dm().ReadRecentPatientPicks(true), QStringLiteral("AAC003")).contains(QStringLiteral("封存者")));
    // Three patients less the sealed one gives two. The exact count also relies on the fixture
    // starting without unsealed patients of its own.
    EXPECT_TRUE(column(dm().SearchPatientPicks(false, QString()), QStringLiteral("AAC003")).size() == 2);
    EXPECT_EQ(column(dm().SearchPatientPicks(true, QStringLiteral("封存")), QStringLiteral("AAC003")),
              QStringList{QStringLiteral("封存者")});

    // Each row's membership flag must be true for the member and false for the other. A null flag
    // passes as false, because QVariant::toBool turns null into false.
    const TQueryRows rows = dm().SearchPatientPicks(false, QString());
    for (int i = 0; i < rows.Rows.size(); ++i)
        EXPECT_EQ(rows.Value(i, QStringLiteral("HUIYUANZHUANGTAI")).toBool(),
                  rows.Value(i, QStringLiteral("AAC001")).toLongLong() == member);
}

// The two lists differ in order and in cap, so both the first row and the last row inside the cap
// are checked. A wrong sort or a wrong limit shows at one end or the other.
TEST_F(PickerData, OpeningListHoldsTheHundredSeenLastAndAnEmptySearchTheFirstTwoHundredByName)
{
    // 250 patients: the name number runs against the visit time, so the most
    // recent visits belong to the smallest names.
    exec(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 250) DO BEGIN I = I + 1; "
        "INSERT INTO G_JCXXB (ZUIJINJIUZHENSHIJIAN, AAC001, AAC003, XB, ISLOCKED) VALUES "
        "(DATEADD(-:I MINUTE TO TIMESTAMP '2026-06-01 12:00:00'), 20000 + :I, '病人' || LPAD(:I, 3, '0'), '男', FALSE); "
        "END END"));
    const TQueryRows recent = dm().ReadRecentPatientPicks(false);
    ASSERT_EQ(recent.Rows.size(), 100);
    EXPECT_EQ(recent.Value(0, QStringLiteral("AAC003")).toString(), QStringLiteral("病人001"));
    EXPECT_EQ(recent.Value(99, QStringLiteral("AAC003")).toString(), QStringLiteral("病人100"));

    // Blanks alone count as an empty search and list everybody by name. The numbers are padded to
    // three digits so that text order equals number order; unpadded, 病人10 would come before 病人2.
    const TQueryRows byName = dm().SearchPatientPicks(false, QStringLiteral("   "));
    ASSERT_EQ(byName.Rows.size(), 200);
    EXPECT_EQ(byName.Value(0, QStringLiteral("AAC003")).toString(), QStringLiteral("病人001"));
    EXPECT_EQ(byName.Value(199, QStringLiteral("AAC003")).toString(), QStringLiteral("病人200"));
}

// The first argument of SearchItemPicks lets delisted items in, the second limits the class (empty
// means any class) and the third is the text. The conditions must all hold together.
TEST_F(PickerData, ItemSearchKeepsTheClassAndTheDelistedRuleAndCapsAtTwoHundred)
{
    // Two names begin with 阿莫西林 and differ in the delisted flag, while 阿胶 shares the first
    // character but sits in another class. That lets each filter be seen on its own.
    item(QStringLiteral("阿莫西林胶囊"), QStringLiteral("AMXLJN"));
    item(QStringLiteral("阿莫西林颗粒(停用)"), QStringLiteral("AMXLKL"), QStringLiteral("西药"), true);
    item(QStringLiteral("阿胶"), QStringLiteral("AJ"), QStringLiteral("草药"));
    item(QStringLiteral("10%葡萄糖注射液"), QStringLiteral("PTTZSY"));

    EXPECT_EQ(column(dm().SearchItemPicks(false, QString(), QStringLiteral("amxl")), QStringLiteral("MC")),
              QStringList{QStringLiteral("阿莫西林胶囊")});
    EXPECT_EQ(column(dm().SearchItemPicks(true, QString(), QStringLiteral("amxl")), QStringLiteral("MC")).size(), 2);
    // 阿 occurs in three names, and the class leaves only 阿胶. The next check drops the text and
    // expects the class to hold for the opening list too.
    EXPECT_EQ(column(dm().SearchItemPicks(false, QStringLiteral("草药"), QStringLiteral("阿")), QStringLiteral("MC")),
              QStringList{QStringLiteral("阿胶")});
    EXPECT_EQ(column(dm().SearchItemPicks(false, QStringLiteral("草药"), QString()), QStringLiteral("MC")),
              QStringList{QStringLiteral("阿胶")});
    EXPECT_EQ(column(dm().SearchItemPicks(false, QString(), QStringLiteral("%")), QStringLiteral("MC")),
              QStringList{QStringLiteral("10%葡萄糖注射液")});

    // 230 listed items of one name pattern exceed the cap of 200, both for a search that matches
    // them and for an empty one. They are inserted after the checks above, whose exact lists they
    // would otherwise disturb.
    exec(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 230) DO BEGIN I = I + 1; "
        "INSERT INTO G_3MMX (MLSN, LB_3MDLB, MC, R_GUID, ISLOCKED, YPSFCFY, YPSFJY, R_LASTMODIFYTIME, "
        "SHIFOUXITONGGUANLI, KCSL) VALUES (90000 + :I, '成药', '感冒灵' || :I, 'G', FALSE, FALSE, FALSE, "
        "LOCALTIMESTAMP, FALSE, 0); END END"));
    EXPECT_EQ(dm().SearchItemPicks(false, QString(), QStringLiteral("感冒灵")).Rows.size(), 200);
    EXPECT_EQ(dm().SearchItemPicks(false, QString(), QString()).Rows.size(), 200);
}

// The stopped supplier would match by name, so its absence under 华北 comes from the rule on use and
// not from the text.
TEST_F(PickerData, SupplierSearchListsOnlySuppliersInUse)
{
    supplier(QStringLiteral("华东医药"), QStringLiteral("HDYY"));
    supplier(QStringLiteral("华北制药(已停)"), QStringLiteral("HBZY"), true);
    supplier(QStringLiteral("国药控股"), QStringLiteral("GYKG"));
    // Sorted because the order of the supplier list is not what this test settles. Lower case "hd"
    // below finds the upper case search code HDYY.
    QStringList all = column(dm().SearchSupplierPicks(QString()), QStringLiteral("MINGCHENG"));
    all.sort();
    EXPECT_EQ(all, (QStringList{QStringLiteral("华东医药"), QStringLiteral("国药控股")}));
    EXPECT_EQ(column(dm().SearchSupplierPicks(QStringLiteral("hd")), QStringLiteral("MINGCHENG")),
              QStringList{QStringLiteral("华东医药")});
    EXPECT_TRUE(dm().SearchSupplierPicks(QStringLiteral("华北")).Rows.isEmpty());
}

// Operator 1 asks. Each kind of template has one row of the operator's own, one private row of the
// other doctor and one shared row of that doctor, so a condition that lets the text match bypass
// the owner rule fails here.
TEST_F(PickerData, AnotherOperatorsPrivateTemplatesNeverAppearAlsoWhileSearching)
{
    provenPrescription(1, QStringLiteral("我的桂枝汤"), QStringLiteral("ganmao"));
    provenPrescription(kOtherDoctor, QStringLiteral("他的麻黄汤"), QStringLiteral("ganmao"));
    provenPrescription(kOtherDoctor, QStringLiteral("共享银翘散"), QStringLiteral("GANMAO"), true);
    // The last false sets this row apart: it belongs to the asking operator and carries the
    // searched category, yet must never appear among the prescriptions.
    provenPrescription(1, QStringLiteral("常用输液"), QStringLiteral("ganmao"), false, false);
    collectedOrder(1, QStringLiteral("我的感冒整单"), QStringLiteral("ganmao"));
    collectedOrder(kOtherDoctor, QStringLiteral("他的感冒整单"), QStringLiteral("ganmao"));
    collectedOrder(kOtherDoctor, QStringLiteral("共享感冒整单"), QStringLiteral("ganmao"), true);
    recordTemplate(1, QStringLiteral("我的感冒模板"), true, QStringLiteral("ganmao"));
    recordTemplate(kOtherDoctor, QStringLiteral("他的感冒模板"), true, QStringLiteral("ganmao"));
    recordTemplate(kOtherDoctor, QStringLiteral("共享感冒模板"), true, QStringLiteral("ganmao"), true);

    // Takes its list by value, so the temporary from column() can be sorted and handed on in one
    // expression. The same call sorts the expected names.
    auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    // Opening lists and searches that the other doctor's private rows would match.
    for (const QString &typed : {QString(), QStringLiteral("汤"), QStringLiteral("ganmao"), QStringLiteral("GANMAO"),
                                 QStringLiteral("感冒"), QStringLiteral("他的")}) {
        // The first argument is the asking operator. The text 他的 is the hardest case: it matches
        // the names of the forbidden rows directly, so only the owner rule keeps them out.
        const QStringList prescriptions =
            sorted(column(dm().SearchProvenPrescriptionPicks(1, typed), QStringLiteral("MINGCHENG")));
        const QStringList orders = sorted(column(dm().SearchCollectedOrderPicks(1, typed), QStringLiteral("MINGCHENG")));
        const QStringList templates =
            sorted(column(dm().SearchRecordTemplatePicks(1, true, typed), QStringLiteral("MINGCHENG")));
        for (const QStringList &names : {prescriptions, orders, templates})
            for (const QString &n : names)
                EXPECT_FALSE(n.startsWith(QStringLiteral("他的"))) << typed.toStdString() << " " << n.toStdString();
        EXPECT_FALSE(prescriptions.contains(QStringLiteral("常用输液")));
    }
    // Categories are found whatever their letter case.
    EXPECT_EQ(sorted(column(dm().SearchProvenPrescriptionPicks(1, QStringLiteral("ganmao")), QStringLiteral("MINGCHENG"))),
              sorted({QStringLiteral("我的桂枝汤"), QStringLiteral("共享银翘散")}));
    EXPECT_EQ(sorted(column(dm().SearchCollectedOrderPicks(1, QStringLiteral("GanMao")), QStringLiteral("MINGCHENG"))),
              sorted({QStringLiteral("我的感冒整单"), QStringLiteral("共享感冒整单")}));
    EXPECT_EQ(sorted(column(dm().SearchRecordTemplatePicks(1, true, QStringLiteral("ganmao")), QStringLiteral("MINGCHENG"))),
              sorted({QStringLiteral("我的感冒模板"), QStringLiteral("共享感冒模板")}));
    // Owners' names come along.
    const TQueryRows shared = dm().SearchProvenPrescriptionPicks(1, QStringLiteral("银翘"));
    // An ASSERT, because the next line reads row 0 and would mean nothing on an empty list. The
    // name expected there is that of the row's owner, not of the operator who asks.
    ASSERT_EQ(shared.Rows.size(), 1);
    EXPECT_EQ(shared.Value(0, QStringLiteral("USERNAME")).toString(), QStringLiteral("李医生"));
}

// Both names contain 感冒, so the text cannot tell them apart and the Chinese or Western flag alone
// decides, with and without a search.
TEST_F(PickerData, ChineseRecordTemplatesNeverListWesternOnesAndTheReverse)
{
    recordTemplate(1, QStringLiteral("风寒感冒"), true);
    recordTemplate(1, QStringLiteral("病毒性感冒"), false);
    for (const QString &typed : {QString(), QStringLiteral("感冒")}) {
        EXPECT_EQ(column(dm().SearchRecordTemplatePicks(1, true, typed), QStringLiteral("MINGCHENG")),
                  QStringList{QStringLiteral("风寒感冒")});
        EXPECT_EQ(column(dm().SearchRecordTemplatePicks(1, false, typed), QStringLiteral("MINGCHENG")),
                  QStringList{QStringLiteral("病毒性感冒")});
    }
}

// The three kinds of order picker share the rules but sort by different columns. Lines are
// therefore written out of order in each part, so that insertion order cannot pass for the right
// one.
TEST_F(PickerData, LinesComeInTheirOrderAndDelistedItemsAreCounted)
{
    const qint64 listed = item(QStringLiteral("麻黄"));
    const qint64 gone1 = item(QStringLiteral("细辛"), QString(), QStringLiteral("草药"), true);
    const qint64 gone2 = item(QStringLiteral("附子"), QString(), QStringLiteral("草药"), true);

    const qint64 recipe = provenPrescription(1, QStringLiteral("麻黄附子细辛汤"));
    // The last argument is the line's position. Written as 3, 1, 2, the lines must come back as
    // 麻黄, 附子, 细辛.
    provenPrescriptionLine(recipe, gone1, QStringLiteral("细辛"), 3);
    provenPrescriptionLine(recipe, listed, QStringLiteral("麻黄"), 1);
    provenPrescriptionLine(recipe, gone2, QStringLiteral("附子"), 2);
    const TQueryRows lines = dm().ReadProvenPrescriptionPickLines(recipe);
    EXPECT_EQ(column(lines, QStringLiteral("MC")),
              (QStringList{QStringLiteral("麻黄"), QStringLiteral("附子"), QStringLiteral("细辛")}));
    // Read from the items and not from the lines: 附子 and 细辛 were created as delisted, which gives
    // false, true, true in line order. A delisted item stays in the list and is only marked and
    // counted.
    EXPECT_EQ(column(lines, QStringLiteral("ISLOCKED")), (QStringList{"false", "true", "true"}));
    EXPECT_EQ(dm().CountDelistedProvenPrescriptionLines(recipe), 2);
    // An order without lines counts zero, and the two delisted lines of the other recipe do not
    // leak into it.
    EXPECT_EQ(dm().CountDelistedProvenPrescriptionLines(provenPrescription(1, QStringLiteral("空方"))), 0);

    const qint64 collected = collectedOrder(1, QStringLiteral("整单"));
    // The last two numbers rank the line, the first of them ahead of the second: 麻黄 with 1, 2
    // comes before 细辛 with 2, 1, although its last number is the larger.
    orderLine(QStringLiteral("G_GERENDINGZHI_A4_B2"), collected, gone1, QStringLiteral("细辛"), QStringLiteral("草药"), 2, 1);
    orderLine(QStringLiteral("G_GERENDINGZHI_A4_B2"), collected, listed, QStringLiteral("麻黄"), QStringLiteral("草药"), 1, 2);
    EXPECT_EQ(column(dm().ReadCollectedOrderPickLines(collected), QStringLiteral("MC")),
              (QStringList{QStringLiteral("麻黄"), QStringLiteral("细辛")}));
    EXPECT_EQ(dm().CountDelistedCollectedOrderLines(collected), 1);

    const qint64 p = patient(QStringLiteral("张三"));
    const qint64 o = order(p, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    // 细辛 and 附子 agree in class and first number, so the second number puts 附子 first. 麻黄 is written
    // last and still has to lead the list.
    orderLine(QStringLiteral("G_YIZHU_A2"), o, gone1, QStringLiteral("细辛"), QStringLiteral("草药"), 1, 2);
    orderLine(QStringLiteral("G_YIZHU_A2"), o, gone2, QStringLiteral("附子"), QStringLiteral("草药"), 1, 1);
    orderLine(QStringLiteral("G_YIZHU_A2"), o, listed, QStringLiteral("麻黄"), QStringLiteral("成药"), 1, 1);
    EXPECT_EQ(column(dm().ReadOrderPickLines(o), QStringLiteral("MC")),
              (QStringList{QStringLiteral("麻黄"), QStringLiteral("附子"), QStringLiteral("细辛")}));
    EXPECT_EQ(dm().CountDelistedOrderLines(o), 2);
}

// Orders are a minute apart, so newest first has one right answer. The pending order and the
// sealed patient's order are the two newest and would head the list if their filters failed.
TEST_F(PickerData, EarlierOrdersNewestFirstWithTheirFilters)
{
    const qint64 zhang = patient(QStringLiteral("张三"), QStringLiteral("ZS"));
    const qint64 li = patient(QStringLiteral("李四"), QStringLiteral("LS"));
    Patient sealed;
    sealed.name = QStringLiteral("封存");
    sealed.sealed = true;
    const qint64 hidden = patient(sealed);
    const QDateTime t(QDate(2026, 3, 1), QTime(9, 0));
    const qint64 o1 = order(zhang, t);
    // The true given here marks the order that SearchOrderPicks leaves out when its second
    // argument is true, which is why o2 is absent from that check.
    const qint64 o2 = order(li, t.addSecs(60), true);
    const qint64 o3 = order(zhang, t.addSecs(120));
    order(zhang, t.addSecs(180), false, true); // pending in the backlog
    order(hidden, t.addSecs(240));

    // Keeps the rows in the order they were returned, so the comparisons below check the sorting
    // as well as the selection.
    auto ids = [](const TQueryRows &rows) {
        QList<qint64> v;
        for (int i = 0; i < rows.Rows.size(); ++i)
            v << rows.Value(i, QStringLiteral("YIZHUJILUSN")).toLongLong();
        return v;
    };
    EXPECT_EQ(ids(dm().SearchOrderPicks(0, false, QString())), (QList<qint64>{o3, o2, o1}));
    EXPECT_EQ(ids(dm().SearchOrderPicks(zhang, false, QString())), (QList<qint64>{o3, o1}));
    EXPECT_EQ(ids(dm().SearchOrderPicks(0, true, QString())), (QList<qint64>{o3, o1}));
    EXPECT_EQ(ids(dm().SearchOrderPicks(0, false, QStringLiteral("ls"))), (QList<qint64>{o2}));
    // The patient filter and the text must both hold: 张 matches only 张三's orders, and the list is
    // limited to 李四, so nothing is left.
    EXPECT_EQ(ids(dm().SearchOrderPicks(li, false, QStringLiteral("张"))), QList<qint64>{});
}

// The first argument of SearchRecordPicks limits the patient and the second the doctor. The
// pending record is the newest and would match the empty text, 头痛 and ls, so its absence is tested
// in several checks.
TEST_F(PickerData, RecordsKeepTheirFiltersWhileSearchingAndMatchAnyLetterCase)
{
    const qint64 zhang = patient(QStringLiteral("张三"), QStringLiteral("ZS"));
    const qint64 li = patient(QStringLiteral("李四"), QStringLiteral("LS"));
    const QDateTime t(QDate(2026, 4, 1), QTime(10, 0));
    const qint64 r1 = record(zhang, 1, t, QStringLiteral("头痛"), QStringLiteral("ct示鼻窦炎"));
    const qint64 r2 = record(zhang, kOtherDoctor, t.addSecs(60), QStringLiteral("咳嗽"));
    const qint64 r3 = record(li, 1, t.addSecs(120), QStringLiteral("头痛"));
    record(li, 1, t.addSecs(180), QStringLiteral("头痛"), QStringLiteral("感冒"), true); // pending

    auto ids = [](const TQueryRows &rows) {
        QList<qint64> v;
        for (int i = 0; i < rows.Rows.size(); ++i)
            v << rows.Value(i, QStringLiteral("MENZHENJILUSN")).toLongLong();
        return v;
    };
    EXPECT_EQ(ids(dm().SearchRecordPicks(0, 0, QString())), (QList<qint64>{r3, r2, r1}));
    // For the doctor, 0 and -1 both mean no limit; callers may pass either.
    EXPECT_EQ(ids(dm().SearchRecordPicks(0, -1, QString())), (QList<qint64>{r3, r2, r1}));
    EXPECT_EQ(ids(dm().SearchRecordPicks(zhang, 0, QString())), (QList<qint64>{r2, r1}));
    // r3 has the same complaint but belongs to 李四, so the patient filter has to survive the text
    // search.
    EXPECT_EQ(ids(dm().SearchRecordPicks(zhang, 0, QStringLiteral("头痛"))), (QList<qint64>{r1}));
    EXPECT_EQ(ids(dm().SearchRecordPicks(0, 1, QString())), (QList<qint64>{r3, r1}));
    // The text is stored as lower case "ct" and typed in upper case, so this passes only when both
    // sides are compared without regard to case.
    EXPECT_EQ(ids(dm().SearchRecordPicks(0, 0, QStringLiteral("CT"))), (QList<qint64>{r1}));
    EXPECT_EQ(ids(dm().SearchRecordPicks(0, 0, QStringLiteral("ls"))), (QList<qint64>{r3}));
}

TEST_F(PickerData, IcdCodesOpenInTableOrderAndSearchByName)
{
    // Table order runs against name order.
    exec(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 520) DO BEGIN I = I + 1; "
        "INSERT INTO G_AC04_A1 (ICD10BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, SHIFOUXITONGGUANLI) VALUES "
        "('X' || LPAD(:I, 3, '0'), '疾病' || LPAD(1000 - :I, 4, '0'), 'JB', :I, TRUE); END END"));
    // Its serial number 900 puts it last in table order, although its code sorts ahead of X001 and
    // its name ahead of 疾病. It therefore shows which order each list really uses.
    icd(900, QStringLiteral("J06.9"), QStringLiteral("急性上呼吸道感染"), QStringLiteral("JXSHXDGR"));

    const TQueryRows opening = dm().ReadIcdCodePicks();
    ASSERT_EQ(opening.Rows.size(), 200);
    EXPECT_EQ(opening.Value(0, QStringLiteral("ICD10BIANMA")).toString(), QStringLiteral("X001"));

    // 521 codes are stored and 500 may come back. Behind 急性上呼吸道感染 the names run upwards from
    // 疾病0480, which is 1000 - 520, the last row the loop inserted.
    const TQueryRows all = dm().SearchIcdCodePicks(QString());
    ASSERT_EQ(all.Rows.size(), 500);
    EXPECT_EQ(all.Value(0, QStringLiteral("MINGCHENG")).toString(), QStringLiteral("急性上呼吸道感染"));
    EXPECT_EQ(all.Value(1, QStringLiteral("MINGCHENG")).toString(), QStringLiteral("疾病0480"));

    // One text for each searched field: the code, the pinyin and the name. The first two are typed
    // in lower case against upper case data.
    for (const QString &typed : {QStringLiteral("j06"), QStringLiteral("jxsh"), QStringLiteral("呼吸道")})
        EXPECT_EQ(column(dm().SearchIcdCodePicks(typed), QStringLiteral("ICD10BIANMA")), QStringList{QStringLiteral("J06.9")})
            << typed.toStdString();
}

TEST_F(PickerData, TheCategoryListHoldsEveryTemplateOfItsCategory)
{
    const QString category = _dbFieldValue_DaYinMuBanFenLei_ChuFangDan;
    // Templates may already be there from the database setup, so the test counts them first and
    // expects exactly one more.
    const int before = dm().ReadPrintTemplatesOfCategory(category).Rows.size();
    // Neither built in nor the preferred one. The category list must hold it all the same, since
    // it filters by category alone.
    write(QStringLiteral("INSERT INTO G_AC02 (LIUSHUISN, MUBANFENLEI, MUBANMINGCHENG, MUBANNEIRONG, SHIFOUNEIZHI, "
                         "SHIFOUSHOUXUAN, ZHIDINGDAYINJI) VALUES (990, :F, '第二个', :C, FALSE, FALSE, '  HP-1  ')"),
          {{QStringLiteral("F"), category}, {QStringLiteral("C"), Bind::Blob("<report/>")}});
    const TQueryRows rows = dm().ReadPrintTemplatesOfCategory(category);
    ASSERT_EQ(rows.Rows.size(), before + 1);
    for (int i = 0; i < rows.Rows.size(); ++i)
        EXPECT_EQ(rows.Value(i, QStringLiteral("MUBANFENLEI")).toString(), category);
    EXPECT_TRUE(dm().ReadPrintTemplatesOfCategory(QStringLiteral("无此分类")).Rows.isEmpty());
}

TEST_F(PickerData, AttachmentsOldestFirstAndTheirContent)
{
    const qint64 p = patient(QStringLiteral("张三"));
    const QDateTime t(QDate(2026, 2, 1), QTime(8, 0));
    // Written before a1 but dated an hour later, so listing by serial number would give the wrong
    // order. Its 1,572,864 bytes divided by 1,048,576 give exactly 1.5 for MEGASIZE.
    const qint64 a2 = attachment(p, t.addSecs(3600), QByteArray(3 * 1024 * 1024 / 2, 'x'), QStringLiteral("胸片"));
    const qint64 a1 = attachment(p, t, QByteArray("png"), QStringLiteral("化验单"));
    const qint64 empty = attachment(p, t.addSecs(7200), QByteArray(), QStringLiteral("空"));
    attachment(patient(QStringLiteral("李四")), t, QByteArray("other"), QStringLiteral("他人"));

    const TQueryRows list = dm().ReadPatientAttachmentList(p);
    ASSERT_EQ(list.Rows.size(), 3);
    EXPECT_EQ(list.Value(0, QStringLiteral("LIUSHUISN")).toLongLong(), a1);
    EXPECT_EQ(list.Value(1, QStringLiteral("LIUSHUISN")).toLongLong(), a2);
    EXPECT_DOUBLE_EQ(list.Value(1, QStringLiteral("MEGASIZE")).toDouble(), 1.5);

    // One buffer serves all three reads on purpose. An attachment without content and an unknown
    // number both return false and must leave the earlier bytes in place, so a caller has to check
    // the result before using the buffer.
    QBuffer ms;
    EXPECT_TRUE(dm().ReadAttachmentContent(a1, ms));
    EXPECT_EQ(ms.data(), QByteArray("png"));
    EXPECT_FALSE(dm().ReadAttachmentContent(empty, ms));
    EXPECT_FALSE(dm().ReadAttachmentContent(999999, ms));
    EXPECT_EQ(ms.data(), QByteArray("png")); // left as it was
}

// Follows one preset through its life: created with defaults, edited, deleted, and then refused.
// The later steps need the id from the first.
TEST_F(PickerData, NewPresetCarriesItsDefaultsAndEditsKeepItsCreationTime)
{
    const QString kemu = _dbFieldValue_BingLiYuShe_KeMu_BingShiZhuSu;
    // Taken from the database server's clock, because the stored time is compared with it. The
    // computer running the test may be set differently.
    const QDateTime before = dm().DBExecProc_GetDBServerDateTime();
    const qint64 id = dm().BingLiNeiRongYuShe_ZengJia(&usd, kemu);
    ASSERT_GT(id, 0);
    const TQueryRows own = dm().ReadOwnRecordPresets(1, kemu);
    ASSERT_EQ(own.Rows.size(), 1);
    EXPECT_EQ(own.Value(0, QStringLiteral("LIUSHUISN")).toLongLong(), id);
    EXPECT_EQ(own.Value(0, QStringLiteral("USERSN")).toInt(), 1);
    EXPECT_FALSE(own.Value(0, QStringLiteral("GONGXIANG")).toBool());
    EXPECT_TRUE(own.Value(0, QStringLiteral("DALEI")).isNull());
    EXPECT_TRUE(own.Value(0, QStringLiteral("JSM")).isNull());
    EXPECT_EQ(own.Value(0, QStringLiteral("NEIRONG")).toString(), _ucsvBingLiNeiRongYuShe_ShuRu_TiShi);
    EXPECT_EQ(own.Value(0, QStringLiteral("DINGZHIKEMU")).toString(), kemu);
    const QString guid = own.Value(0, QStringLiteral("R_GUID")).toString();
    // The identifier must be in braces, in upper case, with groups of 8, 4, 4, 4 and 12
    // hexadecimal digits. The anchors at both ends rule out anything around it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")).match(guid).hasMatch())
        << guid.toStdString();
    const QDateTime created = own.Value(0, QStringLiteral("R_LASTMODIFYTIME")).toDateTime();
    EXPECT_GE(created, before.addSecs(-1));
    EXPECT_LE(created, dm().DBExecProc_GetDBServerDateTime().addSecs(1));

    // Texts are trimmed before they are stored, so " 呼吸 " comes back as 呼吸, and an empty QString
    // is stored as null and not as an empty text.
    ASSERT_TRUE(dm().BingLiNeiRongYuShe_XiuGai(id, true, QStringLiteral(" 呼吸 "), QString(), std::nullopt,
                                                QStringLiteral("咳嗽三天")));
    const TQueryRows changed = dm().ReadOwnRecordPresets(1, kemu);
    EXPECT_TRUE(changed.Value(0, QStringLiteral("GONGXIANG")).toBool());
    EXPECT_EQ(changed.Value(0, QStringLiteral("DALEI")).toString(), QStringLiteral("呼吸"));
    EXPECT_TRUE(changed.Value(0, QStringLiteral("ZHONGLEI")).isNull());
    EXPECT_EQ(changed.Value(0, QStringLiteral("NEIRONG")).toString(), QStringLiteral("咳嗽三天"));
    // Despite its name this column holds the creation time, and an edit must leave it alone.
    EXPECT_EQ(changed.Value(0, QStringLiteral("R_LASTMODIFYTIME")).toDateTime(), created);

    EXPECT_TRUE(dm().BingLiNeiRongYuShe_ShanChu(id));
    const QString key = QStringLiteral("LIUSHUISN=%1").arg(id);
    // The row is gone after the first delete, so a second delete must return false and report its
    // refusal under the same operation name, key and reason. The edit that follows is held to the
    // same rule.
    ExpectRefused(QStringLiteral("BingLiNeiRongYuShe_ShanChu"), key, kPresetRefused_NotFound,
                  [&] { EXPECT_FALSE(dm().BingLiNeiRongYuShe_ShanChu(id)); });
    ExpectRefused(QStringLiteral("BingLiNeiRongYuShe_XiuGai"), key, kPresetRefused_NotFound, [&] {
        EXPECT_FALSE(dm().BingLiNeiRongYuShe_XiuGai(id, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    });
    // A subject of blanks counts as none. No row exists yet, so the refusal is keyed by the user,
    // and the result is -1 where a successful call gives a positive id.
    ExpectRefused(QStringLiteral("BingLiNeiRongYuShe_ZengJia"), QStringLiteral("USERSN=1"), kPresetRefused_NoSubject,
                  [&] { EXPECT_EQ(dm().BingLiNeiRongYuShe_ZengJia(&usd, QStringLiteral("  ")), -1); });
}

// Four presets separate the conditions: the operator's own, another's shared, another's private,
// and one of the operator's own under a different subject that must not show up in any of the
// lists.
TEST_F(PickerData, PresetWindowListsOwnPresetsAndMenusAddTheSharedOnes)
{
    const QString kemu = _dbFieldValue_BingLiYuShe_KeMu_RenYuanDiZhi;
    TmyUserSecurityData other;
    other.UserSN = kOtherDoctor;
    const qint64 mine = dm().BingLiNeiRongYuShe_ZengJia(&usd, kemu);
    const qint64 theirsShared = dm().BingLiNeiRongYuShe_ZengJia(&other, kemu);
    const qint64 theirsPrivate = dm().BingLiNeiRongYuShe_ZengJia(&other, kemu);
    dm().BingLiNeiRongYuShe_ZengJia(&usd, _dbFieldValue_BingLiYuShe_KeMu_MenZhenYiZhu);
    // New presets start private, so sharing one takes this edit. Until then the two presets of the
    // other doctor are alike.
    ASSERT_TRUE(dm().BingLiNeiRongYuShe_XiuGai(theirsShared, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt));

    auto ids = [](const TQueryRows &rows) {
        QList<qint64> v;
        for (int i = 0; i < rows.Rows.size(); ++i)
            v << rows.Value(i, QStringLiteral("LIUSHUISN")).toLongLong();
        return v;
    };
    EXPECT_EQ(ids(dm().ReadOwnRecordPresets(1, kemu)), QList<qint64>{mine});
    EXPECT_EQ(ids(dm().ReadRecordPresetsForMenu(1, kemu)), (QList<qint64>{mine, theirsShared}));
    // Seen from the other doctor, both presets are his own. The shared one meets both conditions
    // and must still be listed once, while operator 1's private preset stays hidden.
    EXPECT_EQ(ids(dm().ReadRecordPresetsForMenu(kOtherDoctor, kemu)), (QList<qint64>{theirsShared, theirsPrivate}));
}
