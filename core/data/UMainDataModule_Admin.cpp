// What the administration windows read and the few single values they store:
// the staff list and its choices, operator grants, the department list, the
// clinic's QR pictures and the reference library.

#include "UMainDataModule.h"
#include "URowReader.h"
#include "USqlKit.h"

#include "UGloResourceString.h"
#include "UMoney.h"
#include "UPardexaError.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

// The fee items are shown with their price in front, as the clinic reads
// them on the registration desk: "(12.00) 普通挂号".
QString feeItemText(const QVariant &price, const QString &name, const QString &format)
{
    // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the name
    // stays as text. Chained arg() calls would let such a name swallow the second replacement.
    return QStringLiteral("(%1) %2").arg(FormatMoney(Money::fromVariant(price), format), name);
}

// Both joins are LEFT, so a person without a department or a registration fee item still gets a
// row, with DEPTNAME or DJ_SJ and MC null. Locked people are included as well; ISLOCKED travels
// with the row so the caller can tell them apart.
const QString kStaffList = QStringLiteral(
    "SELECT U.USERSN, U.USERNAME, U.USERSEX, U.DEPTSN, U.USERPICTURE, U.ISLOCKED, U.ISDOCTORROLE, U.ISNURSEROLE, "
    "U.ISOPERATORROLE, U.TELNO, U.IDNO, U.ZHIWU, U.ZHICHENG, U.ZHENDUANSHI, U.GUAHAOFEISN, U.GUAHAODANQIANZHUI, "
    "D.DEPTNAME, M.DJ_SJ, M.MC "
    "FROM G_AE01_A1 U LEFT JOIN G_AE02_A1 D ON D.DEPTSN = U.DEPTSN "
    "LEFT JOIN G_3MMX M ON M.MLSN = U.GUAHAOFEISN ORDER BY U.USERSN");

const QString kUnlockedDepartments =
    QStringLiteral("SELECT DEPTSN, DEPTNAME FROM G_AE02_A1 WHERE ISLOCKED = FALSE ORDER BY DEPTKIND, DEPTSN");

const QString kRegistrationFeeItems = QStringLiteral(
    "SELECT MLSN, MC, DJ_SJ FROM G_3MMX WHERE ISLOCKED = FALSE AND LB_3MDLB = :SQLLB_3MDLB ORDER BY MLSN");

// The rows come from the grant table itself, so a right for which the operator has no row does not
// show up. A grant whose right has no entry in G_AC03_A1 is still listed, with a null name.
const QString kOperatorGrants = QStringLiteral(
    "SELECT A2.QUANXIANSN, A2.USERSN, A2.SHIFOUSHOUQUAN, A1.QUANXIANMINGCHENG FROM G_AC03_A2 A2 "
    "LEFT JOIN G_AC03_A1 A1 ON A1.QUANXIANSN = A2.QUANXIANSN WHERE A2.USERSN = :SQLUSERSN "
    "ORDER BY A1.XIANSHISHUNXU, A2.QUANXIANSN");

// This only changes a grant row that already exists; it inserts nothing.
const QString kSetGrant = QStringLiteral(
    "UPDATE G_AC03_A2 SET SHIFOUSHOUQUAN = :SHIFOUSHOUQUAN WHERE USERSN = :USERSN AND QUANXIANSN = :QUANXIANSN");

const QString kDepartmentList = QStringLiteral(
    "SELECT DEPTSN, DEPTNAME, DEPTKIND, R_GUID, R_LASTMODIFYTIME, ISLOCKED, GUAHAODANQIANZHUI FROM G_AE02_A1 "
    "ORDER BY ISLOCKED, DEPTKIND, DEPTSN");

// The department being edited is left out by its number, so keeping its own name does not count as
// a duplicate. Locked departments do count.
const QString kDepartmentsNamed = QStringLiteral(
    "SELECT COUNT(*) AS NAMED FROM G_AE02_A1 WHERE TRIM(DEPTNAME) = :DEPTNAME AND DEPTSN <> :DEPTSN");

// ReadRulePictures reads these columns by position, so their order must stay the same as in
// kRulePictureColumns.
const QString kRulePictures = QStringLiteral(
    "SELECT FUWUERWEIMA, SHOUKUANERWEIMA_WEIXIN, SHOUKUANERWEIMA_ZHIFUBAO, SHOUKUANERWEIMA_QITA FROM G_AC01_A1 "
    "FETCH FIRST 1 ROWS ONLY");

// The subquery counts the people linked to each type, and a type nobody has joined gets 0. IS NOT
// TRUE also counts people whose ISLOCKED is null, which "= FALSE" would drop.
const QString kMemberTypes = QStringLiteral(
    "SELECT C1.HUIYUANLEIXINGHAO, C1.SHIYONGBIAOZHI, C1.HUIYUANLEIXINGMINGCHENG, C1.SHOUFEIBILI, "
    "(SELECT COUNT(*) FROM G_JCXXB_A3 A3 JOIN G_JCXXB P ON P.AAC001 = A3.AAC001 "
    "WHERE A3.HUIYUANLEIXINGHAO = C1.HUIYUANLEIXINGHAO AND P.ISLOCKED IS NOT TRUE) AS JIARURENSHU "
    "FROM G_JCXXB_A3C1 C1 ORDER BY C1.HUIYUANLEIXINGHAO");

// StoreRulePicture indexes this array with the numeric value of TRulePicture, so the entries must
// follow the enumerators. The names go straight into the SQL text, because a column name cannot be
// bound as a parameter.
const char *const kRulePictureColumns[kRulePictureCount] = {"FUWUERWEIMA", "SHOUKUANERWEIMA_WEIXIN",
                                                            "SHOUKUANERWEIMA_ZHIFUBAO", "SHOUKUANERWEIMA_QITA"};

// One library of the reference window: its design statement (every column,
// no condition, no order), the columns a search looks in and its order.
struct ReferenceLibrary {
    // Callers append WHERE, ORDER BY or FETCH FIRST directly to this text, so it must end after
    // the table name.
    QString select;
    // Each column listed here adds one LIKE condition and one bound parameter to a search.
    QStringList searchColumns;
    QString orderColumn;
};

// The libraries are function-local statics, built the first time the function runs and kept until
// the program ends, so a caller may hold on to the returned reference.
const ReferenceLibrary &referenceLibrary(TReferenceTable table)
{
    static const ReferenceLibrary caoYao{
        QStringLiteral("SELECT BIANMA, YINPIANMINGCHENG, YAOCAIMINGCHENG, PAOZHIFANGFA, GONGXIAOFENLEI, YAOCAIKEZU, "
                       "YONGYAOBUWEI, XINGWEIGUIJING, GONGNENGZHUZHI, YONGFAYONGLIANG, DIQU, LEIBIE, MINGXIJILUSN, "
                       "BEIZHUXINXI, PINYIN FROM G_AC04_A5"),
        {QStringLiteral("YINPIANMINGCHENG"), QStringLiteral("PINYIN"), QStringLiteral("GONGNENGZHUZHI")},
        QStringLiteral("YINPIANMINGCHENG")};
    static const ReferenceLibrary fangJi{
        QStringLiteral("SELECT MINGXIJILUSN, PINYIN, FANGJIMINGCHENG, JIBINGMINGCHENG, BIANZHENG, ZHENGZHUANG, ZHIFA, "
                       "FANGJIZUCHENG, JIAJIAN, YONGFA FROM G_AC04_A8"),
        {QStringLiteral("FANGJIMINGCHENG"), QStringLiteral("PINYIN"), QStringLiteral("JIBINGMINGCHENG")},
        QStringLiteral("JIBINGMINGCHENG")};
    static const ReferenceLibrary shuYu{
        QStringLiteral("SELECT MINGXIJILUSN, PINYIN, CIHUI, JIESHI FROM G_AC04_A7"),
        {QStringLiteral("CIHUI"), QStringLiteral("PINYIN"), QStringLiteral("JIESHI")},
        QStringLiteral("CIHUI")};
    static const ReferenceLibrary chengYao{
        QStringLiteral("SELECT MINGXIJILUSN, PINYIN, XIYIJIBINGMINGCHENG, ZHONGCHENGZHIJIMINGCHENG, YINYONGLAIYUAN, "
                       "ZHIJINEIRONG, GONGXIAO, YONGFAYONGLIANG, LINCHUANGYUNYONG FROM G_AC04_A6"),
        {QStringLiteral("XIYIJIBINGMINGCHENG"), QStringLiteral("PINYIN"), QStringLiteral("ZHONGCHENGZHIJIMINGCHENG")},
        QStringLiteral("ZHONGCHENGZHIJIMINGCHENG")};
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new table. ChengYao leaves through the break, and the return after the switch also
    // answers a value outside the enumeration.
    switch (table) {
    case TReferenceTable::CaoYao:
        return caoYao;
    case TReferenceTable::FangJi:
        return fangJi;
    case TReferenceTable::ShuYu:
        return shuYu;
    case TReferenceTable::ChengYao:
        break;
    }
    return chengYao;
}

} // namespace

// ---------------------------------------------------------------------------
// Staff list, its choices and the operators' grants

QVector<TStaffRow> TMyDataModule::ReadStaffList()
{
    QSqlQuery q = Kit().OpenQuery(kStaffList);
    QVector<TStaffRow> rows;
    // Both helpers capture the query by reference and read whichever row it stands on, so they
    // only make sense after FetchNext has returned true.
    auto text = [&](const char *column) { return q.value(QLatin1String(column)).toString(); };
    auto flag = [&](const char *column) { return q.value(QLatin1String(column)).toBool(); };
    while (FetchNext(q)) {
        TStaffRow r;
        r.USERSN = q.value(QStringLiteral("USERSN")).toInt();
        r.USERNAME = text("USERNAME");
        r.USERSEX = text("USERSEX");
        r.DEPTSN = q.value(QStringLiteral("DEPTSN")).toInt();
        r.USERPICTURE = q.value(QStringLiteral("USERPICTURE")).toByteArray();
        r.ISLOCKED = flag("ISLOCKED");
        r.ISDOCTORROLE = flag("ISDOCTORROLE");
        r.ISNURSEROLE = flag("ISNURSEROLE");
        r.ISOPERATORROLE = flag("ISOPERATORROLE");
        r.TELNO = text("TELNO");
        r.IDNO = text("IDNO");
        r.ZHIWU = text("ZHIWU");
        r.ZHICHENG = text("ZHICHENG");
        r.ZHENDUANSHI = text("ZHENDUANSHI");
        // A null fee item stays a null QVariant. Plain toInt() would turn it into 0, and "no item
        // chosen" could no longer be told from an item numbered 0.
        const QVariant fee = q.value(QStringLiteral("GUAHAOFEISN"));
        r.GUAHAOFEISN = fee.isNull() ? QVariant() : QVariant(fee.toInt());
        r.GUAHAODANQIANZHUI = text("GUAHAODANQIANZHUI");
        r.DEPTNAME = text("DEPTNAME");
        // MC is null when the person has no fee item or when its number finds no row in G_3MMX;
        // the display text then keeps its initial value. The price format here has three decimals,
        // while the choice list uses two, so match a person to a choice by number and not by text.
        if (!q.value(QStringLiteral("MC")).isNull())
            r.GUAHAOFEI_MC = feeItemText(q.value(QStringLiteral("DJ_SJ")), text("MC"), QStringLiteral("#0.000"));
        rows << r;
    }
    // This releases the result set; the rows already hold their own values.
    q.finish();
    return rows;
}

QVector<TChoiceItem> TMyDataModule::ReadUnlockedDepartments()
{
    QSqlQuery q = Kit().OpenQuery(kUnlockedDepartments);
    TRowReader row(q);
    QVector<TChoiceItem> items;
    while (row.Next())
        items << TChoiceItem{row.Int("DEPTSN"), row.Trimmed("DEPTNAME")};
    return items;
}

QVector<TChoiceItem> TMyDataModule::ReadRegistrationFeeItems()
{
    // The bound category limits the unlocked items to those used for registration.
    QSqlQuery q = Kit().OpenQuery(kRegistrationFeeItems, {{QStringLiteral("SQLLB_3MDLB"), _dbFieldValue_3MDLB_GuaHao}});
    TRowReader row(q);
    QVector<TChoiceItem> items;
    while (row.Next())
        items << TChoiceItem{row.Int("MLSN"),
                             feeItemText(row.Value("DJ_SJ"), row.Text("MC"), QStringLiteral("#0.00")).trimmed()};
    return items;
}

QVector<TGrantRow> TMyDataModule::ReadOperatorGrants(int usersn)
{
    QSqlQuery q = Kit().OpenQuery(kOperatorGrants, {{QStringLiteral("SQLUSERSN"), usersn}});
    TRowReader row(q);
    QVector<TGrantRow> rows;
    while (row.Next())
        rows << TGrantRow{row.Int("QUANXIANSN"), row.Int("USERSN"), row.Bool("SHIFOUSHOUQUAN"),
                          row.Trimmed("QUANXIANMINGCHENG")};
    return rows;
}

bool TMyDataModule::SetOperatorGrant(int usersn, int quanxiansn, bool granted)
{
    // The user number and the right together pick the grant, and the guard states that the update
    // is expected to hit exactly one row.
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kSetGrant,
                   {{QStringLiteral("SHIFOUSHOUQUAN"), granted},
                    {QStringLiteral("USERSN"), usersn},
                    {QStringLiteral("QUANXIANSN"), quanxiansn}},
                   TRowGuard::ExactlyOne);
    });
}

// ---------------------------------------------------------------------------
// Departments

QVector<TDepartmentRow> TMyDataModule::ReadDepartmentList()
{
    QSqlQuery q = Kit().OpenQuery(kDepartmentList);
    TRowReader row(q);
    QVector<TDepartmentRow> rows;
    while (row.Next()) {
        TDepartmentRow r;
        r.DEPTSN = row.Int("DEPTSN");
        // The texts are taken as stored, blanks included, unlike the names in
        // ReadUnlockedDepartments, which are trimmed.
        r.DEPTNAME = row.Text("DEPTNAME");
        r.DEPTKIND = row.Text("DEPTKIND");
        r.R_GUID = row.Text("R_GUID");
        r.R_LASTMODIFYTIME = row.DateTime("R_LASTMODIFYTIME");
        r.ISLOCKED = row.Bool("ISLOCKED");
        r.GUAHAODANQIANZHUI = row.Text("GUAHAODANQIANZHUI");
        rows << r;
    }
    return rows;
}

int TMyDataModule::CountDepartmentsNamed(const QString &name, int exceptDeptsn)
{
    // Both sides are trimmed before comparing. If department 3 is stored as "内科 ", asking for "
    // 内科" gives 1 when 5 is excepted and 0 when 3 is. For a department not stored yet, pass a
    // number that no row has.
    QSqlQuery q = Kit().OpenQuery(kDepartmentsNamed,
                            {{QStringLiteral("DEPTNAME"), name.trimmed()}, {QStringLiteral("DEPTSN"), exceptDeptsn}});
    TRowReader row(q);
    const int count = row.Next() ? row.Int("NAMED") : 0;
    return count;
}

// ---------------------------------------------------------------------------
// The clinic's QR pictures

TRulePictures TMyDataModule::ReadRulePictures()
{
    QSqlQuery q = Kit().OpenQuery(kRulePictures);
    TRulePictures pictures;
    // Without a row, the pictures are returned as they were initialised; a null column likewise
    // leaves its own entry untouched.
    if (FetchNext(q))
        for (int i = 0; i < kRulePictureCount; ++i) {
            const QVariant value = q.value(i);
            if (!value.isNull())
                pictures.bytes[i] = value.toByteArray();
        }
    q.finish();
    return pictures;
}

bool TMyDataModule::StoreRulePicture(TRulePicture which, const QByteArray &bytes)
{
    const int index = int(which);
    // The check must come before the array access below; a value out of range returns false
    // without reaching the database.
    if (index < 0 || index >= kRulePictureCount)
        return false;
    // The table holds its one row; the update has no condition, and a
    // database without the row has nothing to store into.
    const QString sql = QStringLiteral("UPDATE G_AC01_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, %1 = :SQLBLOB")
                            .arg(QLatin1String(kRulePictureColumns[index]));
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // A null byte array clears the picture to NULL, while an empty but non-null one goes
        // through Bind::Blob. Default-constructed QByteArray is null, QByteArray("") is not.
        tx.Execute(sql, {{QStringLiteral("SQLBLOB"), bytes.isNull() ? Bind::NullBlob() : Bind::Blob(bytes)}},
                   TRowGuard::AtLeastOne);
    });
}

// ---------------------------------------------------------------------------
// Member types

QVector<TMemberTypeRow> TMyDataModule::ReadMemberTypes()
{
    QSqlQuery q = Kit().OpenQuery(kMemberTypes);
    TRowReader row(q);
    QVector<TMemberTypeRow> rows;
    while (row.Next())
        rows << TMemberTypeRow{row.Trimmed("HUIYUANLEIXINGHAO"), row.Bool("SHIYONGBIAOZHI"),
                               row.Trimmed("HUIYUANLEIXINGMINGCHENG"), row.Money("SHOUFEIBILI"), row.Int("JIARURENSHU")};
    return rows;
}

// ---------------------------------------------------------------------------
// Reference library

TReferenceRows TMyDataModule::ReadReferenceEntries(TReferenceTable table)
{
    // No order is given, so which 200 entries of a larger library arrive is up to the database.
    // The leading blank keeps FETCH apart from the table name.
    QSqlQuery q = Kit().OpenQuery(referenceLibrary(table).select + QStringLiteral(" FETCH FIRST 200 ROWS ONLY "));
    return ReadQueryRows(q);
}

TReferenceRows TMyDataModule::SearchReferenceEntries(TReferenceTable table, const QString &text)
{
    const ReferenceLibrary &library = referenceLibrary(table);
    QString sql = library.select;
    TBinds binds;
    // Text that is empty or only blanks adds no condition, so the search then lists the first 300
    // entries in the library's order.
    const QString typed = text.trimmed();
    if (!typed.isEmpty()) {
        // The typed text is the pattern as it stands, quotes and wildcards
        // included, bound as a value; one parameter per column keeps the
        // statement plain for the driver.
        QStringList conditions;
        // Placeholder names count from 1 and must match the bound names. Searching ShuYu for "气"
        // gives "CIHUI LIKE :P1 OR PINYIN LIKE :P2 OR JIESHI LIKE :P3", with "%气%" bound three
        // times.
        for (int i = 0; i < library.searchColumns.size(); ++i) {
            const QString name = QStringLiteral("P%1").arg(i + 1);
            conditions << QStringLiteral("%1 LIKE :%2").arg(library.searchColumns.at(i), name);
            binds.append({name, QStringLiteral("%") + typed + QStringLiteral("%")});
        }
        // One matching column is enough. A null column makes only its own condition unknown, so
        // the entry can still be found through another.
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" OR "));
    }
    // Sorting happens before the cut, so a search with more than 300 hits returns the first 300 by
    // the order column.
    sql += QStringLiteral(" ORDER BY %1 ASC FETCH FIRST 300 ROWS ONLY ").arg(library.orderColumn);
    QSqlQuery q = Kit().OpenQuery(sql, binds);
    return ReadQueryRows(q);
}
