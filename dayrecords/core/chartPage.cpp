/*
 * Turns a scanned page on disk into an ARGB32 picture, or into a null one with a reason.
 * LoadChartPage reads the whole file and picks the decoder by its leading bytes, so the file's
 * extension plays no part: JPEG data goes to DecodeJpeg, the rest to Qt's reader. Both ways hold
 * the size from the header against kLargestChartPageSide before pixels are allocated. Within
 * DecodeJpeg a fatal libjpeg error leaves through onJpegError, which jumps back to the setjmp
 * point where the decoder and the picture are freed.
 */
#include "dayrecords/core/chartPage.h"

#include <csetjmp>
#include <cstdio>
#include <jerror.h> // after jpeglib.h, which it needs
#include <jpeglib.h>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The manager has to stay the first member: libjpeg hands the callbacks a pointer to it, which
// they cast to JpegError.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

// libjpeg's default handler ends the process and a replacement may not return, so this one keeps
// the message and jumps out.
void onJpegError(j_common_ptr info)
{
    auto *error = reinterpret_cast<JpegError *>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Warnings are passed over, but a file that ends early would come out half grey: it is refused.
void onJpegMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegError *>(info->err)->truncated = true;
}

bool isJpeg(const QByteArray &bytes)
{
    // A plain char may be signed, and 0xFF would then compare as -1; the casts prevent that.
    return bytes.size() > 3 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8 && quint8(bytes[2]) == 0xFF;
}

// The size a BMP's header gives; Qt's reader calls one above 16384 x 16384 pixels unreadable without saying why.
QSize bmpSize(const QByteArray &bytes)
{
    // 26 bytes are the 14 of the file header plus 12 up to the end of the height, so the reads
    // below stay inside the array.
    if (bytes.size() < 26 || !bytes.startsWith("BM"))
        return QSize();
    const auto *header = reinterpret_cast<const uchar *>(bytes.constData()) + 14;
    const quint32 headerSize = qFromLittleEndian<quint32>(header);
    if (headerSize == 12) // the old OS/2 header: 16-bit sides
        return QSize(qFromLittleEndian<quint16>(header + 4), qFromLittleEndian<quint16>(header + 6));
    const qint64 width = qFromLittleEndian<qint32>(header + 4);
    const qint64 height = qFromLittleEndian<qint32>(header + 8); // negative: stored top-down
    // The absolute value is taken in 64 bits because -2147483648 has no positive int.
    return QSize(int(std::min<qint64>(width, INT_MAX)), int(std::min<qint64>(std::abs(height), INT_MAX)));
}

} // namespace

QImage DecodeJpeg(const QByteArray &bytes, QString *errorText)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    error.manager.emit_message = onJpegMessage;
    error.message[0] = 0;
    error.truncated = false;
    // The picture lives behind a volatile pointer: after a longjmp only volatile locals keep their value.
    QImage *volatile image = nullptr;
    // Entered again on a libjpeg error or a failed allocation below. The picture may not exist
    // yet; deleting a null pointer does nothing.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        delete image;
        if (errorText)
            *errorText = QString::fromLocal8Bit(error.message);
        return QImage();
    }
    jpeg_create_decompress(&info);
    // The source points into bytes without copying them, so they must stay unchanged until
    // decoding ends.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > unsigned(kLargestChartPageSide) || info.image_height > unsigned(kLargestChartPageSide)) {
        jpeg_destroy_decompress(&info);
        if (errorText)
            *errorText = PageTooLargeText(info.image_width, info.image_height);
        return QImage();
    }
    info.out_color_space = JCS_EXT_BGRA; // libjpeg-turbo writes QImage's ARGB32 byte order directly
    jpeg_start_decompress(&info);
    image = new QImage(int(info.output_width), int(info.output_height), QImage::Format_ARGB32);
    if (image->isNull()) {
        std::snprintf(error.message, sizeof error.message, "%s", "slika je prevelika");
        std::longjmp(error.jump, 1);
    }
    // jpeg_read_scanlines advances output_scanline itself, which moves both the loop and the
    // target row.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    QImage result = *image;
    delete image;
    // libjpeg treats an early end as a warning, fills the missing rows and finishes normally; only
    // this flag tells such a picture from a whole one.
    if (error.truncated) {
        if (errorText)
            *errorText = QStringLiteral("datoteka je nepotpuna");
        return QImage();
    }
    return result;
}

QString PageTooLargeText(qint64 width, qint64 height)
{
    return QStringLiteral("slika od %1 × %2 piksela je prevelika za skenirani listić (najviše %3 piksela po strani)")
        .arg(width)
        .arg(height)
        .arg(kLargestChartPageSide);
}

QImage LoadChartPage(const QString &path, QString *errorText)
{
    const auto fail = [&](const QString &why) {
        if (errorText)
            *errorText = why;
        return QImage();
    };
    QFile file(path);
    if (!file.exists())
        return fail(QStringLiteral("datoteka ne postoji"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("datoteka se ne može otvoriti (%1)").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    if (isJpeg(bytes)) {
        QString why;
        QImage image = DecodeJpeg(bytes, &why);
        return image.isNull() ? fail(why) : image;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = bytes.startsWith("BM") ? bmpSize(bytes) : reader.size();
    // A size the reader cannot tell is -1 x -1: it passes here, and read() decides.
    if (size.width() > kLargestChartPageSide || size.height() > kLargestChartPageSide)
        return fail(PageTooLargeText(size.width(), size.height()));
    // Qt's default limit refuses pages a scanner does make; it is raised for this read only.
    const int limit = QImageReader::allocationLimit();
    // The limit is in megabytes of 4-byte pixels, rounded up by the 1: a page of 12000 x 12000
    // needs 549.3 and gets 550.
    if (size.isValid())
        QImageReader::setAllocationLimit(
            std::max(limit, int(qint64(size.width()) * size.height() * 4 / (1024 * 1024)) + 1));
    QImage image = reader.read();
    // The limit holds for the whole process, so it is put back before the result is looked at,
    // whether the read worked or not.
    QImageReader::setAllocationLimit(limit);
    if (image.isNull())
        return fail(QStringLiteral("nepoznat ili oštećen format slike"));
    image = std::move(image).convertToFormat(QImage::Format_ARGB32);
    return image.isNull() ? fail(QStringLiteral("nema dovoljno memorije za sliku")) : image;
}
