#pragma once
// The export column chooser: which columns of a list grid go into a
// spreadsheet file and in which order, kept under a name per operator,
// window class and grid, and the export itself. Every list window holds one
// in its export pop-up and attaches it to the grid link whose export button
// was pressed.

#include "UGridLink.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class TmyUserSecurityData;

// How far the column list shows through while it fades in: a veil over the
// list's viewport in the list's own ground colour, as opaque as the list is
// not. A graphics effect on the list itself is not used: Qt leaves a scroll
// area under an opacity effect painted over black and stale (dark rows, and
// stripes in a grab) until something else repaints it.
class TListFadeVeil : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double Opacity READ Opacity WRITE SetOpacity)
public:
    explicit TListFadeVeil(QWidget *viewport);
    double Opacity() const { return m_opacity; }
    // 1 takes the veil away.
    void SetOpacity(double o);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    double m_opacity = 1.0;
};

class TFrame_ShuJuDaoChu : public QWidget
{
    Q_OBJECT
public:
    explicit TFrame_ShuJuDaoChu(QWidget *parent = nullptr);

    // Attaches the grid link to export; attaching the link already attached
    // keeps the operator's arrangement.
    void AttachToTLinkGridToDataSource(TmyUserSecurityData *usd, TLinkGridToDataSource *linker);

    // The class name of the window or frame that owns the link (the first
    // one up its parent chain); empty when there is none. Saved formats
    // belong to the window class, not to one window.
    static QString OwnerClassName(const TLinkGridToDataSource *linker);

    // The attached link (empty again when the link is destroyed).
    QPointer<TLinkGridToDataSource> m_Linker;
    TmyUserSecurityData *m_pUSD = nullptr;

    QLabel *Label1;
    QListWidget *ListBox1;
    TListFadeVeil *ListBox1Fade;
    QPushButton *CornerButton_XiangQian;
    QPushButton *CornerButton_XiangHou;
    QPushButton *CornerButton_DaoChu;
    QPushButton *CornerButton_ChongZhi;
    QPushButton *CornerButton_XuanYong;
    QPushButton *CornerButton_BaoCun;
    QPushButton *CornerButton_ShanChu;
    QMenu *PopupMenu1;

    // The column index (Tag) and member name (TagString) of a list item.
    static int ItemTag(const QListWidgetItem *item);
    static QString ItemTagString(const QListWidgetItem *item);

public slots:
    void TianChongDaoChuLieBiao();
    void CornerButton_XiangQianClick();
    void CornerButton_XiangHouClick();
    void CornerButton_DaoChuClick();
    void CornerButton_ChongZhiClick();
    void CornerButton_XuanYongClick();
    void CornerButton_BaoCunClick();
    void CornerButton_ShanChuClick();
    void OnTaoYongGeShiMenuItemClick();
    void OnShanChuGeShiMenuItemClick();

private:
    void move(int step);
    void addItem(int columnIndex, bool checked);
    // Fills the pop-up menu with the operator's formats of this grid under
    // the title and shows it at the button; false when there are none.
    bool popUpFormats(const QString &title, QPushButton *at, void (TFrame_ShuJuDaoChu::*handler)());
};
