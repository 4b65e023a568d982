// The drive list, filled once from the file system.
#include "pictarn/ui/drive_list.h"

#include "common/call_queue.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QSignalBlocker>

namespace vorlane::pictarn {
namespace {

// Qt's own combo box reports its current entry as its name on this system
// and leaves the naming to a label; the drive list has none. This one says
// its accessible name, with the current drive as its value and the list of
// drives as its one child.
class DriveListAccessible final : public QAccessibleWidget {
public:
    explicit DriveListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value ||
            (t == QAccessible::Name && widget()->accessibleName().isEmpty()))
            return list()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            list()->showPopup();
    }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* driveListAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(DriveList::staticMetaObject.className()) && object)
        return new DriveListAccessible(static_cast<DriveList*>(object));
    return nullptr;
}

} // namespace

DriveList::DriveList(FileSystem& files, vorlane::CallQueue& calls, QWidget* parent)
    : QComboBox(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(driveListAccessible);
        return true;
    }();
    (void)factoryInstalled;
    // The drop-down list is named too: a reader announces it when it opens.
    view()->setAccessibleName(QStringLiteral("Liste des lecteurs"));
    FileSystem* source = &files;
    calls.post(this, [this, source]() -> vorlane::CallQueue::Continuation {
        std::vector<Drive> drives = source->drives();
        return [this, drives = std::move(drives)] {
            const QSignalBlocker quiet(this);
            for (const Drive& drive : drives)
                addItem(drive.label, drive.path);
        };
    });
}

QByteArray DriveList::drivePath() const {
    return currentData().toByteArray();
}

} // namespace vorlane::pictarn
