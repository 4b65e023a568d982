// The MIME message, built by GMime from the window's texts.
#include "sendora/platform/mime_message.h"

#include "sendora/platform/streamed_attachment.h"
#include "sendora/rules/attachment_name.h"
#include "sendora/rules/mailbox_address.h"

#include <QByteArray>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSysInfo>
#include <atomic>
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

// Sets the raw text of one of the attachment's headers. GMime writes a parameter
// that is plain ASCII as a quoted string as it stands, control characters
// and all; these two carry a name from outside, so they are written here.
void setRawHeader(GMimePart* part, const char* name, const QByteArray& value) {
    GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(part));
    if (GMimeHeader* header = g_mime_header_list_get_header(headers, name))
        g_mime_header_set_raw_value(header, " " + value + "\n");
}

GObjectPtr<GMimePart> attachmentPart(const QString& path, int fd, gint64 size) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    const QString name = type.isValid() ? type.name() : QStringLiteral("application/octet-stream");
    const QByteArray mediaType = name.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray subType = name.section(QLatin1Char('/'), 1).toUtf8();
    auto part = streamedAttachmentPart(mediaType.constData(), subType.constData(), fd, size);

    // GMime keeps the name in its model of the attachment; the headers get it encoded.
    const QString fileName = QFileInfo(path).fileName();
    g_mime_part_set_filename(part.get(), fileName.toUtf8().constData());
    setRawHeader(part.get(), "Content-Type",
                 mediaType + '/' + subType + ";\n\t" + nameParameter(fileName));
    setRawHeader(part.get(), "Content-Disposition",
                 "attachment;\n\t" + filenameParameter(fileName));
    return part;
}

} // namespace

namespace {
std::once_flag gmimeStarted;
std::atomic<bool> gmimeRunning = false;
} // namespace

void ensureGMime() {
    std::call_once(gmimeStarted, [] {
        g_mime_init();
        gmimeRunning = true;
    });
}

void shutDownGMime() {
    if (gmimeRunning.exchange(false))
        g_mime_shutdown();
}

GObjectPtr<GMimeMessage> buildMimeMessage(const OutgoingMail& mail, int attachmentFd,
                                          gint64 attachmentSize) {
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
        const QByteArray mailboxAddress = headerMailbox(address);
        auto mailbox = adopt(internet_address_mailbox_new(nullptr, mailboxAddress.constData()));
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
    auto attachmentBody = attachmentPart(mail.attachmentPath, attachmentFd, attachmentSize);
    auto mixed = adopt(g_mime_multipart_new_with_subtype("mixed"));
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(body.get()));
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(attachmentBody.get()));
    g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(mixed.get()));
    return message;
}

} // namespace vorlane::sendora
