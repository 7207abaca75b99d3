#pragma once
// What the three grouped order-sheet dialogs (infusion, treatment, exam and
// lab) share besides their windows: which lines of an order each lists, how
// a group node and an item line read, what a line costs, and the texts and
// amount a print hands to the sheet's frame. No widget here.

#include "UMainDataModule_Orders.h"
#include "UMoney.h"

#include <QString>
#include <QStringList>
#include <QVector>

// How the three dialogs differ.
struct TGroupedSheetTraits {
    QString Caption;          // the dialog's caption
    QStringList Kinds;        // the order-line kinds (FENLEI) it lists
    bool SortByKindFirst;     // exam and lab: kind, then group and place
    bool NodePerFrequency;    // infusion: one group node per dose of the day (PINDU)
    QString TitleFormat;      // the group title: number, usage (and days)
    bool TitleHasDays;
    bool ShowsClinicalDose;   // a clinical dose text replaces dose and unit
    bool HasAmounts;          // treatment and exam/lab: the lines are priced
    QString Heading;          // above the tree
    bool HasHistorySummary;   // exam and lab: the history summary memo
    int ClientWidth;

    static const TGroupedSheetTraits &ShuYeDan();
    static const TGroupedSheetTraits &ZhiLiaoDan();
    static const TGroupedSheetTraits &JianChaJianYanShenQingDan();
};

// What a node of the group tree carries: a group node (one group of the
// order, in the infusion sheet one dose of it) or one item line under it.
struct _TTreeItemNodeData {
    bool IsFenZuNode = false;
    int FenZuDaYinShunXuHao = -1; // the group's print number; -1 on a line
    qint64 YIZHUJILUSN = -1;
    qint64 MINGXIJILUSN = -1;
    qint64 MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    QString FENLEI;
    int YONGLIANG = -1;
    int PINDU = 0;
    int TIANSHU = 0;
    QString LINCHUANGYONGLIANG;
    QString YONGFA;
    qint64 FENZUDADANHAO = -1;
    qint64 ZUNEIPAIXUHAO = -1;
    bool SHIFOUZIBEI = false;
    QString CAOYAOPAOZHI;
    Money _XiangMuJinE; // what the line costs; 0 on a group node
};

// The order's lines the dialog lists, in the order it lists them.
QVector<_YiZhuMingXiRec> GroupedSheetLines(const TGroupedSheetTraits &traits, const QVector<_YiZhuMingXiRec> &lines);

// A group node numbered printNumber, from the first line of its group.
_TTreeItemNodeData GroupNodeData(const _YiZhuMingXiRec &first, qint64 yizhujilusn, int printNumber);
// An item line and its amount (0 for a line the patient brings himself, or
// where the sheet prints no amounts).
_TTreeItemNodeData LineNodeData(const TGroupedSheetTraits &traits, const _YiZhuMingXiRec &line, qint64 yizhujilusn);
// How many nodes a group gets: one, or in the infusion sheet one per dose
// of the day (none for a frequency of 0 or less).
int GroupNodeCount(const TGroupedSheetTraits &traits, const _YiZhuMingXiRec &first);

QString GroupTitle(const TGroupedSheetTraits &traits, const _TTreeItemNodeData &group);
QString LineText(const TGroupedSheetTraits &traits, const _YiZhuMingXiRec &line);

// One ticked group as the print walk meets it, in tree order.
struct TTickedGroup {
    _TTreeItemNodeData Node;
    QStringList LineTexts;
    QVector<Money> LineAmounts;
};

// What a print hands to the sheet's frame.
struct TGroupedSheetPrint {
    struct Group {
        QString Text; // the group's lines, one a line, trimmed
        int ShunXuHao = 0;
        QString YongFa;
        int TianShu = 0;
    };
    QVector<Group> Groups;
    QString AllGroups; // each group's title, lines and a blank line; trimmed
    Money Amount;      // the ticked groups' lines
};
TGroupedSheetPrint ComposeGroupedSheet(const TGroupedSheetTraits &traits, const QVector<TTickedGroup> &groups);
