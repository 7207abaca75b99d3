#pragma once
// Record types of the export layouts, work notes and print templates store.

#include <QDateTime>
#include <QString>

// One column of a saved export layout.
struct _BiaoGeDaoChuGeShiRec {
    int YUANXUHAO = 0;       // the column's index in the grid's own order
    int XINXUHAO = 0;        // its position in the layout
    bool SHIFOUXUANZE = false;
};

// One work note as the notes window lists it.
struct TWorkNoteRow {
    qint64 LIUSHUISN = -1;
    qint64 USERSN = -1;
    QString ZHAIYAO;
    QString NEIRONG;
    QDateTime TIANJIASHIJIAN;
};
