// Program entry: creates the application and the modules in their order,
// connects to the clinic database and checks that it is one this program
// can work with.
#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UIniCfgDataModule.h"
#include "UMainDataModule.h"
#include "UPardexaApplication.h"
#include "UPardexaError.h"
#include "UTextFormat.h"

#include <QTextStream>

#include <memory>

int main(int argc, char **argv)
{
    TPardexaApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        auto settings = std::make_unique<TIniCfgDataModule>();
        IniCfgDataModule = settings.get();
        auto data = std::make_unique<TMyDataModule>(settings.get());
        MyDataModule = data.get();

        data->FDConnection_MainFireBird.Open();
        const int v1 = data->DBExecProc_LookupSingleton(QStringLiteral("SELECT V1 FROM G_AC01"), QStringLiteral("INTEGER")).toInt();
        const int v2 = data->DBExecProc_LookupSingleton(QStringLiteral("SELECT V2 FROM G_AC01"), QStringLiteral("INTEGER")).toInt();
        const QDateTime now = data->DBExecProc_GetDBServerDateTime();
        out << _GLOBAL_IDS_OEM_ProductName << ": "
            << FormatText(QStringLiteral("已连接到数据库 %s (数据版本 %d.%d, 程序版本 %d.%d), 数据库时间 %s"),
                          {data->FDConnection_MainFireBird.Params[QStringLiteral("Database")], v1, v2,
                           _TAPPConfig_Rec::APP_V1, _TAPPConfig_Rec::APP_V2,
                           now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))})
            << Qt::endl;
        data->FDConnection_MainFireBird.Close();
        MyDataModule = nullptr;
        IniCfgDataModule = nullptr;
        return (v1 == _TAPPConfig_Rec::APP_V1 && v2 == _TAPPConfig_Rec::APP_V2) ? 0 : 2;
    } catch (const EPardexaError &e) {
        err << FormatText(_ucsvt_ConnectToFBdbError, {e.message()}) << Qt::endl;
    } catch (const std::exception &e) {
        err << FormatText(_ucsvt_ConnectToFBdbError, {QString::fromLocal8Bit(e.what())}) << Qt::endl;
    }
    err.flush();
    _TLinuxFunSet::__exit(-1);
}
