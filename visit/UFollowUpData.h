#pragma once
// What the follow-up windows read: the pending appointments, the follow-ups
// carried out, the duplicate test of a new appointment, the remark proposed
// from the person's latest record and the doctors who may carry one out.
// Widget-free; the writes are the data module's follow-up operations.

#include "UMainDataModule.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

// One follow-up with its person; the execution columns are filled for a
// follow-up carried out only.
struct TFollowUpRow {
    qint64 SUIFANGJILUHAO = -1;
    qint64 BINGRENSN = -1;
    QDate YUYUERIQI;
    QString SUIFANGFANGSHI_K1;
    QString SIUFANGYUANYIN;
    QString YUYUEBEIZHU;
    qint64 AAC001 = -1; // -1 when the archive is gone
    QString AAC002;
    QString AAC003;
    QString XB;
    QDateTime CSRQ;
    QString LXDZ_TXDZ;
    QString LXDH;
    QString NIDINGZHEXINGMING; // who planned it
    // Carried out:
    QDate SUIFANGRIQI;
    QString SUIFANGCHULIJIEGUO;
    qint64 SUIFANGZHESN = -1;
    QString SUIFANGFANGSHI_K2;
    QString SUIFANGDENGJIZHEXINGMING; // who recorded the execution
    QString SUIFANGYISHENGXINGMING;   // the follow-up doctor
};

// A doctor who may carry out a follow-up: "name  [department]".
struct TFollowUpDoctor {
    qint64 USERSN = -1;
    QString MC_A0;
};

class TFollowUpData
{
public:
    explicit TFollowUpData(TMyDataModule &dm) : m_dm(dm) {}

    // Every pending appointment of the clinic, the latest registered first.
    QVector<TFollowUpRow> ReadAppointments();
    // The pending appointments dated from `from` to `to` (both included), by
    // date and name.
    QVector<TFollowUpRow> ReadAppointments(const QDate &from, const QDate &to);
    // The follow-ups carried out from `from` to `to`, by follow-up date and name.
    QVector<TFollowUpRow> ReadExecuted(const QDate &from, const QDate &to);
    // Whether the person has a pending appointment or a follow-up carried
    // out for that appointment date already.
    bool HasFollowUpOn(qint64 bingrensn, const QDate &yuyueriqi);
    // The chief complaint of the person's latest record dated today or
    // yesterday (the database's day), if there is one.
    std::optional<QString> ReadRecentComplaint(qint64 bingrensn);
    // The operators who are not locked, by department and name.
    QVector<TFollowUpDoctor> ReadDoctors();

private:
    TMyDataModule &m_dm;
};
