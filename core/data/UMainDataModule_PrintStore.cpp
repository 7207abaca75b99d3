// Export layouts and print templates: the two small stores that the export
// chooser and the template manager keep.
#include "UMainDataModule.h"
#include "URowReader.h"
#include "USqlKit.h"

#include "UQueryRows.h"
#include "UReportTemplate.h"

#include <QSqlQuery>

// Keeps saved export layouts in G_GERENDINGZHI_A5 and print templates in G_AC02. A layout is a set
// of rows, one for each column, tied together by a shared DANJUHAO; ReadExportFormats folds those
// rows into one entry and ReadExportFormatColumns fetches them by that number. Writes run in a
// lambda that gets a WriteTransaction, with row guards where a statement must hit something, and
// reads copy the query's rows into plain structs. Saving a template as preferred also clears the
// mark on the others of its kind, and ReadPreferredPrintTemplate relies on that by accepting
// exactly one marked row.
qint64 TMyDataModule::BiaoGeDaoChuGeShi_BaoCun(TmyUserSecurityData *usd, const QString &geshimingcheng,
                                               const QString &rongqileixingmingcheng, const QString &biaogemingcheng,
                                               const QVector<_BiaoGeDaoChuGeShiRec> &liebiao)
{
    // The trimmed values serve the check, the delete and the inserts alike, so " A " and "A" name
    // the same layout and saving one replaces the other.
    const QString name = geshimingcheng.trimmed(), holder = rongqileixingmingcheng.trimmed(),
                  grid = biaogemingcheng.trimmed();
    // An empty column list is refused because the delete below would then run with nothing to
    // insert after it, and the old layout would be gone. A name made of spaces alone is empty
    // after trimming and is refused too.
    if (!usd || liebiao.isEmpty() || name.isEmpty() || holder.isEmpty() || grid.isEmpty())
        return -1;
    // SEQ_KB01 gives each save a new number, so replacing a layout also changes its DANJUHAO. A
    // number read before the save finds no rows afterwards, and a list that shows it has to be
    // read again.
    return Kit().RunKeyOperation(QStringLiteral("SEQ_KB01"), [&](WriteTransaction &tx, qint64 danjuhao) {
        // Only this operator's layout of that name is replaced; a colleague's
        // layout with the same name for the same grid is his own.
        const TBinds owner{{QStringLiteral("USERSN"), usd->UserSN},
                           {QStringLiteral("GESHIMINGCHENG"), name},
                           {QStringLiteral("RONGQILEIXINGMING"), holder},
                           {QStringLiteral("BIAOGEMINGCHENG"), grid}};
        // There is no row guard here, as the first save of a name has nothing to delete. The
        // delete must come before the inserts: the new rows carry the same four owner values and
        // would be removed along with the old ones.
        tx.Execute(QStringLiteral("DELETE FROM G_GERENDINGZHI_A5 WHERE USERSN = :USERSN AND GESHIMINGCHENG = :GESHIMINGCHENG "
                                  "AND RONGQILEIXINGMING = :RONGQILEIXINGMING AND BIAOGEMINGCHENG = :BIAOGEMINGCHENG"),
                   owner);
        // Each column starts from a copy of the owner values and adds its own. Three columns saved
        // under number 41 become three rows with DANJUHAO 41 that differ in their order numbers
        // and their selection flag.
        for (const _BiaoGeDaoChuGeShiRec &column : liebiao) {
            TBinds binds = owner;
            binds << qMakePair(QStringLiteral("DANJUHAO"), QVariant(danjuhao))
                  << qMakePair(QStringLiteral("YUANXUHAO"), QVariant(column.YUANXUHAO))
                  << qMakePair(QStringLiteral("XINXUHAO"), QVariant(column.XINXUHAO))
                  << qMakePair(QStringLiteral("SHIFOUXUANZE"), QVariant(column.SHIFOUXUANZE));
            // The database draws MINGXIJILUSN from SEQ_KB02 for each row, which tells apart the
            // rows that share one DANJUHAO.
            tx.Execute(QStringLiteral("INSERT INTO G_GERENDINGZHI_A5 (DANJUHAO, MINGXIJILUSN, USERSN, GESHIMINGCHENG, "
                                      "RONGQILEIXINGMING, BIAOGEMINGCHENG, YUANXUHAO, XINXUHAO, SHIFOUXUANZE) VALUES "
                                      "(:DANJUHAO, NEXT VALUE FOR SEQ_KB02, :USERSN, :GESHIMINGCHENG, :RONGQILEIXINGMING, "
                                      ":BIAOGEMINGCHENG, :YUANXUHAO, :XINXUHAO, :SHIFOUXUANZE)"),
                       binds, TRowGuard::AtLeastOne);
        }
    });
}

bool TMyDataModule::BiaoGeDaoChuGeShi_ShanChu(TmyUserSecurityData *, qint64 danjuhao)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // The column rows share the DANJUHAO, so one statement removes the whole layout. If the
        // layout was saved again meanwhile, its old number matches nothing and the guard trips.
        tx.Execute(QStringLiteral("DELETE FROM G_GERENDINGZHI_A5 WHERE DANJUHAO = :DANJUHAO"),
                   {{QStringLiteral("DANJUHAO"), danjuhao}}, TRowGuard::AtLeastOne);
    });
}

namespace {

// One preferred template per kind: the kind is the template's own as stored,
// never what a caller says it is, so a caller passing the wrong kind cannot
// leave two preferred templates in the template's real kind.
void clearOtherPreferred(WriteTransaction &tx, qint64 keep)
{
    // The kept row must already exist, because the subquery takes the kind from it. Testing
    // SHIFOUSHOUXUAN first limits the update to rows that really lose the mark, so other templates
    // keep their modification time. Matching no row is normal when nothing else was preferred.
    tx.Execute(QStringLiteral("UPDATE G_AC02 SET SHIFOUSHOUXUAN = FALSE, R_LASTMODIFYTIME = LOCALTIMESTAMP "
                              "WHERE SHIFOUSHOUXUAN AND LIUSHUISN <> :LIUSHUISN AND MUBANFENLEI = "
                              "(SELECT KEPT.MUBANFENLEI FROM G_AC02 KEPT WHERE KEPT.LIUSHUISN = :KEPT_LIUSHUISN)"),
               {{QStringLiteral("LIUSHUISN"), keep}, {QStringLiteral("KEPT_LIUSHUISN"), keep}});
}

} // namespace

qint64 TMyDataModule::DaYinMuBan_ZengJia(TmyUserSecurityData *, const QString &mingcheng, const QString &fenlei,
                                         const QString &dayinji, QIODevice *neirong, bool shifoushouxuan, bool shifouneizhi)
{
    // The device may have been read before, so it is rewound first. One that is not open or cannot
    // seek, such as a sequential device, fails here. The read below asks for one byte more than
    // the limit, so an oversized file shows as too long instead of being cut to a permitted
    // length.
    if (!neirong || !neirong->seek(0))
        return -1;
    // Templates come from files anyone can hand over: only a valid template
    // within the size limit is stored.
    const QByteArray content = neirong->read(TReportTemplateLimits::MaxBytes + 1);
    // The validator returns a text, and an empty one means that it found nothing to object to.
    if (!ValidateReportTemplate(content).isEmpty())
        return -1;
    // Template keys come from SEQ_KB02, which also numbers the layout detail rows, so gaps between
    // template keys are normal.
    return Kit().RunKeyOperation(QStringLiteral("SEQ_KB02"), [&](WriteTransaction &tx, qint64 key) {
        tx.Execute(QStringLiteral("INSERT INTO G_AC02 (LIUSHUISN, R_GUID, R_LASTMODIFYTIME, MUBANFENLEI, MUBANMINGCHENG, "
                                  "MUBANNEIRONG, SHIFOUNEIZHI, SHIFOUSHOUXUAN, ZHIDINGDAYINJI) VALUES (:LIUSHUISN, "
                                  "FUN_GENUUID_D(), LOCALTIMESTAMP, :MUBANFENLEI, :MUBANMINGCHENG, :MUBANNEIRONG, "
                                  ":SHIFOUNEIZHI, :SHIFOUSHOUXUAN, :ZHIDINGDAYINJI)"),
                   {{QStringLiteral("LIUSHUISN"), key},
                    {QStringLiteral("MUBANFENLEI"), QVariant(fenlei)},
                    {QStringLiteral("MUBANMINGCHENG"), Bind::Text(mingcheng)},
                    {QStringLiteral("MUBANNEIRONG"), Bind::Blob(content)},
                    {QStringLiteral("SHIFOUNEIZHI"), shifouneizhi},
                    {QStringLiteral("SHIFOUSHOUXUAN"), shifoushouxuan},
                    {QStringLiteral("ZHIDINGDAYINJI"), Bind::Text(dayinji)}},
                   TRowGuard::AtLeastOne);
        // This has to follow the insert: before it, the subquery would find no row with this key
        // and no other mark would be cleared.
        if (shifoushouxuan)
            clearOtherPreferred(tx, key);
    });
}

// The kind the caller passes is not used: the other preferred templates are
// cleared in the row's own kind, which the caller cannot get wrong.
bool TMyDataModule::DaYinMuBan_XiuGai(TmyUserSecurityData *, qint64 liushuisn, const QString &mingcheng,
                                      const QString & /*fenlei*/, const QString &dayinji, bool shifoushouxuan,
                                      bool shifouneizhi)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // The kind and the content are not among the columns set, so a template keeps both through
        // any change made here.
        tx.Execute(QStringLiteral("UPDATE G_AC02 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, MUBANMINGCHENG = :MUBANMINGCHENG, "
                                  "SHIFOUNEIZHI = :SHIFOUNEIZHI, SHIFOUSHOUXUAN = :SHIFOUSHOUXUAN, "
                                  "ZHIDINGDAYINJI = :ZHIDINGDAYINJI WHERE LIUSHUISN = :LIUSHUISN"),
                   {{QStringLiteral("MUBANMINGCHENG"), Bind::Text(mingcheng)},
                    {QStringLiteral("SHIFOUNEIZHI"), shifouneizhi},
                    {QStringLiteral("SHIFOUSHOUXUAN"), shifoushouxuan},
                    {QStringLiteral("ZHIDINGDAYINJI"), Bind::Text(dayinji)},
                    {QStringLiteral("LIUSHUISN"), liushuisn}},
                   TRowGuard::AtLeastOne);
        // Saving with the mark off touches no other row, so a kind can be left with no preferred
        // template at all.
        if (shifoushouxuan)
            clearOtherPreferred(tx, liushuisn);
    });
}

bool TMyDataModule::DaYinMuBan_ShanChu(TmyUserSecurityData *, qint64 liushuisn, bool shanchuneizhi)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // Without shanchuneizhi a built-in template does not match the WHERE clause, so the guard
        // sees no deleted row and trips, just as it does for an unknown key.
        tx.Execute(shanchuneizhi ? QStringLiteral("DELETE FROM G_AC02 WHERE LIUSHUISN = :LIUSHUISN")
                                 : QStringLiteral("DELETE FROM G_AC02 WHERE LIUSHUISN = :LIUSHUISN AND NOT SHIFOUNEIZHI"),
                   {{QStringLiteral("LIUSHUISN"), liushuisn}}, TRowGuard::AtLeastOne);
    });
}

QVector<TPrintTemplateRow> TMyDataModule::ReadPrintTemplates(const QString &fenlei)
{
    QVector<TPrintTemplateRow> rows;
    // The content is left out to keep the list light; ReadPrintTemplateContent fetches it for one
    // key. LIUSHUISN as second sort column gives templates of the same name a fixed order.
    QSqlQuery q = Kit().OpenQuery(QStringLiteral("SELECT LIUSHUISN, R_GUID, R_LASTMODIFYTIME, MUBANFENLEI, MUBANMINGCHENG, "
                                           "SHIFOUNEIZHI, SHIFOUSHOUXUAN, ZHIDINGDAYINJI FROM G_AC02 "
                                           "WHERE MUBANFENLEI = :SQLMUBANFENLEI ORDER BY MUBANMINGCHENG, LIUSHUISN"),
                            {{QStringLiteral("SQLMUBANFENLEI"), fenlei}});
    TRowReader row(q);
    while (row.Next())
        rows.append({row.Int64("LIUSHUISN"), row.Text("R_GUID"), row.DateTime("R_LASTMODIFYTIME"),
                     row.Text("MUBANFENLEI"), row.Text("MUBANMINGCHENG"), row.Bool("SHIFOUNEIZHI"),
                     row.Bool("SHIFOUSHOUXUAN"), row.Text("ZHIDINGDAYINJI")});
    return rows;
}

std::optional<QByteArray> TMyDataModule::ReadPrintTemplateContent(qint64 liushuisn)
{
    QSqlQuery q = Kit().OpenQuery(QStringLiteral("SELECT MUBANNEIRONG FROM G_AC02 WHERE LIUSHUISN = :LIUSHUISN"),
                            {{QStringLiteral("LIUSHUISN"), liushuisn}});
    // Stays empty when the key is unknown, so a caller can tell a missing template from one whose
    // stored content has no bytes.
    std::optional<QByteArray> content;
    TRowReader row(q);
    if (row.Next())
        content = row.Value("MUBANNEIRONG").toByteArray();
    return content;
}

std::optional<TPreferredPrintTemplate> TMyDataModule::ReadPreferredPrintTemplate(const QString &fenlei)
{
    QSqlQuery q = Kit().OpenQuery(QStringLiteral("SELECT MUBANNEIRONG, ZHIDINGDAYINJI FROM G_AC02 "
                                           "WHERE MUBANFENLEI = :SQLMUBANFENLEI AND SHIFOUSHOUXUAN"),
                            {{QStringLiteral("SQLMUBANFENLEI"), fenlei}});
    std::optional<TPreferredPrintTemplate> chosen;
    int rows = 0;
    {
        TRowReader row(q);
        // Counting stops at the second row, which is enough to know that the choice is ambiguous.
        // One marked row leaves rows at 1; with two or more it ends at 2, and the values taken
        // from the first are dropped below.
        while (row.Next() && ++rows == 1)
            chosen = TPreferredPrintTemplate{row.Value("MUBANNEIRONG").toByteArray(), row.Text("ZHIDINGDAYINJI")};
    }
    if (rows != 1)
        return std::nullopt;
    return chosen;
}

QVector<TExportFormatRow> TMyDataModule::ReadExportFormats(const QString &rongqileixingming,
                                                           const QString &biaogemingcheng, qint64 usersn)
{
    QVector<TExportFormatRow> rows;
    // The rows of one DANJUHAO were saved with the same name, so MAX only serves to pick that name
    // within the group. Names are compared as passed while the save stores them trimmed, so pass
    // them without outer spaces.
    QSqlQuery q = Kit().OpenQuery(QStringLiteral("SELECT DANJUHAO, MAX(GESHIMINGCHENG) AS GESHIMINGCHENG FROM G_GERENDINGZHI_A5 "
                                           "WHERE RONGQILEIXINGMING = :RONGQILEIXINGMING AND BIAOGEMINGCHENG = :BIAOGEMINGCHENG "
                                           "AND USERSN = :USERSN GROUP BY DANJUHAO ORDER BY DANJUHAO"),
                            {{QStringLiteral("RONGQILEIXINGMING"), rongqileixingming},
                             {QStringLiteral("BIAOGEMINGCHENG"), biaogemingcheng},
                             {QStringLiteral("USERSN"), usersn}});
    TRowReader row(q);
    while (row.Next())
        rows.append({row.Int64("DANJUHAO"), row.Text("GESHIMINGCHENG")});
    return rows;
}

QVector<TExportFormatColumnRow> TMyDataModule::ReadExportFormatColumns(qint64 danjuhao)
{
    QVector<TExportFormatColumnRow> rows;
    // Rows come in layout order: a column with YUANXUHAO 4 and XINXUHAO 0 precedes one with
    // YUANXUHAO 0 and XINXUHAO 1. MINGXIJILUSN settles equal positions.
    QSqlQuery q = Kit().OpenQuery(QStringLiteral("SELECT DANJUHAO, MINGXIJILUSN, YUANXUHAO, XINXUHAO, SHIFOUXUANZE "
                                           "FROM G_GERENDINGZHI_A5 WHERE DANJUHAO = :DANJUHAO ORDER BY XINXUHAO ASC, MINGXIJILUSN"),
                            {{QStringLiteral("DANJUHAO"), danjuhao}});
    TRowReader row(q);
    while (row.Next())
        rows.append({row.Int64("DANJUHAO"), row.Int64("MINGXIJILUSN"), row.Int("YUANXUHAO"), row.Int("XINXUHAO"),
                     row.Bool("SHIFOUXUANZE")});
    return rows;
}
