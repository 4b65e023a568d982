// The group role for GroupFrame, given through an accessibility factory.
#include "sendora/ui/group_frame.h"

#include <QAccessibleWidget>

namespace vorlane::sendora {
namespace {

QAccessibleInterface* groupFrameInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(GroupFrame::staticMetaObject.className()) &&
        object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    return nullptr;
}

} // namespace

GroupFrame::GroupFrame(QWidget* parent) : QFrame(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(groupFrameInterface);
        return true;
    }();
    (void)installed;
}

} // namespace vorlane::sendora
