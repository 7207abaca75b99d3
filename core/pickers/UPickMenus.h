#pragma once
// Grouped pick menus: rows of a list turned into a popup menu with up to
// three levels of groups (a, b, c), a title item and, when asked, a
// configure button on the title. The record-content preset menu is the
// usual one: the editors pop it up under their quick-pick buttons.

#include "UQueryRows.h"

#include <QWidget>
#include <functional>

class QMenu;
class QAction;
class TMain3DObject;
class TMain3DScene;
class QPushButton;
class QSequentialAnimationGroup;

// The rows a menu is built from. The builder reads them when it runs; a read
// that fails leaves the menu as it was, without a message.
using TMenuDataSource = std::function<TQueryRows()>;
// A click on a text item: the item carries the text and, as its data, the
// row's key.
using TMenuItemEvent = std::function<void(QAction *item)>;
// A click on the title's configure button: its tag text and tag number.
using TMenuConfigEvent = std::function<void(const QString &tagString, int tag)>;

// The content of a menu's title item: a pale band with a dash-dot-dot
// bottom edge, the title text and, when a handler is given, the configure
// button at its right end. The raised title is a 3D text in a small scene of
// its own, drawn through OpenGL as the dashboard is (painted where there is
// no OpenGL); its camera sways from side to side without end, so the letters
// are seen from one side and then the other. The flat one changes its
// colour back and forth.
class TMenuTitleItem : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double SwayX READ SwayX WRITE SetSwayX)
    Q_PROPERTY(QColor TextColor READ TextColor WRITE SetTextColor)
public:
    TMenuTitleItem(const QString &caption, bool raised, QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    bool Raised() const { return m_raised; }
    // Adds the configure button (35 wide, at the right end).
    QPushButton *AddConfigButton(const QString &caption, const QString &tagString, int tag,
                                 const TMenuConfigEvent &event);
    QPushButton *ConfigButton() const { return m_button; }
    QSequentialAnimationGroup *Animation() const { return m_animation; }

    // The raised title's scene, its 3D text and the view that shows it;
    // null for the flat title.
    TMain3DScene *Scene() const { return m_scene; }
    TMain3DObject *Text3D() const { return m_text3D; }
    QWidget *Viewport3D() const { return m_view; }
    bool UsesOpenGL() const { return m_openGL; }

    // The camera's sideways position (-6 to 6 as it sways).
    double SwayX() const { return m_swayX; }
    void SetSwayX(double x);
    QColor TextColor() const { return m_textColor; }
    void SetTextColor(const QColor &c);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildScene();
    void useView(bool openGL);
    void placeView();

    QString m_caption;
    bool m_raised;
    double m_swayX = 0;
    QColor m_textColor;
    QPushButton *m_button = nullptr;
    QSequentialAnimationGroup *m_animation = nullptr;
    TMain3DScene *m_scene = nullptr;
    TMain3DObject *m_text3D = nullptr;
    QWidget *m_view = nullptr;
    bool m_openGL = false;
};

class TPickMenus
{
public:
    // Fills popmenu (under rootmenuitem when one is given) from the rows of
    // ds: the title item, then one text item per row under its groups. Field
    // names that name no field switch their level (or the key) off. The
    // caller clears the menu first; nothing is sorted here, so equal group
    // names must come together in ds.
    static void CreatePopupMenuByABCOrder(QMenu *popmenu, QMenu *rootmenuitem, const TMenuDataSource &ds,
                                          const TMenuItemEvent &menuitemevent,
                                          const TMenuConfigEvent &configbuttonevent,
                                          const QString &titlemenuitemcaption, const QString &configbuttontagstring,
                                          const QString &configbuttoncaption, const QString &fname_pk,
                                          const QString &fname_a, const QString &fname_b, const QString &fname_c,
                                          const QString &fname_item, int configbuttontag, bool use3dhead);

    // The preset menu of one subject: levels DALEI, ZHONGLEI, XIAOLEI, text
    // NEIRONG, key LIUSHUISN, the raised title and the "改" button that opens
    // the preset window on the subject. Nothing without a menu, rows or
    // subject.
    static void CreateBingLiNeiRongYuShePopupMenu(QMenu *popmenu, QMenu *rootmenuitem, const TMenuDataSource &ds,
                                                  const TMenuItemEvent &menuitemevent, const QString &kemu,
                                                  const QString &biaoti);

    // The configure button of the preset menus: the preset window on the
    // subject for the logged-in operator, owned by the main window.
    static void BingLiNeiRongYuShe_PeiZhi(const QString &kemu, int tag);

    // Empties a menu built here before it is built again: its items and
    // the group menus it holds.
    static void ClearMenu(QMenu *menu);

    // The title item of a menu built here, if it has one.
    static TMenuTitleItem *TitleItemOf(QMenu *menu);
};
