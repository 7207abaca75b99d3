#pragma once
// What the print frames read of an order: the order with its patient and
// doctor, its lines for the prescription text and its amounts (a charge
// document as printed is a record of the charges, UMainDataModule_Charges.h).
// Texts come as stored (NULL as empty), dates not on file as null
// date-times, amounts exact.

#include "UMainDataModule_Orders.h"
#include "UMoney.h"

#include <QDateTime>
#include <QString>

// An order with its patient and ordering doctor, as the prescription and the
// decoction card print it.
struct TPrintOrderHeader {
    qint64 AAC001 = -1;
    QString AAC003;
    QString XB;
    QDateTime CSRQ; // null: no birth date on file
    QString LXDZ_TXDZ;
    QString LXDH;
    QString PROFESSIONAL;
    QString CARD_SBK;
    QString ALLERGYDRUG;
    QString PASTILLNESS;
    QString BM1;
    QString BM2;
    qint64 YIZHUZHESN = -1;
    QDateTime YIZHUSHIJIAN;
    QString YONGYAOYIZHU;
    QString LINCHUANGZHENDUAN;
    qint64 YIZHUJILUSN = -1;
    QString YONGYAOLEIXING;
    QString YISHENGMINGCHENG; // the ordering doctor's name
    QString DEPTNAME;         // his department
};

// One order line as the prescription text lays it out, with the storage
// place of its item (empty when the item left the catalogue).
struct TPrescriptionLine : _YiZhuMingXiRec {
    QString BAIFANGWEIZHI;
};

// The subtotals a prescription and a charge slip print. The drug subtotals
// count the lines of the three drug classes of the catalogue by their
// essential-drug flag; the insurance subtotals split every line by its
// insurance class, a line without a class counting among the others, so
// that the three add up to the whole.
struct TPrintSubtotals {
    Money JiYao;       // essential drugs
    Money FeiJiYao;    // other drugs
    Money YiBaoJiaLei; // insurance class A
    Money YiBaoYiLei;  // insurance class B
    Money YiBaoQiTa;   // any other class, or none
};
