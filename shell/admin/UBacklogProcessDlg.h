#pragma once
// The backlog window "待办事项处理": the operator's open backlog items, the
// details of one, and two ways to end an item: delete it (its document
// stops being pending), or take it up (it is marked handled and the record
// or order it points at opens in its editor).

#include "UGloDefinition.h"
#include "UBacklogData.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TLinkGridToDataSource;
class TMemDataSet;

class TBacklogProcessDlg : public QDialog
{
    Q_OBJECT
public:
    TBacklogProcessDlg(QWidget *Owner, TmyUserSecurityData *usd);
    ~TBacklogProcessDlg() override;

    TmyUserSecurityData *m_pUSD = nullptr;

    QComboBox *ComboBox_DaiBanLeiXing = nullptr;
    QPushButton *Button_Query = nullptr;
    QTableView *StringGrid_Backlog = nullptr;
    TMemDataSet *FDQuery_Backlog = nullptr;
    QWidget *Rectangle_ChuLiDaiBan = nullptr;
    QLineEdit *Edit_TuiSongShiJian = nullptr;
    QLineEdit *Edit_TuiSongZhe = nullptr;
    QLineEdit *Edit_DaiBanLeiXing = nullptr;
    QLineEdit *Edit_DaiBanID = nullptr;
    QLineEdit *Edit_ZhaiYao = nullptr;
    QPlainTextEdit *Memo_MingXi = nullptr;
    QPushButton *Button_Delete = nullptr;
    QPushButton *Button_Reply = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button_Exit = nullptr;

    // The item of the current row (none while the list is closed or empty).
    const TBacklogRow *CurrentItem() const;

public slots:
    void Button_QueryClick();
    void ComboBox_DaiBanLeiXingChange();
    void StringGrid_BacklogCellDblClick();
    void Button1Click();
    void Button_DeleteClick();
    void Button_ReplyClick();
    void Button_ExitClick();

private:
    void showDetails();
    QString itemText(const TBacklogRow &item) const;
    // Takes up the item: False when the document cannot be taken up.
    bool takeUp(const TBacklogRow &item);

    QVector<TBacklogRow> m_rows;
    TLinkGridToDataSource *m_link = nullptr;
};
