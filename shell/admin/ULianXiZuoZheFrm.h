#pragma once
// The about dialog: the program version, the rendering status, the turning
// emblem and the contact lines, which can be copied to the clipboard.

#include <QDialog>
#include <QWidget>

class QLabel;
class QPushButton;
class QSequentialAnimationGroup;
class TImageControl;
class TmyUserSecurityData;

// The emblem: a bar carrying the product's name in gold-lit letters, turned
// about its vertical axis to and fro.
class TEmblemView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double RotationAngleY READ RotationAngleY WRITE SetRotationAngleY)
public:
    explicit TEmblemView(QWidget *parent = nullptr);
    double RotationAngleY() const { return m_angle; }
    void SetRotationAngleY(double degrees);
    bool Turning() const;
    QSize sizeHint() const override { return {420, 170}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_angle = 0;
    QSequentialAnimationGroup *m_turn;
};

class TLianXiZuoZheFrm : public QDialog
{
    Q_OBJECT
public:
    // The dialog needs no session; the main window passes none.
    TLianXiZuoZheFrm(QWidget *Owner, TmyUserSecurityData *usd = nullptr);

    QLabel *Label_BiaoTi;
    QLabel *Label_Version;
    QLabel *Label_UI_RenderStatus;
    TEmblemView *Viewport3D1;
    QLabel *Label_Tel;
    QLabel *Label_Website;
    QLabel *Label1;
    TImageControl *ImageControl1;
    QPushButton *Button1;
    QPushButton *Button_Exit;

    // The two lines of the platform's rendering flags. Each flag is off on
    // this platform, which has no DirectX, Direct2D, GDI+ or GPU canvas.
    static QString RenderStatusText();

public slots:
    void FormCreate();
    void Button1Click();
};
