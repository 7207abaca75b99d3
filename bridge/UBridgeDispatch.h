#pragma once
// The eleven methods as the apps address them ("TServerMethods1.<name>"):
// their parameter descriptions for a prepare, and one call from its packed
// input row to its packed reply row.

#include <QByteArray>
#include <QString>
#include <QVector>

#include "UBridgeJson.h"

class TServerMethods1;

// Data types of the parameter descriptions.
namespace DbxType {
constexpr int WideString = 26;
constexpr int JsonValue = 37;
constexpr int Int32 = 6;
constexpr int Boolean = 4;
constexpr int UserSubType = 40; // an object marshalled to JSON
} // namespace DbxType

struct TBridgeParamMeta {
    const char *Name;
    int DbxType;
    int SubType;
    int Direction; // 1 in, 4 return
};

struct TBridgeMethodMeta {
    const char *Name;
    QVector<TBridgeParamMeta> Params; // the inputs, then the return value
    int Inputs() const { return int(Params.size()) - 1; }
};

const QVector<TBridgeMethodMeta> &BridgeMethods();
// The method of "TServerMethods1.<name>" (class and method names in any
// case, as the apps' language compares them); -1 for any other text.
int FindBridgeMethod(const QString &commandText);
// {"parameters":[count,[type,subType,direction,0,0,"name",0,0,0],...]}
TJsonValue MethodParametersJson(int method);

// The reply to one call: the packed row (a null field per input, then the
// result), or an error for the app.
struct TMethodReply {
    bool Ok = false;
    QByteArray Row;
    QString ErrorMessage;
};

// The error class name and the prefix the apps see on a failed call.
inline const QString kBridgeErrorName = QStringLiteral("TDBXError");
inline const QString kRemoteErrorPrefix = QStringLiteral("Remote error: ");

// Runs calls on the one methods object: decodes the input row, calls, packs
// the result, and writes the call to the bridge's log (peer, method,
// statement shape, rows, time; never a value).
class TBridgeDispatcher
{
public:
    explicit TBridgeDispatcher(TServerMethods1 &methods);
    TMethodReply Call(int method, const QByteArray &row, const QString &peer);

private:
    TMethodReply run(int method, const QByteArray &row);

    TServerMethods1 &m_methods;
};
