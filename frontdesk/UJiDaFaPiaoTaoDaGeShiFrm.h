#pragma once
// The invoice overprint settings ("机打发票套打格式设置") of this workstation:
// the invoice style, the paper size, the offsets, the printer resolution and
// the text. Only the workstation's settings 400 to 410 and 420 are read and
// written; the overprint reads them at every print.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

class TJiDaFaPiaoTaoDaGeShiFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TJiDaFaPiaoTaoDaGeShiFrm(QWidget *Owner);

    QComboBox *ComboBox_YangShiJiHe;
    QCheckBox *CheckBox_Paper_NoScale;
    QSpinBox *NumberBox_Paper_Width;
    QSpinBox *NumberBox_Paper_Heigth;
    QSpinBox *NumberBox_X_Offset;
    QSpinBox *NumberBox_Y_Offset;
    QSpinBox *NumberBox_X_DPI;
    QSpinBox *NumberBox_Y_DPI;
    QDoubleSpinBox *NumberBox_FontHeigth;
    QCheckBox *Switch_FontBold;
    QComboBox *ComboColorBox_FontColor;
    QSpinBox *NumberBox_MemoLineHeigth;
    QPushButton *Button1;
    QPushButton *Button_Exit;

    // The chosen colour, always opaque.
    QRgb FontColor() const;

public slots:
    void FormCreate();
    void ComboBox_YangShiJiHeChange();
    void Button1Click();

private:
    void selectColour(QRgb colour);
};
