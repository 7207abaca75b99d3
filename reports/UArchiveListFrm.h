#pragma once
// The two archive lists to read and export: the basic data of the patient
// archives in use found by name ("病人基础信息查询"), and the members of family
// archives found by a name or a family number ("家庭档案查询"). Sealed
// archives are never listed. The list stays empty until the first query.

#include "UGloDefinition.h"
#include "UQueryRows.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TExportPopup;
class TQueryResult;
struct TLinkGridColumn;
struct TMemField;

class TArchiveListFrm : public QDialog
{
    Q_OBJECT
public:
    TmyUserSecurityData *m_pUSD; // not owned

    QLineEdit *Edit_ChaXun;
    QPushButton *Button_ChaXun;
    QPushButton *Button_Exit;
    TQueryResult *PatientList; // FDQuery_PatientList with its grid and export

public slots:
    void Button_ChaXunClick();

protected:
    TArchiveListFrm(QWidget *Owner, TmyUserSecurityData *usd, const QString &name, const QString &caption,
                    const QString &prompt, const QVector<TMemField> &fields, const QVector<TLinkGridColumn> &columns);
    // The rows for the typed text.
    virtual TQueryRows Read(const QString &text) = 0;

private:
    TExportPopup *m_export;
};

class TBingRenJiChuXinXiChaXunFrm : public TArchiveListFrm
{
    Q_OBJECT
public:
    TBingRenJiChuXinXiChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd);

protected:
    TQueryRows Read(const QString &text) override;
};

class TJiaTingDangAnChaXunFrm : public TArchiveListFrm
{
    Q_OBJECT
public:
    TJiaTingDangAnChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd);

protected:
    TQueryRows Read(const QString &text) override;
};
