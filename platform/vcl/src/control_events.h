// The bridge from Qt's mouse events to a control's events and the hint machinery.
#ifndef OUTFITTER_VCL_CONTROL_EVENTS_H
#define OUTFITTER_VCL_CONTROL_EVENTS_H

#include <QObject>

#include "vcl/controls.h"

namespace vcl::detail {

class ControlEvents : public QObject {
public:
    ControlEvents(TControl *control, QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TControl *control_;
};

}  // namespace vcl::detail

#endif
