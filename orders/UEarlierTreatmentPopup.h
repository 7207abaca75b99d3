#pragma once
// The patient's earlier orders and records in a callout, as the order and
// the record writing windows show them under their "查既往诊疗" button: the
// orders above their lines, the records beside their text. Read once, on
// the first showing; later showings keep the rows of the first.

#include <QWidget>

class QPlainTextEdit;
class QTabWidget;
class QTableView;
class TLinkGridToDataSource;
class TMemDataSet;

class TEarlierTreatmentPopup : public QWidget
{
    Q_OBJECT
public:
    explicit TEarlierTreatmentPopup(QWidget *owner);

    // Reads the patient's orders (not those pending in the backlog) and
    // records unless read already, then shows the callout under the button.
    void ShowFor(qint64 bingrensn, QWidget *button);
    // The tab shown first: 0 the orders, 1 the records.
    void SetFirstTab(int index);

    QTabWidget *TabControl_JiWangZhenLiao = nullptr;
    QTableView *StringGrid_JiWangYiZhuDanJu = nullptr;
    QTableView *StringGrid_JiWangYiZhuMingXI = nullptr;
    QTableView *StringGrid_JiWangMZRZ = nullptr;
    QPlainTextEdit *Memo_JiWangRiZhiNeiRong = nullptr;
    TMemDataSet *FDQuery_JiWangYiZhuDanJu = nullptr;
    TMemDataSet *FDQuery_JiWangYiZhuDanJuMingXi = nullptr;
    TMemDataSet *FDQuery_JiWangMZRZ = nullptr;

public slots:
    void BindSourceDB_JiWangYiZhuDanJuSubDataSourceDataChange();
    void BindSourceDB_JiWangMZRZSubDataSourceDataChange();

private:
    TLinkGridToDataSource *m_ordersLink = nullptr;
    TLinkGridToDataSource *m_linesLink = nullptr;
    TLinkGridToDataSource *m_recordsLink = nullptr;
};
