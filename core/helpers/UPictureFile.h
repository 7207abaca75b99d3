#pragma once
// Picture files as the imports take them: the type from the file's first
// bytes (its name only when they carry no known signature), and a JPEG or
// PNG file read with its decoded picture.

#include <QByteArray>
#include <QImage>
#include <QString>

// The picture types the import recognises.
enum class TPictureType { Unknown, Gif, Bmp, Png, Tiff, Jpeg };

// The type of a picture file: from its first bytes when they carry a known
// signature, otherwise from the extension of its name.
TPictureType PictureTypeOf(const QByteArray &head, const QString &fileName);

// A JPEG or PNG file read for import: its bytes as they are in the file and
// the decoded picture, or the message to show (empty on success). A file
// larger than maxBytes (when above 0) is refused without being read.
struct TPictureImport {
    QByteArray bytes;
    QImage picture;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
TPictureImport ReadJpegOrPngFile(const QString &fileName, qint64 maxBytes = 0);
