// The alias lists every frame publishes: the contract with every template a
// clinic has stored. Each row is a document's alias list as the clinic's
// templates know it, written out here once more so that a slip in a frame's
// declaration shows; a frame that is added joins the table with its lists.
#include "UFrame_PRN_JianYaoKa.h"
#include "UFrame_PRN_YiZhu.h"
#include "UGloResourceString.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

struct ContractRow {
    const TPrintContract &contract;
    QString category;
    QString dataSet;
    QStringList aliasLines;
};

QStringList lines(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *s : l)
        out << QString::fromUtf8(s);
    return out;
}

const QVector<ContractRow> &contractTable()
{
    static const QVector<ContractRow> rows{
        {TFrame_PRN_YiZhu::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_ChuFangDan, QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址",
                "JIGOUERWEIMA_FUWU=机构咨询服务二维码图片", "BINGRENXINGMING=病人姓名", "BINGRENXINGBIE=病人性别",
                "BINGRENNIANLING=病人年龄", "BINGRENBIANHAO=病人编号", "BINGRENDIZHI=病人地址",
                "BINGRENDIANHUA=病人电话", "BINGRENZHIYE=病人职业", "ALLERGYDRUG=过敏史", "PASTILLNESS=既往病史",
                "SHEBAOKAHAO=社保卡号", "BM1=自定码1", "BM2=自定码2", "LinChuangZhenDuan=临床诊断",
                "YONGYAOLEIXING=用药类型", "YONGYAOYIZHU=用药医嘱", "YISHENGXINGMING=医生", "KESHIMINGCHENG=科室",
                "YiZhuRiQi=处方医嘱日期", "YiZhuHao=处方医嘱号", "DAYINRIQI=打印日期", "ZONGJINE_DAXIE=总金额_大写",
                "ZONGJINE_XIAOXIE=总金额_小写", "YAOPINNEIRONG_SUOYOU=药品内容", "YaoPinZongJinE=药品费总额",
                "YaoPinJiYaoXiaoJi=基药药品小计", "YaoPinFeiJiYaoXiaoJi=非基药药品小计",
                "YiBaoJiaLeiXiaoJi=医保甲类小计", "YiBaoYiLeiXiaoJi=医保乙类小计",
                "YiBaoFeiJiaYiLeiXiaoJi=医保非甲乙类小计", "JIGOUERWEIMA_WEIXINZHIFU=微信支付二维码图片",
                "JIGOUERWEIMA_ZHIFUBAOZHIFU=支付宝支付二维码图片", "JIGOUERWEIMA_QITAZHIFU=其他支付二维码图片"})},
        {TFrame_PRN_JianYaoKa::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_JianYaoKa, QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址", "BINGRENXINGMING=病人姓名",
                "BINGRENXINGBIE=病人性别", "BINGRENNIANLING=病人年龄", "BINGRENBIANHAO=病人编号",
                "BINGRENDIZHI=病人地址", "BINGRENDIANHUA=病人电话", "BINGRENZHIYE=病人职业", "SHEBAOKAHAO=社保卡号",
                "LinChuangZhenDuan=临床诊断", "YONGYAOLEIXING=用药类型", "YONGYAOYIZHU=用药医嘱",
                "YISHENGXINGMING=医生", "KESHIMINGCHENG=科室", "YiZhuRiQi=处方医嘱日期", "YiZhuHao=处方医嘱号",
                "DAYINRIQI=打印日期", "TianShu=中药天数", "DaiShu=煎药袋数"})},
    };
    return rows;
}

} // namespace

TEST(PrintContracts, EveryFramePublishesItsAliasListsAsTheTemplatesKnowThem)
{
    QMap<QString, QSet<QString>> dataSetsListed; // frame -> data sets of the table
    for (const ContractRow &row : contractTable()) {
        const TPrintContract &c = row.contract;
        SCOPED_TRACE((c.FrameClass + QLatin1Char(' ') + row.dataSet).toStdString());
        dataSetsListed[c.FrameClass] << row.dataSet;
        EXPECT_EQ(c.Category, row.category);
        const TPrintTable *table = c.Table(row.dataSet);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->AliasLines(), row.aliasLines);

        // Each line names a declared field; field names and aliases are unique.
        QSet<QString> fields, aliases;
        for (const TPrintField &f : table->Fields) {
            EXPECT_FALSE(fields.contains(f.Name.toUpper())) << "field declared twice: " << f.Name.toStdString();
            fields << f.Name.toUpper();
        }
        for (const QString &line : row.aliasLines) {
            const QString field = line.section(QLatin1Char('='), 0, 0), alias = line.section(QLatin1Char('='), 1);
            EXPECT_TRUE(fields.contains(field.toUpper())) << "no field " << field.toStdString();
            EXPECT_FALSE(aliases.contains(alias)) << "alias twice: " << alias.toStdString();
            aliases << alias;
        }
        if (row.dataSet == QLatin1String("F_A")) {
            EXPECT_EQ(row.aliasLines.mid(0, 3),
                      lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址"}))
                << "the institution opens every header";
        }
    }
    // Every table a frame has is in the table above.
    for (const ContractRow &row : contractTable())
        for (const TPrintTable &t : row.contract.Tables)
            EXPECT_TRUE(dataSetsListed[row.contract.FrameClass].contains(t.DataSet))
                << row.contract.FrameClass.toStdString() << " " << t.DataSet.toStdString();
}
