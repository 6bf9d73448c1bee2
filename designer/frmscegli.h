#pragma once

#include "platform/platform.h"

#include <QWidget>

namespace tombola {

// The designer window: the preview card and the commands that style it.
class frmScegli : public QWidget
{
    Q_OBJECT
public:
    explicit frmScegli(Platform &platform, QWidget *parent = nullptr);
    ~frmScegli() override;
};

} // namespace tombola
