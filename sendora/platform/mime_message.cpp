// The MIME message, built by GMime from the window's texts.
#include "sendora/platform/mime_message.h"

#include <QByteArray>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSysInfo>
#include <mutex>

namespace vorlane::sendora {
namespace {

GObjectPtr<GMimeTextPart> textPart(const QString& body) {
    auto part = adopt(g_mime_text_part_new_with_subtype("plain"));
    const QByteArray utf8 = body.toUtf8();
    auto stream = adopt(g_mime_stream_mem_new_with_buffer(utf8.constData(), utf8.size()));
    auto content =
        adopt(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(GMIME_PART(part.get()), content.get());
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(part.get()), "charset", "utf-8");
    g_mime_part_set_content_encoding(GMIME_PART(part.get()),
                                     g_mime_part_get_best_content_encoding(
                                         GMIME_PART(part.get()), GMIME_ENCODING_CONSTRAINT_7BIT));
    return part;
}

GObjectPtr<GMimePart> attachmentPart(const QString& path, int fd) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    const QString name = type.isValid() ? type.name() : QStringLiteral("application/octet-stream");
    const QByteArray mediaType = name.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray subType = name.section(QLatin1Char('/'), 1).toUtf8();
    auto part = adopt(g_mime_part_new_with_type(mediaType.constData(), subType.constData()));

    auto stream = adopt(g_mime_stream_fs_new(fd)); // owns fd from here on
    auto content =
        adopt(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part.get(), content.get());
    g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);

    // filename (Content-Disposition) in RFC 2231; name (Content-Type) in RFC
    // 2047 beside it, for mail readers that only know that form.
    const QByteArray fileName = QFileInfo(path).fileName().toUtf8();
    g_mime_part_set_filename(part.get(), fileName.constData());
    GMimeContentType* contentType = g_mime_object_get_content_type(GMIME_OBJECT(part.get()));
    if (GMimeParam* nameParam = g_mime_param_list_get_parameter(
            g_mime_content_type_get_parameters(contentType), "name")) {
        g_mime_param_set_encoding_method(nameParam, GMIME_PARAM_ENCODING_METHOD_RFC2047);
        g_mime_param_set_charset(nameParam, "utf-8");
    }
    GMimeContentDisposition* disposition =
        g_mime_object_get_content_disposition(GMIME_OBJECT(part.get()));
    if (GMimeParam* fileParam = g_mime_param_list_get_parameter(
            g_mime_content_disposition_get_parameters(disposition), "filename")) {
        g_mime_param_set_encoding_method(fileParam, GMIME_PARAM_ENCODING_METHOD_RFC2231);
        g_mime_param_set_charset(fileParam, "utf-8");
    }
    return part;
}

} // namespace

void ensureGMime() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

GObjectPtr<GMimeMessage> buildMimeMessage(const OutgoingMail& mail, int attachmentFd) {
    ensureGMime();
    auto message = adopt(g_mime_message_new(TRUE));
    GMimeObject* object = GMIME_OBJECT(message.get());
    g_mime_object_set_header(object, "MIME-Version", "1.0", nullptr);

    GDateTime* now = g_date_time_new_now_local();
    g_mime_message_set_date(message.get(), now);
    g_date_time_unref(now);

    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    GCharPtr messageId(
        g_mime_utils_generate_message_id(host.isEmpty() ? "localhost" : host.constData()));
    g_mime_message_set_message_id(message.get(), messageId.get());

    // The list is filled apart and joins the message in one step: the message
    // encodes its whole To header again after each change to its own list, so
    // adding the addresses one by one there took time in the square of their
    // number (minutes for a full request file).
    auto recipients = adopt(internet_address_list_new());
    for (const QString& address : mail.addresses) {
        const QByteArray utf8 = address.toUtf8();
        auto mailbox = adopt(internet_address_mailbox_new(nullptr, utf8.constData()));
        internet_address_list_add(recipients.get(), mailbox.get());
    }
    internet_address_list_append(g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_TO),
                                 recipients.get());
    const QByteArray subject = singleLineSubject(mail.subject).toUtf8();
    g_mime_message_set_subject(message.get(), subject.constData(), "utf-8");

    auto body = textPart(mail.body);
    if (mail.attachmentPath.isEmpty()) {
        g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(body.get()));
        return message;
    }
    auto attachment = attachmentPart(mail.attachmentPath, attachmentFd);
    auto mixed = adopt(g_mime_multipart_new_with_subtype("mixed"));
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(body.get()));
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(attachment.get()));
    g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(mixed.get()));
    return message;
}

} // namespace vorlane::sendora
