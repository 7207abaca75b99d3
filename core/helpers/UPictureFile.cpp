/*
 * Recognises a picture by its leading bytes and imports JPEG and PNG files. An import goes through
 * size check, reading, type check and decoding, and the first step that fails returns with only
 * the error text set. The file's bytes and the decoded picture are therefore filled in together,
 * once decoding has worked.
 */
#include "UPictureFile.h"

#include "UGloResourceString.h"
#include "UTextFormat.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

TPictureType PictureTypeOf(const QByteArray &head, const QString &fileName)
{
    const QByteArray h = head.left(4);
    if (h.startsWith("GIF8"))
        return TPictureType::Gif;
    if (h.startsWith("BM"))
        return TPictureType::Bmp;
    if (h == QByteArray("\x89PNG", 4))
        return TPictureType::Png;
    // The length is passed because the signature contains a zero byte, where a plain C string
    // would end.
    if (h == QByteArray("II*\0", 4) || h == QByteArray("MM\0*", 4))
        return TPictureType::Tiff;
    if (h.startsWith(QByteArray("\xff\xd8\xff", 3)))
        return TPictureType::Jpeg;
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return TPictureType::Jpeg;
    if (extension == QLatin1String("png"))
        return TPictureType::Png;
    if (extension == QLatin1String("gif"))
        return TPictureType::Gif;
    if (extension == QLatin1String("bmp"))
        return TPictureType::Bmp;
    if (extension == QLatin1String("tif") || extension == QLatin1String("tiff"))
        return TPictureType::Tiff;
    return TPictureType::Unknown;
}

TPictureImport ReadJpegOrPngFile(const QString &fileName, qint64 maxBytes)
{
    TPictureImport result;
    QFile file(fileName);
    // A file above the limit is refused before it is read: a picture of
    // gigabytes would otherwise be read whole into memory first.
    if (maxBytes > 0 && file.size() > maxBytes) {
        result.error = FormatText(_ucsvFuJianTuPian_TaiDa, {file.size(), maxBytes});
        return result;
    }
    // A missing file has size 0, so it passes the limit above and is reported here.
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = FormatText(_ucsvFuJianZiLiao_LoadImageError2, {file.errorString()});
        return result;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // The bytes outrank the name: a GIF renamed to photo.png is refused as Gif, while unrecognised
    // bytes in photo.jpg count as Jpeg and are left for the decoder to reject.
    const TPictureType type = PictureTypeOf(bytes, fileName);
    if (type != TPictureType::Jpeg && type != TPictureType::Png) {
        result.error = _ucsvFuJianZiLiao_LoadImageError1;
        return result;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, type == TPictureType::Png ? "png" : "jpeg");
    const QImage picture = reader.read();
    if (picture.isNull()) {
        result.error = FormatText(_ucsvFuJianZiLiao_LoadImageError2, {reader.errorString()});
        return result;
    }
    result.bytes = bytes;
    result.picture = picture;
    return result;
}

