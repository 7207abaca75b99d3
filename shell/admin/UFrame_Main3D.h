#pragma once
// The dashboard on the main window's work area: a small 3D model of the
// clinic with the institution's name, the operator on duty with his photo and
// telephone, and a reminder board of what expires, what runs low and who
// still owes money. The operator turns (Ctrl + right button), moves (Ctrl +
// left button) and zooms (wheel) the model; Ctrl with both buttons puts it
// back. Its pose is kept per workstation (settings 301 to 305).

#include "UGloDefinition.h"
#include "UMain3DClinic.h"
#include "UMainDataModule_Dashboard.h"

#include <QFrame>
#include <QPointF>

class QPlainTextEdit;
class QTimer;
class QMouseEvent;
class QWheelEvent;

class TFrame_Main3D : public QFrame, public TMain3DClinic
{
    Q_OBJECT
public:
    // With a parent, the frame covers the parent's whole area, under the
    // parent's other children, and follows its size.
    explicit TFrame_Main3D(QWidget *parent = nullptr);
    ~TFrame_Main3D() override;

    // Binds the frame to the session and fills it: names, telephone, photo,
    // the stored pose and the reminder board.
    void AttachToData(TmyUserSecurityData *usd);
    // Stores the model's rotation, position and scale for this workstation.
    void SaveDataToConFig();

    // Whether the model is drawn through OpenGL (or painted without it).
    bool UsesOpenGL() const { return m_openGL; }

    // The board's text for these counts: six lines joined by CR LF.
    static QString ReminderBoardText(const TReminderCounts &counts);

    TMain3DScene *Scene;
    QWidget *Viewport3D1 = nullptr;
    // The reminder board: a read-only memo shown on the board's layer.
    QPlainTextEdit *Memo_TiShi;
    QTimer *Timer1;
    QPointF m_MouseMovePrevPoint;
    TmyUserSecurityData *m_pUSD = nullptr;

    void Viewport3D1MouseMove(QMouseEvent *event);
    void Viewport3D1MouseWheel(QWheelEvent *event);
    void Viewport3D1MouseDown(QMouseEvent *event);
    void Viewport3D1DblClick(QMouseEvent *event);
    void Timer1Timer();
    void Memo_TiShiDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RefreshReminderMemo();
    void useView(bool openGL);
    void refreshBoard();
    void refreshBackdrop();
    void renderBackdrop();

    bool m_openGL = false;
    QTimer *m_backdropTimer;
};
