#pragma once
// Record types of the export layouts, work notes and print templates store.

#include <QByteArray>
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

// One saved export layout of a grid, as the chooser offers it.
struct TExportFormatRow {
    qint64 DANJUHAO = -1;
    QString GESHIMINGCHENG;
};

// One column of a saved export layout as stored.
struct TExportFormatColumnRow {
    qint64 DANJUHAO = -1;
    qint64 MINGXIJILUSN = -1;
    int YUANXUHAO = 0;
    int XINXUHAO = 0;
    bool SHIFOUXUANZE = false;
};

// One print template as the template manager lists it (its content is read
// only when it is exported).
struct TPrintTemplateRow {
    qint64 LIUSHUISN = -1;
    QString R_GUID;
    QDateTime R_LASTMODIFYTIME;
    QString MUBANFENLEI;
    QString MUBANMINGCHENG;
    bool SHIFOUNEIZHI = false;
    bool SHIFOUSHOUXUAN = false;
    QString ZHIDINGDAYINJI;
};

// The one preferred template of a category and the printer it is bound to.
struct TPreferredPrintTemplate {
    QByteArray MUBANNEIRONG;
    QString ZHIDINGDAYINJI;
};
