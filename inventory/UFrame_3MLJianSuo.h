#pragma once
// The catalogue picker panel of the stock keeper's entry windows: a search
// edit and, under it, a popup list of the rows of an in-memory copy of the
// catalogue (or of what the host's loader reads) that pass the host's class
// set and the typed text. The copy is read once, at the first key released
// in the edit, and every later key filters it in memory; clearing
// m_b3MLAlreadyLoaded makes the next key read it again. What a pick does is
// the host's: it connects to Picked() and takes the copy's current row.

#include "U3MLJianSuoFilter.h"
#include "U3MLLoader.h"
#include "UMoney.h"

#include <QPointer>
#include <QSize>
#include <QVector>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTableView;
class TAnchoredPopup;
class TLinkGridToDataSource;
class TMemDataSet;

class TFrame_3MLJianSuo : public QWidget
{
    Q_OBJECT
public:
    TFrame_3MLJianSuo(QWidget *parent, T3MLClassSet classSet, T3MLLoader loader);
    ~TFrame_3MLJianSuo() override;

    QLabel *Label_3MLJianSuo;
    QLineEdit *Edit_3MLJianSuo;
    TAnchoredPopup *Popup_3ML;
    QTableView *StringGrid_3MLJianSuo;
    TLinkGridToDataSource *BindSourceDB_3ML;
    TMemDataSet *FDMT_3ML;
    // True once the copy has been read.
    bool m_b3MLAlreadyLoaded = false;

    T3MLClassSet ClassSet() const { return m_classSet; }
    // The filter of the copy for a search text and the host's class set.
    T3MLJianSuoFilter Set3MLJianSuoFilter(const QString &text) const;

    // The host's choices: the popup grid's columns and the popup's size.
    void SetGridColumns(const QVector<TLinkGridColumn> &columns);
    void SetPopupSize(const QSize &size) { m_popupSize = size; }
    // A host edit that shows a field of the current row.
    void BindControl(QLineEdit *edit, const QString &field);

    // Whether the copy is open with a current row among the rows shown.
    bool HasCurrentRow() const;
    QVariant CurrentValue(const QString &field) const;
    QString CurrentText(const QString &field) const;
    Money CurrentMoney(const QString &field) const;
    bool PopupShown() const;

public slots:
    void Edit_3MLJianSuoKeyUp(int key);
    void Edit_3MLJianSuoKeyDown(int key);
    void StringGrid_3MLJianSuoCellDblClick();
    void ClosePopup();

signals:
    // The host's pick action: Enter (or a double click) picked the copy's
    // current row; the popup has closed.
    void Picked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadCopy();
    void applyFilter();
    void showCurrentRow();

    T3MLClassSet m_classSet;
    T3MLLoader m_loader;
    QSize m_popupSize = QSize(960, 320);
    QVector<QPair<QPointer<QLineEdit>, QString>> m_bound;
    QPointer<TAnchoredPopup> m_popup; // Popup_3ML, gone when the host window went first
};
