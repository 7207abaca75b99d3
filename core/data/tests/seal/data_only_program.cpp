// A program built on the data layer alone (as a tool or a service would be):
// it must link and run without Qt Widgets.
#include "UMainDataModule.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TMyDataModule dm(nullptr, QStringLiteral("data_only_program"));
    return dm.TransactionDepth();
}
