// The invoice overprint settings of a workstation: what a fresh workstation
// shows and saves, the order of the styles, and a custom paper size that
// survives opening the window again.
#include "TestProgramFolder.h"
#include "UGloDefinition.h"
#include "UIniCfgDataModule.h"
#include "UJiDaFaPiaoTaoDaGeShiFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

// Drives the overprint settings window against a fresh database and checks both sides of it: what
// its controls show and what reaches the stored parameters. Each test builds the window, works its
// controls, clicks a button and reads the entries back by id. In the second test the steps depend
// on each other, because what the first window saves is what the second one loads.
class OverprintSettingsTest : public FreshDatabaseTest
{
protected:
    int stored(int id) { return settings().ReadParamEntryInteger(id).toInt(); }
    QList<int> styleOrder(const TJiDaFaPiaoTaoDaGeShiFrm &f)
    {
        QList<int> out;
        // The item data carries the style's number, which is not its row: style 5 stands in row 2.
        // That is why the tests find a style with findData() and not by index.
        for (int i = 0; i < f.ComboBox_YangShiJiHe->count(); ++i)
            out << f.ComboBox_YangShiJiHe->itemData(i).toInt();
        return out;
    }
};

TEST_F(OverprintSettingsTest, FreshWorkstationShowsTheLowerBoundsAndSavesThem)
{
    TJiDaFaPiaoTaoDaGeShiFrm f(nullptr);
    EXPECT_EQ(styleOrder(f), (QList<int>{0, 1, 5, 3, 2, 4}));
    EXPECT_EQ(f.ComboBox_YangShiJiHe->currentData().toInt(), 0);
    EXPECT_TRUE(f.ComboBox_YangShiJiHe->currentText().startsWith(QStringLiteral("1无门诊发票套打格式( 100 x 90 )")));
    EXPECT_TRUE(f.CheckBox_Paper_NoScale->isChecked());
    // The chosen style's text names 100 x 90, so a width of 30 shows that filling the controls at
    // opening does not run the step that copies a style's size.
    EXPECT_EQ(f.NumberBox_Paper_Width->value(), 30) << "loading never takes the style's size";
    EXPECT_EQ(f.NumberBox_Paper_Heigth->value(), 30);
    EXPECT_EQ(f.NumberBox_X_Offset->value(), 0);
    EXPECT_EQ(f.NumberBox_X_DPI->value(), 80);
    EXPECT_DOUBLE_EQ(f.NumberBox_FontHeigth->value(), 0.2);
    EXPECT_EQ(f.NumberBox_MemoLineHeigth->value(), 2);
    EXPECT_FALSE(f.Switch_FontBold->isChecked());
    EXPECT_EQ(f.FontColor(), qRgba(0, 0, 0, 255));

    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The tick box is stored inverted: it is shown ticked above and saved as 0. The colour is
    // opaque black, 0xFF000000, which the cast turns into the negative integer that the integer
    // entry returns.
    const struct {
        int id;
        int value;
    } expected[] = {{_TSQLite_IniRec::FaPiaoTaoDa_YangShi_XuHao, 0},  {_TSQLite_IniRec::FaPiaoTaoDa_Paper_NoScale, 0},
                    {_TSQLite_IniRec::FaPiaoTaoDa_Paper_Width, 30},   {_TSQLite_IniRec::FaPiaoTaoDa_Paper_Height, 30},
                    {_TSQLite_IniRec::FaPiaoTaoDa_X_OffSet, 0},       {_TSQLite_IniRec::FaPiaoTaoDa_Y_OffSet, 0},
                    {_TSQLite_IniRec::FaPiaoTaoDa_X_DPI, 80},         {_TSQLite_IniRec::FaPiaoTaoDa_Y_DPI, 80},
                    {_TSQLite_IniRec::FaPiaoTaoDa_FontBold, 0},       {_TSQLite_IniRec::FaPiaoTaoDa_MemoLineHeight, 2},
                    {_TSQLite_IniRec::FaPiaoTaoDa_FontColor, int(0xFF000000u)}};
    for (const auto &e : expected)
        EXPECT_EQ(stored(e.id), e.value) << e.id;
    // The font height is a fraction, so it is read through the double entry and stays out of the
    // integer table.
    EXPECT_DOUBLE_EQ(settings().ReadParamEntryDouble(_TSQLite_IniRec::FaPiaoTaoDa_FontHeight).toDouble(), 0.2);
}

TEST_F(OverprintSettingsTest, CustomSizeSurvivesAndChoosingTheStyleAgainTakesItsSize)
{
    {
        // The inner block destroys this window before the next one is built, so the later values
        // can only come from storage.
        TJiDaFaPiaoTaoDaGeShiFrm f(nullptr);
        f.ComboBox_YangShiJiHe->setCurrentIndex(f.ComboBox_YangShiJiHe->findData(5));
        EXPECT_EQ(f.NumberBox_Paper_Width->value(), 240);
        // The width is set after the style, since choosing the style fills in 240 and would
        // overwrite an earlier 236.
        f.NumberBox_Paper_Width->setValue(236);
        f.NumberBox_Paper_Heigth->setValue(999); // held at the bound
        f.CheckBox_Paper_NoScale->setChecked(false);
        f.NumberBox_X_Offset->setValue(-3);
        f.Switch_FontBold->setChecked(true);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
    }
    EXPECT_EQ(stored(_TSQLite_IniRec::FaPiaoTaoDa_YangShi_XuHao), 5);
    // The box cut 999 down to its upper bound, and that bound is what was saved.
    EXPECT_EQ(stored(_TSQLite_IniRec::FaPiaoTaoDa_Paper_Height), 500);
    EXPECT_EQ(stored(_TSQLite_IniRec::FaPiaoTaoDa_Paper_NoScale), 1) << "unticked: the overprint sets the paper";

    // A colour stored without its alpha byte is shown opaque.
    settings().WriteParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_FontColor, 0x000000FF);
    TJiDaFaPiaoTaoDaGeShiFrm again(nullptr);
    EXPECT_EQ(again.ComboBox_YangShiJiHe->currentData().toInt(), 5);
    // Style 5 is selected again with its own width of 240, yet the saved 236 is shown, so loading
    // keeps a custom size.
    EXPECT_EQ(again.NumberBox_Paper_Width->value(), 236);
    EXPECT_EQ(again.NumberBox_X_Offset->value(), -3);
    EXPECT_TRUE(again.Switch_FontBold->isChecked());
    EXPECT_FALSE(again.CheckBox_Paper_NoScale->isChecked());
    // 0x000000FF is blue 255 with alpha 0; loading replaces the alpha with 255 and keeps the blue.
    EXPECT_EQ(again.FontColor(), qRgba(0, 0, 255, 255));
    // Cancel stores nothing.
    again.NumberBox_Paper_Width->setValue(100);
    QTest::mouseClick(again.Button_Exit, Qt::LeftButton);
    // The box held 100 when the window was cancelled, so the earlier 236 must still be stored.
    EXPECT_EQ(stored(_TSQLite_IniRec::FaPiaoTaoDa_Paper_Width), 236);
    again.ComboBox_YangShiJiHe->setCurrentIndex(again.ComboBox_YangShiJiHe->findData(5));
    // The move from style 5 to style 1 is a real change of row, which replaces the typed width of
    // 100 with the style's own 202 x 115.
    again.ComboBox_YangShiJiHe->setCurrentIndex(again.ComboBox_YangShiJiHe->findData(1));
    EXPECT_EQ(again.NumberBox_Paper_Width->value(), 202);
    EXPECT_EQ(again.NumberBox_Paper_Heigth->value(), 115);
}
