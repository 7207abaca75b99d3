#pragma once
// "疾病ICD编码和手术操作编码管护": the ICD-10 disease codes and the operation
// codes that come with the clinic database, to look up. Read only: each tab
// opens on its first 200 entries; Enter in its search box lists at most 300
// entries by name whose name, pinyin code or code contains the text.

#include "UCodeBrowserData.h"
#include "UGloDefinition.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TLinkGridToDataSource;
class TMemDataSet;

class TJiBingICDShouShuCaoZuoBianMaFrm : public QDialog
{
    Q_OBJECT
public:
    TJiBingICDShouShuCaoZuoBianMaFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD; // not owned

    QTabWidget *TabControl1;
    QLineEdit *Edit_Query_ICD;
    QLineEdit *Edit_Query_ShouShuCaoZuo;
    QTableView *StringGrid_ICD;
    QTableView *StringGrid_ShouShuCaoZuo;
    TMemDataSet *FDQuery_ICD;
    TMemDataSet *FDQuery_ShouShuCaoZuo;
    QPushButton *Button_Exit;

public slots:
    void Edit_Query_ICDKeyUp();
    void Edit_Query_ShouShuCaoZuoKeyUp();

private:
    QWidget *makeTab(TCodeDictionary dictionary, const QString &caption, QLineEdit *&edit, QTableView *&grid,
                     TMemDataSet *&rows);
    void showRows(TMemDataSet *rows, const TQueryRows &read);
};
