// The Android bridge's readers of what an app sends, one at a time: JSON
// texts (the methods' arguments), the message stream's tokenizer, packed
// rows, parameter lists, the statement gate and the data-set reader. None
// may crash, hang or read past its input; JSON the reader accepts is written
// again and read back the same.
//
// The first input byte picks the reader; the rest is its input.
#include "FuzzApp.h"

#include "UBridgeJson.h"
#include "UBridgeParams.h"
#include "UBridgeRowFields.h"
#include "UBridgeStream.h"
#include "UFireDACStorage.h"
#include "UPardexaError.h"
#include "UStatementGate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QString error;
    switch (data[0] % 6) {
    case 0: {
        TJsonValue value;
        if (ParseJson(input, value, error)) {
            const QByteArray written = JsonToAscii(value);
            TJsonValue again;
            if (!ParseJson(written, again, error) || JsonToAscii(again) != written)
                FuzzFail("JSON the reader accepted did not read back the same");
        }
        break;
    }
    case 1: {
        TDbxStreamParser stream(data[0] & 0x40);
        TStreamLimits limits;
        limits.maxMessageBytes = 1 << 16;
        stream.SetLimits(limits);
        stream.Feed(input);
        while (stream.HasMessage())
            StreamBytes(stream.TakeMessage());
        break;
    }
    case 2: {
        QVector<TRowField> fields;
        if (SplitRowFields(input, fields, error))
            for (const TRowField &f : fields) {
                QString text;
                DecodeFieldString(f.payload, text);
            }
        break;
    }
    case 3: {
        TJsonValue list;
        TBridgeParams params;
        if (ParseJson(input, list, error))
            DecodeParamList(list, (data[0] & 0x40) ? TBlobParams::Read : TBlobParams::AsNull, params, error);
        break;
    }
    case 4:
        CheckStatement(QString::fromUtf8(input), (data[0] & 0x40) ? TStatementUse::Read : TStatementUse::Change);
        break;
    default: {
        TFDDataSetTable table;
        if (ReadFDBinaryStorage(input, table, error)) {
            try {
                WriteFDBinaryStorage(table); // written again, or refused with a reason
            } catch (const EPardexaError &) {
            }
        }
        break;
    }
    }
    return 0;
}
