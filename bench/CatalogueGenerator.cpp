/*
 * Reserves a block of ids from the item sequence, then inserts the items through one prepared
 * statement inside a single write operation. Names follow from the item's position, while price,
 * class, pack and flags come from the seeded generator. The ids are answered only when the whole
 * write succeeded.
 */
#include "CatalogueGenerator.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

QVector<qint64> GenerateCatalogueItems(TMyDataModule &dm, int count, quint32 seed)
{
    static const QStringList drugs = QStringLiteral(
        "阿莫西林,头孢克肟,头孢呋辛,阿奇霉素,左氧氟沙星,布洛芬,对乙酰氨基酚,奥美拉唑,雷贝拉唑,二甲双胍,格列美脲,"
        "硝苯地平,氨氯地平,缬沙坦,阿司匹林,氯吡格雷,阿托伐他汀,氯雷他定,西替利嗪,蒙脱石,复方甘草,氨溴索,"
        "维生素C,维生素B1,葡萄糖,氯化钠,甲硝唑,地塞米松,板蓝根,连花清瘟,双黄连,藿香正气,六味地黄,逍遥,"
        "银翘解毒,感冒清热,小柴胡,复方丹参,麻黄,桂枝").split(QLatin1Char(','));
    static const QStringList forms =
        QStringLiteral("胶囊,片,分散片,缓释片,颗粒,注射液,口服液,软膏,滴眼液,丸").split(QLatin1Char(','));
    static const QStringList makers = QStringLiteral(
        "华北制药,石药集团,扬子江,恒瑞,齐鲁制药,白云山,同仁堂,云南白药,哈药集团,修正药业,太极集团,以岭药业,"
        "天士力,华润三九,步长制药,康恩贝,海正药业,信立泰,科伦药业,华海药业,京新药业,仙琚制药,浙江医药,"
        "新华制药,鲁南制药,辰欣药业,丽珠集团,联邦制药,东阳光,亚宝药业,九芝堂,千金药业,桂林三金,葵花药业,"
        "仁和药业,江中制药,华邦制药,西南药业,东北制药,吉林敖东,长春高新,神威药业,四环药业,正大天晴,豪森药业,"
        "先声药业,康缘药业,济川药业,贵州百灵,昆药集团").split(QLatin1Char(','));
    static const QStringList specs =
        QStringLiteral("0.25g*24粒,0.5g*12片,10mg*30片,5g*10袋,2ml:10mg,10ml*6支,20g,5ml,6g*10袋,100ml").split(QLatin1Char(','));
    static const QStringList classes = {_dbFieldValue_3MDLB_XiYao, _dbFieldValue_3MDLB_ChengYao,
                                        _dbFieldValue_3MDLB_CaoYao, _dbFieldValue_3MDLB_WeiCai};
    // The draws are taken in a fixed order for each item, so adding or moving one changes the data
    // of all items after it for the same seed.
    QRandomGenerator random(seed);
    dm.GetHanZiPinYin_ByDBLookup(QStringLiteral("药")); // the dictionary, loaded before the write
    const qint64 first = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
    // Moves the sequence past the block before it is used: with first 500 and count 3 the items
    // take 500 to 502 and the sequence restarts at 503.
    SqlKit(dm).APPExeDelUpdSQLWithouParam(QStringLiteral("ALTER SEQUENCE SEQ_G_3MMXSN RESTART WITH %1").arg(first + count));
    QVector<qint64> ids;
    const bool ok = SqlKit(dm).RunWriteOperation([&](WriteTransaction &) {
        QSqlQuery insert(ConnectionDatabase(dm.FDConnection_MainFireBird));
        insert.prepare(QStringLiteral(
            "INSERT INTO G_3MMX (MLSN, LB_3MDLB, LBSN, MC, DW, GG, DJ_JJ, DJ_SJ, YBLB, JSM, R_GUID, ISLOCKED, YPSFCFY, "
            "YPSFJY, R_LASTMODIFYTIME, SHIFOUXITONGGUANLI, KCSL) VALUES (:MLSN, :LB, -1, :MC, :DW, :GG, :JJ, :SJ, "
            ":YBLB, :JSM, FUN_GENUUID_D(), FALSE, :CFY, :JY, LOCALTIMESTAMP, FALSE, 0)"));
        for (int i = 0; i < count; ++i) {
            const qint64 id = first + i;
            // The position is read like a number with mixed digits, the drug changing fastest.
            // With 40 drugs and 10 forms, item 445 takes drug 5, form 1 and maker 1. The 50 makers
            // give 20,000 different names before they repeat.
            const QString drug = drugs.at(i % drugs.size());
            const QString form = forms.at((i / drugs.size()) % forms.size());
            const QString maker = makers.at((i / (drugs.size() * forms.size())) % makers.size());
            const QString name = drug + form + QStringLiteral("(") + maker + QStringLiteral(")");
            // Ranges from 1.00 to 200.99: a draw of 4550 gives 46.50, and :JJ is then 70% of it,
            // 32.55.
            const double price = 1 + random.bounded(20000) / 100.0;
            insert.bindValue(QStringLiteral(":MLSN"), id);
            insert.bindValue(QStringLiteral(":LB"), classes.at(random.bounded(int(classes.size()))));
            insert.bindValue(QStringLiteral(":MC"), name);
            insert.bindValue(QStringLiteral(":DW"), QStringLiteral("盒"));
            insert.bindValue(QStringLiteral(":GG"), specs.at(random.bounded(int(specs.size()))));
            insert.bindValue(QStringLiteral(":JJ"), price * 0.7);
            insert.bindValue(QStringLiteral(":SJ"), price);
            insert.bindValue(QStringLiteral(":YBLB"), random.bounded(2) ? _dbFieldValue_3DICT_Insure_A : _dbFieldValue_3DICT_Insure_B);
            insert.bindValue(QStringLiteral(":JSM"), dm.GetHanZiPinYin_ByDBLookup(name).left(100));
            insert.bindValue(QStringLiteral(":CFY"), random.bounded(2) == 0);
            insert.bindValue(QStringLiteral(":JY"), random.bounded(3) == 0);
            if (!insert.exec())
                throw EPardexaError(insert.lastError().text());
            ids << id;
        }
    });
    // A write that did not go through becomes an exception, so the ids collected so far never
    // reach the caller.
    if (!ok)
        throw EPardexaError(QStringLiteral("generating catalogue items failed"));
    return ids;
}
