// The about dialog.
#include "ULianXiZuoZheFrm.h"

#include "UAdminWidgets.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// Clicks the real button and reads the system clipboard back, so the test needs a running
// application object.
TEST(AboutDialog, ShowsVersionRenderStatusContactAndCopiesTheContactLines)
{
    TLianXiZuoZheFrm dialog(nullptr);
    // The dialog lives on the stack, so closing it must not delete it.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("联系作者"));
    EXPECT_EQ(dialog.Label_Version->text(), QStringLiteral("0.978"));
    EXPECT_EQ(dialog.Label_UI_RenderStatus->text(),
              QStringLiteral("Render:DX:OFF;DXSoftware:OFF;DXInDX9Mode:OFF\r\n"
                             "Direct2D:OFF;GDIPlusClearType:OFF;GPUCanvas:OFF"));
    EXPECT_FALSE(dialog.ImageControl1->IsEmpty()) << "the contact QR picture is built in";
    EXPECT_TRUE(dialog.Viewport3D1->Turning());

    // Cleared first, so the text found afterwards can only come from the click.
    QApplication::clipboard()->clear();
    dialog.Button1->click();
    EXPECT_EQ(QApplication::clipboard()->text(), dialog.Label_Tel->text() + QStringLiteral("\r\n") + dialog.Label_Website->text());
    // Two empty labels would pass the comparison above, so both lines must also hold text.
    for (const QString &line : {dialog.Label_Tel->text(), dialog.Label_Website->text()})
        EXPECT_FALSE(line.trimmed().isEmpty());
}
