// An accessibility factory that gives FrmVisu and FrmRenomer the window role.
#include "pictarn/ui/window_role.h"

#include "pictarn/ui/frm_renomer.h"
#include "pictarn/ui/frm_visu.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace vorlane::pictarn {
namespace {

QAccessibleInterface* windowAccessible(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow())
        return nullptr;
    if (className == QLatin1String(FrmVisu::staticMetaObject.className()) ||
        className == QLatin1String(FrmRenomer::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void reportWindowRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace vorlane::pictarn
