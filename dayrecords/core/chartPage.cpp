#include "dayrecords/core/chartPage.h"

#include <csetjmp>
#include <cstdio>
#include <jerror.h> // after jpeglib.h, which it needs
#include <jpeglib.h>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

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
    return bytes.size() > 3 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8 && quint8(bytes[2]) == 0xFF;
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
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        delete image;
        if (errorText)
            *errorText = QString::fromLocal8Bit(error.message);
        return QImage();
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA; // libjpeg-turbo writes QImage's ARGB32 byte order directly
    jpeg_start_decompress(&info);
    image = new QImage(int(info.output_width), int(info.output_height), QImage::Format_ARGB32);
    if (image->isNull()) {
        std::snprintf(error.message, sizeof error.message, "%s", "slika je prevelika");
        std::longjmp(error.jump, 1);
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    QImage result = *image;
    delete image;
    if (error.truncated) {
        if (errorText)
            *errorText = QStringLiteral("datoteka je nepotpuna");
        return QImage();
    }
    return result;
}

QImage LoadChartPage(const QString &path, QString *errorText)
{
    const auto fail = [&](const QString &why) {
        if (errorText)
            *errorText = QStringLiteral("Pogreška pri učitavanju slike %1: %2").arg(QFileInfo(path).fileName(), why);
        return QImage();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray bytes = file.readAll();
    if (isJpeg(bytes)) {
        QString why;
        QImage image = DecodeJpeg(bytes, &why);
        return image.isNull() ? fail(why) : image;
    }
    QImage image;
    if (!image.loadFromData(bytes) || image.isNull())
        return fail(QStringLiteral("nepoznat ili oštećen format slike"));
    return image.convertToFormat(QImage::Format_ARGB32);
}
