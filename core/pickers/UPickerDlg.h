#pragma once
// What every picker dialog shares: the title band with its heading, the list
// label, the search box that re-queries on every change, the read-only grid
// of whole rows, "确定" and "退出", the keys (Esc cancels with 2, Down goes
// from the search box to the grid, Enter picks only from the grid) and, for
// the order pickers, the detail list with the delisted hint. Each picker is
// a small subclass that names its list, its columns and its texts.

#include "UGloDefinition.h"
#include "UGridLink.h"
#include "UPickerLists.h"

#include <QDialog>
#include <QPair>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QVariantAnimation;

// The band at the top of a picker: its heading on a gradient whose colours
// change back and forth every 3 seconds.
class TPickerTitleBand : public QWidget
{
    Q_OBJECT
public:
    TPickerTitleBand(const QString &heading, QWidget *parent = nullptr);
    // The heading label, Label_Caption.
    QLabel *Heading() const { return m_heading; }
    QVariantAnimation *Animation() const { return m_animation; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_heading;
    QVariantAnimation *m_animation;
    double m_phase = 0;
};

// Holds one widget and shows it at a fraction of its full size, centred:
// the list grows from 90 % to full size when a picker opens.
class TGrowingPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double Scale READ Scale WRITE SetScale)
public:
    explicit TGrowingPanel(QWidget *parent = nullptr);
    void SetContent(QWidget *content);
    double Scale() const { return m_scale; }
    void SetScale(double scale);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    QWidget *m_content = nullptr;
    double m_scale = 1;
};

// What distinguishes one picker's window from another's.
struct TPickerDlgLayout {
    QString windowTitle;
    QString heading;
    QString listLabel = QStringLiteral("列表：");
    QVector<TLinkGridColumn> columns;
    bool searchBox = true;
    bool growingList = false; // the patient, item and supplier pickers
    bool focusSearchBox = true;
    // Order pickers: the lines of the current document, the delisted hint
    // and read-only fields of the current row beside the list.
    QVector<TLinkGridColumn> detailColumns;
    QString memoField;                                // a remark shown in a memo
    QVector<QPair<QString, QString>> currentRowBoxes; // (label, field)
    QSize size = QSize(960, 600);
};

class TPickerDlg : public QDialog
{
    Q_OBJECT
public:
    ~TPickerDlg() override;

    TmyUserSecurityData *m_pUSD; // not owned
    TjzqParam *m_param;          // not owned

    TPickerTitleBand *Panel_BiaoTi;
    QLabel *Label_Caption;
    QLabel *Label_LieBiao;
    QLineEdit *Edit_Query = nullptr;
    QTableView *StringGrid_NeiRong;
    QPushButton *Button_OK;
    QPushButton *Button_Exit;
    // Order pickers only.
    QTableView *StringGrid_MingXi = nullptr;
    QLabel *Label_XiaJiaXiangMu = nullptr;
    QPlainTextEdit *Memo_BZXX = nullptr;

    TPickerList &List() { return *m_list; }
    TGrowingPanel *ListPanel() const { return m_listPanel; }
    // The read-only box of a field of the current row (order picker).
    QLineEdit *CurrentRowBox(const QString &field) const;

    // The pick: the current row's outputs into the block and result 1;
    // nothing while the list is closed or empty.
    virtual void DoSelectOK();

public slots:
    void Edit_QueryChange(const QString &text);
    void Button_OKClick();
    void Button_ExitClick();
    void reject() override;

protected:
    TPickerDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param, TPickerSetup setup,
               const TPickerDlgLayout &layout);
    // Opens the first list; called by each picker's constructor once it is
    // built. Database errors leave the constructor.
    void OpenFirstList();

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void currentRowChanged();
    void showCurrentRow();

    TPickerList *m_list;
    TLinkGridToDataSource *m_gridLink;
    TLinkGridToDataSource *m_detailLink = nullptr;
    TGrowingPanel *m_listPanel;
    TPickerDlgLayout m_layout;
    QVector<QPair<QString, QLineEdit *>> m_boxes;
    bool m_grown = false;
};

// The columns of the lines of an order or a collected order, with the
// delisted column in front when asked.
QVector<TLinkGridColumn> OrderLineColumns(bool delistedColumn);

// Sets a list grid up as the pickers show it: whole rows, one at a time,
// nothing edited, no row numbers.
void SetUpPickerGrid(QTableView *grid);
