// A framed box of controls that assistive technologies see as a group.
#pragma once

#include <QFrame>

namespace vorlane::sendora {

// A plain QFrame has no role of its own: the accessibility bus reports it as
// a top-level frame, and a screen reader then takes it for a window and says
// nothing of the controls inside. This one is a group.
class GroupFrame : public QFrame {
    Q_OBJECT
public:
    explicit GroupFrame(QWidget* parent = nullptr);
};

} // namespace vorlane::sendora
