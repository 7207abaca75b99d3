#pragma once
// "医保定点机构及医保医师护士药师赋码": the clinic's codes as a designated
// institution with the access data of the insurance interface, the codes and
// qualification certificate numbers of its doctors, nurses and pharmacists,
// and its departments' codes. Each list is edited row by row: a changed row
// is written when another row is chosen, and every pending change when the
// window closes. The interface's authorization code is shown masked until
// the operator asks to see it.

#include "UEditedRows.h"
#include "UInsuranceCodeData.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

class TYiBaoDingDianJiGouFuMa : public QDialog
{
    Q_OBJECT
public:
    TYiBaoDingDianJiGouFuMa(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD; // not owned

    // The institution.
    QLineEdit *Edit_JiGouMingCheng;
    QLineEdit *Edit_YBJK_JIGOUBIANMA;
    QLineEdit *Edit_YBJK_SHOUQUANMA;
    QPushButton *Button_XianShiShouQuanMa; // shows the authorization code while pressed in
    QLineEdit *Edit_YBJK_JIEKOUDIZHI;
    QLineEdit *Edit_YBJK_DENGLUHAO;
    TEditedRows *FDQuery_JiGou;

    QTabWidget *TabControl1;
    // The staff.
    QTableView *StringGrid_User;
    TEditedRows *FDQuery_User;
    QLineEdit *Edit_UserName;
    QLineEdit *Edit_YBJK_YISHIBIANMA;
    QLineEdit *Edit_YBJK_HUSHIBIANMA;
    QLineEdit *Edit_YBJK_YAOSHIBIANMA;
    QLineEdit *Edit_YISHIZHENGJIANHAO;
    QLineEdit *Edit_HUSHIZHENGJIANHAO;
    QLineEdit *Edit_YAOSHIZHENGJIANHAO;
    // The departments.
    QTableView *StringGrid_Dept;
    TEditedRows *FDQuery_Dept;
    QLineEdit *Edit_DeptName;
    QLineEdit *Edit_YBJK_YIBAOBIANMA;

    QPushButton *Button_Exit;

    // Writes every pending edit; false (after saying so) when one failed.
    bool FormCloseQuery();

public slots:
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Binding {
        QLineEdit *edit;
        QString field;
        bool onLeaving; // written when the operator leaves the edit
    };
    void bind(TEditedRows *rows, QTableView *grid, const QVector<Binding> &bindings);
    void showRow(TEditedRows *rows, int row);
    void rowLeft(TEditedRows *rows, QTableView *grid, int previous, int current);
    void writeLeftEdits(TEditedRows *rows, int row);
    int currentRow(QTableView *grid) const;

    TInsuranceCodeData m_data;
    QVector<QPair<TEditedRows *, QVector<Binding>>> m_bindings;
    bool m_showing = false;  // edits being filled from a row, not typed
    bool m_movingBack = false;
};
